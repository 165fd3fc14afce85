// The hostile skins and the generator's skins of every key of the loader's tables at its extremes, and the
// steps a user takes on the sample's main form skinned by one (a hover over each control and along the
// title bar, a resize and back, a full repaint): shared by the test that bounds each and the benchmark
// that sets each beside the test skin's.
#pragma once

#include <string>
#include <vector>

#include "skins/core/SkinSections.h"
#include "skins/core/tests/HostileSkins.h"
#include "toolkit/platform/win32/Win32.h"
#include "tools/skins-sample/SampleMainForm.h"

namespace tk::hostile_form {

struct TNamedSkin {
  std::string Name;
  packed_skin_bytes::Bytes Packed;
};

// Every hostile shape.
inline std::vector<TNamedSkin> HostileShapes() {
  std::vector<TNamedSkin> skins;
  for (hostile_skins::THostileSkin& shape : hostile_skins::All())
    skins.push_back({shape.Name, std::move(shape.Packed)});
  return skins;
}

// A skin per key of the sections' table giving it its extremes: a key added to the table is shown with
// no more work.
inline std::vector<TNamedSkin> SectionKeySkins() {
  std::vector<TNamedSkin> skins;
  for (const TSectionKey& k : SectionKeyTable())
    skins.push_back(
        {std::string(k.Key) + " at its extremes",
         hostile_skins::Text(hostile_skins::kGlobal + hostile_skins::SectionsWithExtremes(k.Key))});
  return skins;
}

// A skin per extreme value, given to every skin-wide key at once: the loader's tests load each key's
// alone, and a form painted with all of them at their extremes meets whatever each costs.
inline std::vector<TNamedSkin> GlobalKeySkins() {
  std::vector<TNamedSkin> skins;
  for (const std::string& value : hostile_skins::ExtremeValues()) {
    std::string text = hostile_skins::kGlobal;
    for (const TGlobalKey& k : GlobalKeyTable()) text += std::string(k.Key) + "=" + value + "\r\n";
    skins.push_back(
        {"every skin-wide key=" + value.substr(0, 20), hostile_skins::Text(text + "[A]\r\nCOLOR=1\r\n")});
  }
  return skins;
}

// What the form's last step queued, painting included, done.
inline void HandleQueuedMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  GdiFlush();
}

// The pointer moved over `wnd` at screen point `at`, as the mouse moves it there.
inline void HoverAt(HWND wnd, POINT at) {
  SetCursorPos(at.x, at.y);
  const LPARAM screen = MAKELPARAM(at.x, at.y);
  const LRESULT hit = SendMessageW(wnd, WM_NCHITTEST, 0, screen);
  if (hit == HTCLIENT) {
    POINT client = at;
    ScreenToClient(wnd, &client);
    SendMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
  } else {
    SendMessageW(wnd, WM_NCMOUSEMOVE, WPARAM(hit), screen);
  }
  HandleQueuedMessages();
}

// The form hovered over each control and along its title bar, then left.
inline void HoverOverEach(sample::TSampleMainForm* form) {
  for (const sample::TSampleWindow& w : form->Windows()) {
    RECT r;
    GetWindowRect(w.Wnd, &r);
    HoverAt(w.Wnd, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  RECT frame;
  GetWindowRect(form->Handle(), &frame);
  for (int x = frame.right - 8; x > frame.right - 160; x -= 20)
    HoverAt(form->Handle(), POINT{x, frame.top + 12});
  HoverAt(form->Handle(), POINT{frame.left - 20, frame.top - 20});
}

// The form made larger and back, everything each step queued done.
inline void ResizeAndBack(sample::TSampleMainForm* form) {
  const int width = form->Width(), height = form->Height();
  form->SetBounds(form->Left(), form->Top(), width + 60, height + 40);
  HandleQueuedMessages();
  form->SetBounds(form->Left(), form->Top(), width, height);
  HandleQueuedMessages();
}

// The whole form painted again, as an uncovered form is: its frame, its client and every control.
inline void RepaintWhole(sample::TSampleMainForm* form) {
  RedrawWindow(form->Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  HandleQueuedMessages();
}

}  // namespace tk::hostile_form
