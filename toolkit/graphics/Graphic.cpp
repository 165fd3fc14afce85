// TGraphic: files, change and progress notification, and comparison.
#include "toolkit/graphics/Graphic.h"

#include <cstring>

#include "toolkit/classes/Filer.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileStream.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {

// Gives image classes their shared behaviour on top of the virtual stream methods. File loading
// and saving open a stream and hand it to the subclass, while comparison and document storage go
// through WriteData and ReadData. Marking an image modified or switching its transparency ends in
// Changed, which sets the modified flag before calling OnChange.
TK_IMPLEMENT_CLASS(TGraphic, TPersistent)

const char* const SOutOfResources = "Out of system resources";
const char* const SUnknownClipboardFormat = "Unsupported clipboard format";

namespace {
template <class Name>
void SaveGraphic(TGraphic* graphic, const Name& fileName) {
  TFileStream stream(fileName, fmCreate);
  graphic->SaveToStream(&stream);
}

template <class Name>
void LoadGraphic(TGraphic* graphic, const Name& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  graphic->LoadFromStream(&stream);
}
}  // namespace

bool TGraphic::Equals(TGraphic* graphic) {
  if (!graphic || graphic->ClassType() != ClassType()) return false;
  if (graphic == this) return true;
  // Two empty images are equal and an empty one never equals a full one, so WriteData runs below
  // only when both hold an image.
  if (Empty() || graphic->Empty()) return Empty() && graphic->Empty();
  TMemoryStream mine, theirs;
  WriteData(&mine);
  graphic->WriteData(&theirs);
  return mine.Size() == theirs.Size() &&
         std::memcmp(mine.Memory(), theirs.Memory(), static_cast<size_t>(mine.Size())) == 0;
}

void TGraphic::DefineProperties(TFiler* filer) {
  TPersistent* ancestor = filer->Ancestor();
  // Against an ancestor graphic that holds an image, an empty one still counts as data, so
  // WriteData and ReadData must cope with an empty image.
  const bool hasData = Is<TGraphic>(ancestor) ? !Equals(static_cast<TGraphic*>(ancestor)) : !Empty();
  filer->DefineBinaryProperty("Data", TStreamProc(this, &TGraphic::ReadData),
                              TStreamProc(this, &TGraphic::WriteData), hasData);
}

// Setting true goes through Changed and so fires OnChange even when the flag is already set;
// clearing it is silent.
void TGraphic::SetModified(bool value) {
  if (value)
    Changed(this);
  else
    modified_ = false;
}

void TGraphic::DoSetTransparent(bool value) {
  if (value == transparent_) return;
  transparent_ = value;
  Changed(this);
}

void TGraphic::LoadFromFile(const AnsiString& fileName) { LoadGraphic(this, fileName); }
void TGraphic::LoadFromFile(const WideString& fileName) { LoadGraphic(this, fileName); }
void TGraphic::SaveToFile(const AnsiString& fileName) { SaveGraphic(this, fileName); }
void TGraphic::SaveToFile(const WideString& fileName) { SaveGraphic(this, fileName); }

void TGraphic::Changed(TObject*) {
  modified_ = true;
  if (OnChange) OnChange(this);
}

void TGraphic::Progress(TObject* sender, TProgressStage stage, Byte percentDone, bool redrawNow,
                        const TRect& r, const AnsiString& msg) {
  if (OnProgress) OnProgress(sender, stage, percentDone, redrawNow, r, msg);
}

}  // namespace tk
