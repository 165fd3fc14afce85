// The template commands' style conversion: copy, apply the template, find an equal style or append one.
#include "richtext/editing/StyleTemplateConversion.h"

#include "richtext/model/ParaStyle.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/StyleTemplates.h"
#include "richtext/model/TextStyle.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

namespace {

// The template at index, nil for an index outside the collection.
TRPStyleTemplate* TemplateAt(TRPStyleTemplateCollection* templates, int index) {
  // Callers take null as "no template", which covers a negative index as well as one past the end.
  return index >= 0 && index < templates->Count() ? templates->GetItem(index) : nullptr;
}

}  // namespace

Longint TextStyleWithTemplate(TRPStyle* sheet, Longint textStyleNo, Longint paraNo, int templateIndex) {
  TFontInfos* texts = sheet->TextStyles();
  TFontInfo* source = texts->GetItem(textStyleNo);
  // Returning before the copy is made also means that nothing is added to the sheet.
  if (source->Protection.Contains(rpprStyleProtect)) return textStyleNo;
  TParaInfo* para = sheet->ParaStyles()->GetItem(paraNo);
  TRPStyleTemplateCollection* templates = sheet->StyleTemplates();
  // Only a negative index falls back on the paragraph's template; one past the end gives the
  // Normal values.
  TRPStyleTemplate* tmpl = templateIndex >= 0
                               ? TemplateAt(templates, templateIndex)
                               : TemplateAt(templates, templates->FindById(para->StyleTemplateId));

  // The template is applied to a copy, since other text may use the source style. The sheet's
  // class reference creates it, so it has the class the sheet uses.
  TOwned<TFontInfo> copy(static_cast<TFontInfo*>(sheet->GetTextStyleClass()->Create(nullptr)));
  copy->Assign(source);
  if (tmpl)
    tmpl->ApplyToTextStyle(copy.get(), para, true);
  else
    templates->ApplyNormalToTextStyle(copy.get(), para);
  // An equal style is reused, so repeating a command does not keep adding styles.
  const int found = texts->FindEqualStyle(textStyleNo, copy.get(), RPAllFontInfoProperties);
  if (found >= 0) return found;
  TFontInfo* added = texts->Add();
  added->Assign(copy.get());
  // Cleared after Assign, so that the flag holds whatever the copy carried.
  added->Standard = false;
  return texts->Count() - 1;
}

Longint ParaStyleWithTemplate(TRPStyle* sheet, Longint paraNo, int templateIndex) {
  TParaInfos* paras = sheet->ParaStyles();
  TParaInfo* source = paras->GetItem(paraNo);
  if (source->Options.Contains(rppaoStyleProtect)) return paraNo;
  TRPStyleTemplateCollection* templates = sheet->StyleTemplates();
  TOwned<TParaInfo> copy(static_cast<TParaInfo*>(sheet->GetParaStyleClass()->Create(nullptr)));
  copy->Assign(source);
  // Unlike the text version, a negative index does not look up the style's own template.
  if (TRPStyleTemplate* tmpl = TemplateAt(templates, templateIndex)) {
    tmpl->ApplyToParaStyle(copy.get(), true);
  } else {
    templates->ApplyNormalToParaStyle(copy.get());
    // Assign copied the source, so the id is reset here to leave the result without a template.
    copy->StyleTemplateId = -1;
  }
  const int found = paras->FindEqualStyle(paraNo, copy.get(), RPAllParaInfoProperties);
  if (found >= 0) return found;
  TParaInfo* added = paras->Add();
  added->Assign(copy.get());
  added->Standard = false;
  return paras->Count() - 1;
}

}  // namespace tk
