// The owned parts of a paragraph style: border with visible sides and offsets, background rectangle, and
// tab stops kept sorted by position.
#pragma once

#include "richtext/model/SharedRoutines.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/classes/Set.h"
#include "toolkit/rtl/Collection.h"
#include "toolkit/rtl/Persistent.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TCanvas;
class TCustomIniFile;

struct TRPScreenAndDevice;

// Paragraph property identifiers (ignore lists, masks, modified sets).
enum TRPParaInfoProperty {
  rppiFirstIndent,
  rppiLeftIndent,
  rppiRightIndent,
  rppiSpaceBefore,
  rppiSpaceAfter,
  rppiAlignment,
  rppiNextParaNo,
  rppiDefStyleNo,
  rppiLineSpacing,
  rppiLineSpacingType,
  rppiBackground_Color,
  rppiBackground_BO_Left,
  rppiBackground_BO_Top,
  rppiBackground_BO_Right,
  rppiBackground_BO_Bottom,
  rppiBorder_Color,
  rppiBorder_Style,
  rppiBorder_Width,
  rppiBorder_InternalWidth,
  rppiBorder_BO_Left,
  rppiBorder_BO_Top,
  rppiBorder_BO_Right,
  rppiBorder_BO_Bottom,
  rppiBorder_Vis_Left,
  rppiBorder_Vis_Top,
  rppiBorder_Vis_Right,
  rppiBorder_Vis_Bottom,
  rppiNoWrap,
  rppiReadOnly,
  rppiStyleProtect,
  rppiDoNotWantReturns,
  rppiKeepLinesTogether,
  rppiKeepWithNext,
  rppiTabs,
  rppiBiDiMode,
  rppiCustom,
};

// The full set of paragraph properties needs 36 bits.
class TRPParaInfoProperties {
 public:
  constexpr TRPParaInfoProperties() = default;
  constexpr TRPParaInfoProperties(std::initializer_list<TRPParaInfoProperty> items) {
    for (auto p : items) FBits |= Bit(p);
  }
  static constexpr TRPParaInfoProperties FromBits(std::uint64_t bits) {
    TRPParaInfoProperties s;
    s.FBits = bits;
    return s;
  }
  constexpr bool Contains(TRPParaInfoProperty p) const { return FBits & Bit(p); }
  constexpr std::uint64_t Bits() const { return FBits; }
  friend constexpr TRPParaInfoProperties operator-(TRPParaInfoProperties a, TRPParaInfoProperties b) {
    return FromBits(a.FBits & ~b.FBits);
  }
  friend constexpr bool operator==(TRPParaInfoProperties, TRPParaInfoProperties) = default;

 private:
  static constexpr std::uint64_t Bit(TRPParaInfoProperty p) { return std::uint64_t{1} << int(p); }
  std::uint64_t FBits = 0;
};
constexpr TRPParaInfoProperties RPAllParaInfoProperties = TRPParaInfoProperties::FromBits(0xFFFFFFFFFull);

// ---- the two stored halves of a paragraph property set
// Properties rppiFirstIndent..rppiBorder_Vis_Bottom (0..26): bit n is property n.
struct TRPParaInfoProperties1 {
  Cardinal Bits = 0;
  static constexpr Cardinal Mask = 0x7FFFFFF;
  constexpr explicit TRPParaInfoProperties1(TRPParaInfoProperties s = {})
      : Bits(static_cast<Cardinal>(s.Bits() & Mask)) {}
  constexpr TRPParaInfoProperties ToSet() const { return TRPParaInfoProperties::FromBits(Bits & Mask); }
  friend constexpr bool operator==(TRPParaInfoProperties1, TRPParaInfoProperties1) = default;
};
// Properties rppiNoWrap..rppiBiDiMode (27..34): bit n is property 27 + n.
struct TRPParaInfoProperties2 {
  Word Bits = 0;
  static constexpr Word Mask = 0xFF;
  constexpr explicit TRPParaInfoProperties2(TRPParaInfoProperties s = {})
      : Bits(static_cast<Word>((s.Bits() >> 27) & Mask)) {}
  constexpr TRPParaInfoProperties ToSet() const {
    return TRPParaInfoProperties::FromBits(static_cast<std::uint64_t>(Bits & Mask) << 27);
  }
  friend constexpr bool operator==(TRPParaInfoProperties2, TRPParaInfoProperties2) = default;
};
// The set the two halves make.
constexpr TRPParaInfoProperties JoinParaInfoProperties(TRPParaInfoProperties1 a, TRPParaInfoProperties2 b) {
  return TRPParaInfoProperties::FromBits(a.ToSet().Bits() | b.ToSet().Bits());
}
// ---- end of the two stored halves

class TRPRect : public TPersistent {
  TK_CLASS(TRPRect)
  TK_PUBLISHED_PROPERTIES

  void SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);
  void LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);

  Longint Top = 0, Left = 0, Right = 0, Bottom = 0;

  void Assign(TPersistent* source) override;
  void SetAll(Longint value) { Top = Left = Right = Bottom = value; }
  bool IsEqual(const TRPRect& value) const;
  bool IsEqualEx(const TRPRect& value, bool ignoreLeft, bool ignoreTop, bool ignoreRight,
                 bool ignoreBottom) const;
  Longint SimilarityValue(const TRPRect& value, Longint weight) const;
  // R.Left -= Left, R.Top -= Top, R.Right += Right, R.Bottom += Bottom (scaled to the device).
  void InflateRect(TRect& r) const;
  void InflateRectScaled(TRect& r, const TRPScreenAndDevice& res) const;
  // ---- copying sides (RectSides.cpp)
  // Copies the flagged sides of source; answers this rectangle.
  TRPRect* AssignValidProperties(const TRPRect& source, bool useLeft, bool useTop, bool useRight,
                                 bool useBottom);
  // Copies the four sides into a plain rectangle.
  void AssignToRect(TRect& r) const;
  // Raises each side of r to at least this rectangle's side.
  void EnlargeRect(TRect& r) const;
  // ---- end of copying sides
};

class TRPBooleanRect : public TPersistent {
  TK_CLASS(TRPBooleanRect)
  TK_PUBLISHED_PROPERTIES

  void SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);
  void LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);

  explicit TRPBooleanRect(bool value = true) { SetAll(value); }
  bool Top = true, Left = true, Right = true, Bottom = true;

  void Assign(TPersistent* source) override;
  void SetAll(bool value) { Top = Left = Right = Bottom = value; }
  void SetValues(bool left, bool top, bool right, bool bottom);
  bool IsEqual(const TRPBooleanRect& value) const;
  bool IsEqualToValues(bool left, bool top, bool right, bool bottom) const;
  bool IsAll(bool value) const;
  bool IsEqualEx(const TRPBooleanRect& value, bool ignoreLeft, bool ignoreTop, bool ignoreRight,
                 bool ignoreBottom) const;
  // ---- copying sides (RectSides.cpp)
  // Copies the flagged sides of source; answers this rectangle.
  TRPBooleanRect* AssignValidProperties(const TRPBooleanRect& source, bool useLeft, bool useTop,
                                        bool useRight, bool useBottom);
  // ---- end of copying sides
};

// ---- scaling a drawing rectangle (RectSides.cpp)
// A rectangle that scaled drawing receives is in device pixels already: it is left as it is, and only the
// offsets and widths drawn around it are scaled.
void ScaleRect(TRect& r, const TRPScreenAndDevice& res);
// ---- end of scaling a drawing rectangle

enum TRPBorderStyle : Byte { rpbNone, rpbSingle, rpbDouble, rpbTriple, rpbThickInside, rpbThickOutside };
TK_ENUM_INFO(TRPBorderStyle, rpbNone, rpbSingle, rpbDouble, rpbTriple, rpbThickInside, rpbThickOutside)

class TRPBorder : public TPersistent {
  TK_CLASS(TRPBorder)
  TK_PUBLISHED_PROPERTIES

  void SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);
  void LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);

  TColor Color = clWindowText;
  TRPBorderStyle Style = rpbNone;
  Longint Width = 1;
  Longint InternalWidth = 1;
  TRPBooleanRect VisibleBorders;
  TRPRect BorderOffsets;
  TRPBooleanRect* GetVisibleBorders() { return &VisibleBorders; }
  void SetVisibleBorders(TRPBooleanRect* value) { VisibleBorders.Assign(value); }
  TRPRect* GetBorderOffsets() { return &BorderOffsets; }
  void SetBorderOffsets(TRPRect* value) { BorderOffsets.Assign(value); }

  void Assign(TPersistent* source) override;
  Longint GetTotalWidth() const;
  // Draws the border around Rect grown by the offsets; nothing for rpbNone.
  void Draw(const TRect& rect, TCanvas* canvas);
  // The same on a device: offsets and line widths scaled, the rectangle already in device pixels.
  void DrawScaled(const TRect& rect, TCanvas* canvas, const TRPScreenAndDevice& res, TRPColorMode colorMode);
  void DoDraw(TRect rect, TCanvas* canvas, Longint w, Longint iw, Longint one, TRPColorMode colorMode);
  bool IsEqual(const TRPBorder& value) const;
  bool IsEqualEx(const TRPBorder& value, TRPParaInfoProperties ignoreList) const;
  void AssignSelectedProperties(const TRPBorder& source, TRPParaInfoProperties props);
  Longint SimilarityValue(const TRPBorder& value) const;
};

class TRPBackgroundRect : public TPersistent {
  TK_CLASS(TRPBackgroundRect)
  TK_PUBLISHED_PROPERTIES

  void SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);
  void LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);

  TRPRect BorderOffsets;
  TColor Color = clNone;
  TRPRect* GetBorderOffsets() { return &BorderOffsets; }
  void SetBorderOffsets(TRPRect* value) { BorderOffsets.Assign(value); }

  void PrepareDraw(TRect& rect) const;
  void PrepareDrawScaled(TRect& rect, const TRPScreenAndDevice& res) const;
  void Draw(const TRect& rect, TCanvas* canvas, bool printing, TRPColorMode colorMode);

  void Assign(TPersistent* source) override;
  bool IsEqual(const TRPBackgroundRect& value) const;
  bool IsEqualEx(const TRPBackgroundRect& value, TRPParaInfoProperties ignoreList) const;
  void AssignSelectedProperties(const TRPBackgroundRect& source, TRPParaInfoProperties props);
  Longint SimilarityValue(const TRPBackgroundRect& value) const;
};

enum TRPTabAlign : Byte { rptaLeft, rptaRight, rptaCenter };
TK_ENUM_INFO(TRPTabAlign, rptaLeft, rptaRight, rptaCenter)

class TRPTabInfo : public TCollectionItem {
  TK_CLASS(TRPTabInfo)
  TK_PUBLISHED_PROPERTIES
  using TCollectionItem::TCollectionItem;

  Longint Position() const { return FPosition; }
  // Keeps the collection sorted by position.
  void SetPosition(Longint value);
  AnsiString Leader;
  TRPTabAlign Align = rptaLeft;

  void Assign(TPersistent* source) override;
  bool IsEqual(const TRPTabInfo& value) const;
  Longint SimilarityValue(const TRPTabInfo& value) const;

 protected:
  AnsiString GetDisplayName() override;

 private:
  // The streamed form of Position, kept within the layout's range.
  void SetStreamedPosition(Longint value);
  Longint FPosition = 0;
};

class TRPTabInfos : public TOwnedCollection {
  TK_CLASS(TRPTabInfos)

  void SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);
  void LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);

  explicit TRPTabInfos(TPersistent* owner) : TOwnedCollection(owner, &TRPTabInfo::ClassInfo) {}
  TRPTabInfo* Add() { return static_cast<TRPTabInfo*>(TCollection::Add()); }
  TRPTabInfo* GetItem(int index) const { return static_cast<TRPTabInfo*>(Items(index)); }
  void SortByPosition();
  // ---- tab order (RectSides.cpp)
  // The difference of two tab positions: below 0 when a stands left of b (equal positions keep no order).
  static Longint CompareTabPositions(const TRPTabInfo* a, const TRPTabInfo* b);
  // ---- end of tab order
  bool IsEqual(const TRPTabInfos& value) const;
  Longint SimilarityValue(const TRPTabInfos& value) const;
};

}  // namespace tk
