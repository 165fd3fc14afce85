// THandleStream and TFileStream over the file routines of FileIO.h.
#include "toolkit/rtl/FileStream.h"

#include "toolkit/platform/System.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileIO.h"

namespace tk {

namespace {
const char* const SFCreateError = "Cannot create file \"%s\". %s";
const char* const SFOpenError = "Cannot open file \"%s\". %s";

template <class String>
platform::THandle OpenOrCreate(const String& fileName, Word mode) {
  // fmCreate is compared as a whole word before any bits are decoded: 0xFFFF passed to FileOpen
  // would read as access 3 and fail as an invalid parameter.
  if (mode == fmCreate) {
    const platform::THandle h = FileCreate(fileName);
    if (h == platform::InvalidHandle)
      throw EFCreateError(SFCreateError, {fileName, platform::SysErrorMessage(platform::GetLastError())});
    return h;
  }
  const platform::THandle h = FileOpen(fileName, mode);
  if (h == platform::InvalidHandle)
    throw EFOpenError(SFOpenError, {fileName, platform::SysErrorMessage(platform::GetLastError())});
  return h;
}
}  // namespace

TK_IMPLEMENT_CLASS(THandleStream, TStream)
TK_IMPLEMENT_CLASS(TFileStream, THandleStream)

Longint THandleStream::Read(void* buffer, Longint count) {
  const Longint n = FileRead(handle_, buffer, count);
  // The -1 of a failed or negative-count read becomes 0, so callers see the same result as at the
  // end of the file.
  return n < 0 ? 0 : n;
}

Longint THandleStream::Write(const void* buffer, Longint count) {
  const Longint n = FileWrite(handle_, buffer, count);
  return n < 0 ? 0 : n;
}

Int64 THandleStream::Seek(Int64 offset, TSeekOrigin origin) {
  // The cast needs TSeekOrigin to be numbered like FileSeek's origins: 0 beginning, 1 current, 2
  // end.
  return FileSeek(handle_, offset, static_cast<int>(origin));
}

void THandleStream::SetSize(Int64 newSize) {
  // The seek comes first because FileSetEnd ends the file at the current position; if it lands
  // anywhere but `newSize`, the length is left alone.
  if (Seek(newSize, soBeginning) != newSize || !FileSetEnd(handle_)) RaiseLastOSError();
}

// A failed open throws before the base is constructed, so the destructor never runs without an
// open handle.
TFileStream::TFileStream(const AnsiString& fileName, Word mode)
    : THandleStream(OpenOrCreate(fileName, mode)) {}

TFileStream::TFileStream(const WideString& fileName, Word mode)
    : THandleStream(OpenOrCreate(fileName, mode)) {}

TFileStream::~TFileStream() { FileClose(handle_); }

}  // namespace tk
