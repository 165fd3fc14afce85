// Text styles and the toolkit's fonts: the five font properties both have, copied either way.
#include "richtext/model/TextStyle.h"
#include "toolkit/graphics/Font.h"

namespace tk {

bool TCustomRPFontInfo::AssignFromFont(TPersistent* source) {
  auto* font = dynamic_cast<TFont*>(source);
  if (!font) return false;
  FontName = font->Name();
  Size = font->Size();
  Color = font->Color();
  Style = font->Style();
  Charset = font->Charset();
  return true;
}

bool TCustomRPFontInfo::AssignToFont(TPersistent* dest) {
  auto* font = dynamic_cast<TFont*>(dest);
  if (!font) return false;
  font->SetName(FontName);
  font->SetSize(Size);
  font->SetColor(Color);
  font->SetStyle(Style);
  font->SetCharset(Charset);
  return true;
}

}  // namespace tk
