// Text styles: TCustomRPInfo (the base of every style), TCustomRPFontInfo and TFontInfo (font, colours,
// hypertext, protection) and their collection TFontInfos with its placeholder for bad style numbers.
#pragma once

#include <memory>
#include <string_view>

#include "richtext/model/SharedRoutines.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/base/FontStyles.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/classes/Set.h"
#include "toolkit/rtl/Collection.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TRPStyle;
class TCustomRPFontInfo;
class TCustomIniFile;
class TCanvas;
class TFiler;
class TReader;
class TStream;
class TRPIntegerList;

using TCursor = short;  // the same type as the controls' cursor numbers
using TRPStyleTemplateId = Longint;
constexpr TCursor crJump = 101;  // registered by the style sheet

enum TRPBiDiMode : Byte { rpbdUnspecified, rpbdLeftToRight, rpbdRightToLeft };
TK_ENUM_INFO(TRPBiDiMode, rpbdUnspecified, rpbdLeftToRight, rpbdRightToLeft)
enum TRPFontStyleEx { rpfsOverline, rpfsAllCaps };
TK_ENUM_INFO(TRPFontStyleEx, rpfsOverline, rpfsAllCaps)
using TRPFontStyles = TSet<TRPFontStyleEx>;
enum TRPProtectOption {
  rpprStyleProtect,
  rpprModifyProtect,
  rpprDeleteProtect,
  rpprConcateProtect,
  rpprRPFInsertProtect,
  rpprDoNotAutoSwitch,
  rpprParaStartProtect,
  rpprSticking,
  rpprStickToTop,
  rpprStickToBottom,
};
TK_ENUM_INFO(TRPProtectOption, rpprStyleProtect, rpprModifyProtect, rpprDeleteProtect, rpprConcateProtect,
             rpprRPFInsertProtect, rpprDoNotAutoSwitch, rpprParaStartProtect, rpprSticking, rpprStickToTop,
             rpprStickToBottom)
using TRPProtectOptions = TSet<TRPProtectOption>;
enum TRPTextOption { rpteoHTMLCode, rpteoRTFCode };
TK_ENUM_INFO(TRPTextOption, rpteoHTMLCode, rpteoRTFCode)
using TRPTextOptions = TSet<TRPTextOption>;
// How a piece of text is being drawn.
enum TRPTextDrawState {
  rptsSelected,
  rptsHover,
  rptsItemStart,
  rptsItemEnd,
  rptsDrawItemStart,
  rptsDrawItemEnd,
  rptsControlFocused,
  rptsSpecialCharacters,
};
using TRPTextDrawStates = TSet<TRPTextDrawState>;

// Font property identifiers for ignore lists, masks and modified sets.
enum TRPFontInfoProperty {
  rpfiFontName,
  rpfiSize,
  rpfiCharset,
  rpfiUnicode,
  rpfiBold,
  rpfiItalic,
  rpfiUnderline,
  rpfiStrikeout,
  rpfiOverline,
  rpfiAllCaps,
  rpfiVShift,
  rpfiColor,
  rpfiBackColor,
  rpfiJump,
  rpfiHoverBackColor,
  rpfiHoverColor,
  rpfiJumpCursor,
  rpfiNextStyleNo,
  rpfiProtection,
  rpfiCharScale,
  rpfiBaseStyleNo,
  rpfiBiDiMode,
  rpfiCharSpacing,
  rpfiHTMLCode,
  rpfiRTFCode,
  rpfiCustom,
};
TK_ENUM_INFO(TRPFontInfoProperty, rpfiFontName, rpfiSize, rpfiCharset, rpfiUnicode, rpfiBold, rpfiItalic,
             rpfiUnderline, rpfiStrikeout, rpfiOverline, rpfiAllCaps, rpfiVShift, rpfiColor, rpfiBackColor,
             rpfiJump, rpfiHoverBackColor, rpfiHoverColor, rpfiJumpCursor, rpfiNextStyleNo, rpfiProtection,
             rpfiCharScale, rpfiBaseStyleNo, rpfiBiDiMode, rpfiCharSpacing, rpfiHTMLCode, rpfiRTFCode,
             rpfiCustom)
using TRPFontInfoProperties = TSet<TRPFontInfoProperty>;
constexpr TRPFontInfoProperties RPAllFontInfoProperties = TRPFontInfoProperties::FromBits(0x3FFFFFF);

// HTML and CSS output shared by the style classes and the HTML writer: the bytes of s, with CR LF after
// them (WriteHtmlLine), or only when multiline (WriteCssLine).
void WriteHtmlText(TStream* stream, std::string_view s);
void WriteHtmlLine(TStream* stream, std::string_view s);
void WriteCssLine(TStream* stream, std::string_view s, bool multiline);

// Tag-based HTML of a text style: <font> with the size, colour and face that differ from the paragraph's
// default style (all of them without OnlyDifferences), the style tags, and <sub>/<sup>; and their closing.
AnsiString MakeHtmlFontOpenTags(const TCustomRPFontInfo& style, const TCustomRPFontInfo* baseStyle,
                                bool onlyDifferences, Word options);
AnsiString MakeHtmlFontCloseTags(const TCustomRPFontInfo& style, const TCustomRPFontInfo* baseStyle,
                                 bool onlyDifferences);

// The fields of a Windows LOGFONTA, so portable code can describe a font that the drawing code creates.
struct TRPLogFont {
  Longint Height = 0, Width = 0, Escapement = 0, Orientation = 0, Weight = 0;
  Byte Italic = 0, Underline = 0, StrikeOut = 0, CharSet = 0;
  Byte OutPrecision = 0, ClipPrecision = 0, Quality = 0, PitchAndFamily = 0;
  char FaceName[32] = {};
};

// Process-wide switches of the style classes.
extern bool CompareStyleNames;     // equality also needs equal StyleName
extern bool ResetStandardOnMerge;  // styles appended by merging lose Standard

// The base of text, paragraph and list styles.
class TCustomRPInfo : public TCollectionItem {
  TK_CLASS(TCustomRPInfo)
  TK_PUBLISHED_PROPERTIES

  explicit TCustomRPInfo(TCollection* collection);

  Longint BaseStyleNo = -1;
  AnsiString StyleName;
  bool Standard = true;
  TRPStyleTemplateId StyleTemplateId = -1;

  virtual bool IsSimpleEqual(TCustomRPInfo* value, bool ignoreReferences) { return false; }
  virtual bool IsSimpleEqualEx(TCustomRPInfo* value, TRPIntegerList* mapping) { return false; }
  virtual Longint SimilarityValue(TCustomRPInfo* value) { return 0; }
  void Assign(TPersistent* source) override;

 protected:
  AnsiString GetDisplayName() override { return StyleName; }
};

class TCustomRPFontInfo : public TCustomRPInfo {
  TK_CLASS(TCustomRPFontInfo)
  TK_PUBLISHED_PROPERTIES

  // ---- INI files (StyleIni.cpp)
  virtual void SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);
  // A section without "Jump" takes Jump and JumpCursor from the caller.
  virtual void LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat,
                           bool jumpByDefault, TCursor defJumpCursor);

  // ---- the style, its comparisons and its font (TextStyle.cpp)
  explicit TCustomRPFontInfo(TCollection* collection);

  TRPBiDiMode BiDiMode = rpbdUnspecified;
  bool Jump = false;
  TCursor JumpCursor = crJump;
  AnsiString FontName = "Arial";
  Longint Size = 10;
  TColor Color = clWindowText;
  TColor BackColor = clNone;
  TColor HoverColor = clNone;
  TColor HoverBackColor = clNone;
  TFontStyles Style;
  TRPFontStyles StyleEx;
  Longint VShift = 0;
  Byte Charset = 1;  // DEFAULT_CHARSET
  TRPProtectOptions Protection;
  TRPTextOptions Options;
  Longint CharScale = 100;
  Longint CharSpacing = 0;

  // From a style: everything; from a toolkit font (Windows build): name, size, colour, style and charset.
  void Assign(TPersistent* source) override;
  // The legacy streamed Boolean "SingleSymbols", read only: True protects the style (StyleStreaming.cpp).
  void DefineProperties(TFiler* filer) override;
  void AssignSelectedProperties(TCustomRPFontInfo* source, TRPFontInfoProperties props);
  bool IsSimpleEqual(TCustomRPInfo* value, bool ignoreReferences) override;
  Longint SimilarityValue(TCustomRPInfo* value) override;
  virtual bool IsEqual(TCustomRPFontInfo* value, TRPFontInfoProperties ignoreList);
  // The logical font of the style: height -MulDiv(Size, ppi, 72), where ppi is the collection's
  // PixelsPerInch when a custom resolution is allowed and set, else the canvas's (canvasPPI).
  void FillLogFont(TRPLogFont& logFont, Longint canvasPPI, bool canUseCustomPPI);
  // The style's CSS declarations (against BaseStyle when given), each followed by CR LF when Multiline
  // (StyleCss.cpp).
  void SaveCSSToStream(TStream* stream, TCustomRPFontInfo* baseStyle, bool multiline, bool utf8);

  // ---- drawing (StyleDrawing.cpp)
  // Selecting the style into a canvas (the Windows build's drawing).
  void Apply(TCanvas* canvas, TRPBiDiMode defBiDiMode, bool canUseCustomPPI);
  void ApplyBiDiMode(TCanvas* canvas, TRPBiDiMode defBiDiMode);
  void ApplyColor(TCanvas* canvas, TRPStyle* rpStyle, TRPTextDrawStates drawState, bool printing,
                  TRPColorMode colorMode);
  // Paints one piece of an item's text (8-bit, or UTF-16 bytes for Unicode styles) whose font and colours are
  // selected already (StyleSheetDrawing.cpp).
  void Draw(const AnsiString& text, TCanvas* canvas, Longint styleNo, Longint spaceBefore, Longint left,
            Longint top, Longint width, Longint height, TRPStyle* rpStyle, TRPTextDrawStates drawState,
            bool printing, bool previewCorrection, TRPColorMode colorMode, TRPBiDiMode defBiDiMode);

 protected:
  // To a toolkit font: name, size, colour, style and charset; anything else cannot be assigned
  // (TextStyle.cpp).
  void AssignTo(TPersistent* dest) override;

 private:
  // ---- the toolkit's fonts (StyleFonts.cpp, of each build)
  // The toolkit's fonts exist in the Windows build only: false there for anything else, always elsewhere.
  bool AssignFromFont(TPersistent* source);
  bool AssignToFont(TPersistent* dest);
  TSet<TFontStyle> StyleSet() const { return TSet<TFontStyle>::FromBits(Style.Bits()); }
  void SetStyleSet(TSet<TFontStyle> value) { Style = TFontStyles::FromBits(static_cast<Byte>(value.Bits())); }
  void ReadSingleSymbols(TReader* reader);  // StyleStreaming.cpp
};

// The class the style sheet creates by default.
class TFontInfo : public TCustomRPFontInfo {
  TK_CLASS(TFontInfo)
  TK_PUBLISHED_PROPERTIES

  void SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat) override;
  void LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat,
                   bool jumpByDefault, TCursor defJumpCursor) override;

  explicit TFontInfo(TCollection* collection) : TCustomRPFontInfo(collection) {}

  bool Unicode = false;
  Longint NextStyleNo = -1;
  TRPFontInfoProperties ModifiedProperties;

  void Assign(TPersistent* source) override;
  bool IsSimpleEqual(TCustomRPInfo* value, bool ignoreReferences) override;
  bool IsSimpleEqualEx(TCustomRPInfo* value, TRPIntegerList* mapping) override;
  bool IsEqual(TCustomRPFontInfo* value, TRPFontInfoProperties ignoreList) override;
};

// The base of the style sheet's three style collections; the sheet is the owner.
class TCustomRPInfos : public TOwnedCollection {
  TK_CLASS(TCustomRPInfos)

  TCustomRPInfos(TRPStyle* owner, TCollectionItemClass itemClass);
  TRPStyle* Style() const { return FStyle; }

  // Merges another collection of the same kind (mode 0 equal styles, 1 closest, 2 append); Mapping gets
  // this collection's index of every source style.
  void MergeWith(TCustomRPInfos* source, int mode, TRPIntegerList* mapping, TRPIntegerList* textMapping);

 protected:
  // To a string list: the styles' names in order.
  void AssignTo(TPersistent* dest) override;
  TRPStyle* FStyle;
};

class TFontInfos : public TCustomRPInfos {
  TK_CLASS(TFontInfos)

  TFontInfos(TRPStyle* owner, TCollectionItemClass itemClass);
  ~TFontInfos() override;

  TFontInfo* Add() { return static_cast<TFontInfo*>(TCollection::Add()); }
  // The style at index, or the placeholder (white on red) for an index outside the collection.
  TFontInfo* GetItem(int index);
  TFontInfo* operator[](int index) { return GetItem(index); }
  TFontInfo* GetInvalidItem();
  int FindEqualStyle(int baseStyle, TFontInfo* style, TRPFontInfoProperties mask);
  int FindStyleWithCharset(int baseStyle, Byte charset);

  // Font resolution for Apply when a caller allows a custom one; 0 uses the canvas's.
  Longint PixelsPerInch = 0;

 private:
  TOwned<TFontInfo> FInvalidItem;
};

}  // namespace tk
