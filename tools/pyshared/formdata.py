"""multipart/form-data bodies (RFC 7578) as the test servers read them: the photo service
strictly (a malformed body is a 400), the engine's test server leniently (it reports what
arrived, however broken). Python standard library only.

    parts = formdata.parse(body, headers["Content-Type"])            # strict
    parts = formdata.parse(body, content_type, strict=False, errors="replace")
    for p in parts: p.name, p.filename, p.content_type, p.data
"""


class MultipartError(ValueError):
    pass


class Part:
    __slots__ = ("name", "filename", "content_type", "data")

    def __init__(self, name, filename, content_type, data):
        self.name = name                  # None when the part names none (lenient only)
        self.filename = filename          # None for a plain field
        self.content_type = content_type  # None when the part has no Content-Type
        self.data = data                  # bytes

    def __repr__(self):
        return "Part(%r, %r, %r, %d bytes)" % (self.name, self.filename, self.content_type, len(self.data))


def header_params(value):
    """'form-data; name="a"; filename="b"' -> ("form-data", {"name": "a", "filename": "b"}).

    Parameter names are lower-cased; a quoted value may hold ';' and backslash escapes."""
    head, _, rest = value.partition(";")
    params = {}
    i, n = 0, len(rest)
    while i < n:
        while i < n and rest[i] in " \t;":
            i += 1
        eq = rest.find("=", i)
        semi = rest.find(";", i)
        if eq < 0 or (0 <= semi < eq):
            i = n if semi < 0 else semi + 1     # a parameter without a value
            continue
        key = rest[i:eq].strip().lower()
        i = eq + 1
        while i < n and rest[i] in " \t":
            i += 1
        if i < n and rest[i] == '"':
            out, i = [], i + 1
            while i < n and rest[i] != '"':
                if rest[i] == "\\" and i + 1 < n:
                    i += 1
                out.append(rest[i])
                i += 1
            val = "".join(out)
            i += 1                              # the closing quote
            semi = rest.find(";", i)
            i = n if semi < 0 else semi + 1
        else:
            semi = rest.find(";", i)
            end = n if semi < 0 else semi
            val = rest[i:end].strip()
            i = end + 1
        if key:
            params[key] = val
    return head.strip().lower(), params


def boundary_of(content_type):
    """The boundary parameter of a Content-Type, or None."""
    return header_params(content_type or "")[1].get("boundary") or None


def parse(body, content_type, strict=True, errors="surrogateescape"):
    """The parts of body in order. Part headers are decoded as UTF-8 with errors.

    A body without a boundary always raises MultipartError. Strict, so does a body without
    its closing delimiter, a part not framed by CRLF or without its blank line, and a part
    without a name; lenient, such parts are left out and the body may end early."""
    boundary = boundary_of(content_type)
    if not boundary:
        raise MultipartError("multipart body without boundary")
    chunks = body.split(b"--" + boundary.encode("latin-1"))
    # chunks[0] is the preamble; the chunk after the closing delimiter starts with "--".
    closed = next((i for i in range(1, len(chunks)) if chunks[i].startswith(b"--")), None)
    if strict and closed != len(chunks) - 1:
        raise MultipartError("multipart body without closing boundary")
    parts = []
    for chunk in chunks[1:closed]:
        framed = chunk.startswith(b"\r\n") and chunk.endswith(b"\r\n")
        if strict and not framed:
            raise MultipartError("malformed multipart part")
        if chunk.startswith(b"\r\n"):
            chunk = chunk[2:]
        if chunk.endswith(b"\r\n"):
            chunk = chunk[:-2]
        head, sep, data = chunk.partition(b"\r\n\r\n")
        if not sep:
            if strict:
                raise MultipartError("malformed multipart part")
            continue
        headers = {}
        for line in head.decode("utf-8", errors).split("\r\n"):
            key, _, val = line.partition(":")
            headers[key.strip().lower()] = val.strip()
        _, disposition = header_params(headers.get("content-disposition", ""))
        name = disposition.get("name")
        if name is None and strict:
            raise MultipartError("multipart part without a name")
        parts.append(Part(name, disposition.get("filename"), headers.get("content-type"), data))
    return parts
