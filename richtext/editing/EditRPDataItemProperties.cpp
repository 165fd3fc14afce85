// The undoable changes of items' published integer properties, bracketed by terminators so that a run
// of them is measured once.
#include "richtext/editing/EditRPData.h"
#include "richtext/editing/UndoRecords.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

// Sets integer properties by name on an item, or on a sub-object passed in its place, and keeps
// the old values when there is an undo destination. One method takes a single property, another a
// list of names with values; both skip a value that is already set and put the change between the
// item's BeforePropertyChange and AfterPropertyChange. The terminator records mark the ends of a
// run and change no item themselves.
void TRPEditRPData::AddModifyItemTerminator(int itemNo, bool opening) {
  TRPUndoList* dest = GetUndoDestList();
  if (!dest) return;
  auto* r = Create<TRPUndoModifyItemTerminator>();
  r->ItemNo = itemNo;
  r->Opening = opening;
  dest->AppendRecord(r);
}

TRPUndoModifyItemProps* TRPEditRPData::ModifyItemIntPropertyUndoable(int itemNo, TObject* subObject,
                                                                     TRPUndoInfoClass recordClass,
                                                                     bool affectsSize, bool affectsDocWidth,
                                                                     Longint value,
                                                                     const AnsiString& propName) {
  TCustomRPItemInfo* item = GetItem(itemNo);
  TObject* obj = subObject ? subObject : item;
  const Int64 old = GetOrdProp(obj, propName);
  // An equal value leaves no record and sends no notification. The null returned here looks the
  // same as the null for a change made without an undo destination.
  if (old == value) return nullptr;
  TRPUndoModifyItemIntProperty* result = nullptr;
  if (TRPUndoList* dest = GetUndoDestList()) {
    auto r = NewModifyItemRecord<TRPUndoModifyItemIntProperty>(recordClass, itemNo, obj, affectsSize,
                                                               affectsDocWidth);
    r->PropertyName = propName;
    r->OldValue = static_cast<Longint>(old);
    result = r.get();
    dest->AppendRecord(r.release());
  }
  item->BeforePropertyChange();
  // Runs on leaving the method, even when SetOrdProp throws, so the two notifications stay paired.
  ScopeGuard after([&] { item->AfterPropertyChange(); });
  SetOrdProp(obj, propName, value);
  return result;
}

TRPUndoModifyItemProps* TRPEditRPData::ModifyItemIntPropertiesUndoable(int itemNo, TObject* subObject,
                                                                       TRPUndoInfoClass recordClass,
                                                                       bool affectsSize, bool affectsDocWidth,
                                                                       TStringList* names) {
  TCustomRPItemInfo* item = GetItem(itemNo);
  TObject* obj = subObject ? subObject : item;
  TOwned<TRPUndoModifyItemIntProperties> r;
  TRPUndoList* dest = GetUndoDestList();
  if (dest)
    r = NewModifyItemRecord<TRPUndoModifyItemIntProperties>(recordClass, itemNo, obj, affectsSize,
                                                            affectsDocWidth);
  {
    item->BeforePropertyChange();
    ScopeGuard after([&] { item->AfterPropertyChange(); });
    // Walking backwards stores the old values in the reverse order, so the same walk over PropList
    // restores them. With A=0 and the list A=1, A=2, A becomes 2, then 1, and PropList holds 0, 2;
    // walked backwards, that sets 2, then 0.
    for (int i = names->Count() - 1; i >= 0; --i) {
      const AnsiString name = names->Strings(i);
      const Longint value = ListObjectToInt(names->Objects(i));
      const Int64 old = GetOrdProp(obj, name);
      if (old == value) continue;
      if (r) r->PropList->AddObject(name, IntToListObject(static_cast<Longint>(old)));
      SetOrdProp(obj, name, value);
    }
  }
  // With no value changed, r is dropped without being appended. A non-null r implies a non-null
  // dest.
  if (!r || r->PropList->Count() == 0) return nullptr;
  TRPUndoModifyItemIntProperties* result = r.get();
  dest->AppendRecord(r.release());
  return result;
}

}  // namespace tk
