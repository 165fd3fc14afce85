// Helper of the differential test against Python's json module: reads documents (UTF-8, separated by
// the byte 0x1E), and for each writes its canonical form (members sorted, every number as %.17g but
// 64-bit integers as digits, strings escaped to ASCII) and the library's indented, escaped text, each
// followed by 0x1E. A document that does not parse gives the canonical form "nil".
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "json/JsonArray.h"
#include "json/JsonAvlTree.h"
#include "json/JsonObject.h"
#include "toolkit/rtl/WideConvert.h"

using namespace tk;

namespace {

std::string Quoted(const WideString& s) {
  std::string out = "\"";
  for (WideChar c : s) {
    if (c == u'"') {
      out += "\\\"";
    } else if (c == u'\\') {
      out += "\\\\";
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
      out += buf;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

std::string Number(double d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", d);
  return buf;
}

std::string Canonical(const IJsonObjectPtr& v) {
  switch (KindOf(v)) {
    case jkNull:
      return "null";
    case jkBoolean:
      return v->ToBoolean() ? "true" : "false";
    case jkInteger:
      return std::to_string(v->ToInteger());
    case jkCurrency:
    case jkDouble:
      return Number(v->ToFloat());
    case jkString:
      return Quoted(v->ToText());
    case jkArray: {
      std::string out = "[";
      for (Longint i = 0; i < v->ToArray()->Length(); ++i)
        out += (i ? "," : "") + Canonical(v->ToArray()->ItemAt(i));
      return out + "]";
    }
    case jkObject: {
      std::vector<std::pair<std::string, std::string>> members;
      for (TJsonAvlIterator it(v->ToObjectTable()); TJsonAvlEntry* e = it.Current(); it.Advance())
        members.emplace_back(Quoted(e->Name), Canonical(e->Value));
      std::sort(members.begin(), members.end());
      std::string out = "{";
      for (size_t i = 0; i < members.size(); ++i)
        out += (i ? "," : "") + members[i].first + ":" + members[i].second;
      return out + "}";
    }
    default:
      return "?";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: json_canon INPUT OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::ofstream out(argv[2], std::ios::binary);
  std::string doc;
  std::istringstream docs(all.str());
  while (std::getline(docs, doc, '\x1e')) {
    IJsonObjectPtr v = ParseJson(UTF8Decode(doc));
    out << (v ? Canonical(v) : std::string("nil")) << '\x1e';
    out << (v ? UTF8Encode(v->ToJsonText(true, true)) : std::string()) << '\x1e';
  }
  return 0;
}
