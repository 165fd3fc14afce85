// The streaming test components of StreamFixtures.h: their classes, property and method tables; the text
// conversions.
#include "toolkit/tests/StreamFixtures.h"

#include "toolkit/classes/Filer.h"
#include "toolkit/classes/MethodTable.h"
#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Stream.h"

namespace tk::fixtures {

// Implements the persistent classes that the streaming tests write and read back, and describes
// their published properties and methods in tables. Ownership and parenthood are separate: the
// form owns the components, while widgets link to each other through borrowed parent, child and
// buddy pointers that must be undone when one of them dies. BuildSampleForm fills a form with
// values that exercise different stream encodings. RegisterFixtures makes the component classes
// known by name, and the two conversion functions pass definitions through memory streams.
TK_IMPLEMENT_CLASS(TFontish, TPersistent)
TK_PROPERTIES(TFontish, TK_PROPERTY(Name, FName, FName, TK_STORED(IsNameStored)),
              TK_PROPERTY(Size, FSize, FSize, TK_DEFAULT(8)),
              TK_PROPERTY(Style, FStyle, FStyle, TK_DEFAULT(TFeatures{})))

void TFontish::Assign(TPersistent* source) {
  // A source of another class is left to the base class; the cast below is valid only after this
  // check.
  if (!Is<TFontish>(source)) return TPersistent::Assign(source);
  auto* font = static_cast<TFontish*>(source);
  FName = font->FName;
  FSize = font->FSize;
  FStyle = font->FStyle;
}

TK_IMPLEMENT_CLASS(TEntry, TCollectionItem)
TK_PROPERTIES(TEntry, TK_PROPERTY(Caption, FCaption, FCaption),
              TK_PROPERTY(Value, FValue, FValue, TK_DEFAULT(0)))

void TEntry::DefineProperties(TFiler* filer) {
  // The last argument says whether there is anything to write, so an entry without bytes leaves no
  // "Data" in the stream.
  filer->DefineBinaryProperty("Data", TStreamProc(this, &TEntry::ReadData),
                              TStreamProc(this, &TEntry::WriteData), !FData.empty());
}
void TEntry::ReadData(TStream* stream) {
  // The stream's size is taken as the length of the data, so the old contents are replaced, not
  // appended to.
  FData.resize(static_cast<size_t>(stream->Size()));
  stream->ReadBuffer(FData.data(), static_cast<Longint>(FData.size()));
}
void TEntry::WriteData(TStream* stream) {
  stream->WriteBuffer(FData.data(), static_cast<Longint>(FData.size()));
}

// The defaults here must match the initial values of the fields in the class, such as true for
// FVisible. A property at its default is not written, so after reading it keeps whatever the
// constructor gave it.
TK_IMPLEMENT_CLASS(TWidget, TComponent)
TK_PROPERTIES(TWidget, TK_PROPERTY(Count, FCount, FCount, TK_DEFAULT(0)),
              TK_PROPERTY(Shape, FShape, FShape, TK_DEFAULT(shNone)),
              TK_PROPERTY(Features, FFeatures, FFeatures, TK_DEFAULT(TFeatures{})),
              TK_PROPERTY(Caption, FCaption, FCaption), TK_PROPERTY(Title, FTitle, FTitle),
              TK_PROPERTY(Ratio, FRatio, FRatio), TK_PROPERTY(Scale, FScale, FScale),
              TK_PROPERTY(Big, FBig, FBig, TK_DEFAULT(0)), TK_PROPERTY(Key, FKey, FKey, TK_DEFAULT(0)),
              TK_PROPERTY(WideKey, FWideKey, FWideKey, TK_DEFAULT(0)),
              TK_PROPERTY(Visible, FVisible, FVisible, TK_DEFAULT(true)),
              TK_PROPERTY(Shade, FShade, FShade, TK_DEFAULT(0), TK_TYPE(&ShadeType)),
              TK_READONLY_PROPERTY(Font, Font), TK_READONLY_PROPERTY(Entries, Entries),
              TK_READONLY_PROPERTY(Lines, Lines), TK_PROPERTY(Buddy, Buddy, SetBuddy),
              TK_PROPERTY(OnClick, FOnClick, FOnClick), TK_PROPERTY(OnChange, FOnChange, FOnChange),
              TK_PROPERTY(OnClose, FOnClose, FOnClose))

TWidget::TWidget(TComponent* owner)
    : TComponent(owner),
      FFont(std::make_unique<TFontish>()),
      FEntries(std::make_unique<TOwnedCollection>(this, &TEntry::ClassInfo)),
      FLines(std::make_unique<TStringList>()) {
  // Recorded now because the flag is cleared once loading ends; a test can still ask later what
  // the constructor saw.
  LoadingAtConstruction = ComponentState().Contains(csLoading);
  FEntries->SetPropName("Entries");
}

TWidget::~TWidget() {
  // Leaves the parent's list first, then detaches the children, which belong to their owner and
  // are not freed here. A child that outlived this widget with FParent still set would later erase
  // itself from a destroyed list. FParent is cleared directly because SetParentWidget would change
  // FChildren during the loop.
  SetParentWidget(nullptr);
  for (TWidget* child : FChildren) child->FParent = nullptr;
}

void TWidget::SetBuddy(TWidget* value) {
  if (FBuddy == value) return;
  // The buddy is borrowed and may die first, so each change moves the free notification from the
  // old one to the new one; Notification then clears the pointer.
  if (FBuddy) FBuddy->RemoveFreeNotification(this);
  FBuddy = value;
  if (FBuddy) FBuddy->FreeNotification(this);
}

void TWidget::SetParentWidget(TWidget* value) {
  // Without this return, setting the same parent again would move the widget to the end of the
  // child list, and that order is the one GetChildren reports.
  if (FParent == value) return;
  if (FParent) std::erase(FParent->FChildren, this);
  FParent = value;
  if (FParent) FParent->FChildren.push_back(this);
}

void TWidget::SetParentComponent(TComponent* value) { SetParentWidget(As<TWidget>(value)); }

void TWidget::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TWidget* child : FChildren) proc(child);
}

void TWidget::ReadState(TReader* reader) {
  // The parent is linked before the base class reads the component's state. The second test keeps
  // a widget from becoming its own child when it is itself the reader's parent.
  if (Is<TWidget>(reader->Parent()) && reader->Parent() != this) SetParentComponent(reader->Parent());
  TComponent::ReadState(reader);
}

void TWidget::Loaded() {
  // Sampled before the inherited call, which clears csLoading.
  const bool stillLoading = ComponentState().Contains(csLoading);
  TComponent::Loaded();
  // A widget named Panel1 with buddy Button1 logs "Panel1>Button1"; a trailing "!" means csLoading
  // was already gone on entry.
  if (LoadedLog)
    LoadedLog->push_back(Name() + ">" + (FBuddy ? FBuddy->Name() : AnsiString()) + (stillLoading ? "" : "!"));
}

void TWidget::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Sets the field directly, since SetBuddy would call back into the component being removed.
  if (operation == opRemove && component == FBuddy) FBuddy = nullptr;
}

void TWidget::DefineProperties(TFiler* filer) {
  TComponent::DefineProperties(filer);
  bool hasBlob = !FBlob.empty();
  // Against an ancestor the blob is written when it differs, even if empty; otherwise an emptied
  // blob would come back with the ancestor's bytes.
  if (Is<TWidget>(filer->Ancestor())) hasBlob = FBlob != static_cast<TWidget*>(filer->Ancestor())->FBlob;
  filer->DefineBinaryProperty("Blob", TStreamProc(this, &TWidget::ReadBlob),
                              TStreamProc(this, &TWidget::WriteBlob), hasBlob);
  // An old name of Count, read but never written.
  filer->DefineProperty("Legacy", TReaderProc(this, &TWidget::ReadLegacy), TWriterProc(), false);
}

void TWidget::ReadBlob(TStream* stream) {
  FBlob.resize(static_cast<size_t>(stream->Size()));
  stream->ReadBuffer(FBlob.data(), static_cast<Longint>(FBlob.size()));
}
void TWidget::WriteBlob(TStream* stream) {
  stream->WriteBuffer(FBlob.data(), static_cast<Longint>(FBlob.size()));
}
void TWidget::ReadLegacy(TReader* reader) { FCount = reader->ReadInteger(); }

TK_IMPLEMENT_CLASS(TTicker, TComponent)
TK_PROPERTIES(TTicker, TK_PROPERTY(Interval, FInterval, FInterval, TK_DEFAULT(1000)),
              TK_PROPERTY(Enabled, FEnabled, FEnabled, TK_DEFAULT(true)),
              TK_PROPERTY(OnTimer, FOnTimer, FOnTimer))

TK_IMPLEMENT_CLASS(TTestForm, TWidget)
TK_METHODS(TTestForm, TK_METHOD(ButtonClick), TK_METHOD(ListChange), TK_METHOD(FormClose))

void TTestForm::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // The form owns the nested widgets too, so those with a parent are skipped here and reported by
  // that parent. In the sample form Timer1 comes from this loop, Panel1 from the inherited call
  // and Button1 from Panel1.
  for (int i = 0; i < ComponentCount(); ++i)
    if (!Components(i)->HasParent()) proc(Components(i));
  TWidget::GetChildren(proc, root);
}

TK_IMPLEMENT_CLASS(TDerivedForm, TTestForm)
TK_METHODS(TDerivedForm, TK_METHOD(ExtraClick))

TFormPtr BuildSampleForm() {
  TFormPtr form(new TTestForm(nullptr));
  form->SetName("Form1");
  form->FCaption = "Main";
  auto* timer = new TTicker(form.get());
  timer->SetName("Timer1");
  timer->FInterval = 250;
  timer->FOnTimer = TNotifyEvent(form.get(), &TTestForm::ButtonClick);

  auto* panel = new TWidget(form.get());
  panel->SetName("Panel1");
  panel->SetParentWidget(form.get());
  // 300 does not fit a signed byte and Button1's -70000 does not fit 16 bits, so the two counts
  // need integer encodings of different sizes.
  panel->FCount = 300;
  panel->FShape = shCircle;
  panel->FFeatures = {feBold, feShadow};
  // Over 255 characters, more than a one-byte length can express, with a line break and quotes
  // that the text form has to escape.
  panel->FCaption = std::string(300, 'x') + "\r\n'end'";
  panel->FTitle = u"\u041F\u0440\u0438\u0432\u0435\u0442 \u20AC";
  panel->FRatio = 3.14159265358979;
  panel->FScale = 0.5f;
  // The shift must be done in 64 bits; shifting a plain int by 40 is undefined.
  panel->FBig = Int64{1} << 40;
  panel->FKey = 'x';
  panel->FWideKey = u'\u20AC';
  panel->FVisible = false;
  // This value is shRed in Shades, so it has a name to be streamed under.
  panel->FShade = 0x0000FF;
  panel->Font()->FName = "Arial";
  panel->Font()->FSize = 12;
  panel->Font()->FStyle = {feItalic};
  auto* first = static_cast<TEntry*>(panel->Entries()->Add());
  first->FCaption = "first";
  first->FValue = 7;
  auto* second = static_cast<TEntry*>(panel->Entries()->Add());
  // This entry has bytes but no caption and the first one the reverse, so both outcomes of the
  // "Data" condition occur.
  second->FData = {0, 1, 2, 0xFF};
  panel->Lines()->Add("one");
  panel->Lines()->Add("two");
  panel->FBlob = {0xDE, 0xAD, 0xBE, 0xEF};
  panel->FOnClick = TNotifyEvent(form.get(), &TTestForm::ButtonClick);
  panel->FOnClose = TCloseEvent(form.get(), &TTestForm::FormClose);

  auto* button = new TWidget(form.get());
  button->SetName("Button1");
  button->SetParentWidget(panel);
  button->FCount = -70000;
  button->SetTag(-98);
  button->FOnChange = TNotifyEvent(form.get(), &TTestForm::ListChange);
  // A reference to a component read after the one that refers to it.
  panel->SetBuddy(button);
  button->SetBuddy(panel);
  return form;
}

namespace {
bool ShadeToInt(std::string_view ident, Longint& value) { return IdentToInt(ident, value, Shades); }
bool IntToShade(Longint value, AnsiString& ident) { return IntToIdent(value, ident, Shades); }
}  // namespace

void RegisterFixtures() {
  // TEntry and TFontish are not listed because the widget's constructor sets them up: the
  // collection is given the item class and the font is created directly.
  for (TClass cls :
       {&TWidget::ClassInfo, &TTicker::ClassInfo, &TTestForm::ClassInfo, &TDerivedForm::ClassInfo})
    RegisterClass(cls);
  RegisterIntegerConsts(&ShadeType, ShadeToInt, IntToShade);
}

std::vector<Byte> TextToBinary(std::string_view text) {
  TMemoryStream in, out;
  in.WriteBuffer(text.data(), static_cast<Longint>(text.size()));
  // Writing left the position at the end, where the converter would find nothing to read.
  in.SetPosition(0);
  ObjectTextToBinary(&in, &out);
  // The bytes are copied out because the memory belongs to the local stream and goes away with it.
  const auto* p = static_cast<const Byte*>(out.Memory());
  return std::vector<Byte>(p, p + out.Size());
}

std::string BinaryToText(const std::vector<Byte>& bytes) {
  TMemoryStream in, out;
  in.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  in.SetPosition(0);
  ObjectBinaryToText(&in, &out);
  return std::string(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()));
}

}  // namespace tk::fixtures
