/*
 * Turns a collision mesh into the bytes of an ".aim" file and writes them under "AIMeshes/".
 * compileMesh() asks the installed mesh loader for the mesh, encodes it wholly in memory and only
 * then replaces the file, so a mesh that cannot be encoded leaves an earlier file as it was. The
 * layout is a 16-bit face count followed by nine floats for each face; there is no index table, so
 * a corner shared by two faces is written twice.
 */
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

// Low byte first on any machine: 0x0102 is written as 02 01.
void putU16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void putF32(std::string& out, float value) {
    // Copying the bits with memcpy avoids reading a float through an integer pointer, which the
    // language leaves undefined.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

}  // namespace

std::string aiMeshFilePath(const std::string& name) { return "AIMeshes/" + name + ".aim"; }

bool encodeAIMeshFile(const zarn::geom::ICollisionMesh& mesh, std::string& bytes) {
    bytes.clear();
    // Limited before the cast to 16 bits below; uncut, 65,536 faces would be written as a count of
    // 0.
    const uint32_t faceCount = std::min<uint32_t>(mesh.getFaceCount(), kAIMeshMaxFaces);
    const uint32_t vertexCount = mesh.getVertexCount();
    const zarn::geom::CollisionFace* faces = mesh.getFaces();
    const zarn::geom::CollisionVertex* vertices = mesh.getVertices();
    if (faceCount > 0 && (faces == nullptr || vertices == nullptr)) return false;
    std::string out;
    out.reserve(aiMeshFileLength(faceCount));
    putU16(out, static_cast<uint16_t>(faceCount));
    for (uint32_t f = 0; f < faceCount; ++f) {
        for (uint16_t corner : faces[f].corner) {
            // Tested before the vertex is read. The bytes gathered so far are in a local string,
            // so the caller's stay empty.
            if (corner >= vertexCount) return false;
            putF32(out, vertices[corner].x);
            putF32(out, vertices[corner].y);
            putF32(out, vertices[corner].z);
        }
    }
    bytes.swap(out);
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
        zarn::streamWarning() << "Couldn't write ai mesh file " << path << ": a face names a vertex the mesh " << name
                              << " does not have";
        return false;
    }
    if (!zarn::io::replaceFileContents(path, bytes)) {
        zarn::streamWarning() << "Couldn't open file for writing: " << path;
        return false;
    }
    return true;
}

}  // namespace vosk::qv::ai
