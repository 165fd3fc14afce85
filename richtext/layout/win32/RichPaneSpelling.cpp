// The viewer control's live spelling: starting and finishing its thread, and the thread's questions.
#include "richtext/layout/win32/RichPaneSpelling.h"

#include "richtext/layout/ControlData.h"

namespace tk {

namespace {

// The control's flag that allows live spelling.
constexpr Word kLiveSpellingFlag = 0x0100;

}  // namespace

// The document as it is now: never made anew for the thread (nil while the control goes).
TCustomRPFormattedData* TCustomRichPane::TSpellingLink::GetSpellingData() { return FPane.FRPData.get(); }

void TCustomRichPane::TSpellingLink::DoSpellingCheck(const AnsiString& word, Longint styleNo,
                                                     bool& misspelled) {
  if (FPane.OnSpellingCheck) FPane.OnSpellingCheck(&FPane, word, styleNo, misspelled);
}

void TCustomRichPane::StartLiveSpelling() {
  if (!(FFlags & kLiveSpellingFlag) || !OnSpellingCheck || !FStyle) return;
  RPData();
  if (!FSpellingLink) FSpellingLink = std::make_unique<TSpellingLink>(*this);
  if (!FLiveSpelling) FLiveSpelling = std::make_unique<TRPLiveSpelling>(FSpellingLink.get());
  FLiveSpelling->Start();
}

void TCustomRichPane::StopLiveSpelling() {
  if (!FLiveSpelling || !FLiveSpelling->Running()) return;
  FLiveSpelling->Stop();
  if (HandleAllocated()) Invalidate();
}

void TCustomRichPane::ClearLiveSpellingResults() {
  if (FRPData) tk::ClearLiveSpellingResults(FRPData.get());
}

void TCustomRichPane::LiveSpellingForgetData(TCustomRPData* cell) {
  if (FLiveSpelling) FLiveSpelling->ForgetData(cell);
}

void TCustomRichPane::ContinueLiveSpelling() {
  if (FLiveSpelling) FLiveSpelling->Continue();
}

}  // namespace tk
