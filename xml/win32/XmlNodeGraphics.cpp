// TXmlNode: colours, fonts, pens and brushes as child elements (Windows builds, beside the graphics).
#include "toolkit/graphics/Brush.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/Pen.h"
#include "toolkit/rtl/Conversions.h"
#include "xml/XmlNode.h"

namespace tk {

namespace {

// The defaults a reader gives a part that is missing. The writers compare with 0 (and "Arial", 14 for a
// font), so documents written before keep reading the same.
const char* const kDefaultFontName = "Arial";
constexpr int kDefaultFontSize = 14;
constexpr TColor kDefaultBrushColor = clWhite;

// An ordinal stored as an integer; one outside the enumeration (a damaged or foreign document) reads as
// the default rather than as a value the enumeration cannot hold.
template <class E>
E ReadChildOrdinal(const TXmlNode* node, const AnsiString& name, E def, E last) {
  const int value = node->ReadChildInteger(name, def);
  return value >= 0 && value <= last ? static_cast<E>(value) : def;
}

struct FontStylePart {
  const char* name;
  TFontStyle style;
};
constexpr FontStylePart kFontStyleParts[] = {
    {"Bold", fsBold}, {"Italic", fsItalic}, {"Underline", fsUnderline}, {"Strikeout", fsStrikeOut}};

}  // namespace

TColor TXmlNode::ReadChildColor(const AnsiString& name, TColor def) const {
  const TXmlNode* child = FindChild(name);
  return child ? StrToInt(child->GetValueText()) : def;
}

void TXmlNode::WriteChildColor(const AnsiString& name, TColor value, TColor def) {
  if (!WritesDefaults() && value == def) return;
  // The RGB value of what shows now: a system colour means nothing on another machine's scheme. The hex
  // writer's default is this colour's default too, so black is skipped only where black is what a reader
  // gets back for a missing child.
  WriteChildHex(name, static_cast<Cardinal>(ColorToRGB(value)), 8, static_cast<Cardinal>(ColorToRGB(def)));
}

void TXmlNode::ReadChildFont(const AnsiString& name, TFont* font) const {
  font->SetStyle({});
  const TXmlNode* child = FindChild(name);
  if (!child) {
    font->SetName(kDefaultFontName);
    font->SetColor(clBlack);
    font->SetSize(kDefaultFontSize);
    return;
  }
  font->SetName(child->ReadChildString("Name", kDefaultFontName));
  font->SetColor(child->ReadChildColor("Color", clBlack));
  font->SetSize(child->ReadChildInteger("Size", kDefaultFontSize));
  TFontStyles style;
  for (const auto& part : kFontStyleParts) {
    if (child->ReadChildBool(part.name, false)) style.Include(part.style);
  }
  font->SetStyle(style);
}

void TXmlNode::WriteChildFont(const AnsiString& name, const TFont* font) {
  TXmlNode* child = FindOrAddChild(name);
  child->WriteChildString("Name", font->Name(), kDefaultFontName);
  child->WriteChildColor("Color", font->Color(), clBlack);
  child->WriteChildInteger("Size", font->Size(), kDefaultFontSize);
  for (const auto& part : kFontStyleParts)
    child->WriteChildBool(part.name, font->Style().Contains(part.style), false);
}

void TXmlNode::ReadChildPen(const AnsiString& name, TPen* pen) const {
  const TXmlNode* child = FindChild(name);
  if (!child) {
    pen->SetColor(clBlack);
    pen->SetMode(pmCopy);
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    return;
  }
  pen->SetColor(child->ReadChildColor("Color", clBlack));
  pen->SetMode(ReadChildOrdinal(child, "Mode", pmCopy, pmNotXor));
  pen->SetStyle(ReadChildOrdinal(child, "Style", psSolid, psInsideFrame));
  pen->SetWidth(child->ReadChildInteger("Width", 1));
}

void TXmlNode::WriteChildPen(const AnsiString& name, const TPen* pen) {
  TXmlNode* child = FindOrAddChild(name);
  child->WriteChildColor("Color", pen->Color(), clBlack);
  // The defaults are the reader's: a part skipped as default must read back as the same value, or a
  // black-mode pen, a zero-width pen or a black brush would come back changed.
  child->WriteChildInteger("Mode", pen->Mode(), pmCopy);
  child->WriteChildInteger("Style", pen->Style(), psSolid);
  child->WriteChildInteger("Width", pen->Width(), 1);
}

void TXmlNode::ReadChildBrush(const AnsiString& name, TBrush* brush) const {
  const TXmlNode* child = FindChild(name);
  if (!child) {
    brush->SetBitmap(nullptr);
    brush->SetColor(kDefaultBrushColor);
    brush->SetStyle(bsSolid);
    return;
  }
  brush->SetColor(child->ReadChildColor("Color", kDefaultBrushColor));
  brush->SetStyle(ReadChildOrdinal(child, "Style", bsSolid, bsDiagCross));
}

void TXmlNode::WriteChildBrush(const AnsiString& name, const TBrush* brush) {
  TXmlNode* child = FindOrAddChild(name);
  child->WriteChildColor("Color", brush->Color(), clWhite);
  child->WriteChildInteger("Style", brush->Style(), bsSolid);
}

}  // namespace tk
