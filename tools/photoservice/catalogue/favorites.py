"""Favorites: a member's faves and the people who faved a photo."""
from .api import api, fail, find_user, me, not_found, p_str, paged, visible_photo
from .photos import filter_listed, photo_list
from .render import person_row


@api("glinto.favorites.getList", optional=("user_id", "page", "per_page", "extras"))
def get_list(ds, call):
    """A member's favorite photos, most recently faved first (the caller's without user_id)."""
    nsid = find_user(ds, call).nsid if p_str(call, "user_id") else me(call)
    faved = {}
    for pid, entries in ds.faves.items():
        for n, date in entries:
            if n == nsid:
                faved[pid] = date
    photos = filter_listed(ds, call, [ds.photos[x] for x in faved])
    photos.sort(key=lambda p: (-faved[p.id], p.id))
    return photo_list(ds, call, photos, row_extra=lambda p: {"date_faved": str(faved[p.id])})


@api("glinto.favorites.add", required=("photo_id",), optional=("gp_owner", "gp_code"), login="write")
def add(ds, call):
    """Make a photo one of the caller's favorites."""
    p = visible_photo(ds, call)
    if p.owner == call.user:
        raise fail(2, "Photo is owned by you")
    if any(n == call.user for n, _ in ds.faves[p.id]):
        raise fail(3, "Photo is already in favorites")
    ds.faves[p.id].append((call.user, ds.now()))
    return {}


@api("glinto.favorites.remove", required=("photo_id",), login="write")
def remove(ds, call):
    """Take a photo off the caller's favorites."""
    p = ds.photos.get(call.params["photo_id"])
    if p is None:
        raise not_found("Photo")
    entries = ds.faves[p.id]
    if not any(n == call.user for n, _ in entries):
        raise fail(2, "Photo is not in favorites")
    ds.faves[p.id] = [e for e in entries if e[0] != call.user]
    return {}


@api("glinto.photos.getFavorites", required=("photo_id",),
     optional=("gp_owner", "gp_code", "page", "per_page"))
def photo_favorites(ds, call):
    """The people who faved a photo, most recent first."""
    p = visible_photo(ds, call)
    entries = sorted(ds.faves[p.id], key=lambda e: (-e[1], e[0]))
    chunk, info = paged(entries, call, default=10, maximum=50)
    people = [dict(person_row(ds, ds.users[n], call.user), favedate=str(date)) for n, date in chunk]
    return {"photo": dict(info, id=p.id, secret=p.secret, server=p.server, farm=p.farm, person=people)}
