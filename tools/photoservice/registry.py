"""The contract between the service core (HTTP, OAuth, logins, uploads, images)
and the method catalogue handlers.

A handler is registered under its service method name and called with the
service state and a Call; it returns the members of an "ok" reply (without
"stat") or raises ApiError for a "fail" reply.
"""
from dataclasses import dataclass, field


class ApiError(Exception):
    """A "stat": "fail" reply with the service's code and message."""

    def __init__(self, code, message, http_status=200):
        super().__init__(message)
        self.code = code
        self.message = message
        self.http_status = http_status


@dataclass
class Call:
    method: str                 # the "method" parameter
    params: dict                # every parameter (str -> str), oauth_* removed
    user: object = None         # the authenticated user's NSID, or None (anonymous)
    http_method: str = "GET"
    files: dict = field(default_factory=dict)   # multipart file parts: name -> bytes


HANDLERS = {}


def method(name):
    """Decorator: @method("glinto.photos.search")."""
    def register(fn):
        HANDLERS[name] = fn
        return fn
    return register


def require(call, *names):
    """Missing or empty required parameters give the service's error reply."""
    for n in names:
        if not call.params.get(n):
            raise ApiError(1, "Required parameter missing: %s" % n)


def require_user(call):
    if call.user is None:
        raise ApiError(99, "Insufficient permissions. Method requires read privileges; none granted.",
                       http_status=401)
