#pragma once
// The AI mesh file ".aim": a compact triangle list of an AI mesh, little-endian, without header or
// trailer: an unsigned 16-bit face count n, then per face three vertices of three 32-bit floats
// (x, y, z); 2 + 36 n bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vosk::zarn::geom {
class ICollisionMesh;
}
namespace vosk::zarn::io {
class IStream;
}

namespace vosk::qv::ai {

inline constexpr size_t kAIMeshFaceBytes = 36;
inline constexpr size_t kAIMeshFaceFloats = 9;
// The most triangles a file's 16-bit count can name.
inline constexpr uint32_t kAIMeshMaxFaces = 0xFFFF;

// The file's bytes for the mesh's collision faces in order, no more than the first 65,535; false
// (and no bytes) when a face names a vertex the mesh does not have.
bool encodeAIMeshFile(const zarn::geom::ICollisionMesh& mesh, std::string& bytes);
// Nine floats a face from a file's bytes; false, with nothing read, unless the length is exactly
// 2 + 36 n for the count n the file starts with.
bool decodeAIMeshFile(const uint8_t* data, size_t size, std::vector<float>& faces);

// The path of an AI mesh's file: "AIMeshes/" + name + ".aim".
std::string aiMeshFilePath(const std::string& name);
// A mesh file name less its last three characters (its ".sm"); a shorter name stays whole.
std::string aiMeshStem(const std::string& name);
// Compiles the AI mesh of a mesh file name (crate_a1.sm: the mesh crate_a1, through the mesh
// loader) into its file, AIMeshes/crate_a1.aim, replaced whole. A warning and false when the mesh
// cannot be loaded, names a missing vertex, or the file cannot be written; a mesh of more than
// 65,535 triangles is written with its first 65,535 and a warning.
bool compileMesh(const std::string& name);
// Reads an AI mesh file through the file manager into nine floats a face. A file that cannot be
// opened gives no faces and false; a malformed one gives false and a warning naming it. Nothing is
// allocated before the length is checked against the face count.
bool readAIMeshFile(const std::string& path, std::vector<float>& faces);
// The same from an open stream, the rest of which is the file; `path` names it in the warning.
bool readAIMeshFile(zarn::io::IStream* stream, const std::string& path, std::vector<float>& faces);

}  // namespace vosk::qv::ai
