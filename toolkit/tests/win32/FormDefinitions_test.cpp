// Form definitions: read from the program's resources by class name, one per class level (inherited
// definitions change what their ancestors' made), bound to the form's fields, and refused when missing.
#include <gtest/gtest.h>

#include "toolkit/controls/Button.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/Label.h"
#include "toolkit/rtl/ResourceStream.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::TOwned;

class TResourceForm : public TForm {
  TK_CLASS(TResourceForm)
  TK_PUBLISHED_FIELDS
  explicit TResourceForm(TComponent* owner) : TForm(owner) {}
  TLabel* lblHello = nullptr;
};
TK_IMPLEMENT_CLASS(TResourceForm, TForm)
TK_FIELDS(TResourceForm, TK_FIELD(lblHello))

class TLevel1Form : public TForm {
  TK_CLASS(TLevel1Form)
  TK_PUBLISHED_FIELDS
  explicit TLevel1Form(TComponent* owner) : TForm(owner) {}
  TButton* btnA = nullptr;
};
TK_IMPLEMENT_CLASS(TLevel1Form, TForm)
TK_FIELDS(TLevel1Form, TK_FIELD(btnA))

class TLevel2Form : public TLevel1Form {
  TK_CLASS(TLevel2Form)
  TK_PUBLISHED_FIELDS
  explicit TLevel2Form(TComponent* owner) : TLevel1Form(owner) {}
  TLabel* lblX = nullptr;
};
TK_IMPLEMENT_CLASS(TLevel2Form, TLevel1Form)
TK_FIELDS(TLevel2Form, TK_FIELD(lblX))

// A base form of another library: it has no definition of its own, its descendants have theirs.
class TLibraryBaseForm : public TForm {
  TK_CLASS(TLibraryBaseForm)
  explicit TLibraryBaseForm(TComponent* owner) : TForm(owner) {}

 protected:
  TClass DefinitionRoot() const override { return &TLibraryBaseForm::ClassInfo; }
};
TK_IMPLEMENT_CLASS(TLibraryBaseForm, TForm)

class TNoDefinitionForm : public TForm {
  TK_CLASS(TNoDefinitionForm)
  explicit TNoDefinitionForm(TComponent* owner) : TForm(owner) {}
  TNoDefinitionForm(TComponent* owner, TCreateNew) : TForm(owner, CreateNew) {}
};
TK_IMPLEMENT_CLASS(TNoDefinitionForm, TForm)

class TWrongFieldForm : public TForm {
  TK_CLASS(TWrongFieldForm)
  TK_PUBLISHED_FIELDS
  explicit TWrongFieldForm(TComponent* owner) : TForm(owner) {}
  TLabel* btnA = nullptr;  // the definition's btnA is a button
};
TK_IMPLEMENT_CLASS(TWrongFieldForm, TForm)
TK_FIELDS(TWrongFieldForm, TK_FIELD(btnA))

const char kLevel1[] =
    "object Level1Form: TLevel1Form\r\n  Caption = 'One'\r\n"
    "  object btnA: TButton\r\n    Caption = 'A'\r\n  end\r\nend\r\n";
const char kLevel2[] =
    "inherited Level2Form: TLevel2Form\r\n  Caption = 'Two'\r\n"
    "  inherited btnA: TButton\r\n    Caption = 'B'\r\n  end\r\n"
    "  object lblX: TLabel\r\n    Caption = 'X'\r\n  end\r\nend\r\n";

TEST(FormDefinitions, TextDefinitionFromTheResources) {
  TOwned<TResourceForm> form(Create<TResourceForm>(nullptr));
  EXPECT_EQ(form->Caption(), u"From the resources");
  ASSERT_NE(form->lblHello, nullptr);
  EXPECT_EQ(form->lblHello->Caption(), u"Hello");
  EXPECT_EQ(form->lblHello->Parent(), form.get());
  // A field follows its component when the component goes.
  Free(form->lblHello);
  EXPECT_EQ(form->lblHello, nullptr);
}

TEST(FormDefinitions, InheritedDefinitionsChangeWhatTheirAncestorsMade) {
  controlstest::TDefinitions definitions;
  definitions.Add("TLevel1Form", kLevel1);
  definitions.Add("TLevel2Form", kLevel2);
  TOwned<TLevel2Form> form(Create<TLevel2Form>(nullptr));
  EXPECT_EQ(form->Caption(), u"Two");
  ASSERT_NE(form->btnA, nullptr);
  EXPECT_EQ(form->btnA->Caption(), u"B");
  ASSERT_NE(form->lblX, nullptr);
  int buttons = 0;
  for (int i = 0; i < form->ComponentCount(); ++i) buttons += Is<TButton>(form->Components(i));
  EXPECT_EQ(buttons, 1);
  // The base level alone.
  TOwned<TLevel1Form> base(Create<TLevel1Form>(nullptr));
  EXPECT_EQ(base->btnA->Caption(), u"A");
}

TEST(FormDefinitions, FormsWithoutDefinitionsAreRefusedUnlessMadeNew) {
  try {
    Create<TNoDefinitionForm>(nullptr);
    FAIL() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message, "Resource TNoDefinitionForm not found");
  }
  TOwned<TNoDefinitionForm> fresh(Create<TNoDefinitionForm>(nullptr, CreateNew));
  EXPECT_EQ(fresh->ComponentCount(), 0);
  // A library's base form reads nothing for itself.
  TOwned<TLibraryBaseForm> base(Create<TLibraryBaseForm>(nullptr));
  EXPECT_EQ(base->ComponentCount(), 0);
}

TEST(FormDefinitions, AFieldOfTheWrongClassIsReported) {
  controlstest::TDefinitions definitions;
  definitions.Add("TWrongFieldForm", kLevel1);
  try {
    Create<TWrongFieldForm>(nullptr);
    FAIL() << "no exception";
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message, "Field TWrongFieldForm.btnA does not match the class of component TButton");
  }
}

}  // namespace
}  // namespace tk
