// The pieces of an HTML page that stand for one item: its text as HTML, the a element that opens its
// link, and a checkpoint's name anchor.
#include "richtext/model/CustomRPData.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/UnicodeText.h"

namespace tk {

AnsiString TCustomRPData::GetItemHTMLText(int itemNo, Word options, bool symbolFont, const AnsiString& path) {
  AnsiString text = GetItemText(itemNo);
  if (DoSaveItemToFile(WideString(path.begin(), path.end()), this, itemNo, text, (options & rphsoUtf8) != 0,
                       TRPSaveFormat::rpsfHTML))
    return text;
  const TCustomRPItemInfo* item = GetItem(itemNo);
  // An empty item alone on its line is an empty line.
  if (text.empty() && !item->GetJoinsPrevious() &&
      (itemNo + 1 >= GetItemCount() || !GetItem(itemNo + 1)->GetJoinsPrevious()))
    return "<br" + GetXhtmlTagCloser(options) + ">";
  const Longint styleNo = GetActualStyleNo(item);
  const TFontInfo* style = GetRPStyle()->TextStyles()->GetItem(styleNo);
  const bool code = style->Options.Contains(rpteoHTMLCode);
  const bool symbol = symbolFont && style->FontName == "Symbol";
  if (item->IsUnicode()) {
    if (symbol) return SymbolUnicodeToHtmlEntities(text);
    return (options & rphsoUtf8) ? RawUnicodeToUTF8Html(text, code) : RawUnicodeToHtmlEntities(text, code);
  }
  if (symbol) return SymbolTextToHtmlEntities(text);
  const AnsiString escaped = EscapeHtmlText(text, code);
  return (options & rphsoUtf8) ? AnsiToUTF8(escaped, GetStyleCodePage(styleNo)) : escaped;
}

AnsiString TCustomRPData::MakeJumpTag(int itemNo, const AnsiString& extraAttributes, bool utf8) {
  AnsiString target, extras;
  DoWriteHyperlink(GetItem(itemNo)->JumpID + FirstJumpNo, this, itemNo, TRPSaveFormat::rpsfHTML, target,
                   extras);
  if (target.empty() && extras.empty()) return {};
  AnsiString tag = "<a";
  if (!extraAttributes.empty()) tag += " " + extraAttributes;
  // The target comes from the document or the application: it stays inside its attribute.
  tag += " href=\"" + EscapeHtmlAttributeValue(target) + "\"";
  if (!extras.empty()) tag += " " + extras;
  tag += ">";
  return utf8 ? AnsiToUTF8(tag, GetRPStyle()->DefCodePage) : tag;
}

void TCustomRPData::WriteCheckpointAnchor(TStream* stream, const TRPCPInfo* checkpoint, Word options,
                                          bool lineEndFirst, const AnsiString& prefix, int& counter) {
  if (!checkpoint) return;
  if (lineEndFirst) WriteHtmlLine(stream, "");
  if ((options & rphsoUseCheckpointNames) && !checkpoint->Name.empty())
    WriteHtmlText(stream, "<a name=\"" + EscapeHtmlAttributeValue(checkpoint->Name) + "\"></a>");
  else
    WriteHtmlText(stream, "<a name=" + MakeHtmlValue(prefix + std::to_string(counter), options) + "></a>");
  WriteHtmlLine(stream, "");
  ++counter;
}

}  // namespace tk
