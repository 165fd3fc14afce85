// Form definitions: read from the program's resources by class name, one per class level (inherited
// definitions change what their ancestors' made), bound to the form's fields, refused when missing, and
// written back whole, components without a parent (menus, image lists, actions, timers) included.
#include <gtest/gtest.h>

#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/controls/Action.h"
#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ResourceStream.h"
#include "toolkit/rtl/StringStream.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::WrittenText;

// The test that creates this form registers no definition for it, so the constructor has to find
// one in the program's own resources under the name TResourceForm.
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
  // Set by name while the definition is read, through the entry in TK_FIELDS. TLevel2Form inherits
  // the field and its entry, so the button made at this level is reachable there too.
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
  // Names this class as the point where the search for definitions stops, so creating the class
  // itself asks for no resource. Without the override it would be refused as TNoDefinitionForm is.
  TClass DefinitionRoot() const override { return &TLibraryBaseForm::ClassInfo; }
};
TK_IMPLEMENT_CLASS(TLibraryBaseForm, TForm)

class TNoDefinitionForm : public TForm {
  // The two constructors are the two ways tested: the plain one reads definitions and throws when
  // there is none, the one that takes TCreateNew reads nothing and gives an empty form.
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

// A form with a component of each non-visual kind, referred to by the form and its controls.
class TPartsForm : public TForm {
  // miFile is the one component of kParts without a field here: a definition may create components
  // that the form keeps no pointer to.
  TK_CLASS(TPartsForm)
  TK_PUBLISHED_FIELDS
  explicit TPartsForm(TComponent* owner) : TForm(owner) {}
  TButton* btnOpen = nullptr;
  TMainMenu* mnuMain = nullptr;
  TMenuItem* miOpen = nullptr;
  TPopupMenu* pmEdit = nullptr;
  TMenuItem* miCopy = nullptr;
  TImageList* ilIcons = nullptr;
  TActionList* alMain = nullptr;
  TAction* actOpen = nullptr;
  TTimer* tmrPoll = nullptr;
};
TK_IMPLEMENT_CLASS(TPartsForm, TForm)
TK_FIELDS(TPartsForm, TK_FIELD(btnOpen), TK_FIELD(mnuMain), TK_FIELD(miOpen), TK_FIELD(pmEdit),
          TK_FIELD(miCopy), TK_FIELD(ilIcons), TK_FIELD(alMain), TK_FIELD(actOpen), TK_FIELD(tmrPoll))

const char kParts[] =
    "object PartsForm: TPartsForm\r\n"
    "  Caption = 'Parts'\r\n"
    "  Menu = mnuMain\r\n"
    "  PopupMenu = pmEdit\r\n"
    "  object btnOpen: TButton\r\n"
    "    Action = actOpen\r\n"
    "    PopupMenu = pmEdit\r\n"
    "  end\r\n"
    "  object mnuMain: TMainMenu\r\n"
    "    Images = ilIcons\r\n"
    "    object miFile: TMenuItem\r\n"
    "      Caption = '&File'\r\n"
    "      object miOpen: TMenuItem\r\n"
    "        Action = actOpen\r\n"
    "      end\r\n"
    "    end\r\n"
    "  end\r\n"
    "  object pmEdit: TPopupMenu\r\n"
    "    object miCopy: TMenuItem\r\n"
    "      Caption = 'Copy'\r\n"
    "      ImageIndex = 0\r\n"
    "      SubMenuImages = ilIcons\r\n"
    "    end\r\n"
    "  end\r\n"
    "  object ilIcons: TImageList\r\n"
    "    Height = 8\r\n"
    "    Width = 8\r\n"
    "  end\r\n"
    "  object alMain: TActionList\r\n"
    "    Images = ilIcons\r\n"
    "    object actOpen: TAction\r\n"
    "      Caption = 'Open'\r\n"
    "      ImageIndex = 0\r\n"
    "      ShortCut = 16463\r\n"
    "    end\r\n"
    "  end\r\n"
    "  object tmrPoll: TTimer\r\n"
    "    Enabled = False\r\n"
    "    Interval = 250\r\n"
    "  end\r\n"
    "end\r\n";

// Also registered under TWrongFieldForm: the lookup goes by the registered name, and the
// TLevel1Form in the first line does not keep another class from reading the text.
const char kLevel1[] =
    "object Level1Form: TLevel1Form\r\n  Caption = 'One'\r\n"
    "  object btnA: TButton\r\n    Caption = 'A'\r\n  end\r\nend\r\n";
// An "inherited" record changes the btnA that kLevel1 made, an "object" record creates lblX. The
// captions are set at both levels, so their final values show which level was applied last.
const char kLevel2[] =
    "inherited Level2Form: TLevel2Form\r\n  Caption = 'Two'\r\n"
    "  inherited btnA: TButton\r\n    Caption = 'B'\r\n  end\r\n"
    "  object lblX: TLabel\r\n    Caption = 'X'\r\n  end\r\nend\r\n";

TEST(FormDefinitions, TextDefinitionFromTheResources) {
  TOwned<TResourceForm> form(Create<TResourceForm>(nullptr));
  EXPECT_EQ(form->Caption(), u"From the resources");
  // Fatal on null, because the checks after it go through the pointer.
  ASSERT_NE(form->lblHello, nullptr);
  EXPECT_EQ(form->lblHello->Caption(), u"Hello");
  EXPECT_EQ(form->lblHello->Parent(), form.get());
  // A field follows its component when the component goes.
  Free(form->lblHello);
  EXPECT_EQ(form->lblHello, nullptr);
}

TEST(FormDefinitions, InheritedDefinitionsChangeWhatTheirAncestorsMade) {
  // Registered before Create because the constructor already reads the definitions. Both are
  // needed, as each class in the chain looks up its own.
  controlstest::TDefinitions definitions;
  definitions.Add("TLevel1Form", kLevel1);
  definitions.Add("TLevel2Form", kLevel2);
  TOwned<TLevel2Form> form(Create<TLevel2Form>(nullptr));
  // kLevel1 says 'One' and kLevel2 says 'Two': the ancestor's definition is applied first and the
  // descendant's over it.
  EXPECT_EQ(form->Caption(), u"Two");
  ASSERT_NE(form->btnA, nullptr);
  EXPECT_EQ(form->btnA->Caption(), u"B");
  ASSERT_NE(form->lblX, nullptr);
  // Had the inherited record created a button of its own, there would be two here, and the caption
  // check alone might not tell.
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
    // FAIL returns from the test, so when nothing is thrown the checks further down do not run.
    FAIL() << "no exception";
  } catch (const EResNotFound& e) {
    // The message carries the class name, which is also the resource name that was looked for.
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
  // The btnA of kLevel1 is a TButton and meets a TLabel* field of the same name. Storing it would
  // let the form use a button as a label, so creation throws instead.
  definitions.Add("TWrongFieldForm", kLevel1);
  try {
    Create<TWrongFieldForm>(nullptr);
    FAIL() << "no exception";
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message, "Field TWrongFieldForm.btnA does not match the class of component TButton");
  }
}

// A written form keeps its menus, image list (with its images), action list and timer ahead of its
// controls, so that the references of the form and of its controls read back to the same components.
TEST(FormDefinitions, WrittenFormsKeepTheirComponentsWithoutParent) {
  controlstest::TDefinitions definitions;
  definitions.Add("TPartsForm", kParts);
  TOwned<TPartsForm> form(Create<TPartsForm>(nullptr));
  // Eight by eight matches the Width and Height of ilIcons in kParts. kParts holds no image, so
  // the one written out can only come from the Add below.
  TBitmap red;
  red.SetPixelFormat(pf24bit);
  red.SetSize(8, 8);
  red.Canvas()->Brush()->SetColor(clRed);
  red.Canvas()->FillRect(Rect(0, 0, 8, 8));
  form->ilIcons->Add(&red, nullptr);

  const AnsiString text = WrittenText(form.get());
  const size_t controls = text.find("  object btnOpen: TButton");
  ASSERT_NE(controls, AnsiString::npos);
  // A record that is missing gives npos, the largest size_t, so the comparison fails for it just
  // as for a record placed after the button.
  for (const char* record :
       {"  object mnuMain: TMainMenu", "  object pmEdit: TPopupMenu", "  object ilIcons: TImageList",
        "  object alMain: TActionList", "  object tmrPoll: TTimer"})
    EXPECT_LT(text.find(record), controls) << record;
  EXPECT_NE(text.find("    Bitmap = {"), AnsiString::npos);

  // Takes the place of kParts under the same name, so the next form is built from the written
  // text. From kParts its image list would come back empty, not with one image.
  definitions.Add("TPartsForm", text);
  TOwned<TPartsForm> back(Create<TPartsForm>(nullptr));
  ASSERT_EQ(back->ComponentCount(), form->ComponentCount());
  for (int i = 0; i < form->ComponentCount(); ++i) {
    TComponent* mine = form->Components(i);
    // Looked up by name and not by index, since kParts lists the button first while the written
    // text puts the components without a parent ahead of it.
    TComponent* found = back->FindComponent(mine->Name());
    ASSERT_NE(found, nullptr) << mine->Name();
    EXPECT_EQ(found->ClassType(), mine->ClassType()) << mine->Name();
  }
  // In kParts the form's Menu line stands before the record of mnuMain, so the name refers to a
  // component that does not exist yet when it is read. These checks show that such references are
  // joined up by the end of creation.
  EXPECT_EQ(back->Menu(), back->mnuMain);
  EXPECT_EQ(back->PopupMenu(), back->pmEdit);
  EXPECT_EQ(back->btnOpen->PopupMenu(), back->pmEdit);
  EXPECT_EQ(back->btnOpen->Action(), back->actOpen);
  // kParts gives btnOpen no caption of its own; the text reaches it from actOpen.
  EXPECT_EQ(back->btnOpen->Caption(), u"Open");
  EXPECT_EQ(back->miOpen->Action(), back->actOpen);
  EXPECT_EQ(back->mnuMain->Images(), back->ilIcons);
  EXPECT_EQ(back->miCopy->SubMenuImages(), back->ilIcons);
  EXPECT_EQ(back->alMain->Images(), back->ilIcons);
  // No property in kParts names this link: it comes from actOpen being nested in alMain.
  EXPECT_EQ(back->actOpen->ActionList(), back->alMain);
  EXPECT_EQ(back->actOpen->ShortCut(), 16463);
  EXPECT_FALSE(back->tmrPoll->Enabled());
  EXPECT_EQ(back->tmrPoll->Interval(), 250);
  ASSERT_EQ(back->ilIcons->Width(), 8);
  ASSERT_EQ(back->ilIcons->Count(), 1);
  TBitmap drawn;
  back->ilIcons->GetBitmap(0, &drawn);
  // A point in the middle of the image, to show that its pixels came back and not only the count
  // and size.
  EXPECT_EQ(drawn.Canvas()->Pixel(4, 4), ColorToRGB(clRed));
  // Written again, the form read back gives the same definition.
  EXPECT_EQ(WrittenText(back.get()), text);
}

}  // namespace
}  // namespace tk
