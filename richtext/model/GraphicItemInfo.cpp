// Picture items: sizes, capabilities, extra properties, copying, their RPF records and RTF.
#include "richtext/model/GraphicItemInfo.h"

#include "richtext/model/CustomRPData.h"
#include "richtext/model/ItemGraphics.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPFGraphics.h"
#include "richtext/model/RPHex.h"
#include "richtext/model/RTFItemContext.h"
#include "richtext/model/ScreenAndDevice.h"
#include "toolkit/rtl/Math.h"

namespace tk {

// Holds a picture with its display size, texts and animation interval, and carries them through
// properties, copying, RPF and RTF. Property ids lead either to fields of the item or to the
// transparency settings inside the graphic, and ids unknown here go to the base class. When an RPF
// record with a picture body is read, its lines must come in order: the name, the class that
// creates an empty graphic, the properties, some of which need that graphic, and last the body
// that fills it. Records without a body get their picture from the application instead. The hot
// variant reuses all of this and adds its own style number and jump behaviour.
TK_IMPLEMENT_CLASS(TRPItemAnimator, TObject)
TK_IMPLEMENT_CLASS(TRPGraphicItemInfo, TRPRectItemInfo)
TK_IMPLEMENT_CLASS(TRPHotGraphicItemInfo, TRPGraphicItemInfo)

TRPAnimatorUpdateProc UpdateItemAnimator = nullptr;

namespace {

// These numbers are shared with the property writer and the graphic helpers, which receive them
// unchanged, so an id changed here alone would no longer match theirs.
enum TPictureProperty : int {
  ppWidth = 3,
  ppHeight = 4,
  ppTransparent = 5,
  ppTransparentMode = 6,
  ppTransparentColor = 7,
  ppMinHeightOnPage = 8,
  ppNoHtmlSize = 12,
  ppInterval = 13,
};
// The same number as ppWidth does not clash, because string and integer properties go through
// separate methods.
constexpr int kFileNameProperty = 3;
constexpr Longint kFixedColorMode = 1;  // tmFixed: the transparent colour is TransparentColor

}  // namespace

TRPGraphicItemInfo::TRPGraphicItemInfo(TCustomRPData* rpData) : TRPRectItemInfo(rpData) {
  StyleNo = rpsnPicture;
}

// The new item takes ownership of image, so the caller must not free it afterwards.
TRPGraphicItemInfo* TRPGraphicItemInfo::CreateWithImage(TCustomRPData* rpData, TGraphic* image, Byte vAlign) {
  auto* item = Create<TRPGraphicItemInfo>(rpData);
  item->Image.reset(image);
  item->VAlign = vAlign;
  return item;
}

TRPGraphicItemInfo::~TRPGraphicItemInfo() = default;

void TRPGraphicItemInfo::SetImage(TGraphic* image) {
  // The copy belongs to the previous image and must go with it. The item then owns the new
  // graphic; nil leaves it without a picture.
  ImageCopy.reset();
  Image.reset(image);
}

Longint TRPGraphicItemInfo::GetImageWidth(TRPStyle*) const {
  // Zero or less means no size was set, and width and height are decided separately: a 100 by 80
  // graphic with only ImageWidth 50 is shown as 50 by 80, not in proportion.
  return ImageWidth > 0 ? ImageWidth : GraphicWidth(Image.get());
}

Longint TRPGraphicItemInfo::GetImageHeight(TRPStyle*) const {
  return ImageHeight > 0 ? ImageHeight : GraphicHeight(Image.get());
}

Longint TRPGraphicItemInfo::GetMinWidth(const TRPScreenAndDevice* res, TCanvas*, TCustomRPData*) {
  // Spacing counts on both sides: a picture 100 wide with Spacing 1 needs 102 pixels, which become
  // 204 on a device with twice the screen's resolution.
  const Longint w = GetImageWidth(nullptr) + 2 * Spacing;
  return res ? MulDiv(w, res->ppixDevice, res->ppixScreen) : w;
}

bool TRPGraphicItemInfo::GetBoolProperty(TRPItemBoolProperty prop) const {
  switch (prop) {
    case TRPItemBoolProperty::ibpHasContent:
      return Image != nullptr;
    case TRPItemBoolProperty::ibpCurrentItemFrame:
    case TRPItemBoolProperty::ibpChangesFont:
      return true;
    case TRPItemBoolProperty::ibpResizable:
      // An icon is never offered for resizing, nor is an item whose picture is absent.
      return Image && !GraphicIsIcon(Image.get());
    case TRPItemBoolProperty::ibpLiveResize:
      return Animator != nullptr;
    default:
      return TRPRectItemInfo::GetBoolProperty(prop);
  }
}

bool TRPGraphicItemInfo::GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const {
  // Metafiles are drawn straight onto the printer canvas through Print; other pictures go through
  // PrintToBitmap.
  if (prop == TRPItemStyledBoolProperty::isbPrintAsBitmap) return !GraphicIsMetafile(Image.get());
  return TRPRectItemInfo::GetStyledBoolProperty(prop, rpStyle);
}

void TRPGraphicItemInfo::AssignItem(const TCustomRPItemInfo* source) {
  // A source of another kind leaves the picture fields as they are, and only the base class part
  // is copied.
  if (auto* g = dynamic_cast<const TRPGraphicItemInfo*>(source)) {
    Alt = g->Alt;
    ImageFileName = g->ImageFileName;
    ImageWidth = g->ImageWidth;
    ImageHeight = g->ImageHeight;
    NoHTMLImageSize = g->NoHTMLImageSize;
    Interval = g->Interval;
    // Each item owns its graphics, so they are duplicated rather than shared; sharing the pointer
    // would free it twice. The animator is not copied.
    Image.reset(g->Image ? CopyGraphic(g->Image.get()) : nullptr);
    ImageCopy.reset(g->ImageCopy ? CopyGraphic(g->ImageCopy.get()) : nullptr);
  }
  TRPRectItemInfo::AssignItem(source);
}

bool TRPGraphicItemInfo::SetIntProperty(int propId, Longint value) {
  switch (propId) {
    case ppWidth:
      ImageWidth = value;
      return true;
    case ppHeight:
      ImageHeight = value;
      return true;
    // These settings live in the graphic and not in the item, so the graphic has to exist before
    // they are set. Reading RPF ensures this by taking the class line before the property lines.
    case ppTransparent:
    case ppTransparentMode:
    case ppTransparentColor:
      return SetGraphicIntProperty(Image.get(), propId, value);
    case ppMinHeightOnPage:
      MinHeightOnPage = value;
      return true;
    case ppNoHtmlSize:
      NoHTMLImageSize = value != 0;
      return true;
    case ppInterval:
      Interval = value;
      return true;
    default:
      return TRPRectItemInfo::SetIntProperty(propId, value);
  }
}

bool TRPGraphicItemInfo::GetIntProperty(int propId, Longint& value) const {
  switch (propId) {
    case ppWidth:
      value = ImageWidth;
      return true;
    case ppHeight:
      value = ImageHeight;
      return true;
    case ppTransparent:
    case ppTransparentMode:
    case ppTransparentColor:
      return GetGraphicIntProperty(Image.get(), propId, value);
    case ppMinHeightOnPage:
      value = MinHeightOnPage;
      return true;
    case ppNoHtmlSize:
      value = NoHTMLImageSize ? 1 : 0;
      return true;
    case ppInterval:
      value = Interval;
      return true;
    default:
      return TRPRectItemInfo::GetIntProperty(propId, value);
  }
}

bool TRPGraphicItemInfo::SetStrProperty(int propId, const AnsiString& value) {
  switch (propId) {
    case kAltProperty:
      Alt = value;
      return true;
    case kFileNameProperty:
      ImageFileName = value;
      return true;
    default:
      return TRPRectItemInfo::SetStrProperty(propId, value);
  }
}

bool TRPGraphicItemInfo::GetStrProperty(int propId, AnsiString& value) const {
  switch (propId) {
    case kAltProperty:
      value = Alt;
      return true;
    case kFileNameProperty:
      value = ImageFileName;
      return true;
    default:
      return TRPRectItemInfo::GetStrProperty(propId, value);
  }
}

int TRPGraphicItemInfo::GetExtraPropertyCount() const {
  // The zeros stand when the graphic reports no such setting, so nothing is counted for it.
  Longint transparent = 0, mode = 0;
  GetGraphicIntProperty(Image.get(), ppTransparent, transparent);
  GetGraphicIntProperty(Image.get(), ppTransparentMode, mode);
  int n = TRPRectItemInfo::GetExtraPropertyCount();
  // The conditions here must mirror those in SaveExtraProperties, since this number announces the
  // lines written there. Each true condition adds one.
  n += (ImageWidth > 0) + (ImageHeight > 0) + (MinHeightOnPage > 0) + NoHTMLImageSize + (Interval > 0);
  // A transparent picture writes its flag and mode, and the colour as a third line only in fixed
  // colour mode. ImageWidth 200, an Alt text and a fixed transparent colour thus add 1 + 3 + 1 = 5
  // to the base count.
  if (transparent) n += mode == kFixedColorMode ? 3 : 2;
  return n + !ImageFileName.empty() + !Alt.empty();
}

void TRPGraphicItemInfo::SaveExtraProperties(TStream* stream) {
  TRPRectItemInfo::SaveExtraProperties(stream);
  if (ImageWidth > 0) WriteItemIntProperty(stream, ppWidth, ImageWidth);
  if (ImageHeight > 0) WriteItemIntProperty(stream, ppHeight, ImageHeight);
  if (MinHeightOnPage > 0) WriteItemIntProperty(stream, ppMinHeightOnPage, MinHeightOnPage);
  if (NoHTMLImageSize) WriteItemIntProperty(stream, ppNoHtmlSize, 1);
  if (Interval > 0) WriteItemIntProperty(stream, ppInterval, Interval);
  Longint transparent = 0, mode = 0, color = 0;
  GetGraphicIntProperty(Image.get(), ppTransparent, transparent);
  // Mode and colour are left out for an opaque picture, matching the count. A property added here
  // needs its own term in GetExtraPropertyCount.
  if (transparent) {
    GetGraphicIntProperty(Image.get(), ppTransparentMode, mode);
    WriteItemIntProperty(stream, ppTransparent, 1);
    WriteItemIntProperty(stream, ppTransparentMode, mode);
    if (mode == kFixedColorMode && GetGraphicIntProperty(Image.get(), ppTransparentColor, color))
      WriteItemIntProperty(stream, ppTransparentColor, color);
  }
  if (!ImageFileName.empty()) WriteItemStrProperty(stream, kFileNameProperty, ImageFileName);
  if (!Alt.empty()) WriteItemStrProperty(stream, kAltProperty, Alt);
}

void TRPGraphicItemInfo::SaveRPF(TStream* stream, TCustomRPData* rpData, int, Longint paraNo,
                                 const AnsiString& name, const TRPMultiDrawItemPart*, bool forceSameAsPrev) {
  const TRPFOptions options = rpData->GetRPFOptions();
  // An empty class name means that no body is saved, either because the option is off or because
  // there is no image; the record then ends after its head.
  const AnsiString className =
      options.Contains(rpfoSavePicturesBody) && Image ? GraphicClassName(Image.get()) : AnsiString();
  const bool binary = options.Contains(rpfoSaveBinary);
  WriteRPFObjectRecordHead(stream, this, rpData, paraNo, forceSameAsPrev, name, className,
                           GetRPFExtraHeader(), binary);
  if (className.empty()) return;
  // The body is a single unit in both forms, a binary block or one line of hex digits, which
  // ReadRPFLine expects as the last line of the record.
  if (binary)
    WriteGraphicBlock(stream, Image.get());
  else
    WriteStreamLine(stream, GraphicToHex(Image.get()));
}

bool TRPGraphicItemInfo::LoadBody(std::string_view bytes, TCustomRPData* rpData) {
  // The graphic must already be of the right class, made from the class line; the bytes only fill
  // it.
  if (Image && LoadGraphicFromString(bytes, Image.get())) return true;
  // Unreadable picture data does not fail the document: the item shows the style's invalid picture
  // and the warning flag records it. SetImage is used so that an old copy goes too.
  SetImage(CopyInvalidPicture(rpData->GetRPStyle()));
  rpData->SetRPFWarnings(rpData->GetRPFWarnings() | rpfwInvalidPicture);
  return true;
}

bool TRPGraphicItemInfo::ReadRPFLine(std::string_view line, TCustomRPData* rpData, Longint readMode,
                                     int lineNo, int lineCount, AnsiString& name, TRPFLineMode& lineMode,
                                     TRPFReaderState& readerState) {
  if (lineNo == 0) {
    name = AnsiString(line);
    // In this mode the record has no class or body lines, so the application is asked for the
    // picture by item name and tag.
    if (readMode == 1 && !Image) Image.reset(rpData->DoRPFPictureNeeded(name, Tag));
  } else if (readMode == 1) {
    // Comparing with the old name means that only a line that changes the file name asks for the
    // picture. If the application has none, the property lines after it do not ask again.
    const AnsiString oldFileName = ImageFileName;
    ReadPropertyLine(line);
    // A document that names its picture files gets them from the application.
    if (!Image && !ImageFileName.empty() && ImageFileName != oldFileName)
      Image.reset(rpData->DoRPFPictureNeeded(ImageFileName, Tag));
  } else if (lineNo == 1) {
    // This makes an empty graphic of the named class, which the transparency lines can set and the
    // last line fills.
    Image.reset(CreateGraphicByClassName(line));
    if (!Image) {
      rpData->SetRPFWarnings(rpData->GetRPFWarnings() | rpfwUnknownPicFmt);
      // Without this option an unknown class fails the read; with it, reading goes on with no
      // image and the body is passed over.
      if (!rpData->GetRPFOptions().Contains(rpfoIgnoreUnknownPicFmt)) return false;
    }
  } else if (lineNo < lineCount - 1) {
    ReadPropertyLine(line);
  } else {
    AnsiString bytes;
    if (readMode == rpfReadModeBinary) {
      bytes = AnsiString(line);
    } else {
      // Two hex digits make one byte, so an odd length cannot be valid.
      if (line.size() % 2 != 0) return false;
      bytes = HexToString(line);
      // A shorter result shows that the conversion did not take every digit: 8 digits must give
      // exactly 4 bytes.
      if (bytes.size() * 2 != line.size()) return false;
    }
    readerState = TRPFReaderState::Skip;
    // An unknown class that the options let through leaves the item without content: the reader drops it.
    if (Image && !LoadBody(bytes, rpData)) return false;
  }
  if (readMode == rpfReadModeBinary && lineNo + 2 == lineCount) lineMode = TRPFLineMode::BinaryNext;
  return true;
}

void TRPGraphicItemInfo::SaveRTF(TStream* stream, TCustomRPData*, const AnsiString&,
                                 TRPRTFItemContext& context) {
  // The stored sizes are passed unresolved, so a zero reaches the writer as a size that was not
  // set.
  WriteRTFPicture(stream, Image.get(), context.TwipsPerPixel, ImageWidth, ImageHeight, context.Options);
}

void TRPGraphicItemInfo::MovingToUndoList(int itemNo, TCustomRPData* rpData) {
  // The copy and the animator serve only a displayed item, so they are released while it waits in
  // the undo list. Image stays, as it is needed when the item returns.
  ImageCopy.reset();
  Animator.reset();
  TRPRectItemInfo::MovingToUndoList(itemNo, rpData);
}

void TRPGraphicItemInfo::UpdateAnimator(TCustomRPData* rpData) {
  // The hook is optional and starts as nil. Without it any animator is dropped, and ibpLiveResize
  // then answers false.
  if (UpdateItemAnimator)
    UpdateItemAnimator(this, rpData);
  else
    Animator.reset();
}

TRPHotGraphicItemInfo::TRPHotGraphicItemInfo(TCustomRPData* rpData) : TRPGraphicItemInfo(rpData) {
  // The base constructor has just set rpsnPicture, so this assignment must come after it.
  StyleNo = rpsnHotPicture;
}

TRPHotGraphicItemInfo* TRPHotGraphicItemInfo::CreateWithImage(TCustomRPData* rpData, TGraphic* image,
                                                              Byte vAlign) {
  // The base's function of the same name would create a plain picture item, so the hot class needs
  // its own.
  auto* item = Create<TRPHotGraphicItemInfo>(rpData);
  item->Image.reset(image);
  item->VAlign = vAlign;
  return item;
}

bool TRPHotGraphicItemInfo::GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const {
  switch (prop) {
    // These answers hold whatever the style sheet says, which makes the picture a link that can
    // take the focus. Printing still follows the picture rule for metafiles.
    case TRPItemStyledBoolProperty::isbJump:
    case TRPItemStyledBoolProperty::isbFocusable:
    case TRPItemStyledBoolProperty::isbFocusRect:
      return true;
    default:
      return TRPGraphicItemInfo::GetStyledBoolProperty(prop, rpStyle);
  }
}

}  // namespace tk
