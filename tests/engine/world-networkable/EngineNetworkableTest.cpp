// Engines through a real bit stream into a client's copy: every field within its quantisation, the
// exact bit counts (the counter on every write, the gear's ranged width), the refused writes with
// their lines, refused gears from the wire, what a yaw-only update rewrites, the prediction that
// re-applies the newest levers, the baseline slot and an engine without its node.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "VehicleNetWorld.h"
#include "engine/world-networkable/EngineNetworkable.h"

using namespace vehicle_net_world;
using EngineNet = EngineNetworkable;

namespace {

// Yaw lever within +-20, throttle (roll) within +-30: L = 25 and 37.5.
constexpr float kYawL = 25.0f, kRollL = 37.5f;
// One step of a value in -1..1 stored in 16 bits for a lever and in 12 bits for a revolution. A
// lever's step is then scaled by its L: 25 * 2 / 65535 is about 0.00076 for yaw. The revolutions'
// scale of 1.25 is already in the constant, 2.5 / 4095, about 0.00061.
constexpr float kLeverStep = 2.0f / 65535.0f, kRevolutionStep = 1.25f * 2.0f / 4095.0f;

// Two engines of one template stand in one world. A test changes the server's engine, samplePart
// takes its state into a record and returns the mask of changed fields, and sendPart carries the
// masked fields to the client's component and returns the bits used.
class EngineReplication : public ::testing::Test {
protected:
    EngineReplication() {
        // The limits are lopsided on purpose of the range check: -20 and 10 for yaw give a range
        // of 20, the larger magnitude. Five gears need 3 bits on the wire, and the pitch has no
        // travel.
        w.v.runAll({"ObjectTemplate.create Bundle car", "ObjectTemplate.hasMobilePhysics 1", "ObjectTemplate.mass 10",
                    "ObjectTemplate.addTemplate motor", "ObjectTemplate.create Engine motor",
                    "ObjectTemplate.setEngineType c_ETCar", "ObjectTemplate.numberOfGears 5",
                    "ObjectTemplate.setMinRotation -20/0/-30", "ObjectTemplate.setMaxRotation 10/0/30"});
        // Named on the template before the engines are placed, as both are to come with a
        // networkable component.
        VehicleWorld::templateNamed<EngineTemplate>("motor")->setNetworkableInfo("linearInfo");
        server = newEngine();
        client = newEngine();
        // Drops what the setup printed, so a test that takes the text later sees its own lines.
        w.take();
    }
    Engine* newEngine() {
        return VehicleWorld::childOfClass<Engine>(w.v.place("car", Pos3(0, 0, 0)), CID_EngineTemplate);
    }
    static EngineNet* net(Engine* e) { return partComponent<EngineNet>(e); }
    static PhysicsEngine* node(Engine* e) { return e->getPhysicsEngine(); }
    // A running engine in gear 3, braking, with its levers and revolutions set.
    void drive() {
        server->setEngineOn(true);
        node(server)->mBreak = true;
        node(server)->currentGear = 3;
        // The pitch of 4 and the yaw speed of 1 are not sent. They differ from 0 so that the tests
        // can see the client end up with 0 for both.
        server->setCurrentRotation(Vec3(-7.7f, 4.0f, 12.3f));
        server->setRotationSpeed(Vec3(1.0f, 2.0f, 5.5f));
        node(server)->partOfMaxRPM = 0.8f;
        node(server)->turn = -0.3f;
        node(server)->feedbackPartOfMaxRPM = 0.45f;
    }

    VehicleNetWorld w;
    // Both engines belong to the world in w; the fixture keeps plain pointers and deletes nothing.
    Engine* server = nullptr;
    Engine* client = nullptr;
};

TEST_F(EngineReplication, EveryFieldArrivesWithinItsStep) {
    ASSERT_NE(net(server), nullptr);
    EXPECT_EQ(net(server)->rotationRange(0), 20.0f);
    EXPECT_EQ(net(server)->rotationRange(2), 30.0f);
    // The mask 0x3FF has ten bits, one per field. The sample below gives 0x3FD, which lacks bit 1,
    // the disabled flag that drive() leaves alone.
    drive();
    // Against the zeroed record every field but the disabled flag changed.
    EXPECT_EQ(samplePart(net(server)), 0x3FDu);
    // 10 mask, 3 switches, 3 gear, 3 levers, 3 revolutions, 32 counter.
    EXPECT_EQ(sendPart(net(server), net(client), 0x3FF, 100.0f), 10 + 3 + 3 + 48 + 36 + 32);
    EXPECT_TRUE(client->getEngineOn());
    EXPECT_TRUE(node(client)->getBreak());
    EXPECT_EQ(node(client)->getCurrentGear(), 3);
    const Vec3& r = client->getCurrentRotation();
    EXPECT_NEAR(r.x, -7.7f, kYawL * kLeverStep);
    EXPECT_EQ(r.y, 0.0f);
    EXPECT_NEAR(r.z, 12.3f, kRollL * kLeverStep);
    EXPECT_EQ(client->getRotationSpeed().x, 0.0f);
    EXPECT_NEAR(client->getRotationSpeed().z, 5.5f, kRollL * kLeverStep);
    EXPECT_NEAR(node(client)->getPartOfMaxRPM(), 0.8f, kRevolutionStep);
    EXPECT_NEAR(node(client)->getTurn(), -0.3f, kRevolutionStep);
    EXPECT_NEAR(node(client)->getFeedbackPartOfMaxRPM(), 0.45f, kRevolutionStep);
    // The disabled flag reaches the engine's own switch.
    EXPECT_FALSE(client->getEngineDisabled());
    // The flag is put into the newest record by hand and no samplePart follows, because the write
    // takes its values from that record while the server engine's own switch is still off.
    net(server)->ring()[net(server)->mNewestIndex].disabled = true;
    sendPart(net(server), net(client), EngineNet::SMDisabled, 130.0f);
    EXPECT_TRUE(client->getEngineDisabled());
}

TEST_F(EngineReplication, BitCountsAndTheCounterOnEveryWrite) {
    drive();
    // The highest gear of the template is still accepted and fits the 3 bits.
    node(server)->currentGear = 5;
    samplePart(net(server));
    // An empty mask costs 42 bits, 10 for the mask and 32 for the counter. A gear adds 3, a switch
    // 1, a lever 16 and a revolution 12, so the turn row comes to 54.
    const struct {
        unsigned mask;
        int bits;
    } rows[] = {{0, 42},
                {EngineNet::SMGear, 45},
                {EngineNet::SMEngineOn, 43},
                {EngineNet::SMRollAngle, 58},
                {EngineNet::SMTurn, 54}};
    uint32_t counter = net(server)->getUpdateCounter();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mask);
        BitStream stream(64);
        ASSERT_TRUE(net(server)->getNetUpdate(stream, nullptr, row.mask, 2));
        EXPECT_EQ(int(stream.getWritePos()), row.bits);
        // The counter before this write closes the update.
        stream.setMode(BitStream::ReadMode);
        // Leaves just the last 32 bits to read: the row with mask 0 skips its 10 mask bits, the
        // gear row 13.
        stream.skipBits(uint32_t(row.bits - 32));
        EXPECT_EQ(stream.readUInt(32), counter);
        // Raises the local copy along with the component's counter, so the next row compares with
        // the number its own update should carry.
        EXPECT_EQ(net(server)->getUpdateCounter(), ++counter);
    }
}

TEST_F(EngineReplication, OutOfRangeValuesFailTheWriteWithTheirLines) {
    // One field per row lies beyond what its encoding holds. The levers are scaled to 1.25 times
    // their range, so throttle 40 exceeds 30 * 1.25 = 37.5 and steering 26 exceeds 20 * 1.25 = 25.
    // The turn of 1.3 exceeds 1.25, and the gear is compared with the gear count. An empty second
    // string means that the row looks for one line.
    const struct {
        const char* name;
        int gear;
        Vec3 rotation, speed;
        float turn;
        unsigned mask;
        std::string lines[2];
    } rows[] = {
        {"gear 6 of 5", 6, {}, {}, 0, EngineNet::SMGear, {"Value out of bounds val: 6 lower 0 upper: 5", ""}},
        {"throttle 40 of 30",
         1,
         {0, 0, 40},
         {},
         0,
         EngineNet::SMRollAngle,
         {"float value out of range (-scale, scale): scale = 37.5 value = 40",
          "current rotation out of bounds (or) failed to write value 40 limit 30 name motor"}},
        {"steering 26 of 20",
         1,
         {26, 0, 0},
         {},
         0,
         EngineNet::SMYawAngle,
         {"scale = 25 value = 26",
          "current rotation0 out of bounds (or) failed to write value 26 limit 20 name motor"}},
        {"throttle speed 38",
         1,
         {},
         {0, 0, 38},
         0,
         EngineNet::SMRollSpeed,
         {"scale = 37.5 value = 38", "rotationalspeed out of bounds"}},
        {"turn 1.3", 1, {}, {}, 1.3f, EngineNet::SMTurn, {"scale = 1.25 value = 1.3", ""}},
        {"NaN turn", 1, {}, {}, std::nanf(""), EngineNet::SMTurn, {"value = nan", ""}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // These fields are set anew in each pass, or the bad value of the row before would still
        // be in the sample.
        node(server)->currentGear = row.gear;
        server->setCurrentRotation(row.rotation);
        server->setRotationSpeed(row.speed);
        node(server)->turn = row.turn;
        samplePart(net(server));
        const uint32_t counter = net(server)->getUpdateCounter();
        BitStream stream(64);
        EXPECT_FALSE(net(server)->getNetUpdate(stream, nullptr, row.mask, 2));
        // The refusal is told by the return value alone: the stream comes back without an error,
        // and the counter keeps its number for the next write that succeeds.
        EXPECT_FALSE(stream.hasError());
        EXPECT_EQ(net(server)->getUpdateCounter(), counter);
        const std::string text = w.take();
        for (const std::string& line : row.lines)
            if (!line.empty()) {
                EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
            }
        // Not sent, the value keeps no write from succeeding.
        BitStream other(64);
        EXPECT_TRUE(net(server)->getNetUpdate(other, nullptr, 0, 2));
    }
}

TEST_F(EngineReplication, GearsOutsideOneToTheCountAreRefusedFromTheWire) {
    node(client)->currentGear = 2;
    // Three bits hold 0 to 7 and gears 1 to 5 are accepted, so these are the values left to
    // refuse.
    for (uint32_t raw : {0u, 6u, 7u}) {
        SCOPED_TRACE(raw);
        BitStream stream(64);
        // The update is built by hand in the order in which the component reads it: the 10-bit
        // mask, the engine switch, the gear, then the counter. Swapping the switch and the gear
        // would make the reader take the wrong bits.
        stream.writeUInt(EngineNet::SMGear | EngineNet::SMEngineOn, 10);
        stream.writeUInt(1, 1);
        stream.writeUInt(raw, 3);
        stream.writeUInt(0, 32);
        stream.setMode(BitStream::ReadMode);
        net(client)->setNetUpdate(stream, 10.0f, false, nullptr);
        EXPECT_EQ(node(client)->getCurrentGear(), 2);
        EXPECT_TRUE(client->getEngineOn());  // the rest of the update applies
        EXPECT_NE(w.take().find("gear " + std::to_string(raw) + " out of 1..5"), std::string::npos);
        // Prediction applies the newest record again, so a refused gear kept there would reach the
        // node now, after the update itself had left it alone.
        net(client)->predict(20.0f);
        EXPECT_EQ(node(client)->getCurrentGear(), 2);
    }
}

TEST_F(EngineReplication, AYawOnlyUpdateRewritesTheThrottleAndZeroesThePitch) {
    drive();
    samplePart(net(server));
    sendPart(net(server), net(client), 0x3FF, 100.0f);
    // Values that neither engine sent, so whatever is right after the update was written by it.
    client->setCurrentRotation(Vec3(1, 2, 99));
    server->setCurrentRotation(Vec3(5.0f, 4.0f, 12.3f));
    // Pitch and throttle are as before, so the sample reports the yaw alone.
    EXPECT_EQ(samplePart(net(server)), unsigned(EngineNet::SMYawAngle));
    EXPECT_EQ(sendPart(net(server), net(client), EngineNet::SMYawAngle, 130.0f), 10 + 16 + 32);
    EXPECT_NEAR(client->getCurrentRotation().x, 5.0f, kYawL * kLeverStep);
    EXPECT_EQ(client->getCurrentRotation().y, 0.0f);
    // The throttle is not in this update; 12.3 comes from the record received before, and replaces
    // the 99 set by hand.
    EXPECT_NEAR(client->getCurrentRotation().z, 12.3f, kRollL * kLeverStep);
}

TEST_F(EngineReplication, PredictionReappliesTheNewestRecordButTheFeedback) {
    client->setEngineOn(true);
    net(client)->predict(10.0f);  // nothing received yet
    // With no record to apply, the switch set by hand stays on; applying an empty record would
    // turn it off.
    EXPECT_TRUE(client->getEngineOn());
    drive();
    samplePart(net(server));
    sendPart(net(server), net(client), 0x3FF, 100.0f);
    // A second record in the same frame: only the newest is re-applied.
    node(server)->currentGear = 4;
    samplePart(net(server));
    sendPart(net(server), net(client), EngineNet::SMGear, 100.0f);
    // The result must be the same under both infos, since the levers are applied again whichever
    // prediction mode is chosen.
    for (auto mode : {"noneInfo", "physicsInfo"}) {
        SCOPED_TRACE(mode);
        net(client)->setNetworkableInfo(w.infos->getInfo(mode));
        // The client's fields are spoilt in each pass, or the second one would find the values the
        // first left behind.
        client->setEngineOn(false);
        node(client)->mBreak = false;
        node(client)->currentGear = 1;
        client->setCurrentRotation(Vec3(0, 9, 0));
        client->setRotationSpeed(Vec3(3, 3, 3));
        node(client)->partOfMaxRPM = 0.0f;
        node(client)->turn = 0.0f;
        node(client)->feedbackPartOfMaxRPM = 0.9f;
        net(client)->predict(150.0f);
        EXPECT_TRUE(client->getEngineOn());
        EXPECT_TRUE(node(client)->getBreak());
        EXPECT_EQ(node(client)->getCurrentGear(), 4);
        EXPECT_NEAR(client->getCurrentRotation().z, 12.3f, kRollL * kLeverStep);
        EXPECT_EQ(client->getCurrentRotation().y, 0.0f);
        EXPECT_EQ(client->getRotationSpeed().x, 0.0f);
        EXPECT_NEAR(node(client)->getPartOfMaxRPM(), 0.8f, kRevolutionStep);
        EXPECT_NEAR(node(client)->getTurn(), -0.3f, kRevolutionStep);
        // The newest record holds about 0.45 from the server, yet the 0.9 set by hand stays:
        // prediction leaves the feedback alone.
        EXPECT_EQ(node(client)->getFeedbackPartOfMaxRPM(), 0.9f);
    }
}

TEST_F(EngineReplication, BaselineSlotOfFourFloats) {
    drive();
    samplePart(net(server));
    io::BaseLineData baseline;
    baseline.fill = 10;
    ASSERT_TRUE(net(server)->getBaseLine(baseline));
    EXPECT_EQ(baseline.fill, 26);
    // Throttle speed, throttle angle, share of maximum revolutions and turn, in slot order. They
    // are stored as full floats, not quantised, which is why they are compared exactly.
    const float expected[4] = {5.5f, 12.3f, 0.8f, -0.3f};
    for (int i = 0; i < 4; ++i) {
        uint32_t bits = 0;
        // Puts the four bytes together with the lowest first, so the check does not depend on the
        // byte order of the machine. With a fill of 10 the first float starts at data[20].
        for (int b = 0; b < 4; ++b) bits |= uint32_t(baseline.data[20 + 4 * i + b]) << (8 * b);
        float f;
        std::memcpy(&f, &bits, 4);
        EXPECT_EQ(f, expected[i]) << i;
    }
    // The slot takes 16 bytes: from 496 it ends at 512 and is accepted, from 497 it would end at
    // 513. The refusal leaves fill where it was.
    baseline.fill = 496;
    EXPECT_TRUE(net(server)->getBaseLine(baseline));
    baseline.fill = 497;
    EXPECT_FALSE(net(server)->getBaseLine(baseline));
    EXPECT_EQ(baseline.fill, 497);
    EXPECT_NE(w.take().find("baseLine offset out of bounds 497 baseLinedatasize 16"), std::string::npos);
}

TEST_F(EngineReplication, AnEngineWithoutItsNodeSaysSoAndTouchesNoNode) {
    // Taken from the client alone; the server keeps its node, so it can still be driven and
    // sampled.
    VehicleWorld::templateNamed<EngineTemplate>("motor")->removePhysicsNodeComponent(client);
    ASSERT_EQ(client->getPhysicsNode(), nullptr);
    drive();
    samplePart(net(server));
    sendPart(net(server), net(client), 0x3FF, 100.0f);
    EXPECT_TRUE(client->getEngineOn());
    net(client)->predict(120.0f);
    samplePart(net(client));
    net(client)->dumpState(1);
    const std::string text = w.take();
    size_t count = 0;
    for (size_t at = text.find("An engine must hava a physics Engine"); at != std::string::npos;
         at = text.find("An engine must hava a physics Engine", at + 1))
        ++count;
    // One line each from receiving the update, predicting, sampling and dumping.
    EXPECT_EQ(count, 4u) << text;
}

TEST_F(EngineReplication, DumpStateLines) {
    drive();
    // Nothing is sampled first, and the dump shows the engine's own levers, with the pitch and yaw
    // speed that are not sent. The feedback is expected as 0 although drive() sets 0.45.
    net(server)->dumpState(7);
    const std::string text = w.take();
    for (const char* line :
         {"STREAM_DEBUG: state 7 for motor", "STREAM_DEBUG:  run:1 cd:0 br:1 gear:3",
          "STREAM_DEBUG: Cr:-7.7/4/12.3 rs:1/2/5.5", "STREAM_DEBUG: PMaxRpm:0.8 pMaxTurn:-0.3 pfeedback:0"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

}  // namespace
