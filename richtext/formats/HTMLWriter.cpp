// HTML export of a document: the page with formatting tags (font, b, i, ... and align attributes) or with
// CSS (classes of the style sheet's rules, or inline styles), each as head, body content and closing part;
// paragraphs, line breaks, list elements of markers, checkpoint anchors and the items' texts.
#include "richtext/formats/HTMLWriter.h"

#include <memory>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RPFBackground.h"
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
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

// Chooses the paragraph element of tag mode: p when true, div when false. CSS mode decides for
// each paragraph by itself.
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
// With no flag set, all three parts are written; rphsoMiddleOnly alone gives just the body
// content. The flags exclude each other: setting the first-only and last-only flags together makes
// all three tests false, and nothing is written.
bool WantsBody(Word o) { return !Has(o, rphsoFirstOnly) && !Has(o, rphsoLastOnly); }
bool WantsEnd(Word o) { return !Has(o, rphsoFirstOnly) && !Has(o, rphsoMiddleOnly); }

// Writes one export for WriteHTML or WriteHTMLWithCSS. Head, Body and End serve tag mode, and
// their Css counterparts serve CSS mode. The parts may come from separate calls, each with its own
// writer, so no part can rely on another having run before it in the same object.
class THTMLWriter {
 public:
  // The export's picture state goes to the document for the length of the writer: the items that write
  // pictures find it there.
  THTMLWriter(TCustomRPData* data, TStream* stream, const AnsiString& path, Word options,
              const AnsiString& imagesPrefix, TColor color)
      : FData(data),
        FStyle(data->GetRPStyle()),
        FStream(stream),
        FPath(path),
        FOptions(options),
        FOuterContext(data->GetHTMLSaveContext()) {
    FContext.ImagesPrefix = imagesPrefix;
    FContext.ImageCounter = &FImageCounter;
    FContext.Bullets = &FBullets;
    // The background colour is this writer's own, while the counter and bullet list set above may
    // be replaced by the outer export's just below. A cell that counted from 0 again would reuse
    // the picture numbers of its table.
    FContext.BackColor = color;
    // A cell of a table being exported shares its table's counter and image files.
    if (FOuterContext && FOuterContext->ImageCounter) FContext.ImageCounter = FOuterContext->ImageCounter;
    if (FOuterContext && FOuterContext->Bullets) FContext.Bullets = FOuterContext->Bullets;
    FData->SetHTMLSaveContext(&FContext);
  }
  // The outer context comes back even when an export throws, because unwinding destroys the
  // writer. FContext lives inside the writer, so the document must not keep a pointer to it.
  ~THTMLWriter() { FData->SetHTMLSaveContext(FOuterContext); }
  // A copy would put the outer context back twice, and its FContext would still point at the
  // counter and bullet list of the first writer.
  THTMLWriter(const THTMLWriter&) = delete;
  THTMLWriter& operator=(const THTMLWriter&) = delete;

  void Head(const AnsiString& title, TColor color, TRPBackground* background, const TRect& margins);
  void Body();
  void End() {
    Extra(TRPHTMLSaveArea::rp_thms_End);
    WriteHtmlLine(FStream, "</body></html>");
  }

  void CssHead(const AnsiString& title, TColor color, TRPBackground* background, const TRect& margins,
               const AnsiString& externalCSS, const AnsiString& extraStyles);
  void CssBody(TColor color, const AnsiString& prefix);
  void CssEnd() {
    // Set here as well as in CssHead and CssBody, since a call that writes only the closing part
    // runs neither. End passes the flag to the application's code.
    FCss = true;
    WriteHtmlLine(FStream, "");
    End();
  }

 private:
  AnsiString Closer() const { return GetXhtmlTagCloser(FOptions); }
  AnsiString Utf8(std::string_view s, Cardinal codePage) const {
    // Without rphsoUtf8 the bytes go out as they are, in the code page they already have.
    return Has(FOptions, rphsoUtf8) ? AnsiToUTF8(s, codePage) : AnsiString(s);
  }
  AnsiString CharsetName() const {
    if (Has(FOptions, rphsoUtf8)) return "UTF-8";
    // Outside UTF-8 the page is declared in the character set of text style 0. The name can be
    // empty, and callers then leave the declaration out.
    return GetHtmlCharsetName(FStyle->TextStyles()->GetItem(0)->Charset);
  }
  void XmlDeclaration();
  AnsiString BackgroundLocation(TRPBackground* background, TColor color);
  // The body rule's lines that place the page's background picture.
  void BackgroundCss(TBackgroundStyle style, const AnsiString& location);
  void TitleAndMeta(const AnsiString& title);
  AnsiString ItemText(int itemNo, bool symbolFont) {
    return GetItemHTMLText(FData, itemNo, FOptions, symbolFont, FPath);
  }
  void Anchor(const TRPCPInfo* cp, bool lineEndFirst, const AnsiString& prefix) {
    WriteCheckpointAnchor(FStream, cp, FOptions, lineEndFirst, prefix, FAnchors);
  }
  // The application's code at an area of the page, and where a paragraph or list item opens or closes.
  void Extra(TRPHTMLSaveArea area) { WriteHtmlText(FStream, FData->DoSaveHTMLExtra(area, FCss)); }
  void ParaExtra(int itemNo, bool opening) {
    WriteHtmlText(FStream, FData->DoSaveParaToHTML(itemNo, FCss, opening));
  }
  AnsiString PageBreak(int itemNo) const {
    // The leading space lets the result follow a tag name directly; without a page break nothing
    // is added.
    return FData->GetPageBreakBefore(itemNo) ? " style=\"page-break-before: always;\"" : "";
  }
  void CloseList(TRPMarkerItemInfo*& marker) {
    // Safe to call with no list open. The caller's pointer is cleared, so a list can't be closed
    // twice.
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
  AnsiString JumpTag(int itemNo, const AnsiString& extraAttributes) {
    return MakeJumpTag(FData, itemNo, extraAttributes, Has(FOptions, rphsoUtf8));
  }

  // CSS mode's paragraphs: what is open, closed where a line ends and opened where a paragraph starts.
  struct TCssParagraph {
    // An open list item shows as Marker set and Open false. Marker can stay set after its li
    // element has ended, until CloseList ends the list.
    TRPMarkerItemInfo* Marker = nullptr;  // the list item open
    bool Open = false;                    // a p or div element is open
    bool Div = false;
  };
  void CssEndLine(int itemNo, TCssParagraph& para);
  void CssStartParagraph(int itemNo, TColor color, TCssParagraph& para);

  TCustomRPData* FData;
  TRPStyle* FStyle;
  TStream* FStream;
  AnsiString FPath;
  Word FOptions;
  bool FCss = false;
  // Numbers the anchors of checkpoints. It goes up for named ones too: with names in use, an
  // unnamed, a named and an unnamed checkpoint give suffix 0, the name itself and suffix 2.
  int FAnchors = 0;
  int FImageCounter = 0;  // the number of the last picture file
  TRPHTMLBulletList FBullets;
  TRPHTMLSaveContext FContext;
  TRPHTMLSaveContext* FOuterContext;  // borrowed: the one the document had before
};

void THTMLWriter::XmlDeclaration() {
  // An XML declaration must be the very first thing in a page, so both head methods call this
  // before writing anything else.
  if (!Has(FOptions, rphsoXhtml)) return;
  AnsiString s = "<?xml version=\"1.0\"";
  const AnsiString charset = CharsetName();
  if (!charset.empty()) s += " encoding=\"" + charset + "\"";
  WriteHtmlLine(FStream, s + "?>");
}

void THTMLWriter::TitleAndMeta(const AnsiString& title) {
  WriteHtmlLine(FStream,
                "<head><title>" + Utf8(EscapeHtmlAttributeValue(title), FStyle->DefCodePage) + "</title>");
  const AnsiString charset = CharsetName();
  if (!charset.empty())
    WriteHtmlLine(FStream, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset +
                               "\"" + Closer() + ">");
}

void THTMLWriter::BackgroundCss(TBackgroundStyle style, const AnsiString& location) {
  const bool tiled = style == bsTiled || style == bsTiledAndScrolled;
  WriteHtmlLine(FStream, "  background-image: url(\"" + EscapeCssString(location) + "\");");
  WriteHtmlLine(FStream, tiled ? "  background-repeat: repeat;" : "  background-repeat: no-repeat;");
  // Only bsTiledAndScrolled moves with the text; the other picture styles stay fixed to the
  // window.
  WriteHtmlLine(FStream, style == bsTiledAndScrolled ? "  background-attachment: scroll;"
                                                     : "  background-attachment: fixed;");
  // A tiled picture covers the page, so a position is written for single pictures only.
  if (tiled) return;
  const bool top = style == bsTopLeft || style == bsTopRight;
  const bool bottom = style == bsBottomLeft || style == bsBottomRight;
  const bool left = style == bsTopLeft || style == bsBottomLeft;
  const bool right = style == bsTopRight || style == bsBottomRight;
  // Each direction falls back to the centre: bsTopRight gives "top right", and a style that names
  // no corner gives "center center".
  WriteHtmlLine(FStream, AnsiString("  background-position: ") +
                             (top      ? "top"
                              : bottom ? "bottom"
                                       : "center") +
                             " " +
                             (left    ? "left"
                              : right ? "right"
                                      : "center") +
                             ";");
}

// The page's background picture saved beside the page on the page colour; empty when the background
// shows no picture or the picture was not saved.
AnsiString THTMLWriter::BackgroundLocation(TRPBackground* background, TColor color) {
  TGraphic* graphic = RPFBackgroundGraphic(background);
  if (!graphic) return {};
  // The counter is handed over through the context, so a background picture and the pictures of
  // the items share one sequence of file names.
  return FData->HTMLSaveImage(graphic, color, FPath, FContext.ImagesPrefix, *FContext.ImageCounter, FOptions);
}

void THTMLWriter::Head(const AnsiString& title, TColor color, TRPBackground* background,
                       const TRect& margins) {
  XmlDeclaration();
  WriteHtmlText(FStream, "<html>");
  TitleAndMeta(title);
  Extra(TRPHTMLSaveArea::rp_thms_Head);
  WriteHtmlLine(FStream, "</head>");
  AnsiString body = "<body";
  if (color != clNone) body += " bgcolor=" + ColorToHtml(color, Has(FOptions, rphsoXhtml));
  if (const AnsiString location = BackgroundLocation(background, color); !location.empty()) {
    body += " background=\"" + EscapeHtmlAttributeValue(location) + "\"";
    // Browsers scroll a background by default, so only the styles that stand still need the
    // attribute.
    if (RPFBackgroundStyle(background) != bsTiledAndScrolled)
      body += " bgproperties=" + MakeHtmlValue("fixed", FOptions);
  }
  if (const AnsiString extra = FData->DoSaveHTMLExtra(TRPHTMLSaveArea::rp_thms_BodyAttribute, false);
      !extra.empty())
    body += " " + extra;
  body += " leftmargin=" + MakeHtmlNumber(margins.Left, FOptions) +
          " topmargin=" + MakeHtmlNumber(margins.Top, FOptions) +
          " rightmargin=" + MakeHtmlNumber(margins.Right, FOptions) +
          " bottommargin=" + MakeHtmlNumber(margins.Bottom, FOptions) + ">";
  WriteHtmlLine(FStream, body);
  Extra(TRPHTMLSaveArea::rp_thms_Body);
}

bool THTMLWriter::OwnOutput(int itemNo) {
  TCustomRPItemInfo* item = FData->GetItem(itemNo);
  // An item with a text style, its own or an associated one, is left to the caller, which puts
  // font tags or a span around it.
  if (item->StyleNo >= 0 || item->GetAssociatedTextStyleNo() >= 0) return false;
  AnsiString text = FData->GetItemText(itemNo);
  // The application is offered the item first and can replace its HTML through text. Only when it
  // declines does the item write itself.
  if (FData->DoSaveItemToFile(WideString(FPath.begin(), FPath.end()), FData, itemNo, text,
                              Has(FOptions, rphsoUtf8), TRPSaveFormat::rpsfHTML))
    WriteHtmlText(FStream, text);
  else
    item->SaveToHTML(FStream, FData, itemNo, text, FPath, FOptions, FCss);
  return true;
}

// ---------------------------------------------------------------------------------------------- tag mode

void THTMLWriter::Body() {
  // Style 0 is the base font of the page. Its tags enclose the whole body, and the tags of the
  // other styles are written relative to it. rphsoDefault0Style leaves the base tags out here and
  // at the end.
  TFontInfo* style0 = FStyle->TextStyles()->GetItem(0);
  if (!Has(FOptions, rphsoDefault0Style))
    WriteHtmlLine(FStream, Utf8(MakeHtmlFontOpenTags(*style0, style0, false, FOptions), 0));
  TRPMarkerItemInfo* marker = nullptr;  // of the open list item
  bool paraOpen = false;
  const AnsiString element = HTMLUseParagraphTag ? "p" : "div";
  for (int i = 0; i < FData->GetItemCount(); ++i) {
    TCustomRPItemInfo* item = FData->GetItem(i);
    // An item that doesn't join the previous one begins a line, so whatever the last line left
    // open is ended first. On the first item nothing is open yet.
    if (!item->GetJoinsPrevious()) {
      if (item->GetLineBreakBefore()) {
        WriteHtmlLine(FStream, "<br" + Closer() + ">");
      } else if (marker && !paraOpen) {
        WriteHtmlLine(FStream, "</li>");
        ParaExtra(i, false);
      } else if (paraOpen) {
        WriteHtmlLine(FStream, "</" + element + ">");
        ParaExtra(i, false);
        paraOpen = false;
      }
    }
    if (item->StartsParagraph()) {
      const AnsiString pageBreak = Has(FOptions, rphsoPageBreaks) ? PageBreak(i) : AnsiString();
      auto* m = item->StyleNo == rpsnListMarker ? static_cast<TRPMarkerItemInfo*>(item) : nullptr;
      TRPListLevel* level = m ? m->GetLevelInfo(FStyle) : nullptr;
      if (m && level && !Has(FOptions, rphsoMarkersAsText)) {
        // The marker gets its predecessor, null at the start of a list, so that it can open or
        // close the nesting levels between the two. Only then does it become the current marker.
        m->WriteHTMLListTagsFrom(FStream, marker, false, FStyle);
        ParaExtra(i, true);
        marker = m;
        WriteHtmlText(FStream, level->HasNumbering()
                                   ? "<li value=" + MakeHtmlNumber(m->Counter, FOptions) + pageBreak + ">"
                                   : "<li" + pageBreak + ">");
      } else if (item->StyleNo != rpsnBreak) {
        // An ordinary paragraph ends the list before its own element opens. A marker that is
        // written as text leaves the list state alone.
        if (!m) CloseList(marker);
        ParaExtra(i, true);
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
    // A link's hint isn't repeated on a span, so the hint is made only when the item has no link
    // element.
    const AnsiString link = IsLink(i) ? JumpTag(i, "") : AnsiString();
    const AnsiString hint = link.empty() ? MakeHintAttribute(1, item->Hint) : AnsiString();
    WriteHtmlText(FStream, link);
    const AnsiString linkEnd = link.empty() ? "" : "</a>";
    // Items that write themselves get no font tags, but the link still has to be closed around
    // them.
    if (OwnOutput(i)) {
      WriteHtmlText(FStream, linkEnd);
      if (item->StyleNo == rpsnBreak) WriteHtmlLine(FStream, "");
      continue;
    }
    // A non-text item with an associated text style is treated like text in that style.
    const Longint assoc = item->GetAssociatedTextStyleNo();
    const Longint styleNo = assoc >= 0 ? assoc : FData->GetActualStyleNo(item);
    // The link was opened before this test, so it must be closed on this way out as well.
    if (!FData->ShouldSaveTextToHTML(styleNo)) {
      WriteHtmlText(FStream, linkEnd);
      continue;
    }
    TFontInfo* style = FStyle->TextStyles()->GetItem(styleNo);
    if (!hint.empty()) WriteHtmlText(FStream, "<span " + hint + ">");
    // Text in style 0 needs no tags, as the base font already applies.
    if (styleNo != 0) WriteHtmlText(FStream, Utf8(MakeHtmlFontOpenTags(*style, style0, true, FOptions), 0));
    if (item->StyleNo >= 0)
      WriteHtmlText(FStream, ItemText(i, false));
    else
      item->SaveToHTML(FStream, FData, i, FData->GetItemText(i), FPath, FOptions, false);
    if (styleNo != 0) WriteHtmlText(FStream, MakeHtmlFontCloseTags(*style, style0, true));
    if (!hint.empty()) WriteHtmlText(FStream, "</span>");
    WriteHtmlText(FStream, linkEnd);
  }
  // The last line has no successor to end it, so the closing steps of the loop are repeated here.
  // ParaExtra gets the item count, one past the last index, as the position.
  if (marker && !paraOpen) {
    WriteHtmlLine(FStream, "</li>");
    ParaExtra(FData->GetItemCount(), false);
    CloseList(marker);
  } else if (paraOpen) {
    WriteHtmlLine(FStream, "</" + element + ">");
    ParaExtra(FData->GetItemCount(), false);
  }
  if (!Has(FOptions, rphsoDefault0Style))
    WriteHtmlLine(FStream, MakeHtmlFontCloseTags(*style0, style0, false));
  // A checkpoint that belongs to no item goes after all content. WriteCheckpointAnchor ignores
  // null.
  Anchor(FData->NotAddedCP, false, kDefaultCheckpointPrefix);
}

// ---------------------------------------------------------------------------------------------- CSS mode

void THTMLWriter::CssHead(const AnsiString& title, TColor color, TRPBackground* background,
                          const TRect& margins, const AnsiString& externalCSS,
                          const AnsiString& extraStyles) {
  FCss = true;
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
  // Outside XHTML the rules stand in an HTML comment, which keeps very old browsers from showing
  // them as text. In XHTML a parser would discard the commented rules, so the comment is left out
  // there; the closing mark below follows the same test.
  WriteHtmlLine(FStream, xhtml ? "" : "\r\n<!--");
  WriteHtmlLine(FStream, "body {");
  // CSS takes the sides as top, right, bottom, left: margins of 5 left, 10 top, 6 right and 20
  // bottom give "10px 6px 20px 5px".
  WriteHtmlLine(FStream, "  margin: " + std::to_string(margins.Top) + "px " + std::to_string(margins.Right) +
                             "px " + std::to_string(margins.Bottom) + "px " + std::to_string(margins.Left) +
                             "px;");
  if (color != clNone) WriteHtmlLine(FStream, "  background-color: " + ColorToHtml(color) + ";");
  if (const AnsiString location = BackgroundLocation(background, color); !location.empty())
    BackgroundCss(RPFBackgroundStyle(background), location);
  WriteHtmlLine(FStream, "}");
  // The document's rules are embedded only when no external sheet is named and the styles aren't
  // written inline. The two export options are translated into flags of SaveCSSToStream, so with
  // both set it receives 12.
  if (externalCSS.empty() && !Has(FOptions, rphsoInlineCSS))
    FStyle->SaveCSSToStream(FStream, static_cast<Word>((Has(FOptions, rphsoNoDefCSSStyle) ? 4 : 0) |
                                                       (Has(FOptions, rphsoUtf8) ? 8 : 0)));
  // Extra styles follow the document's rules, so they win over a rule of equal weight.
  if (!extraStyles.empty()) WriteHtmlLine(FStream, Utf8(extraStyles, FStyle->DefCodePage));
  if (!xhtml) WriteHtmlText(FStream, "-->");
  WriteHtmlLine(FStream, "</style>");
  // Inline CSS overrides the external sheet too: with rphsoInlineCSS neither embedded text rules
  // nor a link is written.
  if (!externalCSS.empty() && !Has(FOptions, rphsoInlineCSS))
    WriteHtmlLine(FStream, "<link type=\"text/css\" href=\"" +
                               Utf8(EscapeHtmlAttributeValue(externalCSS), FStyle->DefCodePage) +
                               "\" rel=\"stylesheet\"" + Closer() + ">");
  Extra(TRPHTMLSaveArea::rp_thms_Head);
  WriteHtmlLine(FStream, "</head>");
  AnsiString body = "<body";
  if (const AnsiString extra = FData->DoSaveHTMLExtra(TRPHTMLSaveArea::rp_thms_BodyAttribute, true);
      !extra.empty())
    body += " " + extra;
  WriteHtmlLine(FStream, body + ">");
  Extra(TRPHTMLSaveArea::rp_thms_Body);
}

AnsiString THTMLWriter::TextStyleAttribute(Longint styleNo) {
  // The class name is built from the style number, so style 3 becomes rpts3. The embedded or
  // external sheet must use the same names.
  if (!Has(FOptions, rphsoInlineCSS))
    return "class=" + MakeHtmlValue("rpts" + std::to_string(styleNo), FOptions);
  TMemoryStream css;
  FStyle->TextStyles()->GetItem(styleNo)->SaveCSSToStream(&css, nullptr, false, Has(FOptions, rphsoUtf8));
  // The stream's bytes carry no terminating zero, so the string is built with an explicit size.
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
    // In inline mode the page break joins the one style attribute, because an element can't have
    // two.
    if (pageBreak) AppendWithSpace(s, "page-break-before: always;");
    return "style=\"" + s + "\"";
  }
  AnsiString s;
  // Paragraph style 0 gets no class unless rphsoNoDefCSSStyle is set, so the result can be empty
  // and callers test for that. Style 2 with a page break gives the class rpps2 followed by a style
  // attribute.
  if (paraNo > 0 || Has(FOptions, rphsoNoDefCSSStyle))
    s = "class=" + MakeHtmlValue("rpps" + std::to_string(paraNo), FOptions);
  if (pageBreak) AppendWithSpace(s, "style=\"page-break-before: always;\"");
  return s;
}

void THTMLWriter::CssEndLine(int itemNo, TCssParagraph& para) {
  const TCustomRPItemInfo* item = FData->GetItem(itemNo);
  // Starts a new source line where no closing tag is about to end the current one, and also ahead
  // of a forced break.
  if ((!para.Open && !para.Marker) || item->GetLineBreakBefore()) WriteHtmlLine(FStream, "");
  if (item->GetLineBreakBefore()) {
    WriteHtmlText(FStream, "<br" + Closer() + ">");
  } else if (para.Marker && !para.Open) {
    WriteHtmlLine(FStream, "</li>");
    ParaExtra(itemNo, false);
  } else if (para.Open) {
    WriteHtmlLine(FStream, para.Div ? "</div>" : "</p>");
    ParaExtra(itemNo, false);
    // Marker is kept here. CssStartParagraph needs it to continue or close the list.
    para.Open = para.Div = false;
  }
}

void THTMLWriter::CssStartParagraph(int itemNo, TColor color, TCssParagraph& para) {
  TCustomRPItemInfo* item = FData->GetItem(itemNo);
  // Pictures saved as JPEG get the paragraph's background behind their transparent parts.
  const TColor paraColor = FStyle->ParaStyles()->GetItem(item->ParaNo)->Background.Color;
  // The colour is set anew for every paragraph, so one paragraph's background doesn't carry over
  // to the pictures of the next.
  FContext.BackColor = paraColor != clNone ? paraColor : color;
  auto* m = item->StyleNo == rpsnListMarker ? static_cast<TRPMarkerItemInfo*>(item) : nullptr;
  TRPListLevel* level = m ? m->GetLevelInfo(FStyle) : nullptr;
  if (m && level && !Has(FOptions, rphsoMarkersAsText)) {
    m->WriteHTMLListTagsFrom(FStream, para.Marker, true, FStyle);
    ParaExtra(itemNo, true);
    // Open stays false, which is how CssEndLine knows that an li and not a p or div has to be
    // closed.
    para.Marker = m;
    AnsiString li =
        level->HasNumbering() ? "<li value=" + MakeHtmlNumber(m->Counter, FOptions) : AnsiString("<li");
    const AnsiString attr = ParaAttribute(itemNo, true);
    if (!attr.empty()) li += " " + attr;
    li += m->GetLIStyleAttr(FData, itemNo, FPath, FOptions);
    WriteHtmlText(FStream, li + ">");
  } else if (m && level) {
    // With rphsoMarkersAsText the list becomes a plain paragraph whose indents come from the list
    // level, as no list element is there to provide them.
    ParaExtra(itemNo, true);
    WriteHtmlText(FStream, "<p style=\"" + level->GetIndentCSS() + "\">");
    para.Open = true;
  } else if (item->StyleNo != rpsnBreak) {
    // Closes the list, if one is open, before the paragraph begins, so that the p or div doesn't
    // land inside it.
    CloseList(para.Marker);
    ParaExtra(itemNo, true);
    const AnsiString attr = ParaAttribute(itemNo, false);
    // Remembered in para because the end tag is written later, when the item that set it is no
    // longer at hand.
    para.Div = !m && item->GetBoolProperty(TRPItemBoolProperty::ibpHTMLDivPara);
    const AnsiString name = para.Div ? "div" : "p";
    WriteHtmlText(FStream, attr.empty() ? "<" + name + ">" : "<" + name + " " + attr + ">");
    para.Open = true;
  }
}

void THTMLWriter::CssBody(TColor color, const AnsiString& prefix) {
  FCss = true;
  TCssParagraph para;
  Longint span = -1;  // the text style of the open span
  TFontInfo* style0 = FStyle->TextStyles()->GetItem(0);
  // Style 0 text can go without a span only if it is no link style, has no background colour of
  // its own and the sheet keeps its default rules. Inline CSS cancels this further down, since no
  // sheet is written then.
  const bool style0Plain = !style0->Jump && style0->BackColor == clNone && !Has(FOptions, rphsoNoDefCSSStyle);
  const auto closeSpan = [&] {
    if (span < 0) return;
    WriteHtmlText(FStream, "</span>");
    span = -1;
  };
  for (int i = 0; i < FData->GetItemCount(); ++i) {
    TCustomRPItemInfo* item = FData->GetItem(i);
    if (!item->GetJoinsPrevious()) {
      // The span has to end before the paragraph does, or the elements would overlap.
      closeSpan();
      CssEndLine(i, para);
    }
    if (item->StartsParagraph()) CssStartParagraph(i, color, para);
    Anchor(item->Checkpoint, false, prefix);
    const bool own = item->StyleNo < 0 && item->GetAssociatedTextStyleNo() < 0;
    if (own) {
      closeSpan();
      const AnsiString link = IsLink(i) ? JumpTag(i, "") : AnsiString();
      WriteHtmlText(FStream, link);
      // The result can be ignored: own repeats the test that OwnOutput makes, so it always writes
      // here.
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
      // The link carries the style itself, so a span left from the previous item must be closed
      // first.
      closeSpan();
      WriteHtmlText(FStream, link);
      if (item->StyleNo >= 0)
        WriteHtmlText(FStream, ItemText(i, true));
      else
        item->SaveToHTML(FStream, FData, i, FData->GetItemText(i), FPath, FOptions, true);
      WriteHtmlText(FStream, "</a>");
      continue;
    }
    // Neighbouring items of one style share a span: joined items in styles 1, 1 and 2 give one
    // span around the first two and another for the third.
    if (styleNo != span) {
      closeSpan();
      // When plain style 0 text is written bare, span stays at -1 and closeSpan has nothing to do.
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
    // The span stays open only if the next item continues the line in the same style. Link styles
    // are always closed, so a following link item can't start inside one.
    const bool keep = i + 1 < FData->GetItemCount() && FData->GetItem(i + 1)->GetJoinsPrevious() &&
                      FData->GetActualStyleNo(FData->GetItem(i + 1)) == styleNo &&
                      !FStyle->TextStyles()->GetItem(styleNo)->Jump;
    if (!keep) closeSpan();
  }
  // An item that was skipped because its text isn't saved never reaches the keep test, so a span
  // could still be open here.
  closeSpan();
  if (para.Marker && !para.Open) {
    WriteHtmlLine(FStream, "</li>");
    ParaExtra(FData->GetItemCount(), false);
    CloseList(para.Marker);
  } else if (para.Open) {
    WriteHtmlLine(FStream, para.Div ? "</div>" : "</p>");
    ParaExtra(FData->GetItemCount(), false);
  }
  // Uses the caller's prefix, so this anchor continues the numbering of those in the body.
  Anchor(FData->NotAddedCP, false, prefix);
}

}  // namespace

bool WriteHTML(TCustomRPData* data, TStream* stream, const AnsiString& path, const AnsiString& title,
               Word options, TColor color, const TRect& margins, const AnsiString& imagesPrefix,
               TRPBackground* background) {
  // Without a style sheet nothing is written and the stream stays untouched.
  if (!data->GetRPStyle()) return false;
  try {
    THTMLWriter w(data, stream, path, options, imagesPrefix, color);
    if (WantsHead(options)) w.Head(title, color, background, margins);
    if (WantsBody(options)) w.Body();
    if (WantsEnd(options)) w.End();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool WriteHTMLWithCSS(TCustomRPData* data, TStream* stream, const AnsiString& path, const AnsiString& title,
                      Word options, TColor color, const TRect& margins, const AnsiString& externalCSS,
                      const AnsiString& extraStyles, const AnsiString& checkpointPrefix,
                      const AnsiString& imagesPrefix, TRPBackground* background) {
  if (!data->GetRPStyle()) return false;
  try {
    THTMLWriter w(data, stream, path, options, imagesPrefix, color);
    if (WantsHead(options)) w.CssHead(title, color, background, margins, externalCSS, extraStyles);
    // An empty prefix falls back to the one tag mode uses, so anchors have the same names in both
    // modes.
    if (WantsBody(options))
      w.CssBody(color, checkpointPrefix.empty() ? AnsiString(kDefaultCheckpointPrefix) : checkpointPrefix);
    if (WantsEnd(options)) w.CssEnd();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace tk
