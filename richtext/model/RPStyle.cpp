// The style sheet: its published properties, defaults, the default styles, the hover test and tab positions.
#include "richtext/model/RPStyle.h"

#include <algorithm>
#include <climits>

#include "richtext/model/SaturatingMath.h"
#include "richtext/model/ScreenAndDevice.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/StyleLimits.h"
#include "toolkit/classes/GraphicsTypeInfo.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

// Builds the style sheet, publishes its properties for streaming, and answers hover and tab
// questions from its style collections. Creation has two stages: the constructor only registers
// cursors, and AfterConstruction makes the collections and fills in the default styles, so the
// collections are null in between. After a form is read, Loaded links the style templates, and
// Notification clears references to a component that is going away. The hover and tab methods look
// a style up by number and fall back on the sheet's own values where the style gives none.
TK_IMPLEMENT_CLASS(TRPStyle, TComponent)

namespace {

// Forms that hold a style sheet name it by its class; registered here, with the class, so that a form
// reads whether or not one of the panes' units is linked.
const TUnitRegistration kRPStyleUnit({TUnitId::RichText, [] { RegisterClass(&TRPStyle::ClassInfo); },
                                      [] { UnregisterClass(&TRPStyle::ClassInfo); }});

}  // namespace

// Here, beside the constructor, so that linking the sheet links its table.
TK_PROPERTIES(TRPStyle, TK_PROPERTY(TextStyles, TextStyles, SetTextStyles),
              TK_PROPERTY(ParaStyles, ParaStyles, SetParaStyles),
              TK_PROPERTY(ListStyles, ListStyles, SetListStyles),
              TK_PROPERTY(StyleTemplates, StyleTemplates, SetStyleTemplates),
              TK_PROPERTY(SpacesInTab, SpacesInTab, SpacesInTab, TK_DEFAULT(0)),
              RP_CLAMPED_PROPERTY(DefTabWidth, rpTabWidthRange, TK_DEFAULT(48)),
              TK_PROPERTY(JumpCursor, JumpCursor, JumpCursor, TK_DEFAULT(crJump), TK_TYPE(&CursorTypeInfo)),
              TK_PROPERTY(LineSelectCursor, LineSelectCursor, LineSelectCursor, TK_DEFAULT(106),
                          TK_TYPE(&CursorTypeInfo)),
              TK_PROPERTY(FullRedraw, FullRedraw, FullRedraw, TK_DEFAULT(false)),
              TK_PROPERTY(UseSound, UseSound, UseSound, TK_DEFAULT(true)),
              TK_PROPERTY(Color, Color, Color, TK_DEFAULT(clWindow), TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(HoverColor, HoverColor, HoverColor, TK_DEFAULT(clNone), TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(CurrentItemColor, CurrentItemColor, CurrentItemColor, TK_DEFAULT(clNone),
                          TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(SelColor, SelColor, SelColor, TK_DEFAULT(clHighlight), TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(SelTextColor, SelTextColor, SelTextColor, TK_DEFAULT(clHighlightText),
                          TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(InactiveSelColor, InactiveSelColor, InactiveSelColor, TK_DEFAULT(clHighlight),
                          TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(InactiveSelTextColor, InactiveSelTextColor, InactiveSelTextColor,
                          TK_DEFAULT(clHighlightText), TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(CheckpointColor, CheckpointColor, CheckpointColor, TK_DEFAULT(clGreen),
                          TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(CheckpointEvColor, CheckpointEvColor, CheckpointEvColor, TK_DEFAULT(clLime),
                          TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(PageBreakColor, PageBreakColor, PageBreakColor, TK_DEFAULT(clBtnShadow),
                          TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(SoftPageBreakColor, SoftPageBreakColor, SoftPageBreakColor, TK_DEFAULT(clBtnFace),
                          TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(LiveSpellingColor, LiveSpellingColor, LiveSpellingColor, TK_DEFAULT(clRed),
                          TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(SelectionMode, SelectionMode, SelectionMode, TK_DEFAULT(rpsmWord)),
              TK_PROPERTY(SelectionStyle, SelectionStyle, SelectionStyle, TK_DEFAULT(rpssItems)),
              TK_PROPERTY(DefUnicodeStyle, DefUnicodeStyle, DefUnicodeStyle, TK_DEFAULT(-1)),
              TK_PROPERTY(DefCodePage, DefCodePage, DefCodePage, TK_DEFAULT(0)),
              TK_PROPERTY(InvalidPicture, GetInvalidPictureObject, SetInvalidPictureObject,
                          TK_STORED(IsInvalidPictureStored)),
              TK_PROPERTY(OnApplyStyle, OnApplyStyle, OnApplyStyle),
              TK_PROPERTY(OnApplyStyleColor, OnApplyStyleColor, OnApplyStyleColor),
              TK_PROPERTY(OnDrawStyleText, OnDrawStyleText, OnDrawStyleText),
              TK_PROPERTY(OnStyleHoverSensitive, OnStyleHoverSensitive, OnStyleHoverSensitive),
              TK_PROPERTY(OnDrawTextBack, OnDrawTextBack, OnDrawTextBack),
              TK_PROPERTY(OnDrawCheckpoint, OnDrawCheckpoint, OnDrawCheckpoint),
              TK_PROPERTY(OnDrawPageBreak, OnDrawPageBreak, OnDrawPageBreak),
              TK_PROPERTY(OnDrawParaBack, OnDrawParaBack, OnDrawParaBack))

TRPStyle::TRPStyle(TComponent* owner) : TComponent(owner) { RegisterCursors(); }

void TRPStyle::AfterConstruction() {
  TComponent::AfterConstruction();
  // Here, not in the constructor: a descendant's style classes are known only once it is built.
  FTextStyles.reset(Create<TFontInfos>(this, GetTextStyleClass()));
  FParaStyles.reset(Create<TParaInfos>(this, GetParaStyleClass()));
  FListStyles.reset(Create<TRPListInfos>(this, GetListStyleClass()));
  FStyleTemplates.reset(Create<TRPStyleTemplateCollection>(this));
  // The resets clear and fill the collections, so they must come after the creation above.
  ResetParaStyles();
  ResetTextStyles();
}

TRPStyle::~TRPStyle() = default;

void TRPStyle::Loaded() {
  TComponent::Loaded();
  // Waits until reading is over, when a template's parent is present even if it was read after its
  // child.
  FStyleTemplates->UpdateParentReferences();
}

void TRPStyle::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // The null test covers a notification that comes before AfterConstruction has made the
  // collection.
  if (operation == opRemove && FListStyles) FListStyles->RemoveImageListReferences(component);
}

TCollectionItemClass TRPStyle::GetTextStyleClass() const { return &TFontInfo::ClassInfo; }
TCollectionItemClass TRPStyle::GetParaStyleClass() const { return &TParaInfo::ClassInfo; }
TCollectionItemClass TRPStyle::GetListStyleClass() const { return &TRPListInfo::ClassInfo; }

// Discards the current text styles and adds six, numbered 0 to 5 in table order; the two jumps are
// 4 and 5.
void TRPStyle::ResetTextStyles() {
  FTextStyles->Clear();
  struct Default {
    const char* Name;
    TFontStyles Style;
    TColor Color;
    bool Jump;
  };
  static const Default kDefaults[] = {
      {"Normal text", {}, clWindowText, false}, {"Heading", {fsBold}, clBlue, false},
      {"Subheading", {fsBold}, clNavy, false},  {"Keywords", {fsItalic}, clMaroon, false},
      {"Jump 1", {fsUnderline}, clGreen, true}, {"Jump 2", {fsUnderline}, clGreen, true}};
  for (const Default& d : kDefaults) {
    TFontInfo* s = FTextStyles->Add();
    s->StyleName = d.Name;
    s->Style = d.Style;
    s->Color = d.Color;
    s->Jump = d.Jump;
    // Takes the sheet's cursor as it is now; a later change of the sheet's JumpCursor does not
    // reach these styles.
    if (d.Jump) s->JumpCursor = JumpCursor;
  }
}

void TRPStyle::ResetParaStyles() {
  FParaStyles->Clear();
  // Style 0 keeps the values a new paragraph style starts with; the centred one becomes style 1.
  FParaStyles->Add();
  TParaInfo* centered = FParaStyles->Add();
  centered->StyleName = "Centered";
  centered->Alignment = rpaCenter;
}

TColor TRPStyle::GetStyleHoverColor(Longint styleNo) {
  return GetHoverColor(FTextStyles->GetItem(styleNo)->HoverColor);
}

bool TRPStyle::IsStyleHoverSensitive(Longint styleNo) {
  TFontInfo* s = FTextStyles->GetItem(styleNo);
  // A style reacts when hovering would change its text colour or its background. Since the colour
  // falls back on the sheet's, setting the sheet's HoverColor makes every style sensitive, subject
  // to the handler below.
  bool sensitive = !(GetStyleHoverColor(styleNo) == clNone && s->HoverBackColor == s->BackColor);
  // The handler gets the computed answer by reference and can overturn it either way.
  if (OnStyleHoverSensitive) OnStyleHoverSensitive(this, styleNo, sensitive);
  return sensitive;
}

// Tries the paragraph's own tabs, then the indent, which acts as an extra stop, then multiples of
// DefTabWidth. Distances are measured from the left margin in 64 bits, and the margin is added
// back to the result. The tabs must be in ascending order, because the first one that fits wins
// and the last one is taken as the farthest.
void TRPStyle::GetNextTab(Longint paraNo, Longint x, const TRPScreenAndDevice& res, Longint& pos,
                          AnsiString& leader, TRPTabAlign& align, TRPBiDiMode bidiMode, Longint leftIndent,
                          Longint rightIndent) {
  TParaInfo* para = FParaStyles->GetItem(paraNo);
  // A direction given by the caller wins over the paragraph's. If both are unspecified, the text
  // is handled as left to right.
  if (bidiMode == rpbdUnspecified) bidiMode = para->BiDiMode;
  const bool rtl = bidiMode == rpbdRightToLeft;
  const Int64 m = res.LeftMargin;
  Int64 px = Int64{x} - m;
  Int64 limit = leftIndent;
  if (rtl) {
    // Shifts X so that the right indent can play the part of the left one; the opposite shift is
    // applied to the result at the end. With a left indent of 10 and a right indent of 30, an X of
    // 10 past the margin becomes 30, exactly the limit.
    px += Int64{rightIndent} - leftIndent;
    limit = rightIndent;
  }
  Int64 result = 0;
  bool found = false;
  // Set before the search, so that a stop at the indent or at a default width reports left
  // alignment and no leader.
  leader.clear();
  align = rptaLeft;
  for (int i = 0; i < para->Tabs.Count() && !found; ++i) {
    const TRPTabInfo* tab = para->Tabs.GetItem(i);
    const Int64 t = ScreenToDeviceX(tab->Position(), res);
    // X is still short of the indent and this tab lies beyond it, as in a hanging indent. With the
    // limit at 40 and X at 10, a tab at 60 gives 40, while a tab at 30 fails this test and is
    // taken by the next branch.
    if (limit > px && t > limit) {
      result = limit + m, found = true;
    } else if (t > px) {
      result = t + m, found = true;
      align = tab->Align;
      leader = tab->Leader;
    }
  }
  if (!found) {
    const int count = para->Tabs.Count();
    // No tab lies past X here, but the indent still serves as a stop when X has not reached it.
    if (limit > px &&
        (count == 0 || limit > ScreenToDeviceX(para->Tabs.GetItem(count - 1)->Position(), res))) {
      result = limit + m;
    } else {
      Int64 w = ScreenToDeviceX(DefTabWidth, res);
      // Keeps the division below from a zero divisor and the result from moving backwards.
      if (w <= 0) w = 1;
      // Moves strictly past X: with w = 48, px = 50 gives 48 * (98 / 48) = 96, and px = 48 also
      // gives 96 instead of staying where it is.
      result = w * ((px + w) / w) + m;
    }
  }
  if (rtl) result += Int64{leftIndent} - rightIndent;
  pos = Clamp32(result);
}

}  // namespace tk
