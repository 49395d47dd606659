"""Registration of catalogue handlers and the parameter, paging and lookup
helpers they share."""
from dataclasses import dataclass

try:
    from ..registry import ApiError, Call, HANDLERS, method, require, require_user
except ImportError:         # the core may run with tools/photoservice itself on sys.path
    from registry import ApiError, Call, HANDLERS, method, require, require_user

from .dataset import Dataset, get_dataset

__all__ = ["ApiError", "Call", "HANDLERS", "METHOD_INFO", "api", "fail", "not_found",
           "p_str", "p_int", "p_flag", "p_float", "p_ids", "paged", "extras_of",
           "visible_photo", "own_photo", "find_user", "find_group", "find_set", "me"]

PERMS = {None: 0, "read": 1, "write": 2, "delete": 3}


@dataclass(frozen=True)
class MethodInfo:
    name: str
    perms: int          # 0 none, 1 read, 2 write, 3 delete
    required: tuple
    optional: tuple
    description: str


METHOD_INFO = {}


def dataset_for(state):
    """The dataset behind a handler's first argument: a Dataset itself, or the service
    core's state module, whose seed picks the dataset and whose uploads join it."""
    if isinstance(state, Dataset):
        return state, None
    seed = getattr(state, "seed", None)
    return get_dataset(seed() if callable(seed) else 0), state


def _take_uploads(ds, state):
    uploads = getattr(state, "photos", None)
    if callable(uploads):
        images = state.config().get("images", {}) if callable(getattr(state, "config", None)) else {}
        ds.sync_uploads(uploads(), (images.get("default_width", 2048), images.get("default_height", 1536)))


def api(name, required=(), optional=(), login=None):
    """Register fn as the handler of `name`. Login ("read", "write", "delete") makes
    anonymous callers fail; required parameters must be present and non-empty."""
    def register(fn):
        def handler(state, call):
            ds, core = dataset_for(state)
            if login:
                require_user(call)
            require(call, *required)
            with ds.lock:
                if core is not None:
                    _take_uploads(ds, core)
                if call.user:
                    ds.ensure_user(call.user)
                return fn(ds, call)
        handler.__name__ = fn.__name__
        handler.__doc__ = fn.__doc__
        METHOD_INFO[name] = MethodInfo(name, PERMS[login], tuple(required), tuple(optional),
                                       (fn.__doc__ or "").strip().split("\n")[0])
        method(name)(handler)
        return fn
    return register


def fail(code, message):
    return ApiError(code, message)


def not_found(kind, code=1):
    return ApiError(code, "%s not found" % kind)


def me(call):
    require_user(call)
    return call.user


# ----- parameters -----------------------------------------------------------

def p_str(call, name, default=None):
    v = call.params.get(name)
    return v if v not in (None, "") else default


def p_int(call, name, default=None, lo=None, hi=None, code=None):
    """An integer parameter. Malformed or out-of-range values give `default`, or the
    error `code` ("Invalid <name>") when one is given."""
    raw = call.params.get(name)
    if raw in (None, ""):
        return default
    try:
        v = int(str(raw).strip())
    except ValueError:
        v = None
    if v is None or (lo is not None and v < lo) or (hi is not None and v > hi):
        if code is not None:
            raise ApiError(code, "Invalid %s" % name)
        return default
    return v


def p_flag(call, name, default=0):
    raw = call.params.get(name)
    if raw in (None, ""):
        return default
    if str(raw).lower() in ("true", "yes"):
        return 1
    try:
        return 1 if int(raw) != 0 else 0
    except ValueError:
        return default


def p_float(call, name, lo, hi, code):
    raw = call.params.get(name)
    try:
        v = float(raw)
    except (TypeError, ValueError):
        raise ApiError(code, "Not a valid %s" % name)
    if not lo <= v <= hi:
        raise ApiError(code, "Not a valid %s" % name)
    return v


def p_ids(call, *names):
    """A comma-separated id list from the first of names that is given."""
    for n in names:
        raw = call.params.get(n)
        if raw:
            return [x.strip() for x in raw.split(",") if x.strip()]
    return []


def extras_of(call):
    return {x.strip() for x in (call.params.get("extras") or "").split(",") if x.strip()}


def paged(items, call, default=100, maximum=500):
    """The page of items that page and per_page ask for, and the paging counters."""
    page = p_int(call, "page", 1)
    page = page if page >= 1 else 1
    per = p_int(call, "per_page", default)
    per = default if per < 1 else min(per, maximum)
    total = len(items)
    pages = (total + per - 1) // per
    return items[(page - 1) * per: page * per], {"page": page, "pages": pages,
                                                 "perpage": per, "total": total}


# ----- lookups ----------------------------------------------------------------

def visible_photo(ds, call, name="photo_id", code=1):
    """A photo the caller may see (guest passes and the photo's secret count)."""
    p = ds.photos.get(call.params.get(name) or "")
    if p is None:
        raise not_found("Photo", code)
    if ds.can_see(p, call.user, call.params.get("gp_owner"), call.params.get("gp_code")):
        return p
    secret = call.params.get("secret")
    if secret and secret == p.secret:
        return p
    raise not_found("Photo", code)


def own_photo(ds, call, photo_id, code=1):
    """A photo of the caller's own; anyone else's is reported as not found."""
    p = ds.photos.get(photo_id or "")
    if p is None or p.owner != call.user:
        raise not_found("Photo", code)
    return p


def find_user(ds, call, name="user_id", code=1):
    nsid = call.params.get(name) or ""
    if nsid == "me" and call.user:
        nsid = call.user
    u = ds.users.get(nsid)
    if u is None:
        raise not_found("User", code)
    return u


def find_group(ds, call, name="group_id", code=1):
    g = ds.groups.get(call.params.get(name) or "")
    if g is None or (g.privacy == 1 and call.user not in g.members):
        raise not_found("Group", code)
    return g


def find_set(ds, call, name="photoset_id", code=1, own=False):
    s = ds.photosets.get(call.params.get(name) or "")
    if s is None or (own and s.owner != call.user):
        raise not_found("Photoset", code)
    return s
