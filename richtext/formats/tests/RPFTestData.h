// A root document for RPF tests and the fuzz target: it keeps document properties, and a dump of its
// items shows everything RPF carries.
#pragma once

#include <string>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/model/RPHex.h"
#include "richtext/model/tests/RPTestData.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Strings.h"

namespace tk::test {

class TRPFTestData : public TTestRPData {
 public:
  TOwned<TStringList> Properties{Create<TStringList>()};

  TStrings* GetDocProperties() override { return Properties.get(); }
};

// A document whose selection (the save range of selection-only writing) the test sets.
class TSelectionTestData : public TRPFTestData {
 public:
  int From = 0, To = 0, FromOffs = 1, ToOffs = 1;
  void GetSaveRange(int scope, int& s, int& e, int& so, int& eo) override {
    if (scope == 0) return TRPFTestData::GetSaveRange(scope, s, e, so, eo);
    s = From, e = To, so = FromOffs, eo = ToOffs;
  }
};

// A style sheet and a document that uses it.
struct TRPFFixture {
  TOwned<TRPStyle> Style{Create<TRPStyle>(nullptr)};
  TOwned<TRPFTestData> Doc{Make(Style.get())};

  static TRPFTestData* Make(TRPStyle* style) {
    auto* d = Create<TRPFTestData>();
    d->Style = style;
    return d;
  }
};

inline std::string TagString(const TRPTag& tag) {
  return IsStringTag(tag) ? "\"" + std::string(TagText(tag)) + "\"" : std::to_string(TagInt(tag));
}

// One line per item: style, paragraph, option bits, tag, hint, checkpoint, text (hex when UTF-16); then
// the trailing checkpoint.
inline std::string Dump(TCustomRPData* d) {
  std::string r;
  for (int i = 0; i < d->GetItemCount(); ++i) {
    const TCustomRPItemInfo* it = d->GetItem(i);
    r += std::to_string(it->StyleNo) + " p" + std::to_string(it->ParaNo) + " o" +
         std::to_string(it->ItemOptions) + " t" + TagString(it->Tag);
    if (!it->Hint.empty()) r += " h:" + it->Hint;
    if (const TRPCPInfo* cp = it->Checkpoint)
      r += " cp:" + cp->Name + "/" + TagString(cp->Tag) + "/" + std::to_string(cp->RaiseEvent) +
           std::to_string(cp->Persistent);
    r += " |" + (it->IsUnicode() ? StringToHex(d->GetItemText(i)) : d->GetItemText(i)) + "\n";
  }
  if (d->NotAddedCP) r += "end cp:" + d->NotAddedCP->Name + "\n";
  return r;
}

inline std::string Bytes(TMemoryStream& s) {
  return {static_cast<const char*>(static_cast<const TMemoryStream&>(s).Memory()),
          static_cast<size_t>(s.Size())};
}

inline std::string WriteToString(TCustomRPData* d, bool selectionOnly = false,
                                 TRPLayoutInfo* layout = nullptr) {
  TMemoryStream s;
  if (!WriteRPF(d, &s, selectionOnly, layout, nullptr, clNone)) return "<failed>";
  return Bytes(s);
}

inline void SetStream(TMemoryStream& s, std::string_view bytes) {
  s.Clear();
  s.Write(bytes.data(), static_cast<Longint>(bytes.size()));
  s.SetPosition(0);
}

inline bool LoadFromString(TCustomRPData* d, std::string_view bytes, TRPLayoutInfo* layout = nullptr,
                           TColor* color = nullptr) {
  TMemoryStream s;
  SetStream(s, bytes);
  TColor c = clNone;
  return LoadRPFFromStream(d, &s, color ? *color : c, nullptr, layout);
}

}  // namespace tk::test
