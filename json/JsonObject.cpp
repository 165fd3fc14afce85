// TJsonObject: construction, reference-count hooks, the conversions between kinds, clearing and packing.
#include "json/JsonObject.h"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <new>
#include <unordered_map>

#include "json/JsonArray.h"
#include "json/JsonAvlTree.h"
#include "json/JsonEnumerator.h"
#include "json/JsonGuard.h"
#include "json/JsonText.h"
#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Math.h"
#include "toolkit/rtl/RefCounting.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

TK_IMPLEMENT_CLASS(TJsonObject, TObject)

namespace {

constexpr Int64 kCurrencyUnit = 10000;

// The scaled currency to the nearest integer, ties to even, in exact integer arithmetic.
Int64 CurrencyToInteger(Int64 scaled) {
  Int64 q = scaled / kCurrencyUnit;
  const Int64 r = scaled % kCurrencyUnit;  // has the sign of `scaled`
  const Int64 half = r < 0 ? -r : r;
  if (half > kCurrencyUnit / 2 || (half == kCurrencyUnit / 2 && q % 2 != 0)) q += r < 0 ? -1 : 1;
  return q;
}

// The double nearest to the currency: the division is exact enough while the payload is one, beyond
// 2^53 the decimal text is read, so that large values are not rounded twice.
double CurrencyToFloat(Int64 scaled) {
  constexpr Int64 kExact = Int64(1) << 53;
  if (scaled > -kExact && scaled < kExact) return static_cast<double>(scaled) / kCurrencyUnit;
  char text[24];
  double value = 0;
  InvariantFloatPrefix({text, CurrencyToChars(scaled, text)}, value);
  return value;
}

double TextToFloat(std::u16string_view text) { return InvariantStrToFloat(WideToAnsi(text), 0.0); }

// The user data of the values that have any, by value.
struct TUserDataTable {
  std::mutex Lock;
  std::unordered_map<const TJsonObject*, void*> Data;
};
// Never freed: values may be freed as the program ends, after the table's own destructor would run.
TUserDataTable& UserDataTable() {
  static TUserDataTable* table = new TUserDataTable;
  return *table;
}

}  // namespace

void* TJsonObject::UserData() {
  if (!hasUserData_) return nullptr;
  TUserDataTable& table = UserDataTable();
  std::lock_guard<std::mutex> lock(table.Lock);
  const auto found = table.Data.find(this);
  return found == table.Data.end() ? nullptr : found->second;
}

void TJsonObject::SetUserData(void* data) {
  if (!data && !hasUserData_) return;
  // The table refers to the value: its document is freed value by value, which takes the entry out.
  TJsonPool::NoteChange(this);
  TUserDataTable& table = UserDataTable();
  std::lock_guard<std::mutex> lock(table.Lock);
  if (!data) {
    table.Data.erase(this);
    hasUserData_ = false;
    return;
  }
  // Kept as it was when memory runs out.
  JsonNoThrow([&] {
    table.Data[this] = data;
    hasUserData_ = true;
  });
}

TJsonObject::TJsonObject(JsonKind kind) : kind_(kind) {
  payload_.integer = 0;  // all eight bytes
  if (kind == jkObject)
    payload_.table = new TJsonTableString();
  else if (kind == jkArray)
    payload_.array = new TJsonArray();
  else if (kind == jkString)
    payload_.text = TJsonPooledText::Make({});
}

TJsonObject::~TJsonObject() {
  // Hardly any value has user data: the table is not asked for the others.
  if (hasUserData_) SetUserData(nullptr);
  if (kind_ == jkObject)
    delete payload_.table;
  else if (kind_ == jkArray)
    delete payload_.array;
  else if (kind_ == jkString)
    TJsonPooledText::Free(payload_.text);
}

void TJsonObject::SetText(std::u16string_view text) {
  TJsonPool::NoteChange(this);
  TJsonPooledText* old = payload_.text;
  payload_.text = TJsonPooledText::Make(text);  // before the old one goes: `text` may be in it
  TJsonPooledText::Free(old);
}

IJsonObjectPtr MakeJsonText(std::u16string_view text) {
  return TJsonObject::Make(jkString, [&](TJsonObject& v) { v.SetText(text); });
}

IJsonObjectPtr MakeJsonSharedText(TJsonPooledText* text) {
  ScopeGuard release([&] {
    if (text) TJsonPooledText::Free(text);
  });
  IJsonObjectPtr result = TJsonObject::Make(jkString, [&](TJsonObject& v) {
    if (text) v.payload_.text = text;  // in place of the empty text, which is not freed
  });
  release.Dismiss();
  return result;
}

HResult TJsonObject::QueryInterface(const TGUID& iid, void** obj) {
  if (GetInterface(iid, obj)) {
    _AddRef();
    return HResultOK;
  }
  *obj = nullptr;
  return HResultNoInterface;
}

Longint TJsonObject::_Release() {
  Longint n = refCount_.load(std::memory_order_acquire);
  // A sole holder frees without a locked instruction: nobody can take a reference without holding one,
  // so the count cannot grow meanwhile.
  if (n != 1) {
    do {
      if (n <= 0) throw EInvalidPointer(SInvalidPointer);
    } while (!refCount_.compare_exchange_weak(n, n - 1, std::memory_order_acq_rel));
    if (n != 1) return n - 1;
  }
  refCount_.store(kDestroyingRefCount, std::memory_order_relaxed);
  if (TJsonPool::FreeDocumentWhole(this)) return 0;
  Free(this);
  return 0;
}

void TJsonObject::BeforeDestruction() {
#ifndef NDEBUG
  const Longint n = refCount_.load();
  assert((n == 0 || n == kDestroyingRefCount) && "a JSON value was freed while references to it remain");
#endif
}

IJsonObjectPtr MakeJsonValue(JsonKind kind) {
  return TJsonObject::Make(kind, [](TJsonObject&) {});
}

IJsonObjectPtr TJsonObject::NewOfKind(JsonKind kind) {
  return JsonNoThrow(IJsonObjectPtr(), [&] { return MakeJsonValue(kind); });
}

IJsonObjectPtr TJsonObject::NewBoolean(bool value) {
  return JsonNoThrow(IJsonObjectPtr(),
                     [&] { return Make(jkBoolean, [&](TJsonObject& v) { v.payload_.boolean = value; }); });
}

IJsonObjectPtr TJsonObject::NewInteger(Int64 value) {
  return JsonNoThrow(IJsonObjectPtr(),
                     [&] { return Make(jkInteger, [&](TJsonObject& v) { v.payload_.integer = value; }); });
}

IJsonObjectPtr TJsonObject::NewDouble(double value) {
  return JsonNoThrow(IJsonObjectPtr(),
                     [&] { return Make(jkDouble, [&](TJsonObject& v) { v.payload_.real = value; }); });
}

IJsonObjectPtr TJsonObject::NewCurrency(Int64 scaled) {
  return JsonNoThrow(IJsonObjectPtr(),
                     [&] { return Make(jkCurrency, [&](TJsonObject& v) { v.payload_.integer = scaled; }); });
}

IJsonObjectPtr TJsonObject::NewText(WideString value) {
  return JsonNoThrow(IJsonObjectPtr(),
                     [&] { return Make(jkString, [&](TJsonObject& v) { v.SetText(value); }); });
}

IJsonObjectPtr TJsonObject::NewMethod(TJsonMethod method) {
  return JsonNoThrow(IJsonObjectPtr(),
                     [&] { return Make(jkMethod, [&](TJsonObject& v) { v.payload_.method = method; }); });
}

std::unique_ptr<TJsonEnumerator> TJsonObject::MakeEnumerator() {
  return JsonNoThrow(std::unique_ptr<TJsonEnumerator>(),
                     [&] { return std::make_unique<TJsonEnumerator>(IJsonObjectPtr(this)); });
}

bool TJsonObject::ToBoolean() {
  switch (kind_) {
    case jkBoolean:
      return payload_.boolean;
    case jkDouble:
      return payload_.real != 0;
    case jkCurrency:
    case jkInteger:
      return payload_.integer != 0;
    case jkObject:
    case jkArray:
    case jkMethod:
      return true;
    case jkString:
      return payload_.text->Length != 0;
    default:
      return false;
  }
}

Int64 TJsonObject::ToInteger() {
  switch (kind_) {
    case jkBoolean:
      return payload_.boolean ? 1 : 0;
    case jkDouble:
      return Round(payload_.real);
    case jkCurrency:
      return CurrencyToInteger(payload_.integer);
    case jkInteger:
      return payload_.integer;
    case jkString:
      return JsonNoThrow(Int64(0), [&] { return StrToInt64Def(WideToAnsi(Text()), 0); });
    default:
      return 0;
  }
}

double TJsonObject::ToFloat() {
  switch (kind_) {
    case jkBoolean:
      return payload_.boolean ? 1 : 0;
    case jkDouble:
      return payload_.real;
    case jkCurrency:
      return CurrencyToFloat(payload_.integer);
    case jkInteger:
      return static_cast<double>(payload_.integer);
    case jkString:
      return JsonNoThrow(0.0, [&] { return TextToFloat(Text()); });
    default:
      return 0;
  }
}

Int64 TJsonObject::ToCurrency() {
  switch (kind_) {
    case jkBoolean:
      return payload_.boolean ? kCurrencyUnit : 0;
    case jkDouble:
      return Round(payload_.real * kCurrencyUnit);
    case jkCurrency:
      return payload_.integer;
    case jkInteger: {
      Int64 scaled;
      if (!__builtin_mul_overflow(payload_.integer, kCurrencyUnit, &scaled)) return scaled;
      return payload_.integer < 0 ? INT64_MIN : INT64_MAX;
    }
    case jkString:
      return JsonNoThrow(Int64(0), [&] { return Round(TextToFloat(Text()) * kCurrencyUnit); });
    default:
      return 0;
  }
}

WideString TJsonObject::ToText() {
  if (kind_ == jkString) return JsonNoThrow(WideString(), [&] { return WideString(Text()); });
  return ToJsonText(false, false);
}

void TJsonObject::ClearValue(bool all) {
  if (busy_) return;
  TJsonBusyScope busy(*this);
  switch (kind_) {
    case jkBoolean:
      payload_.boolean = false;
      break;
    case jkDouble:
      payload_.real = 0;
      break;
    case jkCurrency:
    case jkInteger:
      payload_.integer = 0;
      break;
    case jkObject:
      payload_.table->RemoveEntries(all);
      break;
    case jkArray:
      payload_.array->RemoveAll(all);
      break;
    case jkString:
      SetText({});
      break;
    case jkMethod:
      payload_.method = nullptr;
      break;
    default:
      break;
  }
}

void TJsonObject::PackValue(bool all) {
  if (busy_) return;
  TJsonBusyScope busy(*this);
  if (kind_ == jkObject)
    payload_.table->PackMembers(all);
  else if (kind_ == jkArray)
    payload_.array->Compact(all);
}

bool ValueHasKind(IJsonObject* value, JsonKind kind) { return value ? value->HasKind(kind) : kind == jkNull; }

JsonKind KindOf(IJsonObject* value) { return value ? value->KindCode() : jkNull; }

}  // namespace tk
