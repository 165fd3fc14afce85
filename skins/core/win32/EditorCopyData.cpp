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
template <size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return {field, strnlen(field, N)};
}

}  // namespace

void HandleEditorCopyData(TMessage& message, TsSkinManager* manager) {
  if (message.WParam != kEditorDataKind) return;
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(message.LParam);
  // The block comes from another program: nothing is read beyond what it holds.
  if (!data || !data->lpData || data->cbData < sizeof(EditorCopyDataRecord)) return;
  const auto& block = *static_cast<const EditorCopyDataRecord*>(data->lpData);
  if (block.Signature != kEditorDataSignature) return;

  SkinEditorPreviewFlag = true;
  manager->BeginUpdate();
  TOwned<TStringList> lines = Own(Create<TStringList>());
  lines->SetText(AnsiString(FieldText(block.Options)));
  {
    SkinOverrideText = lines.get();
    ScopeGuard loaded([] { SkinOverrideText = nullptr; });
    manager->SetSkinDirectory(AnsiToWide(FieldText(block.SkinDirectory)));
    manager->SetSkinName(AnsiToWide(FieldText(block.SkinName)));
  }
  manager->EndUpdate(true, false);
  message.Result = 1;
}

}  // namespace tk
