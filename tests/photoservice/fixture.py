"""Starts the local photo service for tests and talks to it.

    from tests.photoservice.fixture import PhotoService, shared_service

    svc = shared_service()              # one HTTPS+HTTP service per test process
    svc = PhotoService(seed=7).start()  # or a private one; svc.stop() when done

    svc.info, svc.urls, svc.http_urls   the start-up line and its endpoint URLs
    svc.ca_file, svc.config             the test CA and the parsed config.json
    svc.consumer(), svc.user("bob")     entries of config.json
    svc.request("GET", "rest", params=[...], sign=(consumer, user), tls=True, ...)
                                        -> Reply(status, headers, body); .json(), .text
    svc.call("glinto.photos.search", user=..., text="red fox")
                                        a signed REST call -> (status, decoded reply)
    svc.mark(), svc.requests(since=mark, path=prefix, tag=x_test_tag)
    svc.arm_fault("reset", path="/services/rest/", count=1, ms=..., bytes=..., status=...)
    svc.reset(), svc.uploads(), svc.upload_bytes(photo_id)

tools/photoservice and tools/pyshared are put on sys.path, so their modules import by
plain names (`import oauth`, `import formdata`).
"""
import atexit
import http.client
import json
import os
import ssl
import subprocess
import sys
import tempfile
import threading
import uuid

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOLS = os.path.join(ROOT, "tools")
SERVICE_DIR = os.path.join(TOOLS, "photoservice")
for _p in (TOOLS, SERVICE_DIR, os.path.join(TOOLS, "pyshared")):
    if _p not in sys.path:
        sys.path.insert(0, _p)

import config as service_config  # noqa: E402
import oauth  # noqa: E402

_tls_dir = None
_tls_lock = threading.Lock()


def test_tls_dir():
    """One CA and server certificate per test process."""
    global _tls_dir
    with _tls_lock:
        if _tls_dir is None:
            _tls_dir = tempfile.mkdtemp(prefix="photoservice-tls-")
        return _tls_dir


class Reply:
    def __init__(self, status, headers, body):
        self.status = status
        self.headers = headers      # http.client.HTTPMessage
        self.body = body

    @property
    def text(self):
        return self.body.decode("utf-8", "replace")

    def json(self):
        return json.loads(self.body)


def multipart(fields, files=()):
    """A multipart/form-data body: fields [(name, value)], files [(name, filename, bytes)]."""
    boundary = "----photoservice" + uuid.uuid4().hex
    out = bytearray()
    for name, value in fields:
        out += ('--%s\r\nContent-Disposition: form-data; name="%s"\r\n\r\n' % (boundary, name)).encode()
        out += oauth.to_bytes(value or "") + b"\r\n"
    for name, filename, data in files:
        out += ('--%s\r\nContent-Disposition: form-data; name="%s"; filename="%s"\r\n'
                'Content-Type: application/octet-stream\r\n\r\n' % (boundary, name, filename)).encode()
        out += data + b"\r\n"
    out += ("--%s--\r\n" % boundary).encode()
    return bytes(out), "multipart/form-data; boundary=" + boundary


class PhotoService:
    def __init__(self, seed=1, tls=True, extra_args=()):
        self.seed = seed
        self.tls = tls
        self.extra_args = list(extra_args)
        self.proc = None
        self.info = None
        self.config = service_config.load()

    # ----- life cycle ---------------------------------------------------------

    def start(self, timeout=20):
        cmd = [sys.executable, os.path.join(SERVICE_DIR, "serve.py"), "--seed", str(self.seed),
               "--watch-stdin"] + self.extra_args
        if self.tls:
            cmd += ["--tls-dir", test_tls_dir()]
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=ROOT)
        line = []
        reader = threading.Thread(target=lambda: line.append(self.proc.stdout.readline()), daemon=True)
        reader.start()
        reader.join(timeout)
        if not line or not line[0]:
            self.stop()
            raise RuntimeError("photo service did not start")
        self.info = json.loads(line[0])
        return self

    def stop(self):
        if self.proc is None:
            return
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.proc.stdout.close()
        self.proc = None

    def __enter__(self):
        return self.start() if self.proc is None else self

    def __exit__(self, *exc):
        self.stop()

    # ----- what it serves -----------------------------------------------------

    @property
    def urls(self):
        return self.info["urls"]

    @property
    def http_urls(self):
        return self.info["http_urls"]

    @property
    def ca_file(self):
        return self.info["ca_file"]

    def url(self, name_or_path, tls=None):
        """An endpoint URL by name ("rest", "upload", ...) or the base URL followed by a path."""
        table = self.urls if (self.tls if tls is None else tls) else self.http_urls
        if name_or_path.startswith(("http://", "https://")):
            return name_or_path
        if name_or_path.startswith("/"):
            return table["base"] + name_or_path
        return table[name_or_path]

    def consumer(self, name=None):
        return service_config.consumer(self.config, name)

    def user(self, username=None):
        return service_config.user(self.config, username)

    def ssl_context(self):
        ctx = ssl.create_default_context(cafile=self.ca_file)
        return ctx

    # ----- raw HTTP -----------------------------------------------------------

    def request(self, method, where, params=(), body=None, headers=None, content_type=None, sign=None,
                files=None, tls=None, timeout=30, form=None, chunked=False):
        """One request on a fresh connection. params go into the query string,
        unless form is "urlencoded" or "multipart" (then into the body, with files
        as [(name, filename, bytes)]). sign=(consumer, user or None) signs the
        parameters as the client does. chunked sends body (a list of pieces) with
        chunked transfer encoding. Returns a Reply."""
        url = self.url(where, tls)
        scheme, _, rest = url.partition("://")
        hostport, slash, path = rest.partition("/")
        path = slash + path
        params = list(params)
        if sign is not None:
            consumer, user = sign
            params = oauth.sign(method, url, params,
                                consumer["key"], consumer["secret"],
                                user["token"] if user else None, user["token_secret"] if user else None)
        headers = dict(headers or {})
        target = path
        if form == "urlencoded":
            body = oauth.format_pairs(params).encode()
            content_type = "application/x-www-form-urlencoded"
        elif form == "multipart":
            body, content_type = multipart(params, files or ())
        elif params:
            target += "?" + oauth.format_pairs(params)
        if content_type:
            headers["Content-Type"] = content_type
        if scheme == "https":
            conn = http.client.HTTPSConnection(hostport, timeout=timeout, context=self.ssl_context())
        else:
            conn = http.client.HTTPConnection(hostport, timeout=timeout)
        try:
            if chunked:
                headers["Transfer-Encoding"] = "chunked"
                conn.request(method, target, body=iter(body), headers=headers, encode_chunked=True)
            else:
                conn.request(method, target, body=body, headers=headers)
            resp = conn.getresponse()
            data = resp.read()
            return Reply(resp.status, resp.headers, data)
        finally:
            conn.close()

    def call(self, api_method, user=None, consumer=None, anonymous=False, http="GET", **params):
        """A REST call signed like the client's (user: a config user, or its name)."""
        if isinstance(user, str):
            user = self.user(user)
        pairs = list(params.items()) + [("method", api_method), ("format", "json"), ("nojsoncallback", "1")]
        sign = None if anonymous else (consumer or self.consumer(), user)
        r = self.request(http, "rest", pairs, sign=sign, form="multipart" if http == "POST" else None)
        return r.status, r.json()

    # ----- control ------------------------------------------------------------

    def control(self, path, method="GET", body=None):
        r = self.request(method, "/_test/" + path, body=body, tls=False,
                         content_type="application/json" if body else None)
        if r.status != 200:
            raise RuntimeError("control %s: %d %s" % (path, r.status, r.text))
        ctype = r.headers.get("Content-Type", "")
        return r.json() if ctype.startswith("application/json") else r.body

    def mark(self):
        """The sequence number of the last logged request."""
        return self.control("requests?since=%d" % (1 << 62))["last"]

    def requests(self, since=0, path=None, tag=None):
        q = "requests?since=%d" % since
        if path:
            q += "&path=" + oauth.encode(path)
        if tag:
            q += "&tag=" + oauth.encode(tag)
        return self.control(q)["requests"]

    def reset(self):
        self.control("reset", "POST")

    def arm_fault(self, kind, **spec):
        spec["kind"] = kind
        return self.control("fault", "POST", json.dumps(spec).encode())["id"]

    def uploads(self):
        return self.control("uploads")

    def upload_bytes(self, photo_id):
        return self.control("uploads/" + photo_id)


_shared = None
_shared_lock = threading.Lock()


def shared_service():
    """A service with HTTPS and HTTP shared by every test of the process; tests
    that use it must not reset it (they look at requests since their own mark)."""
    global _shared
    with _shared_lock:
        if _shared is None:
            _shared = PhotoService().start()
            atexit.register(_shared.stop)
        return _shared
