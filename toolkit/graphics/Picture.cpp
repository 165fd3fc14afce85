// TPicture: graphic copies by class, events, files, clipboard and the stored form.
#include "toolkit/graphics/Picture.h"

#include "toolkit/classes/Filer.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/GraphicRegistry.h"
#include "toolkit/imaging/StoredImage.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/Stream.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// Keeps one graphic and replaces it as a whole. The loading methods pick a class from the registry
// by extension, clipboard format or stored name, fill a new graphic of that class, and pass it to
// Adopt, which connects its events, stores it and signals the change. Because filling comes first,
// a load that throws leaves the old graphic in place. SetGraphic follows the same path, with
// Assign as the filling step.
TK_IMPLEMENT_CLASS(TPicture, TPersistent)

namespace {
const char* const SUnknownExtension = "Unknown picture file extension (.%s)";

TGraphicClass ClassOf(const TGraphic* graphic) { return static_cast<TGraphicClass>(graphic->ClassType()); }
}  // namespace

TPicture::~TPicture() = default;

// Progress is connected before loading so that it can be reported meanwhile. OnChange is left to
// Adopt, so filling the graphic does not signal changes of the picture.
TPicture::GraphicPtr TPicture::NewGraphic(TGraphicClass cls) {
  GraphicPtr graphic(cls->Create());
  graphic->OnProgress = TProgressEvent(this, &TPicture::Progress);
  return graphic;
}

void TPicture::Adopt(GraphicPtr graphic) {
  if (graphic) {
    graphic->OnChange = TNotifyEvent(this, &TPicture::Changed);
    graphic->OnProgress = TProgressEvent(this, &TPicture::Progress);
  }
  // Stored before Changed runs, so listeners already see the new graphic, or none after nil.
  graphic_ = std::move(graphic);
  Changed(this);
}

void TPicture::SetGraphic(TGraphic* value) {
  // Assigning the picture's own graphic does nothing. Nil goes on even when the picture is empty,
  // so clearing it still signals a change.
  if (value == graphic_.get() && value) return;
  GraphicPtr copy;
  if (value) {
    // The class is taken from the object at run time, so a TMetafile passed as a TGraphic is
    // copied as a TMetafile.
    copy.reset(ClassOf(value)->Create());
    copy->Assign(value);
  }
  Adopt(std::move(copy));
}

TBitmap* TPicture::Bitmap() {
  // Calling this on a picture with another kind of graphic discards that graphic and signals a
  // change. The pointer returned lasts until the graphic is next replaced.
  if (!Is<TBitmap>(graphic_.get())) Adopt(NewGraphic(&TBitmap::ClassInfo));
  return static_cast<TBitmap*>(graphic_.get());
}

int TPicture::Width() const { return graphic_ ? graphic_->Width() : 0; }
int TPicture::Height() const { return graphic_ ? graphic_->Height() : 0; }

void TPicture::Assign(TPersistent* source) {
  if (!source)
    SetGraphic(nullptr);
  else if (Is<TPicture>(source))
    SetGraphic(static_cast<TPicture*>(source)->Graphic());
  else if (Is<TGraphic>(source))
    SetGraphic(static_cast<TGraphic*>(source));
  else
    TPersistent::Assign(source);
}

// An empty picture passes nil to the graphic's Assign, which a TMetafile, for one, takes as an
// order to clear itself.
void TPicture::AssignTo(TPersistent* dest) {
  if (Is<TGraphic>(dest))
    dest->Assign(graphic_.get());
  else
    TPersistent::AssignTo(dest);
}

template <class Name>
void TPicture::Load(const Name& fileName, AnsiString ext) {
  // ".emf" becomes "emf"; the error text puts in its own dot.
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  TGraphicClass cls = FindGraphicClassByExtension(ext);
  if (!cls) throw EInvalidGraphic(SUnknownExtension, {ext});
  GraphicPtr graphic = NewGraphic(cls);
  graphic->LoadFromFile(fileName);
  Adopt(std::move(graphic));
}

void TPicture::LoadFromFile(const AnsiString& fileName) { Load(fileName, ExtractFileExt(fileName)); }
void TPicture::LoadFromFile(const WideString& fileName) {
  // Only the extension is narrowed for the lookup; the file is opened by its wide name.
  Load(fileName, WideToAnsi(ExtractFileExt(fileName)));
}

void TPicture::SaveToFile(const AnsiString& fileName) {
  if (graphic_) graphic_->SaveToFile(fileName);
}
void TPicture::SaveToFile(const WideString& fileName) {
  if (graphic_) graphic_->SaveToFile(fileName);
}

void TPicture::LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette) {
  TGraphicClass cls = FindGraphicClassByClipboardFormat(format);
  if (!cls) throw EInvalidGraphic(SUnknownClipboardFormat);
  GraphicPtr graphic = NewGraphic(cls);
  graphic->LoadFromClipboardFormat(format, data, palette);
  Adopt(std::move(graphic));
}

void TPicture::SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) {
  // Cleared first, so an empty picture returns format 0 and nil handles.
  format = 0;
  data = nullptr;
  palette = nullptr;
  if (graphic_) graphic_->SaveToClipboardFormat(format, data, palette);
}

bool TPicture::SupportsClipboardFormat(Word format) {
  return FindGraphicClassByClipboardFormat(format) != nullptr;
}

void TPicture::ReadData(TStream* stream) {
  const AnsiString name = ReadStoredGraphicClassName(stream);
  if (name.empty()) {
    SetGraphic(nullptr);
    return;
  }
  TGraphicClass cls = FindGraphicClassByName(name);
  if (!cls) {
    // The length of an unknown class's data can't be told, so everything up to the end of the
    // stream is skipped. A picture must therefore come last in its stream.
    stream->Seek(Int64{0}, soEnd);
    SetGraphic(nullptr);
    return;
  }
  GraphicPtr graphic = NewGraphic(cls);
  graphic->ReadData(stream);
  Adopt(std::move(graphic));
}

void TPicture::WriteData(TStream* stream) {
  if (!graphic_) return;
  // The name goes first because ReadData needs it to choose the class that reads the rest.
  WriteStoredGraphicClassName(stream, graphic_->ClassName());
  graphic_->WriteData(stream);
}

void TPicture::DefineProperties(TFiler* filer) {
  bool hasData = graphic_ != nullptr;
  if (TPersistent* ancestor = filer->Ancestor(); Is<TPicture>(ancestor)) {
    TGraphic* theirs = static_cast<TPicture*>(ancestor)->Graphic();
    // With no graphic here but one in the ancestor, this is true: WriteData then writes nothing,
    // and the empty property records the difference.
    hasData = graphic_ ? !graphic_->Equals(theirs) : theirs != nullptr;
  }
  filer->DefineBinaryProperty("Data", TStreamProc(this, &TPicture::ReadData),
                              TStreamProc(this, &TPicture::WriteData), hasData);
}

void TPicture::Changed(TObject*) {
  // Listeners get the picture as sender, not the graphic that changed; Progress passes on the
  // original sender.
  if (OnChange) OnChange(this);
}

void TPicture::Progress(TObject* sender, TProgressStage stage, Byte percentDone, bool redrawNow,
                        const TRect& r, const AnsiString& msg) {
  if (OnProgress) OnProgress(sender, stage, percentDone, redrawNow, r, msg);
}

}  // namespace tk
