// BirdsManager: the four spawn routines and the pool searches.
#include "birds/birds_manager.h"

#include "birds/crow.h"
#include "birds/eagle.h"
#include "birds/pigeon.h"
#include "birds/pool.h"
#include "birds/see_gull.h"
#include "level/level_struct.h"
#include "level/sence_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

BirdsManager* BirdsManager::Instance = nullptr;

namespace {

// The first member that is active, flying and not yet anybody's prey; it is marked as prey.
template <class Bird, class State>
engine::GameObject* TakePrey(const engine::GameObject* parent, State Bird::*state) {
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->transform().children()) {
        engine::GameObject& member = child->gameObject();
        if (!member.activeSelf()) continue;
        Bird* bird = member.GetComponent<Bird>();
        if (!bird || bird->*state != State::fly || bird->Wanted) continue;
        bird->Wanted = true;
        return &member;
    }
    return nullptr;
}

}  // namespace

void BirdsManager::Awake() { Instance = this; }

void BirdsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void BirdsManager::Start() {
    const LevelStruct* level = SenceManager::Instance ? SenceManager::Instance->CurrentLevelStruct : nullptr;
    if (!level) {
        engine::Debug::LogWarning("No level chosen: no birds in this scene");
        return;
    }
    for (const BirdClass& entry : level->thisLevel.targetBirds) {
        switch (entry.BirdType) {
            case Birds::pigeon: StartCoroutine(MackAPigeon()); break;
            case Birds::crow: StartCoroutine(MackCrows()); break;
            case Birds::seagull: StartCoroutine(MackASeeGull()); break;
            case Birds::eagle: StartCoroutine(MakeAnEagle()); break;
            default: break;  // a kind the game does not know starts nothing
        }
    }
}

engine::GameObject* BirdsManager::ReturnAnPigon() const { return pool::FirstFree(AllPigeonParents); }
engine::GameObject* BirdsManager::ReturnAnCrow() const { return pool::FirstFree(AllCrowsParent); }
engine::GameObject* BirdsManager::ReturnASeeGull() const { return pool::FirstFree(AllSeeGullParents); }
engine::GameObject* BirdsManager::ReturnAnEagle() const { return pool::FirstFree(AllEagleParents); }

engine::GameObject* BirdsManager::ReturnARandomActivePigeon() const {
    return TakePrey(AllPigeonParents, &Pigeon::pigState);
}

engine::GameObject* BirdsManager::ReturnARandomActiveCrow() const { return TakePrey(AllCrowsParent, &Crow::crowState); }

int BirdsManager::NumberOfActiveChileds(const engine::GameObject* parent) { return pool::CountBusy(parent); }

engine::Routine BirdsManager::MackAPigeon() {
    for (;;) {
        if (NumberOfActiveChileds(AllPigeonParents) < PigeonSpawn.cap) {
            if (engine::GameObject* member = ReturnAnPigon()) {
                if (Pigeon* pigeon = member->GetComponent<Pigeon>()) {
                    pigeon->SetInfo(PigeonSpawn.speed, PigeonSpawn.health, PigeonSpawn.minOffset, PigeonSpawn.maxOffset);
                }
            }
            co_await engine::WaitForSeconds(PigeonSpawn.spawnWait);
        } else {
            co_await engine::WaitForSeconds(PigeonSpawn.fullWait);
        }
    }
}

engine::Routine BirdsManager::MackCrows() {
    for (;;) {
        if (NumberOfActiveChileds(AllCrowsParent) < CrowSpawn.cap) {
            if (engine::GameObject* member = ReturnAnCrow()) {
                if (Crow* crow = member->GetComponent<Crow>()) {
                    crow->SetInfo(CrowSpawn.speed, CrowSpawn.health, CrowSpawn.minOffset, CrowSpawn.maxOffset);
                }
            }
            co_await engine::WaitForSeconds(CrowSpawn.spawnWait);
        } else {
            co_await engine::WaitForSeconds(CrowSpawn.fullWait);
        }
    }
}

engine::Routine BirdsManager::MackASeeGull() {
    for (;;) {
        if (NumberOfActiveChileds(AllSeeGullParents) < SeeGullSpawn.cap) {
            if (engine::GameObject* member = ReturnASeeGull()) {
                if (SeeGull* gull = member->GetComponent<SeeGull>()) {
                    gull->SetInfo(SeeGullSpawn.speed, static_cast<int>(SeeGullSpawn.health));
                }
            }
            co_await engine::WaitForSeconds(SeeGullSpawn.spawnWait);
        } else {
            co_await engine::WaitForSeconds(SeeGullSpawn.fullWait);
        }
    }
}

engine::Routine BirdsManager::MakeAnEagle() {
    for (;;) {
        co_await engine::WaitForSeconds(engine::Random::Range(EagleSpawning.minWait, EagleSpawning.maxWait));
        engine::GameObject* member = ReturnAnEagle();
        Eagle* eagle = member ? member->GetComponent<Eagle>() : nullptr;
        if (!eagle) continue;
        if (engine::GameObject* pigeon = ReturnARandomActivePigeon()) {
            eagle->EagleSetInfo(EagleSpawning.pigeonHuntSpeed, &pigeon->transform());
        } else if (engine::GameObject* crow = ReturnARandomActiveCrow()) {
            eagle->EagleSetInfo(EagleSpawning.crowHuntSpeed, &crow->transform());
        } else {
            eagle->EagleSetInfo(EagleSpawning.crowHuntSpeed, nullptr);
        }
    }
}
