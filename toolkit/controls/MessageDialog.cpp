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

// The kind's name; the application's title for mtCustom.
WideString DialogCaption(TMsgDlgType type) {
  if (type != mtCustom) return AnsiToWide(kCaptions[type]);
  return Application ? Application->WideTitle() : WideString();
}

// Where the text goes: wrapped at half the screen's width, beside the icon of a kind that has one.
TRect LayOutMessage(const TTextMeasure& measure, const WideString& text, TMsgDlgType type, TPoint origin) {
  const int screenWidth = Screen ? Screen->Width() : GetSystemMetrics(SM_CXSCREEN);
  const TSize size = measure.Text(text, screenWidth / 2, DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX);
  const int left = type != mtCustom ? origin.X + kIconSize + measure.X(kHorzSpacing) : origin.X;
  return {left, origin.Y, left + size.cx, origin.Y + size.cy};
}

// The system's icon of the kind, at `origin`.
void AddIcon(TMessageForm* form, TMsgDlgType type, TPoint origin) {
  auto* image = new TImage(form);
  image->SetName("Image");
  image->SetParent(form);
  auto icon = Own(Create<TIcon>());
  // A copy, so that the dialog's icon is its own to destroy.
  icon->SetHandle(CopyIcon(LoadIconW(nullptr, MAKEINTRESOURCEW(kIcons[type]))));
  image->Picture()->SetGraphic(icon.get());
  image->SetBounds(origin.X, origin.Y, kIconSize, kIconSize);
}

void AddMessage(TMessageForm* form, const WideString& text, const TRect& bounds) {
  auto* label = new TLabel(form);
  label->SetName("Message");
  label->SetParent(form);
  label->SetWordWrap(true);
  label->SetShowAccelChar(false);
  label->SetCaption(text);
  label->SetBounds(bounds.Left, bounds.Top, RectWidth(bounds), RectHeight(bounds));
}

// The buttons of a dialog in the order of TMsgDlgBtn, all of one size: as wide as the widest caption
// needs, at least the standard width.
struct TButtonRow {
  std::vector<TMsgDlgBtn> kinds;
  int width;
  int height;
  int spacing;  // between two buttons

  int Width() const {
    const int count = static_cast<int>(kinds.size());
    return count * width + (count - 1) * spacing;
  }
};

// The row of `buttons`; OK alone when there are none.
TButtonRow MeasureButtons(const TTextMeasure& measure, TMsgDlgButtons buttons) {
  TButtonRow row{{}, measure.X(kButtonWidth), measure.Y(kButtonHeight), measure.X(kButtonSpacing)};
  for (int b = mbYes; b <= mbHelp; ++b)
    if (buttons.Contains(static_cast<TMsgDlgBtn>(b))) row.kinds.push_back(static_cast<TMsgDlgBtn>(b));
  if (row.kinds.empty()) row.kinds.push_back(mbOK);
  for (TMsgDlgBtn kind : row.kinds)
    row.width =
        std::max(row.width, measure.Text(AnsiToWide(kButtons[kind].Caption), 0, DT_SINGLELINE).cx + 8);
  return row;
}

// The row from `topLeft`. OK, else Yes, else the first button is the default and has the focus; Cancel,
// else No, else OK answers Escape.
void AddButtons(TMessageForm* form, const TButtonRow& row, TMsgDlgButtons buttons, TPoint topLeft) {
  const TMsgDlgBtn defaultKind = buttons.Contains(mbOK)    ? mbOK
                                 : buttons.Contains(mbYes) ? mbYes
                                                           : row.kinds.front();
  const TMsgDlgBtn cancelKind = buttons.Contains(mbCancel) ? mbCancel : buttons.Contains(mbNo) ? mbNo : mbOK;
  int x = topLeft.X;
  for (TMsgDlgBtn kind : row.kinds) {
    auto* button = new TButton(form);
    button->SetName(kButtons[kind].Name);
    button->SetParent(form);
    button->SetCaption(AnsiToWide(kButtons[kind].Caption));
    button->SetModalResult(kButtons[kind].Result);
    button->SetBounds(x, topLeft.Y, row.width, row.height);
    if (kind == defaultKind) {
      button->SetDefault(true);
      form->SetActiveControl(button);
    }
    if (kind == cancelKind) button->SetCancel(true);
    x += row.width + row.spacing;
  }
}

const TUnitRegistration kMessageDialogUnit({TUnitId::Controls,
                                            [] { RegisterClass(&TMessageForm::ClassInfo); },
                                            [] { UnregisterClass(&TMessageForm::ClassInfo); }});

}  // namespace

TMessageForm* CreateMessageDialog(const AnsiString& msg, TMsgDlgType type, TMsgDlgButtons buttons) {
  auto form = Own(new TMessageForm(Application));
  form->SetBorderStyle(bsDialog);
  form->SetPosition(poScreenCenter);
  form->SetCaption(DialogCaption(type));

  const TTextMeasure measure(form->Font());
  const WideString text = AnsiToWide(msg);
  const TPoint origin{measure.X(kHorzMargin), measure.Y(kVertMargin)};
  const TRect message = LayOutMessage(measure, text, type, origin);
  if (type != mtCustom) AddIcon(form.get(), type, origin);
  AddMessage(form.get(), text, message);

  // The buttons go centred below the text and the icon.
  const TButtonRow row = MeasureButtons(measure, buttons);
  const int contentBottom = origin.Y + std::max(RectHeight(message), type != mtCustom ? kIconSize : 0);
  const int buttonTop = contentBottom + measure.Y(kVertSpacing);
  const int margin = measure.X(kHorzMargin);
  form->SetClientSize(std::max(message.Right + margin, row.Width() + 2 * margin),
                      buttonTop + row.height + measure.Y(kVertMargin));
  AddButtons(form.get(), row, buttons, {(form->ClientWidth() - row.Width()) / 2, buttonTop});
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
