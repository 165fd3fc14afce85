// Benchmark: RTF import of a generated document of about 1 MB (fonts with charsets, mixed character
// formatting, colours, Cyrillic and Unicode text, nested numbered lists, hyperlinks and small pictures) into
// a document, in MB/s, beside unrtf converting the same file to plain text in the same run. unrtf is a
// separate program, so its time includes its start; the file is large enough for that to weigh little.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "richtext/formats/tests/ImportRtfText.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/tests/RPTestData.h"
#include "tests/support/Bench.h"

namespace {

using namespace tk;

std::string Hex(const std::string& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string s;
  for (unsigned char c : bytes) s += {digits[c >> 4], digits[c & 15]};
  return s;
}

// A 4 x 4 bitmap of 24 bits, without its file header, as "dibitmap" carries it.
std::string SmallDib() {
  std::string dib(40 + 4 * 12, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<char>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, 4);
  put32(8, 4);
  dib[12] = 1;
  dib[14] = 24;
  for (size_t i = 40; i < dib.size(); ++i) dib[i] = static_cast<char>(i * 7);
  return dib;
}

std::string MakeDocument(size_t target) {
  std::string s =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset204 "
      "Times New Roman Cyr;}{\\f2\\fmodern\\fcharset0 Courier New;}}"
      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;\\red0\\green0\\blue255;}"
      "{\\*\\listtable{\\list\\listtemplateid1"
      "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}"
      "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}{\\levelnumbers\\'01;}\\fi-360\\li1440}"
      "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}\\fi-360\\li2160}"
      "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n";
  const std::string picture = "{\\pict\\dibitmap0\\picwgoal600\\pichgoal600 " + Hex(SmallDib()) + "}";
  for (unsigned i = 0; s.size() < target; ++i) {
    s += "\\pard\\plain\\f0\\fs20 ";
    if (i % 7 < 3)
      s += "\\ls1\\ilvl" + std::to_string(i % 7) + "\\li" + std::to_string(720 * (i % 7 + 1)) + " ";
    if (i % 5 == 0) s += "\\qc ";
    s += "Paragraph " + std::to_string(i) + " has {\\b bold}, {\\i italic}, {\\ul underlined} and {\\cf" +
         std::to_string(i % 3 + 1) + " coloured} text in {\\fs28 a larger size}, ";
    s += "{\\f1\\fs22 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\'ec\\'e8\\'f0} and \\u26085?\\u26412?\\u35486? ";
    s += "{\\f2 mono\\tab spaced}";
    if (i % 11 == 0)
      s += " {\\field{\\*\\fldinst HYPERLINK \"http://example.org/p" + std::to_string(i) +
           "\"}{\\fldrslt {\\ul\\cf3 a link}}}";
    if (i % 40 == 0) s += " " + picture;
    s += ".\\par\n";
  }
  return s + "}";
}

double Seconds(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of `runs` runs of unrtf converting the file to text, its output thrown away.
double UnrtfSeconds(const std::string& file, int runs) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    std::fflush(stdout);  // what is buffered is written once, not again by each child
    const pid_t pid = fork();
    if (pid == 0) {
      if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
      execlp("unrtf", "unrtf", "--nopict", "--text", file.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    best = std::min(best, Seconds(start));
  }
  return best;
}

}  // namespace

int main() {
  const std::string rtf = MakeDocument(1'000'000);
  const double mb = static_cast<double>(rtf.size()) / 1e6;
  const int runs = 5;

  TOwned<TRPStyle> style(Create<TRPStyle>(nullptr));
  int items = 0;
  const double ours = testsupport::BestSeconds(runs, [&] {
    TOwned<test::TTestRPData> doc(Create<test::TTestRPData>());
    doc->Style = style.get();
    if (test::ImportRtfText(rtf, doc.get()) != TRPRTFResult::Ok) std::abort();
    items = doc->GetItemCount();
    return doc;
  });
  std::printf("ours     %7.1f MB/s  (%.1f MB into %d items, %.3f s)\n", mb / ours, mb, items, ours);

  char name[] = "/tmp/zelmo-rtf-bench-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return 1;
  close(fd);
  std::ofstream(name, std::ios::binary) << rtf;
  const double peer = UnrtfSeconds(name, runs);
  unlink(name);
  if (peer < 0) {
    std::printf("unrtf    not available\n");
    return 0;
  }
  std::printf("unrtf    %7.1f MB/s  (%.3f s, to text; ours is %.2fx its speed)\n", mb / peer, peer,
              peer / ours);
  return 0;
}
