#!/usr/bin/env python3
"""The code-shape check on small sources: what it counts as bare booleans and long functions, and what not."""

import importlib.util
import os
import re
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("check_code_shape", os.path.join(HERE, "..", "check-code-shape.py"))
shape = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(shape)


def function(body_lines, header="void F(int a) {"):
    return header + "\n" + "\n".join(body_lines) + "\n}\n"


def switch_table(cases, after=""):
    lines = ["  switch (p) {"]
    for i in range(cases):
        lines += [f"    case {i}:", f"      return {i};"]
    lines += ["    default:", "      break;", "  }"]
    if after:
        lines.append(after)
    return function(lines, "int Table(int p) {")


class Blanking(unittest.TestCase):
    # name, source, what blank() makes of it (without argument comments kept)
    CASES = [
        ("code stays", "int a = b / c;\n", "int a = b / c;\n"),
        ("a line comment", "f(); // g()\nh();", "f();       \nh();"),
        ("a block comment keeps its lines", "a /* b\nc */ d", "a     \n     d"),
        ("a preprocessor line and its continuation", "  #define X \\\n  1\nx", "  " + " " * 11 + "\n   \nx"),
        ("a # within a line is code", "a # b\n", "a # b\n"),
        ("a string and a character", 'f("a;b", \'}\');', 'f("   ", \' \');'),
        ("an escaped quote", 'f("a\\"b");', 'f("    ");'),
        ("a raw string", 'R"x(a)"b)x"; R', '""' + " " * 9 + "; R"),
        ("a digit separator is no literal", "int n = 1'000; char c = 'x';", "int n = 1 000; char c = ' ';"),
    ]

    def test_cases(self):
        for name, source, blanked in self.CASES:
            with self.subTest(name):
                self.assertEqual(shape.blank(source, False), blanked)
                self.assertEqual(len(shape.blank(source, False)), len(source))

    def test_argument_comment_marked(self):
        self.assertEqual(shape.blank("F(/*on=*/true)", True), "F(@      true)")


class BareBooleans(unittest.TestCase):
    CASES = [
        # name, source, faults
        ("three bare literals", "void G() { F(true, false, true); }", 1),
        ("two bare literals", "void G() { F(true, false, 1); }", 0),
        ("named by argument comments", "void G() { F(/*a=*/true, /*b=*/false, /*c=*/true); }", 0),
        ("one named, two bare", "void G() { F(/*a=*/true, false, true); }", 0),
        ("a nested call counts alone", "void G() { F(H(true, true, true), false); }", 1),
        ("literals in a string or a comment", 'void G() { F("true, false, true"); /* F(true, true, true) */ }', 0),
        ("over several lines", "void G() {\n  F(true,\n    false,\n    true);\n}", 1),
        ("an if is no call", "void G() { if (true) F(false); }", 0),
        ("a declaration's defaults", "void F(bool a = true, bool b = false, bool c = true);", 0),
    ]

    def test_cases(self):
        for name, source, faults in self.CASES:
            with self.subTest(name):
                self.assertEqual(len(shape.bare_bool_calls("x.cpp", source)), faults)


class LongFunctions(unittest.TestCase):
    CASES = [
        ("just long enough", function(["  F(1);"] * (shape.MAX_LINES - 2)), []),
        ("one line too long", function(["  F(1);"] * (shape.MAX_LINES - 1)), [shape.MAX_LINES + 1]),
        ("a plain switch table", switch_table(100), []),
        ("a switch table with a final return", switch_table(100, "  return -1;"), []),
        ("a switch whose cases do more", function(["  switch (p) {"] + ["    case 1:", "      F(1);", "      F(2);",
                                                                         "      break;"] * 40 + ["  }"]), [164]),
        ("a switch followed by more code", switch_table(100, "  F(1);\n  return 0;"), [208]),
        ("a table initializer is no function", "const int kTable[] = {\n" + "  1,\n" * 200 + "};\n", []),
        ("members inside a namespace and a class",
         "namespace n {\nclass C {\n" + function(["  F(1);"] * 130, "  void M() {") + "};\n}\n", [132]),
        ("a constructor's braced initializers",
         function(["  F(1);"] * 130, "C::C(int a) : A{a}, B(a) {"), [132]),
        ("a macro without a semicolon before a namespace",
         "TK_IMPLEMENT_CLASS(A, B)\nnamespace {\n" + function(["  F(1);"] * 10) + "}\n", []),
        ("a character literal with a prefix", function(["  F(u'{');"] * 10), []),
        ("a digit separator", function(["  F(1'000);"] * 130), [132]),
        ("a data-only table inside code", function(["  const int rows[] = {"] + ["      {1, 2},"] * 200 + ["  };"]
                                                   + ["  F(1);"] * 10), []),
        ("a table holding a lambda is code outside tests",
         function(["  const Case cases[] = {"] + ["      {1, [] { F(1); }},"] * 130 + ["  };"]), [134]),
        ("code beside a table still counts",
         function(["  const int rows[] = {"] + ["      1,"] * 50 + ["  };"] + ["  F(1);"] * 120), [123]),
    ]
    # In a test every brace initialiser is a table of cases, lambdas and all.
    TEST_CASES = [
        ("a test's table of cases with lambdas",
         function(["  const Case cases[] = {"] + ["      {1, [] { F(1); }},"] * 130 + ["  };"]), []),
        ("a test's code beside its table", function(["  const Case cases[] = {"] + ["      {1, [] { F(1); }},"] * 30
                                                    + ["  };"] + ["  F(1);"] * 125), [128]),
    ]

    def test_cases(self):
        for name, source, lengths in self.CASES:
            with self.subTest(name):
                self.assertEqual([f[0] for f in shape.long_functions("x.cpp", source)], lengths)

    def test_tests_tables(self):
        for name, source, lengths in self.TEST_CASES:
            with self.subTest(name):
                self.assertEqual([f[0] for f in shape.long_functions("lib/tests/x_test.cpp", source)], lengths)


class HeaderMaps(unittest.TestCase):
    HEADER = """class TWidget {
 public:
  // ---- painting (WidgetPaint.cpp; the drawing in win32/WidgetDraw.cpp)
  void Paint();
  void Draw(int x);  // beside it: WidgetDrawText.cpp
  void Draw(const char* text);
  void Inline() { Paint(); }
  virtual void Abstract() = 0;
  // ---- end of painting
  // ---- sizing (WidgetSize.cpp)
  enum class TFit {
    Width,
    Height,
  };
  void Fit(TFit fit);
  // ---- growing (WidgetGrow.cpp)
  template <class F>
  void ForEachPart(F f) {
    f(1);
  }
  void Grow();
  // ---- end of growing
  void Unmapped();

 private:
  // ---- made (Widget.cpp)
  TWidget();
};
"""
    SOURCES = {
        "lib/Widget.cpp": "TWidget::TWidget() {}\nvoid TWidget::Unmapped() {}\n",
        "lib/WidgetPaint.cpp": "void TWidget::Paint() {\n  TWidget::Draw(1);\n}\n",
        "lib/win32/WidgetDraw.cpp": "void TWidget::Draw(int x) {}\n",
        "lib/WidgetDrawText.cpp": "void TWidget::Draw(const char* text) {}\n",
        "lib/native/WidgetNone.cpp": "void TWidget::Paint() {}\n",
        "lib/WidgetSize.cpp": "void TWidget::Fit(TFit fit) {}\n",
        "lib/WidgetGrow.cpp": "void TWidget::Grow() {}\n",
        "lib/WidgetInline.h": "#pragma once\n",
    }

    @staticmethod
    def write_tree(root, sources):
        for path, text in sources.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)

    def faults(self, moved=None):
        with tempfile.TemporaryDirectory() as root:
            sources = dict(self.SOURCES, **{"lib/Widget.h": self.HEADER})
            if moved:
                sources[moved[0]] = sources[moved[0]] + sources.pop(moved[1], "")
            self.write_tree(root, sources)
            return shape.header_map_faults(root, ["lib/Widget.h"])

    def test_a_true_map_passes(self):
        self.assertEqual(self.faults(), [])

    def test_a_class_over_four_files_without_a_map_fails(self):
        unmapped = "\n".join(line for line in self.HEADER.split("\n") if "// ----" not in line)
        # name, the header's text, the classes reported
        cases = [("the map", self.HEADER, []), ("no map", unmapped, ["TWidget"])]
        for name, header, classes in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                self.write_tree(root, dict(self.SOURCES, **{"lib/Widget.h": header}))
                faults = shape.unmapped_split_classes(root)
                self.assertEqual([f.split(": ")[1].split()[0] for f in faults], classes, faults)

    def test_a_member_moved_to_another_file_fails(self):
        # name, (file that takes the definitions, file they leave)
        cases = [
            ("a block's member into the class's main file", ("lib/Widget.cpp", "lib/WidgetPaint.cpp"), "Paint"),
            ("an overload named beside it into another", ("lib/Widget.cpp", "lib/WidgetDrawText.cpp"), "Draw"),
            ("the constructor into a painting file", ("lib/WidgetPaint.cpp", "lib/Widget.cpp"), "TWidget"),
            ("a member after an enum's lines, its heading right under an end line",
             ("lib/Widget.cpp", "lib/WidgetSize.cpp"), "Fit"),
            ("a member after an inline body of several lines", ("lib/Widget.cpp", "lib/WidgetGrow.cpp"), "Grow"),
            ("a definition moved into a header", ("lib/WidgetInline.h", "lib/WidgetGrow.cpp"), "Grow"),
        ]
        for name, moved, member in cases:
            with self.subTest(name):
                faults = self.faults(moved)
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(f"TWidget::{member} is defined in {moved[0]}", faults[0])


class CopiedHelpers(unittest.TestCase):
    NARROW_BODY = ("Narrow(const std::u16string& text) {\n  std::string out;\n"
                   "  for (char16_t c : text) out += static_cast<char>(c);\n  return out;\n}")
    NARROW = "namespace {\nstd::string " + NARROW_BODY + "\n}  // namespace\n"
    # name, {path: text}, the functions reported as copies
    CASES = [
        ("one helper copied into two files", {"lib/A.cpp": NARROW, "lib/B.cpp": NARROW}, ["Narrow"]),
        ("the copy renames its parameters",
         {"lib/A.cpp": NARROW, "lib/B.cpp": NARROW.replace("text", "wide").replace("Narrow", "ToBytes")},
         ["ToBytes"]),
        ("a static copy of a header's function",
         {"lib/Rect.h": "inline bool Inside(const TRect& r, TPoint p) {\n  return p.x >= r.Left && p.x < r.Right && p.y >= r.Top;\n}\n",
          "lib/Mouse.cpp": "static bool Hit(const TRect& box, TPoint at) {\n  return at.x >= box.Left && at.x < box.Right && at.y >= box.Top;\n}\n"},
         ["Hit"]),
        ("literals tell two helpers apart",
         {"lib/A.cpp": "static bool IsDecimal(char c) { return c >= '0' && c <= '9' && c != 0 && true; }\n",
          "lib/B.cpp": "static bool IsOctal(char c) { return c >= '0' && c <= '7' && c != 0 && true; }\n"}, []),
        ("two public functions alike are no file-local copy",
         {"lib/A.cpp": NARROW.replace("namespace {", "namespace a {"),
          "lib/B.cpp": NARROW.replace("namespace {", "namespace b {")}, []),
        ("a body too short to tell", {"lib/A.cpp": "static int Get() { return 1; }\n",
                                      "lib/B.cpp": "static int Get() { return 1; }\n"}, []),
        ("a test helper copied into another test", {"lib/tests/A_test.cpp": NARROW, "lib/tests/B_test.cpp": NARROW},
         ["Narrow"]),
        ("a test's copy of a library's helper", {"lib/tests/A_test.cpp": NARROW, "lib/B.cpp": NARROW}, ["Narrow"]),
        ("a helper copied as a lambda that captures nothing",
         {"lib/A.cpp": NARROW, "lib/B.cpp": "void F() {\n  const auto toBytes = " + NARROW_BODY.replace(
             "Narrow", "[]") + ";\n}\n"}, ["toBytes"]),
        ("a lambda that captures its place's locals is its own",
         {"lib/A.cpp": NARROW, "lib/B.cpp": "void F() {\n  const auto toBytes = " + NARROW_BODY.replace(
             "Narrow", "[&]") + ";\n}\n"}, []),
        ("a lambda passed to a call is written for it",
         {"lib/A.cpp": NARROW, "lib/B.cpp": "void F() {\n  Each(" + NARROW_BODY.replace(
             "Narrow", "[]") + ");\n}\n"}, []),
        ("the copy renames its locals too",
         {"lib/A.cpp": NARROW, "lib/B.cpp": NARROW.replace("out", "bytes").replace("char16_t c", "char16_t u")
          .replace("(c)", "(u)").replace("Narrow", "ToBytes")},
         ["ToBytes"]),
        ("the function other files call is the original, wherever its file sorts",
         {"lib/A.cpp": NARROW.replace("Narrow", "CopyOfNarrow"),
          "lib/B.cpp": NARROW.replace("namespace {", "namespace b {")},
         ["CopyOfNarrow"]),
        ("registries of their own are no copies",
         {"lib/A.cpp": "namespace {\nTOwners& Children() {\n  static auto& children = *new TOwners;\n"
                       "  return children;\n}\n}  // namespace\n",
          "lib/B.cpp": "namespace {\nTOwners& Controls() {\n  static auto& controls = *new TOwners;\n"
                       "  return controls;\n}\n}  // namespace\n"}, []),
    ]

    def test_cases(self):
        for name, sources, copies in self.CASES:
            with self.subTest(name):
                faults = shape.copied_helpers(sources)
                self.assertEqual([f.split(": ")[1].split(" has")[0] for f in faults], copies, faults)

    def test_known_copies(self):
        sources = {"lib/tests/A_test.cpp": self.NARROW, "lib/tests/B_test.cpp": self.NARROW}
        # name, the copies listed, the faults reported
        cases = [
            ("a listed copy is not reported", {("lib/tests/B_test.cpp", "Narrow")}, []),
            ("a listed copy that is gone must leave the list",
             {("lib/tests/B_test.cpp", "Narrow"), ("lib/tests/A_test.cpp", "Wide")},
             ["lib/tests/A_test.cpp: Wide is listed"]),
        ]
        for name, known, faults in cases:
            with self.subTest(name):
                found = shape.copied_helpers(sources, known, whole_tree=True)
                self.assertEqual([f.split(" in ")[0] for f in found], faults, found)


class FieldNames(unittest.TestCase):
    HEADER = ("class TScope {\n public:\n  TScope();\n\n private:\n  TWinControl* saved_;\n  int FCount = 0;\n"
              "  std::function<void(int)> changed_;\n  void Notify(int count_);\n};\n")
    # name, path, the fields reported
    CASES = [
        ("a control's header", "toolkit/controls/Scope.h", ["saved_", "changed_"]),
        ("the skins' header", "skins/core/win32/Scope.h", ["saved_", "changed_"]),
        ("a folder that keeps them", "toolkit/rtl/Scope.h", []),
        ("a source's own helper", "toolkit/controls/Scope.cpp", []),
        ("a test's fixture", "toolkit/tests/win32/Scope.h", []),
        ("a sample program's header", "tools/skins-sample/Scope.h", ["saved_", "changed_"]),
    ]

    def test_cases(self):
        for name, path, fields in self.CASES:
            with self.subTest(name):
                faults = shape.trailing_underscore_fields(path, self.HEADER)
                self.assertEqual([f.split("the field ")[1].split()[0] for f in faults], fields)


class IncludeLoops(unittest.TestCase):
    PROVIDER = '#pragma once\n#include "forms/Title.h"\nclass TProvider {};\n'
    # name, {path: text}, the loops reported (each as its path of headers)
    CASES = [
        ("a header that includes its includer back",
         {"forms/Provider.h": PROVIDER, "forms/Title.h": '#pragma once\n#include "forms/Provider.h"\n'},
         [["forms/Provider.h", "forms/Title.h", "forms/Provider.h"]]),
        ("a loop through a third header, included relative to its folder",
         {"forms/Provider.h": PROVIDER, "forms/Title.h": '#include "Buttons.h"\n',
          "forms/Buttons.h": '#include "forms/Provider.h"\n'},
         [["forms/Buttons.h", "forms/Provider.h", "forms/Title.h", "forms/Buttons.h"]]),
        ("a class declared forward instead",
         {"forms/Provider.h": PROVIDER, "forms/Title.h": "#pragma once\nclass TProvider;\n"}, []),
        ("sources including each other's headers are no loop",
         {"forms/Provider.h": PROVIDER, "forms/Title.h": "#pragma once\nclass TProvider;\n",
          "forms/Provider.cpp": '#include "forms/Title.h"\n', "forms/Title.cpp": '#include "forms/Provider.h"\n'},
         []),
        ("a loop closed by an include in angle brackets",
         {"forms/Provider.h": PROVIDER, "forms/Title.h": '#pragma once\n#include <forms/Provider.h>\n'},
         [["forms/Provider.h", "forms/Title.h", "forms/Provider.h"]]),
        ("a system header of the same name is no loop",
         {"forms/Provider.h": '#pragma once\n#include <string>\n', "string": '#include "forms/Provider.h"\n'},
         []),
        ("a header that includes itself", {"forms/Self.h": '#include "forms/Self.h"\n'},
         [["forms/Self.h", "forms/Self.h"]]),
    ]

    def test_cases(self):
        for name, sources, loops in self.CASES:
            with self.subTest(name):
                faults = shape.include_loops(sources)
                self.assertEqual([f.split(": ", 2)[2].split(";")[0].split(" -> ") for f in faults], loops, faults)


class PrivateMessages(unittest.TestCase):
    TOOLKIT = ("constexpr UINT CM_BASE = 0xB000;\nconstexpr UINT CM_RELEASE = CM_BASE + 0x21;\n"
               "constexpr UINT CN_BASE = 0xBC00;\nconstexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;\n")
    SKINS = "inline constexpr UINT kRegionOwnerQuery = 0xBC4D;\ninline constexpr UINT kDropDownClosed = WM_USER + 0x1000;\n"
    HOMES = {"toolkit/controls/Messages.h": TOOLKIT, "skins/core/win32/SkinMessages.h": SKINS}
    # name, {path: text} beside the homes, the faults reported (each as its path and the name it names)
    CASES = [
        ("the homes alone", {}, []),
        ("a number defined in a source of its library",
         {"toolkit/controls/PageControl.cpp": "namespace {\nconstexpr UINT CM_RESTORETAB = CM_BASE + 0x60;\n}\n"},
         [("toolkit/controls/PageControl.cpp", "CM_RESTORETAB")]),
        ("a program's number above WM_APP in another header",
         {"app/win32/MainForm.h": "inline constexpr UINT WM_STARTUP_FAILED = WM_APP + 1;\n"},
         [("app/win32/MainForm.h", "WM_STARTUP_FAILED")]),
        ("a number of the private range under a name of its own",
         {"skins/forms/win32/SkinProviderMessages.cpp": "constexpr UINT kForeignLibraryMessage2 = 0xBC4D;\n"},
         [("skins/forms/win32/SkinProviderMessages.cpp", "kForeignLibraryMessage2")]),
        ("one number under two names in one home",
         {"skins/core/win32/SkinMessages.h": SKINS + "inline constexpr UINT kForeign = 0xBC4D;\n"},
         [("skins/core/win32/SkinMessages.h", "kForeign")]),
        ("a toolkit number under another library's name",
         {"skins/core/win32/SkinMessages.h": SKINS + "inline constexpr UINT kCellFree = 0xB021;\n"},
         [("skins/core/win32/SkinMessages.h", "kCellFree")]),
        ("the system's number, its name beside it",
         {"unicode_controls/win32/TrayIcon.cpp": "constexpr UINT NinSelect = WM_USER;  // NIN_SELECT\n"}, []),
        ("a constant that is no message", {"skins/controls/win32/ToolBarWnd.cpp": "constexpr UINT kOneLineText = 0x8015;\n"},
         []),
        ("a test's forged number", {"skins/forms/tests/win32/Form_test.cpp": "constexpr UINT kForged = 0xBC4D;\n"}, []),
        ("a plain send and post of private numbers, every way",
         {"toolkit/controls/Form.cpp": "void F(HWND w) {\n  PostMessageW(w, CM_RELEASE, 0, 0);\n"
                                       "  ::SendMessageW(w, kRegionOwnerQuery, 1, 0);\n  SendNotifyMessageW(w, 0xBC4D, 0, 0);\n"
                                       "  SendMessageTimeoutW(w, CN_COMMAND, 0, 0, 0, 9, nullptr);\n}\n"},
         [("toolkit/controls/Form.cpp", "CM_RELEASE"), ("toolkit/controls/Form.cpp", "kRegionOwnerQuery"),
          ("toolkit/controls/Form.cpp", "0xBC4D"), ("toolkit/controls/Form.cpp", "CN_COMMAND")]),
        ("the toolkit's own send and post, and a plain post below the range",
         {"toolkit/controls/Form.cpp": "void F(HWND w) {\n  PostPrivateMessage(w, CM_RELEASE, 0);\n"
                                       "  SendPrivateMessage(w, CM_RELEASE, 0, 0);\n  PostMessageW(w, kDropDownClosed, 0, 0);\n}\n"},
         []),
        ("a test's forged post", {"toolkit/tests/win32/Gate_test.cpp": "void F(HWND w) { PostMessageW(w, CM_RELEASE, 0, 0); }\n"},
         []),
    ]

    def test_cases(self):
        for name, sources, expected in self.CASES:
            with self.subTest(name):
                faults = shape.message_faults(dict(self.HOMES, **sources))
                found = [(f.split(":")[0], re.search(r"(?:number|message) (\S+?),? (?:is|which)", f).group(1))
                         for f in faults]
                self.assertEqual(found, expected, faults)


if __name__ == "__main__":
    sys.exit(unittest.main())
