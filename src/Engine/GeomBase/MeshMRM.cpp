// The MRM progressive-mesh table: its file, the unique-vertex build and the level change.
#include <cmath>
#include <cstring>
#include <istream>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/MeshFile.h"
#include "Engine/GeomBase/MeshFileStream.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/Stream.h"

namespace vosk::zarn::geom {

namespace {

constexpr std::size_t kMrmVersionTextWidth = 31;
constexpr int kMrmBucketCount = 4096;
// Bit 15 marks a value as a unique-vertex index rather than an index into the mesh's own arrays:
// unique vertex 5 is kept as 0x8005.
constexpr int32_t kMrmMarked = 0x8000;

// Pads the text with spaces to 31 characters and closes it with a zero byte, giving 32 bytes: "MRM
// 1.0" is followed by 24 spaces. Reading compares the whole block, padding included.
std::string mrmVersionBlock(const char* text) {
    std::string s(text);
    s.resize(kMrmVersionTextWidth, ' ');
    s.push_back('\0');
    return s;
}

int mrmRefuse(const char* function, const std::string& why) {
    formatWarning("%s: %s", function, why.c_str());
    return 0;
}

// Takes the low 16 bits as a signed number, so bit 15 decides whatever the upper half holds:
// 0x8005 is marked, 0x0005 and 0x10005 are not.
bool mrmIsMarked(int32_t value) { return int16_t(uint16_t(uint32_t(value))) < 0; }

// A capacity of 0 means none was recorded, and the current count then serves as the array's
// length.
uint32_t mrmCapacity(uint32_t count, uint32_t capacity) { return capacity != 0 ? capacity : count; }

// The unique-vertex table: one for the whole system, alive while MRMBuildTable runs.
using MrmBucket = std::vector<std::pair<int, Vertex1SetTex2D*>>;
// Null outside a build, which is also how a second build is recognised and refused. The stored
// pointers lead into the caller's output array, so that array must stay in place while the table
// is alive.
MrmBucket* gMrmUniqueBuckets = nullptr;

// Hundredths cut toward zero, so 1.239 gives 123. Converting a NaN or an out-of-range double to
// int32_t is undefined in C++, hence the 0 and the two clamps ahead of the cast.
int32_t mrmKeyPart(float value) {
    const double scaled = std::trunc(double(value) * 100.0);
    if (!(scaled == scaled)) return 0;
    if (scaled >= 2147483647.0) return INT32_MAX;
    if (scaled <= -2147483648.0) return INT32_MIN;
    return int32_t(scaled);
}

// Equal positions must land in the same bucket or the lookup would miss them. The parts are added
// as unsigned so that overflow wraps, and the sign is dropped: (1, 2, -0.5) gives 100 + 200 - 50 =
// 250, and (-1, -2, 0.5) gives bucket 250 as well. The mask keeps the key within the 4096 buckets.
int mrmBucketKey(const Vertex1SetTex2D& v) {
    const uint32_t sum = uint32_t(mrmKeyPart(v.x)) + uint32_t(mrmKeyPart(v.y)) + uint32_t(mrmKeyPart(v.z));
    const uint32_t magnitude = int32_t(sum) < 0 ? 0u - sum : sum;
    return int(magnitude & 0xFFF);
}

// The unique index of a corner's vertex, storing it when it is new; -1 when out is full.
int findUniquevertex(int& count, Vertex1SetTex2D* out, int base, IMESH_TAG* mesh, const IMESH_VEC3& position,
                     const IMESH_VEC3& normal, const IMESH_TEXCOORD* texCoord) {
    Vertex1SetTex2D v{};
    v.x = position.x;
    v.y = position.y;
    // The output has z, the normal's z and v negated against the mesh. This comes before the key
    // and the lookup because the stored vertices they are matched with are already in that form.
    v.z = -position.z;
    v.nx = normal.x;
    v.ny = normal.y;
    v.nz = -normal.z;
    if (texCoord != nullptr) {
        v.u = texCoord->u;
        v.v = -texCoord->v;
    }
    const int key = mrmBucketKey(v);
    const int found = existsInBucket(key, v, mesh, 0);
    if (found >= 0) return found;
    // The output is taken to hold nine vertices for each unit of base. With base 10 the 90th
    // vertex is reported but still stored, at index 89; a 91st is refused with -1 and count stays
    // at 90.
    const int64_t capacity = int64_t(base) * 9;
    const int64_t next = int64_t(count) + 1;
    if (next >= capacity) formatError("findUniquevertex(%d) overflow", int(next));
    if (next > capacity) return -1;
    count = int(next);
    out[next - 1] = v;
    gMrmUniqueBuckets[key].emplace_back(int(next - 1), &out[next - 1]);
    return int(next - 1);
}

// The unique index of one corner of one face, looked up with the current indexes of the face and
// its attributes; -1 with a warning when an index is outside its array or out is full.
int mrmCornerVertex(int& count, Vertex1SetTex2D* out, int base, IMESH_TAG* mesh, int32_t face, int corner) {
    const char* const fn = "MRMBuildTable";
    // Indexes are held against the capacities, not the counts, because the build walks the counts
    // down and back up while faces and vertices past the current count still sit in their arrays.
    const uint32_t faces = mrmCapacity(mesh->numFaces, mesh->faceCapacity);
    if (face < 0 || uint32_t(face) >= faces || mesh->faces == nullptr) {
        mrmRefuse(fn, "face " + std::to_string(face) + " is not below the face count");
        return -1;
    }
    const IMESH_FACE_ATTRIBUTE* attribute = mesh->faceAttributes != nullptr ? &mesh->faceAttributes[face] : nullptr;
    const int32_t vertex = mesh->faces[face].v[corner];
    if (vertex < 0 || uint32_t(vertex) >= mrmCapacity(mesh->numVertices, mesh->vertexCapacity) ||
        mesh->vertices == nullptr) {
        mrmRefuse(fn,
                  "face " + std::to_string(face) + " names vertex " + std::to_string(vertex) + " past the vertices");
        return -1;
    }
    const IMESH_TEXCOORD* texCoord = nullptr;
    if (mesh->numTexCoords != 0) {
        // A mesh that has texture coordinates needs face attributes to name them; without
        // attributes the index is -1 and the corner is refused.
        const int32_t t = attribute != nullptr ? attribute->texCoords[corner] : -1;
        if (t < 0 || uint32_t(t) >= mrmCapacity(mesh->numTexCoords, mesh->texCoordCapacity) ||
            mesh->texCoords == nullptr) {
            mrmRefuse(fn, "face " + std::to_string(face) + " names a texture coordinate past the texture coordinates");
            return -1;
        }
        texCoord = &mesh->texCoords[t];
    }
    int64_t normal = vertex;
    // With the by-vertex flag the normal shares the vertex's index; otherwise the face attributes
    // name it. The third corner falls back to the vertex's index when its normal is at or past the
    // current count, while the first two go straight to the check below.
    if ((mesh->flags & kIMeshNormalsByVertex) == 0) {
        normal = attribute != nullptr ? attribute->normals[corner] : -1;
        if (corner == 2 && normal >= int64_t(mesh->numNormals)) normal = vertex;
    }
    if (normal < 0 || normal >= int64_t(mrmCapacity(mesh->numNormals, mesh->normalCapacity)) ||
        mesh->normals == nullptr) {
        mrmRefuse(fn, "face " + std::to_string(face) + " names a normal past the normals");
        return -1;
    }
    return findUniquevertex(count, out, base, mesh, mesh->vertices[vertex], mesh->normals[normal], texCoord);
}

// Checks what one update would do to the mesh in direction d: its face updates name faces of the
// mesh with known kinds, and its deltas keep every count inside its array.
const char* mrmUpdateProblem(const IMESH_TAG* mesh, const VertexUpdateTag* update, Direction d) {
    // Answers null when the update can be applied. It runs before the first write of the update,
    // so a refused record has not touched the mesh. Kinds 1 to 3 set a face's vertex for corners 0
    // to 2, 4 to 6 its normal and 7 to 9 its texture coordinate, which is why kinds above 3 need
    // the face attributes.
    if (update->numFaceUpdates != 0 && update->faceUpdates == nullptr) return "an update's face updates are missing";
    const uint32_t faces = mrmCapacity(mesh->numFaces, mesh->faceCapacity);
    for (uint16_t i = 0; i < update->numFaceUpdates; ++i) {
        const FaceUpdateTag& fu = update->faceUpdates[i];
        if (fu.face < 0 || uint32_t(fu.face) >= faces) return "a face update's face is not below the face count";
        if (fu.kind < 1 || fu.kind > 9) return "a face update's kind is outside 1 to 9";
        if (fu.kind > 3 && mesh->faceAttributes == nullptr) return "a face update names face attributes the mesh lacks";
    }
    // The sum is taken in 64 bits so that it cannot wrap past the capacity test. Removing compares
    // before subtracting, since an unsigned count would otherwise wrap below 0.
    auto fits = [d](uint32_t count, uint32_t delta, uint32_t capacity) {
        return d == DirectionAdd ? uint64_t(count) + delta <= capacity : count >= delta;
    };
    if (!fits(mesh->numFaces, update->faceDelta, faces) ||
        !fits(mesh->numNormals, update->normalDelta, mrmCapacity(mesh->numNormals, mesh->normalCapacity)) ||
        !fits(mesh->numTexCoords, update->texCoordDelta, mrmCapacity(mesh->numTexCoords, mesh->texCoordCapacity)) ||
        !fits(mesh->numVertices, 1, mrmCapacity(mesh->numVertices, mesh->vertexCapacity)))
        return "an update's deltas take a count below 0 or past its array";
    return nullptr;
}

// Each update stands for exactly one vertex, whatever its other deltas are. The two branches undo
// each other, so walking the same records down and up brings the counts back.
void mrmAddCounts(IMESH_TAG* mesh, const VertexUpdateTag* update, Direction d) {
    if (d == DirectionAdd) {
        mesh->numFaces += update->faceDelta;
        mesh->numNormals += update->normalDelta;
        mesh->numTexCoords += update->texCoordDelta;
        mesh->numVertices += 1;
    } else {
        mesh->numFaces -= update->faceDelta;
        mesh->numNormals -= update->normalDelta;
        mesh->numTexCoords -= update->texCoordDelta;
        mesh->numVertices -= 1;
    }
}

// What MRMBuildTable changes, kept so that a refused build leaves everything as it was.
class MrmBuildSnapshot {
public:
    MrmBuildSnapshot(IMESH_TAG* mesh, VertexUpdateTag* updates, uint32_t used, int count)
        : mMesh(mesh), mUpdates(updates), mUsed(used), mCount(count) {
        // The whole capacity is copied, not just the current faces, so the capacities must be
        // settled before a snapshot is taken. With a face capacity still at 0, no face would be
        // saved.
        const uint32_t faces = mesh->faceCapacity;
        if (mesh->faces != nullptr) mFaces.assign(mesh->faces, mesh->faces + faces);
        if (mesh->faceAttributes != nullptr) mAttributes.assign(mesh->faceAttributes, mesh->faceAttributes + faces);
        mCounts[0] = mesh->numVertices;
        mCounts[1] = mesh->numFaces;
        mCounts[2] = mesh->numNormals;
        mCounts[3] = mesh->numTexCoords;
        // Of each face update, the two values are the part a build rewrites. They are saved in one
        // flat list, two for each face update.
        for (uint32_t i = 0; i < used; ++i)
            for (uint16_t j = 0; j < updates[i].numFaceUpdates; ++j) {
                mValues.push_back(updates[i].faceUpdates[j].value[0]);
                mValues.push_back(updates[i].faceUpdates[j].value[1]);
            }
    }
    void restore(int& count) const {
        if (!mFaces.empty())
            std::memcpy(static_cast<void*>(mMesh->faces), mFaces.data(), mFaces.size() * sizeof(IMESH_FACE));
        if (!mAttributes.empty())
            std::memcpy(static_cast<void*>(mMesh->faceAttributes), mAttributes.data(),
                        mAttributes.size() * sizeof(IMESH_FACE_ATTRIBUTE));
        mMesh->numVertices = mCounts[0];
        mMesh->numFaces = mCounts[1];
        mMesh->numNormals = mCounts[2];
        mMesh->numTexCoords = mCounts[3];
        // Walks the records in the same order as the constructor, since a value is found again by
        // its place in the list alone. The face-update counts must therefore be unchanged in
        // between.
        std::size_t k = 0;
        for (uint32_t i = 0; i < mUsed; ++i)
            for (uint16_t j = 0; j < mUpdates[i].numFaceUpdates; ++j) {
                mUpdates[i].faceUpdates[j].value[0] = mValues[k++];
                mUpdates[i].faceUpdates[j].value[1] = mValues[k++];
            }
        // Vertices the refused build wrote to the output stay there, but the restored count no
        // longer covers them.
        count = mCount;
    }

private:
    IMESH_TAG* mMesh;
    VertexUpdateTag* mUpdates;
    uint32_t mUsed;
    int mCount;
    std::vector<IMESH_FACE> mFaces;
    std::vector<IMESH_FACE_ATTRIBUTE> mAttributes;
    uint32_t mCounts[4] = {};
    std::vector<int32_t> mValues;
};

// Reads the companion ".uvc" file when there is one. Answers false when it is too short to hold
// the face count it starts with.
bool mrmCheckCompanion(const std::string& name, const IMESH_TAG* mesh) {
    // The companion is optional: without a file manager or without the file the build goes on.
    if (io::fileManager == nullptr) return true;
    const std::string uvc = name + ".uvc";
    io::IStream* stream = io::fileManager->open("mesh/" + uvc, io::Open, io::Read, 0);
    if (stream == nullptr) return true;
    uint32_t size = stream->getAvailableBytes();
    if (auto* nonlinear = static_cast<io::INonlinearStream*>(stream->queryInterface(io::IID_INonlinearStream)))
        size = nonlinear->getSize();
    std::vector<uint8_t> data(size);
    const uint32_t got = size != 0 ? stream->read(data.data(), size) : 0;
    stream->release();
    // A read that comes up short is reported but does not stop the build; a file of under 4 bytes,
    // an empty one included, does.
    if (got < size) {
        formatError("MEMBuildTable() %s can't read file", uvc.c_str());
        return true;
    }
    formatDebug("uvc file found for %s", uvc.c_str());
    if (size < 4) {
        mrmRefuse("MRMBuildTable", uvc + " is shorter than its face count");
        return false;
    }
    const int32_t words =
        int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24);
    // The leading number counts three for each face: 36 fits a mesh of 12 faces. A mismatch is
    // reported and the build still goes on.
    if (int64_t(words / 3) != int64_t(mesh->numFaces)) formatError("MEMBuildTable() %s, mesh mismatch", uvc.c_str());
    return true;
}

}  // namespace

std::size_t getSize(MRMUpdatesTag* updates) {
    if (updates == nullptr) return 0;
    std::size_t faceUpdates = 0;
    for (uint32_t i = 0; updates->updates != nullptr && i < updates->numUpdates; ++i)
        faceUpdates += updates->updates[i].numFaceUpdates;
    // Counts 16 bytes for each face update, 20 for each update and a fixed 564. Two updates with
    // three face updates each give 96 + 40 + 564 = 700.
    return faceUpdates * 16 + std::size_t(updates->numUpdates) * 20 + 564;
}

int readMRMUpdates(MRMUpdatesTag* updates, std::istream* in) {
    if (updates == nullptr) return 0;
    // Clears the table without freeing anything, so the caller must not pass one that still owns
    // records. Until the last lines fill it in, a failed read leaves it empty.
    std::memset(static_cast<void*>(updates), 0, sizeof(MRMUpdatesTag));
    meshio::Reader r(in);
    char version[kIMeshVersionSize + 1] = {};
    if (!r.bytes(version, kIMeshVersionSize)) return mrmRefuse("readMRMUpdates", "the data ends inside the version");
    // Both accepted versions are read with the same layout below. The extra zero byte at the end
    // of the array lets it be printed as text even when the file's block has no terminator.
    const std::string block(version, kIMeshVersionSize);
    if (block != mrmVersionBlock("MRM 1.0") && block != mrmVersionBlock("MRM 0.7")) {
        streamWarning() << "Incompatible MRM versions, reader is "
                        << mrmVersionBlock("MRM 1.0").substr(0, kMrmVersionTextWidth) << ", file is " << version;
        return 0;
    }
    uint32_t n = 0, header2 = 0, total = 0;
    if (!r.u32(n) || !r.u32(header2)) return mrmRefuse("readMRMUpdates", "the data ends inside the header");
    // An update takes 16 bytes in the file, and 4 more follow for the face-update total. Checking
    // this first keeps a damaged count from driving the allocation: 1000 updates need 16004 bytes
    // left.
    if (!r.has(uint64_t(n) * 16 + 4))
        return mrmRefuse("readMRMUpdates", "the update count runs past the end of the data");
    auto* records = n != 0 ? new VertexUpdateTag[n]() : nullptr;
    uint64_t sum = 0;
    for (uint32_t i = 0; i < n; ++i) {
        VertexUpdateTag& u = records[i];
        // These reads need no check of their own: the bytes were counted above, and a failure
        // would stick in the reader and show up when the total is read.
        r.bytes(u.reserved, 8);
        r.u16(u.faceDelta);
        r.u16(u.normalDelta);
        r.u16(u.texCoordDelta);
        r.u16(u.numFaceUpdates);
        sum += u.numFaceUpdates;
    }
    const char* problem = nullptr;
    if (!r.u32(total))
        problem = "the data ends inside the update records";
    else if (total != sum)
        problem = "the face-update total differs from the sum of the records' counts";
    else if (!r.has(uint64_t(total) * 16))
        problem = "the face updates run past the end of the data";
    if (problem != nullptr) {
        delete[] records;
        return mrmRefuse("readMRMUpdates", problem);
    }
    // All face updates share one allocation, which the records then divide in order. Counts of 2,
    // 0 and 3 make one block of 5, with the records starting at 0, 2 and 2. MRMFree relies on this
    // layout to tell how to release it.
    auto* block16 = total != 0 ? new FaceUpdateTag[total] : nullptr;
    for (uint32_t i = 0; i < total; ++i) {
        FaceUpdateTag& fu = block16[i];
        r.i32(fu.face);
        r.i32(fu.kind);
        r.i32(fu.value[0]);
        r.i32(fu.value[1]);
    }
    uint32_t at = 0;
    for (uint32_t i = 0; i < n; ++i) {
        records[i].faceUpdates = block16 != nullptr ? block16 + at : nullptr;
        at += records[i].numFaceUpdates;
    }
    updates->numUpdates = n;
    updates->header2 = header2;
    updates->updates = records;
    return 1;
}

int writeMRMUpdates(MRMUpdatesTag* updates, std::ostream* out) {
    if (updates == nullptr || out == nullptr) return 0;
    if (updates->numUpdates != 0 && updates->updates == nullptr)
        return mrmRefuse("writeMRMUpdates", "the update records are missing");
    // The whole table is checked before the first byte is written, so a refused table leaves the
    // stream untouched. The sum is kept in 64 bits because the file holds the total in 32.
    uint64_t total = 0;
    for (uint32_t i = 0; i < updates->numUpdates; ++i) {
        if (updates->updates[i].numFaceUpdates != 0 && updates->updates[i].faceUpdates == nullptr)
            return mrmRefuse("writeMRMUpdates", "an update's face updates are missing");
        total += updates->updates[i].numFaceUpdates;
    }
    if (total > UINT32_MAX) return mrmRefuse("writeMRMUpdates", "too many face updates");
    meshio::Writer w(out);
    // The newer version is written whatever the table was read from, so one read as "MRM 0.7"
    // comes out as "MRM 1.0".
    const std::string version = mrmVersionBlock("MRM 1.0");
    w.bytes(version.data(), version.size());
    w.u32(updates->numUpdates);
    w.u32(updates->header2);
    for (uint32_t i = 0; i < updates->numUpdates; ++i) {
        const VertexUpdateTag& u = updates->updates[i];
        w.bytes(u.reserved, 8);
        w.u16(u.faceDelta);
        w.u16(u.normalDelta);
        w.u16(u.texCoordDelta);
        w.u16(u.numFaceUpdates);
    }
    w.u32(uint32_t(total));
    // Goes through the records' own pointers, so it does not matter whether the face updates share
    // one block or sit in separate arrays.
    for (uint32_t i = 0; i < updates->numUpdates; ++i)
        for (uint16_t j = 0; j < updates->updates[i].numFaceUpdates; ++j) {
            const FaceUpdateTag& fu = updates->updates[i].faceUpdates[j];
            w.i32(fu.face);
            w.i32(fu.kind);
            w.i32(fu.value[0]);
            w.i32(fu.value[1]);
        }
    return w.ok() ? 1 : 0;
}

int MRMRead(IMESH_TAG** mesh, MRMUpdatesTag** updates, const char* data, int length) {
    if (mesh == nullptr || updates == nullptr) return 0;
    *mesh = nullptr;
    *updates = nullptr;
    // A null pointer with length 0 gets past this check and is refused later, when the version
    // cannot be read. Both results are null by then, so the caller sees no stale pointer after a
    // refusal.
    if (length < 0 || (data == nullptr && length != 0)) return mrmRefuse("MRMRead", "no data");
    auto* m = new IMESH_TAG;
    initIMESH(m);
    auto* u = new MRMUpdatesTag{};
    *mesh = m;
    *updates = u;
    static const char kEmpty = 0;
    meshio::MemoryBuffer buffer(data != nullptr ? data : &kEmpty, std::size_t(length));
    std::istream in(&buffer);
    // The order is the order of the data: the update table, the mesh version, then the mesh, each
    // starting where the one before stopped. The first failure skips the rest, and what was built
    // so far is released. On success both objects pass to the caller.
    if (readMRMUpdates(u, &in) == 0 || readIMESHVersion(&in) == 0 || readIMESH(m, nullptr, &in) == 0) {
        MRMFree(u);
        freeIMESH(m, nullptr, 0);
        *mesh = nullptr;
        *updates = nullptr;
        return 0;
    }
    // The update table's own data does not carry these two counts, so they are taken from the mesh
    // once it has been read.
    u->numNormals = m->numNormals;
    u->numTexCoords = m->numTexCoords;
    return 1;
}

int MRMWrite(IMESH_TAG*, MRMUpdatesTag*, char*) { return 0; }

int MRMFree(MRMUpdatesTag* updates) {
    if (updates == nullptr) return 0;
    const uint32_t n = updates->numUpdates;
    VertexUpdateTag* records = updates->updates;
    if (records != nullptr && n != 0) {
        // Tells one shared block from separate arrays by address. In a shared block, the first
        // record's start plus all face updates equals the end of the last record's part: counts of
        // 2, 0 and 3 give start + 5 on both sides. It is then freed once, through the first
        // record; otherwise each record's array is freed. The counts and pointers must be as they
        // were when the arrays were allocated.
        uint64_t total = 0;
        for (uint32_t i = 0; i < n; ++i) total += records[i].numFaceUpdates;
        const uintptr_t firstEnd = uintptr_t(records[0].faceUpdates) + total * sizeof(FaceUpdateTag);
        const uintptr_t lastEnd =
            uintptr_t(records[n - 1].faceUpdates) + records[n - 1].numFaceUpdates * sizeof(FaceUpdateTag);
        if (firstEnd == lastEnd) {
            delete[] records[0].faceUpdates;
        } else {
            for (uint32_t i = 0; i < n; ++i) delete[] records[i].faceUpdates;
        }
    }
    delete[] records;
    delete updates;
    return 1;
}

// Answers -1 when no build is running, when the key is outside the table or when nothing matches.
// Positions are compared exactly, so the hundredths in the key choose the bucket but never merge
// two vertices. A NaN equals nothing, so such a vertex is never found again.
int existsInBucket(int key, Vertex1SetTex2D& vertex, IMESH_TAG* mesh, int) {
    if (gMrmUniqueBuckets == nullptr || key < 0 || key >= kMrmBucketCount) return -1;
    // Normals take no part in the match: corners that agree in position, and in texture
    // coordinates when the mesh currently has some, share the vertex stored first, along with its
    // normal.
    const bool texCoords = mesh != nullptr && mesh->numTexCoords != 0;
    for (const auto& [index, stored] : gMrmUniqueBuckets[key]) {
        if (stored->x != vertex.x || stored->y != vertex.y || stored->z != vertex.z) continue;
        if (texCoords && (stored->u != vertex.u || stored->v != vertex.v)) continue;
        return index;
    }
    return -1;
}

// Moves the mesh one level in direction d and turns the record's values for d from mesh indexes
// into marked unique indexes. Answers -1 on failure, otherwise the texture-coordinate delta, which
// is never negative, so callers test for below 0. A failure can come after the mesh was changed;
// MRMBuildTable then restores its snapshot.
int BuildMRMUpdateFaces(int& count, Vertex1SetTex2D* out, int base, IMESH_TAG* mesh, VertexUpdateTag* update,
                        Direction d) {
    if (out == nullptr || mesh == nullptr || update == nullptr || (d != DirectionRemove && d != DirectionAdd) ||
        gMrmUniqueBuckets == nullptr)
        return -1;
    if (const char* problem = mrmUpdateProblem(mesh, update, d)) {
        mrmRefuse("BuildMRMUpdateFaces", problem);
        return -1;
    }
    for (uint16_t i = 0; i < update->numFaceUpdates; ++i) {
        const FaceUpdateTag& fu = update->faceUpdates[i];
        const int32_t value = fu.value[d];
        if (mrmIsMarked(value)) formatError("BuildMRM error");
        // The kind gives the array and the corner: kind 8 is above 6 and (8 - 1) % 3 = 1, so it
        // sets the texture coordinate of corner 1.
        const int corner = (fu.kind - 1) % 3;
        if (fu.kind <= 3)
            mesh->faces[fu.face].v[corner] = value;
        else if (fu.kind <= 6)
            mesh->faceAttributes[fu.face].normals[corner] = value;
        else
            mesh->faceAttributes[fu.face].texCoords[corner] = value;
    }
    // A second pass, because several updates may change the same corner. Its unique vertex depends
    // on the vertex, normal and texture coordinate together, so all of them must be in place
    // before any is looked up.
    for (uint16_t i = 0; i < update->numFaceUpdates; ++i) {
        FaceUpdateTag& fu = update->faceUpdates[i];
        if (mrmIsMarked(fu.value[d])) continue;
        const int unique = mrmCornerVertex(count, out, base, mesh, fu.face, (fu.kind - 1) % 3);
        if (unique < 0) return -1;
        fu.value[d] = unique | kMrmMarked;
    }
    // Moved after the lookups, which therefore still see the counts from before this update, both
    // for the normal fallback and for whether texture coordinates are compared.
    mrmAddCounts(mesh, update, d);
    return update->texCoordDelta;
}

// Fills out with the unique vertices and rewrites faces and updates to name them. The refusals
// ahead of the snapshot come before any index is rewritten; from the snapshot on, each exit goes
// through finish.
int MRMBuildTable(const std::string& name, VertexUpdateTag* updates, int& count, Vertex1SetTex2D* out, int base,
                  IMESH_TAG* mesh, uint32_t updateCount) {
    const char* const fn = "MRMBuildTable";
    if (mesh == nullptr || out == nullptr) return mrmRefuse(fn, "no mesh or no output");
    if (base < 1 || count < 0) return mrmRefuse(fn, "the output holds no vertex");
    if (gMrmUniqueBuckets != nullptr) return mrmRefuse(fn, "a build is already running");
    const uint32_t vertices = mesh->numVertices;
    if (vertices > updateCount || (vertices != 0 && updates == nullptr))
        return mrmRefuse(fn, "the mesh has more vertices than the table has updates");
    for (uint32_t i = 0; i < vertices; ++i)
        if (updates[i].numFaceUpdates != 0 && updates[i].faceUpdates == nullptr)
            return mrmRefuse(fn, "an update's face updates are missing");
    // Fixes each missing capacity at the current count while the mesh is still at its starting
    // level. Left at 0, the limit used by the index checks would shrink along with the counts
    // during the walk.
    auto settle = [](uint32_t count, uint32_t& capacity) {
        if (capacity == 0) capacity = count;
        return count <= capacity;
    };
    if (!settle(mesh->numVertices, mesh->vertexCapacity) || !settle(mesh->numFaces, mesh->faceCapacity) ||
        !settle(mesh->numNormals, mesh->normalCapacity) || !settle(mesh->numTexCoords, mesh->texCoordCapacity))
        return mrmRefuse(fn, "a count is past its array");
    if (mesh->faceCapacity != 0 && mesh->faces == nullptr) return mrmRefuse(fn, "the faces are missing");
    if (!mrmCheckCompanion(name, mesh)) return 0;

    const MrmBuildSnapshot snapshot(mesh, updates, vertices, count);
    gMrmUniqueBuckets = new MrmBucket[kMrmBucketCount];
    // The table must be freed and set to null on failure too, or the next build would be refused
    // as already running.
    auto finish = [&](bool ok) {
        delete[] gMrmUniqueBuckets;
        gMrmUniqueBuckets = nullptr;
        if (!ok) snapshot.restore(count);
        return ok ? 1 : 0;
    };

    // Stores the vertices of the starting level first, so they take the lowest new indexes;
    // vertices that appear at other levels follow them.
    for (uint32_t f = 0; f < mesh->numFaces; ++f)
        for (int corner = 0; corner < 3; ++corner)
            if (mrmCornerVertex(count, out, base, mesh, int32_t(f), corner) < 0) return finish(false);
    // Goes down from the last vertex to none, then back up, converting the remove values on the
    // way down and the add values on the way up. With 3 vertices the records run 2, 1, 0 and then
    // 0, 1, 2. During the walk the faces must still hold mesh indexes, which is why they are
    // converted afterwards.
    for (uint32_t v = vertices; v > 0; --v)
        if (BuildMRMUpdateFaces(count, out, base, mesh, &updates[v - 1], DirectionRemove) < 0) return finish(false);
    for (uint32_t v = 0; v < vertices; ++v)
        if (BuildMRMUpdateFaces(count, out, base, mesh, &updates[v], DirectionAdd) < 0) return finish(false);
    for (uint32_t f = 0; f < mesh->numFaces; ++f)
        for (int corner = 0; corner < 3; ++corner) {
            // Each corner is looked up before it is overwritten, because the lookup reads this
            // same slot as a mesh index.
            const int unique = mrmCornerVertex(count, out, base, mesh, int32_t(f), corner);
            if (unique < 0) return finish(false);
            mesh->faces[f].v[corner] = unique | kMrmMarked;
        }
    // Values the walk did not convert (marked already in the table) must still name stored vertices.
    for (uint32_t v = 0; v < vertices; ++v)
        for (uint16_t j = 0; j < updates[v].numFaceUpdates; ++j)
            for (int32_t value : updates[v].faceUpdates[j].value)
                if (!mrmIsMarked(value) || (uint32_t(value) & ~uint32_t(kMrmMarked)) >= uint32_t(count)) {
                    mrmRefuse(fn, "an update names a unique vertex past the output");
                    return finish(false);
                }
    return finish(true);
}

// Changes the level using the marked values left by MRMBuildTable, one record for each vertex. A
// target past the last update stops there and one below 0 stops at 0, both answering 1. When a
// record is refused, the steps before it stay applied.
int MRMfastSetNumVertices(MRMUpdatesTag* updates, IMESH_TAG* mesh, int vertexCount) {
    const char* const fn = "MRMfastSetNumVertices";
    if (updates == nullptr || mesh == nullptr) return 0;
    if (updates->numUpdates != 0 && updates->updates == nullptr) return mrmRefuse(fn, "the update records are missing");
    const uint32_t faces = mrmCapacity(mesh->numFaces, mesh->faceCapacity);
    if (faces != 0 && mesh->faces == nullptr) return mrmRefuse(fn, "the faces are missing");

    // Checks and applies one record in direction d.
    auto apply = [&](const VertexUpdateTag& u, Direction d) {
        if (u.numFaceUpdates != 0 && u.faceUpdates == nullptr)
            return mrmRefuse(fn, "an update's face updates are missing");
        // Everything that can refuse the record is checked before the first write, so a refused
        // record changes nothing. Unknown kinds are let through here because the write loop
        // reports and skips them without using their face.
        for (uint16_t i = 0; i < u.numFaceUpdates; ++i) {
            const FaceUpdateTag& fu = u.faceUpdates[i];
            if (fu.kind >= 1 && fu.kind <= 9 && (fu.face < 0 || uint32_t(fu.face) >= faces))
                return mrmRefuse(fn, "a face update's face is not below the face count");
        }
        if (d == DirectionAdd ? uint64_t(mesh->numFaces) + u.faceDelta > faces : mesh->numFaces < u.faceDelta)
            return mrmRefuse(fn, "an update's face delta takes the face count out of its array");
        for (uint16_t i = 0; i < u.numFaceUpdates; ++i) {
            const FaceUpdateTag& fu = u.faceUpdates[i];
            if (fu.kind < 1 || fu.kind > 9) {
                formatError("MRMFastUpdateFaces() error");
                continue;
            }
            // A unique vertex already stands for position, normal and texture coordinate, so all
            // nine kinds write the corner's vertex slot: kinds 2, 5 and 8 all set corner 1.
            // Unmarked values are passed over.
            if (mrmIsMarked(fu.value[d])) mesh->faces[fu.face].v[(fu.kind - 1) % 3] = fu.value[d];
        }
        if (d == DirectionAdd) {
            mesh->numFaces += u.faceDelta;
            mesh->numVertices += 1;
        } else {
            mesh->numFaces -= u.faceDelta;
            mesh->numVertices -= 1;
        }
        return 1;
    };

    const int64_t target = vertexCount;
    if (target > int64_t(mesh->numVertices)) {
        // Going up applies the record at the current count, so 10 to 12 uses records 10 and 11.
        for (int64_t steps = target - mesh->numVertices; steps > 0 && mesh->numVertices < updates->numUpdates; --steps)
            if (apply(updates->updates[mesh->numVertices], DirectionAdd) == 0) return 0;
    } else if (target < int64_t(mesh->numVertices)) {
        // Going down undoes the records in reverse, each found at the current count less one: 12
        // to 10 uses 11 and then 10.
        for (int64_t steps = int64_t(mesh->numVertices) - target; steps > 0 && mesh->numVertices > 0; --steps) {
            if (mesh->numVertices - 1 >= updates->numUpdates)
                return mrmRefuse(fn, "the mesh has more vertices than the table has updates");
            if (apply(updates->updates[mesh->numVertices - 1], DirectionRemove) == 0) return 0;
        }
    }
    return 1;
}

}  // namespace vosk::zarn::geom
