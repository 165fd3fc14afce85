// TReader: buffered, bounds-checked reading of values; properties by (dotted) name, defined properties,
// collections, components, references resolved at the end of the root, and Loaded after a whole read.
#include "toolkit/classes/Reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "toolkit/base/Endian.h"
#include "toolkit/classes/Extended.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Collection.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/SyncObjs.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// Decodes tagged binary values from a buffered stream and uses them to fill in components.
// ReadRootComponent checks the signature, makes or adopts the root and hands over to its
// ReadState; ReadData reads a property list and then the child records, each through
// ReadComponent. All of these share the buffer window, the current root, owner, parent and lookup
// root, and the lists of pending references, created components and components awaiting Loaded.
// The order matters: properties come before children, references are resolved once the outermost
// ReadData has read everything, and Loaded comes last. Scope guards restore the shared state and
// free new components when an exception passes through.
const char* const SReadError = "Stream read error";
const char* const SInvalidImage = "Invalid stream format";
const char* const SAncestorNotFound = "Ancestor for '%s' not found";
const char* const SUnresolvedReference = "Unresolved reference to %s";
const char* const SNestingTooDeep = "Stream nesting too deep";

namespace {
// The Loaded calls of a TGlobalLoading scope on this thread; nil outside one.
thread_local TComponentList* globalLoaded = nullptr;

// Calls Loaded in list order, taking each component out first: a Loaded that destroys other members
// (or its own component) leaves the rest of the list consistent.
void NotifyLoaded(TComponentList& list) {
  while (list.Count() > 0) {
    TComponent* c = list.First();
    list.Extract(c);
    c->Loaded();
  }
}

// Goes from last to first, so components made later are freed before the earlier ones that may own
// them. Each is taken out before Free, so the list never holds a pointer to a component being
// destroyed.
void FreeAll(TComponentList& list) {
  while (list.Count() > 0) {
    TComponent* c = list.Last();
    list.Extract(c);
    Free(c);
  }
}
}  // namespace

// Counts one level of nesting for as long as it lives. SkipValue, ReadCollection and ReadComponent
// share the counter, so mixed nesting adds up and recursion driven by the data stays bounded.
class TReader::TDepthGuard {
 public:
  explicit TDepthGuard(TReader& reader) : reader_(reader) {
    // The check comes before the increment: when it throws, the destructor does not run and FDepth
    // stays balanced. With MaxDepth 32, the 32nd nested guard passes and the 33rd raises.
    if (reader.FDepth >= reader.MaxDepth) ReadError(SNestingTooDeep);
    ++reader.FDepth;
  }
  ~TDepthGuard() { --reader_.FDepth; }
  TDepthGuard(const TDepthGuard&) = delete;
  TDepthGuard& operator=(const TDepthGuard&) = delete;

 private:
  TReader& reader_;
};

TK_IMPLEMENT_CLASS(TReader, TFiler)

TReader::TReader(TStream* stream, int bufSize)
    : TFiler(stream), FBuf(static_cast<size_t>(std::max(bufSize, 16))) {
  FBufStart = stream->Position();
  // The size is taken once; Remaining and the length checks measure against this value.
  FStreamEnd = stream->Size();
  // By default a stream may name every registered component class; callers narrow this by
  // replacing the list.
  AllowedClasses.push_back(&TComponent::ClassInfo);
}

TReader::~TReader() {
  try {
    // The stream runs ahead of the reader because the buffer is filled in blocks. If 4096 bytes
    // were fetched and 100 consumed, this moves the stream back to 100 bytes after the start.
    FStream->Seek(Position(), soBeginning);
  } catch (...) {
    // A stream that refuses the seek keeps its own position; nothing else can be done here.
  }
}

void TReader::ReadError(const char* msg) { throw EReadError(msg); }
void TReader::PropValueError() { throw EReadError(SInvalidPropertyValue); }
void TReader::PropertyError(std::string_view name) { throw EReadError(SUnknownProperty, {name}); }

// ---- raw bytes

void TReader::Read(void* buffer, Longint count) {
  if (count < 0) ReadError(SReadError);
  auto* out = static_cast<Byte*>(buffer);
  size_t left = static_cast<size_t>(count);
  while (left > 0) {
    // Called for its refill, not its result. It raises at the end of the data, so n below is at
    // least 1 and the loop always advances. A count of 0 never touches the stream.
    if (FBufPos == FBufEnd) PeekByte();
    const size_t n = std::min(left, FBufEnd - FBufPos);
    std::memcpy(out, FBuf.data() + FBufPos, n);
    FBufPos += n;
    out += n;
    left -= n;
  }
}

Byte TReader::PeekByte() {
  if (FBufPos == FBufEnd) {
    // Advancing the start by the old block's length before emptying the buffer keeps Position
    // unchanged: start 0 with 4096 bytes used becomes start 4096 with offset 0. If the read then
    // fails, the position is still right.
    FBufStart += static_cast<Int64>(FBufEnd);
    FBufPos = FBufEnd = 0;
    const Longint got = FStream->Read(FBuf.data(), static_cast<Longint>(FBuf.size()));
    if (got <= 0) ReadError(SReadError);
    FBufEnd = static_cast<size_t>(got);
  }
  return FBuf[FBufPos];
}

Byte TReader::ReadByte() {
  const Byte b = PeekByte();
  ++FBufPos;
  return b;
}

void TReader::SetPosition(Int64 value) {
  // Inside the buffered block only the offset moves. The upper bound is included: there the buffer
  // counts as used up, and the next PeekByte refills from the stream, which already stands at that
  // point.
  if (value >= FBufStart && value <= FBufStart + static_cast<Int64>(FBufEnd)) {
    FBufPos = static_cast<size_t>(value - FBufStart);
    return;
  }
  // Seeking comes first, so a stream that refuses leaves the buffer and position as they were.
  FStream->Seek(value, soBeginning);
  FBufStart = value;
  FBufPos = FBufEnd = 0;
}

void TReader::Skip(Int64 count) {
  // Checked before moving, because SetPosition itself accepts a target beyond the end.
  if (count < 0 || count > Remaining()) ReadError(SReadError);
  SetPosition(Position() + count);
}

Longint TReader::ReadLength(int unit) {
  Byte b[4];
  Read(b, 4);
  const auto length = static_cast<Longint>(LoadU32LE(b));
  // The product is formed in 64 bits, so a large count times 2 cannot wrap round to a small size.
  // Callers allocate only after this check has passed.
  if (!LengthFits(Int64{length} * unit, Remaining())) ReadError(SReadError);
  return length;
}

// ---- values

TValueType TReader::NextValue() { return static_cast<TValueType>(PeekByte()); }
TValueType TReader::ReadValue() { return static_cast<TValueType>(ReadByte()); }

void TReader::CheckValue(TValueType value) {
  if (ReadValue() != value) PropValueError();
}

Longint TReader::ReadInteger() {
  Byte b[4];
  switch (ReadValue()) {
    case vaInt8:
      // The signed cast extends the sign: the byte FF reads as -1, not 255. The 16-bit case does
      // the same.
      return static_cast<std::int8_t>(ReadByte());
    case vaInt16:
      Read(b, 2);
      return static_cast<std::int16_t>(LoadLE<2>(b));
    case vaInt32:
      Read(b, 4);
      return static_cast<Longint>(LoadLE<4>(b));
    default:
      PropValueError();
  }
}

Int64 TReader::ReadInt64() {
  // Only peeks at the type, so ReadInteger still finds it and can decode the shorter forms or
  // raise.
  if (NextValue() != vaInt64) return ReadInteger();
  ReadValue();
  Byte b[8];
  Read(b, 8);
  return static_cast<Int64>(LoadLE<8>(b));
}

bool TReader::ReadBoolean() {
  switch (ReadValue()) {
    case vaTrue:
      return true;
    case vaFalse:
      return false;
    default:
      PropValueError();
  }
}

char TReader::ReadChar() {
  const AnsiString s = ReadString();
  if (s.size() != 1) PropValueError();
  return s[0];
}

WideChar TReader::ReadWideChar() {
  const WideString s = ReadWideString();
  if (s.size() > 1) PropValueError();
  return s.empty() ? WideChar{0} : s[0];
}

double TReader::ReadFloat() {
  Byte b[ExtendedSize];
  // The type is peeked at and consumed case by case, so that the default can pass an integer value
  // on to ReadInt64 with its type byte still in place.
  switch (NextValue()) {
    case vaExtended:
      ReadValue();
      Read(b, ExtendedSize);
      return ExtendedToDouble(b);
    case vaDouble:
    case vaDate:
      ReadValue();
      Read(b, 8);
      return std::bit_cast<double>(LoadLE<8>(b));
    case vaSingle:
      ReadValue();
      Read(b, 4);
      return std::bit_cast<float>(static_cast<std::uint32_t>(LoadLE<4>(b)));
    case vaCurrency:
      ReadValue();
      Read(b, 8);
      // The stored integer counts ten-thousandths: 12345 gives 1.2345.
      return static_cast<double>(static_cast<Int64>(LoadLE<8>(b))) / 10000.0;
    default:
      return static_cast<double>(ReadInt64());
  }
}

Int64 TReader::ReadCurrencyScaled() {
  if (NextValue() != vaCurrency) ReadError(SInvalidImage);
  ReadValue();
  Byte b[8];
  Read(b, 8);
  return static_cast<Int64>(LoadLE<8>(b));
}

// Gives the constants that have their own value type as text, so ReadOrdValue can look up an
// enumeration value stored as vaTrue by the name "True".
AnsiString TReader::ReadIdent() {
  switch (ReadValue()) {
    case vaIdent:
      return ReadStr();
    case vaFalse:
      return "False";
    case vaTrue:
      return "True";
    case vaNil:
      return "nil";
    case vaNull:
      return "Null";
    default:
      PropValueError();
  }
}

AnsiString TReader::ReadStr() {
  // The length is a single byte, so at most 255 characters are allocated before Read finds out
  // whether the data is there.
  AnsiString s(ReadByte(), '\0');
  Read(s.data(), static_cast<Longint>(s.size()));
  return s;
}

std::vector<Byte> TReader::ReadBinary() {
  CheckValue(vaBinary);
  std::vector<Byte> bytes(static_cast<size_t>(ReadLength(1)));
  Read(bytes.data(), static_cast<Longint>(bytes.size()));
  return bytes;
}

AnsiString TReader::ReadString() {
  switch (NextValue()) {
    case vaString:
      ReadValue();
      return ReadStr();
    case vaLString:
    case vaUTF8String: {
      // Consumes the type byte and remembers which of the two it was, since both share one layout
      // and differ only in the conversion at the end.
      const bool utf8 = ReadValue() == vaUTF8String;
      AnsiString s(static_cast<size_t>(ReadLength(1)), '\0');
      Read(s.data(), static_cast<Longint>(s.size()));
      return utf8 ? Utf8ToAnsi(s) : s;
    }
    case vaWString:
      return WideToAnsi(ReadWideString());
    default:
      ReadValue();
      PropValueError();
  }
}

WideString TReader::ReadWideString() {
  switch (NextValue()) {
    case vaWString: {
      ReadValue();
      const Longint length = ReadLength(2);
      // The raw bytes are read first and then combined in pairs, low byte first, so the result
      // does not depend on the machine's byte order: 41 00 becomes 0x0041.
      std::vector<Byte> bytes(static_cast<size_t>(length) * 2);
      Read(bytes.data(), static_cast<Longint>(bytes.size()));
      WideString s(static_cast<size_t>(length), u'\0');
      for (size_t i = 0; i < s.size(); ++i) s[i] = LoadU16LE(&bytes[2 * i]);
      return s;
    }
    case vaUTF8String: {
      ReadValue();
      AnsiString s(static_cast<size_t>(ReadLength(1)), '\0');
      Read(s.data(), static_cast<Longint>(s.size()));
      return UTF8Decode(s);
    }
    // ReadString decodes these two types itself and hands only vaWString to this method, so the
    // two cannot call each other endlessly.
    case vaString:
    case vaLString:
      return AnsiToWide(ReadString());
    default:
      ReadValue();
      PropValueError();
  }
}

// Moves past a value without building it, by following the same layout the reading methods use.
// ReadProperty needs this to go on after a handled error, so a new value type must be added here
// as well.
void TReader::SkipValue() {
  TDepthGuard depth(*this);
  switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
      return;
    case vaList:
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      return;
    case vaInt8:
      return Skip(1);
    case vaInt16:
      return Skip(2);
    case vaInt32:
    case vaSingle:
      return Skip(4);
    case vaExtended:
      return Skip(ExtendedSize);
    case vaString:
    case vaIdent:
      // The length byte is consumed first, and then that many characters are skipped.
      return Skip(ReadByte());
    case vaBinary:
    case vaLString:
    case vaUTF8String:
      return Skip(ReadLength(1));
    case vaWString:
      // The length counts 16-bit units, so 3 characters skip 6 bytes.
      return Skip(Int64{ReadLength(2)} * 2);
    case vaSet:
      // A set is a run of short strings ended by an empty one; the zero length byte is the
      // terminator and is consumed by the loop.
      for (Byte n = ReadByte(); n != 0; n = ReadByte()) Skip(n);
      return;
    case vaCollection:
      while (!EndOfList()) {
        // An item may begin with an integer before its property list; the list itself holds pairs
        // of a short-string name and a value.
        if (NextValue() == vaInt8 || NextValue() == vaInt16 || NextValue() == vaInt32) SkipValue();
        ReadListBegin();
        while (!EndOfList()) {
          Skip(ReadByte());
          SkipValue();
        }
        ReadListEnd();
      }
      ReadListEnd();
      return;
    case vaCurrency:
    case vaDate:
    case vaInt64:
    case vaDouble:
      return Skip(8);
    default:
      ReadError(SInvalidImage);
  }
}

void TReader::ReadSignature() {
  char signature[sizeof(FilerSignature)];
  Read(signature, sizeof(signature));
  if (std::memcmp(signature, FilerSignature, sizeof(signature)) != 0) ReadError(SInvalidImage);
}

void TReader::ReadPrefix(TFilerFlags& flags, int& childPos) {
  // Both results are reset first, so a record without a prefix gets no flags and position 0.
  flags = {};
  childPos = 0;
  // The prefix is optional. A byte without all the mark bits is already the length of the class
  // name, so it is only peeked at and left for ReadStr.
  if ((PeekByte() & kFilerPrefixMark) != kFilerPrefixMark) return;
  // The low three bits carry the flags; the mask drops the mark.
  flags = TFilerFlags::FromBits(ReadByte() & 0x07);
  if (flags.Contains(ffChildPos)) childPos = ReadInteger();
}

// ---- properties

void TReader::DefineProperty(const AnsiString& name, const TReaderProc& readData, const TWriterProc&, bool) {
  // The target's DefineProperties offers its names one after another, and only the one
  // ReadProperty is looking for gets its callback.
  if (FPropName.empty() || !readData || !SameText(name, FPropName)) return;
  // Cleared before the callback: this tells ReadProperty that the name was claimed, and keeps
  // later definitions in the same pass from matching it again.
  FPropName.clear();
  readData(this);
}

void TReader::DefineBinaryProperty(const AnsiString& name, const TStreamProc& readData, const TStreamProc&,
                                   bool) {
  if (FPropName.empty() || !readData || !SameText(name, FPropName)) return;
  FPropName.clear();
  // The whole value is taken off the stream before the callback runs. The callback sees just these
  // bytes, and however few it reads, the reader already stands at the next property.
  const std::vector<Byte> bytes = ReadBinary();
  TMemoryStream data;
  data.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  data.SetPosition(0);
  readData(&data);
}

bool TReader::HandleError(const AnsiString& message) {
  if (!OnError) return false;
  bool handled = false;
  OnError(this, message, handled);
  return handled;
}

void TReader::ReadProperty(TPersistent* instance) {
  const AnsiString path = ReadStr();
  // Taken after the name and before the value, so recovery can return to the exact start of the
  // value.
  const Int64 valueStart = Position();
  try {
    TPersistent* target = instance;
    std::string_view rest = path;
    // Each part before a dot must be a class property holding a persistent object, which becomes
    // the next target. For "A.B.C" the loop passes through A and B, leaving C to be read on B's
    // object.
    for (size_t dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
      const std::string_view name = rest.substr(0, dot);
      rest.remove_prefix(dot + 1);
      const TPropInfo* prop = GetPropInfo(target, name);
      if (!prop || prop->PropType->Kind != tkClass) PropertyError(name);
      TObject* sub = GetObjectProp(target, prop);
      if (!Is<TPersistent>(sub)) PropertyError(name);
      target = static_cast<TPersistent*>(sub);
    }
    if (const TPropInfo* prop = GetPropInfo(target, rest)) {
      ReadPropValue(target, prop);
    } else {
      // No published property has this name, so the target is asked for its defined ones.
      // FPropName carries the request, and if it is still set afterwards nobody claimed the name.
      FPropName = AnsiString(rest);
      target->DefineProperties(this);
      if (!FPropName.empty()) {
        const AnsiString name = FPropName;
        FPropName.clear();
        PropertyError(name);
      }
    }
  } catch (const Exception& e) {
    // DefineProperties can throw before any name matched; a leftover name could then be claimed by
    // an unrelated later pass.
    FPropName.clear();
    if (!HandleError(e.Message)) throw;
    // Go on after this property's value, wherever the failure left the position.
    SetPosition(valueStart);
    // The depth guards of the failed read have already unwound, so nesting is counted from this
    // level again. If the value itself is malformed, this raises and the error leaves ReadProperty
    // after all.
    SkipValue();
  }
}

Cardinal TReader::ReadSet(const TTypeInfo* setType) {
  CheckValue(vaSet);
  Cardinal result = 0;
  for (AnsiString name = ReadStr(); !name.empty(); name = ReadStr()) {
    const int v = GetEnumValue(setType->CompType, name);
    // Ordinals become bit numbers in a 32-bit result, so 32 and above cannot be shifted in.
    // Elements 0 and 3 give 1 + 8 = 9.
    if (v < 0 || v >= 32) PropValueError();
    result |= Cardinal{1} << v;
  }
  return result;
}

void TReader::ReadPropValue(TPersistent* instance, const TPropInfo* prop) {
  const TTypeKind kind = prop->PropType->Kind;
  // An object's own properties, or its items, are read into it even without a setter.
  if (!prop->SetProc && kind != tkClass) ReadError(SReadOnlyProperty);
  if (IsOrdinalKind(kind)) return ReadOrdProp(instance, prop);
  switch (kind) {
    case tkFloat:
      return SetFloatProp(instance, prop, ReadFloat());
    case tkLString:
      return SetStrProp(instance, prop, ReadString());
    case tkWString:
      return SetWideStrProp(instance, prop, ReadWideString());
    case tkMethod:
      return ReadMethodProp(instance, prop);
    case tkClass:
      return ReadObjectProp(instance, prop);
    default:
      PropValueError();
  }
}

// The value stays in 64 bits until the range check, which comes before the setter so that the
// property never receives an ordinal outside its type.
void TReader::ReadOrdProp(TPersistent* instance, const TPropInfo* prop) {
  const Int64 value = ReadOrdValue(prop->PropType);
  if (!OrdValueInRange(prop, value)) PropValueError();
  SetOrdProp(instance, prop, value);
}

Int64 TReader::ReadOrdValue(const TTypeInfo* type) {
  switch (type->Kind) {
    case tkInteger:
      return ReadIntegerValue(type);
    case tkChar:
      // Through unsigned char, characters above 127 give 128 to 255 instead of negative ordinals.
      return static_cast<unsigned char>(ReadChar());
    case tkWChar:
      return ReadWideChar();
    case tkEnumeration: {
      const int value = GetEnumValue(type, ReadIdent());
      if (value < 0) PropValueError();
      return value;
    }
    case tkSet:
      return ReadSet(type);
    case tkInt64:
      return ReadInt64();
    default:
      PropValueError();
  }
}

// For an otULong type, the stored bytes FF FF FF FF first read as -1 and then become 4294967295,
// the value the range check sees.
Int64 TReader::ReadIntegerValue(const TTypeInfo* type) {
  Int64 value;
  if (NextValue() == vaIdent) {
    const AnsiString ident = ReadIdent();
    Longint v = 0;
    const TIdentToInt toInt = FindIdentToInt(type);
    // An identifier is accepted only if a conversion is registered for this type and knows the
    // name.
    if (!toInt || !toInt(ident, v)) PropValueError();
    value = v;
  } else {
    value = ReadInteger();
  }
  // Unsigned 32-bit values are stored with their bit pattern.
  if (type->OrdType == otULong) value = static_cast<Cardinal>(value);
  return value;
}

void TReader::ReadMethodProp(TPersistent* instance, const TPropInfo* prop) {
  // Must be tested before ReadIdent, which would turn vaNil into the text "nil" and start a search
  // for a method of that name.
  if (NextValue() == vaNil) {
    ReadValue();
    SetMethodProp(instance, prop, TMethod());
    return;
  }
  const TMethod method = FindMethod(ReadIdent());
  // The method's type must be the very type of the property; otherwise the event would be called
  // with parameters the handler does not expect.
  if (!method.Assigned() || method.Type() != prop->PropType) PropValueError();
  SetMethodProp(instance, prop, method);
}

TMethod TReader::FindMethod(const AnsiString& name) {
  // The first root that has the method wins, so the order of MethodRoots decides between equal
  // names.
  for (TComponent* root : MethodRoots())
    if (const TMethod method = root ? MethodAddress(root, name) : TMethod(); method.Assigned()) return method;
  return {};
}

void TReader::ReadObjectProp(TPersistent* instance, const TPropInfo* prop) {
  switch (NextValue()) {
    case vaNil:
      ReadValue();
      // ReadPropValue lets class properties through without a setter, so the cases that assign a
      // pointer check for one here. A collection needs none, as its items go into the existing
      // object.
      if (!prop->SetProc) ReadError(SReadOnlyProperty);
      SetObjectProp(instance, prop, nullptr);
      break;
    case vaCollection: {
      ReadValue();
      TObject* value = GetObjectProp(instance, prop);
      if (!Is<TCollection>(value)) PropValueError();
      ReadCollection(static_cast<TCollection*>(value));
      break;
    }
    case vaIdent:
      if (!prop->SetProc) ReadError(SReadOnlyProperty);
      ReadReferenceProp(instance, prop);
      break;
    default:
      PropValueError();
  }
}

void TReader::ReadReferenceProp(TPersistent* instance, const TPropInfo* prop) {
  // The component may come later in the stream: the reference is resolved at the end of the outermost
  // ReadData, or at once outside one.
  FFixups.push_back({instance, prop, ReadIdent(), FLookupRoot});
  if (!FFixupsActive) ResolveFixups();
}

void TReader::ReadCollection(TCollection* collection) {
  TDepthGuard depth(*this);
  collection->BeginUpdate();
  // Ends the update on an exception too, so a failed item does not leave the collection locked in
  // its updating state.
  ScopeGuard end([&] { collection->EndUpdate(); });
  // The old items go only when the stream brings new ones; an empty list leaves the collection as
  // it is.
  if (!EndOfList()) collection->Clear();
  while (!EndOfList()) {
    // An item may start with its order, which the items' own sequence already gives.
    if (NextValue() == vaInt8 || NextValue() == vaInt16 || NextValue() == vaInt32) ReadInteger();
    TCollectionItem* item = collection->Add();
    ReadListBegin();
    while (!EndOfList()) ReadProperty(item);
    ReadListEnd();
  }
  ReadListEnd();
}

// ---- components

TComponentClass TReader::FindComponentClass(const AnsiString& name) {
  TClass cls = GetClass(name);
  // Being a component is checked apart from the allowed list, because the cast below relies on it
  // even if a caller allows a broader class.
  if (cls && cls->InheritsFrom(&TComponent::ClassInfo)) {
    for (TClass base : AllowedClasses)
      if (cls->InheritsFrom(base)) return static_cast<TComponentClass>(cls);
  }
  // Unknown and refused classes end in the same error. An empty AllowedClasses always arrives
  // here.
  throw EReadError(SClassNotFound, {name});
}

TComponent* TReader::ResolveReference(const AnsiString& name, TComponent* lookupRoot) {
  std::string_view rest = name;
  const size_t dot = rest.find('.');
  // Without a dot, the length is npos and this is the whole name.
  const std::string_view first = rest.substr(0, dot);
  // Among the lookup root's components, then (inside an inline record) the root's, then other roots.
  auto find = [&](TComponent* root) -> TComponent* {
    if (!root || first.empty()) return nullptr;
    if (TComponent* c = root->FindComponent(first)) return c;
    // Components are tried before the root itself, so one that bears the root's name hides it.
    return SameText(first, root->Name()) ? root : nullptr;
  };
  TComponent* c = find(lookupRoot);
  if (!c && FRoot != lookupRoot) c = find(FRoot);
  if (!c) c = FindGlobalComponent(AnsiString(first));
  if (dot == std::string_view::npos) return c;
  rest.remove_prefix(dot + 1);
  // Each further part is looked up inside the component found so far: "A.B.C" finds A, then B in
  // A, then C in B. A missing part ends the walk with nil, which ResolveFixups reports.
  while (c && !rest.empty()) {
    const size_t next = rest.find('.');
    c = c->FindComponent(rest.substr(0, next));
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
  }
  return c;
}

void TReader::ResolveFixups() {
  std::vector<TFixup> fixups;
  // Works on a local list, so that setters which lead back into this reader cannot disturb the
  // loop.
  fixups.swap(FFixups);
  for (const TFixup& f : fixups) {
    TComponent* c = ResolveReference(f.Name, f.LookupRoot);
    if (!c) throw EReadError(SUnresolvedReference, {f.Name});
    // The setter receives a plain object pointer, so the class is checked against the property's
    // before the assignment.
    if (!c->InheritsFrom(f.Prop->PropType->ClassType)) PropValueError();
    SetObjectProp(f.Instance, f.Prop, c);
  }
}

void TReader::ReadData(TComponent* instance) {
  // Only the first ReadData in a nest resolves references; inner ones just add to the list, since
  // a name may refer to a component in a later sibling.
  const bool outermost = !FFixupsActive;
  FFixupsActive = true;
  ScopeGuard reset([&] {
    if (!outermost) return;
    FFixupsActive = false;
    // After a failure the entries may point at instances about to be freed, so they must not
    // survive into another read.
    FFixups.clear();
  });

  while (!EndOfList()) ReadProperty(instance);
  ReadListEnd();

  // Asked for after the properties have been read, and restored on return so that siblings of this
  // instance get the outer parent and owner again.
  TemporaryChange parent(FParent, instance->GetChildParent());
  TemporaryChange owner(FOwner, instance->GetChildOwner());
  // Children need an owner for name lookup; the assignment is undone by the guard above.
  if (!FOwner) FOwner = FRoot;
  while (!EndOfList()) ReadComponent(nullptr);
  ReadListEnd();

  if (outermost) ResolveFixups();
}

TComponent* TReader::ReadComponent(TComponent* component) {
  TDepthGuard depth(*this);
  // Outside a root read this record is a read of its own: its Loaded calls come at its end.
  std::unique_ptr<TComponentList> ownLoaded;
  if (!FLoaded) {
    ownLoaded = std::make_unique<TComponentList>(false);
    FLoaded = ownLoaded.get();
  }
  // Runs before ownLoaded is destroyed, so FLoaded never points at a list that is gone.
  ScopeGuard release([&] {
    if (ownLoaded) FLoaded = nullptr;
  });

  TFilerFlags flags;
  int childPos;
  ReadPrefix(flags, childPos);
  const AnsiString className = ReadStr();
  const AnsiString name = ReadStr();
  TComponent* result = component;
  bool created = false;
  if (!result) {
    if (flags.Contains(ffInherited)) {
      // An inherited record changes a component that already exists, so it is found by name among
      // the owner's components and the record's class name is not used.
      result = FOwner ? FOwner->FindComponent(name) : nullptr;
      if (!result) throw EReadError(SAncestorNotFound, {name});
    } else {
      TComponentClass cls = FindComponentClass(className);
      if (!name.empty() && !IsValidIdent(name)) throw EReadError(SInvalidName, {name});
      if (FOwner && FOwner->FindComponent(name)) throw EReadError(SDuplicateName, {name});
      TComponent::ConstructNextForReading();
      // If the constructor throws, the mark for the next construction is taken back, so that it
      // cannot carry over to an unrelated component.
      ScopeGuard unmark([] { TComponent::ConstructNextForReading(false); });
      result = cls->Create(FOwner);
      unmark.Dismiss();
      created = true;
      FCreated.Add(result);
    }
  }
  // For a record read on its own, the owner, or else the component itself, serves as the root for
  // resolving names.
  if (!FRoot) SetRoot(FOwner ? FOwner : result);

  // A component made here is freed on failure; one that existed before belongs to somebody else
  // and only loses its state flags.
  ScopeGuard undo([&] {
    if (created)
      Free(result);
    else
      result->FComponentState -= TComponentState{csLoading, csReading};
  });
  result->FComponentState.Include(csLoading).Include(csReading);
  if (created) result->SetName(name);
  if (flags.Contains(ffInline)) result->SetInline(true);
  // A component found again by name (an inherited record) is told Loaded once; one read into
  // explicitly is told once per read; so is one that read a definition of its own while it was made
  // (a frame the definition places inline), which joined the list then.
  if (FLoaded->IndexOf(result) < 0) FLoaded->Add(result);
  {
    // An inline record names the inline component's own components (it owns them).
    TemporaryChange lookupRoot(FLookupRoot, flags.Contains(ffInline) ? result : FLookupRoot);
    result->ReadState(this);
  }
  // Only csReading ends here; csLoading stays set going into the Loaded calls.
  result->FComponentState.Exclude(csReading);
  // Done after ReadState, when the component has had the chance to join its parent.
  if (flags.Contains(ffChildPos) && FParent) FParent->SetChildOrder(result, childPos);
  // The undo guard is still armed, so an exception from Loaded also frees a new component.
  if (ownLoaded) NotifyLoaded(*ownLoaded);
  undo.Dismiss();
  return result;
}

TComponent* TReader::ReadRootComponent(TComponent* root) {
  // Class and component names stay as they are while a definition is read.
  TWriteLock nameSpace(GlobalNameSpace());
  ReadSignature();
  TFilerFlags flags;
  int childPos;
  // The root's flags and position are read just to get past them; nothing below uses them.
  ReadPrefix(flags, childPos);
  const AnsiString className = ReadStr();
  const AnsiString name = ReadStr();
  if (!name.empty() && !IsValidIdent(name)) throw EReadError(SInvalidName, {name});

  TComponent* result = root;
  if (!result) {
    TComponentClass cls = FindComponentClass(className);
    TComponent::ConstructNextForReading();
    ScopeGuard unmark([] { TComponent::ConstructNextForReading(false); });
    result = cls->Create(nullptr);
    unmark.Dismiss();
  }

  // A failed read frees what it made; the list of components to tell Loaded goes either way.
  ScopeGuard undo([&] {
    // The components go first and a new root last, as the root may own them. A root passed in by
    // the caller is kept.
    FreeAll(FCreated);
    if (!root)
      Free(result);
    else
      result->FComponentState -= TComponentState{csLoading, csReading};
  });
  // Declared after the undo guard and therefore run before it: the list is dropped before any
  // component is freed.
  ScopeGuard forgetLoaded([&] {
    FLoaded = nullptr;
    FOwnLoaded.reset();
  });
  result->FComponentState.Include(csLoading).Include(csReading);
  if (!root) {
    result->SetName(name);
  } else if (!result->FComponentState.Contains(csDesigning)) {
    // A second instance of a form keeps its owner's names apart: "frmMain_1".
    AnsiString unique = name;
    TComponent* owner = result->Owner();
    // The number is added to the original name, not to the last attempt: "A", "A_1", "A_2" and so
    // on. The loop also stops when the name found is this component's own.
    for (int i = 1; owner && !unique.empty(); ++i) {
      TComponent* other = owner->FindComponent(unique);
      if (!other || other == result) break;
      unique = name + "_" + IntToStr(i);
    }
    result->SetName(unique);
  }
  SetRoot(result);
  FOwner = result;
  FParent = nullptr;
  // Inside a TGlobalLoading scope the list outlives this reader and FOwnLoaded stays empty, so the
  // notification further down is left to the scope's Finish.
  if (globalLoaded) {
    FLoaded = globalLoaded;
  } else {
    FOwnLoaded = std::make_unique<TComponentList>(false);
    FLoaded = FOwnLoaded.get();
  }
  // Several definitions may be read into the same root within one scope; it still gets a single
  // entry and one Loaded call.
  if (FLoaded->IndexOf(result) < 0) FLoaded->Add(result);
  result->ReadState(this);
  result->FComponentState.Exclude(csReading);
  if (FOwnLoaded) NotifyLoaded(*FOwnLoaded);
  undo.Dismiss();
  // What was created now belongs to its owners.
  FCreated.Clear();
  return result;
}

TComponent* ReadComponent(TStream* stream, TComponent* instance) {
  // The reader's destructor puts the stream just after this component, so calls can follow one
  // another on one stream.
  TReader reader(stream);
  return reader.ReadRootComponent(instance);
}

// ---- TGlobalLoading

TGlobalLoading::TGlobalLoading() : FOuter(globalLoaded) {
  // Only the outermost scope on a thread installs its list; inner ones leave it in place, and
  // their own lists stay empty.
  if (!FOuter) globalLoaded = &FLoaded;
}

TGlobalLoading::~TGlobalLoading() {
  // Reached with FActive set when Finish was not called, for example on an exception: the list is
  // withdrawn and its components are not notified.
  if (FActive && !FOuter) globalLoaded = nullptr;
}

void TGlobalLoading::Finish() {
  if (!FActive) return;
  // Cleared first, so a second Finish or the destructor does nothing even when a Loaded throws.
  FActive = false;
  if (FOuter) return;
  // Withdrawn before the calls, so a stream read from within a Loaded uses a list of its own and
  // notifies at its own end, instead of adding to the one being emptied.
  globalLoaded = nullptr;
  NotifyLoaded(FLoaded);
}

}  // namespace tk
