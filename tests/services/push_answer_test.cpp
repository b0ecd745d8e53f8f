// A push fetch's answer is parsed only when it can hold a message: every answer left unparsed
// holds none that the game would take, whichever way the server writes it.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/json.h"
#include "platform/sdk/firebase.h"

namespace {

// How many messages the fetch would take from the answer, by the JSON library.
int MessagesIn(const std::string& answer) {
    const std::optional<engine::Json> reply = engine::ParseJson(answer);
    const engine::Json* messages = reply ? engine::Member(*reply, "messages") : nullptr;
    if (!messages || !messages->is_array()) return 0;
    int count = 0;
    for (const engine::Json& m : *messages) {
        const engine::Json* id = engine::Member(m, "id");
        if (id && id->is_number_integer()) ++count;
    }
    return count;
}

TEST(PushAnswer, OnlyAnswersThatCanHoldAMessageAreParsed) {
    const struct {
        std::string answer;
        bool parsed;
    } cases[] = {
        {R"({"messages":[]})", false},
        {R"({"messages":[],"status":true})", false},
        {"", false},
        {"not json", false},
        {R"({"messages":[{"from":"a","body":"b"}]})", false},
        {R"({"messages":[{"id":7,"from":"Featherfall team","body":"Double coins"}]})", true},
        {R"({ "messages" : [ { "id" : 8 , "from" : "a" , "body" : "b" } ] })", true},
        {R"({"messages":[{"\u0069d":9,"from":"a","body":"b"}]})", true},
        {R"({"messages":[],"note":"say \"id\""})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(engine::sdk::Firebase::MayHoldMessages(c.answer), c.parsed);
        if (!c.parsed) {
            EXPECT_EQ(MessagesIn(c.answer), 0);
        }
    }
    EXPECT_EQ(MessagesIn(R"({"messages":[{"\u0069d":9,"from":"a","body":"b"}]})"), 1) << "an escaped name is still the id";
}

}  // namespace
