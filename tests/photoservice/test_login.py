"""The login chain: partner token, cookie pair, and the token for the cookies."""
import unittest

from tests.photoservice.fixture import shared_service
import oauth


def partner_token(body, src):
    """Reads the reply the way the client does: status line "0", then src=token."""
    head = b"0\r\n" + src.encode() + b"="
    if not body.startswith(head) or len(body) <= len(head):
        return None
    return body[len(head):].split(b"\r", 1)[0].decode()


def cookie_pair(body):
    if not body.startswith(b"0\r\n"):
        return None
    lines = body[3:].split(b"\n")
    return tuple(line[2:line.index(b";")].decode() for line in lines[:2])


class LoginChain(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.svc = shared_service()
        cls.alice = cls.svc.user("alice")
        cls.src = cls.svc.config["source_id"]

    def get_partner_token(self, account, password, tls=True):
        return self.svc.request("GET", "/config/pwtoken_get", tls=tls, params=[
            ("login", account), ("passwd", password), ("src", self.src), ("v", "2")])

    def test_password_to_token(self):
        mark = self.svc.mark()
        r = self.get_partner_token(self.alice["account"], self.alice["password"])
        token = partner_token(r.body, self.src)
        self.assertTrue(token, r.body)
        self.assertTrue(r.body.endswith(b"\r\n"))

        r = self.svc.request("GET", "/config/pwtoken_login", params=[
            ("src", self.src), ("token", token), ("persistent", "1"), ("v", "2")])
        n, t = cookie_pair(r.body)
        self.assertTrue(n and t, r.body)

        r = self.svc.request("GET", "/services/oauth/authorize_cookies",
                             params=[("N", n), ("T", t), ("perms", "delete")], sign=(self.svc.consumer(), None))
        self.assertEqual(r.status, 200, r.text)
        reply = dict(oauth.parse_pairs(r.body))
        self.assertEqual((reply["oauth_token"], reply["oauth_token_secret"], reply["user_nsid"]),
                         (self.alice["token"], self.alice["token_secret"], self.alice["nsid"]))
        # The password never reaches the request log.
        logged = [v for e in self.svc.requests(since=mark) for k, v in e["params"] if k == "passwd"]
        self.assertEqual(logged, ["[redacted]"])

    def test_refusals(self):
        app = self.svc.consumer()
        cases = [
            ("wrong password", self.get_partner_token(self.alice["account"], "nope"), 401, b"1212\r\n"),
            ("unknown account", self.get_partner_token("nobody@example.com", "x"), 401, b"1212\r\n"),
            ("password over plain HTTP", self.get_partner_token(self.alice["account"], self.alice["password"],
                                                                tls=False), 403, b"95\r\n"),
            ("unknown partner token", self.svc.request("GET", "/config/pwtoken_login", params=[
                ("src", self.src), ("token", "AGnope"), ("persistent", "1"), ("v", "2")]), 401, b"1235\r\n"),
            ("unsigned cookie authorisation", self.svc.request(
                "GET", "/services/oauth/authorize_cookies", params=[("N", "a"), ("T", "b"), ("perms", "read")]),
             401, b"oauth_problem=parameter_absent"),
            ("cookies of nobody", self.svc.request(
                "GET", "/services/oauth/authorize_cookies", params=[("N", "a"), ("T", "b"), ("perms", "read")],
                sign=(app, None)), 401, b"oauth_problem=permission_denied"),
        ]
        for name, r, status, start in cases:
            with self.subTest(name):
                self.assertEqual(r.status, status, r.body)
                self.assertTrue(r.body.startswith(start), r.body)
        self.assertIsNone(partner_token(cases[0][1].body, self.src))


if __name__ == "__main__":
    unittest.main()
