// The style sheet's resources in the portable build, which has no screen cursors and no pictures.
#include "richtext/model/RPStyle.h"

namespace tk {

void TRPStyle::RegisterCursors() {}
TPersistent* TRPStyle::GetInvalidPictureObject() { return nullptr; }
void TRPStyle::SetInvalidPictureObject(TPersistent*) {}

}  // namespace tk
