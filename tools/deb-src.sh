#!/usr/bin/env bash
# Prints the deb-src entries that match the machine's configured deb entries, so that apt can fetch
# source packages from the same archives, with the same keys and options.
# Usage: deb-src.sh sources|list [ROOT]
#   sources: deb822 stanzas, from /etc/apt/sources.list.d/*.sources (stanzas with Types: deb; those that
#            already carry deb-src or say Enabled: no are left out)
#   list:    one-line entries, from /etc/apt/sources.list and /etc/apt/sources.list.d/*.list
# ROOT (default /) lets the tests read fixture trees.
set -euo pipefail
form=$1 root=${2:-/}
apt=$root/etc/apt
shopt -s nullglob

case $form in
  sources)
    files=("$apt"/sources.list.d/*.sources)
    [ ${#files[@]} -eq 0 ] && exit 0
    # Each file ends a stanza; a stanza keeps its fields (URIs, Suites, Components, Signed-By with an
    # inline key's continuation lines, options) but not comments or Architectures (meaningless for sources).
    for f in "${files[@]}"; do cat "$f"; echo; done | awk '
      function flush(  i) {
        if (n && deb && !src && enabled) {
          if (printed++) print ""
          print "Types: deb-src"
          for (i = 1; i <= n; i++) print body[i]
        }
        n = deb = src = dropping = 0; enabled = 1
      }
      BEGIN { enabled = 1 }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ { if (!dropping) body[++n] = $0; next }
      {
        key = tolower($0); sub(/[ \t]*:.*/, "", key)
        value = $0; sub(/^[^:]*:[ \t]*/, "", value)
        dropping = (key == "types" || key == "architectures")
        if (key == "types") {
          k = split(value, types, /[ \t]+/)
          for (i = 1; i <= k; i++) { if (types[i] == "deb") deb = 1; if (types[i] == "deb-src") src = 1 }
        } else if (!dropping) {
          if (key == "enabled" && tolower(value) == "no") enabled = 0
          body[++n] = $0
        }
      }
      END { flush() }'
    ;;
  list)
    files=()
    [ -f "$apt/sources.list" ] && files+=("$apt/sources.list")
    files+=("$apt"/sources.list.d/*.list)
    [ ${#files[@]} -eq 0 ] && exit 0
    # "deb [options] URI suite components" becomes "deb-src" with the rest as it stands, unless the
    # configuration already has that deb-src line.
    cat "${files[@]}" | awk '
      { line = $0; sub(/#.*/, "", line); sub(/^[ \t]+/, "", line); sub(/[ \t]+$/, "", line) }
      line ~ /^deb-src[ \t]/ { have[substr(line, 8)] = 1; next }
      line ~ /^deb[ \t]/ { want[++n] = substr(line, 4) }
      END { for (i = 1; i <= n; i++) if (!(want[i] in have)) print "deb-src" want[i] }'
    ;;
  *) echo "usage: deb-src.sh sources|list [ROOT]" >&2; exit 2 ;;
esac
