// The skin engine's localisable texts.
#include "skins/core/SkinCaptions.h"

#include <map>

#include "toolkit/platform/Resources.h"
#include "toolkit/rtl/ResourceModule.h"

namespace tk {

namespace {

// Keeps the localised texts in one map, created on first use. LoadCaptions empties and refills it,
// and Caption reads it by identifier. Empty texts are not stored, so such ids read as the shared
// empty string.
std::map<Word, WideString>& Captions() {
  static std::map<Word, WideString> captions;
  return captions;
}

WideString FromStringTables(Word id) { return platform::LoadStringW(HInstance(), id); }

void LoadRange(TCaptionLoader load, Word first, Word last) {
  // The counter is wider than Word, so it could pass even a `last` of 65535.
  for (Cardinal id = first; id <= last; ++id)
    if (WideString text = load(static_cast<Word>(id)); !text.empty())
      Captions()[static_cast<Word>(id)] = text;
}

}  // namespace

const WideString& Caption(Word id) {
  static const WideString none;
  const auto found = Captions().find(id);
  return found == Captions().end() ? none : found->second;
}

int LoadedCaptionCount() { return static_cast<int>(Captions().size()); }

void LoadCaptions(TCaptionLoader load) {
  if (!load) load = &FromStringTables;
  Captions().clear();
  LoadRange(load, kFirstCaption, kLastCaption);
  LoadRange(load, kFirstResourceString, kLastResourceString);
  // Runs last, so that loaded text wins over the fallback.
  Captions().try_emplace(kCaptionInvalidDate, kInvalidDateFallback);
}

void FreeCaptions() { Captions().clear(); }

}  // namespace tk
