// The title-bar component: its items, its images and the form it asks to repaint.
#include "skins/forms/win32/TitleBar.h"

#include "skins/core/win32/SkinCommands.h"
#include "skins/forms/win32/TitleBarPixels.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ResourceModule.h"

namespace tk {

const char* const STitleBarFormsOnly = "TsTitleBar component may be used with forms only!";

TK_IMPLEMENT_CLASS(TskTitleItems, TCollection)

TskTitleItems::TskTitleItems(TsTitleBar* owner) : TCollection(&TskTitleBarItem::ClassInfo), Owner(owner) {}

TPersistent* TskTitleItems::GetOwner() { return Owner; }

TK_IMPLEMENT_CLASS(TsTitleBar, TComponent)
TK_PROPERTIES(TsTitleBar, TK_PROPERTY(Images, FImages, SetImages), TK_READONLY_PROPERTY(Items, Items),
              TK_PROPERTY(ItemsMargin, FItemsMargin, SetItemsMargin, TK_DEFAULT(3)),
              TK_PROPERTY(ItemsSpacing, FItemsSpacing, SetItemsSpacing, TK_DEFAULT(0)),
              TK_PROPERTY(ShowCaption, FShowCaption, SetShowCaption))

namespace {

TCustomForm* TitleBarOwnerForm(TComponent* owner) {
  auto* form = dynamic_cast<TCustomForm*>(owner);
  if (!form) throw EAbort(STitleBarFormsOnly);
  return form;
}

// The plate behind menu buttons, premultiplied for layered drawing; its fuchsia corners stay keyed.
TOwned<TBitmap> LoadMenuGlyph() {
  auto glyph = Own(Create<TBitmap>());
  glyph->LoadFromResourceName(HInstance(), "MENUBTN");
  glyph->SetPixelFormat(pf32bit);
  PremultiplyOpaque(glyph.get());
  return glyph;
}

}  // namespace

TsTitleBar::TsTitleBar(TComponent* owner)
    : TComponent(owner),
      HostForm(TitleBarOwnerForm(owner)),
      MenuGlyph(LoadMenuGlyph()),
      ImagesLink(Own(Create<TChangeLink>())),
      FItems(Own(Create<TskTitleItems>(this))) {
  ImagesLink->OnChange = TNotifyEvent(this, &TsTitleBar::ImagesChanged);
}

TsTitleBar::~TsTitleBar() {
  // Items go first: their animations and hints still ask for the bar.
  FItems.reset();
  if (FImages) FImages->UnRegisterChanges(ImagesLink.get());
}

void TsTitleBar::AfterConstruction() {
  TComponent::AfterConstruction();
  // The form's components were told of the bar as it was being made, before it could be known for one:
  // they are told again now that it is whole, so that the form's provider takes it.
  Owner()->Notification(this, opInsert);
}

void TsTitleBar::Loaded() {
  TComponent::Loaded();
  MeasureItems();
}

void TsTitleBar::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FImages) FImages = nullptr;
  for (int i = 0; FItems && i < FItems->Count(); ++i)
    if (FItems->Items(i)->DropdownMenu() == component) FItems->Items(i)->SetDropdownMenu(nullptr);
}

void TsTitleBar::SetImages(TCustomImageList* value) {
  if (FImages == value) return;
  if (FImages) FImages->UnRegisterChanges(ImagesLink.get());
  FImages = value;
  if (FImages) {
    FImages->RegisterChanges(ImagesLink.get());
    FImages->FreeNotification(this);
  }
  ArrangeItems();
  RepaintTitle();
}

void TsTitleBar::SetShowCaption(bool value) {
  if (FShowCaption == value) return;
  FShowCaption = value;
  RepaintTitle();
}

bool TsTitleBar::FormLoading() const { return !HostForm || HostForm->ComponentState().Contains(csLoading); }

void TsTitleBar::RepaintTitle() {
  if (FormLoading() || !HostForm->HandleAllocated()) return;
  SendMessageW(HostForm->Handle(), SkinCommandMessage, SkinCommandParam(CmdTitleBarChanged), 1);
}

void TsTitleBar::MeasureItems() {
  for (int i = 0; i < FItems->Count(); ++i)
    if (FItems->Items(i)->AutoSize()) FItems->Items(i)->CalcSize(false);
}

void TsTitleBar::ImagesChanged(TObject*) {
  MeasureItems();
  RepaintTitle();
}

TskTitleBarItem* TsTitleBar::ItemAt(int index) const {
  return index >= 0 && index < FItems->Count() ? FItems->Items(index) : nullptr;
}

void TsTitleBar::PaintItems(TBitmap* bmp) {
  // A pressed tab overlaps its neighbours: it comes last.
  for (const bool pressedTabs : {false, true})
    for (int i = 0; i < FItems->Count(); ++i) {
      TskTitleBarItem* item = FItems->Items(i);
      const bool pressedTab = item->Style() == bsTab && item->Down();
      if (item->Visible() && pressedTab == pressedTabs && item->PaintProc)
        item->PaintProc(item, item->Bounds, 1, bmp);
    }
}

}  // namespace tk
