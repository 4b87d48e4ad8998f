#pragma once
// The writing side of the AI mesh file ".aim" (AIMeshFileReader.h has the format and its reader).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "AIKnowledge/Knowledge/AIMeshFileReader.h"

namespace vosk::zarn::geom {
class ICollisionMesh;
}

namespace vosk::qv::ai {

// The most triangles a file's 16-bit count can name.
inline constexpr uint32_t kAIMeshMaxFaces = 0xFFFF;

// The file's bytes for the mesh's collision faces in order, no more than the first 65,535; false
// (and no bytes) when a face names a vertex the mesh does not have.
bool encodeAIMeshFile(const zarn::geom::ICollisionMesh& mesh, std::string& bytes);
// The path of an AI mesh's file: "AIMeshes/" + name + ".aim".
std::string aiMeshFilePath(const std::string& name);
// A mesh file name less its last three characters (its ".sm"); a shorter name stays whole.
std::string aiMeshStem(const std::string& name);
// Compiles the AI mesh of a mesh file name (crate_a1.sm: the mesh crate_a1, through the mesh
// loader) into its file, AIMeshes/crate_a1.aim, replaced whole. A warning and false when the mesh
// cannot be loaded, names a missing vertex, or the file cannot be written; a mesh of more than
// 65,535 triangles is written with its first 65,535 and a warning.
bool compileMesh(const std::string& name);
}  // namespace vosk::qv::ai
