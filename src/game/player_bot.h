// PlayerBot: a player for the headless game that plays "Main" the way a person does, only
// through the player's inputs. It starts the level from the mission panel, turns the device
// (the desktop sensor source's look) towards a bird it picks, leads it, presses and releases
// the fire button and the weapon buttons through the UI's event system, and buys ammunition
// when a firearm runs low and the coins cover it. It watches each frame after it is drawn and
// acts at the start of the next, as a player reacts to the picture.
//
//     PlayerBot::Attach(engine);                    // once, after seeding engine::Random
//     PlayerBot::Attach(engine, BotSkill::casual);  // a player new to the game
//
// Its own random choices (reaction pauses, small aiming wobble) come from a generator seeded
// from engine::Random when it is attached, so a seeded run repeats exactly.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/bot_skill.h"
#include "kinds/bird_table.h"
#include "platform/core/engine_system.h"
#include "platform/core/random_source.h"
#include "platform/math/vector.h"
#include "state/local_db.h"

namespace engine {
class Component;
class Engine;
class GameObject;
class DesktopSensorSource;
}
class GunButtons;
class GunManager;

class PlayerBot : public engine::EngineSystem {
public:
    // The skilled player's hand. Degrees the bot can turn the device in a second.
    static constexpr float kTurnSpeed = 300.0f;
    // The most its aim wavers from where it means to point, in degrees.
    static constexpr float kAimWobble = 1.5f;
    // Seconds (real time) it takes to notice the mission panel and press start.
    static constexpr double kStartDelay = 0.6;
    // Ammunition at which it buys more, when it can.
    static constexpr int kLowAmmo = 3;

    // Plugs the bot into the engine (once; a second call returns the same bot, playing with the
    // skill given last).
    static PlayerBot& Attach(engine::Engine& engine, BotSkill skill = BotSkill::skilled);

    void OnRender() override;
    void OnSceneStarted(engine::Scene& scene) override;
    void OnObjectDestroyed(engine::GameObject& object) override;

private:
    struct Track {
        engine::Vector3 position{0.0f, 0.0f, 0.0f};
        engine::Vector3 velocity{0.0f, 0.0f, 0.0f};
        unsigned long long frame = 0;
    };

    void Seed(unsigned long long seed) { random_.Seed(seed); }
    void Forget();
    bool FindParts(engine::Scene& scene);
    bool StartLevelFromMissionPanel();
    void UpdateTracks(engine::Scene& scene);
    void FindCandidates(engine::Scene& scene);
    const Track& TrackOf(const engine::GameObject& object) const;
    int ChooseWeapon();
    void SelectWeapon(int index);
    void BuyAmmoWhenLow(int index);
    engine::GameObject* PickTarget(engine::Scene& scene, bool slingshot);
    engine::Vector3 AimPoint(const engine::GameObject& target, bool slingshot, float* tolerance) const;
    void TurnTowards(const engine::Vector3& direction);
    void PlayFirearm(const engine::GameObject* target);
    void PlaySlingshot(const engine::GameObject* target, float aimError, float tolerance);
    void Wobble();
    void WaverWhileHolding();
    void Press();
    void Release();
    // Which kinds are still to be brought down, by bird table row, read once a frame.
    void ReadWanted();
    int Coins();
    const LocalDB::GunNumbers& Guns();
    bool Needed(const engine::GameObject& object) const;
    // A component of an object, found again only once the engine's roster (the components each
    // object holds among them) has changed.
    struct PartLookup {
        const engine::GameObject* object = nullptr;
        unsigned long long roster = 0;
        const engine::Component* part = nullptr;
    };
    template <class T>
    static const T* PartOf(const engine::GameObject* object, PartLookup& lookup);

    std::array<bool, kBirdKinds> wanted_{};
    BotHand hand_ = HandOf(BotSkill::skilled);
    double steadyUntil_ = 0.0;
    engine::RandomSource random_;
    bool seeded_ = false;
    engine::DesktopSensorSource* look_ = nullptr;
    GunManager* manager_ = nullptr;
    std::array<GunButtons*, 5> weaponButtons_{};
    engine::GameObject* fireButton_ = nullptr;
    bool partsFound_ = false;
    bool holding_ = false;
    double missionSeenAt_ = -1.0;
    double nextAmmoPurchase_ = 0.0;
    double pauseUntil_ = 0.0;
    double drawAfter_ = 0.0;
    float wobbleYaw_ = 0.0f;
    float wobblePitch_ = 0.0f;
    engine::GameObject* target_ = nullptr;
    mutable PartLookup slingshotPart_;
    mutable PartLookup firstStone_;
    mutable PartLookup firearm_;
    // The coins and the weapons' ammunition and prices, read from the store once a frame.
    struct Supplies {
        bool coinsRead = false;
        bool gunsRead = false;
        int coins = 0;
        LocalDB::GunNumbers guns;
    } supplies_;
    // The birds and boxes followed, by object address (the order the targets are weighed in).
    std::vector<std::pair<const engine::GameObject*, Track>> tracks_;
    // The scene's birds and award boxes, active or not, for the scene and objects they were found among.
    std::vector<const engine::GameObject*> candidates_;
    const engine::Scene* candidatesScene_ = nullptr;
    unsigned long long candidatesRoster_ = 0;
};
