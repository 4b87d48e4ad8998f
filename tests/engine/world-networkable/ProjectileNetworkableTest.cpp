// Projectiles through a real bit stream into a client's copy: the mask filter of projectiles that
// are not scout cameras, every field's round trip, the client's replay of the life cycle (activate,
// reset, detonate, the scout camera), prediction; the shots the test client counts in the ghost
// sections; the player-control object's component, which adds nothing; and a bundle whose child
// replicates too, as one descriptor through the network managers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ObjectWorld.h"
#include "tools/testclient/GhostReader.h"
#include "tools/testclient/ShotReader.h"

using namespace object_world;
using vosk::zarn::io::BitStream;
using PNet = ProjectileNetworkable;

namespace {

struct Shot {
    Projectile* server = nullptr;
    Projectile* client = nullptr;
    PNet* serverComponent() const { return componentOf<PNet>(server); }
    PNet* clientComponent() const { return componentOf<PNet>(client); }
    const PNet::UPDATE& sent() const { return serverComponent()->ring()[serverComponent()->mNewestIndex]; }
    const PNet::UPDATE& received() const { return clientComponent()->ring()[clientComponent()->mNewestIndex]; }
};

struct ProjectileReplication : ::testing::Test {
    Shot shot(int damageType, io::PredictionMode mode = io::PMLinear) {
        ProjectileTemplate* t = w.projectileTemplate("shell" + std::to_string(mTemplates++), damageType, mode);
        return Shot{w.make<Projectile>(t), w.make<Projectile>(t)};
    }
    static unsigned sample(const Shot& s) {
        unsigned mask = 0;
        s.serverComponent()->updateStateMask(&mask);
        return mask;
    }
    // Writes the server's newest sample with the mask and reads it into the client; the bits.
    static uint32_t send(const Shot& s, unsigned mask, float time, const Vec3* reference = nullptr) {
        BitStream stream(128);
        if (reference) stream.setReference(reference->x, reference->y, reference->z);
        EXPECT_TRUE(s.serverComponent()->getNetUpdate(stream, nullptr, mask, io::StatePrecisionGhost));
        stream.setMode(BitStream::ReadMode);
        s.clientComponent()->setNetUpdate(stream, time, false, nullptr);
        EXPECT_EQ(stream.getReadPos(), stream.getWritePos());
        return stream.getWritePos();
    }
    // The server fires: activated, owned and launched from `from`.
    static void fire(const Shot& s, const Vec3& from, int player = 3, int team = 2) {
        s.server->activate();
        s.server->setPlayerId(player);
        s.server->setTeam(team);
        s.server->setStartPos(Pos3(from));
        s.server->setAbsoluteTransformation(transformation(Quat(0, 0, 0, 1), from));
    }
    std::list<IObject*>& scoutCameras() { return w.world.game.getScoutCameraList(); }

    ObjectWorld w;
    int mTemplates = 0;
};

TEST_F(ProjectileReplication, OnlyScoutCamerasSendStartPositionShooterAndTeam) {
    for (int damageType : {1, 3}) {
        SCOPED_TRACE(damageType);
        Shot s = shot(damageType);
        EXPECT_EQ(s.serverComponent()->getStateMaskFilter(), damageType == 3 ? 0xFFFFFFFFu : 0x2Fu);
        sample(s);
        s.server->setStartPos(Pos3(1, 2, 3));
        s.server->setPlayerId(9);
        s.server->setTeam(0x102);
        EXPECT_EQ(sample(s), 0xD0u);  // sampled whatever the kind
        EXPECT_EQ(s.sent().team, 2);
        BitStream stream(64);
        ASSERT_TRUE(s.serverComponent()->getNetUpdate(stream, nullptr, 0xFF, io::StatePrecisionGhost));
        stream.setMode(BitStream::ReadMode);
        EXPECT_EQ(stream.readUInt(8), damageType == 3 ? 0xFFu : 0x2Fu);
    }
}

TEST_F(ProjectileReplication, EveryFieldReachesTheClient) {
    Shot s = shot(3);
    const Vec3 reference(50.0f, 10.0f, 50.0f);
    const Quat turned = axisRotation(0.0f, 0.6f, 0.8f, 250.0f);  // w < 0
    for (int withReference = 0; withReference < 2; ++withReference) {
        for (unsigned mask : {0x01u, 0x02u, 0x04u, 0x08u, 0x10u, 0x20u, 0x40u, 0x80u, 0xFFu}) {
            SCOPED_TRACE(testing::Message() << "mask " << mask << " reference " << withReference);
            // A client copy that differs in every field.
            s.server->setAbsoluteTransformation(transformation(Quat(0, 0, 0, 1), Vec3(0, 0, 0)));
            s.server->setStartPos(Pos3(0, 0, 0));
            s.server->setPlayerId(1);
            s.server->setTeam(1);
            sample(s);
            send(s, 0xFF, 1.0f);
            const PNet::UPDATE before = s.received();
            s.server->setAbsoluteTransformation(transformation(turned, Vec3(50.3f, 10.2f, 49.9f)));
            s.server->setStartPos(Pos3(50.0f, 11.0f, 48.0f));
            s.server->setPlayerId(-1);
            s.server->setTeam(7);
            s.server->activate();
            s.server->detonate();
            sample(s);
            const uint32_t bits = send(s, mask, 2.0f, withReference ? &reference : nullptr);
            const uint32_t positionBits = withReference ? 2 + 3 * 12 : 98;
            const uint32_t widths[8] = {37, positionBits, 1, 1, positionBits, 4, 8, 8};
            uint32_t want = 8;
            for (int bit = 0; bit < 8; ++bit)
                if (mask & (1u << bit)) want += widths[bit];
            EXPECT_EQ(bits, want);
            const PNet::UPDATE& got = s.received();
            const PNet::UPDATE& sent = s.sent();
            // Within one precision step (and the float rounding of the sum).
            const float step = PNet::kPositionPrecision * 1.001f;
            if (mask & 0x02) {
                EXPECT_NEAR(got.position.x, 50.3f, step);
                EXPECT_NEAR(got.position.y, 10.2f, step);
                EXPECT_NEAR(got.position.z, 49.9f, step);
            } else {
                EXPECT_TRUE(got.position == before.position);
            }
            if (mask & 0x01) {
                EXPECT_NEAR(got.rotation.x, sent.rotation.x, 2.0f / 4095.0f);
                EXPECT_NEAR(got.rotation.y, sent.rotation.y, 2.0f / 4095.0f);
                EXPECT_NEAR(got.rotation.z, sent.rotation.z, 2.0f / 4095.0f);
                EXPECT_NEAR(got.rotation.w, sent.rotation.w, 4.0f / 4095.0f);
                EXPECT_EQ(std::signbit(got.rotation.w), std::signbit(sent.rotation.w));
            }
            EXPECT_EQ(got.inactive, mask & 0x04 ? true : before.inactive);
            EXPECT_EQ(got.detonated, mask & 0x08 ? true : before.detonated);
            if (mask & 0x10) {
                EXPECT_NEAR(got.startPosition.y, 11.0f, step);
            }
            EXPECT_EQ(got.activationCount, mask & 0x20 ? sent.activationCount : before.activationCount);
            EXPECT_EQ(got.playerId, mask & 0x40 ? 255 : before.playerId);  // -1 arrives as 255
            EXPECT_EQ(got.team, mask & 0x80 ? 7 : before.team);
            s.server->resetProjectile();
        }
    }
}

TEST_F(ProjectileReplication, TheClientReplaysTheLifeCycle) {
    Shot s = shot(1);
    // Made and initialised with a component: dead until the first activation.
    EXPECT_TRUE(s.client->isDead());
    EXPECT_FALSE(s.client->isActive());
    // A pooled projectile waits disabled, and the server samples no disabled object: its first
    // update can be the record taken while it was made, which must not launch it on the client.
    EXPECT_TRUE(s.serverComponent()->ring()[0].inactive);
    send(s, 0xFF, 0.5f);
    EXPECT_FALSE(s.client->isActive());
    sample(s);
    send(s, 0xFF, 1.0f);  // still inactive
    EXPECT_FALSE(s.client->isActive());

    fire(s, Vec3(5, 6, 7));
    sample(s);
    send(s, 0xFF, 2.0f);
    EXPECT_TRUE(s.client->isActive());
    EXPECT_FALSE(s.client->isDead());
    EXPECT_EQ(s.client->getActivationCounter(), 1);
    // A plain projectile's shooter and start position are not sent: the client keeps the record's.
    EXPECT_EQ(s.client->getPlayerId(), -1);
    EXPECT_EQ(s.client->getStartPos().x, 0.0f);

    // Fired twice between two updates: reset and activated again on the client.
    s.server->resetProjectile();
    fire(s, Vec3(8, 6, 7));
    s.server->resetProjectile();
    fire(s, Vec3(9, 6, 7));
    sample(s);
    send(s, 0xFF, 3.0f);
    EXPECT_TRUE(s.client->isActive());
    EXPECT_EQ(s.client->getActivationCounter(), 2);
    // Fired 16 times in between: the count modulo 16 is the same, so nothing is noticed.
    for (int i = 0; i < 16; ++i) {
        s.server->resetProjectile();
        fire(s, Vec3(9, 6, 7));
    }
    EXPECT_EQ(sample(s) & 0x20u, 0u);
    send(s, 0xFF, 4.0f);
    EXPECT_EQ(s.client->getActivationCounter(), 2);

    // A detonation places the projectile at the record and leaves the reset to message 23.
    s.server->setAbsoluteTransformation(transformation(Quat(0, 0, 0, 1), Vec3(20, 0, 0)));
    s.server->detonate();
    EXPECT_EQ(sample(s) & 0x0Cu, 0x0Cu);
    send(s, 0xFF, 5.0f);
    EXPECT_TRUE(s.client->isDetonated());
    EXPECT_TRUE(s.client->isDead());
    EXPECT_TRUE(s.client->isActive());
    EXPECT_NEAR(s.client->getAbsolutePosition().x, 20.0f, 0.01f);
    s.client->handleMessage(kProjectileRemoveMessage, nullptr);
    EXPECT_FALSE(s.client->isActive());
    EXPECT_NE(s.client->getFlags() & OFIsDisabled, 0u);
}

// The test client's count of shots: ghost sections of update records as the server's components
// write them, for projectiles of a template named as a projectile template and for another object.
TEST_F(ProjectileReplication, TheTestClientCountsTheActivationsItIsSent) {
    Shot rifle = shot(0), spare = shot(0), other = shot(0), late = shot(0);
    constexpr uint32_t kRifle = 12, kOther = 40;
    korrin_test::ShotReader shots;
    shots.setProjectileTemplates({kRifle});
    shots.created(7, kRifle, 2);  // rifle and spare
    shots.created(9, kOther);
    shots.created(10, kRifle);
    korrin_test::GhostTally tally;
    // One section with a new sample of each (id, projectile), sent with the mask it was sampled
    // with, or whole as a first update.
    const auto section = [&](std::vector<std::pair<uint16_t, const Shot*>> records, bool first) {
        BitStream stream(512);
        stream.writeUInt(100, 32);  // tick
        stream.writeUInt(static_cast<uint32_t>(records.size()), 8);
        stream.writeBool(false);  // no control-object state
        for (const auto& [id, s] : records) {
            const unsigned sampled = sample(*s);
            const unsigned mask = first ? 0xFFu : sampled;
            BitStream record(64);
            EXPECT_TRUE(s->serverComponent()->getNetUpdate(record, nullptr, mask, io::StatePrecisionGhost));
            stream.writeUInt(1, 2);  // an update
            stream.writeUInt(id, 16);
            stream.writeBool(first);
            stream.writeUInt(record.getWritePos(), 11);
            stream.writeBits(record.getData(), record.getWritePos());
        }
        stream.setMode(BitStream::ReadMode);
        EXPECT_TRUE(korrin_test::readGhostSection(
            stream, tally, [&](uint16_t id, const unsigned char* state, uint32_t length, const float*) {
                shots.read(id, state, length);
            }));
    };
    // The rifle flies when it is first sent; the spare waits in the pool; the other object's
    // activation is nobody's shot.
    fire(rifle, Vec3(1, 2, 3));
    fire(other, Vec3(1, 2, 3));
    section({{7, &rifle}, {8, &spare}, {9, &other}}, true);
    EXPECT_EQ(shots.shots(kRifle), 1);
    // A projectile first sent after two flights the client was not told of counts both.
    fire(late, Vec3(1, 2, 3));
    late.server->resetProjectile();
    fire(late, Vec3(1, 2, 3));
    section({{10, &late}}, true);
    EXPECT_EQ(shots.shots(kRifle), 3);
    // Reset and fired twice between two records: two shots; a record without a change adds none.
    rifle.server->resetProjectile();
    fire(rifle, Vec3(1, 2, 3));
    rifle.server->resetProjectile();
    fire(rifle, Vec3(4, 5, 6));
    fire(spare, Vec3(1, 2, 3));
    other.server->resetProjectile();
    fire(other, Vec3(1, 2, 3));
    section({{7, &rifle}, {8, &spare}, {9, &other}}, false);
    EXPECT_EQ(shots.shots(kRifle), 6);
    section({{7, &rifle}, {8, &spare}}, false);
    EXPECT_EQ(shots.shots(kRifle), 6);
    // The counter travels modulo 16: fifteen more activations between two records are fifteen shots.
    for (int i = 0; i < 15; ++i) {
        rifle.server->resetProjectile();
        fire(rifle, Vec3(1, 2, 3));
    }
    section({{7, &rifle}}, false);
    EXPECT_EQ(shots.shots(kRifle), 21);
    EXPECT_EQ(shots.shots(kOther), 0);
    EXPECT_EQ(shots.reportField(), " | shots 12:21");
    EXPECT_EQ(tally.failures, 0);
    EXPECT_EQ(tally.updates[7], 4);
}

TEST_F(ProjectileReplication, AFlyingScoutCameraIsPlacedOnEveryUpdateAndListedOnce) {
    Shot s = shot(3);
    fire(s, Vec3(1, 1, 1));
    sample(s);
    send(s, 0xFF, 1.0f);
    ASSERT_EQ(std::count(scoutCameras().begin(), scoutCameras().end(), s.client), 1);
    s.server->setAbsoluteTransformation(transformation(Quat(0, 0, 0, 1), Vec3(2, 1, 1)));
    sample(s);
    send(s, 0xFF, 2.0f);
    send(s, 0x00, 3.0f);
    EXPECT_EQ(std::count(scoutCameras().begin(), scoutCameras().end(), s.client), 1);
    EXPECT_EQ(s.client->getPlayerId(), 3);
    EXPECT_EQ(s.client->getTeam(), 2);
    EXPECT_EQ(s.client->getStartPos().x, 1.0f);
    // Its detonation and the reset that follows take it out of the game's list.
    s.server->detonate();
    sample(s);
    send(s, 0xFF, 4.0f);
    EXPECT_TRUE(s.client->isDetonated());
    s.client->handleMessage(kProjectileRemoveMessage, nullptr);
    EXPECT_FALSE(s.client->isActive());
    EXPECT_EQ(std::count(scoutCameras().begin(), scoutCameras().end(), s.client), 0);
}

TEST_F(ProjectileReplication, UsePhysicsPlacesOnEveryUpdateAndPredictsNothing) {
    Shot s = shot(1, io::PMUsePhysics);
    fire(s, Vec3(1, 0, 0));
    for (float x : {1.0f, 2.0f, 3.0f}) {
        s.server->setAbsoluteTransformation(transformation(Quat(0, 0, 0, 1), Vec3(x, 0, 0)));
        sample(s);
        send(s, 0xFF, x * 100.0f);
        EXPECT_EQ(s.clientComponent()->mSampleCount, 1u);
        EXPECT_NEAR(s.client->getAbsolutePosition().x, x, 0.01f);
    }
    s.client->setAbsoluteTransformation(transformation(Quat(0, 0, 0, 1), Vec3(-9, 0, 0)));
    s.clientComponent()->predict(1000.0f);
    EXPECT_EQ(s.client->getAbsolutePosition().x, -9.0f);
}

TEST_F(ProjectileReplication, LinearPredictionInterpolatesAndExtrapolates) {
    const struct {
        float now;
        float x;
    } cases[] = {
        {1150, 5.0f},                 // midway between the two samples
        {1250, 15.0f},                // ahead at 100 units/s
        {1100 + 100 + 1200, 130.0f},  // up to the extrapolation time
        {1100 + 100 + 1300, 10.0f},   // beyond: the newest
        {900, 10.0f},                 // before the oldest: the newest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        Shot s = shot(1);
        fire(s, Vec3(0, 0, 0));
        for (auto [time, x] : {std::pair<float, float>{1000, 0}, {1100, 10}}) {
            s.server->setAbsoluteTransformation(transformation(Quat(0, 0, 0, 1), Vec3(x, 0, 0)));
            sample(s);
            send(s, 0xFF, time);
        }
        s.clientComponent()->predict(c.now);
        EXPECT_NEAR(s.client->getAbsolutePosition().x, c.x, 0.02f);
    }
    // An inactive projectile is not predicted.
    Shot idle = shot(1);
    sample(idle);
    send(idle, 0xFF, 1000.0f);
    idle.client->setAbsoluteTransformation(transformation(Quat(0, 0, 0, 1), Vec3(-9, 0, 0)));
    idle.clientComponent()->predict(1100.0f);
    EXPECT_EQ(idle.client->getAbsolutePosition().x, -9.0f);
}

TEST_F(ProjectileReplication, APlayerControlObjectsComponentAddsNoBits) {
    auto* created = PlayerControlObjectNetworkable::create(io::IID_INetworkable, nullptr);
    ASSERT_NE(created, nullptr);
    auto* component = static_cast<io::INetworkable*>(created);
    SimpleObjectTemplate* t = w.simpleTemplate("car", true, -1.0f);
    SimpleObject* car = w.make(t);
    ASSERT_TRUE(component->init(car));
    EXPECT_EQ(static_cast<PlayerControlObjectNetworkable*>(component)->getObject(), car);
    EXPECT_EQ(component->getGhostStateMask(), 0xFFFFFFFFu);
    EXPECT_EQ(component->getMinimumBitSize(), 0u);
    unsigned mask = 0;
    component->updateStateMask(&mask);
    EXPECT_EQ(mask, 0u);
    BitStream stream(16);
    EXPECT_TRUE(component->getNetUpdate(stream, nullptr, 0xFFFFFFFFu, io::StatePrecisionGhost));
    EXPECT_EQ(stream.getWritePos(), 0u);
    io::BaseLineData baseline;
    EXPECT_TRUE(component->getBaseLine(baseline));
    EXPECT_EQ(baseline.fill, 0);
    stream.setMode(BitStream::ReadMode);
    component->setNetUpdate(stream, 1.0f, true, nullptr);
    EXPECT_EQ(stream.getReadPos(), 0u);
    component->release();
}

// A bundle (a replicated simple object) with a replicated child: one descriptor on each side, and
// the whole tree travels through the network managers.
TEST_F(ProjectileReplication, ABundleAndItsChildTravelAsOneDescriptor) {
    SimpleObjectTemplate* child = w.simpleTemplate("turret", false, 100.0f);
    (void)child;
    auto* bundle = w.world.createTemplate<BundleTemplate>("Bundle", "tank");
    bundle->setHasMobilePhysics(true);
    bundle->setNetworkableInfo(kInfoNames[io::PMLinear]);
    bundle->addTemplate("turret");
    bundle->setPosition(Vec3(0, 2, 0), 0);
    IObject* server = w.make(bundle);
    IObject* client = w.make(bundle);
    ASSERT_NE(server->getChild(), nullptr);
    ASSERT_NE(server->getChild()->getNetworkable(), nullptr);
    client->getChild()->getNetworkable()->setAuthority(false);
    const uint16_t serverId = w.serverManager.addObject(server);
    const uint16_t clientId = w.clientManager.addObject(client);
    io::NetworkableDescriptor* descriptor = w.serverManager.getDescriptor(serverId);
    ASSERT_NE(descriptor, nullptr);
    ASSERT_EQ(descriptor->mProperties.size(), 2u);
    EXPECT_EQ(descriptor->mMinimumBitSize, 20u);

    server->setAbsoluteTransformation(transformation(Quat(0, 0, 0, 1), Vec3(10, 0, 0)));
    armorOf(server->getChild())->setHitPoints(61.0f);
    io::NetworkableStateMask masks;
    ASSERT_TRUE(w.serverManager.updateStateMask(descriptor, &masks));
    BitStream stream(256);
    ASSERT_TRUE(w.serverManager.getNetUpdate(stream, serverId, masks.masks, io::StatePrecisionGhost, true));
    stream.setMode(BitStream::ReadMode);
    ASSERT_TRUE(w.clientManager.setNetUpdate(stream, clientId, 1.0f, false));
    EXPECT_EQ(stream.getReadPos(), stream.getWritePos());
    EXPECT_EQ(client->getAbsolutePosition().x, 10.0f);
    EXPECT_EQ(armorOf(client->getChild())->getHitPoints(), 61.0f);

    // A stream with less room than the descriptor's minimum is refused before anything is written.
    BitStream tight(2);
    tight.setByteLimit(2);
    tight.writeUInt(0, 1);
    EXPECT_FALSE(w.serverManager.getNetUpdate(tight, serverId, masks.masks, io::StatePrecisionGhost, true));
    EXPECT_EQ(tight.getWritePos(), 1u);
}

}  // namespace
