// Simple geometry: scripts, bounds, transformation and the tessellation the server discards.
#include <gtest/gtest.h>

#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/SimpleGeom.h"
#include "Engine/Io/MemStream.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

// Returns what the object writes as its script. The text is copied out by pointer and size before
// the stream is released, since the release ends the life of its buffer.
template <class T>
std::string scriptOf(T* saveable) {
    auto* stream = new io::MemStream();
    EXPECT_TRUE(saveable->makeScript(static_cast<io::IMemStream*>(stream)));
    std::string text(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
    stream->release();
    return text;
}

TEST(SimpleGeomTest, TemplateWritesItsFiveLinesAndInstancesOnlyTheirOverrides) {
    auto* t = new SimpleGeomTemplate();
    t->setName("ball");
    // An unset shader still gets its line, with a space and nothing after the word.
    EXPECT_EQ(scriptOf(t),
              "GeometryTemplate.create SimpleGeom ball\nGeometryTemplate.type Sphere\nGeometryTemplate.shader \n"
              "GeometryTemplate.color 1/1/1\nGeometryTemplate.scale 1/1/1\n");
    // Captures just the creation of the instance, so no other output mixes in. The comparison is
    // exact: the number, order and location text of the three lines all count.
    testing::internal::CaptureStderr();
    auto* g = static_cast<SimpleGeom*>(t->createGeometry());
    const std::string stubs = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stubs,
              "STUB: important? {Engine/GeomBase/SimpleGeom:408}.\nSTUB: important? {Engine/GeomBase/SimpleGeom:408}.\n"
              "STUB: ugh. {Engine/GeomBase/SimpleGeom:483}.\n");
    // One reference belongs to the test and one to the instance, which keeps its template alive.
    EXPECT_EQ(t->refCount(), 2);
    EXPECT_EQ(scriptOf(g), "");
    g->setScale(Vec3(2, 1, 1));
    EXPECT_EQ(scriptOf(g), "Object.geometry.scale 2/1/1\n");
    g->setType(SGT_Plane);
    g->setShader("glow");
    // The lines come in a fixed order and not in the order of the calls: the scale was set first,
    // yet the type is written before it. The colour was not set on the instance and gets no line.
    EXPECT_EQ(scriptOf(g), "Object.geometry.type Plane\nObject.geometry.scale 2/1/1\nObject.geometry.shader glow\n");
    // Template settings reach no made instance, its tesselation reaches every one.
    t->setColor(Vec3(0.5f, 0, 0));
    EXPECT_EQ(g->getColor(), Vec3(1, 1, 1));
    t->setTesselation({8, 4});
    EXPECT_EQ(g->getTesselation(), (Tesselation{8, 4}));
    // The sizes follow the new grid at once: 8 * 4 = 32 vertices.
    EXPECT_EQ(g->buildSizes().sphereVertices, 32u);
    g->release();
    Debug::flushPending();
    EXPECT_TRUE(t->instances().empty());
    EXPECT_EQ(t->refCount(), 1);
    // Released through its scaleable face.
    static_cast<IScaleable*>(t->queryInterface(IID_IScaleable))->release();
}

TEST(SimpleGeomTest, FortyByFortyGridGivesTheFullLists) {
    SimpleGeomBuild lists;
    buildSphere({40, 40}, lists);
    buildPlane({40, 40}, lists);
    EXPECT_EQ(lists.sphereVertices.size(), 1600u);
    // A grid of 40 by 40 vertices has 39 * 39 = 1521 cells. Each is two triangles of three
    // indexes, which gives 1521 * 6 = 9126.
    EXPECT_EQ(lists.sphereTriangles.size(), 9126u);
    EXPECT_EQ(lists.planeVertices.size(), 1600u);
    EXPECT_EQ(lists.planeIndexes.size(), 9126u);
    // A cell's corners in order, and the sphere's poles and radius.
    EXPECT_EQ(lists.planeIndexes[1], 40u);
    EXPECT_EQ(lists.planeIndexes[4], 41u);
    for (const Vertex1SetTex2D& v : lists.sphereVertices) EXPECT_NEAR(v.x * v.x + v.y * v.y + v.z * v.z, 0.25f, 1e-5f);
    EXPECT_NEAR(lists.sphereVertices[0].y, 0.5f, 1e-6f);
    EXPECT_EQ(lists.planeVertices[1599].x, 1.0f);
    // One column and one row: a single vertex and no cell.
    buildSphere({1, 1}, lists);
    EXPECT_EQ(lists.sphereVertices.size(), 1u);
    EXPECT_TRUE(lists.sphereTriangles.empty());
}

TEST(SimpleGeomTest, UnusableTesselationIsRefusedAndKeepsTheOldGrid) {
    std::ostringstream channels;
    setChannelStream(&channels);
    auto* g = new SimpleGeom();  // the class factory's instance has the template defaults
    EXPECT_EQ(g->getTesselation(), (Tesselation{40, 40}));
    // Each side must lie between 1 and 256. The list tries zero on either side, one past the
    // limit, and the largest 32-bit value, whose product with 1 would not overflow. The old grid
    // stays after each refusal.
    for (Tesselation bad : {Tesselation{0, 4}, Tesselation{4, 0}, Tesselation{257, 2}, Tesselation{0xFFFFFFFFu, 1}}) {
        g->setTesselation(bad);
        EXPECT_EQ(g->getTesselation(), (Tesselation{40, 40}));
    }
    g->setTesselation({256, 256});
    // The largest grid has 256 * 256 = 65536 vertices, so its highest index is 65535, the last
    // that fits in 16 bits.
    EXPECT_EQ(g->buildSizes().sphereVertices, 65536u);
    // Pending messages are written out while the stream is still attached; the text is searched
    // after it has been detached.
    Debug::flushPending();
    setChannelStream(nullptr);
    EXPECT_NE(channels.str().find("tesselation 0/4 refused"), std::string::npos);
    g->release();
}

TEST(SimpleGeomTest, BoundsRadiusAndScaledTransformation) {
    std::ostringstream channels;
    setChannelStream(&channels);
    auto* g = new SimpleGeom();
    Mat4 m = Mat4::getIdentity();
    // A value off the diagonal, to show that scaling leaves it alone.
    m[1] = 3.0f;
    g->setTransformation(m);
    EXPECT_EQ(g->getTransformation()[0], 1.0f);
    g->setScale(Vec3(1, 4, 2));
    // The sphere's unscaled radius is 0.5, so the largest scale, 4, gives 0.5 * 4 = 2. The box
    // uses each axis separately and reaches 0.5, 2 and 1.
    EXPECT_EQ(g->getRadius(), 2.0f);
    LocalBoundingBox& box = g->getBoundingBox();
    EXPECT_EQ(box.min, Vec3(-0.5f, -2, -1));
    EXPECT_EQ(box.max, Vec3(0.5f, 2, 1));
    // The same matrix is set again now that a scale exists. The scale then shows on the diagonal,
    // and the 3 stays as it was.
    g->setTransformation(m);
    EXPECT_EQ(g->getTransformation()[0], 1.0f);
    EXPECT_EQ(g->getTransformation()[5], 4.0f);
    EXPECT_EQ(g->getTransformation()[10], 2.0f);
    EXPECT_EQ(g->getTransformation()[1], 3.0f);
    EXPECT_EQ(g->getSortMode(), 2);
    EXPECT_TRUE(g->isSupported(nullptr));
    g->release();
    Debug::flushPending();
    // The stream is a local object, so it has to be detached before it goes out of scope.
    setChannelStream(nullptr);
}

TEST(SimpleGeomTest, TypeTextForm) {
    EXPECT_EQ(parseSimpleGeomType("box"), SGT_Box);
    // Case and leading spaces do not matter, and the reading stops after the first word.
    EXPECT_EQ(parseSimpleGeomType(" pLaNe x"), SGT_Plane);
    EXPECT_EQ(parseSimpleGeomType("1"), SGT_Sphere);
    // Text that names no type falls back to the sphere without failing. In the other direction a
    // value without a name gives an empty string.
    EXPECT_EQ(parseSimpleGeomType("cube"), SGT_Sphere);
    EXPECT_EQ(simpleGeomTypeName(SimpleGeomType(7)), "");
}

}  // namespace
