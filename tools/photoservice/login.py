"""The login chain's hosts: the account service's partner token and cookie
pair (line replies: a status line, then name=value lines, CRLF-ended), and the
photo service's cookie authorisation (a form-encoded token reply)."""
import hmac

import state
from httpcore import Response
from oauth import OAuthError, encode

_TEXT = "text/plain; charset=utf-8"
# Only an account whose cookies name it gets these permissions, never more.
_PERMS = ("read", "write", "delete")


def _lines(status, *lines, http_status=200, meta=None):
    body = "".join("%s\r\n" % x for x in (status,) + lines)
    return Response(http_status, body, _TEXT, meta=meta)


def _refuse_plain(app, req):
    # Passwords and session cookies travel over TLS whenever the service has it.
    if app.has_tls and req.scheme != "https":
        return _lines("95", "SSL is required", http_status=403)
    return None


def partner_token(nsid):
    return "AG" + state.derive("partner:" + nsid, 30)


def cookies(nsid):
    return ("v=1&n=%s&l=%s" % (state.derive("N:" + nsid, 24), state.derive("l:" + nsid, 8)),
            "z=%s&a=%s&sk=%s" % (state.derive("T:" + nsid, 24), state.derive("a:" + nsid, 8),
                                  state.derive("sk:" + nsid, 12)))


def _same(a, b):
    return hmac.compare_digest(a.encode("utf-8", "surrogateescape"), b.encode("utf-8", "surrogateescape"))


def _user_with(predicate):
    for u in state.users():
        if predicate(u):
            return u
    return None


def pwtoken_get(app, req):
    refused = _refuse_plain(app, req)
    if refused:
        return refused
    login, passwd, src = req.param("login"), req.param("passwd"), req.param("src")
    if not login or passwd is None or not src:
        return _lines("100", "Required field missing", http_status=400)
    user = _user_with(lambda u: u["account"] == login)
    # Compare in constant time; an unknown account and a wrong password look the same.
    expected = user["password"] if user else ""
    if not _same(expected, passwd) or user is None:
        return _lines("1212", "Invalid login or password", http_status=401)
    return _lines("0", "%s=%s" % (src, partner_token(user["nsid"])), meta={"user": user["nsid"]})


def pwtoken_login(app, req):
    refused = _refuse_plain(app, req)
    if refused:
        return refused
    token, src = req.param("token"), req.param("src")
    if not token or not src:
        return _lines("100", "Required field missing", http_status=400)
    user = _user_with(lambda u: _same(partner_token(u["nsid"]), token))
    if user is None:
        return _lines("1235", "Invalid token", http_status=401)
    n, t = cookies(user["nsid"])
    valid = "1209600" if req.param("persistent") == "1" else "86400"
    return _lines("0", "N=%s; path=/; domain=127.0.0.1" % n, "T=%s; path=/; domain=127.0.0.1" % t,
                  "cookievalidfor=%s" % valid, meta={"user": user["nsid"]})


def _form(pairs, status=200, headers=None, meta=None):
    body = "&".join("%s=%s" % (encode(k), encode(v)) for k, v in pairs)
    return Response(status, body, "application/x-www-form-urlencoded; charset=utf-8", headers, meta)


def authorize_cookies(app, req):
    refused = _refuse_plain(app, req)
    if refused:
        return refused
    try:
        auth = app.verifier.verify(req.method, req.url, req.pairs, req.signature_variants())
    except OAuthError as e:
        return _form([("oauth_problem", e.problem)], 401,
                     [("WWW-Authenticate", 'OAuth oauth_problem="%s"' % e.problem)])
    if auth.anonymous:
        return _form([("oauth_problem", "parameter_absent"), ("oauth_parameters_absent", "oauth_consumer_key")], 401)
    n, t, perms = req.param("N"), req.param("T"), req.param("perms") or "read"
    if not n or not t:
        return _form([("oauth_problem", "parameter_absent"), ("oauth_parameters_absent", "N&T")], 400)
    if perms not in _PERMS:
        return _form([("oauth_problem", "parameter_rejected"), ("oauth_parameters_rejected", "perms")], 400)
    user = _user_with(lambda u: all(_same(a, b) for a, b in zip(cookies(u["nsid"]), (n, t))))
    if user is None:
        return _form([("oauth_problem", "permission_denied")], 401)
    return _form([("fullname", user.get("realname", "")), ("oauth_token", user["token"]),
                  ("oauth_token_secret", user["token_secret"]), ("user_nsid", user["nsid"]),
                  ("username", user["username"])],
                 meta={"user": user["nsid"], "consumer": auth.consumer_key})
