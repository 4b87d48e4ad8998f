// The name tags over real player records: the decay of every other player's visibility and fade,
// and the search along the local player's view ray through a stand-in object manager that answers
// the ray with a chosen object, over a terrain that may lie in front of it.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "../Engine/Geom/TerrainStandIn.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/RendMisc/RenderView.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "RERiruVodOrez/Program/Nametags.h"
#include "support/ObjectMemory.h"
#include "support/TestPlayerRecord.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"

namespace nametags {

using vosk::zarn::Pos3;
using vosk::zarn::Vec3;
using vosk::zarn::world::IObject;
using vosk::zarn::world::IPlayer;
using vosk::zarn::world::PlayerControlObject;
using vosk::zarn::world::PlayerControlObjectTemplate;

// The object manager answers the view ray with the object the test puts in its way.
class RayObjects final : public vosk::zarn::world::ObjectManager {
public:
    bool intersectLine(IObject*& hitObject, Vec3& hitPosition, Vec3&, int&, const Pos3& start, const Vec3& ray,
                       vosk::zarn::world::ObjectPredicator* predicate) override {
        rayStart = Vec3(start.x, start.y, start.z);
        rayVector = ray;
        flags = predicate != nullptr ? predicate->getFlags() : 0;
        if (hit == nullptr) return false;
        hitObject = hit;
        hitPosition = at;
        return true;
    }
    IObject* hit = nullptr;
    Vec3 at{0, 0, 0};
    Vec3 rayStart{0, 0, 0}, rayVector{0, 0, 0};
    uint32_t flags = 0;
};

// Ground that the ray meets at a chosen point, or not at all.
class Hill final : public korrin_test::TerrainStandIn, public vosk::zarn::geom::IVectorCollider {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == vosk::zarn::geom::IID_IVectorCollider)
            return static_cast<vosk::zarn::geom::IVectorCollider*>(const_cast<Hill*>(this));
        return TerrainStandIn::queryInterface(iid);
    }
    float getSizeX() const override { return 1000.0f; }
    float getSizeZ() const override { return 1000.0f; }
    float getHeight(float, float) const override { return 0.0f; }
    int getMaterial(float, float) const override { return 0; }
    float getSlope(float, float) const override { return 0.0f; }
    float getWaterLevel(float, float) const override { return -100.0f; }
    bool getDistanceToGeometry(bool, const vosk::zarn::Mat4&, const Vec3&, const Vec3&, Vec3&, Vec3& hitPoint, float&,
                               float&, float&, int*) const override {
        if (!blocks) return false;
        hitPoint = at;
        return true;
    }
    bool blocks = false;
    Vec3 at{0, 0, 0};
};

// A seat whose rider the test chooses.
class Seat final : public PlayerControlObject {
public:
    using PlayerControlObject::PlayerControlObject;
    IPlayer* getOccupingPlayer() const override { return rider; }
    bool isOccupied() const override { return occupied; }
    IPlayer* rider = nullptr;
    bool occupied = false;
};

class NameTagSearch : public ::testing::Test {
public:
    void SetUp() override {
        objects = new RayObjects();
        vosk::zarn::world::objectManager = objects;
        players = new vosk::zarn::world::PlayerManager();
        vosk::zarn::world::playerManager = players;
        for (korrin_test::PlayerRecord* p : {&me, &ann, &bo, &cy}) players->addPlayer(p);
        players->setLocalHumanPlayer(&me);
        // The eye at (0, 2, 0) looks along +z.
        vosk::zarn::Mat4 eye = vosk::zarn::Mat4::getIdentity();
        eye[13] = 2.0f;
        view->setTransformation(eye);
        me.setRenderView(view.get());
        savedTerrain = vosk::zarn::geom::terrainBase;
        vosk::zarn::geom::terrainBase = &hill;
    }
    void TearDown() override {
        vosk::zarn::geom::terrainBase = savedTerrain;
        me.setRenderView(nullptr);
        vosk::zarn::world::playerManager = nullptr;
        for (korrin_test::PlayerRecord* p : {&me, &ann, &bo, &cy}) players->removePlayer(p);
        players->release();
        for (Seat* s : seats) s->release();
        vosk::zarn::world::objectManager = nullptr;
        objects->release();
        soldierTemplate->release();
    }
    // A seat of the vehicle template; a soldier is a seat with the soldier template.
    Seat* seat(PlayerControlObjectTemplate* t, IPlayer* rider, bool occupied) {
        Seat* s = seats.emplace_back(new Seat(&vehicleTemplate));
        if (t == nullptr) s->mTemplate = soldierTemplate;
        s->rider = rider;
        s->occupied = occupied;
        return s;
    }
    void visibilities(float me0, float ann0, float bo0, float cy0) {
        me.setNameTagScopeValue(me0);
        ann.setNameTagScopeValue(ann0);
        bo.setNameTagScopeValue(bo0);
        cy.setNameTagScopeValue(cy0);
    }
    std::vector<float> visibilities() const {
        return {me.getNameTagScopeValue(), ann.getNameTagScopeValue(), bo.getNameTagScopeValue(),
                cy.getNameTagScopeValue()};
    }

    korrin_test::ObjectMemory memory;
    RayObjects* objects = nullptr;
    vosk::zarn::world::PlayerManager* players = nullptr;
    korrin_test::PlayerRecord me{0}, ann{1}, bo{2}, cy{3};
    std::unique_ptr<vosk::zarn::rend::RenderView> view = std::make_unique<vosk::zarn::rend::RenderView>();
    Hill hill;
    vosk::zarn::geom::ITerrain* savedTerrain = nullptr;
    vosk::zarn::world::QVSoldierTemplate* soldierTemplate = new vosk::zarn::world::QVSoldierTemplate();
    PlayerControlObjectTemplate vehicleTemplate;
    std::vector<Seat*> seats;
};

TEST_F(NameTagSearch, DistancesAreKeptWithTheirInverses) {
    vosk::qv::Nametags tags(75.0f, 300.0f);
    EXPECT_TRUE(tags.getUpdateDue());
    EXPECT_FALSE(tags.getShowAllVehicleTags());
    EXPECT_EQ(tags.getNameTagDistance(), 75.0f);
    EXPECT_EQ(tags.getNameTagDistanceScope(), 300.0f);
    tags.setNameTagDistance(50.0f, 200.0f);
    EXPECT_EQ(tags.getNameTagDistance(), 50.0f);
    EXPECT_EQ(tags.getNameTagDistanceScope(), 200.0f);
    EXPECT_FLOAT_EQ(tags.getInverseNameTagDistance(), 0.02f);
    EXPECT_FLOAT_EQ(tags.getInverseNameTagDistanceScope(), 0.005f);
}

// One full update of 0.25 s or 1 s: the others decay (never below 0), the local player keeps his
// values, the player looked at gains the time after his decay.
TEST_F(NameTagSearch, TheUpdateFadesTheOthersAndRaisesThePlayerLookedAt) {
    struct Case {
        const char* what;
        float frame;
        bool vehicle;
        bool hillInFront;
        std::vector<float> expected;  // me, Ann, Bo, Cy
    };
    const Case cases[] = {
        {"Ann's soldier looked at", 0.25f, false, false, {0.5f, 0.725f, 0.475f, 0.025f}},
        {"a second of nobody", 1.0f, false, true, {0.5f, 0.4f, 0.4f, 0.0f}},
        {"driver and empty gunner", 0.25f, true, false, {0.5f, 0.725f, 0.475f, 0.025f}},
    };
    for (const Case& c : cases) {
        visibilities(0.5f, 0.5f, 0.5f, 0.05f);
        for (korrin_test::PlayerRecord* p : {&me, &ann, &bo, &cy}) p->setNameTagTimer(1.5f);
        if (c.vehicle) {
            Seat* driver = seat(&vehicleTemplate, &ann, true);
            Seat* gunner = seat(&vehicleTemplate, &bo, false);
            driver->getPcos()[0] = driver;
            driver->getPcos()[1] = gunner;
            objects->hit = driver;
        } else {
            objects->hit = seat(nullptr, &ann, true);
        }
        objects->at = Vec3(0.0f, 2.0f, 40.0f);
        hill.blocks = c.hillInFront;
        hill.at = Vec3(0.0f, 2.0f, 20.0f);
        vosk::qv::Nametags tags(75.0f, 300.0f);
        tags.Update(c.frame);
        const std::vector<float> got = visibilities();
        for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.expected[i]) << c.what << " " << i;
        EXPECT_EQ(me.getNameTagTimer(), 1.5f) << c.what;
        const float fade = c.frame == 1.0f ? 0.0f : 1.0f;
        for (korrin_test::PlayerRecord* p : {&ann, &bo, &cy}) EXPECT_FLOAT_EQ(p->getNameTagTimer(), fade) << c.what;
        EXPECT_FALSE(tags.getUpdateDue());
        EXPECT_EQ(tags.getElapsedTime(), 0.0f);
    }
    // The ray starts one unit ahead of the eye, runs the scope distance and asks for flag 0x200.
    EXPECT_EQ(objects->rayStart.z, 1.0f);
    EXPECT_EQ(objects->rayStart.y, 2.0f);
    EXPECT_EQ(objects->rayVector.z, 300.0f);
    EXPECT_EQ(objects->flags, 0x200u);
}

// Both riders of a vehicle gain; a hill nearer than the soldier, a view-less local player or a
// second update leave every visibility as the decay left it.
TEST_F(NameTagSearch, TheSearchStopsAtTheHillAndAfterTheFirstUpdate) {
    Seat* driver = seat(&vehicleTemplate, &ann, true);
    Seat* gunner = seat(&vehicleTemplate, &bo, true);
    driver->getPcos()[0] = driver;
    driver->getPcos()[1] = gunner;
    objects->hit = driver;
    objects->at = Vec3(0.0f, 2.0f, 40.0f);
    visibilities(0.0f, 0.0f, 0.0f, 0.0f);
    {
        vosk::qv::Nametags tags(75.0f, 300.0f);
        tags.Update(0.5f);
        EXPECT_EQ(visibilities(), (std::vector<float>{0.0f, 0.5f, 0.5f, 0.0f}));
        // Later updates only gather their time.
        tags.Update(0.25f);
        tags.Update(0.5f);
        EXPECT_EQ(tags.getElapsedTime(), 0.75f);
        EXPECT_EQ(visibilities(), (std::vector<float>{0.0f, 0.5f, 0.5f, 0.0f}));
        // The visibility is capped at 1.
        ann.setNameTagScopeValue(0.9f);
        tags.getPlayerInScoop();
        EXPECT_EQ(ann.getNameTagScopeValue(), 1.0f);
    }

    objects->hit = seat(nullptr, &cy, true);
    struct Case {
        const char* what;
        bool hill;
        float hillZ;
        bool view;
        float expected;
    };
    const Case cases[] = {
        {"the hill in front", true, 20.0f, true, 0.0f},
        {"the hill behind", true, 60.0f, true, 0.5f},
        {"no render view", false, 0.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        cy.setNameTagScopeValue(0.0f);
        hill.blocks = c.hill;
        hill.at = Vec3(0.0f, 2.0f, c.hillZ);
        me.setRenderView(c.view ? view.get() : nullptr);
        vosk::qv::Nametags tags(75.0f, 300.0f);
        tags.Update(0.5f);
        EXPECT_EQ(cy.getNameTagScopeValue(), c.expected) << c.what;
    }
}

}  // namespace nametags
