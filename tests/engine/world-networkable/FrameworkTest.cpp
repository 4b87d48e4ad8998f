// The framework shared by the networkable components, shown on the free camera's component: the
// receiving ring, the writer's failure, the rotation encoding, the linear prediction's timing, the
// sample searches, the bit counters, the pools and the prediction modes' text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "CameraWorld.h"
#include "support/ConsoleLine.h"
#include "engine/world-networkable/NetworkableInfo.h"

using namespace camera_world;
using vosk::zarn::io::BitStream;

namespace {

// Reads updates into the client's camera: each carries the masked fields of `record`.
struct Receiving : ::testing::Test {
    void receive(unsigned mask, float time, const Vec3& position, bool first = false) {
        BitStream stream(64);
        world::writeStateMask(stream, mask, 3);
        // The position goes ahead of the rotation although its mask bit is the higher one; the
        // reader expects this order. It takes 2 + 96 = 98 bits, the rotation 97 and the last field
        // 8.
        if (mask & 2) {
            stream.writeUInt(0, 2);
            stream.writeFullVector(position);
        }
        if (mask & 1) world::writeRotation(stream, Quat(0, 0, 0, 1), 32);
        if (mask & 4) stream.writeSInt(7, 8);
        stream.setMode(BitStream::ReadMode);
        component()->setNetUpdate(stream, time, first, nullptr);
    }
    FreeCameraNetworkable* component() { return w.clientComponent(); }
    // Refers to the slot itself, so its contents change when a later update reaches the same
    // index.
    const FreeCameraNetworkable::UPDATE& record(uint32_t index) { return component()->ring()[index]; }
    // Moves the client's camera as a side effect, then returns where it ended up.
    Vec3 predicted(float now) {
        component()->predict(now);
        const Pos3& p = w.client->getAbsolutePosition();
        return Vec3(p.x, p.y, p.z);
    }

    CameraWorld w;
};

TEST_F(Receiving, TheRingKeepsTheLastSixteenAndAMaskOfZeroStillAddsARecord) {
    for (int i = 0; i < 16; ++i) receive(2, float(i * 10), Vec3(float(i), 0, 0));
    EXPECT_EQ(component()->mSampleCount, 16u);
    EXPECT_EQ(component()->mOldestIndex, 0u);
    // Update 16 lands in slot 0, which makes slot 1 the oldest; by update 19 the newest is slot 3
    // and the oldest slot 4, with the count still 16.
    for (int i = 16; i < 20; ++i) {
        receive(2, float(i * 10), Vec3(float(i), 0, 0));
        EXPECT_EQ(component()->mSampleCount, 16u);
        EXPECT_EQ(component()->mOldestIndex, uint32_t(i - 15));
        EXPECT_EQ(component()->mNewestIndex, uint32_t(i % 16));
    }
    // Nothing selected: a copy of the newest record with the new time.
    receive(0, 500.0f, Vec3(99, 0, 0));
    const auto& newest = record(component()->mNewestIndex);
    EXPECT_EQ(newest.time, 500.0f);
    // With a mask of 0 the 99 passed in is never written to the stream, so the position is that of
    // update 19.
    EXPECT_EQ(newest.position.x, 19.0f);
    // A first update starts the ring again.
    receive(2, 600.0f, Vec3(1, 1, 1), true);
    EXPECT_EQ(component()->mSampleCount, 1u);
    EXPECT_EQ(component()->mNewestIndex, 0u);
}

TEST_F(Receiving, AFreshComponentTakesItsFirstUpdateAsFirstAndPredictsNothingBefore) {
    w.client->setAbsolutePosition(Pos3(3, 3, 3));
    component()->predict(1000.0f);
    EXPECT_EQ(w.client->getAbsolutePosition().x, 3.0f);
    receive(2, 10.0f, Vec3(8, 0, 0));  // not flagged first, but the first it sees
    // No predict call comes in between: the first update places the camera by itself.
    EXPECT_EQ(w.client->getAbsolutePosition().x, 8.0f);
}

TEST_F(Receiving, LinearPredictionExtrapolatesInterpolatesOrSitsOnTheNewestSample) {
    receive(2, 0.0f, Vec3(0, 0, 0));
    receive(2, 100.0f, Vec3(10, 0, 0));  // 100 units per second
    // The interpolation time (100 ms) is taken off the time asked for.
    const struct {
        float now;
        float x;
    } cases[] = {
        {150.0f, 5.0f},     // between the two samples
        {1200.0f, 110.0f},  // 1000 ms past the newest: extrapolated
        {1500.0f, 10.0f},   // 1300 ms past it, beyond 1200: on the newest
        {50.0f, 10.0f},     // before the oldest: on the newest
    };
    // At 1200 the time looked up is 1100, one second past the newest sample, so 10 + 100 * 1 =
    // 110. At 50 it is -50, before the first sample, and the answer is the newest 10 and not the
    // oldest 0.
    for (const auto& c : cases) EXPECT_NEAR(predicted(c.now).x, c.x, 1e-3f) << c.now;
    // Worked out from the last two samples on arrival: 10 units in 0.1 seconds.
    EXPECT_NEAR(record(component()->mNewestIndex).velocity.x, 100.0f, 1e-3f);
    // Samples 600 ms apart: a time between them gives the newest.
    receive(2, 700.0f, Vec3(70, 0, 0));
    // The time looked up is 400, halfway between 100 and 700. Interpolation would give 40, but
    // samples this far apart are not joined.
    EXPECT_NEAR(predicted(500.0f).x, 70.0f, 1e-3f);
}

TEST_F(Receiving, AShortOrNonFiniteUpdateChangesNothing) {
    (void)FreeCameraNetworkable::getBitsReadThisFrame();
    receive(2, 0.0f, Vec3(1, 2, 3));
    // Taken after the good update, as the number that the refused ones must leave unchanged.
    const uint32_t count = component()->mSampleCount;
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        receive(2, 100.0f, Vec3(bad, 0, 0));
        EXPECT_EQ(w.world.takeChannel(), "\nFORMAT_ERROR: error reading data");
        EXPECT_EQ(component()->mSampleCount, count);
        EXPECT_EQ(predicted(5000.0f).x, 1.0f);
    }
    // Four bytes are 32 bits. The mask and the two bits after it use 5, so the float does not fit,
    // and a reader looking for a whole position runs out of data.
    BitStream shortStream(4);
    world::writeStateMask(shortStream, 2, 3);
    shortStream.writeUInt(0, 2);
    shortStream.writeFloat(5.0f);  // does not fit
    // Removes the error of the test's own write, so the component starts reading from a stream
    // without one.
    shortStream.clearError();
    shortStream.setMode(BitStream::ReadMode);
    component()->setNetUpdate(shortStream, 200.0f, false, nullptr);
    // The component clears the read error itself; the caller gets the stream back without it.
    EXPECT_FALSE(shortStream.hasError());
    EXPECT_EQ(component()->mSampleCount, count);
    // The counter is shared by the class and emptied by reading it, which is why the test reads it
    // once at the start.
    EXPECT_EQ(FreeCameraNetworkable::getBitsReadThisFrame(), 3 + 98);  // the good update only
}

TEST_F(Receiving, ARefusedFirstUpdateLeavesNothingForTheNextToPlace) {
    receive(2, 0.0f, Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    // The flag has to survive the refusal, or the next update would be treated as a later one with
    // no earlier record to build on.
    EXPECT_TRUE(component()->mFirstUpdatePending);
    receive(0, 50.0f, Vec3(0, 0, 0));  // the first that reads: it places the camera
    EXPECT_FALSE(component()->mFirstUpdatePending);
    EXPECT_EQ(w.client->getAbsolutePosition().x, 0.0f);
}

TEST_F(Receiving, PositionsTooFarApartForASpeedPredictNoInfinity) {
    // Both positions are finite, but their distance of 6e38 is beyond the largest float, about
    // 3.4e38, so a speed taken from it would be infinite. The time 150 falls between the samples
    // and 1000 after them, which covers both ways of predicting.
    receive(2, 0.0f, Vec3(-3e38f, 0, 0));
    receive(2, 100.0f, Vec3(3e38f, 0, 0));
    for (float now : {150.0f, 1000.0f}) {
        component()->predict(now);
        EXPECT_TRUE(std::isfinite(w.client->getAbsolutePosition().x)) << now;
    }
}

TEST_F(Receiving, AWriteOutOfRoomFailsWithTheErrorClearedAndTheCountersReset) {
    uint32_t mask = 0;
    w.server->setAbsolutePosition(Pos3(1, 2, 3));
    w.serverComponent()->updateStateMask(&mask);
    // The position is the one field that was changed, and its bit is 2.
    EXPECT_EQ(mask, 2u);
    (void)FreeCameraNetworkable::getBitsWrittenThisFrame();
    // Eight bytes are 64 bits, while a mask of 7 needs 3 + 98 + 97 + 8 = 206.
    BitStream small(8);
    EXPECT_FALSE(w.serverComponent()->getNetUpdate(small, nullptr, 7, io::StatePrecisionGhost));
    EXPECT_FALSE(small.hasError());
    // Bits that went into the stream before the failure are not counted.
    EXPECT_EQ(FreeCameraNetworkable::getBitsWrittenThisFrame(), 0);
    BitStream room(64);
    EXPECT_TRUE(w.serverComponent()->getNetUpdate(room, nullptr, 7, io::StatePrecisionGhost));
    EXPECT_EQ(FreeCameraNetworkable::getBitsWrittenThisFrame(), 3 + 98 + 97 + 8);
    // The read before this one emptied the counter.
    EXPECT_EQ(FreeCameraNetworkable::getBitsWrittenThisFrame(), 0);
}

TEST(RotationEncoding, AUnitComponentIsWrittenAsItIsAndOneAboveOneIsNormalised) {
    std::ostringstream channels;
    setChannelStream(&channels);
    BitStream stream(64);
    world::writeRotation(stream, Quat(1.0f, 0.0f, 0.0f, 0.0f), 32);
    EXPECT_EQ(korrin_test::takeChannelText(channels), "");
    // The length is the root of 2.25 + 4, which is 2.5, so 1.5 and -2 are read back below as 0.6
    // and -0.8. The line printed shows the values before the division, with w first.
    world::writeRotation(stream, Quat(0.0f, 1.5f, 0.0f, -2.0f), 32);
    EXPECT_EQ(korrin_test::takeChannelText(channels),
              "\nSTREAM_DEBUG: quat values out of range (not normalized? -2/0/1.5/0");
    EXPECT_EQ(stream.getWritePos(), 2u * 97);
    stream.setMode(BitStream::ReadMode);
    Quat q;
    world::readRotation(stream, q, 32);
    EXPECT_FLOAT_EQ(q.x, 1.0f);
    EXPECT_FLOAT_EQ(q.w, 0.0f);
    world::readRotation(stream, q, 32);
    EXPECT_NEAR(q.y, 0.6f, 1e-6f);
    EXPECT_NEAR(q.w, -0.8f, 1e-6f);
    // The channel still points at the local stream, so it has to be detached before that stream
    // goes out of scope.
    setChannelStream(nullptr);
}

TEST(SampleSearch, FindsTheRecordsAroundATime) {
    struct Record {
        float time;
    };
    Record ring[16] = {};
    // Five samples from index 14 on, 100 ms apart: 14, 15, 0, 1, 2.
    for (uint32_t i = 0; i < 5; ++i) ring[(14 + i) % 16].time = float(i * 100);
    // 99 is no index of the ring, so an output that was not set would stand out.
    uint32_t before = 99, after = 99, first = 99, last = 99;
    // A single sample gives no pair. The next two times lie just outside the samples' span of 0 to
    // 400.
    EXPECT_FALSE(world::findSamples(ring, 1, 14, 50.0f, before, after));
    EXPECT_FALSE(world::findSamples(ring, 5, 14, -1.0f, before, after));
    EXPECT_FALSE(world::findSamples(ring, 5, 14, 401.0f, before, after));
    // 150 lies between 100 in slot 15 and 200 in slot 0, so the pair spans the wrap of the ring.
    ASSERT_TRUE(world::findSamples(ring, 5, 14, 150.0f, before, after));
    EXPECT_EQ(before, 15u);
    EXPECT_EQ(after, 0u);
    // A time equal to the oldest sample's counts as inside the span.
    ASSERT_TRUE(world::findSamples(ring, 5, 14, 0.0f, before, after));
    EXPECT_EQ(before, 14u);
    EXPECT_EQ(after, 15u);
    // Four samples: the pair must have a record on each side.
    ASSERT_TRUE(world::findFourSamples(ring, 5, 14, 2, 150.0f, first, before, after, last));
    EXPECT_EQ(first, 14u);
    EXPECT_EQ(last, 1u);
    EXPECT_FALSE(world::findFourSamples(ring, 5, 14, 2, 50.0f, first, before, after, last));   // before is the oldest
    EXPECT_FALSE(world::findFourSamples(ring, 5, 14, 2, 350.0f, first, before, after, last));  // after is the newest
    // Three samples are too few, although 150 has a neighbour on both sides.
    EXPECT_FALSE(world::findFourSamples(ring, 3, 14, 0, 150.0f, first, before, after, last));
}

TEST(PredictionModeText, NamesAreExactAndAnythingElseIsNone) {
    const struct {
        const char* text;
        io::PredictionMode mode;
    } cases[] = {{"PMNone", io::PMNone},   {"PMLinear", io::PMLinear},
                 {"PMCubic", io::PMCubic}, {"PMUsePhysics", io::PMUsePhysics},
                 {"pmlinear", io::PMNone}, {"", io::PMNone}};
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        // Starts as a mode that is not the fallback, so a text without a match has to set PMNone
        // and cannot just leave the variable alone.
        io::PredictionMode mode = io::PMCubic;
        in >> mode;
        EXPECT_EQ(mode, c.mode) << c.text;
    }
    std::ostringstream out;
    // A value without a name is printed as PMNone too.
    out << io::PMUsePhysics << ' ' << io::PMLinear << ' ' << static_cast<io::PredictionMode>(7);
    EXPECT_EQ(out.str(), "PMUsePhysics PMLinear PMNone");
}

TEST(NetworkablePools, EveryComponentAndRingComeFromThePools) {
    CameraWorld w;  // its module made the pools
    ASSERT_NE(NetworkableBase::mMemoryPool, nullptr);
    ASSERT_NE(NetworkableBase::mUpdateMemoryPool, nullptr);
    // One block has to hold a whole component, and one update block a ring of 16 records, so a
    // larger record needs larger blocks.
    EXPECT_GE(NetworkableBase::g_memBlockSize, int(sizeof(FreeCameraNetworkable)));
    EXPECT_GE(NetworkableBase::g_updateBlockSize, int(16 * sizeof(FreeCameraNetworkable::UPDATE)));
    EXPECT_TRUE(w.serverComponent()->mFromPool);
    IBase* made = FreeCameraNetworkable::create(io::IID_INetworkableObject, nullptr);
    ASSERT_NE(made, nullptr);
    // Neither a call that passes a second object nor one with an unknown id yields a component.
    EXPECT_EQ(FreeCameraNetworkable::create(io::IID_INetworkable, made), nullptr);
    EXPECT_EQ(FreeCameraNetworkable::create(12345, nullptr), nullptr);
    // The pointer was handed out as an INetworkableObject, so it goes back through that base to
    // the component before it is turned into the other interface. The bases of one object can lie
    // at different addresses, and a shorter cast could point at the wrong one.
    auto* networkable =
        static_cast<io::INetworkable*>(static_cast<FreeCameraNetworkable*>(static_cast<io::INetworkableObject*>(made)));
    EXPECT_EQ(networkable->queryInterface(IID_IBase), networkable);
    EXPECT_EQ(networkable->getGhostStateMask(), 0xFFFFFFFFu);
    EXPECT_EQ(networkable->getMinimumBitSize(), 0u);
    // Gives back the reference from create; networkable names the same object and must not be used
    // afterwards. It happens while w, whose module made the pools, is still alive.
    made->release();
}

}  // namespace
