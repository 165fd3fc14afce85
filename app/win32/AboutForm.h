// TfrmAbout, the About dialog: the product, its version and a notice line.
#pragma once

#include "app/win32/RootForm.h"

namespace tk {

class TUniButton;
class TUniGroupBox;
class TUniLabel;

inline constexpr char kProductTitle[] = "Zelmo Translator Pro";
inline constexpr char kProductVersion[] = "Ver 5.1.0";

class TfrmAbout : public TfrmRoot {
  TK_CLASS(TfrmAbout)
  TK_PUBLISHED_FIELDS
  TK_PUBLISHED_METHODS
  explicit TfrmAbout(TComponent* owner) : TfrmRoot(owner) {}

  void FormCreate(TObject* sender);

  TUniGroupBox* GroupBox1 = nullptr;
  TUniLabel* labProduct = nullptr;
  TUniLabel* labVer = nullptr;
  TUniLabel* labCopy = nullptr;
  TUniButton* btnOk = nullptr;
};

// Shows the dialog modally and frees it, also when showing fails.
void ShowAboutDialog();

}  // namespace tk
