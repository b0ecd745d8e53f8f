// Reading the game server's answers to the account forms: the identity values each answer
// carries, as the texts the store keeps.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/data/json.h"

// A member as the store keeps it: a string unchanged, a number in decimal form, a boolean as
// "True" or "False", null as "null", and the empty text when the member is missing.
std::string AnswerText(const engine::Json& answer, std::string_view name);

// The answer as a JSON object; nullopt (with the reason logged under `form`) when it is no
// object, so that nothing of a broken answer is stored.
std::optional<engine::Json> ReadAnswerObject(const std::string& result, std::string_view form);

// Stores the identity a sign-in or profile answer carries: the token, uuid, user name, e-mail,
// mobile, total score and whether the account has a password.
void StoreAccountIdentity(const engine::Json& answer);

// Whether a stored or sent boolean text ("True", "false", ...) reads as true; any other text
// is false.
bool ReadsAsTrue(std::string_view text);

// Whether an answer's "status" says yes: JSON true, a text reading "true" in any letter case,
// or the number 1.
bool StatusIsTrue(const engine::Json& answer);
