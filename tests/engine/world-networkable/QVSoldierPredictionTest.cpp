// How a client's soldier moves between the received updates in each prediction mode: the samples
// around a time in the past, extrapolation from the newest, snapping, and what each mode applies
// again every frame.
#include <gtest/gtest.h>

#include <string>

#include "SoldierWorld.h"

using namespace soldier_world;
using Soldier = QVSoldierNetworkable;

namespace {

constexpr unsigned kMotion = Soldier::SMPosition | Soldier::SMRotation | Soldier::SMSpeed | Soldier::SMTurnLeftRight |
                             Soldier::SMPointUpDown | Soldier::SMLowerBody | Soldier::SMUpperBody |
                             Soldier::SMActiveItem | Soldier::SMStateBits;

// A client soldier fed by the server's soldier; linear prediction unless a test says otherwise.
struct Client {
    Client() { w.info->setPredictionMode(io::PMLinear); }
    // The server's soldier at x (angle and states follow x) sends an update stamped `time`.
    void feed(float x, float time, unsigned mask = kMotion) {
        w.server->setAbsoluteTransformation(transformation(axisRotation(0, 1, 0, x), Vec3(x, 0.0f, 0.0f)));
        w.server->setTurnLeftRightAngle(x);
        w.server->getLowerBody().setCurrentState(static_cast<int>(x) % 8);
        w.server->getUpperBody().setCurrentState(static_cast<int>(x + 1) % 8);
        w.sample();
        BitStream stream(256);
        const uint32_t masks[12] = {mask};
        ASSERT_TRUE(w.serverManager.getNetUpdate(stream, w.serverId, masks, io::StatePrecisionFull, false));
        stream.setMode(BitStream::ReadMode);
        w.clientManager.setNetUpdate(stream, w.clientId, time, false);
    }
    void feedAll(const std::vector<std::pair<float, float>>& samples) {
        for (auto [x, time] : samples) feed(x, time);
    }
    float x() const { return w.client->getAbsolutePosition().x; }
    // Moves the client away, so that a prediction that does nothing shows.
    void displace() { w.client->setAbsoluteTransformation(transformation(Quat(0, 0, 0, 1), Vec3(-50, 0, 0))); }
    Soldier* component() const { return w.clientComponent(); }

    SoldierWorld w;
};

struct Prediction : ::testing::Test, Client {};

TEST_F(Prediction, NothingMovesBeforeTheFirstUpdate) {
    for (io::PredictionMode mode : {io::PMNone, io::PMLinear, io::PMCubic, io::PMUsePhysics}) {
        w.info->setPredictionMode(mode);
        displace();
        component()->predict(5000.0f);
        EXPECT_EQ(x(), -50.0f) << mode;
    }
}

// Samples at 1000, 1100 and 1200 ms at x = 0, 1 and 2; the interpolation time is 100 ms.
TEST_F(Prediction, LinearInterpolatesExtrapolatesAndSnaps) {
    feedAll({{0, 1000}, {1, 1100}, {2, 1200}});
    struct Case {
        float now, x;
        int state;
        float angle;
    };
    const Case cases[] = {
        {1250.0f, 1.5f, 2, 1.5f},   // halfway between the last two
        {1200.0f, 1.0f, 2, 1.0f},   // a stamp met exactly is the later sample, u = 1
        {1100.0f, 0.0f, 2, 0.0f},   // at the oldest stamp
        {1050.0f, 2.0f, 0, 2.0f},   // before the oldest: the newest
        {1400.0f, 3.0f, 1, 2.0f},   // 100 ms beyond the newest at the speed of the last two (10 per s)
        {2500.0f, 14.0f, 1, 2.0f},  // 1200 ms beyond: still extrapolated
        {2501.0f, 2.0f, 0, 2.0f},   // beyond the extrapolation time: the newest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        displace();
        component()->predict(c.now);
        EXPECT_NEAR(x(), c.x, 1e-4f);
        EXPECT_EQ(component()->mPredictionState, c.state);
        // The angle is interpolated with the position, and the newest one's beyond it.
        EXPECT_NEAR(w.client->getTurnLeftRightAngle(), c.angle, 0.01f);
    }
    component()->predict(1250.0f);
    EXPECT_EQ(component()->mSegmentStart, 1);
    component()->predict(1150.0f);
    EXPECT_EQ(component()->mSegmentStart, 0);
    EXPECT_EQ(component()->mPreviousSegmentStart, 1);
    component()->predict(1400.0f);
    EXPECT_EQ(component()->mSegmentStart, -1);
}

TEST(PredictionGap, SamplesTooFarApartAreNotInterpolatedAndVeryCloseOnesGiveTheLaterOne) {
    struct Case {
        float gap, x;
    };
    for (const Case& c : {Case{500.0f, 5.0f}, Case{499.0f, 2.5f}, Case{1.0f, 5.0f}}) {
        SCOPED_TRACE(c.gap);
        Client client;
        client.feedAll({{0, 1000}, {5, 1000 + c.gap}});
        client.component()->predict(1100.0f + c.gap / 2.0f);
        EXPECT_NEAR(client.x(), c.x, 0.01f);
    }
}

// Samples at x = 0, 1, 4, 9, 16, 25, 100 ms apart from 1000 ms.
TEST_F(Prediction, CubicBlendsFourSamplesAndSnapsAtTheEnds) {
    w.info->setPredictionMode(io::PMCubic);
    feedAll({{0, 1000}, {1, 1100}, {4, 1200}});
    component()->predict(1250.0f);  // fewer than four samples
    EXPECT_EQ(x(), 4.0f);
    feedAll({{9, 1300}, {16, 1400}, {25, 1500}});
    struct Case {
        float now, x;
    };
    // Between 4 and 9 at u = 0.5: 0.5 * 4 + 0.5 * 9 + 0.125 * (4 - 1) - 0.125 * (16 - 9) = 6.
    for (const Case& c : {Case{1350.0f, 6.0f}, Case{1150.0f, 25.0f}, Case{1550.0f, 25.0f}, Case{1300.0f, 4.0f}}) {
        SCOPED_TRACE(c.now);
        displace();
        component()->predict(c.now);
        EXPECT_NEAR(x(), c.x, 1e-4f);
    }
    // Beyond the newest, the received speed over the whole extrapolation time.
    w.server->getPhysicsNode()->setPositionalSpeed(Vec3(0.0f, 12.0f, 0.0f));
    feed(25, 1600);
    component()->predict(1600.0f + 100.0f + 600.0f);
    EXPECT_NEAR(w.client->getAbsolutePosition().y, 6.0f, 1e-3f);
    component()->predict(1600.0f + 100.0f + 1201.0f);
    EXPECT_NEAR(w.client->getAbsolutePosition().y, 0.0f, 1e-6f);
}

// The search never pairs two samples of one stamp (the later one is at or after t, the earlier one
// before it): the first of them closes the interval before.
TEST_F(Prediction, CubicTakesTheFirstOfTwoSamplesOfOneStamp) {
    w.info->setPredictionMode(io::PMCubic);
    feedAll({{0, 1000}, {1, 1100}, {4, 1200}, {9, 1200}, {16, 1300}, {25, 1400}});
    displace();
    component()->predict(1300.0f);
    EXPECT_NEAR(x(), 4.0f, 1e-5f);
}

TEST_F(Prediction, TheGlobalCubicModeTurnsLinearIntoCubic) {
    feedAll({{0, 1000}, {1, 1100}, {4, 1200}, {9, 1300}, {16, 1400}, {25, 1500}});
    w.clientManager.setGlobalPredictionMode(io::PMCubic);
    component()->predict(1350.0f);
    EXPECT_NEAR(x(), 6.0f, 1e-4f);
    w.clientManager.setGlobalPredictionMode(io::PMLinear);
    component()->predict(1350.0f);
    EXPECT_NEAR(x(), 6.5f, 1e-4f);
}

// What each mode puts back every frame: states, state bits, the active item and the physics.
TEST_F(Prediction, EachModeAppliesItsOwnPartsAgain) {
    feedAll({{2, 1000}, {3, 1100}});
    IPhysicsNode* node = w.client->getPhysicsNode();
    auto disturb = [&] {
        displace();
        w.client->getLowerBody().setCurrentState(7);
        w.client->getUpperBody().setCurrentState(7);
        node->setPositionalSpeed(Vec3(1, 1, 1));
        node->setPositionalFriction(Vec3(1, 1, 1));
    };
    disturb();
    w.info->setPredictionMode(io::PMUsePhysics);
    component()->predict(1150.0f);
    EXPECT_EQ(x(), -50.0f);
    EXPECT_EQ(w.client->getLowerBody().getCurrentState(), 7);

    w.info->setPredictionMode(io::PMNone);
    component()->predict(1150.0f);
    EXPECT_EQ(x(), 3.0f);
    EXPECT_EQ(w.client->getLowerBody().getCurrentState(), 3);
    EXPECT_EQ(w.client->getUpperBody().getCurrentState(), 4);
    EXPECT_EQ(node->getPositionalSpeed().x, 0.0f);
    EXPECT_EQ(node->getPositionalFriction().x, 0.0f);

    // Linear: the upper body only while the soldier is dead.
    w.info->setPredictionMode(io::PMLinear);
    disturb();
    component()->predict(1150.0f);
    EXPECT_EQ(w.client->getLowerBody().getCurrentState(), 3);
    EXPECT_EQ(w.client->getUpperBody().getCurrentState(), 7);
    EXPECT_EQ(node->getPositionalFriction().x, 0.0f);
    w.client->setIsDead(true);
    component()->predict(1150.0f);
    EXPECT_EQ(w.client->getUpperBody().getCurrentState(), 4);

    w.info->setPredictionMode(static_cast<io::PredictionMode>(7));
    disturb();
    w.world.takeChannel();
    component()->predict(1150.0f);
    EXPECT_EQ(x(), -50.0f);
    EXPECT_EQ(w.world.takeChannel(), "\nFORMAT_DEBUG: Invalid PredictionMode.");
}

TEST_F(Prediction, LinearPutsTheActiveItemBackEveryFrame) {
    for (QVSoldier* soldier : {w.server, w.client})
        soldier->setItem(1,
                         w.world.createObject(w.world.createTemplate("SimpleObject", soldier == w.server ? "a" : "b")));
    w.server->enableItemForceNetwork(1);
    feedAll({{0, 1000}, {1, 1100}});
    EXPECT_EQ(w.client->getActiveItem(), 1);
    w.client->enableItemForceNetwork(-1);
    component()->predict(1150.0f);
    EXPECT_EQ(w.client->getActiveItem(), 1);
}

// A seated soldier keeps its transformation; its angles and states follow the samples.
TEST_F(Prediction, ASeatedSoldierIsNeverMoved) {
    feedAll({{0, 1000}, {2, 1100}});
    SimpleObject* seat = w.world.createObject(w.world.createTemplate("SimpleObject", "seat"));
    seat->addChild(w.client);
    for (io::PredictionMode mode : {io::PMLinear, io::PMNone, io::PMCubic}) {
        SCOPED_TRACE(mode);
        w.info->setPredictionMode(mode);
        const Mat4 before = w.client->getAbsoluteTransformation();
        w.client->getLowerBody().setCurrentState(7);
        component()->mPredictionState = 9;
        component()->predict(1150.0f);
        const Mat4& after = w.client->getAbsoluteTransformation();
        for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << i;
        EXPECT_EQ(w.client->getLowerBody().getCurrentState(), 2);
        EXPECT_NEAR(w.client->getTurnLeftRightAngle(), mode == io::PMLinear ? 1.0f : 2.0f, 0.01f);
        EXPECT_EQ(component()->mPredictionState, 9);
    }
}

// A soldier on a moving object is moved by position only, whatever the mode.
TEST_F(Prediction, OnAnObjectOnlyThePositionFollows) {
    w.server->setGroundObject(w.world.createObject(w.world.createTemplate("SimpleObject", "ship")));
    const unsigned mask = kMotion | Soldier::SMAcceleration;
    feed(0, 1000, mask);
    feed(4, 1100, mask);
    for (io::PredictionMode mode : {io::PMLinear, io::PMNone, io::PMUsePhysics}) {
        SCOPED_TRACE(mode);
        w.info->setPredictionMode(mode);
        struct Case {
            float now, x;
        };
        // Interpolated, the newest, extrapolated at 40 per second, and the newest beyond.
        for (const Case& c : {Case{1150.0f, 2.0f}, Case{1050.0f, 4.0f}, Case{1250.0f, 6.0f}, Case{2500.0f, 4.0f}}) {
            SCOPED_TRACE(c.now);
            const Mat4 turned = transformation(axisRotation(1, 0, 0, 90), Vec3(-50, 0, 0));
            w.client->setAbsoluteTransformation(turned);
            component()->predict(c.now);
            EXPECT_NEAR(x(), c.x, 1e-4f);
            // The rotation is left as it was.
            for (int i = 0; i < 12; ++i) EXPECT_EQ(w.client->getAbsoluteTransformation()[i], turned[i]) << i;
        }
    }
}

}  // namespace
