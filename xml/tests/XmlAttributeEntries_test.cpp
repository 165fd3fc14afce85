// TXmlAttributeEntries: a node's attribute entries in one block, through growth, replacement and removal.
#include "xml/XmlAttributeEntries.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Table.h"
#include "xml/XmlNodePool.h"

namespace tk {
namespace {

std::vector<std::string> Entries(const TXmlAttributeEntries& entries) {
  std::vector<std::string> list;
  // Each entry is copied into its own string, so the list stays valid whatever later happens to
  // the block.
  for (size_t i = 0; i < entries.size(); ++i) list.emplace_back(entries[i]);
  return list;
}

// Entries of growing length, so that each growth of the block moves bytes and end offsets of every size.
std::vector<std::string> Numbered(size_t count) {
  std::vector<std::string> list;
  // The value length cycles from 0 to 36 characters: entry 0 is a0="", entry 36 has 36 letters,
  // entry 37 is empty again and entry 38 is a38="v".
  for (size_t i = 0; i < count; ++i)
    list.push_back("a" + std::to_string(i) + "=\"" + std::string(i % 37, 'v') + "\"");
  return list;
}

// Every change keeps the other entries whole and in order, whatever the block had to do to make room.
TEST(XmlAttributeEntries, KeepsEveryEntryThroughEachChange) {
  struct Row {
    const char* name;
    // Each change makes the same edits to the entries and to a plain vector, which serves as the
    // model for the final comparison.
    std::function<void(TXmlAttributeEntries&, std::vector<std::string>&)> change;
  };
  const Row rows[] = {
      {"appended one by one past many growths",
       [](TXmlAttributeEntries& e, std::vector<std::string>& expected) {
         expected = Numbered(300);
         for (const auto& s : expected) e.push_back(s);
       }},
      {"reserved exactly, then appended",
       [](TXmlAttributeEntries& e, std::vector<std::string>& expected) {
         expected = Numbered(9);
         size_t bytes = 0;
         for (const auto& s : expected) bytes += s.size();
         // The room asked for is the entry count and the exact sum of their text lengths, so the
         // nine appends fit and the tenth has to go beyond the reservation.
         e.reserve(expected.size(), bytes);
         for (const auto& s : expected) e.push_back(s);
         expected.push_back("after=\"the reserved room\"");
         e.push_back(expected.back());
       }},
      {"assigned at once, then appended",
       [](TXmlAttributeEntries& e, std::vector<std::string>& expected) {
         expected = Numbered(9);
         std::vector<std::string_view> views(expected.begin(), expected.end());
         size_t bytes = 0;
         for (const auto& s : expected) bytes += s.size();
         // The views borrow their text from expected, so nothing may be added to that vector until
         // assign has returned.
         e.assign(views.data(), views.size(), bytes);
         expected.push_back("after=\"the assigned room\"");
         e.push_back(expected.back());
       }},
      {"empty entries and an empty list",
       [](TXmlAttributeEntries& e, std::vector<std::string>& expected) {
         // Three entries share a single byte of text, so the count cannot be worked out from the
         // text length, and an empty entry at either end must survive.
         expected = {"", "x", ""};
         for (const auto& s : expected) e.push_back(s);
       }},
      {"replaced by longer, shorter and empty text",
       [](TXmlAttributeEntries& e, std::vector<std::string>& expected) {
         expected = Numbered(20);
         for (const auto& s : expected) e.push_back(s);
         // Entry 0 grows from 5 characters to 500 and pushes all later text along, the last entry
         // shrinks to one, and entry 7 becomes empty but keeps its place.
         const std::pair<size_t, std::string> changes[] = {{0, std::string(500, 'L')}, {19, "s"}, {7, ""}};
         for (const auto& [index, text] : changes) {
           e.replace(index, text);
           expected[index] = text;
         }
       }},
      {"erased first, last and middle",
       [](TXmlAttributeEntries& e, std::vector<std::string>& expected) {
         expected = Numbered(12);
         for (const auto& s : expected) e.push_back(s);
         // Each index applies to the list as already shortened. Of twelve entries, 0 removes the
         // first, 10 then removes the last of eleven, and 4 removes what was originally entry 5.
         for (size_t index : {size_t{0}, size_t{10}, size_t{4}}) {
           e.erase(index);
           expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(index));
         }
       }},
      {"an entry appended from the block itself as it grows",
       [](TXmlAttributeEntries& e, std::vector<std::string>& expected) {
         expected = {"first=\"1\""};
         e.push_back(expected[0]);
         for (int i = 0; i < 40; ++i) {
           // The argument refers to text inside the block being appended to. When an append makes
           // the block move, that text must still be copied correctly, and forty rounds bring on
           // such moves.
           e.push_back(e[e.size() - 1]);
           expected.push_back(expected[0]);
         }
       }},
      {"a block from a parse's pool, grown past it onto the heap, changed and the pool gone",
       [](TXmlAttributeEntries& e, std::vector<std::string>& expected) {
         // The pool reference ends with this lambda, but the entries are compared after it
         // returns. By then they must no longer rely on memory from the pool.
         TXmlNodePoolRef pool(TXmlNodePool::Create());
         expected = Numbered(5);
         size_t bytes = 0;
         for (const auto& s : expected) bytes += s.size();
         e.reserve(expected.size(), bytes, pool.Get());
         for (const auto& s : expected) e.push_back(s);
         // The reservation covers just the first five entries, so these thirty force the block to
         // outgrow its place in the pool.
         for (const auto& s : Numbered(30)) {
           e.push_back(s);
           expected.push_back(s);
         }
         // The replacement comes before the erase, so the new text at index 2 ends up at index 1
         // and must move along intact.
         e.replace(2, "replaced=\"x\"");
         expected[2] = "replaced=\"x\"";
         e.erase(0);
         expected.erase(expected.begin());
       }},
      {"blocks a parse assigned in its pool, with room for exactly their entries, each then changed",
       [](TXmlAttributeEntries& e, std::vector<std::string>& expected) {
         TXmlNodePoolRef pool(TXmlNodePool::Create());
         // One entry, several, and an empty last one: the last entry's end is where the room ends.
         const std::vector<std::vector<std::string>> lists = {{"k=\"v\""}, Numbered(6), {"a=\"1\"", ""}};
         for (size_t change = 0; change < 3; ++change) {
           for (const auto& list : lists) {
             // Every pairing of a change with a list starts from a new object, nine in all, and
             // each is destroyed while the pool still exists.
             TXmlAttributeEntries parsed;
             std::vector<std::string_view> views(list.begin(), list.end());
             size_t bytes = 0;
             for (const auto& s : list) bytes += s.size();
             // The byte count is exact, leaving no spare room, so the append and the longer
             // replacement that follow cannot be done in place.
             parsed.assign(views.data(), views.size(), bytes, pool.Get());
             EXPECT_EQ(Entries(parsed), list);
             std::vector<std::string> after = list;
             if (change == 0) {
               parsed.push_back("added=\"z\"");
               after.push_back("added=\"z\"");
             } else if (change == 1) {
               parsed.replace(0, "first=\"changed\"");
               after[0] = "first=\"changed\"";
             } else {
               // For the one-entry list this leaves nothing at all, and for the last list it
               // removes an entry that has no text.
               parsed.erase(list.size() - 1);
               after.pop_back();
             }
             EXPECT_EQ(Entries(parsed), after) << change;
           }
         }
         // This row does its real checks inside the loops; the single entry only gives the shared
         // comparison at the end something to match.
         expected = {"x=\"1\""};
         e.push_back(expected[0]);
       }},
      {"cleared, then used again",
       [](TXmlAttributeEntries& e, std::vector<std::string>& expected) {
         for (const auto& s : Numbered(50)) e.push_back(s);
         // None of the fifty earlier entries may show through afterwards: the one added next must
         // be the whole list.
         e.clear();
         expected = {"again=\"yes\""};
         e.push_back(expected[0]);
       }},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TXmlAttributeEntries entries;
    std::vector<std::string> expected;
    r.change(entries, expected);
    // The emptiness test is compared separately, because the list comparison below relies only on
    // size and indexing.
    EXPECT_EQ(entries.empty(), expected.empty());
    EXPECT_EQ(Entries(entries), expected);
  });
}

}  // namespace
}  // namespace tk
