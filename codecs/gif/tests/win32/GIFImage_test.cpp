// The GIF picture class under the real Win32: registration with the picture-format registry and the
// clipboard, still and animated drawing in an image control, and painters that end at once when stopped.
#include "codecs/gif/win32/GIFImage.h"

#include <gtest/gtest.h>

#include <chrono>

#include "codecs/gif/GIFPainter.h"
#include "codecs/gif/tests/GIFTestSupport.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/Image.h"
#include "toolkit/graphics/GraphicRegistry.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/rtl/FileStream.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

// After the system headers the fixtures bring.
#include <tlhelp32.h>

using namespace tk;
using namespace gif_test;

namespace {

// Frames of w x h in one colour each, from a global table of red, lime, blue and white, with `delay`;
// with `endless` a loop extension that repeats them forever.
Bytes Solid(std::initializer_list<int> colors, int w, int h, int delay, bool endless = false) {
  TBytes t;
  t << "GIF89a";
  t.Word(w).Word(h) << 0x81 << 0 << 0;
  t << 255 << 0 << 0 << 0 << 255 << 0 << 0 << 0 << 255 << 255 << 255 << 255;
  if (endless) t << 0x21 << 0xFF << 11 << "NETSCAPE2.0" << 3 << 1 << 0 << 0 << 0;
  for (int c : colors) {
    t << 0x21 << 0xF9 << 4 << 0 << (delay & 0xFF) << (delay >> 8) << 0 << 0;
    t.Add(Descriptor(0, 0, w, h).b);
    // One literal code per pixel, with a clear before the table would widen the codes.
    std::vector<std::pair<int, int>> codes{{4, 3}};
    for (int i = 0, n = 0; i < w * h; ++i, ++n) {
      if (n == 2) {
        codes.push_back({4, 3});
        n = 0;
      }
      codes.push_back({c, 3});
    }
    codes.push_back({5, 3});
    Bytes data{2};
    unsigned acc = 0;
    int bits = 0;
    Bytes raw;
    for (auto [code, width] : codes) {
      acc |= static_cast<unsigned>(code) << bits;
      bits += width;
      while (bits >= 8) {
        raw.push_back(static_cast<unsigned char>(acc));
        acc >>= 8;
        bits -= 8;
      }
    }
    if (bits) raw.push_back(static_cast<unsigned char>(acc));
    for (size_t at = 0; at < raw.size(); at += 255) {
      const size_t len = std::min<size_t>(255, raw.size() - at);
      data.push_back(static_cast<unsigned char>(len));
      data.insert(data.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + len));
    }
    data.push_back(0);
    t.Add(data);
  }
  t << 0x3B;
  return t.b;
}

TOwned<TGIFImage> LoadGif(const Bytes& bytes) {
  auto gif = Own(Create<TGIFImage>());
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  s.SetPosition(0);
  gif->LoadFromStream(&s);
  return gif;
}

int ThreadCount() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL ok = Thread32First(snapshot, &entry); ok; ok = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snapshot);
  return count;
}

class GIFImageTest : public controlstest::TFormTest {
 protected:
  GIFImageTest() : TFormTest({100, 100, 300, 260}) {}
};

TEST(GIFImageRegistration, ExtensionAndClipboardFormat) {
  EXPECT_EQ(FindGraphicClassByExtension(".GIF"), &TGIFImage::ClassInfo);
  EXPECT_EQ(FindGraphicClassByClipboardFormat(TGIFImage::ClipboardFormat()), &TGIFImage::ClassInfo);
  EXPECT_EQ(TGIFImage::ClipboardFormat(), TClipboard::RegisterFormat("GIF Image"));
}

TEST(GIFImageRegistration, PictureLoadsAFileByItsExtension) {
  const Bytes bytes = Solid({0, 2}, 3, 2, 10);
  const std::string path = ::testing::TempDir() + "picture.GIF";
  {
    TFileStream f(path, fmCreate);
    f.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  }
  auto picture = Own(Create<TPicture>());
  picture->LoadFromFile(path);
  auto* gif = dynamic_cast<TGIFImage*>(picture->Graphic());
  ASSERT_NE(gif, nullptr);
  EXPECT_EQ(gif->Frames->Count(), 2);
  EXPECT_EQ(picture->Width(), 3);
  DeleteFileA(path.c_str());
}

TEST(GIFImageRegistration, ClipboardRoundTrip) {
  auto gif = LoadGif(Solid({0, 1, 2}, 4, 3, 10));
  Clipboard()->Assign(gif.get());
  EXPECT_TRUE(Clipboard()->HasFormat(TGIFImage::ClipboardFormat()));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  auto picture = Own(Create<TPicture>());
  picture->Assign(Clipboard());
  auto* back = dynamic_cast<TGIFImage*>(picture->Graphic());
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->Frames->Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(back->Frames->Frame(i)->PixelData, gif->Frames->Frame(i)->PixelData);
  // An empty picture puts nothing there.
  auto empty = Own(Create<TGIFImage>());
  Word format = 0;
  HANDLE data = nullptr;
  HPALETTE palette = nullptr;
  empty->SaveToClipboardFormat(format, data, palette);
  EXPECT_EQ(data, nullptr);
}

TEST(GIFImageRegistration, StillPictureDrawsItsPixels) {
  auto gif = LoadGif(Solid({1}, 6, 4, 0));
  auto bitmap = Own(Create<TBitmap>());
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(12, 8);
  bitmap->Canvas()->StretchDraw({0, 0, 12, 8}, gif.get());
  EXPECT_EQ(bitmap->Canvas()->Pixel(5, 5), 0x00FF00);
  // Converted to a bitmap, the picture keeps its colour.
  auto copy = Own(Create<TBitmap>());
  copy->Assign(gif.get());
  EXPECT_EQ(copy->Width(), 6);
  EXPECT_EQ(copy->Canvas()->Pixel(1, 1), 0x00FF00);
}

TEST_F(GIFImageTest, AnimationInAnImageControlChangesItsPixelsAndStopsWithoutAThreadLeft) {
  auto* image = Add<TImage>({10, 10, 30, 30});
  ShowAndPaint();
  const int threadsBefore = ThreadCount();
  {
    auto gif = LoadGif(Solid({0, 2}, 20, 20, 5, true));
    image->Picture()->Assign(gif.get());
  }
  auto* copy = dynamic_cast<TGIFImage*>(image->Picture()->Graphic());
  ASSERT_NE(copy, nullptr);
  copy->SetAnimate(true);
  image->Invalidate();
  bool sawRed = false, sawBlue = false;
  controlstest::PumpUntil(
      [&] {
        const TColor c = controlstest::ClientPixel(form_->Handle(), 20, 20);
        sawRed = sawRed || c == 0x0000FF;
        sawBlue = sawBlue || c == 0xFF0000;
        return sawRed && sawBlue;
      },
      5000);
  EXPECT_TRUE(sawRed);
  EXPECT_TRUE(sawBlue);
  // The loop extension keeps it playing until the picture goes.
  EXPECT_NE(copy->OwnPainter, nullptr);
  EXPECT_EQ(ThreadCount(), threadsBefore + 1);
  image->Picture()->SetGraphic(nullptr);
  EXPECT_TRUE(controlstest::PumpUntil([&] { return ThreadCount() == threadsBefore; }, 2000));
}

TEST(GIFImagePainter, StopsAtOnceDuringALongDelayOrAnEndlessPause) {
  for (Longint speed : {100, 0}) {
    auto gif = LoadGif(Solid({0, 2}, 4, 4, 834));  // ten seconds after the first frame
    gif->SpeedPercent = speed;
    auto bitmap = Own(Create<TBitmap>());
    bitmap->SetSize(4, 4);
    bitmap->Canvas()->StretchDraw({0, 0, 4, 4}, gif.get());
    ASSERT_NE(gif->OwnPainter, nullptr);
    EXPECT_TRUE(gif->OwnPainter->HasPainted);
    EXPECT_EQ(bitmap->Canvas()->Pixel(1, 1), 0x0000FF);
    const auto start = std::chrono::steady_clock::now();
    if (speed == 100)
      gif->StopAllPainters();
    else
      gif.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << speed;
    if (gif) {
      EXPECT_EQ(gif->OwnPainter, nullptr);
    }
  }
}

// A canvas on a memory device context of its own, which the test deletes to make the target go away.
struct TVanishingTarget {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  TOwned<TCanvas> canvas = Own(Create<TCanvas>());
  int painted = 0;

  TVanishingTarget() { canvas->SetHandle(dc); }
  ~TVanishingTarget() {
    if (dc) DeleteDC(dc);
    DeleteObject(bitmap);
  }
  // After the first frame the device context is deleted, as when a window is destroyed under the painter.
  void FramePainted(TObject*) {
    if (++painted == 1) {
      SelectObject(dc, old);
      DeleteDC(dc);
      dc = nullptr;
    }
  }
};

TEST(GIFImagePainter, StopsWhenTheTargetsDeviceContextGoes) {
  for (Word threaded : {Word(0), poThreaded}) {
    auto gif = LoadGif(Solid({0, 2}, 4, 4, 1));
    TVanishingTarget target;
    gif->OnFramePainted = TNotifyEvent(&target, &TVanishingTarget::FramePainted);
    gif->SetDrawOptions(threaded | poAnimate | poLoop | poLoopForever | poDirect | poCheckCanvas);
    // Without a thread the painter runs inside Draw: it returns only because the painter ended.
    target.canvas->StretchDraw({0, 0, 8, 8}, gif.get());
    EXPECT_TRUE(controlstest::PumpUntil([&] { return gif->OwnPainter == nullptr; }, 2000)) << threaded;
    EXPECT_EQ(target.painted, 1) << threaded;
    target.canvas->SetHandle(nullptr);
  }
}

TEST(GIFImageDrawing, DitheredFramesShowCubeColoursThatAverageToTheirOwn) {
  TBitmap grey;
  grey.SetPixelFormat(pf24bit);
  grey.SetSize(20, 20);
  grey.Canvas()->Brush()->SetColor(0x646464);
  grey.Canvas()->FillRect({0, 0, 20, 20});
  auto gif = Own(Create<TGIFImage>());
  gif->ReductionMethod = rdNone;
  gif->Assign(&grey);
  ASSERT_EQ(gif->Frames->Count(), 1);
  struct Case {
    Word Options;
    bool Dithered;
  };
  for (const Case& c : {Case{poDither, true}, Case{0, false}}) {
    gif->SetDrawOptions(c.Options);
    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetSize(20, 20);
    target.Canvas()->Draw(0, 0, gif.get());
    int sum = 0;
    bool onlyNeighbours = true;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const TColor color = target.Canvas()->Pixel(x, y);
        const int r = color & 0xFF;
        sum += r;
        onlyNeighbours = onlyNeighbours &&
                         (c.Dithered ? (r == 51 || r == 102) && color == r * 0x010101 : color == 0x646464);
      }
    EXPECT_TRUE(onlyNeighbours) << c.Options;
    EXPECT_NEAR(sum / 400.0, 100, 1.5) << c.Options;
    // A dithering picture's palette is the 216-colour cube.
    const UINT entries = GetPaletteEntries(gif->Palette(), 0, 0, nullptr);
    if (c.Dithered)
      EXPECT_EQ(entries, 216u);
    else
      EXPECT_EQ(entries, 1u);
  }
}

}  // namespace
