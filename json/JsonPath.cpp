// Paths: the machine's path states and TJsonObject's operations on paths.
//
// A path is read from a context value, left to right: member names separated by "."; "[" index "]"
// after a name, where the index is any value the parser reads (a name inside the brackets is itself a
// path from the context); "[]" for the last item when reading and a new item at the end when writing;
// a leading number when the context is an array; "(" parameters ")" after a method value. Names end at
// the delimiters of IsJsonDelimiter and have no escapes.
#include <algorithm>
#include <new>

#include "json/JsonArray.h"
#include "json/JsonAvlTree.h"
#include "json/JsonGuard.h"
#include "json/JsonMachine.h"

namespace tk {

namespace {

// An index into an array, or -1 when the value is not an integer of 0 or more. Indices past the
// array's limit become the limit, which every array operation rejects.
Longint ArrayIndex(const IJsonObjectPtr& index) {
  if (!index || index->KindCode() != jkInteger) return -1;
  const Int64 i = index->ToInteger();
  if (i < 0) return -1;
  return static_cast<Longint>(std::min<Int64>(i, kMaxJsonArrayLength));
}

}  // namespace

IJsonObjectPtr TJsonMachine::NewOfCallKind() const { return MakeJsonValue(kind_); }

bool TJsonMachine::PathEndAccepted() const {
  if (t_.Depth != 0 || !t_.RequireEnd) return true;
  // Only blanks may follow (a comment there is refused too: a path has no use for one).
  for (size_t p = t_.Offset; p < end_ && text_[p] != 0; ++p)
    if (!IsJsonBlank(text_[p])) return false;
  return true;
}

TJsonMachine::TAction TJsonMachine::PathName(WideChar c) {
  TJsonTokenerSrec& l = Level();
  if (c < 0x100 && IsJsonDelimiter(c)) return PathNameEnd(c);
  // After "]" or ")" the path goes on with a delimiter, not with a name.
  if (l.CloseError != jeNone) return Fail(l.CloseError);
  size_t p = t_.Offset;
  while (p < end_ && !(text_[p] < 0x100 && IsJsonDelimiter(text_[p]))) ++p;
  t_.Token.Append({text_ + t_.Offset, p - t_.Offset});
  t_.Offset = p;
  return TAction::HandOn;
}

TJsonMachine::TAction TJsonMachine::PathNameEnd(WideChar c) {
  TJsonTokenerSrec& l = Level();
  l.CloseError = jeNone;
  l.Parent = l.Current ? l.Current : IJsonObjectPtr(context_);
  switch (l.Parent->KindCode()) {
    case jkObject:
      return PathObjectStep(c);
    case jkArray:
      return PathArrayStep(c);
    case jkMethod:
      // A method value leads nowhere: reading ends with nil, anything else is an error.
      l.Current.Reset();
      if (c == u'(') return Fail(jePathMethod);
      if (c == u'[') return Fail(jePathArray);
      if (c == u'.') return Fail(jePathObject);
      return Writing() ? Fail(jePathMethod) : PathEnd();
    default:
      return Fail(jeUnexpectedEnd);  // a path cannot go on through a scalar
  }
}

TJsonMachine::TAction TJsonMachine::PathObjectStep(WideChar c) {
  TJsonTokenerSrec& l = Level();
  TJsonTableString* table = l.Parent->ToObjectTable();
  const WideString& name = t_.Token.Text();
  if (!name.empty()) l.Current = table->MemberValue(name);
  switch (c) {
    case u'(':
      return PathEnterCall();
    case u'.':
      return PathEnterObject();
    case u'[':
      return PathEnterIndex();
    default:
      break;
  }
  if (!PathEndAccepted()) return Fail(jeUnexpectedEnd);
  if (Modifying()) {
    bool stored = true;
    if (options_ & jpoPut)
      stored = table->StoreMember(name, put_);
    else if (options_ & jpoRemove)
      table->TakeMember(name);
    else if (!l.Current && (options_ & jpoCreate))
      stored = table->StoreMember(name, NewOfCallKind());
    if (!stored) throw std::bad_alloc();
  }
  l.Current = table->MemberValue(name);
  return PathEnd();
}

TJsonMachine::TAction TJsonMachine::PathArrayStep(WideChar c) {
  TJsonTokenerSrec& l = Level();
  TJsonArray* array = l.Parent->ToArray();
  const bool put = Modifying() && (options_ & jpoPut);
  const bool create = Modifying() && (options_ & jpoCreate);
  if (l.Aux) {
    const Longint at = ArrayIndex(l.Aux);
    l.Aux.Reset();
    if (at < 0) return Fail(jePathIndex);
    l.Current = array->ItemAt(at);
    switch (c) {
      case u'(':
        return PathEnterCall();
      case u'.':
        if (!l.Current) {
          if (!create) return Fail(jePathObject);
          IJsonObjectPtr item = MakeJsonValue(jkObject);
          if (!array->StoreItem(at, item)) return Fail(jePathIndex);
          l.Current = std::move(item);
        }
        return PathEnterObject();
      case u'[':
        if (!l.Current) {
          if (!create) return Fail(jePathArray);
          // A new array goes to the end of the outer one, not to the index.
          IJsonObjectPtr item = MakeJsonValue(jkArray);
          if (array->PushItem(item) < 0) return Fail(jePathArray);
          l.Current = std::move(item);
        }
        return PathEnterIndex();
      default:
        break;
    }
    if (!PathEndAccepted()) return Fail(jeUnexpectedEnd);
    if (put) {
      if (!array->StoreItem(at, put_)) return Fail(jePathIndex);
      l.Current = put_;
    } else if (Modifying() && (options_ & jpoRemove)) {
      l.Current = array->TakeItem(at);
    }
    return PathEnd();
  }
  // Without an index ("[]", or an array reached without brackets): the last item when reading, a new
  // one at the end when writing.
  const Longint last = array->Length() - 1;
  auto append = [&](JsonKind kind) {
    IJsonObjectPtr item = MakeJsonValue(kind);
    if (array->PushItem(item) < 0) throw std::bad_alloc();
    l.Current = std::move(item);
  };
  switch (c) {
    case u'(':
      l.Current = put ? nullptr : array->ItemAt(last);
      return PathEnterCall();
    case u'.':
      if (Writing())
        append(jkObject);
      else
        l.Current = array->ItemAt(last);
      return PathEnterObject();
    case u'[':
      if (Writing())
        append(jkArray);
      else
        l.Current = array->ItemAt(last);
      return PathEnterIndex();
    default:
      break;
  }
  if (!PathEndAccepted()) return Fail(jeUnexpectedEnd);
  if (put) {
    if (array->PushItem(put_) < 0) return Fail(jePathIndex);
    l.Current = put_;
  } else if (create) {
    append(kind_);
  } else {
    l.Current = t_.Token.Text().empty() ? array->ItemAt(last) : nullptr;
  }
  return PathEnd();
}

TJsonMachine::TAction TJsonMachine::PathEnterObject() {
  TJsonTokenerSrec& l = Level();
  if (!l.Current) {
    TJsonTableString* table = l.Parent->ToObjectTable();
    if (!table || !Modifying() || !(options_ & jpoCreate)) return Fail(jePathObject);
    l.Current = MakeJsonValue(jkObject);
    if (!table->StoreMember(t_.Token.Text(), l.Current)) throw std::bad_alloc();
  }
  if (l.Current->KindCode() != jkObject) return Fail(jePathObject);
  t_.Token.ResetOutput();
  l.State = jsPathName;
  return TAction::Consume;
}

TJsonMachine::TAction TJsonMachine::PathEnterIndex() {
  TJsonTokenerSrec& l = Level();
  if (!l.Current) {
    TJsonTableString* table = l.Parent->ToObjectTable();
    if (!table || !Modifying() || !(options_ & jpoCreate)) return Fail(jePathArray);
    l.Current = MakeJsonValue(jkArray);
    if (!table->StoreMember(t_.Token.Text(), l.Current)) throw std::bad_alloc();
  }
  if (l.Current->KindCode() != jkArray) return Fail(jePathArray);
  l.State = jsPathIndex;
  return TAction::Consume;
}

TJsonMachine::TAction TJsonMachine::PathEnterCall() {
  TJsonTokenerSrec& l = Level();
  if (!l.Current || !l.Current->ToMethod()) return Fail(jePathMethod);
  l.Aux.Reset();
  l.ParamCount = 0;
  l.State = jsPathMethod;
  return TAction::Consume;
}

TJsonMachine::TAction TJsonMachine::PathEnd() {
  TJsonTokenerSrec& l = Level();
  l.State = jsSkipBlanks;
  l.Saved = jsFinish;
  return TAction::HandOn;
}

TJsonMachine::TAction TJsonMachine::PathIndex(WideChar c) {
  TJsonTokenerSrec& l = Level();
  if (c == u']') {
    l.Aux.Reset();
    l.CloseError = jePathArray;
    t_.Token.ResetOutput();
    l.State = jsPathName;
    return TAction::Consume;
  }
  // The index is read one level deeper; nothing there changes the context.
  ++t_.ParamLevel;
  l.State = jsPathIndexEnd;
  return Push() ? TAction::HandOn : TAction::Stop;
}

TJsonMachine::TAction TJsonMachine::PathIndexEnd(WideChar c) {
  TJsonTokenerSrec& l = Level();
  --t_.ParamLevel;
  if (c != u']') return Fail(jePathArray);
  l.Aux = std::move(t_.Last);  // a nil index acts as "[]"
  l.CloseError = jePathArray;
  t_.Token.ResetOutput();
  l.State = jsPathName;
  return TAction::Consume;
}

TJsonMachine::TAction TJsonMachine::PathMethod(WideChar c) {
  TJsonTokenerSrec& l = Level();
  if (c == u')') {
    l.CloseError = jePathMethod;
    t_.Token.ResetOutput();
    l.State = jsPathName;
    return TAction::Consume;
  }
  ++t_.ParamLevel;
  l.State = jsPathParamAdd;
  return Push() ? TAction::HandOn : TAction::Stop;
}

TJsonMachine::TAction TJsonMachine::PathParamAdd(WideChar c) {
  TJsonTokenerSrec& l = Level();
  // One parameter is held by itself, several as an array.
  if (l.ParamCount == 0) {
    l.Aux = std::move(t_.Last);
  } else {
    if (l.ParamCount == 1) {
      IJsonObjectPtr list = MakeJsonValue(jkArray);
      if (list->ToArray()->PushItem(std::move(l.Aux)) < 0) throw std::bad_alloc();
      l.Aux = std::move(list);
    }
    if (l.Aux->ToArray()->PushItem(std::move(t_.Last)) < 0) throw std::bad_alloc();
  }
  ++l.ParamCount;
  l.State = jsPathParamSeparator;
  return TAction::HandOn;
}

TJsonMachine::TAction TJsonMachine::PathParamSeparator(WideChar c) {
  TJsonTokenerSrec& l = Level();
  if (c == u',') {
    l.State = jsPathParamAdd;
    ++t_.Offset;
    return Push() ? TAction::HandOn : TAction::Stop;
  }
  if (c != u')') return Fail(jePathMethod);
  --t_.ParamLevel;
  l.CloseError = jePathMethod;
  t_.Token.ResetOutput();
  l.State = jsPathName;
  return TAction::Consume;
}

TJsonMachine::TAction TJsonMachine::PathLeadingIndex(const IJsonObjectPtr& number) {
  TJsonTokenerSrec& l = Level();
  TJsonArray* array = context_->ToArray();
  l.Parent = IJsonObjectPtr(context_);
  // A negative or fractional index never reaches the array.
  const Longint at = ArrayIndex(number);
  if (at < 0) return Fail(jePathIndex);
  if (!PathEndAccepted()) return Fail(jeUnexpectedEnd);
  IJsonObjectPtr item;
  if (options_ & jpoPut) {
    if (!array->StoreItem(at, put_)) return Fail(jePathIndex);
    item = put_;
  } else if (options_ & jpoRemove) {
    item = array->TakeItem(at);
  } else {
    item = array->ItemAt(at);
  }
  return Complete(std::move(item));
}

// The operations of TJsonObject on paths.

IJsonObjectPtr TJsonObject::ValueAt(std::u16string_view path) {
  return ParseText(path, false, this, 0, nullptr, true, jkNull);
}

void TJsonObject::StoreAt(std::u16string_view path, const IJsonObjectPtr& value) {
  ParseText(path, true, this, jpoCreate | jpoPut, value, false, jkNull);
}

bool TJsonObject::BoolAt(std::u16string_view path) {
  IJsonObjectPtr v = ValueAt(path);
  return v && v->ToBoolean();
}

void TJsonObject::StoreBoolAt(std::u16string_view path, bool value) {
  if (IJsonObjectPtr v = NewBoolean(value)) StoreAt(path, v);
}

Int64 TJsonObject::IntAt(std::u16string_view path) {
  IJsonObjectPtr v = ValueAt(path);
  return v ? v->ToInteger() : 0;
}

void TJsonObject::StoreIntAt(std::u16string_view path, Int64 value) {
  if (IJsonObjectPtr v = NewInteger(value)) StoreAt(path, v);
}

double TJsonObject::DoubleAt(std::u16string_view path) {
  IJsonObjectPtr v = ValueAt(path);
  return v ? v->ToFloat() : 0;
}

void TJsonObject::StoreCurrencyAt(std::u16string_view path, Int64 scaled) {
  if (IJsonObjectPtr v = NewCurrency(scaled)) StoreAt(path, v);
}

Int64 TJsonObject::CurrencyAt(std::u16string_view path) {
  IJsonObjectPtr v = ValueAt(path);
  return v ? v->ToCurrency() : 0;
}

void TJsonObject::StoreDoubleAt(std::u16string_view path, double value) {
  if (IJsonObjectPtr v = NewDouble(value)) StoreAt(path, v);
}

WideString TJsonObject::TextAt(std::u16string_view path) {
  IJsonObjectPtr v = ValueAt(path);
  return v ? v->ToText() : WideString();
}

void TJsonObject::StoreTextAt(std::u16string_view path, const WideString& value) {
  JsonNoThrow([&] {
    if (IJsonObjectPtr v = NewText(value)) StoreAt(path, v);
  });
}

TJsonMethod TJsonObject::MethodAt(std::u16string_view path) {
  IJsonObjectPtr v = ValueAt(path);
  return v ? v->ToMethod() : nullptr;
}

void TJsonObject::StoreMethodAt(std::u16string_view path, TJsonMethod method) {
  if (IJsonObjectPtr v = NewMethod(method)) ParseText(path, false, this, jpoCreate | jpoPut, v, true, jkNull);
}

TJsonArray* TJsonObject::ArrayAt(std::u16string_view path) {
  IJsonObjectPtr v = ValueAt(path);
  return v ? v->ToArray() : nullptr;
}

IJsonObjectPtr TJsonObject::ValueOrNullAt(std::u16string_view path) {
  IJsonObjectPtr v = ValueAt(path);
  return v ? v : NewOfKind(jkNull);
}

void TJsonObject::StoreValueOrNullAt(std::u16string_view path, const IJsonObjectPtr& value) {
  IJsonObjectPtr v = value ? value : NewOfKind(jkNull);
  if (v) ParseText(path, false, this, jpoCreate | jpoPut, v, true, jkNull);
}

IJsonObjectPtr TJsonObject::EnsurePath(std::u16string_view path, JsonKind kind) {
  return ParseText(path, false, this, jpoCreate, nullptr, true, kind);
}

IJsonObjectPtr TJsonObject::RemoveAt(std::u16string_view path) {
  return ParseText(path, false, this, jpoRemove, nullptr, true, jkNull);
}

IJsonObjectPtr TJsonObject::CallAt(std::u16string_view path, const IJsonObjectPtr& param) {
  return ParseText(path, false, this, jpoCall, param, true, jkNull);
}

IJsonObjectPtr TJsonObject::CallAtWithText(std::u16string_view path, std::u16string_view param) {
  return CallAt(path, ParseJson(param));
}

WideString TJsonObject::FillTemplate(std::u16string_view tmpl, WideChar open, WideChar close) {
  return JsonNoThrow(WideString(), [&] {
    WideString result;
    size_t i = 0;
    while (i < tmpl.size()) {
      const size_t start = tmpl.find(open, i);
      if (start == std::u16string_view::npos) {
        result.append(tmpl.substr(i));
        break;
      }
      result.append(tmpl.substr(i, start - i));
      // An open character without a close one after it drops the rest of the template.
      const size_t stop = tmpl.find(close, start + 1);
      if (stop == std::u16string_view::npos) break;
      result.append(TextAt(tmpl.substr(start + 1, stop - start - 1)));
      i = stop + 1;
    }
    return result;
  });
}

}  // namespace tk
