// The host build has no pictures: a background keeps its style, and no picture ever arrives.
#include "richtext/tables/TableBackground.h"

namespace tk {

TRPBackground* TRPItemBackground::Get() const { return nullptr; }
TGraphic* TRPItemBackground::GetImage() const { return nullptr; }
bool TRPItemBackground::HasPicture() const { return false; }

bool TRPItemBackground::SetStyle(TRPItemBackgroundStyle value) {
  if (value == FStyle) return false;
  FStyle = value;
  return true;
}

bool TRPItemBackground::AssignImage(TGraphic*, bool) { return false; }
void TRPItemBackground::ExchangeImage(TOwned<TObject>&) {}
void TRPItemBackground::WriteImage(TStream*) {}
// No picture class to load into.
bool TRPItemBackground::LoadImage(const AnsiString&, std::string_view) { return false; }

void TRPItemBackground::DropWhenEmpty() {}

}  // namespace tk
