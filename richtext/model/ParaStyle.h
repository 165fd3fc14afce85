// Paragraph styles: TCustomRPParaInfo and TParaInfo (alignment, indents, spacing, border, background, tab
// stops, options, direction) and their collection TParaInfos with its placeholder for bad numbers.
#pragma once

#include "richtext/model/ParaParts.h"
#include "richtext/model/TextStyle.h"

namespace tk {

enum TRPLineSpacingType : Byte { rplsPercent, rplsSpaceBetween };
TK_ENUM_INFO(TRPLineSpacingType, rplsPercent, rplsSpaceBetween)
enum TRPAlignment : Byte { rpaLeft, rpaRight, rpaCenter, rpaJustify };
TK_ENUM_INFO(TRPAlignment, rpaLeft, rpaRight, rpaCenter, rpaJustify)
enum TRPParaOption {
  rppaoNoWrap,
  rppaoReadOnly,
  rppaoStyleProtect,
  rppaoDoNotWantReturns,
  rppaoKeepLinesTogether,
  rppaoKeepWithNext,
};
TK_ENUM_INFO(TRPParaOption, rppaoNoWrap, rppaoReadOnly, rppaoStyleProtect, rppaoDoNotWantReturns,
             rppaoKeepLinesTogether, rppaoKeepWithNext)
using TRPParaOptions = TSet<TRPParaOption>;

class TCustomRPParaInfo : public TCustomRPInfo {
  TK_CLASS(TCustomRPParaInfo)
  TK_PUBLISHED_PROPERTIES

  virtual void SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);
  virtual void LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat);

  explicit TCustomRPParaInfo(TCollection* collection);

  Longint FirstIndent = 0;
  Longint LeftIndent = 0;
  Longint RightIndent = 0;
  Longint SpaceBefore = 0;
  Longint SpaceAfter = 0;
  Longint LineSpacing = 100;
  TRPLineSpacingType LineSpacingType = rplsPercent;
  TRPAlignment Alignment = rpaLeft;
  TRPBorder Border;
  TRPBackgroundRect Background;
  TRPParaOptions Options;
  TRPBiDiMode BiDiMode = rpbdUnspecified;
  TRPTabInfos Tabs{this};

  void Assign(TPersistent* source) override;
  bool IsSimpleEqual(TCustomRPInfo* value, bool ignoreReferences) override;
  Longint SimilarityValue(TCustomRPInfo* value) override;
  virtual bool IsEqual(TCustomRPParaInfo* value, TRPParaInfoProperties ignoreList);
  bool ExtraLineSpacing() const;
  // Copies the properties whose identifiers are in Props (NextParaNo, DefStyleNo and Custom copy nothing).
  void AssignSelectedProperties(TCustomRPParaInfo* source, TRPParaInfoProperties props);
  void SaveCSSToStream(TStream* stream, TCustomRPParaInfo* baseStyle, bool multiline,
                       bool ignoreLeftAlignment, bool ignoreLeftIndents);

 private:
  // The published forms of the owned parts: setting one assigns.
  TRPBorder* GetBorder() { return &Border; }
  void SetBorder(TRPBorder* value) { Border.Assign(value); }
  TRPBackgroundRect* GetBackground() { return &Background; }
  void SetBackground(TRPBackgroundRect* value) { Background.Assign(value); }
  TRPTabInfos* GetTabs() { return &Tabs; }
  void SetTabs(TRPTabInfos* value) { Tabs.Assign(value); }
};

class TParaInfo : public TCustomRPParaInfo {
  TK_CLASS(TParaInfo)
  TK_PUBLISHED_PROPERTIES

  void SaveToINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat) override;
  void LoadFromINI(TCustomIniFile* ini, const AnsiString& section, const AnsiString& keyFormat) override;

  explicit TParaInfo(TCollection* collection) : TCustomRPParaInfo(collection) {}

  Longint NextParaNo = -1;
  Longint DefStyleNo = -1;
  TRPParaInfoProperties ModifiedProperties;  // both modified sets of the stored form in one
  // The stored halves: properties 0..26 and 27..35 (bit 0 = property 27).
  Longint GetModifiedProperties1() const {
    return static_cast<Longint>(ModifiedProperties.Bits() & 0x7FFFFFF);
  }
  void SetModifiedProperties1(Longint value);
  Longint GetModifiedProperties2() const { return static_cast<Longint>(ModifiedProperties.Bits() >> 27); }
  void SetModifiedProperties2(Longint value);
  // ---- the modified sets as their two halves
  TRPParaInfoProperties1 ModifiedProperties1() const { return TRPParaInfoProperties1(ModifiedProperties); }
  TRPParaInfoProperties2 ModifiedProperties2() const { return TRPParaInfoProperties2(ModifiedProperties); }
  // ---- end of the modified sets as their two halves

  void Assign(TPersistent* source) override;
  bool IsSimpleEqual(TCustomRPInfo* value, bool ignoreReferences) override;
  bool IsSimpleEqualEx(TCustomRPInfo* value, TRPIntegerList* mapping) override;
  bool IsEqual(TCustomRPParaInfo* value, TRPParaInfoProperties ignoreList) override;
};

class TParaInfos : public TCustomRPInfos {
  TK_CLASS(TParaInfos)

  TParaInfos(TRPStyle* owner, TCollectionItemClass itemClass) : TCustomRPInfos(owner, itemClass) {}

  TParaInfo* Add() { return static_cast<TParaInfo*>(TCollection::Add()); }
  // The style at index, or the placeholder (thin red frame) outside the collection.
  TParaInfo* GetItem(int index);
  TParaInfo* operator[](int index) { return GetItem(index); }
  TParaInfo* GetInvalidItem();
  int FindEqualStyle(int baseStyle, TParaInfo* style, TRPParaInfoProperties mask);

 private:
  TOwned<TParaInfo> FInvalidItem;
};

}  // namespace tk
