// Style templates: names, ids, parent links and applying a template chain to text and paragraph styles.
#include "richtext/model/StyleTemplates.h"

#include <algorithm>
#include <cstdio>

#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"
#include "toolkit/classes/Filer.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/Math.h"

namespace tk {

// A template holds formatting together with sets telling which of its properties count, and
// applying it copies those properties into a style, nearest template first and then up through its
// parents. What the chain leaves open is filled from the template named "Normal" or, without one,
// from the sheet's first style. Parents are stored as ids and also as pointers; the pointers are
// kept up to date only when a sheet exists and is not loading, so UpdateParentReferences has to
// build them after a load. The collection's FNormal follows renaming and destruction of the
// templates.
TK_IMPLEMENT_CLASS(TRPSTFontInfo, TCustomRPFontInfo)
TK_IMPLEMENT_CLASS(TRPSTParaInfo, TCustomRPParaInfo)
TK_IMPLEMENT_CLASS(TRPSTListInfo, TRPListInfo)
TK_IMPLEMENT_CLASS(TRPStyleTemplate, TCollectionItem)
TK_IMPLEMENT_CLASS(TRPStyleTemplateCollection, TOwnedCollection)

namespace {

const char* const SCircularReference = "Circular references are not allowed";
const char* const SNotValidHere = "This property is not valid here";

// The setter of a sheet-bound property redeclared on a template part.
template <class C, class V>
void RefuseOnPart(C*, V) {
  // Raised for any value, even one equal to the current value; reading the property still works,
  // since the getter is the ordinary member.
  throw ERichPaneError(SNotValidHere);
}

}  // namespace

// The parts redeclare the sheet-bound properties: never stored, refused when set.
#define RP_TEMPLATE_PART_PROPERTIES(Part)                                                                    \
  TK_PROPERTIES(Part,                                                                                        \
                ::tk::detail::MakeProperty<Part, &Part::StyleTemplateId, &RefuseOnPart<Part, Longint>>(      \
                    "StyleTemplateId", TK_NOT_STORED),                                                       \
                ::tk::detail::MakeProperty<Part, &Part::StyleName, &RefuseOnPart<Part, AnsiString>>(         \
                    "StyleName", TK_NOT_STORED),                                                             \
                ::tk::detail::MakeProperty<Part, &Part::Standard, &RefuseOnPart<Part, bool>>("Standard",     \
                                                                                             TK_NOT_STORED), \
                ::tk::detail::MakeProperty<Part, &Part::BaseStyleNo, &RefuseOnPart<Part, Longint>>(          \
                    "BaseStyleNo", TK_NOT_STORED))
RP_TEMPLATE_PART_PROPERTIES(TRPSTFontInfo)
RP_TEMPLATE_PART_PROPERTIES(TRPSTParaInfo)
RP_TEMPLATE_PART_PROPERTIES(TRPSTListInfo)
#undef RP_TEMPLATE_PART_PROPERTIES

TK_PROPERTIES(
    TRPStyleTemplate, TK_PROPERTY(Name, Name, SetName),
    TK_PROPERTY(ParentId, ParentId, SetParentId, TK_DEFAULT(-1)),
    TK_PROPERTY(TextStyle, GetTextStyle, SetTextStyle), TK_PROPERTY(ParaStyle, GetParaStyle, SetParaStyle),
    TK_PROPERTY(ValidTextProperties, ValidTextProperties, ValidTextProperties,
                TK_DEFAULT(TRPFontInfoProperties{})),
    TK_PROPERTY(ValidParaProperties1, GetValidParaProperties1, SetValidParaProperties1, TK_DEFAULT(0)),
    TK_PROPERTY(ValidParaProperties2, GetValidParaProperties2, SetValidParaProperties2, TK_DEFAULT(0)))

namespace {

// The templates of a chain: the template, its parent, and so on, stopping at a repetition.
std::vector<TRPStyleTemplate*> Chain(TRPStyleTemplate* t) {
  // The nearest template comes first, and a null start gives an empty chain.
  // UpdateParentReferences links ids without looking for circles, so the search for a repetition
  // is what ends the walk: A with parent B, whose parent is A, gives A, B.
  std::vector<TRPStyleTemplate*> chain;
  for (; t && std::find(chain.begin(), chain.end(), t) == chain.end(); t = t->Parent()) chain.push_back(t);
  return chain;
}

// Walks from the template upwards and lets the nearest one that defines a property win. If the
// child defines size and the parent defines size and color, the child supplies size and the parent
// only color. The result is the set actually copied, from which callers work out what is still
// open.
TRPFontInfoProperties ApplyTextChain(TRPStyleTemplate* t, TCustomRPFontInfo* style,
                                     TRPFontInfoProperties allowed) {
  TRPFontInfoProperties applied;
  for (TRPStyleTemplate* link : Chain(t)) {
    const TRPFontInfoProperties take = (link->ValidTextProperties * allowed) - applied;
    style->AssignSelectedProperties(&link->TextStyle, take);
    applied += take;
  }
  return applied;
}

// The same nearest-first rule as ApplyTextChain, worked out on the 64-bit masks of the paragraph
// sets.
TRPParaInfoProperties ApplyParaChain(TRPStyleTemplate* t, TCustomRPParaInfo* style,
                                     TRPParaInfoProperties allowed) {
  std::uint64_t applied = 0;
  for (TRPStyleTemplate* link : Chain(t)) {
    const std::uint64_t take = link->ValidParaProperties.Bits() & allowed.Bits() & ~applied;
    style->AssignSelectedProperties(&link->ParaStyle, TRPParaInfoProperties::FromBits(take));
    applied |= take;
  }
  return TRPParaInfoProperties::FromBits(applied);
}

}  // namespace

TRPStyleTemplate::TRPStyleTemplate(TCollection* collection) : TCollectionItem(collection) {
  auto* templates = dynamic_cast<TRPStyleTemplateCollection*>(collection);
  // During loading the name comes from the stream, so no default name is made up for the new item.
  if (templates && !templates->Loading()) templates->AssignUniqueName(this);
}

TRPStyleTemplate::~TRPStyleTemplate() {
  // Both directions of the link must be undone here, or the parent and the children would keep
  // pointers to a destroyed template. The children become roots; they are not handed on to the
  // grandparent.
  if (FParent) std::erase(FParent->FChildren, this);
  for (TRPStyleTemplate* child : FChildren) {
    child->FParentId = -1;
    child->FParent = nullptr;
  }
  if (TRPStyleTemplateCollection* templates = Templates(); templates && templates->FNormal == this)
    templates->FNormal = nullptr;
}

// Null for a template without a collection or in a collection of another class, so callers test
// the result.
TRPStyleTemplateCollection* TRPStyleTemplate::Templates() const {
  return dynamic_cast<TRPStyleTemplateCollection*>(Collection());
}

bool TRPStyleTemplate::LinksMaintained() const {
  TRPStyleTemplateCollection* templates = Templates();
  return templates && templates->Sheet() && !templates->Loading();
}

void TRPStyleTemplate::SetName(const AnsiString& value) {
  if (value == FName) return;
  TRPStyleTemplateCollection* templates = Templates();
  // The old name is checked before it is overwritten, and the slot is cleared only if this
  // template holds it, so renaming another template called "Normal" does not disturb the current
  // one.
  if (templates && FName == "Normal" && templates->FNormal == this) templates->FNormal = nullptr;
  FName = value;
  // The latest template to receive the name takes the slot.
  if (templates && FName == "Normal") templates->FNormal = this;
}

TRPStyleTemplateId TRPStyleTemplate::GetId() {
  // Zero and negative numbers count as not yet assigned, so a draw happens only once for a
  // template.
  if (FId > 0) return FId;
  TRPStyleTemplateCollection* templates = Templates();
  for (;;) {
    // Random yields 0 to 2147483646, and 0 is rejected below. The candidate is stored in FId
    // before the others are asked, because their GetId may draw ids too and compare with this one;
    // finding a positive FId here, they do not recurse back.
    FId = Random(2147483647);
    bool taken = FId <= 0;
    for (int i = 0; templates && i < templates->Count() && !taken; ++i) {
      TRPStyleTemplate* other = templates->GetItem(i);
      taken = other != this && other->GetId() == FId;
    }
    if (!taken) return FId;
  }
}

// Clears the pointer link but leaves FParentId alone, which UpdateParentReferences relies on to
// link again from the ids.
void TRPStyleTemplate::Unlink() {
  if (FParent) std::erase(FParent->FChildren, this);
  FParent = nullptr;
}

void TRPStyleTemplate::SetParentId(TRPStyleTemplateId value) {
  if (value == FParentId) return;
  // Without a sheet or while loading, the parent may not exist yet, so only the number is kept
  // until UpdateParentReferences resolves it.
  if (!LinksMaintained()) {
    FParentId = value;
    FParent = nullptr;
    return;
  }
  Unlink();
  FParentId = value;
  if (value <= 0) return;
  TRPStyleTemplateCollection* templates = Templates();
  const int index = templates->FindById(value);
  // An id that matches no template is kept with a null parent, so a later UpdateParentReferences
  // can still resolve it.
  if (index < 0) return;
  TRPStyleTemplate* parent = templates->GetItem(index);
  // The chain starts at the proposed parent, so this catches the template itself as well as its
  // descendants. The former link is already gone by then, and after the exception the template has
  // no parent.
  const std::vector<TRPStyleTemplate*> chain = Chain(parent);
  if (std::find(chain.begin(), chain.end(), this) != chain.end()) {
    FParentId = -1;
    throw ERichPaneError(SCircularReference);
  }
  FParent = parent;
  parent->FChildren.push_back(this);
}

// Sets properties 0 to 26 and keeps the upper nine; 6, for instance, makes properties 1 and 2
// valid and the other 25 of this half invalid.
void TRPStyleTemplate::SetValidParaProperties1(Longint value) {
  const std::uint64_t high = ValidParaProperties.Bits() & ~std::uint64_t{0x7FFFFFF};
  ValidParaProperties = TRPParaInfoProperties::FromBits(high | (static_cast<Cardinal>(value) & 0x7FFFFFF));
}

// Sets properties 27 to 35 and keeps the lower half; 256 is bit 8, which becomes property 35.
void TRPStyleTemplate::SetValidParaProperties2(Longint value) {
  const std::uint64_t low = ValidParaProperties.Bits() & 0x7FFFFFF;
  ValidParaProperties =
      TRPParaInfoProperties::FromBits(low | (std::uint64_t{static_cast<Cardinal>(value) & 0x1FF} << 27));
}

void TRPStyleTemplate::DefineProperties(TFiler* filer) {
  TCollectionItem::DefineProperties(filer);
  filer->DefineProperty("IDProp", TReaderProc(this, &TRPStyleTemplate::ReadId),
                        TWriterProc(this, &TRPStyleTemplate::WriteId), true);
}

void TRPStyleTemplate::ReadId(TReader* reader) { FId = reader->ReadInteger(); }
// Going through GetId gives a template its id at the latest when it is saved, so that children can
// refer to it.
void TRPStyleTemplate::WriteId(TWriter* writer) { writer->WriteInteger(GetId()); }

void TRPStyleTemplate::Assign(TPersistent* source) {
  auto* s = dynamic_cast<TRPStyleTemplate*>(source);
  if (!s) {
    TCollectionItem::Assign(source);
    return;
  }
  TextStyle.Assign(&s->TextStyle);
  ParaStyle.Assign(&s->ParaStyle);
  // Ids have meaning only within one collection, so the parent is taken over only there. The
  // template's own id is not copied and stays distinct.
  if (s->Collection() == Collection() && Collection()) SetParentId(s->FParentId);
  SetName(s->FName);
  ValidTextProperties = s->ValidTextProperties;
  ValidParaProperties = s->ValidParaProperties;
}

// Sources are tried in order: this chain, the chain of the paragraph's template, then "Normal" or
// style 0. Each gets only what the earlier ones left open. A style that is not a TFontInfo records
// no modifications, so nothing is held back for it and the last step is skipped.
void TRPStyleTemplate::ApplyToTextStyle(TCustomRPFontInfo* textStyle, TCustomRPParaInfo* paraStyle,
                                        bool overrideModified) {
  auto* font = dynamic_cast<TFontInfo*>(textStyle);
  TRPFontInfoProperties allowed = RPAllFontInfoProperties;
  if (!overrideModified && font) allowed -= font->ModifiedProperties;
  TRPFontInfoProperties applied = ApplyTextChain(this, textStyle, allowed);
  TRPStyleTemplateCollection* templates = Templates();
  if (paraStyle && paraStyle->StyleTemplateId > 0 && templates) {
    const int index = templates->FindById(paraStyle->StyleTemplateId);
    if (index >= 0) {
      TRPStyleTemplate* p = templates->GetItem(index);
      TRPFontInfoProperties open = RPAllFontInfoProperties - applied;
      // The user's changes are protected from the paragraph's template unless the style already
      // follows that same template. StyleTemplateId still holds the old value here, so this test
      // must come before it is updated below.
      if (font && p->GetId() != font->StyleTemplateId) open -= font->ModifiedProperties;
      applied += ApplyTextChain(p, textStyle, open);
    }
  }
  if (!font) return;
  if (overrideModified) {
    // Copied properties now match the template and no longer count as modified; those that no
    // template supplied keep their mark.
    font->ModifiedProperties -= applied;
    font->StyleTemplateId = GetId();
  }
  // Still open is what neither came from a template nor was modified by the user.
  const TRPFontInfoProperties rest = RPAllFontInfoProperties - applied - font->ModifiedProperties;
  if (rest.Empty() || !templates) return;
  if (templates->NormalTemplate())
    ApplyTextChain(templates->NormalTemplate(), textStyle, rest);
  else if (templates->Sheet() && templates->Sheet()->TextStyles()->Count() > 0)
    textStyle->AssignSelectedProperties(templates->Sheet()->TextStyles()->GetItem(0), rest);
}

// Works like ApplyToTextStyle but with a single chain before the fallback, as no second style
// takes part.
void TRPStyleTemplate::ApplyToParaStyle(TCustomRPParaInfo* paraStyle, bool overrideModified) {
  auto* para = dynamic_cast<TParaInfo*>(paraStyle);
  std::uint64_t allowed = RPAllParaInfoProperties.Bits();
  if (!overrideModified && para) allowed &= ~para->ModifiedProperties.Bits();
  const std::uint64_t applied =
      ApplyParaChain(this, paraStyle, TRPParaInfoProperties::FromBits(allowed)).Bits();
  if (!para) return;
  if (overrideModified) {
    para->ModifiedProperties = TRPParaInfoProperties::FromBits(para->ModifiedProperties.Bits() & ~applied);
    para->StyleTemplateId = GetId();
  }
  const std::uint64_t rest = RPAllParaInfoProperties.Bits() & ~applied & ~para->ModifiedProperties.Bits();
  TRPStyleTemplateCollection* templates = Templates();
  if (rest == 0 || !templates) return;
  if (templates->NormalTemplate())
    ApplyParaChain(templates->NormalTemplate(), paraStyle, TRPParaInfoProperties::FromBits(rest));
  else if (templates->Sheet() && templates->Sheet()->ParaStyles()->Count() > 0)
    paraStyle->AssignSelectedProperties(templates->Sheet()->ParaStyles()->GetItem(0),
                                        TRPParaInfoProperties::FromBits(rest));
}

TRPStyleTemplateCollection::TRPStyleTemplateCollection(TRPStyle* sheet)
    : TOwnedCollection(sheet, &TRPStyleTemplate::ClassInfo), FSheet(sheet) {}

bool TRPStyleTemplateCollection::Loading() const {
  return FSheet && FSheet->ComponentState().Contains(csLoading);
}

// Asks through GetId, so a search can assign ids to templates that have none yet.
int TRPStyleTemplateCollection::FindById(TRPStyleTemplateId id) {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->GetId() == id) return i;
  return -1;
}

void TRPStyleTemplateCollection::AssignUniqueName(TRPStyleTemplate* item) {
  // A count of 1 means the new item is alone, so numbering starts afresh; the other test keeps the
  // increment from overflowing.
  if (Count() == 1 || FCounter == 2147483647) FCounter = 0;
  for (;;) {
    ++FCounter;
    char buf[64];
    AnsiString name = DefStyleName;
    const size_t p = name.find("%d");
    std::snprintf(buf, sizeof buf, "%d", FCounter);
    // The number is put in by replacement, not by using DefStyleName as a format, so other percent
    // signs stay literal. With "Style 3" present and FCounter at 1, the next names are "Style 2"
    // and then "Style 4".
    if (p != AnsiString::npos) name.replace(p, 2, buf);
    bool taken = false;
    for (int i = 0; i < Count() && !taken; ++i) taken = GetItem(i) != item && GetItem(i)->Name() == name;
    if (!taken) {
      item->SetName(name);
      return;
    }
  }
}

void TRPStyleTemplateCollection::AssignStyleTemplates(TRPStyleTemplateCollection* source, bool copyIds) {
  // Clear would otherwise empty the source before it is read.
  if (source == this) return;
  Clear();
  for (int i = 0; i < source->Count(); ++i) {
    TRPStyleTemplate* t = Add();
    t->TextStyle.Assign(&source->GetItem(i)->TextStyle);
    t->ParaStyle.Assign(&source->GetItem(i)->ParaStyle);
    t->SetName(source->GetItem(i)->Name());
    t->ValidTextProperties = source->GetItem(i)->ValidTextProperties;
    t->ValidParaProperties = source->GetItem(i)->ValidParaProperties;
  }
  // All ids must be in place before the parents are set, because SetParentId looks the parent up
  // by id and a parent may stand after its child.
  for (int i = 0; i < source->Count(); ++i) {
    TRPStyleTemplate* s = source->GetItem(i);
    if (copyIds) {
      GetItem(i)->SetId(s->GetId());
    }
  }
  for (int i = 0; i < source->Count(); ++i) {
    TRPStyleTemplate* s = source->GetItem(i);
    if (copyIds) {
      GetItem(i)->SetParentId(s->ParentId());
    } else if (s->Parent()) {
      // With fresh ids the source's numbers mean nothing here, so the parent is found by position,
      // which is the same in both collections after the copy in order.
      const int parentIndex = s->Parent()->Index();
      if (parentIndex >= 0 && parentIndex < Count()) GetItem(i)->SetParentId(GetItem(parentIndex)->GetId());
    }
  }
}

void TRPStyleTemplateCollection::ApplyNormalToTextStyle(TCustomRPFontInfo* textStyle,
                                                        TCustomRPParaInfo* paraStyle) {
  if (FNormal) {
    FNormal->ApplyToTextStyle(textStyle, paraStyle, true);
  } else if (FSheet) {
    // Style 0 stands in for the missing template, so the style is then marked as unmodified and
    // following no template.
    textStyle->Assign(FSheet->TextStyles()->GetItem(0));
    if (auto* font = dynamic_cast<TFontInfo*>(textStyle)) {
      font->ModifiedProperties = {};
      font->StyleTemplateId = -1;
    }
  }
}

void TRPStyleTemplateCollection::ApplyNormalToParaStyle(TCustomRPParaInfo* paraStyle) {
  if (FNormal) {
    FNormal->ApplyToParaStyle(paraStyle, true);
  } else if (FSheet) {
    paraStyle->Assign(FSheet->ParaStyles()->GetItem(0));
    if (auto* para = dynamic_cast<TParaInfo*>(paraStyle)) {
      para->ModifiedProperties = {};
      para->StyleTemplateId = -1;
    }
  }
}

void TRPStyleTemplateCollection::UpdateParentReferences() {
  // The links are rebuilt from the stored ids in separate passes, since a child may come before
  // its parent. Ids without a match keep their number and a null parent.
  for (int i = 0; i < Count(); ++i) GetItem(i)->Unlink();
  for (int i = 0; i < Count(); ++i) {
    TRPStyleTemplate* t = GetItem(i);
    t->FChildren.clear();
  }
  for (int i = 0; i < Count(); ++i) {
    TRPStyleTemplate* t = GetItem(i);
    if (t->FParentId <= 0) continue;
    const int index = FindById(t->FParentId);
    if (index < 0) continue;
    t->FParent = GetItem(index);
    t->FParent->FChildren.push_back(t);
  }
}

}  // namespace tk
