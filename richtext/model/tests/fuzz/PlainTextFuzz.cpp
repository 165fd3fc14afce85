// Fuzz target: a plain-text file's bytes opened into a document, as a pane opens a file a user picked. The
// first byte picks the document's settings; the rest is the file. Any crash, sanitizer report or hang is a
// finding, and so is an item holding a line end or a NUL, and a Unicode document whose text, saved as
// UTF-16 and opened again, saves differently.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "richtext/model/tests/RPTestData.h"
#include "toolkit/rtl/StringStream.h"

using namespace tk;
using namespace tk::test;

namespace {

struct TSettings {
  bool Unicode, SingleParagraph, TabsAsItems, PageBreaks;
};

void Open(TDocFixture& f, const TSettings& s, std::string_view bytes) {
  f.Style->TextStyles()->GetItem(0)->Unicode = s.Unicode;
  f.Style->SpacesInTab = s.TabsAsItems ? 0 : 4;
  f.Doc->PageBreaks = s.PageBreaks;
  TStringStream in{AnsiString(bytes)};
  f.Doc->LoadTextFromStream(&in, 0, 0, s.SingleParagraph);
}

AnsiString SavedAsUtf16(TDocFixture& f) {
  TStringStream out("");
  if (!f.Doc->SaveTextToStream(u"", &out, 0, /*selectionOnly=*/false, /*textOnly=*/false, /*unicode=*/true,
                               /*writeSignature=*/true))
    __builtin_trap();
  return out.DataString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const TSettings settings{(data[0] & 1) != 0, (data[0] & 2) != 0, (data[0] & 4) != 0, (data[0] & 8) != 0};
  TDocFixture f;
  Open(f, settings, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  for (int i = 0; i < f.Doc->GetItemCount(); ++i) {
    if (f.Doc->GetItem(i)->StyleNo < 0) continue;
    for (WideChar c : f.Doc->GetItemTextW(i))
      if (c == u'\r' || c == u'\n' || c == u'\0') __builtin_trap();
  }
  if (!settings.Unicode) return 0;
  const AnsiString saved = SavedAsUtf16(f);
  TDocFixture again;
  Open(again, settings, saved);
  if (SavedAsUtf16(again) != saved) __builtin_trap();
  return 0;
}
