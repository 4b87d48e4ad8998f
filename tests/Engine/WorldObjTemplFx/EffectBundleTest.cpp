// Effect bundle templates: member masks through their commands, script form (read back to the same
// bytes); effect bundles: their life, the members started and stopped by messages, input and the
// band under the water surface, the count of playing emitters, and the particle switch.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "EffectModuleFixture.h"
#include "support/TestPaths.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObjTemplFx/EffectBundleTemplate.h"
#include "Engine/WorldObjTemplFx/Emitter.h"

using effect_test::EffectModule;
using korrin_test::runLine;
using namespace simple_world;

namespace {

class EffectBundles : public EffectModule {
protected:
    EffectBundles() {
        mSavedTerrain = geom::terrainBase;
        terrain = static_cast<geom::ITerrain*>(geom::NullTerrain::create(geom::IID_ITerrain, nullptr));
        geom::terrainBase = terrain;
        // Members give off a simple object; "a" and "b" are emitters, "loop" a looping one.
        run("ObjectTemplate.create SimpleObject Puff\n"
            "ObjectTemplate.create Emitter a\nObjectTemplate.template Puff\n"
            "ObjectTemplate.create Emitter b\nObjectTemplate.template Puff\n"
            "ObjectTemplate.create Emitter loop\nObjectTemplate.template Puff\nObjectTemplate.looping 1");
    }
    ~EffectBundles() override {
        world.manager->deleteAllRegisteredObjects();
        geom::terrainBase = mSavedTerrain;
        terrain->release();
    }
    EffectBundleTemplate* bundleTemplate(const std::string& name) {
        auto* t = const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate(name));
        return t != nullptr ? static_cast<EffectBundleTemplate*>(t->queryImplementation(CID_EffectBundleTemplate))
                            : nullptr;
    }
    // A bundle of the template, initialised, and its member emitters in order.
    EffectBundle* make(const std::string& name, std::vector<Emitter*>* members = nullptr) {
        auto* bundle = world.createObject<EffectBundle>(objectTemplateManager->getTemplate(name));
        EXPECT_NE(bundle, nullptr);
        if (bundle == nullptr) return nullptr;
        bundle->init();
        if (members != nullptr)
            for (IObject* c = bundle->getChild(); c != nullptr; c = c->getNextSibling())
                members->push_back(dynamic_cast<Emitter*>(c));
        return bundle;
    }
    static bool playing(const IObject* o) { return (o->getFlags() & (OFHasUpdate | OFIsDisabled)) == OFHasUpdate; }
    // "+" for a playing member, "-" for a stopped one.
    static std::string states(const std::vector<Emitter*>& members) {
        std::string text;
        for (const Emitter* e : members) text += playing(e) ? '+' : '-';
        return text;
    }

    geom::ITerrain* terrain = nullptr;

private:
    geom::ITerrain* mSavedTerrain = nullptr;
};

TEST_F(EffectBundles, MaskCommandsAddressTheActiveMemberOrTheOneGiven) {
    EXPECT_EQ(runLine("ObjectTemplate.create EffectBundle fire"), "fire");
    EffectBundleTemplate* t = bundleTemplate("fire");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->getFlags() & OTFPreCacheObject, 0u);
    EXPECT_FLOAT_EQ(t->getLodDistance(), 501.0f);
    const struct {
        const char* line;
        const char* answer;
    } steps[] = {
        {"ObjectTemplate.getStartOnEffects", "0"},  // no member yet
        {"ObjectTemplate.addTemplate a", ""},
        {"ObjectTemplate.setStartOnEffects 8", ""},
        {"ObjectTemplate.addTemplate b", ""},
        {"ObjectTemplate.setStopOnEffects -1", ""},  // kept as its bit pattern
        {"ObjectTemplate.setStartOnEffects 4294967295 0", ""},
        {"ObjectTemplate.setStartOnEffects 5 2", ""},  // no member 2: ignored
        {"ObjectTemplate.setStopOnEffects 5 -1", ""},
        {"ObjectTemplate.getStartOnEffects 0", "-1"},
        {"ObjectTemplate.getStartOnEffects", "0"},  // the active member, b
        {"ObjectTemplate.getStopOnEffects", "-1"},
        {"ObjectTemplate.getStopOnEffects 0", "0"},
        {"ObjectTemplate.getStopOnEffects 2", "0"},
        {"ObjectTemplate.getStopOnEffects -1", "0"},
        {"ObjectTemplate.setStartOnEffects", "Too few arguments, the min no of arguments is 1!"},
        {"ObjectTemplate.getStartOnEffects 1 2", "Too many arguments, the max no of arguments is 1!"},
        {"ObjectTemplate.minDistanceUnderWaterSurface", "-1"},
        {"ObjectTemplate.maxDistanceUnderWaterSurface 5", ""},
        {"ObjectTemplate.maxDistanceUnderWaterSurface", "5"},
        {"ObjectTemplate.timeToLive CRD_UNIFORM/1/2/1", ""},
        {"ObjectTemplate.timeToLive", "CRD_UNIFORM/1/2/1"},
        {"ObjectTemplate.addWorkOnMaterial 12", ""},
        {"ObjectTemplate.addWorkOnMaterial -3", ""},
        // An emitter template takes none of them.
        {"ObjectTemplate.create Emitter c", "c"},
        {"ObjectTemplate.getStartOnEffects", "Unknown object or method!"},
    };
    for (const auto& step : steps) EXPECT_EQ(runLine(step.line), step.answer) << step.line;
    EXPECT_EQ(t->getStartOnEffects(0), -1);
    EXPECT_EQ(t->getEffectInfo(0)->mStopOnEffects, 0u);
    EXPECT_EQ(t->getEffectInfo(1)->mStopOnEffects, 0xFFFFFFFFu);
    EXPECT_EQ(t->getWorkOnMaterials(), (std::list<int>{12, -3}));
}

TEST_F(EffectBundles, ScriptsWriteEachMembersMasksAndTheLifeAndReadBack) {
    // No member: the life is written once, so that it reads back; the default life is not written.
    run("ObjectTemplate.create EffectBundle empty\nObjectTemplate.timeToLive CRD_NONE/3/0/0\n"
        "ObjectTemplate.create EffectBundle plain");
    const std::string empty = scriptOf(bundleTemplate("empty"));
    EXPECT_EQ(empty, "ObjectTemplate.create EffectBundle empty\nObjectTemplate.timeToLive CRD_NONE/3/0/0\n");
    EXPECT_EQ(scriptOf(bundleTemplate("plain")), "ObjectTemplate.create EffectBundle plain\n");
    objectTemplateManager->deleteAll();
    run(empty);
    ASSERT_NE(bundleTemplate("empty"), nullptr);
    EXPECT_EQ(scriptOf(bundleTemplate("empty")), empty);
    run("ObjectTemplate.create EffectBundle fire\n"
        "ObjectTemplate.addTemplate a\nObjectTemplate.setStartOnEffects 8\nObjectTemplate.setStopOnEffects 4294967295\n"
        "ObjectTemplate.setPosition 0/1/0\n"
        "ObjectTemplate.addTemplate b\n"
        "ObjectTemplate.timeToLive CRD_UNIFORM/1/2/1\n"
        "ObjectTemplate.minDistanceUnderWaterSurface 0\nObjectTemplate.maxDistanceUnderWaterSurface 5\n"
        "ObjectTemplate.addWorkOnMaterial 12\nObjectTemplate.addWorkOnMaterial -3");
    const std::string saved = scriptOf(bundleTemplate("fire"));
    EXPECT_EQ(saved,
              "ObjectTemplate.create EffectBundle fire\n"
              "rem -------------------------------------\n"
              "ObjectTemplate.addTemplate a\n"
              "ObjectTemplate.setPosition 0/1/0\n"
              "ObjectTemplate.setStartOnEffects 8\n"
              "ObjectTemplate.setStopOnEffects 4294967295\n"
              "ObjectTemplate.timeToLive CRD_UNIFORM/1/2/1\n"
              "ObjectTemplate.addTemplate b\n"
              "ObjectTemplate.timeToLive CRD_UNIFORM/1/2/1\n"
              "rem -------------------------------------\n"
              "ObjectTemplate.minDistanceUnderwaterSurface 0\n"
              "ObjectTemplate.maxDistanceUnderwaterSurface 5\n"
              "ObjectTemplate.addWorkOnMaterial 12\n"
              "ObjectTemplate.addWorkOnMaterial -3\n");
    objectTemplateManager->deleteAll();
    run(saved);
    ASSERT_NE(bundleTemplate("fire"), nullptr);
    EXPECT_EQ(scriptOf(bundleTemplate("fire")), saved);
    EXPECT_EQ(scriptOf(bundleTemplate("fire"), uint32_t(saved.size() - 1)).rfind("(false) ", 0), 0u);
}

TEST_F(EffectBundles, LiveTheirDrawnLife) {
    // The default life, fixed 1: in the update list, destroyed once the updates pass 1 s.
    run("ObjectTemplate.create EffectBundle flash\nObjectTemplate.addTemplate a");
    EffectBundle* flash = make("flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(playing(flash));
    for (int i = 0; i < 3; ++i) flash->handleUpdate(0.3f, 0);
    EXPECT_FALSE(flash->isObjectDestroyed());
    flash->handleUpdate(0.2f, 0);
    EXPECT_TRUE(flash->isObjectDestroyed());
    // Fixed 0: left out of the updates, never ends, until a member emitter starts.
    run("ObjectTemplate.create EffectBundle steady\nObjectTemplate.timeToLive CRD_NONE/0/0/0\n"
        "ObjectTemplate.addTemplate a");
    std::vector<Emitter*> members;
    EffectBundle* steady = make("steady", &members);
    ASSERT_NE(steady, nullptr);
    EXPECT_NE(steady->getFlags() & OFIsDisabled, 0u);
    steady->handleUpdate(5.0f, 0);
    EXPECT_FALSE(steady->isObjectDestroyed());
    members.at(0)->handleMessage(0, nullptr);
    EXPECT_EQ(steady->getFlags() & OFIsDisabled, 0u);
    EXPECT_EQ(steady->getNumEmittersPlaying(), 1);
    // A negative life: a parentless bundle gets half a second.
    run("ObjectTemplate.create EffectBundle brief\nObjectTemplate.timeToLive CRD_NONE/-4/0/0");
    EffectBundle* brief = make("brief");
    ASSERT_NE(brief, nullptr);
    EXPECT_FLOAT_EQ(brief->getTimeLeft(), 0.5f);
    EXPECT_TRUE(playing(brief));
}

TEST_F(EffectBundles, MessagesStartAndStopTheMembersTheirMasksName) {
    // a starts on 2 (a player gets in); b starts and stops on 3; loop stops on 5.
    run("ObjectTemplate.create EffectBundle engine\nObjectTemplate.timeToLive CRD_NONE/0/0/0\n"
        "ObjectTemplate.addTemplate a\nObjectTemplate.setStartOnEffects 8\n"
        "ObjectTemplate.addTemplate b\nObjectTemplate.setStartOnEffects 16\nObjectTemplate.setStopOnEffects 16\n"
        "ObjectTemplate.addTemplate loop\nObjectTemplate.setStopOnEffects 64");
    std::vector<Emitter*> members;
    EffectBundle* bundle = make("engine", &members);
    ASSERT_NE(bundle, nullptr);
    ASSERT_EQ(members.size(), 3u);
    const struct {
        int message;
        const char* after;
    } steps[] = {
        {4, "---"}, {2, "+--"}, {3, "++-"}, {0, "+++"}, {5, "++-"}, {1, "---"}, {3, "-+-"}, {7, "-+-"},
    };
    for (const auto& step : steps) {
        bundle->handleMessage(step.message, nullptr);
        EXPECT_EQ(states(members), step.after) << step.message;
    }
    // With the particle switch set nothing reaches the members, not even a start.
    bundle->handleMessage(1, nullptr);
    Emitter::mDebugNoParticles = true;
    const int counted = bundle->getNumEmittersPlaying();
    for (int message : {0, 2, 3}) bundle->handleMessage(message, nullptr);
    io::PlayerInput input;
    input.set(io::PIFire, 1.0f);
    bundle->handlePlayerInput(nullptr, input, 0.0f);
    EXPECT_EQ(states(members), "---");
    EXPECT_EQ(bundle->getNumEmittersPlaying(), counted);
}

TEST_F(EffectBundles, InputRulesApplyInOrderAndAStartWins) {
    run("ObjectTemplate.create EffectBundle gun\nObjectTemplate.timeToLive CRD_NONE/0/0/0\n"
        "ObjectTemplate.addTemplate loop\nObjectTemplate.setStartOnEffects 1\nObjectTemplate.setStopOnEffects 3\n"
        "ObjectTemplate.addTemplate loop\nObjectTemplate.setStartOnEffects 4\nObjectTemplate.setStopOnEffects 2\n"
        "ObjectTemplate.addTemplate loop\nObjectTemplate.setStartOnEffects 8\nObjectTemplate.setStopOnEffects 8");
    std::vector<Emitter*> members;
    EffectBundle* bundle = make("gun", &members);
    ASSERT_NE(bundle, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Rules go fire start, fire stop, action start, action stop, use start, use stop.
    const struct {
        std::vector<std::pair<int, float>> inputs;
        const char* after;
    } rules[] = {
        {{{io::PIFire, 0.5f}}, "---"},                        // not above 0.5
        {{{io::PIFire, 0.6f}}, "+--"},                        // fire starts the first
        {{{io::PIAction, 1.0f}}, "---"},                      // action stops the first and the second
        {{{io::PIUse, inf}}, "-+-"},                          // use starts the second
        {{{io::PIFire, 1.0f}, {io::PIAction, 1.0f}}, "+--"},  // each member by its first rule
        {{{io::PIFire, nan}, {io::PIAction, -nan}}, "+--"},   // not a number is not pressed
        {{{io::PIUse, 1.0f}}, "++-"},
        {{{io::PIAction, 1.0f}, {io::PIUse, 1.0f}}, "---"},  // action's stop comes before use's start
    };
    for (const auto& rule : rules) {
        io::PlayerInput input;
        for (const auto& [action, value] : rule.inputs) input.set(action, value);
        bundle->handlePlayerInput(nullptr, input, 0.0f);
        EXPECT_EQ(states(members), rule.after) << rule.inputs.front().first << " " << rule.inputs.front().second;
    }
    // A value without its present bit counts as 0.
    io::PlayerInput absent;
    absent.mValues[io::PIFire] = 1.0f;
    bundle->handlePlayerInput(nullptr, absent, 0.0f);
    EXPECT_EQ(states(members), "---");
    // Both masks on one bit: the start wins for a message.
    bundle->handleMessage(2, nullptr);
    EXPECT_EQ(states(members), "--+");
}

TEST_F(EffectBundles, TheBandUnderTheWaterStartsAndStopsTheMembersOncePerCrossing) {
    terrain->setWaterLevel(10.0f);
    run("ObjectTemplate.create EffectBundle bubbles\nObjectTemplate.timeToLive CRD_NONE/0/0/0\n"
        "ObjectTemplate.minDistanceUnderWaterSurface 0\nObjectTemplate.maxDistanceUnderWaterSurface 5\n"
        "ObjectTemplate.addTemplate loop\nObjectTemplate.setStartOnEffects 8\nObjectTemplate.addTemplate b");
    std::vector<Emitter*> members;
    EffectBundle* bundle = make("bubbles", &members);
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(playing(bundle));  // the band keeps it in the updates
    // Messages do nothing to a banded bundle, and its count stays.
    bundle->handleMessage(2, nullptr);
    bundle->handleMessage(0, nullptr);
    EXPECT_EQ(states(members), "--");
    // A message to the looping member puts its age back to 0, so an age left at 1 tells that none came.
    const struct {
        float y;
        const char* after;
        bool told;
    } steps[] = {
        {12.0f, "--", false},  // above the water: depth -2
        {7.0f, "++", true},    // depth 3: in the band
        {6.0f, "++", false},   // still in: no second message
        {4.0f, "--", true},    // depth 6: below the band
        {5.0f, "++", true},    // depth 5: the band's lower edge is in it
        {12.0f, "--", true},
    };
    for (const auto& step : steps) {
        members.at(0)->setAge(1.0f);
        bundle->setAbsolutePosition(Pos3(3.0f, step.y, 4.0f));
        bundle->handleUpdate(0.1f, 0);
        EXPECT_EQ(states(members), step.after) << step.y;
        EXPECT_EQ(members.at(0)->getAge() == 0.0f, step.told) << step.y;
    }
    EXPECT_EQ(bundle->getNumEmittersPlaying(), 0);  // not counted with a band
    // A lower edge left at -1 is never entered.
    run("ObjectTemplate.maxDistanceUnderWaterSurface -1");
    for (float y : {10.0f, 9.0f, 0.0f}) {
        bundle->setAbsolutePosition(Pos3(0.0f, y, 0.0f));
        bundle->handleUpdate(0.1f, 0);
        EXPECT_FALSE(bundle->getInBand()) << y;
    }
    // Without a terrain the band is not looked at.
    geom::terrainBase = nullptr;
    bundle->handleUpdate(0.1f, 0);
    geom::terrainBase = terrain;
}

TEST_F(EffectBundles, InitStartsForMembersThatStartAtCreationAndTakesTheirLargestDistance) {
    run("ObjectTemplate.create Emitter far\nObjectTemplate.template Puff\nObjectTemplate.lodDistance 800\n"
        "ObjectTemplate.create Emitter near\nObjectTemplate.template Puff\nObjectTemplate.startAtCreation 1\n"
        "ObjectTemplate.lodDistance 40\n"
        "ObjectTemplate.create EffectBundle inner\nObjectTemplate.timeToLive CRD_NONE/0/0/0\n"
        "ObjectTemplate.addTemplate near\nObjectTemplate.addTemplate far\n"
        "ObjectTemplate.create EffectBundle outer\nObjectTemplate.timeToLive CRD_NONE/0/0/0\n"
        "ObjectTemplate.addTemplate inner\nObjectTemplate.addTemplate Puff");
    std::vector<Emitter*> members;
    EffectBundle* inner = make("inner", &members);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(states(members), "++");
    EXPECT_EQ(inner->getNumEmittersPlaying(), 2);
    EXPECT_FLOAT_EQ(bundleTemplate("inner")->getLodDistance(), 800.0f);
    // Nested: the inner bundle's members count up to the outer one; a member that is no emitter
    // changes neither count nor distance.
    auto* outer = world.createObject<EffectBundle>(objectTemplateManager->getTemplate("outer"));
    ASSERT_NE(outer, nullptr);
    auto* nested = dynamic_cast<EffectBundle*>(outer->getChild());
    ASSERT_NE(nested, nullptr);
    outer->init();
    EXPECT_FLOAT_EQ(bundleTemplate("outer")->getLodDistance(), 501.0f);
    const int before = outer->getNumEmittersPlaying();
    const int nestedBefore = nested->getNumEmittersPlaying();
    nested->handleMessage(0, nullptr);
    EXPECT_EQ(nested->getNumEmittersPlaying(), nestedBefore + 2);
    EXPECT_EQ(outer->getNumEmittersPlaying(), before + 2);
    EXPECT_EQ(world.takeChannel(), "");
}

// A sprite particle object answers the player-object id as every world object does, but is no
// player object: as a member it is reported and left out, and the other members play on.
TEST_F(EffectBundles, AMemberThatIsNoPlayerObjectIsLeftOut) {
    run("ObjectTemplate.create SpriteParticle Spray\n"
        "ObjectTemplate.create EffectBundle fountain\nObjectTemplate.timeToLive CRD_NONE/0/0/0\n"
        "ObjectTemplate.addTemplate Spray\nObjectTemplate.addTemplate a\nObjectTemplate.setStartOnEffects 8");
    std::vector<Emitter*> members;
    EffectBundle* bundle;
    {
        korrin_test::AssertCapture capture;
        bundle = make("fountain", &members);
        const auto& reports = capture.get();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].message, "Child must be a player object!");
    }
    setChannelStream(&world.channel);
    ASSERT_NE(bundle, nullptr);
    ASSERT_EQ(members.size(), 1u);
    bundle->handleMessage(2, nullptr);
    EXPECT_EQ(states(members), "+");
}

// The sample game's smoke effect: its lines read into a fresh world save bytes that read back to
// the same bytes.
TEST_F(EffectBundles, TheSampleSmokeEffectSavesWhatReadsBack) {
    std::ifstream file(korrin_test::sourceDir() + "/sample/objects/Effects/Smoke.con");
    ASSERT_TRUE(file.good());
    objectTemplateManager->deleteAll();
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("ObjectTemplate.", 0) == 0) {
            EXPECT_EQ(runLine(line).find("rror"), std::string::npos) << line;
        }
    }
    ASSERT_NE(bundleTemplate("SmokeEffect"), nullptr);
    const std::string saved = scriptOf(bundleTemplate("SmokeEffect"));
    EXPECT_NE(saved.find("ObjectTemplate.setStartOnEffects 8\nObjectTemplate.setStopOnEffects 64\n"), std::string::npos)
        << saved;
    objectTemplateManager->deleteAll();
    run(saved);
    ASSERT_NE(bundleTemplate("SmokeEffect"), nullptr);
    EXPECT_EQ(scriptOf(bundleTemplate("SmokeEffect")), saved);
}

}  // namespace
