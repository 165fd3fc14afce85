#!/usr/bin/env python3
"""The names check on a small design document and a small tree: which sections it reads, which backticked
texts count as names, and which names it finds in the sources."""

import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "doc-names.py")
_spec = importlib.util.spec_from_file_location("doc_names", SCRIPT)
doc_names = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(doc_names)

DOCUMENT = """# 1.2: Before
`Outside` is not asked for.
# 1.20: A longer number
`NotOneTwo`
# Chapter 1.3: Asked
`TWidget` with `Draw` (X, Y), `Count := 0`, `a + b`, `0xA100`, `TWidget.Paint`, `TWidget.Gone`, `Size`.
## Details
`InSubsection` and `Draw` again.
## Members
`TCell.Edit`, `TCell.Paint`, `TCell.Width`, `TCell.Close`, `TAlign.alTop`, `Application.Title`.
# 1.4: After
`AfterName`
"""

SOURCES = {
    "lib/Widget.h": "class TWidget { void Draw(int x, int y); void Paint(); int FSize; };\n",
    # Edit is a member of another class only; Close is defined out of the class; Width is a property.
    "lib/Cell.h": ("class TEditor;\nclass TEditor { void Edit(); };\n"
                   "class TOOLKIT_API TCell : public TWidget {\n  int GetWidth() const;\n  void Close();\n};\n"
                   "enum class TAlign { alTop, alBottom };\n"),
    "lib/Cell.cpp": "void TCell::Close() {}\nauto& Application = *new TApplication; // Title\n",
    "lib/notes.md": "InSubsection is only in a document, which is no source.\n",
    "tools/run.py": "# Count is a word here, AfterName another\n",
}


class Sections(unittest.TestCase):
    def test_a_section_runs_to_the_next_heading_of_its_level(self):
        found = doc_names.sections_of(DOCUMENT.splitlines(), {"1.3"})
        self.assertEqual(list(found), ["1.3"])
        self.assertEqual(doc_names.names_of("\n".join(found["1.3"])),
                         ["TWidget", "Draw", "TWidget.Paint", "TWidget.Gone", "Size", "InSubsection", "TCell.Edit",
                          "TCell.Paint", "TCell.Width", "TCell.Close", "TAlign.alTop", "Application.Title"])

    def test_a_number_matches_whole(self):
        found = doc_names.sections_of(DOCUMENT.splitlines(), {"1.2"})
        self.assertEqual(doc_names.names_of("\n".join(found["1.2"])), ["Outside"])


class Missing(unittest.TestCase):
    def run_script(self, *sections):
        with tempfile.TemporaryDirectory() as root:
            for path, text in SOURCES.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)
            subprocess.run(["git", "init", "-q", root], check=True)
            document = os.path.join(root, "design.md")
            with open(document, "w") as f:
                f.write(DOCUMENT)
            return subprocess.run([sys.executable, SCRIPT, "--root", root, document, *sections],
                                  capture_output=True, text=True)

    def test_lists_what_no_source_mentions(self):
        result = self.run_script("1.3")
        self.assertEqual(result.returncode, 1, result.stderr)
        # Size is the field FSize; TCell.Paint is its base's; Edit is another class's member, not TCell's.
        self.assertEqual(result.stdout.splitlines(),
                         ["1.3: 12 names, 3 missing", "  TWidget.Gone", "  InSubsection", "  TCell.Edit"])

    def test_exit_status_and_unknown_sections(self):
        self.assertEqual(self.run_script("1.4").returncode, 0)
        self.assertEqual(self.run_script("1.20").returncode, 1)  # NotOneTwo is nowhere
        self.assertEqual(self.run_script("9.9").returncode, 1)
        self.assertIn("no such section: 9.9", self.run_script("9.9").stderr)


if __name__ == "__main__":
    unittest.main()
