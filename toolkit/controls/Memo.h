// TCustomMemo and TMemo: the system's multi-line edit control, its lines as a string list over the
// edit messages, scroll bars and word wrap.
#pragma once

#include <memory>

#include "toolkit/controls/Edit.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

class TCustomMemo;

// The lines of a memo, read and written in the memo's window (made on demand, also for an invisible
// memo), through the ANSI code page.
class TMemoStrings : public TStrings {
  TK_CLASS(TMemoStrings)

  explicit TMemoStrings(TCustomMemo* memo) : FMemo(memo) {}

  void Insert(int index, const AnsiString& s) override;
  void Delete(int index) override;
  void Clear() override;

 protected:
  AnsiString Get(int index) const override;
  int GetCount() const override;
  void Put(int index, const AnsiString& s) override;
  AnsiString GetTextStr() const override;
  void SetTextStr(const AnsiString& text) override;
  void SetUpdateState(bool updating) override;

 private:
  HWND Window() const;
  TCustomMemo* FMemo;  // borrowed: the memo owns its lines
};

class TCustomMemo : public TCustomEdit {
  TK_CLASS(TCustomMemo)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TCustomMemo(TComponent* owner);
  ~TCustomMemo() override;

  TStrings* Lines() const { return FLines.get(); }
  void SetLines(TStrings* value) { FLines->Assign(value); }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool value) { FWantReturns = value; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool value) { FWantTabs = value; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  // The caret's line and column.
  TPoint CaretPos();

 protected:
  void CreateParams(TCreateParams& params) override;
  bool IsMultiLine() const override { return true; }
  void KeyPress(WideChar& key) override;
  void WMGetDlgCode(TMessage& message);

 private:
  std::unique_ptr<TMemoStrings> FLines;
  TAlignment FAlignment = taLeftJustify;
  TScrollStyle FScrollBars = ssNone;
  bool FWantReturns = true;
  bool FWantTabs = false;
  bool FWordWrap = true;
};

class TMemo : public TCustomMemo {
  TK_CLASS(TMemo)

  explicit TMemo(TComponent* owner) : TCustomMemo(owner) {}
};

extern const char* const SLineTooLong;      // "Line too long"
extern const char* const SInsertLineError;  // "Unable to insert a line"

}  // namespace tk
