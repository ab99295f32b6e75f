"""PNG and WAV writing for the art generator, and PNG reading for its checks.

Pictures are 8-bit RGB (the desktop icon RGBA) without interlacing. Each row gets the filter that gives
the smallest sum of absolute differences (the usual heuristic), and the stream
is deflated with zlib at level 9, so the same pixels always give the same file.
"""

import struct
import wave
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa = abs(p - a)
    pb = abs(p - b)
    pc = abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    if pb <= pc:
        return b
    return c


def _filter_rows(width, rows, bpp=3):
    out = bytearray()
    prev = bytes(width * bpp)
    for row in rows:
        row = bytes(row)
        n = len(row)
        cands = []
        cands.append((0, row))
        sub = bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 255 for i in range(n))
        cands.append((1, sub))
        up = bytes((row[i] - prev[i]) & 255 for i in range(n))
        cands.append((2, up))
        avg = bytes((row[i] - (((row[i - bpp] if i >= bpp else 0) + prev[i]) >> 1)) & 255 for i in range(n))
        cands.append((3, avg))
        pae = bytes((row[i] - _paeth(row[i - bpp] if i >= bpp else 0, prev[i],
                                     prev[i - bpp] if i >= bpp else 0)) & 255 for i in range(n))
        cands.append((4, pae))
        best = None
        best_cost = None
        for ftype, data in cands:
            cost = sum(v if v < 128 else 256 - v for v in data)
            if best_cost is None or cost < best_cost:
                best, best_cost = (ftype, data), cost
        out.append(best[0])
        out += best[1]
        prev = row
    return bytes(out)


def encode_png(width, height, rgb):
    """PNG file bytes for a width x height picture; rgb holds rows top to bottom, 3 bytes a pixel."""
    stride = width * 3
    assert len(rgb) == stride * height
    rows = [rgb[y * stride:(y + 1) * stride] for y in range(height)]
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    idat = zlib.compress(_filter_rows(width, rows), 9)
    return PNG_SIGNATURE + _chunk(b"IHDR", ihdr) + _chunk(b"IDAT", idat) + _chunk(b"IEND", b"")


def encode_png_rgba(width, height, rgba):
    """PNG file bytes with an alpha channel; rgba holds rows top to bottom, 4 bytes a pixel."""
    stride = width * 4
    assert len(rgba) == stride * height
    rows = [rgba[y * stride:(y + 1) * stride] for y in range(height)]
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    idat = zlib.compress(_filter_rows(width, rows, 4), 9)
    return PNG_SIGNATURE + _chunk(b"IHDR", ihdr) + _chunk(b"IDAT", idat) + _chunk(b"IEND", b"")


def decode_png(blob):
    """(width, height, rgb bytes) of an 8-bit RGB PNG; raises ValueError on any fault."""
    width, height, bpp, pixels = _decode(blob)
    if bpp != 3:
        raise ValueError("not an 8-bit RGB non-interlaced PNG")
    return width, height, pixels


def decode_png_rgba(blob):
    """(width, height, rgba bytes) of an 8-bit RGBA PNG; raises ValueError on any fault."""
    width, height, bpp, pixels = _decode(blob)
    if bpp != 4:
        raise ValueError("not an 8-bit RGBA non-interlaced PNG")
    return width, height, pixels


def _decode(blob):
    """(width, height, bytes a pixel, pixel bytes) of an 8-bit RGB or RGBA PNG."""
    if blob[:8] != PNG_SIGNATURE:
        raise ValueError("bad PNG signature")
    pos = 8
    width = height = None
    idat = bytearray()
    seen_end = False
    while pos < len(blob):
        if pos + 8 > len(blob):
            raise ValueError("truncated chunk header")
        (length,) = struct.unpack(">I", blob[pos:pos + 4])
        kind = blob[pos + 4:pos + 8]
        data = blob[pos + 8:pos + 8 + length]
        if len(data) != length or pos + 12 + length > len(blob):
            raise ValueError("truncated chunk %r" % kind)
        (crc,) = struct.unpack(">I", blob[pos + 8 + length:pos + 12 + length])
        if crc != (zlib.crc32(kind + data) & 0xFFFFFFFF):
            raise ValueError("CRC mismatch in chunk %r" % kind)
        if kind == b"IHDR":
            width, height, depth, ctype, comp, filt, inter = struct.unpack(">IIBBBBB", data)
            if (depth, comp, filt, inter) != (8, 0, 0, 0) or ctype not in (2, 6):
                raise ValueError("not an 8-bit RGB or RGBA non-interlaced PNG")
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += data
        elif kind == b"IEND":
            seen_end = True
            pos += 12 + length
            break
        pos += 12 + length
    if width is None or not seen_end:
        raise ValueError("missing IHDR or IEND")
    if pos != len(blob):
        raise ValueError("bytes after IEND")
    raw = zlib.decompress(bytes(idat))
    stride = width * bpp
    if len(raw) != (stride + 1) * height:
        raise ValueError("pixel data has the wrong size")
    out = bytearray()
    prev = bytearray(stride)
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 0:
                pass
            elif ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif ftype == 4:
                line[i] = (line[i] + _paeth(a, b, c)) & 255
            else:
                raise ValueError("unknown filter type %d" % ftype)
        out += line
        prev = line
    return width, height, bpp, bytes(out)


def write_wav(path, rate, samples):
    """Writes 16-bit mono PCM; samples are ints already within -32767..32767."""
    frames = struct.pack("<%dh" % len(samples), *samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


class Image:
    """A float RGB canvas, row 0 at the top, written out as an 8-bit PNG."""

    def __init__(self, width, height, fill=(0.0, 0.0, 0.0)):
        self.width = width
        self.height = height
        self.px = [list(fill) for _ in range(width * height)]

    def get(self, x, y):
        return self.px[y * self.width + x]

    def set(self, x, y, c):
        self.px[y * self.width + x] = [c[0], c[1], c[2]]

    def blend(self, x, y, c, a):
        if a <= 0.0:
            return
        p = self.px[y * self.width + x]
        if a >= 1.0:
            p[0], p[1], p[2] = c[0], c[1], c[2]
        else:
            p[0] += (c[0] - p[0]) * a
            p[1] += (c[1] - p[1]) * a
            p[2] += (c[2] - p[2]) * a

    def to_bytes(self):
        out = bytearray(self.width * self.height * 3)
        i = 0
        for p in self.px:
            for v in p:
                v = int(v * 255.0 + 0.5)
                out[i] = 0 if v < 0 else 255 if v > 255 else v
                i += 1
        return bytes(out)

    def png(self):
        return encode_png(self.width, self.height, self.to_bytes())
