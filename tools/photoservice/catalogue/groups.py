"""Groups: finding, joining and leaving them, their members and photo pools."""
import re

from .api import (api, fail, extras_of, find_group, find_user, not_found, own_photo, p_flag, p_ids,
                  p_int, p_str, paged, visible_photo)
from .dataset import Invite
from .photos import filter_listed, photo_list
from .render import group_info, group_row, person_row, throttle_json

MEMBER_TYPES = {"member": "2", "moderator": "3", "admin": "4"}


def group_list(ds, call, groups):
    chunk, info = paged(groups, call)
    extras = extras_of(call)
    return {"groups": dict(info, group=[group_row(ds, g, call.user, extras) for g in chunk])}


def listed(ds, call, g):
    return g.privacy != 1 or call.user in g.members


def member_group(ds, call):
    """A group the caller belongs to; other groups are not found, as for the service."""
    g = find_group(ds, call)
    if call.user not in g.members:
        raise not_found("Group")
    return g


@api("glinto.groups.search", required=("text",), optional=("page", "per_page", "safe_search", "user_id"))
def search(ds, call):
    """Groups whose name or description has every word; adult groups only past safe search."""
    words = call.params["text"].lower().split()
    member = find_user(ds, call).nsid if p_str(call, "user_id") else None
    safe = p_int(call, "safe_search", 1)
    groups = [g for g in ds.groups.values() if listed(ds, call, g)
              and all(w in (g.name + " " + g.description).lower() for w in words)
              and (member is None or member in g.members) and (safe > 1 or not g.eighteenplus)]
    groups.sort(key=lambda g: (-len(g.members), g.name.lower()))
    return group_list(ds, call, groups)


@api("glinto.groups.getInfo", required=("group_id",), optional=("lang",))
def get_info(ds, call):
    """One group with its rules, roles, throttle and restrictions."""
    return {"group": group_info(ds, find_group(ds, call), call.user, p_str(call, "lang"))}


def slug(name):
    return re.sub(r"[^a-z0-9]+", "", name.lower())


@api("glinto.urls.lookupGroup", required=("url",))
def lookup_group(ds, call):
    """The group a group address belongs to."""
    m = re.search(r"/groups/([^/?#]+)", call.params["url"])
    key = m.group(1) if m else None
    for g in ds.groups.values():
        if key in (g.id, slug(g.name)) and listed(ds, call, g):
            return {"group": {"id": g.id, "groupname": {"_content": g.name}}}
    raise not_found("Group")


@api("glinto.groups.members.getList", required=("group_id",),
     optional=("page", "per_page", "membertypes", "extras"), login="read")
def members(ds, call):
    """The members of a group, admins first."""
    g = find_group(ds, call)
    people = sorted(g.members.items(), key=lambda e: (-int(MEMBER_TYPES[e[1]]), ds.users[e[0]].username))
    kinds = set(p_ids(call, "membertypes"))
    if kinds:
        people = [e for e in people if MEMBER_TYPES[e[1]] in kinds]
    chunk, info = paged(people, call)
    rows = [dict(person_row(ds, ds.users[n], call.user), membertype=MEMBER_TYPES[role]) for n, role in chunk]
    return {"members": dict(info, member=rows)}


@api("glinto.groups.recommendations", optional=("page", "per_page", "extras"), login="read")
def recommendations(ds, call):
    """Listed groups the caller is not in, largest first."""
    safe = ds.prefs[call.user]["safe_search"]
    groups = [g for g in ds.groups.values() if g.privacy != 1 and call.user not in g.members
              and (safe > 1 or not g.eighteenplus)]
    groups.sort(key=lambda g: (-len(g.members), g.name.lower()))
    return group_list(ds, call, groups)


@api("glinto.groups.pools.getPhotos", required=("group_id",),
     optional=("user_id", "page", "per_page", "extras", "safe_search"))
def pool_photos(ds, call):
    """The photos of a group's pool, most recently added first."""
    g = find_group(ds, call)
    owner = find_user(ds, call).nsid if p_str(call, "user_id") else None
    added = {pid: (adder, date) for pid, adder, date in g.pool}
    photos = [ds.photos[pid] for pid in added if pid in ds.photos and (owner is None or ds.photos[pid].owner == owner)]
    photos = filter_listed(ds, call, photos)
    photos.sort(key=lambda p: (-added[p.id][1], p.id))
    return photo_list(ds, call, photos, row_extra=lambda p: {
        "ownername": ds.users[p.owner].username, "dateadded": str(added[p.id][1])})


def pool_problem(ds, call, g, p):
    """Why a photo may not go into the pool, as (code, message), or None."""
    if any(e[0] == p.id for e in g.pool):
        return 3, "Photo already in pool"
    r = g.restrictions
    if (p.media == "video" and not r.get("videos_ok", 1)) or (p.media == "photo" and not r.get("photos_ok", 1)) \
            or (p.safety_level == 2 and not r.get("restricted_ok", 1)) \
            or (p.safety_level == 1 and not r.get("moderate_ok", 1)):
        return 8, "Content not allowed"
    t = throttle_json(ds, g, call.user)
    if t.get("mode") != "none" and t["remaining"] <= 0:
        return 5, "Photo limit reached"
    return None


@api("glinto.groups.pools.add", required=("group_id",), optional=("photo_id", "photo_ids"), login="write")
def pool_add(ds, call):
    """Add photos of the caller's own to a pool. With photo_ids, problems come back per
    photo as error codes and the other photos are added."""
    g = member_group(ds, call)
    if "photo_ids" not in call.params:
        if not call.params.get("photo_id"):
            raise fail(1, "Required parameter missing: photo_id")
        p = own_photo(ds, call, call.params.get("photo_id"), code=2)
        problem = pool_problem(ds, call, g, p)
        if problem:
            raise fail(*problem)
        g.pool.append([p.id, call.user, ds.now()])
        return {}
    errors = {}
    for pid in p_ids(call, "photo_ids"):
        p = ds.photos.get(pid)
        problem = (2, "Photo not found") if p is None or p.owner != call.user else pool_problem(ds, call, g, p)
        if problem:
            errors.setdefault(problem, []).append(pid)
        else:
            g.pool.append([p.id, call.user, ds.now()])
    return {"codes": {"code": [{"_content": str(code), "message": msg, "photo_ids": ids}
                               for (code, msg), ids in sorted(errors.items())]}}


@api("glinto.groups.pools.remove", required=("photo_id", "group_id"), login="write")
def pool_remove(ds, call):
    """Take a photo out of a pool: its owner or the group's admins and moderators may."""
    g = find_group(ds, call)
    entry = next((e for e in g.pool if e[0] == call.params["photo_id"]), None)
    if entry is None or call.params["photo_id"] not in ds.photos:
        raise fail(2, "Photo not in pool")
    if call.user != ds.photos[entry[0]].owner and g.members.get(call.user) not in ("admin", "moderator"):
        raise fail(99, "Insufficient permissions")
    g.pool.remove(entry)
    return {}


def joinable(g, call, invitation):
    if call.user in g.members:
        raise fail(3, "User already a member")
    if invitation and not g.invitation_only:
        raise fail(2, "Group is public; join it directly")
    if not invitation and g.invitation_only:
        raise fail(2, "Group is invitation only")
    if g.rules and not p_flag(call, "accept_rules"):
        raise fail(5, "User must accept the group rules")


@api("glinto.groups.join", required=("group_id",), optional=("accept_rules",), login="write")
def join(ds, call):
    """Join a public group (accepting its rules where it has any)."""
    g = find_group(ds, call)
    joinable(g, call, invitation=False)
    g.members[call.user] = "member"
    g.requests.pop(call.user, None)
    return {}


@api("glinto.groups.joinRequest", required=("group_id", "message"), optional=("accept_rules",),
     login="write")
def join_request(ds, call):
    """Ask the admins of an invitation-only group to let the caller in."""
    g = find_group(ds, call)
    joinable(g, call, invitation=True)
    if call.user in g.requests:
        raise fail(7, "Request already pending")
    g.requests[call.user] = (call.params["message"], ds.now())
    return {}


@api("glinto.groups.leave", required=("group_id",), optional=("delete_photos", "confirm_leave"),
     login="write")
def leave(ds, call):
    """Leave a group, optionally taking the caller's photos out of its pool."""
    g = find_group(ds, call)
    if call.user not in g.members:
        raise fail(2, "User is not a member of the group")
    if g.members[call.user] == "admin" and sum(1 for r in g.members.values() if r == "admin") == 1:
        raise fail(3, "The last admin cannot leave the group")
    del g.members[call.user]
    if p_flag(call, "delete_photos"):
        g.pool = [e for e in g.pool if e[0] not in ds.photos or ds.photos[e[0]].owner != call.user]
    return {}


@api("glinto.groups.invite.photo.invite", required=("group_id", "photo_id"), login="write")
def invite_photo(ds, call):
    """Invite another member's photo into a group the caller belongs to."""
    g = member_group(ds, call)
    p = visible_photo(ds, call, code=2)
    if p.owner == call.user:
        raise fail(4, "Add your own photos to the pool directly")
    if any(e[0] == p.id for e in g.pool):
        raise fail(3, "Photo already in pool")
    if any(i.group_id == g.id and i.photo_id == p.id for i in ds.invites):
        raise fail(5, "Photo already invited")
    ds.invites.append(Invite(g.id, p.id, call.user, ds.now()))
    return {}


def answer_invite(ds, call):
    g = ds.groups.get(call.params["group_id"])
    if g is None:
        raise not_found("Group")
    p = own_photo(ds, call, call.params["photo_id"], code=2)
    inv = next((i for i in ds.invites if i.group_id == g.id and i.photo_id == p.id
                and i.inviter == call.params["user_id"]), None)
    if inv is None:
        raise fail(3, "Invitation not found")
    ds.invites.remove(inv)
    return g, p


@api("glinto.groups.invite.photo.accept", required=("group_id", "photo_id", "user_id"), login="write")
def accept_invite(ds, call):
    """Accept an invitation: the photo goes into the pool."""
    g, p = answer_invite(ds, call)
    if not any(e[0] == p.id for e in g.pool):
        g.pool.append([p.id, call.user, ds.now()])
    return {}


@api("glinto.groups.invite.photo.decline", required=("group_id", "photo_id", "user_id"), login="write")
def decline_invite(ds, call):
    """Decline an invitation."""
    answer_invite(ds, call)
    return {}
