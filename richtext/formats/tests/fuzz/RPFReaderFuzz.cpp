// Fuzz target: arbitrary bytes through the RPF reader, text and binary forms alike (every record header
// says how its lines are encoded), with every item kind registered, tables included. Any crash, sanitizer
// report or hang is a finding. What a read accepted must write, and what it wrote must read back and write
// the same bytes, whatever items it holds (pictures, breaks, tabs, bullets and hotspots as well as text),
// inserted documents and tables (with their cells' documents) included.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RPLayoutInfo.h"
#include "richtext/formats/tests/RPFTestData.h"

using namespace tk;
using namespace tk::test;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the document's settings; the rest is the stream.
  const std::uint8_t mode = data[0];
  const std::string_view rpf(reinterpret_cast<const char*>(data + 1), size - 1);
  TRPFFixture f;
  if (mode & 1) f.Doc->Options.Include(rpoTagsArePChars);
  TRPFOptions options = f.Doc->GetRPFOptions() + TRPFOptions{rpfoLoadLayout, rpfoLoadBack};
  if (mode & 2) options.Include(rpfoConvUnknownStylesToZero);
  f.Doc->SetRPFOptions(options);
  f.Doc->SetRPFTextStylesReadMode(static_cast<TRPFReaderStyleMode>((mode >> 2) % 3));
  f.Doc->SetRPFParaStylesReadMode(static_cast<TRPFReaderStyleMode>((mode >> 4) % 3));
  const bool insert = mode & 64;
  bool ok;
  if (insert) {
    f.Doc->AddText("before", 0, 0);
    f.Doc->AddText("after", 0, 0);
    TMemoryStream s;
    SetStream(s, rpf);
    int index = 1;
    ok = InsertRPFContent(f.Doc.get(), &s, index);
    if (index < 0 || index > f.Doc->GetItemCount()) std::abort();
  } else {
    TOwned<TRPLayoutInfo> layout(Create<TRPLayoutInfo>());
    TColor color = clNone;
    ok = LoadFromString(f.Doc.get(), rpf, layout.get(), &color);
  }
  if (!ok) return 0;
  for (bool binary : {false, true}) {
    f.Doc->SetRPFOptions(binary ? options + TRPFOptions{rpfoSaveBinary}
                                : options - TRPFOptions{rpfoSaveBinary});
    const std::string written = WriteToString(f.Doc.get());
    TOwned<TRPFTestData> copy(TRPFFixture::Make(f.Style.get()));
    copy->Options = f.Doc->Options;
    copy->SetRPFOptions(f.Doc->GetRPFOptions());
    if (!LoadFromString(copy.get(), written)) std::abort();
    if (WriteToString(copy.get()) != written) std::abort();
  }
  return 0;
}
