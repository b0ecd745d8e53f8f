// Judging answers.
#include "server/answer_judging.h"

#include <array>

using engine::Json;

// Sorts a server answer by status code and then by body, into an action with the text or error
// texts that go with it. JudgeAnswer tests in a fixed order: code 201, other codes, unreadable
// body, "status" true, "errors". The first match decides, so a true "status" outranks any
// "errors".
bool IsJsonTrue(const Json* value) { return value && value->is_boolean() && value->get<bool>(); }

std::vector<std::string> GatherServerErrors(const Json& errors) {
    static constexpr std::array<const char*, 5> kOrder = {"email", "currentPassword", "newPassword", "mobile",
                                                          "username"};
    std::vector<std::string> texts;
    // The loop follows kOrder and not the document, so the texts come out in the same order
    // however the server arranges its members.
    for (const char* name : kOrder) {
        const Json* member = engine::Member(errors, name);
        if (!member) continue;
        if (member->is_string()) {
            texts.push_back(member->get<std::string>());
            continue;
        }
        if (!member->is_array()) continue;
        for (const Json& text : *member) {
            if (text.is_string()) texts.push_back(text.get<std::string>());
        }
    }
    return texts;
}

AnswerJudgement JudgeAnswer(std::string_view responseCode, const std::string& body) {
    AnswerJudgement judgement;
    if (responseCode == "201") {
        judgement.action = AnswerJudgement::Action::CallResult;
        // Callers such as Config::CallCkeckAppVersion take an empty text for no answer, so an
        // empty 201 is given a text.
        judgement.result = body.empty() ? "true" : body;
        return judgement;
    }
    if (responseCode != "200") return judgement;
    const std::optional<Json> document = engine::ParseJson(body);
    if (!document || !(document->is_object() || document->is_array())) {
        judgement.action = AnswerJudgement::Action::Malformed;
        return judgement;
    }
    if (IsJsonTrue(engine::Member(*document, "status"))) {
        judgement.action = AnswerJudgement::Action::CallResult;
        judgement.result = body;
        return judgement;
    }
    if (const Json* errors = engine::Member(*document, "errors"); errors && !errors->is_null()) {
        judgement.action = AnswerJudgement::Action::ShowServerErrors;
        judgement.texts = GatherServerErrors(*errors);
        return judgement;
    }
    // A refusal without "errors", such as {"status": false}, still reaches the caller, which must
    // read "status" itself.
    judgement.action = AnswerJudgement::Action::CallResult;
    judgement.result = body;
    return judgement;
}
