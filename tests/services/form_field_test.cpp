// The services' form fields: a field added to a form being built reads exactly as the field
// curl escapes on its own, for plain words, reserved marks, spaces, bytes of UTF-8 and empties.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/sdk/service_link.h"

namespace {

using engine::sdk::ServiceLink;

std::string CurlEscaped(const std::string& text) {
    char* escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
}

TEST(ServiceFormField, AddedFieldsReadAsCurlEscapesThem) {
    const struct {
        std::string name;
        std::string value;
    } cases[] = {
        {"app", "featherfall-push"},
        {"after", "0"},
        {"after", "9223372036854775807"},
        {"events", R"([{"uid":"a b","name":"ClickOnCrowLevel","at":17}])"},
        {"unreserved", "AZaz09-._~"},
        {"reserved", "!*'();:@&=+$,/?#[]% \t\r\n"},
        {"utf8", "p\xC3\xA4rla \xE2\x82\xAC"},
        {"high", std::string("\x7F\x80\xFF", 3)},
        {"nul", std::string("a\0b", 3)},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string curls = CurlEscaped(c.name) + "=" + CurlEscaped(c.value);
        std::string form = "kept&";
        ServiceLink::AppendField(form, c.name, c.value);
        EXPECT_EQ(form, "kept&" + curls);
        EXPECT_EQ(ServiceLink::Field(c.name, c.value), curls);
    }
}

}  // namespace
