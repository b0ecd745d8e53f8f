// Reading the stored values: the strict integer parse of texts, and the JSON facade's numbers,
// texts and compact, ordered output.
#include <gtest/gtest.h>

#include <climits>

#include "platform/data/int_parse.h"
#include "platform/data/json.h"

using engine::Json;

// Pins down two ways of reading a number: the strict parse returns no value for a text it does not
// wholly accept, while the JSON facade always gives an int, falling back to 0 or to the nearest
// limit. Tables of literals drive both. The remaining tests cover how a failed parse is reported,
// in a result without a value and a short message, and how JSON is turned back into text.
TEST(ParseInt, OptionalSignThenDigitsWithin32Bits) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> expected;
    };
    // The limits sit next to their neighbours: 2147483647 is accepted and 2147483648 gives no
    // value, neither wrapped nor clamped. An empty result also keeps a failure apart from a real
    // "0".
    const Case cases[] = {
        {"125", 125}, {"-1", -1}, {"+5", 5}, {"007", 7}, {"0", 0}, {"-0", 0},
        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
        {"", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt}, {" 5", std::nullopt},
        {"5 ", std::nullopt}, {"1.0", std::nullopt}, {"1e3", std::nullopt},
        {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"0x10", std::nullopt},
        {"abc", std::nullopt}, {"+-5", std::nullopt}, {"--5", std::nullopt}, {"1,000", std::nullopt},
        {"\xd9\xa1\xd9\xa2", std::nullopt},  // digits of another script
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ParseInt(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(JsonFacade, NumbersAreReadFromNumbersAndNumberTexts) {
    struct Case {
        // A whole JSON document: R"("135")" is a text with its quotes, "12" a bare number.
        const char* json;
        std::int32_t expected;
    };
    // Out of range, the two forms part ways: the text "99999999999" gives 0, but the bare
    // -99999999999 gives INT32_MIN. Fractions are cut, not rounded, so 12.9 gives 12.
    const Case cases[] = {
        {R"("135")", 135}, {R"("-1")", -1}, {R"("0")", 0}, {R"("+5")", 5}, {R"("12.5")", 12},
        {R"("1e3")", 0}, {R"("1e400")", 0}, {R"("+-5")", 0}, {"12", 12}, {"12.9", 12}, {"-3", -3},
        {R"("abc")", 0}, {R"("")", 0}, {R"(" 5")", 0}, {R"("5x")", 0}, {R"("inf")", 0},
        {R"("nan")", 0}, {R"("0x10")", 0}, {"true", 0}, {"null", 0}, {"[1]", 0}, {R"({"a":1})", 0},
        {R"("99999999999")", 0}, {"-99999999999", INT32_MIN}, {"1e300", INT32_MAX},
    };
    for (const Case& c : cases) {
        const std::optional<Json> value = engine::ParseJson(c.json);
        ASSERT_TRUE(value) << c.json;
        EXPECT_EQ(engine::JsonAsInt(*value), c.expected) << c.json;
    }
    EXPECT_EQ(engine::JsonAsInt(nullptr), 0);
}

TEST(JsonFacade, ParseFailureIsReportedNotThrown) {
    std::string error;
    EXPECT_FALSE(engine::ParseJson("{\"AllGuns\":[", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(engine::ParseJson(""));
    // The quotes are closed and the syntax is whole; the byte 0xFF alone, which never occurs in
    // UTF-8, makes the parse fail.
    EXPECT_FALSE(engine::ParseJson("\"\xff\""));  // not UTF-8
}

TEST(JsonFacade, AParseFailureQuotesWhatItReadByItsBeginningOnly) {
    const std::string huge(1024 * 1024, 'x');
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {"{\"a\": \"" + huge, "parse error at line 1, column"},           // a string that never ends
        {"[\"" + huge + "\xff\"]", "ill-formed UTF-8"},                    // a long string, a byte not UTF-8
        {"[1, " + huge + "]", "parse error at line 1, column"},             // a long word that is no value
        {"[" + std::string(200000, '1') + "]", "number overflow parsing"},  // a number beyond any range
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::ParseJson(c.text, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error.substr(0, 300);
        // The inputs run from 200,000 bytes to over a million, so a message quoting one in full
        // would break this bound.
        EXPECT_LT(error.size(), 300u) << error.substr(0, 300);
    }
}

TEST(JsonFacade, CompactOutputKeepsMemberOrder) {
    const std::optional<Json> value =
        engine::ParseJson("{ \"type\" : \"colt\",\n \"defaultAmmo\" : \"30\", \"a\" : [ 1, 2 ] }");
    ASSERT_TRUE(value);
    // The order here is not alphabetical; an object type that sorted its members would put "a"
    // first.
    EXPECT_EQ(engine::DumpJson(*value), R"({"type":"colt","defaultAmmo":"30","a":[1,2]})");

    Json built = Json::object();
    built["z"] = "1";
    built["b"] = "\xff";  // bytes that are not UTF-8 are replaced, never thrown on
    // The bytes EF BF BD are U+FFFD, the replacement character, one for the single bad byte.
    // Parsing refuses such bytes, but a value built in code can still hold them.
    EXPECT_EQ(engine::DumpJson(built), "{\"z\":\"1\",\"b\":\"\xef\xbf\xbd\"}");
}

TEST(JsonFacade, TextOfMembers) {
    const std::optional<Json> value =
        engine::ParseJson(R"({"s":"colt","n":300,"f":1.5,"b":true,"z":null,"o":{}})");
    ASSERT_TRUE(value);
    EXPECT_EQ(engine::MemberText(*value, "s"), "colt");
    EXPECT_EQ(engine::MemberText(*value, "n"), "300");
    EXPECT_EQ(engine::MemberText(*value, "f"), "1.5");
    EXPECT_EQ(engine::MemberText(*value, "b"), "true");
    EXPECT_EQ(engine::MemberText(*value, "z"), "");
    EXPECT_EQ(engine::MemberText(*value, "o"), "");
    EXPECT_EQ(engine::MemberText(*value, "absent"), "");
    EXPECT_EQ(engine::MemberText(Json::array(), "s"), "");
    // The only valid index is 0, so 1 is the first past the end; -1 must not be taken as counting
    // from the back.
    EXPECT_EQ(engine::Element(Json::array({1}), 1), nullptr);
    EXPECT_EQ(engine::Element(Json::array({1}), -1), nullptr);
}
