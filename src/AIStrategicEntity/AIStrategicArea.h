#pragma once
// A strategic area as the bots' orders see it: a named circle on the ground (x, z) around its
// position with a radius and a status for each side. The strategic AI's areas grow from this.
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "AIStrategicMap/StatusMap.h"
#include "Engine/Math/Random.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIStrategicArea {
public:
    static constexpr int kSides = 3;

    AIStrategicArea(int id, const zarn::Pos3& position, float radius) : AIStrategicArea(std::string(), id, position, radius) {}
    AIStrategicArea(std::string name, int id, const zarn::Pos3& position, float radius)
        : mName(std::move(name)), mId(id), mPosition(position) {
        mRadius.fill(radius);
        mStatus.fill(StatusMap::Unknown);
    }
    virtual ~AIStrategicArea() = default;

    // Empty for an area that the level's scripts cannot name.
    const std::string& getName() const { return mName; }
    int getId() const { return mId; }
    const zarn::Pos3& getPosition() const { return mPosition; }
    // Out-of-range sides read as side 0.
    StatusMap::Status getStatus(int side) const { return mStatus[index(side)]; }
    void setStatus(int side, StatusMap::Status status) { mStatus[index(side)] = status; }
    float getRadius(int side) const { return mRadius[index(side)]; }
    void setRadius(int side, float radius) { mRadius[index(side)] = radius; }

    // Within the area's largest radius on the ground.
    bool isInside(const zarn::Pos3& p) const {
        float r = 0.0f;
        for (float v : mRadius) r = v > r ? v : r;
        const float dx = p.x - mPosition.x, dz = p.z - mPosition.z;
        return dx * dx + dz * dz <= r * r;
    }
    // The areas next to this one by id, in the order they were given.
    const std::vector<int>& getNeighbours() const { return mNeighbours; }
    void addNeighbour(int id) { mNeighbours.push_back(id); }
    // The corner of the area's square with the least x and z: the centre less the largest radius.
    zarn::Pos2 getMinCorner() const {
        float r = 0.0f;
        for (float v : mRadius) r = v > r ? v : r;
        return zarn::Pos2(mPosition.x - r, mPosition.z - r);
    }

    // x and z of `p` moved to a random place within factor × the side's radius.
    void randomizePos(zarn::Pos3& p, int side, float factor) const {
        const float angle = random().getUniform() * 6.2831855f;
        const float distance = std::sqrt(random().getUniform()) * factor * getRadius(side);
        p.x = mPosition.x + distance * std::cos(angle);
        p.z = mPosition.z + distance * std::sin(angle);
    }

    static zarn::Random& random() {
        static zarn::Random generator;
        return generator;
    }

private:
    static size_t index(int side) { return side >= 0 && side < kSides ? size_t(side) : 0; }

    std::string mName;
    int mId;
    zarn::Pos3 mPosition;
    std::array<float, kSides> mRadius{};
    std::array<StatusMap::Status, kSides> mStatus{};
    std::vector<int> mNeighbours;
};

}  // namespace vosk::qv::ai
