// The editor as a drop target: which formats it takes, the drop caret and auto-scrolling while a drag is
// over it, the OLE drag events, and the drop itself: one undoable insertion at the drop point, a move
// when the drag started in this editor, dropped files inserted by kind.
#include <algorithm>
#include <span>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/layout/DropCaret.h"
#include "richtext/layout/DropData.h"
#include "richtext/layout/LinearPositions.h"
#include "richtext/layout/win32/RPDragDrop.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/win32/RichPaneFormats.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/DragFormats.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/GraphicRegistry.h"
#include "toolkit/graphics/Metafile.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/ShellDropBlocks.h"
#include "toolkit/rtl/Strings.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

// The pointer this close to the top or bottom scrolls the editor.
constexpr Longint kAutoScrollMargin = 20;
// Bit 9 of the document flags: a read-only editor still takes drops.
constexpr Word kDropOnReadOnly = 0x0200;

TRPDropEffects EffectSet(DWORD effects) {
  TRPDropEffects set;
  if (effects & DROPEFFECT_COPY) set.Include(rpdeCopy);
  if (effects & DROPEFFECT_MOVE) set.Include(rpdeMove);
  if (effects & DROPEFFECT_LINK) set.Include(rpdeLink);
  return set;
}

// The public linear position of (itemNo, offs) of `target` inside `document`; -1 when not found.
int LinearPos(TCustomRPData* document, TCustomRPData* target, int itemNo, Longint offs) {
  int position = 0;
  return AddLinearPosition(document, target, itemNo, offs, position) ? position - 1 : -1;
}

WideString LowerExtension(const WideString& fileName) {
  const size_t dot = fileName.find_last_of(u'.');
  const size_t slash = fileName.find_last_of(u"\\/");
  if (dot == WideString::npos || (slash != WideString::npos && slash > dot)) return {};
  WideString ext = fileName.substr(dot);
  for (char16_t& c : ext)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return ext;
}

}  // namespace

// ------------------------------------------------------------------------------------ the drag's steps

void TCustomRichPaneEdit::CreateWnd() {
  TCustomRichPane::CreateWnd();
  if (DropTarget() || ComponentState().Contains(csDesigning)) return;
  // Registered with this window and every new one by the toolkit, revoked before each goes. Making it
  // initialises OLE, which a starting program's first paint need not wait for; the window's going drops
  // the waiting work with its registration.
  RunAfterStartup(this, [this] {
    if (!DropTarget()) SetDropTarget(new TRPDropTarget(this));
  });
}

bool TCustomRichPaneEdit::OleAcceptsFormat(Word format) {
  const TRPDragDropFormats f = FAcceptDragDropFormats;
  if (format == 0) return false;
  if (format == CFRP_RPF) return f.Contains(rpddRPF);
  if (format == CFRP_RTF) return f.Contains(rpddRTF);
  if (format == CFRP_URL) return f.Contains(rpddURL);
  switch (format) {
    case CF_TEXT:
      return f.Contains(rpddText);
    case CF_UNICODETEXT:
      return f.Contains(rpddUnicodeText);
    case CF_BITMAP:
    case CF_DIB:
      return f.Contains(rpddBitmap);
    case CF_ENHMETAFILE:
      return f.Contains(rpddMetafile);
    case CF_HDROP:
      return f.Contains(rpddFiles);
    default:
      return false;
  }
}

bool TCustomRichPaneEdit::OleAcceptAtEnter(Longint x, Longint y) {
  if (ComponentState().Contains(csDesigning) || !Style()) return false;
  if (GetReadOnly() && !(GetRootEditor()->GetDocFlags() & kDropOnReadOnly)) return false;
  EditData()->AcquireDragDropCaretInfo();
  StartAutoScrollTimer(true);
  OleDragOverCheck(x, y);
  GetActiveEditor()->EditData()->UpdateCaret(/*scroll=*/false, /*keepStyles=*/false, /*refresh=*/false);
  return true;
}

TPoint TCustomRichPaneEdit::RootClientPoint(const TPoint& pos) {
  TCustomRichPaneEdit* root = GetRootEditor();
  return root == this ? pos : root->ScreenToClient(ClientToScreen(pos));
}

void TCustomRichPaneEdit::OleDragEnterEvent(IDataObject* data, DWORD keyState, DWORD& effect,
                                            DWORD allowedEffects, const TPoint& pos) {
  FDragAllowedEffects = allowedEffects;
  if (!OnOleDragEnter) return;
  const TPoint p = RootClientPoint(pos);
  Longint dropEffect = static_cast<Longint>(effect & 0xF);
  OnOleDragEnter(GetRootEditor(), data, KeysToShiftState(keyState), p.X, p.Y, EffectSet(allowedEffects),
                 dropEffect);
  effect = static_cast<DWORD>(dropEffect);
}

bool TCustomRichPaneEdit::OleDragOverCheck(Longint x, Longint y) {
  SetAutoScrollDirection(y < kAutoScrollMargin ? -1 : y > ClientHeight() - kAutoScrollMargin ? 1 : 0);
  const TRPDragDropCaretInfo* info = EditData()->GetDragDropCaretInfo();
  if (!info) return false;
  RPData()->MoveDropCaret(x, y);
  return info->RPData && info->ItemNo >= 0 && info->RPData->CanInsertAt(info->ItemNo, info->ItemOffs);
}

void TCustomRichPaneEdit::OleDragOverEvent(DWORD keyState, const TPoint& pos, DWORD& effect,
                                           DWORD allowedEffects) {
  if (!OnOleDragOver) return;
  const TPoint p = RootClientPoint(pos);
  Longint dropEffect = static_cast<Longint>(effect & 0xF);
  OnOleDragOver(GetRootEditor(), nullptr, KeysToShiftState(keyState), p.X, p.Y, EffectSet(allowedEffects),
                dropEffect);
  effect = static_cast<DWORD>(dropEffect);
}

void TCustomRichPaneEdit::OleDragLeave() {
  StopAutoScrollTimer();
  TRPEditRPData* data = EditData();
  if (TRPDragDropCaretInfo* info = data->GetDragDropCaretInfo(); info && info->Shown && info->RPData)
    info->RPData->ToggleDropCaret();
  data->ReleaseDragDropCaretInfo();
  if (!data->GetDragDropCaretInfo())
    GetActiveEditor()->EditData()->UpdateCaret(/*scroll=*/false, /*keepStyles=*/false, /*refresh=*/false);
  if (OnOleDragLeave) OnOleDragLeave(GetRootEditor());
}

void TCustomRichPaneEdit::OleDropTargetGone() {
  // The toolkit holds the target while the window is registered; once it goes there is nothing to forget.
}

Word TCustomRichPaneEdit::GetOwnDragFormat() {
  const TRPDragDropFormats f = FAcceptDragDropFormats;
  if (f.Contains(rpddRPF) && CFRP_RPF) return CFRP_RPF;
  if (f.Contains(rpddRTF) && CFRP_RTF) return CFRP_RTF;
  if (TGraphic* graphic = SelectedGraphicOf(RPData())) {
    if (dynamic_cast<TBitmap*>(graphic) && f.Contains(rpddBitmap)) return CF_BITMAP;
    if (dynamic_cast<TMetafile*>(graphic) && f.Contains(rpddMetafile)) return CF_ENHMETAFILE;
  }
  if (f.Contains(rpddUnicodeText)) return CF_UNICODETEXT;
  if (f.Contains(rpddText)) return CF_TEXT;
  return 0;
}

void TCustomRichPaneEdit::RefreshAll() {
  TCustomRichPaneEdit* root = GetRootEditor();
  root->Invalidate();
  for (TCustomRichPaneEdit* inner = root->InnerEditor(); inner; inner = inner->InnerEditor()) {
    // Its siblings (other cells' controls) are shown again over the repainted editor.
    if (TWinControl* parent = inner->Parent()) {
      for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* child = parent->Controls(i);
        if (child == inner || !child->Visible()) continue;
        child->Hide();
        child->Show();
      }
    }
    inner->Invalidate();
  }
}

// ------------------------------------------------------------------------------------ the drag source

TRPDropSource* TCustomRichPaneEdit::AcquireDropSource(DWORD& allowedEffects) {
  TRPDropSource* source = TCustomRichPane::AcquireDropSource(allowedEffects);
  // The dragged selection may go from here: the drag may move it.
  if (source && !GetReadOnly() && EditData()->CanDeleteSelection()) allowedEffects |= DROPEFFECT_MOVE;
  return source;
}

void TCustomRichPaneEdit::ReleaseDropSource(bool moved) {
  TCustomRichPane::ReleaseDropSource(moved);
  if (!moved || !CanChange(false)) return;
  // Moved into another control: the data leaves here, as one undo step.
  TRPEditRPData* data = EditData();
  data->BeginUndoGroup(TRPUndoType::rputDelete, true);
  data->SetUndoGroupMode(true);
  ScopeGuard end([&] {
    data->SetUndoGroupMode(false);
    Change();
  });
  DeleteSelection();
}

// ------------------------------------------------------------------------------------ the drop

void TCustomRichPaneEdit::BeginDropInsert(TDropInsertState& state) {
  if (state.Started) return;
  state.Started = true;
  TRPEditRPData* root = EditData();
  if (!state.GroupOpened) {
    root->BeginUndoGroup(TRPUndoType::rputInsert, true);
    root->SetUndoGroupMode(true);
    state.GroupOpened = true;
    state.FrameGroup = true;
    if (HandleAllocated()) SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
  }
  TRPEditRPData* active = GetActiveEditor()->EditData();
  state.ItemNo = active->GetCaretItemNo();
  state.Offs = active->GetCaretOffs();
  state.AtItemStart = state.ItemNo >= 0 && state.Offs <= active->GetOffsBeforeItem(state.ItemNo);
  state.WasText = state.ItemNo >= 0 && active->GetItemStyle(state.ItemNo) >= 0;
}

void TCustomRichPaneEdit::EndDropInsert(TDropInsertState& state) {
  if (!state.Started) return;
  state.Started = false;
  if (state.FrameGroup) {
    EditData()->SetUndoGroupMode(false);
    // A drop that inserted nothing leaves no empty undo step behind.
    EditData()->UndoList->DropEmptyLastGroup();
    Change();
  }
  // The dropped content becomes the selection.
  TRPEditRPData* active = GetActiveEditor()->EditData();
  const int caretItem = active->GetCaretItemNo();
  const Longint caretOffs = active->GetCaretOffs();
  if (state.ItemNo >= 0 && state.ItemNo < active->GetItemCount() && caretItem >= 0) {
    Longint offs = state.Offs;
    const bool isText = active->GetItemStyle(state.ItemNo) >= 0;
    if (state.AtItemStart && state.WasText && !isText) offs = 0;
    if (state.AtItemStart && isText && offs == 0) offs = 1;
    active->SetSelectionBounds(state.ItemNo, offs, caretItem, caretOffs);
  }
  if (state.FrameGroup) {
    state.FrameGroup = false;
    if (HandleAllocated()) SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
    RefreshAll();
  }
}

bool TCustomRichPaneEdit::InsertDroppedFile(const WideString& fileName) {
  try {
    TPicture picture;
    picture.LoadFromFile(fileName);
    if (TGraphic* graphic = picture.Graphic(); graphic && !graphic->Empty()) {
      TOwned<TGraphic> copy(static_cast<TGraphicClass>(graphic->ClassType())->Create());
      copy->Assign(graphic);
      return InsertPicture("", copy.release(), 0);
    }
  } catch (const std::exception&) {
    // Not a picture: the extension decides.
  }
  const WideString ext = LowerExtension(fileName);
  // These count as inserted whatever the insertion answers.
  if (ext == u".rtf") {
    InsertRTFFromFile(fileName);
    return true;
  }
  if (ext == u".rpf") {
    InsertRPFFromFile(fileName);
    return true;
  }
  if (ext == u".txt") {
    InsertTextFromFile(fileName);
    return true;
  }
  return false;
}

bool TCustomRichPaneEdit::InsertDroppedURL(IDataObject* data) {
  AnsiString url;
  if (!TRPDropTarget::GetAsString(data, CFRP_URL, url) || url.empty()) return false;
  // Without a hyperlink reader the link goes in as its text.
  if (!OnReadHyperlink) {
    InsertText(url);
    return true;
  }
  // A browser names the link by the shortcut it would save ("Page title.url").
  AnsiString title = url;
  TMemoryStream group;
  const Word descriptor = CF_FileGroupDescriptor();
  if (descriptor && TRPDropTarget::HasFormat(data, descriptor) &&
      TRPDropTarget::GetAsStream(data, descriptor, group)) {
    const std::vector<AnsiString> names = ParseFileGroupDescriptor(
        std::span<const Byte>(static_cast<const Byte*>(group.Memory()), static_cast<size_t>(group.Size())));
    if (!names.empty() && !names.front().empty()) title = LinkTitleFromFileName(names.front());
  }
  Longint styleNo = GetActualCurTextStyleNo();
  TRPTag tag;
  // The handler is given the target as documents hold targets: UTF-8.
  OnReadHyperlink(this, AnsiToUtf8(url), AnsiString(), TRPLoadFormat::rplfURL, styleNo, tag, title);
  // Only a text style can hold the link's text.
  if (styleNo >= 0) SetCurTextStyleNo(styleNo);
  return InsertStringTag(title, tag);
}

bool TCustomRichPaneEdit::InsertDroppedFiles(IDataObject* data, TDropInsertState& state) {
  const std::vector<WideString> names = TRPDropTarget::GetFileNames(data);
  if (names.empty()) return false;
  TStringList list;
  for (const WideString& name : names) list.Add(WideToAnsi(name));
  TRPDropFileAction action = rpdfNone;
  bool doDefault = true;
  if (OnDropFiles) OnDropFiles(GetRootEditor(), &list, action, doDefault);
  if (!doDefault) return action != rpdfNone;
  // Files of no kind the editor inserts leave the document and its undo list alone.
  const bool insertable = std::any_of(names.begin(), names.end(), [](const WideString& name) {
    const WideString ext = LowerExtension(name);
    return ext == u".rtf" || ext == u".rpf" || ext == u".txt" || FindGraphicClassByExtension(WideToAnsi(ext));
  });
  if (!insertable) return false;
  BeginDropInsert(state);
  bool any = false;
  for (const WideString& name : names) any = InsertDroppedFile(name) || any;
  return any;
}

bool TCustomRichPaneEdit::InsertDroppedFormat(IDataObject* data, Word format, Word ownFormat,
                                              TDropInsertState& state) {
  if (!OleAcceptsFormat(format)) return false;
  const bool bitmap = format == CF_BITMAP;
  if (bitmap ? !(TRPDropTarget::HasFormat(data, CF_DIB) || TRPDropTarget::HasFormat(data, CF_BITMAP))
             : !TRPDropTarget::HasFormat(data, format))
    return false;
  if (format == CFRP_RPF || format == CFRP_RTF) {
    TMemoryStream stream;
    // An empty block (or a component block whose length runs past it) holds no document.
    if (!TRPDropTarget::GetAsStream(data, format, stream) || stream.Size() == 0) return false;
    BeginDropInsert(state);
    return format == CFRP_RPF ? InsertRPFFromStream(&stream) : InsertRTFFromStream(&stream);
  }
  if (format == CFRP_URL) {
    BeginDropInsert(state);
    return InsertDroppedURL(data);
  }
  if (format == CF_TEXT) {
    AnsiString text;
    if (!TRPDropTarget::GetAsString(data, CF_TEXT, text)) return false;
    BeginDropInsert(state);
    InsertText(text);
    return true;
  }
  if (format == CF_UNICODETEXT) {
    AnsiString raw;
    if (!TRPDropTarget::GetAsUnicodeText(data, raw)) return false;
    BeginDropInsert(state);
    InsertTextW(raw);
    return true;
  }
  if (bitmap) {
    TOwned<TBitmap> picture = TRPDropTarget::GetAsBitmap(data, ownFormat != CF_BITMAP);
    if (!picture || picture->Empty()) return false;
    BeginDropInsert(state);
    return InsertPicture("", picture.release(), 0);
  }
  if (format == CF_ENHMETAFILE) {
    TOwned<TMetafile> picture = TRPDropTarget::GetAsMetafile(data);
    if (!picture || picture->Empty()) return false;
    BeginDropInsert(state);
    return InsertPicture("", picture.release(), 0);
  }
  if (format == CF_HDROP) return InsertDroppedFiles(data, state);
  return false;
}

bool TCustomRichPaneEdit::InsertDroppedData(IDataObject* data, Word ownFormat, bool move, DWORD keyState,
                                            const TPoint& pos, DWORD allowedEffects, TDropInsertState& state,
                                            Longint& handlerEffect) {
  if (OnOleDrop) {
    handlerEffect = move ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    BeginDropInsert(state);
    bool doDefault = true;
    const TPoint p = RootClientPoint(pos);
    OnOleDrop(GetRootEditor(), data, KeysToShiftState(keyState), p.X, p.Y, EffectSet(allowedEffects),
              handlerEffect, doDefault);
    if (!doDefault) return true;
  }
  if (ownFormat != 0) return InsertDroppedFormat(data, ownFormat, ownFormat, state);
  // Unicode text first when the current text style is Unicode.
  const bool unicodeFirst = GetActiveEditor()->CurTextStyleIsUnicode();
  const Word order[] = {CFRP_RPF,
                        CFRP_RTF,
                        CFRP_URL,
                        static_cast<Word>(unicodeFirst ? CF_UNICODETEXT : CF_TEXT),
                        static_cast<Word>(unicodeFirst ? CF_TEXT : CF_UNICODETEXT),
                        CF_BITMAP,
                        CF_ENHMETAFILE,
                        CF_HDROP};
  return std::any_of(std::begin(order), std::end(order),
                     [&](Word format) { return InsertDroppedFormat(data, format, 0, state); });
}

DWORD TCustomRichPaneEdit::OleDrop(IDataObject* data, bool move, DWORD keyState, const TPoint& pos,
                                   DWORD allowedEffects) {
  StopAutoScrollTimer();
  TRPEditRPData* root = EditData();
  TRPDragDropCaretInfo* info = root->GetDragDropCaretInfo();
  if (info && info->Shown && info->RPData) info->RPData->ToggleDropCaret();
  bool caretReleased = false;
  const auto releaseCaret = [&] {
    if (caretReleased) return;
    caretReleased = true;
    root->ReleaseDragDropCaretInfo();
  };
  TDropInsertState state;
  bool moveGroup = false;
  bool historyLent = false;
  bool inserted = false;
  ScopeGuard finish([&] {
    releaseCaret();
    EndDropInsert(state);
    if (moveGroup) {
      root->SetUndoGroupMode(false);
      // A cell editor's deletion with undo off left no record to take back.
      if (!inserted && root->UndoList->Count() > 0) {
        // The moved data did not arrive: the deletion is taken back, so that nothing is lost.
        root->UndoList->Undo(root);
        root->RedoList->Clear();
        NotifyChanged(false);
      }
      if (historyLent) {
        root->UndoList->Clear();
        root->RedoList->Clear();
        root->UndoList->Limit = 0;
      }
      if (HandleAllocated()) SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
      RefreshAll();
    }
    GetActiveEditor()->EditData()->UpdateCaret(/*scroll=*/false, /*keepStyles=*/false, /*refresh=*/false);
  });
  if (!info || !info->RPData || info->ItemNo < 0) return DROPEFFECT_NONE;
  TCustomRPFormattedData* target = info->RPData;
  int itemNo = info->ItemNo;
  Longint offs = info->ItemOffs;

  const auto placeCaret = [&](TCustomRPFormattedData* document, int item, Longint o) {
    auto* editable = dynamic_cast<TCustomRPFormattedData*>(document->Edit());
    if (!editable) editable = document;
    editable->SetSelectionBounds(item, o, item, o);
    return dynamic_cast<TRPEditRPData*>(editable);
  };
  // Into the dragged selection itself: nothing moves, the caret goes there.
  if (target->IsInSelection(itemNo, offs)) {
    placeCaret(target, itemNo, offs);
    target->InvalidateHost();
    return DROPEFFECT_NONE;
  }
  if (!target->CanInsertAt(itemNo, offs)) return DROPEFFECT_NONE;

  Word ownFormat = 0;
  // A drag from any editor of this one's tree (a cell's selection too) runs from the root editor, whose
  // drag source renders the selection of the innermost editor.
  TCustomRichPaneEdit* dragger = GetRootEditor();
  TRPDropSource* ownSource = dragger->RPData()->IsDragging() ? dragger->DropSource() : nullptr;
  if (ownSource) {
    // Taken now: a move deletes the dragged selection before the insertion.
    ownFormat = GetOwnDragFormat();
    if (ownFormat != 0 && !ownSource->GetDataInFormat(ownFormat)) ownFormat = 0;
    if (move) {
      if (HandleAllocated()) SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
      // The dragged selection: in this editor's document or in the cell editor open inside it.
      TRPEditRPData* selected = GetActiveEditor()->EditData();
      // With undo off the deletion is recorded all the same until the data has arrived, so that a failed
      // insertion gives the dragged selection back; the record goes afterwards. A selection in a cell
      // editor is recorded there, and that editor may close before the data arrives: nothing is lent.
      if (root->UndoList->Limit == 0 && selected == root) {
        root->UndoList->Limit = 1;
        historyLent = true;
      }
      root->BeginUndoGroup(TRPUndoType::rputInsert, true);
      root->SetUndoGroupMode(true);
      moveGroup = true;
      state.GroupOpened = true;
      // The drop point follows the deletion, counted as characters of the whole document.
      int first, last;
      Longint firstOffs, lastOffs;
      selected->GetSelectionBounds(first, last, firstOffs, lastOffs, true);
      const int dropPos = LinearPos(root, target, itemNo, offs);
      const int selStart = LinearPos(root, selected, first, firstOffs);
      const int selEnd = LinearPos(root, selected, last, lastOffs);
      DeleteSelection();
      // The drag's runner must not delete it again once the drag is over.
      dragger->RPData()->State &= ~rpstDragMayDelete;
      if (dropPos >= 0 && selStart >= 0 && selEnd >= selStart) {
        int position = dropPos >= selEnd ? dropPos - (selEnd - selStart) : dropPos;
        TCustomRPData* found = nullptr;
        if (FindLinearPosition(root, position, found, itemNo, offs))
          if (auto* f = dynamic_cast<TCustomRPFormattedData*>(found)) target = f;
      }
    }
  }
  TRPEditRPData* edit = placeCaret(target, itemNo, offs);
  if (!edit) {
    root->Beep();
    return DROPEFFECT_NONE;
  }
  releaseCaret();
  Longint handlerEffect = 0;
  inserted = InsertDroppedData(data, ownFormat, move, keyState, pos, allowedEffects, state, handlerEffect);
  if (!inserted) return DROPEFFECT_NONE;
  // Moved into a cell, whose editor opened for it: the target's steps join the move's group, beside the
  // deletion from the outer text or from another cell, so that one undo takes back both.
  if (moveGroup) root->FinishInnerEditing();
  if (handlerEffect != 0) return static_cast<DWORD>(handlerEffect);
  return move ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

}  // namespace tk
