// TRPStyle, the style sheet that a set of rich-text panes shares: text and paragraph styles, the viewer's
// colours and cursors, tab positions, and the defaults every document falls back on.
#pragma once

#include "richtext/model/ParaStyle.h"
#include "richtext/model/TextStyle.h"
#include "toolkit/classes/Component.h"

namespace tk {

struct TRPScreenAndDevice;

enum TRPSelectionMode : Byte { rpsmChar, rpsmWord, rpsmParagraph };
enum TRPSelectionStyle : Byte { rpssItems, rpssLines };
using TRPCodePage = Cardinal;

// Options of the sheet's CSS.
constexpr Word CssUseBaseStyles = 1;
constexpr Word CssIgnoreLeftAlignment = 2;
constexpr Word CssNoDefaultStyles = 4;
constexpr Word CssUTF8 = 8;

class TRPStyle : public TComponent {
  TK_CLASS(TRPStyle)

  explicit TRPStyle(TComponent* owner);
  ~TRPStyle() override;
  void AfterConstruction() override;

  // The classes the collections create; a descendant returns its own.
  virtual TCollectionItemClass GetTextStyleClass() const;
  virtual TCollectionItemClass GetParaStyleClass() const;

  TFontInfos* TextStyles() const { return FTextStyles.get(); }
  TParaInfos* ParaStyles() const { return FParaStyles.get(); }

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

  void ResetTextStyles();
  void ResetParaStyles();

  // False only when the style has no hover colour and its hover background equals its background.
  bool IsStyleHoverSensitive(Longint styleNo);
  TColor GetHoverColor(TColor color) const { return color == clNone ? HoverColor : color; }
  // The whole sheet as CSS for HTML export.
  void SaveCSSToStream(TStream* stream, Word options);
  // The next tab position after X (device pixels) in paragraph ParaNo, with its alignment and leader.
  void GetNextTab(Longint paraNo, Longint x, const TRPScreenAndDevice& res, Longint& pos, AnsiString& leader,
                  TRPTabAlign& align, TRPBiDiMode bidiMode, Longint leftIndent, Longint rightIndent);

 private:
  TOwned<TFontInfos> FTextStyles;
  TOwned<TParaInfos> FParaStyles;
};

}  // namespace tk
