/*
 * Tracks the open global cluster and the two static buffer sizes that belong to it. Beginning a
 * cluster stores its name and reads the sizes from a file under the console's working path; ending
 * it clears all three. The constructor and destructor maintain the global pointer to the live
 * renderer.
 */
#include "Engine/RendNullD/NullDRenderer.h"

#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/StreamUtil.h"
#include "engine/console/Console.h"

namespace vosk::zarn::rend {

namespace {
constexpr const char* kNullDSource = "Engine/RendNullD/NullDRendererStates";
}

IBase* NullDRenderer::create(uint32_t iid, IBase* outer) { return createInstanceOf<NullDRenderer>(iid, outer); }

// The latest instance built takes over the global pointer.
NullDRenderer::NullDRenderer() { rendererNullD = this; }

NullDRenderer::~NullDRenderer() {
    // An older instance destroyed after a newer one was built must not clear the newer one's
    // pointer.
    if (rendererNullD == this) rendererNullD = nullptr;
}

IBase* NullDRenderer::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IRenderer || iid == IID_INullDRenderer)
        return static_cast<IBase*>(const_cast<NullDRenderer*>(this));
    return nullptr;
}

void NullDRenderer::beginGlobalCluster(const std::string& name) {
    m_globalCluster = name;
    const std::string workingPath = io::mainConsole != nullptr ? io::mainConsole->getWorkingPath() : std::string();
    streamDebug() << name << " " << workingPath;
    if (io::fileManager == nullptr) {
        Debug::constdebug(DTAssert, kNullDSource, __LINE__, "io::fileManager") << "Filemanager not created";
        m_globalStaticVertexBufferNumBytes = m_globalStaticIndexBufferNumBytes = 0;
        return;
    }
    // No separator is added, so a non-empty working path has to end in one.
    const std::string path = workingPath + "allocationdata.dat";
    // Reset before the early returns, so sizes of an earlier cluster cannot survive a missing or
    // unopenable file.
    m_globalStaticVertexBufferNumBytes = m_globalStaticIndexBufferNumBytes = 0;
    // A missing file is a normal case: both sizes stay 0 and nothing is reported.
    if (!io::fileManager->fileExists(path)) return;
    io::IStream* stream = io::fileManager->open(path, io::Open, io::Read, 0);
    if (stream == nullptr) {
        Debug::constdebug(DTAssert, kNullDSource, __LINE__, "stream") << "Stream not created";
        return;
    }
    // Eight bytes, little-endian: the vertex buffer's size, then the index buffer's. A short file
    // is reported by the reads and leaves what they produced.
    io::read(stream, m_globalStaticVertexBufferNumBytes);
    io::read(stream, m_globalStaticIndexBufferNumBytes);
    streamDebug() << "m_globalStaticVertexBufferNumBytes " << m_globalStaticVertexBufferNumBytes;
    streamDebug() << "m_globalStaticIndexBufferNumBytes " << m_globalStaticIndexBufferNumBytes;
    stream->release();
}

void NullDRenderer::endGlobalCluster() {
    m_globalCluster.clear();
    m_globalStaticVertexBufferNumBytes = m_globalStaticIndexBufferNumBytes = 0;
}

}  // namespace vosk::zarn::rend
