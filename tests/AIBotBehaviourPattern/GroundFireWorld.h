#pragma once
// The stand-ins of the ground-vehicle firing tests: a crew bot whose sightings are the test's
// records, path finding over open cells but the blocked ones, and an environment that answers
// arcing lines of fire as it is told and keeps what it was asked.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/SpottedObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AI/Module/AISettings.h"
#include "../AI/Armoury.h"
#include "../AI/BotWorld.h"
#include "Engine/Io/AssertCapture.h"

namespace ground_fire_world {

namespace ai = vosk::qv::ai;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

inline constexpr int kSide = 1;
inline constexpr int kEnemy = 2;

// A crew bot of side 1 whose sightings are the test's records; a sighting it is told of makes one.
class Gunner final : public ai::BotMain {
public:
    explicit Gunner(unsigned id, ai::PlanInterpreter* interpreter = nullptr)
        : BotMain(nullptr, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, interpreter, kSide, nullptr,
                  nullptr) {}
    bool isJustSpawned() override { return false; }
    ~Gunner() override {
        for (SpottedObject* s : seen) delete s;
    }
    void resetAllControls(bool, bool, bool) override {}
    bool hasPlan() override { return getPlan() != nullptr; }
    SpottedObject* getSpottedObjectFromHandle(unsigned int handle) override {
        for (SpottedObject* s : seen)
            if (s->getHandle() == handle) return s;
        return nullptr;
    }
    void event_SpottedEnemyObject(unsigned int handle, const Vec3& point, unsigned int index,
                                  ai::Information*) override {
        std::ostringstream out;
        out << handle << "@" << point.x << "/" << point.y << "/" << point.z << "#" << std::hex << index << ";";
        told += out.str();
        if (getSpottedObjectFromHandle(handle) == nullptr) seen.push_back(new SpottedObject(handle));
    }
    SpottedObject& sees(unsigned int handle, bool lost = false) {
        seen.push_back(new SpottedObject(handle));
        seen.back()->lost = lost;
        return *seen.back();
    }
    std::list<SpottedObject*> seen;
    std::string told;
};

// Every cell passable but the blocked ones.
class Paths final : public ai::IAIPathfinding {
public:
    bool isValidPosition(int, int x, int z, unsigned) const override { return blocked.count({x, z}) == 0; }
    // Counts the straight traces.
    bool trace(int vehicle, const vosk::zarn::Pos2& from, const vosk::zarn::Pos2& to, unsigned level,
               vosk::zarn::Pos2* lastValid) const override {
        ++traces;
        return IAIPathfinding::trace(vehicle, from, to, level, lastValid);
    }
    mutable int traces = 0;
    bool reset() override { return true; }
    bool requireAStar(int& handle) override {
        handle = -1;
        return false;
    }
    void releaseAStar(int& handle) override { handle = -1; }
    std::set<std::pair<int, int>> blocked;
};

// Answers arcing lines of fire as told and keeps what it was asked.
class Environment final : public ai::IAIEnvironment {
public:
    bool hasIndirectLineOfFire(ai::Weapon*, const Pos3& from, const Pos3& to,
                               const std::vector<ai::IAIObject*>& ignore) override {
        ++asked;
        asked_from = from;
        asked_to = to;
        ignored = ignore;
        return indirect;
    }
    bool indirect = false;
    int asked = 0;
    Pos3 asked_from{0, 0, 0}, asked_to{0, 0, 0};
    std::vector<ai::IAIObject*> ignored;
};

// The world of a generator's tests: settings for 16 bots, the information table, real weapons,
// the stand-ins above, the generator (id 7) and its crew, whose plans it takes back at the end.
template <class G>
struct CrewPlans : ::testing::Test {
    ~CrewPlans() override {
        for (auto& b : bots) {
            if (ai::BotScript* held = b->getPlan()) held->destroyByOwner(generator.get());
            b->setPlan(nullptr);
        }
    }
    korrin_test::Thing& thing(const Pos3& at, float radius = 1.0f) {
        korrin_test::Thing& t = world.things.emplace_back();
        t.setAbsolutePosition(at);
        t.mRadius = radius;
        return t;
    }
    ai::AIObject* make(standin::ObjectStandIn& t, int side, std::shared_ptr<ai::AITemplate> aiTemplate) {
        world.templates.push_back(aiTemplate);
        t.mAIObjectComp = aiTemplate->createObject(side, &t);
        world.objects.push_back(t.mAIObjectComp);
        return static_cast<ai::AIObject*>(t.mAIObjectComp);
    }
    Gunner& bot(unsigned int equipment) {
        bots.push_back(std::make_unique<Gunner>(unsigned(bots.size())));
        bots.back()->setCurrentEquipment(equipment);
        return *bots.back();
    }
    // The bot's plan, which it then holds as the behaviour would.
    ai::BotScript* plan(Gunner& b) {
        ai::BotScript* made = generator->createPlan(&b);
        if (made != nullptr) b.setPlan(made);
        return made;
    }

    korrin_test::AssertCapture capture;
    ai::AISettings settings;
    bool sized = (settings.setMaxNBots(16), true);  // before the generator sizes its tables
    korrin_test::SoldierWorld world;
    korrin_test::Armoury armoury;
    Paths paths;
    Environment environment;
    std::unique_ptr<G> generator = std::make_unique<G>(7);
    std::vector<std::unique_ptr<Gunner>> bots;
};

}  // namespace ground_fire_world
