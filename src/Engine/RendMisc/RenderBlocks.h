#pragma once
// Vertex and index blocks of the renderer interface, and their system-memory forms: plain heap
// buffers with the lock, update and query operations a device block has. The server draws nothing
// from them; they keep the geometry of meshes that hold vertex data.
#include <cstdint>
#include <memory>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::rend {

inline constexpr uint32_t IID_IVertexBlock = 500001;
inline constexpr uint32_t IID_IIndexBlock = 500002;
inline constexpr uint32_t IID_IMemVertexBlock = 684731723;
inline constexpr uint32_t IID_IMemIndexBlock = 548158321;
inline constexpr uint32_t CID_MemVertexBlock = 3217567133u;
inline constexpr uint32_t CID_MemIndexBlock = 648317435;

// Block format bit of a block whose size follows its use (index blocks only).
inline constexpr unsigned int BlockFormatDynamic = 2;

// 0: 16-bit indexes; any other value: 32-bit indexes.
enum IndexFormatFlags : uint32_t { IndexFormat16 = 0, IndexFormat32 = 1 };

// Bytes of one vertex of the given format word: the sum of its components' sizes; of each
// texture-coordinate group only the first set bit counts.
unsigned int getStride(unsigned int format);

class IVertexBlock : public IBase {
public:
    // Both refuse (false, nothing copied) a range beyond the block's bytes.
    virtual bool lock(void** out, unsigned int offset, unsigned int size) = 0;
    virtual bool unlock(bool discard) = 0;
    // A size of 0 copies the whole block.
    virtual bool update(const void* source, unsigned int offset, unsigned int size) = 0;
    virtual unsigned int getVertexFormat() = 0;
    virtual unsigned int getBlockFormat() = 0;
    virtual unsigned int getVertexStride() = 0;
    virtual unsigned int getSizeBytes() = 0;
    virtual unsigned int getNumVertices() = 0;
    // Refuses a block of more than 4 GiB - 1 bytes, leaving the old one.
    virtual bool create(unsigned int blockFormat, unsigned int vertexFormat, unsigned int count) = 0;
    virtual void* getData() = 0;

protected:
    ~IVertexBlock() = default;
};

class IIndexBlock : public IBase {
public:
    // A dynamic block first grows to hold size bytes. Both refuse (false, nothing copied) a range
    // beyond the block's bytes.
    virtual bool lock(void** out, unsigned int offset, unsigned int size) = 0;
    virtual bool unlock() = 0;
    // A size of 0 copies the whole block.
    virtual bool update(const void* source, unsigned int offset, unsigned int size) = 0;
    virtual unsigned int getNumIndices() = 0;
    virtual unsigned int getSizeBytes() = 0;
    virtual unsigned int getIndexStride() = 0;
    virtual unsigned int getBlockFormat() = 0;
    virtual unsigned int getIndexFormat() = 0;
    // A dynamic block gets its storage at its first lock or update. Refuses a block of more than
    // 4 GiB - 1 bytes, leaving the old one.
    virtual bool create(unsigned int blockFormat, IndexFormatFlags indexFormat, unsigned int count) = 0;
    // 16-byte aligned.
    virtual void* getData() = 0;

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

    bool lock(void** out, unsigned int offset, unsigned int size) override;
    bool unlock(bool) override { return true; }
    bool update(const void* source, unsigned int offset, unsigned int size) override;
    unsigned int getVertexFormat() override { return mVertexFormat; }
    unsigned int getBlockFormat() override { return mBlockFormat; }
    unsigned int getVertexStride() override { return mVertexStride; }
    unsigned int getSizeBytes() override { return mSizeBytes; }
    unsigned int getNumVertices() override { return mVertexCount; }
    bool create(unsigned int blockFormat, unsigned int vertexFormat, unsigned int count) override;
    void* getData() override { return mData.get(); }

private:
    std::unique_ptr<uint8_t[]> mData;
    unsigned int mVertexCount = 0;
    unsigned int mVertexFormat = 0;
    unsigned int mBlockFormat = 0;
    unsigned int mSizeBytes = 0;
    unsigned int mVertexStride = 0;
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

    bool lock(void** out, unsigned int offset, unsigned int size) override;
    bool unlock() override { return true; }
    bool update(const void* source, unsigned int offset, unsigned int size) override;
    unsigned int getNumIndices() override { return mIndexCount; }
    unsigned int getSizeBytes() override { return mIndexCount * mIndexStride; }
    unsigned int getIndexStride() override { return mIndexStride; }
    unsigned int getBlockFormat() override { return mBlockFormat; }
    unsigned int getIndexFormat() override { return mIndexFormat; }
    bool create(unsigned int blockFormat, IndexFormatFlags indexFormat, unsigned int count) override;
    void* getData() override { return mData; }

private:
    // Storage for the current count (old content dropped); false when the heap refuses it.
    bool allocate();
    // For a dynamic block: checks the arguments and grows to size bytes.
    bool prepareDynamic(unsigned int offset, unsigned int size, int offsetLine, int sizeLine);

    std::unique_ptr<uint8_t[]> mRaw;
    uint8_t* mData = nullptr;
    unsigned int mIndexCount = 0;
    unsigned int mIndexStride = 0;
    unsigned int mBlockFormat = 0;
    IndexFormatFlags mIndexFormat = IndexFormat16;
};

}  // namespace vosk::zarn::rend
