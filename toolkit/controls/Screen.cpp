// TScreen: forms, cursors, fonts, monitors.
#include "toolkit/controls/Screen.h"

#include <algorithm>

#include "toolkit/controls/Form.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/List.h"

namespace tk {

// Keeps the program-wide view of forms, focus, cursors, system fonts and monitors. Forms are held
// as borrowed pointers, most recently activated first: AddForm appends, FormActivated moves to the
// front, and RemoveForm clears the references that would otherwise dangle. Cursors are loaded on
// demand and cached by identifier, with the arrow as fallback. Screen metrics and monitor data are
// not cached but asked of Windows at each call.
TScreen* Screen = nullptr;

namespace {

constexpr WORD kArrowResource = 32512;  // IDC_ARROW

// The system cursors of the built-in identifiers (IDC_* numbers).
constexpr struct {
  // Several identifiers share one resource: crHSplit shows the same shape as crSizeWE, and crDrag
  // the same as crArrow.
  TCursor Id;
  WORD Resource;
} kSystemCursors[] = {
    {crArrow, 32512},    {crIBeam, 32513},     {crHourGlass, 32514}, {crCross, 32515},     {crUpArrow, 32516},
    {crSizeNWSE, 32642}, {crSizeNESW, 32643},  {crSizeWE, 32644},    {crSizeNS, 32645},    {crSizeAll, 32646},
    {crNo, 32648},       {crHandPoint, 32649}, {crAppStart, 32650},  {crHelp, 32651},      {crDrag, 32512},
    {crNoDrop, 32648},   {crHSplit, 32644},    {crVSplit, 32645},    {crMultiDrag, 32512}, {crSQLWait, 32650},
};

// Narrows a wide font description to the ANSI structure. Fields not copied stay zero, which leaves
// the choice to the font mapper. The length of -1 converts the face name together with its
// terminating null.
void AssignLogFont(TFont* font, const LOGFONTW& lf) {
  LOGFONTA a{};
  a.lfHeight = lf.lfHeight;
  a.lfWeight = lf.lfWeight;
  a.lfItalic = lf.lfItalic;
  a.lfUnderline = lf.lfUnderline;
  a.lfStrikeOut = lf.lfStrikeOut;
  a.lfCharSet = lf.lfCharSet;
  WideCharToMultiByte(CP_ACP, 0, lf.lfFaceName, -1, a.lfFaceName, LF_FACESIZE, nullptr, nullptr);
  font->SetHandle(CreateFontIndirectA(&a));
}

TRect ToRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Gives a default-constructed record for a null monitor or a failed query, so callers can tell
// failure by the Handle they get back.
TMonitorInfo Describe(HMONITOR monitor) {
  TMonitorInfo info;
  MONITORINFO mi{};
  // GetMonitorInfoW fails unless the structure's size is filled in first.
  mi.cbSize = sizeof(mi);
  if (!monitor || !GetMonitorInfoW(monitor, &mi)) return info;
  info.Handle = monitor;
  info.BoundsRect = ToRect(mi.rcMonitor);
  info.WorkareaRect = ToRect(mi.rcWork);
  info.Primary = (mi.dwFlags & MONITORINFOF_PRIMARY) != 0;
  return info;
}

// `data` carries the address of the vector that Monitors() fills; returning TRUE keeps the
// enumeration going.
BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  reinterpret_cast<std::vector<TMonitorInfo>*>(data)->push_back(Describe(monitor));
  return TRUE;
}

}  // namespace

TK_IMPLEMENT_CLASS(TScreen, TComponent)

TScreen::TScreen(TComponent* owner)
    : TComponent(owner),
      FHintFont(std::make_unique<TFont>()),
      FMenuFont(std::make_unique<TFont>()),
      FIconFont(std::make_unique<TFont>()) {
  ResetFonts();
}

TScreen::~TScreen() = default;

// The index counts all registered forms, while Forms() counts only those that are TForms, so the
// two numberings can differ.
TCustomForm* TScreen::CustomForms(int index) const {
  if (index < 0 || index >= CustomFormCount()) throw EListError(SListIndexError, {index});
  return FCustomForms[static_cast<size_t>(index)];
}

// A form registers from its constructor, before it is a TForm: which forms are TForms is asked when
// the list is read.
int TScreen::FormCount() const {
  return static_cast<int>(std::count_if(FCustomForms.begin(), FCustomForms.end(),
                                        [](TCustomForm* f) { return dynamic_cast<TForm*>(f) != nullptr; }));
}

TForm* TScreen::Forms(int index) const {
  // Counts down over TForms only, since the && skips the decrement for other forms. With a plain
  // custom form, A and B in the list, index 1 passes A (i goes from 1 to 0) and returns B. A
  // negative index goes straight to the exception.
  int i = index;
  if (index >= 0)
    for (TCustomForm* f : FCustomForms)
      if (auto* form = dynamic_cast<TForm*>(f); form && i-- == 0) return form;
  throw EListError(SListIndexError, {index});
}

void TScreen::AddForm(TCustomForm* form) { FCustomForms.push_back(form); }

void TScreen::RemoveForm(TCustomForm* form) {
  std::erase(FCustomForms, form);
  // Its place stays, empty: each modal dialog's end takes back the entry it saved, by position.
  std::replace(FSaveFocusedList.begin(), FSaveFocusedList.end(), form, static_cast<TCustomForm*>(nullptr));
  // These are borrowed pointers, so each one that names the departing form is cleared.
  if (FActiveCustomForm == form) FActiveCustomForm = nullptr;
  if (FActiveForm == form) FActiveForm = nullptr;
  if (FFocusedForm == form) FFocusedForm = nullptr;
  // The active control may sit on the departing form without being the form itself, so its parent
  // form is compared.
  if (FActiveControl && FActiveControl->GetParentForm() == form) FActiveControl = nullptr;
}

// Only the pointer is compared, after an upcast to the common base, so nothing is called on a
// control that is being destroyed.
void TScreen::ControlDestroyed(TControl* control) {
  if (static_cast<TControl*>(FActiveControl) == control) FActiveControl = nullptr;
}

void TScreen::FormActivated(TCustomForm* form, TWinControl* control) {
  // Both comparisons are made before the fields are overwritten, and the events fire only after
  // all state is updated, so a handler sees the new form and control. When both changed, the
  // control event comes first.
  const bool formChanged = FActiveCustomForm != form;
  const bool controlChanged = FActiveControl != control;
  FActiveControl = control;
  FActiveCustomForm = form;
  // Erased and reinserted at the front, so the form appears once and the list stays in order of
  // activation.
  std::erase(FCustomForms, form);
  FCustomForms.insert(FCustomForms.begin(), form);
  FActiveForm = dynamic_cast<TForm*>(form);
  if (controlChanged && OnActiveControlChange) OnActiveControlChange(this);
  if (formChanged && OnActiveFormChange) OnActiveFormChange(this);
}

HCURSOR TScreen::Cursors(TCursor id) const {
  // A null cursor handle makes Windows show no pointer, which is what crNone asks for, so it must
  // not fall through to the arrow.
  if (id == crNone) return nullptr;
  auto found = FCursors.find(id);
  // A failed or unknown load is cached as null too, so it is not tried again at each call.
  if (found == FCursors.end()) found = FCursors.emplace(id, LoadSystemCursor(id)).first;
  if (found->second) return found->second;
  // The arrow stands in for a missing cursor. The test for crArrow stops the recursion when the
  // arrow itself is missing.
  return id == crArrow ? nullptr : Cursors(crArrow);
}

HCURSOR ArrowCursor() {
  // The static makes the load happen once, on the first call, and later calls share the handle.
  static const HCURSOR arrow = LoadCursorW(nullptr, MAKEINTRESOURCEW(kArrowResource));
  return arrow;
}

// The system's cursors are loaded when first asked for: each load is a round trip to the window system,
// and a program uses few of them.
HCURSOR TScreen::LoadSystemCursor(TCursor id) {
  for (const auto& c : kSystemCursors)
    if (c.Id == id)
      return c.Resource == kArrowResource ? ArrowCursor()
                                          : LoadCursorW(nullptr, MAKEINTRESOURCEW(c.Resource));
  // An identifier outside the table gives null, which Cursors() turns into the arrow.
  return nullptr;
}

void TScreen::SetCursors(TCursor id, HCURSOR cursor) {
  // crDefault means that the window under the mouse chooses, so it has no cursor of its own to
  // replace.
  if (id == crDefault) return;
  // A removed cursor stays removed (the arrow stands for it), rather than becoming the system's again.
  FCursors[id] = cursor;
}

void TScreen::SetCursor(TCursor value) {
  if (value == FCursor) return;
  FCursor = value;
  ++FCursorCount;
  // The cursor on the screen changes now, without waiting for the mouse to move.
  POINT p;
  GetCursorPos(&p);
  // crDefault names no shape, so the window under the pointer is sent WM_SETCURSOR, as if the
  // mouse had moved over its client area, and picks its own cursor. Any other value is set
  // directly.
  if (value == crDefault)
    SendMessageW(WindowFromPoint(p), WM_SETCURSOR, reinterpret_cast<WPARAM>(WindowFromPoint(p)),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  else
    ::SetCursor(Cursors(value));
}

// If a query fails, the fonts it would have supplied keep their present settings; the colours are
// applied either way.
void TScreen::ResetFonts() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    AssignLogFont(FHintFont.get(), metrics.lfStatusFont);
    AssignLogFont(FMenuFont.get(), metrics.lfMenuFont);
  }
  LOGFONTW icon{};
  if (SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(icon), &icon, 0))
    AssignLogFont(FIconFont.get(), icon);
  FHintFont->SetColor(clInfoText);
  FMenuFont->SetColor(clMenuText);
}

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

// Reads the vertical resolution from the screen's own context, which is borrowed and has to be
// released after use.
int TScreen::PixelsPerInch() const {
  HDC dc = GetDC(nullptr);
  const int result = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return result;
}

TRect TScreen::DesktopRect() const {
  // The virtual screen spans all monitors, and its origin is negative when one lies to the left of
  // or above the primary.
  const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return Bounds(x, y, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

TRect TScreen::WorkAreaRect() const {
  RECT r;
  // The work area is the primary monitor without the taskbar; if the query fails, that monitor's
  // full size is used.
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return Bounds(0, 0, Width(), Height());
  return ToRect(r);
}

std::vector<TMonitorInfo> TScreen::Monitors() const {
  std::vector<TMonitorInfo> list;
  EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&list));
  return list;
}

TMonitorInfo TScreen::MonitorFromWindow(HWND wnd) const {
  // The nearest-monitor flag gives an answer even for a window that lies outside every monitor.
  return Describe(::MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST));
}

TMonitorInfo TScreen::MonitorFromPoint(const TPoint& p) const {
  return Describe(::MonitorFromPoint(POINT{p.X, p.Y}, MONITOR_DEFAULTTONEAREST));
}

void TScreen::EnableAlign() {
  // Nested disables are counted: from level 2 the first call only drops to 1, and the second
  // reaches 0 and realigns. A call at level 0 does nothing, so the count cannot go negative.
  if (FAlignLevel == 0 || --FAlignLevel > 0) return;
  // The index is checked against the current size on each pass, so no iterator is left invalid if
  // the list changes during Realign. Forms without a window handle are skipped.
  for (size_t i = 0; i < FCustomForms.size(); ++i)
    if (FCustomForms[i]->HandleAllocated()) FCustomForms[i]->Realign();
}

TControl* TScreen::ControlAtCursor() const {
  POINT p;
  GetCursorPos(&p);
  return FindDragTarget({p.x, p.y}, true);
}

}  // namespace tk
