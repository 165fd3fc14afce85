// JSON values: the kinds, the value interface IJsonObject, its one implementation TJsonObject, and the
// lenient parse ParseJson that the application reads the service's replies with.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>

#include "json/JsonPool.h"
#include "json/JsonPooledText.h"
#include "toolkit/base/Types.h"
#include "toolkit/rtl/Interfaces.h"

namespace tk {

class TStream;
class TJsonArray;
class TJsonTableString;
struct TJsonAvlEntry;
class TJsonWriter;
class TJsonEnumerator;
class TJsonTokenizer;
class IJsonObject;

enum class JsonKind : Byte {
  jkNull,
  jkBoolean,
  jkDouble,
  jkCurrency,  // a 64-bit integer holding the value times 10000
  jkInteger,
  jkObject,
  jkArray,
  jkString,
  jkMethod,
};
using enum JsonKind;

// A counted reference to a value; nil stands for "no value", which differs from a JSON null.
using IJsonObjectPtr = TInterfacePtr<IJsonObject>;

// The code of a method value: called with the value that holds the method, the parameters and the
// result to fill.
using TJsonMethod = void (*)(const IJsonObjectPtr& self, const IJsonObjectPtr& params,
                             IJsonObjectPtr& result);

// Sends bytes on a connection (the socket layer supplies it): the number sent, which may be fewer than
// asked, or a negative number on failure.
using TJsonSendFunc = std::function<Longint(const Byte* data, Longint count)>;

// What schema validation reports (JsonSchema.h has the rule language).
enum class JsonRuleError : Byte {
  jrBadRule,
  jrRequired,
  jrWrongKind,
  jrMissingField,
  jrUnknownField,
  jrDuplicate,
  jrNotInEnum,
  jrBadLength,
  jrOutOfRange,
};
using enum JsonRuleError;
// Called once per violation with the sender the caller passed to the validation.
using JsonRuleErrorHandler = void (*)(void* sender, JsonRuleError error, const WideString& path);

// Results of OrderAgainst.
constexpr Byte jsoLess = 0;
constexpr Byte jsoEqual = 1;
constexpr Byte jsoGreater = 2;
constexpr Byte jsoNotComparable = 3;

// A JSON value. No operation raises: failures give nil, false, 0 or the empty text. Paths look like
// 'a.b[2].c' (JsonPath.cpp has the syntax).
class IJsonObject : public virtual IInterface {
 public:
  static constexpr TGUID IID = TGUID::Parse("{6B1F0C3A-52D7-4E8B-9A14-C0D2E7F35B61}");

  virtual std::unique_ptr<TJsonEnumerator> MakeEnumerator() = 0;
  virtual JsonKind KindCode() = 0;
  virtual bool IsBusy() = 0;
  virtual void SetBusy(bool busy) = 0;

  // Path access.
  virtual IJsonObjectPtr EnsurePath(std::u16string_view path, JsonKind kind) = 0;
  virtual WideString FillTemplate(std::u16string_view tmpl, WideChar open, WideChar close) = 0;
  virtual IJsonObjectPtr ValueAt(std::u16string_view path) = 0;
  virtual void StoreAt(std::u16string_view path, const IJsonObjectPtr& value) = 0;
  virtual bool BoolAt(std::u16string_view path) = 0;
  virtual void StoreBoolAt(std::u16string_view path, bool value) = 0;
  virtual Int64 IntAt(std::u16string_view path) = 0;
  virtual void StoreIntAt(std::u16string_view path, Int64 value) = 0;
  virtual double DoubleAt(std::u16string_view path) = 0;
  virtual void StoreCurrencyAt(std::u16string_view path, Int64 scaled) = 0;
  virtual Int64 CurrencyAt(std::u16string_view path) = 0;
  virtual void StoreDoubleAt(std::u16string_view path, double value) = 0;
  virtual WideString TextAt(std::u16string_view path) = 0;
  virtual void StoreTextAt(std::u16string_view path, const WideString& value) = 0;
  virtual TJsonMethod MethodAt(std::u16string_view path) = 0;
  virtual void StoreMethodAt(std::u16string_view path, TJsonMethod method) = 0;
  virtual TJsonArray* ArrayAt(std::u16string_view path) = 0;
  virtual IJsonObjectPtr ValueOrNullAt(std::u16string_view path) = 0;
  virtual void StoreValueOrNullAt(std::u16string_view path, const IJsonObjectPtr& value) = 0;

  // Writing (negative results mean the writer failed).
  virtual Longint WriteTo(TJsonWriter& writer, bool indent, bool escape, Longint level) = 0;
  virtual Int64 WriteToStream(TStream* stream, bool indent, bool escape) = 0;
  virtual Int64 WriteToFile(const WideString& fileName, bool indent, bool escape) = 0;
  virtual Int64 WriteToSocket(const TJsonSendFunc& send, bool indent, bool escape) = 0;
  virtual Int64 MeasureText(bool indent, bool escape) = 0;

  // Conversions between kinds.
  virtual bool ToBoolean() = 0;
  virtual Int64 ToInteger() = 0;
  virtual double ToFloat() = 0;
  virtual Int64 ToCurrency() = 0;
  virtual WideString ToText() = 0;
  virtual TJsonArray* ToArray() = 0;
  virtual TJsonTableString* ToObjectTable() = 0;
  virtual TJsonMethod ToMethod() = 0;
  virtual WideString ToJsonText(bool indent, bool escape) = 0;

  virtual void ClearValue(bool all) = 0;
  virtual void PackValue(bool all) = 0;
  virtual IJsonObjectPtr CallAt(std::u16string_view path, const IJsonObjectPtr& param) = 0;
  virtual IJsonObjectPtr CallAtWithText(std::u16string_view path, std::u16string_view param) = 0;
  virtual IJsonObjectPtr DeepCopy() = 0;
  virtual IJsonObjectPtr RemoveAt(std::u16string_view path) = 0;
  virtual void MergeFrom(const IJsonObjectPtr& source, bool byReference) = 0;
  virtual void MergeFromText(std::u16string_view text) = 0;
  virtual bool ValidateText(std::u16string_view rules, std::u16string_view definitions,
                            JsonRuleErrorHandler handler, void* sender) = 0;
  virtual bool ValidateValue(const IJsonObjectPtr& rules, const IJsonObjectPtr& definitions,
                             JsonRuleErrorHandler handler, void* sender) = 0;
  virtual Byte OrderAgainst(const IJsonObjectPtr& other) = 0;
  virtual Byte OrderAgainstText(std::u16string_view text) = 0;
  virtual bool HasKind(JsonKind kind) = 0;
  virtual void* UserData() = 0;
  virtual void SetUserData(void* data) = 0;

 protected:
  ~IJsonObject() = default;
};

// Path evaluation options (bits).
constexpr Byte jpoCreate = 1;  // create missing parts of the path
constexpr Byte jpoPut = 2;     // store the put value at the end of the path
constexpr Byte jpoRemove = 4;  // remove the value at the end of the path
constexpr Byte jpoCall = 8;    // call the method at the end of the path with the put value

// Counts its references itself rather than through TInterfacedObject: that base's interface pointer
// and padding made every value 40 bytes where 32 hold it, a fifth of a document of numbers.
class TJsonObject : public TObject, public IJsonObject, public TJsonPooled {
  TK_CLASS(TJsonObject)
  TK_INTERFACES(TObject, IInterface, IJsonObject)

  // ---- made, counted and read (JsonObject.cpp)
  // Kinds jkObject, jkArray and jkString get an empty table, array or text, every other kind a zero
  // payload. Create
  // values through the New... functions, which hand out the first reference.
  explicit TJsonObject(JsonKind kind);
  ~TJsonObject() override;

  // Nil only when memory runs out.
  static IJsonObjectPtr NewOfKind(JsonKind kind);
  static IJsonObjectPtr NewBoolean(bool value);
  static IJsonObjectPtr NewInteger(Int64 value);
  static IJsonObjectPtr NewDouble(double value);
  static IJsonObjectPtr NewCurrency(Int64 scaled);
  static IJsonObjectPtr NewText(WideString value);
  static IJsonObjectPtr NewMethod(TJsonMethod method);

  // ---- parsing (JsonParser.cpp)
  // Parses `text`, or with a context evaluates it as a path from there (as the paths below do). Nil on any
  // error, and when `partial` is false and text follows the value.
  static IJsonObjectPtr ParseText(std::u16string_view text, bool strict, IJsonObject* context, Byte options,
                                  const IJsonObjectPtr& put, bool partial, JsonKind kind);
  // Runs the parser's state machine over `text` (up to `length` characters, or all of it when length is
  // negative); the outcome is left in the tokenizer.
  static void ParseBuffer(TJsonTokenizer& tokenizer, std::u16string_view text, Longint length, bool strict,
                          IJsonObject* context, Byte options, const IJsonObjectPtr& put, JsonKind kind);

  // ---- the interface and its count (JsonObject.cpp)
  HResult QueryInterface(const TGUID& iid, void** obj) override;
  Longint _AddRef() override {
    TJsonPool::NoteShared(this);
    return refCount_.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  // Raises EInvalidPointer when no reference is left to release.
  Longint _Release() override;
  Longint RefCount() const { return refCount_.load(); }
  // The count starts at one while the constructors run, as TInterfacedObject's does.
  void AfterConstruction() override { refCount_.fetch_sub(1, std::memory_order_relaxed); }
  // A value is freed by its last release; freeing it while references remain is a programming error,
  // asserted in debug builds (never raised: the library does not raise).
  void BeforeDestruction() override;

  std::unique_ptr<TJsonEnumerator> MakeEnumerator() override;
  // Final, so that the library's walks over its own values call them directly.
  JsonKind KindCode() final { return kind_; }
  bool IsBusy() final { return busy_; }
  void SetBusy(bool busy) final { busy_ = busy; }

  // ---- paths (JsonPath.cpp)
  IJsonObjectPtr EnsurePath(std::u16string_view path, JsonKind kind) override;
  WideString FillTemplate(std::u16string_view tmpl, WideChar open, WideChar close) override;
  IJsonObjectPtr ValueAt(std::u16string_view path) override;
  void StoreAt(std::u16string_view path, const IJsonObjectPtr& value) override;
  bool BoolAt(std::u16string_view path) override;
  void StoreBoolAt(std::u16string_view path, bool value) override;
  Int64 IntAt(std::u16string_view path) override;
  void StoreIntAt(std::u16string_view path, Int64 value) override;
  double DoubleAt(std::u16string_view path) override;
  void StoreCurrencyAt(std::u16string_view path, Int64 scaled) override;
  Int64 CurrencyAt(std::u16string_view path) override;
  void StoreDoubleAt(std::u16string_view path, double value) override;
  WideString TextAt(std::u16string_view path) override;
  void StoreTextAt(std::u16string_view path, const WideString& value) override;
  TJsonMethod MethodAt(std::u16string_view path) override;
  void StoreMethodAt(std::u16string_view path, TJsonMethod method) override;
  TJsonArray* ArrayAt(std::u16string_view path) override;
  IJsonObjectPtr ValueOrNullAt(std::u16string_view path) override;
  void StoreValueOrNullAt(std::u16string_view path, const IJsonObjectPtr& value) override;

  // ---- writing (JsonValueWriter.cpp)
  Longint WriteTo(TJsonWriter& writer, bool indent, bool escape, Longint level) override;
  Int64 WriteToStream(TStream* stream, bool indent, bool escape) override;
  Int64 WriteToFile(const WideString& fileName, bool indent, bool escape) override;
  Int64 WriteToSocket(const TJsonSendFunc& send, bool indent, bool escape) override;
  Int64 MeasureText(bool indent, bool escape) override;

  // ---- conversions (JsonObject.cpp)
  bool ToBoolean() override;
  Int64 ToInteger() override;
  double ToFloat() override;
  Int64 ToCurrency() override;
  WideString ToText() override;
  TJsonArray* ToArray() override { return kind_ == jkArray ? payload_.array : nullptr; }
  TJsonTableString* ToObjectTable() override { return kind_ == jkObject ? payload_.table : nullptr; }
  TJsonMethod ToMethod() override { return kind_ == jkMethod ? payload_.method : nullptr; }
  WideString ToJsonText(bool indent, bool escape) override;  // JsonValueWriter.cpp

  // ---- emptying (JsonObject.cpp), calls and removal at a path (JsonPath.cpp), copies and merges
  // (JsonCopyMerge.cpp)
  void ClearValue(bool all) override;  // JsonObject.cpp
  void PackValue(bool all) override;   // JsonObject.cpp
  IJsonObjectPtr CallAt(std::u16string_view path, const IJsonObjectPtr& param) override;
  IJsonObjectPtr CallAtWithText(std::u16string_view path, std::u16string_view param) override;
  IJsonObjectPtr DeepCopy() override;
  IJsonObjectPtr RemoveAt(std::u16string_view path) override;
  void MergeFrom(const IJsonObjectPtr& source, bool byReference) override;
  void MergeFromText(std::u16string_view text) override;
  // ---- validation (JsonSchema.cpp)
  bool ValidateText(std::u16string_view rules, std::u16string_view definitions, JsonRuleErrorHandler handler,
                    void* sender) override;
  bool ValidateValue(const IJsonObjectPtr& rules, const IJsonObjectPtr& definitions,
                     JsonRuleErrorHandler handler, void* sender) override;
  // ---- order (JsonCopyMerge.cpp)
  Byte OrderAgainst(const IJsonObjectPtr& other) override;
  Byte OrderAgainstText(std::u16string_view text) override;
  bool HasKind(JsonKind kind) override { return kind_ == kind; }
  void* UserData() override;              // JsonObject.cpp
  void SetUserData(void* data) override;  // JsonObject.cpp

  // Payload access for the library's own code; the kind must match.
  bool Boolean() const { return payload_.boolean; }
  double Double() const { return payload_.real; }
  Int64 Integer() const { return payload_.integer; }  // also the scaled currency
  std::u16string_view Text() const { return payload_.text->View(); }

 private:
  // A new value of `kind` whose one reference is the result, `fill` given the value to set its payload;
  // raises only std::bad_alloc. A parse makes every value this way: without the two locked
  // instructions of dropping the constructor's count and taking the first reference.
  template <class Fill>
  static IJsonObjectPtr Make(JsonKind kind, Fill fill) {
    auto* v = new TJsonObject(kind);  // its count of one is the reference returned
    IJsonObjectPtr result = IJsonObjectPtr::Adopt(v);
    fill(*v);
    return result;
  }
  // Raises std::bad_alloc, the text unchanged (JsonObject.cpp).
  void SetText(std::u16string_view text);
  friend IJsonObjectPtr MakeJsonText(std::u16string_view text);
  friend IJsonObjectPtr MakeJsonSharedText(TJsonPooledText* text);
  friend IJsonObjectPtr MakeJsonValue(JsonKind kind);

  // ---- writing (JsonValueWriter.cpp)
  Longint WriteBody(TJsonWriter& writer, bool indent, bool escape, Longint level);
  // Asks memory for what writing a member reads at `step` (0 its value, 1 its name and what the value
  // points at, 2 an object value's own members), each step a while after the one before it.
  static void PrefetchMemberStep(int step, const TJsonAvlEntry* entry);
  // An object's members, without its braces.
  template <class Sink>
  Longint WriteMembersTo(Sink& writer, bool indent, bool escape, Longint level);
  template <class Sink>
  Longint WriteBodyTo(Sink& writer, bool indent, bool escape, Longint level);
  template <class Sink>
  static Longint WriteItem(Sink& writer, IJsonObject* value, bool indent, bool escape, Longint level);

  std::atomic<Longint> refCount_{1};
  bool busy_ = false;
  JsonKind kind_;
  // The user data is kept apart, in a table by value (JsonObject.cpp): hardly any value has any, and
  // room for it in every value made a parsed document a sixth larger.
  bool hasUserData_ = false;
  union {
    bool boolean;
    double real;
    Int64 integer;
    TJsonTableString* table;
    TJsonArray* array;
    TJsonMethod method;
    TJsonPooledText* text;  // apart from the value: most values are not strings
  } payload_{};
};

// A new value (a TJsonObject) of `kind`; raises only std::bad_alloc. The library's own code builds with
// it inside its no-raise boundaries.
IJsonObjectPtr MakeJsonValue(JsonKind kind);

// A new string value; raises only std::bad_alloc.
IJsonObjectPtr MakeJsonText(std::u16string_view text);
// A new string value of a pooled text (the empty text for nil), taking over the holder of it that the
// caller had, also when it raises std::bad_alloc.
IJsonObjectPtr MakeJsonSharedText(TJsonPooledText* text);

// The lenient parse: not strict, text after the value allowed, no context. Nil when the text does not
// start with a value.
IJsonObjectPtr ParseJson(std::u16string_view text);

// True when `value` is of `kind`; a nil value counts as a null.
bool ValueHasKind(IJsonObject* value, JsonKind kind);
inline bool ValueHasKind(const IJsonObjectPtr& value, JsonKind kind) {
  return ValueHasKind(value.Get(), kind);
}
// The kind of `value`, jkNull for nil.
JsonKind KindOf(IJsonObject* value);
inline JsonKind KindOf(const IJsonObjectPtr& value) { return KindOf(value.Get()); }

}  // namespace tk
