// TNetHeaderCoder, the converters between a charset's bytes and 8-bit texts for encoded header words, and
// the registry that picks one by charset name.
#pragma once

#include <string_view>
#include <vector>

#include "net/core/Bytes.h"
#include "toolkit/base/Types.h"

namespace tk {

// A coder is stateless: each class has one constant object that stands for the class, and the registry
// holds those. Charset names compare with ASCII case folding.
class TNetHeaderCoder {
 public:
  virtual ~TNetHeaderCoder() = default;
  // The raw bytes of a word in `charset` as a text in the ANSI code page; empty when it cannot.
  virtual AnsiString DecodeHeaderBytes(std::string_view charset, const TNetBytes& bytes) const { return {}; }
  // A text in the ANSI code page as bytes in `charset`; empty when it cannot.
  virtual TNetBytes EncodeHeaderText(std::string_view charset, std::string_view text) const { return {}; }
  virtual bool HandlesCharset(std::string_view charset) const { return false; }
};
using TNetHeaderCoderClass = const TNetHeaderCoder*;
using TNetHeaderCoderList = std::vector<TNetHeaderCoderClass>;

// The registry, made on first use with the plain, ISO-2022-JP, UTF and system coders in that order.
const TNetHeaderCoderList& HeaderCoderRegistry();
// Appends a coder not yet registered; nil is ignored.
void AddHeaderCoder(TNetHeaderCoderClass coder);
void RemoveHeaderCoder(TNetHeaderCoderClass coder);
// The first registered coder that handles `charset`, or nil.
TNetHeaderCoderClass FindHeaderCoder(std::string_view charset);

// Charsets of one byte per character that the ANSI code page can stand in for.
class TNetHeaderCoderPlain : public TNetHeaderCoder {
 public:
  static const TNetHeaderCoderPlain Class;
  AnsiString DecodeHeaderBytes(std::string_view charset, const TNetBytes& bytes) const override;
  TNetBytes EncodeHeaderText(std::string_view charset, std::string_view text) const override;
  bool HandlesCharset(std::string_view charset) const override;
};

// ISO-2022-JP words to and from Shift_JIS texts.
class TNetHeaderCoder2022JP : public TNetHeaderCoder {
 public:
  static const TNetHeaderCoder2022JP Class;
  AnsiString DecodeHeaderBytes(std::string_view charset, const TNetBytes& bytes) const override;
  TNetBytes EncodeHeaderText(std::string_view charset, std::string_view text) const override;
  bool HandlesCharset(std::string_view charset) const override;
};

// UTF-7 and UTF-8 through UTF-16 and the ANSI code page.
class TNetHeaderCoderUTF : public TNetHeaderCoder {
 public:
  static const TNetHeaderCoderUTF Class;
  AnsiString DecodeHeaderBytes(std::string_view charset, const TNetBytes& bytes) const override;
  TNetBytes EncodeHeaderText(std::string_view charset, std::string_view text) const override;
  bool HandlesCharset(std::string_view charset) const override;
};

// Any charset of the charset table whose code page the system has.
class TNetHeaderCoderSystem : public TNetHeaderCoder {
 public:
  static const TNetHeaderCoderSystem Class;
  // Failures give the empty result, never an exception.
  AnsiString DecodeHeaderBytes(std::string_view charset, const TNetBytes& bytes) const override;
  TNetBytes EncodeHeaderText(std::string_view charset, std::string_view text) const override;
  bool HandlesCharset(std::string_view charset) const override;
};

}  // namespace tk
