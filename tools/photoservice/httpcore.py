"""HTTP/1.1 plumbing: listeners (plain or TLS), request parsing (query,
url-encoded and multipart bodies, chunked uploads), replies that always carry
Content-Length, the request log and the faults a test asked for."""
import itertools
import json
import os
import re
import socket
import ssl
import struct
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import faults
import oauth
import state

_SHARED = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "pyshared")
if _SHARED not in sys.path:
    sys.path.insert(0, _SHARED)
import formdata  # noqa: E402  (tools/pyshared, shared with the engine's test server)

_connection_ids = itertools.count(1)
REDACTED = ("passwd",)


class BadRequest(Exception):
    pass


class Request:
    def __init__(self, listener, scheme, method, path, query, headers, body):
        self.listener = listener
        self.scheme = scheme
        self.method = method
        self.path = path
        self.route = re.sub(r"/{2,}", "/", path)
        self.query = query
        self.headers = headers
        self.body = body
        self.host = headers.get("Host") or ""
        # The client signs its URL as written; the Host line carries its host part.
        self.url = "%s://%s%s" % (scheme, self.host, path)
        self.query_pairs = oauth.parse_pairs(query) if query else []
        self.form_pairs = []
        self.files = {}
        self.multipart = False
        ctype = headers.get("Content-Type", "")
        if body and ctype.lower().startswith("application/x-www-form-urlencoded"):
            self.form_pairs = oauth.parse_pairs(body)
        elif ctype.lower().startswith("multipart/form-data"):
            self.multipart = True
            self._parse_multipart(ctype)
        self.pairs = self.query_pairs + self.form_pairs

    def _parse_multipart(self, ctype):
        try:
            parts = formdata.parse(self.body, ctype)
        except formdata.MultipartError as e:
            raise BadRequest(str(e))
        for part in parts:
            if part.filename is not None:
                self.files[part.name] = part
            else:
                self.form_pairs.append((part.name, part.data.decode("utf-8", "surrogateescape")))

    def signature_variants(self):
        """A multipart form cannot carry a field without a value; the client signs
        such a field as a bare name but sends it empty."""
        if self.multipart and any(v == "" for _, v in self.form_pairs):
            return (self.query_pairs + [(k, None if v == "" else v) for k, v in self.form_pairs],)
        return ()

    def param(self, name, default=None):
        value = default
        for k, v in self.pairs:
            if k == name:
                value = v
        return value

    def params(self):
        """Parameters as a dict, the last of a repeated name winning."""
        return {k: (v if v is not None else "") for k, v in self.pairs}


class Response:
    def __init__(self, status=200, body=b"", content_type="text/plain; charset=utf-8", headers=None, meta=None):
        self.status = status
        self.body = body if isinstance(body, bytes) else body.encode("utf-8")
        self.content_type = content_type
        self.headers = headers or []
        self.meta = meta or {}


def json_response(obj, status=200, headers=None, meta=None):
    return Response(status, json.dumps(obj), "application/json; charset=utf-8", headers, meta)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 120

    def version_string(self):
        return "glinto-photoservice/1"

    def setup(self):
        super().setup()
        self.connection_id = next(_connection_ids)

    def log_message(self, fmt, *args):
        if self.server.app.verbose:
            sys.stderr.write("photoservice: %s\n" % (fmt % args))

    def handle(self):
        try:
            super().handle()
        except (OSError, ssl.SSLError):
            self.close_connection = True

    def do_GET(self):
        self._serve()

    do_POST = do_PUT = do_DELETE = do_HEAD = do_PATCH = do_OPTIONS = do_GET

    def _serve(self):
        app = self.server.app
        target = self.path
        if "://" in target.split("?", 1)[0]:
            target = "/" + target.split("/", 3)[3] if target.count("/") >= 3 else "/"
        path, _, query = target.partition("?")
        path = path.split("#", 1)[0]
        route = re.sub(r"/{2,}", "/", path)
        if route.startswith("/_test/"):
            try:
                body = self._read_body(None)
            except BadRequest as e:
                self.close_connection = True
                return self._send(Response(400, "%s\n" % e), None)
            return self._send(app.control(self.command, route, query, self.headers, body), None)

        query_pairs = oauth.parse_pairs(query) if query else []
        inline = faults.parse(self.headers.get("X-Test-Fault") or _last(query_pairs, "_fault"))
        api_method = _last(query_pairs, "method")
        pre = inline if inline and inline.kind == "stall_upload" else \
            app.faults.take(self.server.name, self.command, route, api_method, True, self.headers)
        try:
            body = self._read_body(pre)
            req = Request(self.server.name, self.server.scheme, self.command, path, query, self.headers, body)
        except BadRequest as e:
            self.close_connection = True
            return self._send(Response(400, "%s\n" % e), None)
        if inline is None:
            inline = faults.parse(req.param("_fault"))
        fault = inline if inline and inline.kind != "stall_upload" else \
            app.faults.take(self.server.name, self.command, req.route, req.param("method"), False,
                            self.headers)

        if fault and fault.kind in ("reset", "close"):
            self._log(req, None, fault)
            self.close_connection = True
            if fault.kind == "reset":
                self._reset()
            return
        if fault and fault.kind == "status":
            resp = app.fault_response(req, fault)
        else:
            try:
                resp = app.handle(req)
            except Exception:
                import traceback
                traceback.print_exc()
                resp = json_response({"stat": "fail", "code": 105, "message": "Service currently unavailable"}, 500)
        self._log(req, resp, fault)
        self._send(resp, fault)

    def _read_body(self, fault):
        te = (self.headers.get("Transfer-Encoding") or "").lower()
        if "chunked" in te:
            return self._read_chunked()
        length = self.headers.get("Content-Length")
        if length is None:
            return b""
        try:
            n = int(length)
            if n < 0:
                raise ValueError
        except ValueError:
            self.close_connection = True
            raise BadRequest("bad Content-Length")
        pause_at = fault.split(n) if fault else None
        parts, got = [], 0
        while got < n:
            if pause_at is not None and got >= pause_at:
                time.sleep(fault.ms / 1000.0)
                pause_at = None
            limit = n if pause_at is None else pause_at
            data = self.rfile.read(min(65536, limit - got))
            if not data:
                self.close_connection = True
                raise BadRequest("request body ended early")
            parts.append(data)
            got += len(data)
        if pause_at is not None:
            time.sleep(fault.ms / 1000.0)
        return b"".join(parts)

    def _read_chunked(self):
        parts = []
        while True:
            line = self.rfile.readline(1024)
            if not line:
                raise BadRequest("chunked body ended early")
            try:
                size = int(line.split(b";", 1)[0].strip(), 16)
            except ValueError:
                self.close_connection = True
                raise BadRequest("bad chunk size")
            if size == 0:
                while self.rfile.readline(8192) not in (b"\r\n", b"\n", b""):
                    pass
                return b"".join(parts)
            data = self.rfile.read(size)
            if len(data) < size:
                raise BadRequest("chunked body ended early")
            parts.append(data)
            self.rfile.readline(8)

    def _reset(self):
        try:
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.wfile.close()
            self.rfile.close()
            self.connection.close()
        except OSError:
            pass

    def _send(self, resp, fault):
        body = resp.body
        kind = fault.kind if fault else None
        if kind == "delay":
            time.sleep(fault.ms / 1000.0)
        self.send_response(resp.status)
        for k, v in resp.headers:
            self.send_header(k, v)
        self.send_header("Content-Type", resp.content_type)
        self.send_header("Content-Length", str(len(body)))
        if kind == "truncate" or self.close_connection:
            self.send_header("Connection", "close")
        self.end_headers()
        if self.command == "HEAD":
            return
        if kind in ("stall", "truncate"):
            cut = fault.split(len(body))
            self.wfile.write(body[:cut])
            self.wfile.flush()
            if kind == "truncate":
                self.close_connection = True
                return
            time.sleep(fault.ms / 1000.0)
            body = body[cut:]
        self.wfile.write(body)

    def _log(self, req, resp, fault):
        meta = resp.meta if resp else {}
        entry = {
            "time": round(time.time(), 3),
            "listener": req.listener,
            "scheme": req.scheme,
            "connection": self.connection_id,
            "method": req.method,
            "path": req.path,
            "query": req.query,
            "params": [[k, "[redacted]" if k in REDACTED else v] for k, v in req.pairs],
            "files": [{"name": f.name, "filename": f.filename, "content_type": f.content_type,
                       "size": len(f.data)} for f in req.files.values()],
            "headers": [[k, v] for k, v in req.headers.items()],
            "body_size": len(req.body),
            "status": resp.status if resp else None,
            "reply_size": len(resp.body) if resp else None,
            "fault": fault.kind if fault else None,
            "tag": req.headers.get("X-Test-Tag"),
        }
        entry.update(meta)
        state.log_request(entry)


def _last(pairs, name):
    value = None
    for k, v in pairs:
        if k == name:
            value = v
    return value


class Listener(ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 256

    def __init__(self, app, name, host, port, ssl_context=None):
        self.app = app
        self.name = name
        self.scheme = "https" if ssl_context else "http"
        self.ssl_context = ssl_context
        super().__init__((host, port), Handler)

    def get_request(self):
        sock, address = super().get_request()
        # A reply leaves as several writes (status and headers, then the body; TLS records
        # on top): under Nagle's algorithm each later one waits for the ACK of the first,
        # which the client delays by some 40 ms.
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        return sock, address

    def finish_request(self, request, client_address):
        if self.ssl_context is None:
            return super().finish_request(request, client_address)
        # The handshake runs on the connection's own thread, not the accept loop.
        request.settimeout(10)
        try:
            tls = self.ssl_context.wrap_socket(request, server_side=True)
        except (OSError, ssl.SSLError) as e:
            if self.app.verbose:
                sys.stderr.write("photoservice: TLS handshake failed: %s\n" % e)
            return
        try:
            self.RequestHandlerClass(tls, client_address, self)
        finally:
            try:
                tls.close()
            except OSError:
                pass

    def handle_error(self, request, client_address):
        if self.app.verbose:
            super().handle_error(request, client_address)

    def serve_in_thread(self):
        t = threading.Thread(target=self.serve_forever, name="listener-" + self.name, daemon=True)
        t.start()
        return t
