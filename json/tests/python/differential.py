#!/usr/bin/env python3
"""Differential test of the JSON library against Python's json module.

Generates random documents (Unicode with surrogate pairs and lone surrogates, every escape form,
integers beyond 64 bits, decimals, exponents, nesting, duplicate members, random blanks), has the
json_canon helper parse them, and checks that (1) its canonical form equals the one made here from
json.loads, and (2) the library's indented, escaped text is accepted by json.loads and equals the model.
"""
import json
import os
import random
import subprocess
import sys
import tempfile

INT64 = (-(2**63), 2**63 - 1)


def units(s):
    """The UTF-16 code units of a str (lone surrogates kept)."""
    b = s.encode("utf-16-le", "surrogatepass")
    return [int.from_bytes(b[i:i + 2], "little") for i in range(0, len(b), 2)]


def quoted(s):
    out = ['"']
    for u in units(s):
        if u == 0x22:
            out.append('\\"')
        elif u == 0x5C:
            out.append("\\\\")
        elif u < 0x20 or u >= 0x7F:
            out.append("\\u%04x" % u)
        else:
            out.append(chr(u))
    out.append('"')
    return "".join(out)


def canonical(v):
    if v is None:
        return "null"
    if v is True:
        return "true"
    if v is False:
        return "false"
    if isinstance(v, int):
        return str(v) if INT64[0] <= v <= INT64[1] else "%.17g" % float(v)
    if isinstance(v, float):
        return "%.17g" % v
    if isinstance(v, str):
        return quoted(v)
    if isinstance(v, list):
        return "[" + ",".join(canonical(x) for x in v) + "]"
    members = sorted((quoted(k), canonical(x)) for k, x in v.items())
    return "{" + ",".join(k + ":" + x for k, x in members) + "}"


def same(model, back):
    """Equality with numbers compared by value (15 significant digits for non-integers)."""
    if isinstance(model, bool) or isinstance(back, bool) or model is None or back is None:
        return model is back
    if isinstance(model, (int, float)) and isinstance(back, (int, float)):
        if isinstance(model, int) and isinstance(back, int):
            return model == back
        return abs(float(model) - float(back)) <= abs(float(model)) * 1e-14
    if isinstance(model, str) and isinstance(back, str):
        return units(model) == units(back)
    if isinstance(model, list) and isinstance(back, list):
        return len(model) == len(back) and all(same(a, b) for a, b in zip(model, back))
    if isinstance(model, dict) and isinstance(back, dict):
        return model.keys() == back.keys() and all(same(model[k], back[k]) for k in model)
    return False


class Generator:
    SHORT = {0x08: "\\b", 0x09: "\\t", 0x0A: "\\n", 0x0C: "\\f", 0x0D: "\\r", 0x2F: "\\/", 0x22: '\\"', 0x5C: "\\\\"}

    def __init__(self, seed):
        self.r = random.Random(seed)

    def blank(self):
        return self.r.choice(["", "", "", " ", "\n", "\t", "\r\n  "])

    def char_units(self):
        r = self.r.random()
        if r < 0.5:
            return [self.r.randrange(0x20, 0x7F)]
        if r < 0.6:
            return [self.r.randrange(0, 0x20)]
        if r < 0.75:
            return [self.r.randrange(0x80, 0x800)]
        if r < 0.85:
            return [self.r.choice([0x4E2D, 0x20AC, 0xFB01, 0xFFFD, 0xE000])]
        if r < 0.95:
            cp = self.r.randrange(0x10000, 0x110000)
            cp -= 0x10000
            return [0xD800 + (cp >> 10), 0xDC00 + (cp & 0x3FF)]
        return [self.r.randrange(0xD800, 0xE000)]  # a lone surrogate

    def string(self):
        parts = []
        seq = []
        for _ in range(self.r.randrange(0, 12)):
            seq.extend(self.char_units())
        i = 0
        while i < len(seq):
            u = seq[i]
            pair = 0xD800 <= u < 0xDC00 and i + 1 < len(seq) and 0xDC00 <= seq[i + 1] < 0xE000
            surrogate = 0xD800 <= u < 0xE000
            if u in self.SHORT and (u < 0x20 or u in (0x22, 0x5C) or self.r.random() < 0.3):
                parts.append(self.SHORT[u])
            elif u < 0x20 or (surrogate and not pair) or self.r.random() < 0.2:
                parts.append("\\u%04x" % u if self.r.random() < 0.5 else "\\u%04X" % u)
            elif pair:
                parts.append(chr(0x10000 + ((u - 0xD800) << 10) + (seq[i + 1] - 0xDC00)))
                i += 1
            else:
                parts.append(chr(u))
            i += 1
        return '"' + "".join(parts) + '"'

    def number(self):
        r = self.r.random()
        if r < 0.3:
            return str(self.r.randrange(-1000, 1000))
        if r < 0.45:
            return str(self.r.randrange(INT64[0], INT64[1] + 1))
        if r < 0.5:
            return str(self.r.choice([-1, 1]) * self.r.randrange(2**63, 2**80))
        digits = "".join(self.r.choice("0123456789") for _ in range(self.r.randrange(1, 16)))
        point = self.r.randrange(0, len(digits))
        text = digits[:point + 1] + ("." + digits[point + 1:] if point + 1 < len(digits) or self.r.random() < 0.3 else "")
        if text.endswith("."):
            text += "0"
        text = text.lstrip("0") or "0"
        if text.startswith("."):
            text = "0" + text
        if self.r.random() < 0.3:
            text += self.r.choice(["e", "E"]) + self.r.choice(["", "+", "-"]) + str(self.r.randrange(0, 40))
        if float(text) != 0 and self.r.random() < 0.5:
            text = "-" + text
        return text

    def value(self, depth):
        r = self.r.random()
        if depth < 6 and r < 0.15:
            items = [self.value(depth + 1) for _ in range(self.r.randrange(0, 5))]
            return "[" + self.blank() + ("," + self.blank()).join(items) + self.blank() + "]"
        if depth < 6 and r < 0.3:
            keys = [self.string() for _ in range(self.r.randrange(0, 5))]
            if keys and self.r.random() < 0.2:
                keys.append(self.r.choice(keys))  # a repeated member: the last one counts
            members = [k + self.blank() + ":" + self.blank() + self.value(depth + 1) for k in keys]
            return "{" + self.blank() + ("," + self.blank()).join(members) + self.blank() + "}"
        if r < 0.55:
            return self.string()
        if r < 0.85:
            return self.number()
        return self.r.choice(["true", "false", "null"])


def main():
    tool = sys.argv[1]
    count = int(os.environ.get("JSON_DIFF_COUNT", "3000"))
    gen = Generator(int(os.environ.get("JSON_DIFF_SEED", "1")))
    texts = [gen.blank() + gen.value(0) + gen.blank() for _ in range(count)]
    models = [json.loads(t) for t in texts]
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in"), os.path.join(tmp, "out")
        with open(src, "wb") as f:
            f.write(b"\x1e".join(t.encode("utf-8", "surrogatepass") for t in texts))
        subprocess.run([tool, src, dst], check=True)
        with open(dst, "rb") as f:
            fields = f.read().decode("utf-8").split("\x1e")
    passed = failed = 0
    for i, (text, model) in enumerate(zip(texts, models)):
        ours, written = fields[2 * i], fields[2 * i + 1]
        problems = []
        if ours != canonical(model):
            problems.append("canonical forms differ:\n  ours   %s\n  python %s" % (ours, canonical(model)))
        try:
            back = json.loads(written)
            if not same(model, back):
                problems.append("written text differs from the model: %r" % written)
        except ValueError as e:
            problems.append("json.loads refused the written text (%s): %r" % (e, written))
        if problems:
            failed += 1
            if failed <= 10:
                print("document %d: %r\n%s" % (i, text, "\n".join(problems)))
        else:
            passed += 1
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
