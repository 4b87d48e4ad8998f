#pragma once
// Sonars: bundles below a vehicle position. A sonar lists the armoured top-level objects below it
// within its detection radius for the in-game map, with a strength that falls with depth; a
// scanning sonar looks ten times a second for the manned, non-scanning sonars of other teams and
// pings the faster, the nearer the nearest one is. A sonar is out of the update list and undrawn
// until a player takes its position, and its update acts only where the local human player sits
// in a submarine or sonar position: never on the dedicated server.
#include <cstdint>
#include <utility>
#include <vector>

#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "WorldObjTemplQV/GameTemplateKind.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_SonarObjectTemplate = 50377;

// Answers its own class id; every other id is the bundle template's. Its script form is the
// bundle template's: neither setting is written.
class SonarObjectTemplate final
    : public GameTemplateKind<SonarObjectTemplate, BundleTemplate, CID_SonarObjectTemplate> {
public:
    IObject* createObject() const override;

    void setDetectionRadius(float radius) { mDetectionRadius = radius; }
    float getDetectionRadius() const { return mDetectionRadius; }
    void setScanForEnemySonars(bool on) { mScanForEnemySonars = on; }
    bool getScanForEnemySonars() const { return mScanForEnemySonars; }

private:
    float mDetectionRadius = 50.0f;
    bool mScanForEnemySonars = false;
};

class SonarObject final : public Bundle {
public:
    explicit SonarObject(const SonarObjectTemplate* objectTemplate);

    // The ping and, for a scanning sonar, the scan every 0.1 s; nothing for a repeated update or
    // without a local human player in a submarine or sonar position.
    void handleUpdate(float deltaTime, unsigned int updateMask) override;
    // One scan: the nearest manned, non-scanning enemy sonar within the radius (horizontal
    // distance) shortens the ping interval.
    void scanForEnemySonars();
    // The armoured top-level objects below the sonar within the radius, each with 1 - depth / r.
    void getSensedObjects(std::vector<std::pair<IObject*, float>>& out) const;
    // The two steps over the top-level objects the grid query found within the radius.
    void scanObjects(const std::vector<IObject*>& found);
    void senseObjects(const std::vector<IObject*>& found, std::vector<std::pair<IObject*, float>>& out) const;

    const SonarObjectTemplate* getSonarTemplate() const { return mTempl; }
    float getScanTimer() const { return mScanTimer; }
    float getPingTimer() const { return mPingTimer; }
    void setPingTimer(float seconds) { mPingTimer = seconds; }

private:
    ~SonarObject() override = default;
    // The top-level objects within the radius, in the object manager's shared list; null without
    // a manager or template.
    const std::vector<IObject*>* topLevelObjectsInRadius() const;
    // The sound component's parameter 0 and a ping, when the sonar has a sound.
    void ping(float parameter, bool setParameter);

    const SonarObjectTemplate* mTempl;
    float mScanTimer = 0.0f;
    float mPingTimer = 0.0f;
};

// The first sonar below the object (not the object itself), depth first in sibling order; null
// when there is none.
SonarObject* findSonarObject(IObject* object);

}  // namespace vosk::zarn::world
