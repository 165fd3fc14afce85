#!/usr/bin/env bash
# Creates the test run's private Wine prefix: Windows version, theme, fonts' DPI and code page pinned so
# that version checks and screenshots are the same on every machine. With CODEPAGE, the prefix of that code
# page's locale beside DIR (wine-locale.sh). Usage: wine-prefix.sh DIR [CODEPAGE]
set -Eeuo pipefail
# A step that fails says which, with the disk's free space: a full disk fails Wine's first boot silently.
trap 'echo "wine-prefix.sh: \"$BASH_COMMAND\" failed with exit code $?; free: $(df -h --output=avail . | tail -1)" >&2' ERR
export WINEPREFIX=$1
source "$(dirname "$0")/wine-locale.sh"
wine_use_code_page "${2:-}"
prefix=$WINEPREFIX
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64

rm -rf "$prefix"
mkdir -p "$prefix"
"$wine" wineboot -i >/dev/null 2>&1
# Wine's own fonts (Marlett for caption buttons and check marks, Tahoma, the MS Sans Serif bitmaps) are
# looked for in a folder that Debian's Wine computes wrongly; the Windows font folder is always searched.
ln -sf /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"
reg() { "$wine" reg add "$@" /f >/dev/null 2>&1; }
reg 'HKCU\Software\Wine' /v Version /d win10
reg 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' /v ThemeActive /d 0
reg 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96
reg 'HKCU\Control Panel\Desktop' /v FontSmoothing /d 0
# Arial, the face of the panes' text, is DejaVu Sans, which holds Arabic and Hebrew beside Latin, Greek
# and Cyrillic, as Windows' own Arial does. Wine 8 joins and orders right-to-left text with the selected
# font alone: with Liberation Sans, which Wine picks for Arial otherwise and which has neither script,
# Arabic showed as isolated letters (right to left, but unjoined) and Hebrew as boxes, whatever the links
# below hold. Wine takes a replacement only for a family that no installed font names, as none names Arial.
reg 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'DejaVu Sans'
# Fonts fall back for the other scripts they lack, as Windows links its fonts: to a CJK font for Chinese
# and Japanese, then to DejaVu Sans for Arabic and symbols (Windows' own Tahoma holds Arabic). Wine looks
# links up by the family it found: a link named Arial would make Arial its first linked font instead.
# Wine 8 follows the links only where it draws text character by character, and it draws each UTF-16 unit
# on its own, so a character beyond U+FFFF, an emoji, shows as two boxes whatever the fonts hold.
links='wqy-microhei.ttc,WenQuanYi Micro Hei\0DejaVuSans.ttf,DejaVu Sans'
for family in Tahoma 'Liberation Sans'; do
  reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$family" /t REG_MULTI_SZ /d "$links"
done
reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v 'DejaVu Sans' /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei'
reg 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N
# A test program that crashes ends at once with the exception's code, after Wine's line naming the fault
# and its address: the debugger Wine starts by default opens a dialog on the test display that waits for a
# click until the test's time runs out, and without its dialog it let the crashed program exit with code 0
# in one run of three.
reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d ''
# The test display runs no window manager: unmanaged windows hide at once instead of waiting for one.
reg 'HKCU\Software\Wine\X11 Driver' /v Managed /d N
/usr/lib/wine/wineserver -w
