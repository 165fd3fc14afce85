// What other programs hand the rich-text controls by drag and drop and the clipboard, read from their
// blocks: the component's own format behind its length, 8-bit and UTF-16 text up to its terminator, the
// title of a dragged link, and the folder of an "HTML Format" block's source. The blocks are foreign, so
// nothing is read past their end, and a source folder is taken only where it is a plain local one.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

// The RPF of a "RichPane Format" block: the count in its first 4 bytes (little-endian), cut to what
// follows them; empty for a block shorter than 4 bytes.
std::string_view RPFBlockContent(std::string_view block);

// The title of a link from the first name of its "FileGroupDescriptor" (the shortcut's file name): its
// last four characters (".url") go when it has at least five.
AnsiString LinkTitleFromFileName(const AnsiString& fileName);

// The folder of the SourceURL in the header of an "HTML Format" block, for the relative pictures of
// pasted or dropped RTF: only a file: URL of a local drive counts ("file:///C:/docs/page.html" gives
// "C:\docs\"), in the ANSI code page; empty for any other source (web and UNC addresses, device paths,
// control characters, a missing SourceURL).
AnsiString HTMLSourceFolder(std::string_view block);

}  // namespace tk
