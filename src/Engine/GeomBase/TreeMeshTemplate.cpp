/*
 * Builds, loads, saves and unloads tree templates and hands out their trees. The first tree
 * requested triggers the file load, which reads the image into local variables, checks it and only
 * then moves it into the members; the centre, radius and extents are derived from the bounding box
 * at that point. Trees are listed by plain pointer, and removing the last one unloads the
 * template. Collider lookups go through the shared collision level, which can lie past the end of
 * the list or meet an emptied entry, so callers must expect null. Saving writes the fields in the
 * order loading reads them.
 */
#include <algorithm>
#include <cmath>
#include <sstream>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/GeomBase/TreeMesh.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/IStreamPersist.h"
#include "Engine/Io/StreamUtil.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/Math/Random.h"

namespace vosk::zarn::geom {

namespace {

constexpr const char* kTemplateSource = "Engine/GeomBase/TreeMeshTemplate";
constexpr float kTwoPiRadians = 6.2831855f;

// Reads the fields of a ".tm" image, each with its stored width, and tells whether a count of
// records of a given size still fits in what the stream holds before anything is allocated.
class TreeFileReader {
public:
    // The stream is borrowed: no reference is taken, so it must outlive the reader.
    explicit TreeFileReader(io::IStream* stream) : mStream(stream) {}

    bool u32(uint32_t& v) { return io::safeRead(mStream, v); }
    bool u16(uint16_t& v) { return io::safeRead(mStream, v); }
    bool f32(float& v) { return io::safeRead(mStream, v); }
    // The && chain stops at the first failed read, leaving the remaining components as they were;
    // callers must discard the value when this answers false.
    bool vec3(Vec3& v) { return f32(v.x) && f32(v.y) && f32(v.z); }
    bool box(LocalBoundingBox& b) { return vec3(b.min) && vec3(b.max); }
    // Both operands are 64 bits wide, so a 32-bit count times a small record size cannot wrap.
    // With 100 bytes left, 2 vertices of 44 bytes fit (88) and 3 do not (132).
    bool fits(uint64_t count, uint64_t recordSize) const { return count * recordSize <= mStream->getAvailableBytes(); }

private:
    io::IStream* mStream;
};

// Minimum corner first, then maximum, each as x, y, z: the order TreeFileReader::box() reads them
// in.
bool writeBox(io::IStream* stream, const LocalBoundingBox& box) {
    bool whole = true;
    for (const Vec3* v : {&box.min, &box.max})
        for (int i = 0; i < 3; ++i) whole = io::safeWrite(stream, (*v)[i]) && whole;
    return whole;
}

// Entries are set to null after their release but the list keeps its length, so calling this again
// on the same list releases nothing twice.
template <class T>
void releaseAll(std::vector<T*>& list) {
    for (T*& entry : list) {
        if (entry != nullptr) entry->release();
        entry = nullptr;
    }
}

}  // namespace

// ---- Construction --------------------------------------------------------------------------------

IBase* TreeMeshTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<TreeMeshTemplate>(iid, outer); }

namespace {
// The cosine and sine of one angle always give a vector of length 1. A draw of 0.25, for example,
// is a quarter turn and gives about (0, 1).
Vec2 drawnDirection() {
    const float theta = kTwoPiRadians * Rand.getUniform();
    return Vec2(std::cos(theta), std::sin(theta));
}
// Each template draws its own direction and its own secondary value, so two templates built one
// after the other generally sway differently. The two draws are separate statements, which fixes
// the order in which they take numbers from the shared generator.
SwayerTemplate makeTreeSway() {
    Vec2 direction = drawnDirection();
    const float secondary = 0.1f * Rand.getUniform();
    return SwayerTemplate(false, 10.0f, 2.5f, 1.0f, 0.0f, secondary, 1.0f, 0.2f, direction);
}
}  // namespace

TreeMeshTemplate::TreeMeshTemplate() : mSway(makeTreeSway()) {
    // Marks the radius as not yet computed, so that a reader checking the flag calls calcRadius()
    // first, as load() does for the bounding box.
    mBoundingBox.radiusOutOfDate = true;
    mLightingBox.radiusOutOfDate = true;
}

// A loaded collision mesh is one object held by two references, one in each list, so both lists
// must be released for it to go.
TreeMeshTemplate::~TreeMeshTemplate() {
    dropBlocks();
    releaseAll(mColliders);
    releaseAll(mCollisionMeshes);
}

// No reference is added here: a caller that keeps the pointer must call addRef() itself. Each cast
// selects the base subobject the caller will cast back from, and with several bases these can lie
// at different addresses, so the casts cannot be swapped for one another.
IBase* TreeMeshTemplate::queryInterface(uint32_t iid) const {
    auto* self = const_cast<TreeMeshTemplate*>(this);
    if (iid == IID_IBase || iid == IID_IPersist || iid == IID_IGeometryTemplate || iid == IID_ITreeMeshTemplate)
        return static_cast<ITreeMeshTemplate*>(self);
    if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(self);
    if (iid == IID_IScaleable) return static_cast<IScaleable*>(self);
    return nullptr;
}

// ---- Settings ------------------------------------------------------------------------------------

void TreeMeshTemplate::setBillboardEnable(bool on) {
    mBillboardEnable = on;
    if (mLoaded) loadBillboard();
}

void TreeMeshTemplate::setScale(const Vec3& scale) {
    // A refused scale returns before the assignment, so the previous scale stays in force.
    if (!isUsableScale(scale)) {
        streamWarning() << "TreeMesh template \"" << escapeForLog(mName) << "\": scale " << scale.x << "/" << scale.y
                        << "/" << scale.z << " refused: every component must be finite and not 0";
        return;
    }
    mScale = scale;
}

bool TreeMeshTemplate::makeScript(io::IStream* stream) {
    const std::string line = "GeometryTemplate.create TreeMesh " + mName + "\n";
    return stream->write(line.data(), static_cast<uint32_t>(line.size())) == line.size();
}

// ---- Instances -----------------------------------------------------------------------------------

IGeometry* TreeMeshTemplate::createGeometry() {
    // A failed load is not remembered, so the next call tries the file again.
    if (!mLoaded && !load()) return nullptr;
    auto* tree = new TreeMesh(*this);
    // The list holds the tree without counting it, so an entry is valid only until the tree is
    // destroyed; remove() has to be called by then.
    mInstances.push_back(tree);
    return tree;
}

// The pointer is only compared, not followed. A tree that is not listed changes nothing in the
// list, but the template is still unloaded if the list is empty.
void TreeMeshTemplate::remove(TreeMesh* tree) {
    auto it = std::find(mInstances.begin(), mInstances.end(), tree);
    if (it != mInstances.end()) mInstances.erase(it);
    if (mInstances.empty()) unload();
}

// The level is set without a range check, so it is checked here. After a load the list has one
// entry: level 0 gives that entry, which may be null, and level 1 or above gives null.
IVectorCollider* TreeMeshTemplate::colliderAtLevel() const {
    return mCollisionLevel < mColliders.size() ? mColliders[mCollisionLevel] : nullptr;
}

ICollisionMesh* TreeMeshTemplate::collisionMeshAtLevel() const {
    return mCollisionLevel < mCollisionMeshes.size() ? mCollisionMeshes[mCollisionLevel] : nullptr;
}

// ---- The ".tm" file ------------------------------------------------------------------------------

bool TreeMeshTemplate::load() {
    const std::string name = mFile + ".tm";
    io::IStream* stream =
        io::fileManager != nullptr ? io::fileManager->open("TreeMesh/" + name, io::Open, io::Read, 0) : nullptr;
    if (stream == nullptr) {
        streamWarning() << "Couldn't open TreeMesh file \"" << name << "\"";
        return false;
    }
    const bool loaded = load(stream, name);
    // open() handed over a reference, which is dropped whether or not the image was accepted.
    stream->release();
    return loaded;
}

// Fields are read strictly in file order, and each one is checked before anything later depends on
// it. Members are first written after the last index has passed, so every early return only has
// local values to clean up. Bytes after the last index are not looked at.
bool TreeMeshTemplate::load(io::IStream* stream, const std::string& name) {
    static unsigned int timer = Profiler::NoTimer;
    ScopedProfilerTimer timed(timer, "TreeMesh_load");
    auto refuse = [&name](const std::string& why) {
        streamWarning() << "TreeMesh file \"" << escapeForLog(name) << "\" refused: " << why;
        return false;
    };
    TreeFileReader in(stream);

    uint32_t version = 0, reserved = 0;
    if (!in.u32(version) || !in.u32(reserved)) return refuse("it ends inside its header");
    if (version != kFileVersion)
        return refuse("version " + std::to_string(version) + ", only version " + std::to_string(kFileVersion) +
                      " is read");

    uint32_t angleCount = 0;
    LocalBoundingBox box{Vec3(0, 0, 0), Vec3(0, 0, 0)}, lightingBox{Vec3(0, 0, 0), Vec3(0, 0, 0)};
    if (!in.u32(angleCount) || !in.box(box) || !in.box(lightingBox)) return refuse("it ends inside its boxes");
    const float corners[12] = {box.min.x,         box.min.y,         box.min.z,         box.max.x,
                               box.max.y,         box.max.z,         lightingBox.min.x, lightingBox.min.y,
                               lightingBox.min.z, lightingBox.max.x, lightingBox.max.y, lightingBox.max.z};
    // The centre, radius and extents are computed from these corners, so one NaN or infinity would
    // spread into all of them.
    if (!allFinite(corners, 12)) return refuse("a corner of its boxes is not a finite number");

    std::vector<Block> blocks[4];
    for (int list = 0; list < 4; ++list) {
        std::string why;
        if (!io::read(stream, blocks[list], &why)) return refuse("block list " + std::to_string(list) + " " + why);
    }

    uint32_t classId = 0;
    if (!in.u32(classId)) return refuse("it ends before its collider class id");
    IVectorCollider* collider = nullptr;
    // Id 0 means the tree has no collision mesh: the collider stays null and the vertex count
    // follows directly in the stream.
    if (classId != 0) {
        std::string className;
        // rfind with position 0 can only match at the start of the name, so this is a "begins
        // with" test; the prefix further inside a name does not count.
        const bool isCollisionMesh = classManager != nullptr && classManager->getClassName(classId, className) &&
                                     className.rfind(kCollisionMeshClassPrefix, 0) == 0;
        if (isCollisionMesh)
            collider =
                static_cast<IVectorCollider*>(classManager->createInstance(classId, IID_IVectorCollider, nullptr));
        // Both interfaces are required up front because the code below uses the results of the
        // same queries without testing them for null.
        if (collider != nullptr && (collider->queryInterface(IID_ICollisionMesh) == nullptr ||
                                    collider->queryInterface(io::IID_IStreamPersist) == nullptr)) {
            collider->release();
            collider = nullptr;
        }
        if (collider == nullptr) {
            Debug::constdebug(DTAssert, kTemplateSource, __LINE__, "m_collider[coli] != __null")
                << "Unable to create collider with class id " << classId;
            return false;
        }
        auto* persist = static_cast<io::IStreamPersist*>(collider->queryInterface(io::IID_IStreamPersist));
        // The collider reads its own data from the shared stream and must stop exactly at its end,
        // since the vertex count is read from wherever it leaves off.
        if (!persist->load(stream)) {
            streamWarning() << "Error loading collision mesh";
            collider->release();
            return false;
        }
    }
    // From here to the takeover the collider is owned by this function alone, so every refusal
    // must call this first or the object leaks.
    auto dropCollider = [&collider] {
        if (collider != nullptr) collider->release();
        return false;
    };

    uint32_t vertexCount = 0;
    if (!in.u32(vertexCount) || !in.fits(vertexCount, VertexDifNormal2SetTex2D::kStoredSize)) {
        dropCollider();
        return refuse("it counts " + std::to_string(vertexCount) + " vertices, more than the file holds");
    }
    std::vector<VertexDifNormal2SetTex2D> vertices;
    if (!io::readElements(stream, vertexCount, vertices)) {
        dropCollider();
        return refuse("a vertex is cut short");
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        const VertexDifNormal2SetTex2D& v = vertices[i];
        const float values[10] = {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y,
                                  v.normal.z,   v.tex0.x,     v.tex0.y,     v.tex1.x,   v.tex1.y};
        if (!allFinite(values, 10)) {
            dropCollider();
            return refuse("vertex " + std::to_string(i) + " holds a value that is not a finite number");
        }
    }
    // Two bytes per index are checked against what is left before the vector is allocated, so its
    // size is bounded by the size of the file.
    uint32_t indexCount = 0;
    if (!in.u32(indexCount) || !in.fits(indexCount, 2)) {
        dropCollider();
        return refuse("it counts " + std::to_string(indexCount) + " indexes, more than the file holds");
    }
    std::vector<uint16_t> indexes(indexCount);
    for (uint32_t i = 0; i < indexCount; ++i) {
        if (!in.u16(indexes[i])) {
            dropCollider();
            return refuse("an index is cut short");
        }
        // Whoever draws with these uses them as positions in the vertex list. With 4 vertices,
        // index 3 passes and 4 is refused; with no vertices, any index at all is refused.
        if (indexes[i] >= vertexCount) {
            dropCollider();
            return refuse("index " + std::to_string(i) + " is " + std::to_string(indexes[i]) + ", not below the " +
                          std::to_string(vertexCount) + " vertices");
        }
    }

    // Everything read: take it over.
    mBillboardAngleCount = angleCount;
    mBoundingBox = box;
    mLightingBox = lightingBox;
    // The swap puts the old lists into the locals, whose destruction at the end of the function
    // releases the textures they held.
    for (int list = 0; list < 4; ++list) mBlocks[list].swap(blocks[list]);
    // A load over an already loaded template still holds the previous collider, which must be
    // released before the lists are overwritten.
    releaseAll(mColliders);
    releaseAll(mCollisionMeshes);
    // The reference from createInstance() passes to this list. Without a collider the list still
    // gets one entry, a null one, so getCollisionMeshCount() is 1 after any successful load.
    mColliders.assign(1, collider);
    mCollisionMeshes.assign(1, nullptr);
    if (collider != nullptr) {
        mCollisionMeshes[0] = static_cast<ICollisionMesh*>(collider->queryInterface(IID_ICollisionMesh));
        // The query adds no reference, and the mesh list releases its entries separately from the
        // collider list, so it needs one of its own.
        mCollisionMeshes[0]->addRef();
    }
    mVertices.swap(vertices);
    mIndexes.swap(indexes);

    printStub("Hope this isn't important", kTemplateSource, __LINE__);
    mCentre = Vec3((mBoundingBox.min.x + mBoundingBox.max.x) * 0.5f, (mBoundingBox.min.y + mBoundingBox.max.y) * 0.5f,
                   (mBoundingBox.min.z + mBoundingBox.max.z) * 0.5f);
    if (mBoundingBox.radiusOutOfDate) mBoundingBox.calcRadius();
    mCentreRadius = mBoundingBox.centredRadius;
    // The horizontal extent is the largest distance from the tree's origin along x or z, not half
    // the width; only the vertical one is half the box. A box from (-2, 0, -3) to (4, 10, 1) gives
    // extents (4, 5, 0) and centre (1, 5, -1).
    float horizontal = 0.0f;
    for (float v : {mBoundingBox.min.x, mBoundingBox.min.z, mBoundingBox.max.x, mBoundingBox.max.z})
        horizontal = std::max(horizontal, std::fabs(v));
    mExtents = Vec3(horizontal, (mBoundingBox.max.y - mBoundingBox.min.y) * 0.5f, 0.0f);
    loadBillboard();
    mLoaded = true;
    return true;
}

bool TreeMeshTemplate::save() {
    io::IStream* stream =
        io::fileManager != nullptr ? io::fileManager->open(mFile + ".tm", io::Create, io::Write, 0) : nullptr;
    if (stream == nullptr) return false;
    bool saved = save(stream);
    // finishWriting() stands first so that it runs even when a write has already failed.
    saved = io::finishWriting(stream) && saved;
    stream->release();
    return saved;
}

bool TreeMeshTemplate::save(io::IStream* stream) {
    bool whole = io::safeWrite(stream, kFileVersion);
    whole = io::safeWrite(stream, uint32_t(0)) && whole;
    whole = io::safeWrite(stream, mBillboardAngleCount) && whole;
    whole = writeBox(stream, mBoundingBox) && whole;
    whole = writeBox(stream, mLightingBox) && whole;
    for (const std::vector<Block>& list : mBlocks) whole = io::write(stream, list) && whole;
    IVectorCollider* collider = mColliders.empty() ? nullptr : colliderAtLevel();
    // The class id written has to be the one load() hands to the class manager, so it comes from
    // the persist interface of the collider itself, and the collider's data follows it directly.
    auto* persist = collider != nullptr
                        ? static_cast<io::IStreamPersist*>(collider->queryInterface(io::IID_IStreamPersist))
                        : nullptr;
    if (persist != nullptr) {
        whole = io::safeWrite(stream, persist->getClassID()) && whole;
        if (!persist->save(stream)) return false;
    } else {
        whole = io::safeWrite(stream, uint32_t(0)) && whole;
    }
    whole = io::writeBytes(stream, mVertices) && whole;
    whole = io::safeWrite(stream, static_cast<uint32_t>(mIndexes.size())) && whole;
    for (uint16_t index : mIndexes) whole = io::safeWrite(stream, index) && whole;
    return whole;
}

void TreeMeshTemplate::dropBlocks() {
    for (std::vector<Block>& list : mBlocks) list.clear();
}

// The bounds, vertices and indexes stay in memory; a cleared mLoaded is what makes the next
// createGeometry() read the file again.
void TreeMeshTemplate::unload() {
    dropBlocks();
    releaseAll(mColliders);
    mLoaded = false;
}

void TreeMeshTemplate::reload() {
    unload();
    // The result is dropped: when the file cannot be read, the template simply stays unloaded.
    load();
    reloadTextures();
}

}  // namespace vosk::zarn::geom
