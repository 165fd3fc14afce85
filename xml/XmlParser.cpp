// The XML parser: a reader over the internal text that takes tags and text in runs, with an explicit
// stack of open elements, so that no depth of input reaches the limits of the thread's stack.
#include "xml/XmlParser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Strings.h"
#include "xml/XmlCodecStream.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"
#include "xml/XmlNodePool.h"
#include "xml/XmlTags.h"
#include "xml/XmlText.h"

namespace tk {

const char* const SMissingElementName = "Missing element name";

namespace {

const char* const SMissingCloseTag = "Missing close tag in element %s";
const char* const SMissingDataAfterLt = "Missing data after \"<\" in element %s";
const char* const SMissingGtInCloseTag = "Missing \">\" in close tag of element %s";
const char* const SIncorrectCloseTag = "Incorrect close tag in element %s";
const char* const SInvalidElementName = "Invalid character in element name %s";
const char* const SInvalidAttributeName = "Invalid character in attribute name %s";
const char* const SNestedTooDeep = "Elements nested deeper than %d levels in element %s";
const char* const SNoRootElement = "No root element found in xml";
const char* const SMoreThanOneRoot = "More than one root element found in xml";
const char* const SMoreThanOneDeclaration = "More than one xml declaration found in xml";
const char* const SDeclarationNotFirst = "Xml declaration must be first element";
const char* const SMoreThanOneDoctype = "More than one doctype declaration found in root";
const char* const SDoctypeAfterRoot = "Doctype declaration found after root element";
const char* const SCDataInRoot = "No CDATA allowed in root";

// Narrows [begin, end) of `text` past its leading and trailing blanks.
void TrimRange(std::string_view text, size_t& begin, size_t& end) {
  while (begin < end && IsXmlBlank(text[begin])) ++begin;
  while (end > begin && IsXmlBlank(text[end - 1])) --end;
}

}  // namespace

// The parser's parts are in the library's namespace, as the parser itself is (the document's friend).

// The tokens of a tag's text: blank-separated, quoted parts kept whole, "=" and a quoted value joined to
// the name before them. A token is a run of pieces of the text (a joined token leaves out the blanks
// between its parts), so that the text of each is copied once, into the node that keeps it; the lists
// are kept by the parser, so that their storage serves every tag of a document.
class TXmlTagTokens {
 public:
  // Splits `text`, which must outlive the tokens' use.
  void Split(std::string_view text);
  size_t Count() const { return FTokens.size(); }
  AnsiString Token(size_t index) const;
  // The token itself where it is one piece of the text, else joined in `joined`.
  std::string_view TokenView(size_t index, AnsiString& joined) const;
  // The bytes of the tokens from `first` on.
  size_t Bytes(size_t first) const;
  // The tokens from `first` on, with `separator` between them.
  AnsiString Join(size_t first, std::string_view separator) const;

 private:
  struct TToken {
    size_t First, Count;  // FPieces[First] onwards
  };
  char FirstChar(const TToken& token) const { return FPieces[token.First].front(); }
  bool HasEquals(const TToken& token) const;
  // Joins each token that `joins` picks to the one before it, from the last on.
  template <class Pred>
  void JoinBackwards(Pred joins);

  std::vector<std::string_view> FPieces;
  std::vector<TToken> FTokens;
};

void TXmlTagTokens::Split(std::string_view text) {
  FPieces.clear();
  FTokens.clear();
  size_t begin = 0, end = text.size();
  TrimRange(text, begin, end);
  const auto add = [&](size_t from, size_t to) {
    FTokens.push_back({FPieces.size(), 1});
    FPieces.push_back(text.substr(from, to - from));
  };
  char quote = 0;
  size_t start = begin;
  for (size_t i = begin; i < end; ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (IsXmlQuote(c)) {
      quote = c;
    } else if (IsXmlBlank(c)) {
      if (i > start) add(start, i);
      start = i + 1;
    }
  }
  if (end > start) add(start, end);
  if (FTokens.size() < 2) return;
  JoinBackwards([&](size_t i) { return FirstChar(FTokens[i]) == '='; });
  JoinBackwards([&](size_t i) { return IsXmlQuote(FirstChar(FTokens[i])) && HasEquals(FTokens[i - 1]); });
}

template <class Pred>
void TXmlTagTokens::JoinBackwards(Pred joins) {
  for (size_t i = FTokens.size(); i-- > 1;) {
    if (joins(i)) {
      FTokens[i - 1].Count += FTokens[i].Count;
      FTokens.erase(FTokens.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

bool TXmlTagTokens::HasEquals(const TToken& token) const {
  for (size_t p = token.First; p < token.First + token.Count; ++p)
    if (FPieces[p].find('=') != std::string_view::npos) return true;
  return false;
}

AnsiString TXmlTagTokens::Token(size_t index) const {
  const TToken& token = FTokens[index];
  if (token.Count == 1) return AnsiString(FPieces[token.First]);
  AnsiString text;
  for (size_t p = token.First; p < token.First + token.Count; ++p) text += FPieces[p];
  return text;
}

std::string_view TXmlTagTokens::TokenView(size_t index, AnsiString& joined) const {
  const TToken& token = FTokens[index];
  if (token.Count == 1) return FPieces[token.First];
  joined = Token(index);
  return joined;
}

size_t TXmlTagTokens::Bytes(size_t first) const {
  size_t bytes = 0;
  for (size_t p = first < FTokens.size() ? FTokens[first].First : FPieces.size(); p < FPieces.size(); ++p)
    bytes += FPieces[p].size();
  return bytes;
}

AnsiString TXmlTagTokens::Join(size_t first, std::string_view separator) const {
  AnsiString text;
  for (size_t i = first; i < FTokens.size(); ++i) {
    if (i > first) text += separator;
    text += Token(i);
  }
  return text;
}

// The characters of the stream, with pushed-back ones read first. A codec stream and a memory stream are
// read through their own buffers; any other stream one byte per call. A NUL byte reads as the end of
// the input at that point (and is consumed), as the stream protocol reports it.
class TXmlSurplusReader {
 public:
  explicit TXmlSurplusReader(TStream* stream) : stream_(stream) {
    if (Is<TXmlCodecStream>(stream)) {
      codec_ = static_cast<TXmlCodecStream*>(stream);
    } else if (Is<TCustomMemoryStream>(stream)) {
      memory_ = static_cast<TCustomMemoryStream*>(stream);
    }
  }
  TXmlSurplusReader(const TXmlSurplusReader&) = delete;
  TXmlSurplusReader& operator=(const TXmlSurplusReader&) = delete;
  // Leaves the stream behind the last character read.
  ~TXmlSurplusReader() { Commit(); }

  // The codec read, or nil for a stream of internal text.
  TXmlCodecStream* Codec() const { return codec_; }

  bool ReadChar(char& c) {
    if (!surplus_.empty()) {
      c = surplus_.back();
      surplus_.pop_back();
      return c != 0;
    }
    if (cur_ == end_ && !Refill()) return false;
    c = *cur_++;
    return c != 0;
  }

  bool ReadNonBlank(char& c) {
    while (ReadChar(c)) {
      if (!IsXmlBlank(c)) return true;
    }
    return false;
  }

  // The next character without reading it; false at the end of the input.
  bool PeekChar(char& c) {
    if (!surplus_.empty()) {
      c = surplus_.back();
      return true;
    }
    if (cur_ == end_ && !Refill()) return false;
    c = *cur_;
    return true;
  }

  // Appends characters to `text` up to and including the next `stop` that stands outside quotes (quotes
  // count only with `quotes`; `quote` is the one open, 0 for none, and stays open across calls). False
  // at the end of the input. Runs of the window are appended whole: tags are most of a document.
  bool ReadThrough(char stop, bool quotes, char& quote, std::string& text) {
    char c;
    while (!surplus_.empty()) {
      if (!ReadChar(c)) return false;
      text += c;
      if (Step(c, stop, quotes, quote)) return true;
    }
    for (;;) {
      if (cur_ == end_ && !Refill()) return false;
      const char* p = cur_;
      while (p < end_) {
        if (quote) {
          // Quoted text is most of a tag's: its end, and a NUL before it, are looked for a block at a time.
          const auto* close = static_cast<const char*>(std::memchr(p, quote, static_cast<size_t>(end_ - p)));
          const char* limit = close ? close : end_;
          if (const auto* nul =
                  static_cast<const char*>(std::memchr(p, '\0', static_cast<size_t>(limit - p)))) {
            text.append(cur_, nul);
            cur_ = nul + 1;  // a NUL ends the input and is consumed, as ReadChar has it
            return false;
          }
          if (!close) {
            p = end_;
            break;
          }
          quote = 0;
          p = close + 1;
          continue;
        }
        if (*p == '\0') {
          text.append(cur_, p);
          cur_ = p + 1;
          return false;
        }
        if (Step(*p, stop, quotes, quote)) {
          text.append(cur_, p + 1);
          cur_ = p + 1;
          return true;
        }
        ++p;
      }
      text.append(cur_, p);
      cur_ = p;
    }
  }

  // `text` is read again before anything else, from its first character on.
  void PushBack(std::string_view text) { surplus_.append(text.rbegin(), text.rend()); }

  // What the window holds still to read, where nothing pushed back comes first (else nothing), so that
  // a tag that lies whole in it is read in place; Skip then reads `count` characters of it.
  std::string_view Window() const {
    return surplus_.empty() ? std::string_view(cur_, static_cast<size_t>(end_ - cur_)) : std::string_view();
  }
  void Skip(size_t count) { cur_ += count; }

  // Whether anything is left to read.
  bool HasMore() { return !surplus_.empty() || cur_ < end_ || Refill(); }

  // Appends characters up to (not including) the next "<" or NUL to `text`, telling whether a carriage
  // return was among them.
  void ScanText(std::string& text, bool& cr) {
    while (surplus_.empty()) {
      const char* p = end_;
      if (cur_ < end_) {
        // Three passes a block at a time beat one a character at a time: text runs are long.
        const auto count = static_cast<size_t>(end_ - cur_);
        if (const auto* lt = static_cast<const char*>(std::memchr(cur_, '<', count))) p = lt;
        if (const auto* nul =
                static_cast<const char*>(std::memchr(cur_, '\0', static_cast<size_t>(p - cur_))))
          p = nul;
        cr |= std::memchr(cur_, '\r', static_cast<size_t>(p - cur_)) != nullptr;
      }
      text.append(cur_, p);
      cur_ = p;
      if (p < end_ || !Refill()) return;
    }
  }

  // The stream's position behind the characters read.
  Int64 Position() {
    Commit();
    return stream_->Position();
  }
  Int64 Size() {
    Commit();
    return stream_->Size();
  }

  // Lets the stream know what has been read and forgets the window, after which the stream may change
  // how it decodes (the codec's encoding switch).
  void Resync() {
    Commit();
    cur_ = end_ = start_ = nullptr;
  }
  // Forgets the window and what was pushed back, without a word to the stream: it reads from elsewhere
  // next (a codec going back to where its UTF-8 trial started).
  void Drop() {
    surplus_.clear();
    cur_ = end_ = start_ = nullptr;
  }

 private:
  // Whether `c` is the stop, following the quotes on the way.
  static bool Step(char c, char stop, bool quotes, char& quote) {
    if (quote) {
      if (c == quote) quote = 0;
      return false;
    }
    if (quotes && IsXmlQuote(c)) {
      quote = c;
      return false;
    }
    return c == stop;
  }

  bool Refill() {
    Commit();
    if (codec_) {
      if (!codec_->LoadChars()) return false;
      const std::string_view chars = codec_->PendingChars();
      SetWindow(chars.data(), chars.size());
      return true;
    }
    if (memory_) {
      if (memoryRead_) return false;
      memoryRead_ = true;
      const Int64 pos = memory_->Position(), size = memory_->Size();
      if (pos >= size) return false;
      SetWindow(static_cast<const char*>(memory_->Memory()) + pos, static_cast<size_t>(size - pos));
      return true;
    }
    if (stream_->Read(&byte_, 1) != 1) return false;
    SetWindow(&byte_, 1);
    return true;
  }

  void SetWindow(const char* data, size_t count) {
    start_ = cur_ = data;
    end_ = data + count;
  }

  void Commit() {
    const auto used = static_cast<size_t>(cur_ - start_);
    start_ = cur_;
    if (used == 0) return;
    if (codec_) {
      codec_->ConsumeChars(used);
    } else if (memory_) {
      memory_->Seek(static_cast<Int64>(used), soCurrent);
    }
  }

  TStream* stream_;
  TXmlCodecStream* codec_ = nullptr;
  TCustomMemoryStream* memory_ = nullptr;
  bool memoryRead_ = false;
  char byte_ = 0;
  const char* start_ = nullptr;  // the window's part not yet reported to the stream begins here
  const char* cur_ = nullptr;
  const char* end_ = nullptr;
  std::string surplus_;  // pushed-back characters, the next one last
};

namespace {

// Whether the `n` bytes at `a` and at `b` are the same: names, mostly of a few bytes, compared in two
// overlapping words (the library's comparison was a call for each end tag, a twentieth of a load).
[[gnu::always_inline]] inline bool SameBytes(const char* a, const char* b, size_t n) {
  const auto same = [&](auto word) {
    decltype(word) x, y, u, v;
    std::memcpy(&x, a, sizeof word);
    std::memcpy(&y, b, sizeof word);
    std::memcpy(&u, a + n - sizeof word, sizeof word);
    std::memcpy(&v, b + n - sizeof word, sizeof word);
    return ((x ^ y) | (u ^ v)) == 0;
  };
  if (n >= 8) return n <= 16 ? same(std::uint64_t()) : std::memcmp(a, b, n) == 0;
  if (n >= 4) return same(std::uint32_t());
  if (n >= 2) return same(std::uint16_t());
  return n == 0 || *a == *b;
}

// The index in the `n` bytes at `p` of the first that is `a` or `b`, or n. Most texts and attribute
// values of a document are a few bytes, which a word of them at a time finds with no call (the C
// library's memchr, twice, a call each, was a twentieth of a load of small elements); a longer one
// goes on with memchr.
inline size_t FindEither(const char* p, size_t n, char a, char b) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  const auto zeros = [](std::uint64_t w) { return (w - kOnes) & ~w & kHighs; };
  const std::uint64_t wa = kOnes * static_cast<Byte>(a), wb = kOnes * static_cast<Byte>(b);
  size_t i = 0;
  for (; i + 8 <= n && i < 32; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, sizeof w);
    // The lowest byte that a mask marks is exact: a false mark only stands above a true one.
    if (const std::uint64_t m = zeros(w ^ wa) | zeros(w ^ wb)) return i + std::countr_zero(m) / 8;
  }
  if (i < 32) {
    for (; i < n; ++i)
      if (p[i] == a || p[i] == b) return i;
    return n;
  }
  const auto* at = static_cast<const char*>(std::memchr(p + i, a, n - i));
  const size_t end = at ? static_cast<size_t>(at - p) : n;
  const auto* other = static_cast<const char*>(std::memchr(p + i, b, end - i));
  return other ? static_cast<size_t>(other - p) : end;
}

// Whether `text` holds more than blanks and control characters: character data worth a node.
[[gnu::always_inline]] inline bool HasNonBlank(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<Byte>(c) > 32; });
}

// `text` without the line breaks and blanks that end it: the layout before an element's end tag.
std::string_view WithoutLayoutBreak(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.remove_suffix(1);
  return text;
}

// Whether `text` starts, after blanks, with the XML declaration's opening and a blank or its closing.
bool StartsWithDeclaration(std::string_view text) {
  while (!text.empty() && IsXmlBlank(text.front())) text.remove_prefix(1);
  const std::string_view opening = XmlTagOf(nkDeclaration).Opening;
  return text.size() > opening.size() && text.starts_with(opening) &&
         (IsXmlBlank(text[opening.size()]) || text[opening.size()] == '?');
}

}  // namespace

// Parses nodes with an explicit stack: one frame per open element or DOCTYPE internal subset.
class TXmlParser {
 public:
  // The nodes of the parse come from a pool of its own, which they keep alive.
  TXmlParser(TXmlDocument* document, TStream* stream)
      : doc_(document),
        FWatched(document && (document->OnNodeCreated || document->OnNodeParsed ||
                              document->OnStreamProgress || document->OnCharacterLoss)),
        src_(stream),
        FPool(TXmlNodePool::Create()) {}
  TXmlParser(const TXmlParser&) = delete;
  TXmlParser& operator=(const TXmlParser&) = delete;
  ~TXmlParser() { FPool.Get()->ReturnSpareReferences(); }

  void ParseDocument();
  void ParseNode(TXmlNode* node);
  // The document's top-level nodes are complete: they go with the parse's pool (XmlNodePool.h).
  void SealIntoDocument();

 private:
  struct TFrame {
    TXmlNode* Node = nullptr;
    bool Doctype = false;
    bool HasChildren = false;  // an element child has been read
    bool HasCR = false;        // a carriage return stood in the text since the last child
    // The element's children are gathered in FChildren from FirstChild on, to become its child list, of
    // their number exactly, when it closes.
    bool Gathers = false;
    // The text before the first child went to the element's value as it was read, where it would have
    // gone at the end by way of a text node (only while the children are gathered: a listener may look at
    // the tree as it grows).
    bool TextInValue = false;
    size_t FirstChild = 0;
    std::string Text;
  };
  // The open nodes, innermost last. A closed frame stays for the next node at its depth, which reuses
  // its text's room: most elements are small, and a document has many.
  class TFrameStack {
   public:
    size_t size() const { return depth_; }
    TFrame& back() { return frames_[depth_ - 1]; }
    TFrame& push() {
      if (depth_ == frames_.size()) Grow();
      TFrame& frame = frames_[depth_++];
      frame.Node = nullptr;
      frame.Doctype = frame.HasChildren = frame.HasCR = frame.Gathers = frame.TextInValue = false;
      // A large text (an embedded file, say) is not kept for the rest of the parse.
      if (frame.Text.capacity() > kKeptTextRoom) std::string().swap(frame.Text);
      frame.Text.clear();
      return frame;
    }
    void pop_back() { --depth_; }

   private:
    // Kept out of push, which every element takes and nearly always finds room: the growth's call made
    // each push save and restore registers it did not use.
    [[gnu::noinline]] void Grow() { frames_.emplace_back(); }

    static constexpr size_t kKeptTextRoom = 4096;
    std::vector<TFrame> frames_;
    size_t depth_ = 0;
  };

  // Only a listener stops a parse, and none can come during one that starts without: a parse that has
  // none asks the document nothing for each node.
  bool Aborted() const { return FWatched && doc_->AbortParsing; }

  // Parses a node whose "<" has been read; returns when the node and its subtree are complete.
  void ParseTag(TXmlNode* node);
  // Reads the tag that begins with the "<" already read. Returns true when the node has content still
  // to read (a frame has been pushed for it); otherwise the node is complete. Called under ParseTag's
  // clean-up, which ends the nodes still open on a failure.
  bool BeginNode(TXmlNode* node);
  // `gathers`: the element's children are gathered (TFrame::Gathers), as they may be for an element this
  // parse made in its pool when the parse has no listeners (who may look at the tree as it grows).
  // Inline, with the plain start tag's reading: every element takes both, and their calls kept in memory
  // what the loop of elements keeps in registers (a tenth of a load of small elements).
  [[gnu::always_inline]] inline bool BeginElement(TXmlNode* node, bool gathers = false);
  void Run(size_t base);
  // Reads the content of the open elements until those above `base` have closed or a DOCTYPE's subset
  // opens: one loop for every element, where a return to Run for each cost a call and its set-up.
  void ParseElements(size_t base);
  void ParseDoctypeSubset();
  void PushFrame(TXmlNode* node, bool doctype);
  void CompleteElement();
  // Tells the document's listeners of a node complete: inline, as every element ends with it and a parse
  // without listeners (most) asks nothing.
  void FinishNode(TXmlNode* node) {
    if (FWatched) FinishWatchedNode(node);
  }
  void FinishWatchedNode(TXmlNode* node);
  // Tells the document's listeners of a node made.
  void NodeCreated(TXmlNode* node) {
    if (FWatched && doc_->OnNodeCreated) doc_->DoNodeCreated(node);
  }
  void FlushCharData(TFrame& frame);
  bool TakeTextInPlace(TFrame& frame);
  bool SkipLayout(TFrame& frame);

  TXmlNodeKind MatchTagOpening();
  bool ReadToClosing(std::string_view closing, bool quotes, std::string& text);
  bool ReadToCharQuoted(char stop, std::string& text);
  bool ReadDoctypeHead(TXmlNode* node);
  void SkipPast(char stop);
  void ParseTagText(TXmlNode* node, std::string_view text);
  // Reads a start tag of the common form, a name and name="value" attributes (either quote) with
  // blanks between them, in place from the reader's window; false, having read nothing, for any other
  // form or a tag that does not lie whole in the window, which ParseTagText reads the same way.
  [[gnu::always_inline]] inline bool ReadPlainStartTag(TXmlNode* node, bool& empty);
  // Raises for a name that holds a control character, and in strict mode for one that is no XML name
  // (IsXmlName): such a name is written back as no reader reads it. An empty name is the business of
  // the errors of a missing or wrong name.
  void CheckName(std::string_view name, const char* message) const;
  void CheckElementName(std::string_view name) const { CheckName(name, SInvalidElementName); }
  // An attribute's name is its entry up to the "=", or the whole entry that has none.
  void CheckAttributeName(std::string_view entry) const {
    CheckName(entry.substr(0, entry.find('=')), SInvalidAttributeName);
  }
  // Whether the internal text read is UTF-8 (else the ANSI code page), as names beyond ASCII are checked.
  bool ReadsUtf8() const;
  // Names a node of this parse; nodes in the pool share one string per name.
  void NameNode(TXmlNode* node, std::string_view name);
  // Checks and names an element of this parse whose name starts `window`, which holds eight bytes or
  // more: a name met before is found among the known names.
  // Inline: every element read in place takes it, and its call saved and restored registers each time.
  [[gnu::always_inline]] inline void NameElement(TXmlNode* node, std::string_view name,
                                                 std::string_view window);
  struct TKnownName;
  // NameElement's path for a name not among the known ones, which then goes into `known`, the slot its
  // `word` picks: kept apart, so that the path of a name met before saves no registers for its calls.
  [[gnu::noinline]] void NameNewElement(TXmlNode* node, std::string_view name, TKnownName& known,
                                        std::uint64_t word);
  // Sets the value of a node of this parse: in the pool where the node is there.
  void PutValue(TXmlNode* node, std::string_view text);
  // Moves the value of `from` to `to`, copying it where `to` does not keep the pool it lies in alive.
  void MoveValue(TXmlNode* from, TXmlNode* to);
  // A new node of `kind` in the pool, appended to `parent`'s children.
  TXmlNode* AddNode(TXmlNode* parent, TXmlNodeKind kind = nkElement);
  // The same for the element of `frame`, whose children may be gathered until it closes.
  TXmlNode* AddChild(TFrame& frame, TXmlNodeKind kind = nkElement);
  // Makes the children gathered for `frame` its element's child list.
  void PlaceChildren(TFrame& frame);
  // The pool for the lists and attributes of `node`: only a node that keeps the pool alive, one made
  // by this parse, takes memory from it; the node parsed into and the top-level container use the heap.
  TXmlNodePool* PoolFor(const TXmlNode* node) const {
    return node->FPooled && node->Pool() == FPool.Get() ? FPool.Get() : nullptr;
  }

  TXmlDocument* doc_;
  const bool FWatched;  // the document has listeners, who may stop the parse (AbortParsing)
  TXmlSurplusReader src_;
  TFrameStack stack_;
  std::string scratch_;
  TXmlTagTokens tokens_;                        // the tokens of the tag being read
  std::vector<std::string_view> FPlainEntries;  // the attribute entries of a plain start tag
  // The children of the open elements that gather theirs (TFrame::Gathers), the innermost's last: a list
  // grown child by child in the pool took a tenth of a load of small elements, and kept room unused.
  std::vector<TXmlNode*> FChildren;
  // Element names met before, checked and shared: most elements carry one of a few names, which then cost
  // one comparison where a check, a hash and a search of the pool's names were a tenth of a load. Names
  // of up to eight bytes, as the word their bytes make (zero for none), each in the slot its word picks.
  struct TKnownName {
    std::uint64_t Word = 0;
    const AnsiString* Shared = nullptr;
  };
  std::array<TKnownName, 64> FKnownNames{};
  bool FKnownStrict = false;  // the check the known names passed: strict or not
  TXmlNodePoolRef FPool;
};

TXmlNode* TXmlParser::AddNode(TXmlNode* parent, TXmlNodeKind kind) {
  TXmlNode* node = TXmlNode::NewInPool(FPool.Get(), doc_);
  node->kind_ = kind;
  parent->AddParsedChild(node, PoolFor(parent));
  return node;
}

TXmlNode* TXmlParser::AddChild(TFrame& frame, TXmlNodeKind kind) {
  if (!frame.Gathers) return AddNode(frame.Node, kind);
  TXmlNode* node = TXmlNode::NewInPool(FPool.Get(), doc_);
  node->kind_ = kind;
  node->parent_ = frame.Node;
  FChildren.push_back(node);
  return node;
}

void TXmlParser::PlaceChildren(TFrame& frame) {
  if (!frame.Gathers) return;
  frame.Gathers = false;
  const size_t count = FChildren.size() - frame.FirstChild;
  if (count) frame.Node->children_.AssignParsed(FChildren.data() + frame.FirstChild, count, FPool.Get());
  FChildren.resize(frame.FirstChild);
}

void TXmlParser::NameNode(TXmlNode* node, std::string_view name) {
  TXmlNodePool* pool = PoolFor(node);
  const AnsiString* shared = pool && !name.empty() ? pool->ShareName(name) : nullptr;
  if (shared) {
    node->ShareName(shared);
  } else {
    node->PutName(name);
  }
}

void TXmlParser::NameElement(TXmlNode* node, std::string_view name, std::string_view window) {
  static_assert(std::endian::native == std::endian::little, "a name's first byte is its word's lowest");
  const bool strict = doc_ && doc_->StrictProlog;
  if (name.size() <= sizeof(std::uint64_t) && PoolFor(node)) {
    std::uint64_t word;
    std::memcpy(&word, window.data(), sizeof word);
    if (name.size() < sizeof word) word &= (std::uint64_t(1) << (8 * name.size())) - 1;
    TKnownName& known = FKnownNames[(word * 0x9E3779B97F4A7C15ull) >> 58];
    if (known.Word == word && FKnownStrict == strict) {
      node->ShareName(known.Shared);
      return;
    }
    NameNewElement(node, name, known, word);
    return;
  }
  CheckElementName(name);
  NameNode(node, name);
}

void TXmlParser::NameNewElement(TXmlNode* node, std::string_view name, TKnownName& known,
                                std::uint64_t word) {
  const bool strict = doc_ && doc_->StrictProlog;
  CheckElementName(name);
  NameNode(node, name);
  if (node->FOwnsName) return;  // the pool shares no more names
  if (FKnownStrict != strict) {
    FKnownNames.fill(TKnownName());
    FKnownStrict = strict;
  }
  known = {word, node->FName};
}

void TXmlParser::PutValue(TXmlNode* node, std::string_view text) {
  if (TXmlNodePool* pool = PoolFor(node)) {
    node->value_.AssignPooled(text, pool);
    if (node->value_.Owned()) node->NoteChange();  // too long for the pool
  } else {
    node->value_.Assign(text);
  }
}

void TXmlParser::MoveValue(TXmlNode* from, TXmlNode* to) {
  if (PoolFor(to)) {
    to->value_.MoveFrom(from->value_);
  } else {
    to->value_.Assign(from->value_.View());
    from->value_.clear();
  }
}

void TXmlParser::SealIntoDocument() {
  TXmlNodePool* pool = FPool.Get();
  pool->Seal();
  pool->AddRef();
  doc_->FParsedPool.Reset(pool);
}

void TXmlParser::FinishWatchedNode(TXmlNode* node) {
  if (doc_->AbortParsing) return;
  if (doc_->OnStreamProgress) doc_->DoProgress(src_.Position());
  if (doc_->OnNodeParsed) doc_->DoNodeParsed(node);
}

void TXmlParser::PushFrame(TXmlNode* node, bool doctype) {
  if (stack_.size() >= static_cast<size_t>(XmlMaxDepth))
    throw EFilerError(SNestedTooDeep, {XmlMaxDepth, node->Name()});
  TFrame& frame = stack_.push();
  frame.Node = node;
  frame.Doctype = doctype;
}

TXmlNodeKind TXmlParser::MatchTagOpening() {
  // Every opening but the element's "<" goes on with "!" or "?": an element is known without reading.
  char next;
  if (src_.PeekChar(next) && next != '!' && next != '?' && next != '\0') return nkElement;
  // The "<" is position 1 of every opening; each further character keeps the openings that have it at
  // its position.
  unsigned alive = (1u << std::size(XmlTags)) - 1;
  size_t result = XmlElementTag;
  std::string read = "<";
  for (size_t i = 2;; ++i) {
    char c;
    if (!src_.ReadChar(c)) break;
    read += c;
    bool any = false;
    for (size_t t = 0; t < std::size(XmlTags); ++t) {
      const std::string_view opening = XmlTags[t].Opening;
      if (!(alive & (1u << t)) || opening.size() < i) continue;
      if (opening[i - 1] == c) {
        any = true;
        if (opening.size() == i) result = t;
      } else {
        alive &= ~(1u << t);
      }
    }
    if (!any) break;
  }
  // "<?xml" and "<?xml-stylesheet" name processing-instruction targets: only the whole target is one of
  // them ("<?xml-foo?>" and "<?xmla?>" are other instructions).
  const TXmlNodeKind matched = XmlTags[result].Kind;
  const size_t after = XmlTags[result].Opening.size();
  if ((matched == nkDeclaration || matched == nkStylesheet) && read.size() > after &&
      !IsXmlBlank(read[after]) && read[after] != '?') {
    for (size_t t = 0; t < std::size(XmlTags); ++t)
      if (XmlTags[t].Kind == nkQuestion) result = t;
  }
  src_.PushBack(std::string_view(read).substr(XmlTags[result].Opening.size()));
  return XmlTags[result].Kind;
}

bool TXmlParser::ReadToClosing(std::string_view closing, bool quotes, std::string& text) {
  text.clear();
  if (closing.empty()) return false;
  char quote = 0;
  while (src_.ReadThrough(closing.back(), quotes, quote, text)) {
    if (text.ends_with(closing)) {
      text.resize(text.size() - closing.size());
      return true;
    }
  }
  text.clear();
  return false;
}

bool TXmlParser::ReadToCharQuoted(char stop, std::string& text) {
  text.clear();
  char quote = 0;
  if (src_.ReadThrough(stop, true, quote, text)) {
    text.pop_back();
    return true;
  }
  text.clear();
  return false;
}

void TXmlParser::SkipPast(char stop) {
  char c;
  while (src_.ReadChar(c) && c != stop) {
  }
}

void TXmlParser::ParseTagText(TXmlNode* node, std::string_view text) {
  tokens_.Split(text);
  size_t first = 0;
  AnsiString joined;
  if (node->kind_ == nkDeclaration) {
    NameNode(node, "xml");
  } else if (node->kind_ == nkStylesheet) {
    NameNode(node, "xml-stylesheet");
    PutValue(node, Trim(text));
  } else {
    if (tokens_.Count() == 0) throw EFilerError(SMissingElementName);
    const std::string_view name = tokens_.TokenView(0, joined);
    CheckElementName(name);
    NameNode(node, name);
    first = 1;
  }
  if (first == tokens_.Count()) return;
  if (!node->AttributeList())
    node->entries_.reserve(tokens_.Count() - first, tokens_.Bytes(first), PoolFor(node));
  for (size_t i = first; i < tokens_.Count(); ++i) {
    const std::string_view entry = tokens_.TokenView(i, joined);
    CheckAttributeName(entry);
    node->AppendAttribute(entry);
  }
}

void TXmlParser::CheckName(std::string_view name, const char* message) const {
  if (doc_ && doc_->StrictProlog && !name.empty()) {
    if (!IsXmlName(name, ReadsUtf8())) throw EFilerError(message, {AnsiString(name)});
    return;
  }
  for (const char c : name)
    if (IsXmlControl(c)) throw EFilerError(message, {AnsiString(name)});
}

bool TXmlParser::ReadsUtf8() const {
  if (const TXmlCodecStream* codec = src_.Codec()) return codec->DeliversUtf8();
  return doc_ && doc_->InternalUtf8;
}

namespace {

// What a byte is to a plain start tag: a name's end, or a form the general reader takes (a NUL ends the
// input, "=" and quotes join tokens, and a control character in a name fails there, as IsXmlControl
// has it, so that a name read in place needs no check of its own outside strict mode); looked up, one
// load a byte, where the tests were eight compares.
enum : Byte { kEndsName = 1, kSpecial = 2 };
struct TTagBytes {
  Byte Class[256] = {};
  constexpr TTagBytes() {
    for (unsigned b = 0; b < 0x20; ++b) Class[b] = kSpecial;
    Class[0x7F] = kSpecial;
    for (const char c : {'\t', '\n', '\r', ' ', '/', '>'}) Class[static_cast<Byte>(c)] = kEndsName;
    for (const char c : {'=', '"', '\''}) Class[static_cast<Byte>(c)] = kSpecial;
  }
  Byte operator[](char c) const { return Class[static_cast<Byte>(c)]; }
};
constexpr TTagBytes kTagBytes;
constexpr bool ControlsEndPlainNames() {
  for (unsigned b = 0; b < 256; ++b)
    if (IsXmlControl(static_cast<char>(b)) && kTagBytes.Class[b] != kSpecial) return false;
  return true;
}
static_assert(ControlsEndPlainNames(), "a name read in place is checked for control characters by the table");

}  // namespace

bool TXmlParser::ReadPlainStartTag(TXmlNode* node, bool& empty) {
  const std::string_view w = src_.Window();
  const size_t n = w.size();
  size_t i = 0;
  while (i < n && kTagBytes[w[i]] == 0) ++i;
  if (i < n && kTagBytes[w[i]] == kSpecial) return false;
  if (i == 0) return false;
  const std::string_view name = w.substr(0, i);
  FPlainEntries.clear();
  size_t bytes = 0;
  for (;;) {
    size_t j = i;
    while (j < n && IsXmlBlank(w[j])) ++j;
    if (j == n) return false;
    if (w[j] == '>') {
      i = j + 1;
      empty = false;
      break;
    }
    if (w[j] == '/') {
      if (j + 1 == n || w[j + 1] != '>') return false;
      i = j + 2;
      empty = true;
      break;
    }
    if (j == i) return false;  // no blank before the attribute
    size_t k = j;
    while (k < n && kTagBytes[w[k]] == 0) ++k;
    if (k == j || k + 1 >= n || w[k] != '=' || !IsXmlQuote(w[k + 1])) return false;
    // The name holds no control character (kTagBytes): only the strict check is left.
    if (doc_ && doc_->StrictProlog) CheckAttributeName(w.substr(j, k - j));
    const size_t close = k + 2 + FindEither(w.data() + k + 2, n - k - 2, w[k + 1], '\0');
    if (close == n || w[close] == '\0') return false;
    FPlainEntries.push_back(w.substr(j, close + 1 - j));
    bytes += close + 1 - j;
    i = close + 1;
  }
  if (n >= 8) {
    NameElement(node, name, w);
  } else {
    CheckElementName(name);
    NameNode(node, name);
  }
  if (!FPlainEntries.empty()) {
    // A node new to the parse whose document does not sort attributes takes them all at once.
    if (!node->listed_ && !node->AttributeList() && !(node->document_ && node->document_->SortedAttributes)) {
      node->entries_.assign(FPlainEntries.data(), FPlainEntries.size(), bytes, PoolFor(node));
      node->listed_ = true;
      if (node->entries_.OnHeap()) node->NoteChange();
    } else {
      if (!node->AttributeList()) node->entries_.reserve(FPlainEntries.size(), bytes, PoolFor(node));
      for (std::string_view entry : FPlainEntries) node->AppendAttribute(entry);
    }
  }
  src_.Skip(i);
  return true;
}

// DOCTYPE: the name and the external identifier up to ">" or "["; true when an internal subset follows.
bool TXmlParser::ReadDoctypeHead(TXmlNode* node) {
  std::string& text = scratch_;
  text.clear();
  char c;
  bool subset = false;
  for (;;) {
    if (!src_.ReadChar(c)) return false;
    if (c == '>' || c == XmlSubsetOpening) {
      subset = c == XmlSubsetOpening;
      break;
    }
    text += c;
  }
  tokens_.Split(text);
  if (tokens_.Count() > 0) {
    AnsiString joined;
    NameNode(node, tokens_.TokenView(0, joined));
    std::string value = tokens_.Join(1, " ");
    std::replace(value.begin(), value.end(), '\r', ' ');
    std::replace(value.begin(), value.end(), '\n', ' ');
    PutValue(node, Trim(value));
  }
  return subset;
}

// An element's start tag. Its frame opens before the tag is read, so that a failure in the tag ends the
// element with the other open nodes (ParseTag's clean-up): the path every element takes needs no guard.
bool TXmlParser::BeginElement(TXmlNode* node, bool gathers) {
  TFrame& frame = stack_.push();
  frame.Node = node;
  frame.Gathers = gathers;
  frame.FirstChild = FChildren.size();
  bool empty = false;
  if (!ReadPlainStartTag(node, empty)) {
    std::string& text = scratch_;
    ReadToClosing(XmlTagOf(nkElement).Closing, true, text);
    if (!text.empty() && text.back() == '/') {
      empty = true;
      text.pop_back();
    }
    ParseTagText(node, text);
  }
  NodeCreated(node);
  if (!empty && !Aborted()) {
    if (stack_.size() > static_cast<size_t>(XmlMaxDepth))
      throw EFilerError(SNestedTooDeep, {XmlMaxDepth, node->Name()});
    return true;
  }
  stack_.pop_back();
  FinishNode(node);
  return false;
}

bool TXmlParser::BeginNode(TXmlNode* node) {
  const TXmlNodeKind kind = MatchTagOpening();
  node->kind_ = kind;
  if (kind == nkElement) return BeginElement(node);
  // The node ends here, also when reading it fails, unless it opened a frame of its own.
  ScopeGuard finish([&] { FinishNode(node); });
  std::string& text = scratch_;
  switch (kind) {
    case nkComment:
    case nkCData:
    case nkExclamation:
    case nkQuestion:
      NameNode(node, kind == nkComment ? "Comment" : kind == nkCData ? "CData" : "Special");
      NodeCreated(node);
      if (!Aborted() && ReadToClosing(XmlTagOf(kind).Closing, false, text)) PutValue(node, text);
      break;
    case nkDoctype:
      NameNode(node, "DTD");
      NodeCreated(node);
      if (!Aborted() && ReadDoctypeHead(node)) {
        PushFrame(node, true);
        finish.Dismiss();
        return true;
      }
      break;
    case nkDtdElement:
    case nkDtdAttList:
    case nkDtdEntity:
    case nkDtdNotation: {
      ReadToCharQuoted('>', text);
      tokens_.Split(text);
      if (tokens_.Count() > 0) {
        AnsiString joined;
        NameNode(node, tokens_.TokenView(0, joined));
        PutValue(node, Trim(tokens_.Join(1, "\r\n")));
      }
      NodeCreated(node);
      break;
    }
    default:
      ReadToClosing(XmlTagOf(kind).Closing, true, text);
      ParseTagText(node, text);
      NodeCreated(node);
      break;
  }
  return false;
}

void TXmlParser::FlushCharData(TFrame& frame) {
  std::string& text = frame.Text;
  if (HasNonBlank(text)) PutValue(AddChild(frame, nkCharData), text);
  text.clear();
}

void TXmlParser::CompleteElement() {
  TFrame& frame = stack_.back();
  TXmlNode* node = frame.Node;
  PlaceChildren(frame);
  const bool layoutBreak = frame.HasChildren && frame.HasCR;
  if (node->children_.empty() && !frame.TextInValue) {
    // Text alone (most elements) becomes the value directly: the general path below comes to the same
    // through a text node.
    if (HasNonBlank(frame.Text)) PutValue(node, layoutBreak ? WithoutLayoutBreak(frame.Text) : frame.Text);
    stack_.pop_back();
    FinishNode(node);
    return;
  }
  if (!frame.Text.empty()) FlushCharData(frame);
  if (layoutBreak) {
    // A line break after the last child element is layout, not text.
    for (TXmlNode* child : node->children_)
      if (child->kind_ == nkCharData) child->value_.Truncate(WithoutLayoutBreak(child->value_.View()).size());
    if (frame.TextInValue) node->value_.Truncate(WithoutLayoutBreak(node->value_.View()).size());
  }
  // The first text, where a text node holds it, is the element's value.
  if (!frame.TextInValue && !node->children_.empty() && node->children_.front()->kind_ == nkCharData) {
    MoveValue(node->children_.front(), node);
    node->DeleteChild(0);
  }
  stack_.pop_back();
  FinishNode(node);
}

// Text that lies whole in the reader's window before a tag, where no text has come since the last tag,
// taken in place, where the general path copies it into the frame first: text beside child elements costs
// what a leaf's text costs. An element of text alone whose plain end tag follows ("<b>x</b>", most
// elements) completes here; text before a child or an end tag becomes what CompleteElement would make of
// it (the element's value when it comes first, else a text node). False, having read nothing, for
// anything else.
bool TXmlParser::TakeTextInPlace(TFrame& frame) {
  const std::string_view w = src_.Window();
  if (w.empty() || w[0] == '<') return false;
  // A NUL before the "<" ends the input.
  const size_t lt = FindEither(w.data(), w.size(), '<', '\0');
  if (lt + 1 >= w.size() || w[lt] != '<') return false;
  const std::string_view text = w.substr(0, lt);
  TXmlNode* node = frame.Node;
  const char next = w[lt + 1];
  if (next == '/' && !frame.HasChildren) {
    const AnsiString& name = node->Name();
    const std::string_view end = w.substr(lt);
    if (end.size() < name.size() + 3 || end[name.size() + 2] != '>' ||
        !SameBytes(end.data() + 2, name.data(), name.size()))
      return false;
    if (HasNonBlank(text)) PutValue(node, text);
    src_.Skip(lt + name.size() + 3);
    stack_.pop_back();
    FinishNode(node);
    return true;
  }
  // The tag's own reading passes blanks after the "<" and meets a NUL there.
  if (next == '\0' || IsXmlBlank(next)) return false;
  // Only the text after the last child tells of a line break of layout: a child after it starts anew.
  if (next == '/') frame.HasCR |= text.find('\r') != std::string_view::npos;
  if (HasNonBlank(text)) {
    if (!frame.HasChildren && frame.Gathers) {
      PutValue(node, text);
      frame.TextInValue = true;
    } else {
      PutValue(AddChild(frame, nkCharData), text);
    }
  }
  src_.Skip(lt);
  return true;
}

// Blanks alone up to the next tag, where no text has come since the last one: the line break and
// indentation between the elements of a laid-out document, which make no text (HasNonBlank) and were
// most of what such a document gathered into the frame's text only to drop it. Passed over in place from
// the reader's window; false, having read nothing, for anything else.
bool TXmlParser::SkipLayout(TFrame& frame) {
  const std::string_view w = src_.Window();
  size_t i = 0;
  while (i < w.size() && static_cast<Byte>(w[i]) <= ' ' && w[i] != '\0') ++i;
  if (i == 0 || i == w.size() || w[i] != '<') return false;
  frame.HasCR |= w.substr(0, i).find('\r') != std::string_view::npos;
  src_.Skip(i);
  return true;
}

void TXmlParser::ParseElements(size_t base) {
  while (stack_.size() > base && !stack_.back().Doctype) {
    if (Aborted()) {
      CompleteElement();
      continue;
    }
    TFrame& frame = stack_.back();
    // Where a tag comes next (most turns of the loop) neither is asked; layout is told from text at the
    // first byte.
    if (const std::string_view w = src_.Window(); frame.Text.empty() && !w.empty() && w[0] != '<') {
      if (static_cast<Byte>(w[0]) <= ' ' && SkipLayout(frame)) continue;
      if (TakeTextInPlace(frame)) continue;
    }
    char c;
    if (!src_.ReadChar(c)) throw EFilerError(SMissingCloseTag, {frame.Node->Name()});
    if (c != '<') {
      frame.Text += c;
      frame.HasCR |= c == '\r';
      src_.ScanText(frame.Text, frame.HasCR);
      continue;
    }
    // The character after "<" stays in the stream for the tag to read; only blanks before it go.
    if (!src_.PeekChar(c) || c == '\0' || IsXmlBlank(c)) {
      if (!src_.ReadNonBlank(c)) throw EFilerError(SMissingDataAfterLt, {frame.Node->Name()});
      src_.PushBack(std::string_view(&c, 1));
    }
    if (c == '/') {
      src_.ReadChar(c);
      // Most end tags hold the name alone, right before the ">".
      const std::string_view window = src_.Window();
      const AnsiString& name = frame.Node->Name();
      if (window.size() > name.size() && window[name.size()] == '>' &&
          SameBytes(window.data(), name.data(), name.size())) {
        src_.Skip(name.size() + 1);
        CompleteElement();
        continue;
      }
      std::string& text = scratch_;
      if (!ReadToCharQuoted('>', text)) throw EFilerError(SMissingGtInCloseTag, {frame.Node->Name()});
      // Most end tags hold the name alone, needing no trimmed copy.
      const bool plain = !text.empty() && static_cast<Byte>(text.front()) > ' ' &&
                         static_cast<Byte>(text.back()) > ' ' && text == frame.Node->Name();
      // Blanks alone may stand around the name: any other byte makes it another name.
      size_t begin = 0, end = text.size();
      TrimRange(text, begin, end);
      if (!plain) {
        const AnsiString endName = text.substr(begin, end - begin);
        // Checked byte by byte first: the code page's comparison may pass over a byte no name holds.
        CheckElementName(endName);
        if (!XmlSameName(endName, frame.Node->Name()))
          throw EFilerError(SIncorrectCloseTag, {frame.Node->Name()});
      }
      CompleteElement();
      continue;
    }
    if (!frame.Text.empty()) FlushCharData(frame);
    frame.HasChildren = true;
    frame.HasCR = false;
    TXmlNode* parent = frame.Node;
    TXmlNode* child = AddChild(frame);
    const bool gathered = frame.Gathers;
    // Most tags are elements, known by the character after "<" looked at above.
    if (c == '!' || c == '?' ? BeginNode(child) : BeginElement(child, !FWatched)) continue;
    if (child->IsBlank() || (doc_ && doc_->SkipComments && child->kind_ == nkComment)) {
      if (gathered) {
        // The last gathered, as the child's own children went to its list when it closed.
        FChildren.pop_back();
        delete child;
      } else {
        parent->RemoveChild(child);
      }
    }
  }
}

void TXmlParser::ParseDoctypeSubset() {
  for (;;) {
    TXmlNode* node = stack_.back().Node;
    char c;
    if (Aborted() || !src_.ReadNonBlank(c)) {
      stack_.pop_back();
      FinishNode(node);
      return;
    }
    if (c == XmlSubsetClosing) {
      SkipPast('>');
      stack_.pop_back();
      FinishNode(node);
      return;
    }
    // Declarations, comments and processing instructions become children. Text between them
    // (parameter-entity references, which are not interpreted) is kept as it stands, as character data
    // that is written back the same way.
    if (c != '<') {
      std::string& text = scratch_;
      text.assign(1, c);
      while (src_.ReadChar(c) && c != '<' && c != XmlSubsetClosing) text += c;
      if (c == '<' || c == XmlSubsetClosing) src_.PushBack(std::string_view(&c, 1));
      PutValue(AddNode(node, nkCharData), Trim(text));
      continue;
    }
    TXmlNode* child = AddNode(node);
    if (BeginNode(child)) return;
  }
}

void TXmlParser::Run(size_t base) {
  while (stack_.size() > base) {
    if (stack_.back().Doctype) {
      ParseDoctypeSubset();
    } else {
      ParseElements(base);
    }
  }
}

void TXmlParser::ParseTag(TXmlNode* node) {
  const size_t base = stack_.size();
  // On a failure every node still open ends here; its listeners hear of it, the innermost first.
  ScopeGuard finishOpen([&] {
    while (stack_.size() > base) {
      TXmlNode* open = stack_.back().Node;
      try {
        PlaceChildren(stack_.back());
      } catch (...) {
        // No room for the list: the children read go, rather than leave the clean-up by an exception.
        for (size_t i = stack_.back().FirstChild; i < FChildren.size(); ++i) delete FChildren[i];
        FChildren.resize(stack_.back().FirstChild);
      }
      stack_.pop_back();
      FinishNode(open);
    }
  });
  if (BeginNode(node)) Run(base);
  finishOpen.Dismiss();
}

void TXmlParser::ParseNode(TXmlNode* node) {
  if (node->IsAborted()) return;
  node->Clear();
  // The nodes read come from this parse's pool, not from that of the tree they join.
  node->NoteChange();
  char c;
  if (!src_.ReadNonBlank(c) || c != '<') return;
  ParseTag(node);
}

void TXmlParser::ParseDocument() {
  TXmlDocument* doc = doc_;
  TXmlNode* top = doc->TopNodes();
  doc->AbortParsing = false;
  top->Clear();
  doc->FParsedPool.Reset();
  doc->DoProgress(0);
  // 8-bit input without a byte order mark is decided by its declaration (ASCII in either reading) once
  // that is read. Only input that neither the mark nor a declared encoding decides is looked through: it
  // is UTF-8 when it is well-formed UTF-8 beyond ASCII, else it keeps the ANSI reading of old, so files
  // written in the ANSI code page without a declaration load as before.
  TXmlCodecStream* codec = doc->CodecStream();
  bool undecided = codec && src_.HasMore() && codec->Encoding() == tcAnsi && !codec->HasBom();
  // The top nodes before the codec went on trial, which a failed trial keeps.
  int trialNodes = -1;
  const auto decideByContent = [&] {
    src_.Resync();
    // Where both readings give the same bytes, the parse's own pass looks. Else the parse reads on as
    // UTF-8 on trial, and reads again as ANSI when the bytes are not UTF-8; a document that tells its
    // listeners of each node hears of each once, so for it the rest is read ahead instead.
    if (codec->KeepsBytesOf8BitInput()) {
      codec->WatchForUtf8();
    } else if (!doc->OnNodeCreated && !doc->OnNodeParsed && !doc->OnStreamProgress) {
      trialNodes = top->GetChildCount();
      codec->StartUtf8Trial();
    } else if (codec->RestIsUtf8()) {
      codec->SetEncoding(tcUtf8);
    }
  };
  if (undecided) {
    src_.Resync();
    if (!StartsWithDeclaration(codec->PendingChars())) {
      undecided = false;
      decideByContent();
    }
  }
  const auto parseTopNodes = [&] {
    while (src_.HasMore()) {
      // Text between top-level nodes is skipped.
      char c;
      if (!src_.ReadNonBlank(c) || c != '<') continue;
      TXmlNode* node = AddNode(top);
      ParseTag(node);
      if (doc->AbortParsing) return;
      if (node->kind_ == nkDeclaration) {
        // Only 8-bit input can be UTF-8 behind its declaration.
        const AnsiString encoding = node->GetAttributeValue("encoding");
        if (codec && codec->Encoding() == tcAnsi) {
          if (IsUtf8EncodingName(encoding)) {
            src_.Resync();
            codec->SetEncoding(tcUtf8);
          } else if (undecided && encoding.empty()) {
            decideByContent();
          }
        }
        undecided = false;
      }
      if (node->IsBlank()) top->RemoveChild(node);
    }
    if (trialNodes >= 0 && !codec->EndUtf8Trial()) throw EXmlUtf8TrialFailed();
  };
  try {
    parseTopNodes();
  } catch (const EXmlUtf8TrialFailed&) {
    // What was read on trial goes, and the parse goes on from where the trial started.
    while (top->GetChildCount() > trialNodes) top->DeleteChild(top->GetChildCount() - 1);
    src_.Drop();
    codec->RestartAsAnsi();
    trialNodes = -1;
    parseTopNodes();
  }
  SealIntoDocument();
  if (doc->AbortParsing) return;
  if (codec && codec->WatchedIsUtf8()) codec->SetEncoding(tcUtf8);
  if (doc->OnStreamProgress) doc->DoProgress(src_.Size());

  int elements = 0, cdata = 0, declarations = 0, doctypes = 0, lastElement = -1, lastDoctype = -1;
  for (int i = 0; i < top->GetChildCount(); ++i) {
    switch (top->GetChild(i)->Kind()) {
      case nkElement:
        ++elements;
        lastElement = i;
        break;
      case nkCData:
        ++cdata;
        break;
      case nkDeclaration:
        ++declarations;
        break;
      case nkDoctype:
        ++doctypes;
        lastDoctype = i;
        break;
      default:
        break;
    }
  }
  if (elements == 0) throw EFilerError(SNoRootElement);
  if (!doc->StrictProlog) return;
  if (elements > 1) throw EFilerError(SMoreThanOneRoot);
  if (declarations > 1) throw EFilerError(SMoreThanOneDeclaration);
  if (declarations == 1 && top->GetChild(0)->Kind() != nkDeclaration) throw EFilerError(SDeclarationNotFirst);
  if (doctypes > 1) throw EFilerError(SMoreThanOneDoctype);
  if (doctypes == 1 && lastElement < lastDoctype) throw EFilerError(SDoctypeAfterRoot);
  if (cdata > 0) throw EFilerError(SCDataInRoot);
}

void XmlParseDocument(TXmlDocument* document, TStream* stream) {
  TXmlParser(document, stream).ParseDocument();
}

void XmlParseNode(TXmlNode* node, TStream* stream) { TXmlParser(node->Document(), stream).ParseNode(node); }

}  // namespace tk
