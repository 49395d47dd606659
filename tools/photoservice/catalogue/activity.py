"""Activity feeds: batches of recent uploads, and notifications about the caller's items."""
from .api import api, fail, extras_of, p_int, paged
from .photos import photo_list
from .render import comment_json, icon_urls, person_row, photo_row, sharing_types

BATCH_SIZE = 3


def batches(ds, owner, viewer, public_only=False):
    """A member's uploads in batches of three, newest batch first, as (batch id, photos).
    Batch numbers count from the oldest upload so that new uploads do not renumber them."""
    mine = sorted((p for p in ds.photos.values() if p.owner == owner), key=lambda p: (p.dateupload, p.id))
    out = []
    for k in range(0, len(mine), BATCH_SIZE):
        shown = [p for p in mine[k:k + BATCH_SIZE]
                 if ds.can_see(p, viewer) and (p.ispublic or not public_only)]
        if shown:
            shown.reverse()
            out.append(("%s-%d" % (owner.split("@")[0], k // BATCH_SIZE + 1), shown))
    out.reverse()
    return out


def batch_item(ds, owner, batch_id, photos, viewer, extras, recommended=False):
    u = ds.users[owner]
    rows = []
    for p in photos:
        row = photo_row(ds, p, viewer, extras)
        comments = sorted(ds.comments[p.id], key=lambda c: (c.date, c.id))
        faves = sorted(ds.faves[p.id], key=lambda e: (-e[1], e[0]))
        row.update(dateupload=p.dateupload, count_comments=len(comments), count_faves=len(faves),
                   count_views=p.views, sharing=sharing_types(p),
                   comments=[comment_json(ds, c) for c in comments[-3:]],
                   people_who_faved=[person_row(ds, ds.users[n], viewer) for n, _ in faves[:5]])
        rows.append(row)
    return {"owner": owner, "ownername": u.username, "realname": u.realname, "iconserver": u.iconserver,
            "iconfarm": u.iconfarm, "iconurls": icon_urls(ds, u), "count": len(photos),
            "batchid": batch_id, "time": max(p.dateupload for p in photos),
            "recommended": True if recommended else 0, "photos": rows}


def feed(ds, call, items):
    chunk, info = paged(items, call, default=20, maximum=100)
    return {"photos": dict(info, photo=chunk)}


@api("glinto.activity.getContactsPhotos", optional=("page", "per_page", "extras"), login="read")
def contacts_photos(ds, call):
    """The latest batch of each contact, and one recommended batch of someone else."""
    viewer, extras = call.user, extras_of(call)
    items = []
    for nsid in sorted(ds.contacts[viewer]):
        b = batches(ds, nsid, viewer)
        if b:
            items.append(batch_item(ds, nsid, b[0][0], b[0][1], viewer, extras))
    for nsid in sorted(ds.users):
        if nsid != viewer and nsid not in ds.contacts[viewer]:
            b = batches(ds, nsid, viewer, public_only=True)
            if b:
                items.append(batch_item(ds, nsid, b[0][0], b[0][1], viewer, extras, recommended=True))
                break
    items.sort(key=lambda item: (-item["time"], item["batchid"]))
    return feed(ds, call, items)


@api("glinto.activity.getBatchPhotos", required=("batch_id",), optional=("page", "per_page", "extras"))
def batch_photos(ds, call):
    """The photos of one batch of a feed."""
    num = call.params["batch_id"].split("-")[0]
    for nsid in ds.users:
        if nsid.split("@")[0] == num:
            for bid, photos in batches(ds, nsid, call.user):
                if bid == call.params["batch_id"]:
                    return photo_list(ds, call, photos)
    raise fail(1, "Batch not found")


def profile_feed(ds, call, nsid, public_only):
    extras = extras_of(call)
    return feed(ds, call, [batch_item(ds, nsid, bid, photos, call.user, extras)
                           for bid, photos in batches(ds, nsid, call.user, public_only)])


def event(ds, kind, actor, date, **more):
    u = ds.users[actor]
    return dict({"type": kind, "user": actor, "username": u.username, "realname": u.realname,
                 "iconserver": u.iconserver, "iconfarm": u.iconfarm, "dateadded": str(date)}, **more)


def notifications(ds, viewer, extras, per_object):
    items = []

    def add(item, events):
        events.sort(key=lambda e: (-int(e["dateadded"]), e["type"], e["user"]))
        if per_object > 0:
            events = events[:per_object]
        item["activity"] = {"event": events}
        items.append((max(int(e["dateadded"]) for e in events), item))

    for p in ds.photos.values():
        if p.owner != viewer:
            continue
        events = [event(ds, "comment", c.author, c.date, commentid=c.id, _content=c.text)
                  for c in ds.comments[p.id] if c.author != viewer]
        events += [event(ds, "fave", n, date) for n, date in ds.faves[p.id]]
        if events:
            add(dict(photo_row(ds, p, viewer, extras), type="photo"), events)
        invites = [event(ds, "group_invite", i.inviter, i.date, group_id=i.group_id,
                         group_name=ds.groups[i.group_id].name)
                   for i in ds.invites if i.photo_id == p.id]
        if invites:     # a separate item, so that the client splits it per invitation
            add(dict(photo_row(ds, p, viewer, extras), type="photo"), invites)
    followers = [(other, c.date) for other, cs in ds.contacts.items() for o, c in cs.items() if o == viewer]
    for other, date in followers:
        add(dict(person_row(ds, ds.users[other], viewer), type="person"),
            [event(ds, "added_as_contact", other, date, person=viewer,
                   personname=ds.users[viewer].username)])
    for g in ds.groups.values():
        if g.members.get(viewer) == "admin" and g.requests:
            add({"type": "group", "id": g.id, "name": g.name, "iconfarm": g.iconfarm,
                 "iconserver": g.iconserver},
                [event(ds, "group_join_request", n, date, _content=msg, group_id=g.id, group_name=g.name)
                 for n, (msg, date) in g.requests.items()])
    items.sort(key=lambda e: -e[0])
    return [item for _, item in items]


@api("glinto.activity.recentByType", optional=("page", "per_page", "extras", "per_object"), login="read")
def recent_by_type(ds, call):
    """Notifications: what others did to the caller's photos, contacts and groups."""
    items = notifications(ds, call.user, extras_of(call), p_int(call, "per_object", 0))
    chunk, info = paged(items, call, default=20, maximum=100)
    return {"items": dict(info, item=chunk)}
