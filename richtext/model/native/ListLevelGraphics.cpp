// List levels in the portable build, which has neither pictures nor image lists: a level never holds a
// picture, writes none and reads none (a stored picture's class is unknown here).
#include "richtext/model/ListStyle.h"

namespace tk {

bool TRPListLevel::HasPicture() const { return false; }
TGraphic* TRPListLevel::PictureGraphic() const { return nullptr; }
bool TRPListLevel::PicturesEqual(const TRPListLevel&) const { return true; }
void TRPListLevel::AssignPicture(const TRPListLevel&) {}
void TRPListLevel::SavePictureToINI(TCustomIniFile*, const AnsiString&, const AnsiString&) {}
void TRPListLevel::LoadPictureFromINI(TCustomIniFile*, const AnsiString&, const AnsiString&) {}
Longint TRPListLevel::ImageListTag() const { return 0; }
bool TRPListLevel::RefersToImageList(const TComponent*) const { return false; }
TPersistent* TRPListLevel::GetPictureObject() { return nullptr; }
void TRPListLevel::SetPictureObject(TPersistent*) {}
TComponent* TRPListLevel::GetImageListComponent() const { return nullptr; }
void TRPListLevel::SetImageListComponent(TComponent*) { ImageList = nullptr; }

}  // namespace tk
