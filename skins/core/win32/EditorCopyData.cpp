// The skin editor's preview block.
#include "skins/core/win32/EditorCopyData.h"

#include <cstring>
#include <string_view>

#include "skins/core/win32/SkinManager.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

// A field's text: up to its first zero byte, never past the field.
std::string_view FieldText(const char* field, size_t size) { return {field, strnlen(field, size)}; }

}  // namespace

void HandleEditorCopyData(TMessage& message, TsSkinManager* manager) {
  if (message.WParam != kEditorDataKind) return;
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(message.LParam);
  // The block comes from another program: nothing is read beyond what it holds.
  if (!data || !data->lpData || data->cbData < kEditorBlockSize) return;
  const auto* block = static_cast<const char*>(data->lpData);
  Cardinal signature;
  std::memcpy(&signature, block, sizeof signature);
  if (signature != kEditorDataSignature) return;
  const char* name = block + 4;
  const char* directory = name + kEditorNameSize;
  const char* text = directory + kEditorDirectorySize;

  SkinEditorPreviewFlag = true;
  manager->BeginUpdate();
  TOwned<TStringList> lines = Own(Create<TStringList>());
  lines->SetText(AnsiString(FieldText(text, kEditorTextSize)));
  {
    SkinOverrideText = lines.get();
    ScopeGuard loaded([] { SkinOverrideText = nullptr; });
    manager->SetSkinDirectory(AnsiToWide(FieldText(directory, kEditorDirectorySize)));
    manager->SetSkinName(AnsiToWide(FieldText(name, kEditorNameSize)));
  }
  manager->EndUpdate(true, false);
  message.Result = 1;
}

}  // namespace tk
