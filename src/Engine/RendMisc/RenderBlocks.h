#pragma once
// Vertex and index blocks of the renderer interface, and their system-memory forms. The blocks'
// lock, update and query operations are added with their storage.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::rend {

inline constexpr uint32_t IID_IVertexBlock = 500001;
inline constexpr uint32_t IID_IIndexBlock = 500002;
inline constexpr uint32_t IID_IMemVertexBlock = 684731723;
inline constexpr uint32_t IID_IMemIndexBlock = 548158321;
inline constexpr uint32_t CID_MemVertexBlock = 3217567133u;
inline constexpr uint32_t CID_MemIndexBlock = 648317435;

class IVertexBlock : public IBase {
protected:
    ~IVertexBlock() = default;
};
class IIndexBlock : public IBase {
protected:
    ~IIndexBlock() = default;
};
class IMemVertexBlock : public IVertexBlock {
protected:
    ~IMemVertexBlock() = default;
};
class IMemIndexBlock : public IIndexBlock {
protected:
    ~IMemIndexBlock() = default;
};

class MemVertexBlock : public IMemVertexBlock, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<MemVertexBlock>(iid, outer); }
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IVertexBlock || iid == IID_IMemVertexBlock)
            return static_cast<IBase*>(const_cast<MemVertexBlock*>(this));
        return nullptr;
    }
};

class MemIndexBlock : public IMemIndexBlock, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<MemIndexBlock>(iid, outer); }
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IIndexBlock || iid == IID_IMemIndexBlock)
            return static_cast<IBase*>(const_cast<MemIndexBlock*>(this));
        return nullptr;
    }
};

}  // namespace vosk::zarn::rend
