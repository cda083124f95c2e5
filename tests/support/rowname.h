// The name of a table row's test: the row's own Name field. The name generator of every
// suite instantiated over a table of cases:
//   INSTANTIATE_TEST_SUITE_P(LengthForms, RecordHeader, testing::ValuesIn(kHeaderCases), RowName);
#pragma once

#include <gtest/gtest.h>

#include <string>

struct RowNameOf {
  template <typename Row>
  std::string operator()(const testing::TestParamInfo<Row>& info) const {
    return std::string(info.param.Name);
  }
};

inline constexpr RowNameOf RowName{};
