// Reading the settings file, the locale's language tag and the Run value.
#include "app/win32/SettingsFile.h"

#include "toolkit/classes/win32/Registry.h"
#include "unicode_controls/win32/IniHelpers.h"

namespace tk {

namespace {
constexpr char kGeneral[] = "General";
constexpr char kConnection[] = "Connection";
}  // namespace

void ReadSettings(const AnsiString& iniPath, TParams& params) {
  params.FromLang = ReadIniString(iniPath, kGeneral, "FromLang");
  params.ToLang = ReadIniString(iniPath, kGeneral, "ToLang");
  params.AutoRun = ReadIniBool(iniPath, kGeneral, "AutoRun");
  params.Minimize = ReadIniBool(iniPath, kGeneral, "Minimize");
  params.AutoPaste = ReadIniBool(iniPath, kGeneral, "AutoPaste");
  params.AutoCopy = ReadIniBool(iniPath, kGeneral, "AutoCopy");
  params.DisplayLanguageCode = ReadIniString(iniPath, kGeneral, "DisplayLanguageCode");
  params.FontSize = ReadIniInteger(iniPath, kGeneral, "FontSize");
  if (params.FontSize == 0) params.FontSize = kDefaultFontSize;

  params.NoProxy = ReadIniBool(iniPath, kConnection, "NoProxy");
  if (ReadIniString(iniPath, kConnection, "NoProxy").empty()) params.NoProxy = 1;
  params.Address = ReadIniString(iniPath, kConnection, "Address");
  params.Port = ReadIniString(iniPath, kConnection, "Port");
  params.UserName = ReadIniString(iniPath, kConnection, "UserName");
  params.Password = ReadIniString(iniPath, kConnection, "Password");
}

void FillLanguageDefaults(const AnsiString& iniPath, TParams& params) {
  auto fill = [&](AnsiString& field, const char* key, const AnsiString& value) {
    if (!field.empty()) return;
    field = value;
    WriteIniString(iniPath, kGeneral, key, value);
  };
  fill(params.DisplayLanguageCode, "DisplayLanguageCode", "en");
  fill(params.FromLang, "FromLang", "auto");
  fill(params.ToLang, "ToLang", GetSystemLocaleTag());
}

AnsiString GetLocaleString(LCTYPE type) {
  char buffer[19] = {};
  const int n = GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, type, buffer, static_cast<int>(sizeof buffer));
  return n > 0 ? AnsiString(buffer) : AnsiString();
}

AnsiString GetSystemLocaleTag() {
  return GetLocaleString(LOCALE_SISO639LANGNAME) + "-" + GetLocaleString(LOCALE_SISO3166CTRYNAME);
}

void SetAutoRunValue(TParams& params, bool on, const AnsiString& exePath) {
  TRegistry registry;
  if (!registry.OpenKey(kRunKey, false)) return;
  params.AutoRun = on ? 1 : 0;
  if (on)
    registry.WriteString(kRunValueName, "\"" + exePath + "\"");
  else if (registry.ValueExists(kRunValueName))
    registry.DeleteValue(kRunValueName);
}

}  // namespace tk
