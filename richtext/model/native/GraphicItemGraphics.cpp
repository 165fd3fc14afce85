// Pictures in the portable build: there are no graphic classes, so no picture is ever made or drawn.
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/RPFGraphics.h"

namespace tk {

// Answers each picture request with a fixed result: sizes are 0, tests and loads are false,
// creators return null, and painting does nothing. No argument is read, so a null graphic is
// accepted throughout. The deleter is empty because the creators here never produce an object; if
// one is changed to do so, the deleter must change with it.
void TRPGraphicDeleter::operator()(TGraphic*) const {}
Longint GraphicWidth(const TGraphic*) { return 0; }
Longint GraphicHeight(const TGraphic*) { return 0; }
bool GraphicIsIcon(const TGraphic*) { return false; }
bool GraphicIsMetafile(const TGraphic*) { return false; }
bool GraphicIsBitmap(const TGraphic*) { return false; }
AnsiString GraphicClassName(const TGraphic*) { return {}; }
TGraphic* CreateGraphicByClassName(std::string_view) { return nullptr; }
TGraphic* CopyGraphic(TGraphic*) { return nullptr; }
AnsiString SaveGraphicToBytes(TGraphic*) { return {}; }
bool LoadGraphicFromString(std::string_view, TGraphic*) { return false; }
TGraphic* CopyInvalidPicture(TRPStyle*) { return nullptr; }
bool SetGraphicIntProperty(TGraphic*, int, Longint) { return false; }
// The output reference is left unwritten, so a caller must check the result before using the
// value.
bool GetGraphicIntProperty(const TGraphic*, int, Longint&) { return false; }

void TRPGraphicItemInfo::Paint(Longint, Longint, TCanvas*, TRPItemDrawStates, TRPStyle*, TRPDrawLineInfo*) {}
void TRPGraphicItemInfo::DrawImage(TCanvas*, Longint, Longint) {}
bool TRPGraphicItemInfo::PrintToBitmap(TBitmap*, bool, TObject*, TRPDrawLineInfo*, int, TRPColorMode) {
  return false;
}

void TRPGraphicItemInfo::Print(TCanvas*, Longint, Longint, Longint, bool, bool, const TRPScreenAndDevice&,
                               TObject*, TRPDrawLineInfo*, int, TRPColorMode, TCustomRPData*) {}

}  // namespace tk
