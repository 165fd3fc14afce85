// A small program with one form of the toolkit's main controls, made from its definition in the
// program's resources. For the screenshot test it takes three options:
//   --ready FILE        writes the screen rectangles of the form's client area and of some controls once
//                       the form shows, one "name left top right bottom" line each
//   --result FILE       writes the name typed, the combo box's item and the greeting when it ends
//   --close-after MS    ends the program after that long
#include <cstdio>
#include <string>

#include "toolkit/classes/MethodTable.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Bevel.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/CheckBox.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/GroupBox.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/Memo.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/ScrollBar.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/SysInfo.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"
#include "tools/samples/SampleDriver.h"

namespace sample {

using namespace tk;

class TSampleForm : public TForm {
  TK_CLASS(TSampleForm)
  TK_PUBLISHED_METHODS
  TK_PUBLISHED_FIELDS

  explicit TSampleForm(TComponent* owner) : TForm(owner) {}

  TPanel* pnlTitle = nullptr;
  TEdit* edtName = nullptr;
  TComboBox* cmbLanguage = nullptr;
  TMemo* memText = nullptr;
  TListBox* lstHistory = nullptr;
  TCheckBox* chkAutoCopy = nullptr;
  TImage* imgMark = nullptr;
  TLabel* lblResult = nullptr;
  TButton* btnGreet = nullptr;

  std::string ReadyFile;
  bool ReadyWritten = false;

  void FormShow(TObject*) {
    // A green square for the picture: pixels the screenshot can find.
    auto* bitmap = Create<TBitmap>();
    bitmap->SetWidth(8);
    bitmap->SetHeight(8);
    bitmap->Canvas()->Brush()->SetColor(clLime);
    bitmap->Canvas()->FillRect(Rect(0, 0, 8, 8));
    imgMark->Picture()->SetGraphic(bitmap);
    Free(bitmap);
  }

  void btnGreetClick(TObject*) {
    const WideString greetings[] = {u"Hello", u"Hallo", u"Bonjour"};
    const int index = std::max(cmbLanguage->ItemIndex(), 0);
    lblResult->SetCaption(greetings[index % 3] + u", " + edtName->Text() + u"!");
    lstHistory->Items()->Add(WideToAnsi(edtName->Text()));
  }

  void btnCloseClick(TObject*) { Close(); }

  // Once the form has painted, the test learns where things are.
  void WriteReady() {
    if (ReadyWritten || ReadyFile.empty()) return;
    ReadyWritten = true;
    std::string text;
    auto line = [&](const char* name, TControl* control, TRect r) {
      const TPoint origin = control->ClientToScreen({0, 0});
      OffsetRect(r, origin.X, origin.Y);
      text += std::string(name) + " " + IntToStr(r.Left) + " " + IntToStr(r.Top) + " " + IntToStr(r.Right) +
              " " + IntToStr(r.Bottom) + "\n";
    };
    line("client", this, ClientRect());
    line("title", pnlTitle, pnlTitle->ClientRect());
    line("edit", edtName, edtName->ClientRect());
    line("image", imgMark, imgMark->ClientRect());
    if (FILE* f = std::fopen(ReadyFile.c_str(), "wb")) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
  }
};

TK_IMPLEMENT_CLASS(TSampleForm, TForm)
TK_METHODS(TSampleForm, TK_METHOD(FormShow), TK_METHOD(btnGreetClick), TK_METHOD(btnCloseClick))
TK_FIELDS(TSampleForm, TK_FIELD(pnlTitle), TK_FIELD(edtName), TK_FIELD(cmbLanguage), TK_FIELD(memText),
          TK_FIELD(lstHistory), TK_FIELD(chkAutoCopy), TK_FIELD(imgMark), TK_FIELD(lblResult),
          TK_FIELD(btnGreet))

int Run() {
  Application->Initialize();
  Application->SetTitle("Zelmo controls");
  TSampleForm* form = nullptr;
  Application->CreateForm(form);
  form->ReadyFile = Option("--ready");
  const std::string resultFile = Option("--result");
  // Reports readiness once the form has painted.
  TSampleDriver driver(form, StrToIntDef(Option("--close-after"), 0), [form] { form->WriteReady(); });
  Application->Run();
  if (!resultFile.empty())
    if (FILE* f = std::fopen(resultFile.c_str(), "wb")) {
      const std::string text = UTF8Encode(form->edtName->Text()) + "\n" +
                               WideToAnsi(form->cmbLanguage->Text()) + "\n" +
                               UTF8Encode(form->lblResult->Caption()) + "\n";
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
  return 0;
}

}  // namespace sample

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  tk::TUnitScope units;
  return sample::Run();
}
