"""The caller's preferences, profile, cover photo and push registrations."""
from .api import api, fail, own_photo, p_flag, p_int, p_str


def prefs_reply(ds, call, **values):
    return {"person": dict({"nsid": call.user}, **values)}


def pref_getter(name, key):
    @api(name, login="read")
    def getter(ds, call):
        return prefs_reply(ds, call, **{key: ds.prefs[call.user][key]})
    getter.__doc__ = "The caller's %s preference." % key.replace("_", " ")
    return getter


pref_getter("glinto.prefs.getPrivacy", "privacy")
pref_getter("glinto.prefs.getSafetyLevel", "safety_level")
pref_getter("glinto.prefs.getSafeSearch", "safe_search")


@api("glinto.prefs.getGeoPerms", login="read")
def get_geo_perms(ds, call):
    """Who may see where the caller's photos were taken, and whether EXIF places are used."""
    p = ds.prefs[call.user]
    return prefs_reply(ds, call, geoperms=p["geoperms"], importgeoexif=p["importgeoexif"])


def pref_setter(name, key, hi):
    @api(name, required=(key,), login="write")
    def setter(ds, call):
        ds.prefs[call.user][key] = p_int(call, key, None, 1, hi, code=2)
        return {}
    setter.__doc__ = "Set the caller's %s preference (1 to %d)." % (key.replace("_", " "), hi)
    return setter


pref_setter("glinto.prefs.setPrivacy", "privacy", 5)
pref_setter("glinto.prefs.setSafetyLevel", "safety_level", 3)
pref_setter("glinto.prefs.setSafeSearch", "safe_search", 3)


@api("glinto.prefs.setGeoPerms", required=("geoperms",), optional=("importexif",), login="write")
def set_geo_perms(ds, call):
    """Set the caller's geo privacy (1 to 6) and whether EXIF places are imported."""
    ds.prefs[call.user]["geoperms"] = p_int(call, "geoperms", None, 1, 6, code=2)
    if "importexif" in call.params:
        ds.prefs[call.user]["importgeoexif"] = p_flag(call, "importexif")
    return {}


@api("glinto.profile.setProfile", optional=("description", "website_name", "website_url"), login="write")
def set_profile(ds, call):
    """Change the caller's profile texts."""
    url = p_str(call, "website_url")
    if url is not None and not url.startswith(("http://", "https://")):
        raise fail(2, "Invalid website_url")
    u = ds.users[call.user]
    for key in ("description", "website_name", "website_url"):
        if key in call.params:
            setattr(u, key, call.params[key])
    return {}


@api("glinto.coverphoto.setAccountCover", required=("photo_id",), optional=("x", "y", "w", "h"),
     login="write")
def set_account_cover(ds, call):
    """Make a crop of one of the caller's photos the profile cover."""
    p = own_photo(ds, call, call.params["photo_id"])
    x, y = p_int(call, "x", 0, code=2), p_int(call, "y", 0, code=2)
    w, h = p_int(call, "w", p.width, code=2), p_int(call, "h", p.height, code=2)
    if x < 0 or y < 0 or w < 1 or h < 1 or x + w > p.width or y + h > p.height:
        raise fail(2, "Invalid crop")
    ds.users[call.user].cover = (p.id, x, y, w, h)
    return {}


@api("glinto.push.android.register", required=("consumeruri", "version"), login="write")
def push_register(ds, call):
    """Send notifications of the caller to a device."""
    ds.push[call.user][call.params["consumeruri"]] = call.params["version"]
    return {}


@api("glinto.push.android.unregister", required=("consumeruri",), login="write")
def push_unregister(ds, call):
    """Stop sending notifications to a device; an unknown device is already stopped."""
    ds.push[call.user].pop(call.params["consumeruri"], None)
    return {}
