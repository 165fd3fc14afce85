// Replies of line-oriented protocols: TNetReply (a code and text lines) and TNetReplyRFC, the Internet
// protocol form with a three-digit code in front of every line.
#pragma once

#include <memory>

#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/Collection.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

extern const char* const SNetReplyInvalidCode;  // "Reply Code is not valid: %s"
extern const char* const SNetReplyCodeExists;   // "Reply Code already exists: %s"

class TNetReply : public TCollectionItem {
  TK_CLASS(TNetReply)
  TK_PUBLISHED_PROPERTIES
  explicit TNetReply(TCollection* collection);
  // A reply that knows a collection of standard reply texts (not owned).
  TNetReply(TCollection* collection, TCollection* replyTexts);
  ~TNetReply() override;

  const AnsiString& Code() const { return FCode; }
  // Equal codes change nothing; an invalid code raises "Reply Code is not valid: %s", a code another
  // reply of the collection holds "Reply Code already exists: %s"; otherwise the reply is cleared and
  // takes the code.
  void SetCode(const AnsiString& value);
  int CodeNumber() const;
  void SetCodeNumber(int value);
  TStrings* Text() const { return FText.get(); }
  void SetText(TStrings* value) { FText->Assign(value); }
  TCollection* ReplyTexts() const { return FReplyTexts; }

  virtual TStrings* ClearedFormattedLines();
  virtual bool IsValidCode(const AnsiString& code) const { return true; }
  virtual TStrings* FormatReply() { return ClearedFormattedLines(); }
  virtual void ParseReply(TStrings* lines) = 0;
  virtual void ClearReply();
  virtual bool IsLastLine(const AnsiString& line) const { return false; }
  [[noreturn]] virtual void RaiseAsError() = 0;
  virtual bool HasReply() const { return !FCode.empty(); }
  // The code and the text, split at line breaks.
  void AssignReply(int code, const AnsiString& text);
  virtual void AssignReply(const AnsiString& code, const AnsiString& text);

 protected:
  AnsiString GetDisplayName() override;
  void AssignTo(TPersistent* dest) override;

 private:
  AnsiString FCode;
  std::unique_ptr<TStringList> FFormattedLines;
  TCollection* FReplyTexts = nullptr;
  std::unique_ptr<TStringList> FText;
};
using TNetReplyClass = const TNetReply::MetaClass*;

class TNetReplyRFC : public TNetReply {
  TK_CLASS(TNetReplyRFC)
  using TNetReply::TNetReply;

  // A code is valid when its trimmed number lies in 100..999, or when it is blank.
  bool IsValidCode(const AnsiString& code) const override;
  bool HasReply() const override;
  // Shorter than four characters, or a blank as the fourth.
  bool IsLastLine(const AnsiString& line) const override;
  // "250-first", "250-second", "250 last"; code below 1: the text lines as they are.
  TStrings* FormatReply() override;
  // The code from the first three characters of the first line, the text from the fifth on of each.
  void ParseReply(TStrings* lines) override;
  // ENetReplyRFCError with the code and the text lines, each followed by CR LF.
  [[noreturn]] void RaiseAsError() override;

 protected:
  void AssignTo(TPersistent* dest) override;
};

}  // namespace tk
