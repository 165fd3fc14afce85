// Table-driven tests: each row carries a name, shown by GoogleTest when one of its checks fails.
#pragma once

#include <gtest/gtest.h>

namespace testsupport {

// Runs `check` on every row of `rows`; each row has a `const char* name` member.
template <class Rows, class Check>
void ForEachRow(const Rows& rows, Check check) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    check(row);
  }
}

}  // namespace testsupport
