#pragma once
// The renderer interface: one named singleton, "Renderer", that every drawing caller reaches. The
// server's renderer draws nothing; its one real job is the global cluster of static geometry.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::rend {

inline constexpr uint32_t IID_IRenderer = 500000;
inline constexpr uint32_t IID_INullDRenderer = 1100121;
inline constexpr uint32_t CID_RendererNullD = 47519321;

class IRenderer : public IBase {
public:
    // Opens the named cluster and reads its buffer sizes from "allocationdata.dat" beside the
    // running script.
    virtual void beginGlobalCluster(const std::string& name) = 0;
    virtual void endGlobalCluster() = 0;
    virtual const std::string& getGlobalCluster() const = 0;
    virtual unsigned int getGlobalStaticVertexBufferNumBytes() const = 0;

protected:
    ~IRenderer() = default;
};

class INullDRenderer : public IRenderer {
protected:
    ~INullDRenderer() = default;
};

// The "Renderer" singleton's slot, filled when the class manager creates the singletons.
inline IRenderer* renderer = nullptr;

}  // namespace vosk::zarn::rend
