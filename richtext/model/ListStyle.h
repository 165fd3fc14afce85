// List styles: the levels of a bulleted or numbered list (TRPListLevel), the list style that holds them
// (TRPListInfo) and the style sheet's collection of list styles (TRPListInfos) with its placeholder.
#pragma once

#include "richtext/model/TextStyle.h"

namespace tk {

class TCustomImageList;

enum TRPListType : Byte {
  rplstBullet,
  rplstPicture,
  rplstImageList,
  rplstDecimal,
  rplstLowerAlpha,
  rplstUpperAlpha,
  rplstLowerRoman,
  rplstUpperRoman,
  rplstImageListCounter,
  rplstUnicodeBullet,
};
enum TRPMarkerAlignment : Byte { rpmaLeft, rpmaRight, rpmaCenter };
enum TRPListLevelOption { rploContinuous, rploLevelReset, rploLegalStyleNumbering };
using TRPListLevelOptions = TSet<TRPListLevelOption>;
using TRPMarkerFormatString = AnsiString;
using TRPMarkerFormatStringW = WideString;

// Process-wide switch: list identifiers are left out of streamed style sheets.
extern bool OmitListIdInStreams;

// The font of a level's marker. Portable: the drawing code builds the real font from these fields.
class TRPMarkerFont : public TPersistent {
  TK_CLASS(TRPMarkerFont)

  TRPMarkerFont() = default;

  AnsiString Name = "Arial";
  Longint Size = 8;
  TFontStyles Style;
  TColor Color = clWindowText;
  Byte Charset = 1;  // DEFAULT_CHARSET

  void Assign(TPersistent* source) override;
};

bool IsDefaultMarkerFont(const TRPMarkerFont& font);
bool MarkerFontsEqual(const TRPMarkerFont& a, const TRPMarkerFont& b);

class TRPListLevel : public TCollectionItem {
  TK_CLASS(TRPListLevel)

  explicit TRPListLevel(TCollection* collection);

  TRPListType ListType = rplstBullet;
  TCustomImageList* ImageList = nullptr;  // borrowed; the sheet clears it when the list goes away
  Longint ImageIndex = 0;
  TRPMarkerFormatString FormatString = "\xB7";  // a middle dot
  TRPMarkerFormatStringW FormatStringW;
  Longint LeftIndent = 0;
  Longint FirstIndent = 10;
  Longint MarkerIndent = 0;
  TRPMarkerAlignment MarkerAlignment = rpmaLeft;
  TRPListLevelOptions Options{rploContinuous, rploLevelReset};
  Longint StartFrom = 1;

  // The marker font, created (8-point Arial) on first use.
  TRPMarkerFont* Font();
  bool HasFont() const { return FFont != nullptr; }
  // Nil removes the level's font; another font is copied into it.
  void SetFont(TRPMarkerFont* value);

  void Assign(TPersistent* source) override;
  bool UsesFont() const;
  bool HasNumbering() const;
  bool HasTextNumbering() const;
  bool IsSimpleEqual(TRPListLevel* value);
  Longint SimilarityValue(TRPListLevel* value);

  AnsiString GetIndentCSS() const;
  // The opening <ol>/<ul> tag of the level, with its CSS indents when UseCSS; nothing after it.
  void HTMLOpenTag(TStream* stream, bool useCSS);
  void HTMLCloseTag(TStream* stream) const;

 protected:
  AnsiString GetDisplayName() override;

 private:
  bool FontsEqual(TRPListLevel* value) const;
  TOwned<TRPMarkerFont> FFont;
};

class TRPListInfo;

class TRPListLevelCollection : public TOwnedCollection {
  TK_CLASS(TRPListLevelCollection)

  explicit TRPListLevelCollection(TRPListInfo* owner);

  TRPListLevel* Add() { return static_cast<TRPListLevel*>(TCollection::Add()); }
  TRPListLevel* GetItem(int index) const { return static_cast<TRPListLevel*>(Items(index)); }
  TRPListLevel* operator[](int index) const { return GetItem(index); }
  bool IsSimpleEqual(TRPListLevelCollection* value);
};

class TRPListInfo : public TCustomRPInfo {
  TK_CLASS(TRPListInfo)

  explicit TRPListInfo(TCollection* collection);

  TRPListLevelCollection Levels{this};
  bool OneLevelPreview = false;

  // The list's identifier: drawn (1..2147483646) the first time it is asked for, kept afterwards.
  Longint GetListID();
  // Reading a stored style sheet restores the identifier.
  void SetListID(Longint value) { FListID = value; }

  bool HasNumbering() const;
  bool HasTextNumbering() const;
  void Assign(TPersistent* source) override;
  bool IsSimpleEqual(TCustomRPInfo* value, bool ignoreReferences) override;
  bool IsSimpleEqualEx(TCustomRPInfo* value, TRPIntegerList* mapping) override;
  Longint SimilarityValue(TCustomRPInfo* value) override;

 private:
  Longint FListID = 0;
};

class TRPListInfos : public TCustomRPInfos {
  TK_CLASS(TRPListInfos)

  TRPListInfos(TRPStyle* owner, TCollectionItemClass itemClass) : TCustomRPInfos(owner, itemClass) {}

  TRPListInfo* Add() { return static_cast<TRPListInfo*>(TCollection::Add()); }
  // The style at index, or the placeholder (one plain bullet level) outside the collection.
  TRPListInfo* GetItem(int index);
  TRPListInfo* operator[](int index) { return GetItem(index); }
  TRPListInfo* GetInvalidItem();
  // Clears ImageList in every level that refers to imageList.
  void RemoveImageListReferences(const TCustomImageList* imageList);

 private:
  TOwned<TRPListInfo> FInvalidItem;
};

}  // namespace tk
