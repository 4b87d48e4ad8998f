/*
 * Turns triangles into line segments, point sets into convex outlines, and triangles into filled
 * map cells. To cut one triangle with another, clipFaceToFace finds the line their planes share,
 * asks lineIntersection for the stretch of it over each triangle and keeps the overlap; plane cuts
 * go edge by edge through clipLineToPlane. Fills go row by row to scanLine, which keeps the writes
 * inside the map. ObjectImage needs init before its first pixel. State shared beyond a call is
 * gCurrentObject, set by the caller for a warning, and the level-of-detail switch that
 * getAllChilds flips.
 */
#include "AIPathFinding/Main/LocalMapRaster.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "AIPathFinding/Main/Brush.h"
#include "AIPathFinding/Main/CellMap.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

using zarn::Vec2;
using zarn::Vec3;

std::string gCurrentObject;

namespace {

constexpr const char* kRasterPath = "AIPathFinding/LocalMap";

}  // namespace

// The plane offset d is computed from n, and members are initialised in the order of their
// declaration, so n must stay declared before d.
Triangle::Triangle(const Vec3& p, const Vec3& q, const Vec3& r)
    : P(p), Q(q), R(r), n(zarn::normalisedByEngineRule(zarn::crossProduct(r - p, q - p))), d(-n.dot(p)) {}

// ---- Clipping --------------------------------------------------------------------------------

bool clipLineToPlane(const Vec3& a, const Vec3& b, float h, Vec3& out, bool warnInPlane) {
    if ((a.y < h && b.y < h) || (a.y > h && b.y > h)) return false;
    const float e = b.y - a.y;
    // Both branches measure from the lower end, so an edge shared by two faces gives the same
    // point whichever way it is walked. For heights 1 and 3 and h = 1.5, s is 0.25 in either
    // direction.
    if (e > 0.0f) {
        const float s = (h - a.y) / e;
        out = a + scaledBy(b - a, s);
        return true;
    }
    if (e < 0.0f) {
        const float s = (h - b.y) / (a.y - b.y);
        out = b + scaledBy(a - b, s);
        return true;
    }
    if (warnInPlane) zarn::streamWarning() << gCurrentObject << " Total intersection occurred";
    return false;
}

bool clipFaceToPlane(const Vec3& p, const Vec3& q, const Vec3& r, float h, Vec3& outA, Vec3& outB, bool warnInPlane) {
    if (clipLineToPlane(p, q, h, outA, warnInPlane))
        return clipLineToPlane(q, r, h, outB, warnInPlane) || clipLineToPlane(r, p, h, outB, warnInPlane);
    // An edge p-q lying in the plane ends up here, as clipLineToPlane refuses it; q-r then yields
    // q and r-p yields p, so the edge itself becomes the segment. A triangle lying wholly in the
    // plane gives none.
    const bool first = clipLineToPlane(q, r, h, outA, warnInPlane);
    const bool second = clipLineToPlane(r, p, h, outB, warnInPlane);
    return first && second;
}

bool lineIntersection(const Triangle& t, const Vec3& point, const Vec3& dir, float& tMin, float& tMax,
                      FaceClipRule rule) {
    const Vec3* corners[3] = {&t.P, &t.Q, &t.R};
    Vec3 m[3];
    float c[3];
    // Each edge gets a plane standing upright on the triangle, turned so that the inside is where
    // m . x + c <= 0. This rests on n and the corner order agreeing as the constructor sets them.
    for (int k = 0; k < 3; ++k) {
        m[k] = zarn::crossProduct(t.n, *corners[(k + 1) % 3] - *corners[k]);
        c[k] = -m[k].dot(*corners[k]);
    }
    float found[3];
    int count = 0;
    for (int k = 0; k < 3; ++k) {
        const float den = m[k].dot(dir);
        if (std::fabs(den) < 0.000001f) continue;
        const float s = -(c[k] + m[k].dot(point)) / den;
        const Vec3 x = point + scaledBy(dir, s);
        bool inside = true;
        for (int j = 0; j < 3; ++j)
            if (j != k && !(m[j].dot(x) + c[j] <= 0.0f)) inside = false;
        if (inside) found[count++] = s;
    }
    if (count < 2) return false;
    // Ascending, by hand: three values at most.
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && found[j] < found[j - 1]; --j) std::swap(found[j], found[j - 1]);
    tMin = found[0];
    tMax = found[count - 1];
    // Three crossings arise when the line runs through a corner, where two edges report nearly the
    // same value. Values 1, 1 and 4 give the range 1 to 4 for local maps but 1 to 1 for object
    // maps.
    if (count == 3 && rule == FaceClipRule::ObjectMap) {
        zarn::streamDebug() << "3 intersections";
        tMax = found[1];
    }
    return true;
}

bool clipFaceToFace(const Triangle& a, const Triangle& b, Vec3& outA, Vec3& outB, FaceClipRule rule) {
    Vec3 dir = zarn::crossProduct(a.n, b.n);
    const float length = dir.getMagnitude();
    if (length < 0.001f) return false;
    dir /= length;
    // The line's point with its largest direction component 0, the other two from the planes.
    int k = std::fabs(dir.y) > std::fabs(dir.x) ? 1 : 0;
    if (std::fabs(dir.z) > std::fabs(dir[k])) k = 2;
    const int i = k == 0 ? 1 : 0, j = k == 2 ? 1 : 2;
    // Up to its sign, det is the largest component of the undivided direction, which makes it the
    // largest divisor of the three choices. The planes y = 2 and x = 3, with normals (0, 1, 0) and
    // (1, 0, 0), give k = 2, det = -1 and the point (3, 2, 0).
    const float det = a.n[i] * b.n[j] - a.n[j] * b.n[i];
    Vec3 line(0.0f, 0.0f, 0.0f);
    line[i] = (-a.d * b.n[j] + b.d * a.n[j]) / det;
    line[j] = (-b.d * a.n[i] + a.d * b.n[i]) / det;
    float startA, endA, startB, endB;
    if (!lineIntersection(a, line, dir, startA, endA, rule) || !lineIntersection(b, line, dir, startB, endB, rule))
        return false;
    if (endB < startA || endA < startB) return false;
    const float start = std::max(startA, startB), end = std::min(endA, endB);
    if (!(start <= end) && rule == FaceClipRule::LocalMap)
        reportAIAssertion(kRasterPath, __LINE__, "startParam1 <= endParam1", "");
    outA = line + scaledBy(dir, start);
    outB = line + scaledBy(dir, end);
    return true;
}

// ---- Convex hull -----------------------------------------------------------------------------

void calculateConvexHullXZ(std::vector<Vec3>& points) {
    if (points.size() < 3) reportAIAssertion(kRasterPath, __LINE__, "vertices.size() > 2", "");
    if (points.empty()) return;
    size_t pivot = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].z < points[pivot].z || (points[i].z == points[pivot].z && points[i].x > points[pivot].x))
            pivot = i;
    const Vec3 origin = points[pivot];
    auto distanceSqr = [&](size_t i) {
        const float dx = points[i].x - origin.x, dz = points[i].z - origin.z;
        return dx * dx + dz * dz;
    };
    // From the direction +x through +z to -x; of two points in one direction the farther stays.
    std::map<float, size_t, FloatPredicate> angles;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == pivot) continue;
        const float squared = distanceSqr(i);
        // Points closer than about 0.03 to the pivot are dropped, which removes its duplicates and
        // keeps the division below away from 0.
        if (!(squared >= 0.001f)) continue;
        // The key is the cosine of the direction. No point has a smaller z than the pivot, so the
        // key falls steadily from 1 to -1 as the direction turns and orders the points without an
        // angle function.
        const float key = (points[i].x - origin.x) / std::sqrt(squared);
        const auto [at, added] = angles.emplace(key, i);
        if (!added && squared > distanceSqr(at->second)) at->second = i;
    }
    if (angles.empty()) {
        points.clear();
        return;
    }
    std::vector<size_t> stack{pivot, angles.begin()->second};
    for (auto entry = std::next(angles.begin()); entry != angles.end(); ++entry) {
        for (;;) {
            if (stack.size() < 2) {
                // Nothing below the top to turn around: the point goes on the stack as it is.
                zarn::streamDebug() << "Convexhull sorter warning..." << stack.size();
                stack.push_back(entry->second);
                break;
            }
            const size_t t = stack.back(), u = stack[stack.size() - 2];
            // Keeps just left turns; points on a straight line go as well. With u = (4, 1), t =
            // (1, 1) and the new point (0, 4) in x and z the value is -9, so t is popped and the
            // turn is tested again one point lower.
            if (vertexLineSide(points[u], points[t], points[entry->second]) > 0.0f) {
                stack.push_back(entry->second);
                break;
            }
            stack.pop_back();
        }
    }
    std::vector<Vec3> hull;
    hull.reserve(stack.size());
    for (auto at = stack.rbegin(); at != stack.rend(); ++at) hull.push_back(points[*at]);
    points.swap(hull);
}

// ---- Object image ----------------------------------------------------------------------------

void ObjectImage::init(const Vec3& extent) {
    auto exponent = [](float v) {
        const float wide = std::max(v, 1.0f);
        if (!(wide < 4096.0f)) return 12;  // also a value that is not a number
        // An exact power goes up one step: 16 gives a side of 32, since an offset of 16 needs a
        // seventeenth column.
        return int(std::floor(std::log2(wide))) + 1;
    };
    const int side = 1 << std::max(exponent(extent.x), exponent(extent.z));
    mBufferPitch = side;
    mBufferSize = uint32_t(side) * uint32_t(side);
    mPixels = std::make_unique<uint8_t[]>(std::max<uint32_t>(mBufferSize, 1));
}

bool ObjectImage::setPixel(int x, int z) {
    const int64_t index = int64_t(x) + int64_t(z) * mBufferPitch;
    if (index < 0 || index >= int64_t(mBufferSize)) {
        const std::string text = std::to_string(x) + " " + std::to_string(z);
        reportAIAssertion(kRasterPath, __LINE__, "z*mBufferPitch + x >= 0 && z*mBufferPitch + x < mBufferSize",
                          text.c_str());
        return true;
    }
    mPixels[size_t(index)] = mSolid ? 127 : 0;
    return true;
}

// ---- Filling ---------------------------------------------------------------------------------

void scanLine(int x0, int x1, int y, CellMap* map, unsigned value) {
    if (map == nullptr) return;
    const int64_t width = int64_t(map->getCellsX()) << map->getCellLog();
    const int64_t height = int64_t(map->getCellsZ()) << map->getCellLog();
    if (y < 0 || y >= height) return;
    const int64_t end = std::min<int64_t>(x1, width);
    for (int64_t x = std::max(x0, 0); x < end; ++x) map->setPixel(MapPos(int(x), 0, y), value);
}

void drawFilledTriangle(const Vec2& a, const Vec2& b, const Vec2& c, CellMap* map, unsigned value) {
    for (const Vec2* v : {&a, &b, &c})
        if (!std::isfinite(v->x) || !std::isfinite(v->y)) return;
    const Vec2* corners[3] = {&a, &b, &c};
    int top = 0;
    for (int k = 1; k < 3; ++k)
        if (corners[k]->y <= corners[top]->y) top = k;
    const Vec2 t = *corners[top];
    Vec2 l = *corners[top == 0 ? 1 : 0];
    Vec2 r = *corners[top == 2 ? 1 : 2];
    if ((r.y - t.y) * (l.x - t.x) - (r.x - t.x) * (l.y - t.y) > 0.0f) std::swap(l, r);
    // These are x steps per row: t = (10, 2) and l = (4, 8) give -1. An edge less than one row
    // high uses its whole x difference instead of dividing by a small number.
    const float sL = l.y - t.y >= 1.0f ? (l.x - t.x) / (l.y - t.y) : l.x - t.x;
    const float sR = r.y - t.y >= 1.0f ? (r.x - t.x) / (r.y - t.y) : r.x - t.x;
    const float sM = std::fabs(l.y - r.y) >= 1.0f ? (l.x - r.x) / (l.y - r.y) : l.x - r.x;
    auto fill = [&](float x0, float x1, int row) { scanLine(truncatedToInt(x0), truncatedToInt(x1), row, map, value); };

    const int yTop = truncatedToInt(t.y);
    const bool leftInTop = truncatedToInt(l.y) == yTop, rightInTop = truncatedToInt(r.y) == yTop;
    float xLeft, xRight;
    if (leftInTop && rightInTop) {
        fill(t.x + sL, t.x + sR, yTop);
        return;
    }
    // The edge from t to l ends within the top row, so the left side starts at l and goes on along
    // the edge l-r.
    if (leftInTop) {
        xLeft = l.x;
        xRight = t.x;
    } else if (rightInTop) {
        xLeft = t.x;
        xRight = r.x;
    } else {
        const float f = t.y - float(yTop);
        fill(t.x + f * sL, t.x + f * sR, yTop);
        xLeft = xRight = t.x;
    }
    for (int64_t y = yTop;;) {
        fill(xLeft, xRight, int(y));
        ++y;
        // The left corner is passed: from here the left side follows the edge l-r by sM while the
        // right goes on to r. The branch below mirrors this.
        if (float(y) > l.y) {
            for (; float(y) < r.y; ++y) {
                xLeft += sM;
                xRight += sR;
                fill(xLeft, xRight, int(y));
            }
            return;
        }
        if (float(y) > r.y) {
            for (; float(y) < l.y; ++y) {
                xRight += sM;
                xLeft += sL;
                fill(xLeft, xRight, int(y));
            }
            return;
        }
        xLeft += sL;
        xRight += sR;
    }
}

// ---- Brushes and object trees ----------------------------------------------------------------

std::unique_ptr<Brush> getScaledBrush(const Brush* brush) {
    if (brush == nullptr) return nullptr;
    const unsigned width = brush->getWidth(), height = brush->getHeight();
    auto scaled = std::make_unique<Brush>((width + 1) / 2, (height + 1) / 2);
    for (unsigned j = 0; j < scaled->getHeight(); ++j)
        for (unsigned i = 0; i < scaled->getWidth(); ++i) {
            bool any = false;
            for (unsigned b = 0; b < 2 && !any; ++b)
                for (unsigned a = 0; a < 2 && !any; ++a) {
                    // With odd sides the last pixel reaches past the brush: a width of 5 gives 3,
                    // and i = 2 asks for columns 4 and 5, of which 5 is refused.
                    const unsigned u = 2 * i + a, v = 2 * j + b;
                    any = u < width && v < height && brush->covers(u, v);
                }
            if (any) scaled->set(i, j);
        }
    return scaled;
}

bool getAllChilds(zarn::world::IObject* object, std::list<zarn::world::IObject*>& out, bool addSelf) {
    if (object == nullptr) return false;
    if (addSelf) out.push_back(object);
    zarn::world::IObject* child = object->getChild();
    if (child == nullptr) return false;
    bool listChildren = true;
    if (child->queryInterface(zarn::world::IID_ILodObject) != nullptr) {
        // The switch is global, so it is on just for this one getChild call and off again before
        // the walk descends.
        zarn::world::LodObjectSwitches::m_forceHighestLod = true;
        zarn::world::IObject* highest = child->getChild();
        zarn::world::LodObjectSwitches::m_forceHighestLod = false;
        child = highest;
        listChildren = false;
    }
    bool answer = false;
    for (zarn::world::IObject* sibling = child; sibling != nullptr; sibling = sibling->getNextSibling())
        answer = getAllChilds(sibling, out, listChildren);
    return answer;
}

}  // namespace vosk::qv::ai
