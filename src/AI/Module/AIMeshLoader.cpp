/*
 * Finds the AI mesh that belongs to a geometry or to a name, loading it from "AIMeshes/" on the
 * first request. The geometry form goes from geometry to template to file name, derives the AI
 * mesh name from that and joins the name form, where the cache is kept. The cache holds a
 * reference to each loaded mesh, which reset() and the destructor give up.
 */
#include "AI/Module/AIMeshLoader.h"

#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/GeomBase/StandardMesh.h"

namespace vosk::qv::ai {

namespace geom = zarn::geom;

namespace {

// Null in gives null out, so a cached failure needs no test of its own at the callers.
geom::ICollisionMesh* collisionMeshOf(geom::IGeometry* mesh) {
    return mesh != nullptr ? static_cast<geom::ICollisionMesh*>(mesh->queryInterface(geom::IID_ICollisionMesh))
                           : nullptr;
}

}  // namespace

AIMeshLoader::~AIMeshLoader() { reset(); }

std::string AIMeshLoader::aiMeshName(const std::string& file) {
    // Only the last underscore cuts: big_tank_m1 becomes big_tank_a1.
    const size_t underscore = file.rfind('_');
    return (underscore == std::string::npos ? file : file.substr(0, underscore)) + "_a1";
}

geom::ICollisionMesh* AIMeshLoader::getAIMesh(geom::IGeometry* geometry) {
    if (geometry == nullptr) {
        reportAIAssertion("AI/AIMeshLoader", __LINE__, "geomObject", "");
        return nullptr;
    }
    geom::IGeometryTemplate* geometryTemplate = geometry->getTemplate();
    if (geometryTemplate == nullptr) return nullptr;
    auto* meshTemplate =
        static_cast<geom::IStandardMeshTemplate*>(geometryTemplate->queryInterface(geom::IID_IStandardMeshTemplate));
    if (meshTemplate == nullptr) {
        zarn::streamDebug() << "queryInterface failed";
        return nullptr;
    }
    return getAIMesh(aiMeshName(meshTemplate->getFile()));
}

// Unlike getAIMesh(), this answers a missing geometry, template or interface with an empty string
// and reports nothing.
std::string AIMeshLoader::getMeshFile(geom::IGeometry* geometry) {
    geom::IGeometryTemplate* geometryTemplate = geometry != nullptr ? geometry->getTemplate() : nullptr;
    auto* meshTemplate = geometryTemplate != nullptr
                             ? static_cast<geom::IStandardMeshTemplate*>(
                                   geometryTemplate->queryInterface(geom::IID_IStandardMeshTemplate))
                             : nullptr;
    return meshTemplate != nullptr ? meshTemplate->getFile() : std::string();
}

geom::ICollisionMesh* AIMeshLoader::getAIMesh(const std::string& name) {
    // The name is entered with null before loading is tried, so each early return below leaves it
    // marked as missing and a later request does not try the file again.
    const auto [entry, added] = mMeshes.try_emplace(name, nullptr);
    if (!added) return collisionMeshOf(entry->second);

    zarn::streamDebug() << "Loaded AIMesh: " << name;
    auto* meshTemplate = static_cast<geom::StandardMeshTemplate*>(static_cast<geom::IStandardMeshTemplate*>(
        geom::StandardMeshTemplate::create(geom::IID_IStandardMeshTemplate, nullptr)));
    if (meshTemplate == nullptr) return nullptr;
    meshTemplate->setFile(name);
    meshTemplate->setPath("AIMeshes/");
    if (!meshTemplate->build()) {
        meshTemplate->release();
        return nullptr;
    }
    // Without the standard mesh pool the template reports "mem err" and makes no mesh: the name
    // stays missing like one whose file failed.
    geom::StandardMesh* mesh = meshTemplate->createInstance();
    meshTemplate->release();  // the mesh holds its template
    entry->second = mesh;
    return collisionMeshOf(mesh);
}

bool AIMeshLoader::reset() {
    for (auto& [name, mesh] : mMeshes) {
        // Names that failed to load hold null and have nothing to release.
        if (mesh != nullptr) mesh->release();
    }
    mMeshes.clear();
    return true;
}

}  // namespace vosk::qv::ai
