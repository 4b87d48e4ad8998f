// The patch terrain template: its defaults written back as script, its faces and factory, and the
// terrain it built last.
#include <gtest/gtest.h>

#include "Engine/Io/MemStream.h"
#include "TerrainSupport.h"

using namespace korrin_test;

namespace {

using PatchTerrainTemplateTest = TerrainFixture;

TEST_F(PatchTerrainTemplateTest, AFreshTemplateWritesItsSeventeenLines) {
    auto* t = new PatchTerrainTemplate();
    mTemplates.push_back(t);
    t->setName("T");
    const std::string expected =
        "GeometryTemplate.create PatchTerrain T\n"
        "GeometryTemplate.file \n"
        "GeometryTemplate.materialMap materialmap\n"
        "GeometryTemplate.materialSize 256\n"
        "GeometryTemplate.texBaseName qv\n"
        "GeometryTemplate.detailTexName detailmap.tga\n"
        "GeometryTemplate.detailTexScale 0.5\n"
        "GeometryTemplate.texOffsetX 4\n"
        "GeometryTemplate.texOffsetY 4\n"
        "GeometryTemplate.targetTriCount 5000\n"
        "GeometryTemplate.worldSize 4096\n"
        "GeometryTemplate.yScale 0.6\n"
        "GeometryTemplate.waterLevel 70\n"
        "GeometryTemplate.waveHeight 0\n"
        "GeometryTemplate.waterTexName Texture/Water\n"
        "GeometryTemplate.waterTexScale 0.004/0.012/0.01\n"
        "GeometryTemplate.seaFloorLevel 5\n";
    // Through the console-saveable face, which is not the primary one.
    auto* saveable = static_cast<io::IConsoleSaveable*>(t->queryInterface(io::IID_IConsoleSaveable));
    ASSERT_NE(saveable, nullptr);
    EXPECT_NE(static_cast<void*>(saveable), static_cast<void*>(t->queryInterface(IID_IBase)));
    auto* stream = new io::MemStream();
    EXPECT_TRUE(saveable->makeScript(static_cast<io::IMemStream*>(stream)));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize()), expected);
    stream->release();
    EXPECT_FALSE(t->makeScript(nullptr));

    // The wave height is kept and written; what makeScript leaves out stays out.
    t->setWaveHeight(1.5f);
    t->setWorldSize(1234567.0f);
    t->setShadowPrecision(9.0f);
    const std::string text = t->scriptText();
    EXPECT_NE(text.find("GeometryTemplate.waveHeight 1.5\n"), std::string::npos);
    EXPECT_NE(text.find("GeometryTemplate.worldSize 1.23457e+06\n"), std::string::npos);
    EXPECT_EQ(text.find("shadowPrecision"), std::string::npos);
    EXPECT_EQ(t->getWaveHeight(), 1.5f);
}

TEST_F(PatchTerrainTemplateTest, LodDistanceHasAFloorAndTheFactoryFollowsTheConvention) {
    PatchTerrainTemplate t;
    for (auto [given, kept] : {std::pair{100.0f, 335.0f}, {335.0f, 335.0f}, {1000.0f, 1000.0f}}) {
        t.setLodDistance(given);
        EXPECT_EQ(t.getLodDistance(), kept);
    }
    EXPECT_EQ(t.getShaderBuilder(), nullptr);
    EXPECT_TRUE(t.getCullBackFaces());
    EXPECT_EQ(t.getClassID(), CID_PatchTerrainTemplate);
    EXPECT_EQ(t.queryInterface(IID_ITerrainTemplate), t.queryInterface(IID_IGeometryTemplate));
    EXPECT_EQ(t.queryInterface(IID_IPersist), nullptr);

    // An outer object or an interface the template lacks: none, and nothing left alive (the
    // sanitizer build reports a leak otherwise).
    EXPECT_EQ(PatchTerrainTemplate::create(IID_ITerrainTemplate, t.queryInterface(IID_IBase)), nullptr);
    EXPECT_EQ(PatchTerrainTemplate::create(IID_ITerrain, nullptr), nullptr);
    IBase* made = PatchTerrainTemplate::create(io::IID_IConsoleSaveable, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->release(), 0);
}

TEST_F(PatchTerrainTemplateTest, DestroyingAnyTemplateForgetsTheLatestTerrain) {
    writeFile(mDir / "ground.raw", heightFile(rollingHeights(64, 1)));
    PatchTerrainTemplate* a = makeTemplate("ground", 256.0f);
    PatchTerrainTemplate* b = makeTemplate("ground", 256.0f);
    PatchTerrain* first = build(a);
    PatchTerrain* second = build(b);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(lastCreatedPatchTerrain, second);
    a->mergeLightmaps(1, 2);
    mTemplates.erase(mTemplates.begin());
    a->release();  // its terrain still holds it
    EXPECT_EQ(lastCreatedPatchTerrain, second);
    mGeometries.erase(mGeometries.begin());
    static_cast<IGeometry*>(first)->release();  // the terrain lets go of the template at last
    EXPECT_EQ(lastCreatedPatchTerrain, nullptr);
    b->mergeLightmaps(1, 2);  // nothing to merge
}

}  // namespace
