// Benchmark: RTF import of tables, from a file of about 1 MB that the office suite writes from an HTML
// source made here (a 200 x 10 table with merged cells, rows whose column edges differ and nested tables,
// with text between tables). Beside it, in the same run: the import of the same file ignoring tables (the
// goal: building the tables costs at most twice that), and the office suite's own headless conversion of
// the file to text, with its start-up on an empty file reported beside (the goal: faster than the suite).
// First, each in a process of its own so that its peak memory is its own: the import of generated files
// of sparse rows, each row covering a part of a table whose width grows row by row, up to the caps of one
// table and of one import, and of rows that fill one cell of a wide definition they repeat (the goal: well
// under a second and 100 MB).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "richtext/formats/tests/ImportRtfText.h"
#include "richtext/layout/tests/TestFormattedData.h"
#include "richtext/model/RPStyle.h"
#include "richtext/tables/TableItemInfo.h"
#include "tests/support/Bench.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {
namespace {

std::string Cell(int r, int c, const std::string& attributes = {}) {
  return "<td" + attributes + ">row " + std::to_string(r) + " column " + std::to_string(c) +
         " holds a few words of text, enough to wrap in a narrow column</td>";
}

// The big table: every 7th row merges two columns at a place of its own (its edges differ from its
// neighbours'), every 13th row starts a cell two rows high in column 9, every 20th row holds a nested table.
std::string BigTable(int rows, int cols) {
  std::string s = "<table border=\"1\" cellpadding=\"2\">";
  int tallUntil = -1;
  for (int r = 0; r < rows; ++r) {
    s += "<tr>";
    const int mergeAt = r % 7 == 3 ? (r / 7) % (cols - 2) : -1;
    for (int c = 0; c < cols; ++c) {
      if (c == cols - 1 && r == tallUntil) continue;
      if (c == mergeAt) {
        s += Cell(r, c, " colspan=\"2\" bgcolor=\"#e0f0ff\"");
        ++c;
      } else if (c == cols - 1 && r % 13 == 0 && r + 1 < rows) {
        s += Cell(r, c, " rowspan=\"2\" valign=\"bottom\"");
        tallUntil = r + 1;
      } else if (c == 4 && r % 20 == 10) {
        s += "<td>nested<table border=\"1\"><tr><td>n1</td><td>n2</td></tr><tr><td>n3</td><td>n4</td></tr>"
             "</table></td>";
      } else {
        s += Cell(r, c);
      }
    }
    s += "</tr>";
  }
  return s + "</table>";
}

std::string HtmlSource() {
  std::string s = "<html><head><meta charset=\"utf-8\"></head><body><p>Before the tables.</p>";
  s += BigTable(200, 10);
  for (int i = 0; i < 6; ++i)
    s += "<p>Text between tables, paragraph " + std::to_string(i) + ".</p>" + BigTable(20, 4);
  return s + "<p>After the tables.</p></body></html>";
}

double Seconds(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Tables of 316 rows, row r holding one cell from the left margin to an edge of its own: the table grows
// a column a row to 316 x 316, within the cap of one table, and leaves most positions to no cell.
std::string SparseRowsRtf(int tables) {
  std::string s = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}";
  for (int t = 0; t < tables; ++t) {
    for (int r = 0; r < 316; ++r)
      s += "\\trowd\\cellx" + std::to_string(10 + 3 * r) + "\\pard\\intbl " + std::to_string(r) +
           "\\cell\\row";
    s += "\\pard table " + std::to_string(t) + "\\par";
  }
  return s + "}";
}

// Tables of 316 rows under one definition of 316 cells, each row filling its first cell only: the rows
// repeat the definition without a byte of their own.
std::string UnfilledRowsRtf(int tables) {
  std::string s = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}";
  for (int t = 0; t < tables; ++t) {
    s += "\\trowd";
    for (int c = 0; c < 316; ++c) s += "\\cellx" + std::to_string(10 + 3 * c);
    for (int r = 0; r < 316; ++r) s += "\\pard\\intbl " + std::to_string(r) + "\\cell\\row";
    s += "\\pard table " + std::to_string(t) + "\\par";
  }
  return s + "}";
}

long MaxRssKB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Imports the file once in a child process and prints its time and how far the import raised the
// child's peak resident memory.
void MeasureSparseImport(const std::string& name, const std::string& rtf, TRPStyle* style) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    const long before = MaxRssKB();
    const auto start = std::chrono::steady_clock::now();
    TOwned<test::TTestFormattedData> doc(Create<test::TTestFormattedData>());
    doc->Style = style;
    if (test::ImportRtfText(rtf, doc.get()) != TRPRTFResult::Ok) _exit(1);
    const double seconds = Seconds(start);
    int cells = 0;
    for (int i = 0; i < doc->GetItemCount(); ++i)
      if (auto* table = dynamic_cast<TRPTableItemInfo*>(doc->GetItem(i)))
        table->Rows->ForEachCell([&](TRPTableCellData*, int, int) { ++cells; });
    std::printf("%-30s %6.1f KB: %8.1f ms, peak memory +%7.1f MB, %d cells\n", name.c_str(),
                static_cast<double>(rtf.size()) / 1024, seconds * 1000,
                static_cast<double>(MaxRssKB() - before) / 1024, cells);
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("%s: the import failed\n", name.c_str());
}

// Runs the office suite headless on the files of `dir` with a profile there; false when it failed.
bool RunOffice(const std::string& dir, const std::string& files, const std::string& format,
               const std::string& inFilter = {}) {
  const std::string filter = inFilter.empty() ? "" : " --infilter='" + inFilter + "'";
  const std::string command = "cd '" + dir + "' && timeout 600 soffice -env:UserInstallation=file://" + dir +
                              "/profile --headless" + filter + " --convert-to '" + format + "' --outdir '" +
                              dir + "/out' " + files + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

double BestOfficeSeconds(const std::string& dir, const std::string& file, int runs) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (!RunOffice(dir, file, "txt:Text (encoded):UTF8")) return -1;
    best = std::min(best, Seconds(start));
  }
  return best;
}

int Run() {
  testsupport::KeepFreedMemoryWarm();
  TOwned<TRPStyle> style(Create<TRPStyle>(nullptr));
  MeasureSparseImport("sparse rows, one table", SparseRowsRtf(1), style.get());
  MeasureSparseImport("sparse rows, the import's cap", SparseRowsRtf(10), style.get());
  MeasureSparseImport("unfilled rows, one table", UnfilledRowsRtf(1), style.get());
  MeasureSparseImport("unfilled rows, the import's cap", UnfilledRowsRtf(10), style.get());

  char dirName[] = "/tmp/zelmo-rtf-tables-bench-XXXXXX";
  if (!mkdtemp(dirName)) return 1;
  const std::string dir = dirName;
  std::ofstream(dir + "/source.html", std::ios::binary) << HtmlSource();
  // The first run also makes the profile, which the timed runs then find.
  if (!RunOffice(dir, "source.html", "rtf", "HTML (StarWriter)")) {
    std::printf("office suite not available\n");
    std::system(("rm -rf '" + dir + "'").c_str());
    return 0;
  }
  std::ifstream in(dir + "/out/source.rtf", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string rtf = bytes.str();
  std::ofstream(dir + "/table.rtf", std::ios::binary) << rtf;
  std::ofstream(dir + "/empty.rtf", std::ios::binary) << "{\\rtf1}";
  const double mb = static_cast<double>(rtf.size()) / 1e6;

  std::string firstGrid;
  const auto import = [&](bool ignoreTables, int& tables, int& items) {
    return testsupport::BestSeconds(5, [&] {
      TOwned<test::TTestFormattedData> doc(Create<test::TTestFormattedData>());
      doc->Style = style.get();
      if (test::ImportRtfText(rtf, doc.get(), ignoreTables) != TRPRTFResult::Ok) std::abort();
      tables = 0;
      items = doc->GetItemCount();
      for (int i = 0; i < items; ++i)
        if (auto* table = dynamic_cast<TRPTableItemInfo*>(doc->GetItem(i)); table && ++tables == 1)
          firstGrid =
              std::to_string(table->Rows->Count()) + " x " + std::to_string(table->Rows->GetColCount());
      return doc;
    });
  };
  int tables = 0, items = 0, ignoredTables = 0, paragraphItems = 0;
  const double withTables = import(false, tables, items);
  const double ignoring = import(true, ignoredTables, paragraphItems);
  std::printf("file: %.2f MB of RTF the office suite wrote, %d tables at the top level, the first %s\n", mb,
              tables, firstGrid.c_str());
  std::printf("ours, tables built:   %8.1f ms  (%.1f MB/s, %d items at the top level)\n", withTables * 1000,
              mb / withTables, items);
  std::printf("ours, IgnoreTables:   %8.1f ms  (%d items; tables / ignoring = %.2f, goal within 2)\n",
              ignoring * 1000, paragraphItems, withTables / ignoring);

  const double office = BestOfficeSeconds(dir, "table.rtf", 3);
  const double startUp = BestOfficeSeconds(dir, "empty.rtf", 3);
  if (office < 0 || startUp < 0)
    std::printf("office suite:         conversion to text failed\n");
  else
    std::printf(
        "office suite to text: %8.1f ms  (its start-up on an empty file %.1f ms; ours is %.1fx as fast, "
        "%.1fx without its start-up)\n",
        office * 1000, startUp * 1000, office / withTables, (office - startUp) / withTables);
  std::system(("rm -rf '" + dir + "'").c_str());
  return 0;
}

}  // namespace
}  // namespace tk

int main() {
  tk::TUnitScope units;
  return tk::Run();
}
