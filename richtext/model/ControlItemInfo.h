// Hosted controls in a document (StyleNo -5): a window control that the item owns and shows at its place
// in the line, prints as a picture of itself, and stores in RPF as a component stream. Stored documents
// are untrusted, so a control is created from a document only when its class is on the allow-list of
// document control classes (empty unless the program adds classes).
#pragma once

#include <vector>

#include "richtext/model/CustomRPItemInfo.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TBitmap;
class TComponent;
enum TRPColorMode : Byte;

// What a print control offers the hosted controls it prints: the picture its print component's
// OnPrintComponent handler gives for a control (a new bitmap the caller frees), or nil.
class IRPControlImageSource {
 public:
  virtual ~IRPControlImageSource() = default;
  virtual TBitmap* GetControlPrintImage(TComponent* control) = 0;
};

class TRPControlItemInfo : public TRPRectItemInfo {
  TK_CLASS(TRPControlItemInfo)

  // ---- the item, its size, its properties and its formats (ControlItemInfo.cpp)
  explicit TRPControlItemInfo(TCustomRPData* rpData);
  // An item that owns control (a window control of the Windows build).
  static TRPControlItemInfo* CreateWithControl(TCustomRPData* rpData, TComponent* control, Byte vAlign);
  ~TRPControlItemInfo() override;

  bool Resizable = false;  // "resizable": the editor's item resizer may resize it
  bool Visible = true;     // "visible"
  TOwned<TComponent> Control;
  Longint PercentWidth = 0;  // 1..100: the control's width follows this share of the document width

  Longint GetImageWidth(TRPStyle*) const override;
  Longint GetImageHeight(TRPStyle*) const override;
  Longint GetWidth() const override { return GetImageWidth(nullptr) + 2 * Spacing; }
  Longint GetHeight() const override { return GetImageHeight(nullptr) + 2 * Spacing; }
  Longint GetBorderWidth() const override { return Spacing; }
  Longint GetBorderHeight() const override { return Spacing; }
  Longint GetDescent() const override { return Spacing; }
  Longint GetMinWidth(const TRPScreenAndDevice* res, TCanvas* canvas, TCustomRPData* rpData) override;
  bool GetBoolProperty(TRPItemBoolProperty prop) const override;
  bool GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const override;

  // PercentWidth, Resizable and Visible; never the control itself.
  void AssignItem(const TCustomRPItemInfo* source) override;
  bool SetIntProperty(int propId, Longint value) override;
  bool GetIntProperty(int propId, Longint& value) const override;
  int GetExtraPropertyCount() const override;
  void SaveExtraProperties(TStream* stream) override;

  bool OwnsControl(TObject* control) const override;
  void FocusControl() override;
  // The control waits hidden in the document's control (no parent when safe or without a document).
  void Inserting(TCustomRPData* rpData, AnsiString& text, bool safe) override;
  // The control's left at x and its document y (kept in its Tag, which the viewer's scrolling moves) at y.
  void PlaceAt(Longint x, Longint y, bool applyTop) override;
  void MovingToUndoList(int itemNo, TCustomRPData* rpData) override;
  void MovingFromUndoList(int itemNo, TCustomRPData* rpData) override;
  void UpdateForDocWidth(Longint docWidth, TRPDrawLineInfo* drawItem, bool printing, TCanvas* canvas,
                         TCustomRPData* rpData, const TRPScreenAndDevice* res, Longint& extra,
                         Longint& descent, bool layoutOption2, bool layoutOption1) override;
  // With a valid PercentWidth, the box the last UpdateForDocWidth laid out (device pixels).
  bool GetLayoutBox(Longint& width, Longint& height, Longint& spaceBefore) const override;

  // The text, HTML and RTF of a control are what the application's save handler gives.
  void AsText(Longint lineWidth, TCustomRPData* rpData, const AnsiString& itemText, const WideString& path,
              bool textOnly, bool unicode, AnsiString& text) override;
  void SaveToHTML(TStream* stream, TCustomRPData* rpData, int itemNo, const AnsiString& itemText,
                  const AnsiString& path, Word options, bool useCSS) override;
  void SaveRTF(TStream* stream, TCustomRPData* rpData, const AnsiString& itemText,
               TRPRTFItemContext& context) override;

  // ---- drawing (ControlItemDrawing.cpp; the host build's in ControlItemControls.cpp)
  // The selection frames; the control shows itself.
  void Paint(Longint x, Longint y, TCanvas* canvas, TRPItemDrawStates state, TRPStyle* style,
             TRPDrawLineInfo* drawItem) override;
  // The control's picture (from the print component's handler, else painted) drawn into the bitmap:
  // centred, the bitmap enlarged to it where smaller; false when hidden or without a picture.
  bool PrintToBitmap(TBitmap* bitmap, bool preview, TObject* printControl, TRPDrawLineInfo* drawItem,
                     int part, TRPColorMode colorMode) override;
  // A split draw item when the control's picture may be cut over pages (a minimal height per page), in
  // ItemPrint.cpp.
  TRPDrawLineInfo* CreatePrintingDrawItem(TCustomRPData* rpData, const TRPScreenAndDevice& res) override;

  // ---- the RPF format (ControlItemInfo.cpp)
  AnsiString GetRPFExtraHeader() const { return std::to_string(VAlign); }
  // With control bodies: the name, the control's class, the extra properties and the component stream
  // (a binary block or one hexadecimal line); without: the name and the extra properties.
  void SaveRPF(TStream* stream, TCustomRPData* rpData, int itemNo, Longint paraNo, const AnsiString& name,
               const TRPMultiDrawItemPart* part, bool forceSameAsPrev) override;
  bool ReadRPFLine(std::string_view line, TCustomRPData* rpData, Longint readMode, int lineNo, int lineCount,
                   AnsiString& name, TRPFLineMode& lineMode, TRPFReaderState& readerState) override;

 private:
  // Takes a control made for the document: hidden, in the document's control.
  void AdoptControl(TComponent* control, TCustomRPData* rpData);

  bool FHasLayoutBox = false;
  Longint FLayoutWidth = 0, FLayoutHeight = 0;
  AnsiString FClassName;  // the class line of the RPF record being read
};

// The classes of controls that documents may create (a class and its descendants): RPF reading makes no
// other. Empty at start-up.
void RegisterDocumentControlClass(TClass cls);
void UnregisterDocumentControlClass(TClass cls);
const std::vector<TClass>& DocumentControlClasses();

}  // namespace tk
