// The effect module: its class list, its kind words and commands after init, close, the command list
// against its golden dump, the effect commands' shared behaviour (active only on a template of their
// kind, argument counts, vectors read component by component, properties queried and set), and the
// light templates with their lights and script.
#include <gtest/gtest.h>

#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "support/CommandDump.h"
#include "support/ConsoleLine.h"
#include "EffectModuleFixture.h"
#include "Engine/Io/MemStream.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObjTemplFx/DecalManager.h"
#include "Engine/WorldObjTemplFx/EffectBundleTemplate.h"
#include "Engine/WorldObjTemplFx/EffectCommands.h"
#include "Engine/WorldObjTemplFx/Emitter.h"
#include "Engine/WorldObjTemplFx/Light.h"
#include "Engine/WorldObjTemplFx/ObjTemplFxModule.h"
#include "Engine/WorldObjTemplFx/Particle.h"
#include "Engine/WorldObjTemplFx/SpriteParticle.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "Engine/WorldObject/WorldModule.h"
#include "support/TestPaths.h"
#include "engine/console/ConsoleObjects.h"

using namespace simple_world;
using effect_test::EffectModule;
using korrin_test::runLine;

namespace {

TEST(EffectModuleClasses, AreAppendedInTheModulesOrder) {
    auto* module = new ObjTemplFxModule();
    for (uint32_t iid : {IID_IBase, IID_IClassServer, IID_IModule})
        EXPECT_EQ(module->queryInterface(iid), static_cast<IBase*>(static_cast<IModule*>(module))) << iid;
    EXPECT_EQ(module->queryInterface(IID_IObjectTemplate), nullptr);
    std::vector<ClassRegInfo> classes(1);
    module->getClassList(classes);
    const std::pair<uint32_t, const char*> expected[] = {
        {38004, "vosk.zarn.world.ObjectTemplate.EffectBundle"},
        {38005, "vosk.zarn.world.ObjectTemplate.Emitter"},
        {38010, "vosk.zarn.world.ObjectTemplate.Light"},
        {38011, "vosk.zarn.world.ObjectTemplate.Particle"},
        {38048, "vosk.zarn.world.ObjectTemplate.SpriteParticleNew"},
        {38009, "vosk.zarn.world.ObjectTemplate.LensFlare"},
        {50503, "vosk.zarn.world.DecalManager"},
    };
    ASSERT_EQ(classes.size(), 8u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(classes[i + 1].classId, expected[i].first);
        EXPECT_EQ(classes[i + 1].className, expected[i].second);
        EXPECT_NE(classes[i + 1].create, nullptr);
    }
    std::vector<SingletonRegInfo> singletons;
    module->getSingletonList(singletons);
    EXPECT_TRUE(singletons.empty());
    module->release();
}

TEST_F(EffectModule, InitRegistersTheKindWordsThePoolsAndTheCommands) {
    const std::pair<uint32_t, const char*> kinds[] = {{38004, "EffectBundle"}, {38005, "Emitter"},
                                                      {38009, "LensFlare"},    {38010, "Light"},
                                                      {38011, "Particle"},     {38048, "SpriteParticle"}};
    for (const auto& [classId, kind] : kinds) {
        EXPECT_EQ(objectTemplateManager->getClassIDFromTemplateClassName(kind), classId) << kind;
        EXPECT_EQ(objectTemplateManager->getClassNameFromTemplateClassID(classId), kind);
        const std::string name = std::string("my") + kind;
        EXPECT_EQ(runLine(std::string("ObjectTemplate.create ") + kind + " " + name), name);
        const IObjectTemplate* t = objectTemplateManager->getTemplate(name);
        ASSERT_NE(t, nullptr) << kind;
        EXPECT_EQ(t->getClassID(), classId);
    }
    // The decal manager is made through the class manager by its id.
    IBase* decals = classManager->createInstance(CID_DecalManager, IID_IDecalManager, nullptr);
    EXPECT_NE(decals, nullptr);
    if (decals != nullptr) decals->release();
    EXPECT_NE(Particle::mMemoryPool, nullptr);
    EXPECT_NE(Emitter::mMemoryPool, nullptr);
    EXPECT_NE(EffectBundle::mMemoryPool, nullptr);
    EXPECT_NE(SpriteParticleNew::mMemoryPool, nullptr);
    const auto& all = mainConsoleObjects.getConsoleObjects();
    for (ConsoleObject* command : effectCommands())
        EXPECT_NE(std::find(all.begin(), all.end(), command), all.end()) << command->getFunctionName();
    // Close leaves the commands registered; a second init registers them no second time.
    EXPECT_TRUE(module->close());
    const size_t count = all.size();
    EXPECT_TRUE(module->init());
    EXPECT_EQ(all.size(), count);
    EXPECT_EQ(runLine("Debug.enableParticles"), "1");
}

TEST(EffectCommandList, EqualsTheRegistrationTable) {
    std::ifstream in(korrin_test::sourceDir() + "/tests/Engine/WorldObjTemplFx/golden/effect-commands.txt");
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(korrin_test::commandDump(effectCommands()), golden.str());
}

TEST_F(EffectModule, SetAmbientActsOnlyOnALightTemplate) {
    const struct {
        const char* line;
        const char* answer;
        const char* lampAmbient;  // afterwards
    } steps[] = {
        {"ObjectTemplate.setAmbient 0.5/0.5/0.5", "Unknown object or method!", nullptr},  // no template yet
        {"ObjectTemplate.create Light lamp", "lamp", "0.25/0.25/0.25"},
        {"ObjectTemplate.setAmbient 0.5/0.5/0.5", "", "0.5/0.5/0.5"},
        // A vector takes what it finds: the missing components are 0, any one character separates.
        {"ObjectTemplate.setAmbient 2", "", "2/0/0"},
        {"ObjectTemplate.setAmbient 1/0.5", "", "1/0.5/0"},
        {"ObjectTemplate.setAmbient 1;2x3", "", "1/2/3"},
        {"ObjectTemplate.setAmbient 1/x/3", "", "1/0/0"},
        // The console checks the count: the method takes exactly one argument.
        {"ObjectTemplate.setAmbient 0.9/0.9/0.9 2", "Too many arguments, the max no of arguments is 1!", "1/0/0"},
        {"ObjectTemplate.setAmbient", "Too few arguments, the min no of arguments is 1!", "1/0/0"},
        // The name's letter case does not matter.
        {"objecttemplate.SETAMBIENT 0.1/0.2/0.3", "", "0.1/0.2/0.3"},
        // With an emitter template active the command is not there.
        {"ObjectTemplate.create Emitter smoke", "smoke", "0.1/0.2/0.3"},
        {"ObjectTemplate.setAmbient 0.5/0.5/0.5", "Unknown object or method!", "0.1/0.2/0.3"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        EXPECT_EQ(runLine(step.line), step.answer);
        if (step.lampAmbient != nullptr) {
            ASSERT_NE(light("lamp"), nullptr);
            EXPECT_EQ(ambient(light("lamp")), step.lampAmbient);
        }
    }
    objectTemplateManager->setActiveObjectTemplate(light("lamp"));
    EXPECT_EQ(runLine("ObjectTemplate.setAmbient 0.7/0.8/0.9"), "");
    EXPECT_EQ(ambient(light("lamp")), "0.7/0.8/0.9");
}

TEST_F(EffectModule, DebugEnableParticlesAnswersTheSwitchesNegation) {
    Emitter::mDebugNoParticles = true;  // as hosting a dedicated server leaves it
    EXPECT_EQ(runLine("Debug.enableParticles"), "0");
    EXPECT_EQ(runLine("Debug.enableParticles 1"), "");
    EXPECT_FALSE(Emitter::mDebugNoParticles);
    EXPECT_EQ(runLine("Debug.enableParticles"), "1");
    EXPECT_EQ(runLine("Debug.enableParticles 0"), "");
    EXPECT_EQ(runLine("Debug.enableParticles"), "0");
    EXPECT_EQ(runLine("Debug.enableParticles 1"), "");
    // Only 1 is true.
    EXPECT_EQ(runLine("Debug.enableParticles yes"), "");
    EXPECT_TRUE(Emitter::mDebugNoParticles);
    EXPECT_EQ(runLine("Debug.enableParticles"), "0");
    EXPECT_EQ(runLine("Debug.enableParticles 1 1"), "Properties only takes one argument!");
    EXPECT_TRUE(Emitter::mDebugNoParticles);
}

// The shared behaviour of a property on an over-time curve, through a binding that is not
// registered: no argument queries, one sets the whole curve, any other count does nothing.
OverTimeDistribution gCurve;
TEST(EffectProperty, QueriesWithNoArgumentSetsWithOneAndIgnoresOtherCounts) {
    std::list<ConsoleObject*> list;
    SetConsoleClassDefaults defaults("ObjectTemplate", c_fullAccess);
    ConsoleProperty<OverTimeDistribution> curve(
        list, "probeOverTime", [] { return gCurve; }, [](OverTimeDistribution v) { gCurve = v; }, kAlwaysActive);
    EXPECT_STREQ(curve.getObjectName(), "objectTemplate");
    EXPECT_TRUE(curve.isDynamic());
    EXPECT_STREQ(curve.getReturnType(), "OverTimeDistribution");
    std::string args[2] = {"0/1|100/0", "50/3"};
    EXPECT_EQ(curve.execute(args, 1), "");
    EXPECT_FALSE(curve.hasReturnValue());
    EXPECT_FLOAT_EQ(gCurve.getSample(50), 0.5f);
    EXPECT_EQ(curve.execute(nullptr, 0), "0/1|100/0");
    EXPECT_TRUE(curve.hasReturnValue());
    // Two arguments: read, but nothing is stored.
    EXPECT_EQ(curve.execute(args, 2), "");
    EXPECT_EQ(curve.execute(nullptr, 0), "0/1|100/0");
    // The holder is made anew from each text.
    std::string blankBeforeBar = "0/1 |100/0";
    EXPECT_EQ(curve.execute(&blankBeforeBar, 1), "");
    EXPECT_EQ(curve.execute(nullptr, 0), "0/1");
    EXPECT_FLOAT_EQ(gCurve.getSample(100), 1.0f);
}

TEST_F(EffectModule, LightsShowTheirTemplatesAmbientColour) {
    auto* t = world.createTemplate<LightTemplate>("Light", "lamp");
    ASSERT_NE(t, nullptr);
    for (uint32_t id : {CID_ObjectTemplate, CID_SimpleObjectTemplate, CID_LightTemplate})
        EXPECT_EQ(t->queryImplementation(id), static_cast<void*>(t)) << id;
    EXPECT_EQ(t->queryImplementation(CID_EmitterTemplate), nullptr);
    Light* lamp = world.createObject<Light>(t);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(&lamp->getAmbient(), &t->getAmbient());
    t->setAmbient(Vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(ConsoleType<Vec3>::format(lamp->getAmbient()), "0.1/0.2/0.3");
    world.manager->deleteAllRegisteredObjects();
    EXPECT_EQ(world.takeChannel(), "");

    // Without the world's object pool no light is made, and the missing pool is not touched.
    IMemoryPool* pool = mObjectMemoryPool;
    mObjectMemoryPool = nullptr;
    EXPECT_EQ(t->createObject(), nullptr);
    mObjectMemoryPool = pool;
    Debug::flushPending();
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: mem err");
}

TEST_F(EffectModule, LightScriptsAlwaysWriteTheAmbientLine) {
    auto* t = world.createTemplate<LightTemplate>("Light", "lamp");
    ASSERT_NE(t, nullptr);
    const std::string base = "ObjectTemplate.create Light lamp\n";
    EXPECT_EQ(scriptOf(t), base + "ObjectTemplate.setAmbient 0.25/0.25/0.25\n");
    t->setAmbient(Vec3(0.1f, 0.2f, 0.3f));
    t->setNetworkableInfo("LampInfo");
    const std::string lines =
        base + "ObjectTemplate.setNetworkableInfo LampInfo\nObjectTemplate.setAmbient 0.1/0.2/0.3\n";
    EXPECT_EQ(scriptOf(t), lines);
    t->setAmbient(Vec3(1e6f, -0.000125f, 123456.7f));
    EXPECT_EQ(scriptOf(t), base +
                               "ObjectTemplate.setNetworkableInfo LampInfo\n"
                               "ObjectTemplate.setAmbient 1e+06/-0.000125/123457\n");
    // The lines read back to the same template.
    t->setAmbient(Vec3(0.1f, 0.2f, 0.3f));
    objectTemplateManager->deleteAll();
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) EXPECT_EQ(runLine(line).find("rror"), std::string::npos) << line;
    ASSERT_NE(light("lamp"), nullptr);
    EXPECT_EQ(scriptOf(light("lamp")), lines);
    // A short write: the base lines fail, or the ambient line does not fit; both answer false.
    EXPECT_EQ(scriptOf(light("lamp"), 10), "(false) ");
    const size_t baseSize = lines.find("ObjectTemplate.setAmbient");
    EXPECT_EQ(scriptOf(light("lamp"), uint32_t(baseSize + 5)), "(false) " + lines.substr(0, baseSize));
    EXPECT_FALSE(light("lamp")->makeScript(nullptr));
}

}  // namespace
