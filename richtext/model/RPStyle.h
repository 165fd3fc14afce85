// TRPStyle, the style sheet that a set of rich-text panes shares: text, paragraph and list styles, the
// viewer's colours and cursors, tab positions, and the defaults every document falls back on.
#pragma once

#include "richtext/model/ListStyle.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/StyleTemplates.h"
#include "richtext/model/TextStyle.h"
#include "toolkit/classes/Component.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

struct TRPScreenAndDevice;

enum TRPSelectionMode : Byte { rpsmChar, rpsmWord, rpsmParagraph };
TK_ENUM_INFO(TRPSelectionMode, rpsmChar, rpsmWord, rpsmParagraph)
enum TRPSelectionStyle : Byte { rpssItems, rpssLines };
TK_ENUM_INFO(TRPSelectionStyle, rpssItems, rpssLines)
using TRPCodePage = Cardinal;
class TCanvas;
class TPicture;
class TCustomRPData;
class TRPStyle;
enum TRPPageBreakType : Byte { rppbPageBreak, rppbSoftPageBreak };

// The sheet's drawing events; clearing DoDefault suppresses the default drawing.
using TRPApplyStyleEvent =
    TMethodPtr<void(TRPStyle* sender, TCanvas* canvas, Longint styleNo, bool& doDefault)>;
using TRPApplyStyleColorEvent = TMethodPtr<void(TRPStyle* sender, TCanvas* canvas, Longint styleNo,
                                                TRPTextDrawStates drawState, bool& doDefault)>;
using TRPDrawStyleTextEvent = TMethodPtr<void(
    TRPStyle* sender, const AnsiString& s, TCanvas* canvas, Longint styleNo, Longint spaceBefore,
    Longint left, Longint top, Longint width, Longint height, TRPTextDrawStates drawState, bool& doDefault)>;
using TRPStyleHoverSensitiveEvent = TMethodPtr<void(TRPStyle* sender, Longint styleNo, bool& sensitive)>;
using TRPDrawTextBackEvent =
    TMethodPtr<void(TRPStyle* sender, TCanvas* canvas, Longint styleNo, Longint left, Longint top,
                    Longint width, Longint height, TRPTextDrawStates drawState, bool& doDefault)>;
using TRPDrawCheckpointEvent =
    TMethodPtr<void(TRPStyle* sender, TCanvas* canvas, Longint x, Longint y, int itemNo, Longint xShift,
                    bool raiseEvent, TObject* control, bool& doDefault)>;
using TRPDrawPageBreakEvent =
    TMethodPtr<void(TRPStyle* sender, TCanvas* canvas, Longint y, Longint xShift,
                    TRPPageBreakType pageBreakType, TObject* control, bool& doDefault)>;
using TRPDrawParaBackEvent =
    TMethodPtr<void(TRPStyle* sender, TCanvas* canvas, Longint paraNo, const TRect& rect, bool& doDefault)>;

// Options of the sheet's CSS.
constexpr Word CssUseBaseStyles = 1;
constexpr Word CssIgnoreLeftAlignment = 2;
constexpr Word CssNoDefaultStyles = 4;
constexpr Word CssUTF8 = 8;

class TRPStyle : public TComponent {
  TK_CLASS(TRPStyle)
  TK_PUBLISHED_PROPERTIES

  // ---- the sheet and its collections (RPStyle.cpp)
  explicit TRPStyle(TComponent* owner);
  ~TRPStyle() override;
  void AfterConstruction() override;

  // The classes the collections create; a descendant returns its own.
  virtual TCollectionItemClass GetTextStyleClass() const;
  virtual TCollectionItemClass GetParaStyleClass() const;
  virtual TCollectionItemClass GetListStyleClass() const;

  TFontInfos* TextStyles() const { return FTextStyles.get(); }
  TParaInfos* ParaStyles() const { return FParaStyles.get(); }
  TRPListInfos* ListStyles() const { return FListStyles.get(); }
  TRPStyleTemplateCollection* StyleTemplates() const { return FStyleTemplates.get(); }
  // Setting a collection assigns into the sheet's own.
  void SetTextStyles(TFontInfos* value) { FTextStyles->Assign(value); }
  void SetParaStyles(TParaInfos* value) { FParaStyles->Assign(value); }
  void SetListStyles(TRPListInfos* value) { FListStyles->Assign(value); }
  void SetStyleTemplates(TRPStyleTemplateCollection* value) { FStyleTemplates->Assign(value); }
  // After reading from a stream: the templates link to their parents.
  void Loaded() override;
  // An image list going away: list levels forget it.
  void Notification(TComponent* component, TOperation operation) override;

  // ---- resources (StyleSheetResources.cpp, of each build)
  // The picture shown for pictures that cannot be loaded (Windows build): made on first use from the
  // bitmap resource "RP_BAD_PICTURE"; nil frees it (the next read makes the default again), another
  // picture is copied.
  TPicture* GetInvalidPicture();
  void SetInvalidPicture(TPicture* value);

  Longint SpacesInTab = 0;
  Longint DefTabWidth = 48;
  TCursor JumpCursor = crJump;
  TCursor LineSelectCursor = 106;
  bool FullRedraw = false;
  bool UseSound = true;
  TColor Color = clWindow;
  TColor HoverColor = clNone;
  TColor CurrentItemColor = clNone;
  TColor SelColor = clHighlight;
  TColor SelTextColor = clHighlightText;
  TColor InactiveSelColor = clHighlight;
  TColor InactiveSelTextColor = clHighlightText;
  TColor CheckpointColor = clGreen;
  TColor CheckpointEvColor = clLime;
  TColor PageBreakColor = clBtnShadow;
  TColor SoftPageBreakColor = clBtnFace;
  TColor LiveSpellingColor = clRed;
  TRPSelectionMode SelectionMode = rpsmWord;
  TRPSelectionStyle SelectionStyle = rpssItems;
  Longint DefUnicodeStyle = -1;
  TRPCodePage DefCodePage = 0;  // the system ANSI code page

  // ---- styles and tabs (RPStyle.cpp)
  void ResetTextStyles();
  void ResetParaStyles();

  // False only when the style has no hover colour and its hover background equals its background.
  bool IsStyleHoverSensitive(Longint styleNo);
  TColor GetHoverColor(TColor color) const { return color == clNone ? HoverColor : color; }
  // The hover colour of text style styleNo: its own, or the sheet's when it has none.
  TColor GetStyleHoverColor(Longint styleNo);
  // The whole sheet as CSS for HTML export (StyleCss.cpp).
  void SaveCSSToStream(TStream* stream, Word options);
  // The next tab position after X (device pixels) in paragraph ParaNo, with its alignment and leader.
  void GetNextTab(Longint paraNo, Longint x, const TRPScreenAndDevice& res, Longint& pos, AnsiString& leader,
                  TRPTabAlign& align, TRPBiDiMode bidiMode, Longint leftIndent, Longint rightIndent);

  // ---- drawing (StyleSheetDrawing.cpp)
  // Drawing hooks: each fires its event, then (unless the handler said no) draws the default way.
  void ApplyStyle(TCanvas* canvas, Longint styleNo, TRPBiDiMode defBiDiMode, bool canUseCustomPPI);
  void ApplyStyleColor(TCanvas* canvas, Longint styleNo, TRPTextDrawStates drawState, bool printing,
                       TRPColorMode colorMode);
  void DrawStyleText(const AnsiString& s, TCanvas* canvas, int itemNo, Longint offsetInItem, Longint styleNo,
                     TCustomRPData* rpData, Longint spaceBefore, Longint left, Longint top, Longint width,
                     Longint height, TRPTextDrawStates drawState, bool printing, bool previewCorrection,
                     TRPColorMode colorMode, TRPBiDiMode defBiDiMode);
  void DrawTextBack(TCanvas* canvas, int itemNo, Longint styleNo, TCustomRPData* rpData, Longint left,
                    Longint top, Longint width, Longint height, TRPTextDrawStates drawState);
  void DrawCheckpoint(TCanvas* canvas, Longint x, Longint y, Longint left, Longint width,
                      TCustomRPData* rpData, int itemNo, Longint xShift, bool raiseEvent, TObject* control);
  // W is the control's client width.
  void DrawPageBreak(TCanvas* canvas, Longint y, Longint xShift, TRPPageBreakType pageBreakType,
                     Longint clientWidth, TObject* control);
  void DrawParaBack(TCanvas* canvas, Longint paraNo, const TRect& rect, bool printing,
                    TRPColorMode colorMode);

  TRPApplyStyleEvent OnApplyStyle;
  TRPApplyStyleColorEvent OnApplyStyleColor;
  TRPDrawStyleTextEvent OnDrawStyleText;
  TRPStyleHoverSensitiveEvent OnStyleHoverSensitive;
  TRPDrawTextBackEvent OnDrawTextBack;
  TRPDrawCheckpointEvent OnDrawCheckpoint;
  TRPDrawPageBreakEvent OnDrawPageBreak;
  TRPDrawParaBackEvent OnDrawParaBack;

  // What handlers of the drawing events read: the document, item and offset being drawn.
  TCustomRPData* DrawRPData = nullptr;
  int DrawItemNo = -1;
  Longint DrawOffsetInItem = 0;

 private:
  // ---- resources (StyleSheetResources.cpp, of each build)
  // The published form of InvalidPicture; stored only once it was made or set.
  TPersistent* GetInvalidPictureObject();
  void SetInvalidPictureObject(TPersistent* value);
  bool IsInvalidPictureStored() const { return FInvalidPicture != nullptr; }
  // The jump and line-selection cursors in the screen's table (Windows build).
  static void RegisterCursors();

  TOwned<TPersistent> FInvalidPicture;  // a TPicture, made only by the Windows build
  TOwned<TFontInfos> FTextStyles;
  TOwned<TParaInfos> FParaStyles;
  TOwned<TRPListInfos> FListStyles;
  TOwned<TRPStyleTemplateCollection> FStyleTemplates;
};

}  // namespace tk
