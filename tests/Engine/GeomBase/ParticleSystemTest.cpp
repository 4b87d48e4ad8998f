// Particle system templates and their instances: defaults, the build rule, blend, UV rotation,
// point sprites, projected-lightmap lists and destruction.
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/GeomBase/ParticleSystem.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

// Counts the entries instead of just finding one, because a list can hold the same system more
// than once. The address is compared and not followed, so a test can also ask about a system it
// has released.
size_t listed(const std::list<ParticleSystem*>& list, ParticleSystem* system) {
    return size_t(std::count(list.begin(), list.end(), system));
}

TEST(ParticleSystemTest, NewTemplateHoldsTheDefaults) {
    auto* t = static_cast<ParticleSystemTemplate*>(ParticleSystemTemplate::create(IID_IGeometryTemplate, nullptr));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getClassID(), 0x08855400u);
    EXPECT_EQ(t->getCloseDistCullConst(), 0.95f);
    EXPECT_EQ(t->getCloseDistCullFadeConst(), 0.7f);
    EXPECT_EQ(t->getTimeToLive(), RandomDistribution(CRD_NONE, 10, 0, false));
    EXPECT_EQ(t->getDrag(), RandomDistribution(CRD_NONE, 0, 0, false));
    // A new template's generator starts from a fixed state, so its random sequence can be
    // repeated.
    EXPECT_EQ(t->getTimeToLive().generator().getState(), 1973272912);
    EXPECT_EQ(t->getSizeOverTime().getSample(100), 1.0f);
    // The curve samples as 1 although its first entry is not marked as used, so a default curve
    // needs no set points.
    EXPECT_FALSE(t->getSizeOverTime().isUsed(0));
    EXPECT_EQ(t->getColorRGBAOverTime().channels[3].getSample(50), 255.0f);
    EXPECT_EQ(t->getSpriteMode(), 2);
    EXPECT_EQ(t->getSrcBlendMode(), 16u);
    EXPECT_EQ(t->getDestBlendMode(), 32u);
    EXPECT_EQ(t->getGradiantFactor(), 0.25f);
    EXPECT_EQ(t->getPointSpriteMaxSize(), 64.0f);
    EXPECT_EQ(t->getPointSpriteScaleCoeffC(), 1.0f);
    EXPECT_FALSE(t->getUsePointSprites());
    EXPECT_EQ(t->getMaxFadeOffThreshold(), 1.0f);
    EXPECT_EQ(t->getTexture(), "");
    EXPECT_EQ(t->getName(), "");
    EXPECT_EQ(t->getSpriteColorOffset()[3], 1.0f);
    // The text form lists the kind, the two values and the flag, with false written as 0.
    EXPECT_EQ(t->getTimeToLive().toString(), "CRD_NONE/10/0/0");
    // Setting 0 on a new template leaves both flags clear. After 3 and then 0 both stay set, so
    // they cannot be used to tell the current frame count.
    t->setNumAnimationFrames(0);
    EXPECT_FALSE(t->getAnimationFlag(0) || t->getAnimationFlag(1));
    t->setNumAnimationFrames(3);
    t->setNumAnimationFrames(0);
    EXPECT_TRUE(t->getAnimationFlag(0) && t->getAnimationFlag(1));
    t->release();
    // An outer object is refused.
    ParticleSystemTemplate outer;
    EXPECT_EQ(ParticleSystemTemplate::create(IID_IGeometryTemplate, &outer), nullptr);
}

TEST(ParticleSystemTest, BlendUvAndPointSpritesBuildTheTemplate) {
    auto* t = new ParticleSystemTemplate();
    // No call to build or createGeometry follows: the setters alone leave the template built. Once
    // built, the uniform 4 to 9 with its flag on reads as 4 to 4 with the flag off, so the first
    // value wins.
    t->setTimeToLive(RandomDistribution(CRD_UNIFORM, 4, 9, true));
    t->setSrcBlendMode(rend::BMOne);
    EXPECT_TRUE(t->isBuilt());
    EXPECT_EQ(t->getTimeToLive(), RandomDistribution(CRD_UNIFORM, 4, 4, false));
    EXPECT_EQ(t->getSrcBlendMode(), rend::BMOne);
    t->setUseUVRotation(true);
    EXPECT_EQ(t->getUVMode(), 4);
    t->setUsePointSprites(true);
    EXPECT_EQ(t->getSpriteMode(), 8);
    ASSERT_NE(t->getPointSpriteSettings(), nullptr);
    EXPECT_EQ(t->getPointSpriteSettings()->maxSize, 64.0f);
    // Switching point sprites off drops their settings but leaves sprite mode 8, so the mode does
    // not tell whether they are on. UV rotation behaves differently: switching it off moves the
    // mode from 4 to 1.
    t->setUsePointSprites(false);
    EXPECT_EQ(t->getSpriteMode(), 8);
    EXPECT_EQ(t->getPointSpriteSettings(), nullptr);
    EXPECT_EQ(t->getUVMode(), 4);
    t->setUseUVRotation(false);
    EXPECT_EQ(t->getUVMode(), 1);
    t->release();
}

TEST(ParticleSystemTest, ListsFollowInstancesAndTheTemplateDestroysLiveOnes) {
    // The memory for systems and particles is set up before the first instance is made.
    ParticleSystem::initMemory();
    ParticleSystem::initParticleSystemMemory();
    auto* t = new ParticleSystemTemplate();
    auto* a = static_cast<ParticleSystem*>(t->createGeometry());
    auto* b = static_cast<ParticleSystem*>(t->createGeometry());
    EXPECT_TRUE(t->isBuilt());
    EXPECT_EQ(listed(ParticleSystem::getParticleSystems(), a), 1u);
    // The setter adds every live instance to the list at each call without looking for an earlier
    // entry, hence the count of 2 after the second call.
    t->setUseProjectedLightmaps(true);
    t->setUseProjectedLightmaps(true);  // listed twice
    EXPECT_EQ(listed(ParticleSystem::getParticleSystemsWithProjectedLightmaps(), a), 2u);
    // An instance made while the setting is on enters the list by itself, once.
    auto* c = static_cast<ParticleSystem*>(t->createGeometry());
    EXPECT_EQ(listed(ParticleSystem::getParticleSystemsWithProjectedLightmaps(), c), 1u);
    // A particle is added and time passes, yet the count stays 0: this build of the system keeps
    // no particles.
    a->addParticle(Vec3(0, 0, 0), Vec3(0, 1, 0), 1.0f);
    a->update(0.5f);
    EXPECT_EQ(a->getNumParticlesInParticleSystem(), 0u);
    EXPECT_EQ(a->getSortMode(), 3);
    EXPECT_FALSE(a->isSupported(nullptr));
    // The end of an instance must take out both of its entries. Removing just the first would
    // leave a dangling pointer in the list.
    a->release();
    EXPECT_EQ(listed(ParticleSystem::getParticleSystems(), a), 0u);
    EXPECT_EQ(listed(ParticleSystem::getParticleSystemsWithProjectedLightmaps(), a), 0u);
    EXPECT_EQ(t->instances().size(), 2u);
    // Removing an instance detaches it from the template without destroying it or undoing the
    // build, so the test still has to release it.
    t->remove(c);
    EXPECT_TRUE(t->isBuilt());
    EXPECT_EQ(t->instances().size(), 1u);
    c->release();
    // b is still alive: the template's end destroys them.
    t->release();
    EXPECT_EQ(listed(ParticleSystem::getParticleSystems(), b), 0u);
    EXPECT_EQ(listed(ParticleSystem::getParticleSystemsWithProjectedLightmaps(), b), 0u);
    // Both c, which was detached, and b, which the template destroyed, must be gone. An instance
    // left alive by another test in the same process would fail this as well.
    EXPECT_TRUE(ParticleSystem::getParticleSystems().empty());
    EXPECT_EQ(ParticleSystem::getCullFactorScale(), 1.0f);
    EXPECT_TRUE(ParticleSystem::getEnable());
}

}  // namespace
