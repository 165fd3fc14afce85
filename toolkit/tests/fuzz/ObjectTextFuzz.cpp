// Fuzz target: window definitions in their text form. The text converts to a component stream, which is
// read into a new root and into a form whose error handler skips bad properties, and converted back to
// text. Any failure other than EParserError and EReadError, any crash, sanitizer report or hang is a
// finding; a binary that converts to text must convert back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/tests/StreamFixtures.h"

using namespace tk;

namespace {

std::vector<Byte> Contents(TMemoryStream& stream) {
  const auto* p = static_cast<const Byte*>(stream.Memory());
  return std::vector<Byte>(p, p + stream.Size());
}

struct SkipErrors {
  void OnError(TReader*, const AnsiString&, bool& handled) { handled = true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    fixtures::RegisterFixtures();
    return true;
  }();
  (void)registered;
  TMemoryStream text;
  text.WriteBuffer(data, static_cast<Longint>(size));
  text.SetPosition(0);
  TMemoryStream binary;
  try {
    try {
      ObjectTextToBinary(&text, &binary);
    } catch (const EParserError&) {
      return 0;
    } catch (const EWriteError&) {
      return 0;  // a number beyond its value type
    }
    binary.SetPosition(0);
    try {
      Free(ReadComponent(&binary, nullptr));
    } catch (const EReadError&) {
    }
    binary.SetPosition(0);
    fixtures::TTestForm form(nullptr);
    SkipErrors skip;
    TReader reader(&binary);
    reader.OnError = TReaderError(&skip, &SkipErrors::OnError);
    try {
      reader.ReadRootComponent(&form);
    } catch (const EReadError&) {
    }
    binary.SetPosition(0);
    TMemoryStream again, back;
    ObjectBinaryToText(&binary, &again);
    again.SetPosition(0);
    ObjectTextToBinary(&again, &back);
    if (Contents(back) != Contents(binary)) std::abort();
  } catch (const Exception&) {
    std::abort();
  }
  return 0;
}
