"""Sharing to other services, guest passes and short addresses."""
import hashlib
from urllib.parse import quote

from .api import api, fail, find_group, not_found, own_photo, p_int, p_str, visible_photo
from .dataset import SERVICES, GuestPass
from .render import service_json
from .text import base58

KINDS = (("photo_id", "photo"), ("set_id", "set"), ("group_id", "group"))


def service_type(call):
    t = p_int(call, "service_type_id", 0)
    if t not in {i for i, _, _ in SERVICES}:
        raise fail(2, "Unknown service")
    return t


def shared_item(ds, call):
    """(kind, id, guest passes the item needs) of the item a sharing call names, or None."""
    for param, kind in KINDS:
        item = p_str(call, param)
        if not item:
            continue
        if kind == "photo":
            p = visible_photo(ds, call, name=param)
            return kind, p.id, needed_passes([p])
        if kind == "set":
            s = ds.photosets.get(item)
            if s is None or not any(ds.can_see(ds.photos[x], call.user) for x in s.photos):
                raise not_found("Photoset")
            return kind, s.id, needed_passes([ds.photos[x] for x in s.photos])
        g = find_group(ds, call, name=param)
        return kind, g.id, ["private"] if g.privacy == 1 else []
    return None


def needed_passes(photos):
    need = set()
    for p in photos:
        if not p.ispublic:
            need.add("friends" if p.isfriend else "family" if p.isfamily else "private")
            if p.isfriend and p.isfamily:
                need.add("family")
    return sorted(need)


@api("glinto.sharing.getServices", login="read")
def get_services(ds, call):
    """The services the caller can share to, with the connected accounts."""
    return {"services": {"service": [service_json(ds, t, call.user) for t, _, _ in SERVICES]}}


@api("glinto.sharing.canShare", optional=("photo_id", "set_id", "group_id", "owner_id"), login="read")
def can_share(ds, call):
    """Where an item can be shared, and which guest passes that needs."""
    item = shared_item(ds, call)
    if item is None:
        raise fail(1, "Required parameter missing: photo_id")
    return {"services": {"service": [service_json(ds, t, call.user, item[2]) for t, _, _ in SERVICES]}}


@api("glinto.sharing.post",
     required=("service_type_id",),
     optional=("service_id", "photo_id", "set_id", "group_id", "owner_id", "title", "message",
               "guestpass_family", "guestpass_friends", "guestpass_private"), login="write")
def post(ds, call):
    """Share an item (or the caller's photostream) to a connected service."""
    t = service_type(call)
    connected = ds.services[call.user].get(t)
    if t != 4 and (connected is None or p_str(call, "service_id", connected) != connected):
        raise fail(3, "Service not connected")
    item = shared_item(ds, call)
    kind, item_id = (item[0], item[1]) if item else ("photostream", call.user)
    ds.shares.append((call.user, t, kind, item_id))
    return {}


@api("glinto.sharing.connect", required=("service_type_id", "callback_url"), login="write")
def connect(ds, call):
    """The address where the member authorises the service."""
    t = service_type(call)
    return {"url": "%sservices/connect/%d/?callback=%s" % (ds.urls["www"], t,
                                                           quote(call.params["callback_url"], safe=""))}


@api("glinto.sharing.setToken", required=("service_type_id", "token"), login="write")
def set_token(ds, call):
    """Connect a service with the token it issued (the token itself is not kept)."""
    t = service_type(call)
    title = next(name for i, name, _ in SERVICES if i == t)
    ds.services[call.user][t] = "%s-%s" % (call.user.split("@")[0], title.lower())
    return {}


@api("glinto.sharing.createGuestpass",
     optional=("photo", "set", "is_family", "is_friend", "is_private"), login="write")
def create_guestpass(ds, call):
    """A guest pass to one of the caller's photos or photosets."""
    code = hashlib.sha1(("%s:%d" % (ds.seed, ds.next_seq())).encode()).hexdigest()[:12]
    if p_str(call, "photo"):
        p = own_photo(ds, call, call.params["photo"])
        gp = GuestPass(code, call.user, photo_id=p.id)
    elif p_str(call, "set"):
        s = ds.photosets.get(call.params["set"])
        if s is None or s.owner != call.user:
            raise not_found("Photoset")
        gp = GuestPass(code, call.user, set_id=s.id, family=p_int(call, "is_family", 0),
                       friends=p_int(call, "is_friend", 0), private=p_int(call, "is_private", 0))
    else:
        raise fail(1, "Required parameter missing: photo")
    ds.guestpasses[code] = gp
    return {"guestpass": {"code": code, "owner": call.user,
                          "url": "%sgp/%s/%s/" % (ds.urls["www"], call.user, code),
                          "photo_id": gp.photo_id or "", "photoset_id": gp.set_id or ""}}


@api("glinto.guestpass.getInfo", required=("gp_code", "gp_owner"))
def guestpass_info(ds, call):
    """What a guest pass opens."""
    gp = ds.guestpasses.get(call.params["gp_code"])
    if gp is None or gp.owner != call.params["gp_owner"]:
        raise not_found("Guest pass")
    return {"guestpass": {"photo_id": gp.photo_id or "", "photoset_id": gp.set_id or "",
                          "is_photostream": 0,
                          "owner": {"nsid": gp.owner, "username": ds.users[gp.owner].username}}}


@api("glinto.urls.shortenFor", required=("type", "id"))
def shorten_for(ds, call):
    """The short address of a photo, photoset, gallery, group or member."""
    kind, item = call.params["type"], call.params["id"]
    if kind == "photo":
        visible_photo(ds, call, name="id")
        prefix = "p"
    elif kind in ("photoset", "set"):
        if item not in ds.photosets:
            raise not_found("Photoset")
        prefix = "s"
    elif kind == "gallery":
        if item not in ds.galleries:
            raise not_found("Gallery")
        prefix = "y"
    elif kind == "group":
        find_group(ds, call, name="id")
        prefix = "g"
    elif kind in ("user", "person"):
        if item not in ds.users:
            raise not_found("User")
        prefix = "u"
    else:
        raise fail(2, "Unknown type")
    number = int("".join(ch for ch in item if ch.isdigit()) or "0")
    return {"url": {"_content": "%s%s/%s" % (ds.urls["short"], prefix, base58(number))}}
