// Plain-text load and save of a document: 8-bit text in the styles' code pages, or UTF-16LE with its
// byte-order mark; loading also reads UTF-8, with or without its mark.
#include <algorithm>

#include "richtext/model/CustomRPData.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileStream.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

bool TCustomRPData::LoadText(const WideString& fileName, Longint styleNo, Longint paraNo,
                             bool asSingleParagraph) {
  try {
    auto stream = Own(Create<TFileStream>(fileName, fmOpenRead | fmShareDenyWrite));
    return LoadTextFromStream(stream.get(), styleNo, paraNo, asSingleParagraph);
  } catch (const Exception&) {
    return false;
  }
}

bool TCustomRPData::LoadTextFromStream(TStream* stream, Longint styleNo, Longint paraNo,
                                       bool asSingleParagraph) {
  const Int64 remaining = stream->Size() - stream->Position();
  if (remaining <= 0) return true;
  // One string holds the whole rest of the stream: refuse what a 32-bit build could not address.
  if (remaining > Int64{0x7FFFFFFF}) return false;
  AnsiString text(static_cast<size_t>(remaining), '\0');
  stream->ReadBuffer(text.data(), static_cast<Longint>(remaining));
  if (std::optional<WideString> w = UnicodeFileText(text)) {
    std::replace(w->begin(), w->end(), u'\0', u'?');
    return AddLines(std::u16string_view(*w), styleNo, paraNo, paraNo, asSingleParagraph, TLineForm::Wide,
                    TRPTag());
  }
  ReplaceNulChars(text);
  return AddTextLines(text, styleNo, paraNo, paraNo, asSingleParagraph, true, TRPTag());
}

bool TCustomRPData::SaveText(const WideString& fileName, Longint lineWidth, bool unicode) {
  try {
    auto stream = Own(Create<TFileStream>(fileName, fmCreate));
    return SaveTextToStream(ExtractFilePath(fileName), stream.get(), lineWidth, /*selectionOnly=*/false,
                            /*textOnly=*/false, unicode, unicode);
  } catch (const Exception&) {
    return false;
  }
}

void TCustomRPData::WriteItemPart(TStream* stream, const WideString& path, int itemNo, int startOffs,
                                  int endOffs, Longint lineWidth, bool textOnly, bool unicode) {
  TCustomRPItemInfo* item = GetItem(itemNo);
  AnsiString text;
  if (item->StyleNo >= 0) {
    const Byte options = item->ItemOptions;
    const int len = GetItemTextLength(GetItemText(itemNo), options);
    startOffs = std::clamp(startOffs, 1, len + 1);
    endOffs = std::clamp(endOffs, startOffs, len + 1);
    text = CopyItemText(GetItemText(itemNo), startOffs, endOffs - startOffs, options);
    if (DoSaveItemToFile(path, this, itemNo, text, unicode, TRPSaveFormat::rpsfText)) {
      WriteStreamString(stream, text);
      return;
    }
    if (item->IsUnicode() && !unicode)
      text = RawUnicodeToAnsi(text, GetDefaultCodePage());
    else if (!item->IsUnicode() && unicode)
      text = AnsiToRawUnicode(text, GetStyleCodePage(GetActualStyleNo(item)));
    WriteStreamString(stream, text);
    return;
  }
  if ((textOnly && !item->GetBoolProperty(TRPItemBoolProperty::ibpTextInTextOnly)) || startOffs >= endOffs)
    return;
  if (DoSaveItemToFile(path, this, itemNo, text, unicode, TRPSaveFormat::rpsfText)) {
    WriteStreamString(stream, text);
    return;
  }
  const bool unicodeText = item->GetBoolProperty(TRPItemBoolProperty::ibpUnicodeText);
  item->AsText(lineWidth, this, GetItemText(itemNo), path, textOnly, unicode && unicodeText, text);
  if (unicode && !unicodeText) text = AnsiToRawUnicode(text, GetDefaultCodePage());
  WriteStreamString(stream, text);
}

bool TCustomRPData::SaveTextToStream(const WideString& path, TStream* stream, Longint lineWidth,
                                     bool selectionOnly, bool textOnly, bool unicode, bool writeSignature) {
  try {
    int startNo = -1, endNo = -1, startOffs = 0, endOffs = 0;
    GetSaveRange(GetSaveScope(selectionOnly), startNo, endNo, startOffs, endOffs);
    if (startNo == -1 || startNo > endNo) return true;
    if (unicode && writeSignature) WriteStreamString(stream, "\xFF\xFE");
    const auto separator = [&](std::string_view s) {
      WriteStreamString(stream, unicode ? AnsiToRawUnicode(s, GetDefaultCodePage()) : AnsiString(s));
    };
    if (selectionOnly) {
      const int section = GetParaSectionStart(startNo);
      if (GetItem(section)->StyleNo == rpsnListMarker)
        WriteItemPart(stream, path, section, 0, 1, lineWidth, textOnly, unicode);
    }
    if (startNo == endNo) {
      WriteItemPart(stream, path, startNo, startOffs, endOffs, lineWidth, textOnly, unicode);
      return true;
    }
    WriteItemPart(stream, path, startNo, startOffs, GetOffsAfterItem(startNo), lineWidth, textOnly, unicode);
    for (int i = startNo + 1; i <= endNo; ++i) {
      if (GetItem(i)->GetPageBreakBefore() && SavePageBreaksAsFormFeed)
        separator("\f");
      else if (IsFromNewLine(i))
        separator("\r\n");
      const int to = i == endNo ? endOffs : GetOffsAfterItem(i);
      WriteItemPart(stream, path, i, GetOffsBeforeItem(i), to, lineWidth, textOnly, unicode);
    }
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace tk
