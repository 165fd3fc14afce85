// The host's resource table: string-table blocks that end early give empty entries, never bytes beyond.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/Table.h"
#include "toolkit/platform/Resources.h"

namespace tk::platform {
namespace {

TEST(HostResources, StringBlockCutShortGivesEmptyEntries) {
  struct Row {
    const char* name;
    std::vector<Byte> block;  // block 1: entries 0..15
    Word id;
    WideString text;
  };
  const Row rows[] = {
      {"whole entry", {1, 0, 'A', 0}, 0, u"A"},
      {"characters cut short", {2, 0, 'A', 0}, 0, u""},
      {"odd byte at the end", {1, 0, 'A', 0, 'B'}, 0, u"A"},
      {"count cut short", {1}, 0, u""},
      {"earlier entry overruns the block", {9, 0, 'A', 0}, 1, u""},
      {"block ends before the entry", {0, 0}, 5, u""},
  };
  const HModule module = 0x7E570000;  // a module of this test alone
  testsupport::ForEachRow(rows, [&](const Row& r) {
    RegisterResource(module, rtString, Word{1}, r.block);
    EXPECT_EQ(LoadStringW(module, r.id), r.text);
    UnregisterResource(module, rtString, Word{1});
  });
}

}  // namespace
}  // namespace tk::platform

#endif
