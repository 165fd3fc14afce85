// TRPLayoutInfo: the viewer's layout as an RPF document keeps it (margins, text widths, direction, and
// whether the saved part begins or ends inside a paragraph, with the list marker it begins under).
#pragma once

#include <string_view>

#include "richtext/model/TextStyle.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TStream;

extern const char* const SInvalidRPFFormat;  // "Invalid RPF format"

class TRPLayoutInfo : public TObject {
  TK_CLASS(TRPLayoutInfo)

  bool Loaded = false;  // set by loading
  Longint LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;
  Longint MinTextWidth = 0, MaxTextWidth = 0;
  TRPBiDiMode BiDiMode = rpbdUnspecified;
  Longint LastParaAborted = 0;   // the saved part ends inside a paragraph
  Longint FirstParaAborted = 0;  // the saved part begins inside a paragraph
  Longint FirstMarkerListNo = -1;
  Longint FirstMarkerLevel = 0;

  // The record: 0, the length of what follows (25, or 41 with the partial-paragraph part), the fields.
  // withSize puts the record's size in bytes before it, as a binary block does.
  void SaveToStream(TStream* stream, bool withSize);
  // ERichPaneError "Invalid RPF format" when the length is below 25 or beyond the data; longer records
  // (of later versions) load with the rest skipped. Margins and widths are kept within the layout's range.
  void LoadFromStream(TStream* stream, bool withSize);
  // One line of hex digits (without size).
  void SaveToTextRPF(TStream* stream);
  void LoadFromHexString(std::string_view hex);
  // The bytes of a record without size.
  void LoadFromBinaryString(std::string_view bytes);
};

}  // namespace tk
