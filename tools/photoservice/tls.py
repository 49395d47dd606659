"""A test CA and a server certificate for 127.0.0.1 and localhost, made with
the openssl command into a directory:

    ca.pem  ca.key  server.pem  server.key

Usage: python3 tools/photoservice/tls.py DIR   (prints the paths as JSON)
Existing files are kept, so fixtures can share one directory; generation is
serialised with a lock file so parallel starts do not race.
"""
import fcntl
import json
import os
import subprocess
import sys
import tempfile

FILES = ("ca.pem", "ca.key", "server.pem", "server.key")

_SERVER_EXT = """basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth
subjectAltName=IP:127.0.0.1,DNS:localhost
"""


def paths(directory):
    return {name.replace(".", "_"): os.path.join(directory, name) for name in FILES}


def _run(*args, cwd):
    subprocess.run(["openssl"] + list(args), cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def generate(directory):
    """Makes the CA and server files in directory unless they are there; returns
    their paths as {"ca_pem", "ca_key", "server_pem", "server_key"}."""
    directory = os.path.abspath(directory)
    os.makedirs(directory, exist_ok=True)
    result = paths(directory)
    with open(os.path.join(directory, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if all(os.path.exists(p) for p in result.values()):
            return result
        with tempfile.TemporaryDirectory(dir=directory) as tmp:
            os.chmod(tmp, 0o700)
            ec = ("-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256")
            _run("genpkey", *ec, "-out", "ca.key", cwd=tmp)
            _run("req", "-x509", "-new", "-key", "ca.key", "-sha256", "-days", "3650",
                 "-subj", "/CN=glinto photoservice test CA",
                 "-addext", "basicConstraints=critical,CA:TRUE",
                 "-addext", "keyUsage=critical,keyCertSign,cRLSign", "-out", "ca.pem", cwd=tmp)
            _run("genpkey", *ec, "-out", "server.key", cwd=tmp)
            _run("req", "-new", "-key", "server.key", "-subj", "/CN=localhost", "-out", "server.csr", cwd=tmp)
            with open(os.path.join(tmp, "server.ext"), "w") as f:
                f.write(_SERVER_EXT)
            _run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                 "-set_serial", "0x" + os.urandom(8).hex(), "-days", "825", "-sha256",
                 "-extfile", "server.ext", "-out", "server.pem", cwd=tmp)
            for name in FILES:
                os.chmod(os.path.join(tmp, name), 0o600 if name.endswith(".key") else 0o644)
                os.replace(os.path.join(tmp, name), os.path.join(directory, name))
    return result


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: tls.py DIR")
    print(json.dumps(generate(sys.argv[1])))
