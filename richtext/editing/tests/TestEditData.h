// An editing document for tests: a fake editor around it, measuring with the fixed-width fonts, a style
// sheet with ANSI and Unicode text styles and a protected paragraph style, and the document dump that
// undo and redo are compared by.
#pragma once

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/EditorHost.h"
#include "richtext/layout/tests/FakeViewerHost.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/rtl/Owned.h"

namespace tk::test {

// What the editor control does with what the document tells it.
class TFakeEditorHost : public TFakeHostOf<IRPEditorHost> {
 public:
  TRPEditRPData* Doc = nullptr;  // borrowed
  bool Modified = false;
  int Changes = 0;
  std::vector<std::pair<int, Longint>> Rechecks;

  void SetModified(bool value) override { Modified = value; }
  void NotifyChanged(bool clearRedo) override {
    ++Changes;
    if (clearRedo) Doc->RedoList->Clear();
  }
  void SetCurTextStyleNo(Longint value) override { Doc->CurTextStyleNo = value; }
  void SetCurParaStyleNo(Longint value) override { Doc->CurParaStyleNo = value; }
  void ClearUndo() override {
    Doc->UndoList->Clear();
    Doc->RedoList->Clear();
  }
  void LiveSpellingRecheckFrom(TCustomRPData*, int itemNo, Longint offs) override {
    Rechecks.emplace_back(itemNo, offs);
  }
  // EditorOptions' rpoClearTagOnStyleApp.
  bool ClearTags = false;
  bool ClearsTagOnStyleApp() override { return ClearTags; }

  // Item resizing: the editor's read-only state and its rpoNoImageResize option.
  bool ReadOnly = false;
  bool NoResize = false;
  bool IsReadOnly() override { return ReadOnly; }
  bool NoImageResize() override { return NoResize; }
};

class TFixedEditData : public TRPEditRPData {
 public:
  using TRPEditRPData::SetCaretPosition;

  int PartialItemNo = -1;  // an item selected inside, as the selection code reports it
  int GetPartialSelectedItemNo() override { return PartialItemNo; }
  using TRPEditRPData::TRPEditRPData;
  TRPFontInfoCache* MakeFontInfoCache(TCustomRPFormattedData* owner, TCanvas*) override {
    return Create<TRPFixedFontInfoCache>(owner, GetRPStyle(), nullptr);
  }
};

// Text styles: 0 and 1 ANSI, 2 Unicode. Paragraph styles: 0, 1, and 2 protected against style changes.
// The view is 200 pixels wide with 5-pixel margins: 19 characters of 10 pixels to a line.
struct TEditFixture {
  TOwned<TRPStyle> Style{Create<TRPStyle>(nullptr)};
  TFakeEditorHost Host;
  TOwned<TFixedEditData> Doc;

  TEditFixture() {
    while (Style->TextStyles()->Count() < 3) Style->TextStyles()->Add();
    Style->TextStyles()->GetItem(2)->Unicode = true;
    while (Style->ParaStyles()->Count() < 3) Style->ParaStyles()->Add();
    Style->ParaStyles()->GetItem(2)->Options = {rppaoStyleProtect};
    Host.Style = Style.get();
    Doc.reset(Create<TFixedEditData>(&Host));
    Host.Doc = Doc.get();
  }
  void Format() {
    Doc->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
                /*append=*/false, /*layoutOption2=*/false, /*layoutOption1=*/false);
  }
};

// Everything undo must put back: every item (class, style, associated style, paragraph style, option
// byte, text, tag, hint, extra integer properties, checkpoint), the checkpoint chain in order with the items
// it names, the checkpoint count and the pending checkpoint.
inline std::string Dump(TCustomRPData& d) {
  std::ostringstream os;
  auto tag = [&](const TRPTag& t) {
    if (IsStringTag(t)) return "'" + std::string(TagText(t)) + "'";
    return std::to_string(TagInt(t));
  };
  for (int i = 0; i < d.GetItemCount(); ++i) {
    const TCustomRPItemInfo* item = d.GetItem(i);
    os << i << ": " << item->ClassName() << " style " << item->StyleNo << " assoc "
       << item->GetAssociatedTextStyleNo() << " para " << item->ParaNo << " options "
       << int{item->ItemOptions} << " tag " << tag(item->Tag);
    if (!item->Hint.empty()) os << " hint " << item->Hint;
    for (int id = 1; id <= 14; ++id)
      if (Longint v = 0; item->GetIntProperty(id, v)) os << " property " << id << "=" << v;
    os << " text ";
    for (unsigned char c : d.GetItemText(i)) {
      if (c >= 0x20 && c < 0x7F)
        os << c;
      else
        os << "\\x" << std::hex << std::setw(2) << std::setfill('0') << int{c} << std::dec;
    }
    if (const TRPCPInfo* cp = item->Checkpoint)
      os << " cp " << cp->Name << (cp->Persistent ? " persistent" : "") << " tag " << tag(cp->Tag)
         << (cp->ItemInfo == item ? "" : " (detached)");
    os << "\n";
  }
  os << "chain:";
  for (const TRPCPInfo* cp = d.FirstCP; cp; cp = cp->Next)
    os << " " << cp->Name << "@" << d.FindItemNo(cp->ItemInfo);
  os << "\nlast: " << (d.LastCP ? d.LastCP->Name : AnsiString("-")) << ", count " << d.CPCount << ", pending "
     << (d.NotAddedCP ? d.NotAddedCP->Name : AnsiString("-")) << "\n";
  return os.str();
}

// Where the caret stands: "item,offset".
inline std::string Caret(TRPEditRPData& d) {
  return std::to_string(d.GetCaretItemNo()) + "," + std::to_string(d.GetCaretOffs());
}

}  // namespace tk::test
