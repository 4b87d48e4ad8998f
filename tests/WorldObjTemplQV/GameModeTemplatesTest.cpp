// The flag, flag base and area object kinds: their commands and start values, which binding of the
// shared names "radius" and "team" answers for each kind, the area outline's box, its script form
// read back, and the area object's corner added at the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "WorldObjTemplQV/AreaObject.h"
#include "WorldObjTemplQV/ControlPointTemplate.h"
#include "WorldObjTemplQV/GameObjectCommands.h"
#include "WorldObjTemplQV/GameTemplates.h"
#include "GameModuleSetUp.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using korrin_test::runLine;

namespace {

struct GameModeTemplates : ::testing::Test {
    GameModeTemplates() {
        EXPECT_TRUE(game.ok);
        world.takeChannel();
    }
    ~GameModeTemplates() override {
        objectTemplateManager->setActiveObjectTemplate(nullptr);
        world.manager->setActiveObject(nullptr);
        world.manager->setCamera(nullptr);
        world.manager->deleteAllRegisteredObjects();
    }
    template <class T>
    static T* active(uint32_t classId) {
        return static_cast<T*>(getActiveTemplate(classId));
    }
    static std::string run(const std::string& lines) {
        std::istringstream in(lines);
        std::string answers;
        for (std::string line; std::getline(in, line);) answers += runLine(line) + "|";
        return answers;
    }

    simple_world::SimpleWorld world;
    korrin_test::GameModuleSetUp game;
};

const char* const kUnknown = "Unknown object or method!";

TEST_F(GameModeTemplates, FlagAndFlagBaseCommandsStartDefinedAndStoreUnchanged) {
    struct Step {
        const char* line;
        const char* answer;
    };
    const Step steps[] = {
        {"ObjectTemplate.create Flag redFlag", "redFlag"},
        {"ObjectTemplate.timeToReSpawn", "-1"},
        {"ObjectTemplate.radius", "0"},
        {"ObjectTemplate.radius -3.5", ""},
        {"ObjectTemplate.timeToReSpawn 20", ""},
        {"ObjectTemplate.radius", "-3.5"},
        {"ObjectTemplate.timeToReSpawn", "20"},
        {"ObjectTemplate.flagTemplate", kUnknown},
        {"ObjectTemplate.create FlagBase redBase", "redBase"},
        {"ObjectTemplate.flagTemplate", ""},
        {"ObjectTemplate.team", "0"},
        {"ObjectTemplate.radius", "0"},
        {"ObjectTemplate.timeToReSpawn", kUnknown},
        {"ObjectTemplate.flagTemplate noSuchFlag", ""},
        {"ObjectTemplate.flagTemplate", "noSuchFlag"},
        {"ObjectTemplate.team 2", ""},
        {"ObjectTemplate.radius 4", ""},
        {"ObjectTemplate.setFlagLocation 1/2/3 0/90/0", ""},
        {"ObjectTemplate.setFlagLocation 7/7/7", "Too few arguments, the min no of arguments is 2!"},
    };
    for (const Step& s : steps) EXPECT_EQ(runLine(s.line), s.answer) << s.line;
    const auto* flag = static_cast<const FlagTemplate*>(objectTemplateManager->getTemplate("redFlag"));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->getItemIndex(), 7);
    auto* base = active<FlagBaseTemplate>(CID_FlagBaseTemplate);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->getTeam(), 2);
    EXPECT_EQ(base->getRadius(), 4.0f);
    EXPECT_EQ(base->getFlagOffset(), Vec3(1, 2, 3));
    EXPECT_EQ(base->getFlagRotation(), Vec3(0, 90, 0));
    EXPECT_EQ(runLine("ObjectTemplate.setFlagLocation -1/0/0.5 10/20/30"), "");
    EXPECT_EQ(base->getFlagOffset(), Vec3(-1, 0, 0.5f));
    EXPECT_EQ(base->getFlagRotation(), Vec3(10, 20, 30));
}

// Which binding answers "radius 2.5" and "team 2" while a template of each kind is active: the
// value each kind's own store then holds, and the query's text.
TEST_F(GameModeTemplates, SharedNamesResolveByTheActiveKind) {
    struct Case {
        const char* kind;
        const char* radiusAnswer;  // the query after "radius 2.5"; kUnknown when no binding answers
        const char* teamAnswer;    // the query after "team 2"
    };
    const Case cases[] = {
        {"Projectile", "2", kUnknown},  // the projectile's radius is whole; it has no team
        {"Flag", "2.5", "2"},           // its own radius; the item's team
        {"Kit", kUnknown, "2"},         // the item's team
        {"FlagBase", "2.5", "2"},      {"ControlPoint", "2.5", "2"}, {"AnimatedBundle", kUnknown, kUnknown},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.kind) + "Probe";
        ASSERT_EQ(runLine(std::string("ObjectTemplate.create ") + c.kind + " " + name), name);
        const std::string answers =
            run("ObjectTemplate.radius 2.5\nObjectTemplate.radius\n"
                "ObjectTemplate.team 2\nObjectTemplate.team\n");
        const bool radiusKnown = std::string(c.radiusAnswer) != kUnknown;
        const bool teamKnown = std::string(c.teamAnswer) != kUnknown;
        EXPECT_EQ(answers, std::string(radiusKnown ? "" : kUnknown) + "|" + c.radiusAnswer + "|" +
                               (teamKnown ? "" : kUnknown) + "|" + c.teamAnswer + "|")
            << c.kind;
    }
    // Each store was reached through its own kind's binding only.
    const auto* flag = static_cast<const FlagTemplate*>(objectTemplateManager->getTemplate("FlagProbe"));
    const auto* base = static_cast<const FlagBaseTemplate*>(objectTemplateManager->getTemplate("FlagBaseProbe"));
    const auto* point =
        static_cast<const ControlPointTemplate*>(objectTemplateManager->getTemplate("ControlPointProbe"));
    const auto* kit = static_cast<const KitTemplate*>(objectTemplateManager->getTemplate("KitProbe"));
    ASSERT_TRUE(flag && base && point && kit);
    EXPECT_EQ(flag->getRadius(), 2.5f);
    EXPECT_EQ(flag->getTeam(), 2);
    EXPECT_EQ(kit->getTeam(), 2);
    EXPECT_EQ(base->getTeam(), 2);
    EXPECT_EQ(point->getRadius(), 2.5f);
    EXPECT_EQ(point->getTeam(), 2);
    // A control point active: radius and team leave the flag kinds as they were.
    objectTemplateManager->setActiveObjectTemplate(const_cast<ControlPointTemplate*>(point));
    EXPECT_EQ(run("ObjectTemplate.radius 9\nObjectTemplate.team 1\n"), "||");
    EXPECT_EQ(point->getRadius(), 9.0f);
    EXPECT_EQ(point->getTeam(), 1);
    EXPECT_EQ(flag->getRadius(), 2.5f);
    EXPECT_EQ(base->getRadius(), 2.5f);
    EXPECT_EQ(base->getTeam(), 2);
}

TEST_F(GameModeTemplates, TheOutlineBoxGrowsAndNeverShrinks) {
    ASSERT_EQ(runLine("ObjectTemplate.create AreaObject zone"), "zone");
    auto* area = active<AreaObjectTemplate>(CID_AreaObjectTemplate);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(runLine("ObjectTemplate.triggerRadius"), "0");
    EXPECT_EQ(runLine("ObjectTemplate.triggerRadius -5"), "");
    EXPECT_EQ(runLine("ObjectTemplate.triggerRadius"), "5");
    EXPECT_EQ(area->getBoundingBox().min, Vec3(-10, -10, -10));
    EXPECT_EQ(area->getBoundingBox().max, Vec3(10, 10, 10));
    // A smaller radius keeps the box.
    EXPECT_EQ(runLine("ObjectTemplate.triggerRadius 1"), "");
    EXPECT_EQ(area->getBoundingBox().min, Vec3(-10, -10, -10));

    ASSERT_EQ(runLine("ObjectTemplate.create AreaObject small"), "small");
    area = active<AreaObjectTemplate>(CID_AreaObjectTemplate);
    ASSERT_EQ(runLine("ObjectTemplate.triggerRadius 1"), "");
    EXPECT_EQ(runLine("ObjectTemplate.addLinePoint 3/-4"), "");
    EXPECT_EQ(area->getBoundingBox().min, Vec3(-2, -2, -6));
    EXPECT_EQ(area->getBoundingBox().max, Vec3(5, 2, 2));
    // A component of 0 counts as positive: (0, 0) reaches (2, 0, 2), already inside.
    EXPECT_EQ(runLine("ObjectTemplate.addLinePoint 0/0"), "");
    EXPECT_EQ(area->getBoundingBox().max, Vec3(5, 2, 2));
    EXPECT_EQ(runLine("ObjectTemplate.addLinePoint 0/7"), "");
    EXPECT_EQ(area->getBoundingBox().max, Vec3(5, 2, 9));
    EXPECT_TRUE(area->getBoundingBox().radiusOutOfDate);
    EXPECT_EQ(runLine("ObjectTemplate.addLinePoint 1/1 2/2"), "Too many arguments, the max no of arguments is 1!");
    const std::vector<Vec2> expected{Vec2(3, -4), Vec2(0, 0), Vec2(0, 7)};
    EXPECT_EQ(area->getPoints(), expected);
}

TEST_F(GameModeTemplates, SavedTemplatesReadBackToTheSameText) {
    const std::string lines =
        "ObjectTemplate.create Flag blueFlag\nObjectTemplate.radius 3\nObjectTemplate.timeToReSpawn 15\n"
        "ObjectTemplate.create FlagBase blueBase\nObjectTemplate.flagTemplate blueFlag\nObjectTemplate.team 1\n"
        "ObjectTemplate.radius 5\nObjectTemplate.setFlagLocation 0/1/0 0/45/0\n"
        "ObjectTemplate.create AreaObject shore\nObjectTemplate.addLinePoint 1/2\n"
        "ObjectTemplate.triggerRadius 2\nObjectTemplate.addLinePoint -3.5/4\nObjectTemplate.addLinePoint 0/-6.25\n";
    EXPECT_EQ(run(lines), "blueFlag|||blueBase|||||shore|||||");
    const auto* shore = static_cast<const AreaObjectTemplate*>(objectTemplateManager->getTemplate("shore"));
    ASSERT_NE(shore, nullptr);
    const LocalBoundingBox before = shore->getBoundingBox();
    const char* const names[] = {"blueFlag", "blueBase", "shore"};
    std::string saved;
    for (const char* name : names) saved += korrin_test::templateScriptOf(name);
    EXPECT_NE(saved.find("ObjectTemplate.triggerRadius 2\nObjectTemplate.addLinePoint 1/2\n"
                         "ObjectTemplate.addLinePoint -3.5/4\nObjectTemplate.addLinePoint 0/-6.25\n"),
              std::string::npos)
        << saved;
    // The flag kinds write only their bases' lines.
    for (const char* absent : {"timeToReSpawn", "flagTemplate", "setFlagLocation", "radius", "team", "(false)"})
        EXPECT_EQ(saved.find(absent), std::string::npos) << absent << "\n" << saved;

    objectTemplateManager->deleteAll();
    const std::string answers = run(saved);
    EXPECT_EQ(answers.find("Unknown"), std::string::npos) << answers;
    EXPECT_EQ(answers.find("arguments"), std::string::npos) << answers;
    std::string again;
    for (const char* name : names) again += korrin_test::templateScriptOf(name);
    EXPECT_EQ(again, saved);
    // Read back with the final radius first, the box is at least as wide as the one it was saved from.
    shore = static_cast<const AreaObjectTemplate*>(objectTemplateManager->getTemplate("shore"));
    ASSERT_NE(shore, nullptr);
    EXPECT_LE(shore->getBoundingBox().min.x, before.min.x);
    EXPECT_GE(shore->getBoundingBox().max.z, before.max.z);
    EXPECT_EQ(world.takeChannel(), "");
}

TEST_F(GameModeTemplates, AddAbsolutePointAddsTheCameraCornerAndItsMarker) {
    ASSERT_EQ(runLine("ObjectTemplate.create AreaObject zone"), "zone");
    const auto* zoneTemplate = static_cast<const AreaObjectTemplate*>(objectTemplateManager->getTemplate("zone"));
    auto* camera = world.createObject<SimpleObject>(world.createTemplate("SimpleObject", "eye"));
    auto* zone = world.createObject<AreaObject>(zoneTemplate);
    ASSERT_TRUE(camera && zone);
    camera->init();
    zone->init();
    camera->setAbsolutePosition(Pos3(110, 5, 220));
    zone->setAbsolutePosition(Pos3(100, 0, 200));
    world.manager->setCamera(camera);
    auto markers = [this] {
        std::vector<Pos3> at;
        for (const auto& [id, object] : world.manager->getAllRegisteredObjects())
            if (object->getTemplate() != nullptr && object->getTemplate()->getName() == "DirectionArrow")
                at.push_back(object->getAbsolutePosition());
        return at;
    };

    // Not an area object active, or none: nothing happens.
    world.manager->setActiveObject(camera);
    EXPECT_EQ(runLine("Object.addAbsolutePoint"), kUnknown);
    world.manager->setActiveObject(zone);
    // Without a "DirectionArrow" template only the corner is added, silently.
    EXPECT_EQ(runLine("Object.addAbsolutePoint"), "");
    EXPECT_EQ(zoneTemplate->getPoints(), std::vector<Vec2>{Vec2(10, 20)});
    EXPECT_TRUE(markers().empty());
    EXPECT_EQ(world.takeChannel(), "");
    EXPECT_EQ(zoneTemplate->getBoundingBox().max, Vec3(10, 0, 20));

    world.createTemplate("SimpleObject", "DirectionArrow");
    EXPECT_EQ(runLine("Object.addAbsolutePoint"), "");
    EXPECT_EQ(zoneTemplate->getPoints(), (std::vector<Vec2>{Vec2(10, 20), Vec2(10, 20)}));
    const std::vector<Pos3> placed = markers();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(Vec3(placed[0]), Vec3(110, 0, 220));
    EXPECT_EQ(runLine("Object.addAbsolutePoint 1"), "Too many arguments, the max no of arguments is 0!");
    EXPECT_EQ(zoneTemplate->getPoints().size(), 2u);
}

// A sound that notes what the area object asks of it.
struct SoundProbe final : SoundObject {
    void reload() override {}
    void start() override { calls += "start "; }
    void stop() override { calls += "stop "; }
    void setTransformation(const Mat4& m) override { at = Vec3(m(3, 0), m(3, 1), m(3, 2)); }
    std::string calls;
    Vec3 at{-1, -1, -1};
};

// The frame step along the triangle (0, 0), (10, 0), (0, 10) with trigger radius 2 around an
// object at (100, 7, 200): strictly inside the radius of the outline the sound plays from the
// nearest outline point at the object's height, otherwise it stops; far outside the box no edge is
// searched. An outline of two corners leaves the sound alone.
TEST_F(GameModeTemplates, TheAreaSoundFollowsTheCameraAlongTheOutline) {
    ASSERT_EQ(
        run("ObjectTemplate.create AreaObject triangle\nObjectTemplate.triggerRadius 2\n"
            "ObjectTemplate.addLinePoint 0/0\nObjectTemplate.addLinePoint 10/0\nObjectTemplate.addLinePoint 0/10\n"
            "ObjectTemplate.create AreaObject line\nObjectTemplate.triggerRadius 2\n"
            "ObjectTemplate.addLinePoint 0/0\nObjectTemplate.addLinePoint 10/0\n"),
        "triangle|||||line||||");
    auto* camera = world.createObject<SimpleObject>(world.createTemplate("SimpleObject", "eye"));
    auto* zone = world.createObject<AreaObject>(
        static_cast<const AreaObjectTemplate*>(objectTemplateManager->getTemplate("triangle")));
    auto* line = world.createObject<AreaObject>(
        static_cast<const AreaObjectTemplate*>(objectTemplateManager->getTemplate("line")));
    ASSERT_TRUE(camera && zone && line);
    const uint32_t lists = OFHasFrameUpdate | OFHasUpdate | OFIsSaveable | OFIsInGrid | OFIsVisible;
    EXPECT_EQ(zone->getFlags() & lists, lists);
    auto* sound = new SoundProbe();
    zone->setSound(std::unique_ptr<SoundObject>(sound));
    zone->init();
    EXPECT_EQ(sound->calls, "stop ");
    zone->setAbsolutePosition(Pos3(100, 7, 200));
    world.manager->setCamera(camera);

    struct Case {
        Pos3 camera;
        const char* calls;
        Vec3 nearest;  // the outline point the step found last
    };
    const Case cases[] = {
        {Pos3(105, 50, 201), "start ", Vec3(105, 7, 200)},   // distance 1 from the first edge
        {Pos3(104, 0, 204), "start ", Vec3(105, 7, 205)},    // inside: 1.41 from the slanted edge
        {Pos3(105, 0, 202), "stop ", Vec3(105, 7, 200)},     // exactly the radius
        {Pos3(98.5f, 0, 203), "start ", Vec3(100, 7, 203)},  // 1.5 from the edge along z
        {Pos3(130, 0, 230), "stop ", Vec3(100, 7, 203)},     // beyond the box: no search
    };
    for (const Case& c : cases) {
        sound->calls.clear();
        camera->setAbsolutePosition(c.camera);
        zone->handleFrameUpdate(0.0f);
        EXPECT_EQ(sound->calls, c.calls) << c.camera.x << "/" << c.camera.z;
        EXPECT_LT((zone->getNearestPoint() - c.nearest).getMagnitude(), 1e-4f) << c.camera.x << "/" << c.camera.z;
    }
    EXPECT_EQ(sound->at, Vec3(100, 7, 203));
    EXPECT_EQ(Vec3(zone->getSoundPlacement()(3, 0), zone->getSoundPlacement()(3, 1), zone->getSoundPlacement()(3, 2)),
              Vec3(100, 7, 203));

    auto* quiet = new SoundProbe();
    line->setSound(std::unique_ptr<SoundObject>(quiet));
    camera->setAbsolutePosition(Pos3(5, 0, 0));
    quiet->calls.clear();
    line->handleFrameUpdate(0.0f);
    EXPECT_EQ(quiet->calls, "");
}

// The control point's thirty bindings answer a control point template only; of the two bindings of
// an animated bundle name the animated bundle's answers first on every animated bundle kind, and the
// control point's own one is active beside it only on a control point.
TEST_F(GameModeTemplates, ControlPointBindingsAnswerOnlyAControlPoint) {
    auto activeCount = [] {
        int active = 0;
        for (const ConsoleObject* c : controlPointTemplateCommands) active += c->isActive() ? 1 : 0;
        return active;
    };
    auto skeletonBindings = [] {
        std::string which;
        for (const ConsoleObject* c : gameObjectCommands())
            if (std::string(c->getFunctionName()) == "createSkeleton" && c->isActive())
                which += (std::find(controlPointTemplateCommands.begin(), controlPointTemplateCommands.end(), c) !=
                          controlPointTemplateCommands.end())
                             ? "point "
                         : std::find(animatedBundleTemplateCommands.begin(), animatedBundleTemplateCommands.end(), c) !=
                                 animatedBundleTemplateCommands.end()
                             ? "bundle "
                             : "other ";
        return which;
    };
    ASSERT_EQ(controlPointTemplateCommands.size(), 30u);
    struct Case {
        const char* kind;
        int active;
        const char* skeleton;
    };
    const Case cases[] = {
        {"ControlPoint", 30, "bundle point "},
        {"AnimatedBundle", 0, "bundle "},
        {"FireArms", 0, "bundle "},
        {"Flag", 0, ""},
        {"FlagBase", 0, ""},
        {"AreaObject", 0, ""},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(runLine(std::string("ObjectTemplate.create ") + c.kind + " " + c.kind + "Kind"),
                  std::string(c.kind) + "Kind");
        EXPECT_EQ(activeCount(), c.active) << c.kind;
        EXPECT_EQ(skeletonBindings(), c.skeleton) << c.kind;
    }
    objectTemplateManager->setActiveObjectTemplate(nullptr);
    EXPECT_EQ(activeCount(), 0);
    // On a flag the name is unknown altogether.
    ASSERT_EQ(runLine("ObjectTemplate.create Flag another"), "another");
    EXPECT_EQ(runLine("ObjectTemplate.createSkeleton rig"), kUnknown);
}

}  // namespace
