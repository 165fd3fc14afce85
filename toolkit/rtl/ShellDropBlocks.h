// The shell's drag-and-drop blocks read as bytes: file lists (CF_HDROP), the file group descriptors of
// virtual files and links. The blocks come from other programs, so every read stays inside the bytes
// handed over, whatever their offsets and counts claim.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "toolkit/base/Types.h"

namespace tk {

// DROPFILES as other programs write it: the offset of the names (4 bytes), the drop point (8), the
// non-client flag (4) and the wide flag (4).
constexpr size_t kDropFilesHeaderSize = 20;
constexpr size_t kDropFilesWideFlagOffset = 16;
// FILEDESCRIPTORA: 332 bytes, its 260-character name at byte 72 (the first name at byte 76 of the
// block, after the 4-byte count).
constexpr size_t kFileDescriptorSize = 332;
constexpr size_t kFileDescriptorNameOffset = 72;
constexpr size_t kFileDescriptorNameChars = 260;

// The names of a CF_HDROP block, UTF-16 or 8-bit (ANSI code page) as its wide flag says, each
// NUL-terminated, an empty name last. An offset into the header or past the block gives no names; a
// list that runs off the block's end gives the names complete before that point.
std::vector<WideString> ParseDropFiles(std::span<const Byte> block);

// The names of a "FileGroupDescriptor" block: as many as its count says and the block really holds,
// each cut at its NUL or at 260 characters.
std::vector<AnsiString> ParseFileGroupDescriptor(std::span<const Byte> block);

// 8-bit text up to its NUL, or the whole block when it has none (a "UniformResourceLocator" block,
// CF_TEXT).
AnsiString ParseNulTerminatedText(std::span<const Byte> block);

// UTF-16 text up to its NUL character; an odd last byte is no character.
WideString ParseNulTerminatedWideText(std::span<const Byte> block);

}  // namespace tk
