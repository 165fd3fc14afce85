// TXmlNode: typed attribute and child values, and binary data.
#include <algorithm>

#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/WideConvert.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"
#include "xml/XmlText.h"
#include "xml/XmlValues.h"

namespace tk {

namespace {
// Raised by ReadBinaryData when the value encodes fewer bytes than the caller asked for.
const char* const SMissingBinaryData = "Missing data in binary stream";
// Raised by GetBinaryDataSize when the text is not a whole number of groups: two characters in
// hex, four in Base64.
const char* const SBinaryLength = "Error while calculating streamlength";

// Binary values are broken into lines of this many characters.
constexpr int kBinaryLineWidth = 76;
}  // namespace

// Gate of the typed writers below: when it is false, a value equal to its `def` is not written and
// the node stays as it is. A node without a document writes every value.
bool TXmlNode::WritesDefaults() const { return !document_ || document_->WriteDefaultValues; }

// The stored text carries no mark of its coding, so a value has to be read under the same setting
// it was written with. A node without a document uses hex for both.
TXmlBinaryCoding TXmlNode::BinaryCoding() const { return document_ ? document_->BinaryCoding : bcHex; }

// Replaces the text of an attribute already there and adds one only when the name is not found, so
// that writing a name twice does not leave two entries.
void TXmlNode::PutAttribute(const AnsiString& name, const AnsiString& text) {
  const int index = AttributeIndexOf(name);
  if (index >= 0) {
    SetAttributeValueAt(index, text);
  } else {
    AddAttribute(name, text);
  }
}

// ---- Attributes

bool TXmlNode::ReadAttributeBool(const AnsiString& name, bool def) const {
  return TextToBoolDef(GetAttributeValue(name), def);
}

TDateTime TXmlNode::ReadAttributeDateTime(const AnsiString& name, TDateTime def) const {
  return IsoTextToDateTimeDef(GetAttributeValue(name), def);
}

int TXmlNode::ReadAttributeInteger(const AnsiString& name, int def) const {
  return StrToIntDef(GetAttributeValue(name), def);
}

Int64 TXmlNode::ReadAttributeInt64(const AnsiString& name, Int64 def) const {
  return StrToInt64Def(GetAttributeValue(name), def);
}

AnsiString TXmlNode::ReadAttributeString(const AnsiString& name, const AnsiString& def) const {
  AnsiString value = GetAttributeValue(name);
  // The test is on the text, so an attribute that is present but empty reads as `def` too.
  // ReadChildString differs: it returns the empty text of a child that exists.
  return value.empty() ? def : value;
}

void TXmlNode::WriteAttributeBool(const AnsiString& name, bool value, bool def) {
  if (WritesDefaults() || value != def) PutAttribute(name, BoolToXmlText(value));
}

void TXmlNode::WriteAttributeDateTime(const AnsiString& name, TDateTime value, TDateTime def) {
  if (WritesDefaults() || value != def) PutAttribute(name, DateTimeToIsoText(value));
}

void TXmlNode::WriteAttributeInteger(const AnsiString& name, int value, int def) {
  if (WritesDefaults() || value != def) PutAttribute(name, IntToStr(value));
}

void TXmlNode::WriteAttributeInt64(const AnsiString& name, Int64 value, Int64 def) {
  if (WritesDefaults() || value != def) PutAttribute(name, IntToStr(value));
}

void TXmlNode::WriteAttributeFloat(const AnsiString& name, double value, double def) {
  // An exact comparison of doubles: a value that differs from `def` only by rounding is still
  // written.
  if (!WritesDefaults() && value == def) return;
  // Without a document, six significant digits and an exponent allowed; WriteChildFloat falls back
  // to the same.
  const int digits = document_ ? document_->FloatDigits : 6;
  const bool exponent = !document_ || document_->FloatExponentAllowed;
  PutAttribute(name, FloatToSignificantText(value, digits, exponent));
}

void TXmlNode::WriteAttributeString(const AnsiString& name, const AnsiString& value, const AnsiString& def) {
  if (WritesDefaults() || value != def) PutAttribute(name, value);
}

// ---- The node's own value

bool TXmlNode::GetValueAsBool(bool def) const { return TextToBoolDef(value_.View(), def); }

TDateTime TXmlNode::GetValueAsDateTime(TDateTime def) const {
  return IsoTextToDateTimeDef(GetValueText(), def);
}

double TXmlNode::GetValueAsFloat(double def) const {
  // Values written with a decimal comma read as well.
  AnsiString text(value_.View());
  // Only the first comma changes: "2,5" becomes "2.5". The change is made in a copy, so the node
  // keeps its text as written.
  if (const size_t comma = text.find(','); comma != AnsiString::npos) text[comma] = '.';
  return InvariantStrToFloat(text, def);
}

Int64 TXmlNode::GetValueAsInt64(Int64 def) const { return StrToInt64Def(value_.View(), def); }

int TXmlNode::GetValueAsInteger(int def) const { return StrToIntDef(value_.View(), def); }

// ---- Children

bool TXmlNode::ReadChildBool(const AnsiString& name, bool def) const {
  // `def` serves twice here and in the numeric readers below: it is returned for a missing child,
  // and handed on to the child's own conversion otherwise.
  const TXmlNode* child = FindChild(name);
  return child ? child->GetValueAsBool(def) : def;
}

TDateTime TXmlNode::ReadChildDateTime(const AnsiString& name, TDateTime def) const {
  // A missing child has no branch of its own: it reaches the conversion as an empty text, together
  // with `def`.
  return IsoTextToDateTimeDef(ReadChildString(name, AnsiString()), def);
}

double TXmlNode::ReadChildFloat(const AnsiString& name, double def) const {
  const TXmlNode* child = FindChild(name);
  return child ? child->GetValueAsFloat(def) : def;
}

Int64 TXmlNode::ReadChildInt64(const AnsiString& name, Int64 def) const {
  const TXmlNode* child = FindChild(name);
  return child ? child->GetValueAsInt64(def) : def;
}

int TXmlNode::ReadChildInteger(const AnsiString& name, int def) const {
  const TXmlNode* child = FindChild(name);
  return child ? child->GetValueAsInteger(def) : def;
}

AnsiString TXmlNode::ReadChildString(const AnsiString& name, const AnsiString& def) const {
  const TXmlNode* child = FindChild(name);
  // `def` stands in for a missing child only; an existing child without text gives an empty
  // string.
  return child ? child->GetValueText() : def;
}

WideString TXmlNode::ReadChildWideString(const AnsiString& name, const WideString& def) const {
  const TXmlNode* child = FindChild(name);
  return child ? InternalToWide(child->GetValueText()) : def;
}

void TXmlNode::WriteChildBool(const AnsiString& name, bool value, bool def) {
  // The default is tested before FindOrAddChild, so that a skipped value does not leave an empty
  // child behind. The other child writers keep this order.
  if (WritesDefaults() || value != def) FindOrAddChild(name)->SetValueText(BoolToXmlText(value));
}

void TXmlNode::WriteChildDateTime(const AnsiString& name, TDateTime value, TDateTime def) {
  // The comparison with `def` is done here on the dates; the empty default passed on lets
  // WriteChildString write any text that is not empty.
  if (WritesDefaults() || value != def) WriteChildString(name, DateTimeToIsoText(value), AnsiString());
}

void TXmlNode::WriteChildFloat(const AnsiString& name, double value, double def) {
  if (!WritesDefaults() && value == def) return;
  const int digits = document_ ? document_->FloatDigits : 6;
  const bool exponent = !document_ || document_->FloatExponentAllowed;
  FindOrAddChild(name)->SetValueText(FloatToSignificantText(value, digits, exponent));
}

void TXmlNode::WriteChildHex(const AnsiString& name, Int64 value, int digits, Int64 def) {
  // `$` is Pascal's prefix for hexadecimal: 255 with four digits is written as "$00FF". The
  // default is compared as a number, whatever `digits` is.
  if (WritesDefaults() || value != def) FindOrAddChild(name)->SetValueText("$" + IntToHex(value, digits));
}

void TXmlNode::WriteChildInt64(const AnsiString& name, Int64 value, Int64 def) {
  if (WritesDefaults() || value != def) FindOrAddChild(name)->SetValueText(IntToStr(value));
}

void TXmlNode::WriteChildInteger(const AnsiString& name, int value, int def) {
  if (WritesDefaults() || value != def) FindOrAddChild(name)->SetValueText(IntToStr(value));
}

void TXmlNode::WriteChildString(const AnsiString& name, const AnsiString& value, const AnsiString& def) {
  if (WritesDefaults() || value != def) FindOrAddChild(name)->SetValueText(value);
}

void TXmlNode::WriteChildWideString(const AnsiString& name, const WideString& value, const WideString& def) {
  WriteChildString(name, WideToInternal(value), WideToAnsi(def));
}

// ---- Binary data

void TXmlNode::WriteBinaryData(const void* buffer, int count) {
  // No data empties the value, so that bytes written earlier do not remain.
  if (count <= 0 || !buffer) {
    value_.clear();
    return;
  }
  const auto* data = static_cast<const Byte*>(buffer);
  const auto n = static_cast<size_t>(count);
  const AnsiString text = BinaryCoding() == bcHex ? BinaryToHexText(data, n) : BinaryToBase64Text(data, n);
  NoteChange();
  // Each break carries the node's indentation, so the stored text is longer than the encoded data;
  // both readers strip blanks before they measure it. For example, 100 bytes give 200 hex digits,
  // in lines of 76, 76 and 48.
  value_.Assign(InsertLineBreaks(text, GetLineBreak() + GetIndent(), kBinaryLineWidth));
}

// Works the size out from the length of the text alone, without decoding it, so characters outside
// the coding go unnoticed here.
int TXmlNode::GetBinaryDataSize() const {
  const AnsiString text = StripBlanks(value_.View());
  const size_t length = text.size();
  if (BinaryCoding() == bcHex) {
    if (length % 2 != 0) throw EFilerError(SBinaryLength);
    // Capped before the cast, as a larger size would not fit the int returned.
    return static_cast<int>(std::min<size_t>(length / 2, INT32_MAX));
  }
  if (length % 4 != 0) throw EFilerError(SBinaryLength);
  // Four characters stand for three bytes, less one for each `=` at the end: "QUJD" gives 3,
  // "QUI=" 2 and "QQ==" 1.
  size_t size = length / 4 * 3;
  // An empty text passes the check above, so the length is tested before the last character is
  // read. Past this point there are at least four characters, which makes `length - 2` a valid
  // index.
  if (length > 0 && text[length - 1] == '=') {
    --size;
    if (text[length - 2] == '=') --size;
  }
  return static_cast<int>(std::min<size_t>(size, INT32_MAX));
}

// `buffer` must have room for `count` bytes; GetBinaryDataSize gives the size to ask for. A count
// of zero or less returns before the value is looked at, so it does not throw even on an empty
// one.
void TXmlNode::ReadBinaryData(void* buffer, int count) const {
  if (count <= 0) return;
  const AnsiString text = StripBlanks(value_.View());
  const auto n = static_cast<size_t>(count);
  auto* data = static_cast<Byte*>(buffer);
  if (BinaryCoding() == bcHex) {
    // Checked before decoding, so the buffer is untouched when this throws. A value longer than
    // asked for passes, so a caller may read just the first bytes.
    if (text.size() / 2 < n) throw EFilerError(SMissingBinaryData);
    HexTextToBinary(text, data, n);
  } else {
    if (text.size() / 4 * 3 < n) throw EFilerError(SMissingBinaryData);
    Base64TextToBinary(text, data, n);
  }
}

}  // namespace tk
