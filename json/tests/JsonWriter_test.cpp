// The writer: number texts, escaping, indentation, skipped methods, self-containing values, and the
// sinks (UTF-16 and UTF-8 strings, 8-bit and UTF-16 streams, counter, connection, file).
#include "json/JsonWriter.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "json/JsonArray.h"
#include "json/JsonAvlTree.h"
#include "json/JsonText.h"
#include "json/tests/JsonDescribe.h"
#include "tests/support/Table.h"
#include "tests/support/Utf8Texts.h"
#include "toolkit/rtl/FileStream.h"
#include "toolkit/rtl/FloatToText.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {
namespace {

TEST(JsonWriter, NumberTexts) {
  struct Row {
    const char* name;
    IJsonObjectPtr value;
    std::u16string_view text;
  };
  const Row rows[] = {
      {"currency with decimals", TJsonObject::NewCurrency(15000), u"1.5"},
      {"currency smallest", TJsonObject::NewCurrency(5), u"0.0005"},
      {"currency four decimals", TJsonObject::NewCurrency(12345678), u"1234.5678"},
      {"currency whole", TJsonObject::NewCurrency(20000), u"2.0"},
      {"currency negative whole", TJsonObject::NewCurrency(-10000), u"-1.0"},
      {"currency zero", TJsonObject::NewCurrency(0), u"0"},
      {"currency most negative", TJsonObject::NewCurrency(INT64_MIN), u"-922337203685477.5808"},
      {"integral double", TJsonObject::NewDouble(1000), u"1000.0"},
      {"double two", TJsonObject::NewDouble(2), u"2.0"},
      {"double fraction", TJsonObject::NewDouble(0.1), u"0.1"},
      {"double sixteen digits", TJsonObject::NewDouble(1.0 / 3), u"0.3333333333333333"},
      {"double fifteen digits", TJsonObject::NewDouble(0.333333333333333), u"0.333333333333333"},
      {"double large", TJsonObject::NewDouble(1e20), u"1e+20"},
      {"double small", TJsonObject::NewDouble(1.5e-7), u"1.5e-07"},
      {"negative zero", TJsonObject::NewDouble(-0.0), u"-0.0"},
      {"infinity", TJsonObject::NewDouble(1.0 / 0.0), u"null"},
      {"nan", TJsonObject::NewDouble(std::nan("")), u"null"},
      {"integer min", TJsonObject::NewInteger(INT64_MIN), u"-9223372036854775808"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    const WideString text = r.value->ToJsonText(false, false);
    EXPECT_EQ(text, r.text);
    // Our parser reads every text back (null aside) as the same number to fifteen digits; "-0.0"
    // becomes the currency 0.
    const double expected = r.value->ToFloat();
    if (text != u"null") {
      EXPECT_NEAR(Parse(text)->ToFloat(), expected, std::abs(expected) * 1e-14);
    }
  });
  // A currency written with a lone point still reads back.
  EXPECT_EQ(Describe(Parse(u"2.")), u"currency:2.0");
}

TEST(JsonWriter, DoublesReadBackAsTheSameDouble) {
  struct Row {
    const char* name;
    double value;
    std::u16string_view text;
  };
  // Numbers that need more than fifteen digits get the fewest that read back exactly.
  const Row rows[] = {
      {"a coordinate", -178.77102297059344, u"-178.77102297059344"},
      {"a sum", 0.1 + 0.2, u"0.30000000000000004"},
      {"sixteen digits", 0.1 + 0.7, u"0.7999999999999999"},
      {"largest", 1.7976931348623157e308, u"1.7976931348623157e+308"},
      {"fifteen digits suffice", 5e-324, u"4.94065645841247e-324"},
      {"large integral", 123456789012345680.0, u"1.2345678901234568e+17"},
      {"2^53 + 2", 9007199254740994.0, u"9007199254740994.0"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    const WideString text = TJsonObject::NewDouble(r.value)->ToJsonText(false, false);
    EXPECT_EQ(text, r.text);
    EXPECT_EQ(Parse(text)->ToFloat(), r.value);
  });
  // Spread over the whole range: every finite double written reads back exactly.
  std::uint64_t bits = 0x9E3779B97F4A7C15ull;
  int checked = 0;
  for (int i = 0; i < 20000; ++i) {
    bits ^= bits << 13;
    bits ^= bits >> 7;
    bits ^= bits << 17;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isfinite(d)) continue;
    const WideString text = TJsonObject::NewDouble(d)->ToJsonText(false, false);
    ASSERT_EQ(Parse(text)->ToFloat(), d) << std::string(text.begin(), text.end());
    ++checked;
  }
  EXPECT_GT(checked, 19000);
  // Numbers of at most fifteen digits are written as the fifteen-digit general form always wrote them.
  std::mt19937_64 rng(15);
  for (int i = 0; i < 20000; ++i) {
    const std::string text =
        std::to_string(rng() % 1000000000000000ull) + "e" + std::to_string(int(rng() % 60) - 30);
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    AnsiString old = FormatFloatG(d, 15);
    if (old.find_first_of(".e") == AnsiString::npos) old += ".0";
    const WideString written = TJsonObject::NewDouble(d)->ToJsonText(false, false);
    ASSERT_EQ(std::string(written.begin(), written.end()), old) << text;
  }
}

TEST(JsonWriter, Escaping) {
  IJsonObjectPtr s = TJsonObject::NewText(u"\u00e9\u20ac\t/\"\\\x01\x7f\U0001F600");
  s->ToText();
  EXPECT_EQ(s->ToJsonText(false, true), u"\"\\u00e9\\u20ac\\t\\/\\\"\\\\\\u0001\x7f\\ud83d\\ude00\"");
  EXPECT_EQ(s->ToJsonText(false, false), u"\"\u00e9\u20ac\t\\/\\\"\\\\\x01\x7f\U0001F600\"");
  EXPECT_EQ(TJsonObject::NewText(WideString(u"a\0b", 3))->ToJsonText(false, false), u"\"a\\u0000b\"");
  // Member names are escaped the same way.
  IJsonObjectPtr o = Parse(u"{\"\u00e9\":1}");
  EXPECT_EQ(o->ToJsonText(false, true), u"{\"\\u00e9\":1}");
}

// The escaping of one unit at a time, as each mode defines it: what the writer, which reads a text four
// units at a time and copies what needs nothing, must give for every text.
WideString EscapedOneByOne(std::u16string_view text, TJsonEscape mode) {
  WideString out;
  for (const WideChar c : text) {
    const char* shortForm = nullptr;
    if (c == u'"') shortForm = "\\\"";
    if (c == u'\\') shortForm = "\\\\";
    if (c == u'/') shortForm = "\\/";
    if (mode == TJsonEscape::Full) {
      if (c == u'\b') shortForm = "\\b";
      if (c == u'\t') shortForm = "\\t";
      if (c == u'\n') shortForm = "\\n";
      if (c == u'\f') shortForm = "\\f";
      if (c == u'\r') shortForm = "\\r";
    }
    const bool hex = !shortForm && (c == 0 || (mode == TJsonEscape::Full && c < 0x20) ||
                                    (mode != TJsonEscape::Minimal && c >= 0x80));
    if (shortForm) {
      out.append(shortForm, shortForm + std::strlen(shortForm));
    } else if (hex) {
      char digits[8];
      std::snprintf(digits, sizeof digits, "\\u%04x", unsigned(c));
      out.append(digits, digits + 6);
    } else {
      out.push_back(c);
    }
  }
  return u"\"" + out + u"\"";
}

// Every unit that needs an escape, or that the UTF-8 sink must encode, at every place of the words the
// writer reads and of their ends, in each mode and sink; member names the same way.
TEST(JsonWriter, EscapingAtEveryPlace) {
  struct Row {
    const char* name;
    WideString units;  // put in at each place of a plain text
  };
  const Row rows[] = {
      {"quote", u"\""},
      {"backslash", u"\\"},
      {"slash", u"/"},
      {"zero unit", WideString(1, u'\0')},
      {"controls with short forms", u"\b\t\n\f\r"},
      {"other controls", u"\x01\x1f"},
      {"DEL and the first units from 0x80", u"\x7f\x80\u00e9\u07ff"},
      {"three-byte units", u"\u0800\u20ac\ud7ff\ue000\uffff"},
      {"a pair", u"\U0001F600"},
      {"pairs back to back", u"\U0001F600\U00010000"},
      {"a lone high half", u"\xD83D"},
      {"a lone low half", u"\xDE00"},
      {"a low half before a high half", u"\xDE00\xD83D"},
      {"a pair beside escapes", u"\"\U0001F600\\"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    for (size_t length = 0; length <= 9; ++length)
      for (size_t at = 0; at <= length; ++at) {
        WideString text(length, u'a');
        for (size_t i = 0; i < length; ++i) text[i] = WideChar(u'a' + i);
        text.insert(at, r.units);
        SCOPED_TRACE(::testing::Message() << "length " << length << ", at " << at);
        IJsonObjectPtr value = TJsonObject::NewText(text);
        IJsonObjectPtr object = MakeJsonValue(jkObject);
        ASSERT_TRUE(object->ToObjectTable()->StoreMember(text, TJsonObject::NewInteger(1)));
        for (TJsonEscape mode : {TJsonEscape::Minimal, TJsonEscape::Full}) {
          const bool escape = mode == TJsonEscape::Full;
          const WideString expected = EscapedOneByOne(text, mode);
          EXPECT_EQ(value->ToJsonText(false, escape), expected);
          EXPECT_EQ(object->ToJsonText(false, escape), u"{" + expected + u":1}");
          EXPECT_EQ(value->MeasureText(false, escape), static_cast<Int64>(expected.size()));
          TJsonUtf8WriterString utf8;
          EXPECT_GE(value->WriteTo(utf8, false, escape, 0), 0);
          EXPECT_EQ(utf8.Text(), UTF8Encode(expected));
        }
        // A sink of one byte per unit escapes every unit from 0x80.
        TMemoryStream bytes;
        TJsonAnsiWriterStream ansi(&bytes);
        EXPECT_GE(value->WriteTo(ansi, false, false, 0), 0);
        const WideString sevenBit = EscapedOneByOne(text, TJsonEscape::SevenBit);
        EXPECT_EQ(std::string(static_cast<const char*>(bytes.Memory()), size_t(bytes.Size())),
                  std::string(sevenBit.begin(), sevenBit.end()));
      }
  });
}

// The UTF-8 sink is handed the writer's text a block at a time and encodes each block whole: every unit
// that needs an escape or a form of more than a byte, at every place of texts of 0 to 40 units among ASCII
// and among other forms, as a string and as a member name, in each escape mode, against escaping and
// encoding one unit at a time; and a pair whose halves the writer hands on in two blocks.
TEST(JsonWriter, Utf8SinkAtEveryPlace) {
  std::vector<testsupport::TUtf8Case> cases = testsupport::Utf8Cases();
  cases.push_back({"characters needing escape", u"\"\\/\x01\n"});
  cases.push_back({"a pair between escapes", u"\"\U0001F600\\"});
  auto utf8Of = [](IJsonObjectPtr value, bool escape) {
    TJsonUtf8WriterString sink;
    EXPECT_GE(value->WriteTo(sink, false, escape, 0), 0);
    return sink.Text();
  };
  testsupport::ForEachRow(cases, [&](const testsupport::TUtf8Case& r) {
    testsupport::ForEachPlaceOf(r.units, [&](const WideString& text) {
      IJsonObjectPtr object = MakeJsonValue(jkObject);
      ASSERT_TRUE(object->ToObjectTable()->StoreMember(text, TJsonObject::NewInteger(1)));
      for (TJsonEscape mode : {TJsonEscape::Minimal, TJsonEscape::Full}) {
        const bool escape = mode == TJsonEscape::Full;
        const WideString expected = EscapedOneByOne(text, mode);
        EXPECT_EQ(utf8Of(TJsonObject::NewText(text), escape), testsupport::Utf8OneByOne(expected));
        EXPECT_EQ(utf8Of(object, escape), testsupport::Utf8OneByOne(u"{" + expected + u":1}"));
      }
    });
  });
  // Long texts are escaped in rounds (of 682 units into UTF-16, of 2729 escaped and encoded into UTF-8),
  // and the block is handed on when the next round may not fit it: a pair at every place around the ends
  // of the first rounds and of a block.
  for (size_t before : {680u, 681u, 682u, 683u, 1362u, 1363u, 1364u, 1365u, 2727u, 2728u, 2729u, 2730u, 4094u,
                        4095u, 4096u, 5456u, 5457u, 5458u}) {
    const WideString text = WideString(before, u'x') + u"\U0001F600\u00e9";
    EXPECT_EQ(utf8Of(TJsonObject::NewText(text), false), testsupport::Utf8OneByOne(u"\"" + text + u"\""))
        << before;
    IJsonObjectPtr array = Parse(u"[\"" + WideString(before, u'y') + u"\",1]");
    array->ToArray()->PushItem(TJsonObject::NewText(text));
    EXPECT_EQ(utf8Of(array, false), testsupport::Utf8OneByOne(array->ToJsonText(false, false))) << before;
  }
}

// Long texts go out in rounds and blocks: what is cut between them is written whole.
TEST(JsonWriter, EscapingLongTexts) {
  std::mt19937 rng(4141);
  const std::u16string_view pieces[] = {u"plain text ", u"\"",     u"\\",     u"/",
                                        u"\n",          u"\x01",   u"\u00e9", u"\u4e2d",
                                        u"\U0001F600",  u"\xD83D", u"\xDE00"};
  for (size_t length : {700u, 4100u, 30000u}) {
    WideString text;
    while (text.size() < length) text += pieces[rng() % std::size(pieces)];
    IJsonObjectPtr value = TJsonObject::NewText(text);
    for (TJsonEscape mode : {TJsonEscape::Minimal, TJsonEscape::Full}) {
      const bool escape = mode == TJsonEscape::Full;
      const WideString expected = EscapedOneByOne(text, mode);
      EXPECT_EQ(value->ToJsonText(false, escape), expected) << length;
      TJsonUtf8WriterString utf8;
      EXPECT_GE(value->WriteTo(utf8, false, escape, 0), 0);
      EXPECT_EQ(utf8.Text(), UTF8Encode(expected)) << length;
    }
  }
}

TEST(JsonWriter, Indentation) {
  IJsonObjectPtr v = Parse(u"{\"a\":1,\"b\":[true,null]}");
  const bool bFirst = TJsonAvlEntry::HashName(u"b") > TJsonAvlEntry::HashName(u"a");
  const WideString a = u"\"a\": 1";
  const WideString b = u"\"b\": [\r\n  true,null]";
  EXPECT_EQ(v->ToJsonText(true, false),
            u"{\r\n " + (bFirst ? b : a) + u",\r\n " + (bFirst ? a : b) + u"\r\n}");
  EXPECT_EQ(Parse(u"{}")->ToJsonText(true, false), u"{}");
  EXPECT_EQ(Parse(u"[]")->ToJsonText(true, false), u"[]");
  EXPECT_EQ(Parse(u"[[1]]")->ToJsonText(true, false), u"[\r\n [\r\n  1]]");
  EXPECT_EQ(Parse(u"{\"x\":{\"y\":2}}")->ToJsonText(true, false), u"{\r\n \"x\": {\r\n  \"y\": 2\r\n }\r\n}");
}

void Method(const IJsonObjectPtr&, const IJsonObjectPtr&, IJsonObjectPtr&) {}

TEST(JsonWriter, MethodsAreOmitted) {
  IJsonObjectPtr o = Parse(u"{\"a\":1}");
  o->ToObjectTable()->StoreMember(u"m", TJsonObject::NewMethod(&Method));
  EXPECT_EQ(o->ToText(), u"{\"a\":1}");
  IJsonObjectPtr a = Parse(u"[1]");
  a->ToArray()->StoreItem(0, TJsonObject::NewMethod(&Method));
  a->ToArray()->PushItem(TJsonObject::NewInteger(2));
  EXPECT_EQ(a->ToText(), u"[2]");
  EXPECT_EQ(TJsonObject::NewMethod(&Method)->ToText(), u"");
}

// A large object is written from a level-wise read of its tree, memory asked ahead: the same members in
// the same order as the walk in order, methods left out and missing values null, in every sink.
TEST(JsonWriter, LargeObjectsInTreeOrder) {
  for (int members : {17, 40, 1000}) {
    IJsonObjectPtr o = MakeJsonValue(jkObject);
    TJsonTableString* table = o->ToObjectTable();
    for (int i = 0; i < members; ++i) {
      const std::string name = "m" + std::to_string(i * 7919 % 1000);
      IJsonObjectPtr value = i % 9 == 0   ? TJsonObject::NewMethod(&Method)
                             : i % 7 == 0 ? IJsonObjectPtr()
                             : i % 5 == 0 ? Parse(u"{\"x\":[1,\"y\"]}")
                                          : TJsonObject::NewInteger(i);
      ASSERT_TRUE(table->StoreMember(WideString(name.begin(), name.end()), value));
    }
    WideString expected = u"{";
    for (TJsonAvlIterator it(table); TJsonAvlEntry* e = it.Current(); it.Advance()) {
      if (e->Value && e->Value->KindCode() == jkMethod) continue;
      if (expected.size() > 1) expected += u",";
      expected +=
          u"\"" + WideString(e->Name) + u"\":" + (e->Value ? e->Value->ToJsonText(false, false) : u"null");
    }
    expected += u"}";
    EXPECT_EQ(o->ToJsonText(false, false), expected) << members;
    EXPECT_EQ(o->MeasureText(false, false), static_cast<Int64>(expected.size()));
    TJsonUtf8WriterString utf8;
    EXPECT_GE(o->WriteTo(utf8, false, false, 0), 0);
    EXPECT_EQ(utf8.Text(), UTF8Encode(expected));
    // Indented, it reads back as the same members.
    EXPECT_EQ(Parse(o->ToJsonText(true, false))->ToJsonText(false, false), expected);
  }
}

TEST(JsonWriter, SelfContainingValues) {
  IJsonObjectPtr a = Parse(u"[1]");
  a->ToArray()->PushItem(a);
  EXPECT_EQ(a->ToText(), u"[1,null]");
  IJsonObjectPtr o = Parse(u"{\"x\":1}");
  o->ToObjectTable()->StoreMember(u"self", o);
  EXPECT_EQ(o->ValueAt(u"self")->ToText(), o->ToText());
  EXPECT_NE(o->ToText().find(u"\"self\":null"), WideString::npos);
  a->ToArray()->RemoveAll(false);  // break the cycles
  o->ToObjectTable()->RemoveEntries(false);
}

TEST(JsonWriter, MeasureTextMatchesText) {
  IJsonObjectPtr v = Parse(u"{\"a\":[1,2.5,\"\u00e9\\n\"],\"b\":{\"c\":null}}");
  for (bool indent : {false, true})
    for (bool escape : {false, true})
      EXPECT_EQ(v->MeasureText(indent, escape), static_cast<Int64>(v->ToJsonText(indent, escape).size()));
}

TEST(JsonWriter, StreamSinks) {
  IJsonObjectPtr v = Parse(u"[\"\u00e9\"]");
  TMemoryStream escaped;
  EXPECT_EQ(v->WriteToStream(&escaped, false, true), 10);
  EXPECT_EQ(std::string(static_cast<const char*>(escaped.Memory()), 10), "[\"\\u00e9\"]");
  TMemoryStream wide;
  EXPECT_EQ(v->WriteToStream(&wide, false, false), 10);
  const Byte* p = static_cast<const Byte*>(wide.Memory());
  EXPECT_EQ(p[0], '[');
  EXPECT_EQ(p[1], 0);
  EXPECT_EQ(p[4], 0xE9);
  EXPECT_EQ(p[5], 0);
  EXPECT_EQ(v->WriteToStream(nullptr, false, false), 0);
  // An 8-bit sink never cuts a character to its low byte, even without escaping.
  TMemoryStream ansi;
  TJsonAnsiWriterStream writer(&ansi);
  EXPECT_GE(TJsonObject::NewText(u"\u20ac\u00e9")->WriteTo(writer, false, false, 0), 0);
  EXPECT_EQ(std::string(static_cast<const char*>(ansi.Memory()), size_t(ansi.Size())), "\"\\u20ac\\u00e9\"");
}

// A stream that takes only a few bytes: the writer fails and the stream is emptied.
class TShortStream : public TMemoryStream {
  TK_CLASS(TShortStream)
  Longint Write(const void* buffer, Longint count) override {
    return TMemoryStream::Write(buffer, Size() + count > 6 ? 1 : count);
  }
};
TK_IMPLEMENT_CLASS(TShortStream, TMemoryStream)

TEST(JsonWriter, FailingStreamIsEmptied) {
  TShortStream stream;
  EXPECT_EQ(Parse(u"[1,2,3,4,5]")->WriteToStream(&stream, false, false), 0);
  EXPECT_EQ(stream.Size(), 0);
}

TEST(JsonWriter, SocketSendsEverything) {
  // A connection that takes at most three bytes per send.
  std::string wire;
  int calls = 0;
  TJsonSendFunc send = [&](const Byte* data, Longint count) {
    ++calls;
    const Longint n = std::min<Longint>(count, 3);
    wire.append(reinterpret_cast<const char*>(data), size_t(n));
    return n;
  };
  IJsonObjectPtr v = Parse(u"{\"k\":\"\u00e9t\u00e9\"}");
  EXPECT_EQ(v->WriteToSocket(send, false, false), 21);
  EXPECT_EQ(wire, "{\"k\":\"\\u00e9t\\u00e9\"}");
  EXPECT_GT(calls, 5);
  TJsonSendFunc broken = [](const Byte*, Longint) { return Longint(-1); };
  EXPECT_EQ(v->WriteToSocket(broken, false, false), 0);
}

TEST(JsonWriter, FileSink) {
  const std::string dir = ::testing::TempDir();
  const WideString name = WideString(dir.begin(), dir.end()) + u"/json_writer_test.json";
  EXPECT_EQ(Parse(u"{\"a\":[1,2]}")->WriteToFile(name, false, true), 11);
  TMemoryStream back;
  back.LoadFromFile(name);
  EXPECT_EQ(std::string(static_cast<const char*>(back.Memory()), size_t(back.Size())), "{\"a\":[1,2]}");
  EXPECT_EQ(Parse(u"1")->WriteToFile(u"/no/such/folder/x.json", false, true), 0);
}

// The UTF-8 sink holds the string sink's text, encoded, whatever the value and the options.
TEST(JsonWriter, Utf8SinkHoldsTheEncodedText) {
  struct Row {
    const char* name;
    IJsonObjectPtr value;
  };
  std::mt19937 rng(41);
  const std::u16string_view pieces[] = {u"x",          u"word ", u"\u00e9", u"\u4e2d",
                                        u"\U0001F600", u"\"",    u"\\",     u"\t"};
  WideString mixed;
  while (mixed.size() < 20000) mixed += pieces[rng() % std::size(pieces)];
  const Row rows[] = {
      {"record", Parse(u"{\"id\":7,\"name\":\"Gr\u00fc\u00dfe \u65e5\u672c \\ud83d\\ude00\",\"price\":12.5,"
                       u"\"ratio\":-0.25,\"ok\":true,\"note\":null,\"tags\":[\"a/b\",\"\\\"q\\\"\"]}")},
      {"non-ASCII member names", Parse(u"{\"\u00e9t\u00e9\":{\"\u4e2d\":[1,2]}}")},
      {"lone halves at a string's ends", Parse(u"[\"\\ud800\",\"\\udc00x\",\"a\\ud83d\",\"\\ude00b\"]")},
      {"a pair beside an escape", Parse(u"[\"\\ud83d\\ude00\\\"\\ud83d\\ude00\"]")},
      {"long string of mixed text", TJsonObject::NewText(mixed)},
      {"numbers", Parse(u"[0,-12,3.25,1e+20,0.1]")},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    for (bool indent : {false, true})
      for (bool escape : {false, true}) {
        TJsonUtf8WriterString sink;
        EXPECT_GE(r.value->WriteTo(sink, indent, escape, 0), 0);
        EXPECT_EQ(sink.Text(), UTF8Encode(r.value->ToJsonText(indent, escape))) << indent << escape;
      }
  });
}

// What comes in several writes is encoded as the one text they make: a pair cut between two writes is
// still one sequence, a half left alone is U+FFFD, and a long piece is never cut inside a pair.
TEST(JsonWriter, Utf8SinkWritesPiecesAsOneText) {
  struct Row {
    const char* name;
    std::vector<WideString> writes;
  };
  WideString pairs;
  for (int i = 0; i < 3000; ++i) pairs += u"\U0001F600";
  const Row rows[] = {
      {"a pair cut between writes",
       {u"a\xD83D",
        u"\xDE00"
        u"b"}},
      {"a high half at the end", {u"a\xD83D"}},
      {"a high half before ASCII", {u"\xD83D", u"b"}},
      {"a high half before another pair", {u"\xD83D", u"\xD83D", u"\xDE00"}},
      {"a low half alone", {u"\xDE00", u"b"}},
      {"a long piece of pairs", {u"x", pairs}},
      {"a long piece of pairs, one unit further", {u"x", u"y" + pairs + u"\xDE00"}},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TJsonUtf8WriterString sink;
    WideString whole;
    for (const WideString& w : r.writes) {
      EXPECT_EQ(sink.WriteText(w), static_cast<Longint>(w.size()));
      whole += w;
    }
    EXPECT_EQ(sink.Text(), UTF8Encode(whole));
  });
  TJsonUtf8WriterString sink;
  EXPECT_EQ(sink.WriteChars(u"abc", 0), 0);
  EXPECT_EQ(sink.WriteChars(u"abc", -1), -1);
  // A number written after a waiting high half follows it; a reset drops the half.
  sink.WriteText(u"\xD83D");
  EXPECT_GE(TJsonObject::NewInteger(12)->WriteTo(sink, false, false, 0), 0);
  EXPECT_EQ(sink.Text(),
            "\xEF\xBF\xBD"
            "12");
  sink.WriteText(u"\xD83D");
  sink.ResetOutput();
  sink.WriteText(u"\xDE00");
  EXPECT_EQ(sink.Text(), "\xEF\xBF\xBD");
}

TEST(JsonWriter, StringSinkGrowth) {
  TJsonWriterString w;
  EXPECT_EQ(w.WriteChars(u"abc", 0), 0);
  EXPECT_EQ(w.WriteChars(u"abc", -1), -1);
  const WideString big(1000, u'x');
  EXPECT_EQ(w.WriteText(big), 1000);
  EXPECT_EQ(w.WriteText(u"yz"), 2);
  EXPECT_EQ(w.Text().size(), 1002u);
  w.ResetOutput();
  EXPECT_EQ(w.Position(), 0);
}

}  // namespace
}  // namespace tk
