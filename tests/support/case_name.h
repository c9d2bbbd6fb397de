// Names the cases of a parameterised test after the row's Name field:
// INSTANTIATE_TEST_SUITE_P(Prefix, Suite, testing::ValuesIn(rows), TCaseName()).
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace bmf::test {

struct TCaseName {
    template <typename T>
    std::string operator()(const ::testing::TestParamInfo<T>& row) const {
        return row.param.Name;
    }
};

}  // namespace bmf::test
