#pragma once
// Shared by the BSP tree tests and benchmark: a random triangle soup, a tree split along the axes
// as the collision meshes split theirs, and the nearest crossing of a segment found through the
// tree and by trying every face.
#include <cstdint>
#include <random>
#include <vector>

#include "Engine/Geom/Module/CollisionPrimitives.h"
#include "Engine/GeomBase/Bsp.h"

namespace bsptest {

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

struct Soup {
    std::vector<CollisionVertex> vertices;
    std::vector<BspNode::Face> faces;
    Vec3 low{0, 0, 0}, high{0, 0, 0};
};

inline CollisionVertex vertexAt(float x, float y, float z) {
    CollisionVertex v;
    v.setPosition(Vec3(x, y, z));
    return v;
}

inline BspNode::Face faceOf(int a, int b, int c, int material = 0) {
    BspNode::Face f;
    f.vertex[0] = a;
    f.vertex[1] = b;
    f.vertex[2] = c;
    f.material = material;
    return f;
}

// `count` triangles of edges up to `size` anywhere in a box of side `extent` from the origin.
inline Soup randomSoup(int count, float extent, float size, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(0.0f, extent), offset(-size, size);
    Soup soup;
    soup.high = Vec3(extent + size, extent + size, extent + size);
    soup.low = Vec3(-size, -size, -size);
    for (int i = 0; i < count; ++i) {
        const Vec3 c(place(random), place(random), place(random));
        const int first = static_cast<int>(soup.vertices.size());
        for (int k = 0; k < 3; ++k)
            soup.vertices.push_back(vertexAt(c.x + offset(random), c.y + offset(random), c.z + offset(random)));
        soup.faces.push_back(faceOf(first, first + 1, first + 2, i));
    }
    return soup;
}

// Fills the tree and splits it with unit steps along y, z and x over the soup's box, a few passes
// each, as the collision meshes do.
inline void buildTree(Bsp& tree, const Soup& soup, int passes = 4) {
    tree.addFaces(soup.vertices, soup.faces);
    const Vec3 axes[3] = {Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(1, 0, 0)};
    for (int p = 0; p < passes; ++p)
        for (const Vec3& axis : axes) tree.autoAddSplitPlane(soup.vertices, soup.low, soup.high, axis);
}

struct Hit {
    int face = -1;  // index into the tree's faces; -1 for none
    float along = 1e9f;
};

// The crossing nearest to the start among the faces, the earlier face on a tie.
template <class Faces>
Hit nearestOf(const Bsp& tree, const std::vector<CollisionVertex>& vertices, const Faces& faces, const Vec3& start,
              const Vec3& end) {
    Hit best;
    for (const BspNode::Face* f : faces) {
        Vec3 point;
        float depth = 0, along = 0;
        if (!checkFaceAndEdgeCollision(
                vertices[size_t(f->vertex[0])].getPosition(), vertices[size_t(f->vertex[1])].getPosition(),
                vertices[size_t(f->vertex[2])].getPosition(), f->normal, start, end, point, depth, along, false))
            continue;
        const int index = static_cast<int>(f - tree.getFaces());
        if (along < best.along || (along == best.along && index < best.face)) {
            best.along = along;
            best.face = index;
        }
    }
    return best;
}

inline Hit nearestThroughTree(Bsp& tree, const std::vector<CollisionVertex>& vertices, const Vec3& start,
                              const Vec3& end, std::vector<const BspNode::Face*>& candidates) {
    candidates.clear();
    tree.getCollidingFaces(candidates, start, end);
    return nearestOf(tree, vertices, candidates, start, end);
}

// Every face whose normal points against the segment, then the same exact test.
inline Hit nearestByBruteForce(const Bsp& tree, const std::vector<CollisionVertex>& vertices, const Vec3& start,
                               const Vec3& end, std::vector<const BspNode::Face*>& candidates) {
    candidates.clear();
    const Vec3 direction = end - start;
    for (uint32_t i = 0; i < tree.getFaceCount(); ++i)
        if (tree.getFaces()[i].normal.dot(direction) < 0.0f) candidates.push_back(&tree.getFaces()[i]);
    return nearestOf(tree, vertices, candidates, start, end);
}

// Segments from anywhere in the box, half of them short moves and half long rays.
inline std::vector<std::pair<Vec3, Vec3>> randomSegments(int count, float extent, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(0.0f, extent), shortMove(-2.0f, 2.0f), longMove(-extent, extent);
    std::vector<std::pair<Vec3, Vec3>> segments;
    segments.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const Vec3 start(place(random), place(random), place(random));
        Vec3 move;
        if (i % 2 == 0)
            move = Vec3(shortMove(random), shortMove(random), shortMove(random));
        else
            move = Vec3(longMove(random), longMove(random), longMove(random));
        segments.emplace_back(start, start + move);
    }
    return segments;
}

}  // namespace bsptest
