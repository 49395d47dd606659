"""The static image host serves valid JPEGs of the requested size."""
import unittest
import xml.etree.ElementTree as ET

from tests.photoservice.fixture import shared_service
from checksum import content_checksum
import jpeg


class StaticImages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.svc = shared_service()
        cls.original = jpeg.encode(1200, 800, seed="landscape")
        r = cls.svc.request("POST", "upload", [("title", "Landscape")], form="multipart",
                            files=[("photo", "landscape.jpg", cls.original)],
                            sign=(cls.svc.consumer(), cls.svc.user()))
        photo_id = ET.fromstring(r.body).findtext("photoid")
        cls.photo = next(p for p in cls.svc.uploads()["photos"] if p["id"] == photo_id)

    def path(self, suffix=None, secret=None, photo_id=None, farm=None, ext="jpg"):
        p = self.photo
        tail = "_" + suffix if suffix else ""
        return "/%s/%s/%s_%s%s.%s" % (farm or p["farm"], p["server"], photo_id or p["id"],
                                      secret or p["secret"], tail, ext)

    def test_sizes(self):
        sizes = [("s", (75, 75)), ("q", (150, 150)), ("t", (100, 67)), ("m", (240, 160)), ("n", (320, 213)),
                 (None, (500, 333)), ("z", (640, 427)), ("c", (800, 533)), ("b", (1024, 683))]
        for suffix, dims in sizes:
            with self.subTest(suffix):
                r = self.svc.request("GET", self.svc.urls["static"] + self.path(suffix)[1:])
                self.assertEqual(r.status, 200)
                self.assertEqual(r.headers["Content-Type"], "image/jpeg")
                self.assertEqual(int(r.headers["Content-Length"]), len(r.body))
                self.assertEqual(jpeg.dimensions(r.body), dims)
                self.assertIsNotNone(content_checksum(r.body))   # a whole JPEG, end marker included
                self.assertEqual(self.svc.request("GET", self.path(suffix)).body, r.body)

        head = self.svc.request("HEAD", self.path("z"))
        self.assertEqual((head.status, head.body), (200, b""))
        self.assertEqual(int(head.headers["Content-Length"]), len(self.svc.request("GET", self.path("z")).body))

    def test_original_is_the_uploaded_file(self):
        r = self.svc.request("GET", self.path("o", secret=self.photo["originalsecret"]))
        self.assertEqual(r.body, self.original)

    def test_unknown_images(self):
        cases = {
            "wrong secret": self.path(secret="0000000000"),
            "unknown photo": self.path(photo_id="1"),
            "wrong farm": self.path(farm=1),
            "unknown suffix": self.path("x"),
            "1600 size without its secret": self.path("h"),
            "original with the photo secret": self.path("o"),
            "wrong extension": self.path(ext="png"),
        }
        for name, path in cases.items():
            with self.subTest(name):
                r = self.svc.request("GET", path)
                self.assertEqual((r.status, int(r.headers["Content-Length"])), (404, len(r.body)))


if __name__ == "__main__":
    unittest.main()
