// The ranges that style values read from files and streams are kept within, so that the layout's
// arithmetic on them (indents added up, sizes scaled to devices, widths times counts) stays in 32 bits.
#pragma once

#include <algorithm>

#include "toolkit/base/Types.h"

namespace tk {

struct TRPValueRange {
  Longint Lo, Hi;
  constexpr Longint operator()(Longint v) const { return std::clamp(v, Lo, Hi); }
};

inline constexpr TRPValueRange rpFontSizeRange{1, 1638};          // points
inline constexpr TRPValueRange rpVShiftRange{-1000, 1000};        // percent of the text height
inline constexpr TRPValueRange rpCharScaleRange{1, 1000};         // percent
inline constexpr TRPValueRange rpCharSpacingRange{-1000, 1000};   // pixels
inline constexpr TRPValueRange rpIndentRange{-1000000, 1000000};  // pixels: indents, spacings, offsets
inline constexpr TRPValueRange rpLineSpacingRange{-1000000, 1000000};
inline constexpr TRPValueRange rpBorderWidthRange{0, 1000};     // pixels
inline constexpr TRPValueRange rpTabPositionRange{0, 1000000};  // pixels
inline constexpr TRPValueRange rpTabWidthRange{1, 1000000};     // pixels
inline constexpr TRPValueRange rpStartFromRange{-1000000000, 1000000000};

// The setter of a published integer field that keeps it within a range.
template <class C, auto Field, const TRPValueRange& Range>
void SetClampedField(C* self, Longint value) {
  self->*Field = Range(value);
}

}  // namespace tk

// A published integer field whose setter clamps what a stream brings (inside TK_PROPERTIES).
#define RP_CLAMPED_PROPERTY(Name, Range, ...)                                             \
  ::tk::detail::MakeProperty<TkSelf, &TkSelf::Name,                                       \
                             &::tk::SetClampedField<TkSelf, &TkSelf::Name, ::tk::Range>>( \
      #Name __VA_OPT__(, ) __VA_ARGS__)
