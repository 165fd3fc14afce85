// The list of skins a form's skinned system menu can offer: a sub-menu at the top, one radio item per
// skin the manager finds, in columns of 20; choosing one applies that skin.
#include <string>

#include "skins/core/SkinCaptions.h"
#include "skins/core/SkinDirectory.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SystemMenu.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

constexpr char kSkinSelectItem[] = "SkinSelectItem";
// Skins per column of the list.
constexpr int kSkinsPerColumn = 20;

// A skin's name as a caption: an "&" shows as itself, not as the mark of a hot key.
AnsiString SkinCaption(const WideString& name) {
  AnsiString caption;
  for (char c : WideToAnsi(name)) {
    if (c == '&') caption += '&';
    caption += c;
  }
  return caption;
}

}  // namespace

void TsSystemMenu::RemoveSkinSelectItems() {
  if (Items()->Count() == 0 || Items()->Items(0)->Name() != kSkinSelectItem) return;
  Items()->Delete(0);
  if (Items()->Count() > 0 && Items()->Items(0)->IsLine()) Items()->Delete(0);
  FSkinNames.clear();
}

void TsSystemMenu::AddSkinSelectItems() {
  RemoveSkinSelectItems();
  TsSkinManager* manager = Provider->SkinData()->GetSkinManager();
  if (!manager) return;
  TSkinNameList skins = manager->GetSkinNames(TSkinListKinds::Both);
  if (skins.Names.empty()) return;
  FSkinNames = std::move(skins.Names);

  TMenuItem* list = Create<TMenuItem>(this);
  Items()->Insert(0, list);
  list->SetName(kSkinSelectItem);
  list->SetCaption(WideToAnsi(Caption(kCaptionAvailableSkins)));
  TMenuItem* line = Create<TMenuItem>(this);
  Items()->Insert(1, line);
  line->SetCaption(cLineCaption);

  bool checked = false;
  for (size_t i = 0; i < FSkinNames.size(); ++i) {
    TMenuItem* item = Create<TMenuItem>(this);
    list->Add(item);
    item->SetName(kSkinSelectItem + std::to_string(i));
    item->SetCaption(SkinCaption(FSkinNames[i]));
    item->SetTag(static_cast<Longint>(i));
    item->SetRadioItem(true);
    if (!checked && FSkinNames[i] == manager->SkinName()) item->SetChecked(checked = true);
    if (i > 0 && i % kSkinsPerColumn == 0) item->SetBreak(mbBreak);
    item->OnClick = TNotifyEvent(this, &TsSystemMenu::SkinSelectClick);
  }
}

// The name is taken from the list the items were made from, so that a name the menu's code page cannot
// show still loads; a name marked as the library's own ends with the mark.
void TsSystemMenu::SkinSelectClick(TObject* sender) {
  const auto index = static_cast<size_t>(As<TMenuItem>(sender)->Tag());
  TsSkinManager* manager = Provider->SkinData()->GetSkinManager();
  if (!manager || index >= FSkinNames.size()) return;
  WideString name = FSkinNames[index];
  const WideString internalMark = Caption(kCaptionInternalSkin);
  if (const size_t at = internalMark.empty() ? WideString::npos : name.find(internalMark);
      at != WideString::npos)
    name.resize(at + internalMark.size());
  manager->SetSkinName(name);
}

}  // namespace tk
