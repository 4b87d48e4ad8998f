#pragma once
// Items and kits lying in the world or carried: so far what their replication and the game base
// need. An item keeps its owner, item type, team and whether it is in hand; taking it in hand shows
// it and puts it on the every-step update, putting it away hides it. A kit is an item whose taking
// in hand is its own (it takes no part in the rest of the kit behaviour yet).
#include <cstdint>

#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "WorldObjTemplQV/IItemObject.h"

namespace vosk::zarn::world {

class ItemTemplate;

class Item : public Bundle, public IItemObject {
public:
    // Owner -1, in hand, item type and team from the template.
    explicit Item(const ItemTemplate* objectTemplate);

    int32_t addRef() override { return Bundle::addRef(); }
    int32_t release() override { return Bundle::release(); }
    // The bundle's answers and the item interface.
    IBase* queryInterface(uint32_t iid) const override;
    // A component of class CID_ItemNetworkable when the template names a networkable info.
    void initNetworkableComp() override;

    // The item interface.
    void handlePickup(IPlayer*, IPlayerObject*) override {}
    void handleDrop(IPlayer*, IPlayerObject*) override { setOwnerId(-1); }
    void setOwnerId(int id) override { mOwnerId = id; }
    int getOwnerId() override { return mOwnerId; }
    void setItemType(int type) override { mItemType = type; }
    int getItemType() const override { return mItemType; }
    // False when in hand already; else in hand, shown (object flag 0x1 cleared) and updated every
    // step.
    bool enable() override;
    // Nothing when put away already; else put away and hidden (object flag 0x1 set).
    void disable() override;
    int getItemIndex() override;
    bool isReadyToUse() override { return true; }

    virtual bool isEnabled() const { return mEnabled; }
    // Stored only when the template allows team changes.
    virtual void setTeam(int team);
    virtual int getTeam() const { return mTeam; }

    const ItemTemplate* getItemTemplate() const;

protected:
    ~Item() override = default;

private:
    int mOwnerId = -1;
    int mItemType = 0;
    bool mEnabled = true;
    int mTeam = 0;
};

class Kit final : public Item {
public:
    explicit Kit(const ItemTemplate* objectTemplate) : Item(objectTemplate) {}
    // A component of class CID_KitNetworkable when the template names a networkable info.
    void initNetworkableComp() override;
    // False when in hand already; else the item's taking in hand.
    bool enable() override;

protected:
    ~Kit() override = default;
};

// Item templates: the slot, item type and team their items start with and whether an item's team
// may change. A kit template is an item template whose objects are kits.
class ItemTemplate : public BundleTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_ItemTemplate; }
    void* queryImplementation(uint32_t classId) override;
    IObject* createObject() const override;

    void setItemIndex(int index) { mItemIndex = index; }
    int getItemIndex() const { return mItemIndex; }
    void setItemType(int type) { mItemType = type; }
    int getItemType() const { return mItemType; }
    void setTeam(int team) { mTeam = team; }
    int getTeam() const { return mTeam; }
    void setTeamChange(bool on) { mTeamChange = on; }
    bool getTeamChange() const { return mTeamChange; }

private:
    int mItemIndex = -1;
    int mItemType = 0;
    int mTeam = -1;
    bool mTeamChange = false;
};

class KitTemplate final : public ItemTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_KitTemplate; }
    void* queryImplementation(uint32_t classId) override;
    IObject* createObject() const override;
};

}  // namespace vosk::zarn::world
