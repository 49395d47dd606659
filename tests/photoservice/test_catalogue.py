"""The method catalogue answers every method with the members the client's parsers
read, pages lists as asked, and fails like the service."""
import json
import unittest

from tools.photoservice.catalogue import ALICE, BOB, CAROL, HANDLERS, Dataset
from tools.photoservice.registry import ApiError, Call

METHODS = """
glinto.photos.search glinto.people.getPhotos glinto.people.getPublicPhotos glinto.people.getProfilePhotos
glinto.photos.getContactsPhotos glinto.favorites.getList glinto.interestingness.getList
glinto.groups.pools.getPhotos glinto.photosets.getPhotos glinto.activity.getBatchPhotos
glinto.photos.getInfo glinto.photos.setMeta glinto.photos.setPerms glinto.photos.setSafetyLevel
glinto.photos.geo.setLocation glinto.photos.geo.correctLocation glinto.photos.geo.removeLocation
glinto.photos.delete glinto.moderation.flagPhoto glinto.photos.addTags glinto.photos.removeTag
glinto.photos.addView glinto.photos.getAllContexts glinto.photos.getExif glinto.tags.getListPhoto
glinto.tags.getListUser glinto.video.getStreamInfo
glinto.people.getInfo glinto.people.search glinto.urls.lookupUser glinto.photos.people.getList
glinto.people.getGroups glinto.people.getPublicGroups glinto.contacts.getList glinto.contacts.getPublicList
glinto.contacts.getReverseList glinto.contacts.add glinto.contacts.edit glinto.contacts.remove
glinto.contacts.block glinto.contacts.unblock glinto.contacts.import.progress glinto.contacts.import.email
glinto.contacts.import.facebook glinto.contacts.import.twitter glinto.groups.search glinto.groups.getInfo
glinto.urls.lookupGroup glinto.groups.members.getList glinto.groups.recommendations glinto.groups.pools.add
glinto.groups.pools.remove glinto.groups.join glinto.groups.joinRequest glinto.groups.leave
glinto.groups.invite.photo.invite glinto.groups.invite.photo.accept glinto.groups.invite.photo.decline
glinto.photosets.create glinto.photosets.delete glinto.photosets.getList glinto.photosets.getInfo
glinto.photosets.search glinto.photosets.addPhoto glinto.photosets.removePhotos
glinto.photosets.setPrimaryPhoto glinto.galleries.getInfo glinto.galleries.getList
glinto.galleries.getListForPhoto glinto.photos.getFavorites glinto.favorites.add glinto.favorites.remove
glinto.photos.comments.getList glinto.photos.comments.addComment
glinto.sharing.canShare glinto.sharing.post glinto.sharing.connect glinto.sharing.getServices
glinto.sharing.setToken glinto.sharing.createGuestpass glinto.guestpass.getInfo glinto.urls.shortenFor
glinto.push.android.register glinto.push.android.unregister glinto.prefs.setGeoPerms glinto.prefs.setPrivacy
glinto.prefs.setSafeSearch glinto.prefs.setSafetyLevel glinto.prefs.getGeoPerms glinto.prefs.getPrivacy
glinto.prefs.getSafetyLevel glinto.prefs.getSafeSearch glinto.profile.setProfile
glinto.coverphoto.setAccountCover glinto.geocode.getSuggestions glinto.people.getFlagsForBuckets
glinto.reflection.getMethods glinto.reflection.getMethodInfo
glinto.activity.getContactsPhotos glinto.activity.recentByType
""".split()

DEFAULT_EXTRAS = ("icon_urls_deep,icon_urls,media,url_m,url_l,url_t,original_format,secret_h,secret_k,"
                  "description,date_upload,isfavorite,visibility,can_share,can_download,safety_level,"
                  "video_duration,title_at_mention,content_type,geo,sharing")
INFO_EXTRAS = ("icon_urls_deep,icon_urls,media,url_m,url_l,url_t,original_format,secret_h,secret_k,"
               "description,date_upload,isfavorite,visibility,can_share,can_download,safety_level,"
               "video_duration,title_at_mention,can_favorite,count_faves,foursquare,sizes,sharing")
NOTIFY_EXTRAS = ("owner_name,icon_server,media,url_s,count_views,date_upload,count_faves,count_comments,"
                 "isfavorite,sizes,description,needs_interstitial,ispro,usage,safety_level")


def call(ds, name, user=ALICE, **params):
    return HANDLERS[name](ds, Call(name, {k: str(v) for k, v in params.items()}, user))


def member(obj, path):
    for key in path.split("."):
        obj = obj[int(key)] if isinstance(obj, list) else obj[key]
    return obj


# (method, params, members). A member written "=path" must be a JSON number: the client
# reads those with its numbers-only getter (digit strings would be lost).
SHAPES = [
    ("glinto.photos.search", {"text": "", "extras": DEFAULT_EXTRAS, "user_id": ALICE},
     ["photos.page", "photos.pages", "photos.perpage", "photos.total", "photos.photo.0.id",
      "photos.photo.0.secret", "photos.photo.0.server", "photos.photo.0.farm", "photos.photo.0.owner",
      "photos.photo.0.title", "photos.photo.0.ownername", "photos.photo.0.iconurls.default",
      "photos.photo.0.description._content", "photos.photo.0.dateupload", "photos.photo.0.media",
      "photos.photo.0.visibility.ispublic", "photos.photo.0.originalsecret", "photos.photo.0.url_t",
      "photos.photo.0.width_t", "photos.photo.0.sharing", "photos.photo.0.safety_level"]),
    ("glinto.photos.getInfo", {"photo_id": "5001", "extras": INFO_EXTRAS},
     ["photo.id", "photo.dateuploaded", "photo.owner.nsid", "photo.owner.username",
      "photo.owner.iconurls.small", "photo.title._content", "photo.description._content",
      "photo.visibility.isfriend", "photo.dates.posted", "photo.dates.taken", "photo.dates.lastupdate",
      "photo.permissions.permcomment", "photo.editability.cancomment", "photo.publiceditability.canaddmeta",
      "photo.usage.canprint", "photo.comments._content", "photo.people.haspeople", "photo.tags.tag.0.raw",
      "=photo.location.latitude", "=photo.location.longitude", "photo.location.place_id",
      "photo.location.woeid", "photo.location.locality._content", "photo.venues.venue.id",
      "photo.sizes.size.0.label", "photo.sizes.size.0.width", "photo.originalformat", "photo.secret_h",
      "photo.can_favorite", "photo.count_faves", "photo.sharing", "photo.media"]),
    ("glinto.photos.getInfo", {"photo_id": "5008", "extras": INFO_EXTRAS},
     ["photo.video.duration", "photo.video.width", "photo.video_duration"]),
    ("glinto.photos.search", {"text": "", "extras": DEFAULT_EXTRAS, "user_id": ALICE, "safe_search": 3},
     ["photos.photo.0.id"]),
    ("glinto.people.getInfo", {"user_id": BOB},
     ["person.nsid", "person.username._content", "person.realname._content", "person.location._content",
      "person.timezone.offset", "person.photos.firstdate._content", "person.photos.count._content",
      "person.photos.views._content", "person.profile_website.url", "person.iconurls.retina",
      "person.contacts", "person.reverse_contacts", "person.photosets_count", "person.contact"]),
    ("glinto.people.search", {"username": "car"}, ["people.total", "people.person.0.nsid"]),
    ("glinto.urls.lookupUser", {"url": "https://www.glinto.test/photos/carol/"},
     ["user.id", "user.username._content"]),
    ("glinto.photos.people.getList", {"photo_id": "5001"}, ["people.total", "people.person.0.nsid"]),
    ("glinto.contacts.getList", {"fields": "x"},
     ["contacts.total", "contacts.per_page", "contacts.contact.0.nsid", "contacts.contact.0.username",
      "contacts.contact.0.friend", "contacts.contact.0.public_photo_count", "=contacts.contact.0.iconfarm"]),
    ("glinto.groups.members.getList", {"group_id": "20000001@N02", "extras": "relationship"},
     ["members.perpage", "members.member.0.nsid", "members.member.0.membertype"]),
    ("glinto.contacts.import.email", {"emails": "bob@example.com", "names": "Bob"},
     ["import.remaining", "import.members.person.0.nsid"]),
    ("glinto.people.getGroups", {"user_id": ALICE, "extras": "icon_urls,throttle,restrictions"},
     ["groups.group.0.nsid", "groups.group.0.name", "=groups.group.0.iconfarm", "=groups.group.0.members",
      "=groups.group.0.pool_count", "=groups.group.0.is_member", "groups.group.0.throttle.mode",
      "=groups.group.0.restrictions.videos_ok", "=groups.group.0.eighteenplus"]),
    ("glinto.groups.getInfo", {"group_id": "20000001@N02"},
     ["group.id", "group.name._content", "group.description._content", "group.rules._content",
      "group.members._content", "group.pool_count._content", "group.topic_count._content",
      "group.privacy._content", "group.roles.admin", "=group.throttle.remaining",
      "=group.restrictions.photos_ok", "=group.is_member", "group.coverphoto_url.s"]),
    ("glinto.urls.lookupGroup", {"url": "https://www.glinto.test/groups/20000003@N02/"},
     ["group.id", "group.groupname._content"]),
    ("glinto.groups.recommendations", {"extras": "pool_recent"},
     ["groups.group.0.id", "groups.group.0.photos.photo.0.id"]),
    ("glinto.photos.getAllContexts", {"photo_id": "5001"},
     ["set.0.id", "set.0.title", "set.0.count_photo", "pool.0.id", "pool.0.title", "=pool.0.members"]),
    ("glinto.photosets.getList", {"user_id": ALICE},
     ["photosets.total", "photosets.photoset.0.id", "photosets.photoset.0.primary",
      "photosets.photoset.0.secret", "photosets.photoset.0.server", "photosets.photoset.0.farm",
      "photosets.photoset.0.photos", "photosets.photoset.0.title._content",
      "=photosets.photoset.0.date_create", "photosets.photoset.0.owner", "photosets.photoset.2.auto_upload"]),
    ("glinto.photosets.getInfo", {"photoset_id": "72157000000000004"},
     ["photoset.id", "photoset.count_photos", "photoset.count_videos", "photoset.date_update",
      "photoset.username", "photoset.description._content"]),
    ("glinto.photosets.getPhotos", {"photoset_id": "72157000000000001", "extras": DEFAULT_EXTRAS},
     ["photoset.owner", "photoset.ownername", "photoset.perpage", "photoset.total", "photoset.photo.0.id"]),
    ("glinto.galleries.getList", {"user_id": BOB},
     ["galleries.total", "galleries.gallery.0.id", "galleries.gallery.0.owner", "galleries.gallery.0.username",
      "galleries.gallery.0.count_photos", "galleries.gallery.0.date_create", "=galleries.gallery.0.iconfarm",
      "=galleries.gallery.0.primary_photo_farm", "galleries.gallery.0.title._content"]),
    ("glinto.galleries.getInfo", {"gallery_id": "10000003-72157700000000002"},
     ["gallery.id", "gallery.primary_photo_secret", "gallery.description._content"]),
    ("glinto.photos.comments.getList", {"photo_id": "5003"},
     ["comments.total", "comments.comment.0.id", "comments.comment.0._content", "comments.comment.0.author",
      "comments.comment.0.authorname", "comments.comment.0.datecreate", "comments.comment.0.permalink",
      "=comments.comment.0.iconfarm", "comments.comment.0.iconurls.large"]),
    ("glinto.photos.getFavorites", {"photo_id": "5001"},
     ["photo.id", "photo.total", "photo.person.0.nsid", "photo.person.0.favedate"]),
    ("glinto.favorites.getList", {"user_id": BOB, "extras": DEFAULT_EXTRAS}, ["photos.photo.0.date_faved"]),
    ("glinto.tags.getListPhoto", {"photo_id": "5001"},
     ["photo.tags.tag.0.id", "photo.tags.tag.0.author", "photo.tags.tag.0.raw", "photo.tags.tag.0._content",
      "photo.tags.tag.0.machine_tag"]),
    ("glinto.tags.getListUser", {"only_raw": 1}, ["who.id", "who.tags.tag.0._content"]),
    ("glinto.photos.getExif", {"photo_id": "5001"},
     ["photo.camera", "photo.exif.0.tagspace", "=photo.exif.0.tagspaceid", "photo.exif.0.label",
      "photo.exif.0.raw._content"]),
    ("glinto.activity.getContactsPhotos", {"extras": DEFAULT_EXTRAS},
     ["photos.total", "photos.photo.0.owner", "photos.photo.0.batchid", "photos.photo.0.time",
      "photos.photo.0.count", "photos.photo.0.photos.0.id", "photos.photo.0.photos.0.dateupload",
      "photos.photo.0.photos.0.count_faves", "photos.photo.0.photos.0.people_who_faved",
      "photos.photo.0.photos.0.comments"]),
    ("glinto.people.getProfilePhotos", {"user_id": BOB, "public_only": 1, "extras": DEFAULT_EXTRAS},
     ["photos.photo.0.batchid", "photos.photo.0.photos.0.id"]),
    ("glinto.activity.getBatchPhotos", {"batch_id": "10000002-1", "extras": DEFAULT_EXTRAS},
     ["photos.photo.0.id"]),
    ("glinto.activity.recentByType", {"extras": NOTIFY_EXTRAS, "per_object": 2},
     ["items.total", "items.item.0.type", "items.item.0.id", "items.item.0.activity.event.0.type",
      "items.item.0.activity.event.0.user", "items.item.0.activity.event.0.username",
      "items.item.0.activity.event.0.dateadded", "items.item.0.sizes", "items.item.0.usage.canshare"]),
    ("glinto.prefs.getGeoPerms", {}, ["person.nsid", "=person.geoperms", "=person.importgeoexif"]),
    ("glinto.prefs.getPrivacy", {}, ["=person.privacy"]),
    ("glinto.prefs.getSafetyLevel", {}, ["=person.safety_level"]),
    ("glinto.prefs.getSafeSearch", {}, ["=person.safe_search"]),
    ("glinto.sharing.getServices", {},
     ["services.service.0.id", "services.service.0.service_type_id", "services.service.0.title",
      "services.service.0.can_share"]),
    ("glinto.sharing.canShare", {"photo_id": "5009"},
     ["services.service.0.guestpass_required", "services.service.0.available_guestpasses.guestpass.0._content"]),
    ("glinto.sharing.connect", {"service_type_id": 2, "callback_url": "app://done"}, ["url"]),
    ("glinto.sharing.createGuestpass", {"photo": "5012"}, ["guestpass.url", "guestpass.code"]),
    ("glinto.urls.shortenFor", {"type": "photo", "id": "5001"}, ["url._content"]),
    ("glinto.geocode.getSuggestions", {"lat": "38.72", "lon": "-9.14", "limit": 5, "venues": 1},
     ["woe.woeid", "=woe.centroid.latitude", "suggestions.locality.0.name", "suggestions.locality.0.country",
      "suggestions.neighbourhood.0.woeid", "venues.venue.0.woe_id", "venues.venue.0.postal_code",
      "=venues.venue.0.latitude"]),
    ("glinto.people.getFlagsForBuckets", {"experiments": "android_ads"},
     ["person.ispro", "experiments.android_ads.flags.android_ads_show_ad"]),
    ("glinto.video.getStreamInfo", {"photo_id": "5008", "secret": lambda ds: ds.photos["5008"].secret},
     ["streams.stream.0.type", "streams.stream.0._content"]),
    ("glinto.reflection.getMethods", {}, ["methods.method.0._content"]),
    ("glinto.reflection.getMethodInfo", {"method_name": "glinto.photos.addTags"},
     ["method.name", "=method.needslogin", "=method.requiredperms", "method.description._content",
      "arguments.argument.1.name", "arguments.argument.1.optional", "errors.error.0.code",
      "errors.error.0.message"]),
]

# (method, list path, params): lists whose pages are checked against the whole list.
PAGED = [
    ("glinto.photos.search", "photos.photo", {"text": "", "safe_search": 3}),
    ("glinto.people.getPhotos", "photos.photo", {"user_id": ALICE, "safe_search": 3}),
    ("glinto.interestingness.getList", "photos.photo", {}),
    ("glinto.contacts.getReverseList", "contacts.contact", {"user_id": ALICE}),
    ("glinto.groups.members.getList", "members.member", {"group_id": "20000001@N02"}),
    ("glinto.photosets.getList", "photosets.photoset", {"user_id": ALICE}),
    ("glinto.photosets.getPhotos", "photoset.photo", {"photoset_id": "72157000000000006"}),
    ("glinto.photos.comments.getList", "comments.comment", {"photo_id": "5003"}),
    ("glinto.activity.recentByType", "items.item", {}),
]

# (method, params, caller, code)
ERRORS = [
    ("glinto.photos.getInfo", {}, ALICE, 1),
    ("glinto.photos.getInfo", {"photo_id": "999"}, ALICE, 1),
    ("glinto.photos.getInfo", {"photo_id": "5009"}, CAROL, 1),          # friends only, Carol is family
    ("glinto.photos.getInfo", {"photo_id": "5012"}, None, 1),           # private
    ("glinto.photos.getInfo", {"photo_id": "5001", "secret": "wrong"}, BOB, 2),
    ("glinto.people.getInfo", {"user_id": "99999999@N01"}, ALICE, 1),
    ("glinto.groups.getInfo", {"group_id": "nope"}, ALICE, 1),
    ("glinto.photosets.getInfo", {"photoset_id": "1"}, ALICE, 1),
    ("glinto.galleries.getInfo", {"gallery_id": "1"}, ALICE, 1),
    ("glinto.photos.setMeta", {"photo_id": "5013", "title": "mine now"}, ALICE, 1),   # Bob's photo
    ("glinto.photos.delete", {"photo_ids": "5001,5013"}, ALICE, 1),
    ("glinto.photos.comments.addComment", {"photo_id": "5001"}, BOB, 1),
    ("glinto.photos.comments.addComment", {"photo_id": "5001", "comment_text": "  "}, BOB, 8),
    ("glinto.photos.comments.addComment", {"photo_id": "5001", "comment_text": "hi"}, None, 99),
    ("glinto.favorites.add", {"photo_id": "5001"}, ALICE, 2),           # own photo
    ("glinto.favorites.getList", {}, None, 99),
    ("glinto.contacts.getList", {}, None, 99),
    ("glinto.prefs.getPrivacy", {}, None, 99),
    ("glinto.activity.recentByType", {}, None, 99),
    ("glinto.prefs.setPrivacy", {"privacy": 9}, ALICE, 2),
    ("glinto.prefs.setSafeSearch", {}, ALICE, 1),
    ("glinto.photos.geo.setLocation", {"photo_id": "5001", "lat": "95", "lon": "0"}, ALICE, 3),
    ("glinto.photos.geo.setLocation", {"photo_id": "5001", "lat": "5", "lon": "x"}, ALICE, 4),
    ("glinto.photosets.addPhoto", {"photoset_id": "72157000000000001", "photo_ids": "5001"}, ALICE, 3),
    ("glinto.photosets.addPhoto", {"photoset_id": "72157000000000004", "photo_ids": "5001"}, ALICE, 1),
    ("glinto.photosets.setPrimaryPhoto", {"photoset_id": "72157000000000001", "photo_id": "5005"}, ALICE, 3),
    ("glinto.groups.join", {"group_id": "20000004@N02"}, ALICE, 5),     # rules not accepted
    ("glinto.groups.join", {"group_id": "20000002@N02"}, BOB, 2),       # invitation only
    ("glinto.groups.join", {"group_id": "20000001@N02", "accept_rules": 1}, ALICE, 3),
    ("glinto.groups.pools.add", {"group_id": "20000003@N02", "photo_id": "5001"}, ALICE, 1),  # not a member
    ("glinto.groups.pools.add", {"group_id": "20000001@N02", "photo_id": "5008"}, ALICE, 8),  # no videos
    ("glinto.contacts.add", {"user_id": ALICE}, ALICE, 2),
    ("glinto.contacts.edit", {"user_id": "10000005@N01"}, ALICE, 2),
    ("glinto.video.getStreamInfo", {"photo_id": "5008", "secret": "x"}, ALICE, 1),
    ("glinto.urls.shortenFor", {"type": "planet", "id": "5001"}, ALICE, 2),
    ("glinto.sharing.post", {"service_type_id": 2, "photo_id": "5001"}, ALICE, 3),   # not connected
    ("glinto.reflection.getMethodInfo", {"method_name": "glinto.nope"}, ALICE, 1),
]


class Replies(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.ds = Dataset(11)

    def test_every_catalogue_method_has_a_handler(self):
        self.assertEqual(len(METHODS), len(set(METHODS)))
        self.assertEqual([m for m in METHODS if m not in HANDLERS], [])

    def test_replies_have_the_members_the_parsers_read(self):
        for name, params, paths in SHAPES:
            params = {k: v(self.ds) if callable(v) else v for k, v in params.items()}
            reply = call(self.ds, name, **params)
            json.dumps(reply)       # replies must be plain JSON
            for path in paths:
                with self.subTest(method=name, member=path):
                    value = member(reply, path.lstrip("="))
                    if path.startswith("="):
                        self.assertTrue(isinstance(value, (int, float)) and not isinstance(value, bool), value)

    def test_pages_partition_the_whole_list(self):
        def ids(reply, path):
            return [json.dumps(item, sort_keys=True) for item in member(reply, path)]
        for name, path, params in PAGED:
            with self.subTest(method=name):
                everything = ids(call(self.ds, name, per_page=500, **params), path)
                self.assertGreater(len(everything), 2)
                pages, page = [], 1
                while True:
                    reply = call(self.ds, name, page=page, per_page=2, **params)
                    counters = member(reply, path.rsplit(".", 1)[0])
                    self.assertEqual(int(counters["total"]), len(everything))
                    self.assertEqual(int(counters["page"]), page)
                    chunk = ids(reply, path) if path.rsplit(".", 1)[1] in counters else []
                    if not chunk:
                        break
                    self.assertLessEqual(len(chunk), 2)
                    pages += chunk
                    page += 1
                self.assertEqual(pages, everything)
                self.assertEqual(page - 1, int(counters["pages"]))

    def test_failures_carry_the_service_codes(self):
        for name, params, user, code in ERRORS:
            with self.subTest(method=name, params=params, user=user):
                ds = Dataset(11)
                with self.assertRaises(ApiError) as caught:
                    call(ds, name, user=user, **params)
                self.assertEqual(caught.exception.code, code, caught.exception.message)
                self.assertTrue(caught.exception.message)

    def test_the_seed_alone_fixes_the_replies(self):
        probes = [("glinto.photos.search", {"text": "", "extras": DEFAULT_EXTRAS, "safe_search": 3}),
                  ("glinto.photos.getInfo", {"photo_id": "5019", "extras": INFO_EXTRAS}),
                  ("glinto.activity.recentByType", {"extras": NOTIFY_EXTRAS})]
        a, b, other = Dataset(5), Dataset(5), Dataset(6)
        for name, params in probes:
            self.assertEqual(json.dumps(call(a, name, **params)), json.dumps(call(b, name, **params)))
        self.assertEqual(a.photos.keys(), other.photos.keys())
        self.assertNotEqual(a.photos["5001"].secret, other.photos["5001"].secret)


if __name__ == "__main__":
    unittest.main()
