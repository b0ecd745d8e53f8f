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

// Which identity values an answer carries: the sign-in and profile answers all of them, the
// password change's answer all but the mobile.
enum class IdentityValues { WithMobile, WithoutMobile };

// Stores the identity a sign-in or profile answer carries: the token, uuid, user name, e-mail,
// mobile, total score and whether the account has a password, as one store group that the
// caller may join (an enclosing group keeps more writes with it). False, with the reason
// logged under `form`, when the store could not keep it: nothing of it was stored, the
// previous identity stands and the save notice tells the player why.
[[nodiscard]] bool StoreAccountIdentity(const engine::Json& answer, IdentityValues values, std::string_view form);

// Whether a stored or sent boolean text ("True", "false", ...) reads as true; any other text
// is false.
bool ReadsAsTrue(std::string_view text);

// Whether an answer's "status" says yes: JSON true, a text reading "true" in any letter case,
// or the number 1.
bool StatusIsTrue(const engine::Json& answer);
