// Reply codes and texts, and their Internet protocol form.
#include "net/core/Reply.h"

#include "net/core/Exceptions.h"
#include "net/core/TextRoutines.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

// Keeps a reply as a code and text lines, and converts the RFC form to protocol lines and back. A
// new code goes through SetCode, which asks the virtual IsValidCode and empties the old text, so
// the code has to be set before the text is filled. FormatReply rebuilds a line list that the
// reply owns, so its result lasts only until the list is cleared again or the reply is destroyed.
const char* const SNetReplyInvalidCode = "Reply Code is not valid: %s";
const char* const SNetReplyCodeExists = "Reply Code already exists: %s";

TK_IMPLEMENT_CLASS(TNetReply, TCollectionItem)
TK_IMPLEMENT_CLASS(TNetReplyRFC, TNetReply)
TK_PROPERTIES(TNetReply, TK_PROPERTY(Code, Code, SetCode), TK_PROPERTY(Text, Text, SetText))

TNetReply::TNetReply(TCollection* collection) : TNetReply(collection, nullptr) {}

TNetReply::TNetReply(TCollection* collection, TCollection* replyTexts)
    : TCollectionItem(collection),
      FFormattedLines(std::make_unique<TStringList>()),
      FReplyTexts(replyTexts),
      FText(std::make_unique<TStringList>()) {}

TNetReply::~TNetReply() = default;

void TNetReply::SetCode(const AnsiString& value) {
  if (value == FCode) return;
  // Both checks come before ClearReply, so a rejected code leaves the old code and text untouched.
  if (!IsValidCode(value)) throw ENetException(SNetReplyInvalidCode, {value});
  if (TCollection* owner = Collection()) {
    for (int i = 0; i < owner->Count(); ++i) {
      auto* other = static_cast<TNetReply*>(owner->Items(i));
      if (other != this && other->FCode == value) throw ENetException(SNetReplyCodeExists, {value});
    }
  }
  ClearReply();
  FCode = value;
}

int TNetReply::CodeNumber() const { return TrimStrToIntDef(FCode, 0); }
void TNetReply::SetCodeNumber(int value) { SetCode(IntToStr(value)); }

TStrings* TNetReply::ClearedFormattedLines() {
  FFormattedLines->Clear();
  return FFormattedLines.get();
}

void TNetReply::ClearReply() {
  FText->Clear();
  FCode.clear();
}

void TNetReply::AssignReply(int code, const AnsiString& text) { AssignReply(IntToStr(code), text); }

void TNetReply::AssignReply(const AnsiString& code, const AnsiString& text) {
  SetCode(code);
  // Needed also when the code is unchanged, because SetCode then returns early and leaves the old
  // text in place.
  FText->SetText(text);
}

AnsiString TNetReply::GetDisplayName() {
  AnsiString name = FCode;
  if (FText->Count() > 0) name += " " + FText->Strings(0);
  return name;
}

void TNetReply::AssignTo(TPersistent* dest) {
  if (!Is<TNetReply>(dest)) return TCollectionItem::AssignTo(dest);
  auto* other = static_cast<TNetReply*>(dest);
  // When both replies belong to one collection and their codes differ, this raises the duplicate
  // error, since the source itself holds the code.
  other->SetCode(FCode);
  other->FText->Assign(FText.get());
}

bool TNetReplyRFC::IsValidCode(const AnsiString& code) const {
  // Text that is no number becomes 0, so "abc" fails both tests, while a blank code passes by the
  // second one.
  const int n = TrimStrToIntDef(code, 0);
  return (n >= 100 && n <= 999) || Trim(code).empty();
}

bool TNetReplyRFC::HasReply() const { return CodeNumber() >= 1 || Text()->Count() > 0; }

bool TNetReplyRFC::IsLastLine(const AnsiString& line) const { return line.size() < 4 || line[3] == ' '; }

TStrings* TNetReplyRFC::FormatReply() {
  TStrings* lines = ClearedFormattedLines();
  const int count = Text()->Count();
  if (CodeNumber() < 1) {
    for (int i = 0; i < count; ++i) lines->Add(Text()->Strings(i));
    return lines;
  }
  const AnsiString code = IntToStr(CodeNumber());
  // A bare code such as "250" is shorter than four characters, so IsLastLine takes it as the end
  // of the reply.
  if (count == 0) {
    lines->Add(code);
    return lines;
  }
  for (int i = 0; i < count; ++i) lines->Add(code + (i + 1 < count ? "-" : " ") + Text()->Strings(i));
  return lines;
}

void TNetReplyRFC::ParseReply(TStrings* lines) {
  // Clearing first matters when the new code equals the old one: SetCode would then return early
  // and the new lines would be added after the old text.
  ClearReply();
  if (lines->Count() < 1) return;
  // Copy counts from 1, so "250-first" gives the code "250" and, from position 5, the text
  // "first"; the separator at position 4 is dropped.
  SetCode(Trim(Copy(lines->Strings(0), 1, 3)));
  for (int i = 0; i < lines->Count(); ++i) Text()->Add(Copy(lines->Strings(i), 5, 0x7FFFFFFF));
}

void TNetReplyRFC::RaiseAsError() {
  AnsiString msg;
  for (int i = 0; i < Text()->Count(); ++i) msg += Text()->Strings(i) + "\r\n";
  throw ENetReplyRFCError(CodeNumber(), msg);
}

void TNetReplyRFC::AssignTo(TPersistent* dest) {
  if (!Is<TNetReplyRFC>(dest)) return TNetReply::AssignTo(dest);
  auto* other = static_cast<TNetReplyRFC*>(dest);
  // No code stays no code: "0" is not a valid code of this form.
  if (CodeNumber() > 0)
    other->SetCodeNumber(CodeNumber());
  else
    other->SetCode(AnsiString());
  other->Text()->Assign(Text());
}

}  // namespace tk
