#pragma once
// The quads of the menus: the one batch of quad vertices with its paint state, menu textures
// loaded by name, and the cache that keeps captured quads between frames. The server draws
// nothing: batching and drawing do nothing, and no texture is made unless a test installs a
// loader.
#include <map>
#include <string>
#include <vector>

#include "Engine/GameMenu/BlendFunc.h"
#include "menuframework/Types.h"

namespace vosk::zarn::rend {
class ITexture;
class IVertexBuffer;
class IIndexBuffer;
}  // namespace vosk::zarn::rend

namespace vosk::zarn::menu {

class Texture;

class QuadDrawer {
public:
    static constexpr int kVertexCount = 24576;
    // 12 bytes, the colour, 8 bytes.
    struct Vertex {
        float position[3] = {0, 0, 0};
        unsigned char color[4] = {255, 255, 255, 255};
        float texture[2] = {0, 0};
    };
    static_assert(sizeof(Vertex) == 24);

    // The framework's comparison values.
    enum AlphaFunc : int {};

    void addQuad(Texture* /*texture*/, mosk::PaintData& /*quad*/, float, float, float, float) {}
    void flush() {}
    void setStates() {}
    void resetStates() {}
    void restoreStates() {}
    // The renderer's filter: 4 with bilinear filtering, else 2.
    void enableBilinearFiltering(bool on) { m_filter = on ? 4 : 2; }
    int filter() const { return m_filter; }

    // The renderer's blend-factor bit of a framework factor; 2 (one) for any other value.
    static int convert(mosk::BlendFunc value);
    // The renderer's comparison bit of a framework comparison; 256 for any other value.
    static int convert(AlphaFunc value);
    static int convertDepth(AlphaFunc value) { return convert(value); }

    bool m_capturing = false;
    int m_vertexCount = 0;
    std::vector<Vertex> m_vertices = std::vector<Vertex>(kVertexCount);
    Texture* m_texture = nullptr;
    // As PaintData's header after its clip rectangle.
    int m_state[6] = {1, 7, 8, -1, -1, 0};

private:
    int m_filter = 2;
};

extern QuadDrawer quadDrawer;

void flushBatchedQuads();
void resetBatchedQuadStates();
void restoreBatchedQuadStates();
void quadDrawerEnableBilinearFiltering(bool on);

class Texture {
public:
    // Makes the texture of a picture name: its size, or false for no such picture.
    using Loader = bool (*)(const std::string& fileName, int& width, int& height);

    Texture(const std::string& name, const std::string& fileName);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The texture of name in folder; none on this program, or what the installed loader gives.
    static Texture* load(const char* name, const char* folder, bool deferred);
    // Installs a loader (null: none); the one it replaces is answered.
    static Loader setLoader(Loader loader);
    bool load() { return true; }
    void unload() {}
    void reload() {}
    // Draws nothing; 1.
    static int paint(Texture* texture, mosk::PaintData& quad);
    bool paint(mosk::PaintData& /*quad*/, float, float, float, float) { return true; }
    bool isLinear() const { return m_linear; }
    bool holdsRendererTexture() const { return m_texture != nullptr; }

    const std::string& name() const { return m_name; }
    const std::string& fileName() const { return m_fileName; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int group() const { return m_group; }
    void setGroup(int group) { m_group = group; }
    // The next texture of a system's list, owned: destroying a texture destroys the rest.
    Texture*& next() { return m_next; }

private:
    int m_group = 0;
    std::string m_fileName;
    rend::ITexture* m_texture = nullptr;
    std::string m_name;
    int m_width = 0, m_height = 0;
    bool m_linear = false;
    Texture* m_next = nullptr;
};

// Quads captured between beginCapture and endCapture, kept in numbered blocks. Nothing fills the
// free blocks here, so every capture ends with -1. The capture and render operations are virtual
// so that a renderer that keeps blocks can take the cache's place.
class QuadOutputCache {
public:
    QuadOutputCache(int, int) {}
    virtual ~QuadOutputCache();
    QuadOutputCache(const QuadOutputCache&) = delete;
    QuadOutputCache& operator=(const QuadOutputCache&) = delete;

    virtual void beginCapture();
    // The block that took the captured quads, or -1.
    virtual int endCapture();
    virtual void clearBlock(int block);
    void releaseBlock(int block, float dy);
    void offsetY(float dy);
    // Every block in use is free again, in ascending order.
    virtual void clean();
    virtual void render() {}

    const std::map<int, int>& blocks() const { return m_blocks; }
    const std::vector<int>& freeBlocks() const { return m_availPos; }

private:
    std::map<int, int> m_blocks;
    std::vector<int> m_availPos;
    std::vector<rend::IVertexBuffer*> m_vertexBuffers;
    std::vector<Texture*> m_texture;
    int m_usedSize = 0;
    int m_lines = 0;
    int m_captured = 0;

    static rend::IIndexBuffer* m_indexBlock;
};

}  // namespace vosk::zarn::menu
