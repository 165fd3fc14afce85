// TGraphic: the abstract image every format implements (bitmap, icon, metafile, JPEG and the codecs' own),
// created through class references so that pictures and stored documents can make one by class.
#pragma once

#include "toolkit/imaging/ImageLimits.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Persistent.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TCanvas;
class TStream;

// Messages the graphic classes share.
extern const char* const SOutOfResources;          // "Out of system resources"
extern const char* const SUnknownClipboardFormat;  // "Unsupported clipboard format"

enum TProgressStage { psStarting, psRunning, psEnding };
using TProgressEvent = TMethodPtr<void(TObject* Sender, TProgressStage Stage, Byte PercentDone,
                                       bool RedrawNow, const TRect& R, const AnsiString& Msg)>;

class TGraphic : public TPersistent {
 public:
  // Graphic classes are made by class reference with no arguments.
  using MetaClass = TMetaClass<TGraphic>;
  TK_CLASS(TGraphic)

  TGraphic() = default;

  // True when both hold the same image: same class and the same stored form.
  virtual bool Equals(TGraphic* graphic);

  bool Empty() const { return GetEmpty(); }
  int Width() const { return GetWidth(); }
  int Height() const { return GetHeight(); }
  void SetWidth(int value) { DoSetWidth(value); }
  void SetHeight(int value) { DoSetHeight(value); }
  HPALETTE Palette() { return GetPalette(); }
  void SetPalette(HPALETTE value) { DoSetPalette(value); }
  bool Transparent() const { return GetTransparent(); }
  void SetTransparent(bool value) { DoSetTransparent(value); }
  bool Modified() const { return modified_; }
  void SetModified(bool value);
  bool PaletteModified() const { return paletteModified_; }
  void SetPaletteModified(bool value) { paletteModified_ = value; }

  // Files are read with fmOpenRead | fmShareDenyWrite and written with fmCreate.
  void LoadFromFile(const AnsiString& fileName);
  void LoadFromFile(const WideString& fileName);
  void SaveToFile(const AnsiString& fileName);
  void SaveToFile(const WideString& fileName);
  virtual void LoadFromStream(TStream* stream) = 0;
  virtual void SaveToStream(TStream* stream) = 0;
  // The clipboard form: a registered format, a global or GDI handle, and a palette.
  virtual void LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette) = 0;
  virtual void SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) = 0;

  // The stored form inside documents; by default the stream form.
  virtual void ReadData(TStream* stream) { LoadFromStream(stream); }
  virtual void WriteData(TStream* stream) { SaveToStream(stream); }
  // A graphic that is a property of its own (a button's glyph) streams its stored form as the binary
  // property "Data": when it holds an image, or when it differs from the ancestor's.
  void DefineProperties(TFiler* filer) override;

  TNotifyEvent OnChange;
  TProgressEvent OnProgress;

  // Marks the image modified and fires OnChange.
  virtual void Changed(TObject* sender);
  // Fires OnProgress.
  virtual void Progress(TObject* sender, TProgressStage stage, Byte percentDone, bool redrawNow,
                        const TRect& r, const AnsiString& msg);

 protected:
  friend class TCanvas;

  // Draws the image stretched into `r` on `canvas` (through TCanvas::Draw and StretchDraw).
  virtual void Draw(TCanvas* canvas, const TRect& r) = 0;
  // Lets a graphic draw through another it holds (a decoded bitmap, say) without a second round of the
  // canvas's change events.
  static void DrawGraphic(TGraphic* graphic, TCanvas* canvas, const TRect& r) { graphic->Draw(canvas, r); }

  virtual bool GetEmpty() const = 0;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual void DoSetWidth(int value) = 0;
  virtual void DoSetHeight(int value) = 0;
  virtual HPALETTE GetPalette() { return nullptr; }
  virtual void DoSetPalette(HPALETTE) {}
  virtual bool GetTransparent() const { return transparent_; }
  virtual void DoSetTransparent(bool value);

 private:
  bool modified_ = false;
  bool paletteModified_ = false;
  bool transparent_ = false;
};
using TGraphicClass = const TGraphic::MetaClass*;

}  // namespace tk
