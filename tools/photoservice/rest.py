"""The REST endpoint: checks the signature, then hands the call to the method
catalogue and wraps the result in the service's JSON envelope."""
import json
import sys
import traceback

import registry
import state
from httpcore import Response
from oauth import OAuthError

# Parameters of the call itself, not of the method.
_ENVELOPE = ("method", "format", "nojsoncallback", "_fault")


def fail_body(code, message):
    return {"stat": "fail", "code": code, "message": message}


def oauth_failure(err, realm):
    return [("WWW-Authenticate", 'OAuth realm="%s", oauth_problem="%s"' % (realm, err.problem))]


def handle(app, req):
    callback = req.param("nojsoncallback") != "1"
    meta = {"api_method": req.param("method")}

    def reply(obj, status=200, headers=None):
        meta["stat"] = obj.get("stat")
        if obj.get("stat") == "fail":
            meta["error_code"] = obj.get("code")
        text = json.dumps(obj)
        if callback:
            # Without nojsoncallback the service wraps its JSON in a function call.
            return Response(status, "jsonGlintoApi(%s)" % text, "text/javascript; charset=utf-8", headers, meta)
        return Response(status, text, "application/json; charset=utf-8", headers, meta)

    if req.method not in ("GET", "POST"):
        return reply(fail_body(116, "Bad URL found"), 405)
    try:
        auth = app.verifier.verify(req.method, req.url, req.pairs, req.signature_variants())
    except OAuthError as e:
        return reply(fail_body(e.code, e.message), 401, oauth_failure(e, req.url))
    meta["consumer"] = auth.consumer_key
    meta["user"] = auth.user

    fmt = req.param("format")
    if fmt != "json":
        return reply(fail_body(111, 'Format "%s" not found' % (fmt or "")))
    name = req.param("method") or ""
    handler = registry.HANDLERS.get(name)
    if handler is None:
        return reply(fail_body(112, 'Method "%s" not found' % name))

    params = {k: v for k, v in req.params().items() if k not in _ENVELOPE and not k.startswith("oauth_")}
    files = {n: f.data for n, f in req.files.items()}
    call = registry.Call(method=name, params=params, user=auth.user, http_method=req.method, files=files)
    try:
        result = handler(state, call)
    except registry.ApiError as e:
        return reply(fail_body(e.code, e.message), e.http_status)
    except Exception:
        traceback.print_exc(file=sys.stderr)
        return reply(fail_body(105, "Service currently unavailable"), 500)
    body = {}
    if result:
        body.update(result)
    body["stat"] = "ok"
    return reply(body)
