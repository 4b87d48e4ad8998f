#pragma once
// The AI component of a world object made from an AI template: a primary object that stands for
// the whole world object, with one object plug-in per template plug-in, and one information
// record for each side that asks about it. It keeps its template alive, so that an AI reset,
// which empties the template registry, leaves existing objects with their description.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "AIKnowledge/AITemplates.h"
#include "AIKnowledge/Information.h"

namespace vosk::qv::ai {

class AIObjectPlugIn {
public:
    AIObjectPlugIn(AIObject* owner, std::shared_ptr<AITemplatePlugIn> templatePlugIn)
        : mOwner(owner), mTemplate(std::move(templatePlugIn)) {}
    virtual ~AIObjectPlugIn() = default;
    int getId() const { return mTemplate->getId(); }
    AITemplatePlugIn* getTemplate() const { return mTemplate.get(); }
    // The information plug-in of this capability for a side's record; null for none.
    virtual InformationPlugIn* createInformationPlugIn(Information* information, bool real);
    virtual void init() {}
    virtual void update() {}
    virtual void positionChanged() {}
    // The physics of the object a physical plug-in stands for, switched on and off for a side;
    // only the physical kind has any.
    virtual bool hasPhysicsEnabled() const { return false; }
    virtual void enablePhysics(int /*side*/) {}
    virtual void disablePhysics(int /*side*/) {}

protected:
    AIObject* mOwner;
    std::shared_ptr<AITemplatePlugIn> mTemplate;
};

class AIObject final : public IAIObject {
public:
    AIObject(std::shared_ptr<AITemplate> aiTemplate, int side, zarn::world::IObject* object);
    AIObject(const AIObject&) = delete;
    AIObject& operator=(const AIObject&) = delete;

    int32_t addRef() override;
    int32_t release() override;
    zarn::IBase* queryInterface(uint32_t iid) const override;

    void init() override {}
    void setSide(int side) override { mSide = side; }
    int getSide() const override { return mSide; }
    void update() override;
    void positionChanged() override;
    zarn::world::IObject* getObject() const override { return mObject; }

    // Side 0 is reported ("iSide != 0") and answers no handle, as does a negative side.
    uint32_t getInformation(int side) override;
    uint32_t getFlags() const override { return mTemplate->getFlags(); }
    int getSoldierPose() const override;

    bool isPrimary() const { return true; }
    AIObject* getPrimaryObject() { return this; }
    // The object plug-in of the kind, or null.
    AIObjectPlugIn* getPlugIn(int kind) const;
    void addPlugIn(AIObjectPlugIn* plugIn);
    AITemplate* getTemplate() const { return mTemplate.get(); }
    const std::string& getAIName() const { return mTemplate->getName(); }
    // The name of the world object's object template ("" without one).
    std::string getObjectTypeName() const;
    // The world object's own name ("" without one).
    std::string getName() const;
    // Whether an object spawner still holds the object, and that spawner's AI object. The game's
    // spawners do not tell the AI of their objects yet: none holds one.
    bool getObjectSpawnerHolding() const { return false; }
    AIObject* getObjectSpawner() const { return nullptr; }
    bool isOfType(int type) const {
        return type >= 0 && type < 32 && (static_cast<uint32_t>(mTemplate->types) & (1u << type)) != 0;
    }

private:
    ~AIObject();

    std::shared_ptr<AITemplate> mTemplate;
    zarn::world::IObject* mObject;  // the world object owns this component
    int mSide;
    int32_t mRefs = 1;
    std::array<std::unique_ptr<AIObjectPlugIn>, AOKNumberOfKinds> mPlugIns;
    // This object's record for a side, which it owns, and the handle the table gave it.
    struct SideInformation {
        uint32_t handle = kNoInformation;
        std::unique_ptr<Information> record;
        uint32_t table = 0;  // the serial of the table that issued the handle
    };
    std::vector<SideInformation> mInformation;  // by side
};

}  // namespace vosk::qv::ai

namespace vosk::qv::ai {

// The AI weapon of a world object made from a weapon template.
class AIWeapon final : public IWeapon {
public:
    AIWeapon(std::shared_ptr<WeaponTemplate> weaponTemplate, zarn::world::IObject* object)
        : mTemplate(std::move(weaponTemplate)), mObject(object) {}
    AIWeapon(const AIWeapon&) = delete;
    AIWeapon& operator=(const AIWeapon&) = delete;

    int32_t addRef() override { return ++mRefs; }
    int32_t release() override;
    zarn::IBase* queryInterface(uint32_t iid) const override;
    void init() override {}
    WeaponTemplate* getTemplate() const { return mTemplate.get(); }
    zarn::world::IObject* getObject() const { return mObject; }

private:
    ~AIWeapon() = default;

    std::shared_ptr<WeaponTemplate> mTemplate;
    zarn::world::IObject* mObject;
    int32_t mRefs = 1;
};

}  // namespace vosk::qv::ai
