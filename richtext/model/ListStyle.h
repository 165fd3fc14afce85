// List styles: the levels of a bulleted or numbered list (TRPListLevel), the list style that holds them
// (TRPListInfo) and the style sheet's collection of list styles (TRPListInfos) with its placeholder.
#pragma once

#include <string_view>

#include "richtext/model/TextStyle.h"
#include "toolkit/classes/PropInfo.h"

namespace tk {

class TComponent;
class TCustomImageList;
class TCustomRPData;
class TFiler;
class TGraphic;
class TPicture;
class TReader;
class TWriter;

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
TK_ENUM_INFO(TRPListType, rplstBullet, rplstPicture, rplstImageList, rplstDecimal, rplstLowerAlpha,
             rplstUpperAlpha, rplstLowerRoman, rplstUpperRoman, rplstImageListCounter, rplstUnicodeBullet)
enum TRPMarkerAlignment : Byte { rpmaLeft, rpmaRight, rpmaCenter };
TK_ENUM_INFO(TRPMarkerAlignment, rpmaLeft, rpmaRight, rpmaCenter)
enum TRPListLevelOption { rploContinuous, rploLevelReset, rploLegalStyleNumbering };
TK_ENUM_INFO(TRPListLevelOption, rploContinuous, rploLevelReset, rploLegalStyleNumbering)
using TRPListLevelOptions = TSet<TRPListLevelOption>;
using TRPMarkerFormatString = AnsiString;
using TRPMarkerFormatStringW = WideString;

// Process-wide switch: list identifiers are left out of streamed style sheets.
extern bool OmitListIdInStreams;

// The font of a level's marker. Portable: the drawing code builds the real font from these fields.
class TRPMarkerFont : public TPersistent {
  TK_CLASS(TRPMarkerFont)
  TK_PUBLISHED_PROPERTIES

  TRPMarkerFont() = default;

  AnsiString Name = "Arial";
  Longint Size = 8;
  TFontStyles Style;
  TColor Color = clWindowText;
  Byte Charset = 1;  // DEFAULT_CHARSET
  TFontPitch Pitch = fpDefault;
  // The resolution Height converts through (a font's screen resolution).
  Longint PixelsPerInch = 96;

  // -MulDiv(Size, PixelsPerInch, 72); setting it sets Size the other way round.
  Longint Height() const;
  void SetHeight(Longint value);

  void Assign(TPersistent* source) override;

 private:
  TSet<TFontStyle> StyleSet() const { return TSet<TFontStyle>::FromBits(Style.Bits()); }
  void SetStyleSet(TSet<TFontStyle> value) { Style = TFontStyles::FromBits(static_cast<Byte>(value.Bits())); }
  bool IsNameStored() const { return Name != "Arial"; }
  bool IsHeightStored() const { return Size != 8; }
};

bool IsDefaultMarkerFont(const TRPMarkerFont& font);
bool MarkerFontsEqual(const TRPMarkerFont& a, const TRPMarkerFont& b);
// The marker font's CSS declarations, joined by blanks (the family too when withFamily).
AnsiString MarkerFontToCss(const TRPMarkerFont& font, bool withFamily);
// Tag-based HTML of a marker font against the paragraph's text style, in the manner of
// MakeHtmlFontOpenTags with only the differences; the face counts only when withFace.
AnsiString MakeMarkerFontOpenTags(const TRPMarkerFont& font, const TCustomRPFontInfo& base, bool withFace,
                                  Word options);
AnsiString MakeMarkerFontCloseTags(const TRPMarkerFont& font, const TCustomRPFontInfo& base, bool withFace);
// "name,height,styles,pitch,colour,charset" with the style letters B, I, U, S and the colour's name.
AnsiString FontToString(const TRPMarkerFont& font);
// Reads that form: a field without a following comma runs to the end; style letters in either case; a
// field that does not read keeps the font's value.
void StringToFont(std::string_view s, TRPMarkerFont& font);

class TRPListLevel : public TCollectionItem {
  TK_CLASS(TRPListLevel)
  TK_PUBLISHED_PROPERTIES

  explicit TRPListLevel(TCollection* collection);
  ~TRPListLevel() override;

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

  // ---- the marker font (ListStyle.cpp)
  // The marker font, created (8-point Arial) on first use.
  TRPMarkerFont* Font();
  bool HasFont() const { return FFont != nullptr; }
  // Nil removes the level's font; another font is copied into it.
  void SetFont(TRPMarkerFont* value);

  // ---- the picture marker (ListLevelGraphics.cpp, of each build)
  // The picture marker (Windows build), created on first use.
  TPicture* Picture();
  // Nil or a picture without graphic frees the level's picture; another is copied, its graphic made
  // transparent.
  void SetPicture(TPicture* value);
  // The picture exists and has a graphic (never in the portable build, which has no pictures).
  bool HasPicture() const;
  // The picture's graphic; nil without one (always in the portable build).
  TGraphic* PictureGraphic() const;
  // Both without graphic, or graphics of one class and size whose saved bytes are the same.
  bool PicturesEqual(const TRPListLevel& value) const;

  // ---- INI files (ListStyleIni.cpp) and streams (ListStyleStreaming.cpp)
  virtual void SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);
  virtual void LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);
  // The stream extras "ILTag", "FormatStringWCode" and "FormatStringCode".
  void DefineProperties(TFiler* filer) override;
  // The document whose RPF data is being read into the sheet's list styles, or nil (ListStyle.cpp).
  TCustomRPData* LoadingRPData() const;
  // ImageList is the component (ListLevelGraphics.cpp).
  bool RefersToImageList(const TComponent* component) const;

  // ---- comparisons and HTML (ListStyle.cpp)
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
  // ---- the picture's INI keys and published forms (ListLevelGraphics.cpp)
  // The picture's INI keys, and the image list's tag for streams: the Windows build's.
  void SavePictureToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);
  void LoadPictureFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);
  void AssignPicture(const TRPListLevel& source);
  Longint ImageListTag() const;
  // The published forms of Picture, ImageList and Font.
  TPersistent* GetPictureObject();
  void SetPictureObject(TPersistent* value);
  TComponent* GetImageListComponent() const;
  void SetImageListComponent(TComponent* value);
  TRPMarkerFont* GetFontObject() { return Font(); }
  void SetFontObject(TRPMarkerFont* value) { SetFont(value); }
  bool IsImageListStored() const { return !LoadingRPData(); }
  // ---- the stream extras (ListStyleStreaming.cpp)
  void ReadImageListTag(TReader* reader);
  void WriteImageListTag(TWriter* writer);
  void ReadFormatStringW(TReader* reader);
  void WriteFormatStringW(TWriter* writer);
  void ReadFormatString(TReader* reader);
  void WriteFormatString(TWriter* writer);

  TOwned<TRPMarkerFont> FFont;
  TOwned<TPersistent> FPicture;  // a TPicture, made only by the Windows build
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
  TK_PUBLISHED_PROPERTIES

  explicit TRPListInfo(TCollection* collection);

  TRPListLevelCollection Levels{this};
  bool OneLevelPreview = false;
  TRPListLevelCollection* GetLevels() { return &Levels; }
  void SetLevels(TRPListLevelCollection* value) { Levels.Assign(value); }

  virtual void SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);
  virtual void LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);
  // The stream extra "LstID".
  void DefineProperties(TFiler* filer) override;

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
  void ReadListID(TReader* reader);
  void WriteListID(TWriter* writer);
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
  // Clears ImageList in every level that refers to the image list `component`.
  void RemoveImageListReferences(const TComponent* component);
  // Set by the RPF reader while it reads a document's list styles into this collection: levels find
  // their image lists through that document.
  TCustomRPData* LoadingRPData = nullptr;

 private:
  TOwned<TRPListInfo> FInvalidItem;
};

}  // namespace tk
