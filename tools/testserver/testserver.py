#!/usr/bin/env python3
"""HTTP/1.1 test server for glinto's HTTP engine tests (Python standard library only).

Binds 127.0.0.1 on an ephemeral port and prints one JSON line when ready:
    {"port": N, "control_port": M}
control_port equals port, except with --tls CERT KEY, where port speaks TLS and control_port
is a plain HTTP listener sharing the same handlers and request log.

Endpoints (any method unless noted):
    /echo[/...]            JSON: method, path, query, args, headers, cookies, body (text when it
                           is small UTF-8), body_size, body_sha1, form, multipart
    /upload[/...]          the same as /echo without the body text
    /bytes?n=N[&seed=S]    N deterministic bytes (pattern_bytes below), X-Body-SHA1/X-Body-Size
    /text?n=N              N bytes of compressible ASCII text
    /status/N              status N with a small JSON body (none for 204 and 304)
    /redirect?to=URL       302 (or status=3xx) with Location: URL
    /cookies               JSON {"cookies": {...}} of the Cookie header received
    /cookies/set?k=v&...   Set-Cookie "k=v; Path=/" for each pair (other parameters excepted)
    /cookies/delete?k&...  Set-Cookie "k=; Max-Age=0; Path=/" for each name
    /reset                 reads the request, then resets the connection (RST, no response)
    /hangup                reads the request, then closes the connection without a response
    /_log                  GET: {"requests": [...]} in arrival order (control paths not logged)
    /_log/reset            clears the log
    /_log/N/body           the raw body of logged request N (when it was kept)

Query parameters understood by every non-control endpoint:
    status=N               response status
    delay=S                wait S seconds before sending the response
    header=Name:Value      extra response header (repeatable)
    compress=gzip|deflate|deflate-raw|auto   Content-Encoding; auto follows Accept-Encoding q-values
    framing=length|chunked|close   Content-Length (default), chunked, or body ended by close
    chunked=1              same as framing=chunked; chunk=N sets the chunk size (default 16384)
    trickle=N&interval=S   send the body N bytes at a time with S seconds between (default 0.05)
    stall=S[&stall_after=N]  after N body bytes (default 0) send nothing for S seconds, then go on
    truncate=N             announce the full length but send only N body bytes, then close
    reset=N                send the headers and N body bytes, then reset the connection
    close=1                Connection: close after this response
    expect=ignore|CODE     with Expect: 100-continue: ignore = send no interim response, CODE =
                           refuse with that final status (417 typically) without reading the body
    read_trickle=N&read_interval=S   read the request body N bytes at a time, S seconds between
"""

import argparse
import base64
import fcntl
import hashlib
import http.server
import json
import os
import socket
import ssl
import stat
import struct
import sys
import termios
import threading
import time
import urllib.parse
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "pyshared"))
import formdata  # noqa: E402  (tools/pyshared, shared with the photo service)

PATTERN_BLOCK = 65536
MAX_TEXT_ECHO = 1 << 20          # body text is echoed up to this size
MAX_PARSED_BODY = 256 << 20      # bodies up to this size are kept for form/multipart parsing
MAX_KEPT_BODIES = 512 << 20      # total of raw bodies kept for /_log/N/body

_pattern_cache = {}
_pattern_lock = threading.Lock()
_xor_tables = [bytes(b ^ k for b in range(256)) for k in range(256)]


def pattern_block(seed):
    """The first 64 KiB of the pattern: a xorshift32 stream, little-endian words.

    Mirrored by glinto::test::pattern_bytes in tests/common; keep the two in step."""
    with _pattern_lock:
        block = _pattern_cache.get(seed)
        if block is not None:
            return block
        x = (seed * 2654435761 + 0x9E3779B9) & 0xFFFFFFFF
        if x == 0:
            x = 1
        out = bytearray(PATTERN_BLOCK)
        for i in range(0, PATTERN_BLOCK, 4):
            x ^= (x << 13) & 0xFFFFFFFF
            x ^= x >> 17
            x ^= (x << 5) & 0xFFFFFFFF
            out[i:i + 4] = x.to_bytes(4, "little")
        block = bytes(out)
        _pattern_cache[seed] = block
        return block


def pattern_chunks(n, seed, offset=0):
    """Byte i of the pattern is block[i % 65536] ^ ((i // 65536) & 0xFF)."""
    block = pattern_block(seed)
    pos, end = offset, offset + n
    while pos < end:
        k = pos // PATTERN_BLOCK
        start = pos % PATTERN_BLOCK
        stop = min(PATTERN_BLOCK, start + (end - pos))
        yield block[start:stop].translate(_xor_tables[k & 0xFF])
        pos += stop - start


TEXT_LINE = b"The quick brown fox jumps over the lazy dog; glinto test text %08d.\n"


def text_bytes(n):
    out = bytearray()
    i = 0
    while len(out) < n:
        out += TEXT_LINE % i
        i += 1
    return bytes(out[:n])


class Body:
    """A response body: an iterable of byte chunks and its length, when known."""

    def __init__(self, chunks, length, content_type="application/octet-stream"):
        self.chunks = chunks
        self.length = length
        self.content_type = content_type

    @classmethod
    def of(cls, data, content_type="application/octet-stream"):
        return cls([data], len(data), content_type)

    @classmethod
    def json(cls, value):
        return cls.of(json.dumps(value, sort_keys=True).encode() + b"\n", "application/json")


class RequestLog:
    def __init__(self):
        self.lock = threading.Lock()
        self.entries = []
        self.bodies = {}
        self.kept = 0

    def add(self, entry):
        with self.lock:
            entry["index"] = len(self.entries)
            self.entries.append(entry)

    def keep_body(self, entry, data):
        with self.lock:
            if self.kept + len(data) <= MAX_KEPT_BODIES:
                self.bodies[entry["index"]] = data
                self.kept += len(data)
                entry["body_kept"] = True

    def snapshot(self):
        with self.lock:
            return json.loads(json.dumps(self.entries))

    def body(self, index):
        with self.lock:
            return self.bodies.get(index)

    def reset(self):
        with self.lock:
            self.entries = []
            self.bodies = {}
            self.kept = 0


class ConnectionGone(Exception):
    pass


def parse_multipart(body, content_type):
    """The parts of a multipart/form-data body as /echo reports them; None without a boundary."""
    try:
        parts = formdata.parse(body, content_type, strict=False, errors="replace")
    except formdata.MultipartError:
        return None
    out = []
    for part in parts:
        value = None
        if part.filename is None:
            try:
                value = part.data.decode("utf-8")
            except UnicodeDecodeError:
                pass
        out.append({"name": part.name, "filename": part.filename, "content_type": part.content_type,
                    "size": len(part.data), "sha1": hashlib.sha1(part.data).hexdigest(), "value": value})
    return out


def parse_cookies(header_values):
    cookies = {}
    for header in header_values:
        for item in header.split(";"):
            name, sep, value = item.strip().partition("=")
            if sep and name:
                cookies[name] = value
    return cookies


def choose_encoding(accept):
    """Best of deflate and gzip by the client's q-values; None when it accepts neither."""
    best, best_q = None, 0.0
    for item in accept.split(","):
        token, *params = [p.strip() for p in item.split(";")]
        token = token.lower()
        q = 1.0
        for p in params:
            if p.lower().startswith("q="):
                try:
                    q = float(p[2:])
                except ValueError:
                    q = 0.0
        if token in ("gzip", "x-gzip", "deflate", "*") and q > best_q:
            best, best_q = ("deflate" if token == "*" else token.replace("x-", "")), q
    return best


def compress(data, encoding):
    if encoding == "gzip":
        c = zlib.compressobj(6, zlib.DEFLATED, 31)
    elif encoding == "deflate":
        c = zlib.compressobj(6, zlib.DEFLATED, 15)
    else:  # raw deflate, as some servers send for "deflate"
        c = zlib.compressobj(6, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def version_string(self):
        return "glinto-testserver/1"

    # --- connection bookkeeping -------------------------------------------------------------

    def setup(self):
        if self.server.tls_context is not None:
            self.request.settimeout(10)
            try:
                self.request.do_handshake()
            except (ssl.SSLError, OSError):
                self.request.close()
                raise ConnectionGone()
            self.request.settimeout(None)
        super().setup()
        self.connection_id = self.server.next_connection_id()
        self.requests_on_connection = 0
        self.entry = None
        self.drain_on_close = False

    def handle(self):
        try:
            super().handle()
        except (ConnectionGone, ConnectionError, ssl.SSLError, socket.timeout, BrokenPipeError):
            self.close_connection = True

    def finish(self):
        try:
            super().finish()
            if self.drain_on_close:
                self.drain()
        except (ConnectionError, ssl.SSLError, OSError):
            pass

    def drain(self):
        """Reads what the client still sends before closing: closing a socket with unread
        data makes the kernel send RST, which can destroy the response in flight."""
        if not self.server.is_tls_socket(self.request):
            self.request.shutdown(socket.SHUT_WR)
        self.request.settimeout(0.5)
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            try:
                if not self.request.recv(65536):
                    break
            except (socket.timeout, ssl.SSLError, OSError):
                break

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("testserver: %s\n" % (fmt % args))

    # --- request parsing ---------------------------------------------------------------------

    def split_path(self):
        parsed = urllib.parse.urlsplit(self.path)
        self.url_path = parsed.path
        self.raw_query = parsed.query
        self.args = urllib.parse.parse_qsl(parsed.query, keep_blank_values=True)

    def arg(self, name, default=None):
        for key, value in self.args:
            if key == name:
                return value
        return default

    def arg_list(self, name):
        return [value for key, value in self.args if key == name]

    def arg_int(self, name, default):
        try:
            return int(self.arg(name, default))
        except (TypeError, ValueError):
            return default

    def arg_float(self, name, default):
        try:
            return float(self.arg(name, default))
        except (TypeError, ValueError):
            return default

    def is_control(self):
        return self.url_path == "/_log" or self.url_path.startswith("/_log/")

    def start_entry(self):
        """Logs the request as it arrives; body fields are filled in once it has been read."""
        self.requests_on_connection += 1
        self.entry = {
            "time": time.time(),
            "method": self.command,
            "path": self.url_path,
            "query": self.raw_query,
            "target": self.path,
            "version": self.request_version,
            "headers": [[k, v] for k, v in self.headers.items()],
            "connection": self.connection_id,
            "connection_request": self.requests_on_connection,
            "client_port": self.client_address[1],
            "tls": self.server.tls_context is not None and self.server.is_tls_socket(self.request),
            "expect_100": self.headers.get("Expect", "").lower() == "100-continue",
            "sent_100": False,
            "body_size": None,
            "body_sha1": None,
            "body_md5": None,
            "body_complete": False,
            "body_kept": False,
            "response_sent": False,
        }
        if not self.is_control():
            self.server.log.add(self.entry)

    def parse_request(self):
        self.entry = None
        return super().parse_request()

    def handle_expect_100(self):
        self.split_path()
        self.start_entry()
        mode = self.arg("expect")
        if mode == "ignore":
            return True
        if mode is not None and mode.isdigit():
            # Refuse before the body: the client must not send it, and the connection cannot be
            # reused since we do not know whether it will.
            self.close_connection = True
            self.drain_on_close = True
            self.send_simple(int(mode), Body.json({"refused": "expectation", "status": int(mode)}))
            return False
        self.entry["sent_100"] = True
        return super().handle_expect_100()

    def read_body(self):
        """Reads the request body (Content-Length or chunked), hashing as it goes."""
        sha1, md5 = hashlib.sha1(), hashlib.md5()
        kept, size = [], 0
        step = self.arg_int("read_trickle", 0)
        interval = self.arg_float("read_interval", 0.05)

        def take(n):
            nonlocal size
            while n > 0:
                want = min(n, step) if step > 0 else min(n, 1 << 20)
                data = self.rfile.read(want)
                if not data:
                    raise ConnectionGone()
                sha1.update(data)
                md5.update(data)
                if size + len(data) <= MAX_PARSED_BODY:
                    kept.append(data)
                size += len(data)
                n -= len(data)
                if step > 0 and n > 0:
                    time.sleep(interval)

        transfer = self.headers.get("Transfer-Encoding", "").lower()
        try:
            if "chunked" in transfer:
                while True:
                    line = self.rfile.readline(65537)
                    if not line:
                        raise ConnectionGone()
                    chunk_size = int(line.split(b";")[0].strip(), 16)
                    if chunk_size == 0:
                        while self.rfile.readline(65537) not in (b"\r\n", b"\n", b""):
                            pass
                        break
                    take(chunk_size)
                    self.rfile.readline(3)
            else:
                length = self.headers.get("Content-Length")
                if length:
                    take(int(length))
        except ConnectionGone:
            self.entry["body_size"] = size
            self.entry["body_sha1"] = sha1.hexdigest()
            raise
        except ValueError:
            self.close_connection = True
        body = b"".join(kept) if size <= MAX_PARSED_BODY else None
        self.entry.update(body_size=size, body_sha1=sha1.hexdigest(), body_md5=md5.hexdigest(),
                          body_complete=True)
        if body is not None and size and not self.is_control():
            self.server.log.keep_body(self.entry, body)
        return body, size, sha1.hexdigest(), md5.hexdigest()

    # --- dispatch ----------------------------------------------------------------------------

    def do_request(self):
        if self.entry is None:
            self.split_path()
            self.start_entry()
        try:
            body, size, sha1, md5 = self.read_body()
        except ConnectionGone:
            self.close_connection = True
            return
        self.body, self.body_size, self.body_sha1, self.body_md5 = body, size, sha1, md5

        if self.is_control():
            return self.control()
        path = self.url_path
        if path == "/reset":
            return self.reset_connection()
        if path == "/hangup":
            self.close_connection = True
            return
        status, body_out, headers = 200, None, []
        if path == "/echo" or path.startswith("/echo/"):
            body_out = Body.json(self.describe(with_text=True))
        elif path == "/upload" or path.startswith("/upload/"):
            body_out = Body.json(self.describe(with_text=False))
        elif path == "/bytes":
            n, seed = max(0, self.arg_int("n", 1024)), self.arg_int("seed", 0) & 0xFFFFFFFF
            digest = hashlib.sha1()
            for chunk in pattern_chunks(n, seed):
                digest.update(chunk)
            body_out = Body(pattern_chunks(n, seed), n)
            headers += [("X-Body-SHA1", digest.hexdigest()), ("X-Body-Size", str(n))]
        elif path == "/text":
            data = text_bytes(max(0, self.arg_int("n", 1024)))
            body_out = Body.of(data, "text/plain; charset=utf-8")
            headers += [("X-Body-SHA1", hashlib.sha1(data).hexdigest()), ("X-Body-Size", str(len(data)))]
        elif path.startswith("/status/"):
            try:
                status = int(path[len("/status/"):])
            except ValueError:
                status = 400
            body_out = Body.json({"status": status})
        elif path == "/redirect":
            status = 302
            headers.append(("Location", self.arg("to", "/echo")))
            body_out = Body.json({"location": self.arg("to", "/echo")})
        elif path == "/cookies":
            body_out = Body.json({"cookies": self.cookies()})
        elif path == "/cookies/set":
            for key, value in self.args:
                if key not in COMMON_PARAMS:
                    headers.append(("Set-Cookie", "%s=%s; Path=/" % (key, value)))
            body_out = Body.json({"cookies": self.cookies()})
        elif path == "/cookies/delete":
            for key, _ in self.args:
                if key not in COMMON_PARAMS:
                    headers.append(("Set-Cookie", "%s=; Max-Age=0; Path=/" % key))
            body_out = Body.json({"cookies": self.cookies()})
        else:
            status = 404
            body_out = Body.json({"error": "no such endpoint", "path": path})
        self.respond(status, body_out, headers)

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_OPTIONS = do_HEAD = do_request

    def is_tls(self):
        return self.server.is_tls_socket(self.request)

    def cookies(self):
        return parse_cookies(self.headers.get_all("Cookie") or [])

    def describe(self, with_text):
        content_type = self.headers.get("Content-Type", "")
        kind = content_type.split(";")[0].strip().lower()
        out = {
            "method": self.command,
            "path": self.url_path,
            "query": self.raw_query,
            "args": [[k, v] for k, v in self.args],
            "headers": [[k, v] for k, v in self.headers.items()],
            "cookies": self.cookies(),
            "content_type": content_type or None,
            "body_size": self.body_size,
            "body_sha1": self.body_sha1,
            "body_md5": self.body_md5,
            "form": None,
            "multipart": None,
            "connection": self.connection_id,
            "connection_request": self.requests_on_connection,
            "version": self.request_version,
        }
        body = self.body
        if with_text and body is not None and len(body) <= MAX_TEXT_ECHO:
            try:
                out["body"] = body.decode("utf-8")
            except UnicodeDecodeError:
                out["body"] = None
                out["body_base64"] = base64.b64encode(body).decode()
        if body is not None and kind == "application/x-www-form-urlencoded":
            try:
                out["form"] = [[k, v] for k, v in urllib.parse.parse_qsl(
                    body.decode("utf-8"), keep_blank_values=True)]
            except UnicodeDecodeError:
                pass
        if body is not None and kind == "multipart/form-data":
            out["multipart"] = parse_multipart(body, content_type)
        return out

    # --- control endpoints -------------------------------------------------------------------

    def control(self):
        path = self.url_path
        if path == "/_log":
            return self.send_simple(200, Body.json({"requests": self.server.log.snapshot()}))
        if path == "/_log/reset":
            self.server.log.reset()
            return self.send_simple(200, Body.json({"reset": True}))
        parts = path.split("/")
        if len(parts) == 4 and parts[3] == "body" and parts[2].isdigit():
            data = self.server.log.body(int(parts[2]))
            if data is not None:
                return self.send_simple(200, Body.of(data))
        return self.send_simple(404, Body.json({"error": "no such log entry"}))

    def send_simple(self, status, body):
        data = b"".join(body.chunks)
        self.send_response(status)
        self.send_header("Content-Type", body.content_type)
        self.send_header("Content-Length", str(len(data)))
        if self.close_connection:
            self.send_header("Connection", "close")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)
        self.wfile.flush()

    # --- responses ---------------------------------------------------------------------------

    def reset_connection(self):
        """RST instead of FIN: SO_LINGER with a zero timeout, then close."""
        self.close_connection = True
        try:
            self.wfile.flush()
        except OSError:
            pass
        raw = self.request
        # A reset drops whatever is still queued for sending: let the bytes already written reach
        # the client (and give it a moment to read them) so it sees them before the RST.
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            try:
                queued = struct.unpack("i", fcntl.ioctl(raw.fileno(), termios.TIOCOUTQ, b"\0" * 4))[0]
            except OSError:
                break
            if queued == 0:
                break
            time.sleep(0.01)
        time.sleep(0.1)
        raw.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        # Close the descriptor itself: an SSL socket would otherwise try a close_notify first.
        fd = raw.detach()
        socket.socket(fileno=fd).close()
        raise ConnectionGone()

    def respond(self, status, body, extra_headers):
        try:
            self._respond(status, body, extra_headers)
            self.wfile.flush()
            if self.entry is not None:
                self.entry["response_sent"] = True
        except ConnectionGone:
            self.close_connection = True
        except (ConnectionError, BrokenPipeError, ssl.SSLError, OSError):
            self.close_connection = True

    def _respond(self, status, body, extra_headers):
        status = self.arg_int("status", status)
        delay = self.arg_float("delay", 0)
        if delay > 0:
            time.sleep(delay)

        if not 100 <= status <= 999:
            status = 400
        no_body = status in (204, 304) or status < 200

        encoding = self.arg("compress")
        if encoding == "auto":
            encoding = choose_encoding(self.headers.get("Accept-Encoding", ""))
        if encoding not in ("gzip", "deflate", "deflate-raw"):
            encoding = None

        framing = self.arg("framing", "chunked" if self.arg("chunked") == "1" else "length")
        if self.request_version == "HTTP/1.0" and framing == "chunked":
            framing = "close"
        truncate = self.arg_int("truncate", -1)
        reset_after = self.arg_int("reset", -1)

        chunks, length = body.chunks, body.length
        if encoding is not None and not no_body:
            data = compress(b"".join(chunks), "deflate-raw" if encoding == "deflate-raw" else encoding)
            chunks, length = [data], len(data)
        if length is None and framing == "length":
            data = b"".join(chunks)
            chunks, length = [data], len(data)

        self.send_response(status)
        if not no_body:
            self.send_header("Content-Type", body.content_type)
        if encoding is not None and not no_body:
            self.send_header("Content-Encoding", "deflate" if encoding == "deflate-raw" else encoding)
        if not no_body:
            if framing == "length":
                self.send_header("Content-Length", str(length))
            elif framing == "chunked":
                self.send_header("Transfer-Encoding", "chunked")
        for item in extra_headers:
            self.send_header(*item)
        for item in self.arg_list("header"):
            name, sep, value = item.partition(":")
            if sep:
                self.send_header(name.strip(), value.strip())
        closing = framing == "close" or truncate >= 0 or reset_after >= 0 or self.arg("close") == "1"
        if closing:
            self.close_connection = True
            self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.flush()
        if no_body or self.command == "HEAD":
            return
        self.send_body(chunks, framing == "chunked", truncate, reset_after)

    def send_body(self, chunks, chunked, truncate, reset_after):
        step = self.arg_int("trickle", 0)
        interval = self.arg_float("interval", 0.05)
        stall = self.arg_float("stall", 0)
        stall_after = self.arg_int("stall_after", 0)
        chunk_size = max(1, self.arg_int("chunk", 16384))
        piece_size = step if step > 0 else chunk_size if chunked else 1 << 20
        limit = min(x for x in (truncate, reset_after, 1 << 62) if x >= 0)
        sent = 0
        stalled = stall <= 0

        def write(data):
            if chunked:
                self.wfile.write(b"%x\r\n" % len(data) + data + b"\r\n")
            else:
                self.wfile.write(data)

        def maybe_stall():
            nonlocal stalled
            if not stalled and sent >= stall_after:
                stalled = True
                self.wfile.flush()
                time.sleep(stall)

        maybe_stall()
        for chunk in chunks:
            pos = 0
            while pos < len(chunk):
                n = min(piece_size, len(chunk) - pos, limit - sent)
                if not stalled:
                    n = min(n, max(1, stall_after - sent))
                if n <= 0:
                    break
                write(chunk[pos:pos + n])
                pos += n
                sent += n
                if step > 0:
                    self.wfile.flush()
                    time.sleep(interval)
                maybe_stall()
            if sent >= limit:
                break
        if reset_after >= 0:
            self.wfile.flush()
            self.reset_connection()
        if truncate >= 0:
            self.wfile.flush()
            raise ConnectionGone()
        if chunked:
            self.wfile.write(b"0\r\n\r\n")
        self.wfile.flush()


COMMON_PARAMS = {
    "status", "delay", "header", "compress", "framing", "chunked", "chunk", "trickle", "interval",
    "stall", "stall_after", "truncate", "reset", "close", "expect", "read_trickle", "read_interval",
}


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 128

    def __init__(self, address, log, tls_context=None, verbose=False):
        super().__init__(address, Handler)
        self.log = log
        self.tls_context = tls_context
        self.verbose = verbose
        self._ids = 0
        self._ids_lock = threading.Lock()

    def next_connection_id(self):
        with self._ids_lock:
            self._ids += 1
            return self._ids

    def get_request(self):
        sock, address = self.socket.accept()
        if self.tls_context is not None:
            # The handshake runs in the handler's thread so a silent client blocks only itself.
            sock = self.tls_context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, address

    @staticmethod
    def is_tls_socket(sock):
        return isinstance(sock, ssl.SSLSocket)

    def handle_error(self, request, client_address):
        if self.verbose:
            super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description="glinto HTTP test server")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"), help="serve HTTPS on port")
    parser.add_argument("--port", type=int, default=0, help="port to bind (default: ephemeral)")
    parser.add_argument("--verbose", action="store_true", help="log requests to stderr")
    options = parser.parse_args()

    log = RequestLog()
    context = None
    if options.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.tls[0], options.tls[1])
        context.set_alpn_protocols(["http/1.1"])
    main_server = Server(("127.0.0.1", options.port), log, context, options.verbose)
    servers = [main_server]
    control = main_server
    if context is not None:
        control = Server(("127.0.0.1", 0), log, None, options.verbose)
        servers.append(control)
    for server in servers:
        threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.2}, daemon=True).start()
    print(json.dumps({"port": main_server.server_address[1],
                      "control_port": control.server_address[1]}), flush=True)
    try:
        # Started with a pipe on stdin (as the test fixtures do), the server ends when the pipe
        # closes, so it cannot outlive a test process that died; otherwise it runs until killed.
        if stat.S_ISFIFO(os.fstat(0).st_mode):
            while os.read(0, 65536):
                pass
        else:
            threading.Event().wait()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
