// Table-driven tests: each row carries a name, shown by GoogleTest when one of its checks fails.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testsupport {

// Runs `check` on every row of `rows`; each row has a `const char* name` member.
template <class Rows, class Check>
void ForEachRow(const Rows& rows, Check check) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    check(row);
  }
}

// A row's name as the name of its own test (value-parameterised, one test a row, where each row is to
// run alone): its letters and digits.
//   INSTANTIATE_TEST_SUITE_P(Group, Suite, testing::ValuesIn(rows), testsupport::RowName<TRow>);
template <class Row>
std::string RowName(const testing::TestParamInfo<Row>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

}  // namespace testsupport
