// Standard meshes: the template's class identity and lazy build, the instance pool with its
// missing-pool report, construction and destruction with the renderer's list, the memory record
// and the template reference, the renderer's lightmap switch, and the light-sampling entry points.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "../Io/AssertCapture.h"
#include "Engine/Core/MemoryInfoCenter.h"
#include "Engine/Core/MemoryPool.h"
#include "StandardMeshSupport.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

// Covers standard meshes from template to instance. A template is made here with one reference,
// which the caller must release; its name keys the memory record and its file name leads to the
// mesh, sample and lightmap paths. An instance takes a block from the shared pool, holds a
// reference to its template, enters the renderer's list and is counted in the record, and its
// release has to undo all four. The tests break one of these links at a time and check that the
// others are still undone. The fixture supplies pool, renderer, file manager and message channel.
StandardMeshTemplate* newTemplate(const std::string& name, const std::string& file = "") {
    // The cast goes through the interface that was asked for, because the template has several
    // bases and a pointer to one of them may need adjusting.
    auto* t = static_cast<StandardMeshTemplate*>(
        static_cast<IStandardMeshTemplate*>(StandardMeshTemplate::create(IID_IStandardMeshTemplate, nullptr)));
    t->setName(name);
    t->setFile(file);
    return t;
}

const SystemMemory& instanceRecord(const std::string& name) {
    // The record is found by the template's name, so each test uses a name of its own and its
    // counts start at 0.
    return getSystemMemory("StandardMeshTemplate", "StandardMesh", name);
}

// Reads the static pointer anew on each call, since closeMemory and initMemory replace the pool.
// Null if there is none.
MemoryPool* standardPool() { return dynamic_cast<MemoryPool*>(StandardMesh::mMemoryPool); }

class StandardMeshes : public korrin_test::MeshFixture {};

TEST_F(StandardMeshes, TemplateIdentityAndFaces) {
    // Any outer object is refused. The address 8 is no real object, so the refusal must come
    // before the pointer is used.
    EXPECT_EQ(StandardMeshTemplate::create(IID_IStandardMeshTemplate, reinterpret_cast<IBase*>(8)), nullptr);
    EXPECT_EQ(StandardMeshTemplate::create(IID_IAnimatedMeshTemplate, nullptr), nullptr);
    StandardMeshTemplate* t = newTemplate("crate", "crate");
    EXPECT_EQ(t->getClassID(), 0x838F54FDu);
    EXPECT_EQ(t->queryInterface(IID_IGeometryTemplate), static_cast<IStandardMeshTemplate*>(t));
    EXPECT_EQ(t->queryInterface(IID_IPersist), static_cast<IStandardMeshTemplate*>(t));
    EXPECT_EQ(t->queryInterface(IID_IStringInit), static_cast<IStringInit*>(t));
    EXPECT_EQ(t->queryInterface(IID_IScaleable), static_cast<IScaleable*>(t));
    EXPECT_EQ(t->queryInterface(io::IID_IConsoleSaveable), static_cast<io::IConsoleSaveable*>(t));
    EXPECT_EQ(t->queryInterface(IID_IAnimatedMeshTemplate), nullptr);
    EXPECT_FALSE(t->useDynamicVb());
    EXPECT_EQ(t->getPath(), "StandardMesh/");
    // Reaching 0 with a single release shows that none of the queries above took a reference.
    EXPECT_EQ(t->release(), 0);
}

TEST_F(StandardMeshes, CreateGeometryBuildsFromTheMeshFile) {
    StandardMeshTemplate* t = newTemplate("box", "box");
    // The template builds itself on the first request. A failed build must not be remembered, as
    // the same template has to succeed below once the file exists.
    EXPECT_EQ(t->createGeometry(), nullptr);
    EXPECT_EQ(channels(), "\nSTREAM_WARNING: Couldn't open standard mesh \"StandardMesh/box.sm\"");

    std::filesystem::create_directories(mDir / "StandardMesh");
    korrin_test::meshTool("sm " + mDir / "StandardMesh/box.sm" + " 8");
    IGeometry* geometry = t->createGeometry();
    ASSERT_NE(geometry, nullptr);
    EXPECT_TRUE(t->isBuilt());
    EXPECT_EQ(t->getLodCount(), 2u);  // the blocks themselves are read past
    EXPECT_EQ(geometry->getTemplate(), t);
    EXPECT_EQ(geometry->getBoundingBox().max.z, 3.0f);
    EXPECT_EQ(geometry->queryInterface(IID_IStandardMesh), static_cast<IStandardMesh*>(geometry));
    EXPECT_NE(geometry->queryInterface(IID_ILightSampleable2), nullptr);
    EXPECT_EQ(geometry->queryInterface(IID_IAnimatedMesh), nullptr);
    geometry->release();
    // The geometry has given back its reference to the template, otherwise this would not reach 0.
    EXPECT_EQ(t->release(), 0);
}

TEST_F(StandardMeshes, RendererListsLiveMeshesInOrder) {
    StandardMeshTemplate* t = newTemplate("rock");
    StandardMesh* first = t->createInstance();
    StandardMesh* second = t->createInstance();
    StandardMesh* third = t->createInstance();
    // One reference from newTemplate and one from each of the three meshes.
    EXPECT_EQ(t->refCount(), 4);
    EXPECT_EQ(instanceRecord("rock").count, 3);
    EXPECT_EQ(instanceRecord("rock").bytes, 3 * sizeof(StandardMesh));
    EXPECT_EQ(second->release(), 0);
    // Taking out the middle mesh must leave the others in the order they were added.
    EXPECT_EQ(mRenderer->meshes(), (std::vector<IStandardMesh*>{first, third}));
    EXPECT_EQ(t->refCount(), 3);
    EXPECT_EQ(instanceRecord("rock").count, 2);
    first->release();
    third->release();
    EXPECT_TRUE(mRenderer->meshes().empty());
    EXPECT_EQ(instanceRecord("rock").count, 0);
    EXPECT_EQ(standardPool()->allocationCount(), 0);
    EXPECT_EQ(channels(), "");
    t->release();
}

TEST_F(StandardMeshes, UnregisteredMeshStillReleasesTemplateAndBlock) {
    StandardMeshTemplate* t = newTemplate("lost");
    StandardMesh* mesh = t->createInstance();
    EXPECT_EQ(standardPool()->allocationCount(), 1);
    // Taken off the list behind the mesh's back, so its destructor finds no entry. It must report
    // that and still carry out the remaining steps.
    mRenderer->removeMesh(mesh);
    EXPECT_EQ(mesh->release(), 0);
    EXPECT_EQ(channels(), "\nSTREAM_ERROR: Couldn't find StandardMesh in list");
    EXPECT_EQ(t->refCount(), 1);
    EXPECT_EQ(standardPool()->allocationCount(), 0);
    EXPECT_EQ(instanceRecord("lost").count, 0);
    t->release();
}

TEST_F(StandardMeshes, MissingPoolIsReportedAndNeverUsed) {
    StandardMeshTemplate* t = newTemplate("nopool");
    StandardMesh::closeMemory();
    EXPECT_EQ(t->createInstance(), nullptr);
    EXPECT_EQ(channels(), "\nSTREAM_ERROR: mem err");
    // The failed creation leaves nothing behind: no template reference, no list entry, no record.
    EXPECT_EQ(t->refCount(), 1);
    EXPECT_TRUE(mRenderer->meshes().empty());
    EXPECT_EQ(instanceRecord("nopool").count, 0);

    // A mesh that outlives its pool: every step but the pool's runs, then the report.
    StandardMesh::initMemory();
    StandardMesh* mesh = t->createInstance();
    IMemoryPool* pool = StandardMesh::mMemoryPool;
    // This extra reference keeps the pool's memory alive past closeMemory; without it the mesh
    // would lie in freed memory when it is released below.
    pool->addRef();
    StandardMesh::closeMemory();
    mesh->release();
    EXPECT_EQ(channels(), "\nSTREAM_ERROR: mem err");
    EXPECT_EQ(t->refCount(), 1);
    EXPECT_TRUE(mRenderer->meshes().empty());
    // The mesh could not return its block without the static pool, so the test does it, before
    // dropping the last reference to the pool.
    pool->free(mesh);
    pool->release();
    t->release();
}

TEST_F(StandardMeshes, PoolChunksHold4096AndChain) {
    StandardMeshTemplate* t = newTemplate("many");
    std::vector<StandardMesh*> meshes;
    // One mesh more than a chunk holds, which forces a second chunk.
    for (int i = 0; i < 4097; ++i) meshes.push_back(t->createInstance());
    EXPECT_EQ(standardPool()->maxNumAllocs(), 4096);
    // The count covers the first chunk only; the 4097th mesh is in the next one.
    EXPECT_EQ(standardPool()->allocationCount(), 4096);
    ASSERT_NE(standardPool()->nextPool(), nullptr);
    // The block size is the mesh's size brought up to a multiple of the pointer size.
    EXPECT_EQ(standardPool()->blockSize(), alignedBlockSize(sizeof(StandardMesh), sizeof(void*)));
    for (StandardMesh* mesh : meshes) mesh->release();
    EXPECT_EQ(t->refCount(), 1);
    t->release();
}

// A mesh that counts the lightmap unloads it is asked for.
class CountingMesh : public IStandardMesh {
public:
    // The reference count is a constant because these meshes live on the stack and must never
    // delete themselves.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    void draw(rend::IRenderView*, IRenderContext*) override {}
    int32_t getSortMode() override { return 0; }
    bool isSupported(IRenderContext*) override { return true; }
    IGeometryTemplate* getTemplate() override { return nullptr; }
    LocalBoundingBox& getBoundingBox() override { return mBox; }
    float getRadius() override { return 0.0f; }
    void setTransformation(const Mat4&) override {}
    void setIntensity(float, float) override {}
    void reload() override {}
    void setAlpha(unsigned char) override {}
    unsigned char getAlpha() override { return 255; }
    void loadLightmap() override {}
    void unloadLightmap() override { ++unloads; }
    int unloads = 0;

private:
    LocalBoundingBox mBox;
};

TEST_F(StandardMeshes, RendererLightmapSwitch) {
    CountingMesh a;
    CountingMesh b;
    mRenderer->addMesh(&a);
    mRenderer->addMesh(&b);
    mRenderer->unloadLightmaps();  // nothing loaded: nothing asked
    EXPECT_EQ(a.unloads + b.unloads, 0);
    mRenderer->loadLightmaps();
    mRenderer->reloadLightmaps();
    // Reloading asks each mesh to unload once and leaves the renderer marked as loaded.
    EXPECT_EQ(a.unloads, 1);
    EXPECT_EQ(b.unloads, 1);
    EXPECT_TRUE(mRenderer->lightmapsLoaded());
    {
        korrin_test::AssertCapture capture;
        mRenderer->addMesh(nullptr);  // reported and not listed, so unloading never calls it
        EXPECT_EQ(capture.expressions(), "mesh != __null|;");
    }
    mRenderer->unloadLightmaps();
    // The second unload is the one asked for just above, which also clears the loaded state.
    EXPECT_EQ(a.unloads, 2);
    EXPECT_FALSE(mRenderer->lightmapsLoaded());
    EXPECT_EQ(mRenderer->meshes().size(), 2u);
    // The renderer outlives the two local meshes, so they must leave its list before they go out
    // of scope.
    mRenderer->removeMesh(&a);
    mRenderer->removeMesh(&b);
}

TEST_F(StandardMeshes, LightSamplingEntryPoints) {
    StandardMeshTemplate* t = newTemplate("tree01", "tree01");
    StandardMesh* mesh = t->createInstance();
    Mat4 place = Mat4::getIdentity();
    place[12] = 1023.7f;
    place[13] = 40.2f;
    place[14] = -12.9f;
    mesh->setTransformation(place);
    // Each coordinate is cut towards zero and joined with a dash: 1023.7 gives 1023, 40.2 gives 40
    // and -12.9 gives -12, whose own sign makes the double dash. Rounding down would give -13 and
    // another file name.
    EXPECT_EQ(mesh->getLightmapName(), "ObjectLightmaps/tree01_1023-40--12.tga");
    EXPECT_FALSE(mesh->isActive());

    // There is no sample file yet, so sampling cannot start. The mesh tries again on the next
    // call, which is why begin succeeds below on the same mesh.
    EXPECT_EQ(mesh->begin(), nullptr);
    EXPECT_EQ(channels(),
              "\nSTREAM_DEBUG: Lightmap name: ObjectLightmaps/tree01_1023-40--12.tga"
              "\nSTREAM_WARNING: Error loading standardmesh lightsampling file: StandardMesh/tree01.samples");

    std::filesystem::create_directories(mDir / "StandardMesh");
    korrin_test::meshTool("samples " + mDir / "StandardMesh/tree01.samples" + " 2 1");
    ILightSampling2* sampling = mesh->begin();
    ASSERT_NE(sampling, nullptr);
    EXPECT_EQ(sampling->getBlock(0).numSamples, 2u);
    EXPECT_TRUE(mesh->end(sampling));
    {
        korrin_test::AssertCapture capture;
        // A null sampling is reported by an assertion, but the call still answers true.
        EXPECT_TRUE(mesh->end(nullptr));
        EXPECT_EQ(capture.expressions(), "sampling != __null|;");
    }
    mesh->release();
    t->release();
}

}  // namespace
