// The rich-text controls' OLE drag and drop: TRPDropTarget takes drags over a control and hands every
// step to the control's drop operations; TRPDropSource is the drop source and the data object of a drag
// that starts in a control, rendering the dragged selection on demand; TRPEnumFormatEtc lists what it
// offers. The blocks read from other programs' data objects are read within their sizes.
#pragma once

#include <vector>

#include "richtext/layout/win32/Scroller.h"
#include "toolkit/controls/EnumFormatEtc.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TBitmap;
class TCustomRPFormattedData;
class TCustomRichPane;
class TGraphic;
class TMemoryStream;
class TMetafile;

// The storage a format travels in: bitmaps as GDI handles, metafiles as their handles, the rest in global
// memory (what a drop target asks for).
DWORD TymedForFormat(Word format);
// What the drag source offers each format in; 0 for a format it never renders.
DWORD TymedForSourceFormat(Word format);

class TRPDropTarget : public TRPScrollerInternalIfcObject<IDropTarget> {
  TK_CLASS(TRPDropTarget)

  explicit TRPDropTarget(TRPScroller* owner) : TRPScrollerInternalIfcObject(owner) {}

  // The control goes: nothing is forwarded any more (a drag may still hold this object).
  void Detach() { FOwner = nullptr; }

  // All points are screen points, turned into the control's client coordinates. What a control's
  // operation raises goes to the application's handler and answers E_UNEXPECTED with no effect.
  STDMETHODIMP DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) noexcept override;
  STDMETHODIMP DragOver(DWORD keyState, POINTL point, DWORD* effect) noexcept override;
  STDMETHODIMP DragLeave() noexcept override;
  STDMETHODIMP Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) noexcept override;

  // The description of a format as the drop target asks for it.
  static FORMATETC FillFormatEtc(Word format);
  // Move without Ctrl, when the source offers it and the drag comes from this control; else copy when
  // offered, else link.
  DWORD ChooseEffect(DWORD keyState, DWORD allowed);
  bool IsMoveDrop(DWORD keyState, DWORD allowed);
  // Any format the data object offers for reading that the control accepts.
  bool HasAcceptableFormat(IDataObject* data);

  // Readers of a data object's formats; each releases what it obtained and answers empty (false, nil)
  // when the format is missing, in another storage, or its data is damaged.
  static bool HasFormat(IDataObject* data, Word format);
  static bool GetMedium(IDataObject* data, Word format, STGMEDIUM& medium);
  // The block whole, or for "RichPane Format" the RPF behind its length (empty for a block shorter than
  // the length field).
  static bool GetAsStream(IDataObject* data, Word format, TMemoryStream& stream);
  // 8-bit text up to its NUL; UTF-16 text (raw bytes, low byte first) up to its NUL character.
  static bool GetAsString(IDataObject* data, Word format, AnsiString& text);
  static bool GetAsUnicodeText(IDataObject* data, AnsiString& rawUnicode);
  // CF_DIB (checked header, colour table and bits) when allowed, else CF_BITMAP.
  static TOwned<TBitmap> GetAsBitmap(IDataObject* data, bool allowDIB);
  static TOwned<TMetafile> GetAsMetafile(IDataObject* data);
  // The names of a CF_HDROP block.
  static std::vector<WideString> GetFileNames(IDataObject* data);

  // RegisterDragDrop of the control's window with this target (when the window exists).
  bool RegisterTarget();
  void RevokeTarget();

 protected:
  ~TRPDropTarget() override;

 private:
  TPoint ClientPoint(POINTL point);
  bool FEntered = false;
  DWORD FAllowed = 0;  // the effects the source of the drag under way offers
};

// The picture of a selection that is one picture item; nil otherwise.
TGraphic* SelectedGraphicOf(TCustomRPFormattedData* rpData);

// The formats a drag of a selection offers, in order: RPF, RTF, 8-bit and UTF-16 text, and the picture's
// own format when the selection is one picture (CF_BITMAP for a bitmap, CF_ENHMETAFILE for a metafile).
std::vector<FORMATETC> RPDragFormats(TGraphic* picture);

class TRPEnumFormatEtc : public TEnumFormatEtc {
  TK_CLASS(TRPEnumFormatEtc)

  TRPEnumFormatEtc(TGraphic* picture, size_t index) : TEnumFormatEtc(RPDragFormats(picture), index) {}
};

class TRPDropSource : public TRPScrollerInternalIfcObject<IDropSource, IDataObject> {
  TK_CLASS(TRPDropSource)

  explicit TRPDropSource(TCustomRichPane* owner);

  // The control goes: nothing is rendered any more.
  void Detach();

  STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keyState) noexcept override;
  STDMETHODIMP GiveFeedback(DWORD effect) noexcept override;

  STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) noexcept override;
  STDMETHODIMP GetDataHere(FORMATETC* format, STGMEDIUM* medium) noexcept override;
  STDMETHODIMP QueryGetData(FORMATETC* format) noexcept override;
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) noexcept override;
  STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) noexcept override;
  STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** result) noexcept override;
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) noexcept override;
  STDMETHODIMP DUnadvise(DWORD) noexcept override;
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA** result) noexcept override;

  // Renders one format now into the source's own medium, which the next GetData hands over: a drop
  // onto the dragging control takes the data before the dragged selection goes.
  bool GetDataInFormat(Word format);

 protected:
  ~TRPDropSource() override;

 private:
  // S_OK when the description asks for something this drag renders, else the error code that says why.
  HRESULT CheckFormat(const FORMATETC* format);
  TGraphic* SelectedGraphic();
  // The selection's block of a text, RPF or RTF format; false when it cannot be written.
  bool Render(Word format, AnsiString& block);
  void ReleaseHeld();

  TCustomRichPane* FPane;  // borrowed: the control (nil once it went)
  STGMEDIUM FMedium{};
  bool FHeld = false;
};

}  // namespace tk
