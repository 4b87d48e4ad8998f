#pragma once
// The portals of a piece of geometry: planar convex polygons (the openings between sectors) with a
// BSP tree over their fan triangles, answering which portal a movement passes through first. Read
// from one stream block (versions 1 to 4, 4 written) or built in memory from a polygon soup, whose
// groups of edge-joined polygons the creator turns into one convex portal each.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/GeomBase/Bsp.h"
#include "Engine/Io/IStreamPersist.h"
#include "Engine/Math/BoundingBox.h"

namespace vosk::zarn::geom {

class PortalMesh final : public IPortalMesh, public IPortalCollider, public io::IStreamPersist, public RefCounted {
public:
    class Creator;
    static constexpr uint32_t kVersion = 4;

    static IBase* create(uint32_t iid, IBase* outer);

    PortalMesh();
    ~PortalMesh() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    uint32_t getClassID() const override { return CID_PortalMesh; }
    // A version outside 1 to 4, or a block whose counts or indexes do not fit, is refused with a
    // warning naming the class; the mesh then keeps what it held.
    bool load(io::IStream* stream) override;
    bool save(io::IStream* stream) override;
    bool isDirty() override { return true; }

    // Out of range (reported on the assert channel): an empty polygon, corner (0, 0, 0), 0.
    unsigned getPortalCount() const override { return static_cast<unsigned>(mPolygons.size()); }
    unsigned getPortalVertexCount(unsigned portalIndex) const override;
    void getPortal(unsigned portalIndex, std::vector<Vec3>& corners) const override;
    const Vec3& getPortalVertex(unsigned portalIndex, unsigned vertexIndex) const override;

    bool getFirstPortalIntersection(unsigned& portalIndex, Vec3& hitNormal, Vec3& hitPoint, float& planeDistance,
                                    const Mat4& transform, const Vec3& from, const Vec3& to,
                                    bool frontToBack) const override;

    void calculateBoundingBox();
    void buildBsp();

    // Building: the creator collects vertices and polygons until endCreation makes the portals.
    void beginCreation();
    unsigned addVertex(const Vec3& position);
    // Refused (warning, answers 0xFFFFFFFF, nothing added) when an index is not a vertex, or
    // before beginCreation.
    unsigned addPolygon(const std::vector<unsigned>& indexes);
    void endCreation();

    const LocalBoundingBox& getBoundingBox() const { return mBoundingBox; }
    const Bsp& getTree() const { return mTree; }
    std::vector<std::vector<Vec3>>& portalPolygons() { return mPolygons; }

private:
    std::unique_ptr<Creator> mCreator;
    mutable Bsp mTree;
    LocalBoundingBox mBoundingBox{Vec3(0, 0, 0), Vec3(0, 0, 0)};
    std::vector<std::vector<Vec3>> mPolygons;
};

// Turns polygons joined by shared edges into one convex portal polygon per group: the convex hull
// of the group's corners in the plane of the group's first polygon.
class PortalMesh::Creator {
public:
    struct EdgeDef {
        uint32_t first = 0, second = 0;  // first the smaller index
    };
    // Edges ordered by their larger index, then by their smaller one.
    struct EdgeOrder {
        bool operator()(const EdgeDef& a, const EdgeDef& b) const {
            return a.second != b.second ? a.second < b.second : a.first < b.first;
        }
    };
    // (polygon index, position of the edge in the polygon)
    using EdgeUses = std::vector<std::pair<uint32_t, uint32_t>>;
    // Descending, two keys closer than 0.00001 being the same.
    struct FloatPredicate {
        bool operator()(float a, float b) const { return a - b >= 0.00001f; }
    };

    explicit Creator(PortalMesh* owner) : mOwner(owner) {}

    unsigned addVertex(const Vec3& position);
    unsigned addFace(const std::vector<unsigned>& indexes);
    unsigned getVertexCount() const { return static_cast<unsigned>(mVertices.size()); }
    void generatePortalPolygons();

    // The flood over the first two uses of an edge; fills the set with the vertices met.
    void getConnected(const EdgeUses* uses, std::set<uint32_t>& vertexSet);
    // The plane frame of an input polygon; false (reported) for an index out of range or a polygon
    // of fewer than three corners.
    bool getCoordinateSystem(unsigned polygonIndex, Mat4& frame) const;
    // Replaces the indexes by those of their convex hull in the local x-z plane of `positions`,
    // pivot first, in increasing angle.
    void calculateConvexHull(std::vector<uint32_t>& portalVertices, const std::map<uint32_t, Vec3>& positions) const;

private:
    static EdgeDef edgeOf(uint32_t a, uint32_t b) { return a < b ? EdgeDef{a, b} : EdgeDef{b, a}; }

    std::map<EdgeDef, std::unique_ptr<EdgeUses>, EdgeOrder> mEdges;
    PortalMesh* mOwner;
    std::vector<std::vector<uint32_t>> mPolygons;
    std::vector<Vec3> mVertices;  // the input positions, never moved
    std::vector<bool> mVisited;
};

// The signed area term of a, b, c in the x-z plane.
float vertexLineSide(const Vec3& a, const Vec3& b, const Vec3& c);
// The frame whose local z runs from position to target, local y along up's part across it.
void lookAtMatrix(Mat4& frame, const Vec3& position, const Vec3& target, const Vec3& up);

}  // namespace vosk::zarn::geom
