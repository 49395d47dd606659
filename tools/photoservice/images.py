"""The static image host: /FARM/SERVER/ID_SECRET[_SUFFIX].jpg and the
original /FARM/SERVER/ID_ORIGINALSECRET_o.FORMAT, answered with generated
JPEGs of the size the suffix names (the uploaded bytes for an upload's
original)."""
import re
import threading
from collections import OrderedDict

import jpeg
import state
from httpcore import Response

# Longest side of each size; None is the 500 image without a suffix.
SIZES = {"s": 75, "q": 150, "t": 100, "m": 240, "n": 320, None: 500, "z": 640,
         "c": 800, "b": 1024, "h": 1600, "k": 2048}
SQUARE = ("s", "q")
PATTERN = re.compile(r"^/(\d+)/([^/]+)/([^/_]+)_([^/_.]+)(?:_([a-z]))?\.([A-Za-z0-9]+)$")


class ImageCache:
    def __init__(self, max_bytes):
        self.max_bytes = max_bytes
        self.items = OrderedDict()
        self.size = 0
        self.lock = threading.Lock()

    def get(self, key, make):
        with self.lock:
            if key in self.items:
                self.items.move_to_end(key)
                return self.items[key]
        data = make()
        with self.lock:
            if key not in self.items:
                self.items[key] = data
                self.size += len(data)
                while self.size > self.max_bytes and len(self.items) > 1:
                    _, old = self.items.popitem(last=False)
                    self.size -= len(old)
        return data


def _scaled(width, height, longest):
    big = max(width, height)
    if big <= longest:
        return width, height
    if width >= height:
        return longest, max(1, round(height * longest / width))
    return max(1, round(width * longest / height)), longest


def _not_found():
    return Response(404, "Not Found\n", meta={"image": "missing"})


def handle(app, req, match):
    if req.method not in ("GET", "HEAD"):
        return Response(405, "Method Not Allowed\n", headers=[("Allow", "GET, HEAD")])
    farm, server, photo_id, secret, suffix, ext = match.groups()
    photo = state.lookup_photo(photo_id)
    if photo is None or str(photo.get("farm")) != farm or str(photo.get("server")) != server:
        return _not_found()
    cfg = state.config().get("images", {})
    width = int(photo.get("width") or cfg.get("default_width", 2048))
    height = int(photo.get("height") or cfg.get("default_height", 1536))
    key_secret = {"o": photo.get("originalsecret"), "h": photo.get("secret_h"),
                  "k": photo.get("secret_k")}.get(suffix, photo.get("secret"))
    if suffix == "o":
        if not key_secret or secret != key_secret or ext != (photo.get("originalformat") or "jpg"):
            return _not_found()
        if photo.get("data"):
            return _image(photo["data"], suffix)
        dims = (width, height)
    else:
        if suffix not in SIZES or ext != "jpg" or not key_secret or secret != key_secret:
            return _not_found()
        side = SIZES[suffix]
        dims = (side, side) if suffix in SQUARE else _scaled(width, height, side)
    key = (photo_id, secret, suffix, dims)
    data = app.images.get(key, lambda: jpeg.encode(dims[0], dims[1], seed=(photo_id, secret),
                                                   comment="photo %s size %s" % (photo_id, suffix or "-")))
    return _image(data, suffix)


def _image(data, suffix):
    return Response(200, data, "image/jpeg",
                    headers=[("Cache-Control", "max-age=315360000"), ("Last-Modified", "Tue, 14 Nov 2023 22:13:20 GMT")],
                    meta={"image": suffix or "-"})
