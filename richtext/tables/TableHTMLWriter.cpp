// A table as HTML: a table element with a tr per row and a td per cell (colspan and rowspan for merged
// cells), its look in the classic attributes or, in the CSS form, in style attributes; each cell's content
// written by the cell's own document as a body-only fragment. Attribute values and CSS strings that come
// from file names or the application are escaped.
#include <algorithm>
#include <cmath>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/HTMLImages.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

namespace {

// The save option that writes the table's and cells' tags in the CSS form even when the page has none.
constexpr Word kTableCssForm = 0x0080;

// The valign value of an alignment; empty for rpcVDefault (and for a value no alignment has).
AnsiString HtmlVAlignName(TRPCellVAlign align) {
  static const char* const names[] = {"top", "middle", "bottom"};
  return static_cast<size_t>(align) < std::size(names) ? names[align] : "";
}

const char* const kHiddenSides[] = {"border-top: none;", "border-right: none;", "border-bottom: none;",
                                    "border-left: none;"};

// The CSS of the sides that visibleBorders hides, top, right, bottom, left.
void AppendHiddenSides(AnsiString& css, const TRPBooleanRect& visibleBorders) {
  const bool hidden[] = {!visibleBorders.Top, !visibleBorders.Right, !visibleBorders.Bottom,
                         !visibleBorders.Left};
  for (int i = 0; i < 4; ++i)
    if (hidden[i]) AppendWithSpace(css, kHiddenSides[i]);
}

// Four colours of the border sides, top, right, bottom, left, and a solid style.
AnsiString SideColorsCss(TColor top, TColor right, TColor bottom, TColor left) {
  return "border-color: " + ColorToHtml(top) + " " + ColorToHtml(right) + " " + ColorToHtml(bottom) + " " +
         ColorToHtml(left) + "; border-style: solid;";
}

AnsiString StyleAttr(const AnsiString& css) { return css.empty() ? AnsiString() : " style=\"" + css + "\""; }

bool IsPlacedPicture(TRPItemBackgroundStyle style) { return style == rpbsStretched || style == rpbsCentered; }

class TRPTableHTMLWriter {
 public:
  TRPTableHTMLWriter(TRPTableItemInfo& table, TStream* stream, TCustomRPData* rpData, int itemNo,
                     const AnsiString& path, Word options, bool useCSS)
      : FTable(table),
        FStream(stream),
        FData(rpData),
        FItemNo(itemNo),
        FPath(path),
        FOptions(options),
        FUseCSS(useCSS),
        FCss(useCSS || (options & kTableCssForm)),
        FXhtml(options & rphsoXhtml),
        FScope(rpData),
        FSpacing(static_cast<Longint>(
            std::nearbyint((Int64{table.CellVSpacing} + table.CellHSpacing) / 2.0))),  // halves to even
        FDefaultCellCss(CellBorderCss(nullptr)) {}

  void Write() {
    const TRPTableItemInfo& t = FTable;
    Line("<table" + Attr("width", SizeValue(t.BestWidth, true)) + TableBorderAttr() +
         Attr("cellpadding", std::to_string(t.CellPadding)) + TableBorderColorAttrs() +
         Attr("cellspacing", std::to_string(std::max<Longint>(FSpacing, 0))) +
         BackgroundAttrs(t.Background, t.Color, t.Color, t.BackgroundImageFileName, FData, FItemNo, clNone) +
         StyleAttr(TableCss()) + ">");
    const TRPTableRows& rows = *t.Rows;
    for (int r = 0; r < rows.Count(); ++r) {
      const TRPTableRow* row = rows.GetRow(r);
      Line("<tr" + Attr("valign", HtmlVAlignName(row->DefaultVAlign)) + ">");
      for (int c = 0; c < row->Count(); ++c)
        if (TRPTableCellData* cell = row->GetCellAt(c)) WriteCell(cell);
      Line("</tr>");
    }
    Line("</table>");
  }

 private:
  void Text(const AnsiString& s) { WriteStreamString(FStream, s); }
  void Line(const AnsiString& s) { WriteStreamLine(FStream, s); }

  // " name=value", quoted as the page's form asks; nothing for an empty value or the default.
  AnsiString Attr(const char* name, const AnsiString& value, const AnsiString& byDefault = {}) const {
    if (value.empty() || value == byDefault) return {};
    return " " + AnsiString(name) + "=" + MakeHtmlValue(value, FOptions);
  }

  // A best size as an attribute value: pixels bare, a percent (negative) with "%", quoted when asked (a
  // bare "%" ends no attribute value in the older readers); empty for automatic.
  static AnsiString SizeValue(Longint n, bool quotePercent) {
    if (n == 0) return {};
    if (n > 0) return std::to_string(n);
    const AnsiString percent = std::to_string(-Int64{n}) + "%";
    return quotePercent ? "\"" + percent + "\"" : percent;
  }

  // A best size as a CSS length.
  static AnsiString CssLength(Longint n) { return n > 0 ? SizeValue(n, false) + "px" : SizeValue(n, false); }

  AnsiString TableBorderAttr() const {
    const TRPTableItemInfo& t = FTable;
    // Cell borders need the border attribute; the table's own border is then cut to 0 by its CSS.
    if (FCss && t.BorderWidth <= 0 && t.CellBorderWidth != 0) return " border=" + MakeHtmlNumber(1, FOptions);
    return " border=" + MakeHtmlNumber(std::max<Longint>(t.BorderWidth, 0), FOptions);
  }

  AnsiString TableBorderColorAttrs() const {
    if (FUseCSS) return {};
    const TRPTableItemInfo& t = FTable;
    switch (t.BorderStyle) {
      case rptbColor:
        return Attr("bordercolor", ColorToHtml(t.BorderColor, true));
      case rptbRaisedColor:
        return Attr("bordercolorlight", ColorToHtml(t.BorderLightColor, true)) +
               Attr("bordercolordark", ColorToHtml(t.BorderColor, true));
      case rptbLoweredColor:
        return Attr("bordercolorlight", ColorToHtml(t.BorderColor, true)) +
               Attr("bordercolordark", ColorToHtml(t.BorderLightColor, true));
      default:
        return {};
    }
  }

  // bgcolor unless it is byDefault, and the picture's location as background, in the classic form only.
  AnsiString BackgroundAttrs(const TRPItemBackground& background, TColor pictureColor, TColor color,
                             const AnsiString& fileName, TCustomRPData* document, int itemNo,
                             TColor byDefault) {
    if (FUseCSS) return {};
    AnsiString s = Attr("bgcolor", ColorToHtml(color, true), ColorToHtml(byDefault, true));
    const AnsiString location = ImageLocation(background, pictureColor, fileName, document, itemNo);
    if (!location.empty()) s += " background=\"" + EscapeHtmlAttributeValue(location) + "\"";
    return s;
  }

  // Where the page finds the picture: the stored file (with rphsoUseItemImageFileNames), the
  // application's choice, or a file saved beside the page. Empty without a picture.
  AnsiString ImageLocation(const TRPItemBackground& background, TColor color, const AnsiString& fileName,
                           TCustomRPData* document, int itemNo) {
    if (!background.HasPicture() || !document) return {};
    TRPHTMLSaveContext& context = FScope.Context();
    if (color == clNone) color = context.BackColor;
    const bool ownFile = (FOptions & rphsoUseItemImageFileNames) && !fileName.empty();
    AnsiString location = ownFile ? ExtractRelativePath(FPath, fileName) : AnsiString();
    bool doDefault = true;
    document->DoHTMLSaveImage(document, itemNo, FPath, color, location, doDefault);
    if (doDefault) {
      if (ownFile)
        location = ExtractRelativePath(FPath, fileName);
      else
        FData->SaveImageFile(TRPHTMLImageFormat::rphifJpeg, context.ImagesPrefix, location,
                             background.GetImage(), color, (FOptions & rphsoOverrideImages) != 0,
                             *context.ImageCounter, FPath);
    }
    return location.empty() ? location : FileNameToHtmlPath(location, FOptions, FData->GetDefaultCodePage());
  }

  AnsiString BackgroundImageCss(const AnsiString& location) const {
    return "background-image: url('" + EscapeCssString(location) + "');";
  }

  // The cell border's width and style in CSS, with the cell's colours or (cell nil) the table's.
  AnsiString CellBorderCss(const TRPTableCellData* cell) const {
    if (!FCss) return {};
    const TRPTableItemInfo& t = FTable;
    const TColor c = cell && cell->BorderColor != clNone ? cell->BorderColor : t.CellBorderColor;
    const TColor lc =
        cell && cell->BorderLightColor != clNone ? cell->BorderLightColor : t.CellBorderLightColor;
    AnsiString s;
    if (!((t.BorderWidth == t.CellBorderWidth && t.BorderWidth <= 1) ||
          (t.CellBorderWidth == 1 && t.BorderWidth > 1)))
      s = Format("border-width: %dpx;", {std::max<Longint>(t.CellBorderWidth, 0)});
    if (t.CellBorderWidth <= 0) return s;
    switch (t.CellBorderStyle) {
      case rptbRaised:
        AppendWithSpace(s, "border-style: outset;");
        break;
      case rptbLowered:
        AppendWithSpace(s, "border-style: inset;");
        break;
      case rptbColor:
        AppendWithSpace(s, "border-color: " + ColorToHtml(c) + ";");
        break;
      case rptbRaisedColor:
        AppendWithSpace(s, SideColorsCss(lc, c, c, lc));
        break;
      case rptbLoweredColor:
        // The look the table's own raised or lowered colours already give every cell.
        if (!(c == t.BorderColor && lc == t.BorderLightColor &&
              (t.BorderStyle == rptbRaisedColor || t.BorderStyle == rptbLoweredColor)))
          AppendWithSpace(s, SideColorsCss(c, lc, lc, c));
        break;
    }
    return s;
  }

  AnsiString TableCss() {
    if (!FCss) return {};
    const TRPTableItemInfo& t = FTable;
    AnsiString s;
    if (t.BorderWidth <= 0 && t.CellBorderWidth != 0) s = "border-width: 0px;";
    switch (t.BorderStyle) {
      case rptbLowered:
        AppendWithSpace(s, "border-style: inset;");
        break;
      case rptbColor:
        if (FUseCSS) AppendWithSpace(s, "border-color: " + ColorToHtml(t.BorderColor) + ";");
        break;
      case rptbRaisedColor:
        AppendWithSpace(s,
                        SideColorsCss(t.BorderLightColor, t.BorderColor, t.BorderColor, t.BorderLightColor));
        break;
      case rptbLoweredColor:
        AppendWithSpace(s,
                        SideColorsCss(t.BorderColor, t.BorderLightColor, t.BorderLightColor, t.BorderColor));
        break;
      default:
        break;
    }
    if (IsPlacedPicture(t.GetBackgroundStyle()))
      AppendWithSpace(s, "background-position: center center; background-repeat: no-repeat;");
    if (FUseCSS)
      if (const AnsiString location =
              ImageLocation(t.Background, t.Color, t.BackgroundImageFileName, FData, FItemNo);
          !location.empty())
        AppendWithSpace(s, BackgroundImageCss(location));
    if (const AnsiString color = ColorToHtml(t.Color); !color.empty())
      AppendWithSpace(s, "background-color: " + color + ";");
    if (FSpacing < 0) AppendWithSpace(s, "border-collapse: collapse;");
    if (t.BorderWidth > 0) AppendHiddenSides(s, t.VisibleBorders);
    return s;
  }

  AnsiString CellCss(TRPTableCellData* cell) {
    const TRPTableItemInfo& t = FTable;
    AnsiString s = cell->BorderColor == clNone && cell->BorderLightColor == clNone ? FDefaultCellCss
                                                                                   : CellBorderCss(cell);
    if (!FCss) return s;
    if (cell->Background.HasPicture()) {
      AnsiString p;
      if (IsPlacedPicture(cell->GetBackgroundStyle()))
        p = "background-position: center center; background-repeat: no-repeat;";
      else if (IsPlacedPicture(t.GetBackgroundStyle()))
        p = "background-position: left top; background-repeat: repeat;";
      if (FUseCSS)
        if (const AnsiString location = ImageLocation(cell->Background, FTable.GetCellColor(cell),
                                                      cell->BackgroundImageFileName, cell, -1);
            !location.empty())
          AppendWithSpace(p, BackgroundImageCss(location));
      AppendWithSpace(s, p);
    }
    if (t.CellBorderWidth > 0) AppendHiddenSides(s, cell->VisibleBorders);
    if (cell->Color != t.Color)
      if (const AnsiString color = ColorToHtml(cell->Color); !color.empty())
        AppendWithSpace(s, "background-color: " + color + ";");
    if (FUseCSS && FXhtml) {
      if (cell->BestWidth != 0) AppendWithSpace(s, "width: " + CssLength(cell->BestWidth) + ";");
      if (cell->BestHeight != 0) AppendWithSpace(s, "height: " + CssLength(cell->BestHeight) + ";");
    }
    return s;
  }

  AnsiString CellSizeAttrs(const TRPTableCellData* cell) const {
    if (FUseCSS && FXhtml) return {};
    return Attr("width", SizeValue(cell->BestWidth, true)) +
           Attr("height", SizeValue(cell->BestHeight, true));
  }

  void WriteCell(TRPTableCellData* cell) {
    const TColor back = FTable.GetCellColor(cell);
    Text("<td" + Attr("colspan", std::to_string(cell->ColSpan), "1") +
         Attr("rowspan", std::to_string(cell->RowSpan), "1") + CellSizeAttrs(cell) +
         Attr("valign", HtmlVAlignName(cell->VAlign)) +
         BackgroundAttrs(cell->Background, back, cell->Color, cell->BackgroundImageFileName, cell, -1,
                         FTable.Color) +
         StyleAttr(CellCss(cell)) + ">");
    if (!cell->HasData(/*forSaving=*/true)) {
      Line("<br" + GetXhtmlTagCloser(FOptions) + ">");
    } else {
      const Word content = (FOptions | rphsoMiddleOnly) & ~(rphsoFirstOnly | rphsoLastOnly);
      const AnsiString& prefix = FScope.Context().ImagesPrefix;
      if (FUseCSS)
        WriteHTMLWithCSS(cell->GetContentData(), FStream, FPath, {}, content, back, TRect(), {}, {}, {},
                         prefix);
      else
        WriteHTML(cell->GetContentData(), FStream, FPath, {}, content, back, TRect(), prefix);
    }
    Line("</td>");
  }

  TRPTableItemInfo& FTable;
  TStream* FStream;      // borrowed: written to
  TCustomRPData* FData;  // the document that holds the table; borrowed
  const int FItemNo;
  const AnsiString& FPath;
  const Word FOptions;
  const bool FUseCSS;  // the page is written with CSS
  const bool FCss;     // the table's tags take the CSS form
  const bool FXhtml;
  TRPHTMLContextScope FScope;  // the export's picture files
  const Longint FSpacing;
  const AnsiString FDefaultCellCss;  // a cell's border CSS with the table's colours
};

}  // namespace

void TRPTableItemInfo::SaveToHTML(TStream* stream, TCustomRPData* rpData, int itemNo, const AnsiString&,
                                  const AnsiString& path, Word options, bool useCSS) {
  if (!rpData) return;
  TRPTableHTMLWriter(*this, stream, rpData, itemNo, path, options, useCSS).Write();
}

}  // namespace tk
