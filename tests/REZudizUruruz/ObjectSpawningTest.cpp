// Objects put into the running world by scripts and the AI, as the clients hear of them: one at a
// place, one where the local player's camera looks, and batches of one template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CreationFixture.h"

namespace {

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A camera whose transformation the test sets.
class PointedCamera final : public korrin_test::CameraStandIn {
public:
    bool getTransformation(float, Mat4& out) override {
        out = transformation;
        return true;
    }
    Mat4 transformation = Mat4::getIdentity();
};

Mat4 cameraLooking(Vec3 right, Vec3 forward, Vec3 eye) {
    Mat4 m = Mat4::getIdentity();
    const Vec3 up(forward.y * right.z - forward.z * right.y, forward.z * right.x - forward.x * right.z,
                  forward.x * right.y - forward.y * right.x);
    const Vec3 rows[4] = {right, up, forward, eye};
    for (int r = 0; r < 4; ++r) {
        m(r, 0) = rows[r].x;
        m(r, 1) = rows[r].y;
        m(r, 2) = rows[r].z;
    }
    return m;
}

class ObjectSpawning : public Creation {};

}  // namespace

// A batch: nothing for 0 objects or objects without networkable part (each one reported); the
// database-sent client alone hears of the objects registered, 15 to an event with the first id of
// each run; a request that makes nothing is not counted; the next call empties the list.
TEST_F(ObjectSpawning, BatchesAreAnnouncedInRunsOfTheObjectsRegistered) {
    server.getClient(0)->setDatabaseSent(true);
    NetProbeTemplate* crate = makeTemplate("crate");
    EXPECT_TRUE(server.spawnMultipleObjects(crate, 0).empty());
    EXPECT_TRUE(server.spawnMultipleObjects(nullptr, 3).empty());
    NetProbeTemplate* plain = makeTemplate("plainprop");
    plain->plain = true;
    world.takeChannel();
    EXPECT_TRUE(server.spawnMultipleObjects(plain, 2).empty());
    EXPECT_EQ(occurrences(world.takeChannel(), "\nSTREAM_ERROR: MultiSpawned object without network component"), 2);
    EXPECT_TRUE(queued(0).empty());

    struct Case {
        int asked, refused;
        std::vector<std::pair<int, int>> runs;  // (offset of the first id, count) per event
    };
    const Case cases[] = {
        {3, -1, {{0, 3}}},
        {20, -1, {{0, 15}, {15, 5}}},
        {3, 1, {{0, 2}}},
        {15, -1, {{0, 15}}},
    };
    for (const Case& k : cases) {
        crate->objectsAsked = 0;
        crate->refusedObject = k.refused;
        std::vector<IObject*>& made = server.spawnMultipleObjects(crate, k.asked);
        const std::string what = std::to_string(k.asked) + " refused " + std::to_string(k.refused);
        const size_t expected = static_cast<size_t>(k.asked - (k.refused >= 0 ? 1 : 0));
        ASSERT_EQ(made.size(), expected) << what;
        const uint16_t first = made.front()->getNetworkable()->getNetworkId();
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->getNetworkable()->getNetworkId(), first + i) << what;
            EXPECT_TRUE(made[i]->getNetworkable()->getCreatedOnAllClients());
            EXPECT_EQ(network.getObject(static_cast<uint16_t>(first + i)), made[i]);
        }
        const Events sent = queued(0);
        ASSERT_EQ(sent.size(), k.runs.size()) << what;
        for (size_t i = 0; i < sent.size(); ++i) {
            ASSERT_EQ(sent[i]->getType(), GECreateMultipleObjects);
            const auto& e = as<CreateMultipleObjectsEvent>(sent, i);
            EXPECT_EQ(e.tId, static_cast<uint32_t>(crate->getId()));
            EXPECT_EQ(e.objectId, first + k.runs[i].first) << what;
            EXPECT_EQ(e.numObjects, k.runs[i].second) << what;
        }
        EXPECT_TRUE(queued(1).empty()) << "client 1 has no database yet";
    }
    crate->refusedObject = -1;
    std::vector<IObject*>& earlier = server.spawnMultipleObjects(crate, 2);
    ASSERT_EQ(earlier.size(), 2u);
    server.spawnMultipleObjects(nullptr, 2);
    EXPECT_TRUE(earlier.empty());

    // A kit's weapons are registered after the kit.
    const std::vector<IObject*>& kits = server.spawnMultipleObjects(kitWithRifle(), 1);
    ASSERT_EQ(kits.size(), 1u);
    ASSERT_NE(kits[0]->getChild(), nullptr);
    EXPECT_GT(kits[0]->getChild()->getNetworkable()->getNetworkId(), kits[0]->getNetworkable()->getNetworkId());
}

// One object: at a place and turned, the database-sent client gets exactly those values; by name,
// an unknown template makes nothing; at the local player's camera, the object stands at the eye,
// turned as the camera looks (along +z no turn, along +x yaw 90), and without a local player or
// its camera nothing is made.
TEST_F(ObjectSpawning, SingleObjectsAtAPlaceOrAtTheLocalPlayersCamera) {
    server.getClient(0)->setDatabaseSent(true);
    NetProbeTemplate* prop = makeTemplate("prop");
    IGame& game = server;
    world::IPlayerObject* placed = game.spawnObject(prop, Pos3(10, 2, -4), Vec3(30, -15, 5));
    ASSERT_NE(placed, nullptr);
    Events sent = queued(0);
    ASSERT_EQ(sent.size(), 1u);
    const auto& e = as<CreateObjectEvent>(sent, 0);
    EXPECT_EQ(e.tId, static_cast<uint32_t>(prop->getId()));
    EXPECT_TRUE(e.hasTransform);
    EXPECT_EQ(e.position.x, 10.0f);
    EXPECT_EQ(e.position.y, 2.0f);
    EXPECT_EQ(e.position.z, -4.0f);
    EXPECT_EQ(e.rotation.x, 30.0f);
    EXPECT_EQ(e.rotation.y, -15.0f);
    EXPECT_EQ(e.rotation.z, 5.0f);
    EXPECT_TRUE(queued(1).empty());
    EXPECT_FALSE(game.spawnObject("nothing", Pos3(1, 1, 1), Vec3(0, 0, 0)));
    EXPECT_TRUE(queued(0).empty());

    world.takeChannel();
    EXPECT_FALSE(server.spawnObject("prop"));
    EXPECT_NE(world.takeChannel().find("\nFORMAT_WARNING:  player not found!!!"), std::string::npos);
    // A bot-like remote player does not count.
    QVPlayer* remote = server.createPlayer("remote", 1, 3, Pos3(), Vec3(), false);
    ASSERT_NE(remote, nullptr);
    static_cast<world::IPlayer*>(remote)->setIsRemote(true);
    EXPECT_FALSE(server.spawnObject("prop"));
    EXPECT_NE(world.takeChannel().find(" player not found!!!"), std::string::npos);
    const int local = server.createPlayer("local", 1, nullptr, Pos3(), false);
    ASSERT_EQ(local, 255);
    queued(0);
    EXPECT_FALSE(server.spawnObject("prop"));
    EXPECT_NE(world.takeChannel().find("\nFORMAT_WARNING: camera not found!!!"), std::string::npos);

    PointedCamera camera;
    server.getPlayer(local)->setCamera(&camera);
    struct Case {
        Vec3 right, forward;
        float yaw, pitch, roll;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}, 0, 0, 0},
        {{0, 0, -1}, {1, 0, 0}, 90, 0, 0},
    };
    for (const Case& k : cases) {
        camera.transformation = cameraLooking(k.right, k.forward, Vec3(7, 8, 9));
        ASSERT_TRUE(server.spawnObject("prop"));
        sent = queued(0);
        ASSERT_EQ(sent.size(), 1u);
        const auto& at = as<CreateObjectEvent>(sent, 0);
        EXPECT_EQ(at.position.x, 7.0f);
        EXPECT_EQ(at.position.z, 9.0f);
        EXPECT_NEAR(at.rotation.x, k.yaw, 1e-4) << k.forward.x;
        EXPECT_NEAR(at.rotation.y, k.pitch, 1e-4);
        EXPECT_NEAR(at.rotation.z, k.roll, 1e-4);
    }
    server.getPlayer(local)->setCamera(nullptr);
}
