// Deep copies, merging one value into another, and ordering two values.
#include <cmath>
#include <utility>
#include <vector>

#include "json/JsonArray.h"
#include "json/JsonAvlTree.h"
#include "json/JsonGuard.h"
#include "json/JsonObject.h"
#include "json/JsonPool.h"

namespace tk {

namespace {

bool IsNumeric(JsonKind k) { return k == jkBoolean || k == jkDouble || k == jkCurrency || k == jkInteger; }

Byte Order(int c) { return c < 0 ? jsoLess : c == 0 ? jsoEqual : jsoGreater; }

IJsonObjectPtr CopyOf(IJsonObject* value) { return value ? value->DeepCopy() : nullptr; }

}  // namespace

IJsonObjectPtr TJsonObject::DeepCopy() {
  // A value met again inside itself copies as nil, like a null.
  if (busy_ || kind_ == jkNull) return nullptr;
  return JsonNoThrow(IJsonObjectPtr(), [&]() -> IJsonObjectPtr {
    TJsonBusyScope busy(*this);
    TJsonArena arena;  // the copy's values lie together like a parsed document's
    TJsonObject* copy = nullptr;
    IJsonObjectPtr result = Make(kind_, [&](TJsonObject& v) { copy = &v; });
    switch (kind_) {
      case jkObject:
        for (TJsonAvlIterator it(payload_.table); TJsonAvlEntry* e = it.Current(); it.Advance())
          if (!copy->payload_.table->StoreMember(e->Name, CopyOf(e->Value.Get()))) return nullptr;
        break;
      case jkArray: {
        // Taken together, so that copied numbers lie together as parsed ones do.
        const TJsonArray& items = *payload_.array;
        std::vector<IJsonObjectPtr> copies;
        copies.reserve(static_cast<size_t>(items.Length()));
        for (size_t i = 0; i < static_cast<size_t>(items.Length()); ++i)
          copies.push_back(CopyOf(items.Item(i)));
        if (!copy->payload_.array->TakeItems(copies)) return nullptr;
        break;
      }
      case jkString:
        copy->SetText(Text());
        break;
      default:
        copy->payload_ = payload_;
        break;
    }
    return result;
  });
}

void TJsonObject::MergeFrom(const IJsonObjectPtr& source, bool byReference) {
  // A value merged into itself changes nothing; a busy value is being merged higher up.
  if (!source || source.Get() == static_cast<IJsonObject*>(this) || busy_ || source->IsBusy()) return;
  if (source->KindCode() != kind_) return;
  JsonNoThrow([&] {
    TJsonBusyScope busy(*this);
    // Merges one member or item into what this value holds there, or stores it.
    auto mergeInto = [&](const IJsonObjectPtr& existing, const IJsonObjectPtr& item, auto store) {
      if (existing && item && existing->KindCode() == item->KindCode())
        existing->MergeFrom(item, false);
      else
        store(byReference ? item : CopyOf(item.Get()));
    };
    switch (kind_) {
      case jkBoolean:
        payload_.boolean = source->ToBoolean();
        break;
      case jkDouble:
        payload_.real = source->ToFloat();
        break;
      case jkCurrency:
        payload_.integer = source->ToCurrency();
        break;
      case jkInteger:
        payload_.integer = source->ToInteger();
        break;
      case jkString:
        SetText(source->ToText());
        break;
      case jkMethod:
        payload_.method = source->ToMethod();
        break;
      case jkObject: {
        // The members are taken first: merging may change tables that the source shares with this value.
        std::vector<std::pair<WideString, IJsonObjectPtr>> members;
        for (TJsonAvlIterator it(source->ToObjectTable()); TJsonAvlEntry* e = it.Current(); it.Advance())
          members.emplace_back(e->Name, e->Value);
        for (const auto& member : members) {
          const WideString& name = member.first;
          mergeInto(payload_.table->MemberValue(name), member.second,
                    [&](IJsonObjectPtr v) { payload_.table->StoreMember(name, std::move(v)); });
        }
        break;
      }
      case jkArray: {
        const std::vector<IJsonObjectPtr> items = source->ToArray()->CopyItems();
        for (Longint i = 0; i < static_cast<Longint>(items.size()); ++i)
          mergeInto(payload_.array->ItemAt(i), items[size_t(i)],
                    [&](IJsonObjectPtr v) { payload_.array->StoreItem(i, std::move(v)); });
        break;
      }
      default:
        break;
    }
  });
}

void TJsonObject::MergeFromText(std::u16string_view text) { MergeFrom(ParseJson(text), true); }

Byte TJsonObject::OrderAgainst(const IJsonObjectPtr& other) {
  const JsonKind k = kind_;
  const JsonKind o = KindOf(other);
  if (IsNumeric(k) && IsNumeric(o)) {
    if (k == o && (k == jkInteger || k == jkCurrency)) {
      // Both payloads are the same kind of 64-bit integer: compared exactly.
      const Int64 b = k == jkInteger ? other->ToInteger() : other->ToCurrency();
      return payload_.integer < b ? jsoLess : payload_.integer == b ? jsoEqual : jsoGreater;
    }
    const double a = ToFloat();
    const double b = other->ToFloat();
    if (std::isnan(a) || std::isnan(b)) return jsoNotComparable;
    return a < b ? jsoLess : a == b ? jsoEqual : jsoGreater;
  }
  if ((k == jkString && (IsNumeric(o) || o == jkString)) || (IsNumeric(k) && o == jkString))
    return JsonNoThrow(jsoNotComparable, [&] { return Order(ToText().compare(other->ToText())); });
  return jsoNotComparable;
}

Byte TJsonObject::OrderAgainstText(std::u16string_view text) { return OrderAgainst(ParseJson(text)); }

}  // namespace tk
