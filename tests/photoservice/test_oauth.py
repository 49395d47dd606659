"""Signature checks of the REST endpoint, against base strings written out by hand."""
import base64
import hashlib
import hmac
import time
import unittest

from tests.photoservice.fixture import shared_service
import oauth


def hand_signature(base, key):
    return base64.b64encode(hmac.new(key.encode(), base.encode(), hashlib.sha1).digest()).decode()


class HandComputedSignatures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.svc = shared_service()
        cls.app = cls.svc.consumer()
        cls.alice = cls.svc.user("alice")

    def test_user_signed_get_with_space_and_bare_parameter(self):
        ts = str(int(time.time()))
        port = self.svc.info["https_port"]
        url = "https://127.0.0.1:%d/services/rest/" % port
        # Written out by hand: sorted names, the bare "flag" without "=", the space
        # of "red fox" encoded twice, the URL's ":" and "/" encoded once.
        base = ("GET&https%3A%2F%2F127.0.0.1%3A" + str(port) + "%2Fservices%2Frest%2F&"
                "flag%26format%3Djson%26method%3Dglinto.photos.upload.checkTickets%26nojsoncallback%3D1"
                "%26oauth_consumer_key%3D" + self.app["key"] + "%26oauth_nonce%3D0123456789abcdef"
                "%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D" + ts +
                "%26oauth_token%3D" + self.alice["token"] + "%26oauth_version%3D1.0"
                "%26tickets%3Dred%2520fox")
        key = self.app["secret"] + "&" + self.alice["token_secret"]
        sig = hand_signature(base, key)
        query = ("tickets=red%20fox&flag&method=glinto.photos.upload.checkTickets&format=json&nojsoncallback=1"
                 "&oauth_signature_method=HMAC-SHA1&oauth_version=1.0&oauth_nonce=0123456789abcdef"
                 "&oauth_timestamp=" + ts + "&oauth_consumer_key=" + self.app["key"] +
                 "&oauth_token=" + self.alice["token"] + "&oauth_signature=" + oauth.encode(sig))
        pairs = oauth.parse_pairs(query)
        self.assertEqual(oauth.base_string("GET", url, pairs), base)

        mark = self.svc.mark()
        r = self.svc.request("GET", "/services/rest/?" + query)
        self.assertEqual(r.status, 200, r.text)
        self.assertEqual(r.json()["stat"], "ok")
        entry = self.svc.requests(since=mark)[-1]
        self.assertEqual(entry["user"], self.alice["nsid"])
        self.assertIn(["flag", None], entry["params"])

    def test_application_signed_post_body_with_empty_and_reserved_values(self):
        ts = str(int(time.time()))
        port = self.svc.info["https_port"]
        base = ("POST&https%3A%2F%2F127.0.0.1%3A" + str(port) + "%2Fservices%2Frest%2F&"
                "empty%3D%26format%3Djson%26method%3Dglinto.photos.upload.checkTickets%26nojsoncallback%3D1"
                "%26oauth_consumer_key%3D" + self.app["key"] + "%26oauth_nonce%3Dfedcba9876543210"
                "%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D" + ts + "%26oauth_version%3D1.0"
                "%26tickets%3Da%252Bb%252Fc%253Dd%2526%25C3%25A9~")
        sig = hand_signature(base, self.app["secret"] + "&")
        body = ("empty=&format=json&method=glinto.photos.upload.checkTickets&nojsoncallback=1"
                "&oauth_consumer_key=" + self.app["key"] + "&oauth_nonce=fedcba9876543210"
                "&oauth_signature_method=HMAC-SHA1&oauth_timestamp=" + ts + "&oauth_version=1.0"
                "&tickets=a%2Bb%2Fc%3Dd%26%C3%A9~&oauth_signature=" + oauth.encode(sig))
        mark = self.svc.mark()
        r = self.svc.request("POST", "/services/rest/", body=body.encode(),
                             content_type="application/x-www-form-urlencoded")
        self.assertEqual(r.json()["stat"], "ok", r.text)
        self.assertEqual(r.json()["uploader"]["ticket"][0]["id"], "a+b/c=d&\u00e9~")
        entry = self.svc.requests(since=mark)[-1]
        self.assertEqual((entry["consumer"], entry["user"]), (self.app["key"], None))


class Refusals(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.svc = shared_service()
        cls.app = cls.svc.consumer()
        cls.alice = cls.svc.user("alice")

    def signed(self, consumer_key=None, consumer_secret=None, token=None, token_secret=None,
               timestamp=None, nonce=None):
        pairs = [("tickets", "1"), ("method", "glinto.photos.upload.checkTickets"),
                 ("format", "json"), ("nojsoncallback", "1")]
        return oauth.sign("GET", self.svc.url("rest"), pairs,
                          consumer_key or self.app["key"], consumer_secret or self.app["secret"],
                          token or self.alice["token"],
                          self.alice["token_secret"] if token_secret is None else token_secret,
                          nonce=nonce, timestamp=timestamp)

    def send(self, pairs):
        r = self.svc.request("GET", "/services/rest/?" + oauth.format_pairs(pairs))
        return r.status, r.json(), r.headers.get("WWW-Authenticate", "")

    def test_refused_signatures(self):
        tampered = [("tickets", "2") if k == "tickets" else (k, v) for k, v in self.signed()]
        no_signature = self.signed()[:-1]
        cases = [
            ("tampered parameter", tampered, 96, "signature_invalid"),
            ("unknown consumer key", self.signed(consumer_key="0" * 32), 100, "consumer_key_unknown"),
            ("unknown token", self.signed(token="72157600000000009-0000000000000000"), 98, "token_rejected"),
            ("key without the token secret", self.signed(token_secret=""), 96, "signature_invalid"),
            ("wrong consumer secret", self.signed(consumer_secret="x" * 16), 96, "signature_invalid"),
            ("stale timestamp", self.signed(timestamp=int(time.time()) - 3600), 96, "timestamp_refused"),
            ("timestamp from the future", self.signed(timestamp=int(time.time()) + 3600), 96, "timestamp_refused"),
            ("no signature", no_signature, 97, "parameter_absent"),
        ]
        for name, pairs, code, problem in cases:
            with self.subTest(name):
                status, reply, www = self.send(pairs)
                self.assertEqual((status, reply["stat"], reply["code"]), (401, "fail", code), reply)
                self.assertIn(problem, www)

    def test_reused_nonce_is_refused(self):
        first = self.signed()
        self.assertEqual(self.send(first)[1]["stat"], "ok")
        status, reply, www = self.send(first)
        self.assertEqual((status, reply["code"]), (401, 96))
        self.assertIn("nonce_used", www)
        # The same nonce with a fresh signature is still a replay.
        nonce = dict(first)["oauth_nonce"]
        self.assertEqual(self.send(self.signed(nonce=nonce))[0], 401)

    def test_calls_without_credentials_are_anonymous(self):
        mark = self.svc.mark()
        status, reply = self.svc.call("glinto.photos.upload.checkTickets", anonymous=True, tickets="1")
        self.assertEqual((status, reply["stat"]), (200, "ok"))
        entry = self.svc.requests(since=mark)[-1]
        self.assertEqual((entry["consumer"], entry["user"]), (None, None))


if __name__ == "__main__":
    unittest.main()
