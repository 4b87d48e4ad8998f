#pragma once
// A strategic area: a named strategic object around its position, with a radius and a status for
// each side, the areas it names as its neighbours (the graph routes run over), the areas that name
// it, and the marks it carries (bit t for StrategicObjectType t). The bots' orders read it through
// `isInside`, its position and its neighbours.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "AIStrategicEntity/AIStrategicObject.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIStrategicArea : public AIStrategicObject {
public:
    AIStrategicArea(int id, const zarn::Pos3& position, float radius) : AIStrategicArea(std::string(), id, position, radius) {}
    AIStrategicArea(std::string name, int id, const zarn::Pos3& position, float radius, float basicTemperature = 0.0f)
        : AIStrategicObject(basicTemperature), mName(std::move(name)), mPosition(position) {
        setId(id);
        m_radius.fill(radius);
        m_position.fill(zarn::Pos2(position.x, position.z));
    }

    int getType() const override { return 0; }

    // Empty for an area that the level's scripts cannot name.
    const std::string& getName() const { return mName; }
    using AIStrategicObject::getPosition;
    const zarn::Pos3& getPosition() const { return mPosition; }
    void setRadius(int side, float radius) { m_radius[slot(side)] = radius; }

    // Within the area's largest radius on the ground.
    bool isInside(const zarn::Pos3& p) const {
        const float r = largestRadius();
        const float dx = p.x - mPosition.x, dz = p.z - mPosition.z;
        return dx * dx + dz * dz <= r * r;
    }
    // The areas this one names as its neighbours, and those that name it, in the order given; an
    // area named twice is listed twice.
    const std::vector<AIStrategicObject*>& getNeighbours() const { return mNeighbours; }
    const std::vector<AIStrategicObject*>& getNeighbouringObjects() const { return mNeighbouringObjects; }
    void addNeighbour(AIStrategicObject* area) { mNeighbours.push_back(area); }
    void addNeighbouringObject(AIStrategicObject* area) { mNeighbouringObjects.push_back(area); }
    bool isNeighbour(const AIStrategicObject* object) const override { return listed(mNeighbours, object); }
    bool isNeighbouringObject(const AIStrategicObject* object) const override {
        return listed(mNeighbouringObjects, object);
    }
    bool hasNeighbourWithStatus(StatusMap::Status status, int side) const override {
        return anyWithStatus(mNeighbours, status, side);
    }
    bool hasNeighbouringObjectWithStatus(StatusMap::Status status, int side) const override {
        return anyWithStatus(mNeighbouringObjects, status, side);
    }

    // The marks: the word of bits, one bit per StrategicObjectType.
    int getObjectTypeFlags() const override { return mObjectTypeFlags; }
    bool hasObjectTypeFlag(StrategicObjectType type) const override { return (mObjectTypeFlags & typeBit(type)) != 0; }
    bool hasObjectTypeFlags(int mask) const override { return (mObjectTypeFlags & mask) == mask; }
    int addObjectTypeFlag(StrategicObjectType type) { return mObjectTypeFlags |= typeBit(type); }

    // The corner of the area's square with the least x and z: the centre less the largest radius.
    zarn::Pos2 getMinCorner() const {
        const float r = largestRadius();
        return zarn::Pos2(mPosition.x - r, mPosition.z - r);
    }

private:
    float largestRadius() const { return std::max(m_radius[0], m_radius[1]); }
    static int typeBit(StrategicObjectType type) { return int(1u << (uint32_t(type) & 31u)); }
    static bool listed(const std::vector<AIStrategicObject*>& areas, const AIStrategicObject* object) {
        return std::find(areas.begin(), areas.end(), object) != areas.end();
    }
    static bool anyWithStatus(const std::vector<AIStrategicObject*>& areas, StatusMap::Status status, int side) {
        return std::any_of(areas.begin(), areas.end(),
                           [&](const AIStrategicObject* a) { return a != nullptr && a->getStatus(side) == status; });
    }

    std::string mName;
    zarn::Pos3 mPosition;
    std::vector<AIStrategicObject*> mNeighbours;
    std::vector<AIStrategicObject*> mNeighbouringObjects;
    int mObjectTypeFlags = 0;
};

}  // namespace vosk::qv::ai
