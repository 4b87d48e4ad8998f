// The sway settings with their stream form, the steady sway of an instance, and the collision
// push of trees and bushes with its shared start values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Engine/GeomBase/Swayer.h"
#include "Engine/Io/MemStream.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace swayer_cases {

// A drawn phase may equal this bound, so the phase check against it is inclusive, while zero
// itself is excluded.
constexpr float kTwoPi = 6.2831855f;

SwayerTemplate treeSettings() {
    Vec2 direction(1.0f, 0.0f);
    return SwayerTemplate(false, 10.0f, 2.5f, 1.0f, 0.0f, 0.05f, 1.0f, 0.2f, direction);
}

std::string savedBytes(SwayerTemplate& t) {
    auto* stream = new io::MemStream();
    t.save(static_cast<io::IMemStream*>(stream));
    // The explicit size keeps zero bytes in the string. The copy has to come before the release,
    // since the pointer refers to memory of the stream.
    std::string bytes(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
    stream->release();
    return bytes;
}

void loadBytes(SwayerTemplate& t, const std::string& bytes) {
    auto* stream = new io::MemStream();
    stream->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Writing leaves the position at the end, so without this step the load would find nothing to
    // read.
    stream->seek(io::Begin, 0);
    EXPECT_TRUE(t.load(static_cast<io::IMemStream*>(stream)));
    // Nothing may be left over: load has to consume exactly the bytes that save produced, or data
    // stored behind the settings would be read from the wrong place.
    EXPECT_EQ(stream->getAvailableBytes(), 0u);
    stream->release();
}

// Dividing (3, 4) by its length 5 gives (0.6, 0.8). In the listed cases the cross direction equals
// (-|y|, |x|), so (3, 4) and (-3, -4) share the cross direction (-0.8, 0.6). A zero vector stays
// zero, and a length of 1e-8 is treated the same way instead of being scaled up to 1.
TEST(SwayerTemplateTest, DirectionIsNormalisedInPlaceWithItsCrossDirection) {
    struct Case {
        Vec2 given, stored, cross;
    };
    for (const Case& c :
         {Case{Vec2(3, 4), Vec2(0.6f, 0.8f), Vec2(-0.8f, 0.6f)},
          Case{Vec2(-3, -4), Vec2(-0.6f, -0.8f), Vec2(-0.8f, 0.6f)}, Case{Vec2(0, 0), Vec2(0, 0), Vec2(0, 0)},
          Case{Vec2(1e-8f, 0), Vec2(0, 0), Vec2(0, 0)}, Case{Vec2(0, 1), Vec2(0, 1), Vec2(-1, 0)}}) {
        SCOPED_TRACE(std::to_string(c.given.x) + "," + std::to_string(c.given.y));
        SwayerTemplate t = treeSettings();
        // The setter writes the normalised vector back into its argument, so it gets a copy that
        // can be changed and compared, while the case stays const.
        Vec2 d = c.given;
        t.setSwayDirection(d);
        EXPECT_NEAR(d.x, c.stored.x, 1e-6f);
        EXPECT_NEAR(d.y, c.stored.y, 1e-6f);
        EXPECT_NEAR(t.getSwayDirection().x, c.stored.x, 1e-6f);
        EXPECT_NEAR(t.getSwayDirection().y, c.stored.y, 1e-6f);
        EXPECT_NEAR(t.getCrossDirection().x, c.cross.x, 1e-6f);
        EXPECT_NEAR(t.getCrossDirection().y, c.cross.y, 1e-6f);
    }
}

TEST(SwayerTemplateTest, ConstructorsAndPeriodDrawTheirRandomParts) {
    // The values are random, so one pass proves little about their ranges; fifty draws make a
    // value outside them likely to show.
    for (int i = 0; i < 50; ++i) {
        SwayerTemplate plain;
        EXPECT_FALSE(plain.getBushSwayEnable());
        EXPECT_FALSE(plain.getCollisionSwayEnable());
        EXPECT_FLOAT_EQ(plain.getSwayPeriodSeconds(), 0.2f);
        EXPECT_GT(plain.getSecondarySwayPeriod(), 0.0f);
        // The secondary period lies above zero and at most at half the primary one: 0.2 gives up
        // to 0.1, and the 4.0 set below gives up to 2.0.
        EXPECT_LE(plain.getSecondarySwayPeriod(), 0.1f);
        EXPECT_NEAR(plain.getSwayDirection().getMagnitude(), 1.0f, 1e-5f);

        plain.setSwayPeriodSeconds(4.0f);
        EXPECT_EQ(plain.getSwayPeriodSeconds(), 4.0f);
        EXPECT_GT(plain.getSecondarySwayPeriod(), 0.0f);
        EXPECT_LE(plain.getSecondarySwayPeriod(), 2.0f);
    }
}

TEST(SwayerTemplateTest, StreamFormSavesLoadsAndSavesToTheSameBytesDerivingTheCrossDirection) {
    SwayerTemplate t = treeSettings();
    Vec2 d(-3, 4);
    t.setSwayDirection(d);
    t.setSwayWindFactor(0.25f);
    t.setSwayRangeDegrees(3.5f);
    t.setSwayForceRangeDegrees(12.0f);
    t.setSwayForcePeriodSeconds(0.75f);
    t.setSwayForceLengthSeconds(4.0f);
    t.setSwayEnable(true);
    t.setBushSwayEnable(true);
    const std::string bytes = savedBytes(t);
    // Seven floats, the direction's two, and three one-byte switches.
    ASSERT_EQ(bytes.size(), 4u * 9 + 3);
    // The nine floats fill bytes 0 to 35, so the switches start at 36. The middle byte is the
    // collision switch, the one left off. The length 3 is given because the zero byte would
    // otherwise end the literal.
    EXPECT_EQ(bytes.substr(36), std::string("\x01\x00\x01", 3));

    // The default constructor draws its own direction and secondary period, so equal values after
    // the load must have come from the stream.
    SwayerTemplate back;
    loadBytes(back, bytes);
    EXPECT_EQ(back.getSecondarySwayPeriod(), t.getSecondarySwayPeriod());
    EXPECT_EQ(back.getSwayRangeDegrees(), 3.5f);
    EXPECT_EQ(back.getSwayPeriodSeconds(), 0.2f);
    EXPECT_EQ(back.getSwayWindFactor(), 0.25f);
    EXPECT_EQ(back.getSwayDirection(), t.getSwayDirection());
    // The 39 bytes do not hold the cross direction; loading works it out again from the stored
    // (-0.6, 0.8).
    EXPECT_NEAR(back.getCrossDirection().x, -0.8f, 1e-6f);
    EXPECT_NEAR(back.getCrossDirection().y, 0.6f, 1e-6f);
    EXPECT_EQ(back.getSwayForcePeriodSeconds(), 0.75f);
    EXPECT_EQ(back.getSwayForceRangeDegrees(), 12.0f);
    EXPECT_EQ(back.getSwayForceLengthSeconds(), 4.0f);
    EXPECT_TRUE(back.getSwayEnable());
    EXPECT_FALSE(back.getCollisionSwayEnable());
    EXPECT_TRUE(back.getBushSwayEnable());
    EXPECT_EQ(savedBytes(back), bytes);
}

TEST(SwayerTest, PhasesAndSpeedComeFromTheSharedGeneratorAndTravelInTheStreamForm) {
    // Spoils the matrix that all swayers share, so that the check after the next line shows the
    // constructor setting it back to identity.
    Swayer::m_swayMatrix[1] = 5.0f;
    Swayer s;
    EXPECT_EQ(Swayer::m_swayMatrix, Mat4::getIdentity());
    EXPECT_GT(s.getPrimaryPhase(), 0.0f);
    EXPECT_LE(s.getPrimaryPhase(), kTwoPi);
    EXPECT_GT(s.getSpeed(), 1.0f);
    EXPECT_LE(s.getSpeed(), 1.4f);

    auto* stream = new io::MemStream();
    s.save(static_cast<io::IMemStream*>(stream));
    // Three floats of four bytes: the two phases and the speed.
    EXPECT_EQ(stream->getSize(), 12u);
    stream->seek(io::Begin, 0);
    // Draws phases and a speed of its own first, which the load then has to replace.
    Swayer other;
    other.load(static_cast<io::IMemStream*>(stream));
    stream->release();
    EXPECT_EQ(other.getPrimaryPhase(), s.getPrimaryPhase());
    EXPECT_EQ(other.getSecondaryPhase(), s.getSecondaryPhase());
    EXPECT_EQ(other.getSpeed(), s.getSpeed());
}

TEST(SwayerTest, UpdateSwaysAlongTheDirectionAndItsCrossOnlyWhileEnabled) {
    SwayerTemplate t = treeSettings();
    Vec2 d(3, 4);
    t.setSwayDirection(d);
    t.setSwayRangeDegrees(2.0f);
    t.setSwayWindFactor(0.5f);
    Swayer s;

    // Stale angles and a stale matrix are left in the shared fields. An update with sway switched
    // off must clear them, or one instance would be drawn with the tilt of another.
    Swayer::m_angleDegreesX = Swayer::m_angleDegreesZ = 9.0f;
    Swayer::m_swayMatrix[4] = 3.0f;
    s.update(1.3f, t, 2.0f);
    EXPECT_EQ(Swayer::m_angleDegreesX, 0.0f);
    EXPECT_EQ(Swayer::m_angleDegreesZ, 0.0f);
    EXPECT_EQ(Swayer::m_swayMatrix, Mat4::getIdentity());

    t.setSwayEnable(true);
    for (float time : {0.0f, 1.3f, 17.25f}) {
        s.update(time, t, 2.0f);
        // The period settings act as factors on time, not as divisors. Each k scales both the
        // phase and the elapsed turns, so the wave is sin(k * (phase + 2 pi * time)).
        const double k1 = s.getSpeed() * 0.2, k2 = s.getSpeed() * t.getSecondarySwayPeriod();
        const double s1 = std::sin(s.getPrimaryPhase() * k1 + 2 * M_PI * k1 * time);
        const double s2 = std::sin(s.getSecondaryPhase() * k2 + 2 * M_PI * k2 * time);
        // The primary wave moves along (0.6, 0.8) with the full range of 2 degrees, the secondary
        // along (-0.8, 0.6) with that range times the wind factor 0.5. The leading 2.0 is the last
        // argument of update, which scales the sum.
        EXPECT_NEAR(Swayer::m_angleDegreesX, 2.0 * (2.0 * s1 * 0.6 + 2.0 * 0.5 * s2 * -0.8), 1e-4);
        EXPECT_NEAR(Swayer::m_angleDegreesZ, 2.0 * (2.0 * s1 * 0.8 + 2.0 * 0.5 * s2 * 0.6), 1e-4);
    }
}

TEST(CollisionSwayerTest, TreePushDecaysOverTheForceLengthAndEndsAfterIt) {
    SwayerTemplate t = treeSettings();
    t.setCollisionSwayEnable(true);
    CollisionSwayer s;
    EXPECT_EQ(s.getForce(), 0.0f);
    EXPECT_EQ(s.getForceDirection(), Vec2(1.0f, 0.0f));

    s.applySwayForce(0.8f, 10.0f, t);
    // The push at time 10 lasts 2.5 seconds, so it ends at 12.5.
    EXPECT_EQ(s.getForceEndTime(), 12.5f);
    s.update(10.0f, t, 1.0f);  // takes the shared start phase: the wave starts at 0
    EXPECT_NEAR(Swayer::m_angleDegreesX, 0.0f, 1e-4f);
    EXPECT_NEAR(s.getForce(), 0.8f, 1e-6f);
    s.update(11.25f, t, 1.0f);  // a quarter period past the start: the wave is at its top
    // The angle uses the force as the previous update left it, still 0.8, and the decayed value is
    // stored afterwards. That is why the tilt is 8 degrees here although getForce already reads
    // 0.4.
    EXPECT_NEAR(Swayer::m_angleDegreesX, 10.0f * 0.8f, 1e-3f);
    EXPECT_NEAR(Swayer::m_angleDegreesZ, 0.0f, 1e-5f);
    // Of the 2.5 seconds, 12.5 - 11.25 = 1.25 remain, so half of the start force is left.
    EXPECT_NEAR(s.getForce(), 1.25f / 2.5f * 0.8f, 1e-6f);

    // A second push while this one runs changes nothing.
    s.applySwayForceDirection(Vec2(1, 0), 0.3f, Mat4::getIdentity(), 11.5f, t);
    EXPECT_NEAR(s.getForce(), 0.4f, 1e-6f);
    EXPECT_EQ(s.getForceDirection(), Vec2(1.0f, 0.0f));
    // Had the second push been taken, the end would have moved to 11.5 + 2.5 = 14.
    EXPECT_EQ(s.getForceEndTime(), 12.5f);

    // The first update past the end time clears both the force and the shared angles, which makes
    // room for a new push.
    s.update(12.6f, t, 1.0f);
    EXPECT_EQ(s.getForce(), 0.0f);
    EXPECT_EQ(Swayer::m_angleDegreesX, 0.0f);

    // The next push takes a new start phase and its own start force.
    s.applySwayForceDirection(Vec2(1, 0), 0.5f, Mat4::getIdentity(), 20.0f, t);
    EXPECT_EQ(s.getForceDirection(), Vec2(0.0f, 1.0f));  // x of the world is row 0: the z tilt
    s.update(20.0f, t, 1.0f);
    EXPECT_NEAR(Swayer::m_angleDegreesZ, 0.0f, 1e-4f);
    // A quarter of the one-second period after the start, the wave is at its top. The update at 20
    // left the force at 0.5, so the tilt is 5 degrees.
    s.update(20.25f, t, 1.0f);
    EXPECT_NEAR(Swayer::m_angleDegreesZ, 10.0f * 0.5f, 1e-3f);
    s.update(30.0f, t, 1.0f);
    EXPECT_EQ(s.getForce(), 0.0f);
}

TEST(CollisionSwayerTest, PushDirectionFollowsTheTransformRowsAndIsNormalised) {
    SwayerTemplate t = treeSettings();
    t.setBushSwayEnable(true);  // a bush takes every push
    CollisionSwayer s;
    Mat4 turned = Mat4::getIdentity();  // a quarter turn about y: row 0 (0, 0, -1), row 2 (1, 0, 0)
    turned(0, 0) = 0;
    turned(0, 2) = -1;
    turned(2, 0) = 1;
    turned(2, 2) = 0;
    // Row 2 gives the x tilt and row 0 the z tilt. The push (3, 4) along world x and z yields 1 *
    // 3 = 3 from row 2 and -1 * 4 = -4 from row 0, and dividing by the length 5 leaves (0.6,
    // -0.8).
    s.applySwayForceDirection(Vec2(3, 4), 1.0f, turned, 0.0f, t);
    EXPECT_NEAR(s.getForceDirection().x, 0.6f, 1e-6f);
    EXPECT_NEAR(s.getForceDirection().y, -0.8f, 1e-6f);
    // A push without direction must stay zero, not turn into a division by its zero length.
    s.applySwayForceDirection(Vec2(0, 0), 1.0f, turned, 0.0f, t);
    EXPECT_EQ(s.getForceDirection(), Vec2(0.0f, 0.0f));
}

TEST(CollisionSwayerTest, BushLeansNinetyTimesTheForceWithoutDecay) {
    SwayerTemplate t = treeSettings();
    t.setBushSwayEnable(true);
    CollisionSwayer s;
    s.applySwayForceDirection(Vec2(0, 1), 0.25f, Mat4::getIdentity(), 5.0f, t);
    EXPECT_EQ(s.getForceDirection(), Vec2(1.0f, 0.0f));
    // The last two times matter most: 7 is near the end of the 2.5 second push length at 7.5 and
    // 100 is far beyond it, yet the lean stays at 90 * 0.25 = 22.5 degrees.
    for (float time : {5.0f, 7.0f, 100.0f}) {
        s.update(time, t, 1.0f);
        EXPECT_FLOAT_EQ(Swayer::m_angleDegreesX, 22.5f);
        EXPECT_EQ(Swayer::m_angleDegreesZ, 0.0f);
        EXPECT_EQ(s.getForce(), 0.25f);
    }
    // Time does not end a bush's lean, so a push of zero force does it: 90 * 0 = 0.
    s.applySwayForce(0.0f, 100.0f, t);
    s.update(101.0f, t, 1.0f);
    EXPECT_EQ(Swayer::m_angleDegreesX, 0.0f);
}

}  // namespace swayer_cases
