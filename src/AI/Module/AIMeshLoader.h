#pragma once
// The AI mesh loader: loads each AI mesh at most once as a standard mesh from "AIMeshes/" and keeps
// it, or the fact that it is missing, under its name until reset.
#include <map>
#include <string>

#include "AI/IAIMeshLoader.h"

namespace vosk::qv::ai {

class AIMeshLoader : public IAIMeshLoader {
public:
    AIMeshLoader() = default;
    ~AIMeshLoader() override;

    // Null for a null geometry (reported), one without a template, or one whose template is not a
    // standard mesh template ("queryInterface failed"); otherwise the mesh named after its file cut
    // before the last underscore plus "_a1".
    zarn::geom::ICollisionMesh* getAIMesh(zarn::geom::IGeometry* geometry) override;
    zarn::geom::ICollisionMesh* getAIMesh(const std::string& name) override;
    std::string getMeshFile(zarn::geom::IGeometry* geometry) override;
    bool reset() override;

    // The AI mesh name of a standard mesh file name: tank_m1 gives tank_a1, bunker gives bunker_a1.
    static std::string aiMeshName(const std::string& file);
    // Whether the name has been asked for (loaded or missing).
    bool isCached(const std::string& name) const { return mMeshes.count(name) != 0; }

private:
    // Owned meshes; null for a name that could not be loaded.
    std::map<std::string, zarn::geom::IGeometry*> mMeshes;
};

}  // namespace vosk::qv::ai
