/*
 * Draws the cuts of a collision mesh into a byte image, keeps that image in files and turns its
 * marked pixels back into grid positions. createAndRender has initMap size and clear the image,
 * cuts the faces by heights or by a clip mesh, and sends the resulting segments through renderLine
 * to a Bresenham plotter. Sizes, image and origin belong together: initMap and loadRawFile replace
 * them as a set, and until one of them succeeds there is no footprint to read. createObjectMap
 * runs the chain over the registered objects with a single reused map.
 */
#include "AIPathFinding/Main/ObjectMap.h"

#include <cmath>
#include <cstring>
#include <list>

#include "AIPathFinding/Main/Bresenham.h"
#include "AIPathFinding/Main/Brush.h"
#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/Main/LocalMapRaster.h"
#include "AIPathFinding/Main/RawBytes.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileReplace.h"
#include "Engine/Io/Stream.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::qv::ai {

// The footprint renderer's own triangle: three corners, the normal (P - Q) x (P - R) normalised by
// the engine's rule and the plane constant -(normal . P).
namespace objectmap {

struct Triangle {
    Triangle(const zarn::Vec3& p, const zarn::Vec3& q, const zarn::Vec3& r)
        : P(p), Q(q), R(r), normal(zarn::normalisedByEngineRule(zarn::crossProduct(p - q, p - r))),
          constant(-normal.dot(p)) {}

    zarn::Vec3 P, Q, R;
    // Must stay declared before the constant: members are initialised in declaration order, and
    // the constant is worked out from this normal.
    zarn::Vec3 normal;
    float constant;
};

// The same triangle as the local maps' clippers take it: their normal (R - P) x (Q - P) is this
// one turned round, so the edge planes (edge x this normal) and the inside test are the same.
ai::Triangle asRasterTriangle(const Triangle& t) { return ai::Triangle(t.P, t.Q, t.R); }

bool lineIntersection(const Triangle& t, const zarn::Vec3& point, const zarn::Vec3& dir, float& tMin, float& tMax) {
    return ai::lineIntersection(asRasterTriangle(t), point, dir, tMin, tMax, FaceClipRule::ObjectMap);
}

// A false answer means there is no segment to draw, and createAndRender then leaves outA and outB
// unread.
bool clipFaceToFace(const Triangle& a, const Triangle& b, zarn::Vec3& outA, zarn::Vec3& outB) {
    return ai::clipFaceToFace(asRasterTriangle(a), asRasterTriangle(b), outA, outB, FaceClipRule::ObjectMap);
}

constexpr const char* kObjectMapPath = "AIPathFinding/ObjectMap";

// Draws 192 into the pixels of the image; reports the first pixel of a line outside it.
class ImagePlotter {
public:
    // Borrows the image, which has to outlive the plotter; renderLine makes a fresh plotter for
    // each line.
    ImagePlotter(uint8_t* image, int sizeX, int sizeZ) : mImage(image), mSizeX(sizeX), mSizeZ(sizeZ) {}
    void plot(int x, int z) {
        // A missing image takes the same path as a pixel out of range, so a line drawn without one
        // writes nothing and is reported.
        if (mImage != nullptr && x >= 0 && x < mSizeX && z >= 0 && z < mSizeZ) {
            // Rows of x follow one another by z, the layout getPixel reads: in a map 4 wide, x 1
            // and z 2 is byte 9.
            mImage[size_t(x) + size_t(mSizeX) * size_t(z)] = ObjectMap::kLineValue;
            return;
        }
        if (mReported) return;
        mReported = true;
        reportAIAssertion(
            kObjectMapPath, __LINE__,
            "pos.getX() >= 0 && pos.getX() < mSize.getX() && pos.getZ() >= 0 && pos.getZ() < mSize.getZ()", "");
    }

private:
    uint8_t* mImage;
    int mSizeX, mSizeZ;
    bool mReported = false;
};

// The console bindings this file declares: none, under "AI" at access 2.
std::list<zarn::ConsoleObject*>& objectMapCommands() {
    // Both statics are made on the first call and live on, so initModule and closeModule are
    // handed the same list object.
    static zarn::SetConsoleClassDefaults defaults("AI", zarn::c_fullAccess);
    static std::list<zarn::ConsoleObject*> commands;
    return commands;
}

// A cell count from an extent in world units: truncate(extent x inverse scale) + 1, or -1 when
// that is no number or wider than a map may be.
int sideOf(float extent, float inverseScale) {
    const float cells = extent * inverseScale;
    // The negated comparisons also catch NaN, and they come before the conversion because turning
    // a float beyond the range of int into an int is undefined. 3.7 cells give a side of 4, 4.0
    // give 5, a flat extent of 0 gives 1, and 65536 gives -1.
    if (!(cells >= 0.0f) || !(cells < float(ObjectMap::kMaxSide))) return -1;
    return int(cells) + 1;
}

// Rounding stops at the last pixel so that a position in the final cell cannot land one past the
// edge. With size 4, 2.6 rounds to 3, while 3.7 is truncated to 3 where rounding would give 4.
int pixelOf(float v, int size) { return v < float(size - 1) ? truncatedToInt(v + 0.5f) : truncatedToInt(v); }

}  // namespace objectmap

using objectmap::kObjectMapPath;
using rawbytes::appendWord;
using rawbytes::wordAt;

ObjectMap::ObjectMap(const std::string& name) : mName(name) {}

ObjectMap::~ObjectMap() = default;

bool ObjectMap::initMap(const zarn::geom::ICollisionMesh* mesh) {
    const uint32_t n = mesh != nullptr ? mesh->getVertexCount() : 0;
    const zarn::geom::CollisionVertex* vertices = mesh != nullptr ? mesh->getVertices() : nullptr;
    if (n == 0 || vertices == nullptr) {
        // Zero sizes bring imageBytes to 0 and put every pixel out of range, so nothing can be
        // plotted after a failure.
        mSize[0] = mSize[1] = mSize[2] = 0;
        return false;
    }
    // The first vertex seeds both ends of the bounding box, which is why an empty mesh has to be
    // turned away above.
    zarn::Vec3 low = vertices[0].getPosition(), high = low;
    for (uint32_t i = 1; i < n; ++i) {
        const zarn::Vec3 p = vertices[i].getPosition();
        low.set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high.set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    const int sizes[3] = {objectmap::sideOf(high.x - low.x, MapPos::mInvScaleX),
                          objectmap::sideOf(high.y - low.y, MapPos::mInvScaleY),
                          objectmap::sideOf(high.z - low.z, MapPos::mInvScaleZ)};
    // The height is checked with the other two sides although the image has no y axis, so a mesh
    // that is too tall is refused as well.
    if (sizes[0] < 0 || sizes[1] < 0 || sizes[2] < 0) {
        zarn::streamWarning() << "The object map " << zarn::escapeForLog(mName)
                              << " is not made: its mesh spans no finite extent of at most " << kMaxSide
                              << " cells a side";
        mSize[0] = mSize[1] = mSize[2] = 0;
        return false;
    }
    // The old image is freed before the new one is allocated, so the two are never held at once.
    mImage.reset();
    for (int i = 0; i < 3; ++i) mSize[i] = sizes[i];
    // The origin is kept in cells, for footprintPositions, and the minimum in world units, for
    // createAndRender to subtract; they are not interchangeable.
    mOrigin.set(low.x * MapPos::mInvScaleX, low.y * MapPos::mInvScaleY, low.z * MapPos::mInvScaleZ);
    mMinimum = low;
    // make_unique sets the array to zero. Reusing one map for many objects depends on this, or the
    // lines of the last mesh would remain.
    mImage = std::make_unique<uint8_t[]>(imageBytes());
    return true;
}

void ObjectMap::createAndRender(const zarn::geom::IGeometry* geometry, const float* heights, int count, float,
                                const zarn::geom::ICollisionMesh* clip) {
    const auto* mesh =
        geometry != nullptr
            ? static_cast<const zarn::geom::ICollisionMesh*>(geometry->queryInterface(zarn::geom::IID_ICollisionMesh))
            : nullptr;
    // Without a collision mesh the map is left as it was, since initMap does not run; when initMap
    // fails, the sizes are already 0.
    if (mesh == nullptr || !initMap(mesh)) return;
    const zarn::geom::CollisionVertex* vertices = mesh->getVertices();
    const zarn::geom::CollisionFace* faces = mesh->getFaces();
    const uint32_t vertexCount = mesh->getVertexCount();
    // Checks a face's vertex index against the list before reading it; a face with an index out of
    // range is skipped as a whole.
    auto corner = [](const zarn::geom::CollisionVertex* list, uint32_t listSize, uint16_t index, zarn::Vec3& out) {
        if (index >= listSize) return false;
        out = list[index].getPosition();
        return true;
    };
    // The clip mesh's triangles, in face order; faces naming a vertex it does not have are left out.
    std::vector<objectmap::Triangle> clipTriangles;
    if (clip != nullptr && clip->getFaces() != nullptr && clip->getVertices() != nullptr)
        for (uint32_t f = 0; f < clip->getFaceCount(); ++f) {
            const zarn::geom::CollisionFace& face = clip->getFaces()[f];
            zarn::Vec3 p, q, r;
            if (corner(clip->getVertices(), clip->getVertexCount(), face.corner[0], p) &&
                corner(clip->getVertices(), clip->getVertexCount(), face.corner[1], q) &&
                corner(clip->getVertices(), clip->getVertexCount(), face.corner[2], r))
                clipTriangles.emplace_back(p, q, r);
        }
    const zarn::Vec3 m = mMinimum;
    const uint32_t faceCount = faces != nullptr ? mesh->getFaceCount() : 0;
    for (uint32_t f = 0; f < faceCount; ++f) {
        zarn::Vec3 p, q, r;
        if (!corner(vertices, vertexCount, faces[f].corner[0], p) ||
            !corner(vertices, vertexCount, faces[f].corner[1], q) ||
            !corner(vertices, vertexCount, faces[f].corner[2], r))
            continue;
        zarn::Vec3 a, b;
        // The choice hangs on the pointer and not on the triangles found: a clip mesh without
        // usable faces draws nothing and does not fall back to the heights.
        if (clip == nullptr) {
            // Taking the minimum off the corners makes the heights count from the lowest vertex:
            // with that vertex at y = 10, a height of 0.5 cuts the mesh at 10.5. Null heights draw
            // nothing.
            for (int i = 0; heights != nullptr && i < count; ++i)
                if (clipFaceToPlane(p - m, q - m, r - m, heights[i], a, b)) renderLine(a, b);
            continue;
        }
        // Face and clip triangles meet in untouched mesh coordinates, so the minimum comes off
        // only the ends of the segment found.
        const objectmap::Triangle face(p, q, r);
        // A clip mesh of fewer than two faces is read as far as it has them.
        for (size_t c = 0; c < clipTriangles.size() && c < 2; ++c)
            if (objectmap::clipFaceToFace(face, clipTriangles[c], a, b)) renderLine(a - m, b - m);
    }
}

// Reads no member, nor does clipFaceToPlane below, so both give the same result whatever the state
// of the map.
bool ObjectMap::clipLineToPlane(const zarn::Vec3& a, const zarn::Vec3& b, float h, zarn::Vec3& out) const {
    return ai::clipLineToPlane(a, b, h, out, false);
}

bool ObjectMap::clipFaceToPlane(const zarn::Vec3& p, const zarn::Vec3& q, const zarn::Vec3& r, float h,
                                zarn::Vec3& outA, zarn::Vec3& outB) const {
    return ai::clipFaceToPlane(p, q, r, h, outA, outB, false);
}

void ObjectMap::renderLine(const zarn::Vec3& a, const zarn::Vec3& b) {
    // y is dropped here, so cuts at different heights fall on top of one another in the one image.
    renderLine(objectmap::pixelOf(a.x, mSize[0]), objectmap::pixelOf(a.z, mSize[2]), objectmap::pixelOf(b.x, mSize[0]),
               objectmap::pixelOf(b.z, mSize[2]));
}

void ObjectMap::renderLine(int x0, int z0, int x1, int z1) {
    objectmap::ImagePlotter plotter(mImage.get(), mSize[0], mSize[2]);
    Bresenham<objectmap::ImagePlotter>(&plotter).originalLine(x0, z0, x1, z1);
}

// ---- Files -----------------------------------------------------------------------------------

void ObjectMap::refuse(const std::string& file, const std::string& fault) const {
    // Only logs; the caller returns false itself. The closing words hold because the loaders call
    // this before they change any member, an order to keep when adding a check.
    zarn::streamWarning() << "Refused the object map file \"" << zarn::escapeForLog(file) << "\": " << fault
                          << "; the map " << zarn::escapeForLog(mName) << " is unchanged";
}

std::string ObjectMap::rawFileBytes() const {
    std::string out;
    // Three sizes and three origin values of 4 bytes each make up the 24 bytes of kHeaderBytes.
    // The y size is stored but does not count towards the image, so a 4 x 9 x 3 map takes 24 + 12
    // = 36 bytes. mMinimum is not written, and a map that loads the file keeps the one it had.
    for (int32_t size : mSize) appendWord(out, uint32_t(size));
    for (float value : {mOrigin.x, mOrigin.y, mOrigin.z}) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        appendWord(out, bits);
    }
    if (mImage != nullptr) out.append(reinterpret_cast<const char*>(mImage.get()), imageBytes());
    return out;
}

// The folder is joined to the name as it stands, so it must end in its own separator; this goes
// for all the savers and loaders. A map with zero sizes can be written, but loadRawFile refuses
// the result.
bool ObjectMap::saveRawFile(const std::string& folder) const {
    return zarn::io::replaceFileContents(folder + mName + ".raw", rawFileBytes());
}

bool ObjectMap::loadRawFile(const std::string& folder) {
    const std::string path = folder + mName + ".raw";
    zarn::io::File in;
    // A file that does not open gives false without a warning; the warnings are for files that
    // open and do not fit.
    if (!in.open(path, zarn::io::Open, zarn::io::Read, 0)) return false;
    const int64_t fileSize = in.getSize();
    uint8_t header[kHeaderBytes];
    if (fileSize < int64_t(kHeaderBytes) || in.getStream()->read(header, kHeaderBytes) != kHeaderBytes) {
        refuse(path, "it ends inside its " + std::to_string(kHeaderBytes) + "-byte header");
        return false;
    }
    int32_t sizes[3];
    for (int i = 0; i < 3; ++i) sizes[i] = int32_t(wordAt(header + 4 * i));
    // Sizes of 0 or less must go before the product below, where two negative ones would multiply
    // to a plausible positive length.
    for (int i = 0; i < 3; ++i)
        if (sizes[i] < 1) {
            refuse(path, "a size of " + std::to_string(sizes[i]) + " is below 1");
            return false;
        }
    // Widened to 64 bits first, since two 32-bit sizes can overflow an int; y takes no part.
    const int64_t expected = int64_t(sizes[0]) * sizes[2];
    // Comparing with the real file length before allocating keeps a header with huge sizes from
    // claiming memory that the file cannot fill.
    if (fileSize - int64_t(kHeaderBytes) != expected) {
        refuse(path, "it holds " + std::to_string(fileSize - int64_t(kHeaderBytes)) + " image bytes, not the " +
                         std::to_string(sizes[0]) + " x " + std::to_string(sizes[2]) + " = " +
                         std::to_string(expected) + " of its sizes");
        return false;
    }
    auto image = std::make_unique<uint8_t[]>(size_t(expected));
    std::vector<uint8_t> bytes;
    // Asks for one byte more than needed, so a file that holds more than its measured length is
    // refused and not silently cut short.
    if (rawbytes::readUpTo(*in.getStream(), bytes, size_t(expected) + 1) != size_t(expected)) {
        refuse(path, "its image could not be read whole");
        return false;
    }
    std::memcpy(image.get(), bytes.data(), size_t(expected));
    float origin[3];
    for (int i = 0; i < 3; ++i) {
        const uint32_t bits = wordAt(header + 12 + 4 * i);
        std::memcpy(&origin[i], &bits, sizeof bits);
    }
    // The members change only from here on, with all checks passed and the image read in full, so
    // a refused file leaves the map whole.
    for (int i = 0; i < 3; ++i) mSize[i] = sizes[i];
    mOrigin.set(origin[0], origin[1], origin[2]);
    mImage = std::move(image);
    return true;
}

bool ObjectMap::save8BitRawFile(const std::string& folder) const {
    // A map without an image writes an empty file.
    const std::string bytes =
        mImage != nullptr ? std::string(reinterpret_cast<const char*>(mImage.get()), imageBytes()) : std::string();
    return zarn::io::replaceFileContents(folder + mName + "8Bit.raw", bytes);
}

bool ObjectMap::load8BitRawFile(const std::string& folder) {
    // The bare file carries no sizes, so they have to come from the image the map already has.
    if (mImage == nullptr) return false;
    const std::string path = folder + mName + "8Bit.raw";
    zarn::io::File in;
    if (!in.open(path, zarn::io::Open, zarn::io::Read, 0)) return false;
    const size_t expected = imageBytes();
    std::vector<uint8_t> bytes;
    // The extra byte tells a longer file from an exact one: for a 12-byte image 13 are asked for,
    // so 12 fits, 13 means too long and 9 means too short.
    const size_t got = rawbytes::readUpTo(*in.getStream(), bytes, expected + 1);
    if (got != expected) {
        refuse(path, (got > expected ? std::string("it holds more than")
                                     : "it holds " + std::to_string(got) + " bytes, not") +
                         " the " + std::to_string(mSize[0]) + " x " + std::to_string(mSize[2]) + " = " +
                         std::to_string(expected) + " bytes of the map's image");
        return false;
    }
    // An empty vector may hand out a null pointer, which memcpy must not be given even for a
    // length of 0.
    if (expected > 0) std::memcpy(mImage.get(), bytes.data(), expected);
    return true;
}

int ObjectMap::getPow2Side() const {
    // Gives the bit count of n, so an exact power of two still moves up to the next one: 5 gives 3
    // and a side of 8, and 4 also gives 3 and 8. An axis of size 0 counts as 0, so an empty map
    // has side 1.
    auto power = [](int n) { return int(std::log10(double(n)) / std::log10(2.0) + 1.0); };
    const int k = std::max(mSize[0] > 0 ? power(mSize[0]) : 0, mSize[2] > 0 ? power(mSize[2]) : 0);
    return 1 << k;
}

bool ObjectMap::save8BitPow2RawFile(const std::string& folder, const std::string* name) const {
    const size_t side = size_t(getPow2Side());
    // Starts as all zeros, which become the padding. The side is never below either size, and the
    // row copies below rely on that to stay inside the buffer.
    std::string bytes(side * side, '\0');
    if (mImage != nullptr)
        for (int z = 0; z < mSize[2]; ++z)
            std::memcpy(bytes.data() + side * size_t(z), mImage.get() + size_t(mSize[0]) * size_t(z), size_t(mSize[0]));
    return zarn::io::replaceFileContents(folder + (name != nullptr ? *name : mName) + "8BitPow2.raw", bytes);
}

// ---- Footprints ------------------------------------------------------------------------------

std::vector<MapPos> ObjectMap::footprintPositions(const zarn::Mat4& transform, const zarn::Pos3& position) const {
    std::vector<MapPos> out;
    // getPixel does not check for an image, so this has to come before the loop.
    if (mImage == nullptr) return out;
    // The x and z of the forward axis serve as sine and cosine of the turn about y; no other
    // element of the matrix is read, so its tilt and translation have no effect.
    const float fx = transform.m[8], fz = transform.m[10];
    for (int z = 0; z < mSize[2]; ++z)
        for (int x = 0; x < mSize[0]; ++x) {
            if (getPixel(x, z) < kFootprint) continue;
            // Takes the middle of the pixel and adds the origin, both in cells, which gives the
            // place relative to the object's own zero point, about which it is then turned.
            const float vx = float(x) + 0.5f + mOrigin.x, vz = float(z) + 0.5f + mOrigin.z;
            // With fx 0 and fz 1 nothing turns; with fx 1 and fz 0 the point (2.5, 0.5) becomes
            // (0.5, -2.5). Scaling to world units follows the turn, and the position is added
            // last.
            const float wx = (vx * fz + vz * fx) * MapPos::mScaleX + position.x;
            const float wz = (vz * fz - vx * fx) * MapPos::mScaleZ + position.z;
            // Turned pixels can round to the same grid position, and repeats are not removed.
            out.emplace_back(truncatedToInt(wx + 0.5f), 0, truncatedToInt(wz + 0.5f));
        }
    return out;
}

bool createObjectMap(const std::string& folder, const std::string& name, int level) {
    // One map serves all objects; a successful initMap gives it new sizes and a cleared image each
    // time.
    ObjectMap objectMap("Dummy");
    CellMap cellMap(name, level, 0, 6, MapPos::mSizeXInBits, MapPos::mSizeZInBits);
    cellMap.unPack(MapPos(0, 0, 0), MapPos(0, 0, 0));
    // The brush each footprint position would be stamped with: 5 x 5 without its corners and centre.
    Brush brush(5, 5);
    for (unsigned i = 0; i < 5; ++i)
        for (unsigned j = 0; j < 5; ++j) {
            // Leaving out four corners and the centre, the loop sets 20 of the 25 cells.
            const bool corner = (i == 0 || i == 4) && (j == 0 || j == 4);
            if (!corner && !(i == 2 && j == 2)) brush.set(j, i);
        }
    const float heights[2] = {0.5f, 1.5f};
    if (zarn::world::objectManager != nullptr)
        for (const auto& [id, object] : zarn::world::objectManager->getAllRegisteredObjects()) {
            // The tests run in this order because the later ones call through the object pointer,
            // which may be null.
            if (object == nullptr || (object->getFlags() & zarn::world::OFHasCollision) == 0 ||
                object->getTemplate() == nullptr)
                continue;
            const auto* geometry = static_cast<const zarn::geom::IGeometry*>(
                object->queryComponent(zarn::geom::IID_IGeometry, zarn::geom::IID_IGeometry));
            if (geometry == nullptr) continue;
            objectMap.createAndRender(geometry, heights, 2, 25.0f, nullptr);
            // Only the turn is taken from this matrix; the place is the absolute position, with or
            // without a parent.
            const zarn::Mat4& transform = object->getParent() != nullptr ? object->getRelativeTransformation()
                                                                         : object->getAbsoluteTransformation();
            // The footprint's grid positions are worked out, but nothing is stamped into the cell map:
            // its files hold the map as it was made.
            (void)objectMap.footprintPositions(transform, object->getAbsolutePosition());
        }
    cellMap.saveRawFile(folder);
    return cellMap.save8BitRawFile(folder);
}

bool initModule() {
    zarn::mainConsoleObjects.registerConsoleObjects(objectmap::objectMapCommands());
    return true;
}

bool closeModule() {
    // Hands over the same static list that initModule registered, so the two calls work as a pair.
    zarn::mainConsoleObjects.unregisterConsoleObjects(objectmap::objectMapCommands());
    return true;
}

}  // namespace vosk::qv::ai
