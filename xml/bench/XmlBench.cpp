// Benchmark: loading and saving generated documents of 20 to 30 MB, and the memory a loaded document
// takes, beside pugixml and libxml2 in the same run: the catalogue of records the program's own files are
// like, a document heavy with attributes (elements of five to nine), one of records of many short
// attributes, one mostly of text, one of small elements nested five to eight deep, and four where text
// stands beside child elements (sections 20 to 200 deep, paragraphs with inline elements, rows of text
// between inline elements, the same rows with their text in leaves), each also as its multilingual twin
// ("-ml": names and values in Greek, Cyrillic and Japanese), made from fixed seeds (XmlBenchDocuments.h). The
// contenders run in interleaved rounds (ours, pugixml, ours, ...), so that a change in the machine's load
// weighs on both alike; each ratio is the median of the rounds' ratios, with their range. Times are in the
// thread's CPU time, so that a machine other work shares weighs less on them. A load is timed with the
// freeing of its document, as a program pays for both. libxml2, far slower, is measured alone in a process of
// its own. pugixml parses as its users have it keep what our load keeps: the declaration and the comments.
// Freed memory stays with the process, so that every contender starts each round on memory its own work has
// warmed. With "--default-allocator" freed memory goes back to the system as the C library's allocator does
// by default (large blocks unmapped when freed, the heap's top trimmed). A document's name after the options
// ("catalogue", "catalogue-ml", ..., or "bare" for the loads without a mark or a declaration, from memory
// and from files) measures that one alone.
// With "--load-once [NAME]" it only loads each document (or the one named) once with our parser, for
// counting instructions (valgrind --tool=callgrind), which a loaded machine does not change; with
// "--load-many NAME [TIMES]" it loads the document named 20 times (or TIMES) on a warm heap, for a
// profile of the loads alone (perf record -D, the delay past the documents' making and the first load).
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Bench.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Utf8Detection.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"
#include "xml/XmlNodePool.h"
#include "xml/XmlStringStream.h"
#include "xml/bench/XmlBenchDocuments.h"

namespace {

using namespace tk;
using namespace xmlbench;

constexpr int kRounds = 9;
// The undeclared loads against the declared: the two differ by a few hundredths, which the rounds' spread on
// a quiet machine (a tenth either way) hides from a median of nine.
constexpr int kUndeclaredRounds = 31;
// libxml2 takes several times our time: its goal (ours faster) needs no more rounds, and no interleaving.
constexpr int kLibxml2Rounds = 3;
constexpr int kSaveRounds = 5;

// The thread's CPU seconds that `work` takes, what it returns freed within them.
template <class F>
double CpuSeconds(F work) {
  return testsupport::TimedRuns<testsupport::ThreadCpuClock>(1, [&] { work(); })[0];
}

// The median and range of a set of figures.
struct TSpread {
  double Median, Low, High;
};
TSpread SpreadOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return {v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2, v.front(), v.back()};
}

// Times of interleaved rounds: in each round every contender once, in turn; the ratios of the first to
// each other contender per round.
struct TRounds {
  std::vector<std::vector<double>> Seconds;  // per contender
  template <class... F>
  static TRounds Run(int rounds, F... work) {
    TRounds r;
    r.Seconds.resize(sizeof...(F));
    for (int i = 0; i < rounds; ++i) {
      size_t k = 0;
      ((r.Seconds[k++].push_back(CpuSeconds(work))), ...);
    }
    return r;
  }
  TSpread Ratio(size_t other) const {
    std::vector<double> ratios;
    for (size_t i = 0; i < Seconds[0].size(); ++i) ratios.push_back(Seconds[0][i] / Seconds[other][i]);
    return SpreadOf(ratios);
  }
  double MedianSeconds(size_t contender) const { return SpreadOf(Seconds[contender]).Median; }
};

// The heap bytes that our document made by `load` takes, the blocks it took from those freed documents
// left included.
template <class F>
size_t OurDocumentBytes(F load) {
  const size_t kept = TXmlNodePool::KeptBytes();
  std::unique_ptr<TXmlDocument> doc;
  const size_t heap = testsupport::HeapBytesKeptBy([&] {
    doc = load();
    return 0;
  });
  return heap + (kept - TXmlNodePool::KeptBytes());
}

std::unique_ptr<TXmlDocument> LoadOurs(const std::string& text, bool internalUtf8 = true) {
  auto doc = std::make_unique<TXmlDocument>();
  doc->InternalUtf8 = internalUtf8;
  TXmlStringStream in(text);
  doc->LoadFromStream(&in);
  return doc;
}

std::unique_ptr<pugi::xml_document> LoadPugixml(const std::string& text) {
  auto d = std::make_unique<pugi::xml_document>();
  d->load_buffer(text.data(), text.size(),
                 pugi::parse_default | pugi::parse_declaration | pugi::parse_comments);
  return d;
}

std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> LoadLibxml2(const std::string& text) {
  return {xmlReadMemory(text.data(), static_cast<int>(text.size()), "bench.xml", nullptr,
                        XML_PARSE_NONET | XML_PARSE_HUGE),
          xmlFreeDoc};
}

struct TLibxml2Figures {
  double Seconds;  // the median load and free
  double Memory;   // bytes a loaded document keeps
};

// libxml2's figures, measured in a process of its own: its loads left the heap so that the next loads of
// ours in the same process took several times their time (in the rounds right after it, and for the
// documents after it).
TLibxml2Figures MeasureLibxml2(const std::string& text) {
  int fds[2];
  TLibxml2Figures figures{0, 0};
  if (pipe(fds) != 0) return figures;
  const pid_t child = fork();
  if (child == 0) {
    const TRounds rounds = TRounds::Run(kLibxml2Rounds, [&] { return LoadLibxml2(text); });
    figures = {rounds.MedianSeconds(0),
               double(testsupport::HeapBytesKeptBy([&] { return LoadLibxml2(text); }))};
    const ssize_t written = write(fds[1], &figures, sizeof figures);
    _exit(written == sizeof figures ? 0 : 1);
  }
  close(fds[1]);
  if (child < 0 || read(fds[0], &figures, sizeof figures) != sizeof figures) figures = {0, 0};
  close(fds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return figures;
}

void PrintRatio(const char* what, const TSpread& s) {
  std::printf("  %-28s %5.2fx (%4.2f to %4.2f)\n", what, s.Median, s.Low, s.High);
}

// Loads and saves `text` with each contender.
void Measure(const char* name, const std::string& text) {
  const double mb = static_cast<double>(text.size()) / 1e6;
  // A round of each first, so that no contender's first round pays for the others' warming.
  LoadOurs(text);
  LoadPugixml(text);
  const TRounds loads = TRounds::Run(
      kRounds, [&] { return LoadOurs(text); }, [&] { return LoadPugixml(text); });
  const TLibxml2Figures libxml2 = MeasureLibxml2(text);

  const auto ours = LoadOurs(text);
  ours->FileEncoding = tcUtf8;
  const auto pugiDoc = LoadPugixml(text);
  size_t saved = 0;
  const TRounds saves = TRounds::Run(
      kSaveRounds,
      [&] {
        auto out = std::make_unique<TMemoryStream>();
        ours->SaveToStream(out.get());
        saved = static_cast<size_t>(out->Size());
        return out;
      },
      [&] {
        auto out = std::make_unique<std::ostringstream>();
        pugiDoc->save(*out, "\t", pugi::format_raw);
        return out;
      });

  const size_t ourMemory = OurDocumentBytes([&] { return LoadOurs(text); });
  const size_t pugiMemory = testsupport::HeapBytesKeptBy([&] { return LoadPugixml(text); });

  std::printf("%s: %zu bytes, written by ours %zu\n", name, text.size(), saved);
  std::printf("  load+free MB/s (medians)     ours %.1f  pugixml %.1f  libxml2 %.1f\n",
              mb / loads.MedianSeconds(0), mb / loads.MedianSeconds(1), mb / libxml2.Seconds);
  PrintRatio("load+free, ours/pugixml", loads.Ratio(1));
  std::printf("  %-28s %5.2fx (the medians' ratio)\n", "load+free, ours/libxml2",
              loads.MedianSeconds(0) / libxml2.Seconds);
  PrintRatio("save, ours/pugixml", saves.Ratio(1));
  const double size = static_cast<double>(text.size());
  std::printf("  memory, times the file        ours %.2fx  pugixml %.2fx  libxml2 %.2fx\n",
              double(ourMemory) / size, double(pugiMemory) / size, libxml2.Memory / size);
}

// Our load of UTF-8 input into UTF-8 internal text, told when it was not read as UTF-8.
std::unique_ptr<TXmlDocument> ReadAsUtf8(std::unique_ptr<TXmlDocument> d) {
  if (d->FileEncoding != tcUtf8) std::printf("not read as UTF-8\n");
  return d;
}

// The undeclared bytes against the declared ones from files written for the run, as a program opens one
// (a file stream, whose blocks the check of the undeclared bytes reads in the processor's cache).
void MeasureUndeclaredFiles(const std::string& bare, const std::string& declared) {
  std::string folder = (std::filesystem::temp_directory_path() / "xml-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    std::printf("  from a file: no folder for the files\n");
    return;
  }
  const std::string bareFile = folder + "/bare.xml", declaredFile = folder + "/declared.xml";
  const auto write = [](const std::string& file, const std::string& bytes) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "wb"), std::fclose);
    return f && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
  };
  const auto load = [](const std::string& file) {
    auto d = std::make_unique<TXmlDocument>();
    d->InternalUtf8 = true;
    d->LoadFromFile(AnsiString(file));
    return ReadAsUtf8(std::move(d));
  };
  if (write(bareFile, bare) && write(declaredFile, declared)) {
    load(bareFile);
    const TRounds rounds = TRounds::Run(
        kUndeclaredRounds, [&] { return load(bareFile); }, [&] { return load(declaredFile); });
    const double mb = static_cast<double>(declared.size()) / 1e6;
    std::printf("  from a file: declared %.1f MB/s, undeclared %.1f MB/s\n", mb / rounds.MedianSeconds(1),
                mb / rounds.MedianSeconds(0));
    PrintRatio("undeclared/declared, file", rounds.Ratio(1));
  } else {
    std::printf("  from a file: the files could not be written\n");
  }
  std::filesystem::remove_all(folder);
}

// A document without its byte order mark and declaration, where the bytes themselves decide, against the
// same with its declaration, in interleaved rounds; both read into UTF-8 internal text, from memory (a
// string stream made for each load, as in the other measurements), then from files.
void MeasureUndeclared(const char* name, const std::string& document) {
  const std::string declared = document.substr(3);
  const std::string bare = declared.substr(declared.find('\n') + 1);
  const auto load = [](const std::string& bytes) { return ReadAsUtf8(LoadOurs(bytes)); };
  load(bare);
  const TRounds rounds = TRounds::Run(
      kUndeclaredRounds, [&] { return load(bare); }, [&] { return load(declared); });
  const double mb = static_cast<double>(declared.size()) / 1e6;
  std::printf("%s without a mark: declared %.1f MB/s, undeclared %.1f MB/s\n", name,
              mb / rounds.MedianSeconds(1), mb / rounds.MedianSeconds(0));
  PrintRatio("undeclared/declared", rounds.Ratio(1));
  MeasureUndeclaredFiles(bare, declared);
}

struct TDocument {
  const char* Name;
  std::string (*Make)(bool multilingual);
  bool Multilingual;
};
const TDocument kDocuments[] = {
    {"catalogue", MakeCatalogue, false},
    {"catalogue-ml", MakeCatalogue, true},
    {"attribute-heavy", MakeAttributeHeavy, false},
    {"attribute-heavy-ml", MakeAttributeHeavy, true},
    {"short-attributes", MakeShortAttributes, false},
    {"short-attributes-ml", MakeShortAttributes, true},
    {"text", MakeText, false},
    {"text-ml", MakeText, true},
    {"nested", MakeNested, false},
    {"nested-ml", MakeNested, true},
    {"sections", MakeSections, false},
    {"sections-ml", MakeSections, true},
    {"paragraphs", MakeParagraphs, false},
    {"paragraphs-ml", MakeParagraphs, true},
    {"mixed-rows", MakeMixedRows, false},
    {"mixed-rows-ml", MakeMixedRows, true},
    {"leaf-rows", MakeLeafRows, false},
    {"leaf-rows-ml", MakeLeafRows, true},
};

// Our load of each document once (or of the one named), nothing else.
void LoadOnce(const std::string& only) {
  for (const TDocument& d : kDocuments) {
    if (only.empty() || only == d.Name) LoadOurs(d.Make(d.Multilingual));
  }
}

// Our load of the document named, `times` times on memory the loads before have warmed, nothing else.
void LoadMany(const std::string& name, int times) {
  testsupport::KeepFreedMemoryWarm();
  for (const TDocument& d : kDocuments) {
    if (name != d.Name) continue;
    const std::string text = d.Make(d.Multilingual);
    for (int i = 0; i < times; ++i) LoadOurs(text);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--load-many") {
    LoadMany(argv[2], argc > 3 ? std::atoi(argv[3]) : 20);
    return 0;
  }
  if (argc > 1 && std::string(argv[1]) == "--load-once") {
    LoadOnce(argc > 2 ? argv[2] : "");
    return 0;
  }
  int arg = 1;
  if (arg < argc && std::string(argv[arg]) == "--default-allocator") {
    ++arg;
  } else {
    testsupport::KeepFreedMemoryWarm();
  }
  // Only the document named, if one is.
  const std::string only = arg < argc ? argv[arg] : "";
  for (const TDocument& d : kDocuments) {
    if (only.empty() || only == d.Name) Measure(d.Name, d.Make(d.Multilingual));
  }
  if (!only.empty() && only != "bare") return 0;
  // The undeclared loads with each kernel of the UTF-8 check the processor runs, or the one
  // ZELMO_UTF8_KERNEL names alone.
  const bool named = std::getenv("ZELMO_UTF8_KERNEL") != nullptr;
  for (TUtf8Kernel k : {TUtf8Kernel::Avx512, TUtf8Kernel::Avx2, TUtf8Kernel::Sse2, TUtf8Kernel::Words}) {
    if (named ? k != Utf8KernelInUse() : !UseUtf8Kernel(k)) continue;
    std::printf("The UTF-8 check's kernel: %s\n", Utf8KernelName(k));
    MeasureUndeclared("catalogue", MakeCatalogue(false));
    MeasureUndeclared("catalogue-ml", MakeCatalogue(true));
    MeasureUndeclared("text-ml", MakeText(true));
  }
  return 0;
}
