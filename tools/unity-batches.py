#!/usr/bin/env python3
"""Groups the sources of a program or library into unity batches whose files cannot change each other's meaning.

Files compiled in one unit share one namespace scope: a helper of one file is an overload of a helper of the
same name in another (Html(), Contents(), a file-local kFadeInterval), and a call can take the other file's
without a word; a using-directive of one file changes the lookup of the files after it. So two files share a
batch only when
  - no name of its own is declared at namespace scope by both (functions, operators, templates, classes,
    enums, aliases, variables, using-declarations and the names MATCHER/ACTION macros define), in any
    namespace: even where two such names could not meet, the files are kept apart. A name is not the file's
    own where the file defines what a project header it reaches declares (the body of a library function,
    TK_IMPLEMENT_CLASS(TForm1)), unless it declares the name file-locally (static, or in an anonymous
    namespace); and a qualified definition (TForm::Paint, tk::Swap) declares no name. A using-declaration
    of one qualified name in both brings the same helper into each (the shared ForEachRow of every
    table-driven test), so two such declarations do not keep the files apart;
  - the using-directives at namespace scope (and using-enum-declarations, which bring in an enumeration's
    names alike) of one are among those of the other, and the one with fewer comes first in the unit: a
    directive reaches only the code after it, so neither file's code then sees a directive it lacks. The
    directives of the standard library's literal suffixes (std::chrono_literals) do not count: they add
    only suffixes, which without the directive do not compile, so another file's code cannot come to mean
    something else by them;
  - neither declares a name of its own, or brings in a helper by a using-declaration the other lacks,
    that a project header the other includes (directly or through other headers) declares: in one unit
    the file's helper would be an overload of the header's, which a call in the other file, or in the
    header, could take;
and a file that leaves the macros changed for the files after it (a #define without its #undef, an #undef of
a platform header's macro, a #pragma) is compiled alone.
Where two files declare one name of a kind that may not be declared twice (a class, a variable), the unit
would fail to compile anyway; only overloads could pass silently, but every kind is kept apart alike.

The names are read from the text (comments, literals and preprocessor lines blanked, brackets matched),
not by a compiler; what is not understood counts as a name, so a doubt keeps files apart.

Usage:
  tools/unity-batches.py group TARGETS           for each line SIZE|OUT|FILE|FILE... of TARGETS (a
                                                 program's or library's sources) writes the batches of at
                                                 most SIZE files to OUT, one batch a line, files
                                                 separated by '|'
  tools/unity-batches.py check STAMP UNITS...    fails, naming the files and the name, when one of the
                                                 UNITS (the unity sources CMake wrote, whose includes in
                                                 their order are what the compiler reads) no longer
                                                 passes: a file edited since it was grouped; touches
                                                 STAMP when all pass
"""

import collections
import functools
import importlib.util
import os
import re
import sys

_spec = importlib.util.spec_from_file_location(
    "code_shape", os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-code-shape.py"))
code_shape = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(code_shape)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
UNIT_INCLUDE = re.compile(r'^#include "([^"]+)"$', re.M)
IDENT = re.compile(r"[A-Za-z_]\w*")
# A using-directive of the standard library's literal suffixes (std::string_literals, std::literals).
LITERAL_SUFFIXES = re.compile(r"std::(literals::)?\w*literals$")
MACRO_LINE = re.compile(r"^\s*#\s*(define|undef|pragma)\b\s*(\w*)", re.M)
# GoogleTest's macros whose first argument is a suite or a prefix: a clash there fails the compile.
TEST_MACROS = re.compile(r"^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|TYPED_TEST_SUITE|TYPED_TEST_SUITE_P|"
                         r"REGISTER_TYPED_TEST_SUITE_P|INSTANTIATE_TEST_SUITE_P|INSTANTIATE_TYPED_TEST_SUITE_P|"
                         r"GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST)$")
MACRO_CALL = re.compile(r"\s*[A-Z][A-Z0-9_]*\s*\(.*\)\s*$", re.S)
SPECIFIERS = {"static", "inline", "constexpr", "consteval", "constinit", "const", "extern", "volatile",
              "thread_local", "typename", "friend", "virtual", "explicit", "mutable"}
# A declarator's last identifier after '::' (TForm::Paint, TForm::~TForm).
QUALIFIED_END = re.compile(r"::\s*~?\s*[A-Za-z_]\w*\s*$")

# What one file declares at namespace scope: its names, its using-directives, whether it leaves macros
# changed, of the names only its using-declarations declare the qualified name each brings in, and the names
# it declares file-locally.
FileScope = collections.namedtuple("FileScope", "names directives macros shared_helpers local")
# A file's scope, the project headers it reaches, and the names it declares as those headers' entities.
UnitScope = collections.namedtuple("UnitScope", FileScope._fields + ("headers", "header_entities"))


def strip_template_heads(text):
    """text without its leading template<...> heads and attributes."""
    while True:
        text = text.lstrip()
        if text.startswith("template"):
            i = text.find("<")
            if i < 0:
                return text
            text = text[code_shape.match_close(text, i, "<", ">") + 1:]
        elif text.startswith("[["):
            text = text[text.find("]]") + 2:]
        else:
            return text


def declarator_name(decl):
    """The name a declarator declares: the identifier (or operator) before its parameters or initializer; None
    for a qualified one (TForm::Paint, tk::Swap), which defines a name declared elsewhere and adds none."""
    angle, paren = 0, 0
    for j, c in enumerate(decl):
        if decl.startswith("operator", j) and (j == 0 or not (decl[j - 1].isalnum() or decl[j - 1] == "_")):
            if decl[:j].rstrip().endswith("::"):
                return None
            m = re.compile(r"operator\s*(\(\)|\[\]|[^\s(]+|\s+[\w:<>*& ]+?)\s*\(").match(decl, j)
            return "operator" + re.sub(r"\s+", "", m.group(1)) if m else "operator"
        if c == "<" and j > 0 and (decl[j - 1].isalnum() or decl[j - 1] in "_ ") and paren == 0:
            angle += 1
        elif c == ">" and angle > 0:
            angle -= 1
        elif angle == 0 and c in "(=[{:" and not decl.startswith("::", j) and not decl[j - 1:j] == ":":
            if c == "(" and re.search(r"\(\s*[*&]", decl[j:j + 3]):
                paren += 1  # a pointer to function: its name is inside the brackets
                continue
            names = IDENT.findall(decl[:j])
            if names and QUALIFIED_END.search(decl[:j]):
                return None
            return names[-1] if names else decl.strip()
    names = IDENT.findall(decl)
    return names[-1] if names else decl.strip()


def declarators(stmt):
    """The declarators of one declaration, split at its commas outside brackets and template arguments
    (std::array<Byte, 4> kMagic, kOther)."""
    parts, depth, start = [], 0, 0
    for j, c in enumerate(stmt):
        if c in "([{" or (c == "<" and j > 0 and (stmt[j - 1].isalnum() or stmt[j - 1] == "_")):
            depth += 1
        elif c in ")]}" or (c == ">" and depth > 0):
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(stmt[start:j])
            start = j + 1
    parts.append(stmt[start:])
    return parts


def statement_names(stmt):
    """The names one namespace-scope statement or definition header declares, its using-directive, and the
    qualified name a using-declaration brings in."""
    stmt = strip_template_heads(" ".join(stmt.split()))
    if not stmt or stmt.startswith("static_assert"):
        return [], None, None
    m = re.match(r"using\s+namespace\s+([\w:]+)", stmt)
    if m:
        return [], m.group(1), None
    # A using-enum-declaration brings every enumerator into the scope, as a directive brings a namespace's names.
    m = re.match(r"using\s+enum\s+([\w:]+)", stmt)
    if m:
        return [], "enum " + m.group(1), None
    m = re.match(r"using\s+(?:typename\s+)?([\w:]*::(\w+))$", stmt)
    if m:
        return [m.group(2)], None, m.group(1)
    m = re.match(r"using\s+(\w+)\s*=", stmt)
    if m:
        return [m.group(1)], None, None
    if stmt.startswith("typedef"):
        return [IDENT.findall(stmt)[-1]], None, None
    words = stmt.split(None, 1)
    while words and words[0] in SPECIFIERS:
        stmt = words[1] if len(words) > 1 else ""
        words = stmt.split(None, 1)
    m = re.match(r"(?:enum\s+(?:class|struct)\s+|(?:struct|class|union|enum)\s+)(?:\[\[[^\]]*\]\]\s*)?(\w+)",
                 stmt)
    if m:
        return [m.group(1)], None, None
    m = re.match(r"([A-Z][A-Z0-9_]*)\s*\(\s*(\w*)", stmt)
    if m:
        if TEST_MACROS.match(m.group(1)):
            return [], None, None
        return [m.group(2) or m.group(1)], None, None
    # Variables may share one statement: int a = 1, b;
    parts = declarators(stmt) if "(" not in stmt.split("=")[0] else [stmt]
    first = declarator_name(parts[0])
    if first is None:
        return [], None, None
    names = [first]
    for part in parts[1:]:
        ids = IDENT.findall(part.split("=")[0])
        if ids:
            names.append(ids[-1])
    return names, None, None


def file_scope(path):
    """The FileScope of the file at path."""
    with open(path, encoding="utf-8", errors="replace") as f:
        raw = f.read()
    text = code_shape.blank(raw, False)
    names, directives, brought, local = set(), set(), {}, set()
    # Per open namespace, whether it is an anonymous one: what it declares is file-local.
    namespaces = []

    def declare(stmt):
        found, directive, target = statement_names(stmt)
        if target is None:
            names.update(found)
            if True in namespaces or re.match(r"static\b", strip_template_heads(stmt)):
                local.update(found)
        else:
            # Two using-declarations of one name but of different helpers: the name is the file's own.
            brought[found[0]] = target if brought.get(found[0], target) == target else None
        return directive
    stmt_start, i, n = 0, 0, len(text)
    while i < n:
        c = text[i]
        if c in "([":
            i = code_shape.match_close(text, i, c, ")" if c == "(" else "]") + 1
            # A macro that declares without a closing ';' (TK_IMPLEMENT_CLASS(...)) is a statement of its own.
            rest = text[i:].lstrip()
            if MACRO_CALL.match(text[stmt_start:i]) and not rest.startswith(("{", ";")):
                declare(text[stmt_start:i])
                stmt_start = i
            continue
        if c == ";" or c == "{":
            stmt = text[stmt_start:i]
            head = " ".join(stmt.split())
            if c == "{" and (re.match(r"(inline\s+)?namespace\b", head) or re.match(r'extern\s*""$', head)):
                namespaces.append(head == "namespace")
                i += 1  # the namespace's body is namespace scope too
            else:
                directive = declare(stmt)
                if directive and not LITERAL_SUFFIXES.match(directive):
                    directives.add(directive)
                if c == "{":
                    i = code_shape.match_close(text, i, "{", "}")
                    # A class's closing brace may be followed by declarators up to its ';'.
                    if re.match(r"(.*\s)?(struct|class|union|enum)\b", strip_template_heads(head)):
                        end = text.find(";", i)
                        i = n if end < 0 else end
                i += 1
            stmt_start = i
            continue
        if c == "}":
            if namespaces:
                namespaces.pop()
            stmt_start = i + 1
        i += 1
    shared_helpers = {name: target for name, target in brought.items() if name not in names and target}
    names.update(brought)
    return FileScope(names, frozenset(directives), changes_macros(raw), shared_helpers, frozenset(local))


def changes_macros(raw):
    """Whether a file leaves the macros changed for the files after it in a unit: it uses #pragma, defines a
    macro it does not undefine again, or undefines one it did not define (a platform header's)."""
    defined, undefined = set(), set()
    for kind, name in MACRO_LINE.findall(raw):
        if kind == "pragma":
            return True
        (defined if kind == "define" else undefined).add(name)
    return defined != undefined


@functools.lru_cache(maxsize=None)
def included_headers(path):
    """The project's headers that path includes itself, each read once however many files reach it."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    headers = []
    for name in PROJECT_INCLUDE.findall(text):
        for candidate in (os.path.join(ROOT, name), os.path.join(os.path.dirname(path), name)):
            header = os.path.normpath(candidate)
            if os.path.isfile(header):
                headers.append(header)
                break
    return headers


@functools.lru_cache(maxsize=None)
def reached_headers(path):
    """The project's headers that path includes, directly or through other headers."""
    reached, pending = set(), [path]
    while pending:
        for header in included_headers(pending.pop()):
            if header not in reached:
                reached.add(header)
                pending.append(header)
    return frozenset(reached)


@functools.lru_cache(maxsize=None)
def header_names(header):
    return file_scope(header).names


def unit_scope(path):
    scope = file_scope(path)
    headers = reached_headers(os.path.abspath(path))
    return UnitScope(*scope, headers, header_entities(scope, names_of_headers(headers)))


def names_apart(a, b):
    """The names file a declares but those its using-declarations bring in as b's bring them in too."""
    return {name for name in a.names
            if name not in a.shared_helpers or a.shared_helpers[name] != b.shared_helpers.get(name)}


@functools.lru_cache(maxsize=None)
def names_of_headers(headers):
    return frozenset().union(*(header_names(h) for h in headers))


def reached_names(a):
    """The names the headers file a reaches declare."""
    return names_of_headers(a.headers)


def declaring(headers, name):
    return frozenset(h for h in headers if name in header_names(h))


def brings_what_reaches(a, b, name):
    """Whether the helper `name` that file a brings in by a using-declaration is all that b's headers declare
    of that name: b reaches no header declaring it but the one a takes the helper from. Any other is an
    overload that the helper joins in one unit (using formtests::SwapRB beside a header's tk::SwapRB made
    the other file's call ambiguous; an overload that fitted better would have been taken without a word).
    The helper's header is taken to declare the name in the helper's namespace alone."""
    if name not in a.shared_helpers:
        return False
    source = declaring(a.headers, name)
    return len(source) == 1 and declaring(b.headers, name) <= source


def hidden_by(a, b, apart):
    """Of the names `apart` of file a, those that a header b reaches declares as a different entity."""
    return {name for name in apart & reached_names(b) if not brings_what_reaches(a, b, name)}


def header_entities(a, reached):
    """The names file a (a FileScope) declares as its headers' entities: a project header a reaches declares
    each (reached: the names those headers declare), and a declares it neither file-locally nor by a
    using-declaration, so a defines what the header declares (TK_IMPLEMENT_CLASS(TForm1), a library
    function's body). The header adds the name to a unit, not a."""
    return frozenset(name for name in a.names
                     if name not in a.local and name not in a.shared_helpers and name in reached)


def conflict(a, b):
    """Why files a and b (UnitScopes) may not share a unit, or None."""
    if a.macros or b.macros:
        return "a macro or #pragma"
    if not (a.directives <= b.directives or b.directives <= a.directives):
        return "different using-directives"
    # A name both bring in by a using-declaration of one qualified name is one helper.
    a_apart, b_apart = names_apart(a, b) - a.header_entities, names_apart(b, a) - b.header_entities
    shared = sorted(a_apart & b_apart)
    if shared:
        return "the name " + ", ".join(shared[:3])
    hidden = sorted(hidden_by(a, b, a_apart) | hidden_by(b, a, b_apart))
    return ("the name " + ", ".join(hidden[:3]) + " (declared by a header of the other)") if hidden else None


def directives_reaching(earlier, later):
    """The using-directives of file `earlier` (a UnitScope) that file `later` lacks, as written: after it in
    one unit, its code would see them."""
    return [("using " if d.startswith("enum ") else "using namespace ") + d
            for d in sorted(earlier.directives - later.directives)]


def group(size, files):
    scopes = {f: unit_scope(f) for f in files}
    # The files that fit beside the fewest others are placed first, while every batch still has room for
    # them; in name order they came last and each opened a batch of its own, and every unit reads the
    # standard, Windows and framework headers again (a test program's unit costs some 16 seconds of them).
    clashing = {f: {g for g in files if g != f and conflict(scopes[f], scopes[g])} for f in files}
    batches = []
    for f in sorted(files, key=lambda f: (-len(clashing[f]), f)):
        for batch in batches:
            if len(batch) < size and clashing[f].isdisjoint(batch):
                batch.append(f)
                break
        else:
            batches.append([f])
    # The using-directives of one batch's files form a chain: the files with fewer come first.
    for batch in batches:
        batch.sort(key=lambda f: len(scopes[f].directives))
    return batches


def unit_files(unit):
    """The files a unity source includes, in its order."""
    with open(unit, encoding="utf-8") as f:
        return UNIT_INCLUDE.findall(f.read())


def check(batches):
    faults = []
    for batch in batches:
        scopes = {f: unit_scope(f) for f in batch}
        for k, a in enumerate(batch):
            for b in batch[k + 1:]:
                why = conflict(scopes[a], scopes[b])
                reaching = directives_reaching(scopes[a], scopes[b])
                if why:
                    faults.append(f"{a} and {b} share a unity batch but have {why} in common: a call in one "
                                  f"could take the other's. Rename one, or reconfigure (cmake) to batch them "
                                  f"apart.")
                elif reaching:
                    faults.append(f"{a} comes before {b} in a unity batch, and its {', '.join(reaching)} "
                                  f"reaches the other's code. Reconfigure (cmake) to order the batch.")
    return faults


def main(argv):
    if len(argv) == 3 and argv[1] == "group":
        with open(argv[2]) as f:
            targets = [line.rstrip("\n").split("|") for line in f if line.strip()]
        for size, out, *files in targets:
            with open(out, "w") as f:
                f.writelines("|".join(b) + "\n" for b in group(int(size), files))
        return 0
    if len(argv) >= 4 and argv[1] == "check":
        units = {path: unit_files(path) for path in argv[3:]}
        # A unit whose includes were not found would pass unread.
        faults = [f"{path} includes no source that the check could read" for path, files in units.items()
                  if not files]
        faults += check(list(units.values()))
        for fault in faults:
            print(fault, file=sys.stderr)
        if faults:
            return 1
        with open(argv[2], "w"):
            pass
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
