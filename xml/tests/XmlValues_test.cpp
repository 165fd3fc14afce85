// Typed values: booleans, significant-digit floats, ISO date-times, binary data, and the node's typed
// readers and writers.
#include "xml/XmlValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/DateUtils.h"
#include "toolkit/rtl/Exceptions.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"

namespace tk {
namespace {

TEST(XmlValues, Booleans) {
  EXPECT_EQ(BoolToXmlText(true), "True");
  EXPECT_EQ(BoolToXmlText(false), "False");
  // The reader takes more words than the writer produces, in either case of letters, but the digit
  // "1" is refused like any unknown word.
  EXPECT_TRUE(TextToBoolStrict("yes"));
  EXPECT_TRUE(TextToBoolStrict("t"));
  EXPECT_FALSE(TextToBoolStrict("No"));
  EXPECT_FALSE(TextToBoolStrict("false"));
  for (const char* bad : {"", "1", "maybe"}) {
    // The call is caught by hand instead of with EXPECT_THROW so that the message can be compared
    // too. ADD_FAILURE is reached only if nothing was thrown.
    try {
      TextToBoolStrict(bad);
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, "Cannot convert value to bool");
    }
  }
}

TEST(XmlValues, FloatToSignificantText) {
  struct Row {
    const char* name;
    double value;
    int digits;
    bool exponent;
    const char* text;
  };
  // The digits count significant places, not decimals. 1234567 at six digits rounds to 123457 and
  // is padded with a zero to 1234570. 9.9999999 rounds up into a new leading digit, and its
  // trailing zeros are dropped to leave "10". The exponent form of 1e9, in contrast, keeps its
  // five zeros.
  const Row rows[] = {
      {"fraction", 123.456, 6, true, "123.456"},
      {"no leading zero", 0.5, 6, true, ".5"},
      {"seven-digit integer", 1234567, 6, true, "1234570"},
      {"small with exponent", 0.005, 6, true, "5E-3"},
      {"small without exponent", 0.005, 6, false, ".005"},
      {"one thousand million", 1e9, 6, true, "1.00000E9"},
      {"one thousand million without exponent", 1e9, 6, false, "1000000000"},
      {"negative", -2.5, 6, true, "-2.5"},
      {"exponent only below -1", 0.05, 6, true, ".05"},
      {"zero", 0, 6, true, "0"},
      {"rounding carries", 9.9999999, 6, true, "10"},
      {"one digit", 2.71828, 1, true, "3"},
      {"integer", 42, 6, true, "42"},
  };
  testsupport::ForEachRow(
      rows, [](const Row& r) { EXPECT_EQ(FloatToSignificantText(r.value, r.digits, r.exponent), r.text); });
  for (int digits : {0, 10}) {
    try {
      FloatToSignificantText(1, digits, true);
      ADD_FAILURE() << digits;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, "Significant digits out of range");
    }
  }
  // Infinities and NaN have no digits to write, so they raise instead of putting unreadable text
  // into a document.
  for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()})
    EXPECT_THROW(FloatToSignificantText(v, 6, true), Exception);
}

TEST(XmlValues, IsoDateTimes) {
  // A value without a time of day is written as the date alone, with neither "T" nor "Z".
  EXPECT_EQ(DateTimeToIsoText(EncodeDate(2024, 2, 29)), "2024-02-29");
  // The time is written as it stands, with milliseconds padded to three digits. The "Z" is
  // appended without shifting the hour.
  EXPECT_EQ(DateTimeToIsoText(EncodeDateTime(2024, 2, 29, 13, 5, 9, 7)), "2024-02-29T13:05:09.007Z");
  struct Row {
    const char* name;
    const char* text;
    bool ok;
    TDateTime value;
  };
  // The fields are found by position, which is why "2024-1-1" fails although its numbers make a
  // valid date. Seconds and milliseconds that are left out read as zero.
  const Row rows[] = {
      {"date", "2024-02-29", true, EncodeDate(2024, 2, 29)},
      {"date and time", "2024-02-29T13:05:09.007Z", true, EncodeDateTime(2024, 2, 29, 13, 5, 9, 7)},
      {"minutes only", "2024-02-29T13:05Z", true, EncodeDateTime(2024, 2, 29, 13, 5, 0, 0)},
      {"separators not looked at", "2024/02/29 13.05.09", true, EncodeDateTime(2024, 2, 29, 13, 5, 9, 0)},
      {"thirtieth of February", "2023-02-30", false, 0},
      {"not a number", "20x4-01-01", false, 0},
      {"short", "2024-1-1", false, 0},
      {"bad hour", "2024-01-01T25:00:00", false, 0},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // The value after a failed read is not compared, so callers should go by the result alone.
    TDateTime value = -1;
    EXPECT_EQ(IsoTextToDateTime(r.text, value), r.ok);
    if (r.ok) {
      EXPECT_DOUBLE_EQ(value, r.value);
    }
    // 42 differs from the value of every row, so getting it back means that the default was used.
    EXPECT_DOUBLE_EQ(IsoTextToDateTimeDef(r.text, 42), r.ok ? r.value : 42);
  });
}

TEST(XmlValues, BinaryCodings) {
  const Byte five[] = {1, 2, 3, 0xFE, 0xFF};
  EXPECT_EQ(BinaryToHexText(five, 5), "010203FEFF");
  // Five bytes are one group of three and a rest of two, which takes one "=". Four bytes leave a
  // rest of one and take two.
  EXPECT_EQ(BinaryToBase64Text(five, 5), "AQID/v8=");
  EXPECT_EQ(BinaryToBase64Text(five, 4), "AQID/g==");
  // The nines make sure that the zeros expected below were written by the call and were not there
  // before.
  Byte out[6] = {9, 9, 9, 9, 9, 9};
  HexTextToBinary("0102zz", out, 6);  // stops at the first non-digit; the rest is zero
  EXPECT_EQ(std::vector<Byte>(out, out + 6), (std::vector<Byte>{1, 2, 0, 0, 0, 0}));
  Base64TextToBinary("AQID/v8=", out, 5);
  EXPECT_EQ(std::vector<Byte>(out, out + 5), std::vector<Byte>(five, five + 5));
  // \x80 and \xFF are negative where char is signed, so they must not index a table directly. The
  // first byte held 1 from the decoding above, so the 0 was written by this call.
  Base64TextToBinary("\x80\xFF!@", out, 3);  // outside the alphabet: no reads outside the table
  EXPECT_EQ(out[0], 0);
}

TEST(XmlNodeValues, BinaryDataInNodes) {
  std::vector<Byte> data(100);
  // The cast keeps the product modulo 256. As 37 is odd, all 100 bytes differ, and a lost or
  // swapped byte changes the comparison.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<Byte>(i * 37);
  for (TXmlBinaryCoding coding : {bcHex, bcBase64}) {
    for (TXmlOutputLayout layout : {olReadable, olCompact}) {
      SCOPED_TRACE(std::to_string(coding) + "/" + std::to_string(layout));
      TXmlDocument doc("r");
      doc.BinaryCoding = coding;
      doc.OutputLayout = layout;
      TXmlNode* node = doc.GetRoot()->AddNewChild("bin");
      node->WriteBinaryData(data.data(), static_cast<int>(data.size()));
      // Only the readable layout breaks the coded text into lines. The size and the data read back
      // must not depend on those breaks.
      EXPECT_EQ(node->Value().find('\n') != AnsiString::npos, layout == olReadable);
      EXPECT_EQ(node->GetBinaryDataSize(), 100);
      std::vector<Byte> back(100);
      node->ReadBinaryData(back.data(), 100);
      EXPECT_EQ(back, data);
      try {
        // The buffer really has 200 bytes, so the request is wrong only in asking for more than
        // the 100 stored. That raises instead of returning a short read.
        std::vector<Byte> more(200);
        node->ReadBinaryData(more.data(), 200);
        ADD_FAILURE() << "no exception";
      } catch (const EFilerError& e) {
        EXPECT_EQ(e.Message, "Missing data in binary stream");
      }
    }
  }
  TXmlNode loose(nullptr, "x");  // without document: hexadecimal
  // Without the blank three hexadecimal digits remain, which is one and a half bytes, so no size
  // can be given.
  loose.SetValue("0A 0");
  EXPECT_THROW(loose.GetBinaryDataSize(), EFilerError);
  TXmlDocument doc("r");
  TXmlNode* b64 = doc.GetRoot()->AddNewChild("b");
  // This document keeps its default coding, which reads the text as Base64. The blank is skipped,
  // and eight characters with one "=" give 6 - 1 = 5 bytes.
  b64->SetValue("AQID /v8=");
  EXPECT_EQ(b64->GetBinaryDataSize(), 5);
  // Three characters do not fill a group of four, so the size is refused rather than rounded.
  b64->SetValue("AQI");
  try {
    b64->GetBinaryDataSize();
    ADD_FAILURE() << "no exception";
  } catch (const EFilerError& e) {
    EXPECT_EQ(e.Message, "Error while calculating streamlength");
  }
}

TEST(XmlNodeValues, AttributesAndChildren) {
  TXmlDocument doc("r");
  TXmlNode* r = doc.GetRoot();
  r->WriteAttributeBool("b", true);
  r->WriteAttributeInteger("i", -5);
  // This value needs more than 32 bits, so a detour through a plain integer would lose it.
  r->WriteAttributeInt64("l", 1LL << 40);
  r->WriteAttributeFloat("f", 0.25);
  r->WriteAttributeString("s", "a&b");
  r->WriteAttributeDateTime("d", EncodeDate(2020, 1, 2));
  r->WriteAttributeInteger("i", 7);  // replaces
  // Seven writes leave six attributes, because the second write of "i" reuses the first one.
  EXPECT_EQ(r->AttributeCount(), 6);
  EXPECT_TRUE(r->ReadAttributeBool("b", false));
  EXPECT_EQ(r->ReadAttributeInteger("i", 0), 7);
  EXPECT_EQ(r->ReadAttributeInt64("l", 0), 1LL << 40);
  EXPECT_EQ(r->GetAttributeValue("f"), ".25");
  EXPECT_EQ(r->ReadAttributeString("s", "x"), "a&b");
  EXPECT_EQ(r->ReadAttributeString("none", "x"), "x");
  EXPECT_DOUBLE_EQ(r->ReadAttributeDateTime("d", 0), EncodeDate(2020, 1, 2));
  // The attribute exists but is no number. The typed readers return the caller's default then,
  // just as for a missing attribute, and do not raise.
  EXPECT_EQ(r->ReadAttributeInteger("s", 3), 3);
  EXPECT_FALSE(r->ReadAttributeBool("s", false));

  r->WriteChildBool("cb", false);
  r->WriteChildInteger("ci", 12);
  r->WriteChildInt64("cl", -3);
  r->WriteChildFloat("cf", 1234567);
  r->WriteChildString("cs", "<x>");
  r->WriteChildWideString("cw", testsupport::AnsiWord().wide);  // kept by the ANSI document
  r->WriteChildHex("ch", 255, 4);
  r->WriteChildDateTime("cd", EncodeDateTime(2020, 1, 2, 3, 4, 5, 6));
  EXPECT_FALSE(r->ReadChildBool("cb", true));
  EXPECT_EQ(r->ReadChildInteger("ci", 0), 12);
  EXPECT_EQ(r->ReadChildInt64("cl", 0), -3);
  // Floats are stored with limited significant digits, so this value comes back rounded. Numbers
  // that must stay exact need another writer.
  EXPECT_DOUBLE_EQ(r->ReadChildFloat("cf", 0), 1234570);
  EXPECT_EQ(r->ReadChildString("cs", ""), "<x>");
  // Value() gives the stored, escaped text, while ReadChildString decodes it. Mixing the two would
  // escape twice or not at all.
  EXPECT_EQ(r->FindChild("cs")->Value(), "&lt;x&gt;");
  EXPECT_EQ(r->ReadChildWideString("cw", u""), testsupport::AnsiWord().wide);
  // The width of 4 pads the digits, and the "$" in front lets the integer reader recognise the
  // text as hexadecimal.
  EXPECT_EQ(r->FindChild("ch")->Value(), "$00FF");
  EXPECT_EQ(r->ReadChildInteger("ch", 0), 255);
  EXPECT_DOUBLE_EQ(r->ReadChildDateTime("cd", 0), EncodeDateTime(2020, 1, 2, 3, 4, 5, 6));
  EXPECT_EQ(r->ReadChildInteger("missing", 9), 9);
  EXPECT_EQ(r->ReadChildWideString("missing", u"d"), u"d");

  TXmlNode* f = r->AddNewChild("comma");
  // A comma is accepted as the decimal separator when reading, although the writer uses a point.
  f->SetValue("2,5");
  EXPECT_DOUBLE_EQ(f->GetValueAsFloat(0), 2.5);
  f->SetValue("x");
  EXPECT_DOUBLE_EQ(f->GetValueAsFloat(1.5), 1.5);
}

TEST(XmlNodeValues, DefaultsAreSkippedWhenAsked) {
  TXmlDocument doc("r");
  doc.WriteDefaultValues = false;
  TXmlNode* r = doc.GetRoot();
  r->WriteAttributeInteger("i", 0);
  r->WriteAttributeString("s", "", "");
  r->WriteChildBool("b", false);
  r->WriteChildHex("h", 0, 8);
  // The value is compared with the default passed in, not with zero, so 1.5 is skipped here. A
  // reader must pass the same default to get it back.
  r->WriteChildFloat("f", 1.5, 1.5);
  EXPECT_EQ(r->AttributeCount(), 0);
  EXPECT_EQ(r->GetChildCount(), 0);
  // Turning defaults off suppresses only values equal to the default; others still create their
  // attribute or child.
  r->WriteAttributeInteger("i", 1);
  r->WriteChildBool("b", true);
  EXPECT_EQ(r->AttributeCount(), 1);
  EXPECT_EQ(r->GetChildCount(), 1);
}

}  // namespace
}  // namespace tk
