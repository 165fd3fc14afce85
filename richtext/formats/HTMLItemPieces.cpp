// The pieces of an HTML page that stand for one item: its text as HTML, the a element that opens its
// link, and a checkpoint's name anchor.
#include "richtext/formats/RPDataFormats.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/LinkTarget.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/platform/Utf8.h"

namespace tk {

AnsiString GetItemHTMLText(TCustomRPData* data, int itemNo, Word options, bool symbolFont,
                           const AnsiString& path) {
  AnsiString text = data->GetItemText(itemNo);
  if (data->DoSaveItemToFile(WideString(path.begin(), path.end()), data, itemNo, text,
                             (options & rphsoUtf8) != 0, TRPSaveFormat::rpsfHTML))
    return text;
  const TCustomRPItemInfo* item = data->GetItem(itemNo);
  // An empty item alone on its line is an empty line.
  if (text.empty() && !item->GetJoinsPrevious() &&
      (itemNo + 1 >= data->GetItemCount() || !data->GetItem(itemNo + 1)->GetJoinsPrevious()))
    return "<br" + GetXhtmlTagCloser(options) + ">";
  const Longint styleNo = data->GetActualStyleNo(item);
  const TFontInfo* style = data->GetRPStyle()->TextStyles()->GetItem(styleNo);
  const bool code = style->Options.Contains(rpteoHTMLCode);
  const bool symbol = symbolFont && style->FontName == "Symbol";
  if (item->IsUnicode()) {
    if (symbol) return SymbolUnicodeToHtmlEntities(text);
    return (options & rphsoUtf8) ? RawUnicodeToUTF8Html(text, code) : RawUnicodeToHtmlEntities(text, code);
  }
  if (symbol) return SymbolTextToHtmlEntities(text);
  const AnsiString escaped = EscapeHtmlText(text, code);
  return (options & rphsoUtf8) ? AnsiToUTF8(escaped, data->GetStyleCodePage(styleNo)) : escaped;
}

namespace {

// A link's target (LinkTarget.h) for a page in UTF-8 or in `codePage`: a character the code page lacks as
// the percent escapes of its UTF-8, as a browser sends it.
AnsiString HtmlLinkTarget(std::string_view target, Cardinal codePage, bool utf8) {
  const WideString chars = LinkTargetChars(target, codePage);
  if (utf8) return platform::UTF8Encode(chars);
  AnsiString out;
  for (size_t i = 0; i < chars.size(); ++i) {
    const size_t n =
        i + 1 < chars.size() && platform::IsHighSurrogate(chars[i]) && platform::IsLowSurrogate(chars[i + 1])
            ? 2
            : 1;
    const AnsiString raw = WideToRawUnicode(std::u16string_view(chars).substr(i, n));
    i += n - 1;
    if (CanConvertRawUnicodeToAnsi(raw, codePage)) {
      out += RawUnicodeToAnsi(raw, codePage);
      continue;
    }
    for (const char b : platform::UTF8Encode(RawUnicodeToWide(raw))) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      const auto c = static_cast<Byte>(b);
      out += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return out;
}

}  // namespace

AnsiString MakeJumpTag(TCustomRPData* data, int itemNo, const AnsiString& extraAttributes, bool utf8) {
  AnsiString target, extras;
  data->DoWriteHyperlink(data->GetItem(itemNo)->JumpID + data->FirstJumpNo, data, itemNo,
                         TRPSaveFormat::rpsfHTML, target, extras);
  if (target.empty() && extras.empty()) return {};
  const Cardinal codePage = data->GetRPStyle()->DefCodePage;
  AnsiString tag = "<a";
  if (!extraAttributes.empty()) tag += " " + extraAttributes;
  tag += " href=\"";
  AnsiString rest = "\"";
  if (!extras.empty()) rest += " " + extras;
  rest += ">";
  // The target comes from the document or the application: it stays inside its attribute.
  const AnsiString href = EscapeHtmlAttributeValue(HtmlLinkTarget(target, codePage, utf8));
  return utf8 ? AnsiToUTF8(tag, codePage) + href + AnsiToUTF8(rest, codePage) : tag + href + rest;
}

void WriteCheckpointAnchor(TStream* stream, const TRPCPInfo* checkpoint, Word options, bool lineEndFirst,
                           const AnsiString& prefix, int& counter) {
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
