"""What a method changes is what later methods report, and uploads kept by the
service core join the catalogue's lists."""
import unittest

from tools.photoservice import state
from tools.photoservice.catalogue import ALICE, BOB, CAROL, DAVE, ERIN, HANDLERS, Dataset, get_dataset, \
    photo_for_image
from tools.photoservice.registry import ApiError, Call


def call(ds, name, user=ALICE, **params):
    return HANDLERS[name](ds, Call(name, {k: str(v) for k, v in params.items()}, user))


def ids(rows, key="id"):
    return [r[key] for r in rows]


def code_of(ds, name, user=ALICE, **params):
    try:
        call(ds, name, user, **params)
    except ApiError as e:
        return e.code
    return 0


SET1 = "72157000000000001"      # Alice's "Stockholm Winter": 5001 to 5004, primary 5002
STREET = "20000001@N02"         # Alice is a member; no videos; throttle 5 a day

# (what, changes as (method, params, caller), probe (method, params, caller), test of the probe's reply)
CHANGES = [
    ("a comment added is listed",
     [("glinto.photos.comments.addComment", {"photo_id": "5001", "comment_text": "Lovely"}, BOB)],
     ("glinto.photos.comments.getList", {"photo_id": "5001"}, None),
     lambda r: (r["comments"]["comment"][-1]["_content"], r["comments"]["comment"][-1]["author"])
     == ("Lovely", BOB)),
    ("the owner is notified of the comment",
     [("glinto.photos.comments.addComment", {"photo_id": "5001", "comment_text": "Lovely"}, BOB)],
     ("glinto.activity.recentByType", {}, ALICE),
     lambda r: r["items"]["item"][0]["id"] == "5001"
     and r["items"]["item"][0]["activity"]["event"][0]["_content"] == "Lovely"),
    ("a deleted photo leaves the owner's photos",
     [("glinto.photos.delete", {"photo_ids": "5002"}, ALICE)],
     ("glinto.people.getPhotos", {"user_id": ALICE, "per_page": 500}, ALICE),
     lambda r: "5002" not in ids(r["photos"]["photo"]) and int(r["photos"]["total"]) == 11),
    ("a deleted primary hands the cover on",
     [("glinto.photos.delete", {"photo_ids": "5002"}, ALICE)],
     ("glinto.photosets.getInfo", {"photoset_id": SET1}, ALICE),
     lambda r: r["photoset"]["primary"] == "5001" and r["photoset"]["count_photos"] == 3),
    ("a deleted photo leaves its group pools",
     [("glinto.photos.delete", {"photo_ids": "5002"}, ALICE)],
     ("glinto.groups.getInfo", {"group_id": "20000002@N02"}, ALICE),
     lambda r: r["group"]["pool_count"]["_content"] == "2"),
    ("added tags are listed once each",
     [("glinto.photos.addTags", {"photo_id": "5013", "tags": 'Harbour "old town" harbour'}, ALICE)],
     ("glinto.tags.getListPhoto", {"photo_id": "5013"}, None),
     lambda r: [t["raw"] for t in r["photo"]["tags"]["tag"] if t["author"] == ALICE] == ["Harbour", "old town"]),
    ("a removed tag is gone",
     [("glinto.photos.removeTag", {"tag_id": "10000001-5001-1"}, ALICE)],
     ("glinto.tags.getListPhoto", {"photo_id": "5001"}, ALICE),
     lambda r: "10000001-5001-1" not in ids(r["photo"]["tags"]["tag"])),
    ("a new favorite is listed first",
     [("glinto.favorites.add", {"photo_id": "5023"}, ALICE)],
     ("glinto.favorites.getList", {}, ALICE),
     lambda r: r["photos"]["photo"][0]["id"] == "5023"),
    ("a new favorite names its member",
     [("glinto.favorites.add", {"photo_id": "5023"}, ALICE)],
     ("glinto.photos.getFavorites", {"photo_id": "5023"}, None),
     lambda r: r["photo"]["person"][0]["nsid"] == ALICE),
    ("a removed favorite is gone",
     [("glinto.favorites.add", {"photo_id": "5023"}, ALICE),
      ("glinto.favorites.remove", {"photo_id": "5023"}, ALICE)],
     ("glinto.favorites.getList", {}, ALICE),
     lambda r: "5023" not in ids(r["photos"]["photo"])),
    ("photos added to a set follow its own",
     [("glinto.photosets.addPhoto", {"photoset_id": SET1, "photo_ids": "5006,5005"}, ALICE),
      ("glinto.photosets.setPrimaryPhoto", {"photoset_id": SET1, "photo_id": "5005"}, ALICE)],
     ("glinto.photosets.getPhotos", {"photoset_id": SET1}, ALICE),
     lambda r: ids(r["photoset"]["photo"]) == ["5001", "5002", "5003", "5004", "5006", "5005"]
     and r["photoset"]["primary"] == "5005"),
    ("a set emptied of its photos is gone",
     [("glinto.photosets.removePhotos", {"photoset_id": SET1, "photo_ids": "5001,5002,5003,5004"}, ALICE)],
     ("glinto.photosets.getList", {}, ALICE),
     lambda r: SET1 not in ids(r["photosets"]["photoset"])),
    ("a created set is listed with its primary",
     [("glinto.photosets.create", {"title": "Snow", "primary_photo_id": "5007"}, ALICE)],
     ("glinto.photosets.search", {"text": "snow", "user_id": ALICE}, None),
     lambda r: r["photosets"]["photoset"][0]["primary"] == "5007"),
    ("a new contact is listed with its marks",
     [("glinto.contacts.add", {"user_id": ERIN, "friend": 1, "family": 0}, ALICE)],
     ("glinto.contacts.getList", {"filter": "friends"}, ALICE),
     lambda r: sorted(ids(r["contacts"]["contact"], "nsid")) == [BOB, ERIN]),
    ("a block removes the contact both ways",
     [("glinto.contacts.block", {"user_id": BOB}, ALICE)],
     ("glinto.contacts.getPublicList", {"user_id": BOB}, None),
     lambda r: ids(r["contacts"]["contact"], "nsid") == [CAROL]),
    ("a member who joins is listed",
     [("glinto.groups.join", {"group_id": "20000005@N02"}, ALICE)],
     ("glinto.groups.members.getList", {"group_id": "20000005@N02"}, ERIN),
     lambda r: ids(r["members"]["member"], "nsid") == [ERIN, ALICE]),
    ("a batch pool add reports each refused photo and adds the rest",
     [],
     ("glinto.groups.pools.add", {"group_id": STREET, "photo_ids": "5002,5008,5001,5013"}, ALICE),
     lambda r: [(c["_content"], c["photo_ids"]) for c in r["codes"]["code"]]
     == [("2", ["5013"]), ("3", ["5001"]), ("8", ["5008"])]),
    ("an accepted invitation puts the photo in the pool",
     [("glinto.groups.invite.photo.accept", {"group_id": STREET, "photo_id": "5005", "user_id": CAROL}, ALICE)],
     ("glinto.groups.pools.getPhotos", {"group_id": STREET}, None),
     lambda r: r["photos"]["photo"][0]["id"] == "5005"),
    ("a join request reaches the group's admin",
     [("glinto.groups.joinRequest", {"group_id": "20000002@N02", "message": "Let me in", "accept_rules": 1}, BOB)],
     ("glinto.activity.recentByType", {}, ALICE),
     lambda r: any(i["type"] == "group" and i["activity"]["event"][0]["_content"] == "Let me in"
                   for i in r["items"]["item"])),
    ("preferences keep what was set",
     [("glinto.prefs.setGeoPerms", {"geoperms": 4, "importexif": 0}, ALICE)],
     ("glinto.prefs.getGeoPerms", {}, ALICE),
     lambda r: (r["person"]["geoperms"], r["person"]["importgeoexif"]) == (4, 0)),
    ("a photo made private is hidden from strangers",
     [("glinto.photos.setPerms", {"photo_ids": "5001", "is_public": 0, "is_friend": 0, "is_family": 0}, ALICE)],
     ("glinto.photos.search", {"text": "", "per_page": 500}, None),
     lambda r: "5001" not in ids(r["photos"]["photo"])),
    ("a placed photo is found near its place",
     [("glinto.photos.geo.setLocation", {"photo_id": "5003", "lat": "38.71", "lon": "-9.13"}, ALICE)],
     ("glinto.photos.search", {"lat": "38.71", "lon": "-9.13", "radius": 2, "user_id": ALICE}, None),
     lambda r: ids(r["photos"]["photo"]) == ["5003"]),
    ("a removed location is gone",
     [("glinto.photos.geo.removeLocation", {"photo_id": "5001"}, ALICE)],
     ("glinto.photos.getInfo", {"photo_id": "5001"}, ALICE),
     lambda r: "location" not in r["photo"]),
    ("new meta is the photo's",
     [("glinto.photos.setMeta", {"photo_id": "5001", "title": "Ice", "description": ""}, ALICE)],
     ("glinto.photos.getInfo", {"photo_id": "5001"}, None),
     lambda r: (r["photo"]["title"]["_content"], r["photo"]["description"]["_content"]) == ("Ice", "")),
    ("an asynchronous import is finished by its progress",
     [("glinto.contacts.import.email", {"emails": "bob@example.com", "names": "Bob", "async": 1}, ALICE)],
     ("glinto.contacts.import.progress", {"service": "email"}, ALICE),
     lambda r: ids(r["import"]["members"]["person"], "nsid") == [BOB]),
    ("a service connected by token is listed and takes posts",
     [("glinto.sharing.setToken", {"service_type_id": 2, "token": "t0k3n"}, ALICE),
      ("glinto.sharing.post", {"service_type_id": 2, "photo_id": "5001", "message": "look"}, ALICE)],
     ("glinto.sharing.getServices", {}, ALICE),
     lambda r: [s["id"] != "" for s in r["services"]["service"]] == [True, True, True, False]),
]


class Changes(unittest.TestCase):
    def test_changes_show_in_later_replies(self):
        for what, steps, (name, params, user), holds in CHANGES:
            with self.subTest(what):
                ds = Dataset(21)
                for step, step_params, caller in steps:
                    call(ds, step, caller, **step_params)
                reply = call(ds, name, user, **params)
                self.assertTrue(holds(reply), reply)

    def test_a_deleted_photo_is_not_found_anywhere(self):
        ds = Dataset(21)
        call(ds, "glinto.photos.delete", photo_ids="5001,5002")
        for name, params in [("glinto.photos.getInfo", {"photo_id": "5001"}),
                             ("glinto.photos.comments.getList", {"photo_id": "5001"}),
                             ("glinto.favorites.add", {"photo_id": "5002"}),
                             ("glinto.photos.delete", {"photo_ids": "5002"})]:
            self.assertEqual(code_of(ds, name, BOB if "favorites" in name else ALICE, **params), 1, name)
        self.assertIsNone(ds.photo_for_image("5001"))

    def test_guest_passes_open_what_they_name(self):
        ds = Dataset(21)
        gp = call(ds, "glinto.sharing.createGuestpass", photo="5012")["guestpass"]
        self.assertEqual(code_of(ds, "glinto.photos.getInfo", DAVE, photo_id="5012"), 1)
        seen = call(ds, "glinto.photos.getInfo", DAVE, photo_id="5012", gp_owner=ALICE, gp_code=gp["code"])
        self.assertEqual(seen["photo"]["id"], "5012")
        self.assertEqual(code_of(ds, "glinto.photos.getInfo", DAVE, photo_id="5011", gp_owner=ALICE,
                                 gp_code=gp["code"]), 0)     # public anyway
        self.assertEqual(code_of(ds, "glinto.photos.getInfo", DAVE, photo_id="5010", gp_owner=ALICE,
                                 gp_code=gp["code"]), 1)     # family only, not in the pass
        info = call(ds, "glinto.guestpass.getInfo", None, gp_code=gp["code"], gp_owner=ALICE)["guestpass"]
        self.assertEqual((info["photo_id"], info["owner"]["nsid"]), ("5012", ALICE))
        family = call(ds, "glinto.sharing.createGuestpass", set="72157000000000002", is_family=1)["guestpass"]
        for code, expected in [(None, ["5005"]), (family["code"], ["5005", "5010"]), (gp["code"], ["5005"])]:
            extra = {"gp_owner": ALICE, "gp_code": code} if code else {}
            shown = call(ds, "glinto.photosets.getPhotos", DAVE, photoset_id="72157000000000002", **extra)
            self.assertEqual(ids(shown["photoset"]["photo"]), expected)

    def test_permissions_decide_who_may_comment_and_tag(self):
        ds = Dataset(21)
        call(ds, "glinto.photos.setPerms", photo_ids="5001", is_public=1, is_friend=0, is_family=0,
             perm_comment=1, perm_addmeta=0)
        self.assertEqual(code_of(ds, "glinto.photos.comments.addComment", BOB, photo_id="5001",
                                 comment_text="friend"), 0)
        self.assertEqual(code_of(ds, "glinto.photos.comments.addComment", DAVE, photo_id="5001",
                                 comment_text="contact only"), 99)
        self.assertEqual(code_of(ds, "glinto.photos.addTags", BOB, photo_id="5001", tags="nope"), 99)
        self.assertEqual(code_of(ds, "glinto.photos.removeTag", BOB, tag_id="10000001-5001-1"), 99)


class CoreUploads(unittest.TestCase):
    """The catalogue under the service core's own state module."""

    def setUp(self):
        state.init(31, {"users": [], "images": {"default_width": 1600, "default_height": 1200}})
        self.addCleanup(state.reset)

    def test_uploads_join_their_owners_lists(self):
        up = state.add_photo(ALICE, b"\xff\xd8bytes", title="Fox", tags='fox "snow day"', is_public=1)
        photos = HANDLERS["glinto.people.getPhotos"](state, Call("glinto.people.getPhotos", {"user_id": ALICE}))
        self.assertEqual(photos["photos"]["photo"][0]["id"], up.id)
        tags = HANDLERS["glinto.tags.getListPhoto"](state, Call("glinto.tags.getListPhoto", {"photo_id": up.id}))
        self.assertEqual([t["raw"] for t in tags["photo"]["tags"]["tag"]], ["fox", "snow day"])
        HANDLERS["glinto.photos.delete"](state, Call("glinto.photos.delete", {"photo_ids": up.id}, ALICE))
        with self.assertRaises(ApiError):       # an upload deleted stays deleted
            HANDLERS["glinto.photos.getInfo"](state, Call("glinto.photos.getInfo", {"photo_id": up.id}, ALICE))

    def test_images_of_seeded_photos_and_reset(self):
        seeded = get_dataset(31).photos["5001"]
        self.assertEqual(state.lookup_photo("5001")["secret"], seeded.secret)
        self.assertEqual(photo_for_image("5001", get_dataset(31)),
                         (seeded.secret, seeded.originalsecret, seeded.originalformat, "photo"))
        HANDLERS["glinto.photos.delete"](state, Call("glinto.photos.delete", {"photo_ids": "5001"}, ALICE))
        self.assertIsNone(state.lookup_photo("5001"))
        state.reset()
        self.assertEqual(state.lookup_photo("5001")["secret"], seeded.secret)


if __name__ == "__main__":
    unittest.main()
