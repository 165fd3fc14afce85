// The item base class, the text item and the bases of the non-text kinds.
#include "richtext/model/CustomRPItemInfo.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "richtext/model/CustomRPData.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/ScreenAndDevice.h"
#include "richtext/model/StyleUsage.h"
#include "toolkit/rtl/Math.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

TK_IMPLEMENT_CLASS(TCustomRPItemInfo, TPersistent)
TK_IMPLEMENT_CLASS(TRPTextItemInfo, TCustomRPItemInfo)
TK_IMPLEMENT_CLASS(TRPNonTextItemInfo, TCustomRPItemInfo)
TK_IMPLEMENT_CLASS(TRPFullLineItemInfo, TRPNonTextItemInfo)
TK_IMPLEMENT_CLASS(TRPRectItemInfo, TRPNonTextItemInfo)

TCustomRPItemInfoClass TextItemClass = &TRPTextItemInfo::ClassInfo;

namespace {

// Ids are the 1-based positions; names compare case-sensitively.
constexpr std::array<std::string_view, 14> kIntPropertyNames = {
    "vshift",          "vshiftabs", "width",     "height",      "transparent", "tmode",     "tcolor",
    "minheightonpage", "spacing",   "resizable", "unremovable", "nohtmlsize",  "ainterval", "visible"};
constexpr std::array<std::string_view, 3> kStrPropertyNames = {"hint", "alt", "filename"};

// Ids of the extra integer properties the base classes keep.
constexpr int kVShiftProperty = 1, kVShiftAbsProperty = 2, kSpacingProperty = 9, kUnremovableProperty = 11;

template <size_t N>
int FindName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<int>(i) + 1;
  return 0;
}

void WriteLine(TStream* stream, std::string_view name, std::string_view value) {
  AnsiString line;
  line.reserve(name.size() + value.size() + 3);
  line.append(name).append("=").append(value).append("\r\n");
  stream->WriteBuffer(line.data(), static_cast<Longint>(line.size()));
}

}  // namespace

int FindItemIntPropertyId(std::string_view name) { return FindName(kIntPropertyNames, name); }
int FindItemStrPropertyId(std::string_view name) { return FindName(kStrPropertyNames, name); }

void WriteItemIntProperty(TStream* stream, int id, Longint value) {
  WriteLine(stream, kIntPropertyNames.at(static_cast<size_t>(id - 1)), std::to_string(value));
}

void WriteItemStrProperty(TStream* stream, int id, const AnsiString& value) {
  WriteLine(stream, kStrPropertyNames.at(static_cast<size_t>(id - 1)), value);
}

TCustomRPItemInfo::TCustomRPItemInfo(TCustomRPData*) {}
TCustomRPItemInfo::~TCustomRPItemInfo() = default;

Longint TCustomRPItemInfo::GetMinWidth(const TRPScreenAndDevice* res, TCanvas*, TCustomRPData*) {
  if (!res) return 20;
  return MulDiv(20, res->ppixDevice, res->ppixScreen);
}

bool TCustomRPItemInfo::GetBoolProperty(TRPItemBoolProperty prop) const {
  switch (prop) {
    case TRPItemBoolProperty::ibpHasContent:
    case TRPItemBoolProperty::ibpHasNameLine:
      return true;
    default:
      return static_cast<int>(prop) >= static_cast<int>(TRPItemBoolProperty::ibpStyledLikeText);
  }
}

bool TCustomRPItemInfo::GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle*) const {
  return prop == TRPItemStyledBoolProperty::isbPrintAsBitmap;
}

void TCustomRPItemInfo::Inserting(TCustomRPData* rpData, AnsiString& text, bool) {
  if (rpData) rpData->DoItemAction(TRPItemAction::rpiaInserting, this, text, rpData);
}

void TCustomRPItemInfo::Inserted(TCustomRPData* rpData, int) {
  if (!rpData) return;
  UpdateAnimator(rpData);
  AnsiString empty;
  rpData->DoItemAction(TRPItemAction::rpiaInserted, this, empty, rpData);
}

void TCustomRPItemInfo::UpdateForDocWidth(Longint, TRPDrawLineInfo*, bool, TCanvas*, TCustomRPData*,
                                          const TRPScreenAndDevice*, Longint& extra, Longint& descent, bool,
                                          bool) {
  extra = 0;
  descent = 1;
}

short TCustomRPItemInfo::GetHypertextCursor(TRPStyle* rpStyle) const { return rpStyle->JumpCursor; }

void TCustomRPItemInfo::AsText(Longint, TCustomRPData*, const AnsiString&, const WideString&, bool, bool,
                               AnsiString& text) {
  text.clear();
}

void TCustomRPItemInfo::SaveExtraProperties(TStream* stream) {
  if (!Hint.empty()) WriteItemStrProperty(stream, 1, Hint);
}

void TCustomRPItemInfo::AssignItem(const TCustomRPItemInfo* source) {
  StyleNo = source->StyleNo;
  ParaNo = source->ParaNo;
  ItemOptions = source->ItemOptions;
  Hint = source->Hint;
}

bool TCustomRPItemInfo::SetStrProperty(int propId, const AnsiString& value) {
  if (propId != 1) return false;
  Hint = value;
  return true;
}

bool TCustomRPItemInfo::GetStrProperty(int propId, AnsiString& value) const {
  if (propId != 1) return false;
  value = Hint;
  return true;
}

void TCustomRPItemInfo::ReadPropertyLine(std::string_view line) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  const std::string_view name = line.substr(0, eq), value = line.substr(eq + 1);
  if (const int id = FindItemIntPropertyId(name)) {
    Longint n = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || end != value.data() + value.size()) n = 0;  // StrToIntDef(value, 0)
    SetIntProperty(id, n);
  } else if (const int sid = FindItemStrPropertyId(name)) {
    SetStrProperty(sid, AnsiString(value));
  } else {
    SetCustomProperty(AnsiString(name), AnsiString(value));
  }
}

bool TCustomRPItemInfo::ReadRPFLine(std::string_view line, TCustomRPData*, Longint, int, int, AnsiString&,
                                    TRPFLineMode&, TRPFReaderState&) {
  ReadPropertyLine(line);
  return true;
}

void TCustomRPItemInfo::MovingToUndoList(int itemNo, TCustomRPData* rpData) {
  AnsiString text = rpData->GetItemText(itemNo);
  rpData->DoItemAction(TRPItemAction::rpiaMovingToUndoList, this, text, rpData);
  ClearWordPainters(0);
}

void TCustomRPItemInfo::ApplyStyleConversion(TCustomRPData* rpData, int, Longint userData, Byte mode) {
  ApplyStyleConversionInside(rpData, userData, false, mode);
}

void TCustomRPItemInfo::SetJoinsPrevious(bool value) {
  if (value) {
    ItemOptions |= rpioJoinsPrevious;
    ItemOptions &= static_cast<Byte>(~(rpioPageBreakBefore | rpioLineBreakBefore));
  } else {
    ItemOptions &= static_cast<Byte>(~rpioJoinsPrevious);
  }
}

void TCustomRPItemInfo::SetLineBreakBefore(bool value) {
  if (!value || GetBoolProperty(TRPItemBoolProperty::ibpFullLine)) {
    ItemOptions &= static_cast<Byte>(~rpioLineBreakBefore);
  } else {
    ItemOptions &= static_cast<Byte>(~rpioJoinsPrevious);
    ItemOptions |= rpioLineBreakBefore;
  }
}

void TCustomRPItemInfo::SetPageBreakBefore(bool value) {
  if (value) {
    ItemOptions &= static_cast<Byte>(~(rpioJoinsPrevious | rpioLineBreakBefore));
    ItemOptions |= rpioPageBreakBefore;
  } else {
    ItemOptions &= static_cast<Byte>(~rpioPageBreakBefore);
  }
}

Longint TCustomRPItemInfo::GetActualStyleNo(TRPStyle* rpStyle) const {
  if (StyleNo != rpsnDefaultStyle) return StyleNo;
  const Longint def = rpStyle ? rpStyle->ParaStyles()->GetItem(ParaNo)->DefStyleNo : -1;
  return def < 0 ? 0 : def;
}

void TCustomRPItemInfo::AddMisspelling(Longint startOffs, Longint length) {
  WordPaintList.push_back(std::make_unique<TRPWordMisspellPainter>(startOffs, length));
}

void TCustomRPItemInfo::ClearMisspellings() {
  ItemState &= static_cast<Byte>(~1);
  std::erase_if(WordPaintList,
                [](const auto& p) { return dynamic_cast<TRPWordMisspellPainter*>(p.get()) != nullptr; });
}

void TCustomRPItemInfo::ClearWordPainters(Longint offs) {
  ItemState &= static_cast<Byte>(~1);
  if (offs <= 1) {
    WordPaintList.clear();
    return;
  }
  std::erase_if(WordPaintList, [offs](const auto& p) { return Int64{p->StartOffs} + p->Length > offs; });
}

bool TCustomRPItemInfo::AdjustWordPaintersOnInsert(Longint offs, char ch, TCustomRPData* rpData) {
  const bool delimiter = rpData->IsDelimiterA(ch);
  const Int64 d = delimiter ? 0 : 1;
  bool removed = false;
  for (size_t i = WordPaintList.size(); i-- > 0;) {
    TRPWordPainter& p = *WordPaintList[i];
    if (offs >= Int64{p.StartOffs} + p.Length + d) continue;
    if (p.StartOffs < offs + d) {
      WordPaintList.erase(WordPaintList.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    } else {
      ++p.StartOffs;
    }
  }
  return removed || delimiter;
}

bool TCustomRPItemInfo::AdjustWordPaintersOnDelete(Longint offs, Longint count) {
  bool removed = false;
  for (size_t i = WordPaintList.size(); i-- > 0;) {
    TRPWordPainter& p = *WordPaintList[i];
    if (Int64{offs} + count - 1 >= Int64{p.StartOffs} + p.Length + 1) continue;
    if (Int64{offs} + 1 < p.StartOffs) {
      p.StartOffs -= count;
    } else {
      WordPaintList.erase(WordPaintList.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
  }
  return removed;
}

bool TCustomRPItemInfo::GetMisspellingAt(Longint offs, Longint& startOffs, Longint& length) const {
  for (size_t i = WordPaintList.size(); i-- > 0;) {
    const TRPWordPainter& p = *WordPaintList[i];
    if (p.StartOffs <= offs && offs <= Int64{p.StartOffs} + p.Length) {
      startOffs = p.StartOffs;
      length = p.Length;
      return true;
    }
  }
  return false;
}

bool TCustomRPItemInfo::IsMisspelledAt(Longint offs) const {
  return std::any_of(WordPaintList.begin(), WordPaintList.end(), [offs](const auto& p) {
    return p->StartOffs <= offs && offs < Int64{p->StartOffs} + p->Length;
  });
}

void TCustomRPItemInfo::MarkStylesInUse(TRPStyleUsageData* usage) {
  TRPStyleUsageData::Mark(usage->UsedParaStyles, ParaNo);
}

void TCustomRPItemInfo::UpdateStyles(TRPStyleUsageData* usage) {
  ParaNo = TRPStyleUsageData::Renumbered(usage->UsedParaStyles, ParaNo);
}

void TRPTextItemInfo::MarkStylesInUse(TRPStyleUsageData* usage) {
  TCustomRPItemInfo::MarkStylesInUse(usage);
  if (StyleNo != rpsnDefaultStyle) TRPStyleUsageData::Mark(usage->UsedTextStyles, StyleNo);
}

void TRPTextItemInfo::UpdateStyles(TRPStyleUsageData* usage) {
  TCustomRPItemInfo::UpdateStyles(usage);
  if (StyleNo != rpsnDefaultStyle) StyleNo = TRPStyleUsageData::Renumbered(usage->UsedTextStyles, StyleNo);
}

bool TRPTextItemInfo::GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const {
  switch (prop) {
    case TRPItemStyledBoolProperty::isbJump:
    case TRPItemStyledBoolProperty::isbFocusable:
    case TRPItemStyledBoolProperty::isbFocusRect:
      return rpStyle && rpStyle->TextStyles()->GetItem(GetActualStyleNo(rpStyle))->Jump;
    case TRPItemStyledBoolProperty::isbHoverSensitive: {
      if (!rpStyle) return false;
      const Longint s = GetActualStyleNo(rpStyle);
      return rpStyle->TextStyles()->GetItem(s)->Jump && rpStyle->IsStyleHoverSensitive(s);
    }
    default:
      return TCustomRPItemInfo::GetStyledBoolProperty(prop, rpStyle);
  }
}

bool TRPTextItemInfo::ReadRPFExtraHeader(std::string_view& rest, TCustomRPData*) {
  const size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos || rest[start] != '"') return true;
  AnsiString hint;
  size_t i = start + 1;
  while (i < rest.size()) {
    if (rest[i] == '"') {
      if (i + 1 < rest.size() && rest[i + 1] == '"') {  // a doubled quote stands for one
        hint += '"';
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    hint += rest[i++];
  }
  Hint = hint;
  rest.remove_prefix(i);
  return true;
}

void TRPNonTextItemInfo::AssignItem(const TCustomRPItemInfo* source) {
  if (auto* n = dynamic_cast<const TRPNonTextItemInfo*>(source)) DeleteProtect = n->DeleteProtect;
  TCustomRPItemInfo::AssignItem(source);
}

bool TRPNonTextItemInfo::SetIntProperty(int propId, Longint value) {
  if (propId != kUnremovableProperty) return TCustomRPItemInfo::SetIntProperty(propId, value);
  DeleteProtect = value != 0;
  return true;
}

bool TRPNonTextItemInfo::GetIntProperty(int propId, Longint& value) const {
  if (propId != kUnremovableProperty) return TCustomRPItemInfo::GetIntProperty(propId, value);
  value = DeleteProtect ? 1 : 0;
  return true;
}

int TRPNonTextItemInfo::GetExtraPropertyCount() const {
  return TCustomRPItemInfo::GetExtraPropertyCount() + (DeleteProtect ? 1 : 0);
}

void TRPNonTextItemInfo::SaveExtraProperties(TStream* stream) {
  TCustomRPItemInfo::SaveExtraProperties(stream);
  if (DeleteProtect) WriteItemIntProperty(stream, kUnremovableProperty, 1);
}

void TRPRectItemInfo::AssignItem(const TCustomRPItemInfo* source) {
  if (auto* r = dynamic_cast<const TRPRectItemInfo*>(source)) {
    MinHeightOnPage = r->MinHeightOnPage;
    VAlign = r->VAlign;
    VShift = r->VShift;
    VShiftAbs = r->VShiftAbs;
    Spacing = r->Spacing;
  }
  TRPNonTextItemInfo::AssignItem(source);
}

bool TRPRectItemInfo::SetIntProperty(int propId, Longint value) {
  switch (propId) {
    case kVShiftProperty:
      VShift = value;
      return true;
    case kVShiftAbsProperty:
      VShiftAbs = value != 0;
      return true;
    case kSpacingProperty:
      Spacing = std::max<Longint>(value, 0);
      return true;
    default:
      return TRPNonTextItemInfo::SetIntProperty(propId, value);
  }
}

bool TRPRectItemInfo::GetIntProperty(int propId, Longint& value) const {
  switch (propId) {
    case kVShiftProperty:
      value = VShift;
      return true;
    case kVShiftAbsProperty:
      value = VShiftAbs ? 1 : 0;
      return true;
    case kSpacingProperty:
      value = Spacing;
      return true;
    default:
      return TRPNonTextItemInfo::GetIntProperty(propId, value);
  }
}

int TRPRectItemInfo::GetExtraPropertyCount() const {
  return TRPNonTextItemInfo::GetExtraPropertyCount() + (VShift != 0 ? 1 : 0) + (VShiftAbs ? 1 : 0) +
         (Spacing != 1 ? 1 : 0);
}

void TRPRectItemInfo::SaveExtraProperties(TStream* stream) {
  TRPNonTextItemInfo::SaveExtraProperties(stream);
  if (VShift != 0) WriteItemIntProperty(stream, kVShiftProperty, VShift);
  if (VShiftAbs) WriteItemIntProperty(stream, kVShiftAbsProperty, 1);
  if (Spacing != 1) WriteItemIntProperty(stream, kSpacingProperty, Spacing);
}

bool TRPRectItemInfo::ReadRPFExtraHeader(std::string_view& rest, TCustomRPData*) {
  if (rest.find_first_not_of(' ') == std::string_view::npos) {
    VAlign = 0;
    return true;
  }
  Longint v = 0;
  if (!ScanRPFInteger(rest, v)) return false;
  VAlign = static_cast<Byte>(v);
  return true;
}

bool TRPFullLineItemInfo::GetBoolProperty(TRPItemBoolProperty prop) const {
  return prop == TRPItemBoolProperty::ibpFullLine || TRPNonTextItemInfo::GetBoolProperty(prop);
}

}  // namespace tk
