// The system's non-client fonts and the window font of a handler's cache.
#include "skins/controls/win32/SystemFonts.h"

#include <cstddef>

#include "skins/controls/win32/MainWnd.h"
#include "skins/core/win32/SkinCommonData.h"
#include "toolkit/controls/Control.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

HFONT CreateSystemFont(TSystemFontKind kind) {
  NONCLIENTMETRICSW metrics{};
  // The size every system version knows: without the padded border width its later versions added.
  metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return nullptr;
  const LOGFONTW* font = nullptr;
  switch (kind) {
    case TSystemFontKind::Caption:
      font = &metrics.lfCaptionFont;
      break;
    case TSystemFontKind::SmallCaption:
      font = &metrics.lfSmCaptionFont;
      break;
    case TSystemFontKind::Menu:
      font = &metrics.lfMenuFont;
      break;
    case TSystemFontKind::Status:
      font = &metrics.lfStatusFont;
      break;
    case TSystemFontKind::Message:
      font = &metrics.lfMessageFont;
      break;
  }
  return font ? CreateFontIndirectW(font) : nullptr;
}

void SetCanvasSystemFont(TCanvas* canvas, TSystemFontKind kind) {
  HFONT handle = CreateSystemFont(kind);
  if (!handle) return;
  TOwned<TFont> font(new TFont());
  font->SetHandle(handle);
  canvas->Font()->Assign(font.get());
  SelectObject(canvas->Handle(), canvas->Font()->Handle());
}

void SelectWindowFont(TskMainWnd* handler) {
  TsCommonData* data = handler->SkinData;
  if (!data || !data->CacheBitmap) return;
  SelectControlFont(data->CacheBitmap->Canvas(), data->OwnerControl, handler->HandledWnd);
}

void SelectControlFont(TCanvas* canvas, TControl* owner, HWND wnd) {
  if (owner) {
    canvas->Font()->Assign(owner->Font());
    SelectObject(canvas->Handle(), canvas->Font()->Handle());
  } else if (auto font = reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0))) {
    // A copy: the canvas's font owns its handle, and the skin's text writer draws in the canvas's font.
    LOGFONTW description{};
    if (GetObjectW(font, sizeof description, &description) == sizeof description)
      canvas->Font()->SetHandle(CreateFontIndirectW(&description));
    SelectObject(canvas->Handle(), canvas->Font()->Handle());
  } else {
    SetCanvasSystemFont(canvas, TSystemFontKind::Message);
  }
}

}  // namespace tk
