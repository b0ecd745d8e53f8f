// How well the player bot plays: a skilled player, quick and steady, or a casual one, new to the
// game, who turns slowly, takes a moment to find each bird and whose aim wanders while holding.
#pragma once

#include <optional>
#include <string_view>

enum class BotSkill { skilled, casual };

struct BotHand {
    float turnSpeed = 0.0f;     // degrees the device is turned in a second
    float aimWobble = 0.0f;     // the most the aim wavers from where it is meant, in degrees
    float reactionMin = 0.0f;   // seconds to find a newly chosen bird in the picture
    float reactionMax = 0.0f;
    double startDelay = 0.0;    // seconds (real time) to read the mission and press start
    float steadyMin = 0.0f;     // seconds the aim holds before it wavers anew;
    float steadyMax = 0.0f;     // 0: it wavers only between shots and birds
    float breathMin = 0.0f;     // seconds between letting a stone go and drawing the next
    float breathMax = 0.0f;
};

BotHand HandOf(BotSkill skill);
const char* Name(BotSkill skill);
// "skilled" or "casual".
std::optional<BotSkill> BotSkillFromName(std::string_view name);
