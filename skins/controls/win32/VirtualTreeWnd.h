// TskVirtualTreeViewWnd: the skin handler of virtual trees of another component library. It knows no tree
// class: the skin's colours go into the tree's published properties, and the columns of its header are
// painted by two event handlers the handler installs where the application left the tree's header-draw
// events empty. The tree library calls them with the paint record below.
//   Create<TskVirtualTreeViewWnd>(tree->Handle(), skinData, nullptr, AnsiString("EDIT"), false);
#pragma once

#include "skins/controls/win32/EditWnd.h"
#include "skins/controls/win32/SavedProps.h"
#include "toolkit/rtl/Events.h"

namespace tk {

class TBitmap;
class TCanvas;

// What the tree hands its advanced header-draw events: where one column of its header is painted.
struct TskVTHeaderPaintInfo {
  TCanvas* TargetCanvas = nullptr;  // borrowed, as every field: the tree's for the event's length
  TObject* Column = nullptr;        // the column object; nil for the area right of the last column
  TRect PaintRectangle{};
  bool IsHoverIndex = false;
  bool IsDownIndex = false;
  bool ShowSortGlyph = false;
  TPoint SortGlyphPos{};
};

// The header's element bits the handler draws.
enum : Cardinal {
  kVTHeaderBackground = 0x1,
  kVTHeaderText = 0x2,
  kVTHeaderSortGlyph = 0x8,
  kVTHeaderCaption = 0x10,
  kVTHeaderElementsDrawn = 27,  // background, text, sort glyph and caption: what the handler answers
};

// "OnAdvancedHeaderDraw": paint the elements of the column.
using TskVTAdvancedHeaderPaintEvent =
    TMethodPtr<void(TObject* Sender, TskVTHeaderPaintInfo& PaintInfo, Cardinal Elements)>;
// "OnHeaderDrawQueryElements": which elements the event above paints.
using TskVTHeaderPaintQueryElementsEvent =
    TMethodPtr<void(TObject* Sender, TskVTHeaderPaintInfo& PaintInfo, Cardinal& Elements)>;

class TskVirtualTreeViewWnd : public TskEditWnd {
 public:
  TK_CLASS(TskVirtualTreeViewWnd)
  using TskEditWnd::TskEditWnd;

  void SaveNativeLook() override;
  void RestoreNativeLook() override;
  void ApplySkinLook() override;
  void WndProc(TMessage& Message) override;
  // The tree draws its own themed header and keeps its visual style for it.
  bool KeepsVisualStyle() const override { return true; }

  // The event handlers it installs on the tree.
  void PaintVTHeader(TObject* Sender, TskVTHeaderPaintInfo& PaintInfo, Cardinal Elements);
  void QueryVTHeaderElements(TObject* Sender, TskVTHeaderPaintInfo& PaintInfo, Cardinal& Elements);

 private:
  void InstallHeaderEvents(TControl* tree);
  void RemoveHeaderEvents(TControl* tree);
  void PaintNonClient(TMessage& Message);
  void PrintTree(TMessage& Message);
  // The frame strips and bars into `DC`, the face repainted first when it changed.
  void PaintFrame(HDC DC);
  void ScrollToThumb(TMessage& Message);
  // The column's caption, its sort glyph and the caption again as the tree's options want it.
  void PaintVTColumn(TBitmap* bmp, TskVTHeaderPaintInfo& PaintInfo, Cardinal Elements, int Section,
                     int State);

  TskSavedProps FSavedProps;
};

}  // namespace tk
