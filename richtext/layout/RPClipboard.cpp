// The clipboard rich-text copies go to, replaceable for tests.
#include "richtext/layout/RPClipboard.h"

namespace tk {

namespace {

IRPClipboard* g_replacement = nullptr;  // borrowed

}  // namespace

IRPClipboard* GetRPClipboard() { return g_replacement ? g_replacement : PlatformRPClipboard(); }

IRPClipboard* SetRPClipboard(IRPClipboard* value) {
  IRPClipboard* previous = GetRPClipboard();
  g_replacement = value;
  return previous;
}

}  // namespace tk
