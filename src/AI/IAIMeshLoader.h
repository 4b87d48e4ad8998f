#pragma once
// The loader of the AI's meshes as the rest of the AI reaches it: the simplified mesh of a geometry,
// or of a name, under "AIMeshes/", as its collision mesh.
#include <string>

#include "AIUtils/AISingleton.h"

namespace vosk::zarn::geom {
class IGeometry;
class ICollisionMesh;
}  // namespace vosk::zarn::geom

namespace vosk::qv::ai {

class IAIMeshLoader {
public:
    IAIMeshLoader() {
        registerSingleton(instance, this, "AI/IAIMeshLoader", __LINE__, "instance == 0",
                          "IAIMeshLoader is already instanced");
    }
    virtual ~IAIMeshLoader() { instance = nullptr; }
    IAIMeshLoader(const IAIMeshLoader&) = delete;
    IAIMeshLoader& operator=(const IAIMeshLoader&) = delete;

    // The AI mesh of the geometry's standard mesh file; null when there is none.
    virtual zarn::geom::ICollisionMesh* getAIMesh(zarn::geom::IGeometry* geometry) = 0;
    // The AI mesh of that name, loaded on the first request; null when it cannot be loaded.
    virtual zarn::geom::ICollisionMesh* getAIMesh(const std::string& name) = 0;
    // The file its standard mesh template names; empty for another geometry or none.
    virtual std::string getMeshFile(zarn::geom::IGeometry* /*geometry*/) { return std::string(); }
    // Releases every loaded mesh and forgets every name.
    virtual bool reset() = 0;

    static IAIMeshLoader* getInstance() { return instance; }
    // The implementing object's IAIMeshLoader part; null while none exists.
    inline static IAIMeshLoader* instance = nullptr;
};

}  // namespace vosk::qv::ai
