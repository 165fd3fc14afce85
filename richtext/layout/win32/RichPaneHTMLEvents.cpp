// The viewer's events of HTML export, of links written to files and of pictures named by imported files,
// and the picture files it stores for HTML pages.
#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/RichPane.h"

namespace tk {

// Saves the picture as a JPEG through the document and returns the location that
// SaveImageFileDefault writes into its by-reference argument. During an HTML save the prefix and
// counter come from the save context. Otherwise the control's own HTMLImagePrefix and
// HTMLImageCounter are used, so numbering follows whichever counter was passed.
AnsiString TCustomRichPane::StoreHTMLPicture(TGraphic* graphic, TColor backColor, const AnsiString& path) {
  AnsiString location;
  TRPHTMLSaveContext* context = RPData()->GetHTMLSaveContext();
  // ImageCounter is a pointer that is dereferenced below, so a context without one also takes the
  // control's own settings.
  if (context && context->ImageCounter)
    RPData()->SaveImageFileDefault(TRPHTMLImageFormat::rphifJpeg, context->ImagesPrefix, location, graphic,
                                   backColor, HTMLOverrideImages, *context->ImageCounter, path);
  else
    RPData()->SaveImageFileDefault(TRPHTMLImageFormat::rphifJpeg, HTMLImagePrefix, location, graphic,
                                   backColor, HTMLOverrideImages, HTMLImageCounter, path);
  return location;
}

// Without a handler, or when the handler sets nothing, the result is an empty string.
AnsiString TCustomRichPane::DoURLNeeded(Longint id) {
  AnsiString url;
  if (OnURLNeeded) OnURLNeeded(this, id, url);
  return url;
}

// The handler edits target and extras in place; with no handler the caller's values stand.
void TCustomRichPane::DoWriteHyperlink(Longint id, TCustomRPData* rpData, int itemNo, TRPSaveFormat format,
                                       AnsiString& target, AnsiString& extras) {
  if (OnWriteHyperlink) OnWriteHyperlink(this, id, rpData, itemNo, format, target, extras);
}

// doDefault is not set here, so the caller must initialise it and location before the call.
void TCustomRichPane::DoHTMLSaveImage(TCustomRPData* rpData, int itemNo, const AnsiString& path,
                                      TColor backColor, AnsiString& location, bool& doDefault) {
  if (OnHTMLSaveImage) OnHTMLSaveImage(this, rpData, itemNo, path, backColor, location, doDefault);
}

// imageSaveNo is passed by reference, so a number the handler advances reaches the caller's
// counter.
void TCustomRichPane::DoSaveImage2(TGraphic* graphic, TRPHTMLImageFormat saveFormat, const AnsiString& path,
                                   const AnsiString& imagePrefix, int& imageSaveNo, AnsiString& location,
                                   bool& doDefault) {
  if (OnSaveImage2)
    OnSaveImage2(this, graphic, saveFormat, path, imagePrefix, imageSaveNo, location, doDefault);
}

AnsiString TCustomRichPane::DoSaveHTMLExtra(TRPHTMLSaveArea area, bool css) {
  AnsiString code;
  if (OnSaveHTMLExtra) OnSaveHTMLExtra(this, area, css, code);
  return code;
}

AnsiString TCustomRichPane::DoSaveParaToHTML(int itemNo, bool css, bool opening) {
  AnsiString code;
  if (OnSaveParaToHTML) OnSaveParaToHTML(this, itemNo, css, opening, code);
  return code;
}

// Callers must accept null: it comes back when there is no handler or the handler supplies no
// picture.
TGraphic* TCustomRichPane::DoImportPicture(const AnsiString& location, Longint width, Longint height) {
  TGraphic* graphic = nullptr;
  if (OnImportPicture) OnImportPicture(this, location, width, height, graphic);
  return graphic;
}

}  // namespace tk
