#!/usr/bin/env python3
"""Generates the Java bridge's native declarations and registration tables.

Reads every src/jni/natives/<Class>.natives (one per Java class) and writes:
  --cxx DIR    DIR/natives.h (the C prototype of every registered native) and
               DIR/native_tables.cpp (the registration tables and their registrars);
  --java DIR   the block between the GENERATED NATIVES markers of each
               DIR/com/kelva/mobile/client/android/share/glinto/<Class>.java;
               with --check it only reports blocks that are out of date (exit 1);
               and, for each family in GENERATED_FAMILIES, DIR/<family>.cpp from its module;
  --count      prints "declared registered" over all classes.
"""
import argparse
import importlib
import pathlib
import re
import sys

PACKAGE = "com/kelva/mobile/client/android/share/glinto/"
# tools/jnigen/gen_<name>.py, each with generate(classes) -> the text of <name>.cpp.
GENERATED_FAMILIES = ("model_accessors", "api_requests")
BEGIN = "// BEGIN GENERATED NATIVES"
END = "// END GENERATED NATIVES"


class Native:
    def __init__(self, java_name, signature, function, pending, where, attrs=None):
        self.java_name = java_name
        self.attrs = attrs or {}  # key=value columns, read by the generator modules
        self.signature = signature.replace("Lglinto/", "L" + PACKAGE)
        self.function = function
        self.pending = pending
        self.where = where
        self.args, self.result = parse_signature(self.signature, where)


class Table:
    def __init__(self, name):
        self.name = name  # the registrar: register_X or initjnistate_X
        self.natives = []

    @property
    def registered(self):
        return [n for n in self.natives if not n.pending]


class JavaClass:
    def __init__(self, name, path):
        self.name = name
        self.path = path
        self.tables = []

    @property
    def natives(self):
        return [n for t in self.tables for n in t.natives]


def parse_signature(signature, where):
    m = re.fullmatch(r"\(([^)]*)\)(.+)", signature)
    if not m:
        sys.exit(f"{where}: bad signature {signature}")
    args, rest = [], m.group(1)
    token = re.compile(r"\[*(?:[ZBCSIJFD]|L[^;]+;)")
    while rest:
        t = token.match(rest)
        if not t:
            sys.exit(f"{where}: bad signature {signature}")
        args.append(t.group(0))
        rest = rest[t.end():]
    result = m.group(2)
    if result != "V" and not token.fullmatch(result):
        sys.exit(f"{where}: bad signature {signature}")
    return args, result


def read_descriptions(directory):
    classes = []
    for path in sorted(pathlib.Path(directory).glob("*.natives")):
        cls, table = None, None
        for number, line in enumerate(path.read_text().splitlines(), 1):
            where = f"{path}:{number}"
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "class" and len(words) == 2:
                cls = JavaClass(words[1], path)
            elif words[0] == "table" and len(words) == 2 and cls:
                table = Table(words[1])
                cls.tables.append(table)
            elif table and len(words) >= 3 and all(w == "pending" or "=" in w for w in words[3:]):
                attrs = dict(w.split("=", 1) for w in words[3:] if "=" in w)
                table.natives.append(Native(words[0], words[1], words[2], "pending" in words[3:], where, attrs))
            else:
                sys.exit(f"{where}: cannot read '{line}'")
        if not cls or cls.name != path.stem:
            sys.exit(f"{path}: must declare class {path.stem}")
        classes.append(cls)
    functions = [n.function for c in classes for n in c.natives]
    twice = {f for f in functions if functions.count(f) > 1}
    if twice:
        sys.exit(f"native functions named twice: {sorted(twice)}")
    return classes


JNI_TYPES = {"Z": "jboolean", "B": "jbyte", "C": "jchar", "S": "jshort", "I": "jint", "J": "jlong",
             "F": "jfloat", "D": "jdouble", "V": "void", "Ljava/lang/String;": "jstring", "[B": "jbyteArray"}
JAVA_TYPES = {"Z": "boolean", "B": "byte", "C": "char", "S": "short", "I": "int", "J": "long",
              "F": "float", "D": "double", "V": "void"}


def jni_type(descriptor):
    if descriptor in JNI_TYPES:
        return JNI_TYPES[descriptor]
    return "jobjectArray" if descriptor.startswith("[") else "jobject"


def java_type(descriptor):
    if descriptor.startswith("["):
        return java_type(descriptor[1:]) + "[]"
    if descriptor in JAVA_TYPES:
        return JAVA_TYPES[descriptor]
    name = descriptor[1:-1]
    if name.startswith(PACKAGE):
        return name[len(PACKAGE):]
    return name.replace("/", ".")


def prototype(native):
    params = ["JNIEnv *env", "jobject self"] + [f"{jni_type(a)} p{i}" for i, a in enumerate(native.args)]
    return f"{jni_type(native.result)} {native.function}({', '.join(params)}) noexcept"


def source_of(cls):
    return f"src/jni/natives/{cls.path.name}"


def write_if_changed(path, text):
    path = pathlib.Path(path)
    if not path.exists() or path.read_text() != text:
        path.write_text(text)


def write_cxx(classes, directory):
    directory = pathlib.Path(directory)
    directory.mkdir(parents=True, exist_ok=True)
    declared = sum(len(c.natives) for c in classes)
    registered = sum(len(t.registered) for c in classes for t in c.tables)
    header = ["// Generated by tools/jnigen/jnigen.py from src/jni/natives/*.natives: edit those.",
              "// The C prototype of every registered native; their definitions live in src/jni/.",
              "#pragma once", "", "#include <jni.h>", "", 'extern "C" {']
    for cls in classes:
        rows = [n for t in cls.tables for n in t.registered]
        if rows:
            header.append(f"\n// {cls.name}: generated from {source_of(cls)}")
            header += [prototype(n) + ";" for n in rows]
    header += ["}", "", "namespace glinto::jni {",
               f"inline constexpr int kDeclaredNatives = {declared};",
               f"inline constexpr int kRegisteredNatives = {registered};",
               "}  // namespace glinto::jni", ""]
    write_if_changed(directory / "natives.h", "\n".join(header))

    body = ["// Generated by tools/jnigen/jnigen.py from src/jni/natives/*.natives: edit those.",
            "// One registration table per registrar, and the registrar that hands it to the VM.",
            '#include "jni/natives.h"', '#include "jni/registration.h"', "", "#include <array>", "",
            "namespace {", "",
            "constexpr JNINativeMethod row(const char *name, const char *signature, void *function) {",
            "  return {const_cast<char *>(name), const_cast<char *>(signature), function};", "}", ""]
    for cls in classes:
        for table in cls.tables:
            rows = table.registered
            body.append(f"// {table.name}: generated from {source_of(cls)}")
            body.append(f"const std::array<JNINativeMethod, {len(rows)}> k_{table.name} = {{{{")
            body += [f'    row("{n.java_name}", "{n.signature}", reinterpret_cast<void *>(&{n.function})),'
                     for n in rows]
            body += ["}};", ""]
    body += ["}  // namespace", "", 'extern "C" {', ""]
    for cls in classes:
        for table in cls.tables:
            t = f"k_{table.name}"
            if table.name.startswith("initjnistate_"):
                body += [f"int {table.name}(JNIEnv *env, JniState *state, const char *className) noexcept {{",
                         f"  return glinto::jni::init_self_registering(env, state, &JniState::{cls.name}, className,",
                         f"                                            {t}.data(), static_cast<int>({t}.size()));", "}", ""]
            else:
                body += [f"int {table.name}(JNIEnv *env, const char *className) noexcept {{",
                         f"  return jniutils_registerNativeMethods(env, className, {t}.data(), static_cast<int>({t}.size()));",
                         "}", ""]
    body += ["}  // extern \"C\"", ""]
    write_if_changed(directory / "native_tables.cpp", "\n".join(body))
    # Families of natives whose definitions come from their rows: one module each, writing
    # DIR/<module>.cpp (an empty unit until the module exists).
    for name in GENERATED_FAMILIES:
        try:
            module = importlib.import_module(f"gen_{name}")
        except ModuleNotFoundError:
            write_if_changed(directory / f"{name}.cpp", f"// No natives are generated as {name} yet.\n")
            continue
        write_if_changed(directory / f"{name}.cpp", module.generate(classes))


def java_block(cls, indent):
    lines = [f"{indent}{BEGIN}: tools/jnigen/jnigen.py from {source_of(cls)}"]
    for n in cls.natives:
        params = ", ".join(f"{java_type(a)} p{i}" for i, a in enumerate(n.args))
        lines.append(f"{indent}native {java_type(n.result)} {n.java_name}({params});")
    lines.append(f"{indent}{END}")
    return lines


def update_java(classes, directory, check):
    stale = []
    for cls in classes:
        path = pathlib.Path(directory) / PACKAGE / f"{cls.name}.java"
        if not path.exists():
            sys.exit(f"{path}: missing (declares the natives of {source_of(cls)})")
        lines = path.read_text().splitlines()
        begin = [i for i, l in enumerate(lines) if l.strip().startswith(BEGIN)]
        end = [i for i, l in enumerate(lines) if l.strip() == END]
        if len(begin) != 1 or len(end) != 1 or end[0] < begin[0]:
            sys.exit(f"{path}: needs one '{BEGIN}' ... '{END}' block")
        indent = lines[begin[0]][: len(lines[begin[0]]) - len(lines[begin[0]].lstrip())]
        updated = lines[: begin[0]] + java_block(cls, indent) + lines[end[0] + 1:]
        if updated != lines:
            stale.append(str(path))
            if not check:
                path.write_text("\n".join(updated) + "\n")
    if check and stale:
        print("out of date (run tools/jnigen/jnigen.py --java java/src):", *stale, sep="\n  ")
        return 1
    return 0


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--natives", default=root / "src/jni/natives", help="the description directory")
    parser.add_argument("--cxx", help="write the C++ prototypes and tables here")
    parser.add_argument("--java", help="the Java source root whose native blocks to update")
    parser.add_argument("--check", action="store_true", help="with --java: only check the blocks")
    parser.add_argument("--count", action="store_true", help="print the declared and registered counts")
    args = parser.parse_args()
    classes = read_descriptions(args.natives)
    status = 0
    if args.cxx:
        write_cxx(classes, args.cxx)
    if args.java:
        status = update_java(classes, args.java, args.check)
    if args.count:
        declared = sum(len(c.natives) for c in classes)
        registered = sum(len(t.registered) for c in classes for t in c.tables)
        print(declared, registered)
    return status


if __name__ == "__main__":
    sys.exit(main())
