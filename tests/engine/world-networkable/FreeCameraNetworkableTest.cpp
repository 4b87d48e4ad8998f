// The free camera's state through a real bit stream and the network managers of both sides into a
// client's copy of the camera: every mask, with and without the stream's reference position.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CameraWorld.h"

using namespace camera_world;
using vosk::zarn::io::BitStream;

namespace {

struct Replication : ::testing::Test {
    Replication() {
        serverId = w.serverManager.addObject(w.server);
        clientId = w.clientManager.addObject(w.client);
    }
    // The server's camera takes this state and samples it; the mask of what changed.
    unsigned move(const Quat& rotation, const Vec3& position, int followed) {
        w.server->setAbsoluteTransformation(transformation(rotation, position));
        w.server->setFollowPlayerId(followed);
        io::NetworkableStateMask masks;
        w.serverManager.updateStateMask(w.serverManager.getDescriptor(serverId), &masks);
        return masks.masks[0];
    }
    // Writes the server's newest sample with the mask and reads it into the client's camera; the
    // bits written.
    uint32_t send(unsigned mask, float time, const Vec3* reference = nullptr) {
        BitStream stream(256);
        if (reference) stream.setReference(reference->x, reference->y, reference->z);
        const uint32_t masks[12] = {mask};
        EXPECT_TRUE(w.serverManager.getNetUpdate(stream, serverId, masks, io::StatePrecisionGhost, true));
        stream.setMode(BitStream::ReadMode);
        EXPECT_TRUE(w.clientManager.setNetUpdate(stream, clientId, time, false));
        EXPECT_EQ(stream.getReadPos(), stream.getWritePos());
        return stream.getWritePos();
    }
    const FreeCameraNetworkable::UPDATE& received() const {
        return w.clientComponent()->ring()[w.clientComponent()->mNewestIndex];
    }

    CameraWorld w;
    uint16_t serverId = 0, clientId = 0;
};

void expectPosition(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 0.0005f);
    EXPECT_NEAR(got.y, want.y, 0.0005f);
    EXPECT_NEAR(got.z, want.z, 0.0005f);
}

TEST_F(Replication, EveryMaskReachesTheClientWithAndWithoutAReference) {
    ASSERT_NE(w.serverComponent(), nullptr);
    ASSERT_NE(w.clientComponent(), nullptr);
    EXPECT_NE(serverId, 0);
    // A rotation whose w is negative, a position near the reference, a player followed.
    const Quat turned = axisRotation(0.0f, 0.6f, 0.8f, 200.0f);
    const Vec3 reference(100.0f, 20.0f, -50.0f);
    const Vec3 near(100.4f, 20.3f, -49.5f);
    EXPECT_EQ(move(turned, near, 5), 7u);
    EXPECT_EQ(move(turned, near, 5), 0u);  // nothing changed: no bit
    // What the server sampled is what travels.
    const Quat sampled = w.serverComponent()->ring()[w.serverComponent()->mNewestIndex].rotation;
    ASSERT_LT(sampled.w, 0.0f);

    for (int withReference = 0; withReference < 2; ++withReference) {
        for (unsigned mask = 0; mask < 8; ++mask) {
            SCOPED_TRACE(testing::Message() << "mask " << mask << " reference " << withReference);
            // The client starts from a copy that differs in every field.
            const FreeCameraNetworkable::UPDATE before = received();
            const uint32_t bits = send(mask, 1000.0f + mask, withReference ? &reference : nullptr);
            const uint32_t positionBits = withReference ? 38 : 98;
            EXPECT_EQ(bits, 3 + (mask & 2 ? positionBits : 0) + (mask & 1 ? 97 : 0) + (mask & 4 ? 8 : 0));
            const FreeCameraNetworkable::UPDATE& got = received();
            EXPECT_EQ(got.time, 1000.0f + mask);
            if (mask & 2)
                expectPosition(got.position, near);
            else
                EXPECT_TRUE(got.position == before.position);
            if (mask & 1)
                expectRotation(got.rotation, sampled);
            else
                EXPECT_EQ(got.rotation.w, before.rotation.w);
            EXPECT_EQ(got.followPlayerId, mask & 4 ? 5 : before.followPlayerId);
            EXPECT_EQ(w.client->getFollowPlayerId(), got.followPlayerId);
        }
        // Back to a client copy that differs, for the run with the reference.
        move(axisRotation(1.0f, 0.0f, 0.0f, 10.0f), Vec3(0, 0, 0), -1);
        send(7, 2000.0f);
        move(turned, near, 5);
    }
}

TEST_F(Replication, TheFirstUpdatePlacesTheCameraAndLaterOnesOnlyFillTheRing) {
    const Quat rotation = axisRotation(0.0f, 1.0f, 0.0f, 90.0f);
    move(rotation, Vec3(5.0f, 6.0f, 7.0f), -1);
    send(7, 100.0f);
    expectPosition(w.client->getAbsolutePosition(), Vec3(5.0f, 6.0f, 7.0f));
    const Mat4& placed = w.client->getAbsoluteTransformation();
    const Mat4 wanted = transformation(rotation, Vec3(5.0f, 6.0f, 7.0f));
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(placed[i], wanted[i], 1e-5f) << i;
    move(rotation, Vec3(9.0f, 6.0f, 7.0f), -1);
    send(7, 200.0f);
    expectPosition(w.client->getAbsolutePosition(), Vec3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(w.clientComponent()->mSampleCount, 2u);
}

TEST_F(Replication, AFollowedPlayerOfMinusOneTravelsAsSignAndMagnitudeOne) {
    move(Quat(0, 0, 0, 1), Vec3(0, 0, 0), 5);
    send(7, 1.0f);
    EXPECT_EQ(move(Quat(0, 0, 0, 1), Vec3(0, 0, 0), -1), 4u);
    BitStream stream(16);
    const uint32_t masks[12] = {4};
    ASSERT_TRUE(w.serverManager.getNetUpdate(stream, serverId, masks, io::StatePrecisionGhost, true));
    ASSERT_EQ(stream.getWritePos(), 11u);
    stream.setMode(BitStream::ReadMode);
    EXPECT_EQ(stream.readUInt(3), 4u);
    EXPECT_EQ(stream.readUInt(1), 1u);  // sign
    EXPECT_EQ(stream.readUInt(7), 1u);  // magnitude
    stream.setPosition({0, BitStream::ReadMode});
    w.clientManager.setNetUpdate(stream, clientId, 2.0f, false);
    EXPECT_EQ(w.client->getFollowPlayerId(), -1);
}

TEST_F(Replication, SamplingFollowsTheParentAndSkipsADisabledCamera) {
    EXPECT_EQ(move(Quat(0, 0, 0, 1), Vec3(1, 2, 3), -1), 2u);
    // A camera that is switched off is not sampled.
    w.server->updateFlags(OFIsDisabled, 0);
    const uint32_t newest = w.serverComponent()->mNewestIndex;
    EXPECT_EQ(move(Quat(0, 0, 0, 1), Vec3(4, 5, 6), 3), 0u);
    EXPECT_EQ(w.serverComponent()->mNewestIndex, newest);
    w.server->updateFlags(0, OFIsDisabled);
    // A position with a NaN always counts as changed.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(move(Quat(0, 0, 0, 1), Vec3(nan, 0, 0), 3) & 2u, 2u);
    EXPECT_EQ(move(Quat(0, 0, 0, 1), Vec3(nan, 0, 0), 3) & 2u, 2u);
}

// A record that goes in at once, without each write's checks, where the stream has the room for
// the largest, leaves what its writes one by one leave (expectWrittenAlike), also the count of
// bits written: every mask, with and without a reference and a gap list, at bit offsets across a
// word of other bits, for rotations out of range or not a number, positions far off or not a
// number and followed players past the field's eight bits.
TEST_F(Replication, AWholeRecordAtOnceLeavesWhatItsWritesOneByOneLeave) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Quat rotation;
        Vec3 position;
        int followed;
    };
    const Case cases[] = {
        {"plain", axisRotation(0.0f, 0.6f, 0.8f, 200.0f), Vec3(100.4f, 20.3f, -49.5f), 5},
        {"rotation out of range", Quat(2.0f, -3.0f, 0.5f, -1.0f), Vec3(100.0f, 20.0f, -50.0f), -1},
        {"not a number", Quat(nan, 0.5f, inf, nan), Vec3(nan, 1.0f, 2.0f), 300},
        {"far off", Quat(0.0f, 0.0f, 0.0f, -1.0f), Vec3(1e9f, -inf, 3.0f), -200},
    };
    const Vec3 reference(100.0f, 20.0f, -50.0f);
    for (const Case& c : cases) {
        FreeCameraNetworkable::UPDATE& record = w.serverComponent()->ring()[w.serverComponent()->mNewestIndex];
        record.rotation = c.rotation;
        record.position = c.position;
        record.followPlayerId = c.followed;
        for (int withReference = 0; withReference < 2; ++withReference)
            for (bool gaps : {false, true})
                for (unsigned mask = 0; mask < 8; ++mask)
                    for (uint32_t offset = 0; offset < 64; ++offset) {
                        SCOPED_TRACE(testing::Message() << c.name << ", mask " << mask << ", reference "
                                                        << withReference << ", gaps " << gaps << ", offset " << offset);
                        expectWrittenAlike(offset, withReference ? &reference : nullptr, gaps, [&](BitStream& s) {
                            const uint32_t masks[12] = {mask};
                            FreeCameraNetworkable::getBitsWrittenThisFrame();
                            WriteOutcome outcome;
                            outcome.written =
                                w.serverManager.getNetUpdate(s, serverId, masks, io::StatePrecisionGhost, true);
                            outcome.counted = FreeCameraNetworkable::getBitsWrittenThisFrame();
                            return outcome;
                        });
                    }
    }
}

}  // namespace
