// TStringsCore: the abstract string list written once for the toolkit's 8-bit TStrings and the Unicode
// controls' wide TWideStrings.
#pragma once

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Persistent.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// A list of `TString`s, each with an associated object (not owned), indexed from 0. Descendants store the
// strings (Get, GetCount, Insert, Delete, Clear and the text's parsing, SetTextStr); the core builds
// adding, exchanging, moving, searching, comparing and updates on those. `Derived`, the abstract list
// (TStrings, TWideStrings), supplies what the two lists do differently:
//   static constexpr bool kIgnoresUnbalancedEndUpdate  an EndUpdate without a BeginUpdate does nothing
//                                                      (else it counts below zero, and the next
//                                                      BeginUpdate starts no update).
template <class Derived, class String>
class TStringsCore : public TPersistent {
 public:
  using TString = String;
  TStringsCore() = default;
  TStringsCore(const TStringsCore&) = delete;
  TStringsCore& operator=(const TStringsCore&) = delete;

  int Count() const { return GetCount(); }
  TString Strings(int index) const { return Get(index); }
  void SetStrings(int index, const TString& s) { Put(index, s); }
  TObject* Objects(int index) const { return GetObject(index); }
  void SetObjects(int index, TObject* obj) { PutObject(index, obj); }
  int Capacity() const { return GetCapacity(); }

  // Returns the new string's index.
  virtual int Add(const TString& s) {
    const int index = Count();
    Insert(index, s);
    return index;
  }
  virtual int AddObject(const TString& s, TObject* obj) {
    const int index = Add(s);
    PutObject(index, obj);
    return index;
  }
  // Adds every string of `strings` with its object, inside one update.
  virtual void AddStrings(Derived* strings) {
    InUpdate([&] {
      const TStringsCore* source = strings;
      for (int i = 0; i < source->Count(); ++i) AddObject(source->Get(i), source->GetObject(i));
    });
  }
  virtual void Insert(int index, const TString& s) = 0;
  virtual void InsertObject(int index, const TString& s, TObject* obj) {
    Insert(index, s);
    PutObject(index, obj);
  }
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(int index1, int index2) {
    InUpdate([&] {
      const TString s = Get(index1);
      TObject* obj = GetObject(index1);
      Put(index1, Get(index2));
      PutObject(index1, GetObject(index2));
      Put(index2, s);
      PutObject(index2, obj);
    });
  }
  virtual void Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    InUpdate([&] {
      const TString s = Get(curIndex);
      TObject* obj = GetObject(curIndex);
      Delete(curIndex);
      InsertObject(newIndex, s, obj);
    });
  }
  // The first index whose string CompareStrings finds equal to `s`, or -1.
  virtual int IndexOf(const TString& s) const {
    for (int i = 0; i < Count(); ++i)
      if (CompareStrings(Get(i), s) == 0) return i;
    return -1;
  }
  virtual int IndexOfObject(TObject* obj) const {
    for (int i = 0; i < Count(); ++i)
      if (GetObject(i) == obj) return i;
    return -1;
  }
  // Same count and code-unit-equal strings (objects are not compared).
  bool Equals(const Derived* other) const {
    const TStringsCore* list = other;
    if (Count() != list->Count()) return false;
    for (int i = 0; i < Count(); ++i)
      if (Get(i) != list->Get(i)) return false;
    return true;
  }

  // Every string followed by CR LF; setting replaces the list, one string per line (SetTextStr).
  TString Text() const { return GetTextStr(); }
  void SetText(const TString& text) { SetTextStr(text); }

  // Changes between BeginUpdate and the matching EndUpdate are reported once (SetUpdateState).
  void BeginUpdate() {
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
  }
  void EndUpdate() {
    if (Derived::kIgnoresUnbalancedEndUpdate && FUpdateCount == 0) return;
    if (--FUpdateCount == 0) SetUpdateState(false);
  }

 protected:
  virtual TString Get(int index) const = 0;
  virtual int GetCount() const = 0;
  virtual TObject* GetObject(int index) const { return nullptr; }
  // Replaces a string, keeping its object.
  virtual void Put(int index, const TString& s) {
    TObject* obj = GetObject(index);
    Delete(index);
    InsertObject(index, s, obj);
  }
  virtual void PutObject(int index, TObject* obj) {}
  virtual int GetCapacity() const { return Count(); }
  virtual TString GetTextStr() const {
    TString text;
    for (int i = 0; i < Count(); ++i) {
      text += Get(i);
      text += '\r';
      text += '\n';
    }
    return text;
  }
  virtual void SetTextStr(const TString& text) = 0;
  // Called with true when the first BeginUpdate starts an update and with false when the last
  // EndUpdate ends it.
  virtual void SetUpdateState(bool updating) {}
  // The comparison of IndexOf and of the name searches.
  virtual int CompareStrings(const TString& a, const TString& b) const = 0;
  int UpdateCount() const { return FUpdateCount; }

  // Runs `body` between BeginUpdate and EndUpdate; EndUpdate also runs when `body` raises.
  template <class Body>
  void InUpdate(Body body) {
    BeginUpdate();
    ScopeGuard end([&] { EndUpdate(); });
    body();
  }

  // Replaces the strings and objects with those of `source` inside one update; `takeSettings` takes the
  // source's other settings once the list is empty.
  template <class TakeSettings>
  void AssignStrings(Derived* source, TakeSettings takeSettings) {
    InUpdate([&] {
      Clear();
      takeSettings();
      AddStrings(source);
    });
  }

  // EStringListError with `msg`, formatted with `data`.
  [[noreturn]] static void Error(const char* msg, int data) { throw EStringListError(msg, {data}); }
  [[noreturn]] static void Error(const char* msg) { throw EStringListError(msg); }

 private:
  int FUpdateCount = 0;
};

}  // namespace tk
