#include "AIPathFinding/Main/CellBlockPool.h"

#include <cstring>
#include <new>

namespace vosk::qv::ai {

// A free block holds the link to the next one in its first words: every block has at least two
// words, room for a pointer, and lies at a multiple of 8 bytes in its chunk.
static_assert(sizeof(uint32_t*) <= 2 * sizeof(uint32_t));

CellBlockPool::CellBlockPool(size_t blockWords)
    : mBlockWords(blockWords < 2 ? 2 : blockWords),
      mBlocksPerChunk(kChunkBytes / (mBlockWords * 4) > 0 ? kChunkBytes / (mBlockWords * 4) : 1) {}

CellBlockPool::~CellBlockPool() {
    for (uint32_t* chunk : mChunks) ::operator delete(chunk);
}

uint32_t* CellBlockPool::nextOf(const uint32_t* block) {
    uint32_t* next;
    std::memcpy(&next, block, sizeof next);
    return next;
}

void CellBlockPool::setNext(uint32_t* block, uint32_t* next) { std::memcpy(block, &next, sizeof next); }

bool CellBlockPool::grow() {
    if (mChunks.size() == mChunks.capacity()) {
        // The list grows in steps of half its size, so that it costs about a pointer a chunk.
        try {
            mChunks.reserve(mChunks.size() + mChunks.size() / 2 + 4);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    auto* chunk = static_cast<uint32_t*>(::operator new(mBlocksPerChunk* mBlockWords * 4, std::nothrow));
    if (chunk == nullptr) return false;
    mChunks.push_back(chunk);
    // Linked last block first, so that the chunk's blocks are handed out in address order.
    for (size_t i = mBlocksPerChunk; i-- > 0;) give(chunk + i * mBlockWords);
    return true;
}

bool CellBlockPool::reserve(size_t count) {
    while (mFreeCount < count)
        if (!grow()) return false;
    return true;
}

}  // namespace vosk::qv::ai
