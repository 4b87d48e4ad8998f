#pragma once
// The AI's path-finding service as the bots reach it. Its operations come with the service.
#include <string>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <utility>
#include <vector>

#include "AIPathFinding/IPathBuffer.h"
#include "AIPathFinding/MapPos.h"
#include "AIUtils/AISingleton.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn {
template <class T>
class WrappedArray;
}

namespace vosk::qv::ai {

class Vehicle;

class IAIPathfinding {
public:
    IAIPathfinding() {
        registerSingleton(instance, this, "AI/IAIPathfinding", __LINE__, "!instance", "Singleton already created");
    }
    virtual ~IAIPathfinding() { instance = nullptr; }
    IAIPathfinding(const IAIPathfinding&) = delete;
    IAIPathfinding& operator=(const IAIPathfinding&) = delete;
    // Forgets every search; true.
    virtual bool reset() = 0;
    // Takes a free A* search resource and stores its index in the handle; false when none is free.
    virtual bool requireAStar(int& handle) = 0;
    // Gives the handle's resource back to the free ones and sets the handle to -1; a handle that
    // names no held resource is reported.
    virtual void releaseAStar(int& handle) = 0;

    // Circles (centre on the ground plane, radius) a restricted local search keeps out of.
    using AvoidCircles = std::list<std::pair<zarn::Pos2, float>>;

    // Searches the strategic route between two encoded positions within the budget, resuming the
    // search the handle's resource holds when `resume` is set. A found route goes into the buffer;
    // `notFinished` is set when the budget ran out first. False when either end is no valid
    // position or no route exists. Without maps there is no route.
    virtual bool strategicSearch(int /*handle*/, int /*vehicleId*/, const MapPos& /*from*/, const MapPos& /*to*/,
                                 float /*tolerance*/, const double& /*budget*/, IPathBuffer& /*route*/,
                                 bool& notFinished, bool /*resume*/) {
        notFinished = false;
        return false;
    }
    // The same over the local maps; the route may end anywhere within `radius` of `to`. A non-empty
    // list of circles asks for a search that keeps out of them.
    virtual bool localSearch(int /*handle*/, int /*vehicleId*/, MapPos& /*from*/, const MapPos& /*to*/,
                             float /*radius*/, const double& /*budget*/, IPathBuffer& /*route*/, bool& notFinished,
                             bool /*resume*/, const AvoidCircles* /*avoid*/) {
        notFinished = false;
        return false;
    }
    virtual bool isInSameStrategicArea(int /*vehicleId*/, const MapPos& /*a*/, const MapPos& /*b*/) const {
        return false;
    }
    // The encoded position of a map position (x and z kept, the strategic cell's information
    // number in y); false when the position lies in no strategic cell.
    virtual bool getEncodedMapPos(int /*vehicleId*/, const MapPos& /*position*/, MapPos& /*encoded*/) const {
        return false;
    }
    // The map position that stands for the strategic cell of an encoded position.
    virtual void getStrategicPositionFromEncMapPos(int /*vehicleId*/, const MapPos& encoded, MapPos& position) const {
        position = encoded;
    }
    // The strategic position nearest to a map position; false when there is none.
    virtual bool getNearStrategicPosition(int /*vehicleId*/, const MapPos& /*position*/, MapPos& /*nearest*/) const {
        return false;
    }
    // How many local points ahead a vehicle's path following looks, and the map level its
    // look-ahead traces use.
    // The map level at a position for a vehicle type, and the lowest level the vehicle's searches
    // use (its vehicle record's minimum search level); without maps both are 0.
    virtual int getLevel(int /*vehicleId*/, const zarn::Pos3& /*position*/) const { return 0; }
    virtual int getMinSearchLevel(int /*vehicleId*/) const { return 0; }
    virtual unsigned getSmoothing(int /*vehicleId*/) const { return 0; }
    virtual unsigned getSmoothingLevel(int /*vehicleId*/) const { return 0; }
    virtual unsigned int getDebugLevel() const { return 0; }

    // The number of search maps, one per path-finding vehicle; none until the maps are loaded.
    virtual int getNSearchMaps() const { return 0; }
    // The search types (one per search map and level) and the vehicles declared, dummies included.
    virtual int getNSearchTypes() const { return 0; }
    virtual unsigned int getNAStarResources() const { return 0; }
    virtual int getNVehicles() const { return getNSearchMaps(); }
    // The search map of a path-finding vehicle by name (-1 for none), a map's vehicle name ("" out
    // of range) and whether bots use that vehicle.
    virtual int getVehicleIndex(const std::string& /*name*/) const { return -1; }
    virtual std::string getVehicleName(int /*vehicleId*/) const { return std::string(); }
    virtual bool isVehicleUsed(int vehicleId) const { return vehicleId >= 0 && vehicleId < getNVehicles(); }
    // The names of the vehicle's search map and strategic map; "" for a vehicle without maps.
    virtual std::string getVehicleLocalMapName(int /*vehicleId*/) const { return std::string(); }
    virtual std::string getVehicleStrategicMapName(int /*vehicleId*/) const { return std::string(); }
    // The search vehicle of the vehicle's search type; null without maps.
    virtual Vehicle* getVehicle(int /*vehicleId*/) const { return nullptr; }
    virtual int getVehicleMaxLevel(int /*vehicleId*/) const { return 0; }
    // Whether a vehicle may stand on the cell at the map level. Until the path-finding maps are
    // loaded every cell is passable.
    virtual bool isValidPosition(int /*vehicleId*/, int /*x*/, int /*z*/, unsigned /*level*/) const { return true; }
    // The level the forms without a level use: the vehicle's lowest search level, read without a
    // report (the forms they call report a vehicle without maps).
    virtual unsigned getQuietMinLevel(int /*vehicleId*/) const { return 0; }
    // A cell at the vehicle's lowest level: what the forms without a level ask.
    virtual bool isValidAtLowest(int vehicleId, int x, int z) const {
        return isValidPosition(vehicleId, x, z, getQuietMinLevel(vehicleId));
    }
    // A map position, on the vehicle's lowest level.
    bool isValidPosition(int vehicleId, const MapPos& position) const {
        return isValidAtLowest(vehicleId, position.getX(), position.getZ());
    }
    bool isValidPosition(int vehicleId, const MapPos& position, unsigned level) const {
        return isValidPosition(vehicleId, position.getX(), position.getZ(), level);
    }
    // A world position on the ground plane (x, z); one beyond every map (or no number) is not.
    bool isValidPosition(int vehicleId, const zarn::Pos2& xz) const {
        const float x = xz.x * MapPos::mInvScaleX, z = xz.y * MapPos::mInvScaleZ;
        if (!(std::fabs(x) < 1e9f) || !(std::fabs(z) < 1e9f)) return false;
        return isValidAtLowest(vehicleId, int(x), int(z));
    }
    bool isValidPosition(int vehicleId, const zarn::Pos2& xz, unsigned level) const {
        const float x = xz.x * MapPos::mInvScaleX, z = xz.y * MapPos::mInvScaleZ;
        if (!(std::fabs(x) < 1e9f) || !(std::fabs(z) < 1e9f)) return false;
        return isValidPosition(vehicleId, int(x), int(z), level);
    }
    // Walks the cells the line from `from` to `to` crosses while they are passable at `level`;
    // `lastValid` (when not null) gets the last passable cell reached ((x, z) as integers), or
    // `from` when the start is not passable. True when the walk reached `to`.
    virtual bool trace(int vehicleId, const zarn::Pos2& from, const zarn::Pos2& to, unsigned level,
                       zarn::Pos2* lastValid) const {
        // Ends beyond every map (or no numbers) lead nowhere.
        if (!walkable(from, to) || !isValidPosition(vehicleId, int(from.x), int(from.y), level)) {
            if (lastValid) *lastValid = from;
            return false;
        }
        int x = int(from.x), z = int(from.y);
        const bool passable = walkLine(from, to, true, [&](int cx, int cz) {
            const bool free = isValidPosition(vehicleId, cx, cz, level);
            if (free) x = cx, z = cz;
            return free;
        });
        if (lastValid) *lastValid = zarn::Pos2(static_cast<float>(x), static_cast<float>(z));
        return passable;
    }
    // At the vehicle's lowest map level.
    bool trace(int vehicleId, const zarn::Pos2& from, const zarn::Pos2& to, zarn::Pos2* lastValid) const {
        return trace(vehicleId, from, to, getQuietMinLevel(vehicleId), lastValid);
    }

    // The cells of the straight line between the cells of two points (each coordinate cut toward
    // zero), from the first: while x leads (equal lengths let z lead) each step moves x and, when
    // the error term passes the length, z as well; before such a diagonal cell the side cell the
    // line passes through is tested, or both at an exact corner, (new x, old z) first. Each cell
    // goes to `test`; the walk goes on while its answer equals `goOnWhile` and answers the last.
    // `Int` holds four times the longer side (int for ends on a grid of at most 2^28 steps).
    template <class Test, class Int = int64_t>
    static bool walkLine(const zarn::Pos2& from, const zarn::Pos2& to, bool goOnWhile, Test test) {
        int x = int(from.x), z = int(from.y);
        const int x1 = int(to.x), z1 = int(to.y);
        const Int dx = Int(std::abs(int64_t(x1) - x)), dz = Int(std::abs(int64_t(z1) - z));
        const int sx = x1 >= x ? 1 : -1, sz = z1 >= z ? 1 : -1;
        const bool xMajor = 2 * dz < 2 * dx;
        const Int major = xMajor ? dx : dz, minor = xMajor ? dz : dx;
        int& a = xMajor ? x : z;  // the major coordinate
        int& b = xMajor ? z : x;
        const int sa = xMajor ? sx : sz, sb = xMajor ? sz : sx;
        auto cell = [&](int ca, int cb) { return xMajor ? test(ca, cb) : test(cb, ca); };
        bool answer = goOnWhile;
        Int e = major;
        for (Int step = 0; step < major; ++step) {
            const int oldB = b;
            a += sa;
            e += 2 * minor;
            if (e > 2 * major) {
                e -= 2 * major;
                b += sb;
                if (e + major <= 2 * major) {
                    answer = cell(a, oldB);
                    if (answer != goOnWhile) return answer;
                }
                if (e + major >= 2 * major) {
                    answer = cell(a - sa, b);
                    if (answer != goOnWhile) return answer;
                }
            }
            answer = cell(a, b);
            if (answer != goOnWhile) return answer;
        }
        return answer;
    }
    // Both ends finite and within reach of an int.
    static bool walkable(const zarn::Pos2& from, const zarn::Pos2& to) {
        return std::fabs(from.x) < 1e9f && std::fabs(from.y) < 1e9f && std::fabs(to.x) < 1e9f && std::fabs(to.y) < 1e9f;
    }

    // The lowest map level of the vehicle's maps; without maps every vehicle has level 0.
    virtual int getVehicleMinLevel(int /*vehicleId*/) const { return 0; }
    // The free box of the vehicle's map around two points: its corners and the third point; false
    // with all three at `a` when there is none. Without maps there is none.
    virtual bool getBox(int /*vehicleId*/, const zarn::Pos2& a, const zarn::Pos2& /*b*/, zarn::Pos2& corner1,
                        zarn::Pos2& corner2, zarn::Pos2& third) const {
        corner1 = corner2 = third = a;
        return false;
    }
    // The free box around a position (world units on the ground plane): its two corners and their
    // middle; false with all three at `p` when the vehicle may not stand there. Until the maps are
    // loaded the box grows over the cells the vehicle may stand on: four rectangles, each from the
    // cell of `p`, grow a side at a time (from a different first side: +z, +x, -z, -x in turn) while
    // the strip beyond that side is free, for at most 32 tries each; the largest (the first on a tie),
    // widened by a cell on every side, is the box.
    bool getBox(int vehicleId, const zarn::Pos2& p, zarn::Pos2& lower, zarn::Pos2& upper, zarn::Pos2& centre) const {
        return getFreeBox(vehicleId, p, lower, upper, centre);
    }
    virtual bool getFreeBox(int vehicleId, const zarn::Pos2& p, zarn::Pos2& lower, zarn::Pos2& upper,
                            zarn::Pos2& centre) const {
        lower = upper = centre = p;
        const float cx = std::floor(p.x * MapPos::mInvScaleX), cz = std::floor(p.y * MapPos::mInvScaleZ);
        if (!std::isfinite(cx) || !std::isfinite(cz) || std::fabs(cx) > 1e9f || std::fabs(cz) > 1e9f) return false;
        const int x0 = int(cx), z0 = int(cz);
        if (!isValidPosition(vehicleId, x0, z0, 0)) return false;
        int best[4] = {0, 0, 0, 0};
        long long bestArea = -1;
        for (int first = 0; first < 4; ++first) {
            int lo[2] = {x0, z0}, hi[2] = {x0 + 1, z0 + 1};  // x, z
            bool blocked[4] = {false, false, false, false};
            int side = first;
            for (int attempt = 0; attempt < 32 && !(blocked[0] && blocked[1] && blocked[2] && blocked[3]);
                 side = (side + 1) % 4) {
                if (blocked[side]) continue;
                ++attempt;
                // Side 0 grows +z, 1 +x, 2 -z, 3 -x: the strip just beyond it must be free.
                const bool alongX = side == 0 || side == 2;
                const int fixed = side == 0 ? hi[1] : side == 1 ? hi[0] : side == 2 ? lo[1] - 1 : lo[0] - 1;
                bool free = true;
                for (int v = alongX ? lo[0] : lo[1]; free && v < (alongX ? hi[0] : hi[1]); ++v)
                    free = alongX ? isValidPosition(vehicleId, v, fixed, 0) : isValidPosition(vehicleId, fixed, v, 0);
                if (!free) {
                    blocked[side] = true;
                    continue;
                }
                if (side == 0) ++hi[1];
                if (side == 1) ++hi[0];
                if (side == 2) --lo[1];
                if (side == 3) --lo[0];
            }
            const long long area = (long long)(hi[0] - lo[0]) * (hi[1] - lo[1]);
            if (area > bestArea) {
                bestArea = area;
                best[0] = lo[0] - 1, best[1] = lo[1] - 1, best[2] = hi[0] + 1, best[3] = hi[1] + 1;
            }
        }
        lower = zarn::Pos2(float(best[0]) * MapPos::mScaleX, float(best[1]) * MapPos::mScaleZ);
        upper = zarn::Pos2(float(best[2]) * MapPos::mScaleX, float(best[3]) * MapPos::mScaleZ);
        centre = zarn::Pos2((lower.x + upper.x) * 0.5f, (lower.y + upper.y) * 0.5f);
        return true;
    }
    // `from` itself when the vehicle may stand there; otherwise the first position it may stand on
    // along the straight line from `from` towards `to`, tried a cell at a time. False when there is
    // none; `result` is then unchanged.
    virtual bool traceValidPoint(int vehicleId, const zarn::Pos2& from, const zarn::Pos2& to,
                                 zarn::Pos2& result) const {
        const float dx = (to.x - from.x) * MapPos::mInvScaleX, dz = (to.y - from.y) * MapPos::mInvScaleZ;
        const float cells = std::ceil(std::max(std::fabs(dx), std::fabs(dz)));
        const int steps = cells > 0.0f && cells < 1.0e6f ? int(cells) : 0;
        for (int i = 0; i <= steps; ++i) {
            const float t = steps > 0 ? float(i) / float(steps) : 0.0f;
            const zarn::Pos2 p(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            if (isValidPosition(vehicleId, p)) {
                result = p;
                return true;
            }
        }
        return false;
    }
    // Appends the strategic positions within the radius of p. Without maps there are none.
    virtual bool getStrategicPositionsWithInRadius(int /*vehicleId*/, const MapPos& /*p*/, float /*radius*/,
                                                   std::vector<MapPos>& /*out*/) const {
        return false;
    }

    // The strategic cell of a position on the vehicle's strategic map: its number of areas (and
    // whether generation found more than four), the first used area number from `index` on, the
    // encoded position of one of its areas, and that of the area holding a position.
    virtual unsigned areaInStrategicRegionCount(int /*vehicleId*/, const MapPos& /*pos*/, bool* /*overflow*/) const {
        return 0;
    }
    virtual unsigned getAreaId(int /*vehicleId*/, unsigned index, const MapPos& /*pos*/) const { return index; }
    virtual MapPos getStrategicPosition(int /*vehicleId*/, const MapPos& pos, unsigned /*area*/) const { return pos; }
    virtual bool getStrategicPosition(int /*vehicleId*/, const MapPos& /*pos*/, MapPos& /*out*/) const { return false; }
    // False when the strategic map of a used vehicle puts the position in no area.
    virtual bool checkStrategicPositionForAll(const MapPos& /*pos*/) const { return true; }
    // Whether two positions lie in the largest free box around the first.
    virtual bool areInSameBox(int /*vehicleId*/, const MapPos& /*a*/, const MapPos& /*b*/) const { return false; }
    bool areInSameBox(int vehicleId, const zarn::Vec3& a, const zarn::Vec3& b) const {
        return areInSameBox(vehicleId, toMapPos(a), toMapPos(b));
    }
    // The largest free box around a position: maximum corner first.
    virtual void getSearchBox(int /*vehicleId*/, const MapPos& /*pos*/, MapPos& /*maxCorner*/,
                              MapPos& /*minCorner*/) const {}
    // The search level the vehicle stands on at a map position (moved onto that level's cell
    // centre); -1 when none is passable.
    int getLevel(int vehicleId, MapPos& pos) const { return getLevelAt(vehicleId, pos); }
    virtual int getLevelAt(int /*vehicleId*/, MapPos& /*pos*/) const { return -1; }
    // The cells the last search of the handle's engine explored.
    virtual void localFillSearch(int /*handle*/, int /*maxLength*/, MapPos* /*out*/, unsigned& count) { count = 0; }

    // Retired forms of the searches: each is reported and runs one whole search at once. They are
    // reached by the search names; a service answers them under names of their own, so that a
    // class answering the resumable searches hides none of them.
    bool localSearch(int handle, int vehicleId, const zarn::Vec3& start, const zarn::Vec3& goal, float radius,
                     int maxLength, MapPos* path, unsigned short& length) {
        return retiredLocalSearch(handle, vehicleId, start, goal, radius, maxLength, path, length);
    }
    bool localSearch(int handle, int vehicleId, const MapPos& start, const MapPos& goal, float radius, int maxLength,
                     MapPos* path, unsigned short& length) {
        return retiredLocalSearch(handle, vehicleId, start, goal, radius, maxLength, path, length);
    }
    bool localSearch(int handle, int vehicleId, const MapPos& start, const MapPos& goal, float radius, int maxLength,
                     zarn::WrappedArray<MapPos>& ring, unsigned short& length, bool& done) {
        return retiredLocalSearch(handle, vehicleId, start, goal, radius, maxLength, ring, length, done);
    }
    bool strategicSearch(int handle, int vehicleId, const zarn::Vec3& start, const zarn::Vec3& goal, int maxLength,
                         MapPos* path, unsigned short& length, float radius) {
        return retiredStrategicSearch(handle, vehicleId, start, goal, maxLength, path, length, radius);
    }
    bool strategicSearch(int handle, int vehicleId, const MapPos& start, const MapPos& goal, int maxLength,
                         MapPos* path, unsigned short& length, float radius) {
        return retiredStrategicSearch(handle, vehicleId, start, goal, maxLength, path, length, radius);
    }
    virtual bool retiredLocalSearch(int, int, const zarn::Vec3&, const zarn::Vec3&, float, int, MapPos*,
                                    unsigned short& length) {
        length = 0;
        return false;
    }
    virtual bool retiredLocalSearch(int, int, const MapPos&, const MapPos&, float, int, MapPos*,
                                    unsigned short& length) {
        length = 0;
        return false;
    }
    virtual bool retiredLocalSearch(int, int, const MapPos&, const MapPos&, float, int, zarn::WrappedArray<MapPos>&,
                                    unsigned short& length, bool& done) {
        length = 0;
        done = true;
        return false;
    }
    virtual bool retiredStrategicSearch(int, int, const zarn::Vec3&, const zarn::Vec3&, int, MapPos*,
                                        unsigned short& length, float) {
        length = 0;
        return false;
    }
    virtual bool retiredStrategicSearch(int, int, const MapPos&, const MapPos&, int, MapPos*, unsigned short& length,
                                        float) {
        length = 0;
        return false;
    }

    // The grid position of a world position: each coordinate times the grid's inverse scale, cut
    // toward zero; one beyond reach of an int lands off the grid.
    static MapPos toMapPos(const zarn::Vec3& p) {
        auto cut = [](float v) { return std::fabs(v) < 1e9f ? int(v) : -1; };
        return MapPos(cut(p.x * MapPos::mInvScaleX), cut(p.y * MapPos::mInvScaleY), cut(p.z * MapPos::mInvScaleZ));
    }

    static IAIPathfinding* getInstance() { return instance; }
    // The implementing object's IAIPathfinding part; null while none exists.
    inline static IAIPathfinding* instance = nullptr;
};

}  // namespace vosk::qv::ai
