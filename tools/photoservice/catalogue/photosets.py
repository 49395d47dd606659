"""Photosets: a member's own ordered albums."""
from .api import (api, fail, extras_of, find_set, find_user, me, not_found, own_photo, p_ids, p_str,
                  paged)
from .dataset import Photoset
from .photos import filter_listed
from .render import photo_row, photoset_info, photoset_row


def seen_by(ds, s, call):
    """Whether the caller may know the set: its owner, or anyone who can see one of its
    photos (a guest pass for the set counts)."""
    if s.owner == call.user:
        return True
    gp_owner, gp_code = call.params.get("gp_owner"), call.params.get("gp_code")
    return any(ds.can_see(ds.photos[x], call.user, gp_owner, gp_code) for x in s.photos)


def known_set(ds, call):
    s = find_set(ds, call)
    if not seen_by(ds, s, call):
        raise not_found("Photoset")
    return s


def set_list(ds, call, sets):
    chunk, info = paged(sets, call)
    return {"photosets": dict(info, cancreate=1 if call.user else 0,
                              photoset=[photoset_row(ds, s, call.user) for s in chunk])}


@api("glinto.photosets.getList", optional=("user_id", "page", "per_page"))
def get_list(ds, call):
    """A member's photosets (the caller's own without user_id)."""
    nsid = find_user(ds, call).nsid if p_str(call, "user_id") else me(call)
    sets = [s for s in ds.photosets.values() if s.owner == nsid and seen_by(ds, s, call)]
    return set_list(ds, call, sets)


@api("glinto.photosets.search", required=("text",), optional=("user_id", "page", "per_page", "extras"))
def search(ds, call):
    """Photosets whose title or description has every word of the text."""
    words = call.params["text"].lower().split()
    owner = find_user(ds, call).nsid if p_str(call, "user_id") else None
    sets = [s for s in ds.photosets.values()
            if (owner is None or s.owner == owner) and seen_by(ds, s, call)
            and all(w in (s.title + " " + s.description).lower() for w in words)]
    sets.sort(key=lambda s: (-s.date_update, s.id))
    return set_list(ds, call, sets)


@api("glinto.photosets.getInfo", required=("photoset_id",), optional=("gp_owner", "gp_code"))
def get_info(ds, call):
    """One photoset."""
    return {"photoset": photoset_info(ds, known_set(ds, call), call.user)}


@api("glinto.photosets.getPhotos", required=("photoset_id",),
     optional=("gp_owner", "gp_code", "page", "per_page", "extras", "privacy_filter", "media"))
def get_photos(ds, call):
    """The photos of a photoset, in the set's order, under "photoset"."""
    s = known_set(ds, call)
    photos = filter_listed(ds, call, [ds.photos[x] for x in s.photos], safe=False)
    chunk, info = paged(photos, call)
    extras = extras_of(call)
    rows = [dict(photo_row(ds, p, call.user, extras), isprimary="1" if p.id == s.primary else "0")
            for p in chunk]
    owner = ds.users[s.owner]
    return {"photoset": {"id": s.id, "primary": s.primary, "owner": s.owner, "ownername": owner.username,
                         "title": s.title, "page": info["page"], "per_page": info["perpage"],
                         "perpage": info["perpage"], "pages": info["pages"], "total": str(info["total"]),
                         "photo": rows}}


@api("glinto.photosets.create", required=("title", "primary_photo_id"), optional=("description",),
     login="write")
def create(ds, call):
    """A new photoset holding its primary photo; the reply is the set."""
    p = own_photo(ds, call, call.params["primary_photo_id"], code=2)
    stamp = ds.now()
    sid = "72157%012d" % (100000000000 + ds.next_seq())
    s = Photoset(sid, call.user, call.params["title"], call.params.get("description", ""), [p.id], p.id,
                 stamp, stamp)
    ds.photosets[sid] = s
    info = photoset_info(ds, s, call.user)
    info["url"] = "%sphotos/%s/sets/%s/" % (ds.urls["www"], ds.users[call.user].path_alias, sid)
    return {"photoset": info}


@api("glinto.photosets.delete", required=("photoset_id",), login="write")
def delete(ds, call):
    """Delete a photoset (its photos stay)."""
    del ds.photosets[find_set(ds, call, own=True).id]
    return {}


@api("glinto.photosets.addPhoto", required=("photoset_id",), optional=("photo_ids", "photo_id"),
     login="write")
def add_photo(ds, call):
    """Add photos of the caller's own to the end of a set (all or none)."""
    s = find_set(ds, call, own=True)
    ids = p_ids(call, "photo_ids", "photo_id")
    if not ids:
        raise fail(1, "Required parameter missing: photo_ids")
    photos = [own_photo(ds, call, pid, code=2) for pid in ids]
    if len(photos) == 1 and photos[0].id in s.photos:
        raise fail(3, "Photo already in set")
    for p in photos:
        if p.id not in s.photos:
            s.photos.append(p.id)
    s.date_update = ds.now()
    return {}


@api("glinto.photosets.removePhotos", required=("photoset_id", "photo_ids"), login="write")
def remove_photos(ds, call):
    """Take photos out of a set (all or none); a set left empty is deleted."""
    s = find_set(ds, call, own=True)
    ids = p_ids(call, "photo_ids")
    for pid in ids:
        if pid not in ds.photos:
            raise fail(2, "Photo not found")
        if pid not in s.photos:
            raise fail(3, "Photo not in set")
    for pid in ids:
        ds.remove_from_set(s, pid)
    return {}


@api("glinto.photosets.setPrimaryPhoto", required=("photoset_id", "photo_id"), login="write")
def set_primary(ds, call):
    """Make a photo of the set its cover."""
    s = find_set(ds, call, own=True)
    p = own_photo(ds, call, call.params["photo_id"], code=2)
    if p.id not in s.photos:
        raise fail(3, "Photo not in set")
    s.primary = p.id
    s.date_update = ds.now()
    return {}
