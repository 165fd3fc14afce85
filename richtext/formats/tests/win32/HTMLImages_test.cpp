// Picture files of HTML pages under Windows: pictures of the classes listed in HTMLGraphicFormats keep
// their own format (GIF, PNG) while others become JPEG; image-list images are written once per image and
// background and reused; the application can store the files itself.
#include "richtext/model/HTMLImages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "codecs/gif/win32/GIFImage.h"
#include "codecs/png/win32/PNGObject.h"
#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/tests/RPFTestData.h"
#include "richtext/formats/tests/win32/TestPictures.h"
#include "richtext/model/BulletItemInfo.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Rect.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk::test {
namespace {

// Makes a folder under the temp path and returns it with a trailing backslash, so callers can
// append file names directly. The process id in the name keeps test processes running side by side
// apart. The caller removes the folder.
AnsiString TempFolder(const char* name) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const AnsiString folder = AnsiString(temp) + name + "-" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

// Returns at most the first n bytes. A missing or shorter file gives a shorter string, since
// gcount tells what was really read, so a comparison with a signature simply fails. Binary mode
// keeps Windows from translating line ends.
std::string FileStart(const AnsiString& name, size_t n) {
  std::ifstream in(name.c_str(), std::ios::binary);
  std::string s(n, '\0');
  in.read(s.data(), static_cast<std::streamsize>(n));
  return s.substr(0, static_cast<size_t>(in.gcount()));
}

// Takes over the bitmap, which is freed on return, and hands back a new graphic of class T that
// the caller must place or free.
template <class T>
TGraphic* Converted(TBitmap* bitmap) {
  TOwned<TBitmap> owned(bitmap);
  auto* g = Create<T>();
  g->Assign(owned.get());
  return g;
}

void AddPicture(TCustomRPData* doc, TGraphic* graphic) {
  auto* item = TRPGraphicItemInfo::CreateWithImage(doc, graphic, 0);
  // With -1 the picture goes on in the paragraph of the item before it.
  item->ParaNo = -1;
  doc->AddItem("", item);
}

void AddBullet(TCustomRPData* doc, TCustomImageList* list, Longint index) {
  auto* item = Create<TRPBulletItemInfo>(doc);
  item->ImageList = list;
  item->ImageIndex = index;
  item->ParaNo = -1;
  doc->AddItem("", item);
}

TEST(HTMLImages, OwnFormatsJpegAndBulletsWrittenOnce) {
  const AnsiString folder = TempFolder("zelmo-html-images");
  HTMLGraphicFormats = {&TGIFImage::ClassInfo, &TPNGObject::ClassInfo};
  // The list of formats is global, so it is emptied on every way out, including the early return
  // of a failed ASSERT, to keep it from changing other tests.
  ScopeGuard formats([] { HTMLGraphicFormats.clear(); });
  // Declared before the document so that it is destroyed after it: the bullets hold plain pointers
  // to this list.
  TOwned<TCustomImageList> list(Create<TCustomImageList>(4, 4));
  {
    TOwned<TBitmap> red(Square(4, 4, clRed)), blue(Square(4, 4, clBlue));
    list->Add(red.get(), nullptr);
    list->Add(blue.get(), nullptr);
  }

  TRPFFixture f;
  f.Doc->AddText("pictures", 0, 0);
  AddPicture(f.Doc.get(), Converted<TGIFImage>(Square(5, 3, clRed)));
  AddPicture(f.Doc.get(), Converted<TPNGObject>(Square(6, 3, clGreen)));
  AddPicture(f.Doc.get(), Square(7, 3, clBlue));
  AddBullet(f.Doc.get(), list.get(), 0);
  AddBullet(f.Doc.get(), list.get(), 0);
  AddBullet(f.Doc.get(), list.get(), 1);
  AddBullet(f.Doc.get(), list.get(), 9);  // beyond the list: no image, no element

  TMemoryStream s;
  ASSERT_TRUE(
      WriteHTMLWithCSS(f.Doc.get(), &s, folder, "T", rphsoImageSizes, clNone, TRect{}, "", "", "", "img"));
  const std::string page = Bytes(s);
  // Numbers follow the order of the items: the GIF is 1, the PNG 2, the plain bitmap 3. The two
  // bullets with image 0 share 4, image 1 gets 5, and index 9 takes no number, so img6 must not
  // appear.
  for (const char* src : {"src=\"img1.gif\"", "src=\"img2.png\"", "src=\"img3.jpg\"", "src=\"img5.jpg\""})
    EXPECT_NE(page.find(src), std::string::npos) << src << "\n" << page;
  EXPECT_EQ(page.find("img6"), std::string::npos) << page;
  // The same image on the same background is one file.
  size_t uses = 0;
  // Counts the references by searching on from one character past each hit; the two bullets with
  // image 0 give 2.
  for (size_t p = page.find("src=\"img4.jpg\""); p != std::string::npos;
       p = page.find("src=\"img4.jpg\"", p + 1))
    ++uses;
  EXPECT_EQ(uses, 2u) << page;
  EXPECT_NE(page.find("<img width=4 height=4 alt=\"\" hspace=1 vspace=1 src=\"img4.jpg\">"),
            std::string::npos)
      << page;

  // The first bytes show that the content matches the extension: a JPEG starts with FF D8, and GIF
  // and PNG files with their own signatures.
  EXPECT_EQ(FileStart(folder + "img1.gif", 4), "GIF8");
  EXPECT_EQ(FileStart(folder + "img2.png", 4), "\x89PNG");
  for (const char* jpeg : {"img3.jpg", "img4.jpg", "img5.jpg"})
    EXPECT_EQ(FileStart(folder + jpeg, 2), "\xFF\xD8") << jpeg;

  // RemoveDirectoryA removes only an empty folder, so the files go first.
  for (const char* name : {"img1.gif", "img2.png", "img3.jpg", "img4.jpg", "img5.jpg"})
    DeleteFileA((folder + name).c_str());
  RemoveDirectoryA(folder.c_str());
}

// The application stores every picture itself (DoSaveImage2): its locations, numbered with the export's
// counter, go into the page and no file is written.
class TStoringDoc : public TRPFTestData {
 public:
  // The counter is raised before use, so the first picture is numbered 1, and being a reference it
  // carries on to the next call. Clearing doDefault for JPEG turns off the built-in saving; for
  // other formats it stays on.
  void DoSaveImage2(TGraphic* graphic, TRPHTMLImageFormat format, const AnsiString&, const AnsiString& prefix,
                    int& counter, AnsiString& location, bool& doDefault) override {
    location = "http://cdn.test/" + prefix + std::to_string(++counter) + (graphic ? ".png" : ".none");
    doDefault = format != TRPHTMLImageFormat::rphifJpeg;
  }
};

TEST(HTMLImages, TheApplicationStoresPictures) {
  const AnsiString folder = TempFolder("zelmo-html-stored");
  // The document only borrows the style, so the style is declared first and destroyed last.
  TOwned<TRPStyle> style(Create<TRPStyle>(nullptr));
  TOwned<TStoringDoc> doc(Create<TStoringDoc>());
  doc->Style = style.get();
  doc->AddText("a", 0, 0);
  AddPicture(doc.get(), Square(3, 3, clRed));
  // The same picture again still gets its own number, p2, because each call raises the counter.
  AddPicture(doc.get(), Square(3, 3, clRed));
  TMemoryStream s;
  ASSERT_TRUE(WriteHTML(doc.get(), &s, folder, "T", 0, clNone, TRect{}, "p"));
  const std::string page = Bytes(s);
  EXPECT_NE(page.find("src=\"http://cdn.test/p1.png\""), std::string::npos) << page;
  EXPECT_NE(page.find("src=\"http://cdn.test/p2.png\""), std::string::npos) << page;
  // p1.jpg is the name built-in saving would give the first picture, so its absence shows that
  // doDefault was respected.
  EXPECT_EQ(GetFileAttributesA((folder + "p1.jpg").c_str()), INVALID_FILE_ATTRIBUTES);
  RemoveDirectoryA(folder.c_str());
}

}  // namespace
}  // namespace tk::test
