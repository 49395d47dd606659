"""The accessor natives of the model classes, written from their rows.

jnigen.py calls generate(classes) and writes its text to model_accessors.cpp. A model
class is a class of the bridge whose C type has a field table: GlintoPhotoSet is
glintoPhotoSet, described by src/model/fields/photo_set.def. Its rows that carry
key=value columns are generated here; the others are written by hand in src/jni/.

Columns (src/jni/natives/README.md has the whole format):
  field=Name     the field table's row GLINTO_FIELD(KIND, Name, ...): a getter's signature
                 calls <type>_get<Name>, a setter's ("(JX)Z") calls <type>_set<Name>
  zero=V         what an int, long or double getter answers with handle 0 (default 0)
  true=1|2|nonzero
                 for "(J)Z": the field's value that reads as true, or any non-zero value
  bits=32        for "(J)I" over a 64-bit field: its low 32 bits (the signature is kept)
  empty=array|null
                 for "(J)[Ljava/lang/String;": what an empty list gives
  kind=copy|merge|release
                 the whole-object natives: <type>_copy, <type>_merge, <type>_release
Each native is one call of a shape of src/jni/model_access.h with the C accessor, so the
compiler checks the accessor's C type against the row; this module checks the row against
the field table first, to name the row that is wrong.
"""
import pathlib
import re
import sys

import jnigen

ROOT = pathlib.Path(__file__).resolve().parents[2]
FIELDS = ROOT / "src" / "model" / "fields"
FIELD_ROW = re.compile(r"^GLINTO_FIELD\((\w+), (\w+), (\w+), ([^,]+), (\w+)\)$")
FIELDS_OF = re.compile(r"^GLINTO_FIELDS_OF\((\w+)\)$")
STRING = "Ljava/lang/String;"
KEYS = {"field", "zero", "true", "bits", "empty", "kind"}


class Field:
    def __init__(self, kind, name, arg, access):
        self.kind, self.name, self.arg, self.access = kind, name, arg, access


def c_type(class_name):
    """GlintoPhotoSet -> glintoPhotoSet."""
    return "glinto" + class_name[len("Glinto"):]


def def_file(class_name):
    """GlintoPhotoSet -> photo_set.def."""
    stem = re.sub(r"(?<!^)(?=[A-Z])", "_", class_name[len("Glinto"):]).lower()
    return FIELDS / f"{stem}.def"


def read_fields(path, ctype):
    fields, named = {}, None
    for number, line in enumerate(path.read_text().splitlines(), 1):
        if not line.strip() or line.startswith("//"):
            continue
        if m := FIELDS_OF.match(line):
            named = m.group(1)
        elif m := FIELD_ROW.match(line):
            kind, name, _member, arg, access = m.groups()
            fields[name] = Field(kind, name, arg.strip(), access)
        else:
            sys.exit(f"{path}:{number}: cannot read '{line}'")
    if named != ctype:
        sys.exit(f"{path}: describes {named}, not {ctype}")
    return fields


def model_class(descriptor):
    """Lcom/.../GlintoPerson; -> GlintoPerson, or None for any other descriptor."""
    if descriptor.startswith("L" + jnigen.PACKAGE) and descriptor.endswith(";"):
        return descriptor[len(jnigen.PACKAGE) + 1:-1]
    return None


def list_element(list_type):
    """GlintoCommentList, glintoPersonList -> glintoComment, glintoPerson."""
    if not list_type.endswith("List"):
        return None
    base = list_type[:-len("List")]
    return base[0].lower() + base[1:]


class Row:
    """One native of a model class, and the C++ that defines it."""

    def __init__(self, cls, native, fields):
        self.cls, self.native, self.fields = cls, native, fields
        self.ctype = c_type(cls.name)
        unknown = set(native.attrs) - KEYS
        if unknown:
            self.fail(f"unknown columns {sorted(unknown)}")

    def fail(self, message):
        sys.exit(f"{self.native.where}: {self.native.java_name}: {message}")

    def attr(self, key, allowed=None):
        value = self.native.attrs.get(key)
        if value is not None and allowed is not None and value not in allowed:
            self.fail(f"{key}={value}: expected one of {', '.join(allowed)}")
        return value

    def only(self, *keys):
        extra = set(self.native.attrs) - set(keys)
        if extra:
            self.fail(f"columns {sorted(extra)} do not apply to this native")

    def field(self, setter=False):
        name = self.attr("field")
        if not name:
            self.fail("needs field=Name of " + def_file(self.cls.name).name)
        field = self.fields.get(name)
        if not field:
            self.fail(f"field={name}: no such row in {def_file(self.cls.name).relative_to(ROOT)}")
        if setter and field.access != "GET_SET":
            self.fail(f"field={name} has no generated setter ({field.access})")
        if not setter and field.access not in ("GET", "GET_SET"):
            self.fail(f"field={name} has no generated getter ({field.access})")
        return field

    def accessor(self, field, verb):
        return f"&{self.ctype}_{verb}{field.name}"

    def zero(self, default):
        value = self.attr("zero")
        if value is None:
            return default
        if not re.fullmatch(r"-?\d+(\.\d+)?", value):
            self.fail(f"zero={value}: not a number")
        return value

    def body(self):
        """(the call, whether it uses env) for this row."""
        n = self.native
        args, result = n.args, n.result
        kind = self.attr("kind", ("copy", "merge", "release"))
        if kind == "release":
            self.only("kind")
            self.expect(args == ["J"] and result == "V", "(J)V")
            return f"m::release(handle, &{self.ctype}_release)", False
        if kind == "merge":
            self.only("kind")
            self.expect(args == ["J", "J"] and result == "I", "(JJ)I")
            return f"m::merge(target, source, &{self.ctype}_merge)", False
        if kind == "copy":
            self.only("kind")
            self.expect(args == ["J"] and model_class(result) == self.cls.name, f"(J)L{self.cls.name};")
            return f"m::copy(env, handle, &{self.ctype}_copy, &JniState::{self.cls.name})", True
        if len(args) == 2 and args[0] == "J" and result == "Z":
            return self.setter(args[1])
        if args != ["J"]:
            self.fail(f"no generated shape takes {n.signature}; write it by hand")
        return self.getter(result)

    def expect(self, ok, shape):
        if not ok:
            self.fail(f"{self.native.signature}: this kind has the signature {shape}")

    def getter(self, result):
        field = self.field()
        get = self.accessor(field, "get")
        wrapped = model_class(result[1:] if result.startswith("[") else result)
        if result == STRING:
            self.kinds(field, "TEXT")
            self.only("field")
            return f"m::text(env, handle, {get})", True
        if result == "I" and field.kind == "INT64":
            if self.attr("bits", ("32",)) != "32":
                self.fail(f"field={field.name} is 64 bits: say bits=32 to read its low 32 bits as an int")
            self.only("field", "bits", "zero")
            return f"m::low32(handle, {get}, {self.zero('0')})", False
        if result in ("I", "J", "D"):
            self.kinds(field, {"I": "INT32", "J": "INT64", "D": "DOUBLE"}[result])
            self.only("field", "zero")
            jtype = jnigen.jni_type(result)
            zero = self.zero("0.0" if result == "D" else "0")
            return f"m::number<{jtype}>(handle, {get}, {zero})", False
        if result == "Z":
            self.kinds(field, "INT32")
            self.only("field", "true")
            truth = self.attr("true", ("1", "2", "nonzero"))
            if truth is None:
                self.fail("a boolean getter needs true=1, true=2 or true=nonzero")
            if truth == "nonzero":
                return f"m::nonzero(handle, {get})", False
            return f"m::equals(handle, {get}, {truth})", False
        if result == "[" + STRING:
            self.kinds(field, "LIST")
            if field.arg != "NArray":
                self.fail(f"field={field.name} is a list of {field.arg}, not of texts")
            self.only("field", "empty")
            empty = self.attr("empty", ("array", "null"))
            if empty is None:
                self.fail("a string-array getter needs empty=array or empty=null")
            return f"m::texts(env, handle, {get}, {'true' if empty == 'array' else 'false'})", True
        if result.startswith("[") and wrapped:
            self.kinds(field, "LIST")
            if list_element(field.arg) != c_type(wrapped):
                self.fail(f"field={field.name} is a {field.arg}, not a list of {c_type(wrapped)}")
            self.only("field")
            return f"m::list(env, handle, {get}, &JniState::{wrapped})", True
        if wrapped:
            self.kinds(field, "REF")
            if field.arg != c_type(wrapped):
                self.fail(f"field={field.name} holds a {field.arg}, not a {c_type(wrapped)}")
            self.only("field")
            return f"m::ref(env, handle, {get}, &JniState::{wrapped})", True
        self.fail(f"no generated getter returns {result}; write it by hand")

    def setter(self, value):
        field = self.field(setter=True)
        put = self.accessor(field, "set")
        self.only("field")
        if value == STRING:
            self.kinds(field, "TEXT")
            return f"m::set_text(env, handle, {put}, value)", True
        if value == "Z":
            self.kinds(field, "INT32")
            return f"m::set_flag(handle, {put}, value)", False
        if value in ("I", "J", "D"):
            self.kinds(field, {"I": "INT32", "J": "INT64", "D": "DOUBLE"}[value])
            return f"m::set(handle, {put}, value)", False
        self.fail(f"no generated setter takes {value}; write it by hand")

    def kinds(self, field, expected):
        if field.kind != expected:
            self.fail(f"{self.native.signature} does not fit field={field.name}, which is {field.kind}")

    def definition(self):
        call, uses_env = self.body()
        n = self.native
        names = {"release": ["handle"], "merge": ["target", "source"]}.get(n.attrs.get("kind"), ["handle", "value"])
        params = ["JNIEnv *env" if uses_env else "JNIEnv *", "jobject"]
        params += [f"{jnigen.jni_type(a)} {names[i]}" for i, a in enumerate(n.args)]
        ret = jnigen.jni_type(n.result)
        statement = f"{call};" if ret == "void" else f"return {call};"
        return f"{ret} {n.function}({', '.join(params)}) noexcept {{ {statement} }}"


def generate(classes):
    out = ["// Generated by tools/jnigen/gen_model_accessors.py from the rows of src/jni/natives/*.natives",
           "// with key=value columns and the field tables src/model/fields/*.def: edit those.",
           "// Each native is one shape of src/jni/model_access.h over the model's C accessor.",
           "#include <glinto/model.h>", "", '#include "jni/model_access.h"', '#include "jni/natives.h"', "",
           "namespace m = glinto::jni::model;", "", 'extern "C" {']
    for cls in classes:
        path = def_file(cls.name)
        if not cls.name.startswith("Glinto") or not path.exists():
            continue
        fields = read_fields(path, c_type(cls.name))
        rows = [Row(cls, n, fields) for t in cls.tables for n in t.registered if n.attrs]
        if not rows:
            continue
        out.append(f"\n// {cls.name}: {jnigen.source_of(cls)} over {path.relative_to(ROOT)}")
        out += [r.definition() for r in rows]
    out += ["", '}  // extern "C"', ""]
    return "\n".join(out)
