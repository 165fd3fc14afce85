// The XML benchmark's documents and their multilingual twins.
#include "xml/bench/XmlBenchDocuments.h"

#include <iterator>
#include <random>
#include <string_view>
#include <vector>

namespace xmlbench {

const char* const kHeader = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

namespace {

constexpr size_t kDocumentSize = 20'000'000;
constexpr size_t kAttributeHeavySize = 30'000'000;

// A document's text begun with the header and `opening`, with room for all of it: a document made by
// growing a string would free blocks as large as itself, which leads the C library's allocator to keep
// freed memory from then on (see --default-allocator).
std::string Started(std::string_view opening, size_t size = kDocumentSize) {
  std::string s;
  s.reserve(size + 65536);
  s.append(kHeader).append(opening);
  return s;
}

// The name or text of a document in ASCII, or of its twin.
struct TWord {
  const char* Ascii;
  const char* Other;
  const char* operator()(bool multilingual) const { return multilingual ? Other : Ascii; }
};

// Words of three scripts, 1 to 8 characters: Greek, Cyrillic and Japanese in turn.
constexpr const char* kWords[] = {
    "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82",                      // λόγος
    "\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE",                      // слово
    "\xE8\xA8\x80\xE8\x91\x89",                                      // 言葉
    "\xCE\xB8\xCE\xAC\xCE\xBB\xCE\xB1\xCF\x83\xCF\x83\xCE\xB1",      // θάλασσα
    "\xD0\xBC\xD0\xBE\xD1\x80\xD0\xB5",                              // море
    "\xE6\xB5\xB7",                                                  // 海
    "\xCE\xAE\xCE\xBB\xCE\xB9\xCE\xBF\xCF\x82",                      // ήλιος
    "\xD1\x81\xD0\xBE\xD0\xBB\xD0\xBD\xD1\x86\xD0\xB5",              // солнце
    "\xE5\xA4\xAA\xE9\x99\xBD",                                      // 太陽
    "\xCE\xB2\xCE\xB9\xCE\xB2\xCE\xBB\xCE\xAF\xCE\xBF",              // βιβλίο
    "\xD0\xBA\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0",                      // книга
    "\xE5\xAE\xB6\xE6\x97\x8F\xE3\x81\xAE\xE5\x86\x99\xE7\x9C\x9F",  // 家族の写真
    "\xCF\x87\xCF\x81\xCF\x8C\xCE\xBD\xCE\xBF\xCF\x82",              // χρόνος
    "\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F",                      // время
    "\xE6\x99\x82\xE9\x96\x93",                                      // 時間
    "\xD0\xB2\xD0\xBE\xD0\xB4\xD0\xB0",                              // вода
};

// Words of the ASCII documents, 1 to 8 letters, as English text has them.
constexpr const char* kAsciiWords[] = {"the", "river", "ran", "past",  "a",     "mill", "where", "children",
                                       "of",  "town",  "met", "every", "night", "to",   "watch", "boats"};
static_assert(std::size(kAsciiWords) == std::size(kWords), "one word list picks from either");

// The text of `count` words of kWords (or of kAsciiWords) from `first` on, blank between them.
std::string Words(size_t first, size_t count, bool multilingual = true) {
  std::string s;
  for (size_t i = 0; i < count; ++i) {
    if (i) s += ' ';
    const size_t w = (first + i) % std::size(kWords);
    s += multilingual ? kWords[w] : kAsciiWords[w];
  }
  return s;
}

// `least` to `least + spread - 1` words from a place `rng` picks: its two draws in a fixed order, which
// the arguments of one call would leave to the compiler.
std::string SomeWords(std::mt19937& rng, unsigned least, unsigned spread, bool multilingual) {
  const unsigned first = rng();
  return Words(first, least + rng() % spread, multilingual);
}

// Letters of names and values: ASCII, or the Greek, Cyrillic and Hiragana letters of the twin.
std::string Letter(bool multilingual, unsigned pick) {
  if (!multilingual) return std::string(1, static_cast<char>('a' + pick % 26));
  char32_t c;
  switch (pick % 3) {
    case 0:
      c = 0x3B1 + pick / 3 % 24;
      break;  // α to ω
    case 1:
      c = 0x430 + pick / 3 % 32;
      break;  // а to я
    default:
      c = 0x3042 + pick / 3 % 80;
      break;  // あ onwards
  }
  std::string s;
  if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  s += static_cast<char>(0x80 | (c & 0x3F));
  return s;
}

}  // namespace

std::string MakeCatalogue(bool ml) {
  const TWord catalog{"catalog", "\xD0\xBA\xD0\xB0\xD1\x82\xD0\xB0\xD0\xBB\xD0\xBE\xD0\xB3"};
  const TWord record{"record", "\xE8\xA8\x98\xE9\x8C\xB2"};
  const TWord id{"id", "\xCE\xB1\xCF\x81"}, kind{"kind", "\xD0\xB2\xD0\xB8\xD0\xB4"};
  const TWord year{"year", "\xE5\xB9\xB4"}, book{"book", "\xE6\x9C\xAC"};
  const TWord map{"map", "\xCF\x87\xCE\xAC\xCF\x81\xCF\x84\xCE\xB7\xCF\x82"};
  const TWord title{"title", "\xCF\x84\xCE\xAF\xCF\x84\xCE\xBB\xCE\xBF\xCF\x82"};
  const TWord author{"author", "\xE8\x91\x97\xE8\x80\x85"};
  const TWord first{"first", "\xD0\xB8\xD0\xBC\xD1\x8F"};
  const TWord last{"last", "\xD1\x84\xD0\xB0\xD0\xBC\xD0\xB8\xD0\xBB\xD0\xB8\xD1\x8F"};
  const TWord price{"price", "\xD1\x86\xD0\xB5\xD0\xBD\xD0\xB0"};
  const TWord currency{"currency", "\xE9\x80\x9A\xE8\xB2\xA8"};
  const TWord summary{"summary", "\xCF\x80\xCE\xB5\xCF\x81\xCE\xAF\xCE\xBB\xCE\xB7\xCF\x88\xCE\xB7"};
  const TWord tags{"tags", "\xE3\x82\xBF\xE3\x82\xB0\xE3\x81\x9F\xE3\x81\xA1"};
  const TWord tag{"tag", "\xE3\x82\xBF\xE3\x82\xB0"};
  const std::string name = ml ? Words(0, 2) : "Ana Mu\xC3\xB1oz";
  std::string s = Started(std::string("<") + catalog(ml) + ">\r\n");
  for (unsigned i = 0; s.size() < kDocumentSize; ++i) {
    s += std::string("  <") + record(ml) + " " + id(ml) + "=\"r" + std::to_string(i) + "\" " + kind(ml) +
         "=\"" + (i % 3 ? book(ml) : map(ml)) + "\" " + year(ml) + "=\"" + std::to_string(1900 + i % 120) +
         "\">\r\n";
    s += std::string("    <") + title(ml) + ">" + (ml ? Words(i, 3) : "Title number") + " " +
         std::to_string(i) + " &amp; " + (ml ? Words(i + 5, 1) : "friends") + "</" + title(ml) + ">\r\n";
    s += std::string("    <") + author(ml) + " " + first(ml) + "=\"" + (ml ? Words(1, 1) : "Ana") + "\" " +
         last(ml) + "=\"" + (ml ? Words(2, 1) : "Mu\xC3\xB1oz") + "\">" + name + "</" + author(ml) + ">\r\n";
    s += std::string("    <") + price(ml) + " " + currency(ml) + "=\"EUR\">" + std::to_string(i % 97) +
         ".50</" + price(ml) + ">\r\n";
    s += std::string("    <") + summary(ml) + ">" +
         (ml ? Words(i, 9) + " &lt;" + Words(i + 3, 1) + "&gt; " + Words(i + 7, 4) + "."
             : std::string("A fairly long line of text that describes the record, with &lt;markup&gt; and "
                           "caf\xC3\xA9 cr\xC3\xA8me and \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E in it.")) +
         "</" + summary(ml) + ">\r\n";
    if (i % 10 == 0) s += "    <!-- checked -->\r\n";
    s += std::string("    <") + tags(ml) + "><" + tag(ml) + ">a</" + tag(ml) + "><" + tag(ml) + ">b</" +
         tag(ml) + "><" + tag(ml) + ">c</" + tag(ml) + "></" + tags(ml) + ">\r\n";
    s += std::string("  </") + record(ml) + ">\r\n";
  }
  s += std::string("</") + catalog(ml) + ">\r\n";
  return s;
}

std::string MakeAttributeHeavy(bool ml) {
  std::mt19937 rng(20240611);
  const TWord node{"node", "\xCF\x83\xCE\xB7\xCE\xBC\xCE\xB5\xCE\xAF\xCE\xBF"};
  const TWord tag{"tag", "\xE3\x82\xBF\xE3\x82\xB0"};
  const TWord user{"mapper", "\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD1\x84"};
  const TWord attrs[] = {{"id", "\xCE\xB1\xCF\x81"},
                         {"lat", "\xD1\x88\xD0\xB8\xD1\x80"},
                         {"lon", "\xD0\xB4\xD0\xBE\xD0\xBB"},
                         {"version", "\xE7\x89\x88"},
                         {"timestamp", "\xE6\x99\x82\xE5\x88\xBB"},
                         {"changeset", "\xCE\xB1\xCE\xBB\xCE\xBB\xCE\xB1\xCE\xB3\xCE\xAE"},
                         {"user", "\xD0\xB0\xD0\xB2\xD1\x82\xD0\xBE\xD1\x80"},
                         {"uid", "\xE7\x95\xAA\xE5\x8F\xB7"},
                         {"visible", "\xE8\xA1\xA8\xE7\xA4\xBA"}};
  const TWord tagAttrs[] = {{"k", "\xCE\xBA"},
                            {"v", "\xD0\xB7"},
                            {"ref", "\xE5\x8F\x82"},
                            {"role", "\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C"},
                            {"seq", "\xE9\xA0\x86"},
                            {"source", "\xCF\x80\xCE\xB7\xCE\xB3\xCE\xAE"},
                            {"checked", "\xE7\xA2\xBA\xE8\xAA\x8D"}};
  const char* const keys[] = {"name", "amenity", "opening_hours", "addr:street", "wheelchair"};
  const char* const values[] = {"Caf\xC3\xA9 M\xC3\xBCller &amp; S\xC3\xB6hne", "restaurant",
                                "Mo-Fr 08:00-18:00",
                                ("Hauptstra\xC3\x9F"
                                 "e"),
                                "yes"};
  const char* const roles[] = {"outer", "inner", "stop", "platform", ""};
  const auto attr = [&](const TWord& name, const std::string& value) {
    return " " + std::string(name(ml)) + "=\"" + value + "\"";
  };
  std::string s = Started(ml ? "<\xCF\x87\xCE\xAC\xCF\x81\xCF\x84\xCE\xB7\xCF\x82 \xE7\x89\x88=\"0.6\">\n"
                             : "<map version=\"0.6\" generator=\"survey\">\n",
                          kAttributeHeavySize);
  for (unsigned i = 0; s.size() < kAttributeHeavySize; ++i) {
    s += std::string(" <") + node(ml) + attr(attrs[0], std::to_string(100000000 + i * 7)) +
         attr(attrs[1], "52." + std::to_string(5170365 + rng() % 99999)) +
         attr(attrs[2], "13." + std::to_string(3888599 + rng() % 99999)) +
         attr(attrs[3], std::to_string(1 + rng() % 9));
    s += attr(attrs[4],
              "2021-0" + std::to_string(1 + rng() % 9) + "-12T10:2" + std::to_string(rng() % 10) + ":00Z");
    s += attr(attrs[5], std::to_string(4000000 + i / 5));
    s += attr(attrs[6], user(ml) + std::to_string(rng() % 313));
    s += attr(attrs[7], std::to_string(rng() % 313 + 1000));
    s += attr(attrs[8], ml ? kWords[i % 3] : "true") + ">\n";
    for (unsigned k = 0, n = 1 + rng() % 5; k < n; ++k) {
      const unsigned v = rng() % 5;
      s += std::string("  <") + tag(ml) + attr(tagAttrs[0], ml ? kWords[k] : keys[k]) +
           attr(tagAttrs[1], ml ? Words(v, 1 + v % 3) : values[v]);
      s += attr(tagAttrs[2], std::to_string(rng() % 1000000));
      const unsigned role = rng() % 5;
      s += attr(tagAttrs[3], ml ? (role == 4 ? "" : kWords[role + 4]) : roles[role]);
      s += attr(tagAttrs[4], std::to_string(k));
      if (rng() % 2) {
        s += attr(tagAttrs[5], ml ? kWords[9] : "survey");
        s += attr(tagAttrs[6], "2021-03-0" + std::to_string(1 + rng() % 9));
      }
      s += "/>\n";
    }
    s += std::string(" </") + node(ml) + ">\n";
  }
  s += ml ? "</\xCF\x87\xCE\xAC\xCF\x81\xCF\x84\xCE\xB7\xCF\x82>\n" : "</map>\n";
  return s;
}

std::string MakeShortAttributes(bool ml) {
  std::mt19937 rng(20261216);
  // A vocabulary of 48 names of 3 to 10 characters, as a schema has them.
  std::vector<std::string> names;
  for (unsigned i = 0; i < 48; ++i) {
    std::string name;
    for (unsigned k = 0, n = 3 + i % 8; k < n; ++k) name += Letter(ml, i * 7 + k * 3);
    names.push_back(name);
  }
  const std::string rec = ml ? "\xD0\xB7\xD0\xB0\xD0\xBF" : "rec", field = ml ? "\xCF\x86" : "f";  // зап, φ
  std::string s = Started(ml ? "<\xE8\xA1\xA8>\n" : "<table>\n", kAttributeHeavySize);
  while (s.size() < kAttributeHeavySize) {
    s += " <" + rec + ">\n";
    // Two to six fields, none of a name twice: a stride prime to the vocabulary's size.
    for (unsigned a = 0, n = 2 + rng() % 5, first = rng(); a < n; ++a) {
      s += "  <" + field + " " + names[(first + a * 7) % names.size()] + "=\"";
      for (unsigned k = 0, len = 1 + rng() % 20; k < len; ++k) s += Letter(ml, rng());
      s += "\"/>\n";
    }
    s += " </" + rec + ">\n";
  }
  s += ml ? "</\xE8\xA1\xA8>\n" : "</table>\n";
  return s;
}

std::string MakeText(bool ml) {
  const TWord book{"book", "\xE6\x9C\xAC"}, chapter{"chapter", "\xD0\xB3\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB0"};
  const TWord title{"title", "\xCF\x84\xCE\xAF\xCF\x84\xCE\xBB\xCE\xBF\xCF\x82"}, n{"n", "\xE7\x95\xAA"};
  const TWord p{"p", "\xCE\xB1"}, em{"em", "\xE5\xBC\xB7"};
  std::string s = Started(std::string("<") + book(ml) + ">\n");
  const std::string sentence =
      ml ? Words(0, 14) + " &amp; " + Words(3, 11) + "; " + Words(7, 6) + ". "
         : "The river ran past the old mill &amp; the bridge, where the children of the village "
           "gathered every evening to watch the boats go by; na\xC3\xAFve caf\xC3\xA9 talk filled the air. ";
  for (unsigned i = 0; s.size() < kDocumentSize; ++i) {
    s += std::string("<") + chapter(ml) + " " + n(ml) + "=\"" + std::to_string(i) + "\">\n<" + title(ml) +
         ">" + (ml ? Words(i, 1) : "Chapter") + " " + std::to_string(i) + "</" + title(ml) + ">\n";
    for (int k = 0; k < 12; ++k) {
      s += std::string("<") + p(ml) + ">";
      for (int r = 0; r < 6; ++r) s += sentence;
      if (k % 4 == 0)
        s += (ml ? Words(k, 1) : std::string("It was")) + " <" + em(ml) + ">" +
             (ml ? Words(k + 1, 1) : "not") + "</" + em(ml) + "> " +
             (ml ? Words(k + 2, 2) : "the last time") + ". ";
      s += std::string("</") + p(ml) + ">\n";
    }
    s += std::string("</") + chapter(ml) + ">\n";
  }
  s += std::string("</") + book(ml) + ">\n";
  return s;
}

std::string MakeNested(bool ml) {
  std::mt19937 rng(20240612);
  std::string s = Started(ml ? "<\xE6\x9C\xA8>" : "<tree>");
  const TWord names[] = {{"g", "\xCE\xBF"},
                         {"item", "\xD0\xBF\xD1\x83\xD0\xBD\xD0\xBA\xD1\x82"},
                         {"entry", "\xE9\xA0\x85\xE7\x9B\xAE"},
                         {"row", "\xCF\x83\xCE\xB5\xCE\xB9\xCF\x81\xCE\xAC"},
                         {"node", "\xD1\x83\xD0\xB7\xD0\xB5\xD0\xBB"}};
  const std::string leaf = ml ? "\xE5\x80\xA4" : "v", empty = ml ? "\xCF\x89" : "w",
                    attr = ml ? "\xD0\xBD" : "n";
  auto subtree = [&](auto& self, int depth, int deepest) -> void {
    if (depth == deepest) {
      if (rng() % 4 == 0) {
        s += "<" + empty + "/>";
      } else {
        s += "<" + leaf + ">" + std::to_string(rng() % 100000) + "</" + leaf + ">";
      }
      return;
    }
    const std::string name = names[depth % std::size(names)](ml);
    s += "<" + name + (rng() % 3 == 0 ? " " + attr + "=\"" + std::to_string(rng() % 100) + "\">" : ">");
    for (unsigned c = 0, count = 2 + rng() % 3; c < count; ++c) self(self, depth + 1, deepest);
    s += "</" + name + ">";
  };
  while (s.size() < kDocumentSize) subtree(subtree, 0, 5 + int(rng() % 4));
  s += ml ? "</\xE6\x9C\xA8>" : "</tree>";
  return s;
}

std::string MakeSections(bool ml) {
  std::mt19937 rng(20261217);
  const TWord section{"section", "\xD1\x80\xD0\xB0\xD0\xB7\xD0\xB4\xD0\xB5\xD0\xBB"};  // раздел
  const TWord id{"id", "\xCE\xB1\xCF\x81"}, lang{"lang", "\xE8\xA8\x80"};
  const char* const langs[] = {"en", "de", "el", "ja"};
  std::string s = Started(ml ? "<\xE6\x96\x87\xE6\x9B\xB8>\n" : "<document>\n");
  const auto open = [&](unsigned n) {
    s += std::string("<") + section(ml) + " " + id(ml) + "=\"s" + std::to_string(n) + "\" " + lang(ml) +
         "=\"" + langs[n % 4] + "\">" + SomeWords(rng, 2, 4, ml);
  };
  const auto close = [&] { s += std::string("</") + section(ml) + ">"; };
  while (s.size() < kDocumentSize) {
    // A chain 20 to 200 deep; now and then a level holds a short section of text alone before its child.
    const unsigned depth = 20 + rng() % 181;
    for (unsigned d = 0; d < depth; ++d) {
      open(d);
      s += ' ';
      if (rng() % 4 == 0) {
        open(d + 1000);
        close();
        s += ' ';
      }
    }
    for (unsigned d = 0; d < depth; ++d) {
      close();
      if (rng() % 2) s += SomeWords(rng, 1, 2, ml);
    }
    s += '\n';
  }
  s += ml ? "</\xE6\x96\x87\xE6\x9B\xB8>\n" : "</document>\n";
  return s;
}

std::string MakeParagraphs(bool ml) {
  std::mt19937 rng(20261218);
  const TWord p{"p", "\xCE\xB1"}, em{"em", "\xE5\xBC\xB7"}, link{"link", "\xD1\x81\xD1\x81"};
  const TWord ref{"ref", "\xE5\x8F\x82"};
  std::string s = Started(ml ? "<\xE6\x9C\xAC>\n" : "<body>\n");
  while (s.size() < kDocumentSize) {
    s += std::string("<") + p(ml) + ">";
    for (unsigned k = 0, runs = 4 + rng() % 8; k < runs; ++k) {
      s += SomeWords(rng, 3, 10, ml) + " ";
      if (rng() % 2) {
        s += std::string("<") + em(ml) + ">" + SomeWords(rng, 1, 2, ml) + "</" + em(ml) + ">";
      } else {
        s += std::string("<") + link(ml) + " " + ref(ml) + "=\"#" + std::to_string(rng() % 1000) + "\">";
        s += SomeWords(rng, 1, 3, ml) + "</" + link(ml) + ">";
      }
      s += rng() % 3 ? " " : ", ";
    }
    s += SomeWords(rng, 2, 6, ml) + ".</" + p(ml) + ">\n";
  }
  s += ml ? "</\xE6\x9C\xAC>\n" : "</body>\n";
  return s;
}

namespace {

// Rows of five short texts, the second and fourth in <b> and <i>, the others `loose` between them or in
// leaves <s> of their own.
std::string MakeRows(bool ml, bool loose, unsigned seed) {
  std::mt19937 rng(seed);
  const TWord p{"p", "\xCE\xB1"}, b{"b", "\xCE\xB2"}, i{"i", "\xD0\xB8"}, leaf{"s", "\xCF\x83"};
  std::string s = Started(ml ? "<\xE8\xA1\xA8>\n" : "<rows>\n");
  const auto element = [&](const TWord* name) {
    if (name) s += std::string("<") + (*name)(ml) + ">";
    s += SomeWords(rng, 1, 2, ml);
    if (name) s += std::string("</") + (*name)(ml) + ">";
  };
  const TWord* run = loose ? nullptr : &leaf;
  while (s.size() < kDocumentSize) {
    s += std::string("<") + p(ml) + ">";
    for (const TWord* name : {run, &b, run, &i, run}) element(name);
    s += std::string("</") + p(ml) + ">\n";
  }
  s += ml ? "</\xE8\xA1\xA8>\n" : "</rows>\n";
  return s;
}

}  // namespace

std::string MakeMixedRows(bool ml) { return MakeRows(ml, /*loose=*/true, 20261219); }
std::string MakeLeafRows(bool ml) { return MakeRows(ml, /*loose=*/false, 20261219); }

}  // namespace xmlbench
