// Mesh templates loading ".sm" files from the independent writer, with their collision and portal
// meshes, and the instances answering collision and portal queries (scaled when the object is
// scaled), their scale, intensity blend, field of view and script line; hostile files are refused
// with a warning.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "../Io/AssertCapture.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/RendMisc/RenderView.h"
#include "StandardMeshSupport.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

// A terrain whose shadows fade over the given time; nothing else.
class FadeTerrain final : public ITerrain {
public:
    // The fade time is the one value a test chooses. getShadowBorderFadeTime hands it back and
    // setShadowBorderFadeTime ignores its argument, so it stays fixed for the life of the object.
    explicit FadeTerrain(float fade) : mFade(fade) {}
    // Reference counting is inert: both calls return 1 and delete nothing, which lets a test keep
    // the terrain on its stack.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    float getSizeX() const override { return 0; }
    float getSizeZ() const override { return 0; }
    void setDebugRLEenabled(bool) override {}
    bool getDebugRLEenabled() override { return false; }
    void setShadowAmbient(Vec3&) override {}
    Vec3& getShadowAmbient() override { return mVec; }
    void setShadowBorderFadeTime(float) override {}
    float getShadowBorderFadeTime() override { return mFade; }
    void setShadowSamplingCullY(float) override {}
    float getShadowSamplingCullY() override { return 0; }
    void* getWaterPatches() override { return nullptr; }
    void setShadowStaticObjectsCullBox(Vec3&) override {}
    Vec3& getShadowStaticObjectsCullBox() override { return mVec; }
    float getIntensity(Vec3&) override { return 0; }
    float getHeight(float, float) const override { return 0; }
    float getAltitude(const Pos3&) const override { return 0; }
    int getMaterial(float, float) const override { return 0; }
    void getNormal(float, float, Vec3&) const override {}
    float getHeightAndNormal(float, float, Vec3&) const override { return 0; }
    float getSlope(float, float) const override { return 0; }
    float getWaterLevel(float, float) const override { return 0; }
    void setWaterLevel(float) override {}
    bool getWaterVisible() override { return false; }
    float getXZScale() const override { return 1; }
    void setLightVector(const Vec3&) override {}
    void getShadowCells(rend::IRenderView*, rend::IRenderView*, std::vector<unsigned>&) override {}
    void drawShadowCells(const std::vector<unsigned>&, rend::IRenderView*, IRenderContext*) override {}
    void drawLowestLod(rend::IRenderView*, IRenderContext*, unsigned) override {}
    void drawWater(rend::IRenderView*, IRenderContext*) override {}

private:
    float mFade;
    // Backs the getters that return a Vec3 by reference, which need an object that outlives the
    // call.
    Vec3 mVec{0, 0, 0};
};

// Creates a template and names its file without loading anything; build or createGeometry does
// that later. The created pointer goes back through the interface it was asked for before it is
// cast down to T, so the compiler can apply any base offset. The caller owns the one reference and
// must release it.
template <class T>
T* newTemplate(const std::string& name, const std::string& file) {
    auto* t = static_cast<T*>(static_cast<IStandardMeshTemplate*>(T::create(IID_IStandardMeshTemplate, nullptr)));
    t->setName(name);
    t->setFile(file);
    return t;
}

// What one collision query reports. The material starts at -1, so the 4 expected of the hut's wall
// cannot come from the default.
struct Hit {
    bool hit = false;
    Vec3 point{0, 0, 0};
    int material = -1;
};

// Moves a point from "from" by "move" against the mesh, with the object at the origin. "move" is a
// displacement and not an end point: from x = 3 with -1.5 the movement ends at x = 1.5. The mesh
// must offer IVectorCollider, since the pointer is used unchecked. The normal and the distances
// are dropped.
Hit query(IGeometry* mesh, const Vec3& from, const Vec3& move) {
    auto* collider = static_cast<IVectorCollider*>(mesh->queryInterface(IID_IVectorCollider));
    Hit h;
    Vec3 normal;
    float normalMovement = 0, planeDistance = 0, travel = 0;
    h.hit = collider->getDistanceToGeometry(false, Mat4::getIdentity(), from, move, normal, h.point, normalMovement,
                                            planeDistance, travel, &h.material);
    return h;
}

class MeshTemplates : public korrin_test::MeshFixture {
protected:
    // The collision classes are registered before any test body runs, because loading a file
    // creates its colliders by class id. The folder has to exist before the tool writes into it.
    MeshTemplates() {
        korrin_test::registerCollisionClasses();
        std::filesystem::create_directories(mDir / "StandardMesh");
    }
    // The intensity test points terrainBase at terrains on its own stack, so the global is cleared
    // before another test can follow it.
    ~MeshTemplates() override { terrainBase = nullptr; }

    // Writes the hut with the tool's arguments as StandardMesh/<file>.sm.
    void writeHut(const std::string& file, const std::string& arguments) {
        // Puts the output path after the first word: "hut 9 lods=2" becomes "hut
        // <folder>/StandardMesh/hut.sm 9 lods=2". The arguments must hold a space, otherwise the
        // second substr throws std::out_of_range. The division binds tighter than the plus, so the
        // path is complete before it is appended.
        korrin_test::meshTool(arguments.substr(0, arguments.find(' ')) + " " + mDir / ("StandardMesh/" + file + ".sm") +
                              arguments.substr(arguments.find(' ')));
    }
    // Writes the file, then builds a template of the same name from it. EXPECT is used because
    // ASSERT needs a function returning void; a failed build is therefore reported and the
    // template still returned. The caller releases it.
    StandardMeshTemplate* builtHut(const std::string& arguments, const std::string& file = "hut") {
        writeHut(file, arguments);
        auto* t = newTemplate<StandardMeshTemplate>(file, file);
        EXPECT_TRUE(t->build()) << arguments << channels();
        return t;
    }
};

// Runs each kind of hut through one path: build, count, make an instance, query it. The counts
// come from the template, except the portals, which are asked of the instance.
TEST_F(MeshTemplates, VersionsAndLevelsFromTheWriter) {
    struct Case {
        const char* arguments;
        uint32_t lods;
        size_t colliders;
        unsigned portals;
    };
    // Expected counts for each set of arguments. Without "lods=" the level count is 0, and a
    // lightmapped file written with three levels reports one. The version 8 rows have no portal
    // even though they do not ask for "noportal", and "twocolliders" yields two collider slots.
    const Case cases[] = {
        {"hut 8", 0, 1, 0},
        {"hut 8 lods=2", 2, 1, 0},
        {"hut 9", 0, 1, 1},
        {"hut 9 lods=2 noportal shadows=2", 2, 1, 0},
        {"hut 10 lods=3", 3, 1, 1},
        {"hut 10 lods=3 lightmapped", 1, 1, 1},
        {"hut 9 twocolliders", 0, 2, 1},
    };
    for (const Case& c : cases) {
        StandardMeshTemplate* t = builtHut(c.arguments);
        EXPECT_EQ(t->getLodCount(), c.lods) << c.arguments;
        EXPECT_EQ(t->colliders().size(), c.colliders) << c.arguments;
        EXPECT_EQ(t->getBoundingBox().max.y, 2.0f);
        IGeometry* mesh = t->createGeometry();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(static_cast<IPortalMesh*>(mesh->queryInterface(IID_IPortalMesh))->getPortalCount(), c.portals)
            << c.arguments;
        // The movement runs from x = 3 to x = 0 and so crosses the wall at x = 1, whose material
        // is 4 in every row.
        EXPECT_EQ(query(mesh, Vec3(3, 1, 0), Vec3(-3, 0, 0)).material, 4) << c.arguments;
        mesh->release();
        t->release();
    }
    // None of the seven files may cause a message, so a warning from any row fails here.
    EXPECT_EQ(channels(), "");

    // The distance table answers only for kept levels.
    StandardMeshTemplate* t = builtHut("hut 10 lods=3");
    // Three kept levels have the indexes 0 to 2. Level 2 has its default distance, while index 3
    // is just past the end and gives 0.
    EXPECT_EQ(t->getLodDistance(2), 300.0f);
    EXPECT_EQ(t->getLodDistance(3), 0.0f);
    // Index 12 is far past the three kept levels. The next call sets level 1 and reads it back, to
    // show that the table still works afterwards.
    t->setLodDistance(12, 5.0f);
    t->setLodDistance(1, 7.0f);
    EXPECT_EQ(t->getLodDistance(1), 7.0f);
    t->setTextureFadeMaxDist(100.0f);
    EXPECT_EQ(t->getTextureFadeMaxDist(), 100.0f);
    // The factor is one over the squared distance: 1 / (100 * 100) = 0.0001.
    EXPECT_FLOAT_EQ(t->getTextureFadeFactor(), 0.0001f);
    t->release();
    // This template is not built and has no levels, so even index 1 gives 0.
    auto* empty = newTemplate<StandardMeshTemplate>("none", "none");
    EXPECT_EQ(empty->getLodDistance(1), 0.0f);
    empty->release();
}

TEST_F(MeshTemplates, FileNamesFollowThePath) {
    auto* unnamed = newTemplate<StandardMeshTemplate>("unnamed", "");
    // A failed load is not remembered: each createGeometry tries the file again, so two calls
    // leave two warnings. An empty file name still gets the folder and the extension, which makes
    // "StandardMesh/.sm".
    EXPECT_EQ(unnamed->createGeometry(), nullptr);
    EXPECT_EQ(unnamed->createGeometry(), nullptr);
    EXPECT_EQ(channels(),
              "\nSTREAM_WARNING: Couldn't open standard mesh \"StandardMesh/.sm\""
              "\nSTREAM_WARNING: Couldn't open standard mesh \"StandardMesh/.sm\"");
    unnamed->release();

    std::filesystem::create_directories(mDir / "Objects");
    korrin_test::meshTool("hut " + mDir / "Objects/box.sm" + " 9");
    auto* box = newTemplate<StandardMeshTemplate>("box", "");
    // A path set on the template replaces the default StandardMesh folder, so the file is looked
    // for as Objects/box.sm.
    box->setPath("Objects/");
    box->setFile("box");
    IGeometry* mesh = box->createGeometry();
    ASSERT_NE(mesh, nullptr);
    mesh->release();
    box->release();
    // The same file name without a path is looked for in StandardMesh, where no box.sm exists. The
    // path thus belongs to one template and does not carry over to the next.
    auto* standard = newTemplate<StandardMeshTemplate>("box2", "box");
    EXPECT_FALSE(standard->build());
    // Reading the channels also empties them: the two earlier warnings are gone and the text holds
    // just the new one.
    EXPECT_EQ(channels(), "\nSTREAM_WARNING: Couldn't open standard mesh \"StandardMesh/box.sm\"");
    standard->release();
}

TEST_F(MeshTemplates, ScaledInstanceIsHitAtItsScaledWall) {
    StandardMeshTemplate* t = builtHut("hut 9");
    auto* mesh = static_cast<StandardMesh*>(t->createGeometry());
    // A second instance of the same template serves as the control: scaling the first must leave
    // its queries unchanged.
    auto* other = static_cast<StandardMesh*>(t->createGeometry());
    // Unscaled, a movement from x = 3 to x = 1.5 stays outside the wall at x = 1.
    EXPECT_FALSE(query(mesh, Vec3(3, 1, 0), Vec3(-1.5f, 0, 0)).hit);

    static_cast<IScaleable*>(mesh->queryInterface(IID_IScaleable))->setScale(Vec3(2, 1, 1));
    EXPECT_TRUE(mesh->isScaled());
    // The file's box runs from -1 to 1 in x, so a scale of 2 stretches it to -2 and 2 and leaves y
    // and z alone.
    EXPECT_EQ(mesh->getBoundingBox().min, Vec3(-2, 0, -1));
    EXPECT_EQ(mesh->getBoundingBox().max, Vec3(2, 2, 1));
    // The radius reaches from the object's origin to the farthest corner, not from the middle of
    // the box. The corner 2/2/1 gives the square root of 4 + 4 + 1, which is 3.
    EXPECT_FLOAT_EQ(mesh->getRadius(), std::sqrt(4.0f + 4.0f + 1.0f));
    // The same movement that missed above now hits, because the scaled wall stands at x = 2,
    // between 3 and 1.5. The hit point comes back in scaled coordinates.
    const Hit hit = query(mesh, Vec3(3, 1, 0), Vec3(-1.5f, 0, 0));
    EXPECT_TRUE(hit.hit);
    EXPECT_FLOAT_EQ(hit.point.x, 2.0f);
    // The flag is global, so it has to read false once a scaled query is over; the next query is
    // on an unscaled mesh.
    EXPECT_FALSE(g_scaled);
    EXPECT_FALSE(query(other, Vec3(3, 1, 0), Vec3(-1.5f, 0, 0)).hit);  // the other copy keeps its own scale

    // The scaled transformation scales in object space, then places the object.
    Mat4 placed = Mat4::getIdentity();
    // Element 12 is the x translation. If the object were placed first and scaled afterwards it
    // would come out as 20; the expected 10 proves the order.
    placed[12] = 10.0f;
    mesh->setTransformation(placed);
    EXPECT_EQ(mesh->getScaledTransformation()[0], 2.0f);
    EXPECT_EQ(mesh->getScaledTransformation()[12], 10.0f);
    // While the override is on, setTransformation leaves the current matrix in place. The
    // comparison is between addresses: the mesh refers to the caller's matrix and holds no copy,
    // so that matrix must outlive its use by the mesh.
    mesh->overideTransformation(true);
    const Mat4 ignored = Mat4::getIdentity();
    mesh->setTransformation(ignored);
    EXPECT_EQ(&mesh->getTransformation(), &placed);

    // A zero or non-finite scale is refused and the scale kept.
    mesh->setScale(Vec3(0, 1, 1));
    mesh->setScale(Vec3(1, NAN, 1));
    EXPECT_EQ(mesh->getScale(), Vec3(2, 1, 1));
    EXPECT_NE(channels().find("Refused scale 0/1/1 of mesh hut"), std::string::npos);
    // Going back to 1/1/1 clears the scaled state and gives the file's own box again.
    mesh->setScale(Vec3(1, 1, 1));
    EXPECT_FALSE(mesh->isScaled());
    EXPECT_EQ(mesh->getBoundingBox().min, Vec3(-1, 0, -1));
    EXPECT_EQ(mesh->getBoundingBox().max, Vec3(1, 2, 1));

    // Instances start with the template's scale.
    t->setScale(Vec3(1, 3, 1));
    auto* tall = static_cast<StandardMesh*>(t->createGeometry());
    EXPECT_TRUE(tall->isScaled());
    EXPECT_EQ(tall->getScale(), Vec3(1, 3, 1));
    tall->release();
    other->release();
    mesh->release();
    t->release();
}

TEST_F(MeshTemplates, PortalsBelongToStandardMeshesOnly) {
    // Both templates below read this one file, so any difference between their instances comes
    // from the kind of template.
    writeHut("hut", "hut 9 lods=2");
    auto* standard = newTemplate<StandardMeshTemplate>("hut", "hut");
    auto* animated = newTemplate<AnimatedMeshTemplate>("hutA", "hut");
    IGeometry* a = animated->createGeometry();
    IGeometry* s = standard->createGeometry();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(s, nullptr);
    // The animated template read past the levels, so its portal mesh came from its own bytes.
    EXPECT_EQ(animated->getLodCount(), 0u);
    // The template holds a portal mesh, yet its instances offer no portal interface. Code that
    // needs portals must ask the instance and expect null.
    EXPECT_NE(animated->getPortalMesh(), nullptr);
    EXPECT_EQ(a->queryInterface(IID_IPortalCollider), nullptr);
    EXPECT_EQ(a->queryInterface(IID_IPortalMesh), nullptr);
    EXPECT_EQ(a->queryInterface(IID_ILightSampleable2), nullptr);
    EXPECT_NE(a->queryInterface(IID_IVectorCollider), nullptr);
    EXPECT_NE(a->queryInterface(IID_IViewModifier), nullptr);

    auto* portals = static_cast<IPortalMesh*>(s->queryInterface(IID_IPortalMesh));
    auto* crossing = static_cast<IPortalCollider*>(s->queryInterface(IID_IPortalCollider));
    ASSERT_NE(crossing, nullptr);
    EXPECT_EQ(portals->getPortalCount(), 1u);
    EXPECT_EQ(portals->getPortalVertexCount(0), 4u);
    // A corner of the doorway, which lies in the wall at z = 1.
    EXPECT_EQ(portals->getPortalVertex(0, 2), Vec3(0.4f, 1.6f, 1.0f));
    // Starts at a number no portal here has, so the 0 expected below must have been written by the
    // query.
    unsigned portal = 9;
    Vec3 normal, point;
    float planeDistance = 0;
    // Into the hut through the doorway, then past it beside the door.
    EXPECT_TRUE(crossing->getFirstPortalIntersection(portal, normal, point, planeDistance, Mat4::getIdentity(),
                                                     Vec3(0, 1, 3), Vec3(0, 1, 0), true));
    EXPECT_EQ(portal, 0u);
    EXPECT_FLOAT_EQ(point.z, 1.0f);
    // At x = 0.8 the line passes beyond the doorway corner at x = 0.4, so it meets the wall and no
    // portal.
    EXPECT_FALSE(crossing->getFirstPortalIntersection(portal, normal, point, planeDistance, Mat4::getIdentity(),
                                                      Vec3(0.8f, 1, 3), Vec3(0.8f, 1, 0), true));
    a->release();
    s->release();
    standard->release();
    animated->release();

    // Without a portal mesh there is nothing to answer.
    StandardMeshTemplate* plain = builtHut("hut 10 noportal", "plain");
    IGeometry* mesh = plain->createGeometry();
    // The instance still offers both portal interfaces when the file has no portal mesh. Callers
    // get zero counts, a zero vertex and an untouched vector instead of a null interface.
    auto* none = static_cast<IPortalMesh*>(mesh->queryInterface(IID_IPortalMesh));
    EXPECT_EQ(none->getPortalCount(), 0u);
    EXPECT_EQ(none->getPortalVertexCount(0), 0u);
    EXPECT_EQ(none->getPortalVertex(0, 0), Vec3(0, 0, 0));
    std::vector<Vec3> corners;
    none->getPortal(0, corners);
    EXPECT_TRUE(corners.empty());
    // The same line that went through the doorway above finds nothing here.
    EXPECT_FALSE(static_cast<IPortalCollider*>(mesh->queryInterface(IID_IPortalCollider))
                     ->getFirstPortalIntersection(portal, normal, point, planeDistance, Mat4::getIdentity(),
                                                  Vec3(0, 1, 3), Vec3(0, 1, 0), true));
    mesh->release();
    plain->release();
}

// The chosen collision level is held for the template and not for each instance: one instance sets
// it and the other reads the change.
TEST_F(MeshTemplates, CollisionLevelIsSharedByEveryInstance) {
    StandardMeshTemplate* t = builtHut("hut 9 twocolliders");
    IGeometry* first = t->createGeometry();
    IGeometry* second = t->createGeometry();
    auto* one = static_cast<ICollisionMesh*>(first->queryInterface(IID_ICollisionMesh));
    auto* two = static_cast<ICollisionMesh*>(second->queryInterface(IID_ICollisionMesh));
    // The count includes empty slots, so it tells how many levels may be chosen and not how many
    // hold geometry.
    EXPECT_EQ(one->getNumCollisionLods(), 2u);
    EXPECT_EQ(two->getVertexCount(), 8u);
    // The hut is a box for collision: six sides of two triangles on eight corners.
    EXPECT_EQ(two->getFaceCount(), 12u);
    EXPECT_NE(two->getFaces(), nullptr);

    // With two slots the valid levels are 0 and 1. Level 3 is refused with an error and the
    // current level stays 0.
    one->setCollisionLod(3);
    EXPECT_EQ(channels(), "\nSTREAM_ERROR: Cannot set lod 3 that exceeds the total number of lods 2");
    EXPECT_EQ(two->getCollisionLod(), 0u);

    // Slot 1 of the file is empty: every instance now finds nothing.
    one->setCollisionLod(1);
    EXPECT_EQ(two->getCollisionLod(), 1u);
    EXPECT_EQ(two->getVertexCount(), 0u);
    EXPECT_EQ(two->getVertices(), nullptr);
    EXPECT_FALSE(query(second, Vec3(3, 1, 0), Vec3(-3, 0, 0)).hit);
    // Choosing level 0 through the second instance brings the wall back for the first one too.
    two->setCollisionLod(0);
    EXPECT_TRUE(query(first, Vec3(3, 1, 0), Vec3(-3, 0, 0)).hit);
    first->release();
    second->release();
    t->release();
}

TEST_F(MeshTemplates, IntensityBlendsOverTheShadowFadeTime) {
    auto* t = newTemplate<StandardMeshTemplate>("lamp", "lamp");
    // No "lamp" file is written: an instance can be made and its intensity set without loading a
    // mesh.
    StandardMesh* mesh = t->createInstance();
    FadeTerrain fading(2.0f);
    // The global borrows the address of a local object and takes no ownership.
    terrainBase = &fading;
    // Each call moves the value by elapsed time / fade time of the remaining way. From the
    // starting 255 towards 0, with 1 of 2 seconds passed, it reaches 127.5. The next equal call
    // halves the rest to 63.75, so the target is approached and not reached in equal steps.
    mesh->setIntensity(0, 1);
    EXPECT_FLOAT_EQ(mesh->getIntensity(), 127.5f);
    mesh->setIntensity(0, 1);
    EXPECT_FLOAT_EQ(mesh->getIntensity(), 63.75f);
    mesh->setIntensity(200, 5);  // past the fade time: at once
    EXPECT_FLOAT_EQ(mesh->getIntensity(), 200.0f);
    // A negative time skips the blend and sets the value directly.
    mesh->setIntensity(0, -1);
    EXPECT_FLOAT_EQ(mesh->getIntensity(), 0.0f);
    mesh->setIntensity(100, 0);  // no time passed: the previous value stays
    EXPECT_FLOAT_EQ(mesh->getIntensity(), 0.0f);

    // A terrain without a fade time sets the value at once.
    NullTerrain null;
    terrainBase = &null;
    // The value is first put back to 255 with a negative time; it was already 0, and the next
    // check would otherwise prove nothing.
    mesh->setIntensity(255, -1);
    mesh->setIntensity(0, 1);
    EXPECT_FLOAT_EQ(mesh->getIntensity(), 0.0f);
    mesh->release();
    t->release();
}

TEST_F(MeshTemplates, FieldOfViewAndScriptLine) {
    auto* t = newTemplate<StandardMeshTemplate>("scope", "scope");
    StandardMesh* mesh = t->createInstance();
    auto* view = new rend::RenderView();
    view->setFieldOfView(1.0f);
    rend::renderView = view;
    auto* modifier = static_cast<IViewModifier*>(mesh->queryInterface(IID_IViewModifier));
    // With -1 the mesh has no field of view of its own, and its projection is the identity.
    modifier->setFieldOfView(-1.0f);
    EXPECT_EQ(modifier->getFieldOfView(), -1.0f);
    EXPECT_EQ(mesh->getViewProjection(), Mat4::getIdentity());
    modifier->setFieldOfView(0.5f);
    EXPECT_EQ(modifier->getFieldOfView(), 0.5f);
    // The mesh works out its projection with the global view, whose own field of view must read
    // the same afterwards.
    EXPECT_EQ(view->getFieldOfView(), 1.0f);
    // The matrix is copied before the view changes. The view is then given the same 0.5, and both
    // projections must agree.
    const Mat4 narrow = mesh->getViewProjection();
    view->setFieldOfView(0.5f);
    EXPECT_EQ(narrow, view->getProjectionMatrix());
    // The global is cleared before the view is released, so it does not point at a destroyed
    // object.
    rend::renderView = nullptr;
    view->release();

    auto* saveable = static_cast<io::IConsoleSaveable*>(mesh->queryInterface(io::IID_IConsoleSaveable));
    io::IMemStream* out = korrin_test::streamOver("");
    // An unscaled mesh writes nothing and still reports success, so a true result does not mean
    // that there is a line.
    EXPECT_TRUE(saveable->makeScript(out));
    EXPECT_EQ(out->getSize(), 0u);
    mesh->setScale(Vec3(2.5f, 1, 1));
    EXPECT_TRUE(saveable->makeScript(out));
    // The text is built from pointer and size because the stream's bytes need not end in a zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out->getPtr()), out->getSize()),
              "Object.geometry.scale 2.5/1/1\n");
    out->release();
    EXPECT_FALSE(t->makeScript(nullptr));
    mesh->release();
    t->release();
}

TEST_F(MeshTemplates, ClassSwitchesAreSharedByBothKinds) {
    EXPECT_EQ(StandardMeshTemplate::getDrawCollisionLods(), -1);
    StandardMeshTemplate::setSimplifyMeshes(1);
    EXPECT_EQ(AnimatedMeshTemplate::simplifyMeshes(), 1);
    // The switch is static and outlives the test, so it is put back to 0 for whatever runs next in
    // the process.
    StandardMeshTemplate::setSimplifyMeshes(0);
    EXPECT_EQ(AnimatedMeshTemplate::simplifyMeshes(), 0);
}

// The sample game's hut is the writer's version 9 hut, and loads from the sample's folder.
TEST_F(MeshTemplates, SampleHutIsTheWritersHut) {
    const std::string sample = korrin_test::sourceDir() + "/sample/StandardMesh/hut.sm";
    korrin_test::meshTool("hut " + mDir / "StandardMesh/hut.sm" + " 9");
    // The comparison is byte for byte, so any change in the writer's output calls for a new sample
    // file.
    EXPECT_EQ(korrin_test::fileBytes(sample), korrin_test::fileBytes(mDir / "StandardMesh/hut.sm"))
        << "regenerate with: tools/testtools/mesh_files.py hut sample/StandardMesh/hut.sm 9";

    auto* t = newTemplate<StandardMeshTemplate>("Hut", "hut");
    // Here the path is set after the file name, elsewhere before it. Both work, because the two
    // are joined when the file is loaded.
    t->setPath(korrin_test::sourceDir() + "/sample/StandardMesh/");
    IGeometry* mesh = t->createGeometry();
    ASSERT_NE(mesh, nullptr) << channels();
    EXPECT_EQ(t->getVersion(), 9u);
    EXPECT_EQ(t->getLodCount(), 0u);
    auto* lods = static_cast<ICollisionMesh*>(mesh->queryInterface(IID_ICollisionMesh));
    EXPECT_EQ(lods->getVertexCount(), 8u);
    EXPECT_EQ(lods->getFaceCount(), 12u);
    EXPECT_EQ(static_cast<IPortalMesh*>(mesh->queryInterface(IID_IPortalMesh))->getPortalCount(), 1u);
    mesh->release();
    t->release();
}

TEST_F(MeshTemplates, HostileFilesAreRefusedWithAWarning) {
    struct Case {
        const char* fault;
        const char* message;
    };
    // Each fault word makes the tool write one broken hut, and the message is a part of the text
    // expected for it. The checks cover the version, counts, class ids, sizes and values that are
    // not finite.
    const Case cases[] = {
        {"version7", "Invalid StandardMesh version 7.3 in file \"bad\", expected 8->10.x"},
        {"colliders", "Invalid StandardMesh file \"bad\": more colliders than the file holds"},
        {"classid", "Unable to create collider with class id 305419896"},
        {"collider", "Error loading collision mesh in StandardMesh \"bad\""},
        {"blocks10000", "Invalid StandardMesh file \"bad\", blockCount: 10000"},
        {"wide", "Invalid StandardMesh file \"bad\": a level does not fit the file"},
        {"shadows", "Invalid StandardMesh file \"bad\": 10000 or more shadow levels"},
        {"nanbox", "Invalid StandardMesh file \"bad\": its bounding box holds a value that is not a finite number"},
        {"infvertex", "vertex 0 is not a finite position"},
    };
    for (const Case& c : cases) {
        korrin_test::meshTool(std::string("badhut ") + c.fault + " " + mDir / "StandardMesh/bad.sm");
        // A new capture for each case keeps one fault's messages from satisfying the next. The
        // reason may arrive as channel text or as a failed assertion, so both are searched
        // together.
        korrin_test::AssertCapture capture;
        auto* t = newTemplate<StandardMeshTemplate>("bad", "bad");
        EXPECT_EQ(t->createGeometry(), nullptr) << c.fault;
        // A refused file must leave the template unbuilt, not half loaded.
        EXPECT_FALSE(t->isBuilt());
        const std::string said = capture.output() + capture.expressions();
        EXPECT_NE(said.find(c.message), std::string::npos) << c.fault << ": " << said;
        t->release();
    }

    // An unknown portal mesh class is never created; the hut loads without portals.
    korrin_test::meshTool("badhut portalclassid " + mDir / "StandardMesh/bad.sm");
    auto* t = newTemplate<StandardMeshTemplate>("bad", "bad");
    // Unlike an unknown collider class, which refuses the whole file, an unknown portal class
    // costs just the portal mesh, and the build succeeds.
    EXPECT_TRUE(t->build());
    EXPECT_EQ(t->getPortalMesh(), nullptr);
    t->release();

    // Every cut of the hut is refused with a warning.
    korrin_test::meshTool("hut " + mDir / "hut.sm" + " 9");
    const std::string hut = korrin_test::fileBytes(mDir / "hut.sm");
    // The cuts run from an empty file to one that lacks just its last byte. The loader must
    // therefore notice the end of the data at every position, and the final byte has to matter
    // too.
    for (size_t cut = 0; cut < hut.size(); ++cut) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before build opens it. Binary mode keeps them unchanged on every platform.
        std::ofstream(mDir / "StandardMesh/cut.sm", std::ios::binary).write(hut.data(), std::streamsize(cut));
        korrin_test::AssertCapture capture;
        auto* cutHut = newTemplate<StandardMeshTemplate>("cut", "cut");
        EXPECT_FALSE(cutHut->build()) << cut;
        EXPECT_NE(capture.output().find("STREAM_WARNING"), std::string::npos) << cut;
        cutHut->release();
    }
}

}  // namespace
