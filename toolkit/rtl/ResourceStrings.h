// Resource strings: entries of a module's string tables, and records that name one (or hold the text).
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/rtl/ResourceModule.h"

namespace tk {

// A localisable text: entry `Identifier` of the string tables of `Module` (0: the program's own), or,
// for a record made from a literal, the literal itself.
struct TResStringRec {
  constexpr TResStringRec(HModule module, Word id) : Module(module), Identifier(id) {}
  constexpr explicit TResStringRec(const char* literal) : Literal(literal) {}

  bool IsLiteral() const { return Literal != nullptr; }

  HModule Module = 0;
  Word Identifier = 0;
  const char* Literal = nullptr;
};

// Entry `id` of the program's string tables; empty when there is none (ids above 0xFFFF included).
AnsiString LoadStr(Cardinal id);
// The text of a record; empty for nil.
AnsiString LoadResString(const TResStringRec* rec);

}  // namespace tk
