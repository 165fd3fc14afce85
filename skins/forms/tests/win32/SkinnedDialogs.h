// A system dialog made from an in-memory template (CreateDialogIndirectParamW) with a dialog handler
// attached to it as the dialog provider attaches one, under the generated test skin; every test runs
// with desktop composition answered on and off. The dialog's procedure records the system commands it
// gets and handles them itself, so that nothing closes or moves the dialog behind a test's back.
//   HWND dlg = MakeDialog({WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME});
//   handler_->HitTest(...);  EXPECT_EQ(commands_, ...);
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinEffects.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/tests/win32/DialogTemplates.h"
#include "skins/forms/win32/DialogWnd.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk::dialogtests {

struct TDialogSpec {
  DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  DWORD ExStyle = 0;
  std::u16string Title = u"Dialog";
  std::vector<TDialogChild> Children{};
};

// The template's words of `spec`.
inline std::vector<WORD> DialogTemplateWords(const TDialogSpec& spec) {
  return DialogTemplate(spec.Style, spec.ExStyle, spec.Title, spec.Children);
}

inline HRESULT WINAPI DialogCompositionOn(BOOL* enabled) {
  *enabled = TRUE;
  return S_OK;
}
inline HRESULT WINAPI DialogCompositionOff(BOOL* enabled) {
  *enabled = FALSE;
  return S_OK;
}

// The system commands (low bits cleared) the current test's dialog got.
inline std::vector<WPARAM>& RecordedCommands() {
  static std::vector<WPARAM> commands;
  return commands;
}

inline INT_PTR CALLBACK RecordingDialogProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
  if (msg != WM_SYSCOMMAND) return FALSE;
  RecordedCommands().push_back(wParam & 0xFFF0);
  return TRUE;
}

inline TPoint Centre(const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// A pixel of a 32-bit bitmap (blue low) as a TColor (red low).
inline TColor PixelColor(TBitmap* bmp, int x, int y) {
  const Cardinal c = ReadPixel32(bmp, x, y);
  return TColor((c & 0xFF00) | (c & 0xFF) << 16 | (c >> 16 & 0xFF));
}

class SkinnedDialogs : public skintests::SkinnedTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SkinManagerServices() = {};
    savedDwm_ = DwmBindings();
    DwmBindings().DwmIsCompositionEnabled = GetParam() ? &DialogCompositionOn : &DialogCompositionOff;
    SkinnedTest::SetUp();
    if (!SkinApplied()) return;
    // Title buttons repaint at once instead of fading.
    manager_->Effects()->SetAllowGlowing(false);
    RecordedCommands().clear();
  }
  void TearDown() override {
    CloseDialog();
    SkinnedTest::TearDown();
    DwmBindings() = savedDwm_;
    DialogBtnPressed = false;
  }

  // A shown dialog of `spec` with its handler attached and skinned, as the dialog provider leaves one.
  HWND MakeDialog(const TDialogSpec& spec) {
    CloseDialog();
    std::vector<WORD> words = DialogTemplateWords(spec);
    dialog_ =
        CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                   nullptr, &RecordingDialogProc, 0);
    if (!dialog_) return nullptr;
    SetWindowPos(dialog_, nullptr, 80, 80, 360, 240, SWP_NOZORDER | SWP_NOACTIVATE);
    handler_ = Create<TskDialogWnd>(dialog_, nullptr, manager_.get(), AnsiString("DIALOG"), false);
    handler_->InitFrame();
    SendSkinCommand(dialog_, CmdSetNewSkin, LPARAM(manager_.get()));
    ShowWindow(dialog_, SW_SHOW);
    UpdateWindow(dialog_);
    return dialog_;
  }
  // Destroys the dialog, then frees its handler (the dialog provider's sweep does that).
  void CloseDialog() {
    if (dialog_) DestroyWindow(dialog_);
    dialog_ = nullptr;
    if (handler_) Free(handler_);
    handler_ = nullptr;
  }
  // A screen point at `p` of the dialog's window, as a mouse message carries it.
  LPARAM ScreenAt(TPoint p) const {
    RECT r{};
    GetWindowRect(dialog_, &r);
    return MAKELPARAM(r.left + p.X, r.top + p.Y);
  }
  // The window image painted afresh.
  TBitmap* Repainted() {
    handler_->SkinData->BackgroundChanged = true;
    handler_->PaintAll();
    return handler_->SkinData->CacheBitmap.get();
  }

  TDwmBindings savedDwm_;
  HWND dialog_ = nullptr;
  TskDialogWnd* handler_ = nullptr;
};

inline std::string CompositionName(const testing::TestParamInfo<bool>& info) {
  return info.param ? "CompositionOn" : "CompositionOff";
}

}  // namespace tk::dialogtests
