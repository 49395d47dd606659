"""A tiny baseline JPEG encoder for the images the service hands out.

Every 8x8 block is flat (only its DC coefficient is coded), which keeps
encoding cheap in pure Python while the result is an ordinary baseline
YCbCr 4:4:4 JFIF file that any decoder reads. The picture is a mosaic of
colours fixed by a seed, so the same photo and size always give the same bytes.
"""
import hashlib
import struct

# Standard DC table (luminance); the AC table only needs end-of-block, plus a
# second code so that no code is all ones.
_DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
_DC_VALS = list(range(12))
_AC_BITS = [1, 1] + [0] * 14
_AC_VALS = [0x00, 0xF0]


def _codes(bits, vals):
    table, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            table[vals[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return table


_DC = _codes(_DC_BITS, _DC_VALS)
_EOB = _codes(_AC_BITS, _AC_VALS)[0x00]


def _segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def _palette(seed):
    h = hashlib.sha256(repr(seed).encode()).digest()
    return h[0], h[1], h[2], h[3] % 7 + 1, h[4] % 5 + 1


def encode(width, height, seed=0, comment=None, extra_segments=()):
    """Baseline JPEG bytes of width x height pixels. comment becomes a COM
    segment; extra_segments are (marker, payload) pairs written after APP0
    (for example an APP1 segment to stand for EXIF data)."""
    if not (0 < width < 65536 and 0 < height < 65536):
        raise ValueError("bad image size %dx%d" % (width, height))
    y0, cb0, cr0, sx, sy = _palette(seed)
    out = bytearray(b"\xff\xd8")
    out += _segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    for marker, payload in extra_segments:
        out += _segment(marker, payload)
    if comment is not None:
        out += _segment(0xFE, comment if isinstance(comment, bytes) else comment.encode())
    # DC quantiser 8 makes the coded DC value the block's mean minus 128.
    out += _segment(0xDB, b"\x00" + bytes([8] + [16] * 63))
    out += _segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) + b"\x01\x11\x00\x02\x11\x00\x03\x11\x00")
    out += _segment(0xC4, b"\x00" + bytes(_DC_BITS + _DC_VALS) + b"\x10" + bytes(_AC_BITS + _AC_VALS))
    out += _segment(0xDA, b"\x03\x01\x00\x02\x00\x03\x00\x00\x3f\x00")

    eob_code, eob_len = _EOB
    acc, nbits = 0, 0
    data = bytearray()
    prev = [0, 0, 0]
    bw, bh = (width + 7) // 8, (height + 7) // 8
    for by in range(bh):
        for bx in range(bw):
            band = (bx * sx + by * sy) // 4
            levels = ((y0 + band * 23) % 200 - 100, (cb0 + band * 11) % 120 - 60, (cr0 + band * 7) % 120 - 60)
            for c in range(3):
                diff = levels[c] - prev[c]
                prev[c] = levels[c]
                size = abs(diff).bit_length()
                code, length = _DC[size]
                extra = diff if diff >= 0 else diff + (1 << size) - 1
                acc = (((acc << length) | code) << size) | extra
                acc = (acc << eob_len) | eob_code
                nbits += length + size + eob_len
                while nbits >= 8:
                    nbits -= 8
                    byte = (acc >> nbits) & 0xFF
                    data.append(byte)
                    if byte == 0xFF:
                        data.append(0)
                acc &= (1 << nbits) - 1
    if nbits:
        byte = ((acc << (8 - nbits)) | ((1 << (8 - nbits)) - 1)) & 0xFF
        data.append(byte)
        if byte == 0xFF:
            data.append(0)
    out += data
    out += b"\xff\xd9"
    return bytes(out)


def dimensions(data):
    """(width, height) from the frame header of JPEG bytes, or None."""
    if data[:2] != b"\xff\xd8":
        return None
    i = 2
    while i + 4 <= len(data):
        if data[i] != 0xFF:
            return None
        marker = data[i + 1]
        if marker == 0xFF:
            i += 1
            continue
        if 0xD0 <= marker <= 0xD7 or marker == 0x01:
            i += 2
            continue
        length = struct.unpack(">H", data[i + 2:i + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2, 0xC3) and i + 9 <= len(data):
            h, w = struct.unpack(">HH", data[i + 5:i + 9])
            return w, h
        if marker == 0xDA:
            return None
        i += 2 + length
    return None
