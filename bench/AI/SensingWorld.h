#pragma once
// A small world for the bots' eyes: flat ground, the real object grid with objects that block
// lines by their collision spheres, the game's environment service, and soldier bots, each with a
// game player whose camera is its eyes.
#include <cmath>
#include <memory>
#include <vector>

#include "../BaselineRatioReporter.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/QVEnvironment.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "AIBot/SensingStandIns.h"
#include "support/TestPlayerRecord.h"

namespace sensing_world {

namespace ai = vosk::qv::ai;
namespace world = vosk::zarn::world;
using vosk::zarn::Mat4;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

inline constexpr float kGround = vosk::zarn::geom::NullTerrain::groundHeight;

using sensing_standins::Eye;
using sensing_standins::kPlaced;
using sensing_standins::Soldier;

// A bot's game player: its camera, its view (100 units) and the soldier it controls.
struct Seat {
    struct Player : korrin_test::PlayerRecord {
        explicit Player(int id) : PlayerRecord(id) {}
        void control(world::IObject* object) { m_vehicle = object; }
    };
    explicit Seat(int id) : player(id) {}
    Player player;
    Eye eye;
    standin::RenderView view;
    ai::AIObject* soldier = nullptr;
};

// The world; the environment is the caller's (one of the game's, possibly keeping its lines).
struct SensingWorld {
    SensingWorld() {
        ai::informationManager = &table;
        soldierObjectTemplate.mImplementation = &soldierObjectTemplate;
        manager = new world::ObjectManager();
        manager->initGrid(vosk::zarn::Vec2(-512, -512), vosk::zarn::Vec2(512, 512), 7, Vec3(0, 200, 2000));
        world::objectManager = manager;
        terrain = static_cast<vosk::zarn::geom::ITerrain*>(
            vosk::zarn::geom::NullTerrain::create(vosk::zarn::geom::IID_ITerrain, nullptr));
        vosk::zarn::geom::terrainBase = terrain;
        soldierTemplate = std::make_shared<ai::AITemplate>("Soldier");
        soldierTemplate->types = 1 << ai::ITSoldier;
        soldierTemplate->addPlugIn(std::make_shared<ai::AITemplateUnit>());
        vehicleTemplate = std::make_shared<ai::AITemplate>("Vehicle");
        vehicleTemplate->types = 1 << ai::ITGround;
        vehicleTemplate->addPlugIn(std::make_shared<ai::AITemplateUnit>());
    }
    ~SensingWorld() {
        for (ai::AIObject* o : aiObjects) o->release();
        for (standin::Object* o : objects) o->release();
        manager->release();
        for (standin::Geometry* g : geometries) g->release();
        world::objectManager = nullptr;
        vosk::zarn::geom::terrainBase = nullptr;
        terrain->release();
        ai::informationManager = nullptr;
    }
    SensingWorld(const SensingWorld&) = delete;
    SensingWorld& operator=(const SensingWorld&) = delete;

    // An object in the grid with a collision sphere of the radius (a wall, without AI).
    standin::Object* place(const Pos3& at, float radius, standin::Object* o = nullptr) {
        if (o == nullptr) o = new standin::Object(manager, nullptr, kPlaced);
        geometries.push_back(sensing_standins::placeInGrid(*manager, *o, at, radius));
        objects.push_back(o);
        return o;
    }
    ai::AIObject* give(standin::Object* o, int side, const std::shared_ptr<ai::AITemplate>& t) {
        auto* a = static_cast<ai::AIObject*>(t->createObject(side, o));
        o->mAIObjectComp = a;
        aiObjects.push_back(a);
        return a;
    }
    // A soldier of the side standing on the ground at (x, z), for a bot looking along (dx, dz).
    Seat& seat(int side, float x, float z, float dx, float dz) {
        seats.push_back(std::make_unique<Seat>(int(seats.size())));
        Seat& s = *seats.back();
        standin::Object* body = place(Pos3(x, kGround + 1.0f, z), 0.5f, new Soldier(manager, &soldierObjectTemplate));
        s.soldier = give(body, side, soldierTemplate);
        s.player.setTeam(side);
        s.player.setIsAlive(true);
        s.player.setCamera(&s.eye);
        s.player.control(body);
        s.view.mViewDistance = 100.0f;
        s.player.setRenderView(&s.view);
        s.eye.look(Pos3(x, kGround + 1.7f, z), dx, dz);
        return s;
    }
    // The bot of a seat, its equipment the seat's soldier.
    template <class BotClass>
    std::unique_ptr<BotClass> bot(Seat& s, unsigned int id) {
        auto made =
            std::make_unique<BotClass>(new ai::AIPlayer(&s.player), id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr,
                                       new ai::BotMemory(), nullptr, s.player.getTeam(), nullptr, nullptr);
        made->setCurrentEquipment(s.soldier->getInformation(s.player.getTeam()));
        return made;
    }
    void settle() { manager->updateObjectsInGrid(); }

    QuietChannels quiet;
    standin::CullerClasses classes;
    standin::Template soldierObjectTemplate{"Soldier", world::CID_QVSoldierTemplate};
    ai::InformationManager table;
    world::ObjectManager* manager = nullptr;
    vosk::zarn::geom::ITerrain* terrain = nullptr;
    std::shared_ptr<ai::AITemplate> soldierTemplate, vehicleTemplate;
    std::vector<std::unique_ptr<Seat>> seats;
    std::vector<ai::AIObject*> aiObjects;
    std::vector<standin::Object*> objects;
    std::vector<standin::Geometry*> geometries;
};

}  // namespace sensing_world
