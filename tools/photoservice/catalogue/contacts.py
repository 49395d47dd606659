"""The caller's contacts, and finding members from other address books."""
from .api import api, fail, find_user, p_flag, p_int, p_str, paged
from .dataset import Contact
from .render import person_info, person_row

FILTERS = {"friends": lambda c: c.friend, "family": lambda c: c.family,
           "both": lambda c: c.friend and c.family, "neither": lambda c: not (c.friend or c.family)}


def display_name(u):
    return (u.realname or u.username).lower()


def contact_list(ds, call, people):
    """A "contacts" reply; this one gives its counters as digit strings."""
    if p_str(call, "sort") == "time":
        people.sort(key=lambda e: (-e[1], e[0].nsid))
    else:
        people.sort(key=lambda e: (display_name(e[0]), e[0].nsid))
    chunk, info = paged([u for u, _ in people], call, default=1000, maximum=1000)
    return {"contacts": {"page": str(info["page"]), "pages": info["pages"], "per_page": str(info["perpage"]),
                         "perpage": str(info["perpage"]), "total": str(info["total"]),
                         "contact": [person_row(ds, u, call.user) for u in chunk]}}


@api("glinto.contacts.getList", optional=("filter", "page", "per_page", "sort", "fields", "extras"),
     login="read")
def get_list(ds, call):
    """The caller's contacts."""
    keep = FILTERS.get(p_str(call, "filter"), lambda c: True)
    return contact_list(ds, call, [(ds.users[n], c.date) for n, c in ds.contacts[call.user].items() if keep(c)])


@api("glinto.contacts.getPublicList", required=("user_id",),
     optional=("page", "per_page", "sort", "fields", "extras"))
def get_public_list(ds, call):
    """The contacts a member shows publicly (not the ones they block)."""
    u = find_user(ds, call)
    return contact_list(ds, call, [(ds.users[n], c.date) for n, c in ds.contacts[u.nsid].items()
                                   if n not in ds.blocked[u.nsid]])


@api("glinto.contacts.getReverseList", required=("user_id",),
     optional=("page", "per_page", "sort", "fields", "extras"), login="read")
def get_reverse_list(ds, call):
    """The members who have a member as a contact."""
    u = find_user(ds, call)
    return contact_list(ds, call, [(ds.users[o], cs[u.nsid].date) for o, cs in ds.contacts.items()
                                   if u.nsid in cs])


def other_member(ds, call):
    u = find_user(ds, call)
    if u.nsid == call.user:
        raise fail(2, "You cannot add yourself as a contact")
    return u


@api("glinto.contacts.add", required=("user_id",), optional=("friend", "family", "silent"), login="write")
def add(ds, call):
    """Add a member as a contact, or change the friend and family marks of one."""
    u = other_member(ds, call)
    if call.user in ds.blocked[u.nsid]:
        raise fail(3, "User has blocked you")
    ds.blocked[call.user].discard(u.nsid)
    c = ds.contacts[call.user].get(u.nsid) or Contact(date=ds.now())
    c.friend, c.family = p_flag(call, "friend"), p_flag(call, "family")
    ds.contacts[call.user][u.nsid] = c
    return {"person": person_info(ds, u, call.user)}


def existing_contact(ds, call):
    u = other_member(ds, call)
    c = ds.contacts[call.user].get(u.nsid)
    if c is None:
        raise fail(2, "User is not a contact")
    return u, c


@api("glinto.contacts.edit", required=("user_id",), optional=("friend", "family"), login="write")
def edit(ds, call):
    """Change the friend and family marks of a contact."""
    u, c = existing_contact(ds, call)
    if "friend" in call.params:
        c.friend = p_flag(call, "friend")
    if "family" in call.params:
        c.family = p_flag(call, "family")
    return {"person": person_info(ds, u, call.user)}


@api("glinto.contacts.remove", required=("user_id",), login="write")
def remove(ds, call):
    """Stop having a member as a contact."""
    u, _ = existing_contact(ds, call)
    del ds.contacts[call.user][u.nsid]
    return {"person": person_info(ds, u, call.user)}


@api("glinto.contacts.block", required=("user_id",), login="write")
def block(ds, call):
    """Block a member: the contact goes, both ways."""
    u = other_member(ds, call)
    ds.blocked[call.user].add(u.nsid)
    ds.contacts[call.user].pop(u.nsid, None)
    ds.contacts[u.nsid].pop(call.user, None)
    return {}


@api("glinto.contacts.unblock", required=("user_id",), login="write")
def unblock(ds, call):
    """Lift a block."""
    u = other_member(ds, call)
    if u.nsid not in ds.blocked[call.user]:
        raise fail(2, "User is not blocked")
    ds.blocked[call.user].discard(u.nsid)
    return {}


def import_reply(ds, call, service, found):
    """Asynchronous imports report how many are left and leave the members to the
    progress call; the service writes an empty member set as an empty array."""
    ds.imports[(call.user, service)] = [u.nsid for u in found]
    if p_int(call, "async", 0):
        return {"import": {"service": service, "remaining": len(found), "members": []}}
    return import_progress_reply(ds, call, service)


def import_progress_reply(ds, call, service):
    found = [ds.users[n] for n in ds.imports.get((call.user, service), ())]
    members = {"person": [person_row(ds, u, call.user) for u in found]} if found else []
    return {"import": {"service": service, "remaining": 0, "members": members}}


@api("glinto.contacts.import.progress", required=("service",), optional=("extras",), login="read")
def import_progress(ds, call):
    """The members found by the last import from a service."""
    service = call.params["service"]
    if service not in ("email", "facebook", "twitter"):
        raise fail(2, "Unknown service")
    return import_progress_reply(ds, call, service)


@api("glinto.contacts.import.email", required=("emails", "names"),
     optional=("async", "extras", "store_pending"), login="write")
def import_email(ds, call):
    """Members whose e-mail address is among the given ones (comma-separated)."""
    wanted = {e.strip().lower() for e in call.params["emails"].split(",") if e.strip()}
    found = [u for u in ds.users.values() if u.email and u.email.lower() in wanted and u.nsid != call.user]
    return import_reply(ds, call, "email", found)


def network_import(ds, call, network, token_given):
    if not token_given and network not in ds.users[call.user].networks:
        raise fail(2, "Not connected to %s" % network)
    found = [u for u in ds.users.values() if network in u.networks and u.nsid != call.user]
    return import_reply(ds, call, network, found)


@api("glinto.contacts.import.facebook", optional=("access_token", "async", "lite", "check_blacklist", "extras"),
     login="write")
def import_facebook(ds, call):
    """Members who are on the caller's other network (the token is not kept)."""
    return network_import(ds, call, "facebook", bool(p_str(call, "access_token")))


@api("glinto.contacts.import.twitter", optional=("async", "extras"), login="write")
def import_twitter(ds, call):
    """Members who are on the caller's other network."""
    return network_import(ds, call, "twitter", False)
