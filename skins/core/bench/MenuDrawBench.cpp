// Benchmark, under Wine: a popup menu of 50 items, each with an image and a shortcut, measured and drawn
// whole by the skin (the generated test skin's skinned menus, the popup's background built anew each
// time, as when a popup opens) beside the same menu owner-drawn by the toolkit's own look, both in the
// same run and taking turns. Items are drawn on a bitmap the popup's size, as the system hands each one
// the popup's device context. No goal: the ratio is reported.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "skins/core/bench/BenchSkins.h"
#include "skins/core/win32/PostedMenuItems.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinLoader.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinStartUp.h"
#include "tests/support/WallClockBench.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {
namespace {

constexpr int kItems = 50;
constexpr int kWarmUps = 5;
constexpr int kTurns = 41;

const auto kMenuBenchUnits = SkinUnits();

// A popup of kItems items, each with an image of `images` and a shortcut.
TOwned<TPopupMenu> MakeMenu(TCustomImageList* images) {
  TOwned<TPopupMenu> menu = Own(Create<TPopupMenu>(nullptr));
  menu->SetImages(images);
  menu->SetOwnerDraw(true);
  for (int i = 0; i < kItems; ++i) {
    TMenuItem* item = Create<TMenuItem>(menu.get());
    item->SetCaption("Menu item number " + std::to_string(i + 1));
    item->SetImageIndex(i % images->Count());
    item->SetShortCut(
        ShortCut(Word('A' + i % 26), i % 2 ? TShiftState{ssCtrl} : TShiftState{ssCtrl, ssShift}));
    menu->Items()->Add(item);
  }
  return menu;
}

// Every item measured, then every item drawn one under the other on `bmp`, made the popup's size.
void MeasureAndDraw(TPopupMenu* menu, TBitmap* bmp) {
  std::vector<TSize> sizes;
  int width = 0, height = 0;
  for (int i = 0; i < menu->Items()->Count(); ++i) {
    int w = 0, h = 0;
    menu->Items()->Items(i)->MeasureItem(bmp->Canvas(), w, h);
    sizes.push_back(TSize{w, h});
    width = std::max(width, w);
    height += h;
  }
  bmp->SetSize(width, height);
  int y = 0;
  for (int i = 0; i < menu->Items()->Count(); ++i) {
    const TRect r{0, y, width, y + sizes[size_t(i)].cy};
    menu->Items()->Items(i)->AdvancedDrawItem(
        bmp->Canvas(), r, i == 3 ? TOwnerDrawState{odSelected} : TOwnerDrawState{}, false);
    y = r.Bottom;
  }
  GdiFlush();
}

// The popup's background requests the skinned drawing posts (no popup window here) are let go.
void DropPosts() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, kMenuItemBackgroundMessage, kMenuItemBackgroundMessage, PM_REMOVE))
    TakePostedMenuItem(msg.lParam);
}

int Run() {
  TUnitScope units;
  Application->Initialize();
  RegisterSkinLoader();
  TOwned<TsSkinManager> manager = Own(Create<TsSkinManager>(nullptr));
  manager->SetSkinDirectory(AnsiToWide(benchskins::BenchSkinFolder()));
  manager->SetSkinName(u"TestSkin");
  if (!manager->Active()) {
    std::printf("the generated skin did not load\n");
    return 1;
  }
  TOwned<TImageList> images = Own(Create<TImageList>(nullptr));
  for (TColor colour : {clRed, clGreen, clBlue, clYellow}) {
    TOwned<TBitmap> picture = CreateBmp32(16, 16);
    FillRectSolid(picture->Canvas()->Handle(), TRect{0, 0, 16, 16}, colour);
    images->Add(picture.get(), nullptr);
  }
  TOwned<TPopupMenu> skinned = MakeMenu(images.get()), own = MakeMenu(images.get());
  TsSkinableMenus* menus = manager->SkinableMenus();
  menus->HookMenuItems(skinned.get(), true);
  TOwned<TBitmap> bmp = CreateBmp32(1, 1);
  const auto skinnedRun = [&] {
    menus->ClearMenuBackgrounds();
    MeasureAndDraw(skinned.get(), bmp.get());
    DropPosts();
  };
  const auto ownRun = [&] { MeasureAndDraw(own.get(), bmp.get()); };
  for (int i = 0; i < kWarmUps; ++i) {
    skinnedRun();
    ownRun();
  }
  std::vector<double> seconds[2], ratios;
  for (int turn = 0; turn < kTurns; ++turn) {
    double times[2];
    for (int k = 0; k < 2; ++k) {
      const int i = (turn + k) % 2;
      times[i] = testsupport::BestWallSeconds(
          1, i == 0 ? std::function<void()>(skinnedRun) : std::function<void()>(ownRun));
      seconds[i].push_back(times[i]);
    }
    ratios.push_back(times[0] / times[1]);
  }
  const double skinnedTime = testsupport::Median(seconds[0]), ownTime = testsupport::Median(seconds[1]);
  std::printf(
      "A popup of %d items with images and shortcuts, measured and drawn whole, median of %d turns:\n",
      kItems, kTurns);
  std::printf("  skinned (background built anew) %8.2f ms\n", skinnedTime * 1e3);
  std::printf("  the toolkit's own owner drawing %8.2f ms\n", ownTime * 1e3);
  std::printf("  ratio %.2f; median of the turns' ratios %.2f\n", skinnedTime / ownTime,
              testsupport::Median(ratios));
  menus->ClearMenuBackgrounds();
  return 0;
}

}  // namespace
}  // namespace tk

int main() { return tk::Run(); }
