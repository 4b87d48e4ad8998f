#pragma once
// The IMESH mesh file and the MRM progressive-mesh table: reading, writing, copying, sorting and
// freeing them, and moving a progressive mesh to any vertex count.
//
// Every multi-byte value in the files is little-endian and every field is read and written on its
// own. The readers check every count, size and index against the data and against the arrays they
// index; a bad file is refused with a warning and 0, and nothing read so far stays allocated.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "Engine/GeomBase/Vertex1SetTex2D.h"

namespace vosk::zarn::geom {

// ---- Records ---------------------------------------------------------------------------------

// A material of 824 bytes; only the word at byte 308 means something here: non-zero when the
// strips of this material carry a second layer array.
inline constexpr std::size_t kIMaterialSize = 824;
inline constexpr std::size_t kIMaterialSecondLayerOffset = 308;
struct IMATERIAL_TAG {
    uint8_t bytes[kIMaterialSize];
};
uint32_t getSecondLayerWord(const IMATERIAL_TAG& material);
void setSecondLayerWord(IMATERIAL_TAG& material, uint32_t value);

// Mesh flags.
inline constexpr uint32_t kIMeshFaceAttributes = 0x01;
inline constexpr uint32_t kIMeshStripLayers = 0x02;
inline constexpr uint32_t kIMeshExtra1 = 0x04;
inline constexpr uint32_t kIMeshExtra2 = 0x08;
inline constexpr uint32_t kIMeshExtra3 = 0x10;
inline constexpr uint32_t kIMeshExtra4 = 0x20;
inline constexpr uint32_t kIMeshNormalsByVertex = 0x100;

inline constexpr std::size_t kIMeshNameSize = 256;
inline constexpr std::size_t kIMeshHeaderSize = 284;
inline constexpr std::size_t kIMeshVersionSize = 32;

// An opaque extra block: count elements of size bytes each.
struct IMESH_EXTRA_TAG {
    int32_t count;
    int32_t size;
    uint8_t* data;
};

struct IMESH_VEC3 {
    float x, y, z;
};
struct IMESH_TEXCOORD {
    float u, v;
};
struct IMESH_FACE {
    int32_t v[3];
};
struct IMESH_STRIP {
    uint32_t count;
    int32_t* indexes;
};
struct IMESH_FACE_ATTRIBUTE {
    int32_t material;
    int32_t reserved;
    int32_t texCoords[3];
    int32_t normals[3];
};
// layer2 exists only when the strip's material has its second-layer word set.
struct IMESH_STRIP_LAYER {
    int32_t material;
    int32_t* layer1;
    int32_t* layer2;
};

struct IMESH_TAG {
    char name[kIMeshNameSize];
    uint32_t numVertices, numFaces, numStrips, numMaterials, numTexCoords, numNormals;
    uint32_t flags;
    IMESH_EXTRA_TAG* extra1;
    IMESH_VEC3* vertices;
    IMESH_FACE* faces;
    IMESH_STRIP* strips;
    IMESH_TEXCOORD* texCoords;
    IMESH_VEC3* normals;
    IMESH_FACE_ATTRIBUTE* faceAttributes;
    IMESH_STRIP_LAYER* stripLayers;
    IMATERIAL_TAG* materials;
    IMESH_EXTRA_TAG* extra3;
    IMESH_EXTRA_TAG* extra2;
    IMESH_EXTRA_TAG* extra4;
    // In memory only: the lengths the vertex, face (and face attribute), texture-coordinate and
    // normal arrays were allocated with. A progressive mesh lowers the counts below them; the
    // indexes it follows are checked against these. 0 means "the count".
    uint32_t vertexCapacity, faceCapacity, texCoordCapacity, normalCapacity;
};

struct IMESHGROUP_TAG {
    uint32_t numMeshes;
    uint32_t numMaterials;
    IMESH_TAG* meshes;
    IMATERIAL_TAG* materials;
};

// One change of a face corner when a vertex is added or removed.
struct FaceUpdateTag {
    int32_t face;
    int32_t kind;      // 1-3 vertex, 4-6 normal, 7-9 texture coordinate of corner (kind - 1) % 3
    int32_t value[2];  // indexed by Direction
};

struct VertexUpdateTag {
    uint8_t reserved[8];
    uint16_t faceDelta;
    uint16_t normalDelta;
    uint16_t texCoordDelta;
    uint16_t numFaceUpdates;
    FaceUpdateTag* faceUpdates;
};

struct MRMUpdatesTag {
    uint32_t numUpdates;
    uint32_t header2;
    uint32_t numNormals;    // of the full mesh
    uint32_t numTexCoords;  // of the full mesh
    VertexUpdateTag* updates;
};

enum Direction : int { DirectionRemove = 0, DirectionAdd = 1 };

// ---- IMESH -----------------------------------------------------------------------------------
// Wherever a function takes a material table, a null table means the mesh's own; materialCount is
// the length of a table that is passed.

void initIMESH(IMESH_TAG* mesh);
std::size_t getSize(IMESH_TAG* mesh);
int writeIMESHVersion(std::ostream* out);
int readIMESHVersion(std::istream* in);

int writeIMESH(IMESH_TAG* mesh, IMATERIAL_TAG* materials, std::ostream* out, uint32_t materialCount = 0);
int readIMESH(IMESH_TAG* mesh, IMATERIAL_TAG* materials, std::istream* in, uint32_t materialCount = 0);

int writeIMESHGROUP(IMESHGROUP_TAG* group, std::ostream* out);
int readIMESHGROUP(IMESHGROUP_TAG* group, std::istream* in);
int writeIMESHGROUP(IMESHGROUP_TAG* group, const char* path);
// Reading a group by path is not supported: it reads nothing and answers 0.
int readIMESHGROUP(IMESHGROUP_TAG* group, const char* path);

void allocateMemoryIMESH(IMESH_TAG* mesh, int withMaterials);
void allocateGenericMemoryIMESH(IMESH_TAG* mesh);
IMESH_TAG* copyIMESH(IMESH_TAG* mesh);
int sortIMESHFaces(IMESH_TAG* mesh, int materialCount);
int sortIMESHTriStrips(IMESH_TAG* mesh, int materialCount);
void freeIMESH(IMESH_TAG* mesh, IMATERIAL_TAG* materials, int keepRecord);
void freeIMESHGROUP(IMESHGROUP_TAG* group);

// ---- MRM -------------------------------------------------------------------------------------

std::size_t getSize(MRMUpdatesTag* updates);
int readMRMUpdates(MRMUpdatesTag* updates, std::istream* in);
int writeMRMUpdates(MRMUpdatesTag* updates, std::ostream* out);
int MRMRead(IMESH_TAG** mesh, MRMUpdatesTag** updates, const char* data, int length);
// Writing an MRM file is not supported: it writes nothing and answers 0.
int MRMWrite(IMESH_TAG* mesh, MRMUpdatesTag* updates, char* path);
int MRMFree(MRMUpdatesTag* updates);

// The unique index of the first vertex in bucket key with the same position (and texture
// coordinate, when the mesh has them), or -1. Only valid while MRMBuildTable runs.
int existsInBucket(int key, Vertex1SetTex2D& vertex, IMESH_TAG* mesh, int unused);

// Applies one vertex update in direction d during a table build (see MRMBuildTable) and returns
// its texture-coordinate delta, or -1 when the update or the mesh is refused.
int BuildMRMUpdateFaces(int& count, Vertex1SetTex2D* out, int base, IMESH_TAG* mesh, VertexUpdateTag* update,
                        Direction d);

// Numbers the unique vertices of mesh into out (which holds 9 * base vertices), walks the first
// numVertices updates down and up, and leaves the faces and those updates holding unique indexes
// with bit 15 set. updateCount is the length of updates. Answers 1, or 0 with a warning when the
// mesh, the updates or the companion ".uvc" file are refused; then mesh, updates and count are as
// they were.
int MRMBuildTable(const std::string& name, VertexUpdateTag* updates, int& count, Vertex1SetTex2D* out, int base,
                  IMESH_TAG* mesh, uint32_t updateCount);

// Moves a built progressive mesh to vertexCount vertices. Answers 1, or 0 with a warning when an
// update names a face past the mesh's faces or would take the face count out of its array; the
// mesh then stays at the last vertex count reached.
int MRMfastSetNumVertices(MRMUpdatesTag* updates, IMESH_TAG* mesh, int vertexCount);

}  // namespace vosk::zarn::geom
