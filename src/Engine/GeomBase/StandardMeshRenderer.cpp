#include "Engine/GeomBase/StandardMeshRenderer.h"

#include <algorithm>

#include "Engine/Core/Debug.h"

namespace vosk::zarn::geom {

namespace {
constexpr const char* kMeshRendererSource = "Engine/GeomBase/StandardMeshRenderer";
}

IBase* StandardMeshRenderer::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<StandardMeshRenderer>(iid, outer);
}

StandardMeshRenderer::StandardMeshRenderer() = default;

StandardMeshRenderer::~StandardMeshRenderer() {
    for (IBase*& held : mHeld) {
        if (held != nullptr) held->release();
        held = nullptr;
    }
}

IBase* StandardMeshRenderer::queryInterface(uint32_t iid) const {
    auto* self = const_cast<StandardMeshRenderer*>(this);
    if (iid == IID_IBase || iid == IID_IStandardMeshRenderer) return static_cast<IStandardMeshRenderer*>(self);
    if (iid == io::IID_IFileChangeListener) return &self->mFileChangeFace;
    return nullptr;
}

void StandardMeshRenderer::addMesh(IStandardMesh* mesh) {
    if (mesh == nullptr) Debug::constdebug(DTAssert, kMeshRendererSource, __LINE__, "mesh != __null");
    mMeshLists[0].push_back(mesh);
}

void StandardMeshRenderer::removeMesh(IStandardMesh* mesh) {
    if (mesh == nullptr) Debug::constdebug(DTAssert, kMeshRendererSource, __LINE__, "mesh != __null");
    auto& list = mMeshLists[0];
    auto it = std::find(list.begin(), list.end(), mesh);
    if (it == list.end()) {
        streamError() << "Couldn't find StandardMesh in list";
        return;
    }
    list.erase(it);
}

// Unloading a mesh's lightmap belongs to the mesh instances; the flag is kept here.
void StandardMeshRenderer::unloadLightmaps() {
    if (!mLightmapsLoaded) return;
    mLightmapsLoaded = false;
}

void StandardMeshRenderer::reloadLightmaps() {
    unloadLightmaps();
    loadLightmaps();
}

}  // namespace vosk::zarn::geom
