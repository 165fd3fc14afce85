// TMetafile: enhanced metafiles (EMF), read and written as EMF or as placeable Windows metafiles, drawn
// stretched into a rectangle; TMetafileCanvas records drawing into a new one.
#pragma once

#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Graphic.h"

namespace tk {

class TMetafile : public TGraphic {
  TK_CLASS(TMetafile)

  TMetafile() = default;
  ~TMetafile() override;
  TMetafile(const TMetafile&) = delete;
  TMetafile& operator=(const TMetafile&) = delete;

  void Assign(TPersistent* source) override;

  // The enhanced metafile, owned by this object; nil when empty.
  HENHMETAFILE Handle() const { return handle_; }
  // Adopts `value`; its frame gives the size.
  void SetHandle(HENHMETAFILE value);
  HENHMETAFILE ReleaseHandle();

  // Written as EMF when true (the default), else as a placeable Windows metafile.
  bool Enhanced() const { return enhanced_; }
  void SetEnhanced(bool value) { enhanced_ = value; }
  // The size in 0.01 mm.
  int MMWidth() const { return mmWidth_; }
  int MMHeight() const { return mmHeight_; }
  void SetMMWidth(int value);
  void SetMMHeight(int value);
  // Units per inch of a placeable metafile's bounding box; a file's 0 reads as 1440.
  int Inch() const { return inch_; }
  void SetInch(int value) { inch_ = value; }

  // An EMF or a placeable Windows metafile (with its 22-byte header); the headers are checked against
  // the data before the system sees it, and only the bytes they announce are read.
  void LoadFromStream(TStream* stream) override;
  void SaveToStream(TStream* stream) override;
  // CF_ENHMETAFILE and CF_METAFILEPICT in, CF_ENHMETAFILE out; the data is copied.
  void LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette) override;
  void SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) override;

 protected:
  void Draw(TCanvas* canvas, const TRect& r) override;
  bool GetEmpty() const override { return handle_ == nullptr; }
  // In screen pixels, from the size in 0.01 mm.
  int GetWidth() const override;
  int GetHeight() const override;
  void DoSetWidth(int value) override;
  void DoSetHeight(int value) override;

 private:
  friend class TMetafileCanvas;
  void NewImage(HENHMETAFILE handle);

  HENHMETAFILE handle_ = nullptr;
  bool enhanced_ = true;
  int mmWidth_ = 0;
  int mmHeight_ = 0;
  int inch_ = 0;
};

// A canvas recording into a new enhanced metafile, which replaces the metafile's image when the canvas
// is destroyed. The reference device (nil: the screen) sets the resolution.
class TMetafileCanvas : public TCanvas {
  TK_CLASS(TMetafileCanvas)

  TMetafileCanvas(TMetafile* metafile, HDC referenceDevice, const AnsiString& createdBy = {},
                  const AnsiString& description = {});
  ~TMetafileCanvas() override;

 private:
  TMetafile* metafile_;  // borrowed: it outlives the canvas
};

}  // namespace tk
