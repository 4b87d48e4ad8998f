/*
 * Tessellates a sphere and a plane on a grid and keeps only how large the lists came out. Settings
 * are copied from template to instance once, when createGeometry constructs it; after that the
 * template passes on only a new tesselation and reloadShader. An instance holds a reference to its
 * template, while the template lists instances by plain pointer and relies on their destructors to
 * leave the list. makeScript on an instance compares it with its template and writes only what
 * differs.
 */
#include "Engine/GeomBase/SimpleGeom.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/Stream.h"

namespace vosk::zarn::geom {

namespace {

constexpr const char* kSimpleGeomSource = "Engine/GeomBase/SimpleGeom";

bool writeAll(io::IStream* stream, const std::string& text) {
    return stream->write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

// Default stream precision gives six significant digits, so 0.1234567 comes out as 0.123457, and a
// vector of 1, 0.5 and 2 as 1/0.5/2.
std::string slashed(const Vec3& v) {
    std::ostringstream out;
    out << v.x << "/" << v.y << "/" << v.z;
    return out.str();
}

float clampAngle(float angle) { return std::clamp(angle, -1000.0f, 1000.0f); }

// Every grid cell as six grid numbers: two triangles.
template <class Emit>
void forEachCellCorner(const Tesselation& grid, Emit emit) {
    const uint32_t n = grid.x, m = grid.y;
    // Writing j + 1 < m instead of j < m - 1 keeps an m of 0 from wrapping, and a single row or
    // column emits nothing. A grid of 3 by 2 has two cells; the first emits 0, 3, 1 and 3, 4, 1.
    for (uint32_t j = 0; j + 1 < m; ++j)
        for (uint32_t i = 0; i + 1 < n; ++i) {
            const uint32_t corners[6] = {j * n + i,       (j + 1) * n + i,     j * n + i + 1,
                                         (j + 1) * n + i, (j + 1) * n + i + 1, j * n + i + 1};
            for (uint32_t c : corners) emit(c);
        }
}

// Runs from 0 to exactly 1: a count of 3 gives 0, 0.5 and 1. A count of 1 would divide by zero, so
// it gives 0.
float gridStep(uint32_t index, uint32_t count) { return count > 1 ? float(index) / float(count - 1) : 0.0f; }

LocalBoundingBox& sharedBox() {
    static LocalBoundingBox box(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f));
    return box;
}

}  // namespace

std::string simpleGeomTypeName(SimpleGeomType type) {
    switch (type) {
        case SGT_Sphere: return "Sphere";
        case SGT_Box: return "Box";
        case SGT_Plane: return "Plane";
    }
    return std::string();
}

SimpleGeomType parseSimpleGeomType(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    in >> word;
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char
    // parameter.
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (word == "box") return SGT_Box;
    if (word == "plane") return SGT_Plane;
    return SGT_Sphere;
}

bool isUsableTesselation(const Tesselation& t) {
    return t.x >= 1 && t.y >= 1 && t.x <= kMaxTesselation && t.y <= kMaxTesselation;
}

Vertex1SetTex2D evalSphereVertex(float a, float b) {
    constexpr float kPi = 3.1415927f, kHalfPi = 1.5707964f, kTwoPi = 6.2831855f;
    // With a at 0 the latitude is minus a quarter turn, and the negated sine puts that pole at y =
    // 0.5; a at 1 gives y = -0.5. With a and b both 0.5 the point is (0.5, 0, 0), up to rounding.
    // For inputs from 0 to 1 the clamp changes nothing.
    const float latitude = clampAngle(a * kPi - kHalfPi);
    const float longitude = clampAngle(b * kTwoPi - kPi);
    const Vec3 position(0.5f * std::cos(longitude) * std::cos(latitude), 0.5f * -std::sin(latitude),
                        0.5f * std::sin(longitude) * std::cos(latitude));
    const Vec3 normal = normalisedByEngineRule(position);
    return {position.x, position.y, position.z, normal.x, normal.y, normal.z, b, a};
}

void buildSphere(const Tesselation& grid, SimpleGeomBuild& out) {
    out.sphereVertices.clear();
    out.sphereTriangles.clear();
    out.sphereVertices.reserve(size_t(grid.x) * grid.y);
    for (uint32_t j = 0; j < grid.y; ++j)
        for (uint32_t i = 0; i < grid.x; ++i)
            out.sphereVertices.push_back(evalSphereVertex(gridStep(i, grid.x), gridStep(j, grid.y)));
    // Needs the finished vertices, since triangles are stored as whole copies and not as indexes.
    // The default 40 by 40 grid has 1600 vertices and 39 * 39 * 6 = 9126 triangle corners.
    forEachCellCorner(grid, [&](uint32_t c) { out.sphereTriangles.push_back(out.sphereVertices[c]); });
}

void buildPlane(const Tesselation& grid, SimpleGeomBuild& out) {
    out.planeVertices.clear();
    out.planeIndexes.clear();
    out.planeVertices.reserve(size_t(grid.x) * grid.y);
    for (uint32_t j = 0; j < grid.y; ++j)
        for (uint32_t i = 0; i < grid.x; ++i) {
            const float s = gridStep(i, grid.x), t = gridStep(j, grid.y);
            out.planeVertices.push_back({2.0f * s - 1.0f, 0.0f, 2.0f * t - 1.0f, 0.0f, 1.0f, 0.0f, s, t});
        }
    // The largest usable grid, 256 by 256, ends at index 65535, the highest a uint16_t holds.
    forEachCellCorner(grid, [&](uint32_t c) { out.planeIndexes.push_back(static_cast<uint16_t>(c)); });
}

// ---- Template -------------------------------------------------------------------------------------

IBase* SimpleGeomTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<SimpleGeomTemplate>(iid, outer);
}

SimpleGeomTemplate::~SimpleGeomTemplate() = default;

IBase* SimpleGeomTemplate::queryInterface(uint32_t iid) const {
    auto* self = const_cast<SimpleGeomTemplate*>(this);
    // IBase is reachable through several bases, so requests for it go through ISimpleGeomTemplate
    // each time and yield one stable pointer. No reference is added in this body.
    if (iid == IID_IBase || iid == IID_IPersist || iid == IID_IGeometryTemplate || iid == IID_ISimpleGeomTemplate)
        return static_cast<ISimpleGeomTemplate*>(self);
    if (iid == IID_IScaleable) return static_cast<IScaleable*>(self);
    if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(self);
    return nullptr;
}

IGeometry* SimpleGeomTemplate::createGeometry() {
    auto* instance = new SimpleGeom(*this);
    mInstances.push_back(instance);
    return instance;
}

void SimpleGeomTemplate::setTesselation(const Tesselation& tesselation) {
    if (!isUsableTesselation(tesselation)) {
        streamWarning() << "SimpleGeom template \"" << escapeForLog(mName) << "\": tesselation " << tesselation.x << "/"
                        << tesselation.y << " refused: each side must be 1 to " << kMaxTesselation;
        return;
    }
    mTesselation = tesselation;
    for (SimpleGeom* instance : mInstances) instance->setTesselation(tesselation);
}

void SimpleGeomTemplate::reloadShader() {
    for (SimpleGeom* instance : mInstances) instance->reloadShader();
}

void SimpleGeomTemplate::remove(SimpleGeom* instance) { mInstances.remove(instance); }

bool SimpleGeomTemplate::makeScript(io::IStream* stream) {
    std::string text = "GeometryTemplate.create SimpleGeom " + mName + "\n";
    text += "GeometryTemplate.type " + simpleGeomTypeName(mType) + "\n";
    text += "GeometryTemplate.shader " + mShader + "\n";
    text += "GeometryTemplate.color " + slashed(mColor) + "\n";
    text += "GeometryTemplate.scale " + slashed(mScale) + "\n";
    return writeAll(stream, text);
}

// ---- Instance -------------------------------------------------------------------------------------

IBase* SimpleGeom::create(uint32_t iid, IBase* outer) { return createInstanceOf<SimpleGeom>(iid, outer); }

// Like the other constructor this builds the sphere twice and the plane once, so buildSizes starts
// with sphereBuilds at 2 and planeBuilds at 1.
SimpleGeom::SimpleGeom() {
    buildSphereOnly();
    build();
}

SimpleGeom::SimpleGeom(SimpleGeomTemplate& owner)
    : mType(owner.getType()), mScale(owner.getScale()), mColor(owner.getColor()), mShader(owner.getShader()),
      mTemplate(&owner) {
    setTesselation(owner.getTesselation());
    owner.addRef();
    build();
}

SimpleGeom::~SimpleGeom() {
    if (mTemplate != nullptr) {
        // The release may destroy the template, so leaving its list has to come first.
        mTemplate->remove(this);
        mTemplate->release();
    }
}

IBase* SimpleGeom::queryInterface(uint32_t iid) const {
    auto* self = const_cast<SimpleGeom*>(this);
    if (iid == IID_IBase || iid == IID_IRenderable || iid == IID_IGeometry || iid == IID_ISimpleGeom)
        return static_cast<ISimpleGeom*>(self);
    if (iid == IID_IScaleable) return static_cast<IScaleable*>(self);
    if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(self);
    return nullptr;
}

LocalBoundingBox& SimpleGeom::getBoundingBox() {
    LocalBoundingBox& box = sharedBox();
    box.min = Vec3(-0.5f * mScale.x, -0.5f * mScale.y, -0.5f * mScale.z);
    box.max = Vec3(0.5f * mScale.x, 0.5f * mScale.y, 0.5f * mScale.z);
    box.radiusOutOfDate = true;
    return box;
}

// Half the largest scale component: a scale of 2/1/4 gives 2.
float SimpleGeom::getRadius() { return 0.5f * std::max({mScale.x, mScale.y, mScale.z}); }

void SimpleGeom::setTransformation(const Mat4& transformation) {
    mTransformation = transformation;
    // The scale is read at this moment, so a later setScale takes effect only at the next call.
    // Only the first three diagonal elements are multiplied, and a scale of 1/1/1 leaves the
    // matrix as given.
    if (mScale.x == 1.0f && mScale.y == 1.0f && mScale.z == 1.0f) return;
    mTransformation[0] *= mScale.x;
    mTransformation[5] *= mScale.y;
    mTransformation[10] *= mScale.z;
}

void SimpleGeom::setTesselation(const Tesselation& tesselation) {
    if (!isUsableTesselation(tesselation)) {
        streamWarning() << "SimpleGeom: tesselation " << tesselation.x << "/" << tesselation.y
                        << " refused: each side must be 1 to " << kMaxTesselation;
        return;
    }
    // Stored before building because buildSphereOnly reads the member. The plane sizes stay those
    // of its last build.
    mTesselation = tesselation;
    buildSphereOnly();
}

void SimpleGeom::build() {
    buildSphereOnly();
    // The box is the shared renderer block, which the server never makes.
    buildPlaneOnly();
}

void SimpleGeom::buildSphereOnly() {
    SimpleGeomBuild lists;
    buildSphere(mTesselation, lists);
    mBuildSizes.sphereVertices = lists.sphereVertices.size();
    mBuildSizes.sphereTriangles = lists.sphereTriangles.size();
    ++mBuildSizes.sphereBuilds;
    printStub("important?", kSimpleGeomSource, 408);
}

void SimpleGeom::buildPlaneOnly() {
    SimpleGeomBuild lists;
    buildPlane(mTesselation, lists);
    mBuildSizes.planeVertices = lists.planeVertices.size();
    mBuildSizes.planeIndexes = lists.planeIndexes.size();
    ++mBuildSizes.planeBuilds;
    printStub("ugh.", kSimpleGeomSource, 483);
}

bool SimpleGeom::makeScript(io::IStream* stream) {
    SimpleGeomTemplate* t = mTemplate;
    std::string text;
    // Without a template all four lines are written. With one, an instance that matches it yields
    // empty text, and writeAll is still called with zero bytes.
    if (t == nullptr || t->getType() != mType) text += "Object.geometry.type " + simpleGeomTypeName(mType) + "\n";
    if (t == nullptr || !(t->getScale() == mScale)) text += "Object.geometry.scale " + slashed(mScale) + "\n";
    if (t == nullptr || !(t->getColor() == mColor)) text += "Object.geometry.color " + slashed(mColor) + "\n";
    if (t == nullptr || t->getShader() != mShader) text += "Object.geometry.shader " + mShader + "\n";
    return writeAll(stream, text);
}

}  // namespace vosk::zarn::geom
