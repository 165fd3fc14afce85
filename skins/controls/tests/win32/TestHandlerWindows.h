// The three kinds of window a skin handler serves, made for a test: a toolkit control (an edit on a form),
// and a foreign EDIT window made wide and one made ANSI; with what a detached window must have back.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "skins/controls/tests/win32/RecordingWindows.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/SkinCommonData.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Form.h"
#include "toolkit/rtl/Owned.h"

namespace tk::skintests {

enum class TWindowKind { ToolkitEdit, WideEdit, AnsiEdit };
struct TWindowKindRow {
  const char* name;
  TWindowKind kind;
};
inline constexpr TWindowKindRow kWindowKinds[] = {
    {"a toolkit edit", TWindowKind::ToolkitEdit},
    {"a foreign wide EDIT", TWindowKind::WideEdit},
    {"a foreign ANSI EDIT", TWindowKind::AnsiEdit},
};

// What a handler must give back: the window's procedure, WindowProc and styles, its properties, and the
// toolkit control's ControlStyle.
struct TWindowState {
  LONG_PTR Proc = 0;
  bool OwnWindowProc = true;
  LONG_PTR Style = 0, ExStyle = 0;
  std::vector<std::string> Props;
  tk::TControlStyle ControlStyle;
  bool operator==(const TWindowState&) const = default;
};

inline BOOL CALLBACK CollectProp(HWND, LPSTR name, HANDLE, ULONG_PTR list) {
  auto* props = reinterpret_cast<std::vector<std::string>*>(list);
  props->push_back(HIWORD(reinterpret_cast<ULONG_PTR>(name)) ? std::string(name)
                                                             : "#" + std::to_string(ULONG_PTR(name)));
  return TRUE;
}

class TTestWindow {
 public:
  TTestWindow(tk::TForm* parent, TWindowKind kind) : kind_(kind) {
    if (kind == TWindowKind::ToolkitEdit) {
      edit_ = new tk::TEdit(parent);
      edit_->SetParent(parent);
      edit_->SetBounds(10, 10, 120, 24);
      edit_->SetText(u"toolkit");
      wnd_ = edit_->Handle();
      skinData_.reset(new tk::TsCommonData(edit_, /*createCacheBmp=*/true));
      ownWindowProc_ = edit_->WindowProc;
      return;
    }
    wnd_ = kind == TWindowKind::WideEdit
               ? CreateWindowExW(0, L"EDIT", L"wide", WS_CHILD | WS_VISIBLE, 10, 40, 120, 24,
                                 parent->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr)
               : CreateWindowExA(0, "EDIT", "ansi", WS_CHILD | WS_VISIBLE, 10, 70, 120, 24, parent->Handle(),
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  // The window goes first: the recorders beneath see its last messages.
  ~TTestWindow() {
    if (edit_) {
      skinData_.reset();
      delete edit_;
    } else if (IsWindow(wnd_)) {
      DestroyWindow(wnd_);
    }
  }
  TTestWindow(const TTestWindow&) = delete;
  TTestWindow& operator=(const TTestWindow&) = delete;

  HWND Wnd() const { return wnd_; }
  tk::TEdit* Edit() const { return edit_; }
  // The toolkit control's skin data; nil for a foreign window (its handler makes its own).
  tk::TsCommonData* SkinData() const { return skinData_.get(); }
  bool Unicode() const { return kind_ != TWindowKind::AnsiEdit; }

  // Puts a recorder under the handler to come: what the handler passes on reaches it.
  void RecordUnder() {
    if (edit_)
      underControl_ = std::make_unique<TWindowProcRecorder>(edit_);
    else
      under_ = std::make_unique<TProcRecorder>(wnd_, TProcRecorder::Under);
    ownWindowProc_ = edit_ ? edit_->WindowProc : tk::TWndMethod();
  }
  std::vector<TRecorded> SeenUnder(UINT msg) const {
    return under_ ? under_->Seen(msg) : underControl_->Seen(msg);
  }
  void ClearSeen() {
    if (under_) under_->Clear();
    if (underControl_) underControl_->Clear();
  }

  TWindowState State() const {
    TWindowState s;
    s.Proc = Unicode() ? GetWindowLongPtrW(wnd_, GWLP_WNDPROC) : GetWindowLongPtrA(wnd_, GWLP_WNDPROC);
    s.Style = GetWindowLongPtrW(wnd_, GWL_STYLE);
    s.ExStyle = GetWindowLongPtrW(wnd_, GWL_EXSTYLE);
    EnumPropsExA(wnd_, &CollectProp, reinterpret_cast<LPARAM>(&s.Props));
    std::sort(s.Props.begin(), s.Props.end());
    if (edit_) {
      s.OwnWindowProc = edit_->WindowProc == ownWindowProc_;
      s.ControlStyle = edit_->ControlStyle();
    }
    return s;
  }

 private:
  TWindowKind kind_;
  HWND wnd_ = nullptr;
  tk::TEdit* edit_ = nullptr;  // owned by the form, freed first
  std::unique_ptr<tk::TsCommonData> skinData_;
  tk::TWndMethod ownWindowProc_;
  std::unique_ptr<TProcRecorder> under_;
  std::unique_ptr<TWindowProcRecorder> underControl_;
};

// Skin data of toolkit control `owner` under `manager`, its section resolved, as a handler's creator gives
// it.
inline std::unique_ptr<tk::TsCommonData> MakeSkinData(tk::TControl* owner, tk::TsSkinManager* manager,
                                                      const char* section) {
  auto data = std::make_unique<tk::TsCommonData>(owner, /*createCacheBmp=*/true);
  data->SetSkinManager(manager);
  data->SetSkinSection(section);
  data->UpdateIndexes();
  return data;
}

}  // namespace tk::skintests
