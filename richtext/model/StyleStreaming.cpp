// The published properties of text and paragraph styles and their parts, as window definitions and RPF
// style sheets stream them; sizes, scales, spacings and indents are kept within the layout's ranges.
#include "richtext/model/ParaStyle.h"
#include "richtext/model/StyleLimits.h"
#include "richtext/model/TextStyle.h"
#include "toolkit/classes/Filer.h"
#include "toolkit/classes/GraphicsTypeInfo.h"
#include "toolkit/classes/Reader.h"

namespace tk {

// Property tables link each streamed name to a getter and setter, so a loaded value reaches a
// style the same way whichever stream it came from. Plain entries pass the value straight on,
// while clamped entries name a range that it has to fit. A few names need more than a table entry:
// a tab position goes through its range before SetPosition, SingleSymbols is turned into
// protection options, and the 36 paragraph property flags travel as two integers. Each setter of
// those two integers replaces only its own bits, so they can arrive in either order.
TK_PROPERTIES(TCustomRPInfo, TK_PROPERTY(BaseStyleNo, BaseStyleNo, BaseStyleNo, TK_DEFAULT(-1)),
              TK_PROPERTY(StyleName, StyleName, StyleName),
              TK_PROPERTY(Standard, Standard, Standard, TK_DEFAULT(true)),
              TK_PROPERTY(StyleTemplateId, StyleTemplateId, StyleTemplateId, TK_DEFAULT(-1)))

TK_PROPERTIES(TCustomRPFontInfo, TK_PROPERTY(BiDiMode, BiDiMode, BiDiMode, TK_DEFAULT(rpbdUnspecified)),
              TK_PROPERTY(Jump, Jump, Jump, TK_DEFAULT(false)),
              TK_PROPERTY(JumpCursor, JumpCursor, JumpCursor, TK_DEFAULT(crJump), TK_TYPE(&CursorTypeInfo)),
              TK_PROPERTY(FontName, FontName, FontName),
              RP_CLAMPED_PROPERTY(Size, rpFontSizeRange, TK_DEFAULT(10)),
              TK_PROPERTY(Color, Color, Color, TK_DEFAULT(clWindowText), TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(BackColor, BackColor, BackColor, TK_DEFAULT(clNone), TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(HoverColor, HoverColor, HoverColor, TK_DEFAULT(clNone), TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(HoverBackColor, HoverBackColor, HoverBackColor, TK_DEFAULT(clNone),
                          TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(Style, StyleSet, SetStyleSet, TK_DEFAULT(TSet<TFontStyle>{})),
              TK_PROPERTY(StyleEx, StyleEx, StyleEx, TK_DEFAULT(TRPFontStyles{})),
              RP_CLAMPED_PROPERTY(VShift, rpVShiftRange, TK_DEFAULT(0)),
              TK_PROPERTY(Charset, Charset, Charset, TK_DEFAULT(1), TK_TYPE(&FontCharsetTypeInfo)),
              TK_PROPERTY(Protection, Protection, Protection, TK_DEFAULT(TRPProtectOptions{})),
              TK_PROPERTY(Options, Options, Options, TK_DEFAULT(TRPTextOptions{})),
              RP_CLAMPED_PROPERTY(CharScale, rpCharScaleRange, TK_DEFAULT(100)),
              RP_CLAMPED_PROPERTY(CharSpacing, rpCharSpacingRange, TK_DEFAULT(0)))

TK_PROPERTIES(TFontInfo, TK_PROPERTY(Unicode, Unicode, Unicode, TK_DEFAULT(false)),
              TK_PROPERTY(NextStyleNo, NextStyleNo, NextStyleNo, TK_DEFAULT(-1)),
              TK_PROPERTY(ModifiedProperties, ModifiedProperties, ModifiedProperties,
                          TK_DEFAULT(TRPFontInfoProperties{})))

void TCustomRPFontInfo::DefineProperties(TFiler* filer) {
  // The inherited call keeps whatever extra stream names the base classes define.
  TCustomRPInfo::DefineProperties(filer);
  // This name is understood on reading only: there is no writer and the last argument is false, so
  // saving a style never produces it and its meaning is saved through Protection instead.
  filer->DefineProperty("SingleSymbols", TReaderProc(this, &TCustomRPFontInfo::ReadSingleSymbols),
                        TWriterProc(), false);
}

void TCustomRPFontInfo::ReadSingleSymbols(TReader* reader) {
  // A true value adds the two options to those already in Protection. A false value removes
  // nothing, but the boolean must still be read so that the reader moves on to the next property.
  if (reader->ReadBoolean()) Protection.Include(rpprStyleProtect).Include(rpprDoNotAutoSwitch);
}

// The four sides share rpIndentRange with the indents and spacings of TCustomRPParaInfo, so a
// change to that range affects both tables.
TK_PROPERTIES(TRPRect, RP_CLAMPED_PROPERTY(Left, rpIndentRange, TK_DEFAULT(0)),
              RP_CLAMPED_PROPERTY(Right, rpIndentRange, TK_DEFAULT(0)),
              RP_CLAMPED_PROPERTY(Top, rpIndentRange, TK_DEFAULT(0)),
              RP_CLAMPED_PROPERTY(Bottom, rpIndentRange, TK_DEFAULT(0)))

TK_PROPERTIES(TRPBooleanRect, TK_PROPERTY(Left, Left, Left, TK_DEFAULT(true)),
              TK_PROPERTY(Right, Right, Right, TK_DEFAULT(true)),
              TK_PROPERTY(Top, Top, Top, TK_DEFAULT(true)),
              TK_PROPERTY(Bottom, Bottom, Bottom, TK_DEFAULT(true)))

TK_PROPERTIES(TRPBorder, TK_PROPERTY(Color, Color, Color, TK_DEFAULT(clWindowText), TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(Style, Style, Style, TK_DEFAULT(rpbNone)),
              RP_CLAMPED_PROPERTY(Width, rpBorderWidthRange, TK_DEFAULT(1)),
              RP_CLAMPED_PROPERTY(InternalWidth, rpBorderWidthRange, TK_DEFAULT(1)),
              TK_PROPERTY(VisibleBorders, GetVisibleBorders, SetVisibleBorders),
              TK_PROPERTY(BorderOffsets, GetBorderOffsets, SetBorderOffsets))

TK_PROPERTIES(TRPBackgroundRect, TK_PROPERTY(BorderOffsets, GetBorderOffsets, SetBorderOffsets),
              TK_PROPERTY(Color, Color, Color, TK_DEFAULT(clNone), TK_TYPE(&ColorTypeInfo)))

TK_PROPERTIES(TRPTabInfo, TK_PROPERTY(Align, Align, Align, TK_DEFAULT(rptaLeft)),
              TK_PROPERTY(Position, Position, SetStreamedPosition), TK_PROPERTY(Leader, Leader, Leader))

TK_PROPERTIES(TCustomRPParaInfo, RP_CLAMPED_PROPERTY(FirstIndent, rpIndentRange, TK_DEFAULT(0)),
              RP_CLAMPED_PROPERTY(LeftIndent, rpIndentRange, TK_DEFAULT(0)),
              RP_CLAMPED_PROPERTY(RightIndent, rpIndentRange, TK_DEFAULT(0)),
              RP_CLAMPED_PROPERTY(SpaceBefore, rpIndentRange, TK_DEFAULT(0)),
              RP_CLAMPED_PROPERTY(SpaceAfter, rpIndentRange, TK_DEFAULT(0)),
              RP_CLAMPED_PROPERTY(LineSpacing, rpLineSpacingRange, TK_DEFAULT(100)),
              TK_PROPERTY(LineSpacingType, LineSpacingType, LineSpacingType, TK_DEFAULT(rplsPercent)),
              TK_PROPERTY(Alignment, Alignment, Alignment, TK_DEFAULT(rpaLeft)),
              TK_PROPERTY(Border, GetBorder, SetBorder),
              TK_PROPERTY(Background, GetBackground, SetBackground),
              TK_PROPERTY(Options, Options, Options, TK_DEFAULT(TRPParaOptions{})),
              TK_PROPERTY(BiDiMode, BiDiMode, BiDiMode, TK_DEFAULT(rpbdUnspecified)),
              TK_PROPERTY(Tabs, GetTabs, SetTabs))

TK_PROPERTIES(TParaInfo, TK_PROPERTY(NextParaNo, NextParaNo, NextParaNo, TK_DEFAULT(-1)),
              TK_PROPERTY(DefStyleNo, DefStyleNo, DefStyleNo, TK_DEFAULT(-1)),
              TK_PROPERTY(ModifiedProperties1, GetModifiedProperties1, SetModifiedProperties1, TK_DEFAULT(0)),
              TK_PROPERTY(ModifiedProperties2, GetModifiedProperties2, SetModifiedProperties2, TK_DEFAULT(0)))

void TRPTabInfo::SetStreamedPosition(Longint value) { SetPosition(rpTabPositionRange(value)); }

// Replaces properties 0 to 26 and leaves 27 to 35 as they were. For example, the value 5 has bits
// 0 and 2 set, so exactly properties 0 and 2 of this half end up marked.
void TParaInfo::SetModifiedProperties1(Longint value) {
  // The mask is 64 bits wide before it is inverted. Inverting an unsigned 32-bit mask would leave
  // zeros above bit 31 and so lose properties 32 to 35.
  const std::uint64_t high = ModifiedProperties.Bits() & ~std::uint64_t{0x7FFFFFF};
  // Masking drops bits 27 to 31 of the value, which would otherwise spill into the other half. A
  // streamed -1 thus marks the 27 low properties and nothing more.
  ModifiedProperties = TRPParaInfoProperties::FromBits(high | (static_cast<Cardinal>(value) & 0x7FFFFFF));
}

// Replaces properties 27 to 35 and keeps the low half. Bit 0 of the value stands for property 27,
// so the value 3 marks properties 27 and 28.
void TParaInfo::SetModifiedProperties2(Longint value) {
  const std::uint64_t low = ModifiedProperties.Bits() & 0x7FFFFFF;
  // The nine bits are widened to 64 before the shift, because bit 8 lands on bit 35, outside a
  // 32-bit integer.
  ModifiedProperties =
      TRPParaInfoProperties::FromBits(low | (std::uint64_t{static_cast<Cardinal>(value) & 0x1FF} << 27));
}

}  // namespace tk
