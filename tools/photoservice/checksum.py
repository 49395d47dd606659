"""The content checksum by which the client recognises a photo the service
already has: MD5 of the whole file, except for a JPEG, where only the
entropy-coded data after the first start-of-scan header counts, so that
edited metadata does not change it."""
import hashlib


def content_checksum(data):
    """Lower-case MD5 hex, or None where the client finds no checksum."""
    if len(data) < 2:
        return None
    if data[:2] != b"\xff\xd8":
        return hashlib.md5(data).hexdigest()
    i, n = 2, len(data)
    while True:
        if i + 2 > n or data[i] != 0xFF:
            return None
        marker = data[i + 1]
        i += 2
        if marker in (0xD8, 0xD9):
            return None
        if 0xD0 <= marker <= 0xD7 or marker == 0x01:
            continue
        if i + 2 > n:
            return None
        length = (data[i] << 8) | data[i + 1]
        if length < 2 or i + length > n:
            return None
        i += length
        if marker == 0xDA:
            break
    end = data.find(b"\xff\xd9", i)
    if end < 0:
        return None
    return hashlib.md5(data[i:end]).hexdigest()
