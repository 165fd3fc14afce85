// A form provider's skinned system menu: its items, built from the form's system menu, and their clicks.
#include "skins/forms/win32/SystemMenu.h"

#include <string>

#include "skins/core/SkinCaptions.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SysSubMenu.h"
#include "toolkit/controls/Form.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

TK_IMPLEMENT_CLASS(TsCustomSysMenu, TPopupMenu)
TK_IMPLEMENT_CLASS(TsSystemMenu, TsCustomSysMenu)

namespace {

// The commands of a window's system menu the skinned menu shows as its standard items; the form's own
// extra commands are the entries outside this range.
constexpr UINT kFirstSystemCommand = 0xF000, kLastSystemCommand = 0xF1FF;
// The longest entry text read from a window's system menu.
constexpr int kMaxEntryText = 255;

// An entry's text split at its TAB: the caption, then the shortcut's text.
struct TEntryText {
  AnsiString Caption, ShortCut;
};

TEntryText ReadEntryText(HMENU menu, UINT item, UINT flags) {
  // Read wide: the system's own texts are converted once, the way every caption is.
  wchar_t buffer[kMaxEntryText + 1] = {};
  const int length = GetMenuStringW(menu, item, buffer, kMaxEntryText + 1, flags);
  const AnsiString text = WideToAnsi(
      std::u16string_view(reinterpret_cast<const char16_t*>(buffer), size_t(length > 0 ? length : 0)));
  const size_t tab = text.find('\t');
  if (tab == AnsiString::npos) return {text, {}};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

// A copy of `source`'s sub-items under `target`, all the way down; each copy is named as its original
// plus "Copy" (an unnamed item stays unnamed, and so does one whose name is taken in `owner`).
void CopyMenuItems(TMenuItem* source, TMenuItem* target, TComponent* owner) {
  for (int i = 0; i < source->Count(); ++i) {
    TMenuItem* from = source->Items(i);
    TMenuItem* copy = Create<TMenuItem>(owner);
    target->Add(copy);
    copy->SetCaption(from->Caption());
    copy->SetShortCut(from->ShortCut());
    copy->SetChecked(from->Checked());
    if (const AnsiString name = from->Name() + "Copy"; !from->Name().empty() && !owner->FindComponent(name))
      copy->SetName(name);
    copy->SetHelpContext(from->HelpContext());
    copy->OnClick = from->OnClick;
    copy->SetEnabled(from->Enabled());
    copy->SetImageIndex(from->ImageIndex());
    CopyMenuItems(from, copy, owner);
  }
}

}  // namespace

TsSystemMenu::TsSystemMenu(TsSkinProvider* provider)
    : TsCustomSysMenu(provider), Provider(provider), OwnerForm(provider->OwnerForm) {
  // The skinned menus know a system menu by its name's start. A second menu made for the provider in
  // the same tick gets a number after the tick.
  const AnsiString name = "skSysMenu" + std::to_string(GetTickCount());
  AnsiString unique = name;
  for (int n = 2; provider->FindComponent(unique); ++n) unique = name + "_" + std::to_string(n);
  SetName(unique);
  BuildItems();
}

HWND TsSystemMenu::FormHandle() const { return OwnerForm->Handle(); }

// ---- building

TMenuItem* TsSystemMenu::NewItem(const AnsiString& name, const AnsiString& caption, Longint command,
                                 void (TsSystemMenu::*click)(TObject*)) {
  TMenuItem* item = Create<TMenuItem>(this);
  Items()->Add(item);
  if (!name.empty()) item->SetName(name);
  item->SetCaption(caption);
  item->SetTag(command);
  if (click) item->OnClick = TNotifyEvent(this, click);
  return item;
}

void TsSystemMenu::AddSeparator(const AnsiString& name) { NewItem(name, cLineCaption, 0, nullptr); }

TMenuItem* TsSystemMenu::AddStandardItem(HMENU sysMenu, const AnsiString& name, Word command, Word captionId,
                                         void (TsSystemMenu::*click)(TObject*)) {
  TEntryText text = ReadEntryText(sysMenu, command, MF_BYCOMMAND);
  if (text.Caption.empty()) text.Caption = WideToAnsi(Caption(captionId));
  TMenuItem* item = NewItem(name, text.Caption, command, click);
  if (!text.ShortCut.empty()) item->SetShortCut(TextToShortCut(text.ShortCut));
  return item;
}

void TsSystemMenu::AddExtraCommands(HMENU sysMenu) {
  const int count = GetMenuItemCount(sysMenu);
  for (int i = 0; i < count; ++i) {
    const UINT command = GetMenuItemID(sysMenu, i);
    // A sub-menu of the system menu has no command to send (its identifier reads as -1).
    if (command == static_cast<UINT>(-1)) continue;
    if (command >= kFirstSystemCommand && command <= kLastSystemCommand) continue;
    const TEntryText text = ReadEntryText(sysMenu, i, MF_BYPOSITION);
    if (text.Caption.empty()) continue;
    TMenuItem* item = NewItem({}, text.Caption, static_cast<Longint>(command), &TsSystemMenu::ExtraClick);
    if (!text.ShortCut.empty()) item->SetShortCut(TextToShortCut(text.ShortCut));
    ++ExtraCount;
  }
  if (ExtraCount > 0) AddSeparator();
}

void TsSystemMenu::AddSubMenu(TskMenuItemPos position) {
  TskSysSubMenu* sub = Provider->SysSubMenu();
  if (!sub || sub->Position() != position || !sub->IsShown()) return;
  if (position == ipBottom) AddSeparator("sk_BtmDiv");
  SubMenuItem = NewItem("sk_SubMenu", WideToAnsi(sub->Caption()), 0, nullptr);
  CopyMenuItems(sub->PopupMenu()->Items(), SubMenuItem, this);
  SetImages(sub->PopupMenu()->Images());
  if (position != ipBottom) AddSeparator("sk_TopDiv");
}

void TsSystemMenu::BuildItems() {
  Items()->Clear();
  ItemRestore = ItemMove = ItemSize = ItemMinimize = ItemMaximize = ItemClose = SubMenuItem = nullptr;
  FSkinNames.clear();
  SetImages(nullptr);
  ExtraCount = 0;
  HMENU sysMenu = GetSystemMenu(FormHandle(), FALSE);
  if (!sysMenu) return;

  AddSubMenu(ipTop);
  ItemRestore = AddStandardItem(sysMenu, "skIR", SC_RESTORE, kCaptionRestore, &TsSystemMenu::RestoreClick);
  ItemMove = AddStandardItem(sysMenu, "skIM", SC_MOVE, kCaptionMove, &TsSystemMenu::MoveClick);
  ItemSize = AddStandardItem(sysMenu, "skIS", SC_SIZE, kCaptionSize, &TsSystemMenu::SizeClick);
  ItemMinimize =
      AddStandardItem(sysMenu, "skIN", SC_MINIMIZE, kCaptionMinimize, &TsSystemMenu::MinimizeClick);
  ItemMaximize =
      AddStandardItem(sysMenu, "skIX", SC_MAXIMIZE, kCaptionMaximize, &TsSystemMenu::MaximizeClick);
  AddSeparator();
  AddExtraCommands(sysMenu);
  AddSubMenu(ipBeforeClose);
  ItemClose = AddStandardItem(sysMenu, "skIC", SC_CLOSE, kCaptionClose, &TsSystemMenu::CloseClick);
  AddSubMenu(ipBottom);
}

// ---- clicks

void TsSystemMenu::SendCommand(Word command) { SendMessageW(FormHandle(), WM_SYSCOMMAND, command, 0); }

void TsSystemMenu::RestoreClick(TObject*) {
  SendCommand(SC_RESTORE);
  UpdateItems(false);
}

void TsSystemMenu::MoveClick(TObject*) { SendCommand(SC_MOVE); }

void TsSystemMenu::SizeClick(TObject*) { SendCommand(SC_SIZE); }

void TsSystemMenu::MinimizeClick(TObject*) {
  {
    Provider->NoShowAnimation = true;
    ScopeGuard animate([this] { Provider->NoShowAnimation = false; });
    SendCommand(SC_MINIMIZE);
  }
  if (Provider->SysMenu) Provider->SysMenu->UpdateItems(false);
}

void TsSystemMenu::MaximizeClick(TObject*) {
  SendCommand(SC_MAXIMIZE);
  UpdateItems(false);
}

void TsSystemMenu::CloseClick(TObject*) { SendCommand(SC_CLOSE); }

// The form's own commands go the way the system's menu sends them: posted, after the menu has closed.
void TsSystemMenu::ExtraClick(TObject* sender) {
  auto* item = As<TMenuItem>(sender);
  PostMessageW(FormHandle(), WM_SYSCOMMAND, static_cast<UINT>(item->Tag()), 0);
}

}  // namespace tk
