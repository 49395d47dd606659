"""Form uploads, buddy icons and resumable range uploads keep the bytes exactly."""
import os
import unittest
import xml.etree.ElementTree as ET

from tests.photoservice.fixture import PhotoService, shared_service
from checksum import content_checksum
import jpeg


def upload_fields(**extra):
    fields = [("title", "Red fox"), ("tags", "fox snow"), ("name", "fox.jpg"), ("is_public", "1"),
              ("is_friend", "0"), ("is_family", "1"), ("async", "0")]
    return [(k, v) for k, v in fields if k not in extra] + list(extra.items())


class FormUpload(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.svc = shared_service()
        cls.alice = cls.svc.user("alice")
        cls.photo = jpeg.encode(333, 222, seed="fox", comment="original")

    def upload(self, data, where="upload", user="alice", **extra):
        user = self.svc.user(user) if user else None
        r = self.svc.request("POST", where, upload_fields(**extra), form="multipart",
                             files=[("photo", "fox.jpg", data)],
                             sign=(self.svc.consumer(), user) if user else None)
        return r, ET.fromstring(r.body)

    def info(self, photo_id):
        return next(p for p in self.svc.uploads()["photos"] if p["id"] == photo_id)

    def test_upload_stores_bytes_and_fields(self):
        data = self.photo + os.urandom(3000)   # bytes after the image still count
        r, rsp = self.upload(data)
        self.assertEqual((r.status, rsp.get("stat")), (200, "ok"), r.text)
        photo_id = rsp.findtext("photoid")
        self.assertEqual(self.svc.upload_bytes(photo_id), data)
        info = self.info(photo_id)
        self.assertEqual((info["owner"], info["title"], info["tags"], info["is_public"], info["is_family"],
                          info["width"], info["height"], info["auto_upload"]),
                         (self.alice["nsid"], "Red fox", "fox snow", 1, 1, 333, 222, 0))

    def test_async_upload_gives_a_ticket(self):
        r, rsp = self.upload(self.photo, **{"async": "1"})
        ticket = rsp.findtext("ticketid")
        self.assertTrue(ticket, r.text)
        status, reply = self.svc.call("glinto.photos.upload.checkTickets", user="alice", tickets=ticket + ",nope")
        first, second = reply["uploader"]["ticket"]
        self.assertEqual((first["id"], first["complete"]), (ticket, 1))
        self.assertEqual(self.svc.upload_bytes(first["photoid"]), self.photo)
        self.assertEqual(second.get("invalid"), 1)

    def test_duplicates_are_recognised_by_content_checksum(self):
        original = jpeg.encode(120, 90, seed="dup")
        retagged = jpeg.encode(120, 90, seed="dup", comment="edited metadata")
        self.assertNotEqual(original, retagged)
        _, rsp = self.upload(original, user="bob")
        first = rsp.findtext("photoid")
        _, rsp = self.upload(retagged, user="bob", should_dedup="1")
        self.assertEqual((rsp.findtext("photoid"), rsp.find("photoid").get("duplicate")), (first, "1"))
        # Another user's copy is not a duplicate of bob's.
        _, rsp = self.upload(retagged, user="alice", should_dedup="1")
        self.assertNotEqual(rsp.findtext("photoid"), first)

        bob = self.svc.user("bob")
        status, reply = self.svc.call("glinto.photos.upload.checkDuplicate", user="bob", user_id=bob["nsid"],
                                      photo_hashes=content_checksum(retagged))
        entry = reply["photo_hashes"]["photo_hash"][0]
        self.assertEqual((entry["is_dup"], entry["photo_id"]), (1, first))

    def test_automatic_upload_host(self):
        _, rsp = self.upload(self.photo, where="auto_upload", auto_upload="1", date_posted="1700001234")
        info = self.info(rsp.findtext("photoid"))
        self.assertEqual((info["auto_upload"], info["date_posted"]), (1, 1700001234))

    def test_refused_uploads(self):
        cases = [
            ("unsigned", dict(user=None), 401, "99"),
            ("empty file", dict(data=b""), 400, "4"),
        ]
        for name, kw, status, code in cases:
            with self.subTest(name):
                r, rsp = self.upload(kw.pop("data", self.photo), **kw)
                self.assertEqual((r.status, rsp.get("stat"), rsp.find("err").get("code")), (status, "fail", code))
        r = self.svc.request("POST", "upload", upload_fields(), form="multipart",
                             sign=(self.svc.consumer(), self.alice))
        self.assertEqual(ET.fromstring(r.body).find("err").get("code"), "2")

    def test_buddy_icon(self):
        icon = jpeg.encode(48, 48, seed="icon")
        # The client appends "/buddyicon" to an endpoint ending in "/".
        r = self.svc.request("POST", self.svc.url("upload") + "/buddyicon", form="multipart",
                             files=[("photo", "icon.jpg", icon)], sign=(self.svc.consumer(), self.alice))
        self.assertEqual(ET.fromstring(r.body).get("stat"), "ok", r.text)
        self.assertEqual(self.svc.control("buddyicon/" + self.alice["nsid"]), icon)


class ResumableUpload(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.svc = shared_service()
        cls.alice = cls.svc.user("alice")
        cls.sign = (cls.svc.consumer(), cls.alice)

    def start(self):
        r = self.svc.request("POST", self.svc.url("resumable_upload") + "/start", form="multipart", sign=self.sign,
                             params=[("user_id", self.alice["nsid"]), ("name", "clip.jpg"), ("title", "Clip"),
                                     ("is_public", "0"), ("is_friend", "1"), ("is_family", "0"),
                                     ("format", "json"), ("nojsoncallback", "1")])
        upload = r.json()["upload"]
        self.assertEqual(r.headers["X-Upload-Id"], upload["id"])
        return upload

    def send(self, upload, piece, first, total, chunked=False, **params):
        headers = {"Content-Range": "%d-%d/%d" % (first, first + len(piece) - 1, total),
                   "Content-Type": "binary/octet-stream"}
        body = [piece[:7], piece[7:]] if chunked else piece
        return self.svc.request("POST", upload["url"], [("id", upload["id"])] + list(params.items()),
                                body=body, headers=headers, sign=self.sign, chunked=chunked)

    def test_ranges_in_any_order_assemble_exactly(self):
        data = jpeg.encode(300, 200, seed="resumable") + os.urandom(10000)
        total = len(data)
        upload = self.start()
        ranges = [(4000, 9000), (0, 4000), (9000, total)]
        replies = []
        for i, (a, b) in enumerate(ranges):
            replies.append(self.send(upload, data[a:b], a, total, chunked=(i == 1)))
        first, second, last = (r.json()["upload"] for r in replies)
        self.assertEqual((first["complete"], first["received"]), (0, 5000))
        self.assertEqual((second["complete"], second["received"]), (0, 9000))
        self.assertEqual(replies[1].headers["Range"], "bytes=0-8999")
        self.assertEqual(last["complete"], 1)
        self.assertEqual(self.svc.upload_bytes(last["photoid"]), data)
        # A range sent again after its reply was lost is answered again.
        again = self.send(upload, data[9000:], 9000, total).json()["upload"]
        self.assertEqual(again["photoid"], last["photoid"])

    def test_bad_ranges_are_refused(self):
        upload = self.start()
        cases = [
            ("length differs from the range", {"Content-Range": "0-9/100"}, b"x" * 5, 400),
            ("end beyond the total", {"Content-Range": "95-104/100"}, b"x" * 10, 400),
            ("no range", {}, b"x" * 10, 400),
        ]
        for name, headers, body, status in cases:
            with self.subTest(name):
                r = self.svc.request("POST", upload["url"], [("id", upload["id"])], body=body,
                                     headers=headers, sign=self.sign)
                self.assertEqual((r.status, r.json()["stat"]), (status, "fail"))
        r = self.send({"id": "unknown", "url": upload["url"]}, b"abc", 0, 3)
        self.assertEqual(r.status, 404)
        r = self.svc.request("POST", upload["url"], [("id", upload["id"])], body=b"abc",
                             headers={"Content-Range": "0-2/3"}, sign=(self.svc.consumer(), self.svc.user("bob")))
        self.assertEqual(r.status, 403)


class Determinism(unittest.TestCase):
    def test_same_seed_same_replies(self):
        data = jpeg.encode(64, 48, seed="same")
        seen = []
        for seed in (5, 5, 6):
            with PhotoService(seed=seed, tls=False) as svc:
                r = svc.request("POST", "upload", upload_fields(), form="multipart",
                                files=[("photo", "a.jpg", data)], sign=(svc.consumer(), svc.user()))
                info = svc.uploads()["photos"][0]
                seen.append((r.body, info["secret"], info["date_upload"]))
        self.assertEqual(seen[0], seen[1])
        self.assertNotEqual(seen[0][1], seen[2][1])


if __name__ == "__main__":
    unittest.main()
