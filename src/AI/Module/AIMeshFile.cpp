#include "AI/Module/AIMeshFile.h"

#include <algorithm>
#include <cstring>

#include "AI/IAIMeshLoader.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/FileReplace.h"

namespace vosk::qv::ai {

namespace {

void putU16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void putF32(std::string& out, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

uint16_t getU16(const uint8_t* data) { return static_cast<uint16_t>(data[0] | (data[1] << 8)); }

float getF32(const uint8_t* data) {
    const uint32_t bits = uint32_t(data[0]) | (uint32_t(data[1]) << 8) | (uint32_t(data[2]) << 16) |
                          (uint32_t(data[3]) << 24);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The length a file of that face count must have.
size_t expectedLength(size_t faces) { return 2 + kAIMeshFaceBytes * faces; }

}  // namespace

std::string aiMeshFilePath(const std::string& name) { return "AIMeshes/" + name + ".aim"; }

bool encodeAIMeshFile(const zarn::geom::ICollisionMesh& mesh, std::string& bytes) {
    bytes.clear();
    const uint32_t faceCount = std::min<uint32_t>(mesh.getFaceCount(), kAIMeshMaxFaces);
    const uint32_t vertexCount = mesh.getVertexCount();
    const zarn::geom::CollisionFace* faces = mesh.getFaces();
    const zarn::geom::CollisionVertex* vertices = mesh.getVertices();
    if (faceCount > 0 && (faces == nullptr || vertices == nullptr)) return false;
    std::string out;
    out.reserve(expectedLength(faceCount));
    putU16(out, static_cast<uint16_t>(faceCount));
    for (uint32_t f = 0; f < faceCount; ++f) {
        for (uint16_t corner : faces[f].corner) {
            if (corner >= vertexCount) return false;
            putF32(out, vertices[corner].x);
            putF32(out, vertices[corner].y);
            putF32(out, vertices[corner].z);
        }
    }
    bytes.swap(out);
    return true;
}

bool decodeAIMeshFile(const uint8_t* data, size_t size, std::vector<float>& faces) {
    faces.clear();
    if (data == nullptr || size < 2) return false;
    const size_t count = getU16(data);
    if (size != expectedLength(count)) return false;
    faces.resize(count * kAIMeshFaceFloats);
    for (size_t i = 0; i < faces.size(); ++i) faces[i] = getF32(data + 2 + 4 * i);
    return true;
}

std::string aiMeshStem(const std::string& name) { return name.size() >= 3 ? name.substr(0, name.size() - 3) : name; }

bool compileMesh(const std::string& name) {
    const std::string stem = aiMeshStem(name);
    zarn::geom::ICollisionMesh* mesh =
        IAIMeshLoader::instance != nullptr ? IAIMeshLoader::instance->getAIMesh(stem) : nullptr;
    if (mesh == nullptr) {
        zarn::streamWarning() << "Couldn't load ai mesh: " << name;
        return false;
    }
    const std::string path = aiMeshFilePath(stem);
    if (mesh->getFaceCount() > kAIMeshMaxFaces)
        zarn::streamWarning() << "ai mesh " << name << " has " << mesh->getFaceCount() << " triangles; " << path
                              << " keeps the first " << kAIMeshMaxFaces;
    std::string bytes;
    if (!encodeAIMeshFile(*mesh, bytes)) {
        zarn::streamWarning() << "Couldn't write ai mesh file " << path << ": a face names a vertex the mesh "
                              << name << " does not have";
        return false;
    }
    if (!zarn::io::replaceFileContents(path, bytes)) {
        zarn::streamWarning() << "Couldn't open file for writing: " << path;
        return false;
    }
    return true;
}

bool readAIMeshFile(const std::string& path, std::vector<float>& faces) {
    faces.clear();
    zarn::io::IStream* stream =
        zarn::io::fileManager != nullptr ? zarn::io::fileManager->open(path, zarn::io::Open, zarn::io::Read, 0) : nullptr;
    if (stream == nullptr) return false;
    const bool read = readAIMeshFile(stream, path, faces);
    stream->release();
    return read;
}

bool readAIMeshFile(zarn::io::IStream* stream, const std::string& path, std::vector<float>& faces) {
    faces.clear();
    if (stream == nullptr) return false;
    const size_t size = stream->getAvailableBytes();
    uint8_t head[2] = {0, 0};
    bool read = size >= 2 && stream->read(head, 2) == 2 && size == expectedLength(getU16(head));
    if (read) {
        std::vector<uint8_t> data(size);
        data[0] = head[0];
        data[1] = head[1];
        read = stream->read(data.data() + 2, static_cast<uint32_t>(size - 2)) == size - 2 &&
               decodeAIMeshFile(data.data(), size, faces);
    }
    if (!read) {
        zarn::streamWarning() << "Refused ai mesh file " << path << ": " << size
                              << " bytes is not 2 + 36 bytes a face for the face count it starts with";
        return false;
    }
    for (size_t face = 0; face * kAIMeshFaceFloats < faces.size(); ++face) {
        if (zarn::allFinite(faces.data() + face * kAIMeshFaceFloats, kAIMeshFaceFloats)) continue;
        zarn::streamWarning() << "Refused ai mesh file " << path << ": face " << face
                              << " holds a value that is not a finite number";
        faces.clear();
        return false;
    }
    return true;
}

}  // namespace vosk::qv::ai
