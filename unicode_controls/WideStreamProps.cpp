// Companion stream properties and synchronised wide copies.
#include "unicode_controls/WideStreamProps.h"

#include "toolkit/classes/Component.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "unicode_controls/Utf7.h"
#include "unicode_controls/WideCodecs.h"
#include "unicode_controls/WideCompare.h"

namespace tk {

// Adds extra named stream entries for wide-string and wide-character properties, and keeps a wide
// text in step with an 8-bit one. For each matching property a short-lived filer hands bound
// methods to the TFiler, which calls them back to read or write the value. Strings read this way
// are stored only when this switch is on and the reader's owner is not being designed; character
// entries ignore the switch. The synchronising functions are separate from the filers and take the
// 8-bit text as the authority when the two disagree.
bool WideStreamPropsEnabled = false;

TK_IMPLEMENT_CLASS(TUniWideStringPropertyFiler, TObject)
TK_IMPLEMENT_CLASS(TUniWideCharPropertyFiler, TObject)

void DefineWideStreamProperties(TFiler* filer, TPersistent* instance) {
  for (const TPropInfo* prop : GetPropList(instance->ClassType())) {
    if (!prop->PropType) continue;
    if (prop->PropType->Kind == tkWString) {
      // The filer is a temporary that dies at the end of this statement, so the procedures bound
      // to it must be called before DefineProperties returns and must not be kept.
      TUniWideStringPropertyFiler(instance, prop).DefineProperties(filer);
    } else if (prop->PropType->Kind == tkWChar) {
      TUniWideCharPropertyFiler(instance, prop).DefineProperties(filer);
    }
  }
}

void TUniWideStringPropertyFiler::DefineProperties(TFiler* filer) {
  const AnsiString name(FPropInfo->Name);
  // Neither is ever written: the property itself holds the text.
  filer->DefineProperty(name + "W", TReaderProc(this, &TUniWideStringPropertyFiler::ReadDataUTF8), nullptr,
                        false);
  filer->DefineProperty(name + "_UTF7", TReaderProc(this, &TUniWideStringPropertyFiler::ReadDataUTF7),
                        TWriterProc(this, &TUniWideStringPropertyFiler::WriteDataUTF7), false);
}

bool TUniWideStringPropertyFiler::Applies(TReader* reader) const {
  // The owner is tested before its state is read; a reader without an owner has its text dropped.
  return WideStreamPropsEnabled && reader->Owner() &&
         !reader->Owner()->ComponentState().Contains(csDesigning);
}

void TUniWideStringPropertyFiler::ReadDataUTF8(TReader* reader) {
  // The value is read even when it will be dropped, because the reader has to move past it to
  // reach the next entry.
  const AnsiString text = reader->ReadString();
  if (Applies(reader)) SetWideStrProp(FInstance, FPropInfo, Utf8DecodeText(text));
}

void TUniWideStringPropertyFiler::ReadDataUTF7(TReader* reader) {
  const AnsiString text = reader->ReadString();
  if (Applies(reader)) SetWideStrProp(FInstance, FPropInfo, Utf7Decode(text));
}

void TUniWideStringPropertyFiler::WriteDataUTF7(TWriter* writer) {
  writer->WriteString(Utf7Encode(GetWideStrProp(FInstance, FPropInfo)));
}

void TUniWideCharPropertyFiler::DefineProperties(TFiler* filer) {
  const AnsiString name(FPropInfo->Name);
  filer->DefineProperty(name + "W", TReaderProc(this, &TUniWideCharPropertyFiler::ReadDataW),
                        TWriterProc(this, &TUniWideCharPropertyFiler::WriteDataW), HasData(filer));
  filer->DefineProperty(name + "_UTF7", TReaderProc(this, &TUniWideCharPropertyFiler::ReadDataUTF7), nullptr,
                        false);
}

bool TUniWideCharPropertyFiler::HasData(TFiler* filer) const {
  if (!FPropInfo->GetProc || !FPropInfo->SetProc) return false;  // counts as its default
  if (!IsStoredProp(FInstance, FPropInfo)) return false;
  const Int64 value = GetOrdProp(FInstance, FPropInfo);
  TPersistent* ancestor = filer->Ancestor();
  // With such an ancestor, only a difference from its value counts. If the default is 32, the
  // ancestor has 42 and the instance 32, the value is written although it equals the default.
  if (ancestor && FInstance->InheritsFrom(ancestor->ClassType()))
    return value != GetOrdProp(ancestor, FPropInfo);
  // NoDefault means there is no value that could be left out, so the property is written whatever
  // it holds.
  return FPropInfo->Default == NoDefault || value != FPropInfo->Default;
}

void TUniWideCharPropertyFiler::ReadDataW(TReader* reader) {
  // ReadWideChar refuses other value types and texts of more than one character ("Invalid property value").
  SetOrdProp(FInstance, FPropInfo, reader->ReadWideChar());
}

void TUniWideCharPropertyFiler::WriteDataW(TWriter* writer) {
  writer->WriteWideChar(static_cast<WideChar>(GetOrdProp(FInstance, FPropInfo)));
}

void TUniWideCharPropertyFiler::ReadDataUTF7(TReader* reader) {
  const WideString text = Utf7Decode(reader->ReadString());
  // Only the first character is used, and an empty text stores 0.
  SetOrdProp(FInstance, FPropInfo, text.empty() ? 0 : text[0]);
}

const WideString& GetSyncedWideString(WideString& stored, const AnsiString& current) {
  // Comparing the narrowed forms lets characters without an 8-bit form survive. If the stored text
  // narrows to "?" and the property still holds "?", the wide copy stays; once the property is
  // "abc", the copy becomes "abc".
  if (WideToCodePage(stored, DefaultAnsiCodePage) != current)
    stored = CodePageToWide(current, DefaultAnsiCodePage);
  return stored;
}

void SetSyncedWideString(const WideString& value, WideString& stored, const AnsiString& current,
                         const std::function<void(const AnsiString&)>& setter) {
  // The copy is brought up to date before the comparison. Otherwise a value equal to an outdated
  // copy would return early and the 8-bit property would keep its other text.
  GetSyncedWideString(stored, current);
  if (value == stored) return;
  const AnsiString narrow = WideToCodePage(value, DefaultAnsiCodePage);
  // A text is lossy when converting it to 8-bit and back gives something the locale comparison
  // tells apart from it.
  const bool lossy = WideLocaleCompare(value, CodePageToWide(narrow, DefaultAnsiCodePage), false) != 0;
  // The 8-bit text stays the same: an empty text first makes the change visible.
  if (lossy && narrow == current) setter(AnsiString());
  // Stored before the final setter call, so that a read made from within the setter finds a copy
  // matching the new 8-bit text. It comes after the empty call because a read during that call may
  // have cleared the copy.
  stored = value;
  setter(narrow);
}

}  // namespace tk
