#pragma once
// A small world for the bot manager's tests: the AI's information table, soldiers with their AI
// objects, and game players standing in them on foot.
#include <list>
#include <memory>

#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "support/TestPlayerRecord.h"

namespace korrin_test {

// A world object that lives in the test.
class Thing final : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
};

// A game player the test moves between objects.
class BotPlayer : public PlayerRecord {
public:
    explicit BotPlayer(int id = -1) : PlayerRecord(id) { setIsAIPlayer(true); }
    void control(vosk::zarn::world::IObject* object) { m_vehicle = object; }
};

struct SoldierWorld {
    SoldierWorld() : mBefore(vosk::qv::ai::informationManager) { vosk::qv::ai::informationManager = &table; }
    ~SoldierWorld() {
        for (vosk::qv::ai::IAIObject* object : objects) object->release();
        vosk::qv::ai::informationManager = mBefore;
    }
    SoldierWorld(const SoldierWorld&) = delete;
    SoldierWorld& operator=(const SoldierWorld&) = delete;

    // A thing at the position whose AI object is of the type; none when type is -1.
    Thing& thing(int type, int side, const vosk::zarn::Pos3& at) {
        Thing& made = things.emplace_back();
        made.setAbsolutePosition(at);
        if (type < 0) return made;
        auto aiTemplate = std::make_shared<vosk::qv::ai::AITemplate>("Template");
        aiTemplate->types = 1u << type;
        aiTemplate->basicTemp = 1.0f;
        aiTemplate->addPlugIn(std::make_shared<vosk::qv::ai::AITemplateUnit>());
        made.mAIObjectComp = aiTemplate->createObject(side, &made);
        objects.push_back(made.mAIObjectComp);
        templates.push_back(aiTemplate);
        return made;
    }
    // The player alive on foot in a soldier of its team.
    void standIn(BotPlayer& player, int team, const vosk::zarn::Pos3& at) {
        Thing& soldier = thing(vosk::qv::ai::ITSoldier, team, at);
        player.setTeam(team);
        player.setIsAlive(true);
        player.setDefaultVehicle(&soldier);
        player.control(&soldier);
    }

    vosk::qv::ai::InformationManager table;
    std::list<Thing> things;
    std::list<vosk::qv::ai::IAIObject*> objects;
    std::list<std::shared_ptr<vosk::qv::ai::AITemplate>> templates;

private:
    vosk::qv::ai::InformationManager* mBefore;
};

}  // namespace korrin_test
