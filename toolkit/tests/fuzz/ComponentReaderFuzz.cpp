// Fuzz target: arbitrary bytes as a component stream, read into a new root and into an existing one
// whose error handler skips bad properties, and converted to text. Any failure other than EReadError
// (EParserError for text that does not read back), any crash, sanitizer report or hang is a finding; a
// stream that reads must write and read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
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

// Reads, then checks that what the root writes reads back and writes the same bytes again.
void ReadAndRewrite(TMemoryStream& input) {
  TComponent* root = nullptr;
  try {
    root = ReadComponent(&input, nullptr);
  } catch (const EReadError&) {
    return;
  }
  TMemoryStream first;
  WriteComponent(&first, root);
  Free(root);
  first.SetPosition(0);
  TComponent* again = ReadComponent(&first, nullptr);
  TMemoryStream second;
  WriteComponent(&second, again);
  Free(again);
  if (Contents(first) != Contents(second)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    fixtures::RegisterFixtures();
    return true;
  }();
  (void)registered;
  TMemoryStream input;
  input.WriteBuffer(data, static_cast<Longint>(size));
  try {
    input.SetPosition(0);
    ReadAndRewrite(input);

    input.SetPosition(0);
    fixtures::TTestForm form(nullptr);
    SkipErrors skip;
    TReader reader(&input);
    reader.OnError = TReaderError(&skip, &SkipErrors::OnError);
    try {
      reader.ReadRootComponent(&form);
    } catch (const EReadError&) {
    }

    input.SetPosition(0);
    TMemoryStream text;
    try {
      ObjectBinaryToText(&input, &text);
      text.SetPosition(0);
      TMemoryStream binary;
      ObjectTextToBinary(&text, &binary);
    } catch (const EReadError&) {
    } catch (const EParserError&) {
    }
  } catch (const Exception& e) {
    std::abort();
  }
  return 0;
}
