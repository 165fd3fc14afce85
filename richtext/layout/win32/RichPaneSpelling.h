// What the viewer control answers its live-spelling thread: its document, its style sheet and its
// OnSpellingCheck handler.
#pragma once

#include "richtext/layout/LiveSpelling.h"
#include "richtext/layout/win32/RichPane.h"

namespace tk {

class TCustomRichPane::TSpellingLink : public IRPSpellingHost {
 public:
  explicit TSpellingLink(TCustomRichPane& pane) : FPane(pane) {}
  TCustomRPFormattedData* GetSpellingData() override;
  TRPStyle* GetSpellingStyle() override { return FPane.FStyle; }
  void DoSpellingCheck(const AnsiString& word, Longint styleNo, bool& misspelled) override;

 private:
  TCustomRichPane& FPane;
};

}  // namespace tk
