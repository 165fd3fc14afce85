#!/usr/bin/env python3
"""The unity batching of sources: which names it finds at namespace scope, and which files it keeps apart."""

import importlib.util
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("unity_batches", os.path.join(HERE, "..", "unity-batches.py"))
batches = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(batches)


class NamesAtNamespaceScope(unittest.TestCase):
    CASES = [
        # name, source, names
        ("a helper function", "std::string Html(const TDoc& d) {\n  return Dump(d);\n}\n", {"Html"}),
        ("inside an anonymous namespace", "namespace {\nint Count(int a) { return a; }\n}  // namespace\n",
         {"Count"}),
        ("inside a named namespace", "namespace tk::test {\nvoid Pump();\n}\n", {"Pump"}),
        ("a template", "template <typename T>\nT Twice(T a) {\n  return a + a;\n}\n", {"Twice"}),
        ("a class and its declarators", "struct TRow {\n  int a;\n} gRow;\nclass Fixture : public T {};\n",
         {"TRow", "Fixture"}),
        ("variables", "const int kA = 1, kB = 2;\nstd::map<int, std::function<void(int)>> gHandlers;\n",
         {"kA", "kB", "gHandlers"}),
        ("an operator", "bool operator==(const TRow& a, const TRow& b) { return a.a == b.a; }\n",
         {"operator=="}),
        ("aliases and using-declarations", "using TList = std::vector<int>;\nusing test::Runs;\n",
         {"TList", "Runs"}),
        ("a matcher", 'MATCHER_P(HasText, text, "") { return arg.Text == text; }\n', {"HasText"}),
        ("a macro without its semicolon", "TK_IMPLEMENT_CLASS(TForm1, TForm)\nstd::string ReadText() {}\n",
         {"TForm1", "ReadText"}),
        ("tests and their bodies declare nothing shared",
         "TEST(Suite, Name) {\n  int Local = Helper();\n}\nTEST_F(Fixture, Other) {}\n", set()),
        ("comments and strings", '// void Hidden();\nconst char* kText = "int Fake();";\n', {"kText"}),
        ("definitions of members and of qualified names declare nothing",
         "void TForm::Paint() {}\nTForm::~TForm() {}\nbool TForm::operator==(const TForm& o) const { return true; }\n"
         "int tk::Swap(int c) { return c; }\n", set()),
        ("commas of template arguments", "constexpr std::array<Byte, 4> kMagic = {1, 2};\nstd::map<int, int> gA, gB;\n",
         {"kMagic", "gA", "gB"}),
        ("a function template's class parameter is no class",
         "template <class Char, class Sink>\nint Count(Char c) {\n  if (c) return 1;\n  return 0;\n}\nint After();\n",
         {"Count", "After"}),
    ]

    def test_cases(self):
        for name, source, expected in self.CASES:
            with self.subTest(name), tempfile.NamedTemporaryFile("w", suffix=".cpp") as f:
                f.write(source)
                f.flush()
                self.assertEqual(batches.file_scope(f.name)[0], expected)


class Grouping(unittest.TestCase):
    def files(self, sources):
        self.dir = tempfile.TemporaryDirectory()
        paths = []
        for i, source in enumerate(sources):
            path = os.path.join(self.dir.name, f"f{i}_test.cpp")
            with open(path, "w") as f:
                f.write(source)
            paths.append(path)
        return paths

    def tearDown(self):
        self.dir.cleanup()

    def test_kept_apart(self):
        CASES = [
            # name, sources, batches
            ("overloads of one helper", ["std::string Html(const A& a);\n", "std::string Html(const B& b);\n"],
             2),
            ("different using-directives", ["using namespace tk;\n", "using namespace fixtures;\n"], 2),
            ("the using-directives of one among the other's",
             ["using namespace tk;\nusing namespace fixtures;\n", "int Other();\n", "using namespace tk;\n"], 1),
            ("a macro", ["#define private public\n", "int Other();\n"], 2),
            ("a macro undefined again", ["#define ROW(a) int a;\nROW(x)\n#undef ROW\n", "int Other();\n"], 1),
            ("a platform header's macro undefined", ["#undef GetPrinter\n", "int Other();\n"], 2),
            ("different names", ["int One();\n", "int Two();\n", "using X = int;\n"], 1),
            ("using-enum-declarations of different enumerations",
             ["using enum TRPLineBreakClass;\n", "using enum TAlignment;\n"], 2),
            ("the same using-directive", ["using namespace tk;\nint A();\n", "using namespace tk;\nint B();\n"], 1),
            ("literal suffixes of the standard library",
             ["using namespace std::chrono_literals;\n", "using namespace std::literals::string_literals;\n",
              "int Other();\n"], 1),
            ("literal suffixes beside a namespace of helpers", ["using namespace std::literals;\nusing namespace tk;\n",
                                                              "using namespace fixtures;\n"], 2),
            ("one helper brought in by both", ["using test::Runs;\nint A();\n", "using test::Runs;\nint B();\n"], 1),
            ("two helpers of one name brought in", ["using a::Runs;\n", "using b::Runs;\n"], 2),
            ("two helpers of one name brought into one file", ["using a::Runs;\nusing b::Runs;\n", "using b::Runs;\n"],
             2),
            ("a helper brought in and one of the file's own", ["using test::Runs;\n", "int Runs(int a);\n"], 2),
            ("a helper brought in beside an overload of its own",
             ["using test::Runs;\nint Runs(int a);\n", "using test::Runs;\n"], 2),
        ]
        for name, sources, count in CASES:
            with self.subTest(name):
                self.assertEqual(len(batches.group(8, self.files(sources))), count)
                self.tearDown()

    def test_names_of_the_headers_a_file_reaches(self):
        CASES = [
            # name, sources (the first is the header h.h), batches of the other files
            ("a helper named like a function of the other's header, reached through a second header",
             ["int Swap(int c);\n", '#include "g.h"\nint A();\n', "long Swap(long c);\n"], 2),
            ("different names", ["int Swap(int c);\n", '#include "g.h"\nint A();\n', "long Other(long c);\n"], 1),
            ("a helper brought in from elsewhere, named like a function of the other's header",
             ["int Swap(int c);\n", '#include "g.h"\nint A();\n', "using other::Swap;\n"], 2),
            ("a helper brought in from the header the other reaches",
             ["namespace other { int Swap(int c); }\n", '#include "g.h"\nint A();\n',
              '#include "h.h"\nusing other::Swap;\n'], 1),
            ("one helper brought in by both, one of them reaching a header that declares its name",
             ["int Swap(int c);\n", '#include "g.h"\nusing other::Swap;\n', "using other::Swap;\n"], 1),
            ("a library file defining what its header declares, beside a file of that header",
             ["int Swap(int c);\n", '#include "h.h"\nint Swap(int c) { return c; }\n', '#include "g.h"\nint A();\n'],
             1),
            ("a file-local helper named like a function of the header both reach",
             ["int Swap(int c);\n", '#include "h.h"\nnamespace {\nlong Swap(long c) { return c; }\n}\n',
              '#include "g.h"\nint A();\n'], 2),
            ("a static helper named like a function of the header both reach",
             ["int Swap(int c);\n", '#include "h.h"\nstatic long Swap(long c) { return c; }\n',
              '#include "g.h"\nint A();\n'], 2),
            ("file-local helpers of one name in two files of a library",
             ["int Swap(int c);\n", '#include "h.h"\nnamespace {\nconstexpr int kFade = 40;\n}\n',
              '#include "h.h"\nnamespace {\nconstexpr unsigned kFade = 40;\n}\n'], 2),
        ]
        for name, sources, count in CASES:
            with self.subTest(name):
                header, *files = self.files(sources)
                os.rename(header, os.path.join(self.dir.name, "h.h"))
                with open(os.path.join(self.dir.name, "g.h"), "w") as g:
                    g.write('#include "h.h"\n')
                self.assertEqual(len(batches.group(8, files)), count)
                self.tearDown()

    def test_batch_size(self):
        self.assertEqual([len(b) for b in batches.group(2, self.files([f"int F{i}();\n" for i in range(5)]))],
                         [2, 2, 1])

    def test_files_that_fit_beside_fewest_are_placed_first(self):
        # In name order the two helpers of one name came last, after the others had filled the first batch,
        # and took a batch each.
        sources = ["int A();\n", "int B();\n", "int Html(int a);\n", "int Html(long a);\n"]
        self.assertEqual([len(b) for b in batches.group(2, self.files(sources))], [2, 2])

    def test_files_with_fewer_using_directives_come_first(self):
        # A directive reaches the code after it: the file without one would see tk's names after the others.
        both, none, one = self.files(["using namespace tk;\nusing namespace fixtures;\n", "int A();\n",
                                      "using namespace tk;\n"])
        self.assertEqual(batches.group(8, [both, none, one]), [[none, one, both]])
        self.assertEqual(batches.check([[none, one, both]]), [])
        faults = batches.check([[none, both, one]])
        self.assertEqual(len(faults), 1)
        self.assertIn(f"{both} comes before {one}", faults[0])
        self.assertIn("its using namespace fixtures reaches", faults[0])

    def test_check_reads_the_files_of_a_unit_in_their_order(self):
        a, b = self.files(["using namespace tk;\n", "int A();\n"])
        unit = os.path.join(self.dir.name, "unity_0_cxx.cxx")
        with open(unit, "w") as f:
            f.write(f'/* generated by CMake */\n\n#include "{a}"\n\n#include "{b}"\n\n')
        self.assertEqual(batches.unit_files(unit), [a, b])
        stamp = os.path.join(self.dir.name, "checked")
        self.assertEqual(batches.main(["unity-batches.py", "check", stamp, unit]), 1)
        self.assertFalse(os.path.exists(stamp))
        with open(unit, "w") as f:
            f.write(f'#include "{b}"\n#include "{a}"\n')
        self.assertEqual(batches.main(["unity-batches.py", "check", stamp, unit]), 0)
        self.assertTrue(os.path.exists(stamp))
        os.remove(stamp)
        with open(unit, "w") as f:
            f.write("/* a unit written in another form */\n#include <" + a + ">\n")
        self.assertEqual(batches.main(["unity-batches.py", "check", stamp, unit]), 1)

    def test_check_names_both_files_and_the_name(self):
        a, b = self.files(["int Html(int a);\n", "int Html(long a);\n"])
        faults = batches.check([[a, b]])
        self.assertEqual(len(faults), 1)
        self.assertIn(a, faults[0])
        self.assertIn(b, faults[0])
        self.assertIn("Html", faults[0])
        self.assertEqual(batches.check([[a], [b]]), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + ["-v"] if "-v" in sys.argv else sys.argv[:1])
