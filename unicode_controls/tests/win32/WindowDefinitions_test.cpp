// Window definitions with wide text: captions and hints that have no 8-bit form reach the windows, and a
// loaded form writes the same definition again.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/classes/Writer.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/Form.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ResourceStream.h"
#include "toolkit/tests/win32/WindowText.h"
#include "unicode_controls/WideStreamProps.h"

namespace tk {
namespace {

using controlstest::WindowText;

// A button as the Unicode controls have it: a wide hint, and the companion properties of wide text.
class TUniTestButton : public TButton {
  TK_CLASS(TUniTestButton)
  TK_PUBLISHED_PROPERTIES
  explicit TUniTestButton(TComponent* owner) : TButton(owner) {}
  void DefineProperties(TFiler* filer) override {
    TButton::DefineProperties(filer);
    DefineWideStreamProperties(filer, this);
  }
  WideString FWideHint;
};
TK_IMPLEMENT_CLASS(TUniTestButton, TButton)
TK_PROPERTIES(TUniTestButton, TK_PROPERTY(Hint, FWideHint, FWideHint))

class TUniTestForm : public TForm {
  TK_CLASS(TUniTestForm)
  TK_PUBLISHED_FIELDS
  explicit TUniTestForm(TComponent* owner) : TForm(owner) {}
  TUniTestButton* btnGo = nullptr;
};
TK_IMPLEMENT_CLASS(TUniTestForm, TForm)
TK_FIELDS(TUniTestForm, TK_FIELD(btnGo))

TEST(WindowDefinitions, WideCaptionsAndHintsLoadAndSaveUnchanged) {
  RegisterClass(&TUniTestButton::ClassInfo);
  TOwned<TUniTestForm> form(Create<TUniTestForm>(nullptr));
  ASSERT_NE(form->btnGo, nullptr);
  EXPECT_EQ(WindowText(form->Handle()), u"\u65E5\u672C\u8A9E \u0420\u0443\u0441\u0441\u043A\u0438\u0439");
  EXPECT_EQ(WindowText(form->btnGo->Handle()), u"\u041F\u0435\u0440\u0435\u0432\u043E\u0434 \u263A");
  EXPECT_EQ(form->btnGo->FWideHint, u"\u4E2D\u6587\u63D0\u793A");

  TMemoryStream written;
  WriteComponent(&written, form.get());
  TResourceStream original(HInstance(), TResName("TUNITESTFORM"), TResName(rtRCData));
  const std::string a(static_cast<const char*>(written.Memory()), static_cast<size_t>(written.Size()));
  std::string b(static_cast<size_t>(original.Size()), '\0');
  original.ReadBuffer(b.data(), static_cast<Longint>(b.size()));
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace tk
