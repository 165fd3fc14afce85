// Link targets between RTF and the documents' 8-bit targets: a character the document's code page lacks
// travels in a document's target as its UTF-8 percent escapes, and in RTF as a \u character.
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/base/Types.h"

namespace tk {

// A character of a field instruction that the reader's code page lacks: the "?" at `At` of the
// instruction's 8-bit text stands for it.
struct TRPRTFStandIn {
  size_t At;
  WideChar Char;
};

// The piece [from, to) of a field instruction's 8-bit text, each stand-in in it replaced by the UTF-8
// percent escapes of its character (a surrogate pair's two halves as one character).
AnsiString EscapeStandIns(std::string_view instr, size_t from, size_t to,
                          const std::vector<TRPRTFStandIn>& standIns);

// Text of a link's field instruction as RTF, for the quoted target (`argument`: backslashes doubled for the
// field first) or for the switches after it. Characters past ASCII are \u characters with their fallback
// in `codePage`, so that no font in force decides how a reader takes the bytes; in the target, a run of
// UTF-8 escapes of characters the code page lacks, as EscapeStandIns makes them, are those characters again.
// `uc` is the fallback count in force around the text, which it leaves as it was.
AnsiString MakeRtfLinkText(std::string_view text, Cardinal codePage, bool argument, Longint uc);

}  // namespace tk
