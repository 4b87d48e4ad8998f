// Ghost scoping with a game server on the loopback address: the priority of an object for a
// player, the periodic relevance pass with the always-offered vehicles, the objects the network
// manager reports, what a client's confirmations make updatable, the control object, and the ghost
// sections that stop after a map reset until the client confirms it.
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/RendMisc/RenderView.h"
#include "Engine/WorldObjTemplBase/CameraStandIn.h"
#include "Engine/WorldPhysics/PhysicsNode.h"
#include "REZudizUruruz/GhostManager.h"
#include "engine/world-networkable/NetworkableBase.h"
#include "GhostParts.h"
#include "ServedPeers.h"

using namespace client_packets_test;
using vosk::qv::GhostManager;
using vosk::zarn::Mat4;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;
namespace world = vosk::zarn::world;

namespace ghost_scoping_test {

// A camera at a fixed place; rows right, up, forward, eye.
class Camera final : public korrin_test::CameraStandIn {
public:
    Camera() : view(Mat4::getIdentity()) {}
    int32_t release() override { return 1; }  // the test keeps it
    bool getTransformation(float, Mat4& out) override {
        if (!has) return false;
        out = view;
        return true;
    }

    Mat4 view;
    bool has = true;
};

// The networkable part of a world object, naming the player that controls it; an update is one bit.
class ScopePart final : public world::NetworkableBase, public world::NetworkableObjectBase {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<ScopePart*>(this);
        if (iid == vosk::zarn::IID_IBase || iid == IID_INetworkable) return static_cast<INetworkable*>(self);
        if (iid == IID_INetworkableObject) return static_cast<INetworkableObject*>(self);
        return nullptr;
    }
    bool init(void*) override { return true; }
    bool getNetUpdate(BitStream& s, BaseLineData*, unsigned, int) override {
        s.writeBool(true);
        return !s.hasError();
    }
    void setNetUpdate(BitStream& s, float, bool, BaseLineData*) override { s.readBool(); }
    void predict(float) override {}
};

class ScopePlayer final : public QVPlayerRecord {
public:
    ScopePlayer(int id, int team, bool alive, bool flagHolder = false) {
        setId(id);
        setName("p" + std::to_string(id));
        setTeam(team);
        setIsAlive(alive);
        setFlagHolder(flagHolder);
    }
    void drive(world::IObject* vehicle) { m_vehicle = vehicle; }
};

class ViewHost final : public korrin_test::ServerHost {
public:
    float getViewDistance() const override { return viewDistance; }
    float viewDistance = 100.0f;
};

// A view from `eye` looking along +z.
Mat4 lookingAlongZ(const Vec3& eye) {
    Mat4 m = Mat4::getIdentity();
    m(3, 0) = eye.x;
    m(3, 1) = eye.y;
    m(3, 2) = eye.z;
    return m;
}

class Scoping : public ClientPackets {
protected:
    struct Thing {
        probe_world::Probe* object = nullptr;
        ScopePart* part = nullptr;
        NetworkableDescriptor* descriptor = nullptr;
        uint16_t id = 0;
    };

    void SetUp() override {
        ClientPackets::SetUp();
        vosk::qv::gameServerHost = &viewHost;
        mSavedGame = vosk::qv::game;
        vosk::qv::game = &server;
        mSavedNetwork = networkManager;
        networkManager = &network;
    }
    void TearDown() override {
        ClientPackets::TearDown();
        // The world's objects outlive the parts: they are destroyed with the world.
        for (probe_world::Probe* object : mObjects) object->mNetworkableComp = nullptr;
        networkManager = mSavedNetwork;
        vosk::qv::game = mSavedGame;
        for (auto* view : mViews) view->release();
    }

    // A world object of the class at the position, registered under the id (which marks it for
    // ghosting).
    Thing place(uint16_t id, const Pos3& at, uint32_t classId = probe_world::kPlain, float base = 1.0f,
                int controller = -1) {
        Thing t;
        t.id = id;
        t.object = world.make("object" + std::to_string(id), classId);
        mObjects.push_back(t.object);
        t.object->setAbsolutePosition(at);
        t.part = &mParts.emplace_back();
        t.part->mObject = t.object;
        t.part->setControllingPlayerId(controller);
        t.part->setBasePriority(base);
        t.object->setComponent(IID_INetworkable, static_cast<INetworkable*>(t.part));
        t.descriptor = new NetworkableDescriptor();
        t.descriptor->mProperties.push_back(UniqueNetProperty{{t.part}});
        network.addDescriptor(t.descriptor, id);
        return t;
    }
    void setSpeed(const Thing& t, const Vec3& speed) {
        // The object owns the node from now on.
        auto* node = new world::PhysicsNode();
        node->setPositionalSpeed(speed);
        t.object->setComponent(world::IID_IPhysicsNode, node);
    }
    // A player in the player manager with a render view and a camera at `eye` looking along +z.
    ScopePlayer* player(int id, int team, bool alive = true, bool flagHolder = false, const Vec3& eye = Vec3(0, 0, 0)) {
        auto* p = new ScopePlayer(id, team, alive, flagHolder);
        Camera& camera = mCameras.emplace_back();
        camera.view = lookingAlongZ(eye);
        p->setCamera(&camera);
        auto* view = new vosk::zarn::rend::RenderView();
        mViews.push_back(view);
        p->setRenderView(view);
        players->addPlayer(p);
        return p;
    }
    Camera& cameraOf(QVPlayer* p) { return *static_cast<Camera*>(p->getCamera()); }
    GhostManager* ghostsOf(int connectionId) { return server.getClient(connectionId)->getGhostManager(); }
    // A connected client whose connection has the player.
    void connectWith(Peer& peer, QVPlayer* p) {
        connect(peer);
        ASSERT_NE(server.getClient(p->getId()), nullptr);
        server.getClient(p->getId())->setPlayer(p);
    }

    ViewHost viewHost;
    NetworkManager network;

private:
    std::deque<ScopePart> mParts;
    std::vector<probe_world::Probe*> mObjects;
    std::deque<Camera> mCameras;
    std::vector<vosk::zarn::rend::RenderView*> mViews;
    vosk::qv::IGame* mSavedGame = nullptr;
    NetworkManager* mSavedNetwork = nullptr;
};

// The priority of one object for a player at the origin looking along +z, radius 100.
TEST_F(Scoping, ThePriorityOfAnObjectForAPlayer) {
    struct Case {
        const char* name;
        Pos3 at;
        Vec3 speed;
        uint32_t classId;
        float base;
        int controller;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {"exactly at the radius behind, 20 u/s", Pos3(0, 0, -100), Vec3(20, 0, 0), probe_world::kPlain, 1, -1, 0.25f},
        {"exactly at the radius, a projectile", Pos3(0, 0, -100), Vec3(0, 0, 0), probe_world::kProjectile, 1, -1, 0.3f},
        {"just beyond the radius", Pos3(0, 0, 100.01f), Vec3(40, 0, 0), probe_world::kProjectile, 1, -1, 0.0f},
        {"at the camera", Pos3(0, 0, 0), Vec3(0, 0, 0), probe_world::kPlain, 1, -1, 1.0f - 0.001f / 100.0f},
        {"the player's own vehicle", Pos3(0, 0, 10), Vec3(0, 0, 0), probe_world::kVehicle, 1, 7, 0.0f},
        {"another player's vehicle", Pos3(0, 0, 10), Vec3(0, 0, 0), probe_world::kVehicle, 1, 8, 1.9f},
        {"a projectile in view, still, half way", Pos3(0, 0, 50), Vec3(0, 0, 0), probe_world::kProjectile, 1, -1, 1.8f},
        {"in view at 40 u/s", Pos3(0, 0, 50), Vec3(0, 40, 0), probe_world::kPlain, 1, -1, 2.5f},
        {"in view at 80 u/s", Pos3(0, 0, 50), Vec3(80, 0, 0), probe_world::kPlain, 1, -1, 2.5f},
        {"base priority 2", Pos3(0, 0, 50), Vec3(0, 0, 0), probe_world::kPlain, 2, -1, 3.0f},
        {"just inside the view cone", Pos3(35.707f, 0, 35.0f), Vec3(0, 0, 0), probe_world::kPlain, 1, -1, 1.5f},
        {"just outside the view cone", Pos3(36.19f, 0, 34.5f), Vec3(0, 0, 0), probe_world::kPlain, 1, -1, 0.5f},
        {"a position that is not a number", Pos3(nan, 0, 10), Vec3(0, 0, 0), probe_world::kPlain, 1, -1, 0.0f},
    };
    ScopePlayer* p = player(7, 1);
    const float threshold = GameServer::viewThreshold(p);
    EXPECT_NEAR(threshold, 1.0471976f * 0.5f / 0.75f, 1e-6f);
    Mat4 view = lookingAlongZ(Vec3(0, 0, 0));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Thing t = place(static_cast<uint16_t>(100 + i), c.at, c.classId, c.base, c.controller);
        if (c.speed.dot(c.speed) > 0) setSpeed(t, c.speed);
        const float priority =
            server.calculateObjectPriority(t.descriptor, threshold, p, view, Vec3(9, 9, 9), 100.0f, 10000.0f);
        EXPECT_NEAR(priority, c.expected, 1e-5f) << c.name;
    }
    // A part of a composite object is placed by its root.
    Thing root = place(200, Pos3(0, 0, 50));
    Thing child = place(201, Pos3(0, 0, -90));
    for (Thing* t : {&root, &child}) setSpeed(*t, Vec3(0, 0, 0));
    root.object->addChild(child.object);
    child.object->setRelativePosition(Vec3(0, 0, -140));
    EXPECT_NEAR(server.calculateObjectPriority(child.descriptor, threshold, p, view, Vec3(), 100.0f, 10000.0f), 1.5f,
                1e-5f);
    // Without a render view nothing is in view.
    p->setRenderView(nullptr);
    Thing ahead = place(202, Pos3(0, 0, 50));
    EXPECT_NEAR(server.calculateObjectPriority(ahead.descriptor, GameServer::viewThreshold(p), p, view, Vec3(), 100.0f,
                                               10000.0f),
                0.5f, 1e-5f);
}

// The periodic pass (radius view distance + 20 = 120): what is near or seen is offered with its
// priority, the far, the own vehicle and objects not ghosted are not; the vehicles of living
// teammates and of flag holders are forced at 0.03 wherever they are; a pass first takes every
// dynamic ghost out of scope.
TEST_F(Scoping, TheRelevancePassOffersWhatThePlayerSeesAndTheVehiclesOfMatesAndFlagHolders) {
    ScopePlayer* self = player(0, 1);
    Peer peer;
    connectWith(peer, self);
    struct Case {
        const char* name;
        Pos3 at;
        int controller;  // the player driving it: a ScopePlayer of the row's team, alive and flag
        int team;
        bool alive, flag, ghosted;
        bool offered;
        float priority;
    };
    const std::vector<Case> cases = {
        {"ahead", Pos3(0, 0, 60), -1, 0, true, false, true, true, 1.5f},
        {"behind, near", Pos3(0, 0, -30), -1, 0, true, false, true, true, 0.75f},
        {"beyond 120", Pos3(0, 0, 121), -1, 0, true, false, true, false, 0},
        {"not ghosted", Pos3(0, 0, 60), -1, 0, true, false, false, false, 0},
        {"own vehicle", Pos3(0, 0, 5), 0, 1, true, false, true, false, 0},
        {"living mate's vehicle far away", Pos3(0, 0, 900), 1, 1, true, false, true, true, 0.03f},
        {"dead mate's vehicle", Pos3(0, 0, 900), 2, 1, false, false, true, false, 0},
        {"enemy flag holder's vehicle", Pos3(0, 0, -900), 3, 2, true, true, true, true, 0.03f},
        {"enemy's vehicle", Pos3(0, 0, 900), 4, 2, true, false, true, false, 0},
        {"living mate's vehicle ahead", Pos3(0, 0, 60), 5, 1, true, false, true, true, 1.5f},
    };
    std::vector<Thing> things;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        things.push_back(place(static_cast<uint16_t>(300 + i), c.at, probe_world::kVehicle, 1.0f, c.controller));
        if (!c.ghosted) things.back().part->setGhosted(false);
        if (c.controller > 0) player(c.controller, c.team, c.alive, c.flag)->drive(things.back().object);
    }
    self->drive(things[4].object);
    server.updateStateMasks();
    GhostManager* ghosts = ghostsOf(0);
    // The first pass makes the ghosts (a new ghost waits at the top priority), the second sets
    // each one's priority.
    for (int pass = 0; pass < 2; ++pass) server.updateGhostManager(server.getClient(0));
    for (size_t i = 0; i < cases.size(); ++i) {
        const vosk::qv::GhostObject* g = ghosts->findGhost(things[i].id);
        EXPECT_EQ(g != nullptr, cases[i].offered) << cases[i].name;
        if (g == nullptr || !cases[i].offered) continue;
        EXPECT_EQ(g->action, vosk::qv::GAUpdate) << cases[i].name;
        EXPECT_NEAR(g->priority, cases[i].priority, 1e-5f) << cases[i].name;
    }
    // The player steps 100 back: what is ahead falls out of scope, the forced vehicles stay.
    cameraOf(self).view = lookingAlongZ(Vec3(0, 0, -100));
    server.updateGhostManager(server.getClient(0));
    EXPECT_EQ(ghosts->findGhost(things[0].id)->action, vosk::qv::GARemove);  // 160 away
    EXPECT_EQ(ghosts->findGhost(things[1].id)->action, vosk::qv::GAUpdate);  // 70 away
    EXPECT_EQ(ghosts->findGhost(things[5].id)->action, vosk::qv::GAUpdate);
    EXPECT_EQ(ghosts->findGhost(things[7].id)->action, vosk::qv::GAUpdate);
    // Without a camera view the pass only takes the ghosts out of scope.
    cameraOf(self).has = false;
    server.updateGhostManager(server.getClient(0));
    EXPECT_EQ(ghosts->findGhost(things[7].id)->action, vosk::qv::GARemove);
    EXPECT_FALSE(server.getRelevantObjects(nullptr, cameraOf(self).view, 10.0f));
}

// Successive passes over the same objects (the ghosts found for them are kept from pass to pass):
// each ghost's priority follows its object as it moves, bit for bit the object's priority alone;
// an object out of reach is taken out of scope, and once its ghost is deleted, the object coming
// back gets a new ghost, which waits at the top priority for one pass.
TEST_F(Scoping, SuccessivePassesFollowTheObjectsAndTheirGhosts) {
    ScopePlayer* self = player(0, 1);
    Peer peer;
    connectWith(peer, self);
    Thing a = place(800, Pos3(0, 0, 60));
    Thing b = place(801, Pos3(0, 0, -30));
    server.updateStateMasks();
    GhostManager* ghosts = ghostsOf(0);
    const auto pass = [&] { server.updateGhostManager(server.getClient(0)); };
    const auto alone = [&](const Thing& t) {
        return server.calculateObjectPriority(t.descriptor, GameServer::viewThreshold(self), self, cameraOf(self).view,
                                              Vec3(), 120.0f, 120.0f * 120.0f);
    };
    pass();
    pass();
    EXPECT_EQ(ghosts->findGhost(800)->priority, alone(a));
    EXPECT_EQ(ghosts->findGhost(801)->priority, alone(b));
    // A third object (offered at once when it is reported) changes the frame's relevant objects.
    Thing c = place(802, Pos3(0, 10, 20));
    server.updateStateMasks();
    pass();
    pass();
    EXPECT_EQ(ghosts->findGhost(802)->priority, alone(c));
    for (float z : {100.0f, 7.5f, -119.0f}) {
        a.object->setAbsolutePosition(Pos3(3.0f, 0, z));
        pass();
        EXPECT_EQ(ghosts->findGhost(800)->action, vosk::qv::GAUpdate) << z;
        EXPECT_EQ(ghosts->findGhost(800)->priority, alone(a)) << z;
        EXPECT_EQ(ghosts->findGhost(801)->priority, alone(b)) << z;
    }
    a.object->setAbsolutePosition(Pos3(0, 0, 130));
    pass();
    EXPECT_EQ(ghosts->findGhost(800)->action, vosk::qv::GARemove);
    ghosts->removeOldGhosts(true);
    EXPECT_EQ(ghosts->findGhost(800), nullptr);
    ASSERT_NE(ghosts->findGhost(801), nullptr);
    a.object->setAbsolutePosition(Pos3(0, 0, 50));
    pass();
    ASSERT_NE(ghosts->findGhost(800), nullptr);
    EXPECT_EQ(ghosts->findGhost(800)->action, vosk::qv::GAUpdate);
    EXPECT_EQ(ghosts->findGhost(800)->priority, GhostManager::kTopPriority);
    pass();
    EXPECT_EQ(ghosts->findGhost(800)->priority, alone(a));
    EXPECT_EQ(ghosts->findGhost(801)->priority, alone(b));
}

// A held object's ghost that took the scoping's reset before the pass's offers (looked up, or
// removed) and is not offered keeps what it took, a removal at the top priority, while the ghost
// beside it that is offered gets its priority.
TEST_F(Scoping, AGhostThatTookTheResetBeforeTheOffersKeepsIt) {
    ScopePlayer* self = player(0, 1);
    Peer peer;
    connectWith(peer, self);
    Thing near = place(810, Pos3(0, 0, 60));
    Thing found = place(811, Pos3(0, 0, 50));
    Thing removed = place(812, Pos3(0, 0, 40));
    server.updateStateMasks();
    GhostManager* ghosts = ghostsOf(0);
    for (int pass = 0; pass < 2; ++pass) server.updateGhostManager(server.getClient(0));
    for (const Thing* t : {&found, &removed}) t->object->setAbsolutePosition(Pos3(0, 0, 130));
    ghosts->resetGhostStates();
    ASSERT_NE(ghosts->findGhost(found.id), nullptr);
    ghosts->removeGhostObject(removed.descriptor);
    const float radius = GameServer::viewDistance() + GameServer::kScopingMargin;
    ASSERT_TRUE(server.getRelevantObjects(server.getClient(0), cameraOf(self).view, radius));
    for (const Thing* t : {&found, &removed}) {
        const vosk::qv::GhostObject* g = ghosts->findGhost(t->id);
        ASSERT_NE(g, nullptr) << t->id;
        EXPECT_EQ(g->action, vosk::qv::GARemove) << t->id;
        EXPECT_EQ(g->priority, GhostManager::kTopPriority) << t->id;
    }
    EXPECT_EQ(ghosts->findGhost(near.id)->action, vosk::qv::GAUpdate);
    EXPECT_EQ(ghosts->findGhost(near.id)->priority,
              server.calculateObjectPriority(near.descriptor, GameServer::viewThreshold(self), self,
                                             cameraOf(self).view, Vec3(), radius, radius * radius));
}

// A reported dynamic object is marked for ghosting and offered at once, within view distance + 50
// (150), to the database-sent clients that see it; a static one goes to every database-sent
// client and to a new client with its database; a removed one leaves every client, loading ones
// too.
TEST_F(Scoping, ReportedObjectsReachTheClientsThatMayHaveThem) {
    ScopePlayer* loaded = player(0, 1);
    ScopePlayer* loading = player(1, 1);
    Peer first, second;
    connectWith(first, loaded);
    connectWith(second, loading);
    server.getClient(0)->setDatabaseSent(true);
    Thing near = place(400, Pos3(0, 0, 140));
    Thing far = place(401, Pos3(0, 0, 151));
    EXPECT_TRUE(ghostsOf(0)->isGhosted(near.descriptor));
    EXPECT_FALSE(ghostsOf(0)->isGhosted(far.descriptor));
    EXPECT_FALSE(ghostsOf(1)->isGhosted(near.descriptor));
    EXPECT_TRUE(far.part->getGhosted());
    // The camera's view was given to the player's render view.
    EXPECT_EQ(loaded->getRenderView()->getTransformation()(3, 2), 0.0f);
    cameraOf(loaded).view = lookingAlongZ(Vec3(0, 0, 3));
    place(402, Pos3(0, 0, 10));
    EXPECT_EQ(loaded->getRenderView()->getTransformation()(3, 2), 3.0f);
    // The periodic pass has the smaller radius (120).
    server.updateStateMasks();
    server.updateGhostManager(server.getClient(0));
    EXPECT_EQ(ghostsOf(0)->findGhost(400)->action, vosk::qv::GARemove);

    // A static object (no world object) reaches the loaded client only.
    auto staticPart = std::make_unique<korrintest::GhostPart>();
    auto* staticDescriptor = new NetworkableDescriptor();
    staticDescriptor->mProperties.push_back(UniqueNetProperty{{staticPart.get()}});
    network.addDescriptor(staticDescriptor, 450);
    ASSERT_NE(ghostsOf(0)->findGhost(450), nullptr);
    EXPECT_TRUE(ghostsOf(0)->findGhost(450)->isStatic);
    EXPECT_EQ(ghostsOf(1)->findGhost(450), nullptr);

    // A removal reaches the loading client's ghost as well.
    ghostsOf(1)->ghostObject(far.descriptor, 1.0f, false);
    network.removeObject(401);
    EXPECT_EQ(ghostsOf(1)->findGhost(401)->action, vosk::qv::GARemove);

    // The loading client's database brings the static objects.
    ASSERT_TRUE(server.sendDatabase(1));
    ASSERT_NE(ghostsOf(1)->findGhost(450), nullptr);
    EXPECT_TRUE(ghostsOf(1)->findGhost(450)->isStatic);
    network.removeObject(450);
    EXPECT_EQ(ghostsOf(0)->findGhost(450)->action, vosk::qv::GARemove);
    EXPECT_EQ(ghostsOf(1)->findGhost(450)->action, vosk::qv::GARemove);
}

// A client confirming an object makes it and its child tree updatable on that client, down to the
// first child that is not a player object; destroying the object withdraws the tree again.
TEST_F(Scoping, AConfirmedObjectMakesItsChildTreeUpdatable) {
    Peer peer, other;
    connect(peer);
    connect(other);
    Thing root = place(500, Pos3(0, 0, 0));
    Thing first = place(501, Pos3(0, 0, 0));
    Thing grandchild = place(502, Pos3(0, 0, 0));
    Thing last = place(503, Pos3(0, 0, 0));
    // A composite object that is no player object.
    korrintest::GhostObjectStandIn plain;
    korrintest::GhostPart plainPart;
    plainPart.owner = &plain;
    plain.setNetworkable(&plainPart);
    auto* plainDescriptor = new NetworkableDescriptor();
    plainDescriptor->mProperties.push_back(UniqueNetProperty{{&plainPart}});
    network.addDescriptor(plainDescriptor, 504);
    for (Thing* t : {&root, &first, &grandchild, &last}) setSpeed(*t, Vec3(0, 0, 0));
    first.object->addChild(grandchild.object);
    root.object->addChild(first.object);
    root.object->addChild(&plain);
    plain.mNextSibling = last.object;
    ASSERT_EQ(root.object->getChild(), first.object);
    ASSERT_EQ(first.object->getNextSibling(), &plain);
    ASSERT_EQ(plain.getNextSibling(), last.object);

    server.confirmGhost(0, 504);  // no player object: nothing
    server.confirmGhost(9, 500);  // no such client: nothing
    server.confirmGhost(0, 599);  // no such object: nothing
    EXPECT_FALSE(server.isGhostConfirmed(0, 504));
    server.confirmGhost(0, 500);
    for (uint16_t id : {500, 501, 502}) EXPECT_TRUE(server.isGhostConfirmed(0, id)) << id;
    for (uint16_t id : {503, 504}) EXPECT_FALSE(server.isGhostConfirmed(0, id)) << id;
    for (uint16_t id : {500, 501, 502}) EXPECT_FALSE(server.isGhostConfirmed(1, id)) << id;

    // The stand-in leaves the tree before the test ends.
    first.object->mNextSibling = nullptr;
    plain.mParent = nullptr;
    plain.mNextSibling = nullptr;
    EXPECT_TRUE(server.destroyObject(root.object));
    for (uint16_t id : {500, 501, 502}) EXPECT_FALSE(server.isGhostConfirmed(0, id)) << id;
}

// The control object goes to the ghost stream only with a player and after the first step.
TEST_F(Scoping, TheControlObjectIsNamedAfterTheFirstStep) {
    Peer peer;
    connect(peer);
    vosk::qv::ClientConnection* connection = server.getClient(0);
    EXPECT_FALSE(server.updatePlayerControlObject(connection));  // no player
    ScopePlayer* self = player(0, 1);
    Thing vehicle = place(600, Pos3(0, 0, 0), probe_world::kVehicle, 1.0f, 0);
    self->drive(vehicle.object);
    connection->setPlayer(self);
    EXPECT_FALSE(server.updatePlayerControlObject(connection));  // no step yet
    server.simulateFrame(1.0f / 30.0f);
    ASSERT_GT(server.getFrameCount(), 0);
    EXPECT_TRUE(server.updatePlayerControlObject(connection));
    EXPECT_EQ(connection->getGhostManager()->getControlObjectId(), 600);
}

// A ready client is sent the ghosts in its scope; after a map reset it gets no ghost section until
// it has the reset (its acknowledgement of the packet that carried the reset confirms it), then the
// objects in scope are sent again.
TEST_F(Scoping, AfterAMapResetNoGhostIsSentUntilTheClientConfirmsIt) {
    ScopePlayer* self = player(0, 1);
    Peer peer;
    connectWith(peer, self);
    place(700, Pos3(0, 0, 20));
    server.confirmGhost(0, 700);
    ASSERT_TRUE(server.sendDatabase(0));
    server.getClient(0)->setReady(true);
    const auto ghostSections = [&] {
        int n = 0;
        for (uint32_t mask : peer.end.masks) n += (mask & 0x04u) != 0 ? 1 : 0;
        return n;
    };
    // Frames for a while; the client takes in and acknowledges what it got unless told not to.
    const auto framesFor = [&](double seconds, bool client) {
        for (auto end = SteadyClock::now() + std::chrono::duration<double>(seconds); SteadyClock::now() < end;) {
            if (!client) {
                frames(1, {});
                continue;
            }
            frames(1, {&peer});
            const std::vector<unsigned char> empty = payload(0);
            ASSERT_EQ(peer.net.bufferPacket(empty.data(), static_cast<uint32_t>(empty.size()), 0), PROk);
            peer.net.send();
        }
    };
    const auto ghostBytes = [&] { return server.getClient(0)->getStreamManagerStats(2).totalBytes; };
    framesFor(0.6, true);
    EXPECT_GE(ghostSections(), 1);
    EXPECT_NE(ghostsOf(0)->findGhost(700), nullptr);

    capture.clear();
    server.restartMap();
    EXPECT_NE(capture.text().find("conn:0 Ghosting is disabled"), std::string::npos) << capture.text();
    EXPECT_FALSE(server.isResetConfirmed(0));
    const int before = ghostSections();
    const int32_t bytes = ghostBytes();
    framesFor(0.6, false);
    EXPECT_EQ(ghostBytes(), bytes);
    EXPECT_EQ(ghostsOf(0)->findGhost(700), nullptr);
    EXPECT_FALSE(server.isResetConfirmed(0));

    framesFor(0.8, true);
    EXPECT_TRUE(server.isResetConfirmed(0));
    EXPECT_NE(capture.text().find("\nSTREAM_LOG: conn:0 Ghosting is enabled"), std::string::npos);
    EXPECT_GT(ghostSections(), before);
    EXPECT_NE(ghostsOf(0)->findGhost(700), nullptr);
}

}  // namespace ghost_scoping_test
