#!/usr/bin/env python3
"""Builds the Java classes that tests/jni runs the bridge against.

Usage: stubs.py JAVAC OUT_DIR [TEST_SOURCE...]

Writes OUT_DIR/src with the bridge's 30 classes reduced to what the library binds (the
natives of src/jni/natives/*.natives, mNativeHandle, the (J)V constructors, the listener's
callback), then compiles them and the test sources into OUT_DIR/classes. The package's
real classes would load the shared library from their static initialisers, while the
test program carries the library itself.
"""
import pathlib
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "jnigen"))
import jnigen  # noqa: E402

CALLBACK = ("    public abstract int callback(long handle, int status, int code, int dnsTime, int connectTime,\n"
            "            int tlsHandshakeTime, int firstByteTime, int totalTime, int uploadSize, int downloadSize);\n")


def stub(cls):
    if cls.name == "Glinto":
        head = "public class Glinto {\n    long mNativeHandle;\n"
    elif cls.name == "GlintoResponseListener":
        head = "public abstract class GlintoResponseListener {\n" + CALLBACK
    else:
        head = (f"public class {cls.name} {{\n    long mNativeHandle;\n"
                f"    public {cls.name}(long handle) {{ mNativeHandle = handle; }}\n")
    block = "\n".join(jnigen.java_block(cls, "    "))
    return f"package {jnigen.PACKAGE.rstrip('/').replace('/', '.')};\n\n{head}{block}\n}}\n"


def main():
    javac, out, tests = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3:]
    shutil.rmtree(out, ignore_errors=True)
    src = out / "src"
    package = src / jnigen.PACKAGE
    package.mkdir(parents=True)
    sources = []
    for cls in jnigen.read_descriptions(ROOT / "src" / "jni" / "natives"):
        path = package / f"{cls.name}.java"
        path.write_text(stub(cls))
        sources.append(path)
    # The one Android class that a native's signature names.
    bitmap = src / "android" / "graphics" / "Bitmap.java"
    bitmap.parent.mkdir(parents=True)
    bitmap.write_text("package android.graphics;\n\npublic class Bitmap {\n}\n")
    sources.append(bitmap)
    command = [javac, "-encoding", "UTF-8", "-Xlint:all", "-Werror", "-d", str(out / "classes")]
    return subprocess.call(command + [str(s) for s in sources] + tests)


if __name__ == "__main__":
    sys.exit(main())
