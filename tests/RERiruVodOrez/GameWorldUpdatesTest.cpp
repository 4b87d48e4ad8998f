// The game base's world updates, its AI tick, collision effects and the ray test: what each runs
// of the object, physics and collision managers, the collision parameters an effect bundle gets
// before its template message, the dedicated server that plays no effects, and the collider call.
#include <gtest/gtest.h>

#include "AI/IAIMain.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/WorldObject/EffectBundleCollision.h"
#include "Engine/WorldObject/EffectBundleLod.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "support/TestServerHost.h"
#include "REZudizUruruz/ProbeWorld.h"
#include "REZudizUruruz/BundleProbe.h"

using namespace probe_world;
using V = std::vector<std::string>;

namespace game_world_updates_test {

using Host = korrin_test::ServerHost;

// It stands in for the AI: the test sets `ready` and `answer`, and `ticks` keeps the step of each
// tick, so a skipped tick shows as an empty list.
class AI final : public vosk::qv::ai::IAIMain {
public:
    void updateAIObject(vosk::qv::ai::IAIObject*) override {}
    bool isInitialised() const override { return ready; }
    void tick(float dt) override { ticks.push_back(dt); }
    bool action() override { return answer; }
    bool ready = false, answer = false;
    std::vector<float> ticks;
};

// A collider that notes the call and reports a hit at a fixed point when told to.
class Collider final : public geom::IVectorCollider {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    bool getDistanceToGeometry(bool twoSided, const Mat4& transform, const Vec3& position, const Vec3& movement,
                               Vec3& normal, Vec3& point, float&, float&, float&, int* material) const override {
        // The call is noted before the hit is decided, so misses are counted too. The translation
        // is read from row 3, column 0, the cell the test fills.
        calls.push_back({twoSided, transform(3, 0), position, movement, material != nullptr});
        // A miss leaves `normal` and `point` untouched, so whatever the caller's output holds
        // afterwards is the caller's own doing.
        if (!hit) return false;
        normal = Vec3(0, 1, 0);
        point = Vec3(4, 5, 6);
        return true;
    }
    struct Call {
        bool twoSided;
        float translationX;
        Vec3 position, movement;
        bool material;
    };
    bool hit = false;
    // Mutable because the collider call is const and still has to note itself.
    mutable std::vector<Call> calls;
};

}  // namespace game_world_updates_test

using namespace game_world_updates_test;

TEST(GameWorldUpdates, TheWorldUpdateRunsObjectsThenTheFreePhysicsNodes) {
    ProbeWorld w;
    Probe* crate = w.make("crate");
    Probe* rock = w.make("rock");
    Probe* door = w.make("door");
    // The first argument names the flags to set and the second those to clear: the rock loses its
    // update here, so only its physics step shows in the log below.
    rock->updateFlags(0, OFHasUpdate);
    w.world.nodes.addPhysicsNode(w.node(crate));
    w.world.nodes.addPhysicsNode(w.node(rock));
    StubNode* hinge = w.node(door);
    w.world.nodes.addPhysicsNode(hinge);
    hinge->separate = true;  // stepped only on its own
    door->updateFlags(0, OFHasUpdate);
    // Empties the log so that the comparison below sees nothing from the set-up.
    w.takeLog();
    w.world.game.updateWorld(0.5f);
    EXPECT_EQ(w.takeLog(), (V{"crate update 3", "rock physics", "crate physics"}));  // newest node first
    // Naming a node steps that node alone, even one marked separate; a null node, as below, steps
    // the free ones.
    w.world.nodes.update(0.5f, 0, hinge);
    EXPECT_EQ(w.takeLog(), (V{"door physics"}));
    rock->updateFlags(OFIsDisabled, 0);  // destroyed: not stepped
    w.world.nodes.update(0.5f, 0, nullptr);
    EXPECT_EQ(w.takeLog(), (V{"crate physics"}));

    // The collision step is a call of its own: it opens a new round before running it, and no
    // object update or physics step is logged with it.
    w.world.game.updateWorldCollision(0.5f);
    EXPECT_EQ(w.takeLog(), (V{"new round", "collision round"}));
}

TEST(GameWorldUpdates, TheAITicksOnlyOnceItIsSetUp) {
    ProbeWorld w;
    EXPECT_FALSE(w.world.game.updateAI(0.1f));  // no AI
    AI ai;
    // The instance is a global pointer to a local object, so it is cleared again at the end of the
    // test.
    vosk::qv::ai::IAIMain::instance = &ai;
    // An AI that exists but is not initialised gives the same false as none at all, and gets no
    // tick.
    EXPECT_FALSE(w.world.game.updateAI(0.1f));
    EXPECT_TRUE(ai.ticks.empty());
    ai.ready = true;
    // The update returns what `action` answers. The tick comes in both rounds, whatever the
    // answer, which is why two steps of 0.25 are expected.
    for (bool answer : {true, false}) {
        ai.answer = answer;
        EXPECT_EQ(w.world.game.updateAI(0.25f), answer);
    }
    EXPECT_EQ(ai.ticks, (std::vector<float>{0.25f, 0.25f}));
    vosk::qv::ai::IAIMain::instance = nullptr;
}

TEST(GameWorldUpdates, ACollisionEffectBundleHasItsParametersBeforeItsMessage) {
    std::unique_ptr<BundleProbeTemplate> bundleKind, sparkKind;  // outlive the world's objects
    ProbeWorld w;
    // The templates need `w.simple`, so they are made after the world, but their pointers are
    // declared before it: locals are destroyed in reverse order, so the world goes first.
    bundleKind = std::make_unique<BundleProbeTemplate>(CID_EffectBundleTemplate, w.simple);
    sparkKind = std::make_unique<BundleProbeTemplate>(kPlain, w.simple);  // an effect that is no bundle
    BundleProbeTemplate& bundle = *bundleKind;
    BundleProbeTemplate& spark = *sparkKind;
    IPlayerObject* played = w.world.game.playCollisionEffect(Pos3(1, 2, 3), &bundle, Vec3(0, 1, 0), 0.5f, 12.0f);
    ASSERT_EQ(bundle.made.size(), 1u);
    ASSERT_EQ(played, bundle.made[0]);
    // The speed is still 0 at initialisation and is 0.5 by the time of the message, so the
    // parameters are set between the two steps.
    EXPECT_EQ(bundle.seen[0].speedAtInit, 0.0f);
    EXPECT_EQ(bundle.seen[0].atMessage, (std::pair<float, float>{0.5f, 12.0f}));
    EXPECT_EQ(bundle.seen[0].messages, (std::vector<TemplateMessage>{0}));
    const Pos3& p = played->getAbsolutePosition();
    EXPECT_EQ(Vec3(p.x, p.y, p.z), Vec3(1, 2, 3));

    // An effect that is no bundle is still played, but its collision values stay at 0.
    ASSERT_NE(w.world.game.playCollisionEffect(Pos3(), &spark, Vec3(0, 1, 0), 0.5f, 12.0f), nullptr);
    EXPECT_EQ(spark.seen[0].atMessage, (std::pair<float, float>{0.0f, 0.0f}));
    // The same bundle played as a plain effect gets no collision values. It is the second object
    // made from this template, hence `seen[1]`.
    ASSERT_NE(w.world.game.playEffect(Pos3(), &bundle, Vec3(0, 1, 0)), nullptr);
    EXPECT_EQ(bundle.seen[1].atMessage, (std::pair<float, float>{0.0f, 0.0f}));
}

TEST(GameWorldUpdates, ADedicatedServerPlaysNoEffects) {
    std::unique_ptr<BundleProbeTemplate> bundleKind;
    ProbeWorld w;
    bundleKind = std::make_unique<BundleProbeTemplate>(CID_EffectBundleTemplate, w.simple);
    BundleProbeTemplate& bundle = *bundleKind;
    game_world_updates_test::Host host;
    // Another global pointer to a local object: it must be reset before the host goes out of
    // scope.
    vosk::qv::gameServerHost = &host;
    EXPECT_EQ(w.world.game.playEffect(Pos3(), &bundle, Vec3(1, 1, 0)), nullptr);
    EXPECT_EQ(w.world.game.playCollisionEffect(Pos3(), &bundle, Vec3(1, 1, 0), 1, 1), nullptr);
    // No object was made from the template at all, so the effect is refused before creation and
    // not made and then dropped.
    EXPECT_TRUE(bundle.made.empty());
    vosk::qv::gameServerHost = nullptr;
}

TEST(GameWorldUpdates, TheRayTestWritesTheHitPositionOnlyOnAHit) {
    Collider collider;
    Mat4 placed = Mat4::getIdentity();
    placed(3, 0) = 7;
    // Start values that differ from the collider's hit point, so any write on a miss would show.
    Vec3 hit(-1, -1, -1);
    EXPECT_FALSE(vosk::qv::vectorCollider(placed, &collider, Vec3(1, 2, 3), Vec3(0, -10, 0), hit));
    EXPECT_EQ(hit, Vec3(-1, -1, -1));
    collider.hit = true;
    EXPECT_TRUE(vosk::qv::vectorCollider(placed, &collider, Vec3(1, 2, 3), Vec3(0, -10, 0), hit));
    // The position is the point the collider reports, taken as it is and not worked out from the
    // start and the movement.
    EXPECT_EQ(hit, Vec3(4, 5, 6));
    ASSERT_EQ(collider.calls.size(), 2u);
    // Hit or miss, the collider gets the transform, start and movement unchanged and is asked for
    // a one-sided test.
    for (const Collider::Call& c : collider.calls) {
        EXPECT_FALSE(c.twoSided);
        EXPECT_EQ(c.translationX, 7.0f);
        EXPECT_EQ(c.position, Vec3(1, 2, 3));
        EXPECT_EQ(c.movement, Vec3(0, -10, 0));
    }
    // A null collider counts as a miss.
    EXPECT_FALSE(vosk::qv::vectorCollider(placed, nullptr, Vec3(), Vec3(), hit));
}
