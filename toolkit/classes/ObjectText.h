// The text form of component definitions, converted to the binary component stream and back:
//
//   object frmMain: TfrmMain
//     Caption = 'Zelmo'#13#10'Translator'
//     Font.Name = 'Tahoma'
//     Options = [opA, opB]
//     Items.Strings = (
//       'one'
//       'two')
//     Data = {
//       0A0B0C}
//     Columns = <
//       item
//         Width = 64
//       end>
//     OnClick = FormClick
//     object btnTrans: TButton
//       PopupMenu = pmHelp
//     end
//   end
//
// Records start with "object", "inherited" or "inline" and an optional " [position]"; integers may be
// "$" hexadecimal; floats take a suffix s (single), c (currency) or d (date); strings join with "+".
#pragma once

namespace tk {

class TStream;

// Converts the text at the input's position to a whole component stream (signature included): the same
// bytes TWriter writes for the same definition. Errors raise EParserError "<message> on line <n>".
void ObjectTextToBinary(TStream* input, TStream* output);
// Converts a whole component stream to its text form (CR LF line ends, two blanks per level). Strings
// show characters beyond ASCII as #codes, so the text is ASCII and converts back to the same bytes.
void ObjectBinaryToText(TStream* input, TStream* output);

}  // namespace tk
