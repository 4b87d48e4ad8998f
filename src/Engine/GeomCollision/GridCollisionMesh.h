#pragma once
// The triangle collision mesh of large, flat-spread static geometry: leaves that each cover a
// rectangle of the x-z plane with a grid of their own, and a top grid listing the leaves that touch
// each top cell. A query walks the top cells along the movement, then each leaf's cells, and tests
// only the triangles listed there; the first contact found answers. Built by tools; the server
// loads and saves it (block version 2).
#include <cstdint>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Io/IStreamPersist.h"

namespace vosk::zarn::geom {

inline constexpr uint32_t IID_IGridCollisionMesh = 0x852DC2FDu;

class IGridCollisionMesh : public IVectorCollider {
public:
    virtual void setUsePhongInterpolation(bool use) = 0;
    virtual bool getUsePhongInterpolation() = 0;

protected:
    ~IGridCollisionMesh() = default;
};

class GridCollisionMesh;

struct GridCollisionLeaf {
    float m_min[2] = {0, 0};  // x, z
    float m_max[2] = {0, 0};
    float m_cellsPerUnit = 0;
    uint32_t m_gridSize = 0;
    uint8_t m_shortLists = 0;  // the stored byte; the 16-bit lists are used when it is exactly 1
    std::vector<uint32_t> m_cellStart;
    std::vector<uint16_t> m_cellTriangles16;
    std::vector<uint32_t> m_cellTriangles32;

    // The first triangle of the leaf that the movement from start crosses from its front.
    bool checkCollisions(const GridCollisionMesh& mesh, const Vec3& start, const Vec3& movement, Vec3& hitNormal,
                         Vec3& hitPoint, float& normalMovement, float& planeDistance, float& travelValue,
                         int* material) const;
};

class GridCollisionMesh final : public IGridCollisionMesh, public io::IStreamPersist, public RefCounted {
public:
    static constexpr uint32_t kVersion = 2;

    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    uint32_t getClassID() const override { return CID_GridCollisionMesh; }
    // A block of another version, or one whose counts, cell tables or indexes do not fit, is
    // refused with a warning naming the class; the mesh then keeps what it held.
    bool load(io::IStream* stream) override;
    bool save(io::IStream* stream) override;
    bool isDirty() override { return true; }

    // Only the transform's translation is used; twoSided is ignored.
    bool getDistanceToGeometry(bool twoSided, const Mat4& transform, const Vec3& position, const Vec3& movement,
                               Vec3& hitNormal, Vec3& hitPoint, float& normalMovement, float& planeDistance,
                               float& travelValue, int* material) const override;
    void setUsePhongInterpolation(bool use) override { m_usePhongInterpolation = use; }
    bool getUsePhongInterpolation() override { return m_usePhongInterpolation; }
    bool usesPhongInterpolation() const { return m_usePhongInterpolation; }

    void getTriangleNormals(int triangle, Vec3 normals[3]) const;

    struct Data {
        float m_gridMin[2] = {0, 0};
        float m_gridMax[2] = {0, 0};
        std::vector<GridCollisionLeaf> m_leaves;
        uint32_t m_gridSize = 0;
        std::vector<uint32_t> m_cellStart;
        std::vector<uint16_t> m_cellLeaves;
        std::vector<Vec3> m_vertices;
        std::vector<Vec3> m_normals;
        std::vector<uint32_t> m_triangleVertices;
        std::vector<uint32_t> m_triangleNormals;
        std::vector<Vec3> m_faceNormals;
        std::vector<uint8_t> m_materials;
    };
    const Data& data() const { return m_data; }

private:
    Data m_data;
    bool m_usePhongInterpolation = false;
};

// The cells of the supercover line between two cells, one at a time, in the order of the cell
// list a walker would build: on each step along the main axis, the side cells of a step across
// (the one beside the main axis first), then the cell reached.
class SupercoverWalk {
public:
    SupercoverWalk(int64_t x0, int64_t z0, int64_t x1, int64_t z1);
    bool next(int64_t& x, int64_t& z);

private:
    void queue(int64_t x, int64_t z) {
        mQueued[mQueuedCount][0] = x;
        mQueued[mQueuedCount][1] = z;
        ++mQueuedCount;
    }
    int64_t mX, mZ, mStepX, mStepZ, mSpanX, mSpanZ, mError, mPrevious, mStepsLeft;
    bool mXMain;
    int64_t mQueued[3][2];
    int mQueuedCount = 0, mQueuedNext = 0;
};

// Möller-Trumbore: the ray parameter t and the weights u, v of p1 and p2 where the ray meets the
// triangle, from either side; false when the ray is (nearly) parallel or passes outside.
bool intersectRayTriangle(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& origin, const Vec3& direction,
                          float& t, float& u, float& v);

}  // namespace vosk::zarn::geom
