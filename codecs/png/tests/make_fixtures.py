#!/usr/bin/env python3
"""Makes the PNG test images in the folder given as the only argument.

matrix/: ImageMagick writes a 13 x 11 pattern (and a 1 x 1 one) in every colour type and bit depth, plain
and interlaced, and decodes each again into NAME.rgba (16 bits per channel, big-endian); matrix.txt lists
NAME colour-type depth interlace width height. The header of every file is checked: a file ImageMagick made
in another form than asked for fails the script.
crafted/: chunk-level cases written byte by byte (see CRAFTED below); the tests hold what each must give.
"""
import os
import struct
import subprocess
import sys
import zlib

W, H = 13, 11


def chunk(kind, data, crc=None):
    body = kind + data
    c = zlib.crc32(body) & 0xFFFFFFFF if crc is None else crc
    return struct.pack(">I", len(data)) + body + struct.pack(">I", c)


SIG = b"\x89PNG\r\n\x1a\n"


def ihdr(w, h, depth, ctype, interlace=0):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, ctype, 0, 0, interlace))


def grey_rows(w, h, value=lambda x, y: (x * 17 + y * 29) & 255):
    return b"".join(b"\x00" + bytes(value(x, y) for x in range(w)) for y in range(h))


def rgb_rows(w, h):
    return b"".join(b"\x00" + bytes(v for x in range(w) for v in ((x * 19) & 255, (y * 23) & 255, (x * y) & 255))
                    for y in range(h))


def simple_grey(extra_before_idat=b"", extra_after=b"", w=8, h=4):
    return SIG + ihdr(w, h, 8, 0) + extra_before_idat + chunk(b"IDAT", zlib.compress(grey_rows(w, h))) + \
        extra_after + chunk(b"IEND", b"")


def unfinished(data):
    """A zlib stream of `data` that stops without its end: what a file cut inside its image data holds."""
    c = zlib.compressobj()
    return c.compress(data) + c.flush(zlib.Z_SYNC_FLUSH)


def crafted():
    g = grey_rows(8, 4)
    z = zlib.compress(g)
    iend = chunk(b"IEND", b"")
    plte2 = chunk(b"PLTE", bytes([255, 0, 0, 0, 0, 255]))
    cases = {
        "bad_signature": b"\x89PNG\r\n\x1a\x0b" + simple_grey()[8:],
        "ihdr_not_first": SIG + chunk(b"tEXt", b"a\x00b") + simple_grey()[8:],
        "short_ihdr": SIG + chunk(b"IHDR", struct.pack(">IIBBBB", 8, 4, 8, 0, 0, 0)) + chunk(b"IDAT", z) + iend,
        "width_65536": SIG + ihdr(65536, 1, 8, 0) + chunk(b"IDAT", z) + iend,
        "width_65535": SIG + ihdr(65535, 1, 8, 0) + chunk(b"IDAT", zlib.compress(b"\x00" + bytes(65535))) + iend,
        "width_zero": SIG + ihdr(0, 4, 8, 0) + chunk(b"IDAT", z) + iend,
        "huge_dimensions": SIG + ihdr(65535, 65535, 8, 2) + chunk(b"IDAT", z) + iend,
        "rgb_depth_4": SIG + ihdr(8, 4, 4, 2) + chunk(b"IDAT", z) + iend,
        "colour_type_5": SIG + ihdr(8, 4, 8, 5) + chunk(b"IDAT", z) + iend,
        "duplicate_ihdr": SIG + ihdr(8, 4, 8, 0) + ihdr(8, 4, 8, 0) + chunk(b"IDAT", z) + iend,
        "bad_ihdr_crc": SIG + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 4, 8, 0, 0, 0, 0), crc=0) +
        chunk(b"IDAT", z) + iend,
        "unknown_critical": simple_grey(chunk(b"ABCD", b"xyz")),
        "unknown_ancillary": simple_grey(chunk(b"abCD", b"kept as it is")),
        "chrm": simple_grey(chunk(b"cHRM", bytes(32))),
        "text_between_idats": SIG + ihdr(8, 4, 8, 0) + chunk(b"IDAT", z[:10]) + chunk(b"tEXt", b"k\x00v") +
        chunk(b"IDAT", z[10:]) + iend,
        "one_byte_idats": SIG + ihdr(8, 4, 8, 0) + b"".join(chunk(b"IDAT", z[i:i + 1]) for i in range(len(z))) + iend,
        "empty_idat_between": SIG + ihdr(8, 4, 8, 0) + chunk(b"IDAT", z[:7]) + chunk(b"IDAT", b"") +
        chunk(b"IDAT", z[7:]) + iend,
        "second_idat_run": simple_grey(b"", chunk(b"tEXt", b"k\x00v") + chunk(b"IDAT", b"junk")),
        "no_idat": SIG + ihdr(8, 4, 8, 0) + iend,
        "short_plte": SIG + ihdr(8, 4, 8, 3) + chunk(b"PLTE", b"\x01\x02\x03\x04") + chunk(b"IDAT", z) + iend,
        "plte_257": SIG + ihdr(8, 4, 8, 3) + chunk(b"PLTE", bytes(771)) + chunk(b"IDAT", z) + iend,
        "palette_without_plte": SIG + ihdr(8, 4, 8, 3) + chunk(b"IDAT", z) + iend,
        "palette_index_out_of_range": SIG + ihdr(8, 4, 8, 3) + plte2 + chunk(b"IDAT", z) + iend,
        "trns_257": SIG + ihdr(8, 4, 8, 3) + plte2 + chunk(b"tRNS", bytes(257)) + chunk(b"IDAT", z) + iend,
        "short_trns_rgb": SIG + ihdr(4, 2, 8, 2) + chunk(b"tRNS", b"\x00\x01") +
        chunk(b"IDAT", zlib.compress(rgb_rows(4, 2))) + iend,
        "short_gama": simple_grey(chunk(b"gAMA", b"\x00\x01")),
        "ztxt": simple_grey(chunk(b"zTXt", b"Comment\x00\x00" + zlib.compress(b"squeezed " * 1000))),
        "ztxt_no_separator": simple_grey(chunk(b"zTXt", b"JustAKeyword")),
        "text_no_separator": simple_grey(chunk(b"tEXt", b"JustAKeyword")),
        "length_ffffffff": simple_grey(struct.pack(">I", 0xFFFFFFFF) + b"teXt" + b"abcd"),
        "truncated_in_payload": (SIG + ihdr(8, 4, 8, 0) + chunk(b"IDAT", z))[:-10],
        "truncated_length": SIG + ihdr(8, 4, 8, 0) + b"\x00\x00",
        "no_iend": SIG + ihdr(8, 4, 8, 0) + chunk(b"IDAT", z),
        # How the image data of an 8 x 4 grey image (9 bytes a row) may end.
        "zlib_exact": SIG + ihdr(8, 4, 8, 0) + chunk(b"IDAT", z) + iend,
        "zlib_ends_early": SIG + ihdr(8, 4, 8, 0) + chunk(b"IDAT", zlib.compress(g[:18])) + iend,
        "zlib_ends_mid_row": SIG + ihdr(8, 4, 8, 0) + chunk(b"IDAT", zlib.compress(g[:22])) + iend,
        # Interlaced: the stream holds the first pass alone.
        "zlib_ends_early_interlaced": SIG + ihdr(8, 4, 8, 0, 1) + chunk(b"IDAT", zlib.compress(b"\x00\x10")) +
        iend,
        "zlib_trailing_bytes": SIG + ihdr(8, 4, 8, 0) + chunk(b"IDAT", z + b"trailing") + iend,
        "zlib_trailing_idat": SIG + ihdr(8, 4, 8, 0) + chunk(b"IDAT", z) + chunk(b"IDAT", b"junk") + iend,
        "zlib_longer_than_image": SIG + ihdr(8, 4, 8, 0) + chunk(b"IDAT", zlib.compress(g + bytes(9))) + iend,
        "zlib_data_runs_out": SIG + ihdr(8, 4, 8, 0) + chunk(b"IDAT", unfinished(g[:18])) + iend,
        # 4 x 2 RGB; its first pixel's colour is the transparent key.
        "rgb_key": SIG + ihdr(4, 2, 8, 2) + chunk(b"tRNS", bytes(6)) +
        chunk(b"IDAT", zlib.compress(rgb_rows(4, 2))) + iend,
        # 6 x 1 palette image of indices 0 1 2 0 1 2: one index transparent (a key), or two not opaque.
        "palette_key": SIG + ihdr(6, 1, 8, 3) + chunk(b"PLTE", bytes([200, 0, 0, 0, 200, 0, 0, 0, 200])) +
        chunk(b"tRNS", bytes([255, 0, 255])) + chunk(b"IDAT", zlib.compress(bytes([0, 0, 1, 2, 0, 1, 2]))) + iend,
        "palette_alpha": SIG + ihdr(6, 1, 8, 3) + chunk(b"PLTE", bytes([200, 0, 0, 0, 200, 0, 0, 0, 200])) +
        chunk(b"tRNS", bytes([255, 0, 128])) + chunk(b"IDAT", zlib.compress(bytes([0, 0, 1, 2, 0, 1, 2]))) + iend,
        "gama_grey": simple_grey(chunk(b"gAMA", struct.pack(">I", 100000))),
        # 2-bit grey, background level 2 (170 as shown); the image data stops after the first two rows.
        "background_ends_early": SIG + ihdr(8, 4, 2, 0) + chunk(b"bKGD", b"\x00\x02") +
        chunk(b"IDAT", unfinished(b"\x00\x1b\x1b\x00\xe4\xe4")) + iend,
        "zlib_corrupt": SIG + ihdr(8, 4, 8, 0) + chunk(b"IDAT", b"\x78\x9c\xff\xff\xff\xff") + iend,
    }
    return cases


# colour type -> depths
MATRIX = {0: (1, 2, 4, 8, 16), 2: (8, 16), 3: (1, 2, 4, 8), 4: (8, 16), 6: (8, 16)}


def pattern(ctype, depth, w, h):
    """A PAM source (16 bits per sample) whose values the asked form holds exactly."""
    levels = (1 << depth) - 1 if ctype in (0, 4) and depth < 16 else None
    pixels = []
    for y in range(h):
        for x in range(w):
            if ctype == 3:  # at most 2^depth distinct colours
                i = (x + 3 * y) % (1 << depth)
                r, g, b = (i * 37) % 256, (i * 91 + 40) % 256, (255 - i * 53) % 256
                pixels.append((r * 257, g * 257, b * 257, 65535))
                continue
            v = (x * 5003 + y * 7919) % 65536
            if levels is not None:
                v = ((x + 2 * y) % (levels + 1)) * 65535 // levels
            elif depth == 8:
                v = (v >> 8) * 257
            r, g, b = v, (x * 12345 + 999) % 65536, (y * 23456 + 77) % 65536
            if depth == 8:
                g, b = (g >> 8) * 257, (b >> 8) * 257
            a = (x * 40000 + y * 3000) % 65536
            if depth == 8:
                a = (a >> 8) * 257
            if ctype in (0, 4):
                r = g = b = v
            if ctype in (0, 2):
                a = 65535
            pixels.append((r, g, b, a))
    return pixels


def write_pam(path, pixels, w, h):
    with open(path, "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (w, h))
        f.write(b"".join(struct.pack(">HHHH", *p) for p in pixels))


def make_matrix(out):
    folder = os.path.join(out, "matrix")
    os.makedirs(folder, exist_ok=True)
    lines, write, decode, checks = [], ["convert"], ["convert"], []
    # One ImageMagick run writes every file and one decodes them all: each run costs a good part of a second.
    for ctype, depths in MATRIX.items():
        for depth in depths:
            for interlace in (0, 1):
                for w, h in ((W, H), (1, 1)):
                    name = "ct%d_d%d_i%d_%dx%d" % (ctype, depth, interlace, w, h)
                    src = os.path.join(folder, name + ".pam")
                    png = os.path.join(folder, name + ".png")
                    write_pam(src, pattern(ctype, depth, w, h), w, h)
                    write += [src] + (["-alpha", "off"] if ctype in (0, 2, 3) else []) + [
                        "-define", "png:color-type=%d" % ctype, "-define", "png:bit-depth=%d" % depth,
                        # ImageMagick's background colour would take a palette entry of its own.
                        "-define", "png:exclude-chunk=bKGD", "-interlace", "PNG" if interlace else "none",
                        "-write", "PNG:" + png, "+delete"]
                    decode += [png, "-depth", "16", "-endian", "MSB", "-write", "RGBA:" + os.path.join(folder, name + ".rgba"),
                               "+delete"]
                    checks.append((name, png, src, (depth, ctype, interlace)))
                    lines.append("%s %d %d %d %d %d" % (name, ctype, depth, interlace, w, h))
    subprocess.run(write + ["xc:black", "null:"], check=True)
    for name, png, src, wanted in checks:
        with open(png, "rb") as f:
            head = f.read(29)
        got = (head[24], head[25], head[28])
        if got != wanted:
            sys.exit("%s: ImageMagick wrote depth %d, colour type %d, interlace %d" % ((name,) + got))
        os.remove(src)
    subprocess.run(decode + ["xc:black", "null:"], check=True)
    with open(os.path.join(out, "matrix.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    out = sys.argv[1]
    os.makedirs(os.path.join(out, "crafted"), exist_ok=True)
    for name, data in crafted().items():
        with open(os.path.join(out, "crafted", name + ".png"), "wb") as f:
            f.write(data)
    make_matrix(out)


if __name__ == "__main__":
    main()
