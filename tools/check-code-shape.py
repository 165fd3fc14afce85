#!/usr/bin/env python3
"""Checks shapes of the C++ sources that make code hard to read, and fails when it finds them.

1. Calls that pass three or more bare `true`/`false` literals: the reader cannot tell which flag is which.
   An argument with an argument comment (`/*scroll=*/true`) is named, not bare.
2. Functions longer than MAX_LINES in the tracked sources, unless the function is a plain switch table.
   A function's length runs from the line of its opening brace to the line of its closing brace, less
   the lines of the tables inside it: a table grows with its cases and would otherwise have to be split
   into near-copies. In a test every brace initialiser counts as a table of cases (its rows may hold
   lambdas); elsewhere only a data-only one, which holds no statement (no `;`, so no lambda body).
   A plain switch table is a function whose body is one switch statement, optionally followed by one
   return statement, in which every case label leads to at most one statement (a return, or one
   expression statement followed by `break;`) and nothing opens a block of its own.
3. Header maps that lie. A class spread over files says in its header which file holds each block of
   members: a block starts at a comment `// ---- what (File.cpp, win32/Other.cpp)` in the class, and a
   member's own comment (above it or beside it) may name a file too; `// ---- end of what` closes a block.
   Every definition (`Class::Member(` starting a line) of a member function declared under such a block
   must be in a file the block or its comment names (for overloads, the blocks of any of them): the name as
   written beside the header, its Windows and host parts in the header's `win32/` and `native/` folders,
   and for a named header its source. The host build's stand-ins for what only Windows has
   (`native/...None.cpp`) need no map.
   A class whose members are defined in four source files or more has a map (checked on the whole tree).

The sources are read with comments, string and character literals and preprocessor lines blanked out
(line numbers kept), and braces are matched: a brace block at namespace or class level whose header holds
a parameter list is a function body. That is a reading of the text, not a compiler's, but it is exact
enough for code formatted by the repository's .clang-format.

4. Fields spelt `name_` in a header outside the folders that keep them (TRAILING_UNDERSCORE_FOLDERS): the
   house spells a field `FName`.
5. Copied helpers: a file-local function, or a lambda held by a name that captures nothing, of a library,
   program or test whose body (its parameters and locals numbered) another has. The copies in tests found
   when the check first read them are listed in check-code-shape-copies.txt until each is mended.
6. Include loops: headers that include each other, directly or through other headers. A loop compiles
   under `#pragma once`, but which declarations a header sees then depends on which header of the loop a
   source included first, and no header of the loop can be read, built or moved without the others: the
   small types they share belong in a header of their own, and a class the other only points to is
   declared forward.
7. Private message numbers: each library makes up its window message numbers in one header of its own
   (MESSAGE_HOMES), each number under one name; a number of the toolkit's private range (from CM_BASE up
   to the registered messages) goes through SendPrivateMessage or the toolkit's token posts, since its
   message gate answers a plain send or post of one 0, in silence. A number the system defines, spelt where
   its header lacks it, names the system's constant in a comment beside it.

Usage: tools/check-code-shape.py [files...]   (default: every tracked C++ source; exit status 1 on faults)
"""

import os
import re
import subprocess
import sys

MAX_LINES = 120
SUFFIXES = (".cpp", ".h", ".cc", ".hpp")
KEYWORDS_NOT_CALLS = {"if", "while", "for", "switch", "return", "sizeof", "catch", "decltype", "alignof",
                      "static_assert", "noexcept", "alignas", "co_return", "co_await"}

# An argument comment in the style bugprone-argument-comment checks: /*name=*/.
ARG_COMMENT = re.compile(r"/\*\s*[A-Za-z_]\w*\s*=\s*\*/")


# A raw string's R stands alone or after an encoding prefix (uR"(...)"); in any other word it is a letter.
IDENTIFIER_END = re.compile(r"\w*$")
RAW_PREFIX = re.compile(r"(u8|u|U|L)?")
INDENT = re.compile(r"[ \t]+")
# One character, then those up to the next that may start a comment, a literal or a line.
PLAIN_RUN = re.compile(r"""[^\n][^\n/"'R]*""")


def blank(text, keep_arg_comments):
    """The source with comments, literals and preprocessor lines turned into blanks (newlines kept).

    With keep_arg_comments an argument comment becomes the marker '@' so that the argument it names can be
    told from a bare one."""
    out = []
    i, n = 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c in " \t":
            end = INDENT.match(text, i).end()
            out.append(text[i:end])
            i = end
            continue
        if at_line_start and c == "#":
            # A preprocessor line, with its continuations.
            end = i
            while True:
                end = text.find("\n", end)
                if end < 0 or text[end - 1] != "\\":
                    break
                end += 1
            end = n if end < 0 else end
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
            continue
        at_line_start = False
        if c == "\n":
            out.append(c)
            at_line_start = True
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            chunk = text[i:end]
            if keep_arg_comments and ARG_COMMENT.fullmatch(chunk):
                out.append("@" + " " * (len(chunk) - 1))
            else:
                out.append(re.sub(r"[^\n]", " ", chunk))
            i = end
        elif c == "R" and text.startswith('R"', i) and RAW_PREFIX.fullmatch(IDENTIFIER_END.search(text, 0, i).group()):
            m = re.compile(r'R"([^(\s]*)\(').match(text, i)
            if not m:
                out.append(c)
                i += 1
                continue
            close = ")" + m.group(1) + '"'
            end = text.find(close, m.end())
            end = n if end < 0 else end + len(close)
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:end]))
            i = end
        elif c in "\"'":
            # A digit separator (1'000, 0xFF'FF) is no character literal; a prefix (u'0') is.
            if c == "'" and i + 1 < n and text[i + 1].isalnum():
                k = i
                while k > 0 and (text[k - 1].isalnum() or text[k - 1] == "'"):
                    k -= 1
                if k < i and text[k].isdigit():
                    out.append(" ")
                    i += 1
                    continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
        else:
            # A run of characters none of the branches above starts at, taken whole: the text is mostly such.
            end = PLAIN_RUN.match(text, i).end()
            out.append(text[i:end])
            i = end
    return "".join(out)


def match_close(text, i, open_ch, close_ch):
    """The index of the bracket that closes the one at i (len(text) when unbalanced)."""
    depth = 0
    for m in re.compile(re.escape(open_ch) + "|" + re.escape(close_ch)).finditer(text, i):
        if m.group() == open_ch:
            depth += 1
        else:
            depth -= 1
            if depth == 0:
                return m.start()
    return len(text)


def top_level_split(text, sep):
    """text split at sep where no bracket is open."""
    parts, depth, start = [], 0, 0
    for j, c in enumerate(text):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == sep and depth == 0:
            parts.append(text[start:j])
            start = j + 1
    parts.append(text[start:])
    return parts


# ---- bare boolean literals

def bare_bool_calls(path, text):
    code = blank(text, keep_arg_comments=True)
    faults = []
    for m in re.finditer(r"([A-Za-z_]\w*)\s*(?:<[^<>;(){}]*>)?\s*\(", code):
        if m.group(1) in KEYWORDS_NOT_CALLS:
            continue
        open_at = m.end() - 1
        close_at = match_close(code, open_at, "(", ")")
        args = top_level_split(code[open_at + 1:close_at], ",")
        bare = sum(1 for a in args if a.strip() in ("true", "false"))
        if bare >= 3:
            line = code.count("\n", 0, m.start()) + 1
            faults.append(f"{path}:{line}: {m.group(1)}(...) passes {bare} bare boolean literals; "
                          "name them (an option set, or /*name=*/ comments)")
    return faults


# ---- function lengths

CONTAINER = re.compile(r"^(?:template\s*<.*>\s*)?(?:(?:inline\s+)?namespace\b|extern\s*\"\"|"
                       r"(?:class|struct|union)\b(?![^(]*\)\s*$))", re.S)
ENUM = re.compile(r"^(?:\w+\s*:\s*)?enum\b")
ACCESS = re.compile(r"^(?:public|protected|private)\s*:\s*")


# Macro invocations ahead of a declaration (TK_IMPLEMENT_CLASS(...) without a semicolon).
LEADING_MACROS = re.compile(r"^(?:[A-Z][A-Z0-9_]*\s*\((?:[^()]|\((?:[^()]|\([^()]*\))*\))*\)\s*)+")


def header_kind(header):
    """What the block opened after this header text is: 'container', 'function', 'init' or 'other'."""
    h = ACCESS.sub("", header.strip())
    without_macros = LEADING_MACROS.sub("", h)
    if without_macros.strip():
        h = without_macros
    if not h:
        return "other"
    if ENUM.match(h) or re.match(r"^(?:template\s*<.*>\s*)?(?:typedef\s+)?enum\b", h, re.S):
        return "other"
    if CONTAINER.match(h):
        return "container"
    depth, has_parens, assign = 0, False, False
    for j, c in enumerate(h):
        if c in "([":
            depth += 1
            has_parens = has_parens or c == "("
        elif c in ")]":
            depth -= 1
        elif c == "=" and depth == 0:
            prev = h[j - 1] if j else ""
            nxt = h[j + 1] if j + 1 < len(h) else ""
            if prev not in "=!<>+-*/%&|^" and nxt != "=" and not h[:j].rstrip().endswith("operator"):
                assign = True
    if assign:
        return "other"  # an initializer: a table or a lambda held by a variable
    if not has_parens:
        return "other"
    # A member initialised with braces in a constructor's initializer list: `) : First(a), Second`.
    if re.search(r"\)\s*:(?!:)", h) and re.search(r"[\w>]\s*$", h) and not re.search(
            r"\)\s*(?:const|override|final|noexcept|mutable|&|&&|\s)*$", h):
        return "init"
    return "function"


def is_plain_switch_table(body):
    """body (without its braces) is one switch, and maybe a final return, of one-statement cases."""
    b = body.strip()
    m = re.match(r"switch\s*\(", b)
    if not m:
        return False
    close = match_close(b, m.end() - 1, "(", ")")
    rest = b[close + 1:].lstrip()
    if not rest.startswith("{"):
        return False
    block_end = match_close(rest, 0, "{", "}")
    inner, after = rest[1:block_end], rest[block_end + 1:].strip()
    if after and not re.fullmatch(r"return\b[^;{}]*;", after):
        return False
    if "{" in inner or "}" in inner:
        return False
    for case in re.split(r"\b(?:case\b[^:]*(?:::[^:]*)*|default)\s*:(?!:)", inner)[1:]:
        statements = [s.strip() for s in case.split(";") if s.strip()]
        if statements and statements[-1] == "break":
            statements.pop()
        if len(statements) > 1:
            return False
    return True


def table_lines(body, in_test):
    """The lines of body that its tables take beyond the line each starts on: in a test, every brace
    initialiser (a table of cases, whose rows may hold lambdas); elsewhere the data-only ones."""
    lines, at = 0, 0
    while True:
        m = re.compile(r"=\s*\{").search(body, at)
        if not m:
            return lines
        start = m.end() - 1
        end = match_close(body, start, "{", "}")
        inner = body[start + 1:end]
        if in_test or ";" not in inner:
            lines += inner.count("\n")
            at = end
        else:
            at = start + 1


def functions_of(code):
    """(opening, closing, header, file_local) of every function body in blanked code: the offsets of its
    braces, the text before them, and whether only its file can call it (in an unnamed namespace, or
    `static` outside a class)."""
    found = []

    def scan(start, end, local, in_class):
        """Scans code[start:end], a namespace or class body, for the functions it defines."""
        header_start = start
        i = start
        while i < end:
            c = code[i]
            if c in ";}":
                header_start = i + 1
            elif c == "{":
                header = code[header_start:i]
                kind = header_kind(header)
                close = match_close(code, i, "{", "}")
                if kind == "container":
                    h = header.strip()
                    unnamed = re.fullmatch(r"(?:inline\s+)?namespace", h) is not None
                    scan(i + 1, close, local or unnamed, in_class or not h.startswith(("namespace", "inline")))
                    header_start = close + 1
                elif kind == "init":
                    pass  # the header goes on after the member's braces
                elif kind == "function":
                    is_static = re.match(r"(?:\[\[\w+\]\]\s*)?static\b", ACCESS.sub("", header.strip()))
                    found.append((i, close, header, local or (bool(is_static) and not in_class)))
                    header_start = close + 1
                else:
                    header_start = close + 1
                i = close
            i += 1

    scan(0, len(code), local=False, in_class=False)
    return found


def function_lengths(path, text):
    """(length, path, line, name, exempt) of every function defined in text, its length without the tables
    inside it; exempt: a plain switch table."""
    code = blank(text, keep_arg_comments=False)
    in_test = "/tests/" in "/" + path
    found = []
    for opening, close, header, _ in functions_of(code):
        first = code.count("\n", 0, opening) + 1
        last = code.count("\n", 0, close) + 1
        length = last - first + 1 - table_lines(code[opening + 1:close], in_test)
        exempt = length > MAX_LINES and is_plain_switch_table(code[opening + 1:close])
        found.append((length, path, first, function_name(header), exempt))
    return found


def long_functions(path, text):
    """The functions of text over MAX_LINES that are no plain switch tables: (length, path, line, name)."""
    return [f[:4] for f in function_lengths(path, text) if f[0] > MAX_LINES and not f[4]]


def function_name(header):
    """The name before the parameter list: the first call-like word once leading macros are gone (a test
    macro such as TEST(...) is itself the header)."""
    h = ACCESS.sub("", header.strip())
    without_macros = LEADING_MACROS.sub("", h)
    names = re.findall(r"(~?[A-Za-z_][\w:~]*)\s*\(", without_macros if without_macros.strip() else h)
    return names[0] if names else "?"


# ---- copied helpers

# A body this short (in tokens) says too little to be a copy: `return FCount;`.
MIN_COPY_TOKENS = 12
TOKEN = re.compile(r"[A-Za-z_]\w*|\d[\w.']*|\S")


def parameter_names(header):
    """The names of the parameters in a function header's last top-level parameter list."""
    close = header.rfind(")")
    if close < 0:
        return []
    depth, opening = 0, -1
    for j in range(close, -1, -1):
        depth += {")": 1, "(": -1}.get(header[j], 0)
        if depth == 0:
            opening = j
            break
    names = []
    for parameter in top_level_split(header[opening + 1:close], ","):
        words = re.findall(r"[A-Za-z_]\w*", parameter.split("=")[0])
        if len(words) > 1:
            names.append(words[-1])
    return names


# The language's own words and the standard types, which a body's shape keeps as they are.
CPP_WORDS = frozenset("""alignas alignof and auto bool break case catch char char16_t char32_t char8_t class const
constexpr const_cast continue decltype default delete do double dynamic_cast else enum explicit extern false
float for friend goto if inline int long mutable namespace new noexcept not nullptr operator or private
protected public return short signed sizeof static static_assert static_cast struct switch template this throw
true try typedef typename union unsigned using virtual void volatile wchar_t while std size_t""".split())
TYPE_WORDS = frozenset("auto bool char char16_t double float int long short signed unsigned size_t".split())
IDENTIFIER = re.compile(r"[A-Za-z_]\w*$")


def declared_locals(tokens):
    """The names a body declares: a name after a type (a word, `>`, `*` or `&`) and before `=`, `;`, `{`,
    `(`, `,`, `[` or a range-for's `:`."""
    names = set()
    for k in range(1, len(tokens) - 1):
        t, before, after = tokens[k], tokens[k - 1], tokens[k + 1]
        if not IDENTIFIER.match(t) or t in CPP_WORDS:
            continue
        typed = before in (">", "*", "&") or before in TYPE_WORDS or (
            IDENTIFIER.match(before) is not None and before not in CPP_WORDS)
        closes = after in (";", "{", "(", ",", "[") or (after == "=" and tokens[k + 2:k + 3] != ["="]) or (
            after == ":" and tokens[k + 2:k + 3] != [":"])
        if typed and closes:
            names.add(t)
    return names


def body_shape(header, body):
    """The body's tokens with its parameters and the locals it declares numbered, so that a copy with
    renamed names matches."""
    tokens = TOKEN.findall(body)
    names = parameter_names(header)
    numbers = {name: f"${n}" for n, name in enumerate(names)}
    for name in sorted(declared_locals(tokens) - set(names), key=tokens.index):
        numbers[name] = f"${len(numbers)}"
    shape = []
    for k, t in enumerate(tokens):
        member = "".join(tokens[max(k - 2, 0):k]).endswith((".", "->", "::"))
        shape.append(t if member else numbers.get(t, t))
    return tuple(shape)


COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def is_library_source(path):
    """A source of a library or program: not a test, benchmark, fuzz target or tool."""
    return not re.search(r"(?:^|/)(?:tests|bench|fuzz|tools)/", path)


# A lambda held by a name that captures nothing: a helper written as a lambda (`const auto Narrow = [](...)
# {`). A lambda passed to a call is written for that call, and one that captures its place's locals is that
# place's own.
NAMED_LAMBDA = re.compile(r"\b([A-Za-z_]\w*)\s*=\s*\[\s*\]\s*(\((?:[^()]|\([^()]*\))*\))?\s*"
                          r"(?:mutable\s*|noexcept\s*|constexpr\s*)*(?:->\s*[\w:<>,\s*&]+?)?\s*\{")
# The copies the check found when it first read tests and lambdas, each still to be given its one helper:
# a copy listed there is not reported, and one no longer found must leave the list.
KNOWN_COPIES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-code-shape-copies.txt")


def helpers_of(code):
    """(opening, closing, header, name, file_local) of every function body and named lambda in blanked
    code; a lambda is its place's own."""
    found = [(o, c, h, function_name(h), local) for o, c, h, local in functions_of(code)]
    for m in NAMED_LAMBDA.finditer(code):
        opening = m.end() - 1
        found.append((opening, match_close(code, opening, "{", "}"), m.group(2) or "()", m.group(1), True))
    return found


def copied_helpers(sources, known=(), whole_tree=False):
    """Faults for each file-local function or named lambda of a library, program or test whose body (its
    parameters and locals numbered) is another's. sources: {path: text}; known: the (path, name) of copies
    not to report yet, which with whole_tree (sources is every tracked source) must all be found."""
    by_shape = {}
    for path, text in sources.items():
        if re.search(r"(?:^|/)(?:bench|fuzz|tools)/", path):
            continue
        code = blank(text, keep_arg_comments=False)
        for opening, close, header, name, local in helpers_of(code):
            # The blanked code keeps every offset: its literals are read back from the text.
            shape = body_shape(header, COMMENT.sub(" ", text[opening + 1:close]))
            # A body that keeps state of its own (a static local: a registry, a counter) is one object,
            # not logic another function could lend.
            if len(shape) >= MIN_COPY_TOKENS and "static" not in shape:
                line = code.count("\n", 0, opening) + 1
                by_shape.setdefault(shape, []).append((path, line, name, local))
    faults, seen = [], set()
    for same in by_shape.values():
        if len(same) > 1 and any(local for *_, local in same):
            # The one to call: a function other files can reach, before the file-local copies of it; a
            # library's before a test's.
            same.sort(key=lambda f: (f[3], not is_library_source(f[0])))
            first = same[0]
            for path, line, name, local in same[1:]:
                seen.add((path, name))
                if (path, name) not in known:
                    faults.append(f"{path}:{line}: {name} has the body of {first[2]} ({first[0]}:{first[1]}): "
                                  f"call the one helper")
    for path, name in sorted(set(known) - seen) if whole_tree else ():
        if path in sources:
            faults.append(f"{path}: {name} is listed in {os.path.basename(KNOWN_COPIES)} but is no copy now: "
                          f"take it off the list")
    return faults


def known_copies():
    """The (path, name) pairs of KNOWN_COPIES: `path name` a line, # comments."""
    if not os.path.exists(KNOWN_COPIES):
        return set()
    with open(KNOWN_COPIES, encoding="utf-8") as f:
        return {tuple(line.split()[:2]) for line in f if line.strip() and not line.startswith("#")}


# ---- field names

# The folders written before the field rule, which keep their `name_` fields; every other header names its
# fields FName.
TRAILING_UNDERSCORE_FOLDERS = ("toolkit/base/", "toolkit/platform/", "toolkit/rtl/", "toolkit/classes/",
                               "toolkit/imaging/", "toolkit/graphics/", "json/", "xml/")
TRAILING_UNDERSCORE_FIELD = re.compile(r"^[ \t]+[A-Za-z_][\w:<>, *&()]*?[ \t*&]([a-z][A-Za-z0-9]*_)"
                                       r"(?:[ \t]*=[^;]*|[ \t]*\{[^}]*\})?;", re.M)


# The sample programs under tools/ are read as the libraries' own code: they show how to use them.
SAMPLE_PROGRAMS = re.compile(r"^tools/[\w-]+-sample/")


def trailing_underscore_fields(path, text):
    """Faults for the `name_` fields a header declares outside the folders that keep them."""
    if not path.endswith(".h") or path.startswith(TRAILING_UNDERSCORE_FOLDERS) or not (
            is_library_source(path) or SAMPLE_PROGRAMS.match(path)):
        return []
    code = blank(text, keep_arg_comments=False)
    return [f"{path}:{code.count(chr(10), 0, m.start(1)) + 1}: the field {m.group(1)} is spelt F and its name "
            f"in camel case here" for m in TRAILING_UNDERSCORE_FIELD.finditer(code)]


# ---- header maps

BLOCK_START = re.compile(r"^\s*// ----")
BLOCK_END = re.compile(r"^\s*// ---- end of\b")
CLASS_MACRO = re.compile(r"^\s*[A-Z][A-Z0-9_]*(?:\(.*\))?\s*$")  # TK_CLASS(TName), no semicolon
ACCESS_LABEL = re.compile(r"^\s*(?:public|protected|private)\s*:")
NAMED_FILE = re.compile(r"[\w./-]+\.(?:cpp|h)\b")
CLASS_START = re.compile(r"^(?:class|struct)\s+(?:[A-Z_][A-Z0-9_]*\s+)?([A-Za-z_]\w*)[^;]*$")
# A definition starts its line (the tree's format indents no namespace); a qualified call inside a body does
# not.
DEFINED_MEMBER = re.compile(r"^(?=\S)[^\n(]*?\b([A-Za-z_]\w*)::(~?[A-Za-z_]\w*)\s*\(", re.MULTILINE)
NOT_A_MEMBER_NAME = {"void", "int", "bool", "char", "auto", "operator", "decltype", "sizeof", "alignas",
                     "TK_CLASS", "TK_PUBLISHED_PROPERTIES"}


def files_named(header, comment):
    """The tracked paths a map comment of `header` names, as described above."""
    here = os.path.dirname(header)
    paths = set()
    for name in NAMED_FILE.findall(comment):
        candidates = [os.path.normpath(os.path.join(here, name))]
        if "/" not in name:
            candidates += [os.path.join(here, "win32", name), os.path.join(here, "native", name)]
        for c in list(candidates):
            if c.endswith(".h"):
                candidates.append(c[:-2] + ".cpp")
        paths.update(candidates)
    return paths


def mapped_members(header, text):
    """(class, member, line, the files its block and comment name) for every member function declared
    without a body under a block of `header` that names its files."""
    raw, code = text.split("\n"), blank(text, False).split("\n")
    found = []
    cls, depth, block_files = None, 0, set()
    statement, statement_line, comments = "", 0, []
    i = 0
    while i < len(raw):
        line, line_code = raw[i], ACCESS_LABEL.sub("", code[i])
        if not statement and CLASS_MACRO.match(line_code):
            line_code = ""
        if cls is None:
            m = CLASS_START.match(line_code)
            if m and "{" in line_code:
                cls, depth, block_files, statement = m.group(1), 0, set(), ""
            else:
                i += 1
                continue
        if depth == 1 and not statement and BLOCK_START.match(line):
            heading = line
            # A heading goes on in the comment lines under it, up to the next block's own heading.
            while (i + 1 < len(raw) and raw[i + 1].strip().startswith("//")
                   and not BLOCK_START.match(raw[i + 1])):
                i += 1
                heading += " " + raw[i]
            block_files = set() if BLOCK_END.match(heading) else files_named(header, heading)
            comments = []
            i += 1
            continue
        if depth == 1 and not statement and line.strip().startswith("//"):
            comments.append(line)
        at_depth_one = depth == 1
        for ch in line_code:
            if ch == "{":
                depth += 1
            elif ch == "}":
                depth -= 1
        if depth <= 0:
            cls = None
            i += 1
            continue
        # A brace block begun on a line of its own (an inline body, an enum, a nested struct) ends with its
        # closing line: what follows is a statement of its own.
        if not at_depth_one and depth == 1 and statement and line_code.rstrip().endswith(("}", "};")):
            statement, comments = "", []
            i += 1
            continue
        if at_depth_one and line_code.strip():
            if not statement:
                statement_line = i + 1
            statement += " " + line_code.strip()
            if "//" in line:
                comments.append(line[line.index("//"):])
        if statement and depth == 1 and (statement.endswith(";") or statement.endswith("}")):
            if block_files and statement.endswith(";") and "{" not in statement:
                name = member_declared(statement)
                if name:
                    found.append((cls, name, statement_line, block_files | files_named(header, " ".join(comments))))
            statement, comments = "", []
        i += 1
    return found


def member_declared(statement):
    """The name of the member function a declaration (without a body) declares, or None."""
    s = statement.strip()
    if re.search(r"=\s*(?:0|default|delete)\s*;$", s) or re.match(r"(?:friend|using|typedef|static_assert)\b", s):
        return None
    for m in re.finditer(r"(~?[A-Za-z_]\w*)\s*\(", s):
        if m.group(1) not in NOT_A_MEMBER_NAME:
            return m.group(1)
    return None


def header_map_faults(root, files):
    """The mapped members of `files`' headers defined outside every file their map names."""
    maps = []
    for rel in files:
        if rel.endswith(".h"):
            with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                text = f.read()
            if "// ----" in text:
                maps += [(rel,) + m for m in mapped_members(rel, text)]
    if not maps:
        return []
    definitions = {}
    for rel in tracked_sources(root):
        # A member defined in a header outside its class is outside its map as much as in a source.
        if rel.endswith((".cpp", ".h")):
            with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                for cls, member in DEFINED_MEMBER.findall(blank(f.read(), False)):
                    definitions.setdefault((cls, member), set()).add(rel)
    # Overloads may sit in blocks of their own: each definition must be in a file one of them names.
    named_for = {}
    for header, cls, member, line, named in maps:
        named_for.setdefault((cls, member), set()).update(named)
    faults = []
    for header, cls, member, line, named in maps:
        # The host build's stand-ins for what only Windows has (native/*None.cpp) need no map.
        outside = {d for d in definitions.get((cls, member), set()) - named_for[(cls, member)]
                   if not os.path.basename(d).endswith("None.cpp")}
        if outside:
            faults.append(f"{header}:{line}: {cls}::{member} is defined in {', '.join(sorted(outside))}, "
                          f"not in a file its block names ({', '.join(sorted(named))})")
            named_for[(cls, member)] |= outside  # said once
    return faults


# ---- private message numbers

# Each library's one home for the window message numbers it makes up (by the folder its files are in).
MESSAGE_HOMES = {
    "toolkit/": "toolkit/controls/Messages.h",
    "unicode_controls/": "unicode_controls/win32/UniMessages.h",
    "richtext/": "richtext/layout/win32/RPMessages.h",
    "skins/": "skins/core/win32/SkinMessages.h",
    "app/": "app/win32/ProgramMessages.h",
}
# The toolkit's private range: its message gate answers a plain send or post of these numbers 0.
PRIVATE_FIRST, PRIVATE_END = 0xB000, 0xC000
MESSAGE_BASES = {"WM_USER": 0x0400, "WM_APP": 0x8000}
MESSAGE_CONSTANT = re.compile(r"^[ \t]*(?:inline[ \t]+)?(?:static[ \t]+)?constexpr[ \t]+(?:UINT|unsigned|Cardinal)"
                              r"[ \t]+(\w+)[ \t]*=[ \t]*([^;{}]+);", re.M)
MESSAGE_NAME = re.compile(r"^(?:WM|CM|CN)_|Message")
# A number the system defines, spelt where its header lacks it, names the system's constant beside it.
SYSTEM_NAME_BESIDE = re.compile(r"//[ \t]*[A-Z][A-Z0-9]*_[A-Z0-9_]+[ \t]*$")
PLAIN_SEND = re.compile(r"\b(?:SendMessage|PostMessage|SendNotifyMessage|SendMessageTimeout|SendMessageCallback|"
                        r"PostThreadMessage)[AW]?\s*\(")


def message_value(expression, known):
    """(the value of a message number's expression, whether every term of it is known): names outside
    `known` count 0, which keeps a base plus a system number in the base's range."""
    value, exact = 0, True
    for term in expression.split("+"):
        term = term.strip().rstrip("uUlL")
        if re.fullmatch(r"0[xX][0-9A-Fa-f]+|\d+", term):
            value += int(term, 0)
        elif term in known:
            value += known[term]
        else:
            exact = False
    return value, exact


def message_constants(text):
    """(name, expression, line, the system's name beside it) of every message-like constant of text."""
    code = blank(text, keep_arg_comments=False)
    lines = text.split("\n")
    found = []
    for m in MESSAGE_CONSTANT.finditer(code):
        line = code.count("\n", 0, m.start()) + 1
        found.append((m.group(1), m.group(2).strip(), line, SYSTEM_NAME_BESIDE.search(lines[line - 1]) is not None))
    return found


def message_home(path):
    return next((home for folder, home in MESSAGE_HOMES.items() if path.startswith(folder)), None)


def private_messages(sources):
    """{name: value} of the numbers the homes define, and faults for a number defined outside its library's
    home, or one number under two names (in one home, or in the private range of any)."""
    known = dict(MESSAGE_BASES)
    for path in sorted(set(MESSAGE_HOMES.values()) & set(sources)):
        for name, expression, _, _ in message_constants(sources[path]):
            known[name] = message_value(expression, known)[0]
    # A base is the first number of its range, not a message of its own.
    bases = {name for name in known if name.endswith("_BASE")}
    faults, named = [], {}
    # The toolkit's home first: the private range is its own, so another library's name for one of its
    # numbers is the second name.
    homes = [home for home in MESSAGE_HOMES.values() if home in sources]
    for path in homes + sorted(set(sources) - set(homes)):
        home = message_home(path)
        if not home or not is_library_source(path):
            continue
        for name, expression, line, system in message_constants(sources[path]):
            value, exact = message_value(expression, known)
            if path == home:
                if name not in bases and exact and (PRIVATE_FIRST <= value < PRIVATE_END or value >= MESSAGE_BASES["WM_USER"]):
                    key = value if PRIVATE_FIRST <= value < PRIVATE_END else (home, value)
                    if key in named:
                        faults.append(f"{path}:{line}: the message number {name} is {value:#06x}, already named "
                                      f"{named[key]}: one name per number")
                    else:
                        named[key] = name
                continue
            ours = re.search(r"\b(?:WM_USER|WM_APP|CM_BASE|CN_BASE)\b", expression) or (
                PRIVATE_FIRST <= value < PRIVATE_END) or (MESSAGE_NAME.search(name) and value >= 0x0400)
            if ours and not system:
                faults.append(f"{path}:{line}: the message number {name} is defined outside its library's "
                              f"home: move it to {home}")
    return known, faults


def plain_private_sends(sources, known):
    """Faults for a plain send or post of a number in the toolkit's private range, which its gate answers 0:
    such a number goes through SendPrivateMessage or the toolkit's token posts."""
    private = {name for name, value in known.items() if PRIVATE_FIRST <= value < PRIVATE_END}
    faults = []
    for path, text in sorted(sources.items()):
        if not is_library_source(path) or not path.endswith(SUFFIXES):
            continue
        code = blank(text, keep_arg_comments=False)
        for m in PLAIN_SEND.finditer(code):
            args = top_level_split(code[m.end():match_close(code, m.end() - 1, "(", ")")], ",")
            number = args[1].strip() if len(args) > 1 else ""
            name = re.sub(r"^(?:tk)?::", "", number)
            literal = re.fullmatch(r"0[xX][0-9A-Fa-f]+|\d+", number)
            if name in private or re.fullmatch(r"C[MN]_\w+", name) or (
                    literal and PRIVATE_FIRST <= int(number, 0) < PRIVATE_END):
                line = code.count("\n", 0, m.start()) + 1
                faults.append(f"{path}:{line}: a plain send or post of the private message {number}, which "
                              f"the message gate answers 0: use SendPrivateMessage or PostPrivateMessage")
    return faults


def message_faults(sources):
    known, faults = private_messages(sources)
    return faults + plain_private_sends(sources, known)


# A class whose members are defined in this many source files or more keeps a map in its header.
SPLIT_CLASS_FILES = 4


def unmapped_split_classes(root):
    """Faults for each class of the libraries whose member functions are defined in SPLIT_CLASS_FILES
    source files or more (the host build's stand-ins, native/...None.cpp, not counted) and whose header has
    no map: the reader of a class spread that wide finds a member by its header's blocks."""
    sources = [rel for rel in tracked_sources(root) if is_library_source(rel)]
    texts = {}
    for rel in sources:
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            texts[rel] = f.read()
    spread, mapped, declared = {}, set(), {}
    for rel, text in texts.items():
        if rel.endswith(".cpp") and not os.path.basename(rel).endswith("None.cpp"):
            for cls, _ in DEFINED_MEMBER.findall(blank(text, False)):
                spread.setdefault(cls, set()).add(rel)
        elif rel.endswith(".h"):
            for m in re.finditer(r"^(?:class|struct)\s+(?:[A-Z_][A-Z0-9_]*\s+)?(\w+)[^;]*\{", text, re.M):
                declared.setdefault(m.group(1), rel)
            if "// ----" in text:
                mapped.update(cls for cls, *_ in mapped_members(rel, text))
    faults = []
    for cls, files in sorted(spread.items()):
        if len(files) >= SPLIT_CLASS_FILES and cls not in mapped:
            header = declared.get(cls, sorted(files)[0])
            named = sorted(os.path.relpath(f, os.path.dirname(header)) for f in files)
            faults.append(f"{header}: {cls} is defined over {len(files)} source files ({', '.join(named)}) and "
                          f"its header has no map: give the class blocks that name their files")
    return faults


# ---- include loops

# Either spelling: a project header included as <toolkit/...> closes a loop as much as in quotes.
PROJECT_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+["<]([^">]+)[">]', re.M)


def header_includes(sources):
    """{header: the headers of sources it includes}. The tree includes by root-relative paths; a path
    relative to the including file's folder is found as well."""
    headers = {path for path in sources if path.endswith((".h", ".hpp"))}
    graph = {}
    for header in sorted(headers):
        folder = os.path.dirname(header)
        graph[header] = []
        for name in PROJECT_INCLUDE.findall(sources[header]):
            for candidate in (name, os.path.normpath(os.path.join(folder, name))):
                if candidate in headers:
                    graph[header].append(candidate)
                    break
    return graph


def loop_through(graph, start, members):
    """One shortest path of includes from start back to start, within members."""
    came_from, frontier = {start: None}, [start]
    while frontier:
        following = []
        for header in frontier:
            for included in graph[header]:
                if included == start:
                    path = [header]
                    while path[-1] != start:
                        path.append(came_from[path[-1]])
                    return path[::-1] + [start]
                if included in members and included not in came_from:
                    came_from[included] = header
                    following.append(included)
        frontier = following
    return [start]


def include_loops(sources):
    """Faults for each set of headers that reach each other through their includes (Tarjan's strongly
    connected components, without recursion: a chain of includes may be long)."""
    graph = header_includes(sources)
    order, low, on_stack, stack, loops = {}, {}, set(), [], []
    for root in graph:
        if root in order:
            continue
        work = [(root, iter(graph[root]))]
        order[root] = low[root] = len(order)
        stack.append(root)
        on_stack.add(root)
        while work:
            header, pending = work[-1]
            included = next(pending, None)
            if included is not None:
                if included not in order:
                    order[included] = low[included] = len(order)
                    stack.append(included)
                    on_stack.add(included)
                    work.append((included, iter(graph[included])))
                elif included in on_stack:
                    low[header] = min(low[header], order[included])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[header])
            if low[header] == order[header]:
                members = set()
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    members.add(member)
                    if member == header:
                        break
                if len(members) > 1 or header in graph[header]:
                    loops.append(members)
    faults = []
    for members in loops:
        first = min(members)
        path = loop_through(graph, first, members)
        faults.append(f"{first}: an include loop of {len(members)} header(s): {' -> '.join(path)}; give what "
                      f"they share a header of its own, or declare a class forward")
    return faults


# ---- the files

def tracked_sources(root):
    try:
        names = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True, capture_output=True,
                               text=True).stdout.split("\0")
    except (OSError, subprocess.CalledProcessError):
        names = [os.path.relpath(os.path.join(d, f), root) for d, _, fs in os.walk(root) for f in fs]
    return sorted(n for n in names if n.endswith(SUFFIXES))


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    files = argv[1:] or tracked_sources(root)
    bool_faults, field_faults, functions, sources = [], [], [], {}
    for name in files:
        path = name if os.path.isabs(name) else os.path.join(root, name)
        rel = os.path.relpath(path, root)
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError as e:
            print(f"{rel}: {e.strerror}", file=sys.stderr)
            return 2
        bool_faults += bare_bool_calls(rel, text)
        field_faults += trailing_underscore_fields(rel, text)
        functions += function_lengths(rel, text)
        sources[rel] = text
    map_faults = header_map_faults(root, [os.path.relpath(n if os.path.isabs(n) else os.path.join(root, n), root)
                                          for n in files])
    if not argv[1:]:
        map_faults += unmapped_split_classes(root)
    copy_faults = copied_helpers(sources, known_copies(), whole_tree=not argv[1:])
    loop_faults = include_loops(sources)
    homes = {}
    for home in MESSAGE_HOMES.values():
        if home not in sources and os.path.exists(os.path.join(root, home)):
            with open(os.path.join(root, home), encoding="utf-8", errors="replace") as f:
                homes[home] = f.read()
    message_faults_found = message_faults(dict(sources, **homes))
    for fault in bool_faults + field_faults + map_faults + copy_faults + loop_faults + message_faults_found:
        print(fault)
    functions.sort(key=lambda f: (-f[0], f[1], f[2]))
    lengths = [f for f in functions if f[0] > MAX_LINES and not f[4]]
    for length, rel, line, func, _ in lengths:
        print(f"{rel}:{line}: {func} is {length} lines long (at most {MAX_LINES} outside plain switch tables)")
    print("the longest five functions:")
    for length, rel, line, func, exempt in functions[:5]:
        print(f"  {length:5d}  {func}  {rel}:{line}" + ("  (a plain switch table)" if exempt else ""))
    if bool_faults or field_faults or lengths or map_faults or copy_faults or loop_faults or message_faults_found:
        print(f"{len(bool_faults)} call(s) with bare boolean literals, {len(field_faults)} field(s) spelt name_, "
              f"{len(lengths)} function(s) too long, "
              f"{len(map_faults)} member(s) outside the file their header's map names, "
              f"{len(copy_faults)} copied helper(s), {len(loop_faults)} include loop(s), "
              f"{len(message_faults_found)} message number(s) out of their home or sent plainly", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
