// A document with tables saved to RPF and read back into a new document of the same style sheet.
#pragma once

#include <string>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/tables/tests/GridFixture.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk::test {

inline std::string StreamBytes(TMemoryStream& s) {
  return {static_cast<const char*>(static_cast<const TMemoryStream&>(s).Memory()),
          static_cast<size_t>(s.Size())};
}

struct TTableRPFFixture : TGridFixture {
  TRPTableItemInfo* AddTable(int rowCount, int colCount) {
    auto* table = TRPTableItemInfo::CreateWithSize(rowCount, colCount, Host.get());
    Host->AddItem(AnsiString(), table);
    return table;
  }
  void SetBinary(bool binary) {
    const TRPFOptions options = Host->GetRPFOptions();
    Host->SetRPFOptions(binary ? options + TRPFOptions{rpfoSaveBinary}
                               : options - TRPFOptions{rpfoSaveBinary});
  }
  static std::string Save(TCustomRPData* doc) {
    TMemoryStream s;
    EXPECT_TRUE(WriteRPF(doc, &s, false, nullptr, nullptr, clNone));
    return StreamBytes(s);
  }
  std::string Save() { return Save(Host.get()); }
  // Loads data into a new document with the options given (the host's by default); false when the read
  // failed.
  bool LoadInto(TOwned<THostDoc>& doc, const std::string& data) {
    return LoadInto(doc, data, Host->GetRPFOptions());
  }
  bool LoadInto(TOwned<THostDoc>& doc, const std::string& data, TRPFOptions options) {
    doc.reset(MakeHost());
    doc->SetRPFOptions(options);
    TMemoryStream s;
    s.WriteBuffer(data.data(), static_cast<Longint>(data.size()));
    s.SetPosition(0);
    TColor color = clNone;
    return LoadRPFFromStream(doc.get(), &s, color, nullptr, nullptr);
  }
};

}  // namespace tk::test
