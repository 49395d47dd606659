"""Comments on photos."""
from .api import api, fail, paged, visible_photo
from .dataset import Comment
from .render import comment_json


@api("glinto.photos.comments.getList", required=("photo_id",),
     optional=("gp_owner", "gp_code", "expand_bbml", "page", "per_page", "extras"))
def get_list(ds, call):
    """The comments of a photo, oldest first."""
    p = visible_photo(ds, call)
    chunk, info = paged(sorted(ds.comments[p.id], key=lambda c: (c.date, c.id)), call)
    out = dict(info, photo_id=p.id)
    if chunk:       # the service leaves "comment" out when there is none
        out["comment"] = [comment_json(ds, c) for c in chunk]
    return {"comments": out}


@api("glinto.photos.comments.addComment", required=("photo_id", "comment_text"),
     optional=("gp_owner", "gp_code"), login="write")
def add_comment(ds, call):
    """Comment on a photo, where its comment permission lets the caller."""
    p = visible_photo(ds, call)
    if not ds.relation_allows(p.owner, call.user, p.permcomment):
        raise fail(99, "Insufficient permissions")
    text = call.params["comment_text"].strip()
    if not text:
        raise fail(8, "Blank comment")
    c = Comment("%s-%s-%d" % (p.owner.split("@")[0], p.id, ds.next_seq()), p.id, call.user, text, ds.now())
    ds.comments[p.id].append(c)
    return {"comment": comment_json(ds, c)}
