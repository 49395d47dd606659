"""The seeded dataset behind the local photo service.

Structure (who owns what, visibility, group and set membership, contacts) is
fixed so that tests can name ids; cosmetic values (secrets, servers, titles,
dates, views, coordinates) come from random.Random(seed). Changes made through
the methods are kept in the same objects, under `Dataset.lock`.
"""
import random
import threading
import time
from dataclasses import dataclass, field

BASE_TIME = 1577836800      # 2020-01-01 UTC: the first seeded upload
CLOCK_START = 1609459200    # 2021-01-01 UTC: changes are stamped after every seeded date

# Where the addresses in replies point; the service core may move them to its own host.
BASE_URLS = {"image": "https://live.static.glinto.test/", "www": "https://www.glinto.test/",
             "short": "https://gli.to/", "video": "https://video.glinto.test/"}

ALICE, BOB, CAROL, DAVE, ERIN = ("10000001@N01", "10000002@N01", "10000003@N01",
                                 "10000004@N01", "10000005@N01")

# nsid, user name, real name, city, pro, gender, e-mail, networks the member is found on
USERS = [
    (ALICE, "alice", "Alice Lindqvist", "stockholm", 1, "F", "alice@example.com", ("facebook",)),
    (BOB, "bob", "Bob Okafor", "lagos", 0, "M", "bob@example.com", ("twitter",)),
    (CAROL, "carol", "Carol Martins", "lisbon", 1, "F", "carol@example.com", ("facebook", "twitter")),
    (DAVE, "dave", "Dave Kim", "seoul", 0, "M", "dave@example.com", ()),
    (ERIN, "erin", "Erin Walsh", "dublin", 0, "F", "erin@example.com", ()),
]

CAMERAS = {ALICE: ("Canon", "Canon EOS R5"), BOB: ("Nikon", "Nikon Z 6"),
           CAROL: ("Fujifilm", "Fujifilm X-T4"), DAVE: ("Sony", "Sony ILCE-7M3"),
           ERIN: ("Apple", "Apple iPhone 12")}


@dataclass
class Place:
    key: str
    name: str
    woeid: str
    place_id: str
    region: str
    state_code: str
    country: str
    lat: float
    lon: float
    tz_label: str
    tz_offset: str
    zip: str
    neighbourhoods: list    # (name, woeid, place_id, lat, lon)
    venues: list            # (id, name, address, postal code, lat, lon)


PLACES = {p.key: p for p in [
    Place("stockholm", "Stockholm", "906057", "jVrpaC1ZUbOa2Bxw", "Stockholm", "AB", "Sweden",
          59.329323, 18.068581, "Stockholm", "+01:00", "111 20",
          [("Södermalm", "35849", "Xh0uRmtTV7LYF3bW", 59.314998, 18.071000),
           ("Gamla Stan", "35850", "DnL7hNxSVrvPj0ea", 59.325117, 18.071093)],
          [("4adcda7ef964a520b74721e3", "Fotografiska", "Stadsgårdshamnen 22", "116 45", 59.317756, 18.085485),
           ("4b058707f964a520c9a922e3", "Skansen", "Djurgårdsslätten 49", "115 21", 59.326744, 18.103682)]),
    Place("lagos", "Lagos", "1398823", "Qb2Kc1NUV7Lq0aIe", "Lagos", "LA", "Nigeria",
          6.524379, 3.379206, "Lagos", "+01:00", "101233",
          [("Ikoyi", "1398901", "u9Oy0bZTWr2n1Jqg", 6.452667, 3.435556),
           ("Yaba", "1398902", "pP7wRbNTUr6x3Lte", 6.509300, 3.371900)],
          [("4c1f2e8db4e62d7f4b0a1a2b", "Balogun Market", "Balogun Street", "102273", 6.459800, 3.389200)]),
    Place("lisbon", "Lisbon", "742676", "y5GZWhJTUrO8aFzv", "Lisboa", "LI", "Portugal",
          38.722252, -9.139337, "Lisbon", "+00:00", "1100-148",
          [("Alfama", "742701", "b1Vh4wJTVr7kZ0Qf", 38.711400, -9.130300),
           ("Baixa", "742702", "Rk3mSpFTUrIt2Hgd", 38.711000, -9.137500)],
          [("4b5d3c0af964a520d85429e3", "Elevador de Santa Justa", "Rua do Ouro", "1150-060", 38.712100, -9.139400)]),
    Place("seoul", "Seoul", "1132599", "vgbDqzNTUbI6LDxv", "Seoul", "SE", "South Korea",
          37.566535, 126.977969, "Seoul", "+09:00", "04524",
          [("Hongdae", "1132601", "Hc9WqfVTVr5Yd8Ks", 37.556300, 126.922700),
           ("Itaewon", "1132602", "Mz2PcxRTUr1Ao7Lw", 37.534500, 126.994600)],
          [("4b0588e2f964a52057d422e3", "Gyeongbokgung", "161 Sajik-ro", "03045", 37.579617, 126.977041)]),
    Place("dublin", "Dublin", "560743", "Xo6sT8NTU7hVwJxK", "Leinster", "D", "Ireland",
          53.349805, -6.260310, "Dublin", "+00:00", "D02",
          [("Temple Bar", "560801", "Tb4kZ2QTVr0Nc9Ee", 53.345450, -6.264200),
           ("Ranelagh", "560802", "Rn8yG5WTUr3Mb1Pp", 53.325800, -6.256200)],
          [("4b5fc5d8f964a520f3d029e3", "Trinity College", "College Green", "D02 PN40", 53.343793, -6.254572)]),
]}

SERVICES = [  # type id, title, kind
    (1, "Facebook", "social"), (2, "Twitter", "social"), (3, "Tumblr", "blog"), (4, "Email", "email")]

ADJECTIVES = ["Quiet", "Golden", "Blue", "Winter", "Late", "Early", "Misty", "Bright", "Hidden", "Old"]
NOUNS = ["harbour", "street", "market", "morning", "bridge", "garden", "tram", "rooftop", "alley", "light"]
WORDS = ["street", "portrait", "night", "sunset", "architecture", "food", "travel", "bw",
         "landscape", "people", "water", "city", "snow", "market", "colour"]
SENTENCES = ["Taken on a walk after work.", "The light changed every minute.",
             "Shot handheld, no edits.", "One of my favourite corners of town.",
             "Waiting for the crowd to move on.", "First try with the new lens."]
COMMENTS = ["Lovely light!", "Great composition.", "Where is this?", "Stunning colours.",
            "This made my day.", "So calm.", "Wonderful moment.", "Fav!"]

DIMS = [(4000, 3000), (3000, 4000), (2048, 1536), (1600, 1200), (1024, 768), (800, 600)]


@dataclass
class User:
    nsid: str
    username: str
    realname: str
    city: str
    ispro: int
    gender: str
    email: str
    networks: tuple
    iconserver: str = "0"
    iconfarm: int = 0
    description: str = ""
    website_name: str = ""
    website_url: str = ""
    cover: tuple = None         # (photo id, x, y, w, h)
    date_joined: int = 0

    @property
    def path_alias(self):
        return self.username


@dataclass
class Tag:
    id: str
    author: str
    raw: str
    content: str
    machine: int


@dataclass
class Geo:
    lat: float
    lon: float
    accuracy: int
    city: str
    neighbourhood: int = -1     # index into the city's neighbourhoods, -1 none
    venue: str = None           # venue id


@dataclass
class Photo:
    id: str
    owner: str
    title: str
    description: str
    secret: str
    server: str
    farm: int
    originalsecret: str
    originalformat: str
    secret_h: str
    secret_k: str
    media: str
    width: int
    height: int
    duration: int
    dateupload: int
    datetaken: int
    lastupdate: int
    license: int
    safety_level: int
    ispublic: int
    isfriend: int
    isfamily: int
    views: int
    content_type: int = 0
    hidden: int = 0
    moderation_mode: int = 0
    rotation: int = 0
    takengranularity: int = 0
    permcomment: int = 3
    permaddmeta: int = 2
    tags: list = field(default_factory=list)
    geo: Geo = None
    people: list = field(default_factory=list)
    notes: list = field(default_factory=list)
    exif: list = field(default_factory=list)
    flagged: int = 0


@dataclass
class Comment:
    id: str
    photo_id: str
    author: str
    text: str
    date: int


@dataclass
class Contact:
    friend: int = 0
    family: int = 0
    date: int = 0


@dataclass
class Group:
    id: str
    name: str
    description: str
    rules: str
    privacy: int                # 1 private, 2 invitation only but listed, 3 public
    eighteenplus: int
    iconserver: str
    iconfarm: int
    members: dict               # nsid -> "admin" | "moderator" | "member"
    pool: list                  # [photo id, added by, date]
    throttle_count: int = 0
    throttle_mode: str = "none"
    restrictions: dict = field(default_factory=dict)
    lang: str = "en-us"
    datecreate: int = 0
    requests: dict = field(default_factory=dict)     # nsid -> (message, date)

    @property
    def invitation_only(self):
        return 1 if self.privacy in (1, 2) else 0


@dataclass
class Photoset:
    id: str
    owner: str
    title: str
    description: str
    photos: list
    primary: str
    date_create: int
    date_update: int
    views: int = 0
    comments: int = 0
    auto_upload: int = 0


@dataclass
class Gallery:
    id: str
    owner: str
    title: str
    description: str
    photos: list
    primary: str
    date_create: int
    date_update: int
    views: int = 0
    comments: int = 0


@dataclass
class GuestPass:
    code: str
    owner: str
    photo_id: str = None
    set_id: str = None
    family: int = 0
    friends: int = 0
    private: int = 0


@dataclass
class Invite:
    group_id: str
    photo_id: str
    inviter: str
    date: int


def _num(nsid):
    return nsid.split("@")[0]


def _hex(rng, bits=40):
    return "%0*x" % (bits // 4, rng.getrandbits(bits))


def taken_text(seconds):
    return time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(seconds))


class Dataset:
    """Everything the service knows. All handlers run under `lock`."""

    PHOTO_COUNT = 40
    OWNERS = [(ALICE, 1, 12), (BOB, 13, 22), (CAROL, 23, 31), (DAVE, 32, 37), (ERIN, 38, 40)]

    def __init__(self, seed=0):
        self.seed = seed
        self.lock = threading.RLock()
        self.urls = dict(BASE_URLS)
        self._synced = set()        # ids of uploads already taken in
        self._clock = CLOCK_START
        self._seq = 0
        rng = random.Random(seed)
        self.users = {}
        self.photos = {}            # id -> Photo, in upload order
        self.comments = {}          # photo id -> [Comment]
        self.faves = {}             # photo id -> [(nsid, date)]
        self.contacts = {}          # owner -> {other: Contact}
        self.blocked = {}           # owner -> set of nsids
        self.groups = {}
        self.photosets = {}
        self.galleries = {}
        self.invites = []
        self.guestpasses = {}
        self.prefs = {}
        self.push = {}              # nsid -> {consumer uri: version}
        self.services = {}          # nsid -> {service type id: service id}
        self.imports = {}           # (nsid, service) -> [nsid]
        self.shares = []            # (nsid, service type id, kind, item id)
        self._build(rng)

    # ----- clocks and ids -------------------------------------------------

    def now(self):
        """A logical clock: each change is one second after the previous one."""
        self._clock += 1
        return self._clock

    def next_seq(self):
        self._seq += 1
        return self._seq

    # ----- building -------------------------------------------------------

    def _build(self, rng):
        for nsid, uname, real, city, pro, gender, email, nets in USERS:
            u = User(nsid, uname, real, city, pro, gender, email, nets)
            u.iconserver = str(rng.randint(1000, 9999))
            u.iconfarm = rng.randint(1, 9)
            u.description = "%s based in %s. %s" % (real.split()[0], PLACES[city].name, rng.choice(SENTENCES))
            u.website_name = "%s's site" % real.split()[0]
            u.website_url = "https://%s.example.com/" % uname
            u.date_joined = BASE_TIME - rng.randint(100, 900) * 86400
            self.users[nsid] = u
            self.prefs[nsid] = {"geoperms": 1, "importgeoexif": 1, "privacy": 1,
                                "safety_level": 1, "safe_search": 1}
            self.push[nsid] = {}
            self.contacts[nsid] = {}
            self.blocked[nsid] = set()
        self.prefs[BOB].update(geoperms=3, privacy=2, safe_search=2)
        self.prefs[CAROL].update(geoperms=6, importgeoexif=0, safety_level=2, safe_search=3)
        self.services = {ALICE: {1: "10000001-fb", 3: "10000001-tumblr"}, BOB: {2: "10000002-tw"},
                         CAROL: {}, DAVE: {}, ERIN: {}}

        for owner, rel in [(ALICE, {BOB: (1, 0), CAROL: (0, 1), DAVE: (0, 0)}),
                           (BOB, {ALICE: (1, 0), CAROL: (1, 0)}),
                           (CAROL, {ALICE: (0, 1), DAVE: (0, 0)}),
                           (DAVE, {ALICE: (0, 0), BOB: (0, 0)}),
                           (ERIN, {ALICE: (0, 0)})]:
            for other, (fr, fa) in rel.items():
                self.contacts[owner][other] = Contact(fr, fa, BASE_TIME - rng.randint(1, 90) * 86400)

        for owner, first, last in self.OWNERS:
            for i in range(first, last + 1):
                self._build_photo(rng, i, owner)
        self._build_social(rng)
        self._build_collections(rng)

    def _build_photo(self, rng, i, owner):
        pid = str(5000 + i)
        video = i % 8 == 0
        vis = (0, 0, 0) if i in (12, 22) else (0, 1, 0) if i % 10 == 9 else \
            (0, 0, 1) if i % 10 == 0 else (1, 0, 0)
        w, h = (1920, 1080) if video else DIMS[i % 6]
        up = BASE_TIME + i * 3 * 86400 + rng.randint(0, 86399)
        title = "%s %s" % (rng.choice(ADJECTIVES), rng.choice(NOUNS))
        if i in (2, 14):
            other = BOB if owner == ALICE else CAROL
            title = "%s with @%s" % (title, self.users[other].username)
        p = Photo(
            id=pid, owner=owner, title=title, description=rng.choice(SENTENCES),
            secret=_hex(rng), server=str(rng.randint(1000, 65535)), farm=rng.randint(1, 9),
            originalsecret=_hex(rng), originalformat="mp4" if video else "png" if i % 7 == 0 else "jpg",
            secret_h=None, secret_k=None, media="video" if video else "photo",
            width=w, height=h, duration=rng.randint(5, 90) if video else 0,
            dateupload=up, datetaken=up - rng.randint(0, 10 * 86400), lastupdate=up + rng.randint(60, 86400),
            license=i % 7, safety_level={11: 1, 21: 2, 31: 1}.get(i, 0),
            ispublic=vis[0], isfriend=vis[1], isfamily=vis[2], views=rng.randint(10, 5000))
        long_side = max(w, h)
        if long_side >= 1600 and not video:
            p.secret_h = _hex(rng)
        if long_side >= 2048 and not video:
            p.secret_k = _hex(rng)
        city = PLACES[self.users[owner].city]
        if i % 3 != 0:
            p.geo = Geo(round(city.lat + rng.uniform(-0.02, 0.02), 6),
                        round(city.lon + rng.uniform(-0.02, 0.02), 6), 16, city.key, i % 2)
            if i % 5 == 1:
                p.geo.venue = city.venues[0][0]
        words = rng.sample(WORDS, 2 + i % 2) + [city.key]
        for w_ in words:
            self.add_tag(p, owner, w_)
        if i % 4 == 0:
            self.add_tag(p, owner, "camera:make=%s" % CAMERAS[owner][0].lower())
        if i % 6 == 1:
            p.people.append(next(iter(self.contacts[owner]), owner))
        if i % 9 == 2:
            p.notes.append({"id": str(900000 + i), "author": owner, "x": 10, "y": 20, "w": 50, "h": 40,
                            "_content": rng.choice(COMMENTS)})
        if not video:
            make, model = CAMERAS[owner]
            p.exif = [
                ("IFD0", 0, "Make", "Make", make, None),
                ("IFD0", 0, "Model", "Model", model, None),
                ("ExifIFD", 1, "ExposureTime", "Exposure", "1/%d" % rng.choice([60, 125, 250, 500]),
                 None),
                ("ExifIFD", 1, "FNumber", "Aperture", "%.1f" % rng.choice([1.8, 2.8, 4.0, 5.6, 8.0]), None),
                ("ExifIFD", 1, "ISO", "ISO Speed", str(rng.choice([100, 200, 400, 800, 1600])), None),
                ("ExifIFD", 1, "FocalLength", "Focal Length", "%d.0 mm" % rng.choice([23, 35, 50, 85]), None),
                ("ExifIFD", 1, "DateTimeOriginal", "Date and Time (Original)",
                 time.strftime("%Y:%m:%d %H:%M:%S", time.gmtime(p.datetaken)), None),
            ]
        self.photos[pid] = p
        self.comments[pid] = []
        self.faves[pid] = []

    def add_tag(self, photo, author, raw):
        from .text import clean_tag, is_machine_tag
        tag = Tag("%s-%s-%d" % (_num(author), photo.id, self.next_seq()), author, raw,
                  clean_tag(raw), 1 if is_machine_tag(raw) else 0)
        photo.tags.append(tag)
        return tag

    def _build_social(self, rng):
        for p in self.photos.values():
            i = int(p.id) - 5000
            others = [n for n in self.users if n != p.owner and self.can_see(p, n)]
            if not others:
                continue
            for k in range(i % 4):
                author = others[(i + k) % len(others)]
                self.comments[p.id].append(Comment(
                    "%s-%s-%d" % (_num(p.owner), p.id, self.next_seq()), p.id, author,
                    rng.choice(COMMENTS), p.dateupload + (k + 1) * rng.randint(600, 86400)))
            for k, n in enumerate(others):
                if (i + k) % 3 == 0:
                    self.faves[p.id].append((n, p.dateupload + rng.randint(600, 20 * 86400)))

    def _build_collections(self, rng):
        def ids(*nums):
            return [str(5000 + n) for n in nums]

        def stamp(photo_ids):
            first = min(self.photos[x].dateupload for x in photo_ids)
            return first + 3600, first + rng.randint(2, 60) * 86400

        for n, (owner, title, nums, primary, auto) in enumerate([
                (ALICE, "Stockholm Winter", (1, 2, 3, 4), 2, 0),
                (ALICE, "Family", (5, 10), 5, 0),
                (ALICE, "", (6, 7, 8), 6, 1),
                (BOB, "Lagos Markets", (13, 14, 15, 16), 13, 0),
                (BOB, "Friends only", (19, 17), 19, 0),
                (CAROL, "Lisbon Trams", (23, 24, 25, 26, 27), 25, 0),
                (DAVE, "Seoul Nights", (32, 33, 34, 35), 33, 0)], start=1):
            sid = "721570000000000%02d" % n
            created, updated = stamp(ids(*nums))
            self.photosets[sid] = Photoset(sid, owner, title, rng.choice(SENTENCES) if title else "",
                                           ids(*nums), str(5000 + primary), created, updated,
                                           rng.randint(0, 900), rng.randint(0, 5), auto)
        for n, (owner, title, nums) in enumerate([
                (BOB, "Best of the North", (1, 2, 33, 23)),
                (CAROL, "Faces", (13, 5, 38)),
                (ALICE, "Night moods", (32, 34, 24))], start=1):
            gid = "%s-721577000000000%02d" % (_num(owner), n)
            created, updated = stamp(ids(*nums))
            self.galleries[gid] = Gallery(gid, owner, title, rng.choice(SENTENCES), ids(*nums),
                                          str(5000 + nums[0]), created, updated,
                                          rng.randint(0, 900), rng.randint(0, 5))
        all_ok = dict.fromkeys(["photos_ok", "videos_ok", "images_ok", "screens_ok", "art_ok",
                                "safe_ok", "moderate_ok", "restricted_ok", "has_geo"], 1)
        specs = [
            ("20000001@N02", "Street Photography", "Candid moments from streets everywhere.",
             "No staged shots. One photo per day.", 3, 0,
             {CAROL: "admin", ALICE: "member", BOB: "member"}, (1, 3, 13, 23, 25), 5, "day",
             dict(all_ok, videos_ok=0, restricted_ok=0)),
            ("20000002@N02", "Nordic Landscapes", "Fjords, forests and long winters.",
             "Landscapes of the Nordic countries only.", 2, 0,
             {ALICE: "admin", DAVE: "member"}, (2, 4, 33), 0, "none", dict(all_ok, restricted_ok=0)),
            ("20000003@N02", "Video Bites", "Short clips, under a minute and a half.", "", 3, 0,
             {BOB: "admin", ERIN: "member"}, (16, 24), 10, "week", dict(all_ok)),
            ("20000004@N02", "Film Fans", "Analogue photography, grain and all.", "Film only.", 3, 1,
             {DAVE: "admin", CAROL: "moderator"}, (31, 34), 0, "none", dict(all_ok)),
            ("20000005@N02", "Coffee & Cameras", "Cafés and the cameras that visit them.", "", 3, 0,
             {ERIN: "admin"}, (38,), 0, "none", dict(all_ok, restricted_ok=0)),
        ]
        for gid, name, desc, rules, privacy, adult, members, pool, tcount, tmode, restr in specs:
            g = Group(gid, name, desc, rules, privacy, adult, str(rng.randint(1000, 9999)),
                      rng.randint(1, 9), dict(members), [], tcount, tmode, restr,
                      datecreate=BASE_TIME - rng.randint(100, 2000) * 86400)
            for n in pool:
                pid = str(5000 + n)
                g.pool.append([pid, self.photos[pid].owner, self.photos[pid].dateupload + 7200])
            self.groups[gid] = g
        # Carol, admin of Street Photography, has invited one of Alice's photos.
        self.invites.append(Invite("20000001@N02", "5005", CAROL, self.photos["5005"].dateupload + 86400))

    # ----- lookups and relationships ---------------------------------------

    def ensure_user(self, nsid):
        """A caller the core authenticated but the seed does not know gets a blank member."""
        if nsid not in self.users:
            name = "member%s" % _num(nsid)
            self.users[nsid] = User(nsid, name, "", "stockholm", 0, "", "", (), "0", 0)
            self.prefs[nsid] = {"geoperms": 1, "importgeoexif": 0, "privacy": 1,
                                "safety_level": 1, "safe_search": 1}
            self.push[nsid] = {}
            self.contacts[nsid] = {}
            self.blocked[nsid] = set()
            self.services[nsid] = {}
        return self.users[nsid]

    def contact(self, owner, other):
        """The owner's contact entry for other, or None."""
        return self.contacts.get(owner, {}).get(other)

    def relation_allows(self, owner, viewer, level):
        """Permission levels as the service numbers them: 0 owner only, 1 friends and
        family, 2 contacts, 3 any member."""
        if viewer is None:
            return False
        if viewer == owner:
            return True
        if viewer in self.blocked.get(owner, ()):
            return False
        c = self.contact(owner, viewer)
        if level >= 3:
            return True
        if level == 2:
            return c is not None
        if level == 1:
            return c is not None and bool(c.friend or c.family)
        return False

    def guestpass_grants(self, photo, gp_owner, gp_code):
        gp = self.guestpasses.get(gp_code or "")
        if gp is None or gp.owner != gp_owner or gp.owner != photo.owner:
            return False
        if gp.photo_id == photo.id:
            return True
        s = self.photosets.get(gp.set_id or "")
        if s is None or photo.id not in s.photos:
            return False
        # A set's pass names which of its non-public photos it opens.
        return bool((gp.family and photo.isfamily) or (gp.friends and photo.isfriend)
                    or (gp.private and not (photo.isfriend or photo.isfamily)))

    def can_see(self, photo, viewer, gp_owner=None, gp_code=None):
        if photo.ispublic or viewer == photo.owner:
            return True
        c = self.contact(photo.owner, viewer) if viewer else None
        if c is not None and ((photo.isfriend and c.friend) or (photo.isfamily and c.family)):
            return True
        return bool(gp_code) and self.guestpass_grants(photo, gp_owner, gp_code)

    def photos_by_date(self, photo_ids=None):
        ids = self.photos if photo_ids is None else photo_ids
        return sorted((self.photos[i] for i in ids if i in self.photos),
                      key=lambda p: (-p.dateupload, p.id))

    def photo_for_image(self, photo_id):
        p = self.photos.get(photo_id)
        return None if p is None else (p.secret, p.originalsecret, p.originalformat, p.media)

    def image_fields(self, photo_id):
        """Everything an image request may be checked against."""
        p = self.photos.get(photo_id)
        if p is None:
            return None
        return {"id": p.id, "farm": p.farm, "server": p.server, "secret": p.secret,
                "originalsecret": p.originalsecret, "originalformat": p.originalformat,
                "secret_h": p.secret_h, "secret_k": p.secret_k, "media": p.media,
                "width": p.width, "height": p.height}

    def sync_uploads(self, uploads, default_dims=(2048, 1536)):
        """Take in photos the core received by upload (its Photo records), once each, so
        that they appear in their owner's lists like seeded ones."""
        from .text import split_tags
        for r in uploads:
            if r.id in self._synced:
                continue
            self._synced.add(r.id)
            self.ensure_user(r.owner)
            w, h = (r.width, r.height) if r.width and r.height else default_dims
            p = Photo(id=r.id, owner=r.owner, title=r.title or r.name or "", description=r.description or "",
                      secret=r.secret, server=r.server, farm=r.farm, originalsecret=r.originalsecret,
                      originalformat=r.originalformat, secret_h=None, secret_k=None, media=r.media,
                      width=w, height=h, duration=0, dateupload=r.date_upload,
                      datetaken=r.date_posted or r.date_upload, lastupdate=r.date_upload, license=0,
                      safety_level=max(0, min(2, r.safety_level - 1)) if r.safety_level else 0,
                      ispublic=r.is_public, isfriend=r.is_friend, isfamily=r.is_family, views=0,
                      content_type=r.content_type, hidden=1 if r.hidden == 2 else 0)
            for raw in split_tags(r.tags):
                self.add_tag(p, r.owner, raw)
            self.photos[p.id] = p
            self.comments[p.id] = []
            self.faves[p.id] = []

    # ----- changes shared by several families --------------------------------

    def delete_photo(self, photo_id):
        p = self.photos.pop(photo_id)
        self.comments.pop(photo_id, None)
        self.faves.pop(photo_id, None)
        for sid in list(self.photosets):
            self.remove_from_set(self.photosets[sid], photo_id)
        for g in self.galleries.values():
            if photo_id in g.photos:
                g.photos.remove(photo_id)
                if g.primary == photo_id:
                    g.primary = g.photos[0] if g.photos else None
        for g in self.groups.values():
            g.pool = [e for e in g.pool if e[0] != photo_id]
        self.invites = [i for i in self.invites if i.photo_id != photo_id]
        for u in self.users.values():
            if u.cover and u.cover[0] == photo_id:
                u.cover = None
        return p

    def remove_from_set(self, s, photo_id):
        """A set keeps a primary while it has photos and disappears with its last one."""
        if photo_id not in s.photos:
            return
        s.photos.remove(photo_id)
        s.date_update = self.now()
        if not s.photos:
            del self.photosets[s.id]
        elif s.primary == photo_id:
            s.primary = s.photos[0]


_datasets = {}
_datasets_lock = threading.Lock()
_current = None


def set_base_urls(**urls):
    """Point the addresses of replies elsewhere (image=, www=, short=, video=), for every
    dataset, present and future."""
    BASE_URLS.update(urls)
    with _datasets_lock:
        for ds in _datasets.values():
            ds.urls.update(urls)


def reset_datasets():
    """Forget every change: the next get_dataset builds afresh from the seed."""
    global _current
    with _datasets_lock:
        _datasets.clear()
        _current = None


def get_dataset(seed=0):
    """The shared dataset for a seed, built on first use."""
    global _current
    with _datasets_lock:
        ds = _datasets.get(seed)
        if ds is None:
            ds = _datasets[seed] = Dataset(seed)
        _current = ds
        return ds


def photo_for_image(photo_id, ds=None):
    """(secret, originalsecret, originalformat, media) of a photo, or None when unknown;
    ds defaults to the dataset most recently handed out by get_dataset."""
    ds = ds or _current or get_dataset()
    with ds.lock:
        return ds.photo_for_image(photo_id)
