#pragma once
// The AI mesh file ".aim": a compact triangle list of an AI mesh, little-endian, without header or
// trailer: an unsigned 16-bit face count n, then per face three vertices of three 32-bit floats
// (x, y, z); 2 + 36 n bytes. The path-finding service writes it, the cover capability reads its
// triangles as an object's walkable planes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vosk::zarn::io {
class IStream;
}

namespace vosk::qv::ai {

inline constexpr size_t kAIMeshFaceBytes = 36;
inline constexpr size_t kAIMeshFaceFloats = 9;

// The length a file of that face count has.
inline size_t aiMeshFileLength(size_t faces) { return 2 + kAIMeshFaceBytes * faces; }

// Nine floats a face from a file's bytes; false, with nothing read, unless the length is exactly
// 2 + 36 n for the count n the file starts with.
bool decodeAIMeshFile(const uint8_t* data, size_t size, std::vector<float>& faces);

// Reads an AI mesh file through the file manager into nine floats a face. A file that cannot be
// opened gives no faces and false; a malformed one gives false and a warning naming it. Nothing is
// allocated before the length is checked against the face count.
bool readAIMeshFile(const std::string& path, std::vector<float>& faces);
// The same from an open stream, the rest of which is the file; `path` names it in the warning.
bool readAIMeshFile(zarn::io::IStream* stream, const std::string& path, std::vector<float>& faces);

}  // namespace vosk::qv::ai
