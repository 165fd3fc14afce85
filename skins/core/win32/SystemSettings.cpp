// What the skins ask of the system beside their bindings.
#include "skins/core/win32/SystemSettings.h"

#include "toolkit/controls/Application.h"
#include "toolkit/rtl/FileUtils.h"

namespace tk {

TOwned<TIcon> GetFileIcon(const WideString& fileName, UINT flags) {
  if (!FileExists(fileName)) return nullptr;
  SHFILEINFOW info{};
  if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(fileName.c_str()), 0, &info, sizeof info,
                      flags | SHGFI_ICON) ||
      !info.hIcon)
    return nullptr;
  auto icon = Own(Create<TIcon>());
  icon->SetHandle(info.hIcon);
  return icon;
}

namespace {

// The wide record, sized by the header: its size differs between systems and from the narrow record.
bool ReadNonClientMetrics(NONCLIENTMETRICSW& metrics) {
  metrics = {};
  metrics.cbSize = sizeof metrics;
  return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != 0;
}

}  // namespace

int GetCaptionFontHeight() {
  NONCLIENTMETRICSW metrics;
  return ReadNonClientMetrics(metrics) ? metrics.lfCaptionFont.lfHeight : 0;
}

HFONT CreateCaptionFont() {
  NONCLIENTMETRICSW metrics;
  return ReadNonClientMetrics(metrics) ? CreateFontIndirectW(&metrics.lfCaptionFont) : nullptr;
}

bool GetMinimizeAnimation() {
  ANIMATIONINFO info{sizeof info, 0};
  return SystemParametersInfoW(SPI_GETANIMATION, sizeof info, &info, 0) && info.iMinAnimate != 0;
}

void SetMinimizeAnimation(bool on) {
  ANIMATIONINFO info{sizeof info, on ? -1 : 0};
  SystemParametersInfoW(SPI_SETANIMATION, sizeof info, &info, 0);
}

void WaitWithMessages(DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    Application->ProcessMessages();
    const DWORD elapsed = GetTickCount() - start;  // modulo 2^32: a wrap of the tick count is harmless
    if (elapsed >= ms) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
  }
}

}  // namespace tk
