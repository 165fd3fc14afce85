// Shortcut texts both ways (the names menus show) and the hot-key routines of captions.
#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/controls/HotKey.h"
#include "toolkit/controls/ShortCuts.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {
namespace {

// Runs tables of shortcuts, texts and captions through the conversion functions and compares each
// result with the value expected in its row. ShortCutToText gives one fixed spelling for a
// shortcut, while TextToShortCut accepts several spellings of the same one. ShortCut and
// ShortCutToKey join and split the packed value that both of them use. The caption functions deal
// with the ampersand that marks a hot key. The tests need no window and share no state.
TEST(ShortCut, TextsOfShortCuts) {
  struct Row {
    const char* name;
    TShortCut shortCut;
    const char* text;
  };
  const Row rows[] = {
      {"Ctrl+Shift+Down", 24616, "Shift+Ctrl+Down"},
      {"letter", scCtrl | 'O', "Ctrl+O"},
      {"digit", scAlt | '7', "Alt+7"},
      {"function key", scAlt | VK_F4, "Alt+F4"},
      {"F24", VK_F24, "F24"},
      {"every modifier", scShift | scCtrl | scAlt | VK_DELETE, "Shift+Ctrl+Alt+Del"},
      {"backspace", VK_BACK, "BkSp"},
      {"tab", VK_TAB, "Tab"},
      {"enter", VK_RETURN, "Enter"},
      {"escape", VK_ESCAPE, "Esc"},
      {"space", VK_SPACE, "Space"},
      {"page up", VK_PRIOR, "PgUp"},
      {"page down", VK_NEXT, "PgDn"},
      {"end", VK_END, "End"},
      {"home", VK_HOME, "Home"},
      {"left", VK_LEFT, "Left"},
      {"up", VK_UP, "Up"},
      {"right", VK_RIGHT, "Right"},
      {"insert", scShift | VK_INSERT, "Shift+Ins"},
      {"keypad digit", VK_NUMPAD3, "Num 3"},
      {"none", scNone, ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(ShortCutToText(r.shortCut), r.text); });
}

TEST(ShortCut, ShortCutsOfTexts) {
  struct Row {
    const char* name;
    const char* text;
    TShortCut shortCut;
  };
  // 24616 is 0x6028: the low byte 0x28 is VK_DOWN and the bits above it are Ctrl and Shift. The
  // modifiers are read in any order, although ShortCutToText writes Shift first.
  const Row rows[] = {
      {"modifiers in any order", "Ctrl+Shift+Down", 24616},
      {"case ignored", "ctrl+o", scCtrl | 'O'},
      {"digits are the main keys", "Ctrl+1", scCtrl | '1'},
      {"function key", "Alt+F4", scAlt | VK_F4},
      {"plain key", "Del", VK_DELETE},
      {"unknown key", "Ctrl+Nothing", scNone},
      {"caret for Ctrl", "^C", scCtrl | 'C'},
      {"caret with other modifiers", "Shift+^F2", scShift | scCtrl | VK_F2},
      {"caret before a named key", "^del", scCtrl | VK_DELETE},
      {"caret alone", "^", scNone},
      {"caret before an unknown key", "^Nothing", scNone},
      {"modifiers only", "Ctrl+", scNone},
      {"empty", "", scNone},
  };
  // A text without a known key gives scNone as a whole, so the Ctrl in "Ctrl+Nothing" or "Ctrl+"
  // must not be left behind on its own.
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(TextToShortCut(r.text), r.shortCut); });
}

TEST(ShortCut, SplitsAndJoinsKeyAndShift) {
  const TShortCut s = ShortCut('S', TShiftState{ssCtrl, ssShift});
  EXPECT_EQ(s, scCtrl | scShift | 'S');
  Word key = 0;
  TShiftState shift;
  // Both results come back through the reference arguments, replacing the zero key and the empty
  // shift set.
  ShortCutToKey(s, key, shift);
  EXPECT_EQ(key, 'S');
  EXPECT_EQ(shift, (TShiftState{ssCtrl, ssShift}));
  // Mouse buttons have no place in a shortcut; a key beyond a byte makes none.
  EXPECT_EQ(ShortCut('S', TShiftState{ssLeft}), 'S');
  EXPECT_EQ(ShortCut(0x1FF, TShiftState{}), scNone);
}

TEST(ShortCut, HotKeysOfCaptions) {
  struct Row {
    const char* name;
    const char* caption;
    const char* stripped;
    const char* hotkey;
  };
  // Ampersands pair up from the left: in "A&&&B" the first two give a literal "&" and the third
  // marks B. GetHotkey keeps the letter's case, hence "x" for "E&xit".
  const Row rows[] = {
      {"first letter", "&File", "File", "F"},
      {"inside", "E&xit", "Exit", "x"},
      {"doubled is literal", "Save && Exit", "Save & Exit", ""},
      {"doubled then single", "Save && E&xit", "Save & Exit", "x"},
      {"three in a row", "A&&&B", "A&B", "B"},
      {"the last one counts", "&One &Two", "One Two", "T"},
      {"trailing", "End&", "End", ""},
      {"none", "Plain", "Plain", ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(StripHotkey(r.caption), r.stripped);
    EXPECT_EQ(GetHotkey(r.caption), r.hotkey);
  });
}

TEST(ShortCut, CaptionsCompareWithoutHotKeysAndCase) {
  EXPECT_TRUE(AnsiSameCaption("&Open", "open"));
  // The marks sit on different letters here; without them both captions are "Save As" but for
  // case.
  EXPECT_TRUE(AnsiSameCaption("Save &As", "SAVE A&S"));
  EXPECT_FALSE(AnsiSameCaption("Open", "Open file"));
}

}  // namespace
}  // namespace tk
