// Libraries loaded on first use: a missing one is a reason, not a crash, and its functions
// give their failure value.
#include "bmf/lazy_library.h"

#include <gtest/gtest.h>

namespace {

bmf::TLazyLibrary& Missing() {
    static bmf::TLazyLibrary library("libbmf-no-such-library.so.0");
    return library;
}

}  // namespace

BMF_LAZY_FUNCTION(Missing(), -1, int, bmf_test_missing_function, (int value), (value))

namespace bmf::test {
namespace {

TEST(LazyLibrary, AMissingLibraryIsAReasonAndItsFunctionsFail) {
    const std::optional<std::string> problem = Missing().LoadProblem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->rfind("libbmf-no-such-library.so.0 cannot be loaded: ", 0), 0u) << *problem;
    EXPECT_EQ(Missing().Function("anything"), nullptr);
    EXPECT_EQ(bmf_test_missing_function(3), -1);
}

TEST(LazyLibrary, LoadsLibspngWhenAsked) {
    EXPECT_EQ(Spng().LoadProblem(), std::nullopt);
    EXPECT_NE(Spng().Function("spng_encode_row"), nullptr);
    EXPECT_EQ(Spng().Function("no_such_function"), nullptr);
}

}  // namespace
}  // namespace bmf::test
