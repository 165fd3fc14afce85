// The grid and virtual-tree handlers over test controls of ours that stand for those of other component
// libraries: the handlers know them only by the properties they publish. Each control starts with
// colours a skin never gives (system colours among them), so that a changed or restored value shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "skins/controls/tests/win32/ButtonTestWindows.h"
#include "skins/controls/tests/win32/RecordingWindows.h"
#include "skins/controls/win32/ControlProps.h"
#include "skins/controls/win32/GridWnd.h"
#include "skins/controls/win32/VirtualTreeWnd.h"
#include "skins/core/SkinColors.h"
#include "skins/core/SkinModel.h"
#include "skins/core/win32/RecreateFlag.h"
#include "tests/support/Table.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/classes/Set.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/rtl/Persistent.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using testsupport::ForEachRow;

// Four colours of a look object.
class TTestGradientLook : public TPersistent {
  TK_CLASS(TTestGradientLook)
  TK_PUBLISHED_PROPERTIES
  TColor FFrom = clBtnFace, FTo = clBtnShadow, FMirrorFrom = 0x010203, FMirrorTo = clNone;
};

class TTestTitleColors : public TPersistent {
  TK_CLASS(TTestTitleColors)
  TK_PUBLISHED_PROPERTIES
  TColor FStart = clActiveCaption, FEnd = 0x0A0B0C;
};

class TTestGridStyle : public TPersistent {
  TK_CLASS(TTestGridStyle)
  TK_PUBLISHED_PROPERTIES
  TTestTitleColors* FTitle = &FOwnTitle;
  TTestTitleColors FOwnTitle;
};

class TTestLineColors : public TPersistent {
  TK_CLASS(TTestLineColors)
  TK_PUBLISHED_PROPERTIES
  TColor FFixed = clBtnShadow, FData = 0x00A0A0A0, FShadow = clGrayText;
};

// A grid without "ControlLook": its line, selection and gradient colours are its own.
class TTestPlainGrid : public TWinControl {
  TK_CLASS(TTestPlainGrid)
  TK_PUBLISHED_PROPERTIES
  explicit TTestPlainGrid(TComponent* owner) : TWinControl(owner) {
    FTitleFont->SetColor(clCaptionText);
    FFixedFont->SetColor(0x00112233);
  }
  TFont* TitleFont() const { return FTitleFont.get(); }
  TFont* FixedFont() const { return FFixedFont.get(); }

  TColor FFixedColor = clBtnFace, FGridFixedLineColor = 0x00010101, FGridLineColor = clSilver;
  TColor FSelectionColor = clHighlight, FSelectionTextColor = clHighlightText;
  std::unique_ptr<TFont> FTitleFont = std::make_unique<TFont>(), FFixedFont = std::make_unique<TFont>();
  int CreatedWindows = 0;  // every window made for it

 protected:
  void CreateParams(TCreateParams& params) override {
    TWinControl::CreateParams(params);
    ++CreatedWindows;
  }
};

// The full grid: a look object, title and line colours, a data source, and the Boolean whose change
// rebuilds its window.
class TTestGrid : public TTestPlainGrid {
  TK_CLASS(TTestGrid)
  TK_PUBLISHED_PROPERTIES
  using TTestPlainGrid::TTestPlainGrid;

  TTestGradientLook FLook;
  TTestGridStyle FGridStyle;
  TTestLineColors FLineColors;
  TColor FFooterColor = clInfoBk, FFooterCellColor = 0x00050607, FTitleColor = clBtnFace;
  TColor FIndicatorIconColor = clWindowText;
  TPersistent* FDataSource = nullptr;
  bool FFlat = false;
  TTestGradientLook* FControlLook = &FLook;
  TTestGridStyle* FStyle = &FGridStyle;
  TTestLineColors* FLines = &FLineColors;
};

TK_ENUM(TTestGridEhOption, dghFixed3D, dghHighlightFocus)
using TTestGridEhOptions = TSet<TTestGridEhOption>;

class TTestLineParams : public TPersistent {
  TK_CLASS(TTestLineParams)
  TK_PUBLISHED_PROPERTIES
  TColor FBright = clBtnHighlight, FDataHorz = clBtnShadow, FDataVert = 0x00304050, FDark = clBtnText;
};

class TTestDetailPanel : public TPersistent {
  TK_CLASS(TTestDetailPanel)
  TK_PUBLISHED_PROPERTIES
  TColor FColor = clBtnFace;
};

// The grid family with "OptionsEh": row colours, line parameters and a detail panel of its own.
class TTestGridEh : public TTestGrid {
  TK_CLASS(TTestGridEh)
  TK_PUBLISHED_PROPERTIES
  using TTestGrid::TTestGrid;

  TTestGridEhOptions FOptionsEh{dghFixed3D};
  TColor FEvenRowColor = clWindow, FOddRowColor = 0x00E0F0F0;
  TTestLineParams FLineParams;
  TTestDetailPanel FPanel;
  TTestLineParams* FLineParamsProp = &FLineParams;
  TTestDetailPanel* FPanelProp = &FPanel;
};

TK_ENUM(TTestHeaderOption, hoVisible, hoOwnerDraw, hoHotTrack)
using TTestHeaderOptions = TSet<TTestHeaderOption>;

class TTestTreeHeader : public TPersistent {
  TK_CLASS(TTestTreeHeader)
  TK_PUBLISHED_PROPERTIES
  TTestTreeHeader() { FFont->SetColor(clCaptionText); }
  TFont* Font() const { return FFont.get(); }
  TTestHeaderOptions FOptions{hoVisible};
  TColor FColor = clBtnShadow;
  int FHeight = 17;
  int FSortDirection = 0;
  std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
};

class TTestTextColors : public TPersistent {
  TK_CLASS(TTestTextColors)
  TK_PUBLISHED_PROPERTIES
  TColor FCompressed = clBlue, FFile = clWindowText, FFolder = 0x00203040;
};

class TTestPaintInfoColumn : public TPersistent {
  TK_CLASS(TTestPaintInfoColumn)
  TK_PUBLISHED_PROPERTIES
  TColor FColor = clInfoBk;
  int FStyle = 0;
};

// A virtual tree: text colours, a header with its options, the header-draw events and a painted column.
class TTestVirtualTree : public TWinControl {
  TK_CLASS(TTestVirtualTree)
  TK_PUBLISHED_PROPERTIES
  using TWinControl::TWinControl;

  TTestTreeHeader FHeader;
  TTestTextColors FTextColors;
  TTestPaintInfoColumn FInfoColumn;
  TTestTreeHeader* FHeaderProp = &FHeader;
  TTestTextColors* FTextColorsProp = &FTextColors;
  TTestPaintInfoColumn* FInfoColumnProp = &FInfoColumn;
  bool FThemed = false;
  TskVTAdvancedHeaderPaintEvent OnAdvancedHeaderDraw;
  TskVTHeaderPaintQueryElementsEvent OnHeaderDrawQueryElements;
};

TK_IMPLEMENT_CLASS(TTestGradientLook, TPersistent)
TK_PROPERTIES(TTestGradientLook, TK_PROPERTY(FixedGradientFrom, FFrom, FFrom),
              TK_PROPERTY(FixedGradientTo, FTo, FTo),
              TK_PROPERTY(FixedGradientMirrorFrom, FMirrorFrom, FMirrorFrom),
              TK_PROPERTY(FixedGradientMirrorTo, FMirrorTo, FMirrorTo))
TK_IMPLEMENT_CLASS(TTestTitleColors, TPersistent)
TK_PROPERTIES(TTestTitleColors, TK_PROPERTY(StartColor, FStart, FStart), TK_PROPERTY(EndColor, FEnd, FEnd))
TK_IMPLEMENT_CLASS(TTestGridStyle, TPersistent)
TK_PROPERTIES(TTestGridStyle, TK_PROPERTY(Title, FTitle, FTitle))
TK_IMPLEMENT_CLASS(TTestLineColors, TPersistent)
TK_PROPERTIES(TTestLineColors, TK_PROPERTY(FixedColor, FFixed, FFixed), TK_PROPERTY(DataColor, FData, FData),
              TK_PROPERTY(ShadowColor, FShadow, FShadow))
TK_IMPLEMENT_CLASS(TTestPlainGrid, TWinControl)
TK_PROPERTIES(TTestPlainGrid, TK_PROPERTY(FixedColor, FFixedColor, FFixedColor),
              TK_READONLY_PROPERTY(TitleFont, TitleFont), TK_READONLY_PROPERTY(FixedFont, FixedFont),
              TK_PROPERTY(GridFixedLineColor, FGridFixedLineColor, FGridFixedLineColor),
              TK_PROPERTY(GridLineColor, FGridLineColor, FGridLineColor),
              TK_PROPERTY(SelectionColor, FSelectionColor, FSelectionColor),
              TK_PROPERTY(SelectionTextColor, FSelectionTextColor, FSelectionTextColor))
TK_IMPLEMENT_CLASS(TTestGrid, TTestPlainGrid)
TK_PROPERTIES(TTestGrid, TK_PROPERTY(ControlLook, FControlLook, FControlLook),
              TK_PROPERTY(GridStyle, FStyle, FStyle), TK_PROPERTY(LineColors, FLines, FLines),
              TK_PROPERTY(FooterColor, FFooterColor, FFooterColor),
              TK_PROPERTY(FooterCellColor, FFooterCellColor, FFooterCellColor),
              TK_PROPERTY(TitleColor, FTitleColor, FTitleColor),
              TK_PROPERTY(IndicatorIconColor, FIndicatorIconColor, FIndicatorIconColor),
              TK_PROPERTY(DataSource, FDataSource, FDataSource), TK_PROPERTY(Flat, FFlat, FFlat))
TK_IMPLEMENT_CLASS(TTestLineParams, TPersistent)
TK_PROPERTIES(TTestLineParams, TK_PROPERTY(BrightColor, FBright, FBright),
              TK_PROPERTY(DataHorzColor, FDataHorz, FDataHorz),
              TK_PROPERTY(DataVertColor, FDataVert, FDataVert), TK_PROPERTY(DarkColor, FDark, FDark))
TK_IMPLEMENT_CLASS(TTestDetailPanel, TPersistent)
TK_PROPERTIES(TTestDetailPanel, TK_PROPERTY(Color, FColor, FColor))
TK_IMPLEMENT_CLASS(TTestGridEh, TTestGrid)
TK_PROPERTIES(TTestGridEh, TK_PROPERTY(OptionsEh, FOptionsEh, FOptionsEh),
              TK_PROPERTY(EvenRowColor, FEvenRowColor, FEvenRowColor),
              TK_PROPERTY(OddRowColor, FOddRowColor, FOddRowColor),
              TK_PROPERTY(GridLineParams, FLineParamsProp, FLineParamsProp),
              TK_PROPERTY(RowDetailPanel, FPanelProp, FPanelProp))
TK_IMPLEMENT_CLASS(TTestTreeHeader, TPersistent)
TK_PROPERTIES(TTestTreeHeader, TK_PROPERTY(Options, FOptions, FOptions), TK_PROPERTY(Color, FColor, FColor),
              TK_PROPERTY(Height, FHeight, FHeight),
              TK_PROPERTY(SortDirection, FSortDirection, FSortDirection), TK_READONLY_PROPERTY(Font, Font))
TK_IMPLEMENT_CLASS(TTestTextColors, TPersistent)
TK_PROPERTIES(TTestTextColors, TK_PROPERTY(CompressedTextColor, FCompressed, FCompressed),
              TK_PROPERTY(FileTextColor, FFile, FFile), TK_PROPERTY(FolderTextColor, FFolder, FFolder))
TK_IMPLEMENT_CLASS(TTestPaintInfoColumn, TPersistent)
TK_PROPERTIES(TTestPaintInfoColumn, TK_PROPERTY(Color, FColor, FColor), TK_PROPERTY(Style, FStyle, FStyle))
TK_IMPLEMENT_CLASS(TTestVirtualTree, TWinControl)
TK_PROPERTIES(TTestVirtualTree, TK_PROPERTY(Header, FHeaderProp, FHeaderProp),
              TK_PROPERTY(VETColors, FTextColorsProp, FTextColorsProp),
              TK_PROPERTY(PaintInfoColumn, FInfoColumnProp, FInfoColumnProp),
              TK_PROPERTY(Themed, FThemed, FThemed),
              TK_PROPERTY(OnAdvancedHeaderDraw, OnAdvancedHeaderDraw, OnAdvancedHeaderDraw),
              TK_PROPERTY(OnHeaderDrawQueryElements, OnHeaderDrawQueryElements, OnHeaderDrawQueryElements))

// A colour (red low) as the printed pixels read (blue low).
std::uint32_t PixelOfColor(std::uint32_t c) { return (c & 0xFF00) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF); }

// A control's look: every ordinal property it publishes, down through its object properties (a font by
// its colour), by path.
using TLook = std::map<std::string, Int64>;
void CollectLook(TObject* obj, const std::string& prefix, int depth, TLook& look) {
  if (!obj || depth > 3) return;
  if (auto* font = dynamic_cast<TFont*>(obj)) {
    look[prefix + "Color"] = font->Color();
    return;
  }
  for (const TPropInfo* prop : GetPropList(obj->ClassType())) {
    const std::string path = prefix + std::string(prop->Name);
    if (prop->PropType->Kind == tkClass)
      CollectLook(GetObjectProp(obj, prop), path + ".", depth + 1, look);
    else if (HasOrdPropAtPath(obj, prop->Name))
      look[path] = GetOrdProp(obj, prop);
  }
}
TLook LookOf(TObject* control) {
  TLook look;
  CollectLook(control, "", 0, look);
  return look;
}

enum class TTestKind { PlainGrid, Grid, GridEh, VirtualTree };

class PublishedPropertyHandlers : public skintests::TButtonHandlersTest {
 protected:
  void TearDown() override {
    handlers_.clear();
    data_.clear();
    TButtonHandlersTest::TearDown();
  }
  // `control` placed on the form with its window, and a handler of class H attached to it.
  template <class H>
  H* Skin(TWinControl* control) {
    control->SetParent(form_.get());
    control->SetBounds(10, 10, 200, 120);
    control->HandleNeeded();
    data_.push_back(std::make_unique<TsCommonData>(control, /*createCacheBmp=*/true));
    return Handle<H>(control->Handle(), data_.back().get(), "EDIT");
  }
  // A test control of that kind with the handler its kind gets.
  TskMainWnd* SkinNew(TTestKind kind, TWinControl*& control) {
    switch (kind) {
      case TTestKind::PlainGrid:
        return Skin<TskGridWnd>(control = new TTestPlainGrid(form_.get()));
      case TTestKind::Grid:
        return Skin<TskGridWnd>(control = new TTestGrid(form_.get()));
      case TTestKind::GridEh:
        return Skin<TskGridEhWnd>(control = new TTestGridEh(form_.get()));
      case TTestKind::VirtualTree:
        return Skin<TskVirtualTreeViewWnd>(control = new TTestVirtualTree(form_.get()));
    }
    return nullptr;
  }
  // The window's first paint on the shown form, where the handler gives the control the skin's look.
  void FirstPaint(TskMainWnd* handler) {
    form_->Show();
    SendMessageW(handler->HandledWnd, WM_PAINT, 0, 0);
  }
  void RemoveSkin(HWND wnd) {
    SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdRemoveSkin), LPARAM(manager_.get()));
  }
  const TsSkinModel& Model() const { return manager_->Model(); }

  std::vector<std::unique_ptr<TsCommonData>> data_;
};

// The skin's colours go in, and removing the skin puts back every property exactly as it was, system
// colours, fonts and set elements included.
TEST_F(PublishedPropertyHandlers, RemovingTheSkinRestoresEveryProperty) {
  struct Row {
    const char* name;
    TTestKind kind;
  };
  const Row rows[] = {
      {"a grid without a look object", TTestKind::PlainGrid},
      {"a grid", TTestKind::Grid},
      {"a grid of the OptionsEh family", TTestKind::GridEh},
      {"a virtual tree", TTestKind::VirtualTree},
  };
  ForEachRow(rows, [&](const Row& r) {
    TWinControl* control = nullptr;
    TskMainWnd* handler = SkinNew(r.kind, control);
    ASSERT_TRUE(handler->SkinData->IsSkinned());
    const TLook native = LookOf(control);
    ASSERT_GT(native.count("FixedColor") + native.count("VETColors.FileTextColor"), 0u);
    FirstPaint(handler);
    EXPECT_NE(LookOf(control), native);
    RemoveSkin(control->Handle());
    EXPECT_EQ(LookOf(control), native);
  });
}

// Only a grid with a look object takes the skin's line, selection and gradient colours; the fixed cells
// and title font follow the skin either way.
TEST_F(PublishedPropertyHandlers, GridWithoutLookKeepsLineAndSelectionColors) {
  const TColor global = Model().GetGlobalColor(), hot = Model().GetGlobalHotColor();
  struct Row {
    const char* name;
    TTestKind kind;
    bool look;
  };
  const Row rows[] = {{"without a look object", TTestKind::PlainGrid, false},
                      {"with a look object", TTestKind::Grid, true}};
  ForEachRow(rows, [&](const Row& r) {
    TWinControl* control = nullptr;
    TskMainWnd* handler = SkinNew(r.kind, control);
    auto* grid = static_cast<TTestPlainGrid*>(control);
    FirstPaint(handler);
    EXPECT_EQ(grid->FFixedColor, global);
    EXPECT_EQ(grid->TitleFont()->Color(), Model().GetGlobalFontColor());
    if (!r.look) {
      EXPECT_EQ(grid->FGridLineColor, clSilver);
      EXPECT_EQ(grid->FGridFixedLineColor, TColor(0x00010101));
      EXPECT_EQ(grid->FSelectionColor, clHighlight);
      EXPECT_EQ(grid->FSelectionTextColor, clHighlightText);
      EXPECT_EQ(grid->FixedFont()->Color(), TColor(0x00112233));
      return;
    }
    EXPECT_EQ(grid->FGridLineColor, MixColors(hot, Model().GetEditFontColor(), 0.7));
    EXPECT_EQ(grid->FSelectionColor, Model().GetHighlightColor(true));
    EXPECT_EQ(grid->FixedFont()->Color(), Model().GetGlobalFontColor());
    EXPECT_EQ(static_cast<TTestGrid*>(grid)->FLook.FFrom, MixColors(global, hot, 0.5));
    EXPECT_EQ(static_cast<TTestGrid*>(grid)->FLook.FTo, global);
  });
}

// Rows that look alike (clNone counting as the window colour) stay alike under the skin.
TEST_F(PublishedPropertyHandlers, EqualRowColorsAreKept) {
  struct Row {
    const char* name;
    TColor even, odd;
    bool changed;
  };
  const Row rows[] = {
      {"equal", clWindow, clWindow, false},
      {"no colour is the window colour", clNone, clWindow, false},
      {"different", clWindow, clYellow, true},
  };
  ForEachRow(rows, [&](const Row& r) {
    auto* grid = new TTestGridEh(form_.get());
    grid->FEvenRowColor = r.even;
    grid->FOddRowColor = r.odd;
    FirstPaint(Skin<TskGridEhWnd>(grid));
    EXPECT_EQ(grid->FEvenRowColor != r.even, r.changed);
    EXPECT_EQ(grid->FOddRowColor, r.changed ? Model().GetGlobalHotColor() : r.odd);
  });
}

// A grid bound to data learns where a thumb drag ended from exactly one SB_THUMBPOSITION at the last
// track position, whether the drag's end sent one or not.
TEST_F(PublishedPropertyHandlers, DataGridThumbDragEndsWithOneThumbPosition) {
  struct Row {
    const char* name;
    bool dataSource;
    std::vector<std::pair<int, int>> sent;  // scroll code, position
    std::vector<int> positions;             // of the SB_THUMBPOSITION messages that reach the grid
  };
  const Row rows[] = {
      {"a drag ended by its thumb position",
       true,
       {{SB_THUMBTRACK, 5}, {SB_THUMBTRACK, 7}, {SB_THUMBPOSITION, 7}, {SB_ENDSCROLL, 0}},
       {7}},
      {"a drag ended without one", true, {{SB_THUMBTRACK, 5}, {SB_THUMBTRACK, 9}, {SB_ENDSCROLL, 0}}, {9}},
      {"a press on the track", true, {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}, {}},
      {"a grid without data", false, {{SB_THUMBTRACK, 5}, {SB_THUMBTRACK, 9}, {SB_ENDSCROLL, 0}}, {}},
  };
  TTestDetailPanel source;
  ForEachRow(rows, [&](const Row& r) {
    auto* grid = new TTestGrid(form_.get());
    grid->FDataSource = r.dataSource ? &source : nullptr;
    grid->SetParent(form_.get());
    skintests::TWindowProcRecorder under(grid);
    TskMainWnd* handler = Skin<TskGridWnd>(grid);
    for (auto [code, pos] : r.sent) SendMessageW(grid->Handle(), WM_VSCROLL, MAKEWPARAM(code, pos), 0);
    std::vector<int> positions;
    for (const skintests::TRecorded& m : under.Seen(WM_VSCROLL))
      if (LOWORD(m.WParam) == SB_THUMBPOSITION) positions.push_back(HIWORD(m.WParam));
    // The grid goes while its recorder is there; its handler is left detached.
    Free(grid);
    Free(handler);
    EXPECT_EQ(positions, r.positions);
  });
}

// Removing the skin rebuilds the window of the grid class with the recreate flag twice (flag off, flag
// back on) when the flag is set, and not at all when it is not.
TEST_F(PublishedPropertyHandlers, RemovingTheSkinRebuildsAFlaggedGrid) {
  RegisterRecreateFlag(&TTestGrid::ClassInfo, "Flat");
  ScopeGuard unregister([] { RegisterRecreateFlag(nullptr, {}); });
  struct Row {
    const char* name;
    bool flag;
    int windows;  // made by the removal
  };
  const Row rows[] = {{"flag set", true, 2}, {"flag clear", false, 0}};
  // A hidden control makes its window again only when it is needed.
  form_->Show();
  ForEachRow(rows, [&](const Row& r) {
    auto* grid = new TTestGrid(form_.get());
    grid->FFlat = r.flag;
    TskMainWnd* handler = Skin<TskGridWnd>(grid);
    const HWND wnd = grid->Handle();
    const int before = grid->CreatedWindows;
    RemoveSkin(wnd);
    EXPECT_EQ(grid->CreatedWindows - before, r.windows);
    EXPECT_EQ(grid->FFlat, r.flag);
    EXPECT_TRUE(grid->HandleAllocated());
    // A rebuilt window has left its handler behind, detached.
    if (!IsWindow(wnd)) Free(handler);
  });
}

void ApplicationsHeaderDraw(TObject*, TskVTHeaderPaintInfo&, Cardinal) {}

// The handler's header-draw events go only where the tree's are empty, and only its own are taken away.
TEST_F(PublishedPropertyHandlers, VirtualTreeHeaderEventsOnlyWhereEmpty) {
  struct Row {
    const char* name;
    bool applicationDraws;
  };
  const Row rows[] = {{"empty events", false}, {"the application draws the header", true}};
  ForEachRow(rows, [&](const Row& r) {
    auto* tree = new TTestVirtualTree(form_.get());
    const TskVTAdvancedHeaderPaintEvent own(&ApplicationsHeaderDraw);
    if (r.applicationDraws) tree->OnAdvancedHeaderDraw = own;
    auto* handler = Skin<TskVirtualTreeViewWnd>(tree);
    FirstPaint(handler);
    EXPECT_EQ(tree->OnAdvancedHeaderDraw == own, r.applicationDraws);
    EXPECT_EQ(Assigned(tree->OnAdvancedHeaderDraw), true);
    EXPECT_EQ(Assigned(tree->OnHeaderDrawQueryElements), !r.applicationDraws);
    EXPECT_EQ(tree->FHeader.FOptions.Contains(hoOwnerDraw), !r.applicationDraws);
    if (!r.applicationDraws) {
      Cardinal elements = 0;
      TskVTHeaderPaintInfo info;
      tree->OnHeaderDrawQueryElements(tree, info, elements);
      EXPECT_EQ(elements, 27u);
    }
    RemoveSkin(tree->Handle());
    EXPECT_EQ(Assigned(tree->OnAdvancedHeaderDraw), r.applicationDraws);
    EXPECT_FALSE(Assigned(tree->OnHeaderDrawQueryElements));
    EXPECT_FALSE(tree->FHeader.FOptions.Contains(hoOwnerDraw));
  });
}

// The header area right of the last column takes the tree's section colour; a column its section item.
TEST_F(PublishedPropertyHandlers, VirtualTreeHeaderPainting) {
  auto* tree = new TTestVirtualTree(form_.get());
  auto* handler = Skin<TskVirtualTreeViewWnd>(tree);
  TOwned<TBitmap> target = CreateBmp32(60, 20);
  PatBlt(target->Canvas()->Handle(), 0, 0, 60, 20, WHITENESS);
  TTestDetailPanel column;
  TskVTHeaderPaintInfo info;
  info.TargetCanvas = target->Canvas();
  info.Column = &column;
  info.PaintRectangle = Rect(0, 0, 30, 20);
  handler->PaintVTHeader(tree, info, kVTHeaderBackground);
  info.Column = nullptr;
  info.PaintRectangle = Rect(30, 0, 60, 20);
  handler->PaintVTHeader(tree, info, kVTHeaderBackground);
  const TColor section = Model().GeneralData()[size_t(handler->SkinData->SectionIndex)].Props[0].Color;
  const std::uint32_t expected = PixelOfColor(ColorToRGB(section));
  for (std::uint32_t pixel : skintests::PixelsOf(target.get(), 30, 0, 30, 20)) ASSERT_EQ(pixel, expected);
  EXPECT_NE(skintests::PixelsOf(target.get(), 0, 0, 30, 20), skintests::TPixels(600, 0xFFFFFF));
}

}  // namespace
}  // namespace tk
