#pragma once
// Control-point templates: animated bundle templates whose objects are capturable positions. They
// hold the radius within which living players count, the team a point starts with, the times to
// take and to lose a point, the switches of the capture rules, the spawn group and object spawner
// id a point serves, the one team that may take it, what it is worth to each team and the geometry
// its first child shows for each team.
#include <cstdint>
#include <map>
#include <string>

#include "WorldObjTemplQV/AnimatedBundleTemplate.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_ControlPointTemplate = 38053;

// Answers its own class id and the animated bundle's; every other id is the bundle template's.
class ControlPointTemplate final
    : public GameTemplateKind<ControlPointTemplate, AnimatedBundleTemplate, CID_ControlPointTemplate> {
public:
    void* queryImplementation(uint32_t classId) override {
        if (classId == CID_ControlPointTemplate || classId == CID_AnimatedBundleTemplate) return this;
        return BundleTemplate::queryImplementation(classId);
    }
    // A new control point of this template.
    IObject* createObject() const override;
    // The bundle template's lines (not the animated bundle's), then the settings from the radius to
    // the minimum number and the team geometries in team order. The name, the team lock and the
    // only-takeable team are not written.
    bool makeScript(io::IStream* stream) override;

    void setRadius(float radius) { mRadius = radius; }
    float getRadius() const { return mRadius; }
    void setTeam(int team) { mTeam = team; }
    int getTeam() const { return mTeam; }
    void setControlPointName(const std::string& name) { mControlPointName = name; }
    const std::string& getControlPointName() const { return mControlPointName; }
    // A team that has a geometry keeps the first one.
    void setTeamGeometry(int team, const std::string& geometry) { mTeamGeometries.emplace(team, geometry); }
    const std::map<int, std::string>& getTeamGeometries() const { return mTeamGeometries; }
    // The team's geometry name, empty when it has none.
    std::string getTeamGeometry(int team) const;
    void setTimeToGetControl(float seconds) { mTimeToGetControl = seconds; }
    float getTimeToGetControl() const { return mTimeToGetControl; }
    void setTimeToLoseControl(float seconds) { mTimeToLoseControl = seconds; }
    float getTimeToLoseControl() const { return mTimeToLoseControl; }
    void setDisableIfEnemyInsideRadius(bool on) { mDisableIfEnemyInsideRadius = on; }
    bool getDisableIfEnemyInsideRadius() const { return mDisableIfEnemyInsideRadius; }
    void setDisableWhenLosingControl(bool on) { mDisableWhenLosingControl = on; }
    bool getDisableWhenLosingControl() const { return mDisableWhenLosingControl; }
    void setLoseControlWhenEnemyClose(bool on) { mLoseControlWhenEnemyClose = on; }
    bool getLoseControlWhenEnemyClose() const { return mLoseControlWhenEnemyClose; }
    void setLoseControlWhenNotClose(bool on) { mLoseControlWhenNotClose = on; }
    bool getLoseControlWhenNotClose() const { return mLoseControlWhenNotClose; }
    void setUnableToChangeTeam(bool on) { mUnableToChangeTeam = on; }
    bool getUnableToChangeTeam() const { return mUnableToChangeTeam; }
    void setMinNrToTakeControl(uint32_t count) { mMinNrToTakeControl = count; }
    uint32_t getMinNrToTakeControl() const { return mMinNrToTakeControl; }
    // The spawn group and the object spawners the point serves, -1 for none.
    void setSpawnGroupId(int id) { mSpawnGroupId = id; }
    int getSpawnGroupId() const { return mSpawnGroupId; }
    void setObjectSpawnerId(int id) { mObjectSpawnerId = id; }
    int getObjectSpawnerId() const { return mObjectSpawnerId; }
    // 0: any team may take the point; else only that one.
    void setOnlyTakeableByTeam(uint32_t team) { mOnlyTakeableByTeam = team; }
    uint32_t getOnlyTakeableByTeam() const { return mOnlyTakeableByTeam; }
    // Whether the team may take the point (-1 and other negative teams never may when one team is
    // named).
    bool isTakeableBy(int team) const {
        return mOnlyTakeableByTeam == 0 || (team >= 0 && uint32_t(team) == mOnlyTakeableByTeam);
    }
    void setAreaValueTeam1(uint32_t value) { mAreaValueTeam1 = value; }
    uint32_t getAreaValueTeam1() const { return mAreaValueTeam1; }
    void setAreaValueTeam2(uint32_t value) { mAreaValueTeam2 = value; }
    uint32_t getAreaValueTeam2() const { return mAreaValueTeam2; }
    // Both area values.
    void setAreaValue(uint32_t value) { mAreaValueTeam1 = mAreaValueTeam2 = value; }
    void areaValue(uint32_t value) { setAreaValue(value); }

private:
    float mRadius = 10.0f;
    int mTeam = 0;
    std::string mControlPointName;
    std::map<int, std::string> mTeamGeometries;
    float mTimeToGetControl = 5.0f;
    float mTimeToLoseControl = 5.0f;
    bool mDisableIfEnemyInsideRadius = false;
    bool mDisableWhenLosingControl = false;
    bool mLoseControlWhenEnemyClose = true;
    bool mLoseControlWhenNotClose = false;
    bool mUnableToChangeTeam = false;
    uint32_t mMinNrToTakeControl = 1;
    int mSpawnGroupId = -1;
    int mObjectSpawnerId = -1;
    uint32_t mOnlyTakeableByTeam = 0;
    uint32_t mAreaValueTeam1 = 0;
    uint32_t mAreaValueTeam2 = 0;
};

}  // namespace vosk::zarn::world
