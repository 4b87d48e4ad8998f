/*
 * Keeps the bookkeeping of menu quads without drawing any. One shared drawer holds the batch and
 * the capture flag, and a cache turns a finished capture into a numbered block taken from its free
 * list. Textures carry only names and a size, which an installed loader supplies, and form an
 * owned chain.
 */
#include "Engine/GameMenu/Texture.h"

#include <algorithm>
#include <iostream>

#include "Engine/Core/Debug.h"

namespace vosk::zarn::menu {

QuadDrawer quadDrawer;

void flushBatchedQuads() { quadDrawer.flush(); }
void resetBatchedQuadStates() { quadDrawer.resetStates(); }
void restoreBatchedQuadStates() { quadDrawer.restoreStates(); }
void quadDrawerEnableBilinearFiltering(bool on) { quadDrawer.enableBilinearFiltering(on); }

int QuadDrawer::convert(mosk::BlendFunc value) {
    // By framework factor 1 ("Zero") to 11 ("Source alpha saturate").
    static constexpr int kRendererBlend[] = {1, 2, 4, 8, 64, 128, 16, 32, 256, 512, 1024};
    // Framework values start at 1, the table at 0. The order is not a plain shift: 6 gives 128 but
    // 7 gives 16.
    const int index = static_cast<int>(value) - 1;
    return index >= 0 && index < static_cast<int>(std::size(kRendererBlend)) ? kRendererBlend[index] : 2;
}

int QuadDrawer::convert(AlphaFunc value) {
    // By framework comparison 1 to 7.
    static constexpr int kRendererCompare[] = {2, 4, 8, 16, 64, 32, 128};
    // Value 5 gives 64 and 6 gives 32, so these two are swapped against the bit order; 0 becomes
    // index -1 and falls to 256.
    const int index = static_cast<int>(value) - 1;
    return index >= 0 && index < static_cast<int>(std::size(kRendererCompare)) ? kRendererCompare[index] : 256;
}

namespace {
Texture::Loader g_textureLoader = nullptr;
}  // namespace

Texture::Texture(const std::string& name, const std::string& fileName) : m_fileName(fileName), m_name(name) {}

Texture::~Texture() {
    // The rest of the list first, one texture at a time (a long list never deepens the stack).
    Texture* rest = m_next;
    m_next = nullptr;
    while (rest != nullptr) {
        Texture* after = rest->m_next;
        // Cut off before the delete; otherwise the destructor of rest would delete the textures
        // after it, and this loop would then delete them a second time.
        rest->m_next = nullptr;
        delete rest;
        rest = after;
    }
    m_texture = nullptr;  // no renderer texture is ever made here
}

Texture::Loader Texture::setLoader(Loader loader) {
    Loader previous = g_textureLoader;
    g_textureLoader = loader;
    return previous;
}

Texture* Texture::load(const char* name, const char* folder, bool /*deferred*/) {
    if (g_textureLoader == nullptr || name == nullptr) return nullptr;
    // Joined without a separator, so the folder has to bring its own: "menu/" and "a" give
    // "menu/a". A null folder counts as empty.
    const std::string fileName = std::string(folder != nullptr ? folder : "") + name;
    int width = 0, height = 0;
    if (!g_textureLoader(fileName, width, height)) return nullptr;
    // Made only after the loader agreed, so a refused name allocates nothing. The caller owns the
    // result.
    auto* texture = new Texture(name, fileName);
    texture->m_width = width;
    texture->m_height = height;
    return texture;
}

int Texture::paint(Texture* /*texture*/, mosk::PaintData& /*quad*/) { return 1; }

// ---- QuadOutputCache ----

rend::IIndexBuffer* QuadOutputCache::m_indexBlock = nullptr;

namespace {
void printStreamError(const char* text) { std::cout << "\nSTREAM_ERROR: " << text << std::flush; }
constexpr const char* kTextureSource = "Engine/GameMenu/Texture";
}  // namespace

QuadOutputCache::~QuadOutputCache() {
    // No vertex buffer or index buffer is made on this program: the entries only go.
    for (int i = 0; i < m_lines && i < static_cast<int>(m_vertexBuffers.size()); ++i) m_vertexBuffers[i] = nullptr;
    m_indexBlock = nullptr;
}

void QuadOutputCache::beginCapture() {
    // The flag lives in the shared drawer, so a capture left open by another cache is reported
    // too; the new capture starts all the same.
    if (quadDrawer.m_capturing) printStreamError("beginCapture called twice");
    quadDrawer.flush();
    quadDrawer.m_capturing = true;
    m_captured = 0;
}

int QuadOutputCache::endCapture() {
    if (!quadDrawer.m_capturing) printStreamError("endCapture");
    // An empty batch or one without a texture is no error: the capture just ends with -1.
    if (quadDrawer.m_vertexCount > 0 && quadDrawer.m_texture != nullptr) {
        if (m_availPos.empty()) {
            Debug::constdebug(DTAssert, kTextureSource, 962, "!m_availPos.empty()")
                << "No more available positions...  Used size: " << m_usedSize;
            // No block to take: nothing is captured.
            quadDrawer.m_capturing = false;
            return -1;
        }
        // The block is only looked at here and leaves the free list after the checks, so a refused
        // capture does not lose it.
        const int block = m_availPos.back();
        if (block >= m_lines) {
            Debug::constdebug(DTAssert, kTextureSource, 964, "ret < m_lines")
                << "Ret is out of bounds.. Ret: " << block;
        }
        // Unlike the check above, which only reports, this one ends the capture, as the index is
        // used right after it.
        if (block < 0 || static_cast<size_t>(block) >= m_texture.size()) {
            Debug::constdebug(DTAssert, kTextureSource, 965, "ret < m_texture.size()")
                << "Ret is out of bounds.. Ret: " << block << " texsize:" << m_texture.size();
            quadDrawer.m_capturing = false;
            return -1;
        }
        m_texture[static_cast<size_t>(block)] = quadDrawer.m_texture;
        m_availPos.pop_back();
        // The corners would go into the block's vertex buffer, which no renderer makes here.
        m_blocks[block] = quadDrawer.m_vertexCount;
        quadDrawer.m_vertexCount = 0;
        quadDrawer.m_capturing = false;
        return block;
    }
    quadDrawer.m_capturing = false;
    return -1;
}

void QuadOutputCache::clearBlock(int block) {
    auto found = m_blocks.find(block);
    // A block not in use is ignored, so clearing twice cannot put it on the free list twice.
    if (found == m_blocks.end()) return;
    m_availPos.push_back(block);
    m_blocks.erase(found);
}

void QuadOutputCache::releaseBlock(int block, float dy) {
    printStreamError("Don't call right now..");
    clearBlock(block);
    offsetY(dy);
}

void QuadOutputCache::offsetY(float /*dy*/) { printStreamError("Don't call right now.."); }

void QuadOutputCache::clean() {
    // Captures take from the back: after blocks 1 and 4 are freed here, 4 is the next one used.
    for (const auto& [block, count] : m_blocks) m_availPos.push_back(block);
    m_blocks.clear();
}

}  // namespace vosk::zarn::menu
