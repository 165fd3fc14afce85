// The Unicode standard controls: memo with wide lines, label, push button, check box, radio button and
// group box, each the toolkit's control with a Unicode window (or, for the label, wide drawing), a wide
// caption and a wide hint.
#pragma once

#include <memory>

#include "toolkit/controls/Button.h"
#include "toolkit/controls/CheckBox.h"
#include "toolkit/controls/GroupBox.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Memo.h"
#include "unicode_controls/LineBreaks.h"
#include "unicode_controls/UniStrings.h"
#include "unicode_controls/win32/UniControlHelpers.h"

namespace tk {

class TUniCustomMemo;

// The lines of a Unicode memo, read and written wide in its window (made on demand).
class TUniMemoStrings : public TUniStrings {
  TK_CLASS(TUniMemoStrings)

  explicit TUniMemoStrings(TUniCustomMemo* memo) : FMemo(memo) {}

  void Clear() override;
  void Delete(int index) override;
  // Nothing for a negative index; appending after an empty last line adds nothing.
  void Insert(int index, const WideString& s) override;
  // The breaks a text assigned as a whole gets (CR LF after creation).
  TLineBreakStyle LineBreakStyle() const { return FLineBreakStyle; }
  void SetLineBreakStyle(TLineBreakStyle value) { FLineBreakStyle = value; }

 protected:
  WideString Get(int index) const override;
  int GetCount() const override;
  void Put(int index, const WideString& s) override;
  WideString GetTextStr() const override;
  // An equal text leaves the window alone.
  void SetTextStr(const WideString& text) override;
  void SetUpdateState(bool updating) override;

 private:
  HWND Window() const;

  TUniCustomMemo* FMemo;  // borrowed: the memo owns its lines
  TLineBreakStyle FLineBreakStyle = lbsCRLF;
};

class TUniCustomMemo : public TCustomMemo {
  TK_CLASS(TUniCustomMemo)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP
  UNI_CONTROL_MEMBERS(TCustomMemo)
  UNI_ACTION_MEMBERS(TCustomMemo)

  explicit TUniCustomMemo(TComponent* owner);
  ~TUniCustomMemo() override;

  TUniMemoStrings* Lines() const { return FLines.get(); }
  virtual void SetLines(TUniStrings* value);
  // The selection in UTF-16 units of the wide text.
  virtual int GetWideSelStart();
  virtual void SetWideSelStart(int value);
  virtual int GetWideSelLength();
  virtual void SetWideSelLength(int value);
  WideString WideSelText();

 protected:
  void CreateWindowHandle(const TCreateParams& params) override;

 private:
  std::unique_ptr<TUniMemoStrings> FLines;
};

class TUniMemo : public TUniCustomMemo {
  TK_CLASS(TUniMemo)
  explicit TUniMemo(TComponent* owner) : TUniCustomMemo(owner) {}
};

class TUniCustomLabel : public TCustomLabel {
  TK_CLASS(TUniCustomLabel)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP
  UNI_CONTROL_MEMBERS(TCustomLabel)
  UNI_ACTION_MEMBERS(TCustomLabel)

  explicit TUniCustomLabel(TComponent* owner) : TCustomLabel(owner) {}

 protected:
  // The caption as drawn and measured.
  virtual WideString GetWideLabelText() { return GetWideControlText(this); }
  WideString GetLabelText() override { return GetWideLabelText(); }
};

class TUniLabel : public TUniCustomLabel {
  TK_CLASS(TUniLabel)
  explicit TUniLabel(TComponent* owner) : TUniCustomLabel(owner) {}
};

class TUniButton : public TButton {
  TK_CLASS(TUniButton)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP
  UNI_CONTROL_MEMBERS(TButton)
  UNI_ACTION_MEMBERS(TButton)

  explicit TUniButton(TComponent* owner) : TButton(owner) {}

 protected:
  void CreateWindowHandle(const TCreateParams& params) override;
};

class TUniCustomCheckBox : public TCustomCheckBox {
  TK_CLASS(TUniCustomCheckBox)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP
  UNI_CONTROL_MEMBERS(TCustomCheckBox)
  UNI_ACTION_MEMBERS(TCustomCheckBox)

  explicit TUniCustomCheckBox(TComponent* owner) : TCustomCheckBox(owner) {}

 protected:
  void CreateWindowHandle(const TCreateParams& params) override;
};

class TUniCheckBox : public TUniCustomCheckBox {
  TK_CLASS(TUniCheckBox)
  explicit TUniCheckBox(TComponent* owner) : TUniCustomCheckBox(owner) {}
};

class TUniRadioButton : public TRadioButton {
  TK_CLASS(TUniRadioButton)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP
  UNI_CONTROL_MEMBERS(TRadioButton)
  UNI_ACTION_MEMBERS(TRadioButton)

  explicit TUniRadioButton(TComponent* owner) : TRadioButton(owner) {}

 protected:
  void CreateWindowHandle(const TCreateParams& params) override;
};

class TUniCustomGroupBox : public TCustomGroupBox {
  TK_CLASS(TUniCustomGroupBox)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP
  UNI_CONTROL_MEMBERS(TCustomGroupBox)
  UNI_ACTION_MEMBERS(TCustomGroupBox)

  explicit TUniCustomGroupBox(TComponent* owner) : TCustomGroupBox(owner) {}

 protected:
  void CreateWindowHandle(const TCreateParams& params) override;
};

class TUniGroupBox : public TUniCustomGroupBox {
  TK_CLASS(TUniGroupBox)
  explicit TUniGroupBox(TComponent* owner) : TUniCustomGroupBox(owner) {}
};

}  // namespace tk
