"""The JSON shapes of the service's records, as its replies carry them.

Types follow the service's habits: counts and dates are often digit strings,
while coordinates, icon farms and group flags are always JSON numbers (the
client reads some of those as numbers only).
"""
import math

from .dataset import PLACES, SERVICES, taken_text

# label, suffix letter, longest side, extras key (url_<key>, width_<key>, height_<key>)
SIZES = [("Square", "s", 75, "sq"), ("Large Square", "q", 150, "q"), ("Thumbnail", "t", 100, "t"),
         ("Small", "m", 240, "s"), ("Small 320", "n", 320, "n"), ("Medium", "", 500, "m"),
         ("Medium 640", "z", 640, "z"), ("Medium 800", "c", 800, "c"), ("Large", "b", 1024, "l"),
         ("Large 1600", "h", 1600, "h"), ("Large 2048", "k", 2048, "k"), ("Original", "o", 0, "o")]


def image_url(ds, p, suffix):
    head = "%s%d/%s/%s_" % (ds.urls["image"], p.farm, p.server, p.id)
    if suffix == "o":
        return "%s%s_o.%s" % (head, p.originalsecret, p.originalformat)
    secret = p.secret_h if suffix == "h" else p.secret_k if suffix == "k" else p.secret
    return head + secret + ("_" + suffix if suffix else "") + ".jpg"


def photo_sizes(p):
    """(label, suffix, extras key, width, height) of every size rendered for the photo."""
    longest = max(p.width, p.height)
    out = []
    for label, suffix, side, key in SIZES:
        if suffix in ("s", "q"):
            w, h = side, side
        elif suffix == "o":
            w, h = p.width, p.height
        elif side > longest or (suffix == "h" and not p.secret_h) or (suffix == "k" and not p.secret_k):
            continue
        else:
            w, h = round(p.width * side / longest), round(p.height * side / longest)
        out.append((label, suffix, key, w, h))
    return out


def page_url(ds, p):
    return "%sphotos/%s/%s/" % (ds.urls["www"], ds.users[p.owner].path_alias, p.id)


def icon_urls(ds, u):
    if u.iconserver == "0":
        default = "%simages/buddyicon.gif" % ds.urls["www"]
        return dict.fromkeys(["small", "medium", "large", "retina", "default"], default)
    head = "%s%d/%s/buddyicons/%s" % (ds.urls["image"], u.iconfarm, u.iconserver, u.nsid)
    return {"small": head + "_s.jpg", "medium": head + "_m.jpg", "large": head + "_l.jpg",
            "retina": head + "_r.jpg", "default": head + ".jpg"}


def location_text(u):
    place = PLACES.get(u.city)
    return "%s, %s" % (place.name, place.country) if place else ""


def title_entities(ds, p):
    """Mentions of members ("@name") inside the title."""
    out = []
    for u in ds.users.values():
        start = p.title.find("@" + u.username)
        if start >= 0:
            out.append({"t": "u", "u_nsid": u.nsid, "i": start, "l": len(u.username) + 1})
    return sorted(out, key=lambda e: e["i"])


def sharing_types(p):
    return [t for t, _, _ in SERVICES] if p.ispublic else [4]


def usage(ds, p, viewer):
    own = viewer == p.owner
    return {"candownload": 1 if own or p.ispublic else 0,
            "canblog": 1 if viewer and (own or p.ispublic) else 0,
            "canprint": 1 if own else 0,
            "canshare": 1 if own or p.ispublic else 0}


def venue_json(p):
    place = PLACES[p.geo.city]
    for vid, name, address, postal, lat, lon in place.venues:
        if vid == p.geo.venue:
            return {"id": vid, "_content": name, "woe_id": place.woeid, "latitude": lat, "longitude": lon}
    return None


def location_json(p):
    g = p.geo
    place = PLACES[g.city]
    loc = {"latitude": g.lat, "longitude": g.lon, "accuracy": str(g.accuracy), "context": "0",
           "locality": {"_content": place.name, "place_id": place.place_id, "woeid": place.woeid},
           "region": {"_content": place.region, "place_id": place.place_id + "r", "woeid": place.woeid + "1"},
           "country": {"_content": place.country, "place_id": place.place_id + "c", "woeid": place.woeid + "2"},
           "place_id": place.place_id, "woeid": place.woeid}
    if g.neighbourhood >= 0:
        name, woeid, place_id, _, _ = place.neighbourhoods[g.neighbourhood]
        loc["neighbourhood"] = {"_content": name, "place_id": place_id, "woeid": woeid}
        loc["place_id"], loc["woeid"] = place_id, woeid
    return loc


def tag_json(ds, t, creator_form=False):
    name = ds.users[t.author].username if t.author in ds.users else ""
    if creator_form:
        return {"full_tag_id": t.id, "tag_creator_id": t.author, "tag_creator_name": name,
                "raw": t.raw, "_content": t.content, "machine_tag": t.machine}
    return {"id": t.id, "author": t.author, "authorname": name, "raw": t.raw,
            "_content": t.content, "machine_tag": t.machine}


def is_fave(ds, p, viewer):
    return 1 if viewer and any(n == viewer for n, _ in ds.faves.get(p.id, ())) else 0


def photo_row(ds, p, viewer, extras):
    """One row of a photo list, with the members the extras ask for."""
    owner = ds.users[p.owner]
    row = {"id": p.id, "owner": p.owner, "secret": p.secret, "server": p.server, "farm": p.farm,
           "title": p.title, "ispublic": p.ispublic, "isfriend": p.isfriend, "isfamily": p.isfamily}
    icons = "icon_urls" in extras or "icon_urls_deep" in extras
    if icons or "owner_name" in extras:
        row["ownername"] = owner.username
        row["realname"] = owner.realname
    if icons or "icon_server" in extras:
        row["iconserver"] = owner.iconserver
        row["iconfarm"] = owner.iconfarm
    if icons:
        row["iconurls"] = icon_urls(ds, owner)
    if "description" in extras:
        row["description"] = {"_content": p.description}
    if "license" in extras:
        row["license"] = str(p.license)
    if "date_upload" in extras:
        row["dateupload"] = str(p.dateupload)
    if "date_taken" in extras:
        row["datetaken"] = taken_text(p.datetaken)
        row["datetakengranularity"] = p.takengranularity
    if "last_update" in extras:
        row["lastupdate"] = str(p.lastupdate)
    if "original_format" in extras:
        row["originalsecret"] = p.originalsecret
        row["originalformat"] = p.originalformat
    if "secret_h" in extras and p.secret_h:
        row["secret_h"] = p.secret_h
    if "secret_k" in extras and p.secret_k:
        row["secret_k"] = p.secret_k
    if "media" in extras:
        row["media"] = p.media
        row["media_status"] = "ready"
    if "views" in extras:
        row["views"] = str(p.views)
    if "count_views" in extras:
        row["count_views"] = p.views
    if "count_faves" in extras:
        row["count_faves"] = len(ds.faves.get(p.id, ()))
    if "count_comments" in extras:
        row["count_comments"] = len(ds.comments.get(p.id, ()))
    if "isfavorite" in extras:
        row["isfavorite"] = is_fave(ds, p, viewer)
    if "visibility" in extras:
        row["visibility"] = {"ispublic": p.ispublic, "isfriend": p.isfriend, "isfamily": p.isfamily,
                             "content_type": p.content_type, "hidden": p.hidden,
                             "moderation_mode": p.moderation_mode}
    if "content_type" in extras:
        row["content_type"] = p.content_type
    u = usage(ds, p, viewer)
    if "can_share" in extras:
        row["can_share"] = u["canshare"]
    if "can_download" in extras:
        row["can_download"] = u["candownload"]
    if "usage" in extras:
        row["usage"] = u
    if "can_comment" in extras:
        row["can_comment"] = 1 if ds.relation_allows(p.owner, viewer, p.permcomment) else 0
    if "can_addmeta" in extras:
        row["can_addmeta"] = 1 if ds.relation_allows(p.owner, viewer, p.permaddmeta) else 0
    if "can_favorite" in extras:
        row["can_favorite"] = 1 if viewer and viewer != p.owner else 0
    if "safety_level" in extras:
        row["safety_level"] = str(p.safety_level)
    if "video_duration" in extras and p.media == "video":
        row["video_duration"] = str(p.duration)
    if "title_at_mention" in extras:
        entities = title_entities(ds, p)
        if entities:
            row["title_entities"] = entities
    if "geo" in extras:
        if p.geo:
            loc = location_json(p)
            row.update(latitude=p.geo.lat, longitude=p.geo.lon, accuracy=str(p.geo.accuracy),
                       context=0, place_id=loc["place_id"], woeid=loc["woeid"])
        else:
            row.update(latitude=0, longitude=0, accuracy=0)
    if "foursquare" in extras and p.geo and p.geo.venue:
        row["venues"] = {"venue": venue_json(p)}
    if "tags" in extras:
        row["tags"] = " ".join(t.content for t in p.tags if not t.machine)
    if "machine_tags" in extras:
        row["machine_tags"] = " ".join(t.content for t in p.tags if t.machine)
    if "o_dims" in extras:
        row["o_width"], row["o_height"] = str(p.width), str(p.height)
    if "path_alias" in extras:
        row["pathalias"] = owner.path_alias
    if "sharing" in extras:
        row["sharing"] = sharing_types(p)
    if "needs_interstitial" in extras:
        row["needs_interstitial"] = 1 if p.safety_level == 2 else 0
    if "ispro" in extras:
        row["ispro"] = owner.ispro
    sizes = photo_sizes(p)
    if "sizes" in extras:
        row["sizes"] = ",".join(s for _, s, _, _, _ in sizes if s)
    for _, suffix, key, w, h in sizes:
        if "url_" + key in extras:
            row["url_" + key] = image_url(ds, p, suffix)
            row["width_" + key], row["height_" + key] = w, h
    return row


def photo_info(ds, p, viewer, extras):
    """The photo of a photo-info reply: nested owner, dates, visibility and the rest."""
    owner = ds.users[p.owner]
    own = viewer == p.owner
    u = usage(ds, p, viewer)
    info = {
        "id": p.id, "secret": p.secret, "server": p.server, "farm": p.farm,
        "dateuploaded": str(p.dateupload), "isfavorite": is_fave(ds, p, viewer),
        "license": str(p.license), "safety_level": str(p.safety_level), "rotation": p.rotation,
        "owner": {"nsid": owner.nsid, "username": owner.username, "realname": owner.realname,
                  "location": location_text(owner), "iconserver": owner.iconserver,
                  "iconfarm": owner.iconfarm, "path_alias": owner.path_alias},
        "title": {"_content": p.title}, "description": {"_content": p.description},
        "visibility": {"ispublic": p.ispublic, "isfriend": p.isfriend, "isfamily": p.isfamily,
                       "content_type": p.content_type, "hidden": p.hidden,
                       "moderation_mode": p.moderation_mode},
        "dates": {"posted": str(p.dateupload), "taken": taken_text(p.datetaken),
                  "takengranularity": str(p.takengranularity), "takenunknown": "0",
                  "lastupdate": str(p.lastupdate)},
        "views": str(p.views),
        "editability": {"cancomment": 1 if ds.relation_allows(p.owner, viewer, p.permcomment) else 0,
                        "canaddmeta": 1 if ds.relation_allows(p.owner, viewer, p.permaddmeta) else 0},
        "publiceditability": {"cancomment": 1 if p.permcomment == 3 else 0,
                              "canaddmeta": 1 if p.permaddmeta == 3 else 0},
        "usage": u,
        "comments": {"_content": str(len(ds.comments.get(p.id, ())))},
        "notes": {"note": [dict(n, authorname=ds.users[n["author"]].username) for n in p.notes]},
        "people": {"haspeople": 1 if p.people else 0},
        "tags": {"tag": [tag_json(ds, t) for t in p.tags]},
        "urls": {"url": [{"type": "photopage", "_content": page_url(ds, p)}]},
        "media": p.media, "media_status": "ready",
    }
    if "icon_urls" in extras or "icon_urls_deep" in extras:
        info["owner"]["iconurls"] = icon_urls(ds, owner)
    if own or u["candownload"]:
        info["originalsecret"] = p.originalsecret
        info["originalformat"] = p.originalformat
    if own:
        info["permissions"] = {"id": p.id, "permcomment": p.permcomment, "permaddmeta": p.permaddmeta}
    if p.geo:
        info["location"] = location_json(p)
        info["geoperms"] = {"ispublic": p.ispublic, "iscontact": 0, "isfriend": p.isfriend,
                            "isfamily": p.isfamily}
    if "secret_h" in extras and p.secret_h:
        info["secret_h"] = p.secret_h
    if "secret_k" in extras and p.secret_k:
        info["secret_k"] = p.secret_k
    if "can_favorite" in extras:
        info["can_favorite"] = 1 if viewer and not own else 0
    if "count_faves" in extras:
        info["count_faves"] = str(len(ds.faves.get(p.id, ())))
    if "foursquare" in extras and p.geo and p.geo.venue:
        info["venues"] = {"venue": venue_json(p)}
    if "sizes" in extras:
        info["sizes"] = {"size": [
            {"label": label, "width": w, "height": h, "source": image_url(ds, p, s),
             "url": page_url(ds, p) + "sizes/%s/" % (s or "-"), "media": p.media}
            for label, s, _, w, h in photo_sizes(p)]}
    if "sharing" in extras:
        info["sharing"] = sharing_types(p)
    if "title_at_mention" in extras:
        info["title_entities"] = title_entities(ds, p)
    if p.media == "video":
        info["video"] = {"ready": 1, "failed": 0, "pending": 0, "duration": str(p.duration),
                         "width": str(p.width), "height": str(p.height)}
        if "video_duration" in extras:
            info["video_duration"] = str(p.duration)
    return info


def following(ds, nsid):
    return len(ds.contacts.get(nsid, {}))


def followers(ds, nsid):
    return sum(1 for c in ds.contacts.values() if nsid in c)


def person_row(ds, u, viewer):
    """A member as list replies give them, with the caller's view of the relationship."""
    row = {"nsid": u.nsid, "username": u.username, "realname": u.realname,
           "iconserver": u.iconserver, "iconfarm": u.iconfarm, "path_alias": u.path_alias,
           "location": location_text(u), "ispro": u.ispro, "iconurls": icon_urls(ds, u),
           "contacts_count": following(ds, u.nsid), "reverse_contacts_count": followers(ds, u.nsid),
           "public_photo_count": sum(1 for p in ds.photos.values() if p.owner == u.nsid and p.ispublic)}
    if viewer:
        c = ds.contact(viewer, u.nsid)
        row.update(contact=1 if c else 0, friend=c.friend if c else 0, family=c.family if c else 0,
                   ignored=1 if u.nsid in ds.blocked.get(viewer, ()) else 0)
    return row


def cover_url(ds, u):
    p = ds.photos.get(u.cover[0]) if u.cover else None
    return image_url(ds, p, "z") if p else None


def person_info(ds, u, viewer):
    """A member as the people-info reply gives them."""
    place = PLACES.get(u.city)
    photos = [p for p in ds.photos.values() if p.owner == u.nsid and ds.can_see(p, viewer)]
    info = {
        "id": u.nsid, "nsid": u.nsid, "ispro": u.ispro, "iconserver": u.iconserver,
        "iconfarm": u.iconfarm, "path_alias": u.path_alias, "gender": u.gender,
        "username": {"_content": u.username}, "realname": {"_content": u.realname},
        "location": {"_content": location_text(u)}, "description": {"_content": u.description},
        "timezone": {"label": place.tz_label if place else "", "offset": place.tz_offset if place else "",
                     "timezone_id": place.name if place else ""},
        "photosurl": {"_content": "%sphotos/%s/" % (ds.urls["www"], u.path_alias)},
        "profileurl": {"_content": "%speople/%s/" % (ds.urls["www"], u.path_alias)},
        "photos": {"firstdatetaken": {"_content": taken_text(min(p.datetaken for p in photos)) if photos else ""},
                   "firstdate": {"_content": str(min(p.dateupload for p in photos)) if photos else "0"},
                   "count": {"_content": len(photos)},
                   "views": {"_content": sum(p.views for p in photos)}},
        "contacts": following(ds, u.nsid), "reverse_contacts": followers(ds, u.nsid),
        "groups_count": sum(1 for g in ds.groups.values() if u.nsid in g.members),
        "count_groups_admin": sum(1 for g in ds.groups.values() if g.members.get(u.nsid) == "admin"),
        "photosets_count": sum(1 for s in ds.photosets.values() if s.owner == u.nsid),
        "favorites_count": sum(1 for f in ds.faves.values() for n, _ in f if n == u.nsid),
        "profile_website": {"name": u.website_name, "url": u.website_url},
        "iconurls": icon_urls(ds, u),
    }
    if viewer:
        c = ds.contact(viewer, u.nsid)
        info.update(contact=1 if c else 0, friend=c.friend if c else 0, family=c.family if c else 0,
                    ignored=1 if u.nsid in ds.blocked.get(viewer, ()) else 0)
    cover = cover_url(ds, u)
    if cover:
        p = ds.photos[u.cover[0]]
        info.update(coverphoto_url={"s": cover}, coverphoto_server=p.server, coverphoto_farm=p.farm)
    return info


def comment_json(ds, c):
    a = ds.users[c.author]
    p = ds.photos.get(c.photo_id)
    permalink = (page_url(ds, p) if p else ds.urls["www"]) + "#comment" + c.id
    return {"id": c.id, "author": a.nsid, "author_is_deleted": 0, "authorname": a.username,
            "realname": a.realname, "iconserver": a.iconserver, "iconfarm": a.iconfarm,
            "datecreate": str(c.date), "permalink": permalink, "path_alias": a.path_alias,
            "iconurls": icon_urls(ds, a), "_content": c.text}


def set_counts(ds, s, viewer):
    seen = [ds.photos[x] for x in s.photos if x in ds.photos and ds.can_see(ds.photos[x], viewer)]
    return seen, sum(1 for p in seen if p.media == "photo"), sum(1 for p in seen if p.media == "video")


def _set_cover(ds, s, seen):
    primary = ds.photos.get(s.primary)
    return primary if primary in seen else (seen[0] if seen else primary)


def photoset_row(ds, s, viewer):
    seen, photos, videos = set_counts(ds, s, viewer)
    cover = _set_cover(ds, s, seen)
    owner = ds.users[s.owner]
    row = {"id": s.id, "primary": cover.id, "secret": cover.secret, "server": cover.server,
           "farm": cover.farm, "photos": photos, "videos": videos,
           "title": {"_content": s.title}, "description": {"_content": s.description},
           "count_views": str(s.views), "count_comments": str(s.comments), "can_comment": 1,
           "date_create": s.date_create, "date_update": s.date_update,
           "owner": s.owner, "ownername": owner.username, "realname": owner.realname,
           "coverphoto_server": cover.server, "coverphoto_farm": cover.farm,
           "visibility_can_see_set": 1, "needs_interstitial": 0}
    if s.auto_upload:
        row["auto_upload"] = 1
    return row


def photoset_info(ds, s, viewer):
    seen, photos, videos = set_counts(ds, s, viewer)
    cover = _set_cover(ds, s, seen)
    return {"id": s.id, "owner": s.owner, "username": ds.users[s.owner].username,
            "primary": cover.id, "secret": cover.secret, "server": cover.server, "farm": cover.farm,
            "photos": photos + videos, "count_photos": photos, "count_videos": videos,
            "count_views": str(s.views), "count_comments": str(s.comments), "can_comment": 1,
            "date_create": str(s.date_create), "date_update": str(s.date_update),
            "title": {"_content": s.title}, "description": {"_content": s.description},
            "coverphoto_server": cover.server, "coverphoto_farm": cover.farm,
            "auto_upload": s.auto_upload}


def gallery_json(ds, g, viewer):
    owner = ds.users[g.owner]
    seen = [ds.photos[x] for x in g.photos if x in ds.photos and ds.can_see(ds.photos[x], viewer)]
    out = {"id": g.id, "url": "%sphotos/%s/galleries/%s/" % (ds.urls["www"], owner.path_alias, g.id),
           "owner": g.owner, "username": owner.username, "iconserver": owner.iconserver,
           "iconfarm": owner.iconfarm, "date_create": str(g.date_create), "date_update": str(g.date_update),
           "count_photos": str(sum(1 for p in seen if p.media == "photo")),
           "count_videos": str(sum(1 for p in seen if p.media == "video")),
           "count_views": str(g.views), "count_comments": str(g.comments),
           "title": {"_content": g.title}, "description": {"_content": g.description}}
    primary = ds.photos.get(g.primary or "")
    if primary:
        out.update(primary_photo_id=primary.id, primary_photo_server=primary.server,
                   primary_photo_farm=primary.farm, primary_photo_secret=primary.secret)
    return out


def throttle_json(ds, g, viewer):
    if g.throttle_mode == "none":
        return {"mode": "none"}
    used = sum(1 for pid, adder, _ in g.pool if adder == viewer)
    return {"count": g.throttle_count, "mode": g.throttle_mode,
            "remaining": max(0, g.throttle_count - used)}


def group_cover(ds, g):
    for pid, _, _ in g.pool:
        p = ds.photos.get(pid)
        if p is not None and p.ispublic:
            return image_url(ds, p, "z")
    return None


def group_row(ds, g, viewer, extras=()):
    role = g.members.get(viewer)
    row = {"nsid": g.id, "id": g.id, "name": g.name, "iconserver": g.iconserver, "iconfarm": g.iconfarm,
           "admin": 1 if role == "admin" else 0, "eighteenplus": g.eighteenplus,
           "invitation_only": g.invitation_only, "members": len(g.members), "pool_count": len(g.pool),
           "is_member": 1 if role else 0, "is_moderator": 1 if role == "moderator" else 0,
           "is_admin": 1 if role == "admin" else 0, "privacy": g.privacy}
    cover = group_cover(ds, g)
    if cover:
        row["coverphoto_url"] = {"s": cover}
    if "throttle" in extras:
        row["throttle"] = throttle_json(ds, g, viewer)
    if "restrictions" in extras:
        row["restrictions"] = dict(g.restrictions)
    if "pool_recent" in extras:
        recent = [ds.photos[pid] for pid, _, _ in sorted(g.pool, key=lambda e: -e[2])
                  if pid in ds.photos and ds.can_see(ds.photos[pid], viewer)][:3]
        row["photos"] = {"photo": [photo_row(ds, p, viewer, ()) for p in recent]}
    return row


def group_info(ds, g, viewer, lang=None):
    role = g.members.get(viewer)
    info = {"id": g.id, "nsid": g.id, "iconserver": g.iconserver, "iconfarm": g.iconfarm,
            "lang": lang or g.lang, "ispoolmoderated": 0,
            "is_admin": 1 if role == "admin" else 0, "is_member": 1 if role else 0,
            "is_moderator": 1 if role == "moderator" else 0,
            "name": {"_content": g.name}, "description": {"_content": g.description},
            "rules": {"_content": g.rules}, "members": {"_content": str(len(g.members))},
            "pool_count": {"_content": str(len(g.pool))}, "topic_count": {"_content": "0"},
            "privacy": {"_content": str(g.privacy)},
            "roles": {"member": "Member", "moderator": "Moderator", "admin": "Admin"},
            "throttle": throttle_json(ds, g, viewer), "restrictions": dict(g.restrictions),
            "datecreate": str(g.datecreate)}
    cover = group_cover(ds, g)
    if cover:
        info["coverphoto_url"] = {"s": cover}
    return info


def service_json(ds, type_id, viewer, guestpass=None):
    """A sharing service as the caller sees it; guestpass lists the guest passes the
    item needs when shared there."""
    title = next(t for i, t, _ in SERVICES if i == type_id)
    kind = next(k for i, _, k in SERVICES if i == type_id)
    sid = ds.services.get(viewer, {}).get(type_id, "") if viewer else ""
    owner = ds.users.get(viewer)
    out = {"id": sid, "service_type_id": type_id, "type": kind, "title": title,
           "name": "%s on %s" % (owner.username, title) if sid and owner else "",
           "can_share": 1 if sid or type_id == 4 else 0,
           "guestpass_required": 1 if guestpass else 0}
    if guestpass:
        out["available_guestpasses"] = {"guestpass": [{"_content": g} for g in guestpass]}
    return out


def distance_km(lat1, lon1, lat2, lon2):
    p1, p2 = math.radians(lat1), math.radians(lat2)
    dp, dl = p2 - p1, math.radians(lon2 - lon1)
    a = math.sin(dp / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(dl / 2) ** 2
    return 12742 * math.asin(min(1.0, math.sqrt(a)))
