// The ROAM terrain template: its defaults, the properties it keeps and those it does not, its
// faces, the script it writes and the terrains it lists.
#include <gtest/gtest.h>

#include "Engine/Core/Ids.h"
#include "Engine/Io/MemStream.h"
#include "RoamSupport.h"

using namespace korrin_test;

namespace {

using RoamTerrainTemplateTest = RoamFixture;

TEST_F(RoamTerrainTemplateTest, DefaultsAndWhatItKeeps) {
    RoamTerrainTemplate* t = makeRoamTemplate("", 4096.0f);
    // This one stays untouched to show the defaults, while t takes the setter calls further down.
    RoamTerrainTemplate fresh;
    EXPECT_EQ(fresh.getMaterialMap(), "material.map");
    EXPECT_EQ(fresh.getFile(), "");
    EXPECT_EQ(fresh.getMaterialSize(), 256);
    EXPECT_EQ(fresh.getTargetTriCount(), 5000);
    EXPECT_EQ(fresh.getWorldSize(), 4096.0f);
    EXPECT_FLOAT_EQ(fresh.getYScale(), 0.6f);
    EXPECT_EQ(fresh.getTexBaseName(), "qv");
    EXPECT_EQ(fresh.getDetailTexName(), "detailmap.tga");
    EXPECT_FLOAT_EQ(fresh.getDetailTexScale(), 0.5f);
    EXPECT_EQ(fresh.getTexOffsetX(), 0);
    EXPECT_EQ(fresh.getTexOffsetY(), 0);
    EXPECT_EQ(fresh.getWaterLevel(), 70.0f);
    EXPECT_EQ(fresh.getWaveHeight(), 0.0f);
    EXPECT_EQ(fresh.getWaterTexName(), "");
    EXPECT_FLOAT_EQ(fresh.getWaterTexScale().y, 0.012f);
    EXPECT_EQ(fresh.getSeaFloorLevel(), 5.0f);
    EXPECT_EQ(fresh.getClassID(), 0x8A769EFDu);

    // The world size is a whole number, truncated toward zero.
    for (auto [set, got] : {std::pair{4096.9f, 4096.0f},
                            {-2.5f, -2.0f},
                            {2048.7f, 2048.0f},
                            {1e20f, 2147483647.0f},
                            {std::nanf(""), 0.0f}}) {
        t->setWorldSize(set);
        // Out-of-range input is clamped: 1e20 gives the largest int, which as a float rounds to
        // 2147483648, just as the expected literal does. NaN gives 0, and -2.5 gives -2 rather
        // than -3.
        EXPECT_EQ(t->getWorldSize(), got) << set;
    }
    // Shadow precision and merging keep nothing; the wave height is kept.
    t->setShadowPrecision(4.0f);
    EXPECT_EQ(t->getShadowPrecision(), 0.0f);
    t->mergeLightmaps(1.0f, 2.0f);
    t->setWaveHeight(1.25f);
    EXPECT_EQ(t->getWaveHeight(), 1.25f);
    Vec3 scale(1.0f, 2.0f, 3.0f);
    t->setWaterTexScale(scale);
    // Changing the caller's vector after the call shows that the template holds its own copy.
    scale.x = 9.0f;
    EXPECT_EQ(t->getWaterTexScale().x, 1.0f);
    EXPECT_EQ(t->getWaterTexScale().z, 3.0f);
}

TEST_F(RoamTerrainTemplateTest, FacesAndScript) {
    IBase* made = RoamTerrainTemplate::create(IID_IGeometryTemplate, nullptr);
    ASSERT_NE(made, nullptr);
    // The casts retrace the inheritance path from the face that create returned, so the pointer is
    // adjusted correctly at each step.
    auto* t =
        static_cast<RoamTerrainTemplate*>(static_cast<geom::ITerrainTemplate*>(static_cast<IGeometryTemplate*>(made)));
    // create returns null when its second argument is an object, and also for an interface id it
    // does not know.
    EXPECT_EQ(RoamTerrainTemplate::create(IID_IBase, made), nullptr);
    EXPECT_EQ(RoamTerrainTemplate::create(0x12345678, nullptr), nullptr);
    EXPECT_EQ(t->queryInterface(vosk::zarn::IID_IPersist), t->queryInterface(IID_IBase));
    EXPECT_EQ(t->queryInterface(geom::IID_ITerrainTemplate), t->queryInterface(IID_IBase));
    // Compared with a cast rather than with the IBase pointer, because with several base classes
    // this face can lie at another address in the object.
    EXPECT_EQ(t->queryInterface(io::IID_IConsoleSaveable), static_cast<io::IConsoleSaveable*>(t));
    EXPECT_EQ(t->queryInterface(IID_IGeometry), nullptr);
    // Still 1 after the successful queries above, so queryInterface adds no reference here and the
    // single release at the end balances create.
    EXPECT_EQ(t->refCount(), 1);

    t->setName("T");
    t->setDetailTexName("other.tga");  // not written
    EXPECT_EQ(t->scriptText(),
              "GeometryTemplate.create RoamTerrain T\nGeometryTemplate.file \nGeometryTemplate.targetTriCount 5000\n");
    auto* stream = new io::MemStream();
    EXPECT_TRUE(t->makeScript(static_cast<io::IMemStream*>(stream)));
    // The stream holds exactly the script's characters, with no terminator added.
    EXPECT_EQ(stream->getSize(), t->scriptText().size());
    stream->release();
    EXPECT_FALSE(t->makeScript(nullptr));
    t->release();
}

TEST_F(RoamTerrainTemplateTest, CreateGeometryListsTheTerrainsItBuilt) {
    writeFile(mDir / "list.raw", heightFile(rollingHeights(64, 5)));
    RoamTerrainTemplate* t = makeRoamTemplate("list", 256.0f);
    RoamTerrain* first = buildRoam(t);
    RoamTerrain* second = buildRoam(t);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(t->getTerrains().size(), 2u);
    // This takes the terrain off the list without destroying it; the fixture still owns first and
    // releases it at the end.
    t->remove(first);
    ASSERT_EQ(t->getTerrains().size(), 1u);
    EXPECT_EQ(t->getTerrains().front(), second);
    // A terrain that cannot be built is neither returned nor listed.
    t->setFile("missing");
    EXPECT_EQ(t->createGeometry(), nullptr);
    EXPECT_EQ(t->getTerrains().size(), 1u);
    // The built terrain answers for its template, which it holds.
    EXPECT_EQ(second->getTemplate(), static_cast<IGeometryTemplate*>(t));
    // One reference is the fixture's and one belongs to each of the two built terrains. Removing
    // first from the list did not drop its hold, and the failed build left none behind.
    EXPECT_EQ(t->refCount(), 3);
}

}  // namespace
