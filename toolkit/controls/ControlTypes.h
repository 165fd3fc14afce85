// The enumerations, sets and event types the controls share, the cursor identifiers, and the published
// type information of colours, cursors and font properties.
#pragma once

#include "toolkit/classes/GraphicsTypeInfo.h"
#include "toolkit/classes/Set.h"
#include "toolkit/classes/TypeInfo.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TDragObject;
class TDragDockObject;
class TControl;
class TWinControl;

TK_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom)
TK_ENUM(TAnchorKind, akLeft, akTop, akRight, akBottom)
using TAnchors = TSet<TAnchorKind>;
TK_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)
TK_ENUM(TTextLayout, tlTop, tlCenter, tlBottom)
TK_ENUM(TBiDiMode, bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly)
TK_ENUM(TDragMode, dmManual, dmAutomatic)
TK_ENUM(TDragKind, dkDrag, dkDock)
TK_ENUM(TDragState, dsDragEnter, dsDragLeave, dsDragMove)
TK_ENUM(TBevelCut, bvNone, bvLowered, bvRaised, bvSpace)
TK_ENUM(TBevelKind, bkNone, bkTile, bkSoft, bkFlat)
TK_ENUM(TBevelEdge, beLeft, beTop, beRight, beBottom)
using TBevelEdges = TSet<TBevelEdge>;
// A form's border, of which other controls use bsNone and bsSingle (TBorderStyle).
TK_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)
using TBorderStyle = TFormBorderStyle;
TK_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth)
TK_ENUM(TScrollBarKind, sbHorizontal, sbVertical)
// The result of a modal form: 0 keeps it open; the values of the standard buttons match the dialog
// box results (IDOK 1, IDCANCEL 2, ...).
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;
constexpr TModalResult mrAbort = IDABORT;
constexpr TModalResult mrRetry = IDRETRY;
constexpr TModalResult mrIgnore = IDIGNORE;
constexpr TModalResult mrYes = IDYES;
constexpr TModalResult mrNo = IDNO;
constexpr TModalResult mrAll = mrNo + 1;
constexpr TModalResult mrNoToAll = mrAll + 1;
constexpr TModalResult mrYesToAll = mrNoToAll + 1;

TK_ENUM(TControlStyleFlag, csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed,
        csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible,
        csReplicatable, csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents,
        csNeedsBorderPaint, csParentBackground)
using TControlStyle = TSet<TControlStyleFlag>;
TK_ENUM(TControlStateFlag, csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing,
        csCreating, csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking)
using TControlState = TSet<TControlStateFlag>;

// The state of an owner-drawn item: bit n is the system's ODS_ flag 1 << n (ODS_SELECTED, ODS_GRAYED,
// ..., ODS_COMBOBOXEDIT 0x1000).
TK_ENUM(TOwnerDrawStateFlag, odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight,
        odInactive, odNoAccel, odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit)
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;
inline TOwnerDrawState OwnerDrawStateOf(UINT itemState) {
  return TOwnerDrawState::FromBits(itemState & 0x1FFF);
}

// Cursor identifiers: the built-in ones are negative; applications add their own from 1 up.
using TCursor = short;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSize = -22;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

using TMouseEvent = TMethodPtr<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TMethodPtr<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = TMethodPtr<void(TObject* Sender, Word& Key, TShiftState Shift)>;
// Characters arrive as UTF-16 units: every toolkit window is a wide window.
using TKeyPressEvent = TMethodPtr<void(TObject* Sender, WideChar& Key)>;
using TContextPopupEvent = TMethodPtr<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TMouseWheelEvent =
    TMethodPtr<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent =
    TMethodPtr<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TDragOverEvent =
    TMethodPtr<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = TMethodPtr<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TEndDragEvent = TMethodPtr<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = TMethodPtr<void(TObject* Sender, TDragObject*& DragObject)>;
// Docking: the client starting, the site asked whether (and where) it takes a client, the site given
// it, the site letting a client go (Allow false keeps it), and the client docked or floated.
using TStartDockEvent = TMethodPtr<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TDockOverEvent =
    TMethodPtr<void(TObject* Sender, TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDockDropEvent = TMethodPtr<void(TObject* Sender, TDragDockObject* Source, int X, int Y)>;
using TUnDockEvent = TMethodPtr<void(TObject* Sender, TControl* Client, TWinControl* NewTarget, bool& Allow)>;
using TGetSiteInfoEvent = TMethodPtr<void(TObject* Sender, TControl* DockClient, TRect& InfluenceRect,
                                          TPoint MousePos, bool& CanDock)>;
using TConstrainedResizeEvent =
    TMethodPtr<void(TObject* Sender, int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)>;

// The cursor's identifier ("crHandPoint") when it has one, and back.
bool CursorToIdent(Longint cursor, AnsiString& ident);
bool IdentToCursor(std::string_view ident, Longint& cursor);

// The metrics of `font` on the screen. Made from the font's description, not its handle, so that it
// also serves inside the font's change notification, while the handle is still the old one.
TEXTMETRICW FontMetrics(const TFont* font);

// Registers the identifiers of colours, cursors and character sets for streaming, and TFont's published
// properties; the forms unit calls it when it starts.
void RegisterControlIdentifiers();

}  // namespace tk
