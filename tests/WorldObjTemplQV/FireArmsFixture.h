/*
 * Builds firearm and projectile templates by running console script lines, then creates objects
 * from them in a world that lasts for one test. A case usually calls `bullet` and `gun` to define
 * templates, then `make` to get an initialised firearm, and reads the logged text through
 * `channel`. The script lines act on the template created last, so the order of the calls matters.
 */
#pragma once
// The fixture of the firearm cases (FireArms*Test.cpp): a small world with replication and a game
// server that makes projectiles the way the server does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/CommandOutput.h"
#include "support/ConsoleLine.h"
#include "support/TestPaths.h"
#include "GameModuleSetUp.h"
#include "Engine/WorldObject/WorldPref.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/GeomBase/GeometryTemplateManager.h"
#include "Engine/GeomBase/SimpleGeom.h"
#include "Engine/Io/MemStream.h"
#include "Engine/RendMisc/RenderView.h"
#include "Engine/WorldObject/Rotation.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/Player.h"
#include "WorldObjTemplQV/Projectile.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "Engine/WorldObject/WorldModule.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponHeat.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponMagAmmo.h"
#include "AIBotActionPlan/Wrappers/BAPWrapperWeapon.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "Engine/Io/AssertCapture.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "PoolServer.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/world-networkable/ObjectWorld.h"

using namespace object_world;
using korrin_test::runLine;

namespace firearms_test {

struct FireArmsWorld : ::testing::Test {
    // Set-up output is dropped here, so the first `channel` call returns only what the test itself
    // caused.
    FireArmsWorld() {
        EXPECT_TRUE(game.ok);
        w.world.channel.str("");
    }
    // Objects go before the templates they were made from. The body runs while all members are
    // still alive, so firearms released here can still reach the game server.
    ~FireArmsWorld() override {
        w.world.manager->deleteAllRegisteredObjects();
        objectTemplateManager->deleteAll();
    }
    // With false the firearm code behaves as on a client, where no replicated projectiles are
    // made.
    void serve(bool on) { server.serve(on); }
    // Reading empties the channel, so each call returns just the text logged since the last one.
    std::string channel() {
        std::string text = w.world.channel.str();
        w.world.channel.str("");
        return text;
    }

    // A firearm template made by its script lines (each without "ObjectTemplate.").
    FireArmsTemplate* gun(const std::string& name, const std::vector<std::string>& settings = {},
                          const char* kind = "FireArms") {
        EXPECT_EQ(runLine(std::string("ObjectTemplate.create ") + kind + " " + name), name);
        // The answers are not checked: a misspelt setting passes silently here.
        for (const std::string& line : settings) runLine("ObjectTemplate." + line);
        // Null when `kind` does not make a firearm template.
        return const_cast<FireArmsTemplate*>(
            dynamic_cast<const FireArmsTemplate*>(objectTemplateManager->getTemplate(name)));
    }
    // A replicated projectile template living `life`.
    void bullet(const std::string& name, const char* life = "CRD_NONE/2/0/0", bool replicated = true) {
        runLine("ObjectTemplate.create Projectile " + name);
        runLine(std::string("ObjectTemplate.timeToLive ") + life);
        if (replicated) runLine(std::string("ObjectTemplate.setNetworkableInfo ") + kInfoNames[1]);
    }
    // `t` must not be null. Pool, barrels and magazines depend on `init`, so set the template up
    // first.
    FireArms* make(const FireArmsTemplate* t) {
        auto* f = dynamic_cast<FireArms*>(t->createObject());
        if (f != nullptr) f->init();
        return f;
    }
    static std::string scriptOf(const std::string& name) { return korrin_test::templateScriptOf(name); }
    // The text after the animated bundle template's lines.
    static std::string ownLines(const std::string& name) {
        // The first marker found wins: a gun without projectile or barrel positions starts at its
        // "magSize 30" line.
        const std::string all = scriptOf(name);
        const size_t at = all.find("ObjectTemplate.projectileTemplate ");
        const size_t from = at != std::string::npos ? at : all.find("ObjectTemplate.addFireArmsPosition ");
        return all.substr(from != std::string::npos ? from : all.find("ObjectTemplate.magSize "));
    }

    // Members are built in this order and destroyed in reverse, so the world outlives the other
    // two.
    ObjectWorld w;
    korrin_test::GameModuleSetUp game;
    korrin_test::PoolServer server;
};

}  // namespace firearms_test

using firearms_test::FireArmsWorld;
