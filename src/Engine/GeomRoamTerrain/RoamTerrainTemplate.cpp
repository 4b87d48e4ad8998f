/*
 * Holds the level script's settings for a ROAM terrain, builds terrains from them and writes the
 * script that creates the template again. createGeometry() hands each new terrain a pointer to
 * this template and lists it, and remove() takes it off the list. The list holds plain pointers
 * and owns no terrain.
 */
#include "Engine/GeomRoamTerrain/RoamTerrainTemplate.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "Engine/Core/Ids.h"
#include "Engine/GeomRoamTerrain/RoamTerrain.h"
#include "Engine/Io/Stream.h"

namespace vosk::zarn::geom {

RoamTerrainTemplate::RoamTerrainTemplate()
    : TerrainTemplateValues("material.map", 0, std::string()), mScaleMatrix(Mat4::getIdentity()) {}

// The terrains are not touched: each holds a reference to this template while it lives.
RoamTerrainTemplate::~RoamTerrainTemplate() { mTerrains.clear(); }

IBase* RoamTerrainTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<RoamTerrainTemplate>(iid, outer);
}

IBase* RoamTerrainTemplate::queryInterface(uint32_t iid) const {
    auto* self = const_cast<RoamTerrainTemplate*>(this);
    // IBase can be reached through both interfaces, so the cast picks one path, and these four ids
    // give the same address.
    if (iid == IID_IBase || iid == IID_IPersist || iid == IID_IGeometryTemplate || iid == IID_ITerrainTemplate)
        return static_cast<ITerrainTemplate*>(self);
    if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(self);
    return nullptr;
}

IGeometry* RoamTerrainTemplate::createGeometry() {
    auto* terrain = new RoamTerrain(this);
    mTerrains.push_back(terrain);
    if (!terrain->isInitialised()) {
        terrain->release();
        return nullptr;
    }
    return static_cast<IGeometry*>(terrain);
}

void RoamTerrainTemplate::remove(RoamTerrain* terrain) {
    auto found = std::find(mTerrains.begin(), mTerrains.end(), terrain);
    if (found != mTerrains.end()) mTerrains.erase(found);
}

void RoamTerrainTemplate::setWorldSize(float size) {
    // For example 4096.9 gives 4096 and -1.5 gives -1. Only a NaN differs from itself and so
    // yields 0; the clamp comes before the cast because converting an out-of-range value to int is
    // undefined.
    const double whole = std::trunc(double(size));
    mWorldSize = whole == whole ? int32_t(std::clamp(whole, -2147483648.0, 2147483647.0)) : 0;
}

std::string RoamTerrainTemplate::scriptText() {
    std::ostringstream out;
    out << "GeometryTemplate.create RoamTerrain " << getName() << '\n';
    out << "GeometryTemplate.file " << mFile << '\n';
    out << "GeometryTemplate.targetTriCount " << mTargetTriCount << '\n';
    return out.str();
}

bool RoamTerrainTemplate::makeScript(io::IStream* stream) {
    const std::string text = scriptText();
    // A null stream or a short write gives false.
    return stream != nullptr && stream->write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

}  // namespace vosk::zarn::geom
