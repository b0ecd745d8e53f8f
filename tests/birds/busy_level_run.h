// The busiest level of the game played headless by the real game: group 3, level 14, which lists
// every bird kind and seven award boxes. The run opens that level in a fresh data folder, enters
// it from the menu as level selection does, presses start on the mission panel and steps frames
// of 1/60 s. Nobody shoots. Shared by the birds tests and the benchmark.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "birds/birds_manager.h"
#include "birds/crow.h"
#include "birds/eagle.h"
#include "birds/pigeon.h"
#include "birds/see_gull.h"
#include "game/game_session.h"
#include "level/game_state.h"
#include "hud/panel_level_info.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "state/local_db.h"
#include "support/offline_server.h"

namespace birds_test {

class BusyLevel {
public:
    static constexpr int kGroup = 3;
    static constexpr int kLevel = 14;
    static constexpr double kFrame = 1.0 / 60.0;

    // Null with the reason in *error when the game cannot start or the level does not begin.
    static std::unique_ptr<BusyLevel> Start(const std::filesystem::path& dataFolder, unsigned long long seed,
                                            std::string* error) {
        std::unique_ptr<BusyLevel> run(new BusyLevel());
        run->session_ =
            GameSession::Start(SessionSettings{dataFolder.string(), seed, FF_CONTENT_DIR, testing_support::OfflineServerUrl()}, error);
        if (!run->session_) return nullptr;
        run->Step();  // the menu's first frame
        OpenOnly(kGroup, kLevel);
        if (!run->session_->EnterLevel(LevelChoice{kGroup, kLevel}, error)) return nullptr;
        // The mission panel pauses the level a moment after it opens; the player presses start.
        for (int i = 0; i < 600 && engine::Time::timeScale() != 0.0f; ++i) run->Step();
        PanelLevelInfo* panel = FindActive<PanelLevelInfo>();
        if (engine::Time::timeScale() != 0.0f || !panel || !BirdsManager::Instance) {
            *error = "the level did not open its mission panel";
            return nullptr;
        }
        panel->StartGame();
        run->startTime_ = engine::Time::time();
        return run;
    }

    engine::Engine& engine() { return session_->engine(); }
    double playedSeconds() const { return engine::Time::time() - startTime_; }
    bool finished() const { return GameState::Instance && GameState::Instance->result() >= 0; }

    void Step() { session_->engine().Step(kFrame); }

    // A frame, then the observations: the pools' busy members and the eagles' carries.
    void ObservedFrame() {
        Step();
        const BirdsManager& m = *BirdsManager::Instance;
        mostPigeons = std::max(mostPigeons, BirdsManager::NumberOfActiveChileds(m.AllPigeonParents));
        mostCrows = std::max(mostCrows, BirdsManager::NumberOfActiveChileds(m.AllCrowsParent));
        mostSeagulls = std::max(mostSeagulls, BirdsManager::NumberOfActiveChileds(m.AllSeeGullParents));
        const auto& eagles = m.AllEagleParents->transform().children();
        carrying_.resize(eagles.size(), nullptr);
        for (size_t i = 0; i < eagles.size(); ++i) {
            Eagle* eagle = eagles[i]->gameObject().GetComponent<Eagle>();
            if (eagle->gameObject().activeSelf()) {
                if (eagle->IsCarrying()) carrying_[i] = eagle->CurrentTarget;
                if (!eagle->IsCarrying() && carrying_[i]) carrying_[i] = nullptr;  // let go after a hit
                continue;
            }
            // Gone with a prey that is now back in its pool: carried away.
            engine::Transform* prey = carrying_[i];
            if (prey && prey->parent() && (prey->parent() == &m.AllPigeonParents->transform() ||
                                           prey->parent() == &m.AllCrowsParent->transform())) {
                ++carriedAway;
            }
            carrying_[i] = nullptr;
        }
    }

    // Everything the run decides, exactly: each bird's place, state and flags, and the level's
    // counters.
    std::string Snapshot() const {
        std::string out;
        char line[512];
        for (const auto& object : engine::Engine::Current().activeScene()->objects()) {
            const engine::Transform& t = object->transform();
            const engine::Vector3 p = t.position();
            const engine::Quaternion q = t.rotation();
            std::string state;
            if (const Pigeon* b = object->GetComponent<Pigeon>()) state = "pigeon " + std::to_string(static_cast<int>(b->pigState)) + (b->Wanted ? " wanted" : "");
            if (const Crow* b = object->GetComponent<Crow>()) state = "crow " + std::to_string(static_cast<int>(b->crowState)) + (b->Wanted ? " wanted" : "");
            if (const SeeGull* b = object->GetComponent<SeeGull>()) state = "gull " + std::to_string(b->health);
            if (const Eagle* b = object->GetComponent<Eagle>()) state = "eagle " + std::to_string(b->health);
            if (state.empty() && !object->CompareTag("Award") && !object->CompareTag("Explosion")) continue;
            std::snprintf(line, sizeof line, "%s [%s] %d under %s at %a %a %a turned %a %a %a %a\n",
                          object->name().c_str(), state.c_str(), object->activeSelf() ? 1 : 0,
                          t.parent() ? t.parent()->gameObject().name().c_str() : "-", p.x, p.y, p.z, q.x, q.y,
                          q.z, q.w);
            out += line;
        }
        out += "killed " + LocalDB::KilledPigeon() + " " + LocalDB::KilledCrow() + " " + LocalDB::KilledSeeGull() +
               " " + LocalDB::KilledEagles() + ", time " + LocalDB::CurrentTime() + ", score " +
               LocalDB::CurrentLevelScore() + ", frame " + std::to_string(engine::Time::frameCount()) + "\n";
        return out;
    }

    void Close() { session_->Close(); }

    int mostPigeons = 0;
    int mostCrows = 0;
    int mostSeagulls = 0;
    int carriedAway = 0;

private:
    BusyLevel() = default;

    // A progress document in which only the given level is open (and not yet won).
    static void OpenOnly(int group, int level) {
        std::string doc = "{\"AllGroups\":[";
        for (int g = 0; g < 4; ++g) {
            doc += g ? ",[" : "[";
            for (int l = 0; l < 15; ++l) doc += std::string(l ? "," : "") + (g == group && l == level ? "\"0\"" : "\"-1\"");
            doc += "]";
        }
        doc += "]}";
        LocalDB::GroupsLevelInfo(doc);
    }

    template <class T>
    static T* FindActive() {
        for (const auto& object : engine::Engine::Current().activeScene()->objects()) {
            if (T* found = object->GetComponent<T>(); found && found->isActiveAndEnabled()) return found;
        }
        return nullptr;
    }

    std::unique_ptr<GameSession> session_;
    double startTime_ = 0.0;
    std::vector<engine::Transform*> carrying_;
};

}  // namespace birds_test
