"""OAuth 1.0 HMAC-SHA1 signatures as the glinto client computes them.

The client differs from RFC 5849 in ways a verifier must copy: the URL is
taken verbatim, parameters are ordered by name only, a parameter without a
value is written as the bare name, and the two secrets are joined without
being percent-encoded. Parameters are (name, value) pairs of str; a value of
None is a parameter that had no "=" at all.
"""
import base64
import hashlib
import hmac
import os
import threading
import time

_UNRESERVED = frozenset(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~")
_HEX = b"0123456789abcdefABCDEF"


def to_bytes(s):
    return s if isinstance(s, bytes) else s.encode("utf-8", "surrogateescape")


def encode(value):
    """RFC 3986 percent-encoding, upper-case hex, a space as %20."""
    return "".join(chr(b) if b in _UNRESERVED else "%%%02X" % b for b in to_bytes(value))


def decode(raw, plus_is_space=True):
    """Percent-decoding that keeps a "%" not followed by two hex digits."""
    raw = to_bytes(raw)
    out = bytearray()
    i, n = 0, len(raw)
    while i < n:
        b = raw[i]
        if b == 0x25 and i + 2 < n and raw[i + 1] in _HEX and raw[i + 2] in _HEX:
            out.append(int(raw[i + 1:i + 3], 16))
            i += 3
            continue
        out.append(0x20 if (b == 0x2B and plus_is_space) else b)
        i += 1
    return out.decode("utf-8", "surrogateescape")


def parse_pairs(raw):
    """Query string or url-encoded body into pairs, keeping bare names as None."""
    pairs = []
    for part in to_bytes(raw).split(b"&"):
        if not part:
            continue
        if b"=" in part:
            k, v = part.split(b"=", 1)
            pairs.append((decode(k), decode(v)))
        else:
            pairs.append((decode(part), None))
    return pairs


def format_pairs(pairs):
    """name=value joined by "&", both encoded; a None value gives the bare name."""
    out = []
    for k, v in pairs:
        s = encode(k) if k else ""
        if v is not None:
            s += "=" + encode(v)
        out.append(s)
    return "&".join(out)


def base_string(http_method, url, pairs):
    """The signature base string; a stable sort by name keeps the order in which
    the client formatted parameters that share a name."""
    ordered = sorted((p for p in pairs if p[0] != "oauth_signature"), key=lambda p: to_bytes(p[0]))
    return "%s&%s&%s" % (http_method.upper(), encode(url), encode(format_pairs(ordered)))


def signing_key(consumer_secret, token_secret=None):
    if token_secret is not None:
        return (consumer_secret or "") + "&" + token_secret
    if consumer_secret is not None:
        return consumer_secret + "&"
    return ""


def signature(base, key):
    digest = hmac.new(to_bytes(key), to_bytes(base), hashlib.sha1).digest()
    return base64.b64encode(digest).decode("ascii")


def sign(http_method, url, pairs, consumer_key, consumer_secret, token=None, token_secret=None,
         nonce=None, timestamp=None):
    """Signs like the client: returns the pairs sorted by name with the OAuth
    parameters among them and "oauth_signature" last."""
    pairs = list(pairs) + [
        ("oauth_signature_method", "HMAC-SHA1"),
        ("oauth_version", "1.0"),
        ("oauth_nonce", nonce if nonce is not None else os.urandom(8).hex()),
        ("oauth_timestamp", str(int(time.time()) if timestamp is None else timestamp)),
    ]
    if consumer_key is not None:
        pairs.append(("oauth_consumer_key", consumer_key))
    if token is not None:
        pairs.append(("oauth_token", token))
    pairs.sort(key=lambda p: to_bytes(p[0]))
    sig = signature(base_string(http_method, url, pairs), signing_key(consumer_secret, token_secret))
    return pairs + [("oauth_signature", sig)]


class OAuthError(Exception):
    """A refused signature: problem is the OAuth problem name, code and message
    the service's error reply."""

    def __init__(self, problem, code, message):
        super().__init__(message)
        self.problem = problem
        self.code = code
        self.message = message


class Auth:
    def __init__(self, consumer_key=None, token=None, user=None):
        self.consumer_key = consumer_key
        self.token = token
        self.user = user          # NSID of the token's user, or None

    @property
    def anonymous(self):
        return self.consumer_key is None


_REQUIRED = ("oauth_consumer_key", "oauth_signature_method", "oauth_nonce", "oauth_timestamp")


class Verifier:
    """Checks signatures against the configured consumers and user tokens and
    refuses a nonce seen before or a timestamp outside the window."""

    def __init__(self, config, clock=time.time):
        self.consumers = {c["key"]: c["secret"] for c in config["consumers"]}
        self.tokens = {u["token"]: (u["token_secret"], u["nsid"]) for u in config["users"]}
        oauth = config.get("oauth", {})
        self.window = int(oauth.get("timestamp_window", 300))
        self.clock = clock
        self._nonces = {}
        self._lock = threading.Lock()
        self._last_prune = 0.0

    def reset(self):
        with self._lock:
            self._nonces.clear()

    def verify(self, http_method, url, pairs, variants=()):
        """Returns an Auth (anonymous when no OAuth parameter was sent) or raises
        OAuthError. variants: other readings of pairs that the client may have
        signed instead, tried when the first does not match."""
        oauth = {}
        for k, v in pairs:
            if k.startswith("oauth_"):
                if k in oauth:
                    raise OAuthError("parameter_rejected", 96, "Invalid signature")
                oauth[k] = v
        if not oauth:
            return Auth()
        if not oauth.get("oauth_signature"):
            raise OAuthError("parameter_absent", 97, "Missing signature")
        for k in _REQUIRED:
            if not oauth.get(k):
                raise OAuthError("parameter_absent", 96, "Invalid signature")
        if oauth["oauth_signature_method"] != "HMAC-SHA1":
            raise OAuthError("signature_method_rejected", 96, "Invalid signature")
        if oauth.get("oauth_version") not in (None, "1.0"):
            raise OAuthError("version_rejected", 96, "Invalid signature")
        key = oauth["oauth_consumer_key"]
        secret = self.consumers.get(key)
        if secret is None:
            raise OAuthError("consumer_key_unknown", 100, "Invalid API Key (Key not found)")
        token = oauth.get("oauth_token")
        token_secret, user = None, None
        if token is not None:
            if token not in self.tokens:
                raise OAuthError("token_rejected", 98, "Invalid auth token")
            token_secret, user = self.tokens[token]
        signing = signing_key(secret, token_secret)
        given = to_bytes(oauth["oauth_signature"])
        for candidate in (pairs,) + tuple(variants):
            expected = signature(base_string(http_method, url, candidate), signing)
            if hmac.compare_digest(to_bytes(expected), given):
                break
        else:
            raise OAuthError("signature_invalid", 96, "Invalid signature")
        ts = oauth["oauth_timestamp"]
        now = self.clock()
        if not ts.isdigit() or abs(now - int(ts)) > self.window:
            raise OAuthError("timestamp_refused", 96, "Invalid signature (timestamp out of range)")
        # A nonce is remembered for as long as its timestamp would be accepted.
        self._use_nonce((key, token, oauth["oauth_nonce"]), now, int(ts) + self.window + 1)
        return Auth(key, token, user)

    def _use_nonce(self, nonce_key, now, expiry_at):
        with self._lock:
            if now - self._last_prune > 60:
                self._nonces = {k: t for k, t in self._nonces.items() if t > now}
                self._last_prune = now
            expiry = self._nonces.get(nonce_key)
            if expiry is not None and expiry > now:
                raise OAuthError("nonce_used", 96, "Invalid signature (nonce already used)")
            self._nonces[nonce_key] = expiry_at
