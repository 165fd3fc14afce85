// The link rules of the result pane.
#include "app/LinkRules.h"

#include <string_view>

#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {
// Decides what a link's text may open by matching an upper-cased copy against capital prefixes, so
// case doesn't matter, while the shell target keeps the text's own spelling.
bool StartsWithUpper(const AnsiString& upper, std::string_view prefix) {
  return upper.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

bool IsUrl(const AnsiString& text) {
  const AnsiString upper = UpperCase(text);
  for (std::string_view prefix : {"HTTP://", "FTP://", "FILE://", "GOPHER://", "MAILTO://", "HTTPS://",
                                  "MAILTO:", "NEWS:", "TELNET:", "WAIS:", "WWW.", "FTP."})
    if (StartsWithUpper(upper, prefix)) return true;
  return false;
}

bool IsEmailAddress(const AnsiString& text) {
  const size_t at = text.find('@');
  const size_t dot = text.find('.');
  // npos is the largest size_t, so without its own check a missing dot would count as lying after
  // the "@".
  return at != AnsiString::npos && dot != AnsiString::npos && dot > at;
}

AnsiString ShellTargetForLink(const AnsiString& text) {
  const AnsiString upper = UpperCase(text);
  for (std::string_view prefix : {"HTTP://", "HTTPS://", "FTP://", "WWW.", "FTP."})
    if (StartsWithUpper(upper, prefix)) return text;
  if (StartsWithUpper(upper, "MAILTO:")) return IsEmailAddress(text) ? text : AnsiString();
  if (!IsUrl(text) && IsEmailAddress(text)) return "mailto:" + text;
  return {};
}

}  // namespace tk
