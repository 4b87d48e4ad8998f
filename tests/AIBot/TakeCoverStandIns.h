#pragma once
// The stand-ins of the take-cover tests and benchmark: an environment that offers the covers it
// lists and answers lines of sight as told, world objects a player may occupy inside a sector, and
// box geometries with a real portal mesh.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "AI/UnitStrengths.h"
#include "support/ObjectMemory.h"
#include "QVMaterialSystem/Module/Armor.h"
#include "support/StandInWeapon.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"

#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/GeomCollision/PortalMesh.h"
#include "Engine/WorldObjTemplPortal/IPortalManager.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "WorldObjTemplQV/PlayerControlStandIn.h"

namespace take_cover_standins {

namespace ai = vosk::qv::ai;
namespace zarn = vosk::zarn;
using zarn::Pos3;
using zarn::Vec3;

// Offers the covers listed; a line meets the world while `blocked`.
class Environment final : public ai::IAIEnvironment {
public:
    void getCover(const ai::Bot&, std::vector<unsigned int>& handles) const override {
        handles.insert(handles.end(), covers.begin(), covers.end());
    }
    bool collideLineWithWorld(const Pos3& start, const Pos3&, const std::vector<ai::IAIObject*>& ignore,
                              bool useSpheres, float, bool) override {
        ignored = ignore.size();
        from = start;
        spheres = useSpheres;
        return blocked;
    }
    float getHeight(float x, float z) const override { return height ? height(x, z) : 0.0f; }
    std::vector<unsigned int> covers;
    bool blocked = false;
    std::function<float(float, float)> height;
    mutable size_t ignored = 0;
    Pos3 from{0, 0, 0};
    bool spheres = false;
};

// The component that tells the sector (a building) a world object is inside.
class Passing final : public zarn::world::IPortalPassing {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    zarn::world::IObject* getSector() override { return sector; }
    void setSector(zarn::world::IObject* s) override { sector = s; }
    const Vec3& getPortalPassingCoordinate() override { return coordinate; }
    zarn::world::IObject* sector = nullptr;
    Vec3 coordinate{0, 0, 0};
};

// A world object a player may occupy, inside a sector or none.
class Thing final : public standin::Object, public korrin_test::PlayerControlStandIn {
public:
    Thing() : standin::Object(nullptr, nullptr) {}
    ~Thing() override {
        if (armour != nullptr) armour->release();
    }
    int32_t addRef() override { return standin::Object::addRef(); }
    int32_t release() override { return standin::Object::release(); }
    zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == zarn::world::IID_IPlayerControlObject)
            return static_cast<zarn::world::IPlayerControlObject*>(const_cast<Thing*>(this));
        return standin::Object::queryInterface(iid);
    }
    zarn::IBase* queryComponent(uint32_t componentIid, uint32_t wantedIid) const override {
        if (componentIid == zarn::world::IID_IPortalPassing && wantedIid == zarn::world::IID_IPortalPassing)
            return const_cast<Passing*>(&passing);
        if (componentIid == zarn::world::IID_IArmor) return armour;
        return standin::Object::queryComponent(componentIid, wantedIid);
    }
    bool isOccupied() const override { return occupied; }
    bool occupied = true;
    Passing passing;
    zarn::world::Armor* armour = nullptr;  // whole: its strengths count in full
};

// A box geometry with a portal mesh of its own.
class Building final : public standin::Geometry {
public:
    zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == zarn::geom::IID_IPortalMesh && !portals.portalPolygons().empty())
            return static_cast<zarn::geom::IPortalMesh*>(const_cast<zarn::geom::PortalMesh*>(&portals));
        return standin::Geometry::queryInterface(iid);
    }
    // A doorway in the wall z = 1 of the box (-1, 0, -1)..(1, 2, 1), wound so that its normal
    // points out of the box.
    // A portal of the corners, wound so that its normal is (R - P) x (Q - P) of its first three.
    void addPortal(std::vector<Vec3> corners) { portals.portalPolygons().push_back(std::move(corners)); }
    void addDoor() {
        portals.portalPolygons().push_back(
            {Vec3(-0.5f, 0, 1), Vec3(-0.5f, 1.5f, 1), Vec3(0.5f, 1.5f, 1), Vec3(0.5f, 0, 1)});
    }
    mutable zarn::geom::PortalMesh portals;
};

// Real AI objects on stand-in world objects, known to the side `knowingSide`.
struct Traits {
    int types = 1 << ai::ITUnit | 1 << ai::ITGround;
    float strength = 0.0f;  // battle strength against infantry; no unit plug-in below 0
    float radius = 1.0f;
    Vec3 boxLow{-0.5f, 0, -0.5f}, boxHigh{0.5f, 2, 0.5f};
    float coverValue = -2.0f;  // a cover plug-in from 0 up
    bool door = false;
    std::vector<std::vector<Vec3>> portals;  // more portals of the geometry, after the door
    bool mobile = true;
    bool control = false;
    float weaponRange = -1.0f;  // a last fired weapon of this reach from 0 up
};

struct CoverWorld {
    CoverWorld() { zarn::world::Armor::initMemory(); }
    ~CoverWorld() { zarn::world::Armor::closeMemory(); }
    CoverWorld(const CoverWorld&) = delete;
    CoverWorld& operator=(const CoverWorld&) = delete;
    korrin_test::ObjectMemory memory;  // first: the class manager the armours' pool comes from
    zarn::world::DamageEffectsMap damageLevels;
    int knowingSide = 1;
    int enemySide = 2;
    std::vector<unsigned int>* coverList = nullptr;  // where cover() lists its objects

    ai::AIObject* make(int side, const Pos3& at, const Traits& traits = {}, float now = 0.0f) {
        auto t = std::make_shared<ai::AITemplate>("Thing");
        t->types = traits.types | (traits.coverValue >= 0.0f ? 1 << ai::ITCover : 0);
        t->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        if (traits.mobile) {
            auto mobile = std::make_shared<ai::AITemplateMobile>();
            mobile->maxSpeed = 6.0f;
            t->addPlugIn(mobile);
        }
        if (traits.strength >= 0.0f) {
            auto unit = std::make_shared<ai::AITemplateUnit>();
            unit->setBattleStrength(ai::CSTInfantry, int(traits.strength));
            t->addPlugIn(unit);
        }
        if (traits.coverValue >= 0.0f) {
            auto cover = std::make_shared<ai::AITemplateCover>();
            cover->coverValue = traits.coverValue;
            t->addPlugIn(cover);
        }
        if (traits.control) t->addPlugIn(std::make_shared<ai::AITemplateControlInfo>());
        if (traits.weaponRange >= 0.0f) t->addPlugIn(std::make_shared<ai::AITemplateArmament>());
        auto* thing = new Thing();
        thing->armour = new zarn::world::Armor(damageLevels);
        thing->armour->setMaxHitPoints(100.0f);
        thing->armour->setHitPoints(100.0f);
        thing->setPosition(at.x, at.y, at.z);
        thing->mRadius = traits.radius;
        auto* geometry = new Building();
        geometry->mBox = zarn::LocalBoundingBox(traits.boxLow, traits.boxHigh);
        if (traits.door) geometry->addDoor();
        for (const auto& corners : traits.portals) geometry->addPortal(corners);
        thing->setComponent(zarn::geom::IID_IGeometry, static_cast<zarn::geom::IGeometry*>(geometry));
        geometry->release();
        things.push_back(thing);
        auto* made = static_cast<ai::AIObject*>(t->createObject(side, thing));
        thing->mAIObjectComp = made;
        // A cover template learns its outline and portals from its first object's init, as the
        // world's objects are initialised when placed.
        if (traits.coverValue >= 0.0f) made->getPlugIn(ai::AOKCover)->init();
        if (traits.strength >= 0.0f) korrin_test::giveUnitStrengths(made, {int(traits.strength)});
        objects.push_back(made);
        if (traits.weaponRange >= 0.0f) {
            auto weaponTemplate = std::make_shared<ai::WeaponTemplate>(6);
            weaponTemplate->maxRange = traits.weaponRange;
            auto* weapon = new korrin_test::StandInWeapon(weaponTemplate, thing);
            weapons.push_back(weapon);
            made->weaponFired(weapon, now);
            // Carried: the weapon the armament's slots hold is the one heard firing.
            if (auto* arms = dynamic_cast<ai::AIObjectArmament*>(made->getPlugIn(ai::AOKArmament)))
                arms->setWeapon(0, weapon);
        }
        return made;
    }
    unsigned int handle(ai::AIObject* o) { return o->getInformation(knowingSide); }
    // An enemy soldier of the strength at the place.
    unsigned int enemy(const Pos3& at, float strength, Traits traits = {}) {
        traits.strength = strength;
        return handle(make(enemySide, at, traits));
    }
    // A cover object of the value, in the bot's cover list.
    unsigned int cover(const Pos3& at, float value, Traits traits = {}) {
        traits.coverValue = value;
        traits.strength = -1.0f;
        traits.mobile = false;
        traits.types = 1 << ai::ITStructure;
        traits.radius = 2.0f;
        traits.boxLow = Vec3(-1, 0, -1);
        traits.boxHigh = Vec3(1, 2, 1);
        const unsigned int h = handle(make(0, at, traits));
        if (coverList != nullptr) coverList->push_back(h);
        return h;
    }
    Thing* thingOf(unsigned int h) {
        return static_cast<Thing*>(ai::informationManager->getInformation(h)->getAIObject()->getObject());
    }
    // The record's mobile knowledge reads the object again, as at the record's next refresh.
    void refreshMobile(unsigned int h) {
        if (auto* mobile =
                static_cast<ai::IPIMobile*>(ai::informationManager->getInformation(h)->getPlugIn(ai::IPTMobile)))
            mobile->setTime();
    }
    void releaseAll() {
        for (ai::AIObject* object : objects) object->release();
        for (ai::Weapon* weapon : weapons) weapon->release();
        for (Thing* thing : things) thing->release();
        objects.clear();
        weapons.clear();
        things.clear();
    }
    std::vector<ai::AIObject*> objects;
    std::vector<ai::Weapon*> weapons;
    std::vector<Thing*> things;
};

}  // namespace take_cover_standins
