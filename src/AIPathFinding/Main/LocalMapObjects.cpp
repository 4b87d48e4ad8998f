// The object work of local map generation: the level's static objects cut into outline segments
// (at the clip heights above each object's base, or along its AI mesh) and drawn into the outline
// raster, structures last with one-pixel lines and their doorways cut open again, and the ground
// under the drawn objects freed by vertical rays.
#include <cstdio>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "AI/IAIMeshLoader.h"
#include "AIKnowledge/IAIObject.h"
#include "AIPathFinding/Main/Bresenham.h"
#include "AIPathFinding/Main/LocalMap.h"
#include "AIPathFinding/Main/LocalMapRaster.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Io/File.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/ObjectUtils.h"

namespace vosk::qv::ai {

using zarn::Mat4;
using zarn::Vec3;
using zarn::world::IObject;

namespace {

constexpr const char* kObjectsPath = "AIPathFinding/LocalMap";
// The information types and plug-in kinds of the AI objects that steer the drawing.
constexpr int kTypeStructure = 19;
constexpr int kTypeNoRender = 25;
constexpr int kTypeNoChildRender = 26;
constexpr int kTypeScaleRender = 27;
constexpr int kMobilePlugIn = 2;
// The template class of the obstacle objects (barbed wire and the like).
constexpr uint32_t kObstacleTemplateClass = 38063;
// Faces of this material are no part of any outline.
constexpr uint16_t kIgnoredMaterial = 99;

// A point of the object's own space in world coordinates (row vector times matrix).
Vec3 toWorld(const Mat4& m, const Vec3& v) {
    // The matrix rows are the object's axes and elements 12 to 14 its position, so with no
    // rotation and a position of (100, 0, 50) the point (2, 1, 3) becomes (102, 1, 53).
    return Vec3(v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12], v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13],
                v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14]);
}

// A direction of the object's own space turned into the world (no translation).
Vec3 turnedToWorld(const Mat4& m, const Vec3& v) {
    return Vec3(v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
                v.x * m[2] + v.y * m[6] + v.z * m[10]);
}

const IAIObject* aiObjectOf(const IObject* object) {
    return static_cast<const IAIObject*>(object->queryComponent(IID_IAIObject, IID_IAIObject));
}

// The arrays of a collision mesh's last level of detail; the mesh is left at the level it had.
struct MeshArrays {
    uint32_t faceCount = 0;
    uint32_t vertexCount = 0;
    const zarn::geom::CollisionFace* faces = nullptr;
    const zarn::geom::CollisionVertex* vertices = nullptr;

    bool empty() const { return faceCount == 0 || vertexCount == 0 || faces == nullptr || vertices == nullptr; }
    bool holds(const zarn::geom::CollisionFace& face) const {
        return face.corner[0] < vertexCount && face.corner[1] < vertexCount && face.corner[2] < vertexCount;
    }
    Vec3 corner(const zarn::geom::CollisionFace& face, int i) const { return vertices[face.corner[i]].getPosition(); }
};

// Counts and pointers are read together while the last level is selected, so that they describe
// the same level; then the former level is put back. A mesh reporting no levels is read as it
// stands, because lods - 1 would wrap round to a huge level number.
MeshArrays readLastLod(zarn::geom::ICollisionMesh& mesh) {
    const unsigned lods = mesh.getNumCollisionLods();
    unsigned kept = 0;
    if (lods != 0) {
        kept = mesh.getCollisionLod();
        mesh.setCollisionLod(lods - 1);
    }
    MeshArrays arrays;
    arrays.faceCount = mesh.getFaceCount();
    arrays.vertexCount = mesh.getVertexCount();
    arrays.faces = mesh.getFaces();
    arrays.vertices = mesh.getVertices();
    if (lods != 0) mesh.setCollisionLod(kept);
    return arrays;
}

// Draws a segment of the object's own space into its image, relative to the image's origin.
void drawIntoImage(ObjectImage* image, const Vec3& a, const Vec3& b, bool solid) {
    if (image == nullptr) return;
    image->setSolid(solid);
    Bresenham<ObjectImage>(image).originalLine(
        truncatedToInt(a.x - image->getOriginX()), truncatedToInt(a.z - image->getOriginZ()),
        truncatedToInt(b.x - image->getOriginX()), truncatedToInt(b.z - image->getOriginZ()));
    image->setSolid(true);
}

}  // namespace

// Walks the tree of each root object and draws in two passes. The first stamps objects with the
// full or half brush, the second takes the structures put aside. As the second starts after the
// last brush stroke, no wide stroke of the first can fill a doorway that the second has cut.
void LocalMap::renderObjects(float* clipHeights, int clipHeightCount, const Brush& brush, int reserved,
                             bool obstacles) {
    zarn::streamDebug() << "Clip and render objects";
    if (zarn::world::objectManager == nullptr) return;
    std::unique_ptr<Brush> halfBrush = getScaledBrush(&brush);
    std::vector<std::pair<IObject*, IObject*>> deferredObjects;
    for (const auto& entry : zarn::world::objectManager->getAllObjectsFromGrid()) {
        IObject* root = entry.second;
        if (root == nullptr) continue;
        if (!obstacles && root->getTemplate() != nullptr && root->getTemplate()->getClassID() == kObstacleTemplateClass)
            continue;
        std::list<IObject*> tree;
        getAllChilds(root, tree, true);
        // These flags belong to one root's tree and are not set back during the walk, so a type
        // found on one object also governs those listed after it, siblings included. If the second
        // of four objects has kTypeScaleRender, objects two to four get the half brush.
        bool first = true, deferred = false, drawn = true, scaled = false;
        for (IObject* object : tree) {
            const IAIObject* ai = aiObjectOf(object);
            // Leaving the loop ends the walk for the rest of the tree, not just for this object's
            // children, because the list is flat.
            if (ai != nullptr && (ai->isOfType(kTypeNoRender) || ai->hasPlugIn(kMobilePlugIn))) break;
            if (ai != nullptr && ai->isOfType(kTypeScaleRender)) scaled = true;
            // Once a structure is met, it and everything after it in the list wait for the second
            // pass, objects without an AI component too, since the flags stay set. With obstacles
            // off nothing is deferred and structures are drawn by brush.
            if (obstacles && ai != nullptr && (deferred || ai->isOfType(kTypeStructure))) {
                deferred = true;
                drawn = false;
            }
            IObject* parent = first ? nullptr : root;
            if (deferred) deferredObjects.emplace_back(object, parent);
            if (drawn)
                objectClipAndRender(object, parent, clipHeights, clipHeightCount, scaled ? halfBrush.get() : &brush,
                                    !obstacles, reserved);
            if (ai != nullptr && ai->isOfType(kTypeNoChildRender)) break;
            first = false;
        }
    }
    halfBrush.reset();
    for (const auto& [object, parent] : deferredObjects)
        objectClipAndRender(object, parent, clipHeights, clipHeightCount, nullptr, false, reserved);
}

// Reduces one object to segments in its own space and sends them through the segment lambda. The
// solid outline comes first and the portals after it, as an earlier cut would be drawn over. A
// null brush, besides asking for thin lines, turns on the portal part.
void LocalMap::objectClipAndRender(IObject* object, IObject* /*parent*/, float* clipHeights, int clipHeightCount,
                                   const Brush* brush, bool /*flag*/, int /*reserved*/) {
    if (object == nullptr) return;
    zarn::geom::ICollisionMesh* mesh = zarn::world::getCollisionMesh(object, nullptr);
    if (mesh == nullptr) return;
    zarn::geom::IGeometry* geometry = zarn::world::getGeometry(object, nullptr);
    const MeshArrays arrays = readLastLod(*mesh);
    const std::string name = object->getTemplate() != nullptr ? object->getTemplate()->getName() : std::string();
    if (arrays.empty()) return;

    const Mat4& m = object->getAbsoluteTransformation();
    const Vec3 p(m[12], m[13], m[14]);
    // Written as a negated range test so that a position that is not a number fails too. The upper
    // bounds are exclusive: on a map 512 wide, x = 511.9 passes and x = 512 is refused. Just the
    // position counts here; the object's geometry may still reach over the edge.
    if (!(p.x >= 0.0f && p.x < float(sizeX()) && p.z >= 0.0f && p.z < float(sizeZ()))) {
        char where[160];
        std::snprintf(where, sizeof where, "%f/%f/%f", double(p.x), double(p.y), double(p.z));
        const std::string text = "Object: " + name + " position is invalid " + where + ". Press ignore";
        reportAIAssertion(kObjectsPath, __LINE__, "false", text.c_str());
        return;
    }

    std::vector<Triangle> aiTriangles;
    zarn::geom::ICollisionMesh* aiMesh = IAIMeshLoader::instance != nullptr && geometry != nullptr
                                             ? IAIMeshLoader::instance->getAIMesh(geometry)
                                             : nullptr;
    if (aiMesh != nullptr) {
        const MeshArrays ai{aiMesh->getFaceCount(), aiMesh->getVertexCount(), aiMesh->getFaces(),
                            aiMesh->getVertices()};
        for (uint32_t f = 0; !ai.empty() && f < ai.faceCount; ++f)
            if (ai.holds(ai.faces[f]))
                aiTriangles.emplace_back(ai.corner(ai.faces[f], 0), ai.corner(ai.faces[f], 1),
                                         ai.corner(ai.faces[f], 2));
    }
    // The mere presence of an AI mesh decides, even if it yields no triangle: such an object gets
    // no outline, as the clip heights are then not consulted.
    const bool useAIMesh = aiMesh != nullptr;

    Vec3 lo = arrays.vertices[0].getPosition(), hi = lo;
    for (uint32_t v = 1; v < arrays.vertexCount; ++v) {
        const Vec3 q = arrays.vertices[v].getPosition();
        lo.set(std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z));
        hi.set(std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z));
    }
    // The image is made only while it is written, and never wider than the grid.
    std::unique_ptr<ObjectImage> image;
    if ((mGenerationPasses & kObjectImagePass) != 0) {
        const Vec3 extent = hi - lo;
        if (extent.x <= float(sizeX()) && extent.z <= float(sizeZ())) {
            image = std::make_unique<ObjectImage>();
            image->init(extent);
            image->setOrigin(lo.x, lo.z);
            image->setSolid(true);
        } else {
            zarn::streamWarning() << "Object " << name << " is wider than the map: no object image is made";
        }
    }
    const bool outlines = (mGenerationPasses & kObjectOutlinePass) != 0;
    // The clipping code prints this name in its warning, so it must be set before the first cut.
    // No return lies between here and the line that clears it.
    gCurrentObject = name;
    // A segment of the object's own space: into the image, then into the outline raster.
    auto segment = [&](const Vec3& a, const Vec3& b, const Brush* stamp, bool value) {
        drawIntoImage(image.get(), a, b, value);
        if (outlines) renderLine(toWorld(m, a), toWorld(m, b), stamp, value);
    };

    for (uint32_t f = 0; f < arrays.faceCount; ++f) {
        const zarn::geom::CollisionFace& face = arrays.faces[f];
        if (face.material == kIgnoredMaterial || !arrays.holds(face)) continue;
        const Vec3 P = arrays.corner(face, 0), Q = arrays.corner(face, 1), R = arrays.corner(face, 2);
        Vec3 a, b;
        if (!useAIMesh) {
            // Clip heights count from the lowest vertex. With lo.y = -2 a height of 0.5 cuts the
            // face at y = -1.5; adding lo to the ends brings the segment back into the object's
            // space.
            for (int h = 0; h < clipHeightCount; ++h)
                if (clipFaceToPlane(P - lo, Q - lo, R - lo, clipHeights[h], a, b)) segment(a + lo, b + lo, brush, true);
        } else {
            const Triangle T(P, Q, R);
            for (const Triangle& A : aiTriangles)
                if (clipFaceToFace(T, A, a, b)) segment(a, b, brush, true);
        }
    }

    // Doorways: the second pass cuts the cover's portals open again.
    const IAIObject* ai = aiObjectOf(object);
    const IAICoverPortals* cover = brush == nullptr && ai != nullptr ? ai->getCoverPortals() : nullptr;
    for (unsigned i = 0; cover != nullptr && i < cover->getPortalCount(); ++i) {
        const unsigned vertices = cover->getPortalVertexCount(i);
        const Vec3 W0 = cover->getPortalVertex(i, 0);
        const Vec3 n = cover->getPortalNormal(i);
        const float d = -n.dot(W0);
        Vec3 a, b;
        if (!useAIMesh) {
            for (int h = 0; h < clipHeightCount; ++h)
                for (unsigned k = 2; k < vertices; ++k) {
                    const Vec3 W1 = cover->getPortalVertex(i, k - 1), W2 = cover->getPortalVertex(i, k);
                    if (clipFaceToPlane(W0 - lo, W1 - lo, W2 - lo, clipHeights[h], a, b))
                        segment(a + lo, b + lo, nullptr, false);
                }
        } else {
            for (const Triangle& A : aiTriangles)
                for (unsigned k = 2; k < vertices; ++k) {
                    Triangle fan(W0, cover->getPortalVertex(i, k - 1), cover->getPortalVertex(i, k));
                    // The portal's own plane replaces the one computed from the corners, so the
                    // triangles of the fan share one plane and a thin one does not bring in a poor
                    // normal.
                    fan.n = n;
                    fan.d = d;
                    if (!clipFaceToFace(fan, A, a, b) || !outlines) continue;
                    // The shared segment serves here just as the sign of a hit. What is cleared is
                    // a line across the wall through the portal's centre: a centre of (5, 1, 5)
                    // and a normal of (1, 0, 0) clear from (6, 1, 5) to (4, 1, 5).
                    const Vec3 c = cover->getPortalCenter(i);
                    drawIntoImage(image.get(), c + n, c - n, false);
                    const Vec3 cw = toWorld(m, c), nw = turnedToWorld(m, n);
                    renderLine(cw + nw, cw - nw, nullptr, false);
                }
        }
    }
    gCurrentObject.clear();

    if (image != nullptr) {
        zarn::io::File file;
        // The path is built from the template's name, so objects of the same template share one
        // file. The content is bare pixel rows without a header; the side has to be worked out
        // from the file size.
        if (file.open("ObjectImages/" + name + "8BitPow2.raw", zarn::io::Create, zarn::io::Write, 0)) {
            file.write(image->getPixels(), image->getBufferSize());
            file.close();
        }
    }
    // Just the pointer is kept, so the object must live until removeObjectAreas has run. Objects
    // that returned early above are not queued.
    if ((mGenerationPasses & kObjectRemovalPass) != 0) mSamplingObjects.push_back(object);
}

// Frees ground in two ways: templates with collected points get the fan of their convex hull
// filled once per object, and the queued objects are probed cell by cell.
void LocalMap::removeObjectAreas() {
    zarn::streamDebug() << "Remove object area from landscape";
    CellMap* base = entry(0);
    for (auto& [objectTemplate, rep] : mConvexObjects)
        if (rep->points.size() > 2) calculateConvexHullXZ(rep->points);
    for (auto& [objectTemplate, rep] : mConvexObjects) {
        // Tested again because the hull may have shrunk to two points or none, for instance when
        // the points lie in one line.
        if (rep->points.size() <= 2) continue;
        for (IObject* object : rep->objects) {
            std::vector<zarn::Vec2> corners;
            for (const Vec3& point : rep->points) {
                const Vec3 w = toWorld(object->getAbsoluteTransformation(), point);
                corners.emplace_back(w.x, w.z);
            }
            for (size_t k = 2; k < corners.size(); ++k)
                drawFilledTriangle(corners[0], corners[k - 1], corners[k], base, 0);
        }
    }

    for (IObject* object : mSamplingObjects) {
        zarn::geom::ICollisionMesh* mesh = zarn::world::getCollisionMesh(object, nullptr);
        if (mesh == nullptr) break;
        const unsigned lods = mesh->getNumCollisionLods();
        unsigned kept = 0;
        if (lods != 0) {
            kept = mesh->getCollisionLod();
            mesh->setCollisionLod(lods - 1);
        }
        const auto* collider =
            static_cast<const zarn::geom::IVectorCollider*>(mesh->queryInterface(zarn::geom::IID_IVectorCollider));
        if (collider != nullptr && base != nullptr) {
            const float r = object->getBoundingRadius();
            const zarn::Pos3 p = object->getAbsolutePosition();
            const Mat4& transform = object->getAbsoluteTransformation();
            // The cells to probe are the square around the bounding sphere, held to the grid: p.x
            // = 10.5 and r = 2 give x0 = 8 and x1 = 13, so columns 8 to 12.
            const int x0 = std::max(0, truncatedToInt(std::floor(p.x - r)));
            const int x1 = std::min(sizeX() - 1, truncatedToInt(std::ceil(p.x + r)));
            const int z0 = std::max(0, truncatedToInt(std::floor(p.z - r)));
            const int z1 = std::min(sizeZ() - 1, truncatedToInt(std::ceil(p.z + r)));
            const Vec3 down(0.0f, -2.0f * r, 0.0f);
            for (int z = z0; z < z1; ++z)
                for (int x = x0; x < x1; ++x) {
                    bool all = true;
                    for (float u : {0.25f, 0.75f})
                        for (float v : {0.25f, 0.75f}) {
                            // One miss settles the cell. This break leaves just the v loop, but
                            // the next u breaks at once as the flag stays false.
                            if (!all) break;
                            Vec3 normal, hit;
                            float along = 0, distance = 0, travel = 0;
                            // Four rays per cell, at its quarter points, must each answer true; a
                            // cell where one of them fails keeps its value.
                            all = collider->getDistanceToGeometry(false, transform,
                                                                  Vec3(float(x) + u, p.y + r, float(z) + v), down,
                                                                  normal, hit, along, distance, travel, nullptr);
                        }
                    if (all) base->setPixel(MapPos(x, 0, z), 0);
                }
        }
        if (lods != 0) mesh->setCollisionLod(kept);
    }
}

// Frees the ground under a single object by filling the x-z projection of its faces instead of
// probing. It reads the level of detail selected at the time of the call and does not switch it.
void LocalMap::objectLandscapeRemoval(IObject* object) {
    if (object == nullptr) return;
    const auto* geometry = static_cast<const zarn::geom::IGeometry*>(
        object->queryComponent(zarn::geom::IID_IGeometry, zarn::geom::IID_IGeometry));
    auto* mesh =
        geometry != nullptr
            ? static_cast<zarn::geom::ICollisionMesh*>(geometry->queryInterface(zarn::geom::IID_ICollisionMesh))
            : nullptr;
    CellMap* base = entry(0);
    if (mesh == nullptr || base == nullptr) return;
    const MeshArrays arrays{mesh->getFaceCount(), mesh->getVertexCount(), mesh->getFaces(), mesh->getVertices()};
    if (arrays.empty()) return;
    const Mat4& m = object->getAbsoluteTransformation();
    for (uint32_t f = 0; f < arrays.faceCount; ++f) {
        const zarn::geom::CollisionFace& face = arrays.faces[f];
        if (face.material == kIgnoredMaterial || !arrays.holds(face)) continue;
        const Vec3 a = toWorld(m, arrays.corner(face, 0)), b = toWorld(m, arrays.corner(face, 1)),
                   c = toWorld(m, arrays.corner(face, 2));
        drawFilledTriangle(zarn::Vec2(a.x, a.z), zarn::Vec2(b.x, b.z), zarn::Vec2(c.x, c.z), base, 0);
    }
}

}  // namespace vosk::qv::ai
