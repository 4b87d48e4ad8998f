#pragma once
// The only renderer of the server: it draws nothing and keeps the open global cluster's name and
// the sizes of its shared static buffers, read from "allocationdata.dat" beside the script.
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Rend/IRenderer.h"

namespace vosk::zarn::rend {

class NullDRenderer : public INullDRenderer, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);

    NullDRenderer();
    ~NullDRenderer() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void beginGlobalCluster(const std::string& name) override;
    void endGlobalCluster() override;
    const std::string& getGlobalCluster() const override { return m_globalCluster; }
    unsigned int getGlobalStaticVertexBufferNumBytes() const override { return m_globalStaticVertexBufferNumBytes; }
    // Read and reported; no operation of the interface answers it.
    unsigned int getGlobalStaticIndexBufferNumBytes() const { return m_globalStaticIndexBufferNumBytes; }

private:
    std::string m_globalCluster;
    unsigned int m_globalStaticVertexBufferNumBytes = 0;
    unsigned int m_globalStaticIndexBufferNumBytes = 0;
};

// The live null renderer, or null.
inline NullDRenderer* rendererNullD = nullptr;

}  // namespace vosk::zarn::rend
