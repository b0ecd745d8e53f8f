// The two players the bot can be.
#include "game/bot_skill.h"

#include "game/player_bot.h"

BotHand HandOf(BotSkill skill) {
    switch (skill) {
        case BotSkill::casual: return BotHand{110.0f, 4.0f, 0.8f, 1.6f, 2.5, 0.4f, 0.9f, 1.5f, 3.0f};
        case BotSkill::skilled: break;
    }
    return BotHand{PlayerBot::kTurnSpeed, PlayerBot::kAimWobble, 0.15f, 0.35f, PlayerBot::kStartDelay, 0.0f, 0.0f, 0.1f, 0.3f};
}

const char* Name(BotSkill skill) { return skill == BotSkill::casual ? "casual" : "skilled"; }

std::optional<BotSkill> BotSkillFromName(std::string_view name) {
    if (name == "skilled") return BotSkill::skilled;
    if (name == "casual") return BotSkill::casual;
    return std::nullopt;
}
