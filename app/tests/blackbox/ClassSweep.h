// The hostile sender's sweep of the program's window classes (ClassSweep.cpp).
#pragma once

#include <windows.h>

namespace hostile {

// Every number from 0 to 0xBFFF and every registered number the program uses, in the five ways, with the
// address of a block placed in the program (and at the same address in this process, for what the system
// copies) in both parameters, to one window of each class of the program, or of the top-level window
// `only` and its descendants when it is given. Prints what each class did with the block and how long the
// sweep took; exit code 0 when nothing called through the block or wrote into it and `main` still
// answers, 1 otherwise.
int SweepClasses(HWND main, HWND only = nullptr);

}  // namespace hostile
