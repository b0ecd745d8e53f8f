// Account answers as stored texts.
#include "accounts/account_answer.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"
#include "platform/store/store_group.h"
#include "state/local_db.h"

std::string AnswerText(const engine::Json& answer, std::string_view name) {
    const engine::Json* member = engine::Member(answer, name);
    if (!member) return {};
    if (member->is_null()) return "null";
    if (member->is_boolean()) return member->get<bool>() ? "True" : "False";
    // Strings unchanged, numbers in their decimal JSON form; an object or array in its JSON
    // text, since the store keeps texts only.
    if (member->is_string()) return member->get_ref<const std::string&>();
    return engine::DumpJson(*member);
}

std::optional<engine::Json> ReadAnswerObject(const std::string& result, std::string_view form) {
    std::optional<engine::Json> answer = engine::ParseJson(result);
    if (answer && answer->is_object()) return answer;
    // The parser's reason quotes the answer, which may hold a token: it stays out of the log.
    engine::Debug::LogError(std::string(form) + ": the server's answer is no JSON object");
    return std::nullopt;
}

bool ReadsAsTrue(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "true";
}

bool StatusIsTrue(const engine::Json& answer) {
    const engine::Json* status = engine::Member(answer, "status");
    if (!status) return false;
    if (status->is_boolean()) return status->get<bool>();
    if (status->is_string()) return ReadsAsTrue(status->get_ref<const std::string&>());
    if (status->is_number()) return status->get<double>() == 1.0;
    return false;
}

bool StoreAccountIdentity(const engine::Json& answer, IdentityValues values, std::string_view form) {
    // One group: a write that fails midway (a full disk) keeps the previous identity whole
    // instead of pairing a new uuid with an old token.
    engine::StoreGroup identity;
    LocalDB::ApiToken(AnswerText(answer, "api_token"));
    LocalDB::Uuid(AnswerText(answer, "uuid"));
    LocalDB::Username(AnswerText(answer, "username"));
    LocalDB::Email(AnswerText(answer, "email"));
    if (values == IdentityValues::WithMobile) LocalDB::Mobile(AnswerText(answer, "mobile"));
    LocalDB::PlayerScore(AnswerText(answer, "totalScore"));
    LocalDB::PasswordCheck(AnswerText(answer, "passwordCheck"));
    if (identity.Commit()) return true;
    engine::Debug::LogError(std::string(form) + ": the account could not be stored; the previous sign-in is kept");
    return false;
}
