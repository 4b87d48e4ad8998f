// The effect classes' short operations: the over-time distribution's regeneration, the templates'
// class ids and factories, effect objects from their pools, the particle switch, the decal emitter
// and manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObjTemplFx/DecalManager.h"
#include "Engine/WorldObjTemplFx/EffectBundleTemplate.h"
#include "Engine/WorldObjTemplFx/Emitter.h"
#include "Engine/WorldObjTemplFx/Light.h"
#include "Engine/WorldObjTemplFx/ObjTemplFxModule.h"

using namespace simple_world;

namespace {

// ---- Over-time distribution ---------------------------------------------------------------------

TEST(OverTimeDistribution, RegeneratesBetweenTheSetPoints) {
    OverTimeDistribution flat(1.0f);
    flat.generateDistribution();
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(flat.getSample(i), 1.0f) << i;

    OverTimeDistribution rise(1.0f);
    rise.setValue(50, 3.0f);
    EXPECT_TRUE(rise.isUsed(50));
    EXPECT_FALSE(rise.isUsed(49));
    const struct {
        int index;
        float value;
    } rising[] = {{0, 1}, {25, 2}, {40, 2.6f}, {50, 3}, {75, 3}, {100, 3}};
    for (const auto& c : rising) EXPECT_FLOAT_EQ(rise.getSample(c.index), c.value) << c.index;

    OverTimeDistribution fall(1.0f);
    fall.setValue(0, 2.0f);
    fall.setValue(100, -0.0f);
    EXPECT_FLOAT_EQ(fall.getSample(50), 1.0f);
    EXPECT_FLOAT_EQ(fall.getSample(0), 2.0f);
    EXPECT_FLOAT_EQ(fall.getSample(100), 0.0f);

    // A negative value is stored as its size; indexes outside 0 to 100 are ignored.
    OverTimeDistribution odd(1.0f);
    odd.setValue(10, -4.0f);
    EXPECT_FLOAT_EQ(odd.getSample(10), 4.0f);
    const OverTimeDistribution before = odd;
    odd.setValue(101, 9.0f);
    odd.setValue(-1, 9.0f);
    odd.clearRange(5, 4);
    odd.clearRange(0, 101);
    EXPECT_EQ(odd, before);
}

TEST(OverTimeDistribution, ClearingASetPointRestoresTheDefaultAndInterpolatesAcrossIt) {
    OverTimeDistribution curve(1.0f);
    curve.setValue(20, 5.0f);
    curve.setValue(60, 3.0f);
    EXPECT_FLOAT_EQ(curve.getSample(40), 4.0f);
    curve.clearRange(20, 20);
    EXPECT_FALSE(curve.isUsed(20));
    EXPECT_TRUE(curve.isUsed(60));
    // Sample 0 (the default, 1) now opens the stretch to 60.
    EXPECT_FLOAT_EQ(curve.getSample(20), 1.0f + 2.0f * 20.0f / 60.0f);
    EXPECT_FLOAT_EQ(curve.getSample(30), 2.0f);
    EXPECT_FLOAT_EQ(curve.getSample(90), 3.0f);
    curve.clearRange(0, 100);
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(curve.getSample(i), 1.0f) << i;
    EXPECT_EQ(curve, OverTimeDistribution(1.0f));
    // The marks live in four 32-bit words: 101 samples, bits up to 127.
    curve.setIsUsed(127);
    EXPECT_TRUE(curve.isUsed(127));
    curve.setIsUsed(128);
    EXPECT_FALSE(curve.isUsed(128));
    curve.clearIsUsed(127);
    EXPECT_FALSE(curve.isUsed(127));
}

// ---- Templates and objects ----------------------------------------------------------------------

class EffectClasses : public ::testing::Test {
protected:
    EffectClasses() {
        EXPECT_TRUE(module->init());
    }
    ~EffectClasses() override { module->release(); }

    SimpleWorld world;
    ObjTemplFxModule* module = new ObjTemplFxModule();
};

TEST_F(EffectClasses, TemplatesAnswerTheirClassesAndFollowTheFactoryRule) {
    const struct {
        IBase* (*create)(uint32_t, IBase*);
        uint32_t classId;
        std::vector<uint32_t> answered;
    } kinds[] = {
        {&EffectBundleTemplate::create, CID_EffectBundleTemplate,
         {CID_EffectBundleTemplate, CID_BundleTemplate, CID_SimpleObjectTemplate, CID_ObjectTemplate}},
        {&EmitterTemplate::create, CID_EmitterTemplate, {CID_EmitterTemplate, CID_SimpleObjectTemplate, CID_ObjectTemplate}},
        {&LightTemplate::create, CID_LightTemplate, {CID_LightTemplate, CID_SimpleObjectTemplate, CID_ObjectTemplate}},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.classId);
        IBase* made = kind.create(IID_IObjectTemplate, nullptr);
        ASSERT_NE(made, nullptr);
        auto* t = static_cast<IObjectTemplate*>(made);
        EXPECT_EQ(t->getClassID(), kind.classId);
        for (uint32_t id : {CID_ObjectTemplate, CID_SimpleObjectTemplate, CID_BundleTemplate, CID_EffectBundleTemplate,
                            CID_EmitterTemplate, CID_LightTemplate, CID_RotationalBundleTemplate}) {
            const bool answers = std::find(kind.answered.begin(), kind.answered.end(), id) != kind.answered.end();
            EXPECT_EQ(t->queryImplementation(id) != nullptr, answers) << id;
        }
        EXPECT_EQ(kind.create(IID_IObjectTemplate, made), nullptr);
        EXPECT_EQ(kind.create(IID_IObjectManager, nullptr), nullptr);
        made->release();
    }
}

TEST_F(EffectClasses, TemplateSettingsAreStoredAsGiven) {
    EffectBundleTemplate bundle;
    EXPECT_EQ(bundle.getLodDistance(), 501.0f);
    EXPECT_EQ(bundle.getMinDistanceUnderWaterSurface(), -1.0f);
    bundle.setTimeToLive(RandomDistribution(CRD_UNIFORM, 0.5f, 2.0f, false));
    EXPECT_EQ(bundle.getTimeToLive().toString(), "CRD_UNIFORM/0.5/2/0");
    bundle.addWorkOnMaterial(3);
    bundle.addWorkOnMaterial(-1);
    EXPECT_EQ(bundle.getWorkOnMaterials(), (std::list<int>{3, -1}));

    EmitterTemplate emitter;
    EXPECT_EQ(emitter.getTimeToLive().toString(), "CRD_NONE/10/0/0");
    EXPECT_EQ(emitter.getIntensityOverTime(), OverTimeDistribution(1.0f));
    emitter.setShowInFirstPerson(7);
    emitter.setShowInThirdPerson(0);
    EXPECT_TRUE(emitter.getShowInFirstPerson());
    EXPECT_FALSE(emitter.getShowInThirdPerson());
    OverTimeDistribution curve(1.0f);
    curve.setValue(50, 3.0f);
    emitter.setIntensityOverTime(curve);
    curve.setValue(50, 9.0f);  // the template keeps its own copy
    EXPECT_FLOAT_EQ(emitter.getIntensityOverTime().getSample(25), 2.0f);
    emitter.setTemplate("sparks");
    EXPECT_EQ(emitter.getTemplate(), "sparks");
}

TEST_F(EffectClasses, EffectObjectsComeFromTheirPools) {
    EmitterTemplate* emitters = static_cast<EmitterTemplate*>(static_cast<IObjectTemplate*>(EmitterTemplate::create(IID_IObjectTemplate, nullptr)));
    emitters->setName("spray");
    LightTemplate* lights = static_cast<LightTemplate*>(static_cast<IObjectTemplate*>(LightTemplate::create(IID_IObjectTemplate, nullptr)));
    lights->setName("lamp");
    auto* bundles = static_cast<EffectBundleTemplate*>(static_cast<IObjectTemplate*>(EffectBundleTemplate::create(IID_IObjectTemplate, nullptr)));
    bundles->setName("blast");

    IObject* emitter = emitters->createObject();
    IObject* light = lights->createObject();
    IObject* bundle = bundles->createObject();
    ASSERT_NE(emitter, nullptr);
    ASSERT_NE(light, nullptr);
    ASSERT_NE(bundle, nullptr);
    EXPECT_NE(dynamic_cast<Emitter*>(emitter), nullptr);
    EXPECT_NE(dynamic_cast<Light*>(light), nullptr);
    EXPECT_NE(dynamic_cast<EffectBundle*>(bundle), nullptr);
    EXPECT_EQ(emitter->getTemplate(), static_cast<IObjectTemplate*>(emitters));
    world.manager->deleteAllRegisteredObjects();
    EXPECT_EQ(world.takeChannel(), "");

    // Without its pool an effect object is refused.
    IMemoryPool* pool = Emitter::mMemoryPool;
    Emitter::mMemoryPool = nullptr;
    EXPECT_EQ(emitters->createObject(), nullptr);
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: mem err");
    Emitter::mMemoryPool = pool;
    emitters->release();
    lights->release();
    bundles->release();
}

TEST(EffectSwitches, ParticlesAreSwitchedForEveryEmitter) {
    EXPECT_TRUE(Emitter::getEnableParticles());
    Emitter::setEnableParticles(false);
    EXPECT_FALSE(Emitter::getEnableParticles());
    EXPECT_TRUE(Emitter::mDebugNoParticles);
    Emitter::setEnableParticles(true);
    EXPECT_TRUE(Emitter::getEnableParticles());
}

TEST(Decals, ManagerMakesEmittersThatKnowTheirObject) {
    IBase* made = DecalManager::create(IID_IDecalManager, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(DecalManager::create(IID_IDecalManager, made), nullptr);
    EXPECT_EQ(DecalManager::create(IID_IDecalEmitter, nullptr), nullptr);
    auto* manager = static_cast<DecalManager*>(made);
    EXPECT_EQ(manager->queryInterface(IID_IBase), made);
    IBase* emitter = manager->createEmitter();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->queryInterface(IID_IDecalEmitter), emitter);
    EXPECT_EQ(emitter->queryInterface(IID_IDecalManager), nullptr);
    auto* component = static_cast<IObjectComponent*>(emitter->queryInterface(IID_IObjectComponent));
    ASSERT_NE(component, nullptr);
    auto* object = reinterpret_cast<IObject*>(&made);  // only stored
    component->setObject(object);
    EXPECT_EQ(component->getObject(), object);
    static_cast<DecalEmitter*>(component)->getDecals().push_back(Pos3(1, 2, 3));
    EXPECT_EQ(emitter->addRef(), 2);
    EXPECT_EQ(emitter->release(), 1);
    EXPECT_EQ(emitter->release(), 0);  // the decals go with it
    made->release();
}

}  // namespace
