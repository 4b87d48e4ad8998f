#pragma once
// The standard mesh: the template of a static model ("vosk.zarn.geom.GeometryTemplate.StandardMesh")
// and its instances, which come from the class pool and are listed by the standard mesh renderer
// while they live. They draw nothing on the server.
#include <cstddef>

#include "Engine/GeomBase/StandardMeshBase.h"

namespace vosk::zarn::geom {

class StandardMesh;
class StandardMeshTemplate;

// Instances per chunk of the standard mesh pool.
inline constexpr int kStandardMeshesPerChunk = 4096;

class StandardMeshTemplate final : public BStandardMeshTemplate<IStandardMeshTemplate, StandardMesh, StandardMeshBlock>,
                                   public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_StandardMeshTemplate; }
    // A mesh from the pool, or null after "mem err" when the pool does not exist.
    StandardMesh* createInstance() override;

    // The class-wide switches, shared with the animated mesh template.
    static void setDrawCollisionLods(int32_t lod) { MeshClassSwitches::drawCollisionLod = lod; }
    static int32_t getDrawCollisionLods() { return MeshClassSwitches::drawCollisionLod; }
    static void setSimplifyMeshes(int32_t on) { MeshClassSwitches::simplifyMeshes = on; }
    static int32_t getSimplifyMeshes() { return MeshClassSwitches::simplifyMeshes; }
};

class StandardMesh final : public BStandardMesh<IStandardMesh, StandardMeshTemplate>, public RefCounted {
public:
    static void initMemory();
    static void closeMemory();
    // Blocks of the class pool; null after "mem err" on the error channel when it does not exist.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);
    static IMemoryPool* mMemoryPool;

    explicit StandardMesh(StandardMeshTemplate& from);
    ~StandardMesh() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void draw(rend::IRenderView*, IRenderContext*) override {}
    void drawBlock(StandardMeshBlock*) {}
};

}  // namespace vosk::zarn::geom
