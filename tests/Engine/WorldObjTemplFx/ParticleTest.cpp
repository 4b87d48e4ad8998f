// Mesh particles: the template's class answers, its 16 commands and script form (read back to the
// same script), its point editors and setters by parts, the geometry found once per template, and
// the particles: what they draw and set up, the gravity and drag their node gets every step, the
// scale and alpha their geometry gets, their end, the live count and an emitter's pre-cache.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "EffectModuleFixture.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/GeomBase/GeometryTemplateManager.h"
#include "Engine/WorldObjTemplFx/EmitterTemplate.h"
#include "Engine/WorldObjTemplFx/Particle.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "Engine/WorldPhysics/PhysicsVariants.h"

using namespace simple_world;
using effect_test::EffectModule;
using korrin_test::runLine;

namespace {

// What the particles' geometry is told, one entry per call: "alpha 229", "scale 1/6/1".
using CallLog = std::vector<std::string>;

// A mesh instance that logs its scales and opacities; it answers the scaling and the mesh
// interfaces as its template says.
class LoggingMesh final : public standin::Geometry, public geom::IStandardMesh {
public:
    LoggingMesh(std::shared_ptr<CallLog> log, bool scaleable, bool mesh) : mLog(std::move(log)), mMesh(mesh) {
        mScaleable = scaleable;
    }
    int32_t addRef() override { return standin::Geometry::addRef(); }
    int32_t release() override { return standin::Geometry::release(); }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == geom::IID_IStandardMesh)
            return mMesh ? static_cast<geom::IStandardMesh*>(const_cast<LoggingMesh*>(this)) : nullptr;
        return standin::Geometry::queryInterface(iid);
    }
    void draw(rend::IRenderView* view, geom::IRenderContext* context) override {
        standin::Geometry::draw(view, context);
    }
    int32_t getSortMode() override { return standin::Geometry::getSortMode(); }
    bool isSupported(geom::IRenderContext* context) override { return standin::Geometry::isSupported(context); }
    geom::IGeometryTemplate* getTemplate() override { return nullptr; }
    LocalBoundingBox& getBoundingBox() override { return standin::Geometry::getBoundingBox(); }
    float getRadius() override { return standin::Geometry::getRadius(); }
    void setTransformation(const Mat4& m) override { standin::Geometry::setTransformation(m); }
    void setIntensity(float intensity, float t) override { standin::Geometry::setIntensity(intensity, t); }
    void setScale(const Vec3& scale) override {
        standin::Geometry::setScale(scale);
        mLog->push_back("scale " + ConsoleType<Vec3>::format(scale));
    }
    void reload() override {}
    void setAlpha(unsigned char alpha) override { mLog->push_back("alpha " + std::to_string(int(alpha))); }
    unsigned char getAlpha() override { return 255; }
    void loadLightmap() override {}
    void unloadLightmap() override {}

private:
    std::shared_ptr<CallLog> mLog;
    bool mMesh;
};

// A geometry template of logging meshes; it counts the instances it made.
class LoggingMeshTemplate final : public geom::IGeometryTemplate, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    LoggingMeshTemplate(bool scaleable, bool mesh) : mScaleable(scaleable), mMesh(mesh) {}
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == geom::IID_IGeometryTemplate)
            return static_cast<geom::IGeometryTemplate*>(const_cast<LoggingMeshTemplate*>(this));
        return nullptr;
    }
    uint32_t getClassID() const override { return 0x51A7E; }
    void setName(const std::string& name) override { mName = name; }
    const std::string& getName() const override { return mName; }
    geom::IGeometry* createGeometry() override {
        ++made;
        return static_cast<geom::IStandardMesh*>(new LoggingMesh(log, mScaleable, mMesh));
    }

    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    int made = 0;

private:
    std::string mName;
    bool mScaleable, mMesh;
};

// The effect module's world with a geometry template manager.
class Particles : public EffectModule {
protected:
    Particles() { geom::geometryTemplateManager = geometries; }
    ~Particles() override {
        world.manager->deleteAllRegisteredObjects();
        objectTemplateManager->deleteAll();
        geom::geometryTemplateManager = nullptr;
        geometries->deleteAll();
        geometries->release();
    }

    // A template made by the script line and `lines`.
    ParticleTemplate* make(const std::string& name, const std::string& lines = "") {
        EXPECT_EQ(runLine("ObjectTemplate.create Particle " + name), name);
        run(lines);
        return particleTemplate(name);
    }
    static ParticleTemplate* particleTemplate(const std::string& name) {
        auto* t = const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate(name));
        return t != nullptr ? static_cast<ParticleTemplate*>(t->queryImplementation(CID_ParticleTemplate)) : nullptr;
    }
    // A geometry template of logging meshes under `name`; the manager holds it.
    LoggingMeshTemplate* addMesh(const std::string& name, bool scaleable = true, bool mesh = true) {
        auto* t = new LoggingMeshTemplate(scaleable, mesh);
        geometries->addTemplate(t, name);
        t->release();
        return t;
    }
    static Particle* particleOf(const ParticleTemplate* t) { return dynamic_cast<Particle*>(t->createObject()); }
    static PointPhysicsNode* nodeOf(const Particle* p) { return dynamic_cast<PointPhysicsNode*>(p->getPhysicsNode()); }

    geom::GeometryTemplateManager* geometries =
        static_cast<geom::GeometryTemplateManager*>(static_cast<geom::IGeometryTemplateManager*>(
            geom::GeometryTemplateManager::create(geom::IID_IGeometryTemplateManager, nullptr)));
};

TEST_F(Particles, TheTemplateAnswersItsOwnIdsAndIsPreCached) {
    ParticleTemplate* t = make("spark");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getClassID(), 38011u);
    EXPECT_EQ(objectTemplateManager->getClassIDFromTemplateClassName("Particle"), 38011u);
    EXPECT_NE(t->getFlags() & OTFPreCacheObject, 0u);
    for (uint32_t iid : {IID_IBase, IID_IObjectTemplate})
        EXPECT_EQ(t->queryInterface(iid), static_cast<IObjectTemplate*>(t));
    EXPECT_EQ(t->queryInterface(io::IID_IConsoleSaveable), static_cast<io::IConsoleSaveable*>(t));
    EXPECT_EQ(t->queryInterface(geom::IID_IGeometry), nullptr);
    EXPECT_EQ(t->queryImplementation(CID_ParticleTemplate), t);
    EXPECT_EQ(t->queryImplementation(CID_ObjectTemplate), t);
    for (uint32_t other : {CID_SimpleObjectTemplate, CID_EmitterTemplate, 0u})
        EXPECT_EQ(t->queryImplementation(other), nullptr) << other;
    // The factory refuses an outer object.
    EXPECT_EQ(ParticleTemplate::create(IID_IObjectTemplate, static_cast<geom::IGeometryTemplateManager*>(geometries)),
              nullptr);
    EXPECT_EQ(ParticleTemplate::create(geom::IID_IGeometry, nullptr), nullptr);
}

// With every default a particle lives ten seconds, its node gets gravity 1 and drag 0 at every step
// and its geometry is neither scaled nor faded; the template saves only its create line.
TEST_F(Particles, DefaultsLiveTenSecondsSendGravityAndDragAndTouchNoGeometry) {
    LoggingMeshTemplate* mesh = addMesh("rockMesh");
    ParticleTemplate* t = make("plain", "ObjectTemplate.geometry rockMesh");
    Particle* p = particleOf(t);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTimeToLive(), 10.0f);
    EXPECT_EQ(p->getSize(), 1.0f);
    ASSERT_NE(p->getGeometry(), nullptr);
    PointPhysicsNode* node = nodeOf(p);
    ASSERT_NE(node, nullptr);
    for (int step = 1; step <= 10; ++step) {
        node->setGravityModifier(7.0f);
        node->setDrag(7.0f);
        EXPECT_FALSE(p->isObjectDestroyed()) << step;
        p->handleUpdate(1.0f, 0);
        EXPECT_EQ(node->getGravityModifier(), 1.0f) << step;
        EXPECT_EQ(node->getDrag(), 0.0f) << step;
    }
    EXPECT_TRUE(p->isObjectDestroyed());
    EXPECT_TRUE(mesh->log->empty());
    t->setGeometry("");
    EXPECT_EQ(scriptOf(t), "ObjectTemplate.create Particle plain\n");
}

// The commands store what they are given, whole and unchanged, and answer it; the script form
// writes the settings that differ from the defaults in its order and reads back to the same text.
TEST_F(Particles, CommandsSetAndQueryAndTheScriptReadsBack) {
    ParticleTemplate* t = make("rock", "ObjectTemplate.mesh rock");
    EXPECT_EQ(runLine("ObjectTemplate.mesh"), "MRMMesh:rock");
    EXPECT_EQ(runLine("ObjectTemplate.geometry"), "MRMMesh:rock");
    EXPECT_EQ(scriptOf(t), "ObjectTemplate.create Particle rock\nObjectTemplate.geometry MRMMesh:rock\n");

    const struct {
        const char* line;
        const char* query;  // the line's command with no argument
        const char* answer;
    } cases[] = {
        {"ObjectTemplate.hasResponsePhysics 0", "ObjectTemplate.hasResponsePhysics", "1"},
        {"ObjectTemplate.hasCollisionPhysics 1", "ObjectTemplate.hasCollisionPhysics", "1"},
        // Unlike the setters by parts, the commands neither clip nor drop the random sign.
        {"ObjectTemplate.timeToLive CRD_UNIFORM/3/-2/1", "ObjectTemplate.timeToLive", "CRD_UNIFORM/3/-2/1"},
        {"ObjectTemplate.size CRD_NORMAL/-1/0.5/0", "ObjectTemplate.size", "CRD_NORMAL/-1/0.5/0"},
        {"ObjectTemplate.gravityModifier CRD_NONE/-2/0/0", "ObjectTemplate.gravityModifier", "CRD_NONE/-2/0/0"},
        {"ObjectTemplate.drag CRD_EXPONENTIAL/0.2/0/0", "ObjectTemplate.drag", "CRD_EXPONENTIAL/0.2/0/0"},
        {"ObjectTemplate.sizeModifier 2", "ObjectTemplate.sizeModifier", "2/0/0"},
        {"ObjectTemplate.sizeModifierY 3", "ObjectTemplate.sizeModifier", "2/3/0"},
        {"ObjectTemplate.sizeModifierZ -4.5", "ObjectTemplate.sizeModifierZ", "-4.5"},
        {"ObjectTemplate.sizeModifierX 0.25", "ObjectTemplate.sizeModifierX", "0.25"},
        {"ObjectTemplate.sizeOverTime 100/2", "ObjectTemplate.sizeOverTime", "100/2"},
        // The values of a curve are kept as given, negative ones too.
        {"ObjectTemplate.gravityModifierOverTime 0/1|50/-3", "ObjectTemplate.gravityModifierOverTime", "0/1|50/-3"},
        {"ObjectTemplate.dragOverTime 20/0.5", "ObjectTemplate.dragOverTime", "20/0.5"},
        {"ObjectTemplate.alphaOverTime 0/1|50/0.5|100/0", "ObjectTemplate.alphaOverTime", "0/1|50/0.5|100/0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runLine(c.line), "") << c.line;
        EXPECT_EQ(runLine(c.query), c.answer) << c.line;
    }
    EXPECT_TRUE(t->getHasResponsePhysics());
    // A curve command replaces the whole curve: a point at 100 alone rises from 1 at the start.
    EXPECT_FLOAT_EQ(t->getSizeOverTime().getSample(0), 1.0f);
    EXPECT_FLOAT_EQ(t->getSizeOverTime().getSample(50), 1.5f);
    EXPECT_FLOAT_EQ(t->getSizeOverTime().getSample(100), 2.0f);
    EXPECT_FALSE(t->getSizeOverTime().isUsed(0));
    run("ObjectTemplate.dragOverTime 40/2");
    EXPECT_FALSE(t->getDragOverTime().isUsed(20));

    const std::string saved = scriptOf(t);
    EXPECT_EQ(saved,
              "ObjectTemplate.create Particle rock\n"
              "ObjectTemplate.geometry MRMMesh:rock\n"
              "ObjectTemplate.hasCollisionPhysics 1\n"
              "ObjectTemplate.timeToLive CRD_UNIFORM/3/-2/1\n"
              "ObjectTemplate.size CRD_NORMAL/-1/0.5/0\n"
              "ObjectTemplate.gravityModifier CRD_NONE/-2/0/0\n"
              "ObjectTemplate.drag CRD_EXPONENTIAL/0.2/0/0\n"
              "ObjectTemplate.sizeModifier 0.25/3/-4.5\n"
              "ObjectTemplate.sizeOverTime 100/2\n"
              "ObjectTemplate.gravityModifierOverTime 0/1|50/-3\n"
              "ObjectTemplate.dragOverTime 40/2\n"
              "ObjectTemplate.alphaOverTime 0/1|50/0.5|100/0\n");
    objectTemplateManager->deleteAll();
    run(saved);
    ASSERT_NE(particleTemplate("rock"), nullptr);
    EXPECT_EQ(scriptOf(particleTemplate("rock")), saved);
    // A short write answers false.
    EXPECT_EQ(scriptOf(particleTemplate("rock"), uint32_t(saved.size() - 1)).rfind("(false) ", 0), 0u);
}

// A distribution is judged by its kind and first value only: b and the sign flag alone write
// nothing. A size modifier of zeros is not written either, nor is a curve with no marked point.
TEST_F(Particles, DistributionsAtTheirDefaultKindAndValueAreNotSaved) {
    ParticleTemplate* t = make("quiet",
                               "ObjectTemplate.timeToLive CRD_NONE/10/5/1\nObjectTemplate.size CRD_NONE/1/3/0\n"
                               "ObjectTemplate.gravityModifier CRD_NONE/1/0/1\nObjectTemplate.drag CRD_NONE/0/9/0\n"
                               "ObjectTemplate.sizeModifier 0/-0/0\nObjectTemplate.hasCollisionPhysics 0");
    t->setAlphaOverTime(OverTimeDistribution(0.5f));
    EXPECT_EQ(scriptOf(t), "ObjectTemplate.create Particle quiet\n");
    run("ObjectTemplate.timeToLive CRD_NONE/10.5/0/0");
    EXPECT_EQ(scriptOf(t), "ObjectTemplate.create Particle quiet\nObjectTemplate.timeToLive CRD_NONE/10.5/0/0\n");
}

TEST_F(Particles, CommandsActOnlyOnAParticleTemplate) {
    ParticleTemplate* t = make("spark", "ObjectTemplate.timeToLive CRD_NONE/2/0/0");
    EXPECT_EQ(runLine("ObjectTemplate.timeToLive"), "CRD_NONE/2/0/0");
    // With an emitter active, the emitter's life answers and the particle's own commands are refused.
    EXPECT_EQ(runLine("ObjectTemplate.create Emitter smoke"), "smoke");
    run("ObjectTemplate.timeToLive CRD_NONE/4/0/0");
    EXPECT_EQ(runLine("ObjectTemplate.timeToLive"), "CRD_NONE/4/0/0");
    for (const char* line :
         {"ObjectTemplate.alphaOverTime 0/1", "ObjectTemplate.sizeModifier 1/1/1", "ObjectTemplate.sizeModifierX 1"})
        EXPECT_EQ(runLine(line), "Unknown object or method!") << line;
    EXPECT_EQ(t->getTimeToLive().getFirst(), 2.0f);
    EXPECT_FALSE(t->getAlphaOverTime().isUsed(0));
    // A geometry name that could not be read back from the saved script is refused.
    ParticleTemplate* named = make("named", "ObjectTemplate.mesh rock");
    world.takeChannel();
    for (const char* line : {"ObjectTemplate.geometry a\x01b", "ObjectTemplate.mesh a\x01b"}) {
        runLine(line);
        EXPECT_EQ(named->getGeometry(), "MRMMesh:rock") << line;
        EXPECT_NE(world.takeChannel().find("refused"), std::string::npos) << line;
    }
}

TEST_F(Particles, PointEditorsAndSettersByParts) {
    ParticleTemplate* t = make("edited");
    t->setSizeOverTime(50, -3.0f);
    EXPECT_EQ(t->getSizeOverTime().getSample(50), 3.0f);
    EXPECT_TRUE(t->getSizeOverTime().isUsed(50));
    const OverTimeDistribution before = t->getSizeOverTime();
    t->setSizeOverTime(101, 1.0f);
    t->setSizeOverTime(-1, 1.0f);
    EXPECT_EQ(t->getSizeOverTime(), before);
    t->setGravityModifierOverTime(50, -3.0f);
    EXPECT_EQ(t->getGravityModifierOverTime().getSample(50), -3.0f);
    t->setDragOverTime(100, 0.0f);
    t->setDragOverTime(30, 2.0f);
    const OverTimeDistribution drag = t->getDragOverTime();
    t->clearDragOverTime(10, 5);
    t->clearDragOverTime(-1, 5);
    t->clearDragOverTime(5, 101);
    EXPECT_EQ(t->getDragOverTime(), drag);
    t->clearDragOverTime(20, 100);
    EXPECT_EQ(t->getDragOverTime(), OverTimeDistribution(1.0f));
    t->clearSizeOverTime(50, 50);
    t->clearGravityModifierOverTime(0, 100);
    EXPECT_EQ(t->getSizeOverTime(), OverTimeDistribution(1.0f));
    EXPECT_EQ(t->getGravityModifierOverTime(), OverTimeDistribution(1.0f));

    // Life and size are clipped and lose the random sign; gravity and drag keep what they are given.
    t->setTimeToLive(CRD_UNIFORM, 5.0f, -2.0f, true);
    EXPECT_EQ(t->getTimeToLive(), RandomDistribution(CRD_UNIFORM, 2.0f, 5.0f, false));
    t->setSize(CRD_NONE, -1.0f, 0.5f, true);
    EXPECT_EQ(t->getSize(), RandomDistribution(CRD_NONE, 0.0f, 0.5f, false));
    t->setGravityModifier(CRD_NORMAL, -1.0f, -2.0f, true);
    EXPECT_EQ(t->getGravityModifier(), RandomDistribution(CRD_NORMAL, -1.0f, -2.0f, true));
    t->setDrag(CRD_UNIFORM, 3.0f, 1.0f, true);
    EXPECT_EQ(t->getDrag(), RandomDistribution(CRD_UNIFORM, 3.0f, 1.0f, true));
}

// A particle draws its four values in order from the global generator, joins the update list as a
// dynamic object without collision, registers its node, and answers as a player object.
TEST_F(Particles, AParticleDrawsInOrderAndSetsUpItsNode) {
    ParticleTemplate* t =
        make("drawn",
             "ObjectTemplate.timeToLive CRD_UNIFORM/1/2/0\nObjectTemplate.size CRD_UNIFORM/3/4/0\n"
             "ObjectTemplate.gravityModifier CRD_UNIFORM/5/6/0\nObjectTemplate.drag CRD_UNIFORM/7/8/0\n"
             "ObjectTemplate.hasCollisionPhysics 1");
    Rand.setSeed(1234);
    const float expected[4] = {t->getTimeToLive().draw(), t->getSize().draw(), t->getGravityModifier().draw(),
                               t->getDrag().draw()};
    Rand.setSeed(1234);
    Particle* p = particleOf(t);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTimeToLive(), expected[0]);
    EXPECT_EQ(p->getSize(), expected[1]);
    EXPECT_EQ(p->getGravityModifier(), expected[2]);
    EXPECT_EQ(p->getDrag(), expected[3]);
    EXPECT_EQ(p->getClassID(), CID_PlayerObject);
    EXPECT_EQ(p->getFlags() & (OFHasUpdate | OFIsDynamic | OFHasCollision), OFHasUpdate | OFIsDynamic);
    EXPECT_TRUE(world.inUpdateList(p));
    EXPECT_EQ(p->getGeometry(), nullptr);
    PointPhysicsNode* node = nodeOf(p);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getDrag(), expected[3]);
    EXPECT_EQ(p->queryComponent(IID_IPhysicsNode, IID_IPhysicsNode), static_cast<IBase*>(node));
    ASSERT_EQ(world.nodes.getNodes().size(), 1u);
    EXPECT_EQ(world.nodes.getNodes().front(), node);
    EXPECT_EQ(world.takeChannel(), "");
    // The deferred pass deletes it: its node leaves the manager.
    p->destroy();
    world.manager->destroyObjects();
    EXPECT_TRUE(world.nodes.getNodes().empty());
}

TEST_F(Particles, WithoutANodeManagerTheNodeIsKeptUnregistered) {
    ParticleTemplate* t = make("lonely");
    physicsNodeManager = nullptr;
    Particle* p = particleOf(t);
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: No physicsNodeManager allocated.");
    ASSERT_NE(nodeOf(p), nullptr);
    p->handleUpdate(1.0f, 0);
    EXPECT_EQ(nodeOf(p)->getGravityModifier(), 1.0f);
    p->destroy();
    world.manager->destroyObjects();
    physicsNodeManager = &world.nodes;
    EXPECT_TRUE(world.nodes.getNodes().empty());
    EXPECT_EQ(world.takeChannel(), "");
}

TEST_F(Particles, TheLiveCountRisesAndFalls) {
    ParticleTemplate* t = make("counted");
    const int32_t before = Particle::getNoParticlesDebug();
    Particle* a = particleOf(t);
    Particle* b = particleOf(t);
    EXPECT_EQ(Particle::getNoParticlesDebug(), before + 2);
    a->destroy();
    EXPECT_EQ(Particle::getNoParticlesDebug(), before + 2);
    world.manager->destroyObjects();
    EXPECT_EQ(Particle::getNoParticlesDebug(), before + 1);
    b->destroy();
    world.manager->destroyObjects();
    EXPECT_EQ(Particle::getNoParticlesDebug(), before);
}

// The geometry is found by name when the first particle is made and kept; a name the manager does
// not know is reported for every particle and tried again by the next.
TEST_F(Particles, TheGeometryIsFoundOnceAndKept) {
    ParticleTemplate* t = make("chip", "ObjectTemplate.geometry chipMesh");
    Particle* lost = particleOf(t);
    EXPECT_EQ(lost->getGeometry(), nullptr);
    particleOf(t);
    const std::string warning =
        "\nSTREAM_WARNING: Couldn't create geometry \"chipMesh\" when creating object of template \"chip\"";
    EXPECT_EQ(world.takeChannel(), warning + warning);

    LoggingMeshTemplate* chip = addMesh("chipMesh");
    addMesh("otherMesh");
    ASSERT_NE(particleOf(t)->getGeometry(), nullptr);
    EXPECT_EQ(t->getGeometryTemplate(), chip);
    run("ObjectTemplate.geometry otherMesh");
    ASSERT_NE(particleOf(t)->getGeometry(), nullptr);
    EXPECT_EQ(chip->made, 2);
    EXPECT_EQ(world.takeChannel(), "");
    // The template keeps the geometry template through the manager's deleteAll.
    geometries->deleteAll();
    ASSERT_NE(particleOf(t)->getGeometry(), nullptr);
    EXPECT_EQ(chip->made, 3);
    // "mesh" names a mesh by the "MRMMesh:" form; the manager makes no such template here.
    ParticleTemplate* rock = make("rock", "ObjectTemplate.mesh rock");
    EXPECT_EQ(particleOf(rock)->getGeometry(), nullptr);
    EXPECT_EQ(world.takeChannel(),
              "\nSTREAM_WARNING: Couldn't create geometry \"MRMMesh:rock\" when creating object of template \"rock\"");
}

// A ten-second particle fading from opaque: stepped by a second, its geometry gets the alpha of
// each step's age (none while it is 255) and its node the curve-scaled gravity and drag of that age;
// the tenth step ends it.
TEST_F(Particles, AFadingParticleSendsTheAlphaOfEachStepAndEndsAtItsLife) {
    LoggingMeshTemplate* mesh = addMesh("shard");
    ParticleTemplate* t =
        make("fading",
             "ObjectTemplate.geometry shard\nObjectTemplate.alphaOverTime 0/1|100/0\n"
             "ObjectTemplate.gravityModifier CRD_NONE/2/0/0\nObjectTemplate.drag CRD_NONE/0.5/0/0\n"
             "ObjectTemplate.gravityModifierOverTime 0/1|100/3\nObjectTemplate.dragOverTime 0/2|100/0");
    Particle* p = particleOf(t);
    PointPhysicsNode* node = nodeOf(p);
    ASSERT_NE(node, nullptr);
    for (int step = 0; step < 10; ++step) {
        EXPECT_FALSE(p->isObjectDestroyed()) << step;
        p->handleUpdate(1.0f, 0);
        EXPECT_NEAR(node->getGravityModifier(), 2.0f * (1.0f + 0.2f * float(step)), 1e-5) << step;
        EXPECT_NEAR(node->getDrag(), 0.5f * (2.0f - 0.2f * float(step)), 1e-5) << step;
    }
    EXPECT_TRUE(p->isObjectDestroyed());
    const CallLog expected = {"alpha 229", "alpha 204", "alpha 178", "alpha 153", "alpha 127",
                              "alpha 102", "alpha 76",  "alpha 51",  "alpha 25"};
    EXPECT_EQ(*mesh->log, expected);
    // Updated after its end, it reads the curves' end points.
    mesh->log->clear();
    p->handleUpdate(1.0f, 0);
    EXPECT_EQ(*mesh->log, CallLog{"alpha 0"});
    EXPECT_NEAR(node->getGravityModifier(), 6.0f, 1e-5);
}

// The scale and alpha steps, by the size modifier, the alpha curve and what the geometry answers;
// two steps of a quarter of the life each.
TEST_F(Particles, ScaleAndAlphaFollowTheModifierTheCurveAndTheGeometry) {
    const struct {
        const char* lines;
        bool scaleable, mesh;
        CallLog calls;
    } cases[] = {
        {"ObjectTemplate.sizeModifier 0/2/0\nObjectTemplate.size CRD_NONE/3/0/0",
         true,
         true,
         {"scale 1/6/1", "scale 1/6/1"}},
        {"ObjectTemplate.sizeModifier -1/0/0\nObjectTemplate.size CRD_NONE/3/0/0",
         true,
         true,
         {"scale 1/1/1", "scale 1/1/1"}},
        {"ObjectTemplate.sizeModifier 1/1/0.5\nObjectTemplate.sizeOverTime 0/2|100/0",
         true,
         true,
         {"scale 2/2/1", "scale 1.5/1.5/0.75"}},
        {"ObjectTemplate.sizeModifier 1/1/1", false, true, {}},
        // No point at 0 percent: the alpha is never touched, though the curve falls.
        {"ObjectTemplate.alphaOverTime 50/0.5|100/0", true, true, {}},
        {"ObjectTemplate.alphaOverTime 0/1|100/0", true, true, {"alpha 191"}},
        {"ObjectTemplate.alphaOverTime 0/0.5", true, false, {}},
        // Values outside 0 to 1 keep the low 8 bits of the product.
        {"ObjectTemplate.alphaOverTime 0/1.5", true, true, {"alpha 126", "alpha 126"}},
        {"ObjectTemplate.alphaOverTime 0/-0.1", true, true, {"alpha 231", "alpha 231"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "case" + std::to_string(n++);
        LoggingMeshTemplate* mesh = addMesh(name + "Mesh", c.scaleable, c.mesh);
        ParticleTemplate* t = make(name, "ObjectTemplate.geometry " + name +
                                             "Mesh\nObjectTemplate.timeToLive "
                                             "CRD_NONE/4/0/0\n" +
                                             c.lines);
        Particle* p = particleOf(t);
        p->handleUpdate(1.0f, 0);
        p->handleUpdate(1.0f, 0);
        EXPECT_EQ(*mesh->log, c.calls) << c.lines;
        // With simple physics the visual steps are skipped.
        mesh->log->clear();
        Particle* simple = particleOf(t);
        simple->updateFlags(OFHasSimplePhysics, 0);
        simple->handleUpdate(1.0f, 0);
        EXPECT_TRUE(mesh->log->empty()) << c.lines;
    }
}

// A life of zero or less reads the curves at their start and ends at the first step.
TEST_F(Particles, ALifeOfZeroOrLessEndsAtTheFirstStep) {
    LoggingMeshTemplate* mesh = addMesh("dust");
    int n = 0;
    for (const char* life : {"CRD_NONE/0/0/0", "CRD_NONE/-2/0/0"}) {
        mesh->log->clear();
        ParticleTemplate* t = make("short" + std::to_string(n++),
                                   std::string("ObjectTemplate.geometry dust\nObjectTemplate.timeToLive ") + life +
                                       "\nObjectTemplate.alphaOverTime 0/0.5|100/0\n"
                                       "ObjectTemplate.gravityModifierOverTime 0/4|100/0");
        Particle* p = particleOf(t);
        p->handleUpdate(1.0f / 30.0f, 0);
        EXPECT_TRUE(p->isObjectDestroyed()) << life;
        EXPECT_EQ(*mesh->log, CallLog{"alpha 127"}) << life;
        EXPECT_EQ(nodeOf(p)->getGravityModifier(), 4.0f) << life;
    }
}

TEST(ParticleAlpha, TheByteIsTheLowEightBitsOfTheTruncatedProduct) {
    const std::pair<float, int> cases[] = {{1.0f, 255},  {0.9f, 229}, {0.0f, 0},  {1.5f, 126}, {2.0f, 254},
                                           {-0.1f, 231}, {-1.0f, 1},  {1e30f, 0}, {-0.001f, 0}};
    for (const auto& [value, byte] : cases) EXPECT_EQ(int(particleAlphaByte(value)), byte) << value;
    EXPECT_EQ(particleAlphaByte(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(particleAlphaByte(std::numeric_limits<float>::infinity()), 0);
}

// An emitter giving particles off pre-caches one: made, initialised and destroyed.
TEST_F(Particles, AnEmittersPreCacheMakesAndDestroysOneParticle) {
    make("Debris", "ObjectTemplate.timeToLive CRD_UNIFORM/1/2/0");
    EXPECT_EQ(runLine("ObjectTemplate.create Emitter DebrisEmitter"), "DebrisEmitter");
    run("ObjectTemplate.template Debris");
    const int32_t before = Particle::getNoParticlesDebug();
    objectTemplateManager->getTemplate("DebrisEmitter")->preCache();
    EXPECT_EQ(Particle::getNoParticlesDebug(), before + 1);
    EXPECT_EQ(world.nodes.getNodes().size(), 1u);
    world.manager->destroyObjects();
    EXPECT_EQ(Particle::getNoParticlesDebug(), before);
    EXPECT_TRUE(world.nodes.getNodes().empty());
    EXPECT_NE(objectTemplateManager->getTemplate("Debris")->getFlags() & OTFTemplateHasBeenUsed, 0u);
    EXPECT_EQ(world.takeChannel(), "");
}

}  // namespace
