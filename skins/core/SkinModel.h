// TsSkinModel: the loaded skin's sections, image items and patterns, with the lookups painters make by
// name once per load (first match, through maps, so a large skin loads in linear time) and the indexes of
// the well-known sections and items.
//   model.SetGeneralData(ReadSkinText(...).Sections);
//   model.AddMask(item);                        // every image item, then
//   model.UpdateCommonIndexes();                // ConstIndexes for the painters
//   int mask = model.GetMaskIndexInherited(model.GetSectionIndex("TABBOTTOM"), "TABBOTTOM", "BORDERSMASK");
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "skins/core/SkinData.h"
#include "skins/core/SkinNameMap.h"
#include "toolkit/base/ColorValues.h"

namespace tk {

class TsSkinModel {
 public:
  // ---- the arrays. Names are indexed when an entry is added: change values in place, never names.
  const TsGeneralDataArray& GeneralData() const { return FGeneralData; }
  TsGeneralData& Section(int index) { return FGeneralData.at(static_cast<size_t>(index)); }
  void SetGeneralData(TsGeneralDataArray sections);
  const TsMaskArray& Masks() const { return FMasks; }
  TsMaskData& Mask(int index) { return FMasks.at(static_cast<size_t>(index)); }
  // Appends an item and answers its index.
  int AddMask(TsMaskData mask);
  void ClearMasks();
  const TsPatternArray& Patterns() const { return FPatterns; }
  int AddPattern(TsPatternData pattern);
  void ClearPatterns();

  // ---- lookups; names compare exactly (item and section names of items are stored upper-cased)
  // The first section named `name`; -1 for an empty name or none.
  int GetSectionIndex(std::string_view name) const;
  // The first item of `section` named `item`; -1 for an empty section name or none.
  int GetMaskIndex(std::string_view section, std::string_view item) const;
  // The item of the section at `sectionIndex` (named `section`), else of the sections its PARENTCLASS
  // chain names; a cycle or a chain deeper than MaxParentDepth ends the search. -1 for a negative index,
  // an empty name or none.
  int GetMaskIndexInherited(int sectionIndex, std::string_view section, std::string_view item) const;
  // The same, counting only textures (image kind 1).
  int GetTextureIndex(int sectionIndex, std::string_view section, std::string_view item) const;
  // The same over the patterns.
  int GetPatternIndex(int sectionIndex, std::string_view section, std::string_view item) const;
  bool IsValidSectionIndex(int index) const;
  bool IsValidMaskIndex(int index) const;
  // The item at `index`; nil for an index that names none.
  const TsMaskData* MaskOrNil(int index) const {
    return IsValidMaskIndex(index) ? &FMasks[static_cast<size_t>(index)] : nullptr;
  }
  // An item's margins: its own when above 0, else its common BorderWidth when above 0, else one state
  // image's size (a StateCount of 0 counting as 1 on the left). 0 for an index that names no item.
  Longint GetMaskWidthLeft(int index) const;
  Longint GetMaskWidthRight(int index) const;
  Longint GetMaskWidthTop(int index) const;
  Longint GetMaskWidthBottom(int index) const;

  // ---- colours of the skin, system colours resolved
  TColor GetGlobalColor() const;
  TColor GetGlobalFontColor() const;
  TColor GetGlobalHotColor() const;
  TColor GetEditFontColor() const;
  // The selection's colour (hot or normal), else the menu item's hot colour, else clHighlight.
  TColor GetHighlightColor(bool hot) const;
  // The selection's font colour, else the menu item's hot font colour, else clHighlightText.
  TColor GetHighlightFontColor(bool hot) const;

  // The well-known indexes and every section's item indexes, resolved by UpdateCommonIndexes after every
  // load (all -1 on an empty model).
  TsConstIndexes ConstIndexes;
  void UpdateCommonIndexes();
  // Each section's BORDERSMASK, corner images and textures (PATTERN, and HOTPATTERN for its hot state).
  void UpdateSectionIndexes();

 private:
  // Items by the first section of their section's name and their item name's number, for the inherited
  // lookups: a walk up a chain then follows indexes and hashes no section's name, where a chain of 64
  // sections of long names was hashed, name by name, at every lookup of every repaint.
  struct TSectionItemHash {
    std::size_t operator()(std::uint64_t key) const;
  };
  using TSectionItems = std::unordered_map<std::uint64_t, int, TSectionItemHash>;

  // The item named `item` of the section at `sectionIndex` (named `section`: the first step looks under
  // that name), else of its PARENTCLASS chain's sections, in `bySection`, or by name in `byName` for a
  // caller's name no section has.
  int SearchInherited(int sectionIndex, std::string_view section, std::string_view item,
                      const TSectionItems& bySection, const TSkinNameMap<std::string, int>& byName) const;
  // The section the PARENTCLASS of the section at `index` names, the section being named `name`: -1 for no
  // PARENTCLASS, its own name or a name no section has.
  int ParentIndex(int index, std::string_view name) const;
  // The number of item name `item`, given one when first seen.
  int ItemNumber(std::string_view item);
  // Item `index` of `section` and `item` keyed in `items` when a section has that name.
  void KeyBySection(TSectionItems& items, std::string_view section, std::string_view item, int index);
  // The sections' parents and first sections of their names, and every item keyed by them anew.
  void IndexSectionItems();
  const TsGeneralData* NamedSection(std::string_view name) const;

  TsGeneralDataArray FGeneralData;
  TsMaskArray FMasks;
  TsPatternArray FPatterns;
  TSkinNameMap<std::string, int> FSectionIndex;  // section name -> first section
  TSkinNameMap<std::string, int> FMaskIndex;     // section and item -> first item
  TSkinNameMap<std::string, int> FTextureIndex;  // section and item -> first texture
  TSkinNameMap<std::string, int> FPatternIndex;  // section and item -> first pattern
  std::vector<int> FParents;                     // each section's parent, -1 for none
  std::vector<int> FFirstOfName;                 // each section's first section of its name
  TSkinNameMap<std::string, int> FItemNumbers;   // item name -> its number
  TSectionItems FMaskBySection, FTextureBySection, FPatternBySection;
};

}  // namespace tk
