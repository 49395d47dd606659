"""Galleries: curated collections of other members' photos."""
from .api import api, find_user, not_found, paged, visible_photo
from .render import gallery_json


def gallery_list(ds, call, galleries, **members):
    chunk, info = paged(galleries, call)
    return {"galleries": dict(info, per_page=info["perpage"], **members,
                              gallery=[gallery_json(ds, g, call.user) for g in chunk])}


@api("glinto.galleries.getInfo", required=("gallery_id",))
def get_info(ds, call):
    """One gallery."""
    g = ds.galleries.get(call.params["gallery_id"])
    if g is None:
        raise not_found("Gallery")
    return {"gallery": gallery_json(ds, g, call.user)}


@api("glinto.galleries.getList", required=("user_id",), optional=("page", "per_page"))
def get_list(ds, call):
    """A member's galleries, most recently updated first."""
    u = find_user(ds, call)
    galleries = sorted((g for g in ds.galleries.values() if g.owner == u.nsid),
                       key=lambda g: (-g.date_update, g.id))
    return gallery_list(ds, call, galleries, user_id=u.nsid)


@api("glinto.galleries.getListForPhoto", required=("photo_id",), optional=("page", "per_page"))
def list_for_photo(ds, call):
    """The galleries a photo appears in."""
    p = visible_photo(ds, call)
    galleries = sorted((g for g in ds.galleries.values() if p.id in g.photos),
                       key=lambda g: (-g.date_update, g.id))
    return gallery_list(ds, call, galleries, photo_id=p.id)
