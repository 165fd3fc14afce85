// The editor's style commands: one paragraph or text style, the conversion events and the style
// templates, each handing the editing document the conversion that answers it; and item properties
// changed as one undo step.
#include "richtext/editing/EditRPData.h"
#include "richtext/editing/StyleTemplateConversion.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// The document asks `conversion` for every style it meets while the command runs.
template <class Command>
void WithConversion(TRPEditRPData* data, TRPEditRPData::TRPStyleConversionProc conversion, Command command) {
  // The document holds one conversion at a time. The guard clears it even when the command throws,
  // so no later command can call an old one. It resets to null and not to an earlier value, so
  // these calls must not be nested on one document.
  data->StyleConversion = conversion;
  ScopeGuard reset([&] { data->StyleConversion = nullptr; });
  command();
}

}  // namespace

// ------------------------------------------------------------------------------------ the commands

void TCustomRichPaneEdit::ApplyParaStyle(Longint paraNo) {
  // While a nested editor is active the command belongs to it, and the result of CanChange is then
  // its own affair. The other commands below start in the same way.
  if (TCustomRichPaneEdit* inner = InnerEditor()) return inner->ApplyParaStyle(paraNo);
  if (!CanChange(false)) return;
  TRPEditRPData* data = EditData();
  // The group is opened after CanChange has agreed, so a refused command leaves no empty undo
  // step. No conversion is set here because paraNo itself is the new style.
  data->BeginUndoGroup(TRPUndoType::rputParaStyle, true);
  data->ApplyParaStyleConversion(paraNo, 0);
}

void TCustomRichPaneEdit::ApplyTextStyle(Longint styleNo) {
  if (TCustomRichPaneEdit* inner = InnerEditor()) return inner->ApplyTextStyle(styleNo);
  if (!CanChange(false)) return;
  TRPEditRPData* data = EditData();
  // The style number travels through the document as userData and comes back to
  // TextStyleConversion for each style asked about.
  WithConversion(data, {this, &TCustomRichPaneEdit::TextStyleConversion},
                 [&] { data->ApplyTextStyleConversion(styleNo, 1, false); });
}

void TCustomRichPaneEdit::ConvertTextStyles(Longint userData) {
  if (TCustomRichPaneEdit* inner = InnerEditor()) return inner->ConvertTextStyles(userData);
  // Without a handler there is nothing to answer the document's questions, so no undo step is
  // started.
  if (!OnStyleConversion) return;
  // Without a selection only the current style changes, which is no change of the document.
  if (SelectionExists() && !CanChange(false)) return;
  TRPEditRPData* data = EditData();
  WithConversion(data, {this, &TCustomRichPaneEdit::TextStyleEventConversion},
                 [&] { data->ApplyTextStyleConversion(userData, 3, false); });
}

void TCustomRichPaneEdit::ConvertParaStyles(Longint userData) {
  if (TCustomRichPaneEdit* inner = InnerEditor()) return inner->ConvertParaStyles(userData);
  if (!OnParaStyleConversion || !CanChange(false)) return;
  TRPEditRPData* data = EditData();
  data->BeginUndoGroup(TRPUndoType::rputParaStyle, true);
  WithConversion(data, {this, &TCustomRichPaneEdit::ParaStyleEventConversion},
                 [&] { data->ApplyParaStyleConversion(userData, 2); });
}

void TCustomRichPaneEdit::ApplyParaTemplate(int templateIndex) {
  if (TCustomRichPaneEdit* inner = InnerEditor()) return inner->ApplyParaTemplate(templateIndex);
  if (!CanChange(false)) return;
  TRPEditRPData* data = EditData();
  data->BeginUndoGroup(TRPUndoType::rputParaStyle, true);
  WithConversion(data, {this, &TCustomRichPaneEdit::ParaTemplateConversion},
                 [&] { data->ApplyParaStyleConversion(templateIndex, 4); });
}

void TCustomRichPaneEdit::ApplyTextTemplate(int templateIndex, bool wholeParagraphs) {
  if (TCustomRichPaneEdit* inner = InnerEditor())
    return inner->ApplyTextTemplate(templateIndex, wholeParagraphs);
  if (!CanChange(false)) return;
  // The text-style conversion opens its own group (of text styles).
  TRPEditRPData* data = EditData();
  WithConversion(data, {this, &TCustomRichPaneEdit::TextTemplateConversion},
                 [&] { data->ApplyTextStyleConversion(templateIndex, 5, wholeParagraphs); });
}

// ------------------------------------------------------------------------------------ the conversions

void TCustomRichPaneEdit::TextStyleConversion(TObject*, Longint oldStyleNo, Longint, Longint userData,
                                              bool appliedToText, Longint& newStyleNo, bool) {
  // Text whose style is protected against restyling keeps it: ApplyTextStyle(5) over text in a
  // protected style 3 answers 3, while unprotected text gets 5. When appliedToText is false,
  // protection isn't consulted.
  newStyleNo = userData;
  if (appliedToText && Style()->TextStyles()->GetItem(oldStyleNo)->Protection.Contains(rpprStyleProtect))
    newStyleNo = oldStyleNo;
}

void TCustomRichPaneEdit::TextStyleEventConversion(TObject*, Longint oldStyleNo, Longint, Longint userData,
                                                   bool appliedToText, Longint& newStyleNo, bool) {
  // The old number is filled in first, so a handler that doesn't touch newStyleNo leaves the style
  // unchanged. The root editor is the sender even when a nested editor runs the command.
  newStyleNo = oldStyleNo;
  OnStyleConversion(GetRootEditor(), oldStyleNo, userData, appliedToText, newStyleNo);
}

void TCustomRichPaneEdit::ParaStyleEventConversion(TObject*, Longint oldStyleNo, Longint, Longint userData,
                                                   bool appliedToText, Longint& newStyleNo, bool) {
  newStyleNo = oldStyleNo;
  OnParaStyleConversion(GetRootEditor(), oldStyleNo, userData, appliedToText, newStyleNo);
}

void TCustomRichPaneEdit::ParaTemplateConversion(TObject*, Longint oldStyleNo, Longint, Longint userData,
                                                 bool, Longint& newStyleNo, bool) {
  // Here userData is the template index that ApplyParaTemplate passed in, and the answer is the
  // number of a paragraph style that goes with it.
  newStyleNo = ParaStyleWithTemplate(Style(), oldStyleNo, userData);
}

void TCustomRichPaneEdit::TextTemplateConversion(TObject*, Longint oldStyleNo, Longint paraNo,
                                                 Longint userData, bool, Longint& newStyleNo, bool) {
  // The text variant also needs paraNo, because the resulting text style can depend on the
  // paragraph the text stands in.
  newStyleNo = TextStyleWithTemplate(Style(), oldStyleNo, paraNo, userData);
}

// ------------------------------------------------------------------------------------ item properties

void TCustomRichPaneEdit::SetItemExtraIntPropertyEd(int itemNo, int propId, Longint value, bool reformat) {
  if (TCustomRichPaneEdit* inner = InnerEditor())
    return inner->SetItemExtraIntPropertyEd(itemNo, propId, value, reformat);
  TRPEditRPData* data = EditData();
  if (itemNo < 0 || itemNo >= data->GetItemCount()) return;
  Longint old = 0;
  // The order of the tests matters: an unknown property or an unchanged value ends here before
  // CanChange is asked, so neither leaves an undo step or a change notification.
  if (!data->GetItem(itemNo)->GetIntProperty(propId, old) || old == value || !CanChange(false)) return;
  data->BeginUndoGroup(TRPUndoType::rputModifyItem, true);
  Longint width = 0;
  // The width must be read before the property changes, because ReformatIfParaWidthChanged
  // compares it with the width afterwards.
  if (reformat) data->SaveItemParaWidth(itemNo, width);
  data->SetExtraIntPropertyUndoable(itemNo, propId, value);
  if (reformat) data->ReformatIfParaWidthChanged(itemNo, width);
  Change();
}

}  // namespace tk
