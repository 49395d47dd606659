"""Photo lists, search and the operations on one photo."""
import calendar
import json
import time

from .api import (api, fail, extras_of, me, not_found, own_photo, p_flag, p_float, p_ids, p_int,
                  p_str, paged, visible_photo)
from .dataset import PLACES
from .render import distance_km, location_json, photo_info, photo_row
from .text import clean_tag

PRIVACY_FILTERS = {1: (1, 0, 0), 2: (0, 1, 0), 3: (0, 0, 1), 4: (0, 1, 1), 5: (0, 0, 0)}


def photo_list(ds, call, photos, default=100, row_extra=None):
    """A "photos" reply holding the requested page of photos."""
    chunk, info = paged(photos, call, default)
    extras = extras_of(call)
    rows = []
    for p in chunk:
        row = photo_row(ds, p, call.user, extras)
        if row_extra:
            row.update(row_extra(p))
        rows.append(row)
    # The service gives the photo-list total as a digit string.
    return {"photos": dict(info, total=str(info["total"]), photo=rows)}


def interestingness(ds, p):
    return p.views + 10 * len(ds.faves.get(p.id, ())) + 5 * len(ds.comments.get(p.id, ()))


def safe_level(ds, call):
    """1 safe, 2 moderate, 3 restricted; without a valid value the caller's preference."""
    level = p_int(call, "safe_search", 0)
    if level in (1, 2, 3):
        return level
    return ds.prefs[call.user]["safe_search"] if call.user else 1


def filter_listed(ds, call, photos, safe=True):
    """What a list shows the caller: visible (guest passes count) and, when safe is set,
    safe enough for the caller and not hidden from searches of others."""
    viewer, level = call.user, safe_level(ds, call)
    gp_owner, gp_code = call.params.get("gp_owner"), call.params.get("gp_code")
    out = []
    for p in photos:
        if not ds.can_see(p, viewer, gp_owner, gp_code):
            continue
        if safe and viewer != p.owner and (p.hidden or p.safety_level > level - 1):
            continue
        out.append(p)
    pf = p_int(call, "privacy_filter", 0)
    if pf in PRIVACY_FILTERS:
        want = PRIVACY_FILTERS[pf]
        out = [p for p in out if (p.ispublic, p.isfriend, p.isfamily) == want]
    media = p_str(call, "media", "all")
    if media in ("photos", "videos"):
        out = [p for p in out if p.media == media[:-1]]
    return out


def _words(p):
    return (p.title + " " + p.description + " " + " ".join(t.content for t in p.tags)).lower()


def _sorted(ds, photos, sort):
    keys = {"date-posted-asc": lambda p: (p.dateupload, p.id),
            "date-taken-desc": lambda p: (-p.datetaken, p.id),
            "date-taken-asc": lambda p: (p.datetaken, p.id),
            "interestingness-desc": lambda p: (-interestingness(ds, p), p.id),
            "interestingness-asc": lambda p: (interestingness(ds, p), p.id)}
    return sorted(photos, key=keys.get(sort, lambda p: (-p.dateupload, p.id)))


@api("glinto.photos.search",
     optional=("text", "tags", "tag_mode", "user_id", "lat", "lon", "radius", "place_id", "woe_id",
               "privacy_filter", "safe_search", "sort", "media", "page", "per_page", "extras"))
def search(ds, call):
    """Search the photos the caller may see; without criteria, the most recent ones."""
    user = p_str(call, "user_id")
    if user == "me":
        user = me(call)
    if user and user not in ds.users:
        raise fail(2, "Unknown user")
    photos = filter_listed(ds, call, ds.photos_by_date())
    if user:
        photos = [p for p in photos if p.owner == user]
    for word in (p_str(call, "text") or "").lower().split():
        photos = [p for p in photos if word in _words(p)]
    tags = [t for t in (clean_tag(t) for t in p_ids(call, "tags")) if t]
    if tags:
        test = all if p_str(call, "tag_mode") == "all" else any
        photos = [p for p in photos if test(t in {x.content for x in p.tags} for t in tags)]
    if p_str(call, "lat") or p_str(call, "lon"):
        lat = p_float(call, "lat", -90, 90, 3)
        lon = p_float(call, "lon", -180, 180, 4)
        radius = min(max(_number(p_str(call, "radius"), 5.0), 0.0), 32.0)
        photos = [p for p in photos if p.geo and distance_km(lat, lon, p.geo.lat, p.geo.lon) <= radius]
    place = p_str(call, "place_id") or p_str(call, "woe_id")
    if place:
        photos = [p for p in photos if p.geo and place in _place_ids(p)]
    return photo_list(ds, call, _sorted(ds, photos, p_str(call, "sort")))


def _number(text, default):
    try:
        return float(text)
    except (TypeError, ValueError):
        return default


def _place_ids(p):
    loc = location_json(p)
    ids = {loc["place_id"], loc["woeid"], loc["locality"]["place_id"], loc["locality"]["woeid"]}
    if "neighbourhood" in loc:
        ids |= {loc["neighbourhood"]["place_id"], loc["neighbourhood"]["woeid"]}
    return ids


@api("glinto.interestingness.getList", optional=("date", "extras", "page", "per_page"))
def interestingness_list(ds, call):
    """The most interesting public photos, optionally of one upload day (YYYY-MM-DD)."""
    photos = [p for p in ds.photos.values() if p.ispublic and not p.hidden and p.safety_level == 0]
    day = p_str(call, "date")
    if day:
        try:
            start = calendar.timegm(time.strptime(day, "%Y-%m-%d"))
        except ValueError:
            raise fail(2, "Not a valid date string")
        photos = [p for p in photos if start <= p.dateupload < start + 86400]
    photos.sort(key=lambda p: (-interestingness(ds, p), p.id))
    return photo_list(ds, call, photos)


@api("glinto.photos.getContactsPhotos", optional=("count", "single_photo", "include_self", "extras"),
     login="read")
def contacts_photos(ds, call):
    """Recent photos of the caller's contacts."""
    count = p_int(call, "count", 10)
    count = 10 if count < 1 else min(count, 50)
    owners = set(ds.contacts[call.user])
    if p_flag(call, "include_self"):
        owners.add(call.user)
    photos = [p for p in filter_listed(ds, call, ds.photos_by_date()) if p.owner in owners]
    if p_flag(call, "single_photo"):
        seen, latest = set(), []
        for p in photos:
            if p.owner not in seen:
                seen.add(p.owner)
                latest.append(p)
        photos = latest
    photos = photos[:count]
    extras = extras_of(call)
    return {"photos": {"page": 1, "pages": 1, "perpage": count, "total": str(len(photos)),
                       "photo": [photo_row(ds, p, call.user, extras) for p in photos]}}


@api("glinto.photos.getInfo", required=("photo_id",), optional=("secret", "gp_owner", "gp_code", "extras"))
def get_info(ds, call):
    """A photo with its owner, dates, visibility, permissions, usage, location and sizes."""
    p = visible_photo(ds, call)
    secret = p_str(call, "secret")
    if secret and secret != p.secret and call.user != p.owner:
        raise fail(2, "Invalid secret")
    return {"photo": photo_info(ds, p, call.user, extras_of(call))}


@api("glinto.photos.setMeta", required=("photo_id",), optional=("title", "description"), login="write")
def set_meta(ds, call):
    """Change a photo's title and description; the reply is the changed photo."""
    p = own_photo(ds, call, call.params["photo_id"])
    if "title" not in call.params and "description" not in call.params:
        raise fail(1, "Required parameter missing: title")
    if "title" in call.params:
        p.title = call.params["title"]
    if "description" in call.params:
        p.description = call.params["description"]
    p.lastupdate = ds.now()
    return {"photo": photo_info(ds, p, call.user, extras_of(call))}


@api("glinto.photos.setPerms", required=("photo_ids", "is_public", "is_friend", "is_family"),
     optional=("perm_comment", "perm_addmeta"), login="write")
def set_perms(ds, call):
    """Set who may see, comment on and add metadata to photos (all or none change)."""
    photos = [own_photo(ds, call, pid) for pid in p_ids(call, "photo_ids")]
    if not photos:
        raise fail(1, "Required parameter missing: photo_ids")
    comment = p_int(call, "perm_comment", None, 0, 3, code=2)
    addmeta = p_int(call, "perm_addmeta", None, 0, 3, code=2)
    stamp = ds.now()
    for p in photos:
        p.ispublic, p.isfriend, p.isfamily = (p_flag(call, "is_public"), p_flag(call, "is_friend"),
                                              p_flag(call, "is_family"))
        if comment is not None:
            p.permcomment = comment
        if addmeta is not None:
            p.permaddmeta = addmeta
        p.lastupdate = stamp
    return {}


@api("glinto.photos.setSafetyLevel", required=("photo_id",), optional=("safety_level", "hidden"),
     login="write")
def set_safety_level(ds, call):
    """Set a photo's safety level (1 safe, 2 moderate, 3 restricted) and hidden flag."""
    p = own_photo(ds, call, call.params["photo_id"])
    level = p_int(call, "safety_level", 0)
    if level not in (0, 1, 2, 3):
        raise fail(2, "Invalid safety level")
    if level:
        p.safety_level = level - 1
    if "hidden" in call.params:
        p.hidden = p_flag(call, "hidden")
    p.lastupdate = ds.now()
    return {}


def find_venue(venue_id):
    for place in PLACES.values():
        for v in place.venues:
            if v[0] == venue_id:
                return place, v
    return None, None


def find_place(place_id=None, woeid=None):
    """(city, neighbourhood index) of a known place id or WOE id."""
    for place in PLACES.values():
        if place_id == place.place_id or woeid == place.woeid:
            return place, -1
        for n, (_, nb_woeid, nb_place, _, _) in enumerate(place.neighbourhoods):
            if place_id == nb_place or woeid == nb_woeid:
                return place, n
    return None, -1


def nearest_place(lat, lon):
    place = min(PLACES.values(), key=lambda c: distance_km(lat, lon, c.lat, c.lon))
    nbs = [(distance_km(lat, lon, nb[3], nb[4]), n) for n, nb in enumerate(place.neighbourhoods)]
    d, n = min(nbs)
    return place, n if d <= 5 else -1


@api("glinto.photos.geo.setLocation", required=("photo_id", "lat", "lon"),
     optional=("accuracy", "foursquare_id", "woe_id"), login="write")
def set_location(ds, call):
    """Place a photo on the map; the locality is the nearest known one."""
    from .dataset import Geo
    p = own_photo(ds, call, call.params["photo_id"])
    lat = p_float(call, "lat", -90, 90, 3)
    lon = p_float(call, "lon", -180, 180, 4)
    accuracy = p_int(call, "accuracy", 16)
    if not 1 <= accuracy <= 16:
        raise fail(5, "Not a valid accuracy")
    place, nb = find_place(woeid=p_str(call, "woe_id"))
    if place is None:
        place, nb = nearest_place(lat, lon)
    venue = p_str(call, "foursquare_id")
    if venue:
        vplace, v = find_venue(venue)
        if v is None:
            raise fail(6, "Venue not found")
        place = vplace
    p.geo = Geo(round(lat, 6), round(lon, 6), accuracy, place.key, nb, venue)
    p.lastupdate = ds.now()
    return {}


@api("glinto.photos.geo.correctLocation", required=("photo_id", "foursquare_id"),
     optional=("place_id", "woe_id"), login="write")
def correct_location(ds, call):
    """Correct the place and venue of a photo that already has a location."""
    p = own_photo(ds, call, call.params["photo_id"])
    if p.geo is None:
        raise fail(2, "Photo has no location information")
    vplace, v = find_venue(call.params["foursquare_id"])
    if v is None:
        raise fail(6, "Venue not found")
    place, nb = vplace, -1
    if p_str(call, "place_id") or p_str(call, "woe_id"):
        place, nb = find_place(p_str(call, "place_id"), p_str(call, "woe_id"))
        if place is None:
            raise fail(7, "Not a valid place")
    p.geo.city, p.geo.neighbourhood, p.geo.venue = place.key, nb, v[0]
    p.lastupdate = ds.now()
    return {}


@api("glinto.photos.geo.removeLocation", required=("photo_id",), login="write")
def remove_location(ds, call):
    """Take a photo off the map."""
    p = own_photo(ds, call, call.params["photo_id"])
    p.geo = None
    p.lastupdate = ds.now()
    return {}


@api("glinto.photos.delete", required=("photo_ids",), login="delete")
def delete(ds, call):
    """Delete photos of the caller's own (all or none)."""
    photos = [own_photo(ds, call, pid) for pid in p_ids(call, "photo_ids")]
    for p in photos:
        if p.id in ds.photos:
            ds.delete_photo(p.id)
    return {}


@api("glinto.moderation.flagPhoto", required=("photo_id",), login="write")
def flag_photo(ds, call):
    """Report a photo to the moderators."""
    p = visible_photo(ds, call)
    if p.owner == call.user:
        raise fail(2, "You cannot flag your own photo")
    p.flagged += 1
    return {}


@api("glinto.photos.addView", required=("views",))
def add_view(ds, call):
    """Count views: a JSON array of {"photo_id", "path"}; the owner's own views do not count."""
    try:
        views = json.loads(call.params["views"])
        ids = [v["photo_id"] for v in views if isinstance(v, dict) and isinstance(v.get("photo_id"), str)]
    except (ValueError, TypeError):
        raise fail(2, "Invalid views")
    if not isinstance(views, list):
        raise fail(2, "Invalid views")
    for pid in ids:
        p = ds.photos.get(pid)
        if p is not None and p.owner != call.user and ds.can_see(p, call.user):
            p.views += 1
    return {}


@api("glinto.photos.getAllContexts", required=("photo_id",))
def all_contexts(ds, call):
    """The photosets and group pools a photo is in."""
    p = visible_photo(ds, call)
    out = {}
    sets = [s for s in ds.photosets.values() if p.id in s.photos]
    if sets:
        out["set"] = []
        for s in sets:
            cover = ds.photos[s.primary]
            out["set"].append({
                "id": s.id, "title": s.title, "primary": s.primary, "secret": cover.secret,
                "server": cover.server, "farm": cover.farm, "view_count": s.views,
                "comment_count": s.comments,
                "count_photo": sum(1 for x in s.photos if ds.photos[x].media == "photo"),
                "count_video": sum(1 for x in s.photos if ds.photos[x].media == "video")})
    pools = [g for g in ds.groups.values() if any(e[0] == p.id for e in g.pool)
             and (g.privacy != 1 or call.user in g.members)]
    if pools:
        out["pool"] = [{"id": g.id, "title": g.name,
                        "url": "%sgroups/%s/pool/" % (ds.urls["www"], g.id),
                        "iconserver": g.iconserver, "iconfarm": g.iconfarm,
                        "members": len(g.members), "pool_count": len(g.pool)} for g in pools]
    return out


@api("glinto.photos.getExif", required=("photo_id",), optional=("secret", "exif_level"))
def get_exif(ds, call):
    """The EXIF entries of a photo, with the camera."""
    p = visible_photo(ds, call)
    photo = {"id": p.id, "secret": p.secret, "server": p.server, "farm": p.farm,
             "exif": [{"tagspace": space, "tagspaceid": space_id, "tag": tag, "label": label,
                       "raw": {"_content": raw}, **({"clean": {"_content": cl}} if cl else {})}
                      for space, space_id, tag, label, raw, cl in p.exif]}
    model = next((e[4] for e in p.exif if e[2] == "Model"), None)
    if model:
        photo["camera"] = model
    return {"photo": photo}


@api("glinto.video.getStreamInfo", required=("photo_id", "secret"))
def stream_info(ds, call):
    """The playable streams of a video; the secret must be the video's."""
    p = ds.photos.get(call.params["photo_id"])
    if p is None or p.media != "video" or p.secret != call.params["secret"]:
        raise not_found("Video")
    base = ds.urls.get("video", ds.urls["www"] + "video/")
    return {"streams": {"stream": [
        {"type": kind, "_content": "%s%s/%s/%s_%s.mp4" % (base, p.id, p.secret, p.id, kind)}
        for kind in ("orig", "1080p", "720p", "360p", "mobile")]}}
