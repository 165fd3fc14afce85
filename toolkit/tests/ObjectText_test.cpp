// The text form of definitions: an authored text converts to the bytes the writer writes for the same
// tree, binary to text and back is exact, the value forms of the text, and the parser's errors.
#include "toolkit/classes/ObjectText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/StreamFixtures.h"

namespace tk {
namespace {

using namespace fixtures;

std::vector<Byte> Contents(TMemoryStream& stream) {
  const auto* p = static_cast<const Byte*>(stream.Memory());
  return std::vector<Byte>(p, p + stream.Size());
}

std::vector<Byte> Write(TComponent* root) {
  TMemoryStream stream;
  WriteComponent(&stream, root);
  return Contents(stream);
}

class ObjectTextTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterFixtures(); }
};

// The definition of BuildSampleForm as an author writes it.
constexpr std::string_view SampleText = R"(object Form1: TTestForm
  Caption = 'Main'
  object Timer1: TTicker
    Interval = 250
    OnTimer = ButtonClick
  end
  object Panel1: TWidget
    Count = 300
    Shape = shCircle
    Features = [feBold, feShadow]
    Caption =
      'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' +
      'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' +
      'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' +
      'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'#13#10'''end'''
    Title = #1055#1088#1080#1074#1077#1090' '#8364
    Ratio = 3.14159265358979
    Scale = 0.5s
    Big = 1099511627776
    Key = 'x'
    WideKey = #8364
    Visible = False
    Shade = shRed
    Font.Name = 'Arial'
    Font.Size = 12
    Font.Style = [feItalic]
    Entries = <
      item
        Caption = 'first'
        Value = 7
      end
      item
        Data = {
          000102FF}
      end>
    Lines.Strings = (
      'one'
      'two')
    Buddy = Button1
    OnClick = ButtonClick
    OnClose = FormClose
    Blob = {DEADBEEF}
    object Button1: TWidget
      Tag = -98
      Count = -70000
      Buddy = Panel1
      OnChange = ListChange
    end
  end
end
)";

TEST_F(ObjectTextTest, AnAuthoredDefinitionConvertsToTheBytesOfWritingTheTree) {
  auto form = BuildSampleForm();
  EXPECT_EQ(TextToBinary(SampleText), Write(form.get()));
}

TEST_F(ObjectTextTest, BinaryToTextAndBackIsExact) {
  auto form = BuildSampleForm();
  const auto bytes = Write(form.get());
  const std::string text = BinaryToText(bytes);
  EXPECT_EQ(TextToBinary(text), bytes);
  // The shapes of the text form.
  for (const char* piece :
       {"object Form1: TTestForm\r\n", "    Features = [feBold, feShadow]\r\n",
        "    Title = #1055#1088#1080#1074#1077#1090' '#8364\r\n", "    WideKey = #8364\r\n",
        "    Font.Size = 12\r\n", "    Entries = <\r\n      item\r\n        Caption = 'first'\r\n",
        "        Data = {\r\n          000102FF}\r\n      end>\r\n",
        "    Lines.Strings = (\r\n      'one'\r\n      'two')\r\n", "    Scale = 0.5s\r\n",
        "    Shade = shRed\r\n", "    object Button1: TWidget\r\n      Tag = -98\r\n      Count = -70000\r\n",
        "    end\r\n  end\r\nend\r\n", "#13#10'''end'''\r\n", "' +\r\n      'xxx"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
}

TEST_F(ObjectTextTest, ValueFormsOfTheText) {
  struct Row {
    const char* name;
    const char* value;
    std::vector<Byte> bytes;  // the value as written after the property name
  };
  const Row rows[] = {
      {"small integer", "5", {2, 5}},
      {"negative integer", "-5", {2, 0xFB}},
      {"hexadecimal", "$FF", {3, 0xFF, 0}},
      {"32-bit integer", "40000", {4, 0x40, 0x9C, 0, 0}},
      {"64-bit integer", "5000000000", {19, 0x00, 0xF2, 0x05, 0x2A, 1, 0, 0, 0}},
      {"extended", "1.0", {5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {"exponent", "1e1", {5, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0x40}},
      {"single", "0.25s", {15, 0, 0, 0x80, 0x3E}},
      {"currency", "2.5c", {16, 0xA8, 0x61, 0, 0, 0, 0, 0, 0}},
      {"date", "1d", {17, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {"identifier", "clRed", {7, 5, 'c', 'l', 'R', 'e', 'd'}},
      {"dotted reference",
       "Form2.Button1",
       {7, 13, 'F', 'o', 'r', 'm', '2', '.', 'B', 'u', 't', 't', 'o', 'n', '1'}},
      {"false", "False", {8}},
      {"true", "true", {9}},
      {"nil", "nil", {13}},
      {"empty set", "[]", {11, 0}},
      {"empty list", "()", {1, 0}},
      {"empty collection", "<>", {14, 0}},
      {"empty binary", "{}", {10, 0, 0, 0, 0}},
      {"quote inside", "'It''s'", {6, 4, 'I', 't', '\'', 's'}},
      {"control characters", "'a'#13#10'b'", {6, 4, 'a', 13, 10, 'b'}},
      {"hex character", "#$41", {6, 1, 'A'}},
      {"8-bit code", "#233", {6, 1, 0xE9}},
      {"joined lines", "'a' +\r\n 'b'", {6, 2, 'a', 'b'}},
      {"wide by a code above 255", "'a'#8364", {18, 2, 0, 0, 0, 'a', 0, 0xAC, 0x20}},
      {"wide by a four-digit hex code", "#$0041", {18, 1, 0, 0, 0, 'A', 0}},
      {"collection item with its order", "<item [3] A = 1 end>", {14, 2, 3, 1, 1, 'A', 2, 1, 0, 0}},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    const std::string text = std::string("object X: TWidget\r\n  P = ") + r.value + "\r\nend\r\n";
    std::vector<Byte> expected = {'T', 'P', 'F', '0', 7, 'T', 'W', 'i', 'd', 'g', 'e', 't', 1, 'X', 1, 'P'};
    expected.insert(expected.end(), r.bytes.begin(), r.bytes.end());
    expected.insert(expected.end(), {0, 0});
    const std::vector<Byte> bytes = TextToBinary(text);
    EXPECT_EQ(bytes, expected);
    // And each converts back to a text of the same bytes.
    EXPECT_EQ(TextToBinary(BinaryToText(bytes)), bytes);
  });
}

TEST_F(ObjectTextTest, LongWideStringsReadBackExactly) {
  // The text splits strings into lines of 64 characters, each read back on its own: a line of codes
  // 128 to 255 must stay wide, or the code page changes them (#130 is not U+0082 in any of them).
  const std::string run(63, 'a');
  const std::string rows[] = {
      "#$0082'" + run + "'#8226",          // the first line 8-bit, the second wide
      "#8226'" + run + "a'#130#233",       // the second line 8-bit
      "#$00E9'" + run + "aa'#$0082",       // every character 8-bit, the second line too
      "#$0082'" + run + run + "aa'#8364",  // three lines
  };
  for (const std::string& value : rows) {
    const std::vector<Byte> bytes = TextToBinary("object X: TWidget\r\n  P = " + value + "\r\nend\r\n");
    EXPECT_EQ(TextToBinary(BinaryToText(bytes)), bytes) << value;
  }
}

TEST_F(ObjectTextTest, CurrencyValuesConvertExactly) {
  struct Row {
    const char* name;
    Int64 scaled;      // the stored count of ten-thousandths
    const char* text;  // as the text form writes it
  };
  const Row rows[] = {
      {"above 2^53 ten-thousandths", 9007199254740993LL, "900719925474.0993c"},
      {"largest", INT64_MAX, "922337203685477.5807c"},
      {"smallest", INT64_MIN, "-922337203685477.5808c"},
      {"whole", 30000, "3.0c"},
      {"negative fraction", -5, "-0.0005c"},
      {"zero", 0, "0.0c"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    std::vector<Byte> value = {16};
    for (int i = 0; i < 8; ++i)
      value.push_back(static_cast<Byte>(static_cast<std::uint64_t>(r.scaled) >> (8 * i)));
    std::vector<Byte> bytes = {'T', 'P', 'F', '0', 7, 'T', 'W', 'i', 'd', 'g', 'e', 't', 1, 'X', 1, 'P'};
    bytes.insert(bytes.end(), value.begin(), value.end());
    bytes.insert(bytes.end(), {0, 0});
    const std::string text = BinaryToText(bytes);
    EXPECT_NE(text.find(std::string("P = ") + r.text + "\r\n"), std::string::npos) << text;
    EXPECT_EQ(TextToBinary(text), bytes);
  });
  // A text with more decimals than a currency holds is rounded as before; one beyond the range raises.
  const auto stored = [](const char* value) {
    const auto bytes = TextToBinary(std::string("object X: TWidget\r\n  P = ") + value + "\r\nend\r\n");
    std::uint64_t scaled = 0;
    for (int i = 0; i < 8; ++i) scaled |= std::uint64_t{bytes[17 + i]} << (8 * i);
    return static_cast<Int64>(scaled);
  };
  EXPECT_EQ(stored("1.23456c"), 12346);
  EXPECT_THROW(stored("922337203685477.5808c"), Exception);
}

TEST_F(ObjectTextTest, RecordHeadsCarryTheirFlags) {
  const auto bytes = TextToBinary(
      "inherited Form1: TTestForm\r\n  inline Frame1: TWidget [2]\r\n  end\r\n  object TTicker\r\n  "
      "end\r\nend");
  const std::vector<Byte> expected = {'T', 'P', 'F', '0', 0xF1, 9,   'T', 'T', 'e',  's', 't', 'F', 'o', 'r',
                                      'm', 5,   'F', 'o', 'r',  'm', '1', 0,   0xF6, 2,   2,   7,   'T', 'W',
                                      'i', 'd', 'g', 'e', 't',  6,   'F', 'r', 'a',  'm', 'e', '1', 0,   0,
                                      7,   'T', 'T', 'i', 'c',  'k', 'e', 'r', 0,    0,   0,   0};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(BinaryToText(bytes),
            "inherited Form1: TTestForm\r\n  inline Frame1: TWidget [2]\r\n  end\r\n  object TTicker\r\n  "
            "end\r\nend\r\n");
}

// A reader takes a record's first byte of 0xF0 or more for its flags, so a class name of 240 bytes or more
// would not read back: the writer refuses it, as it refuses any name beyond 255.
TEST_F(ObjectTextTest, ClassNamesStopShortOfTheFlagsByte) {
  struct Row {
    const char* name;
    const char* head;  // the record's keyword and component name
    size_t length;     // of the class name
    bool written;
  };
  const Row rows[] = {
      {"239 bytes", "object X", 239, true},
      {"240 bytes", "object X", 240, false},
      {"247 bytes", "object X", 247, false},
      {"255 bytes", "object X", 255, false},
      {"256 bytes", "object X", 256, false},
      {"239 bytes after flags", "inherited X", 239, true},
      {"240 bytes after flags", "inherited X", 240, false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    const std::string cls = "T" + std::string(r.length - 1, 'c');
    const std::string text = std::string(r.head) + ": " + cls + "\r\n  Tag = 1\r\nend\r\n";
    try {
      const auto bytes = TextToBinary(text);
      EXPECT_TRUE(r.written);
      // Read back: the same text, and the same bytes from it.
      EXPECT_EQ(BinaryToText(bytes), text);
      EXPECT_EQ(TextToBinary(BinaryToText(bytes)), bytes);
    } catch (const EWriteError& e) {
      EXPECT_FALSE(r.written);
      EXPECT_EQ(e.Message, "Name too long for a component stream: " + cls);
    }
  });
}

TEST_F(ObjectTextTest, UTF8TextMakesWideStrings) {
  // With a byte order mark, characters beyond ASCII are Unicode and make the string wide.
  const auto bytes = TextToBinary(
      "\xEF\xBB\xBF"
      "object X: TWidget\n  Title = 'caf\xC3\xA9 \xE2\x82\xAC'\n  Caption = 'plain'\nend");
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  stream.SetPosition(0);
  TOwned<TComponent> root(ReadComponent(&stream, nullptr));
  EXPECT_EQ(As<TWidget>(root.get())->FTitle, u"caf\u00E9 \u20AC");
  EXPECT_EQ(As<TWidget>(root.get())->FCaption, "plain");
}

TEST_F(ObjectTextTest, ErrorsNameTheLine) {
  struct Row {
    const char* name;
    const char* text;
    const char* message;
  };
  const Row rows[] = {
      {"not an object", "thing X: TWidget\nend", "object expected on line 1"},
      {"missing class", "object X:\nend", "Identifier expected on line 2"},
      {"missing equals", "object X: TWidget\n  Count 5\nend", "'=' expected on line 2"},
      {"not a value", "object X: TWidget\n  Count = ]\nend", "Invalid property value on line 2"},
      {"unterminated string", "object X: TWidget\n  Caption = 'abc\nend", "Unterminated string on line 2"},
      {"bad hex", "object X: TWidget\n  Blob = {0G}\nend", "Invalid binary value on line 2"},
      {"odd hex digits", "object X: TWidget\n  Blob = {ABC}\nend", "Invalid binary value on line 2"},
      {"code too large", "object X: TWidget\n  Caption = #70000\nend", "Invalid string constant on line 2"},
      {"set without comma", "object X: TWidget\n  Features = [a b]\nend", "',' expected on line 2"},
      {"item without end", "object X: TWidget\n  Entries = <item A = 1>\nend",
       "Identifier expected on line 2"},
      {"text ends early", "object X: TWidget\n  Count = 1\n", "Identifier expected on line 3"},
      {"integer too large", "object X: TWidget\n  Count = 99999999999999999999\nend",
       "'99999999999999999999' is not a valid integer value on line 2"},
      // Written back, an infinite value would read as the name "inf".
      {"float too large", "object X: TWidget\n  Ratio = 17e0490\nend",
       "'17e0490' is not a valid floating point value on line 2"},
      {"single too large", "object X: TWidget\n  Ratio = 1e300s\nend",
       "'1e300' is not a valid floating point value on line 2"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    try {
      TextToBinary(r.text);
      ADD_FAILURE() << "no exception";
    } catch (const EParserError& e) {
      EXPECT_EQ(e.Message, r.message);
    }
  });
}

}  // namespace
}  // namespace tk
