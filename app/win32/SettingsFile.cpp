// Reading the settings file, the locale's language tag and the Run value.
#include "app/win32/SettingsFile.h"

#include "app/LanguageTag.h"
#include "toolkit/classes/win32/IniFile.h"
#include "toolkit/classes/win32/Registry.h"
#include "toolkit/rtl/Owned.h"
#include "unicode_controls/win32/IniHelpers.h"

namespace tk {

// Loads the stored settings into one record, fills in missing languages and keeps the
// start-with-Windows value in the registry. ReadSettings comes first and overwrites the fields it
// reads; FillLanguageDefaults then acts on the language fields left empty and writes its choices
// back to the file, so the next read finds them. The two locale functions supply the tag from
// which the target language is chosen.
void ReadSettings(const AnsiString& iniPath, TParams& params) {
  // One opening of the file for the whole record: the file is read afresh on every call, and once the
  // object goes the system forgets it again, as after each one-shot read.
  const TOwned<TIniFile> ini = Own(Create<TIniFile>(iniPath));
  params.FromLang = ini->ReadString(kGeneral, "FromLang", {});
  params.ToLang = ini->ReadString(kGeneral, "ToLang", {});
  params.AutoRun = ini->ReadBool(kGeneral, "AutoRun", false);
  params.Minimize = ini->ReadBool(kGeneral, "Minimize", false);
  params.AutoPaste = ini->ReadBool(kGeneral, "AutoPaste", false);
  params.AutoCopy = ini->ReadBool(kGeneral, "AutoCopy", false);
  params.DisplayLanguageCode = ini->ReadString(kGeneral, "DisplayLanguageCode", {});
  params.FontSize = ini->ReadInteger(kGeneral, "FontSize", 0);
  if (params.FontSize == 0) params.FontSize = kDefaultFontSize;

  params.NoProxy = ini->ReadBool(kConnection, "NoProxy", false);
  // ReadBool gives false both for a stored 0 and for a missing key, so the raw text is read to
  // tell them apart: "0" leaves the proxy in use, empty text turns it off.
  if (ini->ReadString(kConnection, "NoProxy", {}).empty()) params.NoProxy = 1;
  params.Address = ini->ReadString(kConnection, "Address", {});
  params.Port = ini->ReadString(kConnection, "Port", {});
  params.UserName = ini->ReadString(kConnection, "UserName", {});
  params.Password = ini->ReadString(kConnection, "Password", {});
}

void FillLanguageDefaults(const AnsiString& iniPath, TParams& params,
                          const std::function<bool(const AnsiString&)>& isTargetCode) {
  auto fill = [&](AnsiString& field, const char* key, const AnsiString& value) {
    if (!field.empty()) return;
    field = value;
    WriteIniString(iniPath, kGeneral, key, value);
  };
  fill(params.DisplayLanguageCode, "DisplayLanguageCode", "en");
  fill(params.FromLang, "FromLang", "auto");
  fill(params.ToLang, "ToLang", ResolveLanguageTag(GetSystemLocaleTag(), isTargetCode));
}

AnsiString GetLocaleString(LCTYPE type) {
  char buffer[19] = {};
  // A value too long for the buffer makes the call return 0, like any other failure, so the result
  // is empty rather than cut short.
  const int n = GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, type, buffer, static_cast<int>(sizeof buffer));
  return n > 0 ? AnsiString(buffer) : AnsiString();
}

AnsiString GetSystemLocaleTag() {
  // A failed query leaves its part empty but the hyphen stays, as in "en-".
  return GetLocaleString(LOCALE_SISO639LANGNAME) + "-" + GetLocaleString(LOCALE_SISO3166CTRYNAME);
}

void SetAutoRunValue(TParams& params, bool on, const AnsiString& exePath) {
  TRegistry registry;
  // False keeps a missing key from being created; leaving here also keeps AutoRun as it was.
  if (!registry.OpenKey(kRunKey, false)) return;
  params.AutoRun = on ? 1 : 0;
  if (on)
    registry.WriteString(kRunValueName, "\"" + exePath + "\"");
  else if (registry.ValueExists(kRunValueName))
    registry.DeleteValue(kRunValueName);
}

}  // namespace tk
