#pragma once
// Entry points and their template: simple objects placed under a vehicle, marking where a player
// gets in. At its first update an entry point finds the player-control object above it and leaves
// the update list.
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "Engine/WorldObject/IEntryPointObject.h"

namespace vosk::zarn::world {

class EntryPointTemplate : public SimpleObjectTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_EntryPointTemplate; }
    void* queryImplementation(uint32_t classId) override;
    IObject* createObject() const override;
    // The simple object template's lines, then the entry radius, always.
    bool makeScript(io::IStream* stream) override;

    void setEntryRadius(float radius) { mEntryRadius = radius; }
    float getEntryRadius() const { return mEntryRadius; }

private:
    float mEntryRadius = 3.0f;
};

class EntryPoint : public SimpleObject, public IEntryPointObject {
public:
    explicit EntryPoint(const EntryPointTemplate* objectTemplate);

    int32_t addRef() override { return SimpleObject::addRef(); }
    int32_t release() override { return SimpleObject::release(); }
    IBase* queryInterface(uint32_t iid) const override;
    // Looks the link up once, then leaves the update list.
    void handleUpdate(float deltaTime, unsigned int updateMask) override;

    // False while the linked vehicle is occupied; the seat is left as it is.
    bool enter(IPlayer* player, int& seat) override;
    bool exit(IPlayer*) override { return true; }
    IPlayer* getPlayer() override { return nullptr; }
    virtual IPlayerControlObject* getLinkedPlayerControlObject() { return mLinked; }

protected:
    ~EntryPoint() override = default;

private:
    IPlayerControlObject* mLinked = nullptr;
};

}  // namespace vosk::zarn::world
