// The program tests' stand-in of the translation service (tests/peers/service_standin.py): its ports and
// the requests it has logged.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "json/JsonArray.h"
#include "json/JsonObject.h"
#include "toolkit/rtl/WideConvert.h"

namespace apptest {

// The stand-in's folder (ZELMO_SERVICE_STANDIN_DIR) as the program sees it.
inline std::string StandInPath(const std::string& name) {
  const char* dir = std::getenv("ZELMO_SERVICE_STANDIN_DIR");
  std::string path = std::string(dir ? dir : ".") + "/" + name;
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  return path;
}

// "service", "proxy", or one of the failing ones ("expired", "untrusted", "closed"); 0 when the fixture
// did not start it.
inline int StandInPort(const std::string& name) {
  std::ifstream in(StandInPath("ports"));
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos && line.substr(0, eq) == name) return std::atoi(line.c_str() + eq + 1);
  }
  return 0;
}

// The origin of the stand-in's port `name`.
inline std::string StandInOrigin(const std::string& name) {
  return "https://127.0.0.1:" + std::to_string(StandInPort(name));
}
inline std::string ServiceOrigin() { return StandInOrigin("service"); }

// One logged request.
struct TLoggedRequest {
  std::string Method, Target, Body;
  std::vector<std::pair<std::string, std::string>> Fields, Headers;  // in their order
  std::string Field(const std::string& name) const {
    for (const auto& f : Fields)
      if (f.first == name) return f.second;
    return {};
  }
  std::string Header(const std::string& name) const {
    for (const auto& h : Headers)
      if (h.first == name) return h.second;
    return {};
  }
};

// Every request logged so far, oldest first.
inline std::vector<TLoggedRequest> LoggedRequests() {
  using namespace tk;
  std::vector<TLoggedRequest> log;
  std::ifstream in(StandInPath("requests.log"), std::ios::binary);
  std::string line;
  auto text = [](const IJsonObjectPtr& o, const char16_t* name) { return UTF8Encode(o->TextAt(name)); };
  auto pairs = [](const IJsonObjectPtr& o, const char16_t* name) {
    std::vector<std::pair<std::string, std::string>> out;
    const TJsonArray* list = o->ArrayAt(name);
    for (Longint i = 0; list && i < list->Length(); ++i) {
      const IJsonObjectPtr pair = list->ItemAt(i);
      const TJsonArray* two = pair->ToArray();
      if (two) out.emplace_back(UTF8Encode(two->ItemText(0)), UTF8Encode(two->ItemText(1)));
    }
    return out;
  };
  while (std::getline(in, line)) {
    WideString wide;
    if (!TryUTF8Decode(line, wide)) continue;
    const IJsonObjectPtr entry = ParseJson(wide);
    if (!entry || entry->KindCode() != jkObject) continue;
    log.push_back({text(entry, u"method"), text(entry, u"target"), text(entry, u"body"),
                   pairs(entry, u"fields"), pairs(entry, u"headers")});
  }
  return log;
}

}  // namespace apptest
