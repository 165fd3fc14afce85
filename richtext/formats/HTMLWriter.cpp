// HTML export of a document: the page with formatting tags (font, b, i, ... and align attributes) or with
// CSS (classes of the style sheet's rules, or inline styles), each as head, body content and closing part;
// paragraphs, line breaks, list elements of markers, checkpoint anchors and the items' texts.
#include "richtext/formats/HTMLWriter.h"

#include <memory>

#include "richtext/formats/HTMLPictures.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Rect.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

bool HTMLUseParagraphTag = false;

namespace {

constexpr const char* kDefaultCheckpointPrefix = "RichPaneCheckpoint";
constexpr const char* kXhtmlDoctype =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">";
constexpr const char* kXhtmlNamespace = "<html xmlns=\"http://www.w3.org/1999/xhtml\">";
constexpr const char* kHtml4Doctype = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";

bool Has(Word options, Word flag) { return (options & flag) != 0; }

// The head, body and closing parts a call writes.
bool WantsHead(Word o) { return !Has(o, rphsoMiddleOnly) && !Has(o, rphsoLastOnly); }
bool WantsBody(Word o) { return !Has(o, rphsoFirstOnly) && !Has(o, rphsoLastOnly); }
bool WantsEnd(Word o) { return !Has(o, rphsoFirstOnly) && !Has(o, rphsoMiddleOnly); }

// Text of ours (a title, names) inside an element or a quoted attribute value.
AnsiString EscapeHtmlAttribute(std::string_view s) {
  AnsiString r;
  for (char c : s) {
    switch (c) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '"':
        r += "&quot;";
        break;
      default:
        r += c;
    }
  }
  return r;
}

class THTMLWriter {
 public:
  THTMLWriter(TCustomRPData* data, TStream* stream, const AnsiString& path, Word options,
              const AnsiString& imagesPrefix, TColor color)
      : FData(data),
        FStyle(data->GetRPStyle()),
        FStream(stream),
        FPath(path),
        FOptions(options),
        FImagesPrefix(imagesPrefix),
        FColor(color) {}

  void Head(const AnsiString& title, TColor color, const TRect& margins);
  void Body();
  void End() { WriteHtmlLine(FStream, "</body></html>"); }

  void CssHead(const AnsiString& title, TColor color, const TRect& margins, const AnsiString& externalCSS,
               const AnsiString& extraStyles);
  void CssBody(TColor color, const AnsiString& prefix);
  void CssEnd() {
    WriteHtmlLine(FStream, "");
    End();
  }

 private:
  AnsiString Closer() const { return GetXhtmlTagCloser(FOptions); }
  AnsiString Utf8(std::string_view s, Cardinal codePage) const {
    return Has(FOptions, rphsoUtf8) ? AnsiToUTF8(s, codePage) : AnsiString(s);
  }
  AnsiString CharsetName() const {
    if (Has(FOptions, rphsoUtf8)) return "UTF-8";
    return GetHtmlCharsetName(FStyle->TextStyles()->GetItem(0)->Charset);
  }
  void XmlDeclaration();
  void TitleAndMeta(const AnsiString& title);
  AnsiString ItemText(int itemNo, bool symbolFont);
  void Anchor(const TRPCPInfo* cp, bool lineEndFirst, const AnsiString& prefix);
  AnsiString PageBreak(int itemNo) const {
    return FData->GetPageBreakBefore(itemNo) ? " style=\"page-break-before: always;\"" : "";
  }
  void CloseList(TRPMarkerItemInfo*& marker) {
    if (!marker) return;
    marker->WriteHTMLListTags(FStream, marker->Level, FCss, FStyle, -1);
    marker = nullptr;
  }
  AnsiString TextStyleAttribute(Longint styleNo);
  AnsiString ParaAttribute(int itemNo, bool listItem);
  // The item's own output: true when it wrote itself (a non-text item without a text style).
  bool OwnOutput(int itemNo);
  // Links: the a element that opens a hypertext item's link (empty when the document names no target).
  bool IsLink(int itemNo) const {
    return FData->GetItem(itemNo)->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbJump, FStyle);
  }
  AnsiString JumpTag(int itemNo, const AnsiString& extraAttributes);
  // Pictures: written as files beside the page and referred to by img elements.
  AnsiString NextFileName(std::string_view extension);
  AnsiString SavePicture(TGraphic* graphic);
  void WritePicture(TRPGraphicItemInfo* item);

  TCustomRPData* FData;
  TRPStyle* FStyle;
  TStream* FStream;
  AnsiString FPath;
  Word FOptions;
  AnsiString FImagesPrefix;
  TColor FColor;      // the page's, behind pictures saved as JPEG
  int FPictures = 0;  // the number of the last picture file
  bool FCss = false;
  int FAnchors = 0;
};

AnsiString THTMLWriter::JumpTag(int itemNo, const AnsiString& extraAttributes) {
  AnsiString target, extras;
  const TCustomRPItemInfo* item = FData->GetItem(itemNo);
  FData->DoWriteHyperlink(item->JumpID + FData->FirstJumpNo, FData, itemNo, TRPSaveFormat::rpsfHTML, target,
                          extras);
  if (target.empty() && extras.empty()) return {};
  AnsiString tag = "<a";
  if (!extraAttributes.empty()) tag += " " + extraAttributes;
  tag += " href=\"" + EscapeHtmlAttribute(target) + "\"";
  if (!extras.empty()) tag += " " + extras;
  return Utf8(tag + ">", FStyle->DefCodePage);
}

AnsiString THTMLWriter::NextFileName(std::string_view extension) {
  const AnsiString base = FImagesPrefix.find(':') != AnsiString::npos ? FImagesPrefix : FPath + FImagesPrefix;
  const bool overwrite = Has(FOptions, rphsoOverrideImages);
  AnsiString name;
  do {
    name = base + std::to_string(++FPictures) + AnsiString(extension);
  } while (!overwrite && FileExists(name));
  return name;
}

AnsiString THTMLWriter::SavePicture(TGraphic* graphic) {
  const AnsiString fileName = NextFileName(".jpg");
  if (!SaveHTMLPicture(graphic, FColor, fileName)) return {};
  // The location is relative to the page: the prefix's folder and the file's name.
  const size_t folderEnd = FImagesPrefix.find_last_of("\\/:");
  AnsiString location = folderEnd == AnsiString::npos ? AnsiString() : FImagesPrefix.substr(0, folderEnd + 1);
  if (!location.empty() && location.back() == ':') location += '\\';
  const size_t nameStart = fileName.find_last_of("\\/:");
  location += nameStart == AnsiString::npos ? fileName : fileName.substr(nameStart + 1);
  return location;
}

void THTMLWriter::WritePicture(TRPGraphicItemInfo* item) {
  AnsiString location;
  if (Has(FOptions, rphsoUseItemImageFileNames) && !item->ImageFileName.empty()) {
    location = item->ImageFileName;
    if (!FPath.empty() && location.starts_with(FPath)) location.erase(0, FPath.size());
  } else {
    location = SavePicture(item->GetImage());
  }
  if (location.empty()) return;
  WriteHtmlText(FStream, item->HtmlImageElement(FStyle, FStyle->DefCodePage, location, FOptions, FCss));
}

void THTMLWriter::XmlDeclaration() {
  if (!Has(FOptions, rphsoXhtml)) return;
  AnsiString s = "<?xml version=\"1.0\"";
  const AnsiString charset = CharsetName();
  if (!charset.empty()) s += " encoding=\"" + charset + "\"";
  WriteHtmlLine(FStream, s + "?>");
}

void THTMLWriter::TitleAndMeta(const AnsiString& title) {
  WriteHtmlLine(FStream,
                "<head><title>" + Utf8(EscapeHtmlAttribute(title), FStyle->DefCodePage) + "</title>");
  const AnsiString charset = CharsetName();
  if (!charset.empty())
    WriteHtmlLine(FStream, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset +
                               "\"" + Closer() + ">");
}

void THTMLWriter::Head(const AnsiString& title, TColor color, const TRect& margins) {
  XmlDeclaration();
  WriteHtmlText(FStream, "<html>");
  TitleAndMeta(title);
  WriteHtmlLine(FStream, "</head>");
  AnsiString body = "<body";
  if (color != clNone) body += " bgcolor=" + ColorToHtml(color, Has(FOptions, rphsoXhtml));
  body += " leftmargin=" + MakeHtmlNumber(margins.Left, FOptions) +
          " topmargin=" + MakeHtmlNumber(margins.Top, FOptions) +
          " rightmargin=" + MakeHtmlNumber(margins.Right, FOptions) +
          " bottommargin=" + MakeHtmlNumber(margins.Bottom, FOptions) + ">";
  WriteHtmlLine(FStream, body);
}

AnsiString THTMLWriter::ItemText(int itemNo, bool symbolFont) {
  AnsiString text = FData->GetItemText(itemNo);
  if (FData->DoSaveItemToFile(WideString(FPath.begin(), FPath.end()), FData, itemNo, text,
                              Has(FOptions, rphsoUtf8), TRPSaveFormat::rpsfHTML))
    return text;
  const TCustomRPItemInfo* item = FData->GetItem(itemNo);
  const bool lineStart = !item->GetJoinsPrevious();
  if (text.empty() && lineStart &&
      (itemNo + 1 >= FData->GetItemCount() || !FData->GetItem(itemNo + 1)->GetJoinsPrevious()))
    return "<br" + Closer() + ">";
  const Longint styleNo = FData->GetActualStyleNo(item);
  const TFontInfo* style = FStyle->TextStyles()->GetItem(styleNo);
  const bool code = style->Options.Contains(rpteoHTMLCode);
  const bool symbol = symbolFont && style->FontName == "Symbol";
  if (item->IsUnicode()) {
    if (symbol) return SymbolUnicodeToHtmlEntities(text);
    return Has(FOptions, rphsoUtf8) ? RawUnicodeToUTF8Html(text, code) : RawUnicodeToHtmlEntities(text, code);
  }
  if (symbol) return SymbolTextToHtmlEntities(text);
  return Utf8(EscapeHtmlText(text, code), FData->GetStyleCodePage(styleNo));
}

void THTMLWriter::Anchor(const TRPCPInfo* cp, bool lineEndFirst, const AnsiString& prefix) {
  if (!cp) return;
  if (lineEndFirst) WriteHtmlLine(FStream, "");
  if (Has(FOptions, rphsoUseCheckpointNames) && !cp->Name.empty())
    WriteHtmlText(FStream, "<a name=\"" + EscapeHtmlAttribute(cp->Name) + "\"></a>");
  else
    WriteHtmlText(FStream, "<a name=" + MakeHtmlValue(prefix + std::to_string(FAnchors), FOptions) + "></a>");
  WriteHtmlLine(FStream, "");
  ++FAnchors;
}

bool THTMLWriter::OwnOutput(int itemNo) {
  TCustomRPItemInfo* item = FData->GetItem(itemNo);
  if (item->StyleNo >= 0 || item->GetAssociatedTextStyleNo() >= 0) return false;
  AnsiString text = FData->GetItemText(itemNo);
  if (FData->DoSaveItemToFile(WideString(FPath.begin(), FPath.end()), FData, itemNo, text,
                              Has(FOptions, rphsoUtf8), TRPSaveFormat::rpsfHTML))
    WriteHtmlText(FStream, text);
  else if (auto* picture = dynamic_cast<TRPGraphicItemInfo*>(item))
    WritePicture(picture);
  else
    item->SaveToHTML(FStream, FData, itemNo, text, FPath, FOptions, FCss);
  return true;
}

// ---------------------------------------------------------------------------------------------- tag mode

void THTMLWriter::Body() {
  TFontInfo* style0 = FStyle->TextStyles()->GetItem(0);
  if (!Has(FOptions, rphsoDefault0Style))
    WriteHtmlLine(FStream, Utf8(MakeHtmlFontOpenTags(*style0, style0, false, FOptions), 0));
  TRPMarkerItemInfo* marker = nullptr;  // of the open list item
  bool paraOpen = false;
  const AnsiString element = HTMLUseParagraphTag ? "p" : "div";
  for (int i = 0; i < FData->GetItemCount(); ++i) {
    TCustomRPItemInfo* item = FData->GetItem(i);
    if (!item->GetJoinsPrevious()) {
      if (item->GetLineBreakBefore()) {
        WriteHtmlLine(FStream, "<br" + Closer() + ">");
      } else if (marker && !paraOpen) {
        WriteHtmlLine(FStream, "</li>");
      } else if (paraOpen) {
        WriteHtmlLine(FStream, "</" + element + ">");
        paraOpen = false;
      }
    }
    if (item->StartsParagraph()) {
      const AnsiString pageBreak = Has(FOptions, rphsoPageBreaks) ? PageBreak(i) : AnsiString();
      auto* m = item->StyleNo == rpsnListMarker ? static_cast<TRPMarkerItemInfo*>(item) : nullptr;
      TRPListLevel* level = m ? m->GetLevelInfo(FStyle) : nullptr;
      if (m && level && !Has(FOptions, rphsoMarkersAsText)) {
        m->WriteHTMLListTagsFrom(FStream, marker, false, FStyle);
        marker = m;
        WriteHtmlText(FStream, level->HasNumbering()
                                   ? "<li value=" + MakeHtmlNumber(m->Counter, FOptions) + pageBreak + ">"
                                   : "<li" + pageBreak + ">");
      } else if (item->StyleNo != rpsnBreak) {
        if (!m) CloseList(marker);
        const TRPAlignment align = FStyle->ParaStyles()->GetItem(item->ParaNo)->Alignment;
        const char* value = align == rpaRight     ? "right"
                            : align == rpaCenter  ? "center"
                            : align == rpaJustify ? "justify"
                                                  : nullptr;
        WriteHtmlText(FStream, "<" + element +
                                   (value ? " align=" + MakeHtmlValue(value, FOptions) : AnsiString()) +
                                   pageBreak + ">");
        paraOpen = true;
      }
    }
    Anchor(item->Checkpoint, true, kDefaultCheckpointPrefix);
    const AnsiString link = IsLink(i) ? JumpTag(i, "") : AnsiString();
    const AnsiString hint = link.empty() ? MakeHintAttribute(1, item->Hint) : AnsiString();
    WriteHtmlText(FStream, link);
    const AnsiString linkEnd = link.empty() ? "" : "</a>";
    if (OwnOutput(i)) {
      WriteHtmlText(FStream, linkEnd);
      if (item->StyleNo == rpsnBreak) WriteHtmlLine(FStream, "");
      continue;
    }
    const Longint assoc = item->GetAssociatedTextStyleNo();
    const Longint styleNo = assoc >= 0 ? assoc : FData->GetActualStyleNo(item);
    if (!FData->ShouldSaveTextToHTML(styleNo)) {
      WriteHtmlText(FStream, linkEnd);
      continue;
    }
    TFontInfo* style = FStyle->TextStyles()->GetItem(styleNo);
    if (!hint.empty()) WriteHtmlText(FStream, "<span " + hint + ">");
    if (styleNo != 0) WriteHtmlText(FStream, Utf8(MakeHtmlFontOpenTags(*style, style0, true, FOptions), 0));
    if (item->StyleNo >= 0)
      WriteHtmlText(FStream, ItemText(i, false));
    else
      item->SaveToHTML(FStream, FData, i, FData->GetItemText(i), FPath, FOptions, false);
    if (styleNo != 0) WriteHtmlText(FStream, MakeHtmlFontCloseTags(*style, style0, true));
    if (!hint.empty()) WriteHtmlText(FStream, "</span>");
    WriteHtmlText(FStream, linkEnd);
  }
  if (marker && !paraOpen) {
    WriteHtmlLine(FStream, "</li>");
    CloseList(marker);
  } else if (paraOpen) {
    WriteHtmlLine(FStream, "</" + element + ">");
  }
  if (!Has(FOptions, rphsoDefault0Style))
    WriteHtmlLine(FStream, MakeHtmlFontCloseTags(*style0, style0, false));
  Anchor(FData->NotAddedCP, false, kDefaultCheckpointPrefix);
}

// ---------------------------------------------------------------------------------------------- CSS mode

void THTMLWriter::CssHead(const AnsiString& title, TColor color, const TRect& margins,
                          const AnsiString& externalCSS, const AnsiString& extraStyles) {
  const bool xhtml = Has(FOptions, rphsoXhtml);
  if (xhtml) {
    XmlDeclaration();
    WriteHtmlLine(FStream, kXhtmlDoctype);
    WriteHtmlLine(FStream, kXhtmlNamespace);
  } else {
    WriteHtmlLine(FStream, kHtml4Doctype);
    WriteHtmlText(FStream, "<html>");
  }
  TitleAndMeta(title);
  WriteHtmlText(FStream, "<style type=\"text/css\">");
  WriteHtmlLine(FStream, xhtml ? "" : "\r\n<!--");
  WriteHtmlLine(FStream, "body {");
  WriteHtmlLine(FStream, "  margin: " + std::to_string(margins.Top) + "px " + std::to_string(margins.Right) +
                             "px " + std::to_string(margins.Bottom) + "px " + std::to_string(margins.Left) +
                             "px;");
  if (color != clNone) WriteHtmlLine(FStream, "  background-color: " + ColorToHtml(color) + ";");
  WriteHtmlLine(FStream, "}");
  if (externalCSS.empty() && !Has(FOptions, rphsoInlineCSS))
    FStyle->SaveCSSToStream(FStream, static_cast<Word>((Has(FOptions, rphsoNoDefCSSStyle) ? 4 : 0) |
                                                       (Has(FOptions, rphsoUtf8) ? 8 : 0)));
  if (!extraStyles.empty()) WriteHtmlLine(FStream, Utf8(extraStyles, FStyle->DefCodePage));
  if (!xhtml) WriteHtmlText(FStream, "-->");
  WriteHtmlLine(FStream, "</style>");
  if (!externalCSS.empty() && !Has(FOptions, rphsoInlineCSS))
    WriteHtmlLine(FStream, "<link type=\"text/css\" href=\"" +
                               Utf8(EscapeHtmlAttribute(externalCSS), FStyle->DefCodePage) +
                               "\" rel=\"stylesheet\"" + Closer() + ">");
  WriteHtmlLine(FStream, "</head>");
  WriteHtmlLine(FStream, "<body>");
}

AnsiString THTMLWriter::TextStyleAttribute(Longint styleNo) {
  if (!Has(FOptions, rphsoInlineCSS))
    return "class=" + MakeHtmlValue("rpts" + std::to_string(styleNo), FOptions);
  TMemoryStream css;
  FStyle->TextStyles()->GetItem(styleNo)->SaveCSSToStream(&css, nullptr, false, Has(FOptions, rphsoUtf8));
  return "style=\"" +
         Trim(AnsiString(static_cast<const char*>(static_cast<const TMemoryStream&>(css).Memory()),
                         static_cast<size_t>(css.Size()))) +
         "\"";
}

AnsiString THTMLWriter::ParaAttribute(int itemNo, bool listItem) {
  const Longint paraNo = FData->GetItem(itemNo)->ParaNo;
  const bool pageBreak = FData->GetPageBreakBefore(itemNo);
  if (Has(FOptions, rphsoInlineCSS)) {
    TMemoryStream css;
    FStyle->ParaStyles()->GetItem(paraNo)->SaveCSSToStream(&css, nullptr, false, listItem,
                                                           Has(FOptions, rphsoUtf8));
    AnsiString s = Trim(AnsiString(static_cast<const char*>(static_cast<const TMemoryStream&>(css).Memory()),
                                   static_cast<size_t>(css.Size())));
    if (pageBreak) AppendWithSpace(s, "page-break-before: always;");
    return "style=\"" + s + "\"";
  }
  AnsiString s;
  if (paraNo > 0 || Has(FOptions, rphsoNoDefCSSStyle))
    s = "class=" + MakeHtmlValue("rpps" + std::to_string(paraNo), FOptions);
  if (pageBreak) AppendWithSpace(s, "style=\"page-break-before: always;\"");
  return s;
}

void THTMLWriter::CssBody(TColor, const AnsiString& prefix) {
  FCss = true;
  TRPMarkerItemInfo* marker = nullptr;
  bool paraOpen = false, divOpen = false;
  Longint span = -1;  // the text style of the open span
  TFontInfo* style0 = FStyle->TextStyles()->GetItem(0);
  const bool style0Plain = !style0->Jump && style0->BackColor == clNone && !Has(FOptions, rphsoNoDefCSSStyle);
  const auto closeSpan = [&] {
    if (span < 0) return;
    WriteHtmlText(FStream, "</span>");
    span = -1;
  };
  for (int i = 0; i < FData->GetItemCount(); ++i) {
    TCustomRPItemInfo* item = FData->GetItem(i);
    if (!item->GetJoinsPrevious()) {
      closeSpan();
      if ((!paraOpen && !marker) || item->GetLineBreakBefore()) WriteHtmlLine(FStream, "");
      if (item->GetLineBreakBefore()) {
        WriteHtmlText(FStream, "<br" + Closer() + ">");
      } else if (marker && !paraOpen) {
        WriteHtmlLine(FStream, "</li>");
      } else if (paraOpen) {
        WriteHtmlLine(FStream, divOpen ? "</div>" : "</p>");
        paraOpen = divOpen = false;
      }
    }
    if (item->StartsParagraph()) {
      auto* m = item->StyleNo == rpsnListMarker ? static_cast<TRPMarkerItemInfo*>(item) : nullptr;
      TRPListLevel* level = m ? m->GetLevelInfo(FStyle) : nullptr;
      if (m && level && !Has(FOptions, rphsoMarkersAsText)) {
        m->WriteHTMLListTagsFrom(FStream, marker, true, FStyle);
        marker = m;
        AnsiString li =
            level->HasNumbering() ? "<li value=" + MakeHtmlNumber(m->Counter, FOptions) : AnsiString("<li");
        const AnsiString attr = ParaAttribute(i, true);
        if (!attr.empty()) li += " " + attr;
        li += m->GetLIStyleAttr(FData, i, FPath, FOptions);
        WriteHtmlText(FStream, li + ">");
      } else if (m && level) {
        WriteHtmlText(FStream, "<p style=\"" + level->GetIndentCSS() + "\">");
        paraOpen = true;
      } else if (item->StyleNo != rpsnBreak) {
        CloseList(marker);
        const AnsiString attr = ParaAttribute(i, false);
        divOpen = !m && item->GetBoolProperty(TRPItemBoolProperty::ibpHTMLDivPara);
        const AnsiString name = divOpen ? "div" : "p";
        WriteHtmlText(FStream, attr.empty() ? "<" + name + ">" : "<" + name + " " + attr + ">");
        paraOpen = true;
      }
    }
    Anchor(item->Checkpoint, false, prefix);
    const bool own = item->StyleNo < 0 && item->GetAssociatedTextStyleNo() < 0;
    if (own) {
      closeSpan();
      const AnsiString link = IsLink(i) ? JumpTag(i, "") : AnsiString();
      WriteHtmlText(FStream, link);
      OwnOutput(i);
      if (!link.empty()) WriteHtmlText(FStream, "</a>");
      continue;
    }
    const Longint assoc = item->GetAssociatedTextStyleNo();
    const Longint styleNo = assoc >= 0 ? assoc : FData->GetActualStyleNo(item);
    if (!FData->ShouldSaveTextToHTML(styleNo)) continue;
    // A link carries its text style's class itself, with no span around it.
    if (const AnsiString link = IsLink(i) ? JumpTag(i, TextStyleAttribute(styleNo)) : AnsiString();
        !link.empty()) {
      closeSpan();
      WriteHtmlText(FStream, link);
      if (item->StyleNo >= 0)
        WriteHtmlText(FStream, ItemText(i, true));
      else
        item->SaveToHTML(FStream, FData, i, FData->GetItemText(i), FPath, FOptions, true);
      WriteHtmlText(FStream, "</a>");
      continue;
    }
    if (styleNo != span) {
      closeSpan();
      if (!(styleNo == 0 && style0Plain && !Has(FOptions, rphsoInlineCSS))) {
        WriteHtmlText(FStream, "<span " + TextStyleAttribute(styleNo) + ">");
        span = styleNo;
      }
    }
    const AnsiString hint = MakeHintAttribute(1, item->Hint);
    if (!hint.empty()) WriteHtmlText(FStream, "<span " + hint + ">");
    if (item->StyleNo >= 0)
      WriteHtmlText(FStream, ItemText(i, true));
    else
      item->SaveToHTML(FStream, FData, i, FData->GetItemText(i), FPath, FOptions, true);
    if (!hint.empty()) WriteHtmlText(FStream, "</span>");
    const bool keep = i + 1 < FData->GetItemCount() && FData->GetItem(i + 1)->GetJoinsPrevious() &&
                      FData->GetActualStyleNo(FData->GetItem(i + 1)) == styleNo &&
                      !FStyle->TextStyles()->GetItem(styleNo)->Jump;
    if (!keep) closeSpan();
  }
  closeSpan();
  if (marker && !paraOpen) {
    WriteHtmlLine(FStream, "</li>");
    CloseList(marker);
  } else if (paraOpen) {
    WriteHtmlLine(FStream, divOpen ? "</div>" : "</p>");
  }
  Anchor(FData->NotAddedCP, false, prefix);
}

}  // namespace

bool TCustomRPData::WriteHTML(TStream* stream, const AnsiString& path, const AnsiString& title, Word options,
                              TColor color, const TRect& margins, const AnsiString& imagesPrefix) {
  if (!GetRPStyle()) return false;
  try {
    THTMLWriter w(this, stream, path, options, imagesPrefix, color);
    if (WantsHead(options)) w.Head(title, color, margins);
    if (WantsBody(options)) w.Body();
    if (WantsEnd(options)) w.End();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TCustomRPData::WriteHTMLWithCSS(TStream* stream, const AnsiString& path, const AnsiString& title,
                                     Word options, TColor color, const TRect& margins,
                                     const AnsiString& externalCSS, const AnsiString& extraStyles,
                                     const AnsiString& checkpointPrefix, const AnsiString& imagesPrefix) {
  if (!GetRPStyle()) return false;
  try {
    THTMLWriter w(this, stream, path, options, imagesPrefix, color);
    if (WantsHead(options)) w.CssHead(title, color, margins, externalCSS, extraStyles);
    if (WantsBody(options))
      w.CssBody(color, checkpointPrefix.empty() ? AnsiString(kDefaultCheckpointPrefix) : checkpointPrefix);
    if (WantsEnd(options)) w.CssEnd();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace tk
