// THandleStream and TFileStream over the platform's file handles.
#include "toolkit/rtl/FileStream.h"

#include "toolkit/platform/System.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

namespace {
const char* const SFCreateError = "Cannot create file \"%s\". %s";
const char* const SFOpenError = "Cannot open file \"%s\". %s";

template <class String>
platform::TFileHandle OpenOrCreate(const String& fileName, Word mode) {
  if (mode == fmCreate) {
    const platform::TFileHandle h = platform::FileCreate(fileName);
    if (h == platform::InvalidFileHandle)
      throw EFCreateError(SFCreateError, {fileName, platform::SysErrorMessage(platform::GetLastError())});
    return h;
  }
  const platform::TFileHandle h = platform::FileOpen(fileName, mode);
  if (h == platform::InvalidFileHandle)
    throw EFOpenError(SFOpenError, {fileName, platform::SysErrorMessage(platform::GetLastError())});
  return h;
}
}  // namespace

TK_IMPLEMENT_CLASS(THandleStream, TStream)
TK_IMPLEMENT_CLASS(TFileStream, THandleStream)

Longint THandleStream::Read(void* buffer, Longint count) {
  const Longint n = platform::FileRead(handle_, buffer, count);
  return n < 0 ? 0 : n;
}

Longint THandleStream::Write(const void* buffer, Longint count) {
  const Longint n = platform::FileWrite(handle_, buffer, count);
  return n < 0 ? 0 : n;
}

Int64 THandleStream::Seek(Int64 offset, TSeekOrigin origin) {
  return platform::FileSeek(handle_, offset, static_cast<int>(origin));
}

void THandleStream::SetSize(Int64 newSize) {
  if (Seek(newSize, soBeginning) != newSize || !platform::FileSetEnd(handle_)) RaiseLastOSError();
}

TFileStream::TFileStream(const AnsiString& fileName, Word mode)
    : THandleStream(OpenOrCreate(fileName, mode)) {}

TFileStream::TFileStream(const WideString& fileName, Word mode)
    : THandleStream(OpenOrCreate(fileName, mode)) {}

TFileStream::~TFileStream() { platform::FileClose(handle_); }

}  // namespace tk
