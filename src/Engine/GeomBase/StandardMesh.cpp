/*
 * Makes standard mesh instances for their template and keeps the pool their memory comes from.
 * initMemory has to run before the first createInstance, and closeMemory after the last instance
 * is deleted, since operator new and operator delete both work on the shared mMemoryPool.
 */
#include "Engine/GeomBase/StandardMesh.h"

#include "Engine/Core/MemoryPool.h"

namespace vosk::zarn::geom {

// ---- Template -----------------------------------------------------------------------------------

IBase* StandardMeshTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<StandardMeshTemplate>(iid, outer);
}

IBase* StandardMeshTemplate::queryInterface(uint32_t iid) const { return answerTemplateFaces(iid); }

StandardMesh* StandardMeshTemplate::createInstance() {
    static unsigned int timer = Profiler::NoTimer;
    ScopedProfilerTimer timed(timer, "StandardMesh_createInstance");
    return new StandardMesh(*this);
}

// ---- Instance -----------------------------------------------------------------------------------

IMemoryPool* StandardMesh::mMemoryPool = nullptr;

void StandardMesh::initMemory() {
    if (mMemoryPool == nullptr) mMemoryPool = createInstancePool(sizeof(StandardMesh), kStandardMeshesPerChunk);
}

void StandardMesh::closeMemory() { closeInstancePool(mMemoryPool); }

// Being noexcept, a null from the pool makes the new expression skip the constructor, so
// createInstance returns null.
void* StandardMesh::operator new(size_t size) noexcept { return allocInstance(mMemoryPool, size); }

void StandardMesh::operator delete(void* block) { freeInstance(mMemoryPool, block); }

StandardMesh::StandardMesh(StandardMeshTemplate& from) : BStandardMesh(from, unsigned(sizeof(StandardMesh))) {}

// Called here and not in the base destructor because the template's remove takes the concrete mesh
// type.
StandardMesh::~StandardMesh() { leave(this); }

IBase* StandardMesh::queryInterface(uint32_t iid) const {
    if (IBase* face = answerMeshFaces(iid)) return face;
    return answerPortalAndSamplingFaces(iid);
}

}  // namespace vosk::zarn::geom
