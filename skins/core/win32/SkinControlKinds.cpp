// What a skinned control's kind implies: its hover look, its glow, its colours and its default section.
#include <initializer_list>
#include <vector>

#include "skins/core/win32/SkinCommonData.h"

namespace tk {

namespace {

// A closed range of kinds.
struct TKindRange {
  // Both ends belong to the range, so a single kind is written with the same number twice, as {10,
  // 10}. A range with first above last would match nothing.
  Longint first, last;
};

template <class Ranges>
bool InRanges(Longint kind, const Ranges& ranges) {
  // The ranges are tried in turn and need no sorting. An empty set gives false.
  for (const TKindRange& r : ranges)
    if (kind >= r.first && kind <= r.last) return true;
  return false;
}

struct TKindSection {
  // A vector, since the entries hold different numbers of ranges.
  std::vector<TKindRange> kinds;
  const char* section;
};

// DefaultSectionOfKind takes the first entry that matches, so a kind must stand in one entry only;
// a second one further down would have no effect.
const TKindSection kDefaultSections[] = {
    {{{2, 8}, {10, 10}, {41, 41}, {76, 76}, {78, 78}, {83, 85}, {96, 96}, {131, 131}, {140, 140}, {230, 230}},
     "EDIT"},
    {{{11, 18}, {81, 82}}, "COMBOBOX"},
    {{{19, 19}}, "BAR"},
    {{{20, 20}}, "BARTITLE"},
    {{{32, 33}, {152, 152}}, "CHECKBOX"},
    {{{51, 51}, {59, 59}, {68, 68}, {73, 73}}, "PANEL"},
    {{{52, 52}, {58, 58}}, "PANEL_LOW"},
    {{{53, 54}, {60, 60}}, "TOOLBAR"},
    {{{56, 56}}, "DRAGBAR"},
    {{{57, 57}}, "TABSHEET"},
    {{{74, 74}, {226, 226}}, "GROUPBOX"},
    {{{75, 75}}, "SPLITTER"},
    {{{92, 92}, {95, 95}}, "SPEEDBUTTON"},
    {{{93, 94}}, "BUTTON"},
    {{{98, 98}}, "TOOLBUTTON"},
    {{{141, 141}, {143, 143}}, "PAGECONTROL"},
    {{{151, 151}}, "STATUSBAR"},
    {{{161, 161}}, "GAUGE"},
    {{{165, 165}}, "TRACKBAR"},
};

}  // namespace

bool KindHasNoHoverLook(Longint kind) {
  // The list lives until the call has returned, which is long enough because InRanges keeps no
  // reference to it. Hover look and glow are separate questions: kind 53 falls in 51 to 74 and has
  // no hover look, yet KindNeverGlows is false for it.
  return InRanges(kind, std::initializer_list<TKindRange>{{19, 19}, {51, 74}, {110, 110}, {141, 161}});
}

bool KindNeverGlows(Longint kind) {
  return InRanges(kind, std::initializer_list<TKindRange>{{51, 52},
                                                          {54, 54},
                                                          {56, 60},
                                                          {68, 68},
                                                          {73, 74},
                                                          {92, 94},
                                                          {110, 110},
                                                          {141, 141},
                                                          {143, 143},
                                                          {151, 151},
                                                          {161, 161},
                                                          {226, 226}});
}

bool KindFollowsSkinColors(Longint kind) {
  // MouseEntered and MouseLeft use this answer to decide whether the frame is painted again. It
  // does not follow from the default section: 84 and 85 both get "EDIT", but only 84 is in these
  // ranges.
  return InRanges(
      kind, std::initializer_list<TKindRange>{{2, 18}, {41, 41}, {76, 84}, {96, 96}, {131, 140}, {231, 231}});
}

AnsiString DefaultSectionOfKind(Longint kind) {
  // Kind 82 fails every "EDIT" range, then matches {81, 82} in the next entry and gives
  // "COMBOBOX".
  for (const TKindSection& entry : kDefaultSections)
    if (InRanges(kind, entry.kinds)) return entry.section;
  // A kind without an entry, such as 9, gets an empty string, so callers must be ready for a
  // control without a default section.
  return {};
}

}  // namespace tk
