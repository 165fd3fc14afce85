#!/usr/bin/env python3
"""Checks the files the codec saved (FIXTURES/saved, written by the matrix test): each passes `pngcheck -v`,
and ImageMagick decodes it to the pixels it decoded from the original (the high byte of every sample)."""
import os
import subprocess
import sys


def main():
    fixtures = sys.argv[1]
    saved = os.path.join(fixtures, "saved")
    names = [line.split()[0] for line in open(os.path.join(fixtures, "matrix.txt"))]
    failures = []
    decode = ["convert"]
    for name in names:
        png = os.path.join(saved, name + ".png")
        if not os.path.exists(png):
            failures.append("%s: not saved" % name)
            continue
        check = subprocess.run(["pngcheck", "-v", png], capture_output=True, text=True)
        if check.returncode != 0:
            failures.append("%s: pngcheck says\n%s" % (name, check.stdout + check.stderr))
        decode += [png, "-depth", "16", "-endian", "MSB", "-write", "RGBA:" + png + ".rgba", "+delete"]
    subprocess.run(decode + ["xc:black", "null:"], check=True)
    for name in names:
        ours = os.path.join(saved, name + ".png.rgba")
        if not os.path.exists(ours):
            continue
        original = open(os.path.join(fixtures, "matrix", name + ".rgba"), "rb").read()
        again = open(ours, "rb").read()
        if original[0::2] != again[0::2]:
            failures.append("%s: ImageMagick decodes the saved file to other pixels" % name)
    for f in failures:
        print("FAIL " + f)
    print("%d saved files checked, %d failures" % (len(names), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
