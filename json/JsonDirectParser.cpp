// Reading plain JSON text straight into values, and handing every other form to the state machine.
#include "json/JsonDirectParser.h"

#include <array>
#include <bit>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "json/JsonArray.h"
#include "json/JsonAvlTree.h"
#include "json/JsonGuard.h"
#include "json/JsonText.h"

namespace tk {

namespace {

// The first unit at or after `p` that ends a quoted text's plain run (the closing quote, a backslash or
// a zero unit), or `end`. Strings and names are most of a document's characters: eight units at a time
// where the vector unit is sure to be there (every x86-64 processor).
const WideChar* EndOfPlainQuoted(const WideChar* p, const WideChar* end) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi16(u'"'), backslash = _mm_set1_epi16(u'\\'), zero = _mm_setzero_si128();
  for (; end - p >= 8; p += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i found =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash)),
                     _mm_cmpeq_epi16(units, zero));
    if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(found)))
      return p + std::countr_zero(mask) / 2;
  }
#endif
  while (p < end && *p != u'"' && *p != u'\\' && *p != 0) ++p;
  return p;
}

}  // namespace

// An array or object being read, at the machine's depth of its index in the stack.
struct TJsonDirectParser::TOpen {
  IJsonObjectPtr Value;
  TJsonTableString* Table = nullptr;  // nil for an array
  size_t ItemsStart = 0;              // an array's first item among the tokenizer's pending items
  TJsonName Name;                     // an object's member whose value is being read
  Cardinal Hash = 0;
};

TJsonDirectParser::TJsonDirectParser(TJsonTokenizer& tokenizer, std::u16string_view text)
    : t_(tokenizer), begin_(text.data()), end_(text.data() + text.size()), p_(text.data()) {}

bool TJsonDirectParser::Run() {
  std::array<TOpen, kJsonMaxDepth> stack;
  int depth = -1;  // the innermost open array or object
  IJsonObjectPtr value;
  auto giveUp = [&] {
    t_.PendingItems.clear();
    return false;
  };
  for (;;) {
    // A value starts here.
    SkipBlanks();
    switch (Peek()) {
      case u'"':
        if (!ReadString(value)) return giveUp();
        break;
      case u'[':
      case u'{': {
        const bool array = *p_ == u'[';
        ++p_;
        SkipBlanks();
        const WideChar next = Peek();
        if (next == (array ? u']' : u'}')) {
          ++p_;
          value = MakeJsonValue(array ? jkArray : jkObject);
          break;
        }
        // A container whose items would go past the machine's deepest level is the machine's to refuse.
        if (depth + 2 >= kJsonMaxDepth) return giveUp();
        TOpen& open = stack[static_cast<size_t>(++depth)];
        open.Value = MakeJsonValue(array ? jkArray : jkObject);
        if (array) {
          open.Table = nullptr;
          open.ItemsStart = t_.PendingItems.size();
          continue;
        }
        open.Table = open.Value->ToObjectTable();
        if (next != u'"' || !ReadName(open)) return giveUp();
        continue;
      }
      case u't':
      case u'f':
      case u'n':
        if (!ReadWord(value)) return giveUp();
        break;
      case u'-':
      case u'0':
      case u'1':
      case u'2':
      case u'3':
      case u'4':
      case u'5':
      case u'6':
      case u'7':
      case u'8':
      case u'9':
        ReadNumber(value);
        break;
      default:
        return giveUp();
    }
    // A value is complete: it goes to the innermost open container, which may close with it.
    for (;;) {
      if (depth < 0) {
        SkipBlanks();
        if (Peek() == u'/') return giveUp();
        TJsonTokenerSrec& level = t_.Level();
        level.Current = std::move(value);
        level.State = jsFinish;
        level.Saved = jsFinish;
        t_.Offset = static_cast<size_t>(p_ - begin_);
        return true;
      }
      TOpen& open = stack[static_cast<size_t>(depth)];
      if (open.Table) {
        if (!open.Table->StoreMember(std::move(open.Name), open.Hash, std::move(value)))
          throw std::bad_alloc();
      } else {
        t_.PendingItems.push_back(std::move(value));
      }
      SkipBlanks();
      const WideChar c = Peek();
      if (c == u',') {
        ++p_;
        if (!open.Table) break;
        SkipBlanks();
        if (Peek() != u'"' || !ReadName(open)) return giveUp();
        break;
      }
      if (c != (open.Table ? u'}' : u']')) return giveUp();
      ++p_;
      if (!open.Table) {
        const auto first = t_.PendingItems.begin() + static_cast<std::ptrdiff_t>(open.ItemsStart);
        if (!open.Value->ToArray()->TakeItems({first, t_.PendingItems.end()})) throw std::bad_alloc();
        t_.PendingItems.erase(first, t_.PendingItems.end());
      }
      value = std::move(open.Value);
      --depth;
    }
  }
}

bool TJsonDirectParser::ReadQuoted(std::u16string_view& text) {
  ++p_;  // the opening quote
  const WideChar* const start = p_;
  p_ = EndOfPlainQuoted(p_, end_);
  if (p_ < end_ && *p_ == u'"') {
    text = {start, static_cast<size_t>(p_ - start)};
    ++p_;
    return true;
  }
  // Escapes: the text is made in the token buffer, as the machine makes it.
  TJsonWriterString& token = t_.Token;
  token.ResetOutput();
  token.Append({start, static_cast<size_t>(p_ - start)});
  for (;;) {
    if (p_ >= end_ || *p_ == 0) return false;
    if (*p_ == u'"') break;
    if (*p_ != u'\\') {
      const WideChar* const run = p_;
      p_ = EndOfPlainQuoted(p_, end_);
      token.Append({run, static_cast<size_t>(p_ - run)});
      continue;
    }
    // A zero unit after the backslash is the end of the text to the machine, inside the quotes.
    if (++p_ >= end_ || *p_ == 0) return false;
    const WideChar c = *p_++;
    if (c != u'u' && c != u'x') {
      token.Append(JsonEscapedUnit(c));
      continue;
    }
    const int digits = c == u'u' ? 4 : 2;
    if (end_ - p_ < digits) return false;
    int unit = 0;
    for (int i = 0; i < digits; ++i) {
      const int d = JsonHexDigit(*p_++);
      if (d < 0) return false;
      unit = unit << 4 | d;
    }
    token.Append(static_cast<WideChar>(unit));
  }
  ++p_;
  text = token.Text();
  return true;
}

bool TJsonDirectParser::ReadString(IJsonObjectPtr& value) {
  std::u16string_view text;
  if (!ReadQuoted(text)) return false;
  // Short strings are the ones documents repeat (states, kinds, units, settings): equal ones share their
  // text, as member names do. A value's text is never changed in place, so sharing it changes nothing.
  constexpr size_t kSharedUnits = 24;
  value = text.size() <= kSharedUnits ? MakeJsonSharedText(t_.Texts.Text(text, TJsonAvlEntry::HashName(text)))
                                      : MakeJsonText(text);
  return true;
}

bool TJsonDirectParser::ReadName(TOpen& open) {
  std::u16string_view name;
  if (!ReadQuoted(name)) return false;
  SkipBlanks();
  if (Peek() != u':') return false;
  ++p_;
  open.Hash = TJsonAvlEntry::HashName(name);
  open.Name = t_.Names.Name(name, open.Hash);
  return true;
}

bool TJsonDirectParser::ReadWord(IJsonObjectPtr& value) {
  const std::u16string_view word = *p_ == u't' ? u"true" : *p_ == u'f' ? u"false" : u"null";
  if (static_cast<size_t>(end_ - p_) < word.size() || std::u16string_view(p_, word.size()) != word)
    return false;
  p_ += word.size();
  if (ContinuesJsonWord(Peek())) return false;
  value = word[0] == u'n' ? MakeJsonValue(jkNull) : JsonRequired(TJsonObject::NewBoolean(word[0] == u't'));
  return true;
}

void TJsonDirectParser::ReadNumber(IJsonObjectPtr& value) {
  TJsonNumber n;
  if (const size_t taken = ReadPlainJsonNumber({p_, static_cast<size_t>(end_ - p_)}, n)) {
    p_ += taken;
  } else {
    // Any other token of number characters, read as the machine reads it.
    std::string& token = t_.Number;
    token.clear();
    bool floating = false;
    for (; p_ < end_ && IsJsonNumberChar(*p_); ++p_) {
      if (*p_ == u'.' || *p_ == u'E' || *p_ == u'e') floating = true;
      token.push_back(static_cast<char>(*p_));
    }
    n = ReadJsonNumber(token, floating);
  }
  value = JsonRequired(n.Kind == jkInteger    ? TJsonObject::NewInteger(n.Integer)
                       : n.Kind == jkCurrency ? TJsonObject::NewCurrency(n.Integer)
                                              : TJsonObject::NewDouble(n.Real));
}

}  // namespace tk
