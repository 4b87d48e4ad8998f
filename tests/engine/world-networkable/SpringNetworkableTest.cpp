// Springs through a real bit stream into a client's copy: the bit counts of the high-compression
// vector levels, the ghost update of one bit, the spring fix by switch, first update and
// prediction mode, the one sampling at init, the debug dump and refused reads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "VehicleNetWorld.h"
#include "engine/world-networkable/SpringNetworkable.h"

using namespace vehicle_net_world;
using SpringNet = SpringNetworkable;

namespace {

const Vec3 kRest(1.0f, -0.5f, 2.0f);
// One step of 0.002 and the float rounding of the division.
constexpr float kStep = SpringNetworkable::kPrecision * 1.0001f;

class SpringReplication : public ::testing::Test {
protected:
    SpringReplication() {
        w.v.runAll({"ObjectTemplate.create Bundle car", "ObjectTemplate.hasMobilePhysics 1", "ObjectTemplate.mass 10",
                    "ObjectTemplate.addTemplate wheel", "ObjectTemplate.setPosition 1/-0.5/2",
                    "ObjectTemplate.create Spring wheel"});
        setInfo("linearInfo");
        server = newSpring();
        w.take();
    }
    ~SpringReplication() override { SpringNet::globalUseSpringFix = true; }
    static void setInfo(const char* info) {
        VehicleWorld::templateNamed<SpringTemplate>("wheel")->setNetworkableInfo(info);
    }
    Spring* newSpring() {
        return VehicleWorld::childOfClass<Spring>(w.v.place("car", Pos3(0, 20, 0)), CID_SpringTemplate);
    }
    static SpringNet* net(Spring* s) { return partComponent<SpringNet>(s); }
    static PhysicsSpring* node(Spring* s) { return static_cast<PhysicsSpring*>(s->getPhysicsNode()); }
    // The server's spring moved to `position` with the displacement; sampled.
    void move(const Vec3& position, const Vec3& displacement) {
        server->setRelativePosition(position);
        node(server)->setDisplacement(displacement);
        samplePart(net(server));
    }

    VehicleNetWorld w;
    Spring* server = nullptr;
};

void expectSpringNear(const Vec3& a, const Vec3& b, float step) {
    EXPECT_NEAR(a.x, b.x, step);
    EXPECT_NEAR(a.y, b.y, step);
    EXPECT_NEAR(a.z, b.z, step);
}

TEST_F(SpringReplication, InitSamplesOnceAndTheGhostMaskIsEmpty) {
    SpringNet* c = net(server);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->mNewestIndex, 1u);
    expectSpringNear(newestOf(c).position, kRest, 1e-6f);
    EXPECT_EQ(c->getGhostStateMask(), 0u);
    EXPECT_EQ(c->getMinimumBitSize(), 0u);
    // Only a change of position raises the bit; displacement and feedback ride along.
    node(server)->setDisplacement(Vec3(0, 0.1f, 0));
    node(server)->feedbackLoop(0.7f);
    EXPECT_EQ(samplePart(c), 0u);
    EXPECT_EQ(newestOf(c).feedback, 0.7f);
    server->setRelativePosition(Vec3(1, -0.4f, 2));
    EXPECT_EQ(samplePart(c), 1u);
}

// 1 bit of mask, then per vector 2 bits of level and 3 components of the level's width (a sign
// and 7, 9 or 11 bits at 0.002), or three raw floats for the longest.
TEST_F(SpringReplication, BitCountsFollowTheHighCompressionLevels) {
    const struct {
        Vec3 position, displacement;
        int bits;
    } rows[] = {
        {Vec3(0.1f, 0, 0.1f), Vec3(0, 0.05f, 0), 1 + 26 + 26},     {Vec3(0.5f, 0, 0), Vec3(0, 0, 0), 1 + 32 + 26},
        {Vec3(3, 0, 0), Vec3(0, -0.2f, 0), 1 + 38 + 26},           {Vec3(1, -0.5f, 5), Vec3(0, 0.01f, 0), 1 + 98 + 26},
        {Vec3(-0.1f, 0.05f, 0.1f), Vec3(0, 1.5f, 0), 1 + 26 + 38},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bits);
        Spring* client = newSpring();
        move(row.position, row.displacement);
        EXPECT_EQ(sendPart(net(server), net(client), 1, 100.0f), row.bits);
        expectSpringNear(newestOf(net(client)).position, row.position, kStep);
        expectSpringNear(newestOf(net(client)).displacement, row.displacement, kStep);
        // The first update put both into the client's spring.
        expectSpringNear(client->getRelativePosition(), row.position, kStep);
        expectSpringNear(node(client)->getDisplacement(), row.displacement, kStep);
    }
    // A mask of 0, and a ghost update (ghost mask 0), is one 0 bit.
    Spring* client = newSpring();
    BitStream stream(16);
    ASSERT_TRUE(net(server)->getNetUpdate(stream, nullptr, 1u & net(server)->getGhostStateMask(), 2));
    EXPECT_EQ(stream.getWritePos(), 1u);
    stream.setMode(BitStream::ReadMode);
    net(client)->setNetUpdate(stream, 5.0f, false, nullptr);
    EXPECT_EQ(stream.getReadPos(), 1u);
    expectSpringNear(client->getRelativePosition(), kRest, 1e-6f);
}

TEST_F(SpringReplication, TheSpringFixAppliesFirstUpdatesWithTheBitWhileSwitchedOn) {
    const struct {
        const char* name;
        bool fix;
        const char* info;
        bool second;  // the update follows an earlier one (of mask 0)
        unsigned mask;
        bool applied;
    } rows[] = {
        {"first", true, "linearInfo", false, 1, true},
        {"switched off", false, "linearInfo", false, 1, false},
        {"not first", true, "linearInfo", true, 1, false},
        {"bit 0", true, "linearInfo", false, 0, false},
        {"every update first with PMUsePhysics", true, "physicsInfo", true, 1, true},
    };
    const Vec3 moved(1.2f, -0.3f, 2.1f), pressed(0, 0.2f, 0);
    move(moved, pressed);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SpringNet::globalUseSpringFix = row.fix;
        setInfo(row.info);
        Spring* client = newSpring();
        node(client)->feedbackLoop(5.0f);
        if (row.second) sendPart(net(server), net(client), 0, 50.0f);
        sendPart(net(server), net(client), row.mask, 100.0f);
        if (row.mask != 0) expectSpringNear(newestOf(net(client)).position, moved, kStep);
        if (row.applied) {
            expectSpringNear(client->getRelativePosition(), moved, kStep);
            expectSpringNear(node(client)->getDisplacement(), pressed, kStep);
            EXPECT_EQ(node(client)->getFeedback(), 0.0f);  // never sent: the fresh record's 0
        } else {
            expectSpringNear(client->getRelativePosition(), kRest, 1e-6f);
            expectSpringNear(node(client)->getDisplacement(), Vec3(0, 0, 0), 0.0f);
            EXPECT_EQ(node(client)->getFeedback(), 5.0f);
        }
    }
}

TEST_F(SpringReplication, RefusedReadsLeaveTheSpringAndTheRingAlone) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        bool truncated;
    } rows[] = {{"NaN in a raw level", false}, {"stream ends inside", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Spring* client = newSpring();
        SpringNet* c = net(client);
        const uint32_t count = c->mSampleCount;
        BitStream stream(64);
        stream.writeUInt(1, 1);
        stream.writeUInt(0, 2);  // raw level
        stream.writeFloat(row.truncated ? 1.0f : nan);
        if (!row.truncated) {
            stream.writeFloat(0.0f);
            stream.writeFloat(0.0f);
            stream.writeUInt(3, 2);
            for (int i = 0; i < 3; ++i) stream.writeUInt(0, 8);
        }
        stream.setMode(BitStream::ReadMode);
        c->setNetUpdate(stream, 10.0f, false, nullptr);
        EXPECT_NE(w.take().find("error reading data"), std::string::npos);
        EXPECT_FALSE(stream.hasError());
        EXPECT_EQ(c->mSampleCount, count);
        EXPECT_TRUE(c->mFirstUpdatePending);
        expectSpringNear(client->getRelativePosition(), kRest, 1e-6f);
    }
}

TEST_F(SpringReplication, DumpStatePrintsPositionDisplacementAndFeedback) {
    node(server)->setDisplacement(Vec3(0, 0.25f, 0));
    node(server)->feedbackLoop(0.5f);
    net(server)->dumpState(3);
    const std::string text = w.take();
    for (const char* line : {"STREAM_DEBUG: state 3 for wheel", "STREAM_DEBUG: childPos 1/-0.5/2",
                             "STREAM_DEBUG: mPrevSpringLength 0/0.25/0", "STREAM_DEBUG: mFeedBack 0.5"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

}  // namespace
