"""Members: their profiles, photos and groups."""
import re

from .activity import profile_feed
from .api import (api, extras_of, find_user, me, not_found, p_flag, p_str, paged, visible_photo)
from .photos import filter_listed, photo_list
from .render import group_row, person_info, person_row


@api("glinto.people.getInfo", required=("user_id",), optional=("extras",))
def get_info(ds, call):
    """A member's profile with counts and the caller's relationship."""
    return {"person": person_info(ds, find_user(ds, call), call.user)}


@api("glinto.people.search", required=("username",),
     optional=("exact", "page", "per_page", "sort", "user_id", "extras"))
def search(ds, call):
    """Members whose user name (or real name) matches."""
    q = call.params["username"].lower()
    if p_flag(call, "exact"):
        found = [u for u in ds.users.values() if u.username.lower() == q]
    else:
        found = [u for u in ds.users.values() if q in u.username.lower() or q in u.realname.lower()]
    found.sort(key=lambda u: (u.username.lower() != q, u.username.lower()))
    chunk, info = paged(found, call)
    return {"people": dict(info, person=[person_row(ds, u, call.user) for u in chunk])}


_PROFILE = re.compile(r"/(?:photos|people)/([^/?#]+)")


@api("glinto.urls.lookupUser", required=("url",))
def lookup_user(ds, call):
    """The member a profile or photostream address belongs to."""
    m = _PROFILE.search(call.params["url"])
    key = m.group(1) if m else None
    for u in ds.users.values():
        if key in (u.nsid, u.path_alias):
            return {"user": {"id": u.nsid, "username": {"_content": u.username}}}
    raise not_found("User")


@api("glinto.photos.people.getList", required=("photo_id",), optional=("page", "per_page"))
def people_in_photo(ds, call):
    """The members marked in a photo."""
    p = visible_photo(ds, call)
    chunk, info = paged(p.people, call)
    people = [dict(person_row(ds, ds.users[n], call.user), added_by=p.owner, x="10", y="10", w="120", h="160")
              for n in chunk]
    return {"people": dict(info, photo_width=str(p.width), photo_height=str(p.height), person=people)}


def member_groups(ds, call, nsid, public_only):
    groups = [g for g in ds.groups.values() if nsid in g.members
              and (g.privacy == 3 if public_only else (g.privacy != 1 or call.user in g.members))]
    groups.sort(key=lambda g: g.name.lower())
    chunk, info = paged(groups, call)
    extras = extras_of(call)
    return {"groups": dict(info, group=[group_row(ds, g, call.user, extras) for g in chunk])}


@api("glinto.people.getGroups", required=("user_id",), optional=("page", "per_page", "sort", "extras"),
     login="read")
def get_groups(ds, call):
    """The groups a member belongs to, by name."""
    return member_groups(ds, call, find_user(ds, call).nsid, public_only=False)


@api("glinto.people.getPublicGroups", required=("user_id",), optional=("page", "per_page"))
def get_public_groups(ds, call):
    """The public groups a member belongs to."""
    return member_groups(ds, call, find_user(ds, call).nsid, public_only=True)


@api("glinto.people.getPhotos", required=("user_id",),
     optional=("page", "per_page", "extras", "safe_search", "privacy_filter", "media"))
def get_photos(ds, call):
    """A member's photos that the caller may see, newest first."""
    u = find_user(ds, call)
    return photo_list(ds, call, filter_listed(ds, call, [p for p in ds.photos_by_date() if p.owner == u.nsid]))


@api("glinto.people.getPublicPhotos", required=("user_id",),
     optional=("page", "per_page", "extras", "safe_search"))
def get_public_photos(ds, call):
    """A member's public photos, newest first."""
    u = find_user(ds, call)
    photos = [p for p in ds.photos_by_date() if p.owner == u.nsid and p.ispublic]
    return photo_list(ds, call, filter_listed(ds, call, photos))


@api("glinto.people.getProfilePhotos", optional=("user_id", "public_only", "page", "per_page", "extras"))
def get_profile_photos(ds, call):
    """A member's uploads as feed batches (the caller's own without user_id)."""
    nsid = find_user(ds, call).nsid if p_str(call, "user_id") else me(call)
    return profile_feed(ds, call, nsid, public_only=bool(p_flag(call, "public_only")))


@api("glinto.people.getFlagsForBuckets", optional=("experiments",), login="read")
def flags_for_buckets(ds, call):
    """The experiment flags of the caller: ads are shown to members who are not pro."""
    u = ds.users[call.user]
    experiments = {}
    for name in (p_str(call, "experiments") or "").split(","):
        if name.strip() == "android_ads":
            experiments["android_ads"] = {"flags": {"android_ads_show_ad": 0 if u.ispro else 1}}
    return {"person": {"nsid": u.nsid, "ispro": u.ispro, "is_ad_free": 0}, "experiments": experiments}
