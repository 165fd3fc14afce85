// The state of one RTF group: its properties, where its characters go and how they are read.
#pragma once

#include <memory>

#include "richtext/formats/RTFSectionProperties.h"

namespace tk {

class TGraphic;

// Where the characters of a group go.
enum class TRPRTFDestination : Byte {
  Normal,            // the pending text run
  Skip,              // nowhere
  FontTable,         // the last font's name
  StyleSheet,        // nowhere; each group adds an entry
  ColorTable,        // ";" adds a colour
  StyleEntry,        // the last entry's name
  Picture,           // the picture's data
  ShapePicture,      // nowhere; a picture inside is marked as a shape picture
  Object,            // nowhere
  ObjectData,        // the object's data
  Field,             // nowhere
  FieldInstruction,  // the field instruction text
  OldNumbering,      // nowhere ("pn")
  TextAfter,         // the numbering record's text after
  TextBefore,        // the numbering record's text before
  SectionNumbering,  // nowhere; properties go to the section's level record
  ListTable,         // nowhere
  List,              // nowhere
  ListLevel,         // nowhere
  ListName,          // the list's name
  LevelText,         // the level's text
  LevelNumbers,      // the level's numbers
  OverrideTable,     // nowhere
  Override,          // nowhere
  OverrideLevel,     // nowhere
};

// A field instruction as it is read: its bytes taken in the code page of the font they come under, as body
// text is, and its \u characters as they are.
class TRPRTFFieldText {
 public:
  void AddByte(Byte c, Cardinal codePage);
  void AddChar(WideChar c);
  // The instruction so far as UTF-8.
  UTF8String Finish();
  void Clear();

 private:
  void DecodeBytes();

  WideString FChars;
  AnsiString FBytes;  // after FChars, all of one code page
  Cardinal FBytesCodePage = 0;
};

// How the next characters are read.
enum class TRPRTFInputMode : Byte {
  Normal,  // characters as they are
  Hex,     // two hex digits after "'"
};

// Which part of the document a group belongs to.
enum TRPRTFHeaderFooterType : Byte { rtf_hf_MainText, rtf_hf_Header, rtf_hf_Footer };

// What the border keywords apply to.
enum class TRPRTFBorderTarget : Byte { Paragraph, Row, Cell };

class TRPRTFReaderState {
 public:
  TRPRTFReaderState();
  ~TRPRTFReaderState();
  TRPRTFReaderState(const TRPRTFReaderState&) = delete;
  TRPRTFReaderState& operator=(const TRPRTFReaderState&) = delete;

  Longint DefLanguage = 0;
  TRPRTFCharProperties CharProps;
  TRPRTFParaProperties ParaProps;
  TRPRTFSectionProperties SectProps;
  TRPRTFDocProperties DocProps;
  TRPRTFBorderTarget BorderTarget = TRPRTFBorderTarget::Paragraph;
  TRPRTFDestination Destination = TRPRTFDestination::Normal;
  TRPRTFInputMode InputMode = TRPRTFInputMode::Normal;
  // The field instruction as UTF-8, once its group has ended; the text it is made of while it is read.
  UTF8String FieldInstruction;
  TRPRTFFieldText FieldText;
  bool PictureIncluded = false;
  // A picture a field named that could not be shown; its owner is the reader, which announces or
  // releases it when the field ends.
  TGraphic* InvalidFieldPicture = nullptr;
  Longint DefFontNumber = 0;
  Longint DefFontIndex = -1;
  TRPRTFHeaderFooterType HFType = rtf_hf_MainText;

  // The row being defined, made on first use; nil before.
  TRPRTFRowProperties& RowProps();
  const TRPRTFRowProperties* FindRowProps() const { return FRowProps.get(); }

  // At the start of a parse.
  void Reset();
  // At "{", into the state saved: the properties, destination, input mode, border target and
  // header/footer kind.
  void Assign(const TRPRTFReaderState& source);
  // At "}": the same taken back from the saved state, which is dropped after it and may be emptied. The
  // field instruction, the picture flags, the default font and (inside the property records) the
  // language, header and footer distances, numbering levels and a row's percent and heading flags are
  // not taken, so they run on through group ends.
  void Restore(TRPRTFReaderState& saved);

 private:
  // Shared with the saved states until one of them changes it: every "{" copies the state, and a row
  // with many cells would make each copy costly.
  std::shared_ptr<TRPRTFRowProperties> FRowProps;
};

}  // namespace tk
