// The RTF reader: the events small RTF texts produce (runs, positions, pictures, tables), its result codes,
// and its behaviour on hostile input.
#include <gtest/gtest.h>

#include <stdexcept>

#include "richtext/formats/tests/RTFTestReader.h"

using namespace tk;
using tk::test::RTFRecorder;
using Events = std::vector<std::string>;

namespace {

// One input and the events it must produce. An event is the run's text, a slash and its position
// number: 2 opens a paragraph, 1 follows \line, 0 continues the paragraph. A "U:" prefix marks
// text that came through the Unicode handler, written here as UTF-8.
struct TokenCase {
  // Becomes part of the test's name, so it has to be unique in its table and made of letters and
  // digits; gtest rejects other names.
  const char* name;
  std::string rtf;
  bool unicode;
  Events expected;
};

class RTFTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(RTFTokens, DeliverTheseRuns) {
  const TokenCase& c = GetParam();
  RTFRecorder rec(c.unicode);
  EXPECT_EQ(rec.Read(c.rtf), TRPRTFResult::Ok);
  EXPECT_EQ(rec.events, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RTFTokens,
    ::testing::Values(
        TokenCase{"OneRun", "{\\rtf1 a}", false, {"a/2"}},
        TokenCase{
            "TwoParagraphEndsGiveAnEmptyParagraph", "{\\rtf1 a\\par\\par b}", false, {"a/2", "/2", "b/2"}},
        TokenCase{"LineBreak", "{\\rtf1 a\\line b}", false, {"a/2", "b/1"}},
        TokenCase{"TextAfterTheOutermostGroupIsNotRead", "{\\rtf1 a}b\\par c", false, {"a/2"}},
        TokenCase{"HexEscape", "{\\rtf1 \\'41\\'62}", false, {"Ab/2"}},
        TokenCase{"LineEndsInTextAreDropped", "{\\rtf1 a\r\nb\\'4\n1}", false, {"abA/2"}},
        TokenCase{"CharacterFormattingSplitsRuns", "{\\rtf1 a\\b b\\b0 c}", false, {"a/2", "b/0", "c/0"}},
        TokenCase{
            "UnicodeSkipsItsFallback", "{\\rtf1\\uc1 a\\u1055?b}", true, {"a/2", "U:\xD0\x9F/0", "b/0"}},
        TokenCase{"WithoutUnicodeHandlerTheFallbackIsText", "{\\rtf1\\uc1 a\\u1055?b}", false, {"a?b/2"}},
        TokenCase{"UcZeroSkipsNothing", "{\\rtf1\\uc0 \\u1055?}", true, {"U:\xD0\x9F/2", "?/0"}},
        TokenCase{
            "UcTwoSkipsAHexEscapeAndALetter", "{\\rtf1\\uc2 \\u1055\\'d0x!}", true, {"U:\xD0\x9F/2", "!/0"}},
        TokenCase{"NegativeUIsAbove32767", "{\\rtf1\\u-3913?}", true, {"U:\xEF\x82\xB7/2"}},
        TokenCase{"UcRunsOnThroughGroupEnds", "{\\rtf1{\\uc2}\\u1055ab}", true, {"U:\xD0\x9F/2"}},
        TokenCase{"NamedQuotesAsUnicode",
                  "{\\rtf1 \\lquote x\\rquote}",
                  true,
                  {"U:\xE2\x80\x98/2", "x/0", "U:\xE2\x80\x99/0"}},
        TokenCase{
            "NamedQuotesAsAnsi", "{\\rtf1 \\lquote x\\rquote\\~\\{\\}\\\\}", false, {"\x91x\x92\xA0{}\\/2"}},
        TokenCase{"AsteriskSkipsAnUnknownDestination", "{\\rtf1 {\\*\\unknownword hidden}x}", false, {"x/2"}},
        TokenCase{
            "UnknownWordWithoutAsteriskIsRead", "{\\rtf1 {\\unknownword shown}x}", false, {"shown/2", "x/0"}},
        TokenCase{"AsteriskBeforeAKnownWordIsHarmless", "{\\rtf1 {\\*\\b bold}x}", false, {"bold/2", "x/0"}},
        TokenCase{
            "SkippedDestinations", "{\\rtf1{\\info{\\title T}{\\author A}}{\\comment c}x}", false, {"x/2"}},
        TokenCase{"BinTakesBracesRaw", "{\\rtf1 \\bin3 {}\\b}", false, {"{}\\b/2"}},
        TokenCase{"BinWithoutCountTakesNothing", "{\\rtf1 \\bin x}", false, {"x/2"}},
        TokenCase{"ParameterEndsAtNonDigit", "{\\rtf1\\fs20x}", false, {"x/2"}},
        TokenCase{"MinusWithoutDigits", "{\\rtf1\\li- x}", false, {"x/2"}},
        TokenCase{"OverlongKeywordIsUnknown", "{\\rtf1\\" + std::string(5000, 'b') + " x}", false, {"x/2"}},
        TokenCase{"SectionBreakEndsItsParagraph",
                  "{\\rtf1 section one\\sect First line\\line\\sect x}",
                  false,
                  {"section one/2", "First line/2", "/1", "x/2"}},
        TokenCase{
            "SectionBreakAfterAParagraphEndAddsNone", "{\\rtf1\\sect a\\par\\sect b}", false, {"a/2", "b/2"}},
        TokenCase{
            "NonBreakingHyphenAsUnicode", "{\\rtf1 e\\_mail}", true, {"e/2", "U:\xE2\x80\x91/0", "mail/0"}},
        TokenCase{"NonBreakingHyphenAsAnsi", "{\\rtf1 e\\_mail}", false, {"e-mail/2"}},
        TokenCase{"HiddenTextTakesThePendingPosition",
                  "{\\rtf1 a\\par\\v h\\v0 b}",
                  false,
                  {"a/2", "/2", "h/0", "b/0"}}),
    [](const auto& info) { return info.param.name; });

// The tab gets a run of its own even though no formatting changes around it, and both it and the
// text after it continue the paragraph with position 0.
TEST(RTFReader, TabsApartDeliversEachTabAlone) {
  RTFRecorder rec;
  rec.reader.TabsApart = true;
  ASSERT_EQ(rec.Read("{\\rtf1 a\\tab b}"), TRPRTFResult::Ok);
  EXPECT_EQ(rec.events, (Events{"a/2", "\t/0", "b/0"}));
}

// Turning hidden text on yields an additional empty run, so three pieces of text give four runs.
// That empty run takes any position still waiting, as the HiddenTextTakesThePendingPosition row
// shows; the hidden text proper then has position 0.
TEST(RTFReader, HiddenFlagFollowsTheRuns) {
  RTFRecorder rec;
  ASSERT_EQ(rec.Read("{\\rtf1 a\\v h\\v0 b}"), TRPRTFResult::Ok);
  // Has to be an ASSERT, since the lines below index the runs up to 3.
  ASSERT_EQ(rec.runs.size(), 4u);
  EXPECT_FALSE(rec.runs[0].chars.Hidden);
  EXPECT_TRUE(rec.runs[1].chars.Hidden);  // the empty run that opens hidden text
  EXPECT_EQ(rec.runs[2].text, "h");
  EXPECT_TRUE(rec.runs[2].chars.Hidden);
  EXPECT_FALSE(rec.runs[3].chars.Hidden);
}

// Handlers that write into a recorder's own event list, so that their entries fall in sequence
// between the text runs. The events pointer has no default and must be set before a read can fire
// a handler.
struct EventLog : TObject {
  Events* events;
  bool supported = false;
  void Page(TObject*) { events->push_back("page"); }
  // The answer parameter is how the handler tells the reader whether to read the content. It is
  // filled in on the end call as well as on the start call.
  void HeaderFooter(TRPRTFReader*, TRPRTFHeaderFooterType kind, bool starting, bool& answer) {
    events->push_back("hf:" + std::to_string(kind) + (starting ? ":start" : ":end"));
    answer = supported;
  }
  // Logs the marker's font size and style bits as the reader holds them at the moment of the
  // event. A paragraph without a marker logs nothing, so the null check also decides what appears
  // in the list.
  void Marker(TObject* sender) {
    const TRPRTFMarkerProperties* m = static_cast<TRPRTFReader*>(sender)->State().ParaProps.FindMarker();
    if (m) events->push_back("marker:" + std::to_string(m->FontSize) + ":" + std::to_string(m->FontStyles));
  }
};

// The handler's presence alters the runs as well: with one, the text is cut at \page so that the
// event falls between a and b; without one, \page leaves no trace and both letters arrive as a
// single run.
TEST(RTFReader, PageBreaksOnlyWithAHandler) {
  RTFRecorder with;
  EventLog log;
  log.events = &with.events;
  with.reader.OnRequiredPageBreak = {&log, &EventLog::Page};
  ASSERT_EQ(with.Read("{\\rtf1 a\\page b}"), TRPRTFResult::Ok);
  EXPECT_EQ(with.events, (Events{"a/2", "page", "b/0"}));
  RTFRecorder without;
  ASSERT_EQ(without.Read("{\\rtf1 a\\page b}"), TRPRTFResult::Ok);
  EXPECT_EQ(without.events, (Events{"ab/2"}));
}

// Start and end are reported even if the handler declines, and just the text between them is
// dropped. In both cases b has position 2: the \par before the header still counts for the body
// text after the footer, whatever paragraphs the header and footer contained.
TEST(RTFReader, HeadersAreReadOnlyWhenTheHandlerSupportsThem) {
  const char* rtf = "{\\rtf1 a\\par{\\header h\\par}{\\footer f}b}";
  for (const bool supported : {false, true}) {
    RTFRecorder rec;
    EventLog log;
    log.events = &rec.events;
    log.supported = supported;
    rec.reader.OnHeaderFooter = {&log, &EventLog::HeaderFooter};
    ASSERT_EQ(rec.Read(rtf), TRPRTFResult::Ok);
    if (supported)
      EXPECT_EQ(rec.events,
                (Events{"a/2", "hf:1:start", "h/2", "hf:1:end", "hf:2:start", "f/2", "hf:2:end", "b/0"}));
    else
      EXPECT_EQ(rec.events, (Events{"a/2", "hf:1:start", "hf:1:end", "hf:2:start", "hf:2:end", "b/2"}));
  }
}

TEST(RTFReader, MarkerTakesTheTextFormattingItDoesNotFix) {
  RTFRecorder rec;
  EventLog log;
  log.events = &rec.events;
  rec.reader.OnUpdateMarker = {&log, &EventLog::Marker};
  // \fs40 is in half-points, hence size 20. The size and bold come after the \pn group has closed,
  // so the marker must be completed from the later text formatting and not when its own group
  // ends.
  ASSERT_EQ(rec.Read("{\\rtf1{\\pn\\pnlvlbody\\pndec\\pni}\\fs40\\b\\ul a\\par}"), TRPRTFResult::Ok);
  // Size and bold come from the text; italic is the record's own; underline is left alone.
  const std::string marker = "marker:20:" + std::to_string(rtfBold | rtfItalic);
  EXPECT_EQ(rec.events, (Events{marker, "a/2", marker, marker}));
}

// As many tab stops as a paragraph may have.
std::string AllTabStops() {
  std::string tabs;
  // Steps of 10 keep the stops distinct and rising, and the loop includes kRTFMaxTabs itself, so
  // the list is exactly full.
  for (int i = 1; i <= kRTFMaxTabs; ++i) tabs += "\\tx" + std::to_string(i * 10);
  return tabs;
}

// Result codes: the parse stops at the first error and reports it.
struct ResultCase {
  const char* name;
  std::string rtf;
  TRPRTFResult expected;
  // The runs delivered before the parse stopped; an error doesn't take back what the handlers have
  // already received.
  Events events;
};

class RTFResults : public ::testing::TestWithParam<ResultCase> {};

TEST_P(RTFResults, EndWithThisCode) {
  const ResultCase& c = GetParam();
  // The second argument turns picture handling on. Without it pictures are skipped, and the
  // picture rows would have no "pict:" events to compare.
  RTFRecorder rec(false, true);
  EXPECT_EQ(rec.Read(c.rtf), c.expected);
  EXPECT_EQ(rec.events, c.events);
}

// Input that simply ends still delivers the run being collected, whereas a parameter that doesn't
// fit 32 bits drops it: "a" is missing from ParameterBeyond32Bits. The range is exact at the
// bottom, -2147483648 passing and -2147483649 failing. The huge \bin count swallows "ab" and both
// closing braces, so the groups are still open at the end. The group limit has to stay at 20,001
// or more for the shared-records row, and below 100,001 for DeepGroups to fail.
INSTANTIATE_TEST_SUITE_P(
    Table, RTFResults,
    ::testing::Values(
        ResultCase{"Empty", "", TRPRTFResult::Ok, {}},
        ResultCase{"CloseWithoutOpen", "}", TRPRTFResult::UnmatchedClose, {}},
        ResultCase{"InputEndsInsideAGroupKeepsItsLastRun", "{\\rtf1 a", TRPRTFResult::GroupsOpen, {"a/2"}},
        ResultCase{"InputEndsInsideNestedGroupsKeepsEveryRun",
                   "{\\rtf1 a\\par{\\b b{\\i c",
                   TRPRTFResult::GroupsOpen,
                   {"a/2", "b/2", "c/0"}},
        ResultCase{"BadHexDigit", "{\\rtf1 \\'4g}", TRPRTFResult::BadHex, {}},
        ResultCase{"InputEndsAfterBackslashKeepsItsLastRun",
                   "{\\rtf1 a\\",
                   TRPRTFResult::EndAfterBackslash,
                   {"a/2"}},
        ResultCase{"ParameterBeyond32Bits", "{\\rtf1 a\\fs99999999999 b}", TRPRTFResult::Exception, {}},
        ResultCase{"SmallestParameter", "{\\rtf1\\li-2147483648 a}", TRPRTFResult::Ok, {"a/2"}},
        ResultCase{
            "ParameterJustBeyondTheSmallest", "{\\rtf1\\li-2147483649 a}", TRPRTFResult::Exception, {}},
        ResultCase{"BlankInsideHexPicture", "{\\rtf1{\\pict\\pngblip 0 1}}", TRPRTFResult::BadPicture, {}},
        ResultCase{
            "LineBreaksInsideHexPicture", "{\\rtf1{\\pict\\pngblip 0\r\n1}}", TRPRTFResult::Ok, {"pict:1/2"}},
        ResultCase{"PictureInsidePicture", "{\\rtf1{\\pict{\\pict 00}}}", TRPRTFResult::BadPicture, {}},
        ResultCase{"DeepGroups", "{\\rtf1" + std::string(100000, '{'), TRPRTFResult::StateNotCreated, {}},
        ResultCase{"GroupsJustWithinTheLimit",
                   std::string(kRTFMaxGroupDepth, '{') + "x" + std::string(kRTFMaxGroupDepth, '}'),
                   TRPRTFResult::Ok,
                   {"x/2"}},
        // Every level shares the paragraph's tab stops and 64 KB numbering text instead of copying them
        // (20,000 copies would take 1.3 GB).
        ResultCase{"DeepGroupsShareTheParagraphsRecords",
                   "{\\rtf1" + AllTabStops() + "{\\pn\\pnlvlbody{\\pntxtb " + std::string(65536, 'n') + "}}" +
                       std::string(20000, '{') + "x" + std::string(20000, '}') + "}",
                   TRPRTFResult::Ok,
                   {"x/2"}},
        ResultCase{"HugeBinCountEndsWithTheInput",
                   "{\\rtf1{\\pict\\bin2147483647 ab}}",
                   TRPRTFResult::GroupsOpen,
                   {}}),
    [](const auto& info) { return info.param.name; });

TEST(RTFReader, EmptyStreamFiresOnlyTheMarkerUpdate) {
  RTFRecorder rec;
  int updates = 0, ends = 0;
  struct Counter : TObject {
    int* n;
    void Fire(TObject*) { ++*n; }
  } updateCounter, endCounter;
  updateCounter.n = &updates;
  endCounter.n = &ends;
  rec.reader.OnUpdateMarker = {&updateCounter, &Counter::Fire};
  rec.reader.OnEndParsing = {&endCounter, &Counter::Fire};
  EXPECT_EQ(rec.Read(""), TRPRTFResult::Ok);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(ends, 0);
  // Reads again with the same reader, which must be usable after an empty stream. The counters are
  // not reset, so a total of one end event shows that the empty read added none.
  EXPECT_EQ(rec.Read("{\\rtf1 a}"), TRPRTFResult::Ok);
  EXPECT_EQ(ends, 1);
}

struct Thrower : TObject {
  void Text(TRPRTFReader*, const AnsiString&, TRPRTFPosition) { throw std::runtime_error("handler"); }
};

// The exception must not escape ReadFromStream; it is turned into a result code of its own,
// distinct from the one that an oversized parameter gives.
TEST(RTFReader, ExceptionInATextHandlerEndsWithItsCode) {
  TRPRTFReader reader(nullptr);
  Thrower thrower;
  reader.OnNewText = {&thrower, &Thrower::Text};
  TMemoryStream s;
  // 15 is the length of the text without its terminating zero. Writing leaves the stream at its
  // end, so it is rewound before the read.
  s.Write("{\\rtf1 a\\par b}", 15);
  s.SetPosition(0);
  EXPECT_EQ(reader.ReadFromStream(&s), TRPRTFResult::HandlerFailed);
}

struct ProgressLog : TObject {
  std::vector<int> stages;
  void Progress(TRPRTFReader*, TRPRTFProgressStage stage, Byte) { stages.push_back(stage); }
};

// A read that fails must still close its progress sequence with the ending stage, or a progress
// display would stay open.
TEST(RTFReader, LongStreamsReportProgressEvenWhenTheyFail) {
  RTFRecorder rec;
  ProgressLog log;
  rec.reader.OnProgress = {&log, &ProgressLog::Progress};
  // 30,000 bytes of text and no closing brace: two refills, then result 3.
  const std::string rtf = "{\\rtf1 " + std::string(30000, 'x');
  EXPECT_EQ(rec.Read(rtf), TRPRTFResult::GroupsOpen);
  // The start, one report for each of two refills, and the end make four. More refills are
  // allowed, so the check is a minimum; it also guards front() and back() below.
  ASSERT_GE(log.stages.size(), 4u);
  EXPECT_EQ(log.stages.front(), rpprtfprStarting);
  EXPECT_EQ(log.stages.back(), rpprtfprEnding);
  for (size_t i = 1; i + 1 < log.stages.size(); ++i) EXPECT_EQ(log.stages[i], rpprtfprRunning);
  // Drops the stages of the long read, so that the empty list afterwards shows that a short text
  // reports nothing, not even a start and an end.
  log.stages.clear();
  EXPECT_EQ(rec.Read("{\\rtf1 short}"), TRPRTFResult::Ok);
  EXPECT_TRUE(log.stages.empty());
}

// The table opens ahead of its first paragraph's text and closes when a paragraph without \intbl
// follows: \pard clears that property, so "tbl:end" comes just before c. The row definition by
// itself opens nothing.
TEST(RTFReader, TableEventsFollowTheParagraphs) {
  RTFRecorder rec;
  ASSERT_EQ(rec.Read("{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\pard c}"),
            TRPRTFResult::Ok);
  EXPECT_EQ(rec.events,
            (Events{"tbl:start", "a/2", "tbl:cell", "b/2", "tbl:cell", "tbl:row", "tbl:end", "c/2"}));
}

// \itap2 opens two levels before the first text. Going back to \itap1 closes the inner one alone,
// and the end of the input closes the outer one. There is no \row, so the outer table ends without
// a row event.
TEST(RTFReader, NestedTablesOpenAndCloseLevelByLevel) {
  RTFRecorder rec;
  ASSERT_EQ(rec.Read("{\\rtf1\\intbl\\itap2 a\\nestcell\\nestrow\\pard\\intbl\\itap1 b\\cell}"),
            TRPRTFResult::Ok);
  EXPECT_EQ(rec.events, (Events{"tbl:start", "tbl:start", "a/2", "tbl:cell", "tbl:row", "tbl:end", "b/2",
                                "tbl:cell", "tbl:end"}));
}

// The level comes straight from the input and each level costs an event, so 2,000,000,000 has to
// be cut to kRTFMaxTableDepth. The number of ends must match the number of starts after the cut.
TEST(RTFReader, HugeNestingLevelIsBounded) {
  RTFRecorder rec;
  ASSERT_EQ(rec.Read("{\\rtf1\\intbl\\itap2000000000 a}"), TRPRTFResult::Ok);
  EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "tbl:start"), kRTFMaxTableDepth);
  EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "tbl:end"), kRTFMaxTableDepth);
}

TEST(RTFReader, RowDefinitionAtTheRowEnd) {
  RTFRecorder rec;
  std::vector<TRPRTFCellProperties> cells;
  struct Grab : TObject {
    std::vector<TRPRTFCellProperties>* cells;
    void Table(TRPRTFReader* r, TRPRTFTableEventKind kind) {
      // Copies the cells during the event, because the reader's state belongs to the parse and
      // goes on changing after the row.
      if (kind == rpf_tbl_RowEnd) *cells = r->State().RowProps().Cells;
    }
  } grab;
  grab.cells = &cells;
  rec.reader.OnTable = {&grab, &Grab::Table};
  // The empty first entry of the colour table is index 0, so white is 1 and black is 2.
  // \clshdng5000 is 50 percent in hundredths: half of 255 gives 127, or 7F in each channel.
  // \clvmgf followed by \clvmrg on the same cell checks that the later word doesn't demote the
  // first cell of a merge.
  ASSERT_EQ(rec.Read("{\\rtf1{\\colortbl;\\red255\\green255\\blue255;\\red0\\green0\\blue0;}"
                     "\\trowd\\clcbpat1\\clcfpat2\\clshdng5000\\clvmgf\\clvmrg\\cellx1000"
                     "\\clmrg\\clvertalc\\cellx2000\\intbl a\\cell b\\cell\\row}"),
            TRPRTFResult::Ok);
  ASSERT_EQ(cells.size(), 2u);  // the open third cell is gone
  EXPECT_EQ(cells[0].RightBoundary, 1000);
  EXPECT_EQ(cells[0].Color, static_cast<TColor>(0x7F7F7F));  // white half shaded with black
  EXPECT_EQ(cells[0].VMerge, 1);                             // first of a merge stays first
  EXPECT_EQ(cells[1].HMerge, 2);
  EXPECT_EQ(cells[1].VAlign, 2);
}

// \row removes the cell still open, as the test above shows, so \clcbpat1 and the border words
// find none and must start one before they can store anything. No paragraph is in a table here,
// which is why the row event has no "tbl:start" before it.
TEST(RTFReader, CellWordsAfterACompletedRowStartAFreshCell) {
  RTFRecorder rec;
  ASSERT_EQ(rec.Read("{\\rtf1\\trowd\\row\\clcbpat1\\clbrdrl\\brdrs\\cellx100 x}"), TRPRTFResult::Ok);
  EXPECT_EQ(rec.events, (Events{"tbl:row", "x/2"}));
}

// A list table opened inside a list or an override empties the tables the next level would belong to.
TEST(RTFReader, LevelsAfterATableEmptiedInsideTheirListAreSkipped) {
  for (const char* body : {"{\\*\\listtable{\\list{\\*\\listtable}{\\listlevel\\levelstartat2}}}",
                           "{\\*\\listoverridetable{\\listoverride{\\*\\listoverridetable}"
                           "{\\lfolevel\\listoverridestartat}}}"}) {
    // Names the text in a failure message, as both bodies run through the same checks.
    SCOPED_TRACE(body);
    RTFRecorder rec;
    ASSERT_EQ(rec.Read("{\\rtf1" + std::string(body) + "x}"), TRPRTFResult::Ok);
    EXPECT_EQ(rec.events, (Events{"x/2"}));
  }
}

// Pictures: the data as hex pairs or raw bytes, checked against the sizes they declare.
TEST(RTFReader, HexPictureWithGoalSizes) {
  RTFRecorder rec(false, true);
  ASSERT_EQ(
      rec.Read("{\\rtf1 a{\\pict\\pngblip\\picw10\\pich10\\picwgoal1440\\pichgoal720 89504e47\r\n0D0a}b}"),
      TRPRTFResult::Ok);
  EXPECT_EQ(rec.events, (Events{"a/2", "pict:1/0", "b/0"}));
  ASSERT_EQ(rec.pictures.size(), 1u);
  EXPECT_EQ(rec.pictureData[0], "\x89PNG\r\n");
  EXPECT_EQ(rec.pictures[0].SuggestedWidth, 96);
  EXPECT_EQ(rec.pictures[0].SuggestedHeight, 48);
}

// The suggested size stays within 1 to 32767: the first goal would be 2147483647 / 15, about 143
// million pixels, and the negative one falls to the minimum.
TEST(RTFReader, HugeGoalSizesAreClamped) {
  RTFRecorder rec(false, true);
  ASSERT_EQ(rec.Read("{\\rtf1{\\pict\\pngblip\\picwgoal2147483647\\pichgoal-5 00}}"), TRPRTFResult::Ok);
  ASSERT_EQ(rec.pictures.size(), 1u);
  EXPECT_EQ(rec.pictures[0].SuggestedWidth, 32767);
  EXPECT_EQ(rec.pictures[0].SuggestedHeight, 1);
}

// The five bytes are {, }, \, 01 and 02. If the braces among them were counted as groups, the
// picture would end early and the closing braces wouldn't match.
TEST(RTFReader, BinPictureTakesBracesAndBackslashes) {
  RTFRecorder rec(false, true);
  ASSERT_EQ(rec.Read("{\\rtf1{\\pict\\jpegblip\\bin5 {}\\\x01\x02}}"), TRPRTFResult::Ok);
  ASSERT_EQ(rec.pictureData.size(), 1u);
  EXPECT_EQ(rec.pictureData[0], std::string("{}\\\x01\x02"));
}

// A skipped picture doesn't even end the current run, so a and b arrive together.
TEST(RTFReader, WithoutPictureHandlerThePictureIsSkipped) {
  RTFRecorder rec;
  ASSERT_EQ(rec.Read("{\\rtf1 a{\\pict\\pngblip 0011}b}"), TRPRTFResult::Ok);
  EXPECT_EQ(rec.events, (Events{"ab/2"}));
}

// The two groups hold the same picture in two formats, and the second is read just when the first
// was not inserted. A refused picture doesn't use up the paragraph start, so the alternative is
// offered with position 2 again.
TEST(RTFReader, ShapePictureInsertedSkipsTheAlternative) {
  const std::string rtf = "{\\rtf1{\\*\\shppict{\\pict\\pngblip 00}}{\\nonshppict{\\pict\\wmetafile8 00}}}";
  RTFRecorder inserting(false, true);
  ASSERT_EQ(inserting.Read(rtf), TRPRTFResult::Ok);
  EXPECT_EQ(inserting.events, (Events{"pict:1/2"}));
  EXPECT_TRUE(inserting.pictures[0].ShpPict);
  RTFRecorder refusing(false, true);
  refusing.insertPictures = false;
  ASSERT_EQ(refusing.Read(rtf), TRPRTFResult::Ok);
  EXPECT_EQ(refusing.events, (Events{"pict:1/2", "pict:5/2"}));
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // The loop variable must be unsigned: with a signed char, bytes from 0x80 up would shift to a
  // negative index into digits.
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// A BITMAPINFOHEADER followed by the pixel rows.
std::string Dib(int width, int height, int bits, int compression, int colors, size_t pixelBytes) {
  // Fields not set below stay zero, among them the image size at offset 20, so the reader has to
  // work out the data size from the dimensions.
  std::string h(40, '\0');
  auto put32 = [&](int at, std::uint32_t v) {
    // Lowest byte first. A negative height is passed as its 32-bit pattern, so -2 becomes FE FF FF
    // FF, which marks a top-down bitmap.
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<char>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, static_cast<std::uint32_t>(width));
  put32(8, static_cast<std::uint32_t>(height));
  h[12] = 1;
  h[14] = static_cast<char>(bits);
  put32(16, static_cast<std::uint32_t>(compression));
  put32(32, static_cast<std::uint32_t>(colors));
  // pixelBytes covers everything after the header, so a caller with a palette must include it, as
  // Palette8Bit does with 8 + 4.
  return h + std::string(pixelBytes, '\x7f');
}

// A bitmap without its file header, and whether the reader should accept it. Invalid ones must
// fail the whole read with BadPicture.
struct DibCase {
  const char* name;
  std::string dib;
  bool valid;
};

class RTFDibPictures : public ::testing::TestWithParam<DibCase> {};

TEST_P(RTFDibPictures, AreCheckedAgainstTheirHeader) {
  const DibCase& c = GetParam();
  RTFRecorder rec(false, true);
  const TRPRTFResult result = rec.Read("{\\rtf1{\\pict\\dibitmap0 " + Hex(c.dib) + "}}");
  if (!c.valid) {
    EXPECT_EQ(result, TRPRTFResult::BadPicture);
    return;
  }
  ASSERT_EQ(result, TRPRTFResult::Ok);
  ASSERT_EQ(rec.pictureData.size(), 1u);
  const std::string& file = rec.pictureData[0];
  // An accepted bitmap is delivered as a complete file: a 14-byte file header is put in front and
  // the original bytes follow unchanged.
  ASSERT_EQ(file.size(), c.dib.size() + 14);
  EXPECT_EQ(file.substr(0, 2), "BM");
  // Compares the low two bytes of the size field, which is enough while the test bitmaps stay
  // under 64 KB.
  EXPECT_EQ(static_cast<unsigned char>(file[2]) | static_cast<unsigned char>(file[3]) << 8, file.size());
  EXPECT_EQ(file.substr(14), c.dib);
}

// Rows are padded to 4 bytes: two 24-bit pixels take 6 bytes, padded to 8, so two rows need 16 and
// 15 are too few. The palette case needs 2 colours of 4 bytes and one 4-byte row. TooManyColours
// has ample data, so its rejection rests on declaring 3 colours where 1 bit allows 2. Compression
// 1 is 8-bit run-length coding and can't go with 24 bits.
INSTANTIATE_TEST_SUITE_P(Table, RTFDibPictures,
                         ::testing::Values(DibCase{"TwoByTwo24Bit", Dib(2, 2, 24, 0, 0, 16), true},
                                           DibCase{"TopDown", Dib(2, -2, 24, 0, 0, 16), true},
                                           DibCase{"Palette8Bit", Dib(1, 1, 8, 0, 2, 8 + 4), true},
                                           DibCase{"RowsMissing", Dib(2, 2, 24, 0, 0, 15), false},
                                           DibCase{"HugeWidth", Dib(100000, 1, 24, 0, 0, 16), false},
                                           DibCase{"ZeroHeight", Dib(2, 0, 24, 0, 0, 16), false},
                                           DibCase{"OddBitCount", Dib(2, 2, 7, 0, 0, 16), false},
                                           DibCase{"TooManyColours", Dib(1, 1, 1, 0, 3, 64), false},
                                           DibCase{"UnknownCompression", Dib(2, 2, 24, 9, 0, 16), false},
                                           DibCase{"RleWithWrongBitCount", Dib(2, 2, 24, 1, 0, 16), false},
                                           DibCase{"HeaderOnly", std::string(20, '\0'), false}),
                         [](const auto& info) { return info.param.name; });

// Writes the low bytes of v, lowest first. The count must not exceed 4, since shifting a 32-bit
// value by 32 or more is undefined.
std::string Le(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i));
  return out;
}

// A metafile: the 18-byte header, then records of (size in words, function, parameters).
std::string Metafile(const std::vector<std::pair<int, std::string>>& records) {
  std::string body;
  // Sizes count 16-bit words and include the record's own 6 bytes: two parameter bytes give (6 +
  // 2) / 2 = 4. Parameters must have an even length, or the division would lose a byte.
  for (const auto& [function, params] : records)
    body += Le(static_cast<std::uint32_t>((6 + params.size()) / 2), 4) + Le(function, 2) + params;
  return Le(1, 2) + Le(9, 2) + Le(0x300, 2) + Le(static_cast<std::uint32_t>((18 + body.size()) / 2), 4) +
         Le(0, 2) + Le(0, 4) + Le(0, 2) + body;
}

TEST(RTFReader, MetafileThatOnlyDrawsABitmapBecomesTheBitmap) {
  const std::string dib = Dib(2, 2, 24, 0, 0, 16);
  // A raster operation, a colour-use word and eight zero coordinate words, 22 bytes in all, come
  // before the bitmap.
  const std::string stretch = Le(0xCC0020, 4) + Le(0, 2) + std::string(16, '\0') + dib;
  struct Case {
    const char* name;
    std::string metafile;
    int type;
  };
  // Type 6 is the extracted bitmap, type 5 the metafile kept as it was. A setup record beside the
  // bitmap is tolerated, but a second drawing record prevents extraction. The last two have record
  // sizes that can't be followed: one runs far past the data, and one word is less than the
  // three-word record header. Neither is an error; the metafile is just passed on.
  const Case cases[] = {
      {"OneBitmap", Metafile({{0x0103, Le(8, 2)}, {0x0F43, stretch}, {0, ""}}), 6},
      {"DrawsALineToo", Metafile({{0x0F43, stretch}, {0x0213, Le(0, 4)}, {0, ""}}), 5},
      {"TwoBitmaps", Metafile({{0x0F43, stretch}, {0x0F43, stretch}, {0, ""}}), 5},
      {"RecordSizeBeyondTheData", Metafile({{0x0F43, stretch}}) + Le(0x7FFFFFFF, 4) + Le(0x0103, 2), 5},
      {"RecordTooSmall", Metafile({}) + Le(1, 4) + Le(0x0103, 2), 5},
  };
  for (const Case& c : cases) {
    RTFRecorder rec(false, true);
    ASSERT_EQ(rec.Read("{\\rtf1{\\pict\\wmetafile8\\picw2540\\pich1270 " + Hex(c.metafile) + "}}"),
              TRPRTFResult::Ok)
        << c.name;
    ASSERT_EQ(rec.pictures.size(), 1u) << c.name;
    EXPECT_EQ(static_cast<int>(rec.pictures[0].PicType), c.type) << c.name;
    // The extracted bitmap takes its size from its own header, 2 pixels, and ignores the declared
    // \picw2540. Its first 14 bytes are the added file header.
    if (c.type == 6) {
      EXPECT_EQ(rec.pictureData[0].substr(14), dib);
      EXPECT_EQ(rec.pictures[0].SuggestedWidth, 2);
    } else {
      EXPECT_EQ(rec.pictureData[0], c.metafile) << c.name;
      EXPECT_EQ(rec.pictures[0].SuggestedWidth, 96) << c.name;  // 2540 hundredths of a millimetre
      EXPECT_EQ(rec.pictures[0].SuggestedHeight, 48) << c.name;
    }
  }
  // With extraction off, even the metafile that qualified above keeps type 5.
  RTFRecorder kept(false, true);
  kept.reader.ExtractMetafileBitmaps = false;
  ASSERT_EQ(kept.Read("{\\rtf1{\\pict\\wmetafile8 " + Hex(cases[0].metafile) + "}}"), TRPRTFResult::Ok);
  EXPECT_EQ(static_cast<int>(kept.pictures[0].PicType), 5);
}

TEST(RTFReader, DeviceDependentBitmapNeedsWholeRows) {
  // 9 pixels at 1 bit: 2 bytes a row (word-aligned), 3 rows: 6 bytes.
  const std::string head = "{\\rtf1{\\pict\\wbitmap0\\picw9\\pich3\\wbmbitspixel1\\wbmplanes1 ";
  RTFRecorder whole(false, true);
  EXPECT_EQ(whole.Read(head + "ffffffffffff}}"), TRPRTFResult::Ok);
  ASSERT_EQ(whole.pictures.size(), 1u);
  EXPECT_EQ(whole.pictures[0].SuggestedWidth, 9);
  // Ten hex digits are 5 bytes, one short of the three full rows.
  RTFRecorder shortData(false, true);
  EXPECT_EQ(shortData.Read(head + "ffffffffff}}"), TRPRTFResult::BadPicture);
  RTFRecorder hugeSize(false, true);
  // 2147483647 rows of 2 bytes exceed 32 bits, so a wrapped product could look small enough for
  // the single byte supplied; the picture must be refused all the same.
  EXPECT_EQ(hugeSize.Read("{\\rtf1{\\pict\\wbitmap0\\picw2147483647\\pich2147483647\\wbmwidthbytes2 00}}"),
            TRPRTFResult::BadPicture);
}

}  // namespace
