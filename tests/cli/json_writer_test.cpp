// JSON strings from any bytes: what is escaped, and what an invalid sequence becomes.
#include "bmf/cli/json_writer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace bmf::test {
namespace {

TEST(JsonString, EscapesWhatJsonMustAndReplacesEachBadByte) {
    // The explicit length 3 keeps the leading zero byte, and the split literal stops "A" from
    // being read as another hex digit of \x82. Among the bad sequences, C0 AF is an overlong '/',
    // ED A0 80 encodes the surrogate U+D800 and F4 90 80 80 lies just past U+10FFFF. A cut-off E2
    // 82 gives two replacements, not one.
    const struct {
        std::string Bytes;
        std::string Json;
    } cases[] = {
        {"plain ~\x7f", "\"plain ~\x7f\""},
        {"\"quoted\" back\\slash", "\"\\\"quoted\\\" back\\\\slash\""},
        {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {std::string("\0\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbb\xbf",
         "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbb\xbf\""},
        // One U+FFFD for each byte that starts no whole, shortest, valid sequence.
        {"\xff\xfe", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"a\xe2\x82", "\"a\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xe2\x82"
         "A",
         "\"\xef\xbf\xbd\xef\xbf\xbd"
         "A\""},
        {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonString(c.Bytes), c.Json) << c.Json;
}

TEST(JsonWriter, KeepsTheOrderAndEndsEachTopLevelValueItsLine) {
    // The caller supplies no commas, colons or line ends. The inner array closes without a newline
    // because the object is still open, and one writer can take several top-level values in turn.
    std::ostringstream out;
    TJsonWriter json(out);
    json.BeginObject();
    json.Key("b");
    json.Number(-1);
    json.Key("a");
    json.BeginArray();
    json.Bool(true);
    json.String("x");
    json.EndArray();
    json.EndObject();
    json.BeginArray();
    json.EndArray();
    EXPECT_EQ(out.str(), "{\"b\":-1,\"a\":[true,\"x\"]}\n[]\n");
}

}  // namespace
}  // namespace bmf::test
