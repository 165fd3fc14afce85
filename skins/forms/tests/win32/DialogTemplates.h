// System dialogs' templates in memory, as CreateDialogIndirectParamW reads them, for the tests of the
// dialog hook and of the skinned dialog window.
//   const std::vector<WORD> t = DialogTemplate(kDialogStyle, 0, u"Dialog", {{L"Button", BS_GROUPBOX}});
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/platform/win32/Win32.h"

namespace tk::dialogtests {

// One child of a dialog template: its class name, style (WS_CHILD is added), extended style, and place in
// dialog units (all 0: a line of its own under the children before it).
struct TDialogChild {
  const wchar_t* ClassName = L"Button";
  DWORD Style = 0;
  DWORD ExStyle = 0;
  short X = 0, Y = 0, CX = 0, CY = 0;
};

// The first child's control identifier; the others follow in order.
inline constexpr WORD kFirstChildId = 100;
inline constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// The template's words: the header, no menu, the dialog class, the title, then each child DWORD-aligned.
inline std::vector<WORD> DialogTemplate(DWORD style, DWORD exStyle, const std::u16string& title,
                                        const std::vector<TDialogChild>& children) {
  std::vector<WORD> t;
  const auto dword = [&t](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  const auto text = [&t](const auto* s) {
    for (; *s; ++s) t.push_back(static_cast<WORD>(*s));
    t.push_back(0);
  };
  dword(style);
  dword(exStyle);
  t.push_back(static_cast<WORD>(children.size()));
  t.insert(t.end(), {10, 10, 200, WORD(std::max<size_t>(120, 20 + 12 * children.size()))});
  t.insert(t.end(), {0, 0});  // no menu, the dialog class
  text(title.c_str());
  WORD id = kFirstChildId;
  for (const TDialogChild& child : children) {
    if (t.size() % 2) t.push_back(0);  // items start on a DWORD
    dword(child.Style | WS_CHILD);
    dword(child.ExStyle);
    if (child.X || child.Y || child.CX || child.CY)
      t.insert(t.end(), {WORD(child.X), WORD(child.Y), WORD(child.CX), WORD(child.CY)});
    else
      t.insert(t.end(), {5, WORD(5 + 12 * (id - kFirstChildId)), 120, 10});
    t.push_back(id++);
    text(child.ClassName);
    text(L"x");
    t.push_back(0);  // no creation data
  }
  return t;
}

}  // namespace tk::dialogtests
