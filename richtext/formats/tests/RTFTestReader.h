// A reader run for tests: the RTF text in, every event it fires out as a list of short strings, with the
// formatting in force at each text run kept beside it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "richtext/formats/RTFReader.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk::test {

struct RTFRun {
  std::string text;  // the 8-bit run, or the UTF-16 run as UTF-8 prefixed with "U:"
  int position;
  TRPRTFCharProperties chars;
  TRPRTFParaProperties para;
};

class RTFRecorder : public TObject {
 public:
  explicit RTFRecorder(bool unicode = false, bool pictures = false) : reader(nullptr) {
    reader.PixelsPerInch = 96;
    reader.OnNewText = {this, &RTFRecorder::Text};
    if (unicode) reader.OnNewUnicodeText = {this, &RTFRecorder::Unicode};
    if (pictures) reader.OnNewPicture = {this, &RTFRecorder::Picture};
    reader.OnTable = {this, &RTFRecorder::Table};
  }

  TRPRTFResult Read(std::string_view rtf) {
    TMemoryStream stream;
    stream.Write(rtf.data(), static_cast<Longint>(rtf.size()));
    stream.SetPosition(0);
    return reader.ReadFromStream(&stream);
  }

  // "text/position" for text runs, "tbl:start" ... for table events, "pict:<type>:<bytes>" for pictures.
  std::vector<std::string> events;
  std::vector<RTFRun> runs;
  std::vector<TRPRTFPicture> pictures;  // copies without their data
  std::vector<std::string> pictureData;
  std::function<void(TRPRTFReader&)> onText;  // called at every text run, to look at the state
  bool insertPictures = true;
  TRPRTFReader reader;

 private:
  void Text(TRPRTFReader* r, const AnsiString& text, TRPRTFPosition pos) { Add(text, pos); }
  void Unicode(TRPRTFReader* r, const WideString& text, TRPRTFPosition pos) {
    std::string utf8 = "U:";
    for (char16_t c : text) {
      if (c < 0x80) {
        utf8 += static_cast<char>(c);
      } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | c >> 6);
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        utf8 += static_cast<char>(0xE0 | c >> 12);
        utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    Add(utf8, pos);
  }
  void Add(const std::string& text, TRPRTFPosition pos) {
    events.push_back(text + "/" + std::to_string(pos));
    runs.push_back({text, pos, reader.State().CharProps, reader.State().ParaProps});
    if (onText) onText(reader);
  }
  void Picture(TRPRTFReader*, TRPRTFPicture* pic, TGraphic*, TRPRTFPosition pos, const AnsiString& file,
               bool& inserted) {
    if (!pic) {
      events.push_back("graphic:" + file);
      return;
    }
    std::string bytes(static_cast<size_t>(pic->Data->Size()), '\0');
    pic->Data->Read(bytes.data(), static_cast<Longint>(bytes.size()));
    pictureData.push_back(bytes);
    events.push_back("pict:" + std::to_string(static_cast<int>(pic->PicType)) + "/" + std::to_string(pos));
    TRPRTFPicture copy;
    copy.PicType = pic->PicType;
    copy.PicW = pic->PicW;
    copy.PicH = pic->PicH;
    copy.ShpPict = pic->ShpPict;
    copy.SuggestedWidth = pic->SuggestedWidth;
    copy.SuggestedHeight = pic->SuggestedHeight;
    pictures.push_back(std::move(copy));
    inserted = insertPictures;
  }
  void Table(TRPRTFReader*, TRPRTFTableEventKind kind) {
    static const char* const names[] = {"tbl:start", "tbl:end", "tbl:row", "tbl:cell"};
    events.push_back(names[kind]);
  }
};

}  // namespace tk::test
