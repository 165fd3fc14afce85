// Published properties of controls of other libraries, set and read by name where they have them: the
// handlers of their grids and trees give them the skin's values without knowing their classes. A path
// reaches a property of an object property, dots between the names: "GridStyle.Title.StartColor".
#pragma once

#include <string_view>

#include "toolkit/base/ColorValues.h"
#include "toolkit/base/Types.h"

namespace tk {

class TObject;

// Sets the ordinal property when the object is there and has one of that name.
void SetOrdPropIfPresent(TObject* obj, std::string_view name, Int64 value);
// The colour property as RGB; 0 when the object is nil or has no ordinal property of that name.
TColor GetColorPropRGB(TObject* obj, std::string_view name);

// The object that holds the path's last property (nil where an object on the way is absent or nil), and
// that last name.
TObject* PropOwnerAtPath(TObject* obj, std::string_view path, std::string_view& name);
// The path leads to an ordinal property.
bool HasOrdPropAtPath(TObject* obj, std::string_view path);
// Its value; -1 when there is none.
Int64 GetOrdPropAtPath(TObject* obj, std::string_view path);
// Sets it when there is one.
void SetOrdPropAtPath(TObject* obj, std::string_view path, Int64 value);

}  // namespace tk
