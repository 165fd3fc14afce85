// Shift states of key and mouse messages.
#include "toolkit/controls/Messages.h"

namespace tk {

namespace {
// Shift states come from two sources: bits carried in the message, and GetKeyState for whatever
// the message does not carry. GetKeyState returns a SHORT whose top bit is set while the key is
// down, so the sign test ignores the toggle bit; it reflects the input messages this thread has
// already taken from its queue.
bool KeyDown(int vk) { return GetKeyState(vk) < 0; }
// Bit 29 of a key message's lParam: Alt was down.
constexpr LPARAM kAltMask = 0x20000000;
}  // namespace

TShiftState KeyDataToShiftState(LPARAM keyData) {
  TShiftState result;
  if (KeyDown(VK_SHIFT)) result.Include(ssShift);
  if (KeyDown(VK_CONTROL)) result.Include(ssCtrl);
  if (keyData & kAltMask) result.Include(ssAlt);
  return result;
}

TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState result;
  if (keys & MK_SHIFT) result.Include(ssShift);
  if (keys & MK_CONTROL) result.Include(ssCtrl);
  if (keys & MK_LBUTTON) result.Include(ssLeft);
  if (keys & MK_RBUTTON) result.Include(ssRight);
  if (keys & MK_MBUTTON) result.Include(ssMiddle);
  // The MK_* flags have no bit for Alt, so it is read from the keyboard.
  if (KeyDown(VK_MENU)) result.Include(ssAlt);
  return result;
}

TShiftState KeyboardStateToShiftState() {
  TShiftState result;
  if (KeyDown(VK_SHIFT)) result.Include(ssShift);
  if (KeyDown(VK_CONTROL)) result.Include(ssCtrl);
  if (KeyDown(VK_MENU)) result.Include(ssAlt);
  if (KeyDown(VK_LBUTTON)) result.Include(ssLeft);
  if (KeyDown(VK_RBUTTON)) result.Include(ssRight);
  if (KeyDown(VK_MBUTTON)) result.Include(ssMiddle);
  return result;
}

}  // namespace tk
