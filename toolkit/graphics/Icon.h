// TIcon: icons read from and written to ICO files, with the handle made from the stored images when first
// asked for; icons are drawn at the size of the target rectangle but never resized themselves.
#pragma once

#include <vector>

#include "toolkit/graphics/Graphic.h"

namespace tk {

class TIcon : public TGraphic {
  TK_CLASS(TIcon)

  TIcon() = default;
  ~TIcon() override;
  TIcon(const TIcon&) = delete;
  TIcon& operator=(const TIcon&) = delete;

  // From another icon: a copy of its data or of its handle; nil empties it.
  void Assign(TPersistent* source) override;

  // Made from the stored ICO data when first asked for (the image of the system's icon size, else the
  // largest); bad data raises EReadError. Owned by the icon.
  HICON Handle();
  // Adopts `value`; the stored data is dropped.
  void SetHandle(HICON value);
  bool HandleAllocated() const { return handle_ != nullptr; }
  // Gives the handle to the caller; the icon keeps its stored data and makes a new handle when asked.
  HICON ReleaseHandle();
  // A copy of one of the system's icons (IDI_WINLOGO, IDI_APPLICATION, ...).
  void LoadSystemIcon(LPCSTR id);

  // An ICO file: its directory is checked against the data and only the bytes it covers are read.
  void LoadFromStream(TStream* stream) override;
  // The ICO data loaded, or one 32-bit image made from the handle.
  void SaveToStream(TStream* stream) override;
  // The stored form is the ICO file; no bytes at all stand for an empty icon.
  void ReadData(TStream* stream) override;
  // Icons do not go through the clipboard: EInvalidGraphic.
  void LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette) override;
  void SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) override;

 protected:
  void Draw(TCanvas* canvas, const TRect& r) override;
  bool GetEmpty() const override { return !handle_ && data_.empty(); }
  int GetWidth() const override;
  int GetHeight() const override;
  // Icons keep their size: EInvalidGraphicOperation.
  void DoSetWidth(int value) override;
  void DoSetHeight(int value) override;
  bool GetTransparent() const override { return true; }

 private:
  void FreeHandle();
  void NewImage(HICON handle, std::vector<Byte> data);

  HICON handle_ = nullptr;
  std::vector<Byte> data_;  // the ICO file, when the icon came from one
  int width_ = 0;
  int height_ = 0;
};

}  // namespace tk
