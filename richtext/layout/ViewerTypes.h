// The small types a viewer and its documents share for mouse input, checkpoint events and tab navigation.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/classes/TypeInfo.h"

namespace tk {

// The mouse arguments the viewer control passes on: the button and its shift-state bits.
enum class TRPMouseButton : Byte {
  mbLeft,
  mbRight,
  mbMiddle,
};
constexpr Word rpmsShift = 0x01;
constexpr Word rpmsAlt = 0x02;
constexpr Word rpmsCtrl = 0x04;
constexpr Word rpmsLeft = 0x08;
constexpr Word rpmsRight = 0x10;
constexpr Word rpmsMiddle = 0x20;
constexpr Word rpmsDouble = 0x40;  // the second press of a double click

// When the viewer reports checkpoints scrolled into view.
enum TCPEventKind : Byte { cpeNone, cpeAsSectionStart, cpeWhenVisible };
TK_ENUM_INFO(TCPEventKind, cpeNone, cpeAsSectionStart, cpeWhenVisible)
// How Tab moves the keyboard focus between focusable items.
enum TRPTabNavigationType : Byte { rptnNone, rptnTab, rptnCtrlTab };
// Whether and when a viewer animates its pictures: never, after StartAnimation, or after each Format.
enum TRPAnimationMode : Byte { rpaniDisabled, rpaniManualStart, rpaniOnFormat };
TK_ENUM_INFO(TRPTabNavigationType, rptnNone, rptnTab, rptnCtrlTab)

}  // namespace tk
