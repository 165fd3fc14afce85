// Style templates: named, inheritable sets of text and paragraph formatting that styles follow, and their
// collection with the template named "Normal".
#pragma once

#include <vector>

#include "richtext/model/ParaStyle.h"
#include "richtext/model/TextStyle.h"

namespace tk {

class TRPStyleTemplateCollection;

// The text and paragraph parts of a template: styles outside any collection, owned by their template.
class TRPSTFontInfo : public TCustomRPFontInfo {
  TK_CLASS(TRPSTFontInfo)
  TRPSTFontInfo() : TCustomRPFontInfo(nullptr) {}
};
class TRPSTParaInfo : public TCustomRPParaInfo {
  TK_CLASS(TRPSTParaInfo)
  TRPSTParaInfo() : TCustomRPParaInfo(nullptr) {}
};

class TRPStyleTemplate : public TCollectionItem {
  TK_CLASS(TRPStyleTemplate)

  explicit TRPStyleTemplate(TCollection* collection);
  ~TRPStyleTemplate() override;

  const AnsiString& Name() const { return FName; }
  void SetName(const AnsiString& value);
  // Drawn at random on first use, unique in the collection.
  TRPStyleTemplateId GetId();
  void SetId(TRPStyleTemplateId value) { FId = value; }
  TRPStyleTemplateId ParentId() const { return FParentId; }
  // ERichPaneError "Circular references are not allowed" for a parent in this template's own chain.
  void SetParentId(TRPStyleTemplateId value);
  TRPStyleTemplate* Parent() const { return FParent; }

  TRPSTFontInfo TextStyle;
  TRPSTParaInfo ParaStyle;
  TRPFontInfoProperties ValidTextProperties;
  TRPParaInfoProperties ValidParaProperties;

  void Assign(TPersistent* source) override;
  // Copies the chain's valid properties into the style, keeping what the user modified (unless
  // OverrideModified), and fills the rest from the "Normal" template or the sheet's style 0.
  void ApplyToTextStyle(TCustomRPFontInfo* textStyle, TCustomRPParaInfo* paraStyle, bool overrideModified);
  void ApplyToParaStyle(TCustomRPParaInfo* paraStyle, bool overrideModified);

 protected:
  AnsiString GetDisplayName() override { return FName; }

 private:
  friend class TRPStyleTemplateCollection;
  TRPStyleTemplateCollection* Templates() const;
  bool LinksMaintained() const;
  void Unlink();

  AnsiString FName;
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
