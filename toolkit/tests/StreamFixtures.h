// Components for the streaming tests: a widget with a published property of every kind, a nested
// persistent, a collection with binary item data, child widgets with parents, and a form whose published
// methods events bind to; conversions of definitions between text and stream. Defined in
// StreamFixtures_test.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/classes/Component.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/classes/TypeInfo.h"
#include "toolkit/rtl/Collection.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Stream.h"
#include "toolkit/rtl/Strings.h"

namespace tk::fixtures {

TK_ENUM(TShape, shNone, shCircle, shSquare)
TK_ENUM(TFeature, feBold, feItalic, feShadow)
using TFeatures = TSet<TFeature>;

// An integer type whose values have names, like colours.
inline constexpr TTypeInfo ShadeType = IntegerTypeInfo("TShade");
inline constexpr TIdentMapEntry Shades[] = {{0x0000FF, "shRed"}, {0xFFFFFF, "shWhite"}};

// Streamed under "Font.": a nested object with defaults.
class TFontish : public TPersistent {
  TK_CLASS(TFontish)
  TK_PUBLISHED_PROPERTIES

  bool IsNameStored() const { return FName != "Tahoma"; }
  void Assign(TPersistent* source) override;

  AnsiString FName = "Tahoma";
  int FSize = 8;
  TFeatures FStyle;
};

// A collection item with bytes of its own, streamed as the binary property "Data".
class TEntry : public TCollectionItem {
  TK_CLASS(TEntry)
  TK_PUBLISHED_PROPERTIES

  explicit TEntry(TCollection* collection) : TCollectionItem(collection) {}
  void DefineProperties(TFiler* filer) override;

  AnsiString FCaption;
  int FValue = 0;
  std::vector<Byte> FData;

 private:
  void ReadData(TStream* stream);
  void WriteData(TStream* stream);
};

class TWidget : public TComponent {
  TK_CLASS(TWidget)
  TK_PUBLISHED_PROPERTIES

  explicit TWidget(TComponent* owner);
  ~TWidget() override;

  TFontish* Font() const { return FFont.get(); }
  TOwnedCollection* Entries() const { return FEntries.get(); }
  TStringList* Lines() const { return FLines.get(); }
  TWidget* Buddy() const { return FBuddy; }
  void SetBuddy(TWidget* value);
  TWidget* ParentWidget() const { return FParent; }
  void SetParentWidget(TWidget* value);
  const std::vector<TWidget*>& Children() const { return FChildren; }

  bool HasParent() const override { return FParent != nullptr; }
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* value) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void ReadState(TReader* reader) override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void DefineProperties(TFiler* filer) override;

  Longint FCount = 0;
  TShape FShape = shNone;
  TFeatures FFeatures;
  AnsiString FCaption;
  WideString FTitle;
  double FRatio = 0;
  float FScale = 0;
  Int64 FBig = 0;
  char FKey = '\0';
  WideChar FWideKey = 0;
  bool FVisible = true;
  Longint FShade = 0;
  TNotifyEvent FOnClick;
  TNotifyEvent FOnChange;
  TCloseEvent FOnClose;
  std::vector<Byte> FBlob;

  bool LoadingAtConstruction = false;
  // Lines "Name>Buddy" in the order Loaded runs, with "*" when a property was still loading.
  static inline std::vector<std::string>* LoadedLog = nullptr;

 private:
  void ReadBlob(TStream* stream);
  void WriteBlob(TStream* stream);
  void ReadLegacy(TReader* reader);

  std::unique_ptr<TFontish> FFont;
  std::unique_ptr<TOwnedCollection> FEntries;
  std::unique_ptr<TStringList> FLines;
  TWidget* FBuddy = nullptr;        // borrowed
  TWidget* FParent = nullptr;       // borrowed
  std::vector<TWidget*> FChildren;  // borrowed: owned by the root
};

// A non-visual component: no parent, streamed by its owner.
class TTicker : public TComponent {
  TK_CLASS(TTicker)
  TK_PUBLISHED_PROPERTIES

  explicit TTicker(TComponent* owner) : TComponent(owner) {}

  Longint FInterval = 1000;
  bool FEnabled = true;
  TNotifyEvent FOnTimer;
};

// A root: streams its non-visual components and its child widgets; events bind to its methods.
class TTestForm : public TWidget {
  TK_CLASS(TTestForm)
  TK_PUBLISHED_METHODS

  explicit TTestForm(TComponent* owner) : TWidget(owner) {}
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

  void ButtonClick(TObject* sender) { ++clicks; }
  void ListChange(TObject* sender) {}
  void FormClose(TObject* sender, TCloseAction& action) {}
  int clicks = 0;
};

// A form built on TTestForm, with a handler of its own.
class TDerivedForm : public TTestForm {
  TK_CLASS(TDerivedForm)
  TK_PUBLISHED_METHODS

  explicit TDerivedForm(TComponent* owner) : TTestForm(owner) {}
  void ExtraClick(TObject* sender) {}
};

// Registers the fixture classes and the shade names (once).
void RegisterFixtures();

// A definition's text form converted to a whole component stream, and back.
std::vector<Byte> TextToBinary(std::string_view text);
std::string BinaryToText(const std::vector<Byte>& bytes);

using TFormPtr = TOwned<TTestForm>;
// Form1: Timer1 (non-visual), Panel1 with a value of every kind of property, Button1 inside Panel1, events
// bound to Form1's methods and references both ways between Panel1 and Button1.
TFormPtr BuildSampleForm();

// Builds component streams byte by byte in the classic layout, for streams written by "other programs"
// and for hostile ones.
class TStreamBytes {
 public:
  TStreamBytes& Sig() { return Raw("TPF0"); }
  TStreamBytes& U8(unsigned b) {
    bytes_.push_back(static_cast<Byte>(b));
    return *this;
  }
  TStreamBytes& U16(unsigned v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
  TStreamBytes& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  TStreamBytes& U64(std::uint64_t v) {
    return U32(static_cast<std::uint32_t>(v)).U32(static_cast<std::uint32_t>(v >> 32));
  }
  TStreamBytes& Raw(std::string_view s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  // A short string: length byte and bytes (names of classes, components and properties).
  TStreamBytes& Str(std::string_view s) { return U8(static_cast<unsigned>(s.size())).Raw(s); }
  // A component record's head: class and name.
  TStreamBytes& Object(std::string_view cls, std::string_view name) { return Str(cls).Str(name); }
  TStreamBytes& End() { return U8(0); }
  TStreamBytes& Int8(int v) { return U8(2).U8(static_cast<unsigned>(v) & 0xFF); }
  TStreamBytes& Int16(int v) { return U8(3).U16(static_cast<unsigned>(v) & 0xFFFF); }
  TStreamBytes& Int32(std::int32_t v) { return U8(4).U32(static_cast<std::uint32_t>(v)); }
  TStreamBytes& Ident(std::string_view s) { return U8(7).Str(s); }
  TStreamBytes& String(std::string_view s) { return U8(6).Str(s); }
  TStreamBytes& LString(std::string_view s) {
    return U8(12).U32(static_cast<std::uint32_t>(s.size())).Raw(s);
  }
  TStreamBytes& WString(std::u16string_view s) {
    U8(18).U32(static_cast<std::uint32_t>(s.size()));
    for (char16_t c : s) U16(c);
    return *this;
  }
  TStreamBytes& Utf8String(std::string_view s) {
    return U8(20).U32(static_cast<std::uint32_t>(s.size())).Raw(s);
  }
  TStreamBytes& Binary(std::string_view s) { return U8(10).U32(static_cast<std::uint32_t>(s.size())).Raw(s); }

  const std::vector<Byte>& Bytes() const { return bytes_; }

 private:
  std::vector<Byte> bytes_;
};

}  // namespace tk::fixtures
