// The About dialog's texts.
#include "app/win32/AboutForm.h"

#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/WideConvert.h"
#include "unicode_controls/win32/UniStdCtrls.h"

namespace tk {

// Builds the About dialog on demand: the tables here expose its fields and FormCreate by name, and
// FormCreate fills the three labels from compiled-in constants.
TK_IMPLEMENT_CLASS(TfrmAbout, TfrmRoot)
TK_FIELDS(TfrmAbout, TK_FIELD(GroupBox1), TK_FIELD(labProduct), TK_FIELD(labVer), TK_FIELD(labCopy),
          TK_FIELD(btnOk))
TK_METHODS(TfrmAbout, TK_METHOD(FormCreate))

namespace {
constexpr char16_t kNotice[] = u"Free software for personal use. All rights reserved.";
}  // namespace

// The base class's own creation step runs first, then the texts are set.
void TfrmAbout::FormCreate(TObject* sender) {
  TfrmRoot::FormCreate(sender);
  SetWideControlText(labProduct, AnsiToWide(kProductTitle));
  // Whatever the definition says.
  SetWideControlText(labVer, AnsiToWide(kProductVersion));
  SetWideControlText(labCopy, kNotice);
}

// Created without an owner component, so the TOwned holder alone frees the form, once ShowModal
// returns.
void ShowAboutDialog() {
  TOwned<TfrmAbout> about(Create<TfrmAbout>(nullptr));
  about->ShowModal();
}

}  // namespace tk
