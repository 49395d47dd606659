"""The REST envelope, HTTPS with the test CA, and connection reuse."""
import http.client
import json
import ssl
import unittest

from tests.photoservice.fixture import shared_service
import oauth


class Envelope(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.svc = shared_service()

    def test_envelope(self):
        base = [("method", "glinto.photos.upload.checkTickets"), ("tickets", "1")]
        cases = [
            ("unknown method", [("method", "glinto.no.such"), ("format", "json"), ("nojsoncallback", "1")],
             {"stat": "fail", "code": 112, "message": 'Method "glinto.no.such" not found'}),
            ("no method", [("format", "json"), ("nojsoncallback", "1")],
             {"stat": "fail", "code": 112, "message": 'Method "" not found'}),
            ("format other than json", base + [("format", "rest"), ("nojsoncallback", "1")],
             {"stat": "fail", "code": 111, "message": 'Format "rest" not found'}),
        ]
        for name, pairs, expected in cases:
            with self.subTest(name):
                r = self.svc.request("GET", "rest", pairs)
                self.assertEqual((r.status, r.json()), (200, expected))
        # Without nojsoncallback the JSON comes wrapped in a function call.
        r = self.svc.request("GET", "rest", base + [("format", "json")])
        self.assertTrue(r.text.startswith("jsonGlintoApi({") and r.text.endswith("})"), r.text)
        # The caller's own "format" comes before the built-in one; the last one counts.
        r = self.svc.request("GET", "rest", [("format", "rest")] + base + [("format", "json"), ("nojsoncallback", "1")])
        self.assertEqual(r.json()["stat"], "ok")


class Transport(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.svc = shared_service()

    def test_https_with_the_test_ca(self):
        port = self.svc.info["https_port"]
        for host in ("127.0.0.1", "localhost"):
            with self.subTest(host):
                conn = http.client.HTTPSConnection(host, port, timeout=10, context=self.svc.ssl_context())
                conn.request("GET", "/1/2/3_4.jpg")
                self.assertEqual(conn.getresponse().status, 404)
                conn.close()
        untrusting = http.client.HTTPSConnection("127.0.0.1", port, timeout=10,
                                                 context=ssl.create_default_context())
        with self.assertRaises(ssl.SSLCertVerificationError):
            untrusting.request("GET", "/")
        untrusting.close()

    def test_keep_alive_and_content_length(self):
        mark = self.svc.mark()
        conn = http.client.HTTPSConnection("127.0.0.1", self.svc.info["https_port"], timeout=10,
                                           context=self.svc.ssl_context())
        query = oauth.format_pairs([("method", "glinto.no.such"), ("format", "json"), ("nojsoncallback", "1")])
        for target in ("/services/rest/?" + query, "/no/such/path", "/services/rest/?" + query):
            conn.request("GET", target, headers={"X-Test-Tag": "keep-alive"})
            resp = conn.getresponse()
            body = resp.read()
            self.assertEqual(int(resp.getheader("Content-Length")), len(body))
            self.assertFalse(resp.will_close)
        conn.close()
        logged = self.svc.requests(since=mark, tag="keep-alive")
        self.assertEqual((len(logged), len({e["connection"] for e in logged})), (3, 1))
        self.assertEqual(json.loads(body)["code"], 112)


if __name__ == "__main__":
    unittest.main()
