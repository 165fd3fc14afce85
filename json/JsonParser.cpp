// Parsing: TJsonObject::ParseText (plain JSON read directly, the rest by the machine) and ParseBuffer,
// ParseJson, and the states of the machine that read JSON text (the lenient forms, comments, escapes,
// number tokens, arrays and objects).
#include <algorithm>
#include <new>

#include "json/JsonArray.h"
#include "json/JsonAvlTree.h"
#include "json/JsonDirectParser.h"
#include "json/JsonGuard.h"
#include "json/JsonMachine.h"
#include "json/JsonPool.h"
#include "json/JsonText.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// The length of text from which a parse makes a document of its own blocks: its values take at least
// a few blocks.
constexpr size_t kWholeDocumentUnits = 16 * 1024;

constexpr bool IsDigit(WideChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

TJsonMachine::TJsonMachine(TJsonTokenizer& tokenizer, std::u16string_view text, Longint length, bool strict,
                           IJsonObject* context, Byte options, const IJsonObjectPtr& put, JsonKind kind)
    : t_(tokenizer),
      text_(text.data()),
      size_(text.size()),
      limit_(length < 0 ? SIZE_MAX : static_cast<size_t>(length)),
      end_(std::min(size_, limit_)),
      strict_(strict),
      context_(context),
      options_(options),
      put_(put),
      kind_(kind) {}

void TJsonMachine::Run() {
  // The states skip through runs of characters at once; the position counters follow in one pass at the
  // end over what was processed.
  const size_t start = t_.Offset;
  // The values read lie together in the pool, and are carved without a lock.
  TJsonArena arena;
  ScopeGuard count([&] {
    const size_t end = std::min(t_.Offset, size_);
    if (end > start) t_.CountPosition({text_ + start, end - start});
  });
  for (;;) {
    if (t_.Offset == limit_) {
      const TJsonTokenerSrec& l = Level();
      t_.Error = t_.Depth != 0 || l.State != jsSkipBlanks || l.Saved != jsFinish ? jeIncomplete : jeNone;
      return;
    }
    const WideChar c = t_.Offset < size_ ? text_[t_.Offset] : 0;
    switch (Step(c)) {
      case TAction::HandOn:
        continue;
      case TAction::Stop:
        return;
      case TAction::Consume:
        if (c == 0) {
          // The end of the text: fine only when the outermost value is complete.
          const TJsonTokenerSrec& l = Level();
          if (t_.Depth != 0 || (l.State != jsFinish && l.Saved != jsFinish)) t_.Error = jeUnexpectedEnd;
          return;
        }
        ++t_.Offset;
        break;
    }
  }
}

bool TJsonMachine::Push() {
  if (t_.Depth + 1 >= kJsonMaxDepth) {
    t_.Error = jeTooDeep;
    return false;
  }
  t_.ClearLevel(++t_.Depth);
  return true;
}

TJsonMachine::TAction TJsonMachine::Complete(IJsonObjectPtr value) {
  TJsonTokenerSrec& l = Level();
  l.Current = std::move(value);
  l.State = jsSkipBlanks;
  l.Saved = jsFinish;
  return TAction::HandOn;
}

TJsonMachine::TAction TJsonMachine::FinishLevel() {
  if (t_.Depth == 0) return TAction::Stop;
  t_.Last = std::move(Level().Current);
  t_.ClearLevel(t_.Depth--);
  return TAction::HandOn;
}

TJsonMachine::TAction TJsonMachine::Step(WideChar c) {
  TJsonTokenerSrec& l = Level();
  switch (l.State) {
    case jsSkipBlanks:
      return SkipBlanks(c);
    case jsValueStart:
      return ValueStart(c);
    case jsFinish:
      return FinishLevel();
    case jsNullWord:
      return Word(c, u"null");
    case jsBooleanWord:
      return Word(c, (t_.Token.Position() ? t_.Token.Text()[0] : c) == u't' ? u"true" : u"false");
    case jsCommentStart:
      if (c == u'*')
        l.State = jsBlockComment;
      else if (c == u'/')
        l.State = jsLineComment;
      else
        return Fail(jeBadComment);
      return TAction::Consume;
    case jsBlockComment:
      if (c == u'*') l.State = jsBlockCommentStar;
      return TAction::Consume;
    case jsBlockCommentStar:
      // Any other character, another "*" too, goes back into the comment: "**/" does not end it.
      l.State = c == u'/' ? jsSkipBlanks : jsBlockComment;
      return TAction::Consume;
    case jsLineComment:
      if (c == u'\n') l.State = jsSkipBlanks;
      return TAction::Consume;
    case jsString:
    case jsQuotedName:
      return QuotedText(c);
    case jsEscape:
      return Escape(c);
    case jsUnicodeEscape:
      return HexEscape(c, 4);
    case jsHexEscape:
      return HexEscape(c, 2);
    case jsBareWord:
      return BareWord(c);
    case jsNumber:
      return Number(c);
    case jsArrayValue:
      if (c == u']') {
        CloseArray();
        l.Saved = jsFinish;
        l.State = jsSkipBlanks;
        return TAction::Consume;
      }
      l.State = jsArrayAdd;
      return Push() ? TAction::HandOn : TAction::Stop;
    case jsArrayAdd:
      t_.PendingItems.push_back(std::move(t_.Last));
      l.State = jsSkipBlanks;
      l.Saved = jsArraySeparator;
      return TAction::HandOn;
    case jsArraySeparator:
      if (c == u']') {
        CloseArray();
        l.Saved = jsFinish;
      } else if (c == u',')
        l.Saved = jsArrayValue;
      else
        return Fail(jeArraySeparator);
      l.State = jsSkipBlanks;
      return TAction::Consume;
    case jsMemberStart:
      return MemberStart(c);
    case jsBareName:
      return BareName(c);
    case jsNameEnd:
      if (c != u':') return Fail(jeColon);
      l.Saved = jsMemberValue;
      l.State = jsSkipBlanks;
      return TAction::Consume;
    case jsMemberValue:
      l.State = jsMemberAdd;
      return Push() ? TAction::HandOn : TAction::Stop;
    case jsMemberAdd: {
      const Cardinal hash = TJsonAvlEntry::HashName(l.Name);
      if (!l.Current->ToObjectTable()->StoreMember(t_.Names.Name(l.Name, hash), hash, std::move(t_.Last)))
        throw std::bad_alloc();
      l.Name.clear();
      l.State = jsSkipBlanks;
      l.Saved = jsObjectSeparator;
      return TAction::HandOn;
    }
    case jsObjectSeparator:
      if (c == u'}')
        l.Saved = jsFinish;
      else if (c == u',')
        l.Saved = jsMemberStart;
      else
        return Fail(jeObjectSeparator);
      l.State = jsSkipBlanks;
      return TAction::Consume;
    case jsPathName:
      return PathName(c);
    case jsPathIndex:
      return PathIndex(c);
    case jsPathIndexEnd:
      return PathIndexEnd(c);
    case jsPathMethod:
      return PathMethod(c);
    case jsPathParamAdd:
      return PathParamAdd(c);
    case jsPathParamSeparator:
      return PathParamSeparator(c);
  }
  return Fail(jeUnexpectedEnd);
}

void TJsonMachine::CloseArray() {
  std::vector<IJsonObjectPtr>& pending = t_.PendingItems;
  const auto first = pending.begin() + static_cast<std::ptrdiff_t>(Level().ItemsStart);
  if (!Level().Current->ToArray()->TakeItems({first, pending.end()})) throw std::bad_alloc();
  pending.erase(first, pending.end());
}

TJsonMachine::TAction TJsonMachine::SkipBlanks(WideChar c) {
  TJsonTokenerSrec& l = Level();
  if (IsJsonBlank(c)) {
    size_t p = t_.Offset + 1;
    while (p < end_ && IsJsonBlank(text_[p])) ++p;
    t_.Offset = p;
    return TAction::HandOn;
  }
  if (c == u'/') {
    l.State = jsCommentStart;
    return TAction::Consume;
  }
  l.State = l.Saved;
  return TAction::HandOn;
}

TJsonMachine::TAction TJsonMachine::ValueStart(WideChar c) {
  TJsonTokenerSrec& l = Level();
  const bool number = IsDigit(c) || c == u'-';
  if (context_ && t_.Depth == 0 && !(number && context_->KindCode() == jkArray)) {
    // A path: everything but an index into an array context starts a member name.
    t_.Token.ResetOutput();
    l.State = jsPathName;
    return TAction::HandOn;
  }
  if (number) {
    t_.Number.clear();
    t_.Floating = false;
    l.State = jsNumber;
    return TAction::HandOn;
  }
  switch (c) {
    case u'"':
    case u'\'':
      t_.Quote = c;
      t_.Token.ResetOutput();
      l.State = jsString;
      return TAction::Consume;
    case u't':
    case u'T':
    case u'f':
    case u'F':
      t_.Token.ResetOutput();
      l.State = jsBooleanWord;
      return TAction::HandOn;
    case u'n':
    case u'N':
      t_.Token.ResetOutput();
      l.State = jsNullWord;
      return TAction::HandOn;
    case u'[':
      l.Current = MakeJsonValue(jkArray);
      l.ItemsStart = t_.PendingItems.size();
      l.Saved = jsArrayValue;
      l.State = jsSkipBlanks;
      return TAction::Consume;
    case u'{':
      l.Current = MakeJsonValue(jkObject);
      l.Saved = jsMemberStart;
      l.State = jsSkipBlanks;
      return TAction::Consume;
    default:
      // Anything else ("+", "." and "(" too) starts a bare word, or a path name in a path.
      t_.Token.ResetOutput();
      l.State = context_ ? jsPathName : jsBareWord;
      return TAction::HandOn;
  }
}

TJsonMachine::TAction TJsonMachine::Word(WideChar c, std::u16string_view word) {
  const size_t n = t_.Token.Text().size();
  if (n == word.size()) {
    // The whole word: a following letter, "." or "_" (or any character from 0x100) makes it a longer
    // bare word; anything else ends the value.
    if (!ContinuesJsonWord(c))
      return Complete(word == u"null" ? MakeJsonValue(jkNull)
                                      : JsonRequired(TJsonObject::NewBoolean(word == u"true")));
  } else if (c == word[n]) {
    t_.Token.Append(c);
    return TAction::Consume;
  }
  Level().State = context_ ? jsPathName : jsBareWord;
  return TAction::HandOn;
}

TJsonMachine::TAction TJsonMachine::Number(WideChar c) {
  if (t_.Number.empty()) {
    // Most numbers are read straight from the text. One that reaches a length limit is left to the
    // token: what follows it there is not known.
    TJsonNumber n;
    const size_t taken = ReadPlainJsonNumber({text_ + t_.Offset, end_ - t_.Offset}, n);
    if (taken && (t_.Offset + taken < end_ || limit_ > size_)) {
      t_.Offset += taken;
      return CompleteNumber(n);
    }
  }
  if (IsJsonNumberChar(c)) {
    size_t p = t_.Offset;
    for (; p < end_ && IsJsonNumberChar(text_[p]); ++p) {
      const WideChar d = text_[p];
      if (d == u'.' || d == u'E' || d == u'e') t_.Floating = true;
      t_.Number.push_back(static_cast<char>(d));
    }
    t_.Offset = p;
    return TAction::HandOn;
  }
  return CompleteNumber(ReadJsonNumber(t_.Number, t_.Floating));
}

TJsonMachine::TAction TJsonMachine::CompleteNumber(const TJsonNumber& n) {
  IJsonObjectPtr value = JsonRequired(n.Kind == jkInteger    ? TJsonObject::NewInteger(n.Integer)
                                      : n.Kind == jkCurrency ? TJsonObject::NewCurrency(n.Integer)
                                                             : TJsonObject::NewDouble(n.Real));
  if (context_ && t_.Depth == 0) return PathLeadingIndex(value);
  return Complete(std::move(value));
}

TJsonMachine::TAction TJsonMachine::QuotedText(WideChar c) {
  TJsonTokenerSrec& l = Level();
  if (c == t_.Quote) {
    if (l.State == jsString) {
      l.Current = MakeJsonText(t_.Token.Text());
      l.Saved = jsFinish;
    } else {
      l.Name = t_.Token.Text();
      l.Saved = jsNameEnd;
    }
    l.State = jsSkipBlanks;
    return TAction::Consume;
  }
  if (c == u'\\') {
    l.Saved = l.State;
    l.State = jsEscape;
    return TAction::Consume;
  }
  if (c == 0) return TAction::Consume;  // the end of the text inside the quotes
  size_t p = t_.Offset;
  const WideChar quote = t_.Quote;
  while (p < end_ && text_[p] != quote && text_[p] != u'\\' && text_[p] != 0) ++p;
  t_.Token.Append({text_ + t_.Offset, p - t_.Offset});
  t_.Offset = p;
  return TAction::HandOn;
}

TJsonMachine::TAction TJsonMachine::Escape(WideChar c) {
  TJsonTokenerSrec& l = Level();
  if (c == u'u' || c == u'x') {
    t_.EscapeValue = 0;
    t_.Position = 0;
    l.State = c == u'u' ? jsUnicodeEscape : jsHexEscape;
    return TAction::Consume;
  }
  t_.Token.Append(JsonEscapedUnit(c));
  l.State = l.Saved;
  return TAction::Consume;
}

TJsonMachine::TAction TJsonMachine::HexEscape(WideChar c, int digits) {
  const int d = JsonHexDigit(c);
  if (d < 0) return Fail(jeBadEscape);
  t_.EscapeValue = static_cast<WideChar>(t_.EscapeValue | d << 4 * (digits - 1 - t_.Position));
  if (++t_.Position == digits) {
    // Surrogates are taken one unit at a time, paired or not.
    t_.Token.Append(t_.EscapeValue);
    Level().State = Level().Saved;
  }
  return TAction::Consume;
}

TJsonMachine::TAction TJsonMachine::BareWord(WideChar c) {
  TJsonTokenerSrec& l = Level();
  if (c == u'\\') {
    l.Saved = jsBareWord;
    l.State = jsEscape;
    return TAction::Consume;
  }
  // Inside an array or object the word ends at the separator or the closing bracket; at the outermost
  // level only the end of the text ends it.
  WideChar close = 0;
  if (t_.Depth > 0) {
    const TJsonState parent = t_.Stack[static_cast<size_t>(t_.Depth - 1)].State;
    close = parent == jsArrayAdd ? u']' : parent == jsMemberAdd ? u'}' : 0;
  }
  auto ends = [close](WideChar ch) { return ch == 0 || (close && (ch == u',' || ch == close)); };
  if (ends(c)) return CompleteWord();
  size_t p = t_.Offset;
  while (p < end_ && text_[p] != u'\\' && !ends(text_[p])) ++p;
  t_.Token.Append({text_ + t_.Offset, p - t_.Offset});
  t_.Offset = p;
  return TAction::HandOn;
}

TJsonMachine::TAction TJsonMachine::CompleteWord() {
  if (strict_) return Fail(jeBadEscape);
  WideString& word = t_.Token.Text();
  // Trailing blanks and line breaks do not belong to the word; tabs do.
  while (!word.empty() && (word.back() == u' ' || word.back() == u'\r' || word.back() == u'\n'))
    word.pop_back();
  return Complete(MakeJsonText(word));
}

TJsonMachine::TAction TJsonMachine::MemberStart(WideChar c) {
  TJsonTokenerSrec& l = Level();
  if (c == u'}') {
    l.Saved = jsFinish;
    l.State = jsSkipBlanks;
    return TAction::Consume;
  }
  if (c == u'"' || c == u'\'') {
    t_.Quote = c;
    t_.Token.ResetOutput();
    l.State = jsQuotedName;
    return TAction::Consume;
  }
  if (c < 0x100 && (strict_ || IsJsonDelimiter(c))) return Fail(jeMemberName);
  t_.Token.ResetOutput();
  l.State = jsBareName;
  return TAction::HandOn;
}

TJsonMachine::TAction TJsonMachine::BareName(WideChar c) {
  TJsonTokenerSrec& l = Level();
  if (c == u':' || c == 0) {
    // The name keeps its blanks, trailing ones included.
    l.Name = t_.Token.Text();
    l.State = jsNameEnd;
    return TAction::HandOn;
  }
  if (c == u'\\') {
    l.Saved = jsBareName;
    l.State = jsEscape;
    return TAction::Consume;
  }
  size_t p = t_.Offset;
  while (p < end_ && text_[p] != u':' && text_[p] != u'\\' && text_[p] != 0) ++p;
  t_.Token.Append({text_ + t_.Offset, p - t_.Offset});
  t_.Offset = p;
  return TAction::HandOn;
}

void TJsonObject::ParseBuffer(TJsonTokenizer& tokenizer, std::u16string_view text, Longint length,
                              bool strict, IJsonObject* context, Byte options, const IJsonObjectPtr& put,
                              JsonKind kind) {
  TJsonMachine(tokenizer, text, length, strict, context, options, put, kind).Run();
}

IJsonObjectPtr TJsonObject::ParseText(std::u16string_view text, bool strict, IJsonObject* context,
                                      Byte options, const IJsonObjectPtr& put, bool partial, JsonKind kind) {
  return JsonNoThrow(IJsonObjectPtr(), [&]() -> IJsonObjectPtr {
    TJsonTokenizer tokenizer;
    tokenizer.RequireEnd = !partial;
    // The same arena for a text the direct parse leaves to the machine. A large document takes blocks of
    // its own, to be freed whole; a small one shares them with other values, as it would waste most of
    // a block.
    TJsonArena arena(/*document=*/!context && text.size() >= kWholeDocumentUnits);
    if (context || !TJsonDirectParser(tokenizer, text).Run())
      ParseBuffer(tokenizer, text, -1, strict, context, options, put, kind);
    if (tokenizer.Error != jeNone) return nullptr;
    if (!partial && tokenizer.Offset < text.size() && text[tokenizer.Offset] != 0) return nullptr;
    TJsonTokenerSrec& level = tokenizer.Level();
    if (context && (options & jpoCall) && level.Current && level.Current->ToMethod()) {
      IJsonObjectPtr result;
      level.Current->ToMethod()(level.Parent, put, result);
      return result;
    }
    // The tokenizer's references go before the seal: the root's is the one returned.
    IJsonObjectPtr root = std::move(level.Current);
    level.Parent = nullptr;
    arena.Seal(static_cast<TJsonObject*>(root.Get()));  // as the value's own members see it
    return root;
  });
}

IJsonObjectPtr ParseJson(std::u16string_view text) {
  return TJsonObject::ParseText(text, false, nullptr, 0, nullptr, true, jkNull);
}

}  // namespace tk
