#pragma once
// A landing zone: a named rectangle on the ground (x, z) with the side that faces the beach, and
// the registry of the level's zones. Landing craft approach from the side opposite the beach and
// unload on it.
#include <cmath>
#include <iosfwd>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/EnumText.h"
#include "AIUtils/PlaneTools.h"
#include "Engine/Math/Random.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

enum LandingZoneDirection : int { LZXMin = 0, LZZMin = 1, LZXMax = 2, LZZMax = 3, LZUndefined = 4 };

// The sides by full name, short name or number ("-1" too for none); an unknown word is LZUndefined,
// with a warning. A value outside the five writes nothing and warns.
inline constexpr EnumText kLandingZoneDirectionTexts[] = {{"LZXMin", LZXMin},
                                                          {"XMin", LZXMin, EnumText::Read},
                                                          {"0", LZXMin, EnumText::Read},
                                                          {"LZZMin", LZZMin},
                                                          {"ZMin", LZZMin, EnumText::Read},
                                                          {"1", LZZMin, EnumText::Read},
                                                          {"LZXMax", LZXMax},
                                                          {"XMax", LZXMax, EnumText::Read},
                                                          {"2", LZXMax, EnumText::Read},
                                                          {"LZZMax", LZZMax},
                                                          {"ZMax", LZZMax, EnumText::Read},
                                                          {"3", LZZMax, EnumText::Read},
                                                          {"LZUndefined", LZUndefined},
                                                          {"Undefined", LZUndefined, EnumText::Read},
                                                          {"-1", LZUndefined, EnumText::Read},
                                                          {"4", LZUndefined, EnumText::Read}};

inline std::istream& operator>>(std::istream& in, LandingZoneDirection& direction) {
    return readEnum(in, direction, kLandingZoneDirectionTexts, LZUndefined, " is an unknown LandingZoneDirection");
}
inline std::ostream& operator<<(std::ostream& out, LandingZoneDirection direction) {
    return writeEnum(out, direction, kLandingZoneDirectionTexts, " is an unknown LandingZoneDirection");
}

class AILandingZone {
public:
    AILandingZone(const std::string& name, int id, const zarn::Pos2& corner1, const zarn::Pos2& corner2,
                  LandingZoneDirection beach)
        : mName(name), mId(id), mMin(corner1), mMax(corner2), mBeach(beach) {
        if (mMin.x > mMax.x) std::swap(mMin.x, mMax.x);
        if (mMin.y > mMax.y) std::swap(mMin.y, mMax.y);
    }

    const std::string& getName() const { return mName; }
    int getId() const { return mId; }
    const zarn::Pos2& getMinCorner() const { return mMin; }
    const zarn::Pos2& getMaxCorner() const { return mMax; }
    void setMinCorner(const zarn::Pos2& corner) { mMin = corner; }
    void setMaxCorner(const zarn::Pos2& corner) { mMax = corner; }
    LandingZoneDirection getBeachDirection() const { return mBeach; }
    void setBeachDirection(LandingZoneDirection beach) { mBeach = beach; }

    // Borders included.
    bool isInZone(const zarn::Pos2& p) const {
        return p.x >= mMin.x && p.x <= mMax.x && p.y >= mMin.y && p.y <= mMax.y;
    }
    bool isInZone(const zarn::Pos3& p) const { return isInZone(zarn::Pos2(p.x, p.z)); }

    // 0 inside; outside, the squared distance to the border point on the line towards the centre.
    float getDistanceSqr(const zarn::Pos2& p) const {
        if (isInZone(p)) return 0.0f;
        const zarn::Vec2 centre((mMin.x + mMax.x) / 2.0f, (mMin.y + mMax.y) / 2.0f);
        zarn::Vec2 dir(p.x - centre.x, p.y - centre.y);
        const float len2 = dir.x * dir.x + dir.y * dir.y;
        if (len2 < 1.4210855e-14f) {
            dir = zarn::Vec2(0.0f, 0.0f);
        } else if (std::fabs(len2 - 1.0f) > 1.1920929e-7f) {
            const float len = std::sqrt(len2);
            dir = zarn::Vec2(dir.x / len, dir.y / len);
        }
        zarn::Vec2 q = centre;
        zarn::getIntersection(zarn::Vec2(mMin.x, mMin.y), zarn::Vec2(mMax.x, mMax.y), dir, centre, q);
        const float dx = p.x - q.x, dz = p.y - q.y;
        return dx * dx + dz * dz;
    }
    float getDistanceSqr(const zarn::Pos3& p) const { return getDistanceSqr(zarn::Pos2(p.x, p.z)); }

    // A random position on the line parallel to `side`, `inset` into the zone; (0, 0) for no side.
    // Two draws of the shared generator on every call, the fixed coordinate's and no side's too.
    void getRandomPosOnSide(LandingZoneDirection side, int /*pathType*/, zarn::Pos2& out, float inset) const {
        const float u1 = zarn::Rand.getUniform();
        const float u2 = zarn::Rand.getUniform();
        float a = 0, b = 0, c = 0, d = 0;
        switch (side) {
            case LZXMin: a = b = mMin.x + inset, c = mMin.y, d = mMax.y; break;
            case LZZMin: a = mMin.x, b = mMax.x, c = d = mMin.y + inset; break;
            case LZXMax: a = b = mMax.x - inset, c = mMin.y, d = mMax.y; break;
            case LZZMax: a = mMin.x, b = mMax.x, c = d = mMax.y - inset; break;
            default: break;
        }
        out = zarn::Pos2(a + u1 * (b - a), c + u2 * (d - c));
    }
    bool getBeachPosition(int pathType, zarn::Pos2& out) const {
        getRandomPosOnSide(mBeach, pathType, out, 0.0f);
        return true;
    }
    // On the side opposite the beach; at most 20 draws until the path finder takes one for the
    // search map (false after 20, the last draw untested). Without a path finder there is nothing
    // to test a draw against: the first is taken.
    bool getApproachPosition(int pathType, zarn::Pos2& out, float inset) const {
        const auto side = LandingZoneDirection((int(mBeach) + 2) % 4);
        getRandomPosOnSide(side, pathType, out, inset);
        for (int i = 0; i < 20; ++i) {
            if (isValidPosition(pathType, zarn::Vec2(out.x, out.y))) return true;
            getRandomPosOnSide(side, pathType, out, inset);
        }
        return false;
    }

private:
    static bool isValidPosition(int pathType, const zarn::Vec2& position) {
        const IAIPathfinding* finder = IAIPathfinding::getInstance();
        return finder == nullptr || finder->isValidPosition(pathType, zarn::Pos2(position.x, position.y));
    }

    std::string mName;
    int mId;
    zarn::Pos2 mMin;
    zarn::Pos2 mMax;
    LandingZoneDirection mBeach;
};

// The level's landing zones: ids by creation order, one of them active.
class AILandingZoneManager {
public:
    AILandingZoneManager() = default;
    virtual ~AILandingZoneManager() { reset(); }
    AILandingZoneManager(const AILandingZoneManager&) = delete;
    AILandingZoneManager& operator=(const AILandingZoneManager&) = delete;

    // The new zone is active; a name already registered keeps its entry and is reported, the new
    // zone stays in the list (reachable by index and as the active zone).
    AILandingZone* createLandingZone(const std::string& name, const zarn::Pos2& corner1, const zarn::Pos2& corner2,
                                     LandingZoneDirection direction) {
        auto* zone = new AILandingZone(name, int(mZones.size()), corner1, corner2, direction);
        mZones.push_back(zone);
        mActive = zone;
        const bool res = mNames.emplace(name, zone).second;
        if (!res)
            reportAIAssertion("AI/AILandingZoneManager", __LINE__, "res",
                              ("Could not add new landing zone " + name).c_str());
        return zone;
    }

    const std::string& activeZone() const { return mActive ? mActive->getName() : mNone; }
    const std::string& activeZone(int index) {
        mActive = getAILandingZone(index);
        return activeZone();
    }
    const std::string& activeZone(const std::string& name) {
        mActive = getAILandingZone(name);
        return activeZone();
    }
    AILandingZone* getActiveZone() const { return mActive; }
    AILandingZone* getAILandingZone(int index) const {
        return index >= 0 && index < int(mZones.size()) ? mZones[size_t(index)] : nullptr;
    }
    AILandingZone* getAILandingZone(const std::string& name) const {
        auto it = mNames.find(name);
        return it == mNames.end() ? nullptr : it->second;
    }
    size_t getZoneCount() const { return mZones.size(); }

    // The first zone in creation order that holds the position (x, z).
    bool isInsideLandingZone(const zarn::Pos3& position, AILandingZone*& zone) const {
        for (AILandingZone* z : mZones) {
            if (z->isInZone(position)) {
                zone = z;
                return true;
            }
        }
        zone = nullptr;
        return false;
    }
    bool isInsideLandingZone(const zarn::Pos3& position) const {
        AILandingZone* zone = nullptr;
        return isInsideLandingZone(position, zone);
    }

    // "name minX/minZ maxX/maxZ direction" per zone, in creation order.
    std::string listZones() const {
        std::ostringstream out;
        for (const AILandingZone* z : mZones) {
            out << z->getName() << ' ' << z->getMinCorner().x << '/' << z->getMinCorner().y << ' '
                << z->getMaxCorner().x << '/' << z->getMaxCorner().y << ' ' << int(z->getBeachDirection()) << '\n';
        }
        return out.str();
    }

    virtual void reset() {
        for (AILandingZone* z : mZones) delete z;
        mZones.clear();
        mNames.clear();
        mActive = nullptr;
        mNone = "No valid zone is active";
    }

    static AILandingZoneManager* getInstance() { return m_instance; }
    static AILandingZoneManager* m_instance;

private:
    std::map<std::string, AILandingZone*> mNames;
    std::vector<AILandingZone*> mZones;
    AILandingZone* mActive = nullptr;
    std::string mNone = "No valid zone is active";
};

inline AILandingZoneManager landingZoneManagerInstance;
inline AILandingZoneManager* AILandingZoneManager::m_instance = &landingZoneManagerInstance;

}  // namespace vosk::qv::ai
