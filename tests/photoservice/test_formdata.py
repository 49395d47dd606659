"""The multipart/form-data reader both test servers use (tools/pyshared/formdata.py)."""
import unittest

from tests.photoservice.fixture import multipart
import formdata

CT = "multipart/form-data; boundary=XyZ"


def body(*parts, close=True):
    """Parts given as raw bytes between the delimiters."""
    out = b"preamble\r\n"
    for p in parts:
        out += b"--XyZ\r\n" + p + b"\r\n"
    return out + (b"--XyZ--\r\nepilogue" if close else b"")


def field(disposition, value=b"v"):
    return b"Content-Disposition: " + disposition + b"\r\n\r\n" + value


class WellFormedBodies(unittest.TestCase):
    def test_fields_and_files_in_order_strict_or_not(self):
        data, ctype = multipart([("title", "Red fox"), ("tags", ""), ("note", "r\u00e4v")],
                                [("photo", "fox.jpg", b"\xff\xd8\r\n--not-a-boundary\r\n\x00")])
        for strict in (True, False):
            parts = formdata.parse(data, ctype, strict=strict)
            self.assertEqual([(p.name, p.filename, p.content_type) for p in parts],
                             [("title", None, None), ("tags", None, None), ("note", None, None),
                              ("photo", "fox.jpg", "application/octet-stream")])
            self.assertEqual([p.data for p in parts],
                             [b"Red fox", b"", "r\u00e4v".encode(), b"\xff\xd8\r\n--not-a-boundary\r\n\x00"])

    def test_disposition_and_boundary_parameters(self):
        cases = [
            (b'form-data; name="a;b"; filename="x \\"y\\".jpg"', "a;b", 'x "y".jpg'),
            (b"form-data; name=title", "title", None),
            (b'form-data;name="n";  FILENAME = "f"', "n", "f"),
            (b'form-data; filename="only.jpg"; name="photo"', "photo", "only.jpg"),
            (b'form-data; name="bild"; filename="bild-\xc3\xb6.jpg"', "bild", "bild-\u00f6.jpg"),
        ]
        for disposition, name, filename in cases:
            with self.subTest(disposition=disposition):
                [part] = formdata.parse(body(field(disposition)), CT)
                self.assertEqual((part.name, part.filename), (name, filename))
        for ctype in ('multipart/form-data; boundary="XyZ"', "Multipart/Form-Data; charset=utf-8; BOUNDARY=XyZ"):
            self.assertEqual([p.name for p in formdata.parse(body(field(b'form-data; name="a"')), ctype)], ["a"])

    def test_undecodable_header_bytes(self):
        raw = body(field(b'form-data; name="f"; filename="\xff.jpg"'))
        self.assertEqual(formdata.parse(raw, CT)[0].filename.encode("utf-8", "surrogateescape"), b"\xff.jpg")
        self.assertEqual(formdata.parse(raw, CT, strict=False, errors="replace")[0].filename, "\ufffd.jpg")


class MalformedBodies(unittest.TestCase):
    def test_strict_refuses_and_lenient_keeps_what_it_can(self):
        good = field(b'form-data; name="good"')
        cases = [
            # what, body, content type, the strict error, the names a lenient read keeps
            ("no boundary", body(good), "multipart/form-data", "without boundary", None),
            ("no closing delimiter", body(good, good, close=False), CT, "without closing boundary", ["good", "good"]),
            ("a part without its blank line", body(good, b"Content-Disposition: form-data; name=\"x\"", good), CT,
             "malformed multipart part", ["good", "good"]),
            ("a part without a name", body(good, field(b"form-data")), CT, "without a name", ["good", None]),
            ("a part not framed by CRLF", b"--XyZ" + good + b"\r\n--XyZ--\r\n", CT, "malformed multipart part",
             ["good"]),
            ("an empty body", b"", CT, "without closing boundary", []),
        ]
        for what, data, ctype, error, kept in cases:
            with self.subTest(what):
                with self.assertRaisesRegex(formdata.MultipartError, error):
                    formdata.parse(data, ctype)
                if kept is None:
                    with self.assertRaises(formdata.MultipartError):
                        formdata.parse(data, ctype, strict=False)
                else:
                    self.assertEqual([p.name for p in formdata.parse(data, ctype, strict=False)], kept)

    def test_the_service_answers_a_malformed_form_with_400(self):
        from tests.photoservice.fixture import shared_service
        svc = shared_service()
        r = svc.request("POST", "upload", body=body(field(b'form-data; name="title"'), close=False), content_type=CT)
        self.assertEqual(r.status, 400)
        self.assertIn(b"without closing boundary", r.body)


if __name__ == "__main__":
    unittest.main()
