#pragma once
// The triangle collision mesh of a solid object: vertices, faces with a 16-bit material each, and
// a BSP tree over the faces that narrows a segment query to a few candidate triangles. Read from
// and written to one stream block (version 5), or built in memory face by face.
#include <cstdint>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/GeomBase/Bsp.h"
#include "Engine/Io/IStreamPersist.h"
#include "Engine/Math/BoundingBox.h"

namespace vosk::zarn::geom {

class SimpleCollisionMesh final : public IVectorCollider,
                                  public ICollisionMesh,
                                  public io::IStreamPersist,
                                  public RefCounted {
public:
    static constexpr uint32_t kVersion = 5;

    static IBase* create(uint32_t iid, IBase* outer);

    SimpleCollisionMesh();

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    uint32_t getClassID() const override { return CID_SimpleCollisionMesh; }
    // A block of another version, or one whose counts or indexes do not fit, is refused with a
    // warning naming the class; the mesh then keeps what it held.
    bool load(io::IStream* stream) override;
    bool save(io::IStream* stream) override;
    bool isDirty() override { return true; }

    // The nearest crossing of a face from its front, the mesh placed by the rigid transform (and
    // scaled by g_scale while g_scaled is set). normalMovement is neither read nor written.
    bool getDistanceToGeometry(bool twoSided, const Mat4& transform, const Vec3& position, const Vec3& movement,
                               Vec3& hitNormal, Vec3& hitPoint, float& normalMovement, float& planeDistance,
                               float& travelValue, int* material) const override;

    void setCollisionLod(unsigned) override {}
    unsigned getCollisionLod() override { return 0; }
    unsigned getNumCollisionLods() override { return 0; }
    uint32_t getVertexCount() const override { return static_cast<uint32_t>(mVertices.size()); }
    const CollisionVertex* getVertices() const override { return mVertices.data(); }
    uint32_t getFaceCount() const override { return static_cast<uint32_t>(mFaces.size()); }
    const CollisionFace* getFaces() const override { return mFaces.data(); }

    // Building in memory.
    void beginCreation() {}
    void addVertex(const Vec3& position);
    // The indexes are kept to 16 bits; a face whose corner is not a vertex keeps the tree from
    // being built (Bsp::addFaces refuses the set).
    void addFace(int a, int b, int c, unsigned short material);
    void endCreation();
    // "NumVertices" and "Numfaces" on the debug channel, then each face's material into its corners.
    void giveVerticesMaterial();
    void buildBsp();

    const LocalBoundingBox& getBoundingBox() const { return mBoundingBox; }
    const Bsp& getTree() const { return mTree; }

private:
    LocalBoundingBox mBoundingBox{Vec3(0, 0, 0), Vec3(0, 0, 0)};
    std::vector<CollisionVertex> mVertices;
    std::vector<CollisionFace> mFaces;
    mutable Bsp mTree;  // queries stamp its faces
};

}  // namespace vosk::zarn::geom
