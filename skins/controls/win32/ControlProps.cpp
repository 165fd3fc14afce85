// Ordinal and colour properties of any control, by name and by path.
#include "skins/controls/win32/ControlProps.h"

#include "skins/core/PublishedProps.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Font.h"

namespace tk {

// Splits a dotted path into the object that holds the last property and that property's name, then
// tests, reads or writes the value there as an Int64. The three path functions share this walk and
// look for a font's Color first, through the font object, before they turn to published
// properties. A path that leads to no object makes a read answer -1 and a write do nothing.
void SetOrdPropIfPresent(TObject* obj, std::string_view name, Int64 value) {
  if (obj) SetOrdPropByName(obj, name, value);
}

// The 0 for a missing property is also plain black, so a caller cannot tell the two apart from the
// result.
TColor GetColorPropRGB(TObject* obj, std::string_view name) {
  if (!obj || !HasPublishedProperty(obj, name)) return 0;
  return ColorToRGB(TColor(GetOrdPropByName(obj, name)));
}

// For "GridStyle.Title.StartColor" the loop fetches GridStyle, then Title, and leaves "StartColor"
// in `name`. When an object on the way is nil the loop ends early and `name` keeps the unwalked
// rest, so test the result before using it. `name` is a view into the caller's path text and is
// valid only as long as that text.
TObject* PropOwnerAtPath(TObject* obj, std::string_view path, std::string_view& name) {
  for (size_t dot = path.find('.'); obj && dot != std::string_view::npos; dot = path.find('.')) {
    obj = GetObjectPropByName(obj, path.substr(0, dot));
    path.remove_prefix(dot + 1);
  }
  name = path;
  return obj;
}

namespace {

// A font publishes no properties of its own, but its colour is what the skins set on a control's fonts.
TFont* FontWithColor(TObject* owner, std::string_view name) {
  // The comparison is case-sensitive, and a nil owner gives nil here, so callers need no check of
  // their own first.
  return name == "Color" ? dynamic_cast<TFont*>(owner) : nullptr;
}

}  // namespace

bool HasOrdPropAtPath(TObject* obj, std::string_view path) {
  std::string_view name;
  TObject* owner = PropOwnerAtPath(obj, path, name);
  if (FontWithColor(owner, name)) return true;
  const TPropInfo* prop = owner ? GetPropInfo(owner, name) : nullptr;
  if (!prop || !prop->PropType) return false;
  switch (prop->PropType->Kind) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet:
    case tkWChar:
    case tkInt64:
      return true;
    default:
      return false;
  }
}

// A property may itself hold -1; HasOrdPropAtPath is what tells that from a missing one.
Int64 GetOrdPropAtPath(TObject* obj, std::string_view path) {
  std::string_view name;
  TObject* owner = PropOwnerAtPath(obj, path, name);
  if (TFont* font = FontWithColor(owner, name)) return font->Color();
  return owner ? GetOrdPropByName(owner, name) : -1;
}

void SetOrdPropAtPath(TObject* obj, std::string_view path, Int64 value) {
  std::string_view name;
  TObject* owner = PropOwnerAtPath(obj, path, name);
  if (TFont* font = FontWithColor(owner, name))
    font->SetColor(TColor(value));
  else
    SetOrdPropIfPresent(owner, name, value);
}

}  // namespace tk
