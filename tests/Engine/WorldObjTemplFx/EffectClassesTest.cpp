// The effect classes' short operations: the over-time distribution's regeneration, the templates'
// class ids and factories, effect objects from their pools, the particle switch, the decal emitter
// and manager with its emitters and decals.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "engine/console/ConsoleMathTypes.h"
#include "Engine/WorldObjTemplFx/DecalManager.h"
#include "Engine/WorldObjTemplFx/EffectBundleTemplate.h"
#include "Engine/WorldObjTemplFx/Emitter.h"
#include "Engine/WorldObjTemplFx/Light.h"
#include "Engine/WorldObjTemplFx/ObjTemplFxModule.h"

using namespace simple_world;

namespace {

// ---- Over-time distribution ---------------------------------------------------------------------

TEST(OverTimeDistribution, RegeneratesBetweenTheSetPoints) {
    // With no point set there is nothing to interpolate, so every one of the 101 samples must be
    // exactly the constructor's default. That is why this loop compares with EXPECT_EQ and not
    // with a tolerance.
    OverTimeDistribution flat(1.0f);
    flat.generateDistribution();
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(flat.getSample(i), 1.0f) << i;

    OverTimeDistribution rise(1.0f);
    // setValue also regenerates the curve: no generateDistribution call follows, yet the samples
    // below are up to date. The mark is put on index 50 alone; its neighbours change value but
    // stay unmarked.
    rise.setValue(50, 3.0f);
    EXPECT_TRUE(rise.isUsed(50));
    EXPECT_FALSE(rise.isUsed(49));
    // Before the first set point the line starts at sample 0 with the default: index 25 gives 1 +
    // 2 * 25/50 = 2 and index 40 gives 1 + 2 * 40/50 = 2.6. After the last set point its value is
    // held, so 75 and 100 stay at 3.
    const struct {
        int index;
        float value;
    } rising[] = {{0, 1}, {25, 2}, {40, 2.6f}, {50, 3}, {75, 3}, {100, 3}};
    for (const auto& c : rising) EXPECT_FLOAT_EQ(rise.getSample(c.index), c.value) << c.index;

    // Both ends are set here, so the default plays no part: halfway between 2 and 0 is 1. Minus
    // zero compares equal to zero, so the last check accepts either sign.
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
    // The copy is the reference for the four calls that must change nothing. A reversed range (5
    // to 4) and a range ending past 100 are dropped whole; were 0 to 101 cut down to 0 to 100, the
    // point at 10 would be lost and the comparison would fail.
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
    // Index 40 lies midway between the points at 20 (value 5) and 60 (value 3), which gives 4.
    EXPECT_FLOAT_EQ(curve.getSample(40), 4.0f);
    // Both ends of the range are included, so 20 to 20 clears exactly one point. The curve is
    // regenerated at once, as the samples read below show.
    curve.clearRange(20, 20);
    EXPECT_FALSE(curve.isUsed(20));
    EXPECT_TRUE(curve.isUsed(60));
    // Sample 0 (the default, 1) now opens the stretch to 60.
    EXPECT_FLOAT_EQ(curve.getSample(20), 1.0f + 2.0f * 20.0f / 60.0f);
    // Halfway from sample 0 (value 1) to the point at 60 (value 3): 1 + 2 * 30/60 = 2. Index 90
    // lies past the last point and keeps its 3.
    EXPECT_FLOAT_EQ(curve.getSample(30), 2.0f);
    EXPECT_FLOAT_EQ(curve.getSample(90), 3.0f);
    curve.clearRange(0, 100);
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(curve.getSample(i), 1.0f) << i;
    EXPECT_EQ(curve, OverTimeDistribution(1.0f));
    // The marks live in four 32-bit words: 101 samples, bits up to 127.
    curve.setIsUsed(127);
    EXPECT_TRUE(curve.isUsed(127));
    // Bit 127 is the last one in the fourth word. Index 128 would fall in a fifth word, so setting
    // it is ignored and reading it answers false.
    curve.setIsUsed(128);
    EXPECT_FALSE(curve.isUsed(128));
    curve.clearIsUsed(127);
    EXPECT_FALSE(curve.isUsed(127));
}

// ---- Templates and objects ----------------------------------------------------------------------

class EffectClasses : public ::testing::Test {
protected:
    EffectClasses() { EXPECT_TRUE(module->init()); }
    // The body of a destructor runs before the members are destroyed, so the module is released
    // while the world still exists. The module is held by a plain pointer and goes only through
    // this release.
    ~EffectClasses() override { module->release(); }

    // Members are built in the order of declaration: the world stands before the module is made,
    // and both exist when the constructor body calls init.
    SimpleWorld world;
    ObjTemplFxModule* module = new ObjTemplFxModule();
};

TEST_F(EffectClasses, TemplatesAnswerTheirClassesAndFollowTheFactoryRule) {
    const struct {
        // The factories share one signature: the wanted interface id, then an outer object, which
        // must be null for a template to be made.
        IBase* (*create)(uint32_t, IBase*);
        uint32_t classId;
        std::vector<uint32_t> answered;
    } kinds[] = {
        {&EffectBundleTemplate::create,
         CID_EffectBundleTemplate,
         {CID_EffectBundleTemplate, CID_BundleTemplate, CID_SimpleObjectTemplate, CID_ObjectTemplate}},
        {&EmitterTemplate::create,
         CID_EmitterTemplate,
         {CID_EmitterTemplate, CID_SimpleObjectTemplate, CID_ObjectTemplate}},
        {&LightTemplate::create, CID_LightTemplate, {CID_LightTemplate, CID_SimpleObjectTemplate, CID_ObjectTemplate}},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.classId);
        IBase* made = kind.create(IID_IObjectTemplate, nullptr);
        ASSERT_NE(made, nullptr);
        auto* t = static_cast<IObjectTemplate*>(made);
        EXPECT_EQ(t->getClassID(), kind.classId);
        // Each id is asked of each template, so a missing answer and a surplus one both fail.
        // CID_RotationalBundleTemplate is in none of the answered lists and must be refused by all
        // three kinds.
        for (uint32_t id : {CID_ObjectTemplate, CID_SimpleObjectTemplate, CID_BundleTemplate, CID_EffectBundleTemplate,
                            CID_EmitterTemplate, CID_LightTemplate, CID_RotationalBundleTemplate}) {
            const bool answers = std::find(kind.answered.begin(), kind.answered.end(), id) != kind.answered.end();
            EXPECT_EQ(t->queryImplementation(id) != nullptr, answers) << id;
        }
        // The factory rule: a non-null outer object is refused, and so is an interface the
        // template does not have. Both give null, so there is nothing to release for these two
        // calls.
        EXPECT_EQ(kind.create(IID_IObjectTemplate, made), nullptr);
        EXPECT_EQ(kind.create(IID_IObjectManager, nullptr), nullptr);
        made->release();
    }
}

TEST_F(EffectClasses, TemplateSettingsAreStoredAsGiven) {
    EffectBundleTemplate bundle;
    EXPECT_EQ(bundle.getLodDistance(), 501.0f);
    EXPECT_EQ(bundle.getMinDistanceUnderWaterSurface(), -1.0f);
    // The text form is the kind, the two numbers and the flag, joined by slashes; false is written
    // as 0.
    bundle.setTimeToLive(RandomDistribution(CRD_UNIFORM, 0.5f, 2.0f, false));
    EXPECT_EQ(bundle.getTimeToLive().toString(), "CRD_UNIFORM/0.5/2/0");
    // Indexes are kept in the order they were added, and a negative one is stored like any other.
    bundle.addWorkOnMaterial(3);
    bundle.addWorkOnMaterial(-1);
    EXPECT_EQ(bundle.getWorkOnMaterials(), (std::list<int>{3, -1}));

    EmitterTemplate emitter;
    EXPECT_EQ(emitter.getTimeToLive().toString(), "CRD_NONE/10/0/0");
    EXPECT_EQ(emitter.getIntensityOverTime(), OverTimeDistribution(1.0f));
    // The setter takes a number and the getter answers a truth value: anything but zero, here 7,
    // counts as true.
    emitter.setShowInFirstPerson(7);
    emitter.setShowInThirdPerson(0);
    EXPECT_TRUE(emitter.getShowInFirstPerson());
    EXPECT_FALSE(emitter.getShowInThirdPerson());
    OverTimeDistribution curve(1.0f);
    curve.setValue(50, 3.0f);
    emitter.setIntensityOverTime(curve);
    curve.setValue(50, 9.0f);  // the template keeps its own copy
    // With the peak at 3 the sample at 25 is 1 + 2 * 25/50 = 2. Had the later change of the local
    // curve to 9 reached the template, it would be 5.
    EXPECT_FLOAT_EQ(emitter.getIntensityOverTime().getSample(25), 2.0f);
    emitter.setTemplate("sparks");
    EXPECT_EQ(emitter.getTemplate(), "sparks");
}

TEST_F(EffectClasses, EffectObjectsComeFromTheirPools) {
    // The factory hands back an IBase pointer that stands for the requested interface, so the cast
    // goes through IObjectTemplate before it goes down to the concrete class.
    EmitterTemplate* emitters = static_cast<EmitterTemplate*>(
        static_cast<IObjectTemplate*>(EmitterTemplate::create(IID_IObjectTemplate, nullptr)));
    emitters->setName("spray");
    LightTemplate* lights =
        static_cast<LightTemplate*>(static_cast<IObjectTemplate*>(LightTemplate::create(IID_IObjectTemplate, nullptr)));
    lights->setName("lamp");
    auto* bundles = static_cast<EffectBundleTemplate*>(
        static_cast<IObjectTemplate*>(EffectBundleTemplate::create(IID_IObjectTemplate, nullptr)));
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
    // This deletes the three objects while their templates still exist; the object pointers must
    // not be used after it. The empty channel then shows that creating and deleting them reported
    // nothing.
    world.manager->deleteAllRegisteredObjects();
    EXPECT_EQ(world.takeChannel(), "");

    // Without its pool an effect object is refused.
    IMemoryPool* pool = Emitter::mMemoryPool;
    // The pool pointer is a static member shared by all emitters, so it is saved first and put
    // back below. Left null, it would make later emitter creation fail and would still be null
    // when the fixture releases the module.
    Emitter::mMemoryPool = nullptr;
    EXPECT_EQ(emitters->createObject(), nullptr);
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: mem err");
    Emitter::mMemoryPool = pool;
    emitters->release();
    lights->release();
    bundles->release();
}

// The public switch is the inverse of mDebugNoParticles. The flag is static and outlives the test,
// so the test ends by switching particles on again; other tests in the same process would
// otherwise inherit the off state.
TEST(EffectSwitches, ParticlesAreSwitchedForEveryEmitter) {
    EXPECT_TRUE(Emitter::getEnableParticles());
    Emitter::setEnableParticles(false);
    EXPECT_FALSE(Emitter::getEnableParticles());
    EXPECT_TRUE(Emitter::mDebugNoParticles);
    Emitter::setEnableParticles(true);
    EXPECT_TRUE(Emitter::getEnableParticles());
}

// The global manager follows the latest one made and any destruction clears it; a second manager
// is reported. The list holds the only reference of each emitter.
TEST(Decals, ManagerMakesEmittersThatKnowTheirObject) {
    korrin_test::AssertCapture capture;
    IBase* made = DecalManager::create(IID_IDecalManager, nullptr);
    ASSERT_NE(made, nullptr);
    auto* manager = static_cast<DecalManager*>(made);
    EXPECT_EQ(decalManager, static_cast<IDecalManager*>(manager));
    EXPECT_TRUE(capture.get().empty());
    // Refused for its outer object before any manager is built: a built one would have reported a
    // duplicate, and the count below must be exactly 1 after the next create.
    EXPECT_EQ(DecalManager::create(IID_IDecalManager, made), nullptr);
    IBase* second = DecalManager::create(IID_IDecalManager, nullptr);
    ASSERT_EQ(capture.get().size(), 1u);
    // The text of the condition is captured after macro expansion: __null is what NULL becomes
    // under GCC and Clang, so this expectation depends on the compiler family.
    EXPECT_EQ(capture.get()[0].expression, "decalManager == __null");
    EXPECT_EQ(capture.get()[0].message, "Duplicate decal manager detected!");
    EXPECT_EQ(capture.get()[0].path, "Engine/WorldObjTemplFx/Decal");
    EXPECT_EQ(decalManager, static_cast<IDecalManager*>(static_cast<DecalManager*>(second)));
    second->release();
    EXPECT_EQ(decalManager, nullptr);
    // The global is null at this point, so the short-lived manager built here reports no
    // duplicate.
    EXPECT_EQ(DecalManager::create(IID_IDecalEmitter, nullptr), nullptr);  // made, refused and gone
    EXPECT_EQ(decalManager, nullptr);
    EXPECT_EQ(manager->queryInterface(IID_IBase), made);
    manager->draw(nullptr);

    std::vector<IBase*> emitters;
    for (int i = 0; i < 3; ++i) emitters.push_back(manager->createEmitter());
    ASSERT_EQ(manager->getEmitters().size(), 3u);
    for (DecalEmitter* e : manager->getEmitters()) {
        EXPECT_EQ(e->getManager(), manager);
        // addRef and release return the new count. Going 1, 2, 1 proves that the list's reference
        // is the only one, and leaves the count as it was for the steps below.
        EXPECT_EQ(e->addRef(), 2);
        EXPECT_EQ(e->release(), 1);
    }
    IBase* emitter = emitters[0];
    // queryInterface adds no reference here: after the several queries on this emitter, the count
    // still reaches 0 at the single release that ends the test.
    EXPECT_EQ(emitter->queryInterface(IID_IDecalEmitter), emitter);
    EXPECT_EQ(emitter->queryInterface(IID_IDecalManager), nullptr);
    auto* component = static_cast<IObjectComponent*>(emitter->queryInterface(IID_IObjectComponent));
    ASSERT_NE(component, nullptr);
    // Any non-null address will do, since the test only compares the pointer and never calls
    // through it.
    auto* object = reinterpret_cast<IObject*>(&made);  // only stored
    component->setObject(object);
    EXPECT_EQ(component->getObject(), object);
    EXPECT_EQ(static_cast<DecalEmitter*>(component)->getObject(), object);
    // Kept by a holder of its own, an emitter outlives the manager with its decals.
    emitter->addRef();
    static_cast<DecalEmitter*>(component)->addDecal(Vec3(1, 2, 3), Vec3(0, 1, 0), 7);
    made->release();
    EXPECT_EQ(static_cast<DecalEmitter*>(component)->getDecals().size(), 1u);
    EXPECT_EQ(emitter->release(), 0);  // the decals go with it
}

// A simple object whose template asks for an emitter gets one from the running manager: the
// manager's list and the object's component slot hold one reference each.
TEST_F(EffectClasses, ObjectsTakeAnEmitterFromTheRunningManager) {
    auto* t = world.createTemplate("SimpleObject", "crate");
    ASSERT_NE(t, nullptr);
    // The flag and the manager must both be in place before createObject, because the emitter is
    // attached while the object is being created.
    t->setHasDecalEmitter(true);
    IBase* made = DecalManager::create(IID_IDecalManager, nullptr);
    auto* manager = static_cast<DecalManager*>(made);
    SimpleObject* object = world.createObject(t);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->getDecalEmitterAttached());
    ASSERT_EQ(manager->getEmitters().size(), 1u);
    DecalEmitter* emitter = manager->getEmitters().front();
    EXPECT_EQ(object->queryComponent(IID_IDecalEmitter, IID_IDecalEmitter), static_cast<IBase*>(emitter));
    EXPECT_EQ(emitter->getObject(), object);
    // List, component slot and this call make 3. The release that follows takes back only the
    // reference added for the check.
    EXPECT_EQ(emitter->addRef(), 3);
    emitter->release();
    // Releasing the object empties its slot but does not take the emitter off the manager's list,
    // so the next addRef gives 2: the list and the check itself. The last reference goes with the
    // manager.
    object->release();
    EXPECT_EQ(emitter->addRef(), 2);
    emitter->release();
    made->release();
}

// Each case: a normal at (1, 2, 3), the debug line and the four corners it gives.
TEST(Decals, EmittersLayQuadsAlongTheNormal) {
    // right is (0,1,0) x normal and top is normal x right, neither brought to unit length, so a
    // longer normal gives a larger quad. For (1,2,2): right = (2,0,-1), top = (-2,5,-4). The
    // corners are the position plus top+right, top-right, -top-right and -top+right; the first is
    // (1,2,3) + (0,5,-5) = 1/7/-2. A normal along y gives zero for both vectors, so all four
    // corners fall on the position.
    const struct {
        Vec3 normal;
        const char* line;
        const char* corners;
    } cases[] = {
        {Vec3(1, 2, 2), "position: 1/2/3 top: -2/5/-4 right: 2/0/-1", "1/7/-2 -3/7/0 1/-3/8 5/-3/6"},
        {Vec3(1, 0, 0), "position: 1/2/3 top: 0/1/0 right: 0/0/-1", "1/3/2 1/3/4 1/1/4 1/1/2"},
        {Vec3(0, 1, 0), "position: 1/2/3 top: 0/0/0 right: 0/0/0", "1/2/3 1/2/3 1/2/3 1/2/3"},
    };
    korrin_test::AssertCapture capture;
    IBase* made = DecalManager::create(IID_IDecalManager, nullptr);
    auto* manager = static_cast<DecalManager*>(made);
    auto* emitter = static_cast<DecalEmitter*>(
        static_cast<IObjectComponent*>(manager->createEmitter()->queryInterface(IID_IObjectComponent)));
    for (const auto& c : cases) {
        emitter->addDecal(Vec3(1, 2, 3), c.normal, 5);
        // Below the limit of 128 a new decal is appended, so the one just laid is at the back.
        const Decal& d = emitter->getDecals().back();
        std::string corners;
        for (const Decal::Corner& k : d.corners) {
            corners += (corners.empty() ? "" : " ") + ConsoleType<Vec3>::format(k.position);
            EXPECT_EQ(k.colour, 0xFFFFFFFFu);
        }
        EXPECT_EQ(corners, c.corners);
        EXPECT_EQ(std::string("(") + ConsoleType<float>::format(d.corners[0].u) + "," +
                      ConsoleType<float>::format(d.corners[0].v) + ")(" + ConsoleType<float>::format(d.corners[1].u) +
                      "," + ConsoleType<float>::format(d.corners[1].v) + ")(" +
                      ConsoleType<float>::format(d.corners[2].u) + "," + ConsoleType<float>::format(d.corners[2].v) +
                      ")(" + ConsoleType<float>::format(d.corners[3].u) + "," +
                      ConsoleType<float>::format(d.corners[3].v) + ")",
                  "(0,0)(0,1)(1,0)(1,1)");
        EXPECT_EQ(d.tag, 5);
        EXPECT_GT(d.time, 0.0f);
    }
    // The output is compared before the filling loop below, since each further addDecal can write
    // a debug line of its own.
    EXPECT_EQ(capture.output(),
              "\nSTREAM_DEBUG: position: 1/2/3 top: -2/5/-4 right: 2/0/-1\n"
              "\nSTREAM_DEBUG: position: 1/2/3 top: 0/1/0 right: 0/0/-1\n"
              "\nSTREAM_DEBUG: position: 1/2/3 top: 0/0/0 right: 0/0/0\n");

    // Up to 128 decals; the 129th and later overwrite the first in place.
    for (int tag = 3; tag < 128; ++tag) emitter->addDecal(Vec3(0, 0, 0), Vec3(0, 0, 1), tag);
    ASSERT_EQ(emitter->getDecals().size(), 128u);
    EXPECT_EQ(emitter->getDecals().back().tag, 127);
    for (int tag : {1000, 1001}) {
        emitter->addDecal(Vec3(0, 0, 0), Vec3(0, 0, 1), tag);
        EXPECT_EQ(emitter->getDecals().size(), 128u);
        EXPECT_EQ(emitter->getDecals().front().tag, tag);
        EXPECT_EQ(emitter->getDecals().back().tag, 127);
        // The second entry is still one of the three laid with tag 5, and the back is still 127.
        // Dropping the front and appending would have shifted both; instead 1001 replaces 1000 in
        // the same place.
        EXPECT_EQ(std::next(emitter->getDecals().begin())->tag, 5);
    }
    made->release();
}

}  // namespace
