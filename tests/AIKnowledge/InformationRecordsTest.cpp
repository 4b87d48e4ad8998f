// Information records: the own side's live record, another side's aging snapshot and records of no
// object; the information grid's cells, queries and removals; the game's environment's grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AI/IAITimer.h"
#include "AI/Module/AISettings.h"
#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIKnowledge/Knowledge/AIInformationGrid.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/QVEnvironment.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/Frustum.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "Engine/WorldObject/WorldPref.h"

namespace ai = vosk::qv::ai;
using vosk::zarn::Mat4;
using vosk::zarn::Pos3;
using vosk::zarn::Vec2;
using vosk::zarn::Vec3;

namespace {

struct RecordClock final : ai::IAITimer {
    float getGameTime() const override { return now; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
    float now = 100.0f;
};

// A world object of a given bounding radius.
class Body final : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t iid) const override {
        return iid == vosk::zarn::world::IID_IObject ? const_cast<Body*>(this) : nullptr;
    }
    void setRadius(float radius) { mRadius = radius; }
};

// The ground rises to 4 where x lies in [1.5, 2.5) and to 9 where it lies in [0.5, 1.5); water
// stands at 1 where x < -5.
struct Ground final : ai::IAIEnvironment {
    static float height(float x) { return x >= 1.5f && x < 2.5f ? 4.0f : x >= 0.5f && x < 1.5f ? 9.0f : 0.0f; }
    float getAltitude(const Pos3& p) const override { return p.y - height(p.x); }
    float getWaterLevel(float x, float) const override { return x < -5.0f ? 1.0f : -1000.0f; }
};

struct Records : ::testing::Test {
    Records() { ai::informationManager = &table; }
    ~Records() override {
        for (ai::AIObject* o : objects) o->release();
        ai::informationManager = nullptr;
    }
    // An object of side 1 at the place, with a physical and a unit capability (and a cover one).
    ai::AIObject* thing(const Pos3& at, float radius = 1.0f, float allowedTimeDiff = 0.0f, float degeneration = 4.0f,
                        bool cover = false) {
        Body& body = *bodies.emplace_back(std::make_unique<Body>());
        body.setAbsolutePosition(at);
        body.setRadius(radius);
        auto t = std::make_shared<ai::AITemplate>("Thing");
        t->allowedTimeDiff = allowedTimeDiff;
        t->degeneration = degeneration;
        t->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        t->addPlugIn(std::make_shared<ai::AITemplateUnit>());
        if (cover) t->addPlugIn(std::make_shared<ai::AITemplateCover>());
        templates.push_back(t);
        auto* o = static_cast<ai::AIObject*>(t->createObject(1, &body));
        objects.push_back(o);
        return o;
    }
    static Body& bodyOf(ai::AIObject* o) { return *static_cast<Body*>(o->getObject()); }
    static ai::Information* record(uint32_t handle) { return ai::informationOf(handle); }
    static ai::InformationKnown* known(uint32_t handle) { return dynamic_cast<ai::InformationKnown*>(record(handle)); }

    korrin_test::AssertCapture capture;
    ai::InformationManager table;
    RecordClock clock;
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<std::shared_ptr<ai::AITemplate>> templates;
    std::vector<ai::AIObject*> objects;
};

// The three kinds and what they start with; a real record with no refresh interval made at t
// refreshes its plug-ins on any later time, not at t itself.
TEST_F(Records, KindsStartAsMadeAndARealRecordRefreshesOnlyAfterItsTime) {
    ai::AIObject* o = thing(Pos3(5, 0, 5));
    ai::Information* real = record(o->getInformation(1));
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->getInformationSort(), ai::Information::Real);
    EXPECT_EQ(real->getTime(), 100.0f);  // made at 100 less twice an interval of 0
    EXPECT_EQ(real->getPlugInFlags(), 64u | 1u << ai::IPTPhysical | 1u << ai::IPTUnit);
    ai::InformationPlugIn* physical = real->getPlugIn(ai::IPTPhysical);
    const float before = physical->getTime();
    real->setTime(100.0f);
    EXPECT_EQ(physical->getTime(), before) << "100 + 0 < 100 does not hold";
    const float later = std::nextafter(100.0f, 200.0f);
    real->setTime(later);
    EXPECT_EQ(physical->getTime(), later);
    EXPECT_EQ(real->getTime(), 100.0f) << "its time stays: every later call refreshes";
    EXPECT_FLOAT_EQ(static_cast<ai::IPIUnit*>(real->getPlugIn(ai::IPTUnit))->getStrMod(),
                    0.25f * ai::SCurve::calculate(0.0f) + 0.5f * ai::SCurve::calculate(1.0f) + 0.25f)
        << "without armour the health is 0";

    ai::InformationKnown* other = known(o->getInformation(2));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getInformationSort(), ai::Information::Known);
    EXPECT_EQ(other->getOwnerSide(), 2);
    EXPECT_EQ(other->getSide(), 1);
    EXPECT_EQ(other->getPlugInFlags(), real->getPlugInFlags());

    ai::InformationDummy dummy(Pos3(1, 2, 3), 2, 0);
    EXPECT_EQ(dummy.getInformationSort(), ai::Information::Dummy);
    EXPECT_EQ(dummy.getPlugInFlags(), 64u);
}

// Another side's snapshot moves only when a refresh is due; its sighting time always follows.
TEST_F(Records, AKnownRecordKeepsItsSnapshotUntilARefreshIsDue) {
    ai::AIObject* o = thing(Pos3(5, 0, 5), 1.0f, /*allowedTimeDiff*/ 2.0f);
    ai::InformationKnown* k = known(o->getInformation(2));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->getPosition(), Pos3(5, 0, 5));
    EXPECT_EQ(k->getTime(), 100.0f);
    bodyOf(o).setAbsolutePosition(Pos3(9, 0, 9));
    o->setSide(2);  // the live record is side 2's now; side 1's is a new known one
    ai::InformationKnown* k1 = known(o->getInformation(1));
    ASSERT_NE(k1, nullptr);
    EXPECT_EQ(k1->getPosition(), Pos3(9, 0, 9)) << "made at 100, refreshed at once";
    bodyOf(o).setAbsolutePosition(Pos3(20, 0, 20));
    const struct {
        float t;
        Pos3 at;
    } steps[] = {{101.0f, Pos3(9, 0, 9)}, {102.0f, Pos3(9, 0, 9)}, {102.5f, Pos3(20, 0, 20)}};
    for (const auto& s : steps) {
        k1->setTime(s.t);
        EXPECT_EQ(k1->getPosition(), s.at) << s.t;
        EXPECT_EQ(k1->getSightingTime(), s.t);
    }
    EXPECT_EQ(k1->getSide(), 2);
}

// Security decays from the sighting time over the degeneration; a better sighting backdates the
// sighting by 1 / (security x degeneration), a sighting no better changes nothing; a degeneration
// of 0 gives full security when seen and none after, never a NaN.
TEST_F(Records, SecurityDecaysAndSightingsOfAQualityBackdateIt) {
    ai::AIObject* o = thing(Pos3(5, 0, 5));
    ai::InformationKnown* k = known(o->getInformation(2));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->getSecurity(100.0f), 1.0f - ai::SCurve::calculate(0.0f));
    EXPECT_EQ(k->getSecurity(103.0f), 1.0f - ai::SCurve::calculate(3.0f / 4.0f));
    clock.now = 103.0f;
    EXPECT_EQ(k->getSecurity(), k->getSecurity(103.0f));

    const struct {
        float security;  // of the sighting
        float sighting;  // the sighting time afterwards (unchanged when not above the current)
    } cases[] = {
        {0.5f, 103.0f - 1.0f / (0.5f * 4.0f)},
        {0.0f, 103.0f - 1.0f / (0.5f * 4.0f)},  // not above: nothing, not even the sighting time
        {7.0f, 103.0f - 1.0f / 4.0f},           // taken as 1
        {-1.0f, 103.0f - 1.0f / 4.0f},          // taken as 0
    };
    for (const auto& c : cases) {
        k->setTime(103.0f, c.security);
        EXPECT_FLOAT_EQ(k->getSightingTime(), c.sighting) << c.security;
    }

    ai::AIObject* fleeting = thing(Pos3(5, 0, 5), 1.0f, 0.0f, /*degeneration*/ 0.0f);
    ai::InformationKnown* f = known(fleeting->getInformation(2));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getSecurity(103.0f), 1.0f);
    EXPECT_EQ(f->getSecurity(103.5f), 0.0f);
    EXPECT_EQ(f->getSecurity(102.0f), 1.0f);
    clock.now = 104.0f;
    f->setTime(104.0f, 0.5f);
    EXPECT_EQ(f->getSightingTime(), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(f->getSecurity(104.0f), 0.0f);
    EXPECT_FALSE(std::isnan(f->getSecurity()));
}

// Plug-ins: a taken slot or an unknown type is refused and stays the caller's; removing one clears
// its bit and slot; records sort with the highest value first.
TEST_F(Records, PlugInSlotsAndTheValueOrder) {
    ai::AIObject* o = thing(Pos3(0, 0, 0), 1.0f, 0.0f, 4.0f, /*cover*/ true);
    ai::Information* r = record(o->getInformation(1));
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->isCover());
    auto second = std::make_unique<ai::IPICover>(r);
    EXPECT_FALSE(r->addPlugIn(second.get()));
    EXPECT_TRUE(r->removePlugIn(ai::IPTCover));
    EXPECT_FALSE(r->isCover());
    EXPECT_EQ(r->getPlugInFlags() & (1u << ai::IPTCover), 0u);
    EXPECT_EQ(r->getPlugIn(ai::IPTCover), nullptr);
    EXPECT_FALSE(r->removePlugIn(ai::IPTCover));
    EXPECT_FALSE(r->removePlugIn(6));
    EXPECT_TRUE(r->addPlugIn(second.release()));
    EXPECT_TRUE(r->isCover());

    ai::InformationDummy three(Pos3(0, 0, 0), 1, 0), ten(Pos3(0, 0, 0), 1, 0);
    three.setValue(3);
    ten.setValue(10);
    std::vector<ai::Information*> sorted{&three, &ten};
    std::sort(sorted.begin(), sorted.end(), [](const ai::Information* a, const ai::Information* b) { return *a < *b; });
    EXPECT_EQ(sorted.front(), &ten);
}

// Clearance: above ground or water, whichever is nearer; along a vector the first sample after the
// start lies 2/n of the way (n = 10, dummies 6), and a zero vector is the clearance at the start.
TEST_F(Records, ClearanceAlongAVectorSamplesFromTwoStepsOn) {
    Ground ground;
    ai::AIObject* o = thing(Pos3(0, 10, 0));
    ai::Information* real = record(o->getInformation(1));
    ai::InformationDummy dummy(Pos3(0, 10, 0), 1, 0);
    ai::InformationDummy wet(Pos3(-10, 3, 0), 1, 0);
    EXPECT_EQ(wet.getAltitude(), 2.0f) << "the water is nearer than the ground";
    const struct {
        ai::Information* record;
        Vec3 along;
        float clearance;
    } cases[] = {
        {real, Vec3(0, 0, 0), 10.0f},
        {real, Vec3(10, 0, 0), 6.0f},      // x = 1 (ground 9) is never sampled, x = 2 (ground 4) is
        {&dummy, Vec3(10, 0, 0), 10.0f},   // samples at 3.3, 5, ...: neither rise
        {&dummy, Vec3(0.6f, 0, 0), 1.0f},  // the samples go on to the end, which reaches the rise at 0.5
        {&dummy, Vec3(6.0f, 0, 0), 6.0f},  // the first sample at 2
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.record->getAltitude(c.along), c.clearance) << c.along.x;
}

// A dummy never reaches for an object: nameless and facing (1, 0, 0) made from a place,
// "DummyInformation" with the transformation given; no handle, primary, no plug-ins.
TEST_F(Records, DummiesAnswerForThemselves) {
    ai::InformationDummy plain(Pos3(1, 2, 3), 2, 0);
    Mat4 turned = Mat4::getIdentity();
    turned[12] = 4.0f;
    ai::InformationDummy named(Pos3(4, 0, 0), turned, 1, 0);
    EXPECT_EQ(plain.getName(), "");
    EXPECT_EQ(named.getName(), "DummyInformation");
    EXPECT_EQ(named.getAIName(), "DummyInformation");
    EXPECT_EQ(plain.getFaceing(), Vec3(1, 0, 0));
    EXPECT_EQ(named.getFaceing(), Vec3(0, 0, 1));
    EXPECT_EQ(plain.getSide(), 2);
    for (ai::Information* d : {static_cast<ai::Information*>(&plain), static_cast<ai::Information*>(&named)}) {
        EXPECT_EQ(d->getObject(), nullptr);
        EXPECT_EQ(d->getHandle(), ai::kNoInformation);
        EXPECT_TRUE(d->isPrimary());
        EXPECT_FALSE(d->getObjectSpawnerHolding());
        EXPECT_EQ(d->getPrimaryObject(1), ai::kNoInformation);
        EXPECT_EQ(d->getFirstSecondaryObjectIterator(), -1);
        int it = 0;
        EXPECT_EQ(d->getSecondaryObject(it, 1), ai::kNoInformation);
        EXPECT_EQ(it, -1);
        EXPECT_EQ(d->getSecurity(), 1.0f);
    }
    auto cover = std::make_unique<ai::IPICover>(&plain);
    EXPECT_FALSE(plain.addPlugIn(cover.get()));
    plain.setPosition(Pos3(7, 0, 7));
    EXPECT_EQ(plain.getPosition(), Pos3(7, 0, 7));
    EXPECT_EQ(plain.getTransformation()[12], 1.0f) << "the transformation stays";
}

// ---- The grid ---------------------------------------------------------------------------------

struct RejectAll final : ai::IAIInformationGridPredicate {
    bool includeInformation(ai::Information*) const override { return false; }
};
struct AcceptAll final : ai::IAIInformationGridPredicate {
    bool includeInformation(ai::Information*) const override { return true; }
};

// A 4 x 4 grid over 64 x 64 (cells of 16) and records of side 1 placed on it.
struct Grid : Records {
    uint32_t put(float x, float z, float radius) {
        ai::AIObject* o = thing(Pos3(x, 0, z), radius);
        const uint32_t handle = o->getInformation(1);
        grid.addInfo(handle);
        return handle;
    }
    int filedCells() const {
        int n = 0;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) n += grid.countInCell(column, row);
        return n;
    }
    std::vector<unsigned> circle(float x, float z, float r, ai::IAIInformationGridPredicate* p = nullptr) {
        std::vector<unsigned> out;
        grid.getInformationWithinCircle(Vec2(x, z), r, out, p);
        return out;
    }
    ai::AIInformationGrid grid{7, 4, 4, Vec2(0, 0), Vec2(64, 64)};
};

TEST_F(Grid, CellsTruncateTowardZeroAndClampToTheBorder) {
    const struct {
        Vec2 low, high;
        int minColumn, maxColumn, minRow, maxRow;
    } cases[] = {
        {Vec2(0, 0), Vec2(15.99f, 16), 0, 0, 0, 1},
        {Vec2(-0.5f, -30), Vec2(63.99f, 64), 0, 3, 0, 3},
        {Vec2(-100, 200), Vec2(1e30f, std::nanf("")), 0, 3, 3, 0},
    };
    for (const auto& c : cases) {
        int a = -1, b = -1, d = -1, e = -1;
        grid.getMinMax(a, b, d, e, c.low, c.high);
        EXPECT_EQ(a, c.minColumn);
        EXPECT_EQ(b, c.maxColumn);
        EXPECT_EQ(d, c.minRow);
        EXPECT_EQ(e, c.maxRow);
    }
}

// An entry is listed in every cell its disc's square touches (one for radius 0, four over a corner,
// a border cell beyond the extent) and a query over all of them returns it once.
TEST_F(Grid, EntriesAreListedInTheCellsOfTheirDiscAndFoundOnce) {
    const struct {
        float x, z, radius;
        int cells;
        int column, row;  // one of its cells
    } cases[] = {{8, 8, 0, 1, 0, 0}, {16, 16, 2, 4, 1, 0}, {-10, 80, 0, 1, 0, 3}};
    for (const auto& c : cases) {
        const int before = filedCells();
        const int inCell = grid.countInCell(c.column, c.row);
        const uint32_t h = put(c.x, c.z, c.radius);
        EXPECT_EQ(filedCells() - before, c.cells) << c.x;
        EXPECT_EQ(grid.countInCell(c.column, c.row), inCell + 1) << c.x;
        const std::vector<unsigned> found = circle(c.x, c.z, 40.0f);
        EXPECT_EQ(std::count(found.begin(), found.end(), h), 1) << c.x;
    }
    // Newest first within a cell; the queries append.
    const uint32_t older = put(40, 40, 0), newer = put(41, 41, 0);
    std::vector<unsigned> out{99};
    grid.getInformationWithinCircle(Vec2(40, 40), 5, out, nullptr);
    EXPECT_EQ(out, (std::vector<unsigned>{99, newer, older}));
    ai::AIInformationGrid empty{0, 4, 4, Vec2(0, 0), Vec2(64, 64)};
    empty.getInformationWithinCircle(Vec2(40, 40), 100, out, nullptr);
    EXPECT_EQ(out.size(), 3u);
}

// Whatever order records are filed in, the whole list comes in increasing handle order and a cell
// lists its entries newest first; entries taken out, alone or while the list is made, leave the
// others in their order.
TEST_F(Grid, ListsKeepHandleOrderAndCellsNewestFirst) {
    struct TakeOne final : ai::IAIInformationGridPredicate {
        bool includeInformation(ai::Information* record) const override { return record == taken; }
        ai::Information* taken = nullptr;
    };
    uint32_t h[3];
    for (int i = 0; i < 3; ++i) h[i] = thing(Pos3(8.0f + float(i), 0, 8), 0)->getInformation(1);
    ASSERT_LT(h[0], h[1]);
    ASSERT_LT(h[1], h[2]);
    for (int i : {2, 0, 1}) grid.addInfo(h[i]);
    const auto all = [&](ai::IAIInformationGridPredicate* remove) {
        std::vector<unsigned> out;
        grid.getAllInformation(out, nullptr, remove);
        return out;
    };
    EXPECT_EQ(all(nullptr), (std::vector<unsigned>{h[0], h[1], h[2]}));
    EXPECT_EQ(circle(8, 8, 5), (std::vector<unsigned>{h[1], h[0], h[2]}));

    grid.removeInfo(h[0]);
    EXPECT_EQ(circle(8, 8, 5), (std::vector<unsigned>{h[1], h[2]}));
    grid.addInfo(h[0]);
    EXPECT_EQ(circle(8, 8, 5), (std::vector<unsigned>{h[0], h[1], h[2]}));
    TakeOne middle;
    middle.taken = record(h[1]);
    EXPECT_EQ(all(&middle), (std::vector<unsigned>{h[0], h[2]}));
    EXPECT_EQ(all(nullptr), (std::vector<unsigned>{h[0], h[2]}));
    EXPECT_EQ(circle(8, 8, 5), (std::vector<unsigned>{h[0], h[2]}));
    EXPECT_EQ(grid.countInCell(0, 0), 2);
}

// Adding a filed handle again moves its one entry to where its record is; cells change only with
// the range.
TEST_F(Grid, AddingAgainMovesTheOneEntry) {
    const uint32_t h = put(8, 8, 0);
    bodyOf(record(h)->getAIObject()).setAbsolutePosition(Pos3(40, 0, 56));
    grid.addInfo(h);
    EXPECT_EQ(grid.size(), 1u);
    EXPECT_EQ(grid.countInCell(0, 0), 0);
    EXPECT_EQ(grid.countInCell(2, 3), 1);
    EXPECT_TRUE(circle(8, 8, 4).empty());
    EXPECT_EQ(circle(40, 56, 1), std::vector<unsigned>{h});
    grid.updatePosition(h);
    EXPECT_EQ(filedCells(), 1);
}

// The circle is strict, the rectangle and the frustum count touching.
TEST_F(Grid, TouchingShapes) {
    const uint32_t h = put(40, 40, 2);
    EXPECT_TRUE(circle(45, 40, 3).empty());
    EXPECT_EQ(circle(45, 40, 3.01f), std::vector<unsigned>{h});
    const struct {
        Vec2 low, high;
        bool found;
    } boxes[] = {{Vec2(42, 30), Vec2(50, 50), true},
                 {Vec2(42.01f, 30), Vec2(50, 50), false},
                 {Vec2(0, 0), Vec2(38, 38), true},
                 {Vec2(0, 0), Vec2(37.99f, 64), false}};
    for (const auto& b : boxes) {
        std::vector<unsigned> out;
        grid.getInformationWithinRectangle(b.low, b.high, out, nullptr);
        EXPECT_EQ(out.size(), b.found ? 1u : 0u) << b.low.x << "/" << b.high.x;
    }
    // A view from (40, 0, 10) along +z, 20 to 50 deep: the record's sphere (centre 30 ahead) is in,
    // a record behind the eye and one to the side are not.
    put(40, 4, 0);
    put(62, 30, 0);
    vosk::zarn::Frustum view;
    view.setupFrustum(1.0f, 1.0f, 20.0f, 50.0f);
    Mat4 eye = Mat4::getIdentity();
    eye[12] = 40.0f, eye[14] = 10.0f;
    view.transform(eye);
    view.calculatePoints();
    std::vector<unsigned> seen;
    grid.getInformationWithinFrustum(view, seen, nullptr);
    EXPECT_EQ(seen, std::vector<unsigned>{h});
}

// Removals: a rejecting predicate keeps the entry; stale handles are skipped with a warning by the
// queries, listed by getAllInformation without predicates and dropped with any; handles not in the
// grid are reported with the grid's id.
TEST_F(Grid, RemovalsPredicatesAndStaleHandles) {
    const uint32_t kept = put(8, 8, 0), gone = put(24, 8, 0);
    RejectAll reject;
    AcceptAll accept;
    EXPECT_FALSE(grid.safeRemoveInfo(kept, &reject));
    EXPECT_EQ(grid.size(), 2u);
    EXPECT_TRUE(circle(8, 8, 4, &reject).empty());
    EXPECT_TRUE(grid.safeRemoveInfo(12345, &reject)) << "not in the grid";

    ai::AIObject* owner = record(gone)->getAIObject();
    objects.erase(std::find(objects.begin(), objects.end(), owner));
    owner->release();  // its handle no longer resolves
    EXPECT_EQ(circle(8, 8, 30), std::vector<unsigned>{kept});
    EXPECT_NE(capture.output().find("Invalid information found in AIInformationGrid!"), std::string::npos);
    std::vector<unsigned> all;
    grid.getAllInformation(all, nullptr, nullptr);
    EXPECT_EQ(all.size(), 2u) << "the stale one too";
    all.clear();
    grid.getAllInformation(all, &accept, nullptr);
    EXPECT_EQ(all, std::vector<unsigned>{kept});
    EXPECT_EQ(grid.size(), 1u);
    EXPECT_EQ(grid.countInCell(1, 0), 0);
    all.clear();
    grid.getAllInformation(all, nullptr, &accept);
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(grid.size(), 0u);

    const uint32_t again = put(8, 8, 0);
    EXPECT_TRUE(grid.safeRemoveInfo(again, nullptr));
    EXPECT_EQ(filedCells(), 0);
    grid.removeInfo(again);
    grid.updatePosition(put(8, 8, 0));  // filed: no report
    ai::InformationDummy loose(Pos3(1, 0, 1), 1, 0);
    const uint32_t unfiled = table.registerInformation(&loose);
    grid.updatePosition(unfiled);
    EXPECT_EQ(capture.expressions(), "mapIt != m_infoMap.end()|" + std::to_string(again) +
                                         " is not a member of grid;mapIt != m_infoMap.end()|infoHandle not found in "
                                         "infoMap 7;");
    table.unregisterInformation(unfiled);
}

// ---- The game's environment's grids -------------------------------------------------------------

// With two sides the environment holds grids 0 to 2 of each family, d x d over the world map; a
// side outside them is reported and has no grid; the records of an object go into them.
TEST_F(Records, TheEnvironmentHoldsAGridOfEachFamilyForTheNeutralsAndEachSide) {
    ai::AISettings settings;
    settings.setNSides(2);
    settings.setInformationGridDimension(8);
    ai::QVEnvironment environment;
    for (bool unit : {false, true}) {
        EXPECT_EQ(environment.getGridCount(unit), 3u);
        for (int side = 0; side <= 2; ++side) {
            const auto* grid =
                dynamic_cast<const ai::AIInformationGrid*>(std::as_const(environment).getInformationGrid(side, unit));
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->getId(), side);
            EXPECT_EQ(grid->getColumns(), 8);
            EXPECT_EQ(grid->getExtent().x, vosk::zarn::WorldPref::mWorldMapSizeX);
        }
    }
    EXPECT_EQ(environment.getInformationGrid(3, true), nullptr);
    EXPECT_EQ(environment.getInformationGrid(-1, false), nullptr);
    EXPECT_EQ(capture.expressions(),
              "0 <= side && side < m_unitInformationGridVec.size()|Invalid side ID 3;"
              "0 <= side && side < m_noneUnitInformationGridVec.size()|Invalid side ID -1;");

    // The unit's live record goes into side 1's unit grid, side 2's known one into side 2's.
    ai::AIObject* o = thing(Pos3(100, 0, 100));
    const uint32_t one = o->getInformation(1), two = o->getInformation(2);
    for (const auto& [side, handle] : {std::pair(1, one), std::pair(2, two)}) {
        std::vector<unsigned> found;
        environment.getInformationGrid(side, true)->getInformationWithinCircle(Vec2(100, 100), 5, found, nullptr);
        EXPECT_EQ(found, std::vector<unsigned>{handle}) << side;
    }
    o->setSide(2);
    std::vector<unsigned> left;
    environment.getInformationGrid(1, true)->getAllInformation(left);
    EXPECT_EQ(left, std::vector<unsigned>{one}) << "side 1's knowledge of it, now known";
}

// A grid dimension below 1 or above 1024 and a map size that is no positive number are taken as
// their bounds, each with a warning.
TEST_F(Records, TheEnvironmentBoundsItsGridSettings) {
    ai::AISettings settings;
    settings.setNSides(1);
    const float sizeX = vosk::zarn::WorldPref::mWorldMapSizeX;
    const struct {
        int dimension;
        float mapSizeX;
        int columns;
        float extentX;
        const char* warning;
    } cases[] = {
        {0, sizeX, 1, sizeX, "The information grid dimension 0 is taken as 1"},
        {5000, sizeX, 1024, sizeX, "The information grid dimension 5000 is taken as 1024"},
        {32, -5.0f, 32, 1.0f, "The world map size along x (-5) is no positive number"},
        {32, std::nanf(""), 32, 1.0f, "is no positive number"},
    };
    for (const auto& c : cases) {
        settings.setInformationGridDimension(c.dimension);
        vosk::zarn::WorldPref::mWorldMapSizeX = c.mapSizeX;
        {
            korrin_test::AssertCapture warnings;
            ai::QVEnvironment environment;
            const auto* grid =
                dynamic_cast<const ai::AIInformationGrid*>(std::as_const(environment).getInformationGrid(1, false));
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->getColumns(), c.columns) << c.dimension;
            EXPECT_EQ(grid->getExtent().x, c.extentX) << c.dimension;
            EXPECT_NE(warnings.output().find(c.warning), std::string::npos) << warnings.output();
        }
        vosk::zarn::WorldPref::mWorldMapSizeX = sizeX;
    }
}

}  // namespace
