// The ghost stream of a server and a client over loopback UDP through a simulator that drops 20% of
// the datagrams both ways, replicating free cameras through their real networkable components, one
// of them the object the client's player controls.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "Engine/WorldObject/Player.h"
#include "GhostParts.h"
#include "LossyLink.h"
#include "RERiruVodOrez/Players/ActionBuffer.h"
#include "REZudizUruruz/GhostManager.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "engine/world-networkable/CameraWorld.h"

using namespace camera_world;
using namespace korrintest;
using vosk::qv::ActionBuffer;
using vosk::qv::GhostManager;
using vosk::qv::PacketStatus;
using vosk::zarn::io::BitStream;

namespace {

// One replicated object seen from both ends: the server's camera, the client's copy and the id
// they share. `inScope` decides whether the server announces it to the ghost manager, and at the
// end which outcome is expected of the copy.
struct Camera {
    FreeCamera* server = nullptr;
    FreeCamera* client = nullptr;
    uint16_t id = 0;
    bool inScope = true;
};

// Works in two phases over one link: 300 ticks of movement with loss, then no loss until the
// server has nothing left to send or confirm. Copies are compared only after that, since a client
// may rightly lag behind while packets are being dropped.
TEST(GhostLoopback, AfterTheLossEveryCopyEqualsTheServersAndRemovalsAndABaselineArrived) {
    CameraWorld w;
    io::networkManager = nullptr;  // each side goes through its own manager
    GhostManager::initMemoryPools();
    GhostManager server(GhostManager::ServerSide), client(GhostManager::ClientSide);
    server.setNetworkManager(&w.serverManager);
    client.setNetworkManager(&w.clientManager);

    std::vector<Camera> cameras(8);
    for (Camera& c : cameras) {
        c.server = w.makeCamera();
        c.client = w.makeCamera();
        c.id = w.serverManager.addObject(c.server);
        ASSERT_NE(c.id, 0);
        // The copy is registered under the id the server's manager gave out. The two sides share
        // no pointers, so the id is what ties a copy to its original.
        ASSERT_EQ(w.clientManager.addObject(c.client, c.id), c.id);
        server.addGhostable(c.id);  // the client confirmed its creation
    }
    ControlPlayer player;
    player.drive(cameras[0].server);

    LossyLink link(0.2f);
    ASSERT_TRUE(link.ready());
    BitStream out(1400);
    uint32_t tick = 0;
    bool moving = true, controlling = true;
    int lost = 0;
    // One call is one server tick, and the order matters: collect the changes, announce what is in
    // scope, offer the control object, update, and only then write the packet.
    link.a.build = [&]() -> BitStream* {
        ++tick;
        // The cameras move; what changed is gathered for the ghosts.
        GhostManager::StateMaskList changes;
        for (size_t i = 0; i < cameras.size(); ++i) {
            Camera& c = cameras[i];
            // Spreads the movement: at tick 4 cameras 2 and 5 move and the rest stand still, so
            // the changes differ from packet to packet.
            if (moving && (tick + i) % 3 == 0) {
                const float t = static_cast<float>(tick) * 0.1f + static_cast<float>(i);
                c.server->setAbsoluteTransformation(transformation(
                    axisRotation(0.0f, 1.0f, 0.0f, t * 20.0f), Vec3(100.0f + std::sin(t) * 50.0f, 5.0f, 40.0f * i)));
                c.server->setFollowPlayerId(static_cast<int>(tick % 7));
            }
            io::NetworkableStateMask masks;
            w.serverManager.updateStateMask(w.serverManager.getDescriptor(c.id), &masks);
            changes.emplace_back(w.serverManager.getDescriptor(c.id), masks);
        }
        server.updateStateMasks(changes);
        // The scoping pass.
        server.resetGhostStates();
        for (size_t i = 0; i < cameras.size(); ++i)
            if (cameras[i].inScope)
                server.ghostObject(w.serverManager.getDescriptor(cameras[i].id), 1.0f + static_cast<float>(i), false);
        // Camera 0 is offered as the player's control object until a baseline is acknowledged;
        // `settled` then switches this off.
        if (controlling) {
            player.buffer.clear(static_cast<int>(tick));
            server.updatePlayerControlObject(&player, 1);
        }
        server.update(tick);
        out.reset();
        // Far below the 1400 bytes of the stream, so the eight cameras have to share out several
        // packets and a loss hits only some of them.
        out.setByteLimit(160);  // a few records a packet
        PacketStatus status;
        server.transmit(out, status, 0);
        return out.getBitSize() > 0 ? &out : nullptr;
    };
    link.a.read = [](BitStream&) {};
    // Tells the server the fate of its packets, without which it could neither confirm what
    // arrived nor send again what was lost.
    link.a.outcome = [&](bool delivered) {
        if (!delivered) ++lost;
        PacketStatus status;
        server.handlePacketStatus(status, delivered);
    };
    link.b.build = []() -> BitStream* { return nullptr; };
    bool failed = false;
    // The flag stays set, so one packet the client cannot read fails the test even if later ones
    // are fine.
    link.b.read = [&](BitStream& in) {
        if (!client.processReceivedPacket(in)) failed = true;
    };
    link.b.outcome = [](bool) {};

    ASSERT_TRUE(link.run([&] { return tick >= 300; }, std::chrono::seconds(60)));
    // At 20% loss about 60 of 300 packets would be dropped; more than 10 proves that the simulator
    // was at work.
    EXPECT_GT(lost, 10);
    EXPECT_FALSE(failed);

    // The loss stops, the cameras stop and two leave the scope.
    link.a.lossy->setDropRatio(0.0f);
    link.b.lossy->setDropRatio(0.0f);
    moving = false;
    cameras[6].inScope = cameras[7].inScope = false;
    // Polled while the link keeps running. It holds once no sent packet awaits its outcome,
    // nothing is queued for resending, ghosts exist for exactly the cameras in scope, and none of
    // them has a dirty bit left.
    auto settled = [&] {
        // -1 stands for no acknowledged baseline. The check also acts: it stops the control
        // object, and the remaining conditions are looked at only after that.
        if (controlling && server.getAckedBaseLine() != -1) controlling = false;
        if (controlling || server.getSaveListCount() != 0 || server.getResendQueueSize() != 0) return false;
        for (const Camera& c : cameras) {
            const vosk::qv::GhostObject* g = server.findGhost(c.id);
            if ((g != nullptr) != c.inScope) return false;
            if (g != nullptr)
                for (uint32_t m : g->dirtyMask.masks)
                    if (m != 0) return false;
        }
        return true;
    };
    ASSERT_TRUE(link.run(settled, std::chrono::seconds(60)));
    EXPECT_FALSE(failed);
    EXPECT_NE(server.getAckedBaseLine(), -1);

    for (size_t i = 0; i < cameras.size(); ++i) {
        SCOPED_TRACE(i);
        const Camera& c = cameras[i];
        auto* sent = CameraWorld::componentOf(c.server);
        auto* got = CameraWorld::componentOf(c.client);
        if (!c.inScope) {
            EXPECT_FALSE(got->getGhosted());
            EXPECT_EQ(c.client->getFlags() & 1u, 1u);  // disabled on the client
            continue;
        }
        EXPECT_TRUE(got->getGhosted());
        // Compares the newest entry in each side's ring of updates, not the cameras themselves.
        // The numbers may differ by rounding, while the player id must match exactly.
        const FreeCameraNetworkable::UPDATE& want = sent->ring()[sent->mNewestIndex];
        const FreeCameraNetworkable::UPDATE& have = got->ring()[got->mNewestIndex];
        EXPECT_NEAR(have.position.x, want.position.x, 0.001f);
        EXPECT_NEAR(have.position.y, want.position.y, 0.001f);
        EXPECT_NEAR(have.position.z, want.position.z, 0.001f);
        EXPECT_NEAR(have.rotation.x, want.rotation.x, 1e-5f);
        EXPECT_NEAR(have.rotation.y, want.rotation.y, 1e-5f);
        EXPECT_NEAR(have.rotation.z, want.rotation.z, 1e-5f);
        EXPECT_NEAR(have.rotation.w, want.rotation.w, 1e-5f);
        EXPECT_EQ(have.followPlayerId, want.followPlayerId);
    }
}

}  // namespace
