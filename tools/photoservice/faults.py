"""Faults a test can ask for, one request at a time.

A fault is named inline by the request itself, with the parameter "_fault"
or the header "X-Test-Fault" (text form "kind[:ms_or_status[:bytes]]"), or
armed beforehand through the control endpoint for the next requests that
match a path prefix, an API method, an HTTP method or a listener.

Kinds:
    delay:MS            answer normally after MS milliseconds
    stall:MS[:BYTES]    send the headers and BYTES of the body (default half),
                        pause MS milliseconds, send the rest
    truncate[:BYTES]    send the headers with the full Content-Length, then
                        BYTES of the body (default half), then close
    reset               read the request, then reset the connection (RST)
    close               read the request, then close without an answer
    status:CODE         answer CODE with an error body, without doing anything
    stall_upload:MS[:BYTES]
                        pause MS milliseconds after reading BYTES (default
                        half) of the request body
reset, close and status leave the service's state untouched.

An armed fault may also match a request header: "header" is "Name: prefix"
(for one range of a resumable upload, "Content-Range: 4096-").
"""
import threading
from dataclasses import dataclass

KINDS = ("delay", "stall", "truncate", "reset", "close", "status", "stall_upload")


@dataclass
class Fault:
    kind: str
    ms: int = 0
    bytes: int = -1          # -1: half of the body
    status: int = 503
    body: str = None
    path: str = None         # match: path prefix (slashes collapsed)
    api_method: str = None   # match: the "method" parameter
    http_method: str = None  # match: GET, POST, ...
    listener: str = None     # match: listener name
    header: str = None       # match: "Name: value prefix"
    count: int = 1
    id: int = 0

    def describe(self):
        return {k: v for k, v in self.__dict__.items() if v is not None}

    def split(self, length):
        return length // 2 if self.bytes < 0 else min(self.bytes, length)


def parse(text):
    """A Fault from its text form, or None when the text names no known kind."""
    parts = (text or "").split(":")
    kind = parts[0].strip()
    if kind not in KINDS:
        return None
    f = Fault(kind)
    try:
        nums = [int(p) for p in parts[1:] if p.strip()]
    except ValueError:
        return None
    if kind == "status":
        f.status = nums[0] if nums else 503
    elif kind == "truncate":
        f.bytes = nums[0] if nums else -1
    else:
        f.ms = nums[0] if nums else 0
        f.bytes = nums[1] if len(nums) > 1 else -1
    return f


def from_dict(d):
    kind = d.get("kind")
    if kind not in KINDS:
        raise ValueError("unknown fault kind %r" % (kind,))
    f = Fault(kind)
    for name in ("ms", "bytes", "status", "count"):
        if name in d:
            setattr(f, name, int(d[name]))
    for name in ("body", "path", "api_method", "http_method", "listener", "header"):
        if d.get(name) is not None:
            setattr(f, name, str(d[name]))
    return f


def _header_matches(spec, headers):
    name, _, prefix = spec.partition(":")
    value = headers.get(name.strip()) if headers is not None else None
    return value is not None and value.strip().startswith(prefix.strip())


class Faults:
    def __init__(self):
        self._lock = threading.Lock()
        self._armed = []
        self._next_id = 0

    def arm(self, fault):
        with self._lock:
            self._next_id += 1
            fault.id = self._next_id
            self._armed.append(fault)
            return fault.id

    def armed(self):
        with self._lock:
            return [f.describe() for f in self._armed]

    def clear(self):
        with self._lock:
            self._armed.clear()

    def take(self, listener, http_method, route, api_method, body_phase, headers=None):
        """The first armed fault matching the request, used up by one; body_phase
        selects faults that act while the request body is read."""
        with self._lock:
            for f in self._armed:
                if (f.kind == "stall_upload") != body_phase:
                    continue
                if f.path is not None and not route.startswith(f.path):
                    continue
                if f.api_method is not None and f.api_method != api_method:
                    continue
                if f.http_method is not None and f.http_method.upper() != http_method:
                    continue
                if f.listener is not None and f.listener != listener:
                    continue
                if f.header is not None and not _header_matches(f.header, headers):
                    continue
                f.count -= 1
                if f.count <= 0:
                    self._armed.remove(f)
                return f
        return None
