/*
 * Packs mesh records and groups of them into a byte stream and back, and allocates, copies, sorts
 * and frees the arrays they own. Writing tests the record before its first byte goes out; reading
 * tests the header's counts against the data, allocates, then fills the arrays in the writer's
 * order. Strip layers store neither length nor layout: both sides take these from the strip counts
 * and the material table, so a mesh must be read with the table it was written with. Null pointers
 * mean absent arrays, which lets a failed read unwind through the ordinary free functions.
 */
#include "Engine/GeomBase/MeshFile.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/MeshFileStream.h"
#include "Engine/Io/FileReplace.h"

namespace vosk::zarn::geom {

namespace {

constexpr char kIMeshNoName[] = "IMESH No Name";
// The text takes 30 bytes and two zero bytes follow it, which makes up the 32 of
// kIMeshVersionSize.
constexpr std::size_t kIMeshVersionTextWidth = 30;

// Pads with spaces, not zeros: "IMESH 1.0" has 9 characters and gets 21 spaces. A text longer than
// the width would be cut to it.
std::string imeshPaddedVersion(const char* text) {
    std::string s(text);
    s.resize(kIMeshVersionTextWidth, ' ');
    return s;
}

// Answers 0, the failure value of the int functions here, so a caller can warn and return in one
// statement.
int imeshRefuse(const char* function, const char* why) {
    formatWarning("%s: %s", function, why);
    return 0;
}

// The extra blocks in file order, with their flags.
struct ImeshExtraSlot {
    uint32_t flag;
    // A pointer to member, so one loop can reach the four separate fields of a mesh through
    // mesh->*slot.member.
    IMESH_EXTRA_TAG* IMESH_TAG::*member;
};
// The order is 1, 3, 2, 4, not numeric. It fixes the order of the block headers in the file, and
// readIMESH keeps its temporary headers under the same positions, so reordering the entries
// changes the format.
constexpr ImeshExtraSlot kImeshExtraFileOrder[4] = {{kIMeshExtra1, &IMESH_TAG::extra1},
                                                    {kIMeshExtra3, &IMESH_TAG::extra3},
                                                    {kIMeshExtra2, &IMESH_TAG::extra2},
                                                    {kIMeshExtra4, &IMESH_TAG::extra4}};

// count * size bytes of an extra block, or -1 when either is negative or the product does not
// fit a signed 32-bit size.
int64_t imeshExtraBytes(int32_t count, int32_t size) {
    // Testing the signs first matters because two negatives would give a positive product. The
    // multiplication is done in 64 bits, where it cannot overflow: 65536 * 32767 = 2147418112
    // passes, while 65536 * 32768 = 2147483648 is one past INT32_MAX and gives -1.
    if (count < 0 || size < 0) return -1;
    const int64_t bytes = int64_t(count) * int64_t(size);
    return bytes > INT32_MAX ? -1 : bytes;
}

// Allocated length of an array, where a stored capacity of 0 stands for the count itself: (40,
// 100) gives 100 and (40, 0) gives 40.
uint32_t imeshCapacity(uint32_t count, uint32_t capacity) { return capacity != 0 ? capacity : count; }

// The material table strip layers are tested against: the one passed, else the mesh's own.
struct ImeshMaterialTable {
    // Borrowed from the caller or the mesh, never freed through this struct. When it is null,
    // material indexes go unchecked and strip layers are neither written nor read.
    IMATERIAL_TAG* table;
    uint32_t count;
};
ImeshMaterialTable imeshMaterialTable(IMESH_TAG* mesh, IMATERIAL_TAG* materials, uint32_t materialCount) {
    // A passed table wins even with a count of 0, the default of writeIMESH and readIMESH. It is
    // then a table without entries, and whatever material index is tested against it gets refused.
    if (materials != nullptr) return {materials, materialCount};
    if (mesh->materials != nullptr && mesh->numMaterials != 0) return {mesh->materials, mesh->numMaterials};
    return {nullptr, 0};
}

// Copies bytes, so a pointer inside T would end up shared by both arrays and be freed twice. That
// is why copyIMESH rebuilds strips, strip layers and extra blocks element by element and uses this
// only for their plain contents. A null source or zero length gives null.
template <class T>
T* imeshCopyArray(const T* from, std::size_t n) {
    if (from == nullptr || n == 0) return nullptr;
    T* to = new T[n];
    std::memcpy(static_cast<void*>(to), from, n * sizeof(T));
    return to;
}

// Checks that a record can be written as it is: every array its counts name exists, every extra
// block is sound and every material index is below the table's count.
const char* imeshWriteProblem(IMESH_TAG* mesh, const ImeshMaterialTable& table) {
    // A zero count needs no array. A count above a known capacity is treated like a missing array,
    // since writing would read past its end: count 12 with capacity 10 is refused. Capacity 0
    // means no separate length is known, so only the pointer is tested.
    auto missing = [](uint32_t count, uint32_t capacity, const void* p) {
        return count != 0 && (p == nullptr || (capacity != 0 && count > capacity));
    };
    if (missing(mesh->numVertices, mesh->vertexCapacity, mesh->vertices) ||
        missing(mesh->numFaces, mesh->faceCapacity, mesh->faces) ||
        missing(mesh->numTexCoords, mesh->texCoordCapacity, mesh->texCoords) ||
        missing(mesh->numNormals, mesh->normalCapacity, mesh->normals) || missing(mesh->numStrips, 0, mesh->strips) ||
        missing(mesh->numMaterials, 0, mesh->materials))
        return "an array named by a count is missing";
    // Only flagged blocks are tested, because only those are written; an unflagged block may be
    // present in any state.
    for (const ImeshExtraSlot& slot : kImeshExtraFileOrder) {
        if ((mesh->flags & slot.flag) == 0) continue;
        const IMESH_EXTRA_TAG* extra = mesh->*slot.member;
        if (extra == nullptr) return "a flagged extra block is missing";
        const int64_t bytes = imeshExtraBytes(extra->count, extra->size);
        if (bytes < 0) return "an extra block's count and size are negative or too large";
        if (bytes > 0 && extra->data == nullptr) return "an extra block's data is missing";
    }
    // Relies on the test above having shown that strips exists whenever numStrips is not 0.
    for (uint32_t i = 0; i < mesh->numStrips; ++i)
        if (mesh->strips[i].count != 0 && mesh->strips[i].indexes == nullptr) return "a strip's indexes are missing";
    if ((mesh->flags & kIMeshFaceAttributes) != 0 && mesh->numFaces != 0) {
        if (mesh->faceAttributes == nullptr) return "the face attributes are missing";
        // Without a table there is no bound to test against, so the attributes are accepted with
        // whatever material numbers they hold.
        if (table.table != nullptr)
            for (uint32_t i = 0; i < mesh->numFaces; ++i) {
                const int32_t m = mesh->faceAttributes[i].material;
                if (m < 0 || uint32_t(m) >= table.count)
                    return "a face's material index is not below the material count";
            }
    }
    // With no table the writer leaves the strip layers out, so their absence is no problem then
    // even when the flag is set.
    if ((mesh->flags & kIMeshStripLayers) != 0 && table.table != nullptr && mesh->numStrips != 0) {
        if (mesh->stripLayers == nullptr) return "the strip layers are missing";
        for (uint32_t i = 0; i < mesh->numStrips; ++i) {
            const IMESH_STRIP_LAYER& layer = mesh->stripLayers[i];
            // Must come before the second-layer lookup below, which uses this material as an index
            // into the table.
            if (layer.material < 0 || uint32_t(layer.material) >= table.count)
                return "a strip's material index is not below the material count";
            const uint32_t n = mesh->strips[i].count;
            if (n != 0 && layer.layer1 == nullptr) return "a strip layer is missing";
            if (n != 0 && getSecondLayerWord(table.table[layer.material]) != 0 && layer.layer2 == nullptr)
                return "a strip's second layer is missing";
        }
    }
    return nullptr;
}

// With n of 0 the pointer is not touched, so an empty strip may pass null.
void imeshWriteInts(meshio::Writer& w, const int32_t* values, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) w.i32(values[i]);
}

// Stops at the first value that cannot be read and leaves the values before it filled in. As in
// the writing counterpart, n of 0 succeeds with a null pointer.
bool imeshReadInts(meshio::Reader& r, int32_t* values, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
        if (!r.i32(values[i])) return false;
    return true;
}

// A stable bucket sort of two parallel arrays of n entries by the material of the second. Answers
// false, changing nothing, when a material is not below materialCount.
template <class Item, class Keyed, class Material>
bool imeshSortByMaterial(uint32_t n, int materialCount, Item*& items, Keyed*& keyed, Material material) {
    // The whole check runs before anything is allocated. It also ensures that the passes below
    // place all n entries, since a material outside the range would match no pass and leave a gap
    // at the end.
    for (uint32_t i = 0; i < n; ++i)
        if (material(keyed[i]) < 0 || material(keyed[i]) >= materialCount) return false;
    auto* sortedItems = new Item[n];
    auto* sortedKeyed = new Keyed[n];
    uint32_t next = 0;
    // One pass over the entries per material, so the cost is materialCount * n. Entries of equal
    // material keep their order: materials 2, 0, 2, 1 on items a, b, c, d give b, d, a, c.
    for (int m = 0; m < materialCount; ++m)
        for (uint32_t i = 0; i < n; ++i)
            if (material(keyed[i]) == m) {
                sortedItems[next] = items[i];
                sortedKeyed[next] = keyed[i];
                ++next;
            }
    // Only the outer arrays go. Pointers held inside the entries were copied across and now belong
    // to the new arrays. The new arrays hold exactly n entries, whatever length the old ones had.
    delete[] items;
    delete[] keyed;
    items = sortedItems;
    keyed = sortedKeyed;
    return true;
}

// Valid only after imeshWriteProblem has accepted the block: a size of -1 would turn into a huge
// unsigned length in the cast.
void imeshWriteExtraData(meshio::Writer& w, const IMESH_EXTRA_TAG* extra) {
    w.bytes(extra->data, uint64_t(imeshExtraBytes(extra->count, extra->size)));
}

}  // namespace

// Builds the word from single bytes, lowest first, so the result depends on neither host byte
// order nor alignment: bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513. The widening before the shift
// keeps a high b[3] out of a sign bit.
uint32_t getSecondLayerWord(const IMATERIAL_TAG& material) {
    const uint8_t* b = material.bytes + kIMaterialSecondLayerOffset;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// The inverse of getSecondLayerWord: 513 is stored as 1, 2, 0, 0. Going from zero to non-zero
// makes writeIMESH demand a layer2 array for each non-empty strip of this material, and it changes
// how many bytes readIMESH expects.
void setSecondLayerWord(IMATERIAL_TAG& material, uint32_t value) {
    uint8_t* b = material.bytes + kIMaterialSecondLayerOffset;
    for (int i = 0; i < 4; ++i) b[i] = uint8_t(value >> (8 * i));
}

// Overwrites the record without freeing anything, so it is meant for new records or ones whose
// arrays are already freed. The zeroed pointers are what make a later freeIMESH valid on a partly
// filled record.
void initIMESH(IMESH_TAG* mesh) {
    if (mesh == nullptr) return;
    std::memset(static_cast<void*>(mesh), 0, sizeof(IMESH_TAG));
    // sizeof counts the terminating zero, so 14 bytes are copied for 13 characters.
    std::memcpy(mesh->name, kIMeshNoName, sizeof(kIMeshNoName));
}

// An estimate from the counts alone. A face adds 44 bytes, 12 for its corners and 32 for its
// attributes, whether or not the attribute flag is set; strips, strip layers and extra blocks add
// nothing.
std::size_t getSize(IMESH_TAG* mesh) {
    if (mesh == nullptr) return 0;
    return std::size_t(mesh->numMaterials) * kIMaterialSize + std::size_t(mesh->numVertices) * 12 +
           std::size_t(mesh->numFaces) * 44 + std::size_t(mesh->numNormals) * 12 + std::size_t(mesh->numTexCoords) * 8 +
           844;
}

int writeIMESHVersion(std::ostream* out) {
    if (out == nullptr) return 0;
    meshio::Writer w(out);
    const std::string text = imeshPaddedVersion("IMESH 1.0");
    w.bytes(text.data(), text.size());
    const uint8_t tail[2] = {0, 0};
    w.bytes(tail, 2);
    return w.ok() ? 1 : 0;
}

int readIMESHVersion(std::istream* in) {
    meshio::Reader r(in);
    // One byte longer than the data and zeroed, so the string below ends inside the array even
    // when none of the 32 bytes is zero.
    char block[kIMeshVersionSize + 1] = {};
    if (!r.bytes(block, kIMeshVersionSize)) return 0;
    const std::string text(block);  // up to the first zero byte
    // The comparison covers the padding too: the text must be exactly 30 characters long with a
    // zero right after it. Two version texts are accepted, though only 1.0 is written.
    return text == imeshPaddedVersion("IMESH 1.0") || text == imeshPaddedVersion("IMESH 0.4") ? 1 : 0;
}

// Sizes the arrays from the counts and flags, which must be set first. Array pointers are
// overwritten without being freed, so the mesh must not own arrays yet; extra blocks that already
// exist are kept.
void allocateMemoryIMESH(IMESH_TAG* mesh, int withMaterials) {
    if (mesh == nullptr) return;
    for (const ImeshExtraSlot& slot : kImeshExtraFileOrder)
        if ((mesh->flags & slot.flag) != 0 && mesh->*slot.member == nullptr) mesh->*slot.member = new IMESH_EXTRA_TAG{};
    // The trailing () zeroes the elements here and below. For strips and layers this means null
    // inner pointers, which freeIMESH needs if a read stops halfway.
    if (mesh->numVertices != 0) mesh->vertices = new IMESH_VEC3[mesh->numVertices]();
    if (mesh->numFaces != 0) mesh->faces = new IMESH_FACE[mesh->numFaces]();
    if (mesh->numStrips != 0) mesh->strips = new IMESH_STRIP[mesh->numStrips]();
    if (mesh->numTexCoords != 0) mesh->texCoords = new IMESH_TEXCOORD[mesh->numTexCoords]();
    if (mesh->numNormals != 0) mesh->normals = new IMESH_VEC3[mesh->numNormals]();
    if ((mesh->flags & kIMeshFaceAttributes) != 0 && mesh->numFaces != 0)
        mesh->faceAttributes = new IMESH_FACE_ATTRIBUTE[mesh->numFaces]();
    if ((mesh->flags & kIMeshStripLayers) != 0 && mesh->numStrips != 0)
        mesh->stripLayers = new IMESH_STRIP_LAYER[mesh->numStrips]();
    if (mesh->numMaterials != 0 && withMaterials != 0) mesh->materials = new IMATERIAL_TAG[mesh->numMaterials]();
    // The capacities record the allocated lengths and stay put when the counts are lowered later.
    mesh->vertexCapacity = mesh->numVertices;
    mesh->faceCapacity = mesh->numFaces;
    mesh->texCoordCapacity = mesh->numTexCoords;
    mesh->normalCapacity = mesh->numNormals;
}

// Second allocation step: the blocks must exist and have their count and size filled in. Blocks
// that already have data are skipped, and an empty or unacceptable size leaves data null.
void allocateGenericMemoryIMESH(IMESH_TAG* mesh) {
    if (mesh == nullptr) return;
    for (IMESH_EXTRA_TAG* extra : {mesh->extra1, mesh->extra2, mesh->extra3, mesh->extra4}) {
        if (extra == nullptr || extra->data != nullptr) continue;
        const int64_t bytes = imeshExtraBytes(extra->count, extra->size);
        if (bytes > 0) extra->data = new uint8_t[std::size_t(bytes)]();
    }
}

int writeIMESH(IMESH_TAG* mesh, IMATERIAL_TAG* materials, std::ostream* out, uint32_t materialCount) {
    if (mesh == nullptr || out == nullptr) return 0;
    const ImeshMaterialTable table = imeshMaterialTable(mesh, materials, materialCount);
    // Nothing has gone to the stream at this point, so a refused mesh leaves no partial record
    // behind.
    if (const char* problem = imeshWriteProblem(mesh, table)) return imeshRefuse("writeIMESH", problem);

    meshio::Writer w(out);
    w.bytes(mesh->name, kIMeshNameSize);
    // This order differs from the field order of IMESH_TAG and must match the counts array in
    // readIMESH. Seven words after the 256-byte name give the 284 bytes of kIMeshHeaderSize.
    for (uint32_t v : {mesh->numVertices, mesh->numFaces, mesh->numMaterials, mesh->numTexCoords, mesh->numNormals,
                       mesh->numStrips, mesh->flags})
        w.u32(v);
    // The 12-byte headers of the flagged blocks stand together here, ahead of all block data, so a
    // reader can total the sizes before it allocates.
    for (const ImeshExtraSlot& slot : kImeshExtraFileOrder) {
        if ((mesh->flags & slot.flag) == 0) continue;
        const IMESH_EXTRA_TAG* extra = mesh->*slot.member;
        w.i32(extra->count);
        w.i32(extra->size);
        w.u32(0);  // reserved
    }
    if ((mesh->flags & kIMeshExtra1) != 0) imeshWriteExtraData(w, mesh->extra1);
    for (uint32_t i = 0; i < mesh->numVertices; ++i) {
        w.f32(mesh->vertices[i].x);
        w.f32(mesh->vertices[i].y);
        w.f32(mesh->vertices[i].z);
    }
    for (uint32_t i = 0; i < mesh->numFaces; ++i) imeshWriteInts(w, mesh->faces[i].v, 3);
    for (uint32_t i = 0; i < mesh->numMaterials; ++i) w.bytes(mesh->materials[i].bytes, kIMaterialSize);
    for (uint32_t i = 0; i < mesh->numTexCoords; ++i) {
        w.f32(mesh->texCoords[i].u);
        w.f32(mesh->texCoords[i].v);
    }
    for (uint32_t i = 0; i < mesh->numNormals; ++i) {
        w.f32(mesh->normals[i].x);
        w.f32(mesh->normals[i].y);
        w.f32(mesh->normals[i].z);
    }
    // An attribute is eight 32-bit values, 2 + 3 + 3, which is the 32 bytes per face that
    // readIMESH adds to its total.
    if ((mesh->flags & kIMeshFaceAttributes) != 0)
        for (uint32_t i = 0; i < mesh->numFaces; ++i) {
            const IMESH_FACE_ATTRIBUTE& a = mesh->faceAttributes[i];
            w.i32(a.material);
            w.i32(a.reserved);
            imeshWriteInts(w, a.texCoords, 3);
            imeshWriteInts(w, a.normals, 3);
        }
    if ((mesh->flags & kIMeshExtra3) != 0) imeshWriteExtraData(w, mesh->extra3);
    if ((mesh->flags & kIMeshExtra2) != 0) imeshWriteExtraData(w, mesh->extra2);
    if ((mesh->flags & kIMeshExtra4) != 0) imeshWriteExtraData(w, mesh->extra4);
    for (uint32_t i = 0; i < mesh->numStrips; ++i) {
        w.u32(mesh->strips[i].count);
        imeshWriteInts(w, mesh->strips[i].indexes, mesh->strips[i].count);
    }
    // No marker tells whether layers follow or whether a second one is present. The reader repeats
    // the same two decisions from the flag, its table and the second-layer word.
    if ((mesh->flags & kIMeshStripLayers) != 0 && table.table != nullptr)
        for (uint32_t i = 0; i < mesh->numStrips; ++i) {
            const IMESH_STRIP_LAYER& layer = mesh->stripLayers[i];
            const uint32_t n = mesh->strips[i].count;
            w.u32(uint32_t(layer.material));
            imeshWriteInts(w, layer.layer1, n);
            if (getSecondLayerWord(table.table[layer.material]) != 0) imeshWriteInts(w, layer.layer2, n);
        }
    return w.ok() ? 1 : 0;
}

int readIMESH(IMESH_TAG* mesh, IMATERIAL_TAG* materials, std::istream* in, uint32_t materialCount) {
    if (mesh == nullptr) return 0;
    // Arrays the record held before are forgotten, not freed, so the caller must have released
    // them.
    initIMESH(mesh);
    meshio::Reader r(in);
    // Shared exit for failures: frees what was allocated so far, then resets counts, flags and
    // name, which freeIMESH leaves alone. It works before the first allocation too, because the
    // pointers start out null.
    auto refuse = [&](const char* why) {
        freeIMESH(mesh, materials, 1);
        initIMESH(mesh);
        return imeshRefuse("readIMESH", why);
    };

    char name[kIMeshNameSize];
    uint32_t counts[7];  // vertices, faces, materials, texture coordinates, normals, strips, flags
    if (!r.bytes(name, kIMeshNameSize)) return refuse("the data ends inside the header");
    for (uint32_t& c : counts)
        if (!r.u32(c)) return refuse("the data ends inside the header");
    // A name that fills all 256 bytes loses its last one, so the stored name always ends in a
    // zero.
    name[kIMeshNameSize - 1] = '\0';
    const uint32_t flags = counts[6];

    // Held aside by file position, since the mesh has no extra blocks to store them in until the
    // allocation further down.
    IMESH_EXTRA_TAG extras[4] = {};
    uint64_t needed = 0;
    for (int i = 0; i < 4; ++i) {
        if ((flags & kImeshExtraFileOrder[i].flag) == 0) continue;
        uint32_t reserved;
        if (!r.i32(extras[i].count) || !r.i32(extras[i].size) || !r.u32(reserved))
            return refuse("the data ends inside the extra-block headers");
        const int64_t bytes = imeshExtraBytes(extras[i].count, extras[i].size);
        if (bytes < 0) return refuse("an extra block's count and size are negative or too large");
        needed += uint64_t(bytes);
    }
    // Totals in 64 bits the parts whose length is known by now; 32-bit products could wrap to a
    // small number and pass. A strip counts only 4 bytes, for its own count word. With 8 vertices,
    // 12 faces with attributes and 1 strip, this is 96 + 144 + 4 + 384 = 628 bytes. Testing before
    // allocation keeps a bad count from requesting memory the data could not fill.
    needed += uint64_t(counts[0]) * 12 + uint64_t(counts[1]) * 12 + uint64_t(counts[2]) * kIMaterialSize +
              uint64_t(counts[3]) * 8 + uint64_t(counts[4]) * 12 + uint64_t(counts[5]) * 4;
    if ((flags & kIMeshFaceAttributes) != 0) needed += uint64_t(counts[1]) * 32;
    if (!r.has(needed)) return refuse("the counts run past the end of the data");

    std::memcpy(mesh->name, name, kIMeshNameSize);
    mesh->numVertices = counts[0];
    mesh->numFaces = counts[1];
    mesh->numMaterials = counts[2];
    mesh->numTexCoords = counts[3];
    mesh->numNormals = counts[4];
    mesh->numStrips = counts[5];
    mesh->flags = flags;
    // Three steps in fixed order: this creates empty extra blocks, the loop below gives them their
    // count and size, and allocateGenericMemoryIMESH sizes their data from those.
    allocateMemoryIMESH(mesh, 1);
    for (int i = 0; i < 4; ++i)
        if (IMESH_EXTRA_TAG* extra = mesh->*kImeshExtraFileOrder[i].member)
            *extra = {extras[i].count, extras[i].size, nullptr};
    allocateGenericMemoryIMESH(mesh);

    // A block that is not flagged has a null pointer here and counts as read.
    auto readExtra = [&](IMESH_EXTRA_TAG* extra) {
        return extra == nullptr || r.bytes(extra->data, uint64_t(imeshExtraBytes(extra->count, extra->size)));
    };
    // From here the sequence has to mirror writeIMESH exactly. Once ok turns false the remaining
    // loops are skipped, and a single refusal below covers them.
    bool ok = readExtra(mesh->extra1);
    for (uint32_t i = 0; ok && i < mesh->numVertices; ++i)
        ok = r.f32(mesh->vertices[i].x) && r.f32(mesh->vertices[i].y) && r.f32(mesh->vertices[i].z);
    for (uint32_t i = 0; ok && i < mesh->numFaces; ++i) ok = imeshReadInts(r, mesh->faces[i].v, 3);
    for (uint32_t i = 0; ok && i < mesh->numMaterials; ++i) ok = r.bytes(mesh->materials[i].bytes, kIMaterialSize);
    for (uint32_t i = 0; ok && i < mesh->numTexCoords; ++i)
        ok = r.f32(mesh->texCoords[i].u) && r.f32(mesh->texCoords[i].v);
    for (uint32_t i = 0; ok && i < mesh->numNormals; ++i)
        ok = r.f32(mesh->normals[i].x) && r.f32(mesh->normals[i].y) && r.f32(mesh->normals[i].z);
    if ((flags & kIMeshFaceAttributes) != 0)
        for (uint32_t i = 0; ok && i < mesh->numFaces; ++i) {
            IMESH_FACE_ATTRIBUTE& a = mesh->faceAttributes[i];
            ok = r.i32(a.material) && r.i32(a.reserved) && imeshReadInts(r, a.texCoords, 3) &&
                 imeshReadInts(r, a.normals, 3);
        }
    ok = ok && readExtra(mesh->extra3) && readExtra(mesh->extra2) && readExtra(mesh->extra4);
    if (!ok) return refuse("the data ends early");
    // NaN and infinities are refused, so later arithmetic can count on finite coordinates.
    bool finite = true;
    for (uint32_t i = 0; finite && i < mesh->numVertices; ++i)
        finite = std::isfinite(mesh->vertices[i].x) && std::isfinite(mesh->vertices[i].y) &&
                 std::isfinite(mesh->vertices[i].z);
    for (uint32_t i = 0; finite && i < mesh->numTexCoords; ++i)
        finite = std::isfinite(mesh->texCoords[i].u) && std::isfinite(mesh->texCoords[i].v);
    for (uint32_t i = 0; finite && i < mesh->numNormals; ++i)
        finite =
            std::isfinite(mesh->normals[i].x) && std::isfinite(mesh->normals[i].y) && std::isfinite(mesh->normals[i].z);
    if (!finite) return refuse("a vertex, texture coordinate or normal is not a finite number");

    // Chosen only now because the mesh's own materials, the fallback when none are passed, have
    // just been read.
    const ImeshMaterialTable table = imeshMaterialTable(mesh, materials, materialCount);
    const bool layers = (flags & kIMeshStripLayers) != 0 && table.table != nullptr;
    for (uint32_t i = 0; i < mesh->numStrips; ++i) {
        IMESH_STRIP& strip = mesh->strips[i];
        if (!r.u32(strip.count)) return refuse("the data ends inside the strips");
        // Strip indexes were not part of the earlier total, so their length is tested here before
        // memory is requested for them.
        if (!r.has(uint64_t(strip.count) * 4)) return refuse("a strip's index count runs past the end of the data");
        if (strip.count != 0) strip.indexes = new int32_t[strip.count];
        if (!imeshReadInts(r, strip.indexes, strip.count)) return refuse("the data ends inside the strips");
    }
    for (uint32_t i = 0; layers && i < mesh->numStrips; ++i) {
        IMESH_STRIP_LAYER& layer = mesh->stripLayers[i];
        const uint32_t n = mesh->strips[i].count;
        uint32_t material;
        if (!r.u32(material)) return refuse("the data ends inside the strip layers");
        // Read as unsigned, so a negative index shows up as a very large one and fails this same
        // test. It must pass before the table is indexed below.
        if (material >= table.count) return refuse("a strip's material index is not below the material count");
        layer.material = int32_t(material);
        const bool second = getSecondLayerWord(table.table[material]) != 0;
        // The layers take their length from the strip: 5 indexes need 20 bytes, or 40 when the
        // material has a second layer.
        if (!r.has(uint64_t(n) * 4 * (second ? 2 : 1))) return refuse("a strip layer runs past the end of the data");
        if (n != 0) {
            layer.layer1 = new int32_t[n];
            if (second) layer.layer2 = new int32_t[n];
        }
        if (!imeshReadInts(r, layer.layer1, n) || (second && !imeshReadInts(r, layer.layer2, n)))
            return refuse("the data ends inside the strip layers");
    }
    // Runs even for a mesh without strips, after which material numbers in the attributes can
    // index the table directly.
    if ((flags & kIMeshFaceAttributes) != 0 && table.table != nullptr)
        for (uint32_t i = 0; i < mesh->numFaces; ++i) {
            const int32_t m = mesh->faceAttributes[i].material;
            if (m < 0 || uint32_t(m) >= table.count)
                return refuse("a face's material index is not below the material count");
        }
    return 1;
}

int writeIMESHGROUP(IMESHGROUP_TAG* group, std::ostream* out) {
    if (group == nullptr || out == nullptr) return 0;
    if ((group->numMeshes != 0 && group->meshes == nullptr) ||
        (group->numMaterials != 0 && group->materials == nullptr))
        return imeshRefuse("writeIMESHGROUP", "an array named by a count is missing");
    writeIMESHVersion(out);
    meshio::Writer w(out);
    w.u32(group->numMeshes);
    w.u32(group->numMaterials);
    for (uint32_t i = 0; i < group->numMaterials; ++i) w.bytes(group->materials[i].bytes, kIMaterialSize);
    for (uint32_t i = 0; i < group->numMeshes; ++i) {
        // The group's table serves its meshes, so none is stored per mesh, and a zero count makes
        // writeIMESH skip it. The zero remains in the caller's record afterwards.
        group->meshes[i].numMaterials = 0;
        if (writeIMESH(&group->meshes[i], group->materials, out, group->numMaterials) == 0) return 0;
    }
    return w.ok() ? 1 : 0;
}

int readIMESHGROUP(IMESHGROUP_TAG* group, std::istream* in) {
    if (group == nullptr) return 0;
    // Cleared before the first read, so a refused file leaves an empty group; what it pointed to
    // earlier is not freed.
    std::memset(static_cast<void*>(group), 0, sizeof(IMESHGROUP_TAG));
    if (readIMESHVersion(in) == 0) return 0;
    meshio::Reader r(in);
    uint32_t meshes = 0, materials = 0;
    if (!r.u32(meshes) || !r.u32(materials)) return imeshRefuse("readIMESHGROUP", "the data ends inside the header");
    // A mesh takes at least its 284-byte header, so 2 meshes and 1 material need 568 + 824 = 1392
    // bytes. Nothing is allocated until that much is known to be there.
    if (!r.has(uint64_t(meshes) * kIMeshHeaderSize + uint64_t(materials) * kIMaterialSize))
        return imeshRefuse("readIMESHGROUP", "the counts run past the end of the data");
    group->numMeshes = meshes;
    group->numMaterials = materials;
    if (meshes != 0) {
        group->meshes = new IMESH_TAG[meshes];
        // All records are initialised before the first is read, because a failure at one mesh
        // makes freeIMESHGROUP walk the ones after it as well.
        for (uint32_t i = 0; i < meshes; ++i) initIMESH(&group->meshes[i]);
    }
    if (materials != 0) group->materials = new IMATERIAL_TAG[materials];
    for (uint32_t i = 0; i < materials; ++i) r.bytes(group->materials[i].bytes, kIMaterialSize);
    for (uint32_t i = 0; i < meshes; ++i)
        if (readIMESH(&group->meshes[i], group->materials, in, group->numMaterials) == 0) {
            freeIMESHGROUP(group);
            return 0;
        }
    return 1;
}

// Writes the group to memory first and hands the finished bytes to the file layer in one piece.
// The writer's result is passed on only if the replacement succeeds.
int writeIMESHGROUP(IMESHGROUP_TAG* group, const char* path) {
    if (path == nullptr) return 0;
    // Replaced whole: the file layer warns when it cannot be, and the old file stays.
    std::ostringstream out(std::ios::binary);
    const int result = writeIMESHGROUP(group, &out);
    return io::replaceFileContents(path, out.str(), io::FileAccessMode::Keep, false) ? result : 0;  // no folder made
}

// Leaves the group as it was, unlike the stream version, which clears it first.
int readIMESHGROUP(IMESHGROUP_TAG*, const char*) { return 0; }

// Makes a deep copy that shares nothing with the source; free it with freeIMESH and a keepRecord
// of 0. Arrays are copied where their pointer is set, without regard to the flags.
IMESH_TAG* copyIMESH(IMESH_TAG* mesh) {
    if (mesh == nullptr) return nullptr;
    auto* copy = new IMESH_TAG;
    initIMESH(copy);
    std::memcpy(copy->name, mesh->name, kIMeshNameSize);
    copy->numVertices = mesh->numVertices;
    copy->numFaces = mesh->numFaces;
    copy->numStrips = mesh->numStrips;
    copy->numMaterials = mesh->numMaterials;
    copy->numTexCoords = mesh->numTexCoords;
    copy->numNormals = mesh->numNormals;
    copy->flags = mesh->flags;
    // Copying goes by allocated length, not by count, so a progressive mesh lowered to 40 of 100
    // vertices keeps the other 60 and can grow again in the copy.
    copy->vertexCapacity = imeshCapacity(mesh->numVertices, mesh->vertexCapacity);
    copy->faceCapacity = imeshCapacity(mesh->numFaces, mesh->faceCapacity);
    copy->texCoordCapacity = imeshCapacity(mesh->numTexCoords, mesh->texCoordCapacity);
    copy->normalCapacity = imeshCapacity(mesh->numNormals, mesh->normalCapacity);
    copy->vertices = imeshCopyArray(mesh->vertices, copy->vertexCapacity);
    copy->faces = imeshCopyArray(mesh->faces, copy->faceCapacity);
    copy->texCoords = imeshCopyArray(mesh->texCoords, copy->texCoordCapacity);
    copy->normals = imeshCopyArray(mesh->normals, copy->normalCapacity);
    // Face attributes run parallel to the faces and share their capacity.
    copy->faceAttributes = imeshCopyArray(mesh->faceAttributes, copy->faceCapacity);
    copy->materials = imeshCopyArray(mesh->materials, mesh->numMaterials);
    if (mesh->strips != nullptr && mesh->numStrips != 0) {
        copy->strips = new IMESH_STRIP[mesh->numStrips]();
        for (uint32_t i = 0; i < mesh->numStrips; ++i) {
            copy->strips[i].count = mesh->strips[i].count;
            copy->strips[i].indexes = imeshCopyArray(mesh->strips[i].indexes, mesh->strips[i].count);
        }
    }
    if (mesh->stripLayers != nullptr && mesh->numStrips != 0) {
        copy->stripLayers = new IMESH_STRIP_LAYER[mesh->numStrips]();
        for (uint32_t i = 0; i < mesh->numStrips; ++i) {
            // Layer arrays have no length of their own; without strips it is unknown, so they are
            // left null.
            const uint32_t n = mesh->strips != nullptr ? mesh->strips[i].count : 0;
            copy->stripLayers[i].material = mesh->stripLayers[i].material;
            copy->stripLayers[i].layer1 = imeshCopyArray(mesh->stripLayers[i].layer1, n);
            copy->stripLayers[i].layer2 = imeshCopyArray(mesh->stripLayers[i].layer2, n);
        }
    }
    for (const ImeshExtraSlot& slot : kImeshExtraFileOrder) {
        const IMESH_EXTRA_TAG* extra = mesh->*slot.member;
        if (extra == nullptr) continue;
        const int64_t bytes = imeshExtraBytes(extra->count, extra->size);
        copy->*slot.member = new IMESH_EXTRA_TAG{extra->count, extra->size,
                                                 imeshCopyArray(extra->data, bytes > 0 ? std::size_t(bytes) : 0)};
    }
    return copy;
}

// Groups the faces by material, moving each attribute with its face. A materialCount below 1
// answers 0 without a warning, and a mesh without faces counts as sorted.
int sortIMESHFaces(IMESH_TAG* mesh, int materialCount) {
    if (mesh == nullptr || materialCount < 1) return 0;
    if (mesh->numFaces == 0) return 1;
    if (mesh->faces == nullptr || mesh->faceAttributes == nullptr)
        return imeshRefuse("sortIMESHFaces", "the faces or their attributes are missing");
    auto material = [](const IMESH_FACE_ATTRIBUTE& a) { return a.material; };
    if (!imeshSortByMaterial(mesh->numFaces, materialCount, mesh->faces, mesh->faceAttributes, material))
        return imeshRefuse("sortIMESHFaces", "a face's material index is not below the material count");
    // The sorted arrays hold numFaces entries, so the old capacity would let copyIMESH read past
    // their end. Entries beyond the count are not carried over.
    mesh->faceCapacity = mesh->numFaces;
    return 1;
}

// Works like sortIMESHFaces on strips and their layers. Strips have no capacity field, so there is
// nothing to adjust afterwards.
int sortIMESHTriStrips(IMESH_TAG* mesh, int materialCount) {
    if (mesh == nullptr || materialCount < 1) return 0;
    if (mesh->numStrips == 0) return 1;
    if (mesh->strips == nullptr || mesh->stripLayers == nullptr)
        return imeshRefuse("sortIMESHTriStrips", "the strips or their layers are missing");
    // The arrays of each strip move with it unchanged.
    auto material = [](const IMESH_STRIP_LAYER& l) { return l.material; };
    if (!imeshSortByMaterial(mesh->numStrips, materialCount, mesh->strips, mesh->stripLayers, material))
        return imeshRefuse("sortIMESHTriStrips", "a strip's material index is not below the material count");
    return 1;
}

// Frees what the mesh owns; the unnamed table parameter is ignored and stays with the caller.
// Pointers are nulled but counts are kept, so a second call on a kept record does nothing.
// numStrips must still be the number the strip arrays were allocated with.
void freeIMESH(IMESH_TAG* mesh, IMATERIAL_TAG*, int keepRecord) {
    if (mesh == nullptr) return;
    delete[] mesh->vertices;
    delete[] mesh->faces;
    delete[] mesh->texCoords;
    delete[] mesh->normals;
    delete[] mesh->faceAttributes;
    delete[] mesh->materials;
    mesh->vertices = nullptr;
    mesh->faces = nullptr;
    mesh->texCoords = nullptr;
    mesh->normals = nullptr;
    mesh->faceAttributes = nullptr;
    mesh->materials = nullptr;
    // A second layer exists exactly where its material asked for one when it was read or built, so
    // the pointer itself tells whether to free it.
    if (mesh->stripLayers != nullptr) {
        for (uint32_t i = 0; i < mesh->numStrips; ++i) {
            delete[] mesh->stripLayers[i].layer1;
            delete[] mesh->stripLayers[i].layer2;
        }
        delete[] mesh->stripLayers;
        mesh->stripLayers = nullptr;
    }
    if (mesh->strips != nullptr) {
        for (uint32_t i = 0; i < mesh->numStrips; ++i) delete[] mesh->strips[i].indexes;
        delete[] mesh->strips;
        mesh->strips = nullptr;
    }
    for (const ImeshExtraSlot& slot : kImeshExtraFileOrder) {
        IMESH_EXTRA_TAG*& extra = mesh->*slot.member;
        if (extra == nullptr) continue;
        delete[] extra->data;
        delete extra;
        extra = nullptr;
    }
    // Zero is only for a record created on its own with new, as copyIMESH does. Records inside a
    // group's array must be kept, since they are released with the array.
    if (keepRecord == 0) delete mesh;
}

void freeIMESHGROUP(IMESHGROUP_TAG* group) {
    if (group == nullptr) return;
    if (group->meshes != nullptr) {
        for (uint32_t i = 0; i < group->numMeshes; ++i) freeIMESH(&group->meshes[i], group->materials, 1);
        delete[] group->meshes;
    }
    delete[] group->materials;
    // The group struct itself belongs to the caller. Zeroing it makes another call harmless and
    // leaves it ready for reuse.
    std::memset(static_cast<void*>(group), 0, sizeof(IMESHGROUP_TAG));
}

}  // namespace vosk::zarn::geom
