// How an answer that arrived without an error status is judged: which answers are handed to the
// caller, which are the server's refusal in its own words, and which are ignored. Kept apart
// from the routine so that every kind of answer can be checked on its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/data/json.h"

struct AnswerJudgement {
    enum class Action {
        CallResult,        // hand `result` to the caller
        ShowServerErrors,  // show `texts` and do not call the caller
        NoCall,            // a status the game does not act on
        Malformed,         // a 200 answer that is no JSON object or array: a failure
    };
    Action action = Action::NoCall;
    std::string result;
    std::vector<std::string> texts;
};

// `responseCode` as decimal text ("200"), `body` the answer's text.
AnswerJudgement JudgeAnswer(std::string_view responseCode, const std::string& body);

// The texts of an "errors" object in the order the player reads them: "email",
// "currentPassword", "newPassword", "mobile", "username", each in array order. Missing or null
// members, members of other names and elements that are no text add nothing; a member that is
// a single text counts as an array of one.
std::vector<std::string> GatherServerErrors(const engine::Json& errors);

// Whether a member is the JSON literal true (the string "true" or the number 1 are not).
bool IsJsonTrue(const engine::Json* value);
