// The two players the bot can be.
#include "game/bot_skill.h"

#include "game/player_bot.h"

BotHand HandOf(BotSkill skill) {
    switch (skill) {
        case BotSkill::casual:
            // Turns at a third of the skilled speed, needs about a second to find each bird,
            // its aim wanders while it holds, and it takes its time between stones.
            return BotHand{.turnSpeed = 110.0f, .aimWobble = 4.0f, .reactionMin = 0.8f, .reactionMax = 1.6f,
                           .startDelay = 2.5, .steadyMin = 0.4f, .steadyMax = 0.9f, .breathMin = 1.5f, .breathMax = 3.0f};
        case BotSkill::skilled: break;
    }
    return BotHand{.turnSpeed = PlayerBot::kTurnSpeed, .aimWobble = PlayerBot::kAimWobble, .reactionMin = 0.15f,
                   .reactionMax = 0.35f, .startDelay = PlayerBot::kStartDelay, .steadyMin = 0.0f, .steadyMax = 0.0f,
                   .breathMin = 0.1f, .breathMax = 0.3f};
}

const char* Name(BotSkill skill) { return skill == BotSkill::casual ? "casual" : "skilled"; }

std::optional<BotSkill> BotSkillFromName(std::string_view name) {
    if (name == "skilled") return BotSkill::skilled;
    if (name == "casual") return BotSkill::casual;
    return std::nullopt;
}
