// The shell's data formats of drag and drop: file lists (CF_HDROP), file group descriptors of virtual
// files ("FileGroupDescriptor") and links ("UniformResourceLocator"). Readers take blocks from other
// programs and never read beyond the size the system gives them.
#pragma once

#include <vector>

#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

// The registered ids of "FileGroupDescriptor" and "UniformResourceLocator".
Word CF_FileGroupDescriptor();
Word CF_URL();

// A CF_HDROP block: a DROPFILES header whose pFiles is the offset of the names, wide names (fWide)
// each NUL-terminated, an empty name last. The caller owns the block.
HGLOBAL MakeDropFiles(const std::vector<WideString>& files);
// The names of a CF_HDROP block, wide or 8-bit; a header that points outside the block, or a list that
// runs off its end, gives the names complete before that point.
std::vector<WideString> ReadDropFiles(HGLOBAL block);

// The names of a "FileGroupDescriptor" block: a count, then 332-byte descriptors with the 260-character
// name at byte 72 of each (the first name at byte 76); as many as the block really holds.
std::vector<AnsiString> ReadFileGroupDescriptor(HGLOBAL block);

// The text of a "UniformResourceLocator" block, up to its NUL or the block's end.
AnsiString ReadUrl(HGLOBAL block);

// A copy of a global block's bytes (GlobalSize of them); empty when the block cannot be locked.
std::vector<Byte> ReadGlobalBlock(HGLOBAL block);

}  // namespace tk
