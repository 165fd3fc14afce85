// Link targets written to RTF: \u characters with fallbacks in the code page of the file being written.
#include "richtext/formats/RTFLinkTargets.h"

#include <cstdint>
#include <string>

#include "richtext/model/LinkTarget.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/UnicodeText.h"

namespace tk {

AnsiString MakeRtfLinkText(std::string_view text, Cardinal codePage, bool argument, Longint uc) {
  AnsiString out, ascii;
  const auto flush = [&] {
    out += argument ? MakeRtfFieldArgument(ascii)
                    : MakeRtfText(ascii, codePage, /*isRtfCode=*/false, /*useNamedChars=*/false);
    ascii.clear();
  };
  bool wide = false;
  const WideString chars = LinkTargetChars(text, codePage);
  for (const WideChar c : chars) {
    if (c != 0 && c < 128) {
      ascii += static_cast<char>(c);
      continue;
    }
    flush();
    // Every character keeps a fallback, for readers that know no \u: the count it needs is set here and
    // the one in force given back at the end.
    if (!wide && uc != 1) out += "\\uc1 ";
    wide = true;
    const AnsiString ansi = RawUnicodeToAnsi(WideToRawUnicode(std::u16string_view(&c, 1)), codePage);
    if (ansi.size() != 1) out += "\\uc" + std::to_string(ansi.size());
    out += "\\u" + std::to_string(static_cast<std::int16_t>(c)) + " ";
    out += MakeRtfText(ansi, codePage, /*isRtfCode=*/false, /*useNamedChars=*/false);
    if (ansi.size() != 1) out += "\\uc1 ";
  }
  flush();
  if (wide && uc != 1) out += "\\uc" + std::to_string(uc) + " ";
  return out;
}

}  // namespace tk
