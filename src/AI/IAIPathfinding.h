#pragma once
// The AI's path-finding service as the bots reach it. Its operations come with the service.
#include <cstdlib>

#include "AIUtils/AISingleton.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class IAIPathfinding {
public:
    IAIPathfinding() { registerSingleton(instance, this, "AI/IAIPathfinding", __LINE__, "!instance", "Singleton already created"); }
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

    // Whether a vehicle may stand on the cell at the map level. Until the path-finding maps are
    // loaded every cell is passable.
    virtual bool isValidPosition(int /*vehicleId*/, int /*x*/, int /*z*/, unsigned /*level*/) const { return true; }
    // Walks the cells the line from `from` to `to` crosses while they are passable at `level`;
    // `lastValid` (when not null) gets the last passable cell reached ((x, z) as integers), or
    // `from` when the start is not passable. True when the walk reached `to`.
    virtual bool trace(int vehicleId, const zarn::Pos2& from, const zarn::Pos2& to, unsigned level,
                       zarn::Pos2* lastValid) const {
        int x = int(from.x), z = int(from.y);
        const int x1 = int(to.x), z1 = int(to.y);
        if (!isValidPosition(vehicleId, x, z, level)) {
            if (lastValid) *lastValid = from;
            return false;
        }
        zarn::Pos2 recorded(static_cast<float>(x), static_cast<float>(z));
        auto test = [&](int cx, int cz) {
            if (!isValidPosition(vehicleId, cx, cz, level)) return false;
            recorded = zarn::Pos2(static_cast<float>(cx), static_cast<float>(cz));
            return true;
        };
        const int dx = std::abs(x1 - x), dz = std::abs(z1 - z);
        const int sx = x1 >= x ? 1 : -1, sz = z1 >= z ? 1 : -1;
        const bool xMajor = 2 * dz < 2 * dx;
        const int major = xMajor ? dx : dz, minor = xMajor ? dz : dx;
        int& a = xMajor ? x : z;  // the major coordinate
        int& b = xMajor ? z : x;
        const int sa = xMajor ? sx : sz, sb = xMajor ? sz : sx;
        auto cell = [&](int ca, int cb) { return xMajor ? test(ca, cb) : test(cb, ca); };
        bool passable = true;
        int e = major;
        for (int step = 0; step < major && passable; ++step) {
            const int oldB = b;
            a += sa;
            e += 2 * minor;
            if (e > 2 * major) {
                e -= 2 * major;
                b += sb;
                if (e + major < 2 * major) {
                    passable = cell(a, oldB);
                } else if (e + major > 2 * major) {
                    passable = cell(a - sa, b);
                } else {
                    passable = cell(a, oldB) && cell(a - sa, b);
                }
                if (!passable) break;
            }
            passable = cell(a, b);
        }
        if (lastValid) *lastValid = recorded;
        return passable;
    }
    // At the vehicle's lowest map level.
    bool trace(int vehicleId, const zarn::Pos2& from, const zarn::Pos2& to, zarn::Pos2* lastValid) const {
        return trace(vehicleId, from, to, 0, lastValid);
    }

    static IAIPathfinding* getInstance() { return instance; }
    // The implementing object's IAIPathfinding part; null while none exists.
    inline static IAIPathfinding* instance = nullptr;
};

}  // namespace vosk::qv::ai
