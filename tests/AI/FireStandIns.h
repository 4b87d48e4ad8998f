#pragma once
// What the fire behaviours' tests share. A world object: a stand-in a player may occupy (the test says
// whether one does), with an armour whose hit points the test sets, placed and turned by the test.
#include <cmath>
#include <cstdint>
#include <list>
#include <memory>
#include <utility>

#include "AIBot/Main/BotMain.h"
#include "AIBot/SpottedObject.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "QVMaterialSystem/Module/Armor.h"
#include "WorldObjTemplQV/PlayerControlStandIn.h"

namespace korrin_test {

class ArmouredUnit final : public standin::Object, public PlayerControlStandIn {
public:
    ArmouredUnit() : standin::Object(nullptr, nullptr) {}
    ~ArmouredUnit() override {
        if (armour != nullptr) armour->release();
    }
    vosk::zarn::IBase* queryComponent(uint32_t component, uint32_t wanted) const override {
        if (component == vosk::zarn::world::IID_IArmor) return armour;
        return standin::Object::queryComponent(component, wanted);
    }
    int32_t addRef() override { return standin::Object::addRef(); }
    int32_t release() override { return standin::Object::release(); }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == vosk::zarn::world::IID_IPlayerControlObject)
            return static_cast<vosk::zarn::world::IPlayerControlObject*>(const_cast<ArmouredUnit*>(this));
        return standin::Object::queryInterface(iid);
    }
    bool isOccupied() const override { return occupied; }
    // Turned about the vertical axis: the forward axis (third row) becomes (sin a, 0, cos a).
    void turn(float yaw) {
        vosk::zarn::Mat4 m = getAbsoluteTransformation();
        m(0, 0) = std::cos(yaw), m(0, 2) = -std::sin(yaw);
        m(2, 0) = std::sin(yaw), m(2, 2) = std::cos(yaw);
        setAbsoluteTransformation(m);
    }
    bool occupied = true;
    vosk::zarn::world::Armor* armour = nullptr;
};

// An AI object's part that counts the object's refreshes (`update`), made from its template.
class RefreshCounter final : public vosk::qv::ai::AIObjectPlugIn {
public:
    RefreshCounter(vosk::qv::ai::AIObject* owner, std::shared_ptr<vosk::qv::ai::AITemplatePlugIn> t, int& count)
        : AIObjectPlugIn(owner, std::move(t)), mCount(count) {}
    void update() override { ++mCount; }

private:
    int& mCount;
};
class RefreshCounterTemplate final : public vosk::qv::ai::AITemplatePlugIn {
public:
    explicit RefreshCounterTemplate(int& count) : mCount(count) {}
    vosk::qv::ai::AIObjectPlugIn* createPlugIn(vosk::qv::ai::AIObject* object, vosk::qv::ai::AITemplate* t) override {
        return new RefreshCounter(object, t->sharedPlugIn(getId()), mCount);
    }
    int getId() const override { return vosk::qv::ai::AOKCover; }

private:
    int& mCount;
};

// A main bot whose spotted enemies, harmless threshold and share of the fire inclination are the test's.
class SpottingBot : public vosk::qv::ai::BotMain {
public:
    SpottingBot(unsigned id, int side)
        : BotMain(nullptr, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, side, nullptr,
                  nullptr) {}
    ~SpottingBot() override {
        for (SpottedObject* s : spotted) delete s;
    }
    SpottingBot(const SpottingBot&) = delete;
    SpottingBot& operator=(const SpottingBot&) = delete;
    std::list<SpottedObject*>& getSpottedEnemyObjects() override { return spotted; }
    SpottedObject* getSpottedObjectFromHandle(unsigned int handle) override {
        for (SpottedObject* s : spotted)
            if (s->getHandle() == handle) return s;
        return nullptr;
    }
    int getHarmlessThrsh() const override { return harmless; }
    // What the behaviours added to the fire inclination (the bot folds it in at its next step).
    void addToFireInclination(float amount) override { added += amount; }
    // A sighting of the object at the point.
    SpottedObject& see(unsigned int handle, const vosk::zarn::Pos3& at) {
        spotted.push_back(new SpottedObject(handle));
        spotted.back()->worldPosition = vosk::zarn::Vec3(at.x, at.y, at.z);
        return *spotted.back();
    }
    std::list<SpottedObject*> spotted;
    int harmless = 0;
    float added = 0.0f;
};

}  // namespace korrin_test
