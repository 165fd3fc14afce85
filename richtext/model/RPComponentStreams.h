// Components inside RPF records (hosted controls, and the carriers that stream items such as tables): their
// component-stream form as raw bytes, as hex text and as a binary block, and loading them back. Loading a
// hosted control creates only classes on the allow-list of document control classes, for the stream's root
// and for every component nested in it; a carrier is read into the object made for it, and its stream
// creates nothing.
#pragma once

#include <string_view>

#include "toolkit/rtl/Object.h"

namespace tk {

class TComponent;
class TReader;
class TStream;

AnsiString ComponentToString(TComponent* component);
AnsiString ComponentToHex(TComponent* component);
// A binary block: the 32-bit length, then the component stream.
void WriteComponentBlock(TStream* stream, TComponent* component);
// Reads a component stream. With a class name, the component is first made from the allowed class of that
// name (false when there is none) and the stream is read into it; without one, into `component` when given,
// else into a new component of the allowed class the stream names. Any failure frees what was made here,
// leaves component nil and answers false.
bool LoadComponentFromString(std::string_view bytes, TComponent*& component, std::string_view className);
bool LoadComponentFromHex(std::string_view hex, TComponent*& component, std::string_view className);
// Reads a component stream into `component`, which the caller made: the root record must name the
// component's class, and the stream creates no component of any class (the document control classes do
// not apply), so the data can make nothing but the values of the component's own properties. False on any
// failure, leaving the component as far as it was read.
bool LoadComponentInto(std::string_view bytes, TComponent* component);
bool LoadComponentIntoFromHex(std::string_view hex, TComponent* component);
// Inside such a read: the next component record into `component`, which it must name by its class and
// without the flags of inherited or inline records; EReadError otherwise.
void ReadComponentInto(TReader* reader, TComponent* component);
// The allowed class of that name; nil when the name is unknown or the class may not live in documents.
TClass FindDocumentControlClass(std::string_view className);

}  // namespace tk
