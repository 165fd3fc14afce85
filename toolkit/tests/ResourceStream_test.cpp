// TResourceStream over the test program's own resources: found by name, number and string type; missing;
// read-only; cut-short reads.
#include "toolkit/rtl/ResourceStream.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/tests/TestResources.h"

namespace tk {
namespace {

// Opens resources of the running test module through TResourceStream and compares their bytes with
// the constants in testsupport. EnsureTestResources runs once, before the first test of the suite,
// because the lookups depend on it. Failures are checked by exception type and mostly by message
// too, with FAIL() after the call to catch the case where nothing is raised.
class ResourceStream : public testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::EnsureTestResources(); }

  static std::string ReadAll(TResourceStream& s) {
    // The buffer is sized for the whole stream, so the stream must still be at its start; from a
    // later position ReadBuffer would run short and raise.
    std::string text(static_cast<size_t>(s.Size()), '\0');
    s.ReadBuffer(text.data(), static_cast<Longint>(text.size()));
    return text;
  }
};

TEST_F(ResourceStream, FoundByNameNumberAndType) {
  {
    TResourceStream s(HInstance(), "ZELMOTEST", rtRCData);
    EXPECT_EQ(ReadAll(s), testsupport::kNamedRCData);
  }
  {
    // Names ignore case; the caller of the GIF lookup upper-cases anyway.
    TResourceStream s(HInstance(), "ZelmoTest", rtRCData);
    EXPECT_EQ(s.Size(), static_cast<Int64>(testsupport::kNamedRCData.size()));
  }
  {
    TResourceStream s(HInstance(), 101, rtRCData);
    EXPECT_EQ(ReadAll(s), testsupport::kNumberedRCData);
  }
  {
    TResourceStream s(HInstance(), "#101", rtRCData);  // the number written as a name
    EXPECT_EQ(ReadAll(s), testsupport::kNumberedRCData);
  }
  {
    TResourceStream s(HInstance(), "FOUNTAIN", "GIF");
    EXPECT_EQ(ReadAll(s), testsupport::kGifData);
  }
  {
    // The UTF-16 constructor must reach the same resource as the narrow one above.
    TResourceStream s(HInstance(), u"FOUNTAIN", u"GIF");
    EXPECT_EQ(ReadAll(s), testsupport::kGifData);
  }
}

TEST_F(ResourceStream, MissingRaisesResNotFoundWithTheName) {
  struct Row {
    const char* name;
    // Wrapping the constructor in a function delays the lookup until the try block below, so
    // building the table raises nothing.
    std::function<void()> open;
    const char* message;
  };
  const Row rows[] = {
      {"unknown name", [] { TResourceStream(HInstance(), "NOSUCHRES", rtRCData); },
       "Resource NOSUCHRES not found"},
      {"known name of another type", [] { TResourceStream(HInstance(), "FOUNTAIN", rtRCData); },
       "Resource FOUNTAIN not found"},
      {"unknown number", [] { TResourceStream(HInstance(), 4242, rtRCData); }, "Resource 4242 not found"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    try {
      r.open();
      FAIL();
    } catch (const EResNotFound& e) {
      EXPECT_EQ(e.Message, r.message);
    }
  });
  EXPECT_THROW(TResourceStream(HInstance(), u"NOSUCHRES", u"GIF"), EResNotFound);
}

TEST_F(ResourceStream, IsReadOnlyAndACutShortReadRaises) {
  TResourceStream s(HInstance(), "FOUNTAIN", "GIF");
  try {
    s.WriteBuffer("x", 1);
    FAIL();
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.Message, "Can't write to a read-only resource stream");
  }
  // The data is 6 bytes long. A request for 8 from position 4 must raise, not quietly deliver the
  // 2 that remain.
  s.SetPosition(4);
  char buf[8];
  try {
    s.ReadBuffer(buf, 8);  // 2 bytes left
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message, "Stream read error");
  }
}

}  // namespace
}  // namespace tk
