// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Json/Json.h"

#include <gmock/gmock.h>

#include <string>

using namespace Platform;
using ::testing::HasSubstr;

namespace {

std::string Nested(std::size_t depth, const std::string& inner = "1")
{
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

}  // namespace

TEST(JsonParseTest, RefusesNestingPastTheLimitBeforeBuildingAnything)
{
    struct Case {
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {Nested(256), true},
        {Nested(257), false},
        {"{\"a\":" + Nested(255) + "}", true},
        {"{\"a\":" + Nested(256) + "}", false},
        // Brackets inside strings are text, not nesting.
        {"[\"" + std::string(1000, '[') + "\"]", true},
        {"[\"\\\"" + std::string(1000, '{') + "\"]", true},
        // Deep enough to overflow the stack when copied or printed.
        {Nested(100'000), false},
        {std::string(100'000, '['), false},
    };
    for (const Case& item : cases) {
        std::string error;
        auto parsed = JsonParse(item.text, &error);
        EXPECT_EQ(parsed.has_value(), item.accepted) << item.text.substr(0, 40);
        if (!item.accepted) {
            EXPECT_THAT(error, HasSubstr("nest deeper than 256 levels")) << item.text.substr(0, 40);
        }
    }
}

TEST(JsonParseTest, ReasonsAreShortWhateverTheText)
{
    std::string error;
    JsonLimits small{256, 1000};
    EXPECT_FALSE(JsonParse(std::string(1001, ' '), &error, small));
    EXPECT_EQ(error, "the text is 1001 bytes long, more than the 1000 a JSON text may have");

    // The parser quotes the token it stopped in: here a string of a megabyte.
    std::string longBadString = "[\"" + std::string(1 << 20, 'a') + "\x01\"]";
    EXPECT_FALSE(JsonParse(longBadString, &error));
    EXPECT_THAT(error, ::testing::StartsWith("parse error at line 1, column 1048579: syntax error"));
    EXPECT_LT(error.size(), 300u);

    // Text after a NUL would otherwise be dropped unseen.
    using namespace std::string_literals;
    EXPECT_FALSE(JsonParse("[]\0{\"kept\": 1}"s, &error));
    EXPECT_EQ(error, "the text holds a NUL byte (at byte 2 of 14)");

    EXPECT_FALSE(JsonParse("{\"a\": ", &error));
    EXPECT_THAT(error, HasSubstr("unexpected end of input"));
    EXPECT_FALSE(JsonParse("", nullptr));
    EXPECT_EQ(JsonParse(R"({"b":[1,{"c":null}]})")->dump(), R"({"b":[1,{"c":null}]})");
}

TEST(JsonExcerptTest, CutsLongValuesAndSaysHowLongTheyWere)
{
    Json big = Json::object({{"name", std::string(100'000, 'x')}});
    std::string excerpt = JsonExcerpt(big, 50);
    EXPECT_EQ(excerpt, R"({"name":")" + std::string(41, 'x') + "... (100011 bytes in all)");
    EXPECT_EQ(JsonExcerpt(Json::parse(R"({"b":1,"a":2})")), R"({"b":1,"a":2})");
    EXPECT_EQ(JsonExcerpt(Json("\xff")), "\"\xEF\xBF\xBD\"");  // invalid UTF-8 replaced, not thrown on

    // A cut never splits a character: "é" is two bytes.
    EXPECT_EQ(TextExcerpt("aé", 2), "a... (3 bytes in all)");
    EXPECT_EQ(TextExcerpt("short", 5), "short");
}
