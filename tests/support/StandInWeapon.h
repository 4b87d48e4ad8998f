#pragma once
// A weapon over no fire-arm, for tests that need only what its template says (ranges, strengths,
// inputs, ballistics, sound) and when it last fired.
#include <memory>
#include <utility>

#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Weapon.h"

namespace korrin_test {

class StandInWeapon final : public vosk::qv::ai::Weapon {
public:
    explicit StandInWeapon(std::shared_ptr<vosk::qv::ai::WeaponTemplate> weaponTemplate,
                           vosk::zarn::world::IObject* object = nullptr)
        : Weapon(std::move(weaponTemplate), object) {}

private:
    ~StandInWeapon() override = default;
};

}  // namespace korrin_test
