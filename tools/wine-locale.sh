# Sourced by the Wine scripts: the test runs' system locales. The main prefix runs under en_US.UTF-8
# (ANSI code page 1252); code-page tests run under a prefix of their own per locale, named by the code
# page: 1251 (Cyrillic) and 932 (Japanese, double-byte). Wine takes the code page from the locale.
# Usage: wine_use_code_page CODEPAGE  (sets LANG, LC_ALL and WINEPREFIX; nothing for an empty argument)
wine_use_code_page() {
  local locale
  case $1 in
    '') return 0 ;;
    1251) locale=ru_RU.UTF-8 ;;
    932) locale=ja_JP.UTF-8 ;;
    *) echo "no test locale for code page $1" >&2; return 1 ;;
  esac
  export LANG=$locale LC_ALL=$locale WINEPREFIX=$WINEPREFIX-cp$1
}
WINE_TEST_CODE_PAGES=(1251 932)
