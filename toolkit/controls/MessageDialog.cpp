// Message dialogs: the texts of kinds and buttons, the layout in dialog units and the modal run.
#include "toolkit/controls/MessageDialog.h"

#include <algorithm>
#include <memory>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Icon.h"
#include "toolkit/platform/win32/Interop.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

const char* const SMsgDlgWarning = "Warning";
const char* const SMsgDlgError = "Error";
const char* const SMsgDlgInformation = "Information";
const char* const SMsgDlgConfirm = "Confirm";

TK_IMPLEMENT_CLASS(TMessageForm, TForm)

namespace {

struct TButtonKind {
  const char* Name;
  const char* Caption;
  TModalResult Result;
};

// In the order of TMsgDlgBtn.
constexpr TButtonKind kButtons[] = {
    {"Yes", "&Yes", mrYes},
    {"No", "&No", mrNo},
    {"OK", "OK", mrOk},
    {"Cancel", "Cancel", mrCancel},
    {"Abort", "&Abort", mrAbort},
    {"Retry", "&Retry", mrRetry},
    {"Ignore", "&Ignore", mrIgnore},
    {"All", "&All", mrAll},
    {"NoToAll", "N&o to All", mrAll + 1},
    {"YesToAll", "Yes to &All", mrAll + 2},
    {"Help", "&Help", mrNone},
};
static_assert(std::size(kButtons) == mbHelp + 1);

const char* const kCaptions[] = {SMsgDlgWarning, SMsgDlgError, SMsgDlgInformation, SMsgDlgConfirm};
// The system's icons: IDI_WARNING, IDI_ERROR, IDI_INFORMATION, IDI_QUESTION.
constexpr WORD kIcons[] = {32515, 32513, 32516, 32514};

// Sizes in dialog units: horizontal ones in quarters of the average character width, vertical ones in
// eighths of the character height, so the layout follows the font.
constexpr int kHorzMargin = 8, kVertMargin = 8, kHorzSpacing = 10, kVertSpacing = 10;
constexpr int kButtonWidth = 50, kButtonHeight = 14, kButtonSpacing = 4;
constexpr int kIconSize = 32;

// Measures text in a font: the average character size, and the size of wrapped text.
class TTextMeasure {
 public:
  explicit TTextMeasure(TFont* font) : bitmap_(Create<TBitmap>()) {
    bitmap_->Canvas()->SetFont(font);
    const TSize alphabet =
        bitmap_->Canvas()->TextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    average_ = {std::max(1, alphabet.cx / 52), std::max(1, alphabet.cy)};
  }
  int X(int units) const { return MulDiv(units, average_.cx, 4); }
  int Y(int units) const { return MulDiv(units, average_.cy, 8); }
  // The extent of `text` wrapped at `maxWidth`, as DrawText lays it out.
  TSize Text(const WideString& text, int maxWidth, UINT flags) const {
    RECT r{0, 0, maxWidth, 0};
    DrawTextW(bitmap_->Canvas()->Handle(), platform::win32::WideArg(text), static_cast<int>(text.size()), &r,
              flags | DT_CALCRECT);
    return {r.right, r.bottom};
  }

 private:
  TOwned<TBitmap> bitmap_;
  TSize average_;
};

// Before the forms unit, and for a caller that runs without one: the system's message box.
int SystemMessageBox(const AnsiString& msg, TMsgDlgType type, TMsgDlgButtons buttons) {
  static constexpr UINT kBoxIcons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, 0};
  UINT kind = MB_OK;
  if (buttons.Contains(mbYes) && buttons.Contains(mbCancel))
    kind = MB_YESNOCANCEL;
  else if (buttons.Contains(mbYes))
    kind = MB_YESNO;
  else if (buttons.Contains(mbAbort))
    kind = MB_ABORTRETRYIGNORE;
  else if (buttons.Contains(mbRetry))
    kind = MB_RETRYCANCEL;
  else if (buttons.Contains(mbCancel))
    kind = MB_OKCANCEL;
  const WideString text = AnsiToWide(msg);
  const WideString caption = type == mtCustom ? WideString() : AnsiToWide(kCaptions[type]);
  return MessageBoxW(GetActiveWindow(), platform::win32::WideArg(text), platform::win32::WideArg(caption),
                     kind | kBoxIcons[type] | MB_TASKMODAL);
}

const TUnitRegistration kMessageDialogUnit({TUnitId::Controls,
                                            [] { RegisterClass(&TMessageForm::ClassInfo); },
                                            [] { UnregisterClass(&TMessageForm::ClassInfo); }});

}  // namespace

TMessageForm* CreateMessageDialog(const AnsiString& msg, TMsgDlgType type, TMsgDlgButtons buttons) {
  TOwned<TMessageForm> form(new TMessageForm(Application));
  form->SetBorderStyle(bsDialog);
  form->SetPosition(poScreenCenter);
  if (type == mtCustom)
    form->SetCaption(Application ? Application->WideTitle() : WideString());
  else
    form->SetCaption(AnsiToWide(kCaptions[type]));

  const TTextMeasure measure(form->Font());
  const int screenWidth = Screen ? Screen->Width() : GetSystemMetrics(SM_CXSCREEN);
  const WideString text = AnsiToWide(msg);
  const TSize textSize = measure.Text(text, screenWidth / 2, DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX);

  int left = measure.X(kHorzMargin);
  const int top = measure.Y(kVertMargin);
  if (type != mtCustom) {
    auto* image = new TImage(form.get());
    image->SetName("Image");
    image->SetParent(form.get());
    auto icon = Own(Create<TIcon>());
    // A copy, so that the dialog's icon is its own to destroy.
    icon->SetHandle(CopyIcon(LoadIconW(nullptr, MAKEINTRESOURCEW(kIcons[type]))));
    image->Picture()->SetGraphic(icon.get());
    image->SetBounds(left, top, kIconSize, kIconSize);
    left += kIconSize + measure.X(kHorzSpacing);
  }
  auto* label = new TLabel(form.get());
  label->SetName("Message");
  label->SetParent(form.get());
  label->SetWordWrap(true);
  label->SetShowAccelChar(false);
  label->SetCaption(text);
  label->SetBounds(left, top, textSize.cx, textSize.cy);

  std::vector<TMsgDlgBtn> kinds;
  for (int b = mbYes; b <= mbHelp; ++b)
    if (buttons.Contains(static_cast<TMsgDlgBtn>(b))) kinds.push_back(static_cast<TMsgDlgBtn>(b));
  if (kinds.empty()) kinds.push_back(mbOK);
  int buttonWidth = measure.X(kButtonWidth);
  for (TMsgDlgBtn kind : kinds)
    buttonWidth =
        std::max(buttonWidth, measure.Text(AnsiToWide(kButtons[kind].Caption), 0, DT_SINGLELINE).cx + 8);
  const int buttonHeight = measure.Y(kButtonHeight);
  const int spacing = measure.X(kButtonSpacing);
  const int rowWidth =
      static_cast<int>(kinds.size()) * buttonWidth + (static_cast<int>(kinds.size()) - 1) * spacing;

  const int margin = measure.X(kHorzMargin);
  const int contentBottom = top + std::max(textSize.cy, type != mtCustom ? kIconSize : 0);
  const int buttonTop = contentBottom + measure.Y(kVertSpacing);
  form->SetClientSize(std::max(left + textSize.cx + margin, rowWidth + 2 * margin),
                      buttonTop + buttonHeight + measure.Y(kVertMargin));

  const TMsgDlgBtn defaultKind = buttons.Contains(mbOK)    ? mbOK
                                 : buttons.Contains(mbYes) ? mbYes
                                                           : kinds.front();
  const TMsgDlgBtn cancelKind = buttons.Contains(mbCancel) ? mbCancel : buttons.Contains(mbNo) ? mbNo : mbOK;
  int x = (form->ClientWidth() - rowWidth) / 2;
  for (TMsgDlgBtn kind : kinds) {
    auto* button = new TButton(form.get());
    button->SetName(kButtons[kind].Name);
    button->SetParent(form.get());
    button->SetCaption(AnsiToWide(kButtons[kind].Caption));
    button->SetModalResult(kButtons[kind].Result);
    button->SetBounds(x, buttonTop, buttonWidth, buttonHeight);
    if (kind == defaultKind) {
      button->SetDefault(true);
      form->SetActiveControl(button);
    }
    if (kind == cancelKind) button->SetCancel(true);
    x += buttonWidth + spacing;
  }
  return form.release();
}

int MessageDlg(const AnsiString& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
  if (!Application) return SystemMessageBox(msg, type, buttons);
  TOwned<TMessageForm> form(CreateMessageDialog(msg, type, buttons));
  form->SetHelpContext(helpContext);
  return form->ShowModal();
}

void ShowMessage(const AnsiString& msg) { MessageDlg(msg, mtCustom, TMsgDlgButtons{mbOK}); }

}  // namespace tk
