// Sprite particle templates, their properties and script form, and sprite particle objects with
// their empty particle systems: leaving the update list, and removing themselves once let go.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/ConsoleLine.h"
#include "EffectModuleFixture.h"
#include "Engine/GeomBase/ParticleSystem.h"
#include "Engine/WorldObjTemplFx/ConsoleDistribution.h"
#include "Engine/WorldObjTemplFx/SpriteParticle.h"

using effect_test::EffectModule;
using korrin_test::runLine;
using namespace simple_world;

namespace {

class SpriteParticles : public EffectModule {
protected:
    SpriteParticleNewTemplate* sprite(const std::string& name) {
        auto* t = const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate(name));
        return t != nullptr ? static_cast<SpriteParticleNewTemplate*>(t->queryImplementation(38048)) : nullptr;
    }
    // A new template made as a script makes it, left active.
    SpriteParticleNewTemplate* make(const std::string& name) {
        EXPECT_EQ(runLine("ObjectTemplate.create SpriteParticle " + name), name);
        return sprite(name);
    }
    // The lines after the common ones.
    std::string ownLines(SpriteParticleNewTemplate* t) {
        const std::string all = scriptOf(t);
        const std::string common = "ObjectTemplate.create SpriteParticle " + t->getName() + "\n";
        return all.compare(0, common.size(), common) == 0 ? all.substr(common.size()) : "(no create line) " + all;
    }
    // Runs the lines; each must be taken without an answer.
    static void run(const std::string& lines) {
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) EXPECT_EQ(runLine(line), "") << line;
    }
};

const char* const kDefaultLines = "ObjectTemplate.initRotation CRD_NONE/1/0/0\nObjectTemplate.colorRGBAOverTime \n";

TEST_F(SpriteParticles, TemplateAnswersItsInterfacesAndOwnsAParticleSystemTemplate) {
    SpriteParticleNewTemplate* t = make("smoke");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getClassID(), 38048u);
    EXPECT_EQ(t->queryInterface(1), static_cast<IBase*>(static_cast<IObjectTemplate*>(t)));
    EXPECT_EQ(t->queryInterface(50020), static_cast<IBase*>(static_cast<IObjectTemplate*>(t)));
    EXPECT_EQ(t->queryInterface(923378943), static_cast<IBase*>(static_cast<io::IConsoleSaveable*>(t)));
    EXPECT_EQ(t->queryInterface(1227874558), nullptr);
    EXPECT_EQ(t->queryImplementation(38048), static_cast<void*>(t));
    EXPECT_EQ(t->queryImplementation(37999), static_cast<void*>(t));
    for (uint32_t other : {CID_SimpleObjectTemplate, CID_LightTemplate, CID_EmitterTemplate})
        EXPECT_EQ(t->queryImplementation(other), nullptr) << other;
    EXPECT_EQ(t->getFlags() & 64u, 64u);
    EXPECT_TRUE(t->getUseMipMaps());
    ASSERT_NE(t->getParticleSystemTemplate(), nullptr);
    EXPECT_FALSE(t->getParticleSystemTemplate()->isBuilt());
    EXPECT_EQ(t->getSrcBlendMode(), 16u);
    EXPECT_EQ(t->getDestBlendMode(), 32u);
    EXPECT_EQ(t->getColorRGBAOverTime().channels[3].getSample(50), 255.0f);

    // The class factory: an outer object gives nothing; an interface the template lacks releases it.
    IBase* made = SpriteParticleNewTemplate::create(50020, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->release(), 0);
    EXPECT_EQ(SpriteParticleNewTemplate::create(50020, made), nullptr);
    EXPECT_EQ(SpriteParticleNewTemplate::create(1227874558, nullptr), nullptr);
}

// Each case: script lines on a new template, then what its script form writes after the common lines.
TEST_F(SpriteParticles, ScriptWritesWhatDiffersFromTheDefaults) {
    const struct {
        const char* lines;
        std::string written;
    } cases[] = {
        {"", kDefaultLines},
        // A fixed value is judged by its kind and first value only.
        {"ObjectTemplate.timeToLive CRD_NONE/10/4/1\nObjectTemplate.size CRD_NONE/1/0/1\n"
         "ObjectTemplate.drag CRD_NONE/0/3/0",
         kDefaultLines},
        {"ObjectTemplate.timeToLive CRD_UNIFORM/10/4/1\nObjectTemplate.drag CRD_NONE/0.5/0/0",
         std::string("ObjectTemplate.timeToLive CRD_UNIFORM/10/4/1\nObjectTemplate.drag CRD_NONE/0.5/0/0\n") +
             kDefaultLines},
        // The server keeps no texture: neither the texture nor the mip-map line is written.
        {"ObjectTemplate.texture smoke.dds\nObjectTemplate.useMipMaps 0", kDefaultLines},
        // Frame counts: 0 and 1 write no animation line, 2 all but an unmarked curve.
        {"ObjectTemplate.numAnimationFrames 1\nObjectTemplate.animationSpeed CRD_UNIFORM/1/2/0\n"
         "ObjectTemplate.animationSpeedOverTime 0/1|100/2",
         kDefaultLines},
        {"ObjectTemplate.numAnimationFrames 2", std::string(kDefaultLines) +
                                                    "ObjectTemplate.numAnimationFrames 2\n"
                                                    "ObjectTemplate.initAnimationFrame CRD_NONE/1/0/0\n"
                                                    "ObjectTemplate.animationSpeed CRD_NONE/1/0/0\n"},
        {"ObjectTemplate.numAnimationFrames 4\nObjectTemplate.animationSpeedOverTime 0/1|100/2",
         std::string(kDefaultLines) + "ObjectTemplate.numAnimationFrames 4\n"
                                      "ObjectTemplate.initAnimationFrame CRD_NONE/1/0/0\n"
                                      "ObjectTemplate.animationSpeed CRD_NONE/1/0/0\n"
                                      "ObjectTemplate.animationSpeedOverTime 0/1|100/2\n"},
        // A negative count is taken as 0.
        {"ObjectTemplate.numAnimationFrames -3", kDefaultLines},
        // Each blend factor is written when it is not its own default.
        {"ObjectTemplate.srcBlendMode BMInvSourceAlpha\nObjectTemplate.destBlendMode BMOne",
         "ObjectTemplate.initRotation CRD_NONE/1/0/0\nObjectTemplate.srcBlendMode BMInvSourceAlpha\n"
         "ObjectTemplate.destBlendMode BMOne\nObjectTemplate.colorRGBAOverTime \n"},
        {"ObjectTemplate.srcBlendMode BMOne\nObjectTemplate.destBlendMode BMInvSourceAlpha",
         "ObjectTemplate.initRotation CRD_NONE/1/0/0\nObjectTemplate.srcBlendMode BMOne\n"
         "ObjectTemplate.colorRGBAOverTime \n"},
        // A time to live given after the build that a blend factor made is written again after the
        // factor, whose line builds the template when it is read back; one the build fixed is not.
        {"ObjectTemplate.srcBlendMode BMOne\nObjectTemplate.timeToLive CRD_UNIFORM/1/2/0",
         "ObjectTemplate.timeToLive CRD_UNIFORM/1/2/0\nObjectTemplate.initRotation CRD_NONE/1/0/0\n"
         "ObjectTemplate.srcBlendMode BMOne\nObjectTemplate.timeToLive CRD_UNIFORM/1/2/0\n"
         "ObjectTemplate.colorRGBAOverTime \n"},
        {"ObjectTemplate.timeToLive CRD_UNIFORM/1/2/1\nObjectTemplate.useUVRotation 1",
         "ObjectTemplate.timeToLive CRD_UNIFORM/1/1/0\nObjectTemplate.initRotation CRD_NONE/1/0/0\n"
         "ObjectTemplate.useUVRotation 1\nObjectTemplate.colorRGBAOverTime \n"},
        {"ObjectTemplate.useUVRotation 0\nObjectTemplate.timeToLive CRD_NONE/3/0/1",
         std::string("ObjectTemplate.timeToLive CRD_NONE/3/0/1\n") + kDefaultLines},
        // A marked curve is written, an unmarked one not.
        {"ObjectTemplate.dragOverTime 0/2", "ObjectTemplate.dragOverTime 0/2\n" + std::string(kDefaultLines)},
        {"ObjectTemplate.alphaTestRefOverTime 10/0.5",
         std::string(kDefaultLines) + "ObjectTemplate.alphaTestRefOverTime 10/0.5\n"},
        // Every switch and every other setting, in the writer's order.
        {"ObjectTemplate.hasStaticColor 1\nObjectTemplate.alphaTestRef CRD_NONE/0.2/0/0\n"
         "ObjectTemplate.colorRGBAOverTime 0/255/0/0/255|100/255/255/0/0\nObjectTemplate.rotationSpeedOverTime 50/3\n"
         "ObjectTemplate.XYSizeRatioOverTime 0/2\nObjectTemplate.rotationSpeed CRD_NORMAL/1/2/1\n"
         "ObjectTemplate.XYSizeRatio CRD_NONE/2/0/0\nObjectTemplate.useUVRotation 1\n"
         "ObjectTemplate.initRotation CRD_UNIFORM/0/6.28/1\nObjectTemplate.turnsInMovingDirection 1\n"
         "ObjectTemplate.gravityModifierOverTime 100/0\nObjectTemplate.sizeOverTime 0/1|100/3\n"
         "ObjectTemplate.gravityModifier CRD_NONE/-1/0/0\nObjectTemplate.size CRD_EXPONENTIAL/2/0/0\n"
         "ObjectTemplate.hasResponsePhysics 1\nObjectTemplate.hasCollisionPhysics 1",
         "ObjectTemplate.hasCollisionPhysics 1\nObjectTemplate.hasResponsePhysics 1\n"
         "ObjectTemplate.size CRD_EXPONENTIAL/2/0/0\nObjectTemplate.gravityModifier CRD_NONE/-1/0/0\n"
         "ObjectTemplate.sizeOverTime 0/1|100/3\nObjectTemplate.gravityModifierOverTime 100/0\n"
         "ObjectTemplate.turnsInMovingDirection 1\nObjectTemplate.initRotation CRD_UNIFORM/0/6.28/1\n"
         "ObjectTemplate.useUVRotation 1\nObjectTemplate.XYSizeRatio CRD_NONE/2/0/0\n"
         "ObjectTemplate.rotationSpeed CRD_NORMAL/1/2/1\nObjectTemplate.XYSizeRatioOverTime 0/2\n"
         "ObjectTemplate.rotationSpeedOverTime 50/3\n"
         "ObjectTemplate.colorRGBAOverTime 0/255/0/0/255|100/255/255/0/0\n"
         "ObjectTemplate.alphaTestRef CRD_NONE/0.2/0/0\nObjectTemplate.hasStaticColor 1\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        const std::string name = "sprite" + std::to_string(n++);
        SpriteParticleNewTemplate* t = make(name);
        ASSERT_NE(t, nullptr);
        run(c.lines);
        const std::string written = ownLines(t);
        EXPECT_EQ(written, c.written);
        // The lines read back to the same script.
        objectTemplateManager->deleteAll();
        SpriteParticleNewTemplate* again = make(name);
        ASSERT_NE(again, nullptr);
        run(written);
        EXPECT_EQ(ownLines(again), written);
    }
}

TEST_F(SpriteParticles, AShortStreamAnswersFalseAfterTheCommonLines) {
    SpriteParticleNewTemplate* t = make("puff");
    ASSERT_NE(t, nullptr);
    const std::string common = "ObjectTemplate.create SpriteParticle puff\n";
    EXPECT_EQ(scriptOf(t, uint32_t(common.size() + 10)), "(false) " + common);
    EXPECT_EQ(scriptOf(t, 5), "(false) ");
    EXPECT_FALSE(t->makeScript(nullptr));
}

TEST_F(SpriteParticles, BlendModesAreReadByNameIgnoringCase) {
    SpriteParticleNewTemplate* t = make("puff");
    ASSERT_NE(t, nullptr);
    const struct {
        const char* line;
        const char* src;
    } steps[] = {
        {"ObjectTemplate.srcBlendMode", "BMSourceAlpha"},
        {"ObjectTemplate.srcBlendMode bmone", "BMOne"},
        {"ObjectTemplate.srcBlendMode BMSourceAlphaSaturate", "BMSourceAlphaSaturate"},
        // A word that names no factor leaves the setting alone.
        {"ObjectTemplate.srcBlendMode BMNothing", "BMSourceAlphaSaturate"},
        {"ObjectTemplate.srcBlendMode BM", "BMSourceAlphaSaturate"},
        {"ObjectTemplate.srcBlendMode bmzero", "BMZero"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        runLine(step.line);
        EXPECT_EQ(runLine("ObjectTemplate.srcBlendMode"), step.src);
    }
    // A value that is no factor queries as the empty text.
    t->setDestBlendMode(3);
    EXPECT_EQ(runLine("ObjectTemplate.destBlendMode"), "");
    EXPECT_EQ(ownLines(t),
              "ObjectTemplate.initRotation CRD_NONE/1/0/0\nObjectTemplate.srcBlendMode BMZero\n"
              "ObjectTemplate.destBlendMode \nObjectTemplate.colorRGBAOverTime \n");
    // Before any reading the holder holds no factor: an unknown name on a fresh command changes
    // nothing either.
    EXPECT_EQ(runLine("ObjectTemplate.destBlendMode BMWhatever"), "");
    EXPECT_EQ(t->getDestBlendMode(), 3u);
}

TEST_F(SpriteParticles, PropertiesQueryWhatTheySet) {
    SpriteParticleNewTemplate* t = make("puff");
    ASSERT_NE(t, nullptr);
    const struct {
        const char* line;
        const char* query;
        const char* answer;
    } steps[] = {
        // The texture word is read and dropped.
        {"ObjectTemplate.texture smoke", "ObjectTemplate.texture", ""},
        {"ObjectTemplate.colorRGBAOverTime 0/255/0/0/255|100/255/255/0/0", "ObjectTemplate.colorRGBAOverTime",
         "0/255/0/0/255|100/255/255/0/0"},
        // Points outside 0 to 100 are skipped and reading goes on.
        {"ObjectTemplate.colorRGBAOverTime 150/1/1/1/1|-1/2/2/2/2|50/7/8/9/10|60/1/1/1/1",
         "ObjectTemplate.colorRGBAOverTime", "50/7/8/9/10|60/1/1/1/1"},
        {"ObjectTemplate.hasStaticColor true", "ObjectTemplate.hasStaticColor", "0"},
        {"ObjectTemplate.hasStaticColor 1", "ObjectTemplate.hasStaticColor", "1"},
        {"ObjectTemplate.numAnimationFrames 4", "ObjectTemplate.numAnimationFrames", "4"},
        {"ObjectTemplate.numAnimationFrames -4", "ObjectTemplate.numAnimationFrames", "0"},
        {"ObjectTemplate.useMipMaps 0", "ObjectTemplate.useMipMaps", "0"},
        {"ObjectTemplate.sizeOverTime 0/1|100/3", "ObjectTemplate.sizeOverTime", "0/1|100/3"},
        {"ObjectTemplate.rotationSpeed CRD_UNIFORM/-1/1/1", "ObjectTemplate.rotationSpeed", "CRD_UNIFORM/-1/1/1"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        EXPECT_EQ(runLine(step.line), "");
        EXPECT_EQ(runLine(step.query), step.answer);
    }
    EXPECT_EQ(t->getTexture(), "");
    EXPECT_TRUE(t->getHasStaticColor());
    EXPECT_FALSE(t->getUseMipMaps());
    EXPECT_EQ(t->getNumAnimationFrames(), 0u);
}

TEST_F(SpriteParticles, AColourTextMarksAllFourChannels) {
    SpriteParticleNewTemplate* t = make("puff");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(runLine("ObjectTemplate.colorRGBAOverTime"), "");
    EXPECT_EQ(runLine("ObjectTemplate.colorRGBAOverTime 50/0/0/0/0"), "");
    for (const OverTimeDistribution& channel : t->getColorRGBAOverTime().channels) {
        EXPECT_FLOAT_EQ(channel.getSample(0), 1.0f);
        EXPECT_FLOAT_EQ(channel.getSample(25), 0.5f);
        EXPECT_FLOAT_EQ(channel.getSample(50), 0.0f);
        EXPECT_FLOAT_EQ(channel.getSample(100), 0.0f);
        EXPECT_TRUE(channel.isUsed(50));
        EXPECT_FALSE(channel.isUsed(0));
    }
    EXPECT_EQ(runLine("ObjectTemplate.colorRGBAOverTime"), "50/0/0/0/0");
    // The holder is made anew for every text.
    EXPECT_EQ(runLine("ObjectTemplate.colorRGBAOverTime 10/1/2/3/4"), "");
    EXPECT_EQ(runLine("ObjectTemplate.colorRGBAOverTime"), "10/1/2/3/4");
    EXPECT_FLOAT_EQ(t->getColorRGBAOverTime().channels[2].getSample(0), 1.0f);
    EXPECT_FLOAT_EQ(t->getColorRGBAOverTime().channels[2].getSample(90), 3.0f);
    // Blanks before a value are skipped; one before "|" ends the text.
    OverTimeVec4Distribution read;
    ConsoleType<OverTimeVec4Distribution>::parse("50/ 7/8/9/10 |60/1/1/1/1", read);
    EXPECT_EQ(ConsoleType<OverTimeVec4Distribution>::format(read), "50/7/8/9/10");
}

TEST_F(SpriteParticles, CommandsActOnlyOnASpriteParticleTemplate) {
    EXPECT_EQ(runLine("ObjectTemplate.srcBlendMode BMOne"), "Unknown object or method!");
    SpriteParticleNewTemplate* t = make("puff");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(runLine("ObjectTemplate.create Emitter smoke"), "smoke");
    EXPECT_EQ(runLine("ObjectTemplate.srcBlendMode BMOne"), "Unknown object or method!");
    runLine("ObjectTemplate.timeToLive CRD_UNIFORM/1/2/0");
    EXPECT_EQ(t->getSrcBlendMode(), 16u);
    EXPECT_EQ(t->getTimeToLive().toString(), "CRD_NONE/10/0/0");
}

// The first object, UV-rotation or blend-factor setting builds the particle system template, which
// sets the time to live's second value to its first and clears its flag; later ones stay.
TEST_F(SpriteParticles, TheBuildFixesATimeToLiveSetBeforeIt) {
    const char* const builders[] = {"", "ObjectTemplate.srcBlendMode BMOne", "ObjectTemplate.destBlendMode BMOne",
                                    "ObjectTemplate.useUVRotation 0"};
    int n = 0;
    for (const char* builder : builders) {
        SCOPED_TRACE(builder);
        SpriteParticleNewTemplate* t = make("puff" + std::to_string(n++));
        ASSERT_NE(t, nullptr);
        run("ObjectTemplate.timeToLive CRD_UNIFORM/1/2/1");
        if (*builder != '\0') {
            run(builder);
        } else {
            IObject* object = t->createObject();
            ASSERT_NE(object, nullptr);
        }
        EXPECT_TRUE(t->getParticleSystemTemplate()->isBuilt());
        EXPECT_EQ(runLine("ObjectTemplate.timeToLive"), "CRD_UNIFORM/1/1/0");
        run("ObjectTemplate.timeToLive CRD_UNIFORM/1/2/1");
        if (*builder == '\0') t->createObject();
        EXPECT_EQ(runLine("ObjectTemplate.timeToLive"), "CRD_UNIFORM/1/2/1");
    }
}

TEST_F(SpriteParticles, AnObjectLeavesTheUpdateListAndRemovesItselfOnceLetGo) {
    SpriteParticleNewTemplate* t = make("puff");
    ASSERT_NE(t, nullptr);
    auto* object = world.createObject<SpriteParticleNew>(t);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getClassID(), 50041u);
    EXPECT_FLOAT_EQ(object->getBoundingRadius(), 1.0f);
    EXPECT_NE(object->getFlags() & OFIsDynamic, 0u);
    geom::ParticleSystem* system = object->getParticleSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(object->queryComponent(1227874558, 1227874558), static_cast<IBase*>(system));
    EXPECT_EQ(system->refCount(), 2);  // the object's and the geometry slot's
    ASSERT_EQ(t->getParticleSystemTemplate()->instances().size(), 1u);
    object->init();
    object->updateFlags(OFHasUpdate, 0);
    ASSERT_EQ(object->getFlags() & 0x1802u, 0x1802u);

    // Empty: the first update takes it out of sight, the grid and the update list.
    world.manager->updateObjects(0.1f, 0, 0);
    EXPECT_EQ(object->getFlags() & 0x1802u, 0u);
    EXPECT_FALSE(object->isObjectDestroyed());
    world.manager->updateObjects(0.1f, 0, 0);  // not on the list: nothing happens
    EXPECT_EQ(object->getParticleSystem(), system);
    object->addParticle(Vec3(0, 0, 0), Vec3(0, 1, 0), 1.0f);
    EXPECT_EQ(system->getNumParticlesInParticleSystem(), 0u);

    // Let go: the next update releases the system and destroys the object.
    const unsigned id = object->getId();
    object->removeParticleSystem();
    object->updateFlags(OFHasUpdate, 0);
    world.manager->updateObjects(0.1f, 0, 0);
    EXPECT_EQ(world.manager->getAllRegisteredObjects().count(id), 0u);
    EXPECT_TRUE(t->getParticleSystemTemplate()->instances().empty());
    EXPECT_EQ(world.takeChannel(), "");
}

// An object its owner keeps holds its system until the world goes; the template's particle system
// template takes the systems still listed with it.
TEST_F(SpriteParticles, ObjectsComeFromTheirOwnPool) {
    SpriteParticleNewTemplate* t = make("puff");
    ASSERT_NE(t, nullptr);
    IMemoryPool* pool = SpriteParticleNew::mMemoryPool;
    ASSERT_NE(pool, nullptr);
    SpriteParticleNew::mMemoryPool = nullptr;
    EXPECT_EQ(t->createObject(), nullptr);
    SpriteParticleNew::mMemoryPool = pool;
    Debug::flushPending();
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: mem err");
    auto* kept = world.createObject<SpriteParticleNew>(t);
    ASSERT_NE(kept, nullptr);
    kept->init();
    world.manager->deleteAllRegisteredObjects();
    EXPECT_EQ(t->getParticleSystemTemplate()->instances().size(), 1u);
}

}  // namespace
