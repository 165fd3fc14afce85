// Companion properties of wide-text properties in window definitions, and the wide copy a Unicode
// component keeps beside an 8-bit property.
#pragma once

#include <functional>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TFiler;
class TPersistent;
class TReader;
class TWriter;
struct TPropInfo;

// Whether the UTF-8 and UTF-7 companions of wide strings and string lists take effect when read; off,
// they are read and dropped. Off in this program.
extern bool WideStreamPropsEnabled;

// For each published wide-string property P of `instance`, the read-only companions "PW" (UTF-8) and
// "P_UTF7"; for each wide-character property, "PW" (read and written) and "P_UTF7" (read only). Unicode
// components call it from their DefineProperties, so that definitions written by tools that stored wide
// text in those forms can still be read.
void DefineWideStreamProperties(TFiler* filer, TPersistent* instance);

// The companions of one wide-string property, for one definition pass.
class TUniWideStringPropertyFiler : public TObject {
  TK_CLASS(TUniWideStringPropertyFiler)

  TUniWideStringPropertyFiler(TPersistent* instance, const TPropInfo* prop)
      : FInstance(instance), FPropInfo(prop) {}
  void DefineProperties(TFiler* filer);

 private:
  void ReadDataUTF8(TReader* reader);
  void ReadDataUTF7(TReader* reader);
  void WriteDataUTF7(TWriter* writer);
  bool Applies(TReader* reader) const;

  TPersistent* FInstance;      // borrowed
  const TPropInfo* FPropInfo;  // borrowed
};

// The companions of one wide-character property, for one definition pass.
class TUniWideCharPropertyFiler : public TObject {
  TK_CLASS(TUniWideCharPropertyFiler)

  TUniWideCharPropertyFiler(TPersistent* instance, const TPropInfo* prop)
      : FInstance(instance), FPropInfo(prop) {}
  void DefineProperties(TFiler* filer);

 private:
  void ReadDataW(TReader* reader);
  void WriteDataW(TWriter* writer);
  void ReadDataUTF7(TReader* reader);
  bool HasData(TFiler* filer) const;

  TPersistent* FInstance;      // borrowed
  const TPropInfo* FPropInfo;  // borrowed
};

// The wide copy `stored` re-derived from the 8-bit property when somebody changed that directly (its
// 8-bit form differs from `current`); returns it.
const WideString& GetSyncedWideString(WideString& stored, const AnsiString& current);
// Sets the wide copy and the 8-bit property through `setter`. A text without an 8-bit form whose 8-bit
// form equals the current one is signalled by setting the empty text first, so the change is seen.
void SetSyncedWideString(const WideString& value, WideString& stored, const AnsiString& current,
                         const std::function<void(const AnsiString&)>& setter);

}  // namespace tk
