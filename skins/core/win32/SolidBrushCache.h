// TskSolidBrushCache: the solid brush a handler answers its children's colour questions with. One brush
// serves every answer while the colour stays; a new colour gets a new brush, and the brush goes with its
// keeper or when the keeper lets it go.
//   TskSolidBrushCache FListBrush;
//   Message.Result = reinterpret_cast<LRESULT>(FListBrush.Of(sectionColor));
#pragma once

#include "toolkit/base/ColorValues.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TskSolidBrushCache {
 public:
  TskSolidBrushCache() = default;
  TskSolidBrushCache(const TskSolidBrushCache&) = delete;
  TskSolidBrushCache& operator=(const TskSolidBrushCache&) = delete;
  ~TskSolidBrushCache() { Release(); }

  // The brush of `color`: the kept one while it is of that colour, else a new one in its place.
  HBRUSH Of(TColor color);
  // Deletes the kept brush; the next question makes one again.
  void Release();

 private:
  HBRUSH FBrush = nullptr;
  TColor FColor = 0;
};

}  // namespace tk
