// List markers in HTML: a marker written inline as text, and the list elements that open and close
// around the paragraphs of a list when markers are not written as text.
#include <array>

#include "richtext/model/CustomRPData.h"
#include "richtext/model/HTMLImages.h"
#include "richtext/model/ItemGraphics.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

namespace {

// Writes list markers to HTML in one of two forms. With rphsoMarkersAsText set, SaveToHTML puts
// the marker inline, as styled text or as an image; without it the method writes nothing.
// WriteHTMLListTagsFrom and WriteHTMLListTags serve the other form: they close and open list
// elements according to how list and level change from one marker to the next. Inline text is
// built from an opening font part, the characters and a matching closing part, with Wingdings and
// Symbol characters turned into entities.
AnsiString Utf8If(const AnsiString& s, Word options) { return (options & rphsoUtf8) ? AnsiToUTF8(s, 0) : s; }

}  // namespace

// Maps a Wingdings code to a Unicode character, so that the marker shows without that font. Many
// codes share one result, so the mapping cannot be reversed, and codes without a case become the
// bullet 0x2022.
WideChar WingdingsToUnicode(Byte b) {
  if (b >= 128 && b <= 138) return static_cast<WideChar>(b - 80);  // the digits 0-9 and ":"
  // A second run of the same characters: 139 gives 48, the digit 0, and 149 gives 58, the colon.
  if (b >= 139 && b <= 149) return static_cast<WideChar>(b - 91);
  if (b >= 169 && b <= 182) return 0x2605;
  if ((b >= 164 && b <= 165) || (b >= 183 && b <= 194)) return 0x25CE;
  switch (b) {
    case 40:
      return 0x260E;
    case 69:
      return 0x261C;
    case 70:
      return 0x261E;
    case 74:
      return 0x263A;
    case 82:
      return 0x263C;
    case 92:
      return 0x0950;
    case 107:
      return 0x0026;
    case 108:
      return 0x25CF;
    case 109:
    case 161:
    case 162:
    case 163:
    case 166:
      return 0x25CB;
    case 110:
      return 0x25A0;
    case 111:
    case 112:
    case 113:
    case 114:
    case 120:
    case 121:
    case 122:
    case 127:
    case 168:
    case 253:
    case 254:
    case 255:
      return 0x25A1;
    case 115:
    case 116:
    case 119:
      return 0x2666;
    case 117:
    case 118:
      return 0x25C6;
    case 158:
      return 0x00B7;
    case 160:
    case 167:
      return 0x25AA;
    case 213:
    case 215:
    case 219:
    case 223:
    case 231:
    case 239:
      return 0x25C4;
    case 214:
    case 216:
    case 220:
    case 224:
    case 232:
    case 240:
      return 0x25BA;
    case 217:
    case 221:
    case 225:
    case 233:
    case 241:
      return 0x25B2;
    case 218:
    case 222:
    case 226:
    case 234:
    case 242:
      return 0x25BC;
    case 249:
    case 250:
      return 0x25AB;
    default:
      return 0x2022;
  }
}

void TRPMarkerItemInfo::SaveImageToHTML(TStream* stream, TCustomRPData* rpData, int itemNo,
                                        TRPListLevel* level, const AnsiString& path, Word options,
                                        bool useCSS) {
  TRPHTMLContextScope scope(rpData);
  TRPHTMLSaveContext& context = scope.Context();
  const bool picture = level->ListType == rplstPicture;
  TGraphic* graphic = picture ? LevelHTMLGraphic(level) : nullptr;
  // For a counter list the image moves on with the number: ImageIndex 4 shows image 4 at Counter 1
  // and image 6 at Counter 3. The sum is 64-bit so that extreme values cannot overflow before the
  // range test.
  const Int64 index =
      Int64{level->ImageIndex} + (level->ListType == rplstImageListCounter ? Int64{Counter} - 1 : 0);
  const bool indexFits = !picture && index >= 0 && index < ImageListCount(level->ImageList);
  AnsiString location;
  bool doDefault = true;
  // The document is asked first. It may supply a location or switch off the default, and the
  // default save runs only if it is still wanted and there is an image to save.
  rpData->DoHTMLSaveImage(rpData, itemNo, path, context.BackColor, location, doDefault);
  if (doDefault && (graphic || indexFits))
    SaveHTMLBulletImage(picture ? nullptr : level->ImageList, picture ? 0 : static_cast<Longint>(index),
                        graphic, location, rpData, path, context.ImagesPrefix, *context.ImageCounter,
                        context.BackColor, options, *context.Bullets);
  // An empty location means that no image was produced, so no tag is written that would point
  // nowhere.
  if (location.empty()) return;
  const Longint width = picture ? LevelPictureWidth(level) : ImageListWidth(level->ImageList);
  const Longint height = picture ? LevelPictureHeight(level) : ImageListHeight(level->ImageList);
  // A picture level without its picture has no size to give.
  const Word sizeOptions = picture && !graphic ? static_cast<Word>(options & ~rphsoImageSizes) : options;
  // The span reserves the distance from the marker to the text: indents of 0 (left), 10 (first)
  // and 0 (marker) give a width of 10 pixels.
  const bool span = useCSS && !picture && level->MarkerIndent >= level->LeftIndent;
  AnsiString s;
  if (span)
    s = "<span style=\"width:" +
        std::to_string(Int64{level->LeftIndent} + level->FirstIndent - level->MarkerIndent) + "px\">";
  s += "<img" + MakeHTMLImageSizeAttributes(sizeOptions, width, height, NoHTMLImageSize) + "src=\"" +
       EscapeHtmlAttributeValue(location) + "\"" + GetXhtmlTagCloser(options) + ">";
  if (span) s += "</span>";
  WriteStreamString(stream, s + "\r\n");
}

void TRPMarkerItemInfo::SaveToHTML(TStream* stream, TCustomRPData* rpData, int itemNo, const AnsiString&,
                                   const AnsiString& path, Word options, bool useCSS) {
  if (!(options & rphsoMarkersAsText)) return;
  TRPStyle* style = StyleOf(rpData);
  TRPListLevel* level = GetLevelInfo(style);
  if (!level) return;
  if (level->ListType == rplstPicture || level->ListType == rplstImageList ||
      level->ListType == rplstImageListCounter) {
    SaveImageToHTML(stream, rpData, itemNo, level, path, options, useCSS);
    return;
  }
  // Font() creates the font if the level has none, so the reference is valid, but the level has a
  // font of its own afterwards.
  TRPMarkerFont& font = *level->Font();
  // Text style 0 is the base that the font tags are compared with. Opening and closing tags must
  // get the same font and base, or they would not pair up.
  const TCustomRPFontInfo& base = *style->TextStyles()->GetItem(0);
  AnsiString s;
  if (useCSS) {
    s = "<span style=\"" + Utf8If(MarkerFontToCss(font, true), options);
    if (level->MarkerIndent >= level->LeftIndent)
      s += " width: " + std::to_string(Int64{level->LeftIndent} + level->FirstIndent - level->MarkerIndent) +
           "px;";
    s += "\">";
  } else {
    s = Utf8If(MakeMarkerFontOpenTags(font, base, true, options), options);
  }
  // Unicode bullets read the level's pattern directly, because CalcDisplayString leaves
  // DisplayString empty for them.
  if (level->ListType == rplstUnicodeBullet) {
    s += RawUnicodeToHtmlEntities(WideToRawUnicode(level->FormatStringW), false);
  } else if (AnsiSameText(font.Name, "Wingdings")) {
    // Each byte becomes a decimal entity: code 108 maps to 0x25CF and is written as 9679.
    for (char c : DisplayString) s += "&#" + std::to_string(WingdingsToUnicode(static_cast<Byte>(c))) + ";";
  } else if (AnsiSameText(font.Name, "Symbol")) {
    s += SymbolTextToHtmlEntities(DisplayString);
  } else {
    s += DisplayString;
  }
  s += useCSS ? AnsiString("</span>") : MakeMarkerFontCloseTags(font, base, true);
  s += "\r\n";
  WriteStreamString(stream, s);
}

void TRPMarkerItemInfo::WriteHTMLListTags(TStream* stream, Longint fromLevel, bool useCSS, TRPStyle* style,
                                          Longint toLevel) const {
  // Here -1 stands for "outside the list". The upper bound keeps damaged level numbers from
  // running the loops for long.
  fromLevel = std::clamp<Longint>(fromLevel, -1, 255);
  toLevel = std::clamp<Longint>(toLevel, -1, 255);
  // At most one of the two loops runs. Going from 2 to 0 closes 2 and then 1, innermost first;
  // going from 0 to 2 opens 1 and then 2.
  for (Longint k = fromLevel; k > toLevel; --k)
    if (TRPListLevel* l = GetLevelInfoClamped(style, k)) l->HTMLCloseTag(stream);
  for (Longint k = fromLevel + 1; k <= toLevel; ++k)
    if (TRPListLevel* l = GetLevelInfoClamped(style, k)) l->HTMLOpenTag(stream, useCSS);
  if (fromLevel != toLevel) WriteStreamString(stream, "\r\n");
}

void TRPMarkerItemInfo::WriteHTMLListTagsFrom(TStream* stream, const TRPMarkerItemInfo* prev, bool useCSS,
                                              TRPStyle* style) const {
  if (!prev) {
    WriteHTMLListTags(stream, -1, useCSS, style, Level);
  } else if (prev->ListNo == ListNo) {
    // Within one list only the difference in levels is written, so two markers of equal level give
    // no tags.
    prev->WriteHTMLListTags(stream, prev->Level, useCSS, style, Level);
  } else {
    // The previous marker closes its own list down to nothing, since its ListNo selects the tags
    // to close; only then does this marker open its list from level 0.
    prev->WriteHTMLListTags(stream, prev->Level, useCSS, style, -1);
    WriteHTMLListTags(stream, -1, useCSS, style, Level);
  }
}

}  // namespace tk
