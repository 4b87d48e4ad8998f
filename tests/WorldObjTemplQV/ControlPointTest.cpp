// Control points in a world of their own: the template's commands and script form (read back to
// the same text), the kinds the template answers, what a point does at construction and init on a
// server and on a client, the team geometry of its first child, the spawn group and spawners it
// switches, and its debug line. The capture step on a served world is in the game server's tests.
#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/ConsoleLine.h"
#include "Engine/Io/MemStream.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/WorldModule.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "Engine/WorldObjTemplBase/IObjectSpawner.h"
#include "TemplateScriptText.h"
#include "engine/console/ConsoleObjects.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using korrin_test::runLine;

namespace {

// An object spawner that notes what the point sets.
class SpawnerProbe final : public IObjectSpawner {
public:
    uint32_t getHoldObjectId() const override { return 0; }
    uint32_t getWorldObjectId() const override { return 0; }
    uint32_t getOSId() const override { return 4; }
    void setTeam(int t) override { team = t; }
    void setActive(bool on) override { active = on; }
    int team = -5;
    bool active = false;
};

// The game as a point sees it: server or client, and the spawn group team and spawners of the ids
// it knows (group 3, spawners 4).
class PointHost final : public GameObjectHost {
public:
    bool isServer() override { return server; }
    void giveDamage(IObject*, float, const Pos3&) override {}
    void destroyObject(IObject*) override {}
    void setCamera(IPlayer*, ICameraObject*) override {}
    int getTeam(IPlayer*) override { return 0; }
    bool getIsAlive(IPlayer*) override { return false; }
    bool getActiveCombatArea(float&, float&, float&, float&) override { return false; }
    int getMaterialToGiveDamage() override { return 0; }
    bool setPositionNetworkable(IObject*) override { return false; }
    void setSpawnGroupTeam(int id, int team) override { groupTeams.push_back({id, team}); }
    std::list<IObjectSpawner*>* getObjectSpawners(int id) override { return id == 4 ? &spawners : nullptr; }

    bool server = true;
    std::vector<std::pair<int, int>> groupTeams;
    SpawnerProbe first, second;
    std::list<IObjectSpawner*> spawners{&first, &second};
};

struct ControlPoints : ::testing::Test {
    ControlPoints() {
        static const bool registered = mainConsoleObjects.registerConsoleObjects(worldModuleCommandList());
        (void)registered;
        module = new ObjTemplQVModule();
        classManager->registerServer(module);
        EXPECT_TRUE(module->init());
        GameObjectHost::install(&host);
        world.takeChannel();
    }
    ~ControlPoints() override {
        objectTemplateManager->setActiveObjectTemplate(nullptr);
        world.manager->deleteAllRegisteredObjects();
        GameObjectHost::install(nullptr);
        module->release();
    }
    std::string channel() { return korrin_test::takeChannelText(world.channel); }
    static std::string scriptOf(const std::string& name) { return korrin_test::templateScriptOf(name); }
    static std::string run(const std::string& lines) {
        std::istringstream in(lines);
        std::string answers;
        for (std::string line; std::getline(in, line);) answers += runLine(line) + "|";
        return answers;
    }
    ControlPoint* point(ControlPointTemplate* t) { return world.createObject<ControlPoint>(t); }

    simple_world::SimpleWorld world;
    ObjTemplQVModule* module = nullptr;
    PointHost host;
};

const char* const kFreshLines =
    "ObjectTemplate.radius 10\nObjectTemplate.team 0\nObjectTemplate.spawnGroupId -1\n"
    "ObjectTemplate.objectSpawnerId -1\nObjectTemplate.areaValueTeam1 0\nObjectTemplate.areaValueTeam2 0\n"
    "ObjectTemplate.timeToGetControl 5\nObjectTemplate.timeToLoseControl 5\n"
    "ObjectTemplate.disableIfEnemyInsideRadius 0\nObjectTemplate.disableWhenLosingControl 0\n"
    "ObjectTemplate.loseControlWhenEnemyClose 1\nObjectTemplate.loseControlWhenNotClose 0\n"
    "ObjectTemplate.minNrToTakeControl 1\n";

TEST_F(ControlPoints, TheTemplateCommandsSetWhatTheScriptWritesBack) {
    EXPECT_EQ(runLine("ObjectTemplate.create ControlPoint hill"), "hill");
    const std::string fresh = scriptOf("hill");
    EXPECT_EQ(fresh, std::string("ObjectTemplate.create ControlPoint hill\n") + kFreshLines);
    struct Step {
        const char* line;
        const char* answer;
    };
    const Step steps[] = {
        {"ObjectTemplate.radius 12.5", ""},
        {"ObjectTemplate.radius", "12.5"},
        {"ObjectTemplate.team 2", ""},
        {"ObjectTemplate.team", "2"},
        {"ObjectTemplate.timeToGetControl 7", ""},
        {"ObjectTemplate.timeToLoseControl 0.25", ""},
        {"ObjectTemplate.disableIfEnemyInsideRadius 1", ""},
        {"ObjectTemplate.disableWhenLosingControl 1", ""},
        {"ObjectTemplate.loseControlWhenEnemyClose 0", ""},
        {"ObjectTemplate.loseControlWhenNotClose 1", ""},
        {"ObjectTemplate.spawnGroupId 3", ""},
        {"ObjectTemplate.objectSpawnerId 4", ""},
        {"ObjectTemplate.areaValue 40", ""},
        {"ObjectTemplate.areaValueTeam2", "40"},
        {"ObjectTemplate.setAreaValue 100", ""},
        {"ObjectTemplate.areaValueTeam1", "100"},
        {"ObjectTemplate.areaValueTeam2 60", ""},
        {"ObjectTemplate.areaValueTeam2", "60"},
        {"ObjectTemplate.areaValue", "Too few arguments, the min no of arguments is 1!"},
        {"ObjectTemplate.unableToChangeTeam 1", ""},
        {"ObjectTemplate.unableToChangeTeam", "1"},
        {"ObjectTemplate.onlyTakeableByTeam 2", ""},
        {"ObjectTemplate.onlyTakeableByTeam", "2"},
        {"ObjectTemplate.minNrToTakeControl 3", ""},
        {"ObjectTemplate.minNrToTakeControl", "3"},
        {"ObjectTemplate.controlPointName Hilltop", ""},
        {"ObjectTemplate.controlPointName", "Hilltop"},
        // The first geometry of a team stays.
        {"ObjectTemplate.setTeamGeometry 2 southFlag", ""},
        {"ObjectTemplate.setTeamGeometry 1 northFlag", ""},
        {"ObjectTemplate.setTeamGeometry 1 otherFlag", ""},
        // The animated bundle's commands reach the point's template.
        {"ObjectTemplate.setCheckBoneDistance 0.75", ""},
        {"ObjectTemplate.setAnimationState wave", ""},
    };
    for (const Step& s : steps) EXPECT_EQ(runLine(s.line), s.answer) << s.line;
    auto* t = static_cast<ControlPointTemplate*>(getActiveTemplate(CID_ControlPointTemplate));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getTeamGeometry(1), "northFlag");
    EXPECT_EQ(t->getTeamGeometry(3), "");
    EXPECT_EQ(t->getCheckBoneDistance(), 0.75f);
    EXPECT_EQ(t->getAnimationState(), "wave");
    EXPECT_EQ(t->getControlPointName(), "Hilltop");

    const std::string saved = scriptOf("hill");
    const std::string written =
        "ObjectTemplate.radius 12.5\nObjectTemplate.team 2\nObjectTemplate.spawnGroupId 3\n"
        "ObjectTemplate.objectSpawnerId 4\nObjectTemplate.areaValueTeam1 100\nObjectTemplate.areaValueTeam2 60\n"
        "ObjectTemplate.timeToGetControl 7\nObjectTemplate.timeToLoseControl 0.25\n"
        "ObjectTemplate.disableIfEnemyInsideRadius 1\nObjectTemplate.disableWhenLosingControl 1\n"
        "ObjectTemplate.loseControlWhenEnemyClose 0\nObjectTemplate.loseControlWhenNotClose 1\n"
        "ObjectTemplate.minNrToTakeControl 3\nObjectTemplate.setTeamGeometry 1 northFlag\n"
        "ObjectTemplate.setTeamGeometry 2 southFlag\n";
    ASSERT_GE(saved.size(), written.size());
    EXPECT_EQ(saved.substr(saved.size() - written.size()), written) << saved;
    // Neither the name nor the two switches the script form leaves out, and no line of a command
    // that does not exist.
    for (const char* absent : {"setName", "controlPointName", "unableToChangeTeam", "onlyTakeableByTeam"})
        EXPECT_EQ(saved.find(absent), std::string::npos) << absent << saved;
    objectTemplateManager->deleteAll();
    channel();
    const std::string answers = run(saved);
    EXPECT_EQ(answers.find("Unknown"), std::string::npos) << answers;
    EXPECT_EQ(scriptOf("hill"), saved);
    EXPECT_EQ(channel(), "");

    // A geometry name that could not read back from the script is refused.
    t = static_cast<ControlPointTemplate*>(getActiveTemplate(CID_ControlPointTemplate));
    ASSERT_NE(t, nullptr);
    const std::string answer = runLine("ObjectTemplate.setTeamGeometry 3 a\"b");
    EXPECT_NE(channel().find("refused"), std::string::npos) << answer;
    EXPECT_EQ(t->getTeamGeometry(3), "");
    // The settings answer a control point template only.
    EXPECT_EQ(runLine("ObjectTemplate.create AnimatedBundle flag"), "flag");
    EXPECT_EQ(runLine("ObjectTemplate.minNrToTakeControl"), "Unknown object or method!");
    EXPECT_EQ(runLine("ObjectTemplate.setCheckBoneDistance 2"), "");
}

TEST_F(ControlPoints, TheTemplateAnswersItsKindTheAnimatedBundlesAndTheBundles) {
    auto* t = world.createTemplate<ControlPointTemplate>("ControlPoint", "cp");
    EXPECT_EQ(t->getClassID(), CID_ControlPointTemplate);
    for (uint32_t id :
         {CID_ControlPointTemplate, CID_AnimatedBundleTemplate, CID_BundleTemplate, CID_SimpleObjectTemplate})
        EXPECT_NE(t->queryImplementation(id), nullptr) << id;
    EXPECT_EQ(t->queryImplementation(38036u), nullptr);  // no firearm
}

TEST_F(ControlPoints, InitRegistersAppliesTheTeamGeometryAndTakesControlForAnOwnedPoint) {
    auto* flag = world.createTemplate<AnimatedBundleTemplate>("AnimatedBundle", "cpFlag");
    (void)flag;
    auto* t = world.createTemplate<ControlPointTemplate>("ControlPoint", "cp");
    t->addTemplate("cpFlag");
    t->setTeamGeometry(1, "northFlag");
    t->setTeam(1);
    t->setSpawnGroupId(3);
    t->setObjectSpawnerId(4);
    t->setAreaValue(100);
    auto* neutralTemplate = world.createTemplate<ControlPointTemplate>("ControlPoint", "neutral");
    neutralTemplate->setSpawnGroupId(3);
    neutralTemplate->setNetworkableInfo("NoSuchInfo");

    // On the server: in the update and frame-update lists, never drawn; on a client in neither.
    ControlPoint* owned = point(t);
    EXPECT_EQ(owned->getFlags() & (OFHasUpdate | OFHasFrameUpdate | OFIsVisible), OFHasUpdate | OFHasFrameUpdate);
    EXPECT_EQ(owned->getStatus(), ControlPoint::NoControl);
    EXPECT_FALSE(owned->getEnabled());
    EXPECT_NE(owned->queryInterface(IID_IAnimatedBundle), nullptr);
    host.server = false;
    ControlPoint* neutral = point(neutralTemplate);
    EXPECT_EQ(neutral->getFlags() & (OFHasUpdate | OFHasFrameUpdate | OFIsVisible), 0u);
    host.server = true;
    channel();

    owned->init();
    // The flag child was given the team's geometry (the test world makes none and says so).
    // The flag child shows the team's geometry: shown (the test world makes no geometry of the
    // name), and hidden for a team without one.
    IObject* child = static_cast<IObject*>(owned->getChild());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getFlags() & OFIsDisabled, 0u);
    EXPECT_EQ(owned->getCPId(), 0);
    EXPECT_EQ(owned->getStatus(), ControlPoint::InControl);
    EXPECT_TRUE(owned->getEnabled());
    EXPECT_EQ(owned->getAreaValueTeam1(), 100u);
    EXPECT_EQ(host.groupTeams, (std::vector<std::pair<int, int>>{{3, 1}}));
    EXPECT_EQ(host.first.team, 1);
    EXPECT_TRUE(host.first.active);
    EXPECT_TRUE(host.second.active);

    neutral->init();
    neutral->initNetworkableComp();
    EXPECT_NE(channel().find("\nFORMAT_ERROR: Failed to create ControlPointNetworkable"), std::string::npos);
    EXPECT_EQ(neutral->getCPId(), 1);
    EXPECT_EQ(world.manager->getControlPointVector(), (std::vector<IObject*>{owned, neutral}));
    EXPECT_EQ(neutral->getStatus(), ControlPoint::NoControl);
    EXPECT_FALSE(neutral->getEnabled());
    EXPECT_EQ(host.groupTeams.size(), 1u);

    // Disabled: the group gets team 0, the spawners keep the point's team and stop; a second
    // disable changes nothing; area values count 0.
    owned->CPDisable();
    owned->CPDisable();
    EXPECT_EQ(host.groupTeams, (std::vector<std::pair<int, int>>{{3, 1}, {3, 0}}));
    EXPECT_EQ(host.second.team, 1);
    EXPECT_FALSE(host.second.active);
    EXPECT_EQ(owned->getAreaValueTeam1(), 0u);
    EXPECT_EQ(owned->getAreaValueTeam2(), 0u);

    // A team without geometry hides the flag; team changes follow the template's lock.
    owned->setTeam(2);
    EXPECT_EQ(owned->getTeam(), 2);
    EXPECT_NE(child->getFlags() & OFIsDisabled, 0u);
    t->setUnableToChangeTeam(true);
    owned->setTeam(1);
    EXPECT_EQ(owned->getTeam(), 2);
    // The reset returns the template's team despite the lock.
    owned->reset();
    EXPECT_EQ(owned->getTeam(), 1);
    EXPECT_TRUE(owned->getEnabled());

    // One last printed pair for all points: (0, 1) at first.
    channel();
    neutral->debug();
    EXPECT_EQ(channel(), "");
    owned->debug();
    owned->debug();
    neutral->debug();
    EXPECT_EQ(channel(),
              "\nSTREAM_WARNING: ControlPoint team 1 status 4\nSTREAM_WARNING: ControlPoint team 0 status 1");

    // A point that goes leaves an empty entry: the other keeps its id.
    owned->destroy();
    world.manager->destroyObjects();
    EXPECT_EQ(world.manager->getControlPointVector(), (std::vector<IObject*>{nullptr, neutral}));
}

}  // namespace
