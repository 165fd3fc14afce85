// The skin editor's preview: the block it sends with WM_COPYDATA to the window it previews (a skin's name,
// its skin directory and the text of its "Options.dat") becomes the manager's skin, loaded from that text
// with the images of the folder.
//   case WM_COPYDATA: HandleEditorCopyData(message, manager); break;
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/controls/Messages.h"

namespace tk {

class TsSkinManager;

// The block the editor sends: its signature, then three zero-ended ANSI texts in fields of fixed size.
inline constexpr Cardinal kEditorDataSignature = 0xA400;
#pragma pack(push, 1)
struct EditorCopyDataRecord {
  Cardinal Signature;
  char SkinName[128];
  char SkinDirectory[513];
  char Options[30001];  // the text of its "Options.dat"
};
#pragma pack(pop)
static_assert(sizeof(EditorCopyDataRecord) == 4 + 128 + 513 + 30001);
// The WM_COPYDATA wParam the editor sends the block with.
inline constexpr WPARAM kEditorDataKind = 7;

// Takes the editor's block in `message` (a WM_COPYDATA) into `manager`: from then on a skin folder wins
// over a packed file of its name, and the skin is loaded from the block's text and applied once. Answers
// 1 in the message's Result; anything else, or a block shorter than the editor's, leaves it 0.
void HandleEditorCopyData(TMessage& message, TsSkinManager* manager);

}  // namespace tk
