// The two players the bot can be.
#include "game/bot_skill.h"

#include "game/player_bot.h"

BotHand HandOf(BotSkill skill) {
    switch (skill) {
        case BotSkill::casual: return BotHand{110.0f, 3.5f, 0.5f, 1.0f, 1.5, 0.4f, 0.9f};
        case BotSkill::skilled: break;
    }
    return BotHand{PlayerBot::kTurnSpeed, PlayerBot::kAimWobble, 0.15f, 0.35f, PlayerBot::kStartDelay, 0.0f, 0.0f};
}

const char* Name(BotSkill skill) { return skill == BotSkill::casual ? "casual" : "skilled"; }

std::optional<BotSkill> BotSkillFromName(std::string_view name) {
    if (name == "skilled") return BotSkill::skilled;
    if (name == "casual") return BotSkill::casual;
    return std::nullopt;
}
