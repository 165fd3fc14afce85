// The editor and the input method: the composition window placed over the text area at the caret in the
// current text style's font, and the composition's result inserted as Unicode text; the system's
// input-method calls behind IRPInputMethod.
#include <algorithm>
#include <cstring>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/InputMethod.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"
#include "richtext/model/win32/GdiTextMeasurer.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// Korean input methods compose in place: their window starts at the caret and is placed anew after each
// result.
constexpr LANGID kKoreanLanguage = 1042;

// Keeps no state of its own, so the one static instance below can serve every editor. The
// const_casts in its setters are there because the system calls take non-const pointers.
class TSystemInputMethod : public IRPInputMethod {
 public:
  HIMC GetContext(HWND wnd) override { return ImmGetContext(wnd); }
  void ReleaseContext(HWND wnd, HIMC context) override { ImmReleaseContext(wnd, context); }
  void SetCompositionFont(HIMC context, const LOGFONTA& font) override {
    ImmSetCompositionFontA(context, const_cast<LOGFONTA*>(&font));
  }
  void SetCompositionWindow(HIMC context, const COMPOSITIONFORM& form) override {
    ImmSetCompositionWindow(context, const_cast<COMPOSITIONFORM*>(&form));
  }
  // Asks twice: the call with a null buffer returns the length in bytes, not characters, so 6
  // bytes make a string of 3 UTF-16 units and the second call is given 6 again. Zero (no result)
  // and the negative error codes both come back as an empty string.
  std::u16string GetResultString(HIMC context) override {
    const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
    if (bytes <= 0) return {};
    std::u16string text(static_cast<size_t>(bytes) / 2, u'\0');
    ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(text.size() * 2));
    return text;
  }
  // The method has the same name as the system call and hides it inside the class, so the leading
  // :: is needed to reach the system's function. Lengths are plain bytes here, with no halving.
  std::string ImmGetCompositionStringA(HIMC context) override {
    const LONG bytes = ::ImmGetCompositionStringA(context, GCS_RESULTSTR, nullptr, 0);
    if (bytes <= 0) return {};
    std::string text(static_cast<size_t>(bytes), '\0');
    ::ImmGetCompositionStringA(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(text.size()));
    return text;
  }
  // The layout handle of the calling thread carries the language identifier in its low word.
  LANGID KeyboardLanguage() override { return LOWORD(reinterpret_cast<UINT_PTR>(GetKeyboardLayout(0))); }
};

TSystemInputMethod systemInputMethod;
// Never null: SetRPInputMethod puts the system's object back when given null, so callers use the
// pointer unchecked.
IRPInputMethod* currentInputMethod = &systemInputMethod;

LOGFONTA ToLogFont(const TRPLogFont& f) {
  LOGFONTA lf{};
  lf.lfHeight = f.Height;
  lf.lfWidth = f.Width;
  lf.lfEscapement = f.Escapement;
  lf.lfOrientation = f.Orientation;
  lf.lfWeight = f.Weight;
  lf.lfItalic = f.Italic;
  lf.lfUnderline = f.Underline;
  lf.lfStrikeOut = f.StrikeOut;
  lf.lfCharSet = f.CharSet;
  lf.lfOutPrecision = f.OutPrecision;
  lf.lfClipPrecision = f.ClipPrecision;
  lf.lfQuality = f.Quality;
  lf.lfPitchAndFamily = f.PitchAndFamily;
  // Copies no more than the smaller of the two buffers; the next line then ends the name even when
  // it fills the whole field.
  std::memcpy(lf.lfFaceName, f.FaceName, std::min(sizeof lf.lfFaceName, sizeof f.FaceName));
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return lf;
}

}  // namespace

IRPInputMethod* GetRPInputMethod() { return currentInputMethod; }

// Returns the object replaced, so that a caller can put it back later. Nothing is deleted here:
// whoever passes an object keeps it alive while it is installed.
IRPInputMethod* SetRPInputMethod(IRPInputMethod* value) {
  IRPInputMethod* previous = currentInputMethod;
  currentInputMethod = value ? value : &systemInputMethod;
  return previous;
}

// Without a style there is no font or paragraph to read, so the message only takes its inherited
// path. Otherwise the style is switched to the Unicode default before the font is looked up, the
// same switch InsertTextW makes for the result, so the composition is shown in the font its text
// will get.
void TCustomRichPaneEdit::WMImeStartCompositionEdit(TMessage& message) {
  TRPStyle* style = Style();
  if (!style) return Inherited(&ClassInfo, message);
  Inherited(&ClassInfo, message);
  // Set after the inherited handling, which could otherwise overwrite it.
  message.Result = 1;
  SwitchToDefaultUnicodeStyle();
  IRPInputMethod* ime = GetRPInputMethod();
  HWND wnd = Handle();
  HIMC context = ime->GetContext(wnd);
  if (!context) return;
  // From here on every way out of the method gives the context back.
  ScopeGuard release([&] { ime->ReleaseContext(wnd, context); });

  TRPLogFont font;
  const Longint ppi = GetDeviceCaps(Canvas()->Handle(), LOGPIXELSY);
  style->TextStyles()->GetItem(GetActualCurTextStyleNo())->FillLogFont(font, ppi, false);
  ime->SetCompositionFont(context, ToLogFont(font));

  TParaInfo* para = style->ParaStyles()->GetItem(GetCurParaStyleNo());
  TPoint caret{0, 0};
  EditData()->GetCaretClientPoint(caret);
  COMPOSITIONFORM form{};
  form.dwStyle = CFS_RECT;
  form.ptCurrentPos = {caret.X, caret.Y};
  // The area spans the paragraph's text width: with a client width of 600, margins of 10, a left
  // indent of 20 and no right indent it runs from 30 to 590.
  form.rcArea = {LeftMargin() + para->LeftIndent, 0, ClientWidth() - RightMargin() - para->RightIndent,
                 ClientHeight()};
  // With the caret at (120, 40) and a client height of 300, the area becomes left 120, top 41,
  // bottom 301; the right edge stays at the paragraph's.
  if (ime->KeyboardLanguage() == kKoreanLanguage) {
    form.rcArea.left = caret.X;
    form.rcArea.top = caret.Y + 1;
    form.rcArea.bottom += 1;
  }
  ime->SetCompositionWindow(context, form);
}

// Takes over only when a finished result is present and the document may change. Composition still
// in progress, a refused change or a missing context goes the inherited way.
void TCustomRichPaneEdit::WMImeCompositionEdit(TMessage& message) {
  if (!(message.LParam & GCS_RESULTSTR) || !CanChange(false)) return Inherited(&ClassInfo, message);
  IRPInputMethod* ime = GetRPInputMethod();
  HWND wnd = Handle();
  HIMC context = ime->GetContext(wnd);
  if (!context) return Inherited(&ClassInfo, message);
  std::u16string text;
  {
    // The inner block ends the guard early, so the context is already released when the insertion
    // below runs.
    ScopeGuard release([&] { ime->ReleaseContext(wnd, context); });
    if (IsWinNT) {
      text = ime->GetResultString(context);
    } else {
      // Systems without the wide call compose in the keyboard's code page.
      std::string ansi = ime->ImmGetCompositionStringA(context);
      // Cuts at the first null character. When there is none, find gives npos and min keeps the
      // full length.
      ansi.resize(std::min(ansi.size(), ansi.find('\0')));
      text = RawUnicodeToWide(KeyboardAnsiToRawUnicode(ansi));
    }
  }
  text.resize(std::min(text.size(), text.find(u'\0')));
  if (!text.empty()) InsertTextW(text);
  // The inherited handler is not called on this path: the system's default handling would send the
  // same result again as characters.
  message.Result = 0;
  // Posted rather than sent, so this message is finished first; WMImeStartCompositionEdit then
  // reads the caret as it stands after the inserted text.
  if (ime->KeyboardLanguage() == kKoreanLanguage) PostMessageW(wnd, WM_IME_STARTCOMPOSITION, 0, 0);
}

}  // namespace tk
