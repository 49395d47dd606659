"""Tags of photos and of members."""
from .api import api, fail, me, p_flag, p_str, visible_photo, find_user
from .render import tag_json
from .text import clean_tag, split_tags

MAX_TAGS = 75


def no_permission():
    return fail(99, "Insufficient permissions")


@api("glinto.photos.addTags", required=("photo_id", "tags"), optional=("get_creator_info",),
     login="write")
def add_tags(ds, call):
    """Add tags as the caller typed them; the reply lists them (already present ones included)."""
    p = visible_photo(ds, call)
    if not ds.relation_allows(p.owner, call.user, p.permaddmeta):
        raise no_permission()
    wanted = {}
    for raw in split_tags(call.params["tags"]):
        wanted.setdefault(clean_tag(raw), raw)
    have = {t.content: t for t in p.tags}
    new = [content for content in wanted if content not in have]
    if len(p.tags) + len(new) > MAX_TAGS:
        raise fail(2, "Maximum number of tags reached")
    for content in new:
        have[content] = ds.add_tag(p, call.user, wanted[content])
    if new:
        p.lastupdate = ds.now()
    return {"tags": {"tag": [tag_json(ds, have[c], creator_form=True) for c in wanted]}}


@api("glinto.photos.removeTag", required=("tag_id",), login="write")
def remove_tag(ds, call):
    """Remove a tag; its author and the photo's owner may."""
    for p in ds.photos.values():
        for t in p.tags:
            if t.id == call.params["tag_id"] and ds.can_see(p, call.user):
                if call.user not in (t.author, p.owner):
                    raise no_permission()
                p.tags.remove(t)
                p.lastupdate = ds.now()
                return {}
    raise fail(1, "Tag not found")


@api("glinto.tags.getListPhoto", required=("photo_id",))
def photo_tags(ds, call):
    """The tags of one photo."""
    p = visible_photo(ds, call)
    return {"photo": {"id": p.id, "tags": {"tag": [tag_json(ds, t) for t in p.tags]}}}


@api("glinto.tags.getListUser", optional=("user_id", "only_raw"))
def user_tags(ds, call):
    """The distinct tags of a member's photos (the caller's own without user_id)."""
    nsid = find_user(ds, call).nsid if p_str(call, "user_id") else me(call)
    raw = p_flag(call, "only_raw")
    tags = sorted({t.raw if raw else t.content for p in ds.photos.values()
                   if p.owner == nsid and ds.can_see(p, call.user) for t in p.tags})
    return {"who": {"id": nsid, "tags": {"tag": [{"_content": t} for t in tags]}}}
