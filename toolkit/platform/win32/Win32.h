// The one include of <windows.h>: lean, without min/max, and without the A/W name macros that would
// rename the toolkit's own methods (DrawText, CreateWindow, MessageBox, GetObject, ...). Win32 code calls
// the explicit ...A or ...W function.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef STRICT
#define STRICT
#endif

#include <windows.h>

#undef CreateWindow
#undef CreateWindowEx
#undef DeleteFile
#undef DrawText
#undef DrawTextEx
#undef FindResource
#undef GetClassName
#undef GetFullPathName
#undef GetMessage
#undef GetObject
#undef GetUserName
#undef LoadBitmap
#undef LoadCursor
#undef LoadIcon
#undef LoadImage
#undef LoadLibrary
#undef LoadString
#undef MessageBox
#undef PostMessage
#undef RegisterClass
#undef UnregisterClass
#undef SendMessage
#undef TextOut
#undef CopyFile
#undef CreateFile
#undef CreateEvent
#undef CreateMutex
#undef GetCommandLine
#undef GetModuleFileName
#undef GetModuleHandle
#undef GetTempPath
#undef GetComputerName
#undef FormatMessage
#undef FindFirstFile
#undef FindNextFile
#undef GetFileAttributes
#undef CompareString
#undef GetLocaleInfo
#undef CharUpperBuff
#undef CharLowerBuff
#undef SetWindowText
#undef GetWindowText
#undef RegisterClipboardFormat
// Intrinsic macros of winnt.h that would rename the library's own routines.
#undef RotateLeft32
#undef RotateRight32
#undef GetVersionEx
#undef EnumFonts
#undef CreateFont
#undef CreateFontIndirect
#undef ExtTextOut
#undef GetTextMetrics
#undef GetTextExtentPoint32
#undef StartDoc
#undef Yield
