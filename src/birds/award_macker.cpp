// AwardMacker: spacing, placement and the copies of the box templates.
#include "birds/award_macker.h"

#include <cstdlib>

#include "level/level_struct.h"
#include "level/sence_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace {

// Spreads a coordinate offset away from the player: values strictly between -10 and 10 double.
float Spread(float value) { return std::abs(value) < 10.0f ? 2.0f * value : value; }

}  // namespace

void AwardMacker::Start() {
    AwardCount = 0;
    CurrentLevelStruct = SenceManager::Instance ? SenceManager::Instance->CurrentLevelStruct : nullptr;
    if (!CurrentLevelStruct) {
        engine::Debug::LogWarning("No level chosen: no award boxes in this scene");
        return;
    }
    const LevelDefinder& level = CurrentLevelStruct->thisLevel;
    LevelTime = level.time;
    AwardDelayTime = level.time / static_cast<float>(level.defaultAwards.size() + 1);
    // The copies wait under the templates' switched-off holder, themselves switched off too:
    // nothing of them starts before their release. A template that is not held that way gets
    // its copy at the release.
    waiting_.assign(level.defaultAwards.size(), nullptr);
    made_.reserve(level.defaultAwards.size());
    // Every released box becomes the maker's child: room for all of them now.
    transform().ReserveChildren(transform().childCount() + static_cast<int>(level.defaultAwards.size()));
    for (size_t i = 0; i < level.defaultAwards.size(); ++i) {
        const size_t kind = static_cast<size_t>(level.defaultAwards[i]);
        if (kind >= AllAwards.size() || !AllAwards[kind]) continue;
        engine::Transform* holder = AllAwards[kind]->transform().parent();
        if (!holder || holder->gameObject().activeInHierarchy()) continue;
        engine::GameObject& copy = engine::Instantiate(*AllAwards[kind], holder);
        copy.SetActive(false);
        waiting_[i] = &copy;
    }
}

void AwardMacker::Update() {
    if (!CurrentLevelStruct) return;
    const double now = engine::Time::time();
    if (now > static_cast<double>(TimeToAward) + AwardDelayTime) {
        MackAwardInCurrentStruct();
        TimeToAward = static_cast<float>(now);
    }
}

void AwardMacker::MackAwardInCurrentStruct() {
    if (!CurrentLevelStruct) return;
    const std::vector<AwardBoxType>& awards = CurrentLevelStruct->thisLevel.defaultAwards;
    if (AwardCount >= static_cast<int>(awards.size())) return;
    const engine::Vector3 p = transform().position();
    const int dx = engine::Random::Range(-20, 20);
    const int dz = engine::Random::Range(-20, 20);
    const engine::Vector3 at{Spread(p.x + static_cast<float>(dx)), p.y, Spread(p.z + static_cast<float>(dz))};
    const size_t kind = static_cast<size_t>(awards[static_cast<size_t>(AwardCount)]);
    ++AwardCount;
    if (kind >= AllAwards.size() || !AllAwards[kind]) {
        engine::Debug::LogError("No award box template for kind " + std::to_string(kind));
        return;
    }
    made_.push_back(&Release(kind, at));
}

engine::GameObject& AwardMacker::Release(size_t kind, const engine::Vector3& at) {
    const size_t index = static_cast<size_t>(AwardCount - 1);
    engine::GameObject* copy = index < waiting_.size() ? waiting_[index] : nullptr;
    if (!copy) return engine::Instantiate(*AllAwards[kind], at, engine::rot::identity, &transform());
    waiting_[index] = nullptr;
    // The template's local values under the maker, then the place and turn, then switched on:
    // the steps of a copy made now.
    copy->transform().SetParent(&transform(), false);
    copy->transform().SetPosition(at);
    copy->transform().SetRotation(engine::rot::identity);
    copy->SetActive(AllAwards[kind]->activeSelf());
    return *copy;
}
