// The response physics manager: its two lists, the round stamp, the pair rules and roles, the
// next-to-check chains, the single-object update; and the point and static responses: the
// earliest crossing of the step's path, water, the shooter's own vehicle and latency.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CollisionWorld.h"
#include "ExpectVec.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "Engine/WorldObject/IPlayerControlObject.h"

using namespace collision_world;

namespace {

// A rigid-body response that only records the pair tests asked of it.
class RecordingResponse final : public ChainedResponseBase<RecordingResponse, CID_ResponsePhysics, true> {
public:
    VOSK_PHYSICS_POOL_ALLOCATION(RecordingResponse)
    struct Call {
        IObject* vertexObject;
        IObject* faceObject;
        float scale;
    };
    void checkObjectVsObject(IObject* v, IObject* f, float, float scale) override { calls->push_back({v, f, scale}); }
    void checkVsTerrain(float) override { ++terrainTests; }
    void solveImpulse(IPhysicsNode*) override { ++solved; }
    void setCollisionChecked(uint32_t stamp) override { mStamp = stamp; }
    uint32_t getCollisionChecked() const override { return mStamp; }
    std::vector<Call>* calls = nullptr;
    int terrainTests = 0, solved = 0;

private:
    uint32_t mStamp = 0;
};

struct Recorded {
    CollisionWorld world;
    std::vector<RecordingResponse::Call> calls;

    // An object of `make` whose response is replaced by a recording one.
    Body* object(const std::string& name, uint32_t templateClass, const Vec3& extents, const Pos3& position) {
        Body* o = world.make(world.objectTemplate(name, templateClass), extents, position);
        world.responses.removeObject(o);
        auto* r = new RecordingResponse();
        r->calls = &calls;
        o->setComponent(IID_IResponsePhysics, static_cast<IResponsePhysics*>(r));
        r->release();
        r->setObject(o);
        world.responses.addObject(o);
        return o;
    }
    std::string callsText() const {
        std::string text;
        for (const auto& c : calls)
            text += c.vertexObject->getName() + ">" + c.faceObject->getName() + " " +
                    std::to_string(c.scale).substr(0, 3) + ";";
        return text;
    }
};

std::vector<IObject*> listed(const ResponsePhysicsList& list) {
    std::vector<IObject*> out;
    for (IResponsePhysics* r = list.head; r != nullptr; r = r->getListNext()) out.push_back(r->getObject());
    return out;
}

TEST(ResponseManagerTest, ListsKeepRigidAndPointResponsesAndSkipStaticOnes) {
    CollisionWorld world;
    Body* a = world.make(world.objectTemplate("a"), Vec3(1, 1, 1), Pos3(0, 5, 0));
    Body* p = world.make(world.objectTemplate("p"), Vec3(0, 0, 0), Pos3(0, 5, 0), Kind::Point);
    Body* s = world.make(world.objectTemplate("s"), Vec3(1, 1, 1), Pos3(0, 5, 0), Kind::Static);
    Body* b = world.make(world.objectTemplate("b"), Vec3(1, 1, 1), Pos3(0, 5, 0));
    Body* c = world.make(world.objectTemplate("c"), Vec3(1, 1, 1), Pos3(0, 5, 0));
    EXPECT_EQ(listed(world.responses.getRigidBodyList()), (std::vector<IObject*>{a, b, c}));
    EXPECT_EQ(listed(world.responses.getPointList()), (std::vector<IObject*>{p}));
    world.responses.removeObject(s);  // nothing to remove
    world.responses.removeObject(b);  // the middle
    EXPECT_EQ(listed(world.responses.getRigidBodyList()), (std::vector<IObject*>{a, c}));
    world.responses.removeObject(a);  // the head: the new head has no predecessor
    EXPECT_EQ(world.responses.getRigidBodyList().head, c->getResponsePhysics());
    EXPECT_EQ(c->getResponsePhysics()->getListPrev(), nullptr);
    world.responses.removeObject(c);  // the only entry
    EXPECT_EQ(world.responses.getRigidBodyList().head, nullptr);
    EXPECT_EQ(world.responses.getRigidBodyList().tail, nullptr);
    world.responses.removeObject(p);
    EXPECT_EQ(world.responses.getPointList().head, nullptr);

    // An entry not on the list, and a list whose tail has a successor, are refused unchanged.
    IResponsePhysics* r[4] = {new ResponsePhysics(), new ResponsePhysics(), new ResponsePhysics(),
                              new ResponsePhysics()};
    ResponsePhysicsList list;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(r[i]->pushBackOnList(list));
    EXPECT_TRUE(r[1]->removeFromList(list));
    EXPECT_EQ(r[0]->getListNext(), r[2]);
    EXPECT_EQ(r[2]->getListPrev(), r[0]);
    EXPECT_FALSE(r[3]->removeFromList(list));  // never listed
    EXPECT_EQ(list.tail, r[2]);
    ResponsePhysicsList broken{r[0], r[0]};
    EXPECT_FALSE(r[3]->pushBackOnList(broken));  // r[0] has a successor
    EXPECT_EQ(broken.tail, r[0]);
    EXPECT_TRUE(r[2]->removeFromList(list));  // the tail
    EXPECT_EQ(list.tail, r[0]);
    EXPECT_EQ(r[0]->getListNext(), nullptr);
    for (IResponsePhysics* each : r) each->release();
}

TEST(ResponseManagerTest, RolesFollowTheRootRadiiAndSoldiers) {
    constexpr uint32_t kBox = 38014, kSoldier = CID_QVSoldierTemplate;
    const struct {
        uint32_t classA;
        float sizeA;
        uint32_t classX;
        float sizeX;
        const char* calls;
    } cases[] = {
        {kBox, 1.0f, kBox, 1.0f, "X>A 0.5;A>X 0.5;"},  // similar sizes: both ways at half weight
        {kBox, 4.0f, kBox, 0.8f, "X>A 1.0;"},          // X much smaller: its vertices
        {kBox, 0.8f, kBox, 4.0f, "A>X 1.0;"},          // A much smaller
        {kBox, 1.0f, kBox, 1.2f, "A>X 0.5;X>A 0.5;"},  // X a little larger
        {kSoldier, 1.0f, kBox, 1.0f, "A>X 1.0;"},      // a soldier tests its own vertices
        {kBox, 1.0f, kSoldier, 1.0f, "X>A 1.0;"},
        {kBox, 1.0f, kSoldier, 1.2f, "X>A 1.0;"},
        {kSoldier, 1.0f, kSoldier, 1.0f, "A>X 1.0;"},  // equal soldiers: the active one
        {kSoldier, 1.0f, kSoldier, 1.2f, "X>A 1.0;"},  // the larger soldier
        {kBox, 0.5f, kBox, 0.5f, ""},                  // two small objects are never tested
    };
    for (const auto& c : cases) {
        Recorded r;
        Body* a = r.object("A", c.classA, Vec3(c.sizeA, c.sizeA, c.sizeA), Pos3(0, 5, 0));
        Body* x = r.object("X", c.classX, Vec3(c.sizeX, c.sizeX, c.sizeX), Pos3(0.3f, 5.2f, 0));
        a->setName("A");
        x->setName("X");
        r.world.objects->updateObjectsInGrid();
        r.world.responses.reset();
        r.world.responses.checkObjectVsObjects(CollisionWorld::kStep, a);
        EXPECT_EQ(r.callsText(), c.calls) << c.classA << "/" << c.sizeA << " " << c.classX << "/" << c.sizeX;
    }
}

TEST(ResponseManagerTest, PairsAreTestedOncePerRoundAndNeverWithinOneObject) {
    Recorded r;
    Body* a = r.object("A", 38014, Vec3(1, 1, 1), Pos3(0, 5, 0));
    Body* b = r.object("B", 38014, Vec3(1, 1, 1), Pos3(0.5f, 5, 0));
    Body* aPart = r.object("a", 38014, Vec3(1, 1, 1), Pos3(0, 0, 0));
    a->addChild(aPart);
    aPart->setRelativePosition(Vec3(0, 0.5f, 0));
    Body* bPart = r.object("b", 38014, Vec3(1, 1, 1), Pos3(0, 0, 0));
    b->addChild(bPart);
    bPart->setRelativePosition(Vec3(0, 0.5f, 0));
    for (Body* o : {a, b, aPart, bPart})
        o->setName(std::string(1, char(o == a ? 'A' : o == b ? 'B' : o == aPart ? 'a' : 'b')));
    r.world.objects->updateObjectsInGrid();

    r.world.responses.reset();
    r.world.responses.checkObjectVsObjects(CollisionWorld::kStep, a);
    // A against B and B's part; never against its own part.
    EXPECT_EQ(r.callsText(), "B>A 0.5;A>B 0.5;b>A 0.5;A>b 0.5;");
    r.calls.clear();
    r.world.responses.checkObjectVsObjects(CollisionWorld::kStep, aPart);
    // The part reuses the root's candidates: B's root only; never another object's part.
    EXPECT_EQ(r.callsText(), "B>a 0.5;a>B 0.5;");
    r.calls.clear();
    r.world.responses.checkObjectVsObjects(CollisionWorld::kStep, b);
    EXPECT_EQ(r.callsText(), "");  // A and its part were tested from their side this round
    r.world.responses.reset();
    r.world.responses.checkObjectVsObjects(CollisionWorld::kStep, b);
    EXPECT_EQ(r.callsText(), "A>B 0.5;B>A 0.5;a>B 0.5;B>a 0.5;");
}

// A pair is tested when the two spheres, each grown by its root's speed margin (a quarter of the
// speed squared times the step), reach each other: the far object's margin alone can bridge the
// gap, and a response moved to another object is walked with the object it has now.
TEST(ResponseManagerTest, TheFarObjectsSpeedMarginCanBridgeTheGapAndAMovedResponseIsWalkedWithItsObject) {
    Recorded r;
    Body* a = r.object("A", 38014, Vec3(1, 1, 1), Pos3(0, 5, 0));
    const float radius = boundingRadiusOf(a);
    // Within the query's unit of slack, half a unit beyond the two spheres at rest.
    Body* b = r.object("B", 38014, Vec3(1, 1, 1), Pos3(2 * radius + 0.5f, 5, 0));
    a->setName("A");
    b->setName("B");
    r.world.objects->updateObjectsInGrid();
    const float dt = CollisionWorld::kStep;
    struct Case {
        float marginB;  // B's speed margin, from its speed along z
        const char* calls;
    };
    for (const Case& c : {Case{0.0f, ""}, Case{0.4f, ""}, Case{0.6f, "B>A 0.5;A>B 0.5;"}}) {
        b->getPhysicsNode()->setPositionalSpeed(Vec3(0, 0, std::sqrt(c.marginB * 4.0f / dt)));
        r.calls.clear();
        r.world.responses.reset();
        r.world.responses.checkObjectVsObjects(dt, a);
        EXPECT_EQ(r.callsText(), c.calls) << "margin " << c.marginB;
    }

    // B's response handed to C (disabled): the walks take C and leave it out.
    Body* c = r.object("C", 38014, Vec3(1, 1, 1), Pos3(0, 5, 40));
    c->updateFlags(OFIsDisabled, 0);
    IResponsePhysics* moved = b->getResponsePhysics();
    moved->setObject(c);
    EXPECT_EQ(moved->objectOf(), c);
    auto* recording = static_cast<RecordingResponse*>(moved);
    const int tested = recording->terrainTests;
    r.world.responses.update(dt, nullptr);
    EXPECT_EQ(recording->terrainTests, tested);
    moved->setObject(b);
    r.world.responses.update(dt, nullptr);
    EXPECT_EQ(recording->terrainTests, tested + 1);
}

TEST(ResponseManagerTest, ChainsListTheCheckedPartsSiblingsBeforeChildren) {
    CollisionWorld world;
    Body* root = world.make(world.objectTemplate("root"), Vec3(2, 1, 4), Pos3(0, 5, 0));
    Body* p1 = world.part(root, world.objectTemplate("p1"), Vec3(1, 1, 1), Vec3(1, 0, 0));
    Body* c1 = world.part(p1, world.objectTemplate("c1"), Vec3(1, 1, 1), Vec3(0, 1, 0));
    Body* p2 = world.part(root, world.objectTemplate("p2"), Vec3(1, 1, 1), Vec3(-1, 0, 0));
    Body* bare = world.part(root, world.objectTemplate("bare"), Vec3(0, 0, 0), Vec3(0, 0, 1));  // no mesh
    (void)bare;
    auto chain = [&] {
        std::vector<IObject*> out;
        for (IResponsePhysics* r = root->getResponsePhysics()->getNextToCheck(); r != nullptr; r = r->getNextToCheck())
            out.push_back(r->getObject());
        return out;
    };
    EXPECT_EQ(chain(), (std::vector<IObject*>{p1, p2, c1}));
    auto* rootResponse = CollisionWorld::rigidResponse(root);
    EXPECT_FALSE(rootResponse->isNextToCheckDirty());
    // A part that stops taking part leaves the chain when it is rebuilt.
    p2->updateFlags(0, OFHasCollision);
    rootResponse->setDirtyNextToCheck();
    EXPECT_EQ(p1->getResponsePhysics()->getSimpleNextToCheck(), nullptr);  // every link was cleared
    EXPECT_EQ(chain(), (std::vector<IObject*>{p1, c1}));
    // A new part marks the chain dirty; the world update rebuilds it even while the root sleeps.
    Body* p3 = world.part(root, world.objectTemplate("p3"), Vec3(1, 1, 1), Vec3(0, 0, -1));
    EXPECT_TRUE(rootResponse->isNextToCheckDirty());
    root->getPhysicsNode()->setIsSleeping();
    world.responses.update(CollisionWorld::kStep, nullptr);
    EXPECT_FALSE(rootResponse->isNextToCheckDirty());
    EXPECT_EQ(chain(), (std::vector<IObject*>{p1, p3, c1}));
    // A part's own chain is never built; marking it reports the misuse.
    p1->getResponsePhysics()->resetNextToCheck();
    p1->getResponsePhysics()->setDirtyNextToCheck();
}

TEST(ResponseManagerTest, SleepingObjectsAreNotTestedButStillSolved) {
    CollisionWorld world;
    // Half a unit in the ground, asleep; a contact recorded on it from outside.
    Body* box = world.make(world.objectTemplate("box"), Vec3(1, 1, 1), Pos3(0, 0, 0));
    box->getPhysicsNode()->setIsSleeping();
    ResponsePhysics* r = CollisionWorld::rigidResponse(box);
    r->setPermanentGrip(1);
    r->impulseOn(Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(0, 1, 0), -0.25f, 0, 0);
    world.responses.update(CollisionWorld::kStep, box);
    EXPECT_FLOAT_EQ(box->getAbsolutePosition().y, 0.25f);  // solved, but the ground was not tested
    EXPECT_EQ(r->getNoCollisions(), 0.0f);                 // and the friction emptied the contacts
    EXPECT_EQ(r->getCollisionChecked(), collisionCheckedCounter - 1);
    // Awake, the single update tests the ground and pushes it out.
    box->getPhysicsNode()->setIsAwake();
    world.responses.update(CollisionWorld::kStep, box);
    EXPECT_FLOAT_EQ(box->getAbsolutePosition().y, 0.5f);
    // Destroyed or without collision: nothing.
    box->setAbsolutePosition(Pos3(0, 0, 0));
    box->updateFlags(0, OFHasCollision);
    world.responses.update(CollisionWorld::kStep, box);
    EXPECT_FLOAT_EQ(box->getAbsolutePosition().y, 0.0f);
}

// ---- Point and static responses ------------------------------------------------------------------

// A point object at `position` that moved by `move` during the last step.
ShotBody* shot(CollisionWorld& world, const Pos3& position, const Vec3& move,
               uint32_t templateClass = CID_ProjectileTemplate) {
    auto* p = world.make<ShotBody>(world.objectTemplate("shot", templateClass), Vec3(0, 0, 0), position, Kind::Point);
    p->getPhysicsNode()->setPositionalSpeed(Vec3(move.x * 30, move.y * 30, move.z * 30));
    return p;
}

void runCollision(CollisionWorld& world) {
    world.objects->updateObjectsInGrid();
    world.responses.reset();
    world.responses.update(CollisionWorld::kStep, nullptr);
}

TEST(PointResponseTest, TheEarliestCrossingOfTheStepIsReported) {
    const struct {
        uint16_t wallMaterial;
        bool wallHit;
    } cases[] = {{4, true}, {90, false}};
    for (const auto& c : cases) {
        CollisionWorld world;
        Body* wall =
            world.make(world.objectTemplate("wall"), Vec3(1, 10, 10), Pos3(5, 5, 0), Kind::Static, c.wallMaterial);
        // Through the wall at x 4.5 and then the ground at 0, inside the wall.
        ShotBody* p = shot(world, Pos3(6, -1, 0), Vec3(6, -6, 0));
        runCollision(world);
        ASSERT_EQ(p->reports.size(), 1u) << c.wallMaterial;
        const Report& hit = p->reports[0];
        if (c.wallHit) {
            EXPECT_EQ(hit.other, wall);
            EXPECT_NEAR(hit.relativePosition.x, -1.5f, 1e-4f);
            EXPECT_NEAR(hit.relativePosition.y, 1.5f, 1e-4f);
            EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
            EXPECT_EQ(hit.otherMaterial, 4);
        } else {
            EXPECT_EQ(hit.other, nullptr);  // the ground
            EXPECT_EQ(hit.otherMaterial, 2);
            EXPECT_NEAR(hit.relativePosition.y, 1.0f, 1e-4f);
        }
        EXPECT_EQ(hit.ownMaterial, 0);
        EXPECT_NEAR(hit.speed.x, 180.0f, 1e-3f);
        EXPECT_EQ(CollisionWorld::pointResponse(p)->getBestHitDistance(), -1.0f);
        // The next step starts clean.
        p->getPhysicsNode()->setPositionalSpeed(Vec3(0, 0, 0));
        runCollision(world);
        EXPECT_EQ(p->reports.size(), 1u);
    }
}

// A point object that runs `onHit` when it is told of its hit.
class HookedShot final : public Body {
public:
    using Body::Body;
    bool handleCollision(IObject* other, const Vec3& speed, const Vec3& normal, const Vec3& relativePosition,
                         int ownMaterial, int otherMaterial) override {
        const bool answer = Body::handleCollision(other, speed, normal, relativePosition, ownMaterial, otherMaterial);
        if (onHit) onHit();
        return answer;
    }
    std::function<void()> onHit;
};

TEST(PointResponseTest, ShotsAreSolvedAlongTheListAsItStandsWhenEachIsReached) {
    // Shots are solved in list order, the list read as it stands at each shot: one taken off by an
    // earlier shot's hit is passed over and the ones after it are still solved.
    CollisionWorld world;
    std::vector<HookedShot*> shots, solved;
    for (int i = 0; i < 4; ++i) {
        auto* s = world.make<HookedShot>(world.objectTemplate("shot", CID_ProjectileTemplate), Vec3(0, 0, 0),
                                         Pos3(float(10 * i), -0.5f, 0), Kind::Point);
        s->getPhysicsNode()->setPositionalSpeed(Vec3(0, -30, 0));  // crossed the ground at 0 this step
        s->onHit = [&solved, s] { solved.push_back(s); };
        shots.push_back(s);
    }
    shots[0]->onHit = [&] {
        solved.push_back(shots[0]);
        world.responses.removeObject(shots[1]);
    };
    runCollision(world);
    EXPECT_EQ(solved, (std::vector<HookedShot*>{shots[0], shots[2], shots[3]}));

    // Taken back, it joins at the end and is solved there.
    shots[0]->onHit = [&solved, s = shots[0]] { solved.push_back(s); };
    world.responses.addObject(shots[1]);
    solved.clear();
    runCollision(world);
    EXPECT_EQ(solved, (std::vector<HookedShot*>{shots[0], shots[2], shots[3], shots[1]}));
}

TEST(PointResponseTest, FallingIntoWaterReportsTheSurface) {
    const struct {
        float y, startY;
        bool water;
        float underWater;
    } cases[] = {
        {1.0f, 4.0f, true, 1.0f},   // down through the surface at 2
        {1.0f, 1.5f, false, 0.0f},  // below it already at the start
        {-1.0f, 4.0f, true, 3.0f},  // the ground crossing below the water is later than the surface
        {3.0f, 4.0f, false, 0.0f},  // still above it
    };
    for (const auto& c : cases) {
        CollisionWorld world;
        world.ground.water = 2.0f;
        ShotBody* p = shot(world, Pos3(0, c.y, 0), Vec3(0, c.y - c.startY, 0), 38014);
        p->getPhysicsNode()->setUnderWater(7.0f);
        runCollision(world);
        EXPECT_FLOAT_EQ(p->getPhysicsNode()->getUnderWater(), c.underWater) << c.y << " " << c.startY;
        ASSERT_EQ(p->reports.size(), c.water || c.y < 0.0f ? 1u : 0u) << c.y << " " << c.startY;
        if (c.water) {
            EXPECT_EQ(p->reports[0].otherMaterial, 1);
            expectNearVec(p->reports[0].normal, Vec3(0, 1, 0), 0.0f, "water");
            EXPECT_FLOAT_EQ(p->reports[0].relativePosition.y, 2.0f - c.y);
        }
    }
}

TEST(PointResponseTest, ShotsSkipTheShootersVehicleAndSeeSoldiersWhereTheShooterDid) {
    CollisionWorld world;
    world.ground.base = -100.0f;
    auto* players = new PlayerManager();
    playerManager = players;
    struct Driver final : Player {
        void drive(IObject* vehicle) { mVehicle = vehicle; }
    };
    auto* shooter = new Driver();
    shooter->setId(7);
    players->addPlayer(shooter);
    const auto* soldierTemplate = world.objectTemplate("soldier", CID_QVSoldierTemplate);
    auto* own = world.make<SoldierBody>(soldierTemplate, Vec3(1, 2, 1), Pos3(0, 1, 0));
    auto* other = world.make<SoldierBody>(soldierTemplate, Vec3(1, 2, 1), Pos3(0, 1, 10));
    shooter->drive(own);
    // Seen by the shooter 0.9 aside: the shot through the soldier's place misses it, the
    // shot through where the shooter saw it hits.
    const Pos3 seen(0.9f, 1, 10);
    other->latency = &seen;
    const struct {
        Pos3 at;
        IObject* hit;
    } cases[] = {{Pos3(0, 1, 1), nullptr}, {Pos3(0, 1, 11), nullptr}, {Pos3(0.6f, 1, 11), other}};
    for (const auto& c : cases) {
        ShotBody* p = shot(world, c.at, Vec3(0, 0, 3));
        p->shooter = 7;
        runCollision(world);
        ASSERT_EQ(p->reports.size(), c.hit != nullptr ? 1u : 0u) << c.at.x << " " << c.at.z;
        if (c.hit != nullptr) {
            EXPECT_EQ(p->reports[0].other, c.hit);
        }
        p->updateFlags(OFIsDisabled, 0);
    }
    EXPECT_EQ(other->seenBy, shooter);
    EXPECT_EQ(other->getAbsolutePosition().x, 0.0f);  // the soldier stays where it is
    // Another player's shot hits the shooter's soldier.
    ShotBody* p = shot(world, Pos3(0, 1, 1), Vec3(0, 0, 3));
    p->shooter = 8;
    runCollision(world);
    ASSERT_EQ(p->reports.size(), 1u);
    EXPECT_EQ(p->reports[0].other, own);
    players->removePlayer(shooter);
    shooter->release();
    players->release();
    playerManager = nullptr;
}

TEST(PointResponseTest, StaticResponsesRecordNothingButOfferTheirFaces) {
    CollisionWorld world;
    Body* block = world.make(world.objectTemplate("block"), Vec3(8, 2, 8), Pos3(0, 1, 0), Kind::Static);
    Body* box = world.make(world.objectTemplate("box"), Vec3(1, 1, 1), Pos3(0, 2.4f, 0));
    IResponsePhysics* s = block->getResponsePhysics();
    s->setCollisionChecked(5);
    EXPECT_EQ(s->getCollisionChecked(), 0u);
    s->impulseOn(Vec3(0, 0, 0), Vec3(0, -1, 0), Vec3(0, 1, 0), -1.0f, 0, 0);
    s->solveImpulse(block->getPhysicsNode());
    EXPECT_FLOAT_EQ(block->getAbsolutePosition().y, 1.0f);
    EXPECT_TRUE(s->shouldCheckCollision());
    // The moving box is pushed out of the block's top face at full share.
    runCollision(world);
    EXPECT_NEAR(box->getAbsolutePosition().y, 2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(block->getAbsolutePosition().y, 1.0f);
}

}  // namespace
