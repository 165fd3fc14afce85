// The sections of a skin's text and its skin-wide values.
#include "skins/core/SkinSections.h"

#include <cmath>
#include <optional>

#include "skins/core/SkinLoadError.h"
#include "skins/core/SkinNameMap.h"
#include "skins/core/SkinParentChain.h"
#include "toolkit/platform/SystemColors.h"
#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {

// Turns a skin's parsed text into section records and skin-wide values, driven by two key tables
// that give each key its default, range and target field. ReadSkinSections settles every key along
// the PARENTCLASS chains, and AppendCommonSections then adds sections the skin lacks, falling back
// on a single parent record. Both write through the setters of the section table and end in
// FinishStates, which builds the normal and hot states. ReadSkinValues reads the skin-wide keys
// from one section, with no inheritance.
constexpr Longint clWhiteValue = 0xFFFFFF;

const char* const STooMuchTakenText = "The skin's sections take more than 64 MiB of text from other sections";

// Expands to a key's setter, integer getter and text getter, in the order TSectionKey ends with.
// The cast to the field's type checks nothing, so a key's range has to fit its field.
#define INT_FIELD(f)                                                                             \
  [](TsGeneralData& d, Longint v, const TsSharedText&) { d.f = static_cast<decltype(d.f)>(v); }, \
      [](const TsGeneralData& d) -> Longint { return d.f; }, nullptr
#define BOOL_FIELD(f)                                                     \
  [](TsGeneralData& d, Longint v, const TsSharedText&) { d.f = v != 0; }, \
      [](const TsGeneralData& d) -> Longint { return d.f; }, nullptr
// The integer getter is nil here, as the text getter is for the two macros above, so callers must
// look at Kind before they call either.
#define TEXT_FIELD(f)                                                         \
  [](TsGeneralData& d, Longint, const TsSharedText& v) { d.f = v; }, nullptr, \
      [](const TsGeneralData& d) -> const TsSharedText& { return d.f; }

using enum TSectionKeyKind;
// The ranges of the numbers: a colour is any (system colours are negative); a glow's margin trims the glow
// image of its control inward, as a negative one made an image thousands of pixels wide at every hover.
constexpr TSkinKeyRange kAnyNumber{INT32_MIN, INT32_MAX}, kPercent{0, 100}, kByte{0, 255};
constexpr TSkinKeyRange kStateCount{0, 64}, kFadingSteps{0, 100}, kGlowMargin{0, 255};
// In the order the loader reads them.
const TSectionKey SectionKeys[] = {
    {"COLOR", Integer, clWhiteValue, "", true, false, false, kAnyNumber, INT_FIELD(Color)},
    {"RESERVEDBOOLEAN", Bool, 0, "", false, false, false, kAnyNumber, BOOL_FIELD(ReservedBoolean)},
    {"GIVEOWNFONT", Bool, 0, "", false, false, false, kAnyNumber, BOOL_FIELD(GiveOwnFont)},
    {"GLOW", Integer, 0, "", false, false, true, kByte, INT_FIELD(Glow)},
    {"GLOWMARGIN", Integer, 0, "", false, false, true, kGlowMargin, INT_FIELD(GlowMargin)},
    {"FONTCOLOR", Integer, 0, "", false, false, false, kAnyNumber, INT_FIELD(FontColor[0])},
    {"TCLEFT", Integer, -1, "", false, false, false, kAnyNumber, INT_FIELD(FontColor[1])},
    {"TCTOP", Integer, -1, "", false, false, false, kAnyNumber, INT_FIELD(FontColor[2])},
    {"TCRIGHT", Integer, -1, "", false, false, false, kAnyNumber, INT_FIELD(FontColor[3])},
    {"TCBOTTOM", Integer, -1, "", false, false, false, kAnyNumber, INT_FIELD(FontColor[4])},
    {"TRANSPARENCY", Integer, 0, "", false, false, false, kPercent, INT_FIELD(Transparency)},
    {"GRADIENTPERCENT", Integer, 0, "", false, false, false, kPercent, INT_FIELD(GradientPercent)},
    {"IMAGEPERCENT", Integer, 0, "", false, false, false, kPercent, INT_FIELD(ImagePercent)},
    {"GRADIENTDATA", Text, 0, " ", false, false, false, kAnyNumber, TEXT_FIELD(GradientData)},
    {"SHOWFOCUS", Bool, 0, "", false, false, false, kAnyNumber, BOOL_FIELD(ShowFocus)},
    {"FADINGENABLED", Bool, 0, "", false, false, false, kAnyNumber, BOOL_FIELD(FadingEnabled)},
    {"FADINGITERATIONS", Integer, 5, "", false, false, false, kFadingSteps, INT_FIELD(FadingIterations)},
    {"GCOL", Integer, clWhiteValue, "", true, false, false, kAnyNumber, INT_FIELD(GlowColor)},
    {"GSIZE", Integer, 0, "", false, false, true, kByte, INT_FIELD(GlowSize)},
    {"STATES", Integer, 3, "", false, false, false, kStateCount, INT_FIELD(States)},
    {"HOTFONTCOLOR", Integer, 0, "", false, true, false, kAnyNumber, INT_FIELD(HotFontColor[0])},
    {"HOTTCLEFT", Integer, -1, "", false, true, false, kAnyNumber, INT_FIELD(HotFontColor[1])},
    {"HOTTCTOP", Integer, -1, "", false, true, false, kAnyNumber, INT_FIELD(HotFontColor[2])},
    {"HOTTCRIGHT", Integer, -1, "", false, true, false, kAnyNumber, INT_FIELD(HotFontColor[3])},
    {"HOTTCBOTTOM", Integer, -1, "", false, true, false, kAnyNumber, INT_FIELD(HotFontColor[4])},
    {"HGCOL", Integer, clWhiteValue, "", true, true, false, kAnyNumber, INT_FIELD(HotGlowColor)},
    {"HGSIZE", Integer, 0, "", false, true, true, kByte, INT_FIELD(HotGlowSize)},
    {"HOTCOLOR", Integer, clWhiteValue, "", false, true, false, kAnyNumber, INT_FIELD(HotColor)},
    {"HOTTRANSPARENCY", Integer, 0, "", false, true, false, kPercent, INT_FIELD(HotTransparency)},
    {"HOTGRADIENTPERCENT", Integer, 0, "", false, true, false, kPercent, INT_FIELD(HotGradientPercent)},
    {"HOTGRADIENTDATA", Text, 0, "", false, true, false, kAnyNumber, TEXT_FIELD(HotGradientData)},
    {"HOTIMAGEPERCENT", Integer, 0, "", false, true, false, kPercent, INT_FIELD(HotImagePercent)},
};

#undef INT_FIELD
#undef BOOL_FIELD
#undef TEXT_FIELD

// A section's PARENTCLASS, or nil when it has none or one too long to name any section: a long value
// copied into every repeated section's record, and hashed for each, cost gigabytes.
const AnsiString* ParentClassOf(const TSkinIni& ini, int section) {
  const AnsiString* parent = ini.Find(section, "PARENTCLASS");
  // A value of exactly MaxNameLength still counts; one character more and the section is treated
  // as having no parent.
  return parent && parent->size() <= TSkinIni::MaxNameLength ? parent : nullptr;
}

// Anything else is false, such as "2", "YES" or an empty value.
bool IsTrue(std::string_view v) { return v == "1" || SameText(v, "TRUE"); }

// Reads the section's own value only: no parent is asked, nothing is clamped, and -1 is an
// ordinary number here. Text that is not a number gives `def` instead of ending the load.
Longint ReadIntegerDef(const TSkinIni& ini, std::string_view key, Longint def) {
  const AnsiString* v = ini.Find(GlobalInfoSection, key);
  int value;
  return v && TryStrToInt(*v, value) ? value : def;
}

// The states assembled from the flat fields, once the keys are read.
void FinishStates(TsGeneralData& d) {
  // Gradient data shorter than two characters means no gradient. The key's default is a single
  // blank, so a section with GRADIENTPERCENT=50 and no GRADIENTDATA ends with 0. This needs both
  // keys in place, which is why it waits until all are read.
  if (d.GradientData->size() < 2) d.GradientPercent = 0;
  TsGenState& normal = d.Props[0];
  normal.Color = d.Color;
  normal.FontColor = d.FontColor;
  normal.GradientPercent = d.GradientPercent;
  normal.GradientData = d.GradientData;
  normal.ImagePercent = d.ImagePercent;
  normal.GlowColor = d.GlowColor;
  normal.GlowSize = d.GlowSize;
  normal.Transparency = d.Transparency;
  // With fewer than two states the hot keys were never read, so the hot state repeats the normal
  // one and a painter can use Props[1] without looking at States.
  if (d.States < 2) {
    d.Props[1] = normal;
    return;
  }
  if (d.HotGradientData->size() < 2) d.HotGradientPercent = 0;
  TsGenState& hot = d.Props[1];
  hot.Color = d.HotColor;
  hot.FontColor = d.HotFontColor;
  hot.GradientPercent = d.HotGradientPercent;
  hot.GradientData = d.HotGradientData;
  hot.ImagePercent = d.HotImagePercent;
  hot.GlowColor = d.HotGlowColor;
  hot.GlowSize = d.HotGlowSize;
  hot.Transparency = d.HotTransparency;
}

// Fills a record key by key; `read` answers each key's integer or text.
template <class Read>
void FillSection(TsGeneralData& d, Read read) {
  for (const TSectionKey& k : SectionKeys) {
    // Relies on the table's order: STATES has to be stored before the first hot key comes up, or
    // this test would see the record's initial count.
    if (k.Hot && d.States < 2) continue;
    const auto [number, text] = read(k);
    // The clamp also covers defaults and values taken from a fallback record, since `read` answers
    // all of them alike.
    k.Set(d, k.Kind == Integer ? k.Range.Clamp(number) : number, text);
  }
  FinishStates(d);
}

}  // namespace

std::span<const TSectionKey> SectionKeyTable() { return SectionKeys; }

double ReadSkinVersion(const TSkinIni& ini) {
  const AnsiString* v = ini.Find(GlobalInfoSection, "VERSION");
  const double version = v ? InvariantStrToFloat(*v, 0.0) : 0.0;
  // A value that parses to infinity or NaN would upset later version comparisons, so it counts as
  // 0, like a missing one.
  return std::isfinite(version) ? version : 0.0;
}

namespace {

// The skin-wide sizes and offsets: a title, border or button place within a screen's reach; the others,
// whose meaning the painters decide, within the 16 bits they are kept in rather than wrapped into them.
constexpr TSkinKeyRange kSize{0, 4096}, kOffset{-4096, 4096}, kShort{INT16_MIN, INT16_MAX};
// Starts at -1 because defaults are clamped too: from 0 upward, SHADOW1BLUR's default of -1 would
// turn into 0.
constexpr TSkinKeyRange kShadowBlur{-1, 255};

// In the order the loader reads them. FORMOFFSET's default is the system's frame width.
const TGlobalKey GlobalKeys[] = {
    {"BORDERWIDTH", false, 4, kSize, &TsSkinValues::BorderWidth},
    {"TITLEHEIGHT", false, 30, kSize, &TsSkinValues::TitleHeight},
    {"MAXHEIGHT", false, 0, kSize, &TsSkinValues::MaxHeight},
    {"FORMOFFSET", false, 0, kOffset, &TsSkinValues::FormOffset},
    {"ALIGNOFFSET", false, 0, kOffset, &TsSkinValues::AlignOffset},
    {"CENTEROFFSET", false, 0, kOffset, &TsSkinValues::CenterOffset},
    {"BORDERMODE", false, 0, kShort, &TsSkinValues::BorderMode},
    {"SHADOW1OFFSET", true, 0, kOffset, &TsSkinValues::Shadow1Offset},
    {"SHADOW1BLUR", true, -1, kShadowBlur, &TsSkinValues::Shadow1Blur},
    {"SHADOW1TRANSPARENCY", true, 0, kPercent, &TsSkinValues::Shadow1Transparency},
    {"BISPACE", false, 0, kOffset, &TsSkinValues::BISpace},
    {"BIVALIGN", false, 0, kShort, &TsSkinValues::BIVAlign},
    {"BIRIGHT", false, 0, kOffset, &TsSkinValues::BIRight},
    {"BILEFT", false, 0, kOffset, &TsSkinValues::BILeft},
    {"BITOP", false, 0, kOffset, &TsSkinValues::BITop},
    {"BIKEEPHUE", false, 0, kShort, &TsSkinValues::BIKeepHue},
    {"BICONCLOSEGLOW", true, 0, kByte, &TsSkinValues::BIconCloseGlow},
    {"BICONCLOSEGLOWMARGIN", true, 0, kGlowMargin, &TsSkinValues::BIconCloseGlowMargin},
    {"BICONMAXGLOW", true, 0, kByte, &TsSkinValues::BIconMaxGlow},
    {"BICONMAXGLOWMARGIN", true, 0, kGlowMargin, &TsSkinValues::BIconMaxGlowMargin},
    {"BICONMINGLOW", true, 0, kByte, &TsSkinValues::BIconMinGlow},
    {"BICONMINGLOWMARGIN", true, 0, kGlowMargin, &TsSkinValues::BIconMinGlowMargin},
};

}  // namespace

std::span<const TGlobalKey> GlobalKeyTable() { return GlobalKeys; }

TsSkinValues ReadSkinValues(const TSkinIni& ini, std::int16_t formOffset) {
  TsSkinValues s;
  s.Version = ReadSkinVersion(ini);
  s.Author = ini.ReadString(GlobalInfoSection, "AUTHOR", "");
  s.Description = ini.ReadString(GlobalInfoSection, "DESCRIPTION", "");
  for (const TGlobalKey& k : GlobalKeys) {
    // The table can hold only constants, so the caller's frame width replaces the default of this
    // one key, recognised by its member pointer. It is still clamped to the key's range.
    const Longint def = k.Field == &TsSkinValues::FormOffset ? formOffset : k.Default;
    const AnsiString* v = ini.Find(GlobalInfoSection, k.Key);
    int n = def;
    // Text numbers are converted strictly: a value that is not a number ends the load.
    if (v && k.Strict)
      n = StrToInt(*v);
    else if (v && !TryStrToInt(*v, n))
      n = def;
    // Clamped before it is narrowed: TITLEHEIGHT=70000 gives 4096, where the cast alone would give
    // 4464. Each range in the table fits 16 bits, so the cast loses nothing; a new range must fit
    // as well.
    s.*k.Field = static_cast<std::int16_t>(k.Range.Clamp(n));
  }
  // Catches a written 0 and also a negative height, which the clamp has already raised to 0.
  if (s.TitleHeight == 0) s.TitleHeight = 30;
  // Must follow the line above: with TITLEHEIGHT=0 and no MAXHEIGHT, both become 30.
  if (s.MaxHeight == 0) s.MaxHeight = s.TitleHeight;
  // These keys stay out of the table because its fields are 16 bits wide and a colour needs more.
  s.Shadow1Color = ReadIntegerDef(ini, "SHADOW1COLOR", 0);
  s.BorderColor = ReadIntegerDef(ini, "BORDERCOLOR", 0);
  s.AeroBlur = ReadIntegerDef(ini, "AEROBLUR", 0) != 0;
  s.ExtShadow = ReadIntegerDef(ini, "EXTSHADOW", 0);
  return s;
}

// Resolves every parent name to a section index once, so that the walks along the chains follow
// numbers and look up no names.
TSkinInheritedValues::TSkinInheritedValues(const TSkinIni& ini) : FIni(ini) {
  FParents.reserve(static_cast<size_t>(ini.SectionCount()));
  for (int s = 0; s < ini.SectionCount(); ++s) {
    const AnsiString* parent = ParentClassOf(ini, s);
    // "?" stands for no value, as it does for text keys. A section naming itself is cut off here,
    // while longer cycles are left for the chain walks to end.
    const bool none = !parent || parent->empty() || *parent == "?" || *parent == ini.SectionName(s);
    FParents.push_back(none ? -1 : ini.IndexOfSection(*parent));
  }
}

namespace {

// -1 means "not set", so it cannot block a parent's value: a section with TCLEFT=-1 under a parent
// with TCLEFT=255 gets 255. Text that is not a number is passed over in the same way.
bool HasIntegerValue(const AnsiString* v) {
  int n;
  return v && TryStrToInt(*v, n) && n != -1;
}
// An empty value does count and ends the search, so a section can clear a parent's text by giving
// the key nothing. Only "?" passes the question on.
bool HasTextValue(const AnsiString* v) { return v && *v != "?"; }

}  // namespace

std::vector<int> TSkinInheritedValues::Holders(std::string_view key, bool integer) const {
  std::vector<const AnsiString*> own(static_cast<size_t>(FIni.SectionCount()));
  for (size_t s = 0; s < own.size(); ++s) own[s] = FIni.Find(static_cast<int>(s), key);
  return Holders(own, integer);
}

// `ownValues` needs one entry per section, in section order, nil where the key is absent. The
// answer at each index is the section whose value applies, or -1 when the chain has none within
// the depth limit.
std::vector<int> TSkinInheritedValues::Holders(std::span<const AnsiString* const> ownValues,
                                               bool integer) const {
  return NearestHolders(
      static_cast<size_t>(FIni.SectionCount()), [&](int s) { return ParentOf(s); },
      [&](int s) {
        const AnsiString* v = ownValues[static_cast<size_t>(s)];
        return integer ? HasIntegerValue(v) : HasTextValue(v);
      });
}

Longint TSkinInheritedValues::ReadInteger(int section, std::string_view key, Longint def) const {
  Longint value = def;
  int foundIn = -1;
  SearchParentChain(
      section, [&](int s) { return ParentOf(s); },
      [&](int s) {
        const AnsiString* v = FIni.Find(s, key);
        if (!HasIntegerValue(v)) return false;
        // Cannot raise, as HasIntegerValue has just parsed the same text.
        value = StrToInt(*v);
        foundIn = s;
        return true;
      });
  // Only a value found in a parent is resolved. A negative system colour in the section's own key
  // comes back as written, and so does `def`.
  return foundIn >= 0 && foundIn != section ? platform::ColorToRGB(value) : value;
}

AnsiString TSkinInheritedValues::ReadText(int section, std::string_view key, std::string_view def) const {
  AnsiString value(def);
  SearchParentChain(
      section, [&](int s) { return ParentOf(s); },
      [&](int s) {
        const AnsiString* v = FIni.Find(s, key);
        if (!HasTextValue(v)) return false;
        value = *v;
        return true;
      });
  return value;
}

bool TSkinInheritedValues::ReadBool(int section, std::string_view key, bool def) const {
  // "?" can serve as the marker for "none found" because ReadText passes over every section that
  // holds it.
  const AnsiString v = ReadText(section, key, "?");
  return v == "?" ? def : IsTrue(v);
}

// Works in three steps: names and parents, then a table of own values by key and section, then
// each key settled for all sections at once. The result has one record per section in the text's
// order, repeated names included.
TsGeneralDataArray ReadSkinSections(const TSkinIni& ini) {
  const TSkinInheritedValues values(ini);
  const auto n = static_cast<size_t>(ini.SectionCount());
  TsGeneralDataArray sections(n);
  std::vector<int> firsts(n);  // reads of a repeated name answer from its first section
  for (size_t i = 0; i < n; ++i) {
    TsGeneralData& d = sections[i];
    d.SectionName = ini.SectionName(static_cast<int>(i));
    const AnsiString* parent = ParentClassOf(ini, static_cast<int>(i));
    d.ParentClass = parent ? *parent : AnsiString();
    // For sections named A, B, A this gives 0, 1, 0.
    firsts[i] = ini.IndexOfSection(d.SectionName);
  }
  // Every section's own value of every section key, in one pass over the text's lines.
  constexpr size_t KeyCount = std::size(SectionKeys);
  TSkinNameMap<std::string_view, size_t> keyIndex;
  for (size_t k = 0; k < KeyCount; ++k) keyIndex.emplace(SectionKeys[k].Key, k);
  // Indexed by key, then section; nil means the section does not set the key. The pointers lead
  // into the parsed text, so it must stay unchanged until the records are filled.
  std::vector<std::vector<const AnsiString*>> own(KeyCount, std::vector<const AnsiString*>(n));
  for (size_t i = 0; i < n; ++i) {
    // A later section of the same name has its lines skipped here; the loop below gives it the
    // first one's values.
    if (firsts[i] != static_cast<int>(i)) continue;
    for (const TSkinIni::TEntry& e : ini.Entries(static_cast<int>(i))) {
      const auto k = keyIndex.find(e.Key);
      // The nil test lets the first line win when a section writes a key twice.
      if (k != keyIndex.end() && !own[k->second][i]) own[k->second][i] = &e.Value;
    }
  }
  for (size_t i = 0; i < n; ++i)  // a repeated name answers from its first section
    for (auto& values : own) values[i] = values[static_cast<size_t>(firsts[i])];
  // A text is made once, by the section that holds it, and shared by all that take it from there.
  std::vector<TsSharedText> texts(n);
  // A separate flag is needed because an empty text is a valid value, so an empty slot in `texts`
  // would not show whether it has been made.
  std::vector<bool> textMade(n);
  Int64 takenText = 0;
  // Key by key over all sections: STATES comes before the hot keys it decides on.
  for (size_t key = 0; key < KeyCount; ++key) {
    const TSectionKey& k = SectionKeys[key];
    // One pass per key answers for all sections, so long chains are not walked again for each
    // section.
    const std::vector<int> holders = values.Holders(own[key], k.Kind == Integer);
    const TsSharedText textDefault(k.Kind == Text ? AnsiString(k.TextDefault) : AnsiString());
    // The slots in `texts` still hold the previous key's values and have to be made anew.
    std::fill(textMade.begin(), textMade.end(), false);
    for (size_t i = 0; i < n; ++i) {
      TsGeneralData& d = sections[i];
      // A section whose STATES is below 2 takes no hot text either, so it adds nothing to the
      // total checked below.
      if (k.Hot && d.States < 2) continue;
      const int first = firsts[i], holder = holders[static_cast<size_t>(first)];
      const AnsiString* v = holder >= 0 ? own[key][static_cast<size_t>(holder)] : nullptr;
      switch (k.Kind) {
        case Integer: {
          // StrToInt cannot fail here: a holder of an integer key is by definition a section whose
          // value parses.
          const Longint value = v ? StrToInt(*v) : k.IntDefault;
          // A value from a parent resolves; so do the colours that always do.
          k.Set(d, k.Range.Clamp((v && holder != first) || k.Resolve ? platform::ColorToRGB(value) : value),
                {});
          break;
        }
        case Bool:
          k.Set(d, v ? IsTrue(*v) : k.IntDefault != 0, {});
          break;
        case Text: {
          if (!v) {
            k.Set(d, 0, textDefault);
            break;
          }
          const auto h = static_cast<size_t>(holder);
          if (!textMade[h]) texts[h] = *v, textMade[h] = true;
          // Counts the full length for every section that takes the text from another, although it
          // is stored once: 1 KiB taken by 100 sections adds 100 KiB. A section's own text is
          // free.
          if (holder != static_cast<int>(i)) takenText += static_cast<Int64>(v->size());
          if (takenText > MaxTakenSkinText) throw ESkinLoadError(STooMuchTakenText);
          k.Set(d, 0, texts[h]);
          break;
        }
      }
    }
  }
  // Runs after inheritance and changes only the finished records. A percent set to 0 in a parent
  // for want of gradient data is therefore not passed on: a child with its own data still inherits
  // the percent as written.
  for (TsGeneralData& d : sections) FinishStates(d);
  return sections;
}

// Unlike ReadSkinSections, this looks no further than the one record PARENTCLASS names. That
// record is already complete, so whatever it inherited comes along with it.
void AppendCommonSections(const TSkinIni& common, TsGeneralDataArray& sections) {
  // First match by exact name (which sections exist) and by upper-cased name (the fallbacks).
  TSkinNameMap<AnsiString, size_t> byName, byUpperName;
  for (size_t i = 0; i < sections.size(); ++i) {
    byName.try_emplace(sections[i].SectionName, i);
    byUpperName.try_emplace(UpperCase(sections[i].SectionName), i);
  }
  for (int c = 0; c < common.SectionCount(); ++c) {
    const AnsiString& name = common.SectionName(c);
    // The insertion also records the new name, so a second section of that name in the common text
    // is skipped too.
    if (!byName.try_emplace(name, sections.size()).second) continue;
    const AnsiString parent = UpperCase(common.ReadString(name, "PARENTCLASS", "-1"));
    // Searches only the sections present at entry, since `byUpperName` is not extended as sections
    // are added. The parent name was upper-cased to match its keys.
    const auto fallbackAt = byUpperName.find(parent);
    // A copy: appending may move the records.
    const std::optional<TsGeneralData> fallback =
        fallbackAt == byUpperName.end() ? std::nullopt : std::optional(sections[fallbackAt->second]);
    TsGeneralData d;
    d.SectionName = name;
    d.ParentClass = parent == "-1" ? AnsiString() : parent;
    // Each key is answered by the section's own value, else the fallback record's, else the
    // table's default. FillSection clamps the numbers and skips hot keys for fewer than two
    // states.
    FillSection(d, [&](const TSectionKey& k) -> std::pair<Longint, TsSharedText> {
      const AnsiString* v = common.Find(c, k.Key);
      if (k.Kind == Text) {
        if (v && *v != "?") return {0, *v};
        return {0, fallback ? k.GetText(*fallback) : TsSharedText(k.TextDefault)};
      }
      if (k.Kind == Bool) {
        if (v && *v != "?") return {IsTrue(*v), {}};
        return {fallback ? k.GetInt(*fallback) : k.IntDefault, {}};
      }
      int n;
      // As in the skin's own text, -1 and text that is not a number count as not set and go on to
      // the fallback.
      if (v && TryStrToInt(*v, n) && n != -1) return {k.Resolve ? platform::ColorToRGB(n) : n, {}};
      // The glow sizes and the glow margin become 0 even when the fallback has them, so an added
      // section glows only if it says so itself. ReadSkinSections does let these keys inherit.
      if (k.NoFallback) return {0, {}};
      return {fallback ? k.GetInt(*fallback) : k.IntDefault, {}};
    });
    sections.push_back(std::move(d));
  }
}

// Drops every blank outside comment lines, inside names and values too: "TITLE HEIGHT = 30"
// becomes "TITLEHEIGHT=30". Tabs stay.
AnsiString StripCommonSectionBlanks(std::string_view text) {
  AnsiString out;
  out.reserve(text.size());
  bool lineStart = true, comment = false;
  for (const char ch : text) {
    // Decided by a line's very first character and kept to its end, so a ';' after a leading blank
    // does not make a comment and that line loses its blanks.
    if (lineStart) comment = ch == ';';
    // Either character starts a new line, so files with CR LF, LF or CR endings all work; between
    // CR and LF the flag is merely set once more.
    lineStart = ch == '\n' || ch == '\r';
    if (ch == ' ' && !comment) continue;
    out += ch;
  }
  return out;
}

}  // namespace tk
