// TJsonObject as JSON text: WriteTo over any sink, and the texts, streams, files, connections and
// counts built on it.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "json/JsonArray.h"
#include "json/JsonAvlTree.h"
#include "json/JsonGuard.h"
#include "json/JsonObject.h"
#include "json/JsonText.h"
#include "json/JsonWriter.h"
#include "toolkit/rtl/FileStream.h"

namespace tk {

namespace {

constexpr std::u16string_view kNull = u"null";
constexpr std::u16string_view kLineBreak = u"\r\n";
constexpr std::u16string_view kBlanks = u"                                ";

// ASCII number text to the writer.
template <class Sink>
Longint WriteAscii(Sink& writer, const char* text, size_t length) {
  WideChar wide[40];
  for (size_t i = 0; i < length; ++i) wide[i] = WideChar(text[i]);
  return WritePiece(writer, {wide, length});
}

Longint WriteAscii(TJsonWriterStringStage& writer, const char* text, size_t length) {
  WideChar* out = writer.Reserve(length);
  for (size_t i = 0; i < length; ++i) out[i] = WideChar(text[i]);
  writer.Commit(out + length);
  return static_cast<Longint>(length);
}

Longint WriteAscii(TJsonUtf8WriterStage& writer, const char* text, size_t length) {
  char* out = writer.Reserve(length);
  std::memcpy(out, text, length);
  writer.Commit(out + length);
  return static_cast<Longint>(length);
}

// A line break and `level` blanks.
template <class Sink>
Longint WriteNewLine(Sink& writer, Longint level) {
  Longint r = WritePiece(writer, kLineBreak);
  for (Longint left = level; r >= 0 && left > 0; left -= static_cast<Longint>(kBlanks.size()))
    r = WritePiece(writer,
                   kBlanks.substr(0, static_cast<size_t>(std::min<Longint>(left, Longint(kBlanks.size())))));
  return r;
}

// The sinks written to in place have their own (JsonText.h).
template <class Sink>
Longint WriteQuoted(Sink& writer, std::u16string_view text, TJsonEscape mode) {
  Longint r = WritePiece(writer, u"\"");
  if (r >= 0) r = WriteEscaped(writer, text, mode);
  if (r >= 0) r = WritePiece(writer, u"\"");
  return r;
}

// TJsonObject is the one implementation of IJsonObject: the walks over a value's items reach them as
// such, without a call through the interface per item.
TJsonObject* Impl(IJsonObject* value) { return static_cast<TJsonObject*>(value); }

bool IsMethod(IJsonObject* value) { return value && Impl(value)->KindCode() == jkMethod; }

// Asks memory for what lies from `from` up to `to` (when `to` follows it closely), else for `from`'s first
// lines: a parse lays out a container's values after it, in the order of its text.
void PrefetchSpan(const void* from, const void* to) {
  constexpr std::uintptr_t kLine = 64;
  constexpr std::uintptr_t kMostLines = 64;
  const auto a = reinterpret_cast<std::uintptr_t>(from);
  auto b = reinterpret_cast<std::uintptr_t>(to);
  if (b <= a || b - a > kLine * kMostLines) b = a + 4 * kLine;
  for (std::uintptr_t p = a & ~(kLine - 1); p < b; p += kLine)
    __builtin_prefetch(reinterpret_cast<const void*>(p));
}

}  // namespace

template <class Sink>
Longint TJsonObject::WriteItem(Sink& writer, IJsonObject* value, bool indent, bool escape, Longint level) {
  if (!value) return WritePiece(writer, kNull);
  // The sinks written to directly go on down without the interface's call and the sink's dispatch.
  if constexpr (std::is_same_v<Sink, TJsonWriter>) {
    return value->WriteTo(writer, indent, escape, level);
  } else {
    TJsonObject* v = Impl(value);
    if (v->busy_) return WritePiece(writer, kNull);
    TJsonBusyScope busy(*v);
    return v->WriteBodyTo(writer, indent, escape, level);
  }
}

Longint TJsonObject::WriteTo(TJsonWriter& writer, bool indent, bool escape, Longint level) {
  // A value met again inside itself is written as null.
  if (busy_) return writer.WriteText(kNull);
  TJsonBusyScope busy(*this);
  return WriteBody(writer, indent, escape, level);
}

Longint TJsonObject::WriteBody(TJsonWriter& writer, bool indent, bool escape, Longint level) {
  // The string sinks take the text a block at a time from a stage of their own.
  auto staged = [&](auto& stage) {
    return JsonNoThrow(Longint(-1), [&] {
      const Longint r = WriteBodyTo(stage, indent, escape, level);
      stage.Flush();
      return r;
    });
  };
  switch (writer.Direct()) {
    case TJsonWriter::TDirect::String: {
      TJsonWriterStringStage stage(static_cast<TJsonWriterString&>(writer));
      return staged(stage);
    }
    case TJsonWriter::TDirect::Utf8String: {
      TJsonUtf8WriterStage stage(static_cast<TJsonUtf8WriterString&>(writer));
      return staged(stage);
    }
    case TJsonWriter::TDirect::Counter:
      return WriteBodyTo(static_cast<TJsonWriterFake&>(writer), indent, escape, level);
    case TJsonWriter::TDirect::None:
      break;
  }
  return WriteBodyTo(writer, indent, escape, level);
}

// About what a small object's member takes (its entry, value and the value's own memory): how far past
// an object value its members are asked for.
constexpr size_t kBytesPerMember = 128;

void TJsonObject::PrefetchMemberStep(int step, const TJsonAvlEntry* entry) {
  const TJsonObject* v = Impl(entry->Value.Get());
  switch (step) {
    case 0:
      __builtin_prefetch(v);
      break;
    case 1:
      __builtin_prefetch(entry->Name.begin());
      if (v && (v->kind_ == jkObject || v->kind_ == jkArray || v->kind_ == jkString))
        __builtin_prefetch(v->payload_.text);
      break;
    default:
      // A parse lays out an object's members after it, values before their entries: asked for whole,
      // the walk over its entries waits for none of them.
      if (v && v->kind_ == jkObject)
        PrefetchSpan(v, reinterpret_cast<const char*>(v) + kBytesPerMember * v->payload_.table->Count());
      break;
  }
}

template <class Sink>
Longint TJsonObject::WriteMembersTo(Sink& writer, bool indent, bool escape, Longint level) {
  const TJsonEscape mode = escape              ? TJsonEscape::Full
                           : writer.SevenBit() ? TJsonEscape::SevenBit
                                               : TJsonEscape::Minimal;
  Longint r = 0;
  bool first = true;
  auto member = [&](const TJsonAvlEntry* e) {
    if (IsMethod(e->Value.Get())) return r;
    if (!first && (r = WritePiece(writer, u",")) < 0) return r;
    first = false;
    if (indent && (r = WriteNewLine(writer, level)) < 0) return r;
    if ((r = WriteQuoted(writer, e->Name, mode)) < 0) return r;
    // Each piece of a length known here, so that its copy is a store or two rather than a call.
    if ((r = indent ? WritePiece(writer, u": ") : WritePiece(writer, u":")) < 0) return r;
    return r = WriteItem(writer, e->Value.Get(), indent, escape, level);
  };
  // A small object's entries lie together, after it: asked for whole, the walk in order over its tree waits
  // for none of them in turn.
  constexpr size_t kWindow = 16;
  if (payload_.table->Count() <= kWindow) {
    PrefetchSpan(this, reinterpret_cast<const char*>(this) + kBytesPerMember * payload_.table->Count());
    for (TJsonAvlIterator it(payload_.table); TJsonAvlEntry* e = it.Current(); it.Advance())
      if (member(e) < 0) return r;
    return r;
  }
  // A large object's entries lie all over its document (their order is the names' hashes, not the
  // text's), and writing them one after another waited for each entry, value and table in turn. So the
  // entries come in order from a level-wise read of the tree, and memory is asked, a window of entries
  // at a time and a step further for each window ahead, for what the writing will read of them.
  std::vector<TJsonAvlEntry*> entries;
  payload_.table->EntriesInOrder(entries);
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(entries.size());
  constexpr std::ptrdiff_t kSteps = 3, kWide = kWindow;
  for (std::ptrdiff_t start = -kSteps * kWide; start < n; start += kWide) {
    for (std::ptrdiff_t step = 0; step < kSteps; ++step) {
      const std::ptrdiff_t from = start + kWide * (kSteps - step);
      for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(from, 0); i < std::min(n, from + kWide); ++i)
        PrefetchMemberStep(int(step), entries[size_t(i)]);
    }
    for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(start, 0); i < std::min(n, start + kWide); ++i)
      if (member(entries[size_t(i)]) < 0) return r;
  }
  return r;
}

// Made for any sink, and for the sinks written to directly without a call per piece of text.
template <class Sink>
Longint TJsonObject::WriteBodyTo(Sink& writer, bool indent, bool escape, Longint level) {
  const TJsonEscape mode = escape              ? TJsonEscape::Full
                           : writer.SevenBit() ? TJsonEscape::SevenBit
                                               : TJsonEscape::Minimal;
  char number[40];
  switch (kind_) {
    case jkNull:
      return WritePiece(writer, kNull);
    case jkBoolean:
      return payload_.boolean ? WritePiece(writer, u"true") : WritePiece(writer, u"false");
    case jkDouble:
      return WriteAscii(writer, number, DoubleToChars(payload_.real, number));
    case jkCurrency:
      return WriteAscii(writer, number, CurrencyToChars(payload_.integer, number));
    case jkInteger:
      return WriteAscii(writer, number,
                        size_t(std::to_chars(number, number + 24, payload_.integer).ptr - number));
    case jkString:
      return WriteQuoted(writer, Text(), mode);
    case jkMethod:
      return 0;
    case jkObject: {
      if (payload_.table->Count() == 0) return WritePiece(writer, u"{}");
      Longint r = WritePiece(writer, u"{");
      if (r >= 0) r = WriteMembersTo(writer, indent, escape, indent ? level + 1 : level);
      if (r < 0) return r;
      if (indent && (r = WriteNewLine(writer, level)) < 0) return r;
      return WritePiece(writer, u"}");
    }
    case jkArray: {
      const TJsonArray& items = *payload_.array;
      const auto n = static_cast<size_t>(items.Length());
      if (n == 0) return WritePiece(writer, u"[]");
      Longint r = WritePiece(writer, u"[");
      if (indent && r >= 0) r = WriteNewLine(writer, level + 1);
      bool first = true;
      for (size_t i = 0; i < n; ++i) {
        IJsonObject* item = items.Item(i);
        if (i + 1 < n) PrefetchSpan(items.Item(i + 1), i + 2 < n ? items.Item(i + 2) : nullptr);
        if (r < 0) return r;
        if (IsMethod(item)) continue;
        if (!first && (r = WritePiece(writer, u",")) < 0) return r;
        first = false;
        r = WriteItem(writer, item, indent, escape, indent ? level + 1 : level);
      }
      if (r < 0) return r;
      return WritePiece(writer, u"]");
    }
  }
  return 0;
}

WideString TJsonObject::ToJsonText(bool indent, bool escape) {
  return JsonNoThrow(WideString(), [&] {
    // One walk into a growing string: counting the text first to size its storage walks the value twice,
    // which costs more than the string's doublings.
    TJsonWriterString writer;
    if (WriteTo(writer, indent, escape, 0) < 0) return WideString();
    return std::move(writer.Text());
  });
}

Int64 TJsonObject::WriteToStream(TStream* stream, bool indent, bool escape) {
  if (!stream) return 0;
  return JsonNoThrow(Int64(0), [&]() -> Int64 {
    // Escaped text is pure ASCII, so one byte per unit loses nothing; otherwise UTF-16.
    TJsonAnsiWriterStream ansi(stream);
    TJsonUnicodeWriterStream unicode(stream);
    TJsonWriterStream& writer = escape ? static_cast<TJsonWriterStream&>(ansi) : unicode;
    if (WriteTo(writer, indent, escape, 0) < 0) {
      writer.ResetOutput();
      return 0;
    }
    return stream->Size();
  });
}

Int64 TJsonObject::WriteToFile(const WideString& fileName, bool indent, bool escape) {
  return JsonNoThrow(Int64(0), [&] {
    TFileStream file(fileName, fmCreate);
    return WriteToStream(&file, indent, escape);
  });
}

Int64 TJsonObject::WriteToSocket(const TJsonSendFunc& send, bool indent, bool escape) {
  if (!send) return 0;
  return JsonNoThrow(Int64(0), [&]() -> Int64 {
    TJsonWriterSock writer(send);
    return WriteTo(writer, indent, escape, 0) < 0 ? 0 : writer.Size();
  });
}

Int64 TJsonObject::MeasureText(bool indent, bool escape) {
  return JsonNoThrow(Int64(0), [&]() -> Int64 {
    TJsonWriterFake writer;
    return WriteTo(writer, indent, escape, 0) < 0 ? 0 : writer.Size();
  });
}

}  // namespace tk
