// The pieces the import options share: code lists and colours as typed.
#include "bmf/import_read.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace bmf::test {
namespace {

struct TCodeListCase {
    const char* Name;
    const char* Text;
    std::vector<std::uint8_t> Codes;  // empty: refused with Error
    const char* Error;
};

void PrintTo(const TCodeListCase& row, std::ostream* out) { *out << row.Name; }

// Codes come back in the order typed, not sorted. A range with one bad end is refused whole, as
// 250-256 shows, and repeats are caught across items: 60-70 already contains 65.
const TCodeListCase kCodeListCases[] = {
    {"RangesAndCodesInOrder", "0xFE-0xFF,65,9-10", {0xFE, 0xFF, 65, 9, 10}, ""},
    {"UpperCaseHex", "0X41", {0x41}, ""},
    {"PastTheCodes", "250-256", {}, "'250-256' is not a code 0..255 or a range of them (32-126, 0xA0-0xFF)"},
    {"Backwards", "66-65", {}, "the range '66-65' runs backwards"},
    {"Twice", "60-70,65", {}, "code 65 is given twice"},
    {"EmptyItem", "65,", {}, "'' is not a code 0..255 or a range of them (32-126, 0xA0-0xFF)"},
    {"Negative", "-1", {}, "'-1' is not a code 0..255 or a range of them (32-126, 0xA0-0xFF)"},
};

class CodeList : public testing::TestWithParam<TCodeListCase> {};

TEST_P(CodeList, ParsesOrSaysWhy) {
    const TOutcome<std::vector<std::uint8_t>> codes = ParseCodeList(GetParam().Text);
    if (GetParam().Codes.empty()) {
        EXPECT_FALSE(codes.Ok());
        EXPECT_EQ(codes.Problem, GetParam().Error);
    } else {
        // This has to be an ASSERT because Value is dereferenced next.
        ASSERT_TRUE(codes.Ok()) << codes.Problem;
        EXPECT_EQ(*codes.Value, GetParam().Codes);
    }
}

INSTANTIATE_TEST_SUITE_P(Imports, CodeList, testing::ValuesIn(kCodeListCases), TCaseName());

TEST(ImportText, ForeignTextBecomesCodePageBytes) {
    std::size_t missing = 0;
    // Valid UTF-8 becomes one byte per character: C2 A9 gives A9, and the euro sign E2 82 AC gives
    // 80. The smiley E2 98 BA has no byte in the code page, so it turns into '?' and is counted as
    // missing. The lone E9 is not valid UTF-8 and is kept as it is, uncounted.
    EXPECT_EQ(ToCodePageBytes("\xC2\xA9 2024 \xE2\x82\xAC \xE2\x98\xBA \xE9", missing), "\xA9 2024 \x80 ? \xE9");
    EXPECT_EQ(missing, 1u);
}

}  // namespace
}  // namespace bmf::test
