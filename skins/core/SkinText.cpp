// A skin's text read whole.
#include "skins/core/SkinText.h"

#include "skins/core/SkinLoadError.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {

// Turns a skin's options text and the manager's extra sections into one TSkinText. ReadSkinText
// parses both into TSkinIni objects, then runs the readers in turn, each appending to the lists it
// is handed. Items and pictures share one limit, which CountItem checks before each is stored; a
// throw there abandons the whole result.
const char* const STooManyItems = "The skin has more than 16,384 image items and pictures";

// Counted as each item is made: a text of many image values must not make them all before it fails.
void CountItem(size_t made) {
  // Exactly MaxSkinItems pass; the next one throws.
  if (made > MaxSkinItems) throw ESkinLoadError(STooManyItems);
}

// A section name that comes again repeats its first section's values, whose items exist already.
bool IsRepeat(const TSkinIni& ini, int s) { return ini.IndexOfSection(ini.SectionName(s)) != s; }

void ReadItems(const TSkinIni& ini, double version, std::vector<TSkinImageValue>& items) {
  for (int s = 0; s < ini.SectionCount(); ++s) {
    const AnsiString& section = ini.SectionName(s);
    if (IsRepeat(ini, s)) continue;
    for (const TSkinIni::TEntry& e : ini.Entries(s)) {
      // ReadSkinText keeps this value in MasterBitmap, so it must not become an item too.
      if (section == GlobalInfoSection && e.Key == "MASTERBITMAP") continue;
      if (auto item = ParseSkinImageValue(section, e.Key, e.Value, version)) {
        CountItem(items.size() + 1);
        items.push_back(std::move(*item));
      }
    }
  }
}

void ReadLegacyItems(const TSkinIni& common, bool hasMasterBitmap, std::vector<TSkinImageValue>& items) {
  for (int s = 0; s < common.SectionCount(); ++s) {
    const AnsiString& section = common.SectionName(s);
    // The extra text's own GLOBALINFO yields no legacy items.
    if (section == GlobalInfoSection || IsRepeat(common, s)) continue;
    for (const TSkinIni::TEntry& e : common.Entries(s))
      if (auto item = ParseLegacyImageValue(section, e.Key, e.Value, hasMasterBitmap)) {
        CountItem(items.size() + 1);
        item->FromCommonSections = true;
        items.push_back(std::move(*item));
      }
  }
}

// The pictures, counted with the `items` made before them.
void ReadPictures(const TSkinIni& ini, bool fromCommon, size_t items,
                  std::vector<TSkinPictureValue>& pictures) {
  // A repeated section is given an empty span, so its entries are passed over as in the item
  // readers.
  for (int s = 0; s < ini.SectionCount(); ++s)
    for (const TSkinIni::TEntry& e : IsRepeat(ini, s) ? std::span<const TSkinIni::TEntry>() : ini.Entries(s))
      if (IsPictureValue(e.Value)) {
        // With 16,000 items, the 385th picture makes 16,385 and ends the load.
        CountItem(items + pictures.size() + 1);
        pictures.push_back({UpperCase(ini.SectionName(s)), UpperCase(e.Key), e.Value, fromCommon});
      }
}

}  // namespace

TSkinText ReadSkinText(std::string_view options, std::string_view commonSections, std::int16_t formOffset) {
  const TSkinIni ini(options);
  const TSkinIni common(commonSections, /*caseSensitiveKeys=*/false);
  TSkinText text;
  text.HoldsSkin = ini.HasSection(GlobalInfoSection);
  // Comes before the item readers: ReadItems needs the version, and ReadLegacyItems needs to know
  // whether a master bitmap is named.
  text.Values = ReadSkinValues(ini, formOffset);
  text.MasterBitmap = ini.ReadString(GlobalInfoSection, "MASTERBITMAP", "");
  ReadItems(ini, text.Values.Version, text.Items);
  ReadLegacyItems(common, !text.MasterBitmap.empty(), text.Items);
  // Both item readers must be done by now, since the pictures' count starts from the final number
  // of items.
  ReadPictures(ini, false, text.Items.size(), text.Pictures);
  ReadPictures(common, true, text.Items.size(), text.Pictures);
  text.Sections = ReadSkinSections(ini);
  // Needs the skin's own sections in place, as only sections they lack are appended.
  AppendCommonSections(common, text.Sections);
  return text;
}

}  // namespace tk
