// The settings file's sections and keys, the system locale's language tag, and the Run value that starts
// the program with Windows.
#pragma once

#include <functional>

#include "app/Settings.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

// Reads every key of the file into `params`. FontSize 0 (also absent or not a number) becomes 14; an
// absent or empty NoProxy means no proxy. FromLang, ToLang and DisplayLanguageCode stay empty when absent:
// FillLanguageDefaults gives them their defaults.
void ReadSettings(const AnsiString& iniPath, TParams& params);
// Gives an empty interface language "en", an empty source language "auto" and an empty target language
// the code the system locale's tag stands for among the target codes (`isTargetCode`): "de" for "de-AT",
// "en" when neither the tag nor its language is one (ResolveLanguageTag). Writes each default to the file
// at once.
void FillLanguageDefaults(const AnsiString& iniPath, TParams& params,
                          const std::function<bool(const AnsiString&)>& isTargetCode);

// The system default locale's value of `type` (at most 18 characters); empty when the query fails.
AnsiString GetLocaleString(LCTYPE type);
// The system locale's ISO 639 language and ISO 3166 country names joined by "-", such as "en-US".
AnsiString GetSystemLocaleTag();

inline constexpr char kRunKey[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char kRunValueName[] = "ZelmoTranslatorPro";
// Writes the Run value with `exePath` in double quotes (a path with blanks must stay one argument), or
// deletes it; sets params.AutoRun. Nothing happens when the Run key cannot be opened.
void SetAutoRunValue(TParams& params, bool on, const AnsiString& exePath);

}  // namespace tk
