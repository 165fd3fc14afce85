// The loaded skin's model and its lookups.
#include "skins/core/SkinModel.h"

#include <vector>

#include "skins/core/SkinParentChain.h"
#include "skins/core/SkinSections.h"
#include "toolkit/platform/SystemColors.h"
#include "toolkit/rtl/KeyedHash.h"

namespace tk {

namespace {

// Holds the sections, masks and patterns of a loaded skin and finds items by section and item
// name, climbing to parent sections when a section lacks the item. Setting the sections resolves
// their names and parents; adding items fills one index by names and one by section and item
// numbers, and in both the first item wins. Single lookups climb the chain on demand, while
// UpdateCommonIndexes stores the answers for fixed names and for every section but the global one.
// Those stored answers are a snapshot: they have to be computed again after sections or masks
// change.
constexpr TColor kFuchsia = 0xFF00FF;
constexpr TColor kWhite = 0xFFFFFF;

std::string PairKey(std::string_view section, std::string_view item) {
  std::string key(section);
  // The zero character marks where the section ends: without it "AB" with "C" and "A" with "BC"
  // would make the same key.
  key += '\0';
  key += item;
  return key;
}

// The map's index of `key`, or -1.
int Find(const TSkinNameMap<std::string, int>& map, std::string_view key) {
  const auto found = map.find(key);
  return found == map.end() ? -1 : found->second;
}

// The section takes the upper 32 bits and the item the lower ones, so section 2 with item 5 gives
// 0x200000005. Going through uint32 first keeps a sign from spreading into the other half.
std::uint64_t SectionItemKey(int section, int item) {
  return std::uint64_t(std::uint32_t(section)) << 32 | std::uint32_t(item);
}

}  // namespace

std::size_t TsSkinModel::TSectionItemHash::operator()(std::uint64_t key) const {
  return static_cast<std::size_t>(KeyedHash({}, key));
}

// The name index has to be complete before IndexSectionItems runs, because parents and item keys
// are resolved through it. When a name repeats, try_emplace keeps its lowest index.
void TsSkinModel::SetGeneralData(TsGeneralDataArray sections) {
  FGeneralData = std::move(sections);
  FSectionIndex.clear();
  for (size_t i = 0; i < FGeneralData.size(); ++i)
    FSectionIndex.try_emplace(FGeneralData[i].SectionName, static_cast<int>(i));
  IndexSectionItems();
}

// Rebuilds whatever depends on section numbers, since a new section list gives the same names
// other numbers. Masks and patterns added before their section was known get their numbered keys
// here. The indexes by name hold no section numbers and stay as they are.
void TsSkinModel::IndexSectionItems() {
  const size_t n = FGeneralData.size();
  FParents.assign(n, -1);
  FFirstOfName.assign(n, -1);
  for (size_t i = 0; i < n; ++i) {
    const std::string_view name = FGeneralData[i].SectionName;
    FParents[i] = ParentIndex(static_cast<int>(i), name);
    // With the same name at 0 and 3, both get 0, so a repeated section finds the items filed under
    // the first. An empty name gives -1.
    FFirstOfName[i] = GetSectionIndex(name);
  }
  FMaskBySection.clear();
  FTextureBySection.clear();
  FPatternBySection.clear();
  for (size_t i = 0; i < FMasks.size(); ++i) {
    const TsMaskData& m = FMasks[i];
    // Walking the items in the order they were added keeps the rule that the first of equal keys
    // wins.
    KeyBySection(FMaskBySection, m.SectionName, m.ItemName, static_cast<int>(i));
    if (m.ImageKind == 1) KeyBySection(FTextureBySection, m.SectionName, m.ItemName, static_cast<int>(i));
  }
  for (size_t i = 0; i < FPatterns.size(); ++i)
    KeyBySection(FPatternBySection, FPatterns[i].SectionName, FPatterns[i].ItemName, static_cast<int>(i));
}

// Gives each item name a small number, counted up from 0. Names are never removed one by one, so
// the size of the map is always a free number.
int TsSkinModel::ItemNumber(std::string_view item) {
  if (const auto found = FItemNumbers.find(item); found != FItemNumbers.end()) return found->second;
  const int number = static_cast<int>(FItemNumbers.size());
  FItemNumbers.emplace(std::string(item), number);
  return number;
}

void TsSkinModel::KeyBySection(TSectionItems& items, std::string_view section, std::string_view item,
                               int index) {
  // The name gets its number even when the section is unknown: SearchInherited gives up on a name
  // without a number, before it could reach its search by names.
  const int number = ItemNumber(item), first = GetSectionIndex(section);
  if (first >= 0) items.try_emplace(SectionItemKey(first, number), index);
}

int TsSkinModel::AddMask(TsMaskData mask) {
  // The index is taken before the push, and the mask is moved only at the end, because the keys
  // are made from its names. An item with the names of an earlier one is still stored and gets its
  // own index, but lookups by name go on answering the earlier one.
  const int index = static_cast<int>(FMasks.size());
  const std::string key = PairKey(mask.SectionName, mask.ItemName);
  FMaskIndex.try_emplace(key, index);
  KeyBySection(FMaskBySection, mask.SectionName, mask.ItemName, index);
  // Items of ImageKind 1 are indexed a second time, so that a texture search can pass over an
  // earlier item of the same name but another kind.
  if (mask.ImageKind == 1) {
    FTextureIndex.try_emplace(key, index);
    KeyBySection(FTextureBySection, mask.SectionName, mask.ItemName, index);
  }
  FMasks.push_back(std::move(mask));
  return index;
}

void TsSkinModel::ClearMasks() {
  FMasks.clear();
  FMaskIndex.clear();
  FTextureIndex.clear();
  FMaskBySection.clear();
  FTextureBySection.clear();
  // Masks and patterns share the item numbers. While patterns remain, their keys still contain
  // those numbers, so the numbers may go only when both lists are empty.
  if (FPatterns.empty()) FItemNumbers.clear();
}

// Follows the same order as AddMask: index first, keys next, the move last.
int TsSkinModel::AddPattern(TsPatternData pattern) {
  const int index = static_cast<int>(FPatterns.size());
  FPatternIndex.try_emplace(PairKey(pattern.SectionName, pattern.ItemName), index);
  KeyBySection(FPatternBySection, pattern.SectionName, pattern.ItemName, index);
  FPatterns.push_back(std::move(pattern));
  return index;
}

void TsSkinModel::ClearPatterns() {
  FPatterns.clear();
  FPatternIndex.clear();
  FPatternBySection.clear();
  // The counterpart of the test in ClearMasks: remaining masks still need the numbers.
  if (FMasks.empty()) FItemNumbers.clear();
}

int TsSkinModel::GetSectionIndex(std::string_view name) const {
  // A section without a name can be in the index but is not to be found by its empty name, so an
  // empty PARENTCLASS or argument never leads to it.
  if (name.empty()) return -1;
  return Find(FSectionIndex, name);
}

// Looks only under the given section name and does not climb to parents; SearchInherited serves
// the lookups that do.
int TsSkinModel::GetMaskIndex(std::string_view section, std::string_view item) const {
  if (section.empty()) return -1;
  return Find(FMaskIndex, PairKey(section, item));
}

// The common search behind masks, textures and patterns; the two maps passed in must belong to the
// same kind of item. The item name is turned into its number once, so that each step up the chain
// costs one lookup by integer instead of building and hashing a text key.
int TsSkinModel::SearchInherited(int sectionIndex, std::string_view section, std::string_view item,
                                 const TSectionItems& bySection,
                                 const TSkinNameMap<std::string, int>& byName) const {
  if (sectionIndex < 0 || section.empty()) return -1;
  const auto number = FItemNumbers.find(item);
  if (number == FItemNumbers.end()) return -1;  // no item of any section has the name
  // The first step looks under the name the caller gave, mostly the section's own; a parent is the
  // section its PARENTCLASS finds, resolved when the sections were set.
  const bool ownName = IsValidSectionIndex(sectionIndex) &&
                       FGeneralData[static_cast<size_t>(sectionIndex)].SectionName == section;
  // When the caller's name is the section's own, the stored first index saves a lookup by name.
  const int callersFirst =
      ownName ? FFirstOfName[static_cast<size_t>(sectionIndex)] : GetSectionIndex(section);
  const auto itemOf = [&](int first) {
    const auto found = bySection.find(SectionItemKey(first, number->second));
    return found == bySection.end() ? -1 : found->second;
  };
  int result = -1;
  SearchParentChain(
      sectionIndex,
      [&](int index) {
        // ParentIndex compares the parent with the name it is given, so a caller's foreign name
        // needs a fresh answer; FParents was worked out with the section's own name.
        return index == sectionIndex && !ownName ? ParentIndex(index, section)
                                                 : FParents[static_cast<size_t>(index)];
      },
      [&](int index) {
        // Parents are searched by number alone. Only the starting step can have a name that no
        // section bears; items of such a name have no numbered key and are found through the index
        // by names.
        if (index != sectionIndex)
          result = itemOf(FFirstOfName[static_cast<size_t>(index)]);
        else
          result = callersFirst >= 0 ? itemOf(callersFirst) : Find(byName, PairKey(section, item));
        return result >= 0;
      });
  return result;
}

// Gives -1 for no parent, for a parent equal to the given name, which would lead back to the same
// section, and for a parent name that no section has. A repeated parent name leads to its first
// section.
int TsSkinModel::ParentIndex(int index, std::string_view name) const {
  // The cast turns a negative index into a huge one, so this one test refuses both ends of the
  // range.
  if (static_cast<size_t>(index) >= FGeneralData.size()) return -1;
  const AnsiString& parent = FGeneralData[static_cast<size_t>(index)].ParentClass;
  if (parent.empty() || parent == name) return -1;
  return GetSectionIndex(parent);
}

int TsSkinModel::GetMaskIndexInherited(int sectionIndex, std::string_view section,
                                       std::string_view item) const {
  return SearchInherited(sectionIndex, section, item, FMaskBySection, FMaskIndex);
}

int TsSkinModel::GetTextureIndex(int sectionIndex, std::string_view section, std::string_view item) const {
  // The texture maps hold only items of ImageKind 1, so a section whose item of that name is of
  // another kind counts as lacking it, and the search goes on to its parent.
  return SearchInherited(sectionIndex, section, item, FTextureBySection, FTextureIndex);
}

int TsSkinModel::GetPatternIndex(int sectionIndex, std::string_view section, std::string_view item) const {
  return SearchInherited(sectionIndex, section, item, FPatternBySection, FPatternIndex);
}

bool TsSkinModel::IsValidSectionIndex(int index) const {
  return index >= 0 && static_cast<size_t>(index) < FGeneralData.size();
}

bool TsSkinModel::IsValidMaskIndex(int index) const {
  return index >= 0 && static_cast<size_t>(index) < FMasks.size();
}

namespace {

// A margin of its own when above 0, else the common one when above 0, else `stateSize`.
Longint Margin(std::int16_t own, std::int16_t common, Longint stateSize) {
  // With an own margin of 0 and a common one of 3 the answer is 3; with both at 0 and a state
  // image of 20 it is 20, the whole state.
  if (own > 0) return own;
  return common > 0 ? common : stateSize;
}

}  // namespace

// The left margin counts an item without states as one state image wide; it leaves the item as it is
// (changing the model from a lookup would make every later answer depend on who asked first).
Longint TsSkinModel::GetMaskWidthLeft(int index) const {
  if (!IsValidMaskIndex(index)) return 0;
  TsMaskData mask = FMasks[static_cast<size_t>(index)];
  if (mask.StateCount == 0) mask.StateCount = 1;
  return Margin(mask.BorderLeft, mask.BorderWidth, MaskStateWidth(mask));
}

Longint TsSkinModel::GetMaskWidthRight(int index) const {
  if (!IsValidMaskIndex(index)) return 0;
  const TsMaskData& mask = FMasks[static_cast<size_t>(index)];
  return Margin(mask.BorderRight, mask.BorderWidth, MaskStateWidth(mask));
}

Longint TsSkinModel::GetMaskWidthTop(int index) const {
  if (!IsValidMaskIndex(index)) return 0;
  const TsMaskData& mask = FMasks[static_cast<size_t>(index)];
  return Margin(mask.BorderTop, mask.BorderWidth, MaskStateHeight(mask));
}

Longint TsSkinModel::GetMaskWidthBottom(int index) const {
  if (!IsValidMaskIndex(index)) return 0;
  const TsMaskData& mask = FMasks[static_cast<size_t>(index)];
  return Margin(mask.BorderBottom, mask.BorderWidth, MaskStateHeight(mask));
}

// The pointer leads into FGeneralData and is good only until the sections are set again.
const TsGeneralData* TsSkinModel::NamedSection(std::string_view name) const {
  const int index = GetSectionIndex(name);
  return index < 0 ? nullptr : &FGeneralData[static_cast<size_t>(index)];
}

TColor TsSkinModel::GetGlobalColor() const {
  const TsGeneralData* global = NamedSection(GlobalInfoSection);
  // A system colour in the skin is resolved to RGB, but the fallback for a missing section is
  // returned as the system colour itself.
  return global ? platform::ColorToRGB(global->Color) : clBtnFace;
}

TColor TsSkinModel::GetGlobalFontColor() const {
  const TsGeneralData* global = NamedSection(GlobalInfoSection);
  return global ? platform::ColorToRGB(global->FontColor[0]) : kFuchsia;
}

TColor TsSkinModel::GetGlobalHotColor() const {
  const TsGeneralData* global = NamedSection(GlobalInfoSection);
  return platform::ColorToRGB(global ? global->HotColor : clWindow);
}

TColor TsSkinModel::GetEditFontColor() const {
  const TsGeneralData* edit = NamedSection("EDIT");
  return edit ? platform::ColorToRGB(edit->Props[0].FontColor[0]) : clWindowText;
}

namespace {

// The state of `section` a highlight reads: the hot one only when asked and the section has one.
const TsGenState& HighlightState(const TsGeneralData& section, bool hot) {
  // With one state or none, a hot request falls back to Props[0], so a section that defines no hot
  // state still gives its normal colours.
  return section.Props[hot && section.States > 1 ? 1 : 0];
}

}  // namespace

// Tries SELECTION first, then the hot colour of MENUITEM, then the system highlight. A SELECTION
// whose colour is unusable does not end the search; it goes on as if the section were missing.
TColor TsSkinModel::GetHighlightColor(bool hot) const {
  if (const TsGeneralData* selection = NamedSection("SELECTION")) {
    const TColor color = HighlightState(*selection, hot).Color;
    // Both -1 and fuchsia count as no colour given.
    if (color != -1 && color != kFuchsia) return platform::ColorToRGB(color);
  }
  const TsGeneralData* menuItem = NamedSection("MENUITEM");
  if (!menuItem) return clHighlight;
  const TColor color = menuItem->HotColor;
  // White is refused here too, though it is accepted from SELECTION above and as a font colour
  // below.
  if (color == kFuchsia || color == kWhite || color == -1) return clHighlight;
  return platform::ColorToRGB(color);
}

// Takes the same path as GetHighlightColor, so text and background normally come from the same
// section; they can part when only one of the two colours is given there.
TColor TsSkinModel::GetHighlightFontColor(bool hot) const {
  if (const TsGeneralData* selection = NamedSection("SELECTION")) {
    const TColor color = HighlightState(*selection, hot).FontColor[0];
    if (color != -1 && color != kFuchsia) return color;
  }
  if (const TsGeneralData* menuItem = NamedSection("MENUITEM")) {
    const TColor color = menuItem->HotFontColor[0];
    if (color != -1 && color != kFuchsia) return platform::ColorToRGB(color);
  }
  return clHighlightText;
}

// Looks up the fixed section and item names once, so that later users read an index instead of
// searching. Sections and masks must be in place before the call; a name the skin lacks is stored
// as -1.
void TsSkinModel::UpdateCommonIndexes() {
  TsConstIndexes& c = ConstIndexes;
  // Starting from a fresh record leaves nothing of an earlier skin behind.
  c = TsConstIndexes{};
  const auto section = [&](std::string_view name) { return GetSectionIndex(name); };
  const auto item = [&](int index, std::string_view name, std::string_view key) {
    return GetMaskIndexInherited(index, name, key);
  };

  c.GlobalInfo = section(GlobalInfoSection);
  // Reads c.GlobalInfo at each call, so that field has to be set before the first use.
  const auto global = [&](std::string_view key) { return item(c.GlobalInfo, GlobalInfoSection, key); };
  c.ExBorderItem = global("EXBORDER");

  c.TabTop = section("TABTOP"), c.TabBottom = section("TABBOTTOM");
  c.TabLeft = section("TABLEFT"), c.TabRight = section("TABRIGHT");
  c.TabTopMask = item(c.TabTop, "TABTOP", "BORDERSMASK");
  c.TabBottomMask = item(c.TabBottom, "TABBOTTOM", "BORDERSMASK");
  c.TabLeftMask = item(c.TabLeft, "TABLEFT", "BORDERSMASK");
  c.TabRightMask = item(c.TabRight, "TABRIGHT", "BORDERSMASK");

  // The members are references into ConstIndexes, so the loop below writes straight into the
  // stored fields although the table itself is const.
  struct TScrollButton {
    std::string_view name;
    Longint &index, &mask, &bg, &bgHot, &arrow;
  };
  const TScrollButton buttons[] = {
      {"SCROLLBTNTOP", c.ScrollBtnTop, c.ScrollBtnTopMask, c.ScrollBtnTopBg, c.ScrollBtnTopBgHot, c.ArrowTop},
      {"SCROLLBTNBOTTOM", c.ScrollBtnBottom, c.ScrollBtnBottomMask, c.ScrollBtnBottomBg,
       c.ScrollBtnBottomBgHot, c.ArrowBottom},
      {"SCROLLBTNLEFT", c.ScrollBtnLeft, c.ScrollBtnLeftMask, c.ScrollBtnLeftBg, c.ScrollBtnLeftBgHot,
       c.ArrowLeft},
      {"SCROLLBTNRIGHT", c.ScrollBtnRight, c.ScrollBtnRightMask, c.ScrollBtnRightBg, c.ScrollBtnRightBgHot,
       c.ArrowRight},
  };
  for (const TScrollButton& b : buttons) {
    // The section index comes first because the item searches start from it. When it is -1 they
    // all give -1, even if masks were added under that name.
    b.index = section(b.name);
    b.mask = item(b.index, b.name, "BORDERSMASK");
    b.bg = item(b.index, b.name, "PATTERN");
    b.bgHot = item(b.index, b.name, "HOTPATTERN");
    b.arrow = item(b.index, b.name, "GLYPHMASK");
  }

  c.CloseBtnMask = global("BICONCLOSE"), c.CloseAloneMask = global("BICLOSEALONE");
  c.MaxBtnMask = global("BICONMAX"), c.NormBtnMask = global("BICONNORM");
  c.MinBtnMask = global("BICONMIN"), c.HelpBtnMask = global("BICONHELP");
  c.SmallCloseMask = global("SICONCLOSE"), c.SmallMaxMask = global("SICONMAX");
  c.SmallNormMask = global("SICONNORM"), c.SmallMinMask = global("SICONMIN");
  c.SmallHelpMask = global("SICONHELP");

  c.SliderV = section("SCROLLSLIDERV"), c.SliderH = section("SCROLLSLIDERH");
  c.SliderVMask = item(c.SliderV, "SCROLLSLIDERV", "BORDERSMASK");
  c.SliderHMask = item(c.SliderH, "SCROLLSLIDERH", "BORDERSMASK");
  c.SliderVGlyph = item(c.SliderV, "SCROLLSLIDERV", "GLYPHMASK");
  c.SliderHGlyph = item(c.SliderH, "SCROLLSLIDERH", "GLYPHMASK");
  c.SliderHBg = item(c.SliderH, "SCROLLSLIDERH", "PATTERN");
  c.SliderHBgHot = item(c.SliderH, "SCROLLSLIDERH", "HOTPATTERN");
  c.SliderVBg = item(c.SliderV, "SCROLLSLIDERV", "PATTERN");
  c.SliderVBgHot = item(c.SliderV, "SCROLLSLIDERV", "HOTPATTERN");

  struct TScrollBar {
    std::string_view name;
    Longint &index, &mask, &bg, &bgHot;
  };
  const TScrollBar bars[] = {
      {"SCROLLBAR1H", c.ScrollBar1H, c.ScrollBar1HMask, c.ScrollBar1HBg, c.ScrollBar1HBgHot},
      {"SCROLLBAR1V", c.ScrollBar1V, c.ScrollBar1VMask, c.ScrollBar1VBg, c.ScrollBar1VBgHot},
      {"SCROLLBAR2H", c.ScrollBar2H, c.ScrollBar2HMask, c.ScrollBar2HBg, c.ScrollBar2HBgHot},
      {"SCROLLBAR2V", c.ScrollBar2V, c.ScrollBar2VMask, c.ScrollBar2VBg, c.ScrollBar2VBgHot},
  };
  for (const TScrollBar& b : bars) {
    b.index = section(b.name);
    b.mask = item(b.index, b.name, "BORDERSMASK");
    b.bg = item(b.index, b.name, "PATTERN");
    b.bgHot = item(b.index, b.name, "HOTPATTERN");
  }

  c.CheckBoxChecked = global("BOXCHECKED"), c.CheckBoxUnchecked = global("BOXUNCHECKED");
  c.CheckBoxGrayed = global("BOXGRAYED");
  c.RadioChecked = global("RADIOCHECKED"), c.RadioUnchecked = global("RADIOUNCHECKED");
  c.RadioGrayed = global("RADIOGRAYED");
  c.SmallChecked = global("SMALLCHECKED"), c.SmallUnchecked = global("SMALLUNCHECKED");
  c.SmallGrayed = global("SMALLGRAYED");

  c.ComboBtn = GetSectionIndex("COMBOBTN");
  // Unlike the scroll parts above, this mask and the combo glyph are taken only from the named
  // section itself, not from a parent.
  c.ComboBtnMask = GetMaskIndex("COMBOBTN", "BORDERSMASK");
  // Only items of ImageKind 1 count here, while the scroll backgrounds above take a mask of any
  // kind.
  c.ComboBtnBg = GetTextureIndex(c.ComboBtn, "COMBOBTN", "PATTERN");
  c.ComboBtnBgHot = GetTextureIndex(c.ComboBtn, "COMBOBTN", "HOTPATTERN");
  c.ComboGlyphMask = GetMaskIndex("COMBOBOX", "GLYPHMASK");
  c.GripImage = global("GRIPIMAGE"), c.GripHorz = global("GRIPHORZ"), c.GripVert = global("GRIPVERT");
  c.WebButton = GetSectionIndex("WEBBUTTON");
  // The sections' own indexes are refreshed in the same call, so both sets describe the same state
  // of the model.
  UpdateSectionIndexes();
}

// Stores in each section the borders, corner images and textures it has or inherits. It relies on
// FParents and on the indexes by name, so these have to be up to date.
void TsSkinModel::UpdateSectionIndexes() {
  // Every section at once, item by item: a search up the chain per section and item would climb as many
  // as MaxParentDepth parents each, and a skin of a hundred thousand chained sections took seconds.
  const size_t n = FGeneralData.size();
  const auto named = [&](size_t i) -> std::string_view { return FGeneralData[i].SectionName; };
  std::vector<int> parents(n);
  // A section without a name gets no parent and, below, no item, which matches the -1 that
  // SearchInherited gives for an empty name.
  for (size_t i = 0; i < n; ++i) parents[i] = named(i).empty() ? -1 : FParents[i];
  // What GetMaskIndexInherited (or GetTextureIndex, by `items`) answers for each section.
  const auto inherited = [&](const TSkinNameMap<std::string, int>& items, std::string_view item) {
    std::vector<int> own(n);
    // The key holds only the name, so repeated sections find the same items as the first of their
    // name.
    for (size_t i = 0; i < n; ++i) own[i] = named(i).empty() ? -1 : Find(items, PairKey(named(i), item));
    std::vector<int> found = NearestHolders(
        n, [&](int s) { return parents[static_cast<size_t>(s)]; },
        [&](int s) { return own[static_cast<size_t>(s)] >= 0; });
    // Each result is first the section that holds the item and is replaced by that section's item
    // index: if section 4 has none and its parent 1 has mask 7, the entry goes from 1 to 7. A -1
    // stays.
    for (int& f : found)
      if (f >= 0) f = own[static_cast<size_t>(f)];
    return found;
  };
  const std::vector<int> borders = inherited(FMaskIndex, "BORDERSMASK");
  const std::vector<int> topLeft = inherited(FMaskIndex, "IMGTOPLEFT");
  const std::vector<int> topRight = inherited(FMaskIndex, "IMGTOPRIGHT");
  const std::vector<int> bottomLeft = inherited(FMaskIndex, "IMGBTMLEFT");
  const std::vector<int> bottomRight = inherited(FMaskIndex, "IMGBTMRIGHT");
  const std::vector<int> pattern = inherited(FTextureIndex, "PATTERN");
  const std::vector<int> hot = inherited(FTextureIndex, "HOTPATTERN");
  for (size_t i = 0; i < n; ++i) {
    TsGeneralData& d = FGeneralData[i];
    // Sections with the global name keep the values they had; the items of the global section are
    // reached through ConstIndexes.
    if (d.SectionName == GlobalInfoSection) continue;
    d.BordersMaskIndex = borders[i];
    d.ImgTopLeft = topLeft[i], d.ImgTopRight = topRight[i];
    d.ImgBottomLeft = bottomLeft[i], d.ImgBottomRight = bottomRight[i];
    d.TextureIndex = d.Props[0].TextureIndex = pattern[i];
    // The hot texture is written only when the section has a second state; otherwise Props[1] is
    // left untouched.
    if (d.States > 1) d.Props[1].TextureIndex = hot[i];
  }
}

}  // namespace tk
