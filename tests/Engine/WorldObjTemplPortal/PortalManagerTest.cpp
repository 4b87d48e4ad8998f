// The portal manager: registration, subscriptions, and the enter and exit events of objects moved
// step by step across the portals of sector objects with real portal meshes.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Io/AssertCapture.h"
#include "PortalWorld.h"

using namespace portal_world;

namespace {

TEST(PortalRooms, PortalsFaceOutOfTheRoom) {
    geom::PortalMesh* mesh = roomPortals(10);
    ASSERT_EQ(mesh->getPortalCount(), 2u);
    struct Case {
        Vec3 from, to;
        bool frontToBack;
        unsigned portal;
        Vec3 normal;
    } cases[] = {
        {Vec3(-1, 0, 0), Vec3(1, 0, 0), true, 0, Vec3(-1, 0, 0)},   // into the room at x = 0
        {Vec3(11, 0, 0), Vec3(9, 0, 0), true, 1, Vec3(1, 0, 0)},    // into the room at x = 10
        {Vec3(1, 0, 0), Vec3(-1, 0, 0), false, 0, Vec3(-1, 0, 0)},  // out at x = 0
    };
    for (const Case& c : cases) {
        unsigned portal = 99;
        Vec3 normal, point;
        float depth = 0;
        ASSERT_TRUE(mesh->getFirstPortalIntersection(portal, normal, point, depth, Mat4::getIdentity(), c.from, c.to,
                                                     c.frontToBack));
        EXPECT_EQ(portal, c.portal);
        EXPECT_EQ(normal, c.normal);
    }
    mesh->release();
}

// Sector "hall" runs from x = 100 to 110 (portal 0 at 100, portal 1 at 110), sector "annex" from
// 110.5 to 120.5; the walker's tracked point is 1 above its origin.
class Crossings : public PortalWorld {
protected:
    void SetUp() override {
        PortalWorld::SetUp();
        hall = sector("hall", 100);
        annex = sector("annex", 110.5f);
        placeSectors();
        soldier = walker("soldier", 95);
        EXPECT_TRUE(portals->subscribeGlobalEvents(PETEnter, &global));
        EXPECT_TRUE(portals->subscribeGlobalEvents(PETExit, &global));
        for (IObject* s : {hall, annex}) {
            EXPECT_TRUE(portals->subscribeSectorEvents(PETEnter, s, &inSector));
            EXPECT_TRUE(portals->subscribeSectorEvents(PETExit, s, &inSector));
        }
        EXPECT_TRUE(portals->subscribePortalPassingObjectEvents(PETEnter, soldier, &own));
        EXPECT_TRUE(portals->subscribePortalPassingObjectEvents(PETExit, soldier, &own));
    }
    // Moves the walker to x and runs one step; the events it raised.
    std::vector<std::string> stepTo(float x) {
        log.clear();
        soldier->moveTo(x, 0, 0);
        portals->update(0.033f);
        return log;
    }
    using Events = std::vector<std::string>;

    Object *hall = nullptr, *annex = nullptr, *soldier = nullptr;
    std::vector<std::string> log;
    Recorder global{log, "global"}, inSector{log, "sector"}, own{log, "object"};
};

TEST_F(Crossings, EnteringAndLeavingASectorRaiseOneEventEach) {
    EXPECT_EQ(stepTo(99), Events{});
    EXPECT_EQ(currentSector(soldier), nullptr);
    // Each event reaches the global, the sector's and the object's callbacks, in that order.
    EXPECT_EQ(stepTo(101), (Events{"global:enter:hall#0", "sector:enter:hall#0", "object:enter:hall#0"}));
    EXPECT_EQ(currentSector(soldier), hall);
    EXPECT_EQ(inside(hall), std::list<IObject*>{soldier});
    EXPECT_EQ(own.passing, (std::vector<IObject*>{soldier}));
    EXPECT_EQ(stepTo(105), Events{});
    // Out through the same portal.
    EXPECT_EQ(stepTo(99.5f), (Events{"global:exit:hall#0", "sector:exit:hall#0", "object:exit:hall#0"}));
    EXPECT_EQ(currentSector(soldier), nullptr);
    EXPECT_TRUE(inside(hall).empty());
    // In again and out through the other portal, short of the annex.
    stepTo(104);
    EXPECT_EQ(stepTo(110.3f), (Events{"global:exit:hall#1", "sector:exit:hall#1", "object:exit:hall#1"}));
    EXPECT_EQ(currentSector(soldier), nullptr);
}

TEST_F(Crossings, OneStepThroughSeveralPortalsGivesTheEventsInTheOrderCrossed) {
    struct Case {
        const char* what;
        float inside;  // a position in the hall to start from
        float to;
        Events events;
        const char* endsIn;
    } cases[] = {
        // The exit lies nearer the start than the entry lies before the end, and the other way:
        // the collider's plane distances would order the second one backwards.
        {"short way to the door", 109.8f, 111, {"exit:hall#1", "enter:annex#0"}, "annex"},
        {"long way to the door", 106, 110.7f, {"exit:hall#1", "enter:annex#0"}, "annex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        soldier->moveTo(95, 0, 0);
        portals->registerPortalPassingObject(soldier, Vec3(0, 1, 0));  // starts over, outside
        ASSERT_TRUE(portals->subscribePortalPassingObjectEvents(PETEnter, soldier, &own));
        stepTo(c.inside);
        ASSERT_EQ(currentSector(soldier), hall);
        Events seen;
        for (const std::string& e : stepTo(c.to))
            if (e.rfind("object:", 0) == 0) seen.push_back(e.substr(7));
        // The object's own callbacks hear only the entries they subscribed to.
        Events expected;
        for (const std::string& e : c.events)
            if (e.rfind("enter", 0) == 0) expected.push_back(e);
        EXPECT_EQ(seen, expected);
        Events all;
        for (const std::string& e : log)
            if (e.rfind("global:", 0) == 0) all.push_back(e.substr(7));
        EXPECT_EQ(all, c.events);
        IObject* last = currentSector(soldier);
        EXPECT_EQ(last ? last->getTemplate()->getName() : std::string(), c.endsIn);
    }
}

TEST_F(Crossings, DebugLevelsTraceCrossingsThenSectorsAndQueries) {
    struct Case {
        int level;
        std::string expected;
    } cases[] = {
        {0, ""},
        {1,
         "\nSTREAM_DEBUG: Object 'soldier' passed (enter) portal #0 in sector 'hall'"
         "\nSTREAM_DEBUG: Object 'soldier' passed (exit) portal #1 in sector 'hall'"},
        {2,
         "\nSTREAM_DEBUG: Object 'soldier' has 0 potential sectors to enter (grid query)"
         "\nSTREAM_DEBUG: Object 'soldier' has 2 potential sectors to enter (grid query)"
         "\nSTREAM_DEBUG: Object 'soldier' passed (enter) portal #0 in sector 'hall'"
         "\nSTREAM_DEBUG: Object 'soldier' currently inside sector 'hall'"
         "\nSTREAM_DEBUG: Object 'soldier' currently inside sector 'hall'"
         "\nSTREAM_DEBUG: Object 'soldier' currently inside sector 'hall'"
         "\nSTREAM_DEBUG: Object 'soldier' has 2 potential sectors to enter (grid query)"
         "\nSTREAM_DEBUG: Object 'soldier' passed (exit) portal #1 in sector 'hall'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        soldier->moveTo(50, 0, 0);
        portals->registerPortalPassingObject(soldier, Vec3(0, 1, 0));
        korrin_test::AssertCapture capture;
        portals->setDebugLevel(c.level);
        for (float x : {60.0f, 101.0f, 105.0f, 109.0f}) stepTo(x);
        // The last step leaves through portal 1 at the far side, short of the annex.
        soldier->moveTo(110.2f, 0, 0);
        portals->update(0);
        EXPECT_EQ(capture.output(), c.expected);
    }
}

TEST_F(PortalWorld, ACrossingFoundAgainFromPastItIsReportedOnce) {
    // The stand-in reports its crossing 0.015 before its plane, so the test from 0.01 past the
    // crossing finds the same one again.
    auto* sticky = new StandInPortals(true);
    sticky->addRef();
    Object* door = sectorWith("door", 50, 5, sticky);
    placeSectors();
    Object* soldier = walker("soldier", 45);
    std::vector<std::string> log;
    Recorder global(log, "global");
    portals->subscribeGlobalEvents(PETEnter, &global);
    soldier->moveTo(55, 0, 0);
    portals->update(0);
    EXPECT_EQ(log, std::vector<std::string>{"global:enter:door#0"});
    EXPECT_EQ(currentSector(soldier), door);
    EXPECT_EQ(sticky->calls, 2);
    sticky->release();
}

TEST_F(PortalWorld, MeshesWithoutColliderAndObjectsWithoutSectorAreReported) {
    korrin_test::AssertCapture capture;
    sectorWith("wall", 50, 5, new StandInPortals(false));
    Object* hall = sector("hall", 100);
    placeSectors();
    Object* soldier = walker("soldier", 45);
    soldier->moveTo(55, 0, 0);
    portals->update(0);
    EXPECT_EQ(capture.expressions(), "portalCollider|Portal collider interface missing on portal mesh;");
    // A sector whose component was taken without unregistering it.
    soldier->moveTo(101, 0, 0);
    portals->update(0);
    ASSERT_EQ(currentSector(soldier), hall);
    hall->setComponent(IID_ISector, nullptr);
    soldier->moveTo(99, 0, 0);
    portals->update(0);
    EXPECT_EQ(capture.expressions(),
              "portalCollider|Portal collider interface missing on portal mesh;"
              "sector|Internal error, sector not available in portal collision test.;");
    for (const auto& report : capture.get()) EXPECT_EQ(report.path, "Engine/WorldObjTemplPortal/PortalManager");
}

TEST_F(Crossings, EachCallbackIsHeldOnceAndUnknownObjectsAreRefused) {
    // Twice into one list: refused the second time, called once per event.
    EXPECT_FALSE(portals->subscribeGlobalEvents(PETEnter, &global));
    auto* passing = static_cast<PortalPassing*>(soldier->queryComponent(IID_IPortalPassing, IID_IPortalPassing));
    ASSERT_NE(passing, nullptr);
    EXPECT_FALSE(passing->subscribeEvents(PETEnter, &own));
    EXPECT_TRUE(portals->subscribePortalPassingObjectEvents(PETEnter, soldier, &own));
    EXPECT_EQ(stepTo(101), (Events{"global:enter:hall#0", "sector:enter:hall#0", "object:enter:hall#0"}));
    // Objects that are not registered (or not sectors) change nothing.
    Object* stranger = keep(new Object(nullptr, templateNamed("crate")));
    EXPECT_FALSE(portals->subscribePortalPassingObjectEvents(PETEnter, stranger, &own));
    EXPECT_FALSE(portals->unSubscribePortalPassingObjectEvents(PETEnter, stranger, &own));
    EXPECT_FALSE(portals->subscribeSectorEvents(PETEnter, stranger, &own));
    EXPECT_FALSE(portals->unSubscribeSectorEvents(PETEnter, soldier, &own));
    EXPECT_FALSE(portals->subscribeGlobalEvents(PortalEventType(7), &own));
    // Unsubscribed lists hear nothing more.
    portals->unSubscribeGlobalEvents(PETExit, &global);
    EXPECT_TRUE(portals->unSubscribeSectorEvents(PETExit, hall, &inSector));
    EXPECT_TRUE(portals->unSubscribePortalPassingObjectEvents(PETExit, soldier, &own));
    EXPECT_EQ(stepTo(99), Events{});
    EXPECT_EQ(currentSector(soldier), nullptr);
}

TEST_F(Crossings, UnregisteringAnUnknownObjectReportsAndChangesNothing) {
    korrin_test::AssertCapture capture;
    Object* stranger = keep(new Object(nullptr, templateNamed("crate")));
    portals->unRegisterPortalPassingObject(stranger);
    EXPECT_EQ(capture.expressions(), "objectIt != m_portalMap.end()|Object is not in portalmap!;");
    EXPECT_EQ(capture.get().at(0).path, "Engine/WorldObjTemplPortal/PortalManager");
    EXPECT_NE(soldier->queryComponent(IID_IPortalPassing, IID_IPortalPassing), nullptr);
    EXPECT_EQ(stepTo(101).size(), 3u);
}

TEST_F(Crossings, RegistrationGivesAndTakesTheComponents) {
    korrin_test::AssertCapture capture;
    stepTo(101);
    // A destroyed sector is no longer anyone's current sector, and is not tested again.
    portals->unRegisterSectorObject(hall);
    EXPECT_EQ(hall->queryComponent(IID_ISector, IID_ISector), nullptr);
    EXPECT_EQ(currentSector(soldier), nullptr);
    EXPECT_EQ(stepTo(99), Events{});
    EXPECT_EQ(capture.expressions(), "");
    // A passing object that goes leaves the sector it was in.
    stepTo(111);
    ASSERT_EQ(currentSector(soldier), annex);
    portals->unRegisterPortalPassingObject(soldier);
    EXPECT_EQ(soldier->queryComponent(IID_IPortalPassing, IID_IPortalPassing), nullptr);
    EXPECT_TRUE(inside(annex).empty());
    EXPECT_EQ(capture.output(), "\nSTREAM_DEBUG: Sector removed: hall");
    // Unregistering a sector twice only prints.
    portals->unRegisterSectorObject(hall);
    EXPECT_EQ(capture.expressions(), "");
}

TEST(PortalManagerAlone, RegistersSectorsWithALineAndStartsObjectsOutside) {
    korrin_test::AssertCapture capture;
    auto* manager = static_cast<IPortalManager*>(PortalManager::create(IID_IPortalManager, nullptr));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(PortalManager::create(IID_IPortalManager, reinterpret_cast<IBase*>(manager)), nullptr);
    EXPECT_EQ(PortalManager::create(IID_ISector, nullptr), nullptr);
    standin::Template house("house");
    auto* building = new Object(nullptr, &house);
    building->moveTo(3, 4, 5);
    manager->registerSectorObject(building);
    manager->registerPortalPassingObject(building, Vec3(1, 1, 1));
    auto* passing = static_cast<IPortalPassing*>(building->queryComponent(IID_IPortalPassing, IID_IPortalPassing));
    ASSERT_NE(passing, nullptr);
    EXPECT_EQ(passing->getSector(), nullptr);
    EXPECT_EQ(passing->getPortalPassingCoordinate(), Vec3(1, 1, 1));
    EXPECT_NE(building->queryComponent(IID_ISector, IID_ISector), nullptr);
    EXPECT_EQ(capture.output(), "\nSTREAM_DEBUG: Sector added: house");
    // The manager goes first; the object keeps its components until it goes itself.
    manager->release();
    building->release();
}

}  // namespace
