// TPicture: holds one graphic of any registered class, made as the picture's own copy, and forwards its
// change and progress events; loads files by extension and clipboard data by format.
#pragma once

#include <memory>

#include "toolkit/graphics/Graphic.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TBitmap;

class TPicture : public TPersistent {
  TK_CLASS(TPicture)

  TPicture() = default;
  ~TPicture() override;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  // The graphic, owned by the picture; nil when there is none.
  TGraphic* Graphic() const { return graphic_.get(); }
  // Makes a new graphic of `value`'s class, assigns `value` to it and only then connects its events to
  // the picture (a graphic's Assign may reset its own handlers); nil frees the graphic.
  void SetGraphic(TGraphic* value);
  // The graphic as a bitmap: any other graphic is replaced by a new empty bitmap first.
  TBitmap* Bitmap();

  int Width() const;
  int Height() const;

  // From a picture or a graphic: the picture's own copy; nil empties it.
  void Assign(TPersistent* source) override;

  // The class is chosen by the extension, without regard to case; an unknown one raises EInvalidGraphic.
  void LoadFromFile(const AnsiString& fileName);
  void LoadFromFile(const WideString& fileName);
  void SaveToFile(const AnsiString& fileName);
  void SaveToFile(const WideString& fileName);
  // The class is chosen by the registered clipboard format; an unknown one raises EInvalidGraphic.
  void LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette);
  void SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette);
  static bool SupportsClipboardFormat(Word format);

  // The stored form: the graphic's class name (a length byte and the name), then its WriteData. An empty
  // picture stores nothing. Reading makes only registered graphic classes; data of an unknown class is
  // skipped and leaves the picture empty.
  void ReadData(TStream* stream);
  void WriteData(TStream* stream);
  // The stored form as the binary property "Data": when the picture holds a graphic, or when it differs
  // from the ancestor's (an empty "Data" then clears it).
  void DefineProperties(TFiler* filer) override;

  TNotifyEvent OnChange;
  TProgressEvent OnProgress;

 protected:
  void AssignTo(TPersistent* dest) override;
  virtual void Changed(TObject* sender);
  virtual void Progress(TObject* sender, TProgressStage stage, Byte percentDone, bool redrawNow,
                        const TRect& r, const AnsiString& msg);

 private:
  using GraphicPtr = TOwned<TGraphic>;

  // Makes an empty graphic of `cls`, its progress connected.
  GraphicPtr NewGraphic(TGraphicClass cls);
  // Takes `graphic` as the picture's, connects its change event and signals the change.
  void Adopt(GraphicPtr graphic);
  template <class Name>
  void Load(const Name& fileName, AnsiString ext);  // ext with or without its dot

  GraphicPtr graphic_;
};

}  // namespace tk
