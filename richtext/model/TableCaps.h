// The limits every path that makes or grows a table keeps: readers, imports, pastes, drops and the
// editor's operations.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

// The deepest nesting of tables in cells, counted from the outermost document: a table inside the cells
// of this many tables is refused, so that the walks that recurse once per level (layout, painting, the
// root item number, backgrounds, editing) stay within the main thread's stack.
constexpr int rpMaxTableNesting = 16;

// The most columns one table may have.
constexpr int kMaxTableColumns = 1024;

// The most grid positions (rows times columns) one table may have.
constexpr Int64 kMaxTablePositions = 100000;

// The most grid positions one read or import may make, the positions of nested tables included.
constexpr Int64 kMaxTablePositionsPerRead = 1000000;

// What one read or import has left to spend on grid positions.
class TTablePositionBudget {
 public:
  // Takes Count positions; false, taking nothing, when that would pass the read's limit.
  bool Take(Int64 Count) {
    if (Count < 0 || Count > FLeft) return false;
    FLeft -= Count;
    return true;
  }
  Int64 Left() const { return FLeft; }

 private:
  Int64 FLeft = kMaxTablePositionsPerRead;
};

// The position budget of the read or import running on this thread. The outermost read opens a scope;
// the scopes opened inside it (the reads of cell documents, which hold nested tables) spend from the same
// budget, so that one read cannot make more positions than kMaxTablePositionsPerRead whatever its nesting.
class TTableReadBudgetScope {
 public:
  TTableReadBudgetScope() : FOuter(FCurrent) {
    if (!FOuter) FCurrent = &FBudget;
  }
  ~TTableReadBudgetScope() {
    if (!FOuter) FCurrent = nullptr;
  }
  TTableReadBudgetScope(const TTableReadBudgetScope&) = delete;
  TTableReadBudgetScope& operator=(const TTableReadBudgetScope&) = delete;
  // The budget of the read this scope belongs to.
  TTablePositionBudget& Budget() { return *FCurrent; }

 private:
  static inline thread_local TTablePositionBudget* FCurrent = nullptr;
  TTablePositionBudget* FOuter;
  TTablePositionBudget FBudget;
};

// Whether a grid of Rows by Cols is within the caps of one table.
constexpr bool IsTableSizeAllowed(Int64 Rows, Int64 Cols) {
  return Rows >= 0 && Cols >= 0 && Cols <= kMaxTableColumns && Rows * Cols <= kMaxTablePositions &&
         (Rows == 0 || Cols > 0);
}

}  // namespace tk
