// Telling the skin editor which window previews its skin.
#include "skins/forms/win32/SkinEditorLink.h"

#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"

namespace tk {

namespace {

// Finds the skin editor by its window title and sends it the handle of the previewing window,
// retrying until it answers 1. EditorNotifiedWnd ties the two entry points together: it stops
// NotifySkinEditor from starting twice and lets NotifySkinEditorOfNewWindow recognise the window
// being replaced.
constexpr WPARAM kEditorPreviewWindow = 3;
constexpr int kEditorAttempts = 101;

bool IsPreviewingForm(HWND wnd) {
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  return !main || (main->HandleAllocated() && main->Handle() == wnd);
}

void TellSkinEditor(HWND wnd) {
  // Recorded before the search, so the window counts as told even when no editor is found or none
  // answers.
  EditorNotifiedWnd = wnd;
  for (int attempt = 0; attempt < kEditorAttempts; ++attempt) {
    HWND editor = FindWindowW(nullptr, L"Skin Editor");
    if (!editor) return;
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(editor, kSkinEditorMessage, kEditorPreviewWindow, LPARAM(wnd),
                             SMTO_ABORTIFHUNG | SMTO_NORMAL, kSkinEditorAnswerBound, &answer))
      return;
    if (answer == 1) return;
  }
}

}  // namespace

void NotifySkinEditor(HWND wnd) {
  if (!PreviewMode || EditorNotifiedWnd || !wnd || !IsPreviewingForm(wnd)) return;
  PreviewMode = false;
  TellSkinEditor(wnd);
}

void NotifySkinEditorOfNewWindow(HWND oldWnd, HWND newWnd) {
  if (!EditorNotifiedWnd || EditorNotifiedWnd != oldWnd || !newWnd || newWnd == oldWnd) return;
  TellSkinEditor(newWnd);
}

}  // namespace tk
