// Start-up and shut-down of the system's units in one explicit order, independent of the order in which
// C++ runs static initialisers.
#pragma once

#include <span>

namespace tk {

// Every unit that has start-up or shut-down work, in the order of start-up; shut-down runs in reverse.
// Toolkit units come first, then the libraries in dependency order, then the application.
enum class TUnitId {
  Rtl,
  Classes,
  Graphics,
  Controls,
  Forms,
  // Libraries register their units here, below the toolkit's.
  UniControls,     // the Unicode controls' component classes and registered messages
  GIFImage,        // the GIF codec: its picture format and clipboard format
  PngChunks,       // the chunk classes of the first PNG codec
  PngImage,        // its picture format
  SkinPng,         // the second PNG reader's picture format, registered after the first for the png extension
  RichText,        // the rich-text component: its theme binding and clipboard formats
  RichTextTables,  // the table item kind, after the component's own kinds
  // The skin engine's start-up steps, in the order its subsystems need them.
  SkinConstants,    // its captions, resource strings and constants
  SkinGradients,    // GradientFill
  SkinGlow,         // the glow windows, reached through the manager's services
  SkinUser32,       // two of user32's strings
  SkinEditButtons,  // the edit buttons' glyphs from the program's resources
  SkinDateFormat,   // whether the locale's short date has four year digits
  SkinComctl32,     // one of comctl32's strings
  SkinShell,        // the shell's objects and OLE, made on first use
  SkinFormClasses,  // the form classes the dialog hook leaves alone
  SkinScrollBars,   // the scroll-bar functions
  SkinAppIcons,     // the program's icons, made on first use
  SkinManager,      // the default shadow templates and the version switch
  SkinGraphics,     // the check box's glyph size
  SkinKernel,       // the kernel's answers and the WOW64-without-composition flag
  SkinCommands,     // the command message's number
  SkinForms,        // the form provider's answers to the manager's services
  Application,
};

struct TUnit {
  TUnitId Id;
  void (*Initialize)();
  void (*Finalize)();
};

// Registers a unit's routines; called by a TUnitRegistration object in the unit's source file.
void RegisterUnit(const TUnit& unit);

// Defines the registration of a unit at namespace scope. The unit's source file must be linked for other
// reasons (it is the file of the unit's main routines), so the registration is never dropped.
struct TUnitRegistration {
  explicit TUnitRegistration(const TUnit& unit) { RegisterUnit(unit); }
};

// Runs the Initialize routine of every registered unit in TUnitId order. When one raises, the units
// started so far are finalized in reverse and the exception propagates.
void InitializeUnits();
// Runs the Finalize routines of the started units in reverse order. Idempotent.
void FinalizeUnits();

// Starts the units for the lifetime of a scope (a program's entry, a test program's main).
class TUnitScope {
 public:
  TUnitScope() { InitializeUnits(); }
  ~TUnitScope() { FinalizeUnits(); }
  TUnitScope(const TUnitScope&) = delete;
  TUnitScope& operator=(const TUnitScope&) = delete;
};

}  // namespace tk
