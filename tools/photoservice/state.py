"""Shared, thread-safe state of the local photo service.

The modules of the service import each other by their plain names, with
tools/photoservice on sys.path (`import state`, `import registry`). Method
handlers are called as handler(state, call) with this module as `state`, so
`state.x` in a handler and `import state` name the same thing.

Set at start-up, before the catalogue is imported:
    state.seed()            the --seed value (int); derive the dataset from it
    state.config()          the parsed config.json (see config.py)
    state.user_by_nsid(nsid), state.users()

Photos created by uploads (form uploads, automatic uploads, finished
resumable uploads), as Photo records:
    state.add_photo(owner, data, **fields) -> Photo
    state.get_photo(photo_id) -> Photo or None
    state.photos(owner=None) -> [Photo]        in upload order
    state.find_duplicate(owner, checksum) -> Photo or None
A Photo has: id, owner (NSID), secret, server, farm, title, description,
tags, name, is_public, is_friend, is_family, safety_level, content_type,
hidden, auto_upload, date_upload, date_posted, originalsecret,
originalformat, width, height, media ("photo" or "video"), data (the
uploaded bytes) and checksum (the client's content checksum, MD5 hex);
photo.info() gives these without the bytes as a dict.

    state.photo_for_hash(owner, checksum) -> photo id or None

Upload tickets of asynchronous uploads:
    state.add_ticket(photo_id) -> ticket id;  state.get_ticket(id) -> dict,
    state.tickets() -> [dict], with keys id, photoid, complete (0, 1 or 2), invalid (0 or 1).
    state.ticket_status(id) -> {"complete", "photo_id"} or None

Buddy icons: state.buddy_icon(nsid) -> bytes or None.

Images of photos the catalogue knows: the static image host asks
state.lookup_photo(photo_id), which looks at uploads first and then calls
every function registered with state.register_photo_source(fn); fn(photo_id)
returns None or a dict with "farm", "server", "secret" and optionally
"originalsecret", "originalformat", "secret_h", "secret_k", "width",
"height" (original pixels), "data" (original bytes).

The catalogue's dataset: when the catalogue package offers get_dataset(seed),
the core sets state.dataset = get_dataset(state.seed()) after importing it,
serves images of the dataset's photos through dataset.image_fields(photo_id)
(under dataset.lock), and on a reset replaces state.dataset with a fresh
Dataset(seed) when the package offers that class.

Resetting: a test's reset clears uploads, tickets, icons, resumable uploads
and the request log and restarts the id counters; functions registered with
state.on_reset(fn) are called afterwards (to restore a mutable dataset).

Request log: state.requests(since=0) -> [dict], state.last_seq().
"""
import hashlib
import hmac
import threading
from collections import deque
from dataclasses import dataclass, field, asdict

_lock = threading.RLock()
_seed = 1
_config = {}
_users_by_nsid = {}

# First upload date; ids and dates count up from here so replies repeat exactly.
EPOCH = 1700000000
PHOTO_ID_BASE = 53000000000
TICKET_ID_BASE = 9100000


@dataclass
class Photo:
    id: str
    owner: str
    secret: str
    server: str
    farm: int
    title: str = ""
    description: str = ""
    tags: str = ""
    name: str = ""
    is_public: int = 1
    is_friend: int = 0
    is_family: int = 0
    safety_level: int = 0
    content_type: int = 0
    hidden: int = 0
    auto_upload: int = 0
    date_upload: int = 0
    date_posted: int = 0
    originalsecret: str = ""
    originalformat: str = "jpg"
    width: int = 0
    height: int = 0
    media: str = "photo"
    checksum: str = ""
    data: bytes = field(default=b"", repr=False)

    def info(self):
        d = asdict(self)
        del d["data"]
        d["size"] = len(self.data)
        return d


class _Store:
    def __init__(self):
        self.photos = {}
        self.order = []
        self.tickets = {}
        self.buddy_icons = {}
        self.resumable = {}
        self.counters = {}
        self.log = deque()
        self.seq = 0


_store = _Store()
_photo_sources = []
_reset_hooks = []


def init(seed, config):
    global _seed, _config, _users_by_nsid
    with _lock:
        _seed = int(seed)
        _config = config
        _users_by_nsid = {u["nsid"]: u for u in config.get("users", [])}


def seed():
    return _seed


def config():
    return _config


def users():
    return list(_config.get("users", []))


def user_by_nsid(nsid):
    return _users_by_nsid.get(nsid)


def derive(label, length=16):
    """A hex string fixed by the seed and the label."""
    mac = hmac.new(("glinto-%d" % _seed).encode(), label.encode(), hashlib.sha256)
    return mac.hexdigest()[:length]


def next_number(kind):
    with _lock:
        n = _store.counters.get(kind, 0) + 1
        _store.counters[kind] = n
        return n


def add_photo(owner, data, **fields):
    with _lock:
        n = next_number("photo")
        pid = str(PHOTO_ID_BASE + n)
        fields.setdefault("date_upload", EPOCH + 60 * n)
        fields.setdefault("date_posted", fields["date_upload"])
        photo = Photo(id=pid, owner=owner, secret=derive("secret:" + pid, 10),
                      server=str(60000 + n % 1000), farm=66,
                      originalsecret=derive("osecret:" + pid, 10), data=bytes(data), **fields)
        _store.photos[pid] = photo
        _store.order.append(pid)
        return photo


def get_photo(photo_id):
    with _lock:
        return _store.photos.get(photo_id)


def photos(owner=None):
    with _lock:
        return [_store.photos[p] for p in _store.order if owner is None or _store.photos[p].owner == owner]


def find_duplicate(owner, checksum):
    if not checksum:
        return None
    with _lock:
        for p in _store.order:
            ph = _store.photos[p]
            if ph.owner == owner and ph.checksum == checksum:
                return ph
    return None


def add_ticket(photo_id, complete=1, invalid=0):
    with _lock:
        tid = str(TICKET_ID_BASE + next_number("ticket"))
        _store.tickets[tid] = {"id": tid, "photoid": photo_id, "complete": complete, "invalid": invalid}
        return tid


def get_ticket(ticket_id):
    with _lock:
        t = _store.tickets.get(ticket_id)
        return dict(t) if t else None


def ticket_status(ticket_id):
    t = get_ticket(ticket_id)
    return None if t is None else {"complete": t["complete"], "photo_id": t["photoid"]}


def photo_for_hash(owner, checksum):
    p = find_duplicate(owner, checksum)
    return p.id if p else None


def tickets():
    with _lock:
        return [dict(t) for t in _store.tickets.values()]


def set_buddy_icon(nsid, data):
    with _lock:
        _store.buddy_icons[nsid] = bytes(data)


def buddy_icon(nsid):
    with _lock:
        return _store.buddy_icons.get(nsid)


def resumable_sessions():
    """The dict of resumable uploads by id; hold lock() while using it."""
    return _store.resumable


def lock():
    return _lock


def register_photo_source(fn):
    _photo_sources.append(fn)
    return fn


def lookup_photo(photo_id):
    ph = get_photo(photo_id)
    if ph is not None:
        return {"farm": ph.farm, "server": ph.server, "secret": ph.secret,
                "originalsecret": ph.originalsecret, "originalformat": ph.originalformat,
                "width": ph.width, "height": ph.height, "data": ph.data}
    for fn in list(_photo_sources):
        found = fn(photo_id)
        if found:
            return found
    return None


def on_reset(fn):
    _reset_hooks.append(fn)
    return fn


def reset():
    global _store
    with _lock:
        _store = _Store()
    for fn in list(_reset_hooks):
        fn()


def log_request(entry):
    """Stores entry with the next sequence number, which it returns."""
    limit = _config.get("request_log_limit", 100000)
    with _lock:
        _store.seq += 1
        entry["seq"] = _store.seq
        _store.log.append(entry)
        while len(_store.log) > limit:
            _store.log.popleft()
        return _store.seq


def requests(since=0):
    with _lock:
        return [e for e in _store.log if e["seq"] > since]


def last_seq():
    with _lock:
        return _store.seq
