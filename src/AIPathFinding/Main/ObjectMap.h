#pragma once
// The footprint image of one object's collision mesh: a byte a cell over the mesh's x-z extent in
// grid cells, in which the outlines of the mesh's horizontal cuts at chosen heights (or its cuts
// with the first two faces of a clip mesh) are drawn with the value 192; 128 and above count as
// footprint. Three file forms: the raw file (name + ".raw": sizes and origin, then the image),
// the bare image (name + "8Bit.raw") and the image padded with zeros to a square power of two
// (name + "8BitPow2.raw"). Files are replaced whole at once; the loaders read a file aside and
// take it only when its sizes and length agree, else warn and leave the map as it was.
//
// createObjectMap, initModule and closeModule are entry points for tools: the server calls none.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AIPathFinding/MapPos.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {
class ICollisionMesh;
class IGeometry;
}  // namespace vosk::zarn::geom

namespace vosk::qv::ai {

class ObjectMap {
public:
    static constexpr uint8_t kLineValue = 192;
    static constexpr uint8_t kFootprint = 128;
    static constexpr size_t kHeaderBytes = 24;
    // The most cells along one axis a map takes from a mesh.
    static constexpr int kMaxSide = 1 << 16;

    explicit ObjectMap(const std::string& name);
    ~ObjectMap();
    ObjectMap(const ObjectMap&) = delete;
    ObjectMap& operator=(const ObjectMap&) = delete;

    // Sizes the map to the mesh's vertices (truncate(extent x inverse scale) + 1 a side) with a
    // cleared image. False for a mesh without vertices (sizes 0) or one too wide for a map.
    bool initMap(const zarn::geom::ICollisionMesh* mesh);
    // Sizes the map to the geometry's collision mesh and draws the cuts at the heights above its
    // lowest vertex; with a clip mesh, the cuts of each face with the clip's first two faces.
    void createAndRender(const zarn::geom::IGeometry* geometry, const float* heights, int count, float,
                         const zarn::geom::ICollisionMesh* clip);

    // The point where segment a-b meets y = h (false when both ends lie on one side, or the
    // segment lies in the plane).
    bool clipLineToPlane(const zarn::Vec3& a, const zarn::Vec3& b, float h, zarn::Vec3& out) const;
    // The segment in which triangle p, q, r meets y = h.
    bool clipFaceToPlane(const zarn::Vec3& p, const zarn::Vec3& q, const zarn::Vec3& r, float h, zarn::Vec3& outA,
                         zarn::Vec3& outB) const;

    // A line of 192s between the x-z pixels of the two positions (rounded to nearest below the
    // last pixel of an axis, else truncated).
    void renderLine(const zarn::Vec3& a, const zarn::Vec3& b);
    // Bresenham's line, ends included. A pixel outside the image is reported (once a line) and not drawn.
    void renderLine(int x0, int z0, int x1, int z1);

    bool saveRawFile(const std::string& folder) const;
    bool loadRawFile(const std::string& folder);
    bool save8BitRawFile(const std::string& folder) const;
    // Reads into the image the map has (false without one); the file must hold sizeX x sizeZ bytes.
    bool load8BitRawFile(const std::string& folder);
    // The name part is *name when given, else the map's name.
    bool save8BitPow2RawFile(const std::string& folder, const std::string* name) const;

    // The grid positions the footprint pixels (128 and above) cover for an object placed by
    // `transform` (its forward axis turns the map) at `position`.
    std::vector<MapPos> footprintPositions(const zarn::Mat4& transform, const zarn::Pos3& position) const;

    const std::string& getName() const { return mName; }
    const uint8_t* getImage() const { return mImage.get(); }
    int getSizeX() const { return mSize[0]; }
    int getSizeY() const { return mSize[1]; }
    int getSizeZ() const { return mSize[2]; }
    const zarn::Vec3& getOrigin() const { return mOrigin; }
    const zarn::Vec3& getMinimum() const { return mMinimum; }
    uint8_t getPixel(int x, int z) const { return mImage[size_t(x) + size_t(mSize[0]) * size_t(z)]; }
    // The side of the square file's image: 2^k, k = truncate(log2(max(sizeX, sizeZ)) + 1).
    int getPow2Side() const;

private:
    std::string rawFileBytes() const;
    bool inImage(int x, int z) const { return x >= 0 && x < mSize[0] && z >= 0 && z < mSize[2]; }
    void refuse(const std::string& file, const std::string& fault) const;
    size_t imageBytes() const { return size_t(mSize[0]) * size_t(mSize[2]); }

    std::string mName;
    std::unique_ptr<uint8_t[]> mImage;
    int32_t mSize[3] = {0, 0, 0};
    zarn::Vec3 mOrigin{0.0f, 0.0f, 0.0f};
    zarn::Vec3 mMinimum{0.0f, 0.0f, 0.0f};
};

// Renders the footprint of every object that has collision (flag 0x200), a template and a
// geometry into one object map at heights 0.5 and 1.5, then writes the cell map `name` (pixel log
// `level`, one bit a pixel, cell log 6, the grid's size), as it was made and unpacked, to its raw
// file and 8-bit image in `folder`. The answer is that of the image's write.
bool createObjectMap(const std::string& folder, const std::string& name, int level);

// The console bindings of the object maps ("AI", access 2; there are none) join and leave the main
// console's registry. Both true.
bool initModule();
bool closeModule();

}  // namespace vosk::qv::ai
