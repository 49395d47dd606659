"""Faults a test asks for reach the client as the failures they name."""
import http.client
import socket
import unittest
import xml.etree.ElementTree as ET

from tests.photoservice.fixture import shared_service
import jpeg
import oauth

CALL = [("method", "glinto.photos.upload.checkTickets"), ("tickets", "1"), ("format", "json"),
        ("nojsoncallback", "1")]


class Faults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.svc = shared_service()

    def fetch(self, fault=None, timeout=10):
        """An anonymous REST call over plain HTTP: (status, body) or the exception raised,
        and whether the headers had arrived."""
        conn = http.client.HTTPConnection("127.0.0.1", self.svc.info["http_port"], timeout=timeout)
        pairs = CALL + ([("_fault", fault)] if fault else [])
        headers_seen = False
        try:
            conn.request("GET", "/services/rest/?" + oauth.format_pairs(pairs))
            resp = conn.getresponse()
            headers_seen = True
            return (resp.status, resp.read()), headers_seen
        except (OSError, http.client.HTTPException) as e:
            return e, headers_seen
        finally:
            conn.close()

    def test_inline_faults(self):
        cases = [
            ("status:503", None, lambda r: r[0] == 503 and b'"code": 105' in r[1], True),
            ("reset", ConnectionResetError, None, False),
            ("close", http.client.RemoteDisconnected, None, False),
            ("truncate:10", http.client.IncompleteRead, lambda e: len(e.partial) == 10, True),
            ("stall:3000:5", socket.timeout, None, True),
            ("delay:3000", socket.timeout, None, False),
        ]
        for fault, error, check, headers_expected in cases:
            with self.subTest(fault):
                mark = self.svc.mark()
                result, headers_seen = self.fetch(fault, timeout=0.5 if "000" in fault else 10)
                if error is None:
                    self.assertIsInstance(result, tuple)
                else:
                    self.assertIsInstance(result, error)
                if check:
                    self.assertTrue(check(result), result)
                self.assertEqual(headers_seen, headers_expected)
                self.assertEqual(self.svc.requests(since=mark)[-1]["fault"], fault.split(":")[0])
        self.assertEqual(self.fetch()[0][0], 200)

    def test_armed_fault_hits_the_next_matching_request_only(self):
        self.svc.arm_fault("status", status=500, path="/services/rest/",
                           api_method="glinto.photos.upload.checkTickets", count=1)
        self.assertEqual(self.svc.request("GET", "/1/2/3_4.jpg").status, 404)     # another path
        self.assertEqual(self.fetch()[0][0], 500)
        self.assertEqual(self.fetch()[0][0], 200)
        self.assertEqual(self.svc.control("faults")["faults"], [])

    def test_armed_fault_may_match_a_header(self):
        self.svc.arm_fault("status", status=503, path="/services/rest/", header="X-Range: 4096-", count=1)
        def status(**headers):
            return self.svc.request("GET", "rest", CALL, headers=headers).status
        self.assertEqual(status(**{"X-Range": "0-4095/9000"}), 200)
        self.assertEqual(status(), 200)  # no such header
        self.assertEqual(status(**{"X-Range": "4096-8191/9000"}), 503)
        self.assertEqual(self.svc.control("faults")["faults"], [])

    def test_failed_upload_stores_nothing(self):
        before = len(self.svc.uploads()["photos"])
        self.svc.arm_fault("status", status=503, path="/services/upload/")
        r = self.svc.request("POST", "upload", [("title", "lost")], form="multipart",
                             files=[("photo", "a.jpg", jpeg.encode(16, 16))],
                             sign=(self.svc.consumer(), self.svc.user()))
        self.assertEqual(r.status, 503)
        self.assertEqual(len(self.svc.uploads()["photos"]), before)

    def test_paused_request_body_arrives_whole(self):
        data = jpeg.encode(640, 480, seed="paused")
        r = self.svc.request("POST", "upload", [("title", "paused")], form="multipart",
                             files=[("photo", "p.jpg", data)], headers={"X-Test-Fault": "stall_upload:100:1000"},
                             sign=(self.svc.consumer(), self.svc.user()))
        photo_id = ET.fromstring(r.body).findtext("photoid")
        self.assertEqual(self.svc.upload_bytes(photo_id), data)


if __name__ == "__main__":
    unittest.main()
