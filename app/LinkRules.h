// What a link in the result pane may open. The pane shows text a web service returned, so only web and
// FTP addresses and mail addresses ever reach the shell.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

// The text in upper case begins with a URL scheme or "WWW." or "FTP.".
bool IsUrl(const AnsiString& text);
// The text contains "@" and its first "." comes after its first "@".
bool IsEmailAddress(const AnsiString& text);
// What the shell is given for a link's text: an http, https or ftp URL (or a "www." / "ftp." address) as
// it stands, a mail address as "mailto:" + the address (a "mailto:" link as it stands); empty for
// anything else (local files, other programs' schemes, plain words), which opens nothing.
AnsiString ShellTargetForLink(const AnsiString& text);

}  // namespace tk
