// Live spelling over an editing document for tests: the editor's side of it as the editor control wires it,
// a checker that calls every word with a "q" misspelt (each call taking CheckTime), and a fixture that serves
// the worker's synchronised calls until its walk rests.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "richtext/editing/tests/TestEditData.h"
#include "richtext/layout/LiveSpelling.h"
#include "toolkit/classes/Thread.h"

namespace tk::test {

// The editor's side of live spelling, as the editor control wires it.
class TSpellingHost : public TFakeEditorHost, public IRPSpellingHost {
 public:
  TRPLiveSpelling* Live = nullptr;  // borrowed
  TRPStyle* SpellStyle = nullptr;
  bool Typing = false;
  std::chrono::microseconds CheckTime{0};

  bool CanChange() override {
    if (Live) Live->BeforeChange(Typing, Doc, Doc->GetCaretItemNo());
    return true;
  }
  void NotifyChanged(bool clearRedo) override {
    TFakeEditorHost::NotifyChanged(clearRedo);
    if (Live && Doc->UndoList->GroupModeCount == 0) Live->Continue();
  }
  void LiveSpellingRecheckFrom(TCustomRPData* d, int itemNo, Longint offs) override {
    if (Live) Live->RecheckFrom(d, itemNo, offs);
  }
  void LiveSpellingTextInserted(TCustomRPData* d, int itemNo, WideChar ch, Longint offs) override {
    if (Live) Live->TextInserted(d, itemNo, ch, offs);
  }
  void LiveSpellingTextDeleted(TCustomRPData* d, int itemNo, Longint count, Longint first) override {
    if (Live) Live->TextDeleted(d, itemNo, count, first);
  }
  void LiveSpellingCheckModified(TCustomRPData* d, int itemNo) override {
    if (Live) Live->CheckModified(d, itemNo);
  }
  void LiveSpellingForgetData(TCustomRPData* d) override {
    if (Live) Live->ForgetData(d);
  }

  TCustomRPFormattedData* GetSpellingData() override { return Doc; }
  TRPStyle* GetSpellingStyle() override { return SpellStyle; }
  void DoSpellingCheck(const AnsiString& word, Longint, bool& misspelled) override {
    if (CheckTime.count()) std::this_thread::sleep_for(CheckTime);
    std::lock_guard<std::mutex> lock(FLock);
    Asked.push_back(word);
    misspelled = word.find('q') != AnsiString::npos;
  }
  std::vector<std::string> TakeAsked() {
    std::lock_guard<std::mutex> lock(FLock);
    std::vector<std::string> r(Asked.begin(), Asked.end());
    Asked.clear();
    return r;
  }
  size_t AskedCount() {
    std::lock_guard<std::mutex> lock(FLock);
    return Asked.size();
  }

 private:
  std::mutex FLock;
  std::vector<AnsiString> Asked;
};

// Text styles 0 plain, 1 a link, 2 symbol text. The live spelling is declared last: it goes first, while
// the document it walks still exists.
struct SpellFixture {
  TOwned<TRPStyle> Style{Create<TRPStyle>(nullptr)};
  TSpellingHost Host;
  TOwned<TFixedEditData> Doc;
  std::unique_ptr<TRPLiveSpelling> Live;

  SpellFixture() {
    while (Style->TextStyles()->Count() < 3) Style->TextStyles()->Add();
    Style->TextStyles()->GetItem(1)->Jump = true;
    Style->TextStyles()->GetItem(2)->Charset = 2;
    Host.Style = Host.SpellStyle = Style.get();
    Doc.reset(Create<TFixedEditData>(&Host));
    Host.Doc = Doc.get();
    Live = std::make_unique<TRPLiveSpelling>(&Host);
    Host.Live = Live.get();
  }
  ~SpellFixture() {
    Live.reset();
    Host.Live = nullptr;  // the document's cells, freed after, tell nobody
  }
  void Add(const char* text, Longint styleNo = 0, Longint paraNo = 0) { Doc->AddText(text, styleNo, paraNo); }
  void Format() {
    Doc->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
                /*append=*/false, /*layoutOption2=*/false, /*layoutOption1=*/false);
  }
  // Serves the worker's calls until it rests at the document's end.
  bool WaitWalk() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      CheckSynchronize(1);
      TRPWordEnumThread* t = Live->Thread();
      if (t && t->Suspended() && t->State() == TRPWordEnumThread::wsRunning) return true;
    }
    return false;
  }
  void ServeFor(std::chrono::milliseconds time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < deadline) CheckSynchronize(1);
  }
};

}  // namespace tk::test
