// The cover capability learnt from the first object of an AI template: its height, a cover value
// asked for with -1, the portals' centres, normals and extents; objects whose portal mesh does not
// match the first one's, an object without geometry, and the walkable planes' file name; and what
// a side's record knows of an object as cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AI/Module/AIModule.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "support/ConsoleLine.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "../AI/FireStandIns.h"
#include "support/ObjectMemory.h"
#include "AIUtils/PlaneTools.h"
#include "QVMaterialSystem/Module/Armor.h"

namespace covertemplate_test {

namespace ai = vosk::qv::ai;
using vosk::zarn::Vec3;

// A geometry of the box (0, 0, 0)..(2, 3, 4) with a portal mesh of the given portals.
class PortalBox final : public vosk::zarn::geom::IGeometry, public vosk::zarn::geom::IPortalMesh {
public:
    explicit PortalBox(std::vector<std::vector<Vec3>> portals) : mPortals(std::move(portals)) {
        mBox.min = Vec3(0, 0, 0);
        mBox.max = Vec3(2, 3, 4);
    }
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<PortalBox*>(this);
        if (iid == vosk::zarn::geom::IID_IPortalMesh) return static_cast<vosk::zarn::geom::IPortalMesh*>(self);
        return iid == vosk::zarn::geom::IID_IGeometry ? static_cast<vosk::zarn::geom::IGeometry*>(self) : nullptr;
    }
    void draw(vosk::zarn::rend::IRenderView*, vosk::zarn::geom::IRenderContext*) override {}
    int32_t getSortMode() override { return 0; }
    bool isSupported(vosk::zarn::geom::IRenderContext*) override { return false; }
    vosk::zarn::geom::IGeometryTemplate* getTemplate() override { return nullptr; }
    vosk::zarn::LocalBoundingBox& getBoundingBox() override { return mBox; }
    float getRadius() override { return 1.0f; }
    void setTransformation(const vosk::zarn::Mat4&) override {}
    void setIntensity(float, float) override {}
    unsigned getPortalCount() const override { return unsigned(mPortals.size()); }
    unsigned getPortalVertexCount(unsigned p) const override { return unsigned(mPortals[p].size()); }
    void getPortal(unsigned p, std::vector<Vec3>& out) const override { out = mPortals[p]; }
    const Vec3& getPortalVertex(unsigned p, unsigned v) const override { return mPortals[p][v]; }

private:
    std::vector<std::vector<Vec3>> mPortals;
    vosk::zarn::LocalBoundingBox mBox;
};

// A world object with that geometry (or none) and an armour (or none).
class CoverThing final : public standin::ObjectStandIn {
public:
    CoverThing(PortalBox* box, vosk::zarn::world::IArmor* armour) : mArmour(armour) { mGeometryComp = box; }
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    IBase* queryComponent(uint32_t iid, uint32_t wanted) const override {
        if (iid == vosk::zarn::geom::IID_IGeometry && mGeometryComp != nullptr)
            return mGeometryComp->queryInterface(wanted);
        return iid == vosk::zarn::world::IID_IArmor ? mArmour : nullptr;
    }

private:
    vosk::zarn::world::IArmor* mArmour;
};

// The square of side 2 about the origin in the plane z = 0, its corners in the order that makes
// its normal (0, 0, 1).
const std::vector<Vec3> kSquare = {Vec3(-1, -1, 0), Vec3(-1, 1, 0), Vec3(1, 1, 0), Vec3(1, -1, 0)};

struct CoverTemplate : ::testing::Test {
    CoverTemplate() {
        module->init();
        korrin_test::runLine("AI.reset");
    }
    ~CoverTemplate() override {
        for (ai::AIObject* object : made) object->release();
        module->close();
        module->release();
        ai::Module::kill();
    }
    // A template whose one plug-in is the cover plug-in.
    std::shared_ptr<ai::AITemplate> coverKind(float coverValue) {
        auto t = std::make_shared<ai::AITemplate>("Kind");
        t->addPlugIn(std::make_shared<ai::AITemplateCover>(coverValue));
        return t;
    }
    ai::AIObject* object(const std::shared_ptr<ai::AITemplate>& t, CoverThing& world) {
        auto* made1 = static_cast<ai::AIObject*>(t->createObject(0, &world));
        world.mAIObjectComp = made1;
        made.push_back(made1);
        made1->init();
        return made1;
    }
    static ai::AITemplateCover& cover(const std::shared_ptr<ai::AITemplate>& t) {
        return *static_cast<ai::AITemplateCover*>(t->getPlugIn(ai::AOKCover));
    }

    korrin_test::ObjectMemory memory;  // the armours' pool
    korrin_test::AssertCapture asserts;
    ai::Module* module = new ai::Module();
    std::vector<ai::AIObject*> made;
};

TEST_F(CoverTemplate, TheFirstObjectGivesHeightCoverValueAndPortals) {
    const struct Case {
        float coverValue;
        float hitPoints;  // 0: no armour
        float learnt;
    } cases[] = {{1.0f, 0, 1.0f}, {-1.0f, 6, 4.0f}, {-1.0f, 0, 2400000.0f}, {-2.0f, 6, -2.0f}};
    for (const Case& c : cases) {
        PortalBox box({kSquare, {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(2, 0, 0)}});
        static const vosk::zarn::world::DamageEffectsMap effects;
        const bool pooled = vosk::zarn::world::Armor::memoryPool() != nullptr;
        if (!pooled) vosk::zarn::world::Armor::initMemory();
        auto* armour = new vosk::zarn::world::Armor(effects);
        armour->setHitPoints(c.hitPoints);
        CoverThing thing(&box, c.hitPoints > 0 ? armour : nullptr);
        auto kind = coverKind(c.coverValue);
        object(kind, thing);
        const ai::AITemplateCover& learnt = cover(kind);
        ASSERT_TRUE(learnt.isInitiatedFromObject());
        EXPECT_EQ(learnt.getCoverValue(), c.learnt) << c.coverValue << " " << c.hitPoints;
        EXPECT_EQ(learnt.getHeight(), 3.0f);
        ASSERT_NE(learnt.getObjectOutline(), nullptr);
        EXPECT_EQ(learnt.getObjectOutline()->getVertices().size(), 4u);
        ASSERT_TRUE(learnt.hasPortals());
        EXPECT_EQ(learnt.getPortalCenter(0), Vec3(0, 0, 0));
        EXPECT_EQ(learnt.getPortalNormal(0), Vec3(0, 0, 1));
        EXPECT_EQ(learnt.getPortalXZExtentR(0), 1.0f);
        EXPECT_EQ(learnt.getPortalXZExtentL(0), -1.0f);
        // Collinear corners: no normal, so no direction to measure along.
        EXPECT_EQ(learnt.getPortalCenter(1), Vec3(1, 0, 0));
        EXPECT_EQ(learnt.getPortalNormal(1), Vec3(0, 0, 0));
        EXPECT_EQ(learnt.getPortalXZExtentR(1), 0.0f);
        EXPECT_EQ(learnt.getPortalXZExtentL(1), 0.0f);
        EXPECT_EQ(korrin_test::reportsButOfStandInBodies(asserts), "");
        thing.mAIObjectComp = nullptr;
        armour->release();
        if (!pooled) vosk::zarn::world::Armor::closeMemory();
    }
}

TEST_F(CoverTemplate, ObjectsWhosePortalsDisagreeWithTheFirstOnesAreReported) {
    PortalBox withDoor({kSquare}), without({});
    CoverThing first(&withDoor, nullptr), second(&without, nullptr);
    auto kind = coverKind(1.0f);
    object(kind, first);
    EXPECT_EQ(korrin_test::reportsButOfStandInBodies(asserts), "");
    ai::AIObject* other = object(kind, second);
    EXPECT_EQ(
        korrin_test::reportsButOfStandInBodies(asserts),
        "portalMesh && portalMesh->getPortalCount() > 0 ? mpTemplate->hasPortals() : !mpTemplate->hasPortals()|;");
    const size_t before = asserts.get().size();
    const auto* portals = other->getCoverPortals();
    ASSERT_NE(portals, nullptr);
    for (size_t call = 0; call < 2; ++call) {
        EXPECT_EQ(portals->getPortalCount(), 0u);
        ASSERT_EQ(asserts.get().size(), before + call + 1);
        EXPECT_EQ(asserts.get().back().message, "0 1 ");
    }
    // Asked past the template's own portals: reported, and nothing is read.
    EXPECT_EQ(cover(kind).getPortalNormal(1), Vec3(0, 0, 0));
    EXPECT_EQ(cover(kind).getPortalXZExtentR(1), 0.0f);
    EXPECT_EQ(asserts.get().size(), before + 4);
    // An object without a portal mesh: its vertex accessors report it and read nothing.
    CoverThing bare(nullptr, nullptr);
    const auto* none = object(kind, bare)->getCoverPortals();
    const size_t later = asserts.get().size();
    EXPECT_EQ(none->getPortalVertexCount(0), 0u);
    EXPECT_EQ(none->getPortalVertex(0, 0), Vec3(0, 0, 0));
    ASSERT_EQ(asserts.get().size(), later + 2);
    EXPECT_EQ(asserts.get().back().expression, "portalMesh");
    bare.mAIObjectComp = nullptr;
    first.mAIObjectComp = nullptr;
    second.mAIObjectComp = nullptr;
}

TEST_F(CoverTemplate, WithoutGeometryTheNextObjectTeachesTheTemplate) {
    PortalBox box({});
    CoverThing bare(nullptr, nullptr), built(&box, nullptr);
    auto kind = coverKind(-1.0f);
    object(kind, bare);
    ASSERT_EQ(asserts.get().size(), 2u);
    EXPECT_EQ(asserts.get()[0].expression, "pGeometry");
    EXPECT_EQ(asserts.get()[1].expression, "pGeometry != __null");
    EXPECT_EQ(asserts.get()[1].message.rfind("No valid geometry found in: .\nThis is NOT, I repeat NOT,\n", 0), 0u);
    EXPECT_FALSE(cover(kind).isInitiatedFromObject());
    EXPECT_EQ(cover(kind).getCoverValue(), -1.0f);
    EXPECT_EQ(cover(kind).getObjectOutline(), nullptr);
    // A portal accessor of a template without portal info reports and answers zero.
    EXPECT_EQ(cover(kind).getPortalCenter(0), Vec3(0, 0, 0));
    ASSERT_EQ(asserts.get().size(), 3u);
    EXPECT_EQ(asserts.get()[2].expression, "m_portalInfo");
    object(kind, built);
    EXPECT_TRUE(cover(kind).isInitiatedFromObject());
    EXPECT_EQ(cover(kind).getCoverValue(), 2400000.0f);
    EXPECT_EQ(cover(kind).getPathfindingPlaneCount(), 0);
    EXPECT_EQ(asserts.get().size(), 3u);
    // The outline operations: a new polygon from the template's, or null with a report before it has one.
    auto* taught = static_cast<ai::AIObjectCover*>(made.back()->getPlugIn(ai::AOKCover));
    std::unique_ptr<vosk::zarn::PlanePolygon> outline(taught->getObjectOutline());
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->getVertices().size(), 4u);
    auto* first = static_cast<ai::AIObjectCover*>(made.front()->getPlugIn(ai::AOKCover));
    cover(kind).setObjectOutline(nullptr);
    EXPECT_EQ(first->getObjectOutline(vosk::zarn::Mat4::getIdentity()), nullptr);
    EXPECT_EQ(asserts.get().size(), 3u);
    EXPECT_EQ(first->getObjectOutline(), nullptr);
    ASSERT_EQ(asserts.get().size(), 4u);
    EXPECT_EQ(asserts.get()[3].expression, "polygon");
    EXPECT_EQ(asserts.get()[3].message, " has no outline.");
    bare.mAIObjectComp = nullptr;
    built.mAIObjectComp = nullptr;
}

TEST_F(CoverTemplate, TheWalkablePlanesComeFromTheAIMeshFileOfTheMeshFile) {
    const struct {
        const char* file;
        const char* planes;
    } cases[] = {{"house_m1.sm", "AIMeshes/house_a1.aim"},
                 {"bunker", "AIMeshes/bunker_a1.aim"},
                 {"big_hut_m2", "AIMeshes/big_hut_a1.aim"}};
    for (const auto& c : cases) EXPECT_EQ(ai::AITemplateCover::planesFileOf(c.file), c.planes) << c.file;
}

// The smallest and largest x and z of an outline.
struct Extent {
    float x0, z0, x1, z1;
    bool operator==(const Extent&) const = default;
};
Extent extentOf(const vosk::zarn::PlanePolygon* outline) {
    Extent e{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& v : outline->getVertices()) {
        e.x0 = std::min(e.x0, v.x), e.x1 = std::max(e.x1, v.x);
        e.z0 = std::min(e.z0, v.y), e.z1 = std::max(e.z1, v.y);
    }
    return e;
}

// A side's cover knowledge of an object: for a cover object the template's outline through the
// object's transformation, made again on every refresh wherever the object went; for any other
// object the floor of its physical box; the rest answered by the object's cover plug-in, and
// nothing read without one.
TEST_F(CoverTemplate, ARecordKnowsTheOutlineWhereTheObjectIsNowAndAsksTheObjectForTheRest) {
    enum Kind { Cover, CoverWithoutGeometry, PhysicalOnly, CoverSlotBorrowed };
    const struct Case {
        const char* name;
        Kind kind;
        const char* madeReport;     // at the record's making ("" none)
        bool outline;               // the record has an outline after it moved
        Extent moved;               // its extent then
        const char* refreshReport;  // at the refresh after the move
    } cases[] = {
        {"cover", Cover, "", true, {10, 0, 12, 4}, ""},
        // Made, and refreshed as the record is made: reported both times.
        {"cover without geometry", CoverWithoutGeometry, "polygon;polygon;", false, {}, "polygon;"},
        // The box where the object is now, seen from the record's transformation, which stays
        // where it was made (the origin) until the record is refreshed.
        {"physical only", PhysicalOnly, "", true, {10, 0, 12, 4}, ""},
        {"cover slot of another kind", CoverSlotBorrowed, "pCover;", false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortalBox box({kSquare});
        CoverThing thing(c.kind == CoverWithoutGeometry ? nullptr : &box, nullptr);
        auto kind = std::make_shared<ai::AITemplate>("Kind");
        int refreshes = 0;
        if (c.kind == Cover || c.kind == CoverWithoutGeometry) {
            auto cover = std::make_shared<ai::AITemplateCover>(1.5f);
            cover->setTransparency(0.25f);
            kind->addPlugIn(cover);
        }
        if (c.kind == CoverSlotBorrowed)
            kind->addPlugIn(std::make_shared<korrin_test::RefreshCounterTemplate>(refreshes));
        kind->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        ai::AIObject* o = object(kind, thing);
        const size_t before = asserts.get().size();
        ai::Information* record = ai::informationOf(o->getInformation(1));
        ASSERT_NE(record, nullptr);
        std::unique_ptr<ai::IPICover> own;
        auto* known = static_cast<ai::IPICover*>(record->getPlugIn(ai::IPTCover));
        if (c.kind == PhysicalOnly) {
            EXPECT_EQ(known, nullptr) << "no cover plug-in, no cover knowledge of its own";
            own = std::make_unique<ai::IPICover>(record);
            known = own.get();
        }
        ASSERT_NE(known, nullptr);
        std::string made;
        for (size_t i = before; i < asserts.get().size(); ++i) made += asserts.get()[i].expression + ";";
        EXPECT_EQ(made, c.madeReport);

        thing.setAbsolutePosition(vosk::zarn::Pos3(10, 0, 0));
        const size_t moved = asserts.get().size();
        if (c.kind == PhysicalOnly) {
            // The box the physical plug-in gives now, seen from the record's transformation.
            own = std::make_unique<ai::IPICover>(record);
            known = own.get();
        } else {
            known->setTime(3.0f);
        }
        std::string refreshed;
        for (size_t i = moved; i < asserts.get().size(); ++i) refreshed += asserts.get()[i].expression + ";";
        EXPECT_EQ(refreshed, c.refreshReport);
        ASSERT_EQ(known->getOutline() != nullptr, c.outline);
        if (c.outline) {
            EXPECT_EQ(extentOf(known->getOutline()), c.moved);
        }

        EXPECT_EQ(known->getVolume(), c.kind == CoverWithoutGeometry ? 0.0f : 24.0f);
        if (c.kind != Cover) {
            EXPECT_EQ(known->getCoverValue(), c.kind == CoverWithoutGeometry ? 1.5f : 0.0f);
            EXPECT_EQ(known->getPortalCount(), 0u);
            EXPECT_EQ(known->getPortalExtentDirection(0), Vec3(0, 0, 0));
        } else {
            EXPECT_EQ(known->getLocalOutline(), cover(kind).getObjectOutline());
            EXPECT_EQ(extentOf(known->getLocalOutline()), (Extent{0, 0, 2, 4}));
            EXPECT_EQ(known->getCoverValue(), 1.5f);
            EXPECT_EQ(known->getTransparency(), 0.25f);
            EXPECT_EQ(known->getHeight(), 3.0f);
            EXPECT_EQ(known->getPathfindingPlaneCount(), 0);
            EXPECT_EQ(known->getPortalCount(), 1u);
            EXPECT_EQ(known->getPortalVertexCount(0), 4u);
            EXPECT_EQ(known->getPortalVertex(0, 2), Vec3(1, 1, 0));
            std::vector<Vec3> corners;
            known->getPortal(0, corners);
            EXPECT_EQ(corners, kSquare);
            EXPECT_EQ(known->getPortalCenter(0), Vec3(0, 0, 0));
            EXPECT_EQ(known->getPortalNormal(0), Vec3(0, 0, 1));
            EXPECT_EQ(known->getPortalXZExtentR(0), 1.0f);
            EXPECT_EQ(known->getPortalXZExtentL(0), -1.0f);
            EXPECT_EQ(known->getPortalExtentDirection(0), Vec3(1, 0, 0));
            EXPECT_EQ(asserts.get().size(), moved);
        }
        own.reset();
        thing.mAIObjectComp = nullptr;
    }
}

}  // namespace covertemplate_test
