// Style templates: named, inheritable sets of text and paragraph formatting that styles follow, and their
// collection with the template named "Normal".
#pragma once

#include <vector>

#include "richtext/model/ListStyle.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/TextStyle.h"

namespace tk {

class TRPStyleTemplateCollection;

// The text, paragraph and list parts of a template: styles outside any collection, owned by their template.
// The properties that tie a style into a sheet (StyleTemplateId, StyleName, Standard, BaseStyleNo) are not
// streamed for them, and setting one by name raises ERichPaneError "This property is not valid here".
class TRPSTFontInfo : public TCustomRPFontInfo {
  TK_CLASS(TRPSTFontInfo)
  TK_PUBLISHED_PROPERTIES
  TRPSTFontInfo() : TCustomRPFontInfo(nullptr) {}
};
class TRPSTParaInfo : public TCustomRPParaInfo {
  TK_CLASS(TRPSTParaInfo)
  TK_PUBLISHED_PROPERTIES
  TRPSTParaInfo() : TCustomRPParaInfo(nullptr) {}
};
class TRPSTListInfo : public TRPListInfo {
  TK_CLASS(TRPSTListInfo)
  TK_PUBLISHED_PROPERTIES
  TRPSTListInfo() : TRPListInfo(nullptr) {}
};

// The display and lookup name of a style template, unique in its collection.
using TRPStyleTemplateName = AnsiString;

class TRPStyleTemplate : public TCollectionItem {
  TK_CLASS(TRPStyleTemplate)
  TK_PUBLISHED_PROPERTIES

  explicit TRPStyleTemplate(TCollection* collection);
  ~TRPStyleTemplate() override;

  const TRPStyleTemplateName& Name() const { return FName; }
  void SetName(const TRPStyleTemplateName& value);
  // Drawn at random on first use, unique in the collection.
  TRPStyleTemplateId GetId();
  void SetId(TRPStyleTemplateId value) { FId = value; }
  TRPStyleTemplateId ParentId() const { return FParentId; }
  // ERichPaneError "Circular references are not allowed" for a parent in this template's own chain.
  void SetParentId(TRPStyleTemplateId value);
  TRPStyleTemplate* Parent() const { return FParent; }

  TRPSTFontInfo TextStyle;
  TRPSTParaInfo ParaStyle;
  TRPSTListInfo ListStyle;  // the list values (not published)
  TRPFontInfoProperties ValidTextProperties;
  TRPParaInfoProperties ValidParaProperties;
  // The stored halves of ValidParaProperties: properties 0..26 and 27..35 (bit 0 = property 27).
  Longint GetValidParaProperties1() const {
    return static_cast<Longint>(ValidParaProperties.Bits() & 0x7FFFFFF);
  }
  void SetValidParaProperties1(Longint value);
  // ---- the valid paragraph properties as their two halves
  TRPParaInfoProperties1 ValidParaProperties1() const { return TRPParaInfoProperties1(ValidParaProperties); }
  TRPParaInfoProperties2 ValidParaProperties2() const { return TRPParaInfoProperties2(ValidParaProperties); }
  // ---- end of the valid paragraph properties as their two halves
  Longint GetValidParaProperties2() const { return static_cast<Longint>(ValidParaProperties.Bits() >> 27); }
  void SetValidParaProperties2(Longint value);
  // The stream extra "IDProp": the id, always written.
  void DefineProperties(TFiler* filer) override;

  void Assign(TPersistent* source) override;
  // Copies the chain's valid properties into the style, keeping what the user modified (unless
  // OverrideModified), and fills the rest from the "Normal" template or the sheet's style 0.
  void ApplyToTextStyle(TCustomRPFontInfo* textStyle, TCustomRPParaInfo* paraStyle, bool overrideModified);
  void ApplyToParaStyle(TCustomRPParaInfo* paraStyle, bool overrideModified);

 protected:
  AnsiString GetDisplayName() override { return FName; }

 private:
  friend class TRPStyleTemplateCollection;
  TRPSTFontInfo* GetTextStyle() { return &TextStyle; }
  void SetTextStyle(TRPSTFontInfo* value) { TextStyle.Assign(value); }
  TRPSTParaInfo* GetParaStyle() { return &ParaStyle; }
  void SetParaStyle(TRPSTParaInfo* value) { ParaStyle.Assign(value); }
  void ReadId(TReader* reader);
  void WriteId(TWriter* writer);
  TRPStyleTemplateCollection* Templates() const;
  bool LinksMaintained() const;
  void Unlink();

  TRPStyleTemplateName FName;
  TRPStyleTemplateId FId = 0;
  TRPStyleTemplateId FParentId = -1;
  TRPStyleTemplate* FParent = nullptr;
  std::vector<TRPStyleTemplate*> FChildren;
};

class TRPStyleTemplateCollection : public TOwnedCollection {
  TK_CLASS(TRPStyleTemplateCollection)

  explicit TRPStyleTemplateCollection(TRPStyle* sheet);

  AnsiString DefStyleName = "Style %d";
  // While the sheet is being read from a stream, names and parent links wait for its Loaded.
  bool Loading() const;

  TRPStyleTemplate* Add() { return static_cast<TRPStyleTemplate*>(TCollection::Add()); }
  TRPStyleTemplate* GetItem(int index) const { return static_cast<TRPStyleTemplate*>(Items(index)); }
  TRPStyleTemplate* NormalTemplate() const { return FNormal; }
  TRPStyle* Sheet() const { return FSheet; }
  int FindById(TRPStyleTemplateId id);
  void AssignStyleTemplates(TRPStyleTemplateCollection* source, bool copyIds);
  void ApplyNormalToTextStyle(TCustomRPFontInfo* textStyle, TCustomRPParaInfo* paraStyle);
  void ApplyNormalToParaStyle(TCustomRPParaInfo* paraStyle);
  void UpdateParentReferences();
  void AssignUniqueName(TRPStyleTemplate* item);

 private:
  friend class TRPStyleTemplate;
  Longint FCounter = 0;
  TRPStyleTemplate* FNormal = nullptr;
  TRPStyle* FSheet;
};

}  // namespace tk
