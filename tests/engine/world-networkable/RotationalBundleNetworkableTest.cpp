// Rotating parts through a real bit stream into a client's copy: the axis mask from the template's
// inputs, the codings' ends and steps, refused speeds, the scale of 0, the dead zone, angles wrapped
// into the sent range, what counts as first, the prediction by mode (hold, the short way across
// +-180, the span and time limits, extrapolation) and the baseline slot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>
#include <string>

#include "Engine/WorldObjTemplBase/RotationalBundleTemplate.h"
#include "VehicleNetWorld.h"
#include "engine/world-networkable/RotationalBundleNetworkable.h"

using namespace vehicle_net_world;
using BundleNet = RotationalBundleNetworkable;

namespace {

// The spacing of 16-bit codes spread over the 360 degrees from -180 to 180, about 0.0055 degrees.
// The tests use one whole step as the tolerance for an angle that has travelled.
constexpr float kAngleStep = 360.0f / 65535.0f;

// The rows below fill this by position, so the order of the members matters: {io::PIYaw,
// io::PINone, io::PINone, true} is yaw with automaticReset. A member left out keeps its default,
// which for an axis is no input.
struct Axes {
    int yaw = io::PINone, pitch = io::PINone, roll = io::PINone;
    bool automaticReset = false, rememberExcess = false;
    Vec3 maxSpeed{1.0f, 1.0f, 1.0f};
};

class BundleReplication : public ::testing::Test {
protected:
    // A server turret and its client copy, the template named after a counter.
    void make(const Axes& axes, const char* info = "linearInfo") {
        // A test calls make() once per row in the same world, so each call needs template names of
        // its own.
        const std::string name = "turret" + std::to_string(mTemplates++);
        mCar = "car" + name;
        w.v.run("ObjectTemplate.create Bundle " + mCar);
        w.v.run("ObjectTemplate.hasMobilePhysics 1");
        // The turret is added to the car by name before its template is created. That works here
        // because nothing is placed until part() runs, after both templates are complete.
        w.v.run("ObjectTemplate.addTemplate " + name);
        w.v.run("ObjectTemplate.create RotationalBundle " + name);
        auto* t = VehicleWorld::templateNamed<RotationalBundleTemplate>(name);
        t->setInputToYaw(axes.yaw);
        t->setInputToPitch(axes.pitch);
        t->setInputToRoll(axes.roll);
        t->setAutomaticReset(axes.automaticReset);
        t->setRememberExcessInput(axes.rememberExcess);
        t->setMaxSpeed(axes.maxSpeed);
        // The limits span the whole sent range, so that the angles in the rows meet the coding and
        // not a narrower limit of the part.
        t->setMinRotation(Vec3(-180, -180, -180));
        t->setMaxRotation(Vec3(180, 180, 180));
        t->setNetworkableInfo(info);
        // Both sides come from one template, so they agree on the inputs and maximum speeds that
        // decide which values travel and at what scale.
        server = part();
        client = part();
        w.take();
    }
    // Each call places another car and returns the turret in it. This is no getter: make() calls
    // it twice to get two independent parts.
    RotationalBundle* part() {
        return VehicleWorld::childOfClass<RotationalBundle>(w.v.place(mCar, Pos3(0, 0, 0)),
                                                            CID_RotationalBundleTemplate);
    }
    static BundleNet* net(RotationalBundle* b) { return partComponent<BundleNet>(b); }
    // The server's part at the angles and speeds, sampled and sent with every bit at `time`.
    int turn(const Vec3& angle, const Vec3& speed, float time, bool first = false) {
        // Angles and speeds must be set before samplePart(), since sendPart() sends the sampled
        // record and not the part's current state. The result is the number of bits sent, 7 for
        // the mask and 16 per value, or -1 if the write was refused.
        server->setCurrentRotation(angle);
        server->setRotationSpeed(speed);
        samplePart(net(server));
        // 0x7F asks for all seven values; the component's own axis mask then decides which of them
        // really go.
        return sendPart(net(server), net(client), 0x7F, time, first);
    }

    VehicleNetWorld w;
    // Each make() replaces both pointers, so every row works on fresh parts that have not yet
    // received an update.
    RotationalBundle* server = nullptr;
    RotationalBundle* client = nullptr;
    int mTemplates = 0;
    std::string mCar;
};

// All seven values travel with these settings. Automatic reset stays off because it takes an
// axis's speed out of the mask, and remembering is on because the excess input has no bit without
// it.
const Axes kAll{io::PIYaw, io::PIPitch, io::PIRoll, false, true};

TEST_F(BundleReplication, TheAxisMaskComesFromTheTemplatesInputs) {
    // Bits 0 to 2 are the angles of yaw, pitch and roll, bits 3 to 5 their speeds and bit 6 the
    // excess input. Yaw alone gives 0x01 + 0x08 = 0x09, and resetting itself leaves 0x01. Pitch
    // that resets itself but remembers gives 0x02 + 0x40 = 0x42.
    const struct {
        const char* name;
        Axes axes;
        uint32_t mask;
    } rows[] = {
        {"no inputs", {}, 0x00},
        {"yaw", {io::PIYaw}, 0x09},
        {"yaw resetting itself", {io::PIYaw, io::PINone, io::PINone, true}, 0x01},
        {"pitch resetting itself, remembering", {io::PINone, io::PIPitch, io::PINone, true, true}, 0x42},
        {"all, remembering", kAll, 0x7F},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        make(row.axes);
        EXPECT_EQ(net(server)->getAxisMask(), row.mask);
        // The ghost mask is the same for every row: 63 is the six angle and speed bits without the
        // excess input. The minimum of 7 bits is the mask, which is sent even when no axis has an
        // input.
        EXPECT_EQ(net(server)->getGhostStateMask(), 63u);
        EXPECT_EQ(net(server)->getMinimumBitSize(), 7u);
        // Every axis moves; only the masked ones travel.
        const int bits = turn(Vec3(10, 20, 30), Vec3(0.5f, 0.5f, 0.5f), 100.0f);
        // Yaw alone gives 7 + 2 x 16 = 39 bits, all axes with the excess input 7 + 7 x 16 = 119.
        int expected = 7;
        for (uint32_t bit = 1; bit < 0x80; bit <<= 1)
            if (row.mask & bit) expected += 16;
        EXPECT_EQ(bits, expected);
        BitStream stream(16);
        ASSERT_TRUE(net(server)->getNetUpdate(stream, nullptr, 0x7F, 2));
        stream.setMode(BitStream::ReadMode);
        // The mask in the stream is already narrowed to the axis mask, although 0x7F was asked
        // for.
        EXPECT_EQ(stream.readUInt(7), row.mask);
    }
}

TEST_F(BundleReplication, ValuesArriveWithinTheirSteps) {
    // The wrapped row goes round by whole turns: 190 - 360 = -170 and -200 + 360 = 160. The ends
    // have a tolerance of 0 because -180 and 180 are themselves codes.
    const struct {
        const char* name;
        Vec3 angle, speed, arrives;
        float tolerance;
    } rows[] = {
        {"the ends", Vec3(180, -180, 180), Vec3(0, 0, 0), Vec3(180, -180, 180), 0.0f},
        {"any angle", Vec3(37.7f, -120.3f, 1.0f), Vec3(0, 0, 0), Vec3(37.7f, -120.3f, 1.0f), kAngleStep},
        {"speeds in the dead zone", Vec3(-180, -180, -180), Vec3(0.0004f, -0.0002f, 0), Vec3(-180, -180, -180), 0.0f},
        {"wrapped beyond a half turn", Vec3(190, -200, 0), Vec3(0, 0, 0), Vec3(-170, 160, 0), kAngleStep},
    };
    make(kAll);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Sent as a first update, since otherwise only the first row would reach the part itself
        // and the later ones just the record.
        EXPECT_EQ(turn(row.angle, row.speed, 100.0f, true), 7 + 7 * 16);
        const auto& r = newestOf(net(client));
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(r.angle[axis], row.arrives[axis], row.tolerance) << axis;
        // Below 0.001 a received value is 0 (a 0 decodes as -0.00024 x 16).
        for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(r.speed[axis], 0.0f) << axis;
        // A first update puts it all into the client's part.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(client->getCurrentRotation()[axis], row.arrives[axis], row.tolerance) << axis;
    }
    // Speeds travel scaled to 16 x the maximum speed; the excess input to 41.
    server->setExcessInput(Vec3(0, 12.5f, 0));
    // The maximum speed is 1 here, so the scale is 16: 15.9 lies just inside it and -16 on its
    // end, and neither is refused. turn() samples the excess input set above together with the
    // speeds.
    EXPECT_GT(turn(Vec3(0, 0, 0), Vec3(15.9f, -16.0f, 3.0f), 200.0f, true), 0);
    EXPECT_NEAR(client->getRotationSpeed().x, 15.9f, 16.0f * 2.0f / 65535.0f);
    EXPECT_NEAR(client->getRotationSpeed().y, -16.0f, 16.0f * 2.0f / 65535.0f);
    EXPECT_NEAR(client->getExcessInput().y, 12.5f, 41.0f * 2.0f / 65535.0f);
}

TEST_F(BundleReplication, SpeedsBeyondTheirScaleFailAndAScaleOfZeroSendsZero) {
    Axes axes = kAll;
    // The scale is 16 x the maximum speed, so yaw and roll get 16 and pitch gets 0.
    axes.maxSpeed = Vec3(1, 0, 1);
    make(axes);
    // A yaw speed of 20 is above the scale of 16. It is not cut to the limit: the whole update
    // fails and the reason is printed.
    EXPECT_EQ(turn(Vec3(0, 0, 0), Vec3(20, 0, 0), 100.0f), -1);
    EXPECT_NE(w.take().find("float value out of range (-scale, scale): scale = 16 value = 20"), std::string::npos);
    // Pitch has no speed scale: whatever it is, 0 travels and 0 arrives.
    EXPECT_GT(turn(Vec3(0, 0, 0), Vec3(1, 7, 0), 200.0f, true), 0);
    EXPECT_EQ(client->getRotationSpeed().y, 0.0f);
    EXPECT_NEAR(client->getRotationSpeed().x, 1.0f, 16.0f * 2.0f / 65535.0f);
}

TEST_F(BundleReplication, OnlyFirstUpdatesMoveThePart) {
    const struct {
        const char* info;
        // With physicsInfo every update counts as a first one and moves the part. In the other two
        // modes the second update is only recorded, and the part waits for predict().
        bool secondMoves;
    } rows[] = {{"linearInfo", false}, {"noneInfo", false}, {"physicsInfo", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.info);
        make(kAll, row.info);
        turn(Vec3(10, 0, 0), Vec3(0, 0, 0), 100.0f);
        EXPECT_NEAR(client->getCurrentRotation().x, 10.0f, kAngleStep);
        turn(Vec3(20, 0, 0), Vec3(0, 0, 0), 133.0f);
        EXPECT_NEAR(newestOf(net(client)).angle.x, 20.0f, kAngleStep);
        EXPECT_NEAR(client->getCurrentRotation().x, row.secondMoves ? 20.0f : 10.0f, kAngleStep);
    }
}

TEST_F(BundleReplication, PredictionByMode) {
    // Records (time, yaw): the display time is the prediction time less 100.
    const struct {
        const char* name;
        const char* info;
        // Two rows traced: from 170 to -170 the short way is +20, and display time 4850 is
        // halfway, so 180. From -170 to 170 it is -20, and 4825 is a quarter of the way, so -175.
        std::vector<std::pair<float, float>> records;
        float now;
        float yaw;
    } rows[] = {
        {"nothing before the first update", "linearInfo", {}, 5000.0f, 33.0f},
        {"PMNone holds the newest", "noneInfo", {{4800, 10}, {4900, 20}}, 4870.0f, 20.0f},
        {"PMCubic leaves the part", "cubicInfo", {{4800, 10}, {4900, 20}}, 4950.0f, 10.0f},
        {"interpolated", "linearInfo", {{4850, 10}, {4950, 30}}, 5000.0f, 20.0f},
        {"the short way up across 180", "linearInfo", {{4800, 170}, {4900, -170}}, 4950.0f, 180.0f},
        {"the short way down across -180", "linearInfo", {{4800, -170}, {4900, 170}}, 4925.0f, -175.0f},
        {"a span of 600 holds the newest", "linearInfo", {{4000, 10}, {4600, 70}}, 4400.0f, 70.0f},
        {"display time before the oldest", "linearInfo", {{4800, 10}, {4900, 20}}, 4850.0f, 20.0f},
        {"extrapolated by the last change", "linearInfo", {{4800, 10}, {4900, 20}}, 5050.0f, 25.0f},
        {"beyond the extrapolation time", "linearInfo", {{3400, 10}, {3500, 20}}, 5000.0f, 20.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        make(kAll, row.info);
        for (const auto& [time, yaw] : row.records) turn(Vec3(yaw, 0, 0), Vec3(0, 0, 0), time);
        // Every part starts from a known yaw. With no records 33 has to survive, which shows that
        // predict() wrote nothing; 10 is what the mode that leaves the part alone must keep.
        client->setCurrentRotation(Vec3(row.records.empty() ? 33.0f : 10.0f, 0, 0));
        net(client)->predict(row.now);
        EXPECT_NEAR(client->getCurrentRotation().x, row.yaw, 0.01f);
    }
    // One record: the angle moves by its speed x (display time - its time) / extrapolation time.
    make(kAll, "linearInfo");
    turn(Vec3(10, 0, 0), Vec3(12, 0, 0), 4000.0f);
    net(client)->predict(4700.0f);
    // Display time 4600 is 600 ms after the record, half of the 1200 ms extrapolation time, so
    // half of the speed 12 is added: 16.
    EXPECT_NEAR(client->getCurrentRotation().x, 10.0f + 12.0f * 600.0f / 1200.0f, 0.01f);
}

TEST_F(BundleReplication, BaselineSlotOfSixFloats) {
    make(kAll);
    server->setCurrentRotation(Vec3(1, 2, 3));
    server->setRotationSpeed(Vec3(4, 5, 6));
    samplePart(net(server));
    io::BaseLineData baseline;
    ASSERT_TRUE(net(server)->getBaseLine(baseline));
    // Six floats of 4 bytes. The speeds come first and the angles after them, so the expected
    // values are 4, 5, 6, 1, 2, 3.
    EXPECT_EQ(baseline.fill, 24);
    for (int i = 0; i < 6; ++i) {
        float f;
        std::memcpy(&f, baseline.data + 4 * i, 4);
        EXPECT_EQ(f, float(i < 3 ? 4 + i : i - 2)) << i;
    }
    // 489 + 24 = 513, one more than the 512 that the area allows.
    baseline.fill = 489;
    EXPECT_FALSE(net(server)->getBaseLine(baseline));
    EXPECT_NE(w.take().find("baseLine offset out of bounds 489 baseLinedatasize 24"), std::string::npos);
}

}  // namespace
