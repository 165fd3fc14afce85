// Pictures of HTML pages: numbered picture files beside the page, the application's say on each file, the
// size attributes of image elements, and image-list images written once per export and colour.
#include "richtext/model/HTMLImages.h"

#include "richtext/model/CustomRPData.h"
#include "richtext/model/SharedRoutines.h"
#include "toolkit/rtl/FileUtils.h"

namespace tk {

// Gives the pictures of an exported page their files and the locations the page refers to them by.
// A request goes first to the Do... hooks, which climb to the root document; if they leave
// doDefault true, the default path picks a free numbered name, writes the file and builds a
// location relative to the page. The counter travels by reference through all these steps, so the
// numbering runs on from one picture to the next. The context that shares the counter and the
// bullet list is kept at the root, where nested documents find the same one.
std::vector<TClass> HTMLGraphicFormats;

namespace {

// The folder part of a prefix ("img\pic" gives "img\", "C:pic" gives "C:\"), empty for none.
AnsiString PrefixFolder(const AnsiString& prefix) {
  const size_t end = prefix.find_last_of("\\/:");
  if (end == AnsiString::npos) return {};
  AnsiString folder = prefix.substr(0, end + 1);
  if (folder.back() == ':') folder += '\\';
  return folder;
}

// Gives the whole text when it holds no separator; "C:\out\img\pic1.jpg" gives "pic1.jpg".
AnsiString FileNamePart(const AnsiString& fileName) {
  const size_t start = fileName.find_last_of("\\/:");
  return start == AnsiString::npos ? fileName : fileName.substr(start + 1);
}

}  // namespace

// The export's own context is used only if it has both a counter and a bullet list. Otherwise it
// is copied, which keeps its prefix and colour, and the missing pointers are aimed at this
// object's members. The context may therefore point into the scope itself, so the scope must stay
// in place for as long as the context is used.
TRPHTMLContextScope::TRPHTMLContextScope(TCustomRPData* rpData) : FContext(rpData->GetHTMLSaveContext()) {
  if (FContext && FContext->ImageCounter && FContext->Bullets) return;
  if (FContext) FAlone = *FContext;
  if (!FAlone.ImageCounter) FAlone.ImageCounter = &FCounter;
  if (!FAlone.Bullets) FAlone.Bullets = &FBullets;
  FContext = &FAlone;
}

AnsiString MakeHTMLImageSizeAttributes(Word options, Longint width, Longint height, bool noHTMLImageSize) {
  // The result starts and ends with a space in every case, so the next attribute can follow
  // directly.
  AnsiString s = (options & rphsoNoImageBorders) ? " border=" + MakeHtmlNumber(0, options) + " " : " ";
  if ((options & rphsoImageSizes) && !noHTMLImageSize)
    s += "width=" + MakeHtmlNumber(width, options) + " height=" + MakeHtmlNumber(height, options) + " ";
  return s;
}

void SaveHTMLBulletImage(TCustomImageList* imageList, Longint imageIndex, TGraphic* graphic,
                         AnsiString& location, TCustomRPData* rpData, const AnsiString& path,
                         const AnsiString& imgSavePrefix, int& imgSaveNo, TColor backColor, Word options,
                         TRPHTMLBulletList& bullets) {
  location.clear();
  // An entry matches on list, index, picture and colour together, because the background is drawn
  // into the file. Lists and pictures are compared by pointer, so equal images held in two objects
  // get two files.
  for (const TRPHTMLBulletInfo& b : bullets)
    if (b.ImageList == imageList && b.ImageIndex == imageIndex && b.Graphic == graphic &&
        b.BackColor == backColor) {
      location = b.FileName;
      return;
    }
  AnsiString saved;
  // saved stays empty if nothing is drawn or no file is written.
  DrawHTMLBulletBitmap(imageList, imageIndex, graphic, backColor, [&](TGraphic* bitmap) {
    rpData->SaveImageFile(TRPHTMLImageFormat::rphifJpeg, imgSavePrefix, saved, bitmap, backColor,
                          (options & rphsoOverrideImages) != 0, imgSaveNo, path);
  });
  // A failure is not recorded, so the next use of the same image tries again.
  if (saved.empty()) return;
  location = FileNameToHtmlPath(saved, options, rpData->GetDefaultCodePage());
  // The location is stored after its conversion for HTML, so a later match can return it
  // unchanged.
  bullets.push_back({location, backColor, imageList, imageIndex, graphic});
}

// ---------------------------------------------------------------------------------------------- files

AnsiString TCustomRPData::GetNextFileName(const AnsiString& imagesPrefix, const AnsiString& path,
                                          bool overwriteAllowed, int& counter, std::string_view extension) {
  // A prefix with a colon counts as a full path and replaces path. Otherwise the two are joined
  // with nothing between them, so path must bring its own trailing separator.
  const AnsiString base = imagesPrefix.find(':') != AnsiString::npos ? imagesPrefix : path + imagesPrefix;
  AnsiString name;
  // The counter is raised before each try and ends at the number chosen. Without overwriting,
  // every existing file is passed over: from 4, with numbers 5 and 6 on disk, the result is number
  // 7. With overwriting, only read-only files are passed over.
  do {
    name = base + std::to_string(++counter) + AnsiString(extension);
  } while (FileExists(name) && (!overwriteAllowed || FileIsReadOnly(name)));
  return name;
}

void TCustomRPData::SaveImageFile(TRPHTMLImageFormat saveFormat, const AnsiString& imagesPrefix,
                                  AnsiString& location, TGraphic* graphic, TColor backColor,
                                  bool overwriteAllowed, int& counter, const AnsiString& path) {
  bool doDefault = true;
  // The hook receives the counter and the location by reference, so when it clears doDefault, the
  // values it leaves in them are the result.
  DoSaveImage2(graphic, saveFormat, path, imagesPrefix, counter, location, doDefault);
  if (doDefault)
    SaveImageFileDefault(saveFormat, imagesPrefix, location, graphic, backColor, overwriteAllowed, counter,
                         path);
}

void TCustomRPData::SaveImageFileDefault(TRPHTMLImageFormat saveFormat, const AnsiString& imagesPrefix,
                                         AnsiString& location, TGraphic* graphic, TColor backColor,
                                         bool overwriteAllowed, int& counter, const AnsiString& path) {
  location.clear();
  if (!graphic) return;
  // The number is used up here, before the file is written, so a failed write leaves a gap in the
  // numbering and an empty location.
  const AnsiString fileName = GetNextFileName(imagesPrefix, path, overwriteAllowed, counter,
                                              HTMLPictureExtension(graphic, saveFormat));
  // The location is relative to the page: the prefix's folder and the file's name.
  if (WriteHTMLPictureFile(graphic, saveFormat, backColor, fileName))
    location = PrefixFolder(imagesPrefix) + FileNamePart(fileName);
}

// The application is asked twice: here for a picture tied to no item (number -1), then again
// within SaveImageFile. A location from the first hook is returned as it stands, while one from
// SaveImageFile is still converted to an HTML path.
AnsiString TCustomRPData::HTMLSaveImage(TGraphic* graphic, TColor backColor, const AnsiString& path,
                                        const AnsiString& imagesPrefix, int& counter, Word options) {
  AnsiString location;
  bool doDefault = true;
  DoHTMLSaveImage(this, -1, path, backColor, location, doDefault);
  if (!doDefault) return location;
  SaveImageFile(TRPHTMLImageFormat::rphifJpeg, imagesPrefix, location, graphic, backColor,
                (options & rphsoOverrideImages) != 0, counter, path);
  return location.empty() ? location : FileNameToHtmlPath(location, options, GetDefaultCodePage());
}

TRPHTMLSaveContext* TCustomRPData::GetHTMLSaveContext() {
  TCustomRPData* root = ForwardAbsoluteRoot();
  // A nil root means that there is nothing further up to forward to, which ends the recursion.
  return root ? root->GetHTMLSaveContext() : FHTMLSaveContext;
}

// Only the pointer is kept, so the context must stay alive until another one or nil is set.
void TCustomRPData::SetHTMLSaveContext(TRPHTMLSaveContext* context) {
  if (TCustomRPData* root = ForwardAbsoluteRoot())
    root->SetHTMLSaveContext(context);
  else
    FHTMLSaveContext = context;
}

// ---------------------------------------------------------------------------------------------- events

void TCustomRPData::DoHTMLSaveImage(TCustomRPData* rpData, int itemNo, const AnsiString& path,
                                    TColor backColor, AnsiString& location, bool& doDefault) {
  // With no root to ask, location and doDefault keep the caller's values, so the caller must set
  // both beforehand.
  if (TCustomRPData* root = ForwardAbsoluteRoot())
    root->DoHTMLSaveImage(rpData, itemNo, path, backColor, location, doDefault);
}

void TCustomRPData::DoSaveImage2(TGraphic* graphic, TRPHTMLImageFormat saveFormat, const AnsiString& path,
                                 const AnsiString& imagePrefix, int& imageSaveNo, AnsiString& location,
                                 bool& doDefault) {
  // Set here as well, so a caller gets the default saving unless a hook further up refuses it.
  doDefault = true;
  if (TCustomRPData* root = ForwardAbsoluteRoot())
    root->DoSaveImage2(graphic, saveFormat, path, imagePrefix, imageSaveNo, location, doDefault);
}

AnsiString TCustomRPData::DoURLNeeded(Longint id) {
  TCustomRPData* root = ForwardAbsoluteRoot();
  return root ? root->DoURLNeeded(id) : AnsiString();
}

AnsiString TCustomRPData::DoSaveHTMLExtra(TRPHTMLSaveArea area, bool css) {
  TCustomRPData* root = ForwardAbsoluteRoot();
  return root ? root->DoSaveHTMLExtra(area, css) : AnsiString();
}

AnsiString TCustomRPData::DoSaveParaToHTML(int itemNo, bool css, bool opening) {
  TCustomRPData* root = ForwardAbsoluteRoot();
  return root ? root->DoSaveParaToHTML(itemNo, css, opening) : AnsiString();
}

TGraphic* TCustomRPData::DoImportPicture(const AnsiString& location, Longint width, Longint height,
                                         bool& invalid) {
  // Without a root the result is nil and invalid keeps the value the caller gave it.
  TCustomRPData* root = ForwardAbsoluteRoot();
  return root ? root->DoImportPicture(location, width, height, invalid) : nullptr;
}

}  // namespace tk
