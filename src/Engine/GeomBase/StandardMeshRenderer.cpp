/*
 * Registers meshes, switches their lightmaps and answers interface queries. addMesh and removeMesh
 * edit one list of uncounted pointers, so a mesh must be removed before it is destroyed.
 * unloadLightmaps walks that list if the lightmap flag is set and then clears the flag;
 * reloadLightmaps runs it before loadLightmaps sets the flag again.
 */
#include "Engine/GeomBase/StandardMeshRenderer.h"

#include <algorithm>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"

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
    // Both ids give the same pointer, so IBase pointers can be compared for identity. No reference
    // is added here.
    if (iid == IID_IBase || iid == IID_IStandardMeshRenderer) return static_cast<IStandardMeshRenderer*>(self);
    if (iid == io::IID_IFileChangeListener) return &self->mFileChangeFace;
    return nullptr;
}

// A null mesh is reported and not listed: unloadLightmaps calls every listed mesh.
void StandardMeshRenderer::addMesh(IStandardMesh* mesh) {
    if (mesh == nullptr) {
        Debug::constdebug(DTAssert, kMeshRendererSource, __LINE__, "mesh != __null");
        return;
    }
    mMeshLists[0].push_back(mesh);
}

void StandardMeshRenderer::removeMesh(IStandardMesh* mesh) {
    if (mesh == nullptr) Debug::constdebug(DTAssert, kMeshRendererSource, __LINE__, "mesh != __null");
    auto& list = mMeshLists[0];
    auto it = std::find(list.begin(), list.end(), mesh);
    // A mesh added twice is listed twice, and one call takes out just its first entry.
    if (it == list.end()) {
        streamError() << "Couldn't find StandardMesh in list";
        return;
    }
    list.erase(it);
}

void StandardMeshRenderer::unloadLightmaps() {
    if (!mLightmapsLoaded) return;
    // unloadLightmap must not add or remove meshes, which would invalidate this loop's iterators.
    for (IStandardMesh* mesh : mMeshLists[0]) mesh->unloadLightmap();
    mLightmapsLoaded = false;
}

void StandardMeshRenderer::reloadLightmaps() {
    unloadLightmaps();
    loadLightmaps();
}

}  // namespace vosk::zarn::geom
