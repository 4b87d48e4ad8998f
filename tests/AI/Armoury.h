#pragma once
// Real AI weapons over real firearms for the AI's tests: the world's object memory and manager a
// firearm needs, weapon templates with the settings a test gives, and firearms holding the rounds
// it gives.
#include <list>
#include <memory>
#include <vector>

#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/CoreModule.h"
#include "Engine/Core/IBase.h"
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldPhysics/Physics.h"
#include "support/ObjectMemory.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/Projectile.h"

namespace korrin_test {

namespace ai = vosk::qv::ai;
using vosk::zarn::world::FireArms;
using vosk::zarn::world::FireArmsTemplate;

// What a weapon of a test list is: its template's settings and the rounds its firearm holds (in
// each of its magazines).
struct Arm {
    int strength = 10;
    float minRange = 0.0f;
    float maxRange = 1000.0f;
    int rounds = 30;  // -1: unlimited
    bool indirect = false;
    bool healing = false;
    bool thrown = false;
    bool burst = false;
    int activate = -1;  // the player inputs that select and fire it (-1: never set)
    int fireInput = 8;
    bool autoReload = false;   // its firearm's template reloads by itself
    float heatPerShot = 0.0f;  // above 0: the firearm has a heat model
    int magazines = 1;
    const char* name = "";        // the firearm template's
    const char* projectile = "";  // the name of its projectile's template
    bool alongView = false;       // its firearm fires along the view of the soldier holding it
};

// Real AI weapons over real firearms (from the world's object memory, which the object module
// makes); null entries where a list has none.
class Armoury {
public:
    Armoury() = default;
    ~Armoury() {
        for (ai::Weapon* w : weapons) w->release();
        for (FireArms* f : firearms) f->release();
    }
    Armoury(const Armoury&) = delete;
    Armoury& operator=(const Armoury&) = delete;

    ai::Weapon* weapon(const Arm& arm) {
        auto t = std::make_shared<ai::WeaponTemplate>(ai::CSTNumberOfTypes);
        t->setStrength(ai::CSTInfantry, arm.strength);
        t->minRange = arm.minRange;
        t->maxRange = arm.maxRange;
        t->indirect = arm.indirect;
        t->healing = arm.healing;
        t->isThrown = arm.thrown;
        t->burst = arm.burst;
        t->weaponActivate = arm.activate;
        t->weaponFire = arm.fireInput;
        templates.push_back(t);
        FireArmsTemplate& firearmTemplate = firearmTemplates.emplace_back();
        firearmTemplate.setName(arm.name);
        firearmTemplate.setProjectileTemplate(arm.projectile);
        firearmTemplate.setNumOfMag(arm.magazines);
        firearmTemplate.setAutoReload(arm.autoReload);
        firearmTemplate.setHeatAddWhenFire(arm.heatPerShot);
        firearmTemplate.setFireInCameraDof(arm.alongView);
        auto* firearm = new FireArms(&firearmTemplate);
        firearm->mags() = std::vector<int>(size_t(arm.magazines > 0 ? arm.magazines : 0), arm.rounds);
        firearms.push_back(firearm);
        weapons.push_back(static_cast<ai::Weapon*>(t->createWeapon(true, firearm)));
        return weapons.back();
    }
    std::vector<ai::Weapon*> list(const std::vector<const Arm*>& arms) {
        std::vector<ai::Weapon*> made;
        for (const Arm* arm : arms) made.push_back(arm != nullptr ? weapon(*arm) : nullptr);
        return made;
    }

private:
    std::list<FireArmsTemplate> firearmTemplates;
    std::vector<std::shared_ptr<ai::WeaponTemplate>> templates;
    std::vector<FireArms*> firearms;
    std::vector<ai::Weapon*> weapons;
    // Last, so that it is taken down first, while the templates its objects name still exist.
    korrin_test::ObjectMemory mMemory;
};

// A template manager of the test's own that knows projectiles, in place of the world's while it
// lives: a firearm made meanwhile finds the projectile its template names.
class ProjectileTemplates {
public:
    ProjectileTemplates() : mSaved(vosk::zarn::world::objectTemplateManager) {
        vosk::zarn::world::Projectile::initMemory();
        vosk::zarn::classManager->registerServer(mKind);
        vosk::zarn::world::objectTemplateManager = mManager;
    }
    ~ProjectileTemplates() {
        vosk::zarn::world::objectManager->destroyObjects();  // the firearms' looks at their projectiles
        vosk::zarn::world::objectTemplateManager = mSaved;
        mManager->deleteAll();
        mManager->release();
        vosk::zarn::classManager->unregisterServer(mKind);
        mKind->release();
    }
    ProjectileTemplates(const ProjectileTemplates&) = delete;
    ProjectileTemplates& operator=(const ProjectileTemplates&) = delete;
    vosk::zarn::world::ProjectileTemplate* make(const char* name) {
        return dynamic_cast<vosk::zarn::world::ProjectileTemplate*>(const_cast<vosk::zarn::world::IObjectTemplate*>(
            mManager->createTemplate(vosk::zarn::world::CID_ProjectileTemplate, name)));
    }

private:
    class Kind final : public vosk::zarn::ModuleBase {
    public:
        void getClassList(std::vector<vosk::zarn::ClassRegInfo>& classes) override {
            classes.push_back({vosk::zarn::world::CID_ProjectileTemplate, "Projectile",
                               &vosk::zarn::world::ProjectileTemplate::create});
        }
    };
    vosk::zarn::world::IObjectTemplateManager* mSaved;
    Kind* mKind = new Kind();
    vosk::zarn::world::ObjectTemplateManager* mManager = new vosk::zarn::world::ObjectTemplateManager();
};

}  // namespace korrin_test
