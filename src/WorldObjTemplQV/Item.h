#pragma once
// Items and kits, lying in the world or carried. An item keeps its owner, item type, team and
// whether it is in hand; a lying item turns about its own up axis by its template's yaw speed each
// update. A kit is the equipment of one soldier class as one object: its children are the class's
// items and outfit parts, a soldier takes it up as a whole, and a dropped kit that nobody takes is
// removed by the server after its template's time to live.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "RERiruVodOrez/GameEnums.h"
#include "Engine/WorldObjTemplBase/IItemObject.h"

namespace vosk::zarn::world {

class ItemTemplate;
class KitTemplate;

class Item : public Bundle, public IItemObject {
public:
    // Owner -1, in hand, item type and team from the template; on the update list when the
    // template's yaw speed is not 0.
    explicit Item(const ItemTemplate* objectTemplate);

    int32_t addRef() override { return Bundle::addRef(); }
    int32_t release() override { return Bundle::release(); }
    // The bundle's answers and the item interface.
    IBase* queryInterface(uint32_t iid) const override;
    // A component of class CID_ItemNetworkable when the template names a networkable info.
    void initNetworkableComp() override;
    // A lying item turns by the template's yaw speed in degrees, whatever the step; nothing with
    // update flag 4, with a parent or with a yaw speed of 0. The simple object's update does not run.
    void handleUpdate(float timeStep, unsigned int flags) override;

    // The item interface.
    // The player becomes the owner; the container, when it is one, takes the item into the
    // template's slot.
    void handlePickup(IPlayer* player, IPlayerObject* container) override;
    // No owner; the container, when it is one, lets the item go.
    void handleDrop(IPlayer* player, IPlayerObject* container) override;
    void setOwnerId(int id) override { mOwnerId = id; }
    int getOwnerId() final { return mOwnerId; }
    void setItemType(int type) override { mItemType = type; }
    int getItemType() const final { return mItemType; }
    // False when in hand already; else in hand, shown (object flag 0x1 cleared) and updated every
    // step.
    bool enable() override;
    // Nothing when put away already; else put away and hidden (object flag 0x1 set).
    void disable() override;
    int getItemIndex() override;
    bool isReadyToUse() override { return true; }

    bool isEnabled() const { return mEnabled; }
    // Stored only when the template allows team changes.
    virtual void setTeam(int team);
    int getTeam() const { return mTeam; }

    const ItemTemplate* getItemTemplate() const;

protected:
    ~Item() override = default;

private:
    int mOwnerId = -1;
    int mItemType = -1;
    bool mEnabled = true;
    int mTeam = -1;
};

class Kit final : public Item {
public:
    // The item, then its children hidden; reports a kit without children and two items that share
    // an item index, and fills the template's item index list when it is still empty.
    explicit Kit(const KitTemplate* objectTemplate);

    // A component of class CID_KitNetworkable when the template names a networkable info.
    void initNetworkableComp() override;
    // Only a soldier takes a kit: on the server the kit's pending messages (its removal) are
    // withdrawn first, then the soldier takes it.
    void handlePickup(IPlayer* player, IPlayerObject* container) override;
    // False when in hand already; else the item's taking in hand, and on the server the removal
    // message after the template's time to live.
    bool enable() override;
    // On the server any message removes a kit that still has a child (nobody took it up).
    void handleMessage(TemplateMessage message, IPlayer* player) override;
    // Takes the kit's weapons off the network manager, then the object's destruction.
    void destroy() override;

    // The children that are firearms or hand firearms with a networkable component, registered
    // with the network manager or taken off it.
    virtual void addWeaponsToNetworkManager();
    virtual void removeWeaponsFromNetworkManager();
    // Whether a child other than `part` is an item of that item index (each child walked is hidden).
    bool checkIfPartExists(const ICompositeObject* part, int index) const;
    qv::KitType getType() const;
    const KitTemplate* getKitTemplate() const;

protected:
    ~Kit() override = default;

private:
    // Calls `visit` with each child that is a weapon with a networkable component.
    template <class Visit>
    void forEachNetworkedWeapon(Visit visit) const;
};

// Item templates: the slot, item type and team their items start with, whether an item's team may
// change, and the turning of a lying item. A kit template is an item template whose objects are
// kits.
class ItemTemplate : public BundleTemplate, public IItemTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    int32_t addRef() override { return BundleTemplate::addRef(); }
    int32_t release() override { return BundleTemplate::release(); }
    // The bundle template's answers and the item-template interface.
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_ItemTemplate; }
    void* queryImplementation(uint32_t classId) override;
    IObject* createObject() const override;

    void setItemIndex(int index) override { mItemIndex = index; }
    int getItemIndex() const override { return mItemIndex; }
    void setItemType(int type) override { mItemType = type; }
    int getItemType() const override { return mItemType; }
    void setYawSpeed(float degrees) { mYawSpeed = degrees; }
    float getYawSpeed() const { return mYawSpeed; }
    void setTeam(int team) { mTeam = team; }
    int getTeam() const { return mTeam; }
    void setTeamChange(bool on) { mTeamChange = on; }
    bool getTeamChange() const { return mTeamChange; }

protected:
    float mYawSpeed = 1.0f;

private:
    int mItemIndex = -1;
    int mItemType = -1;
    int mTeam = -1;
    // No script need set it: an item keeps its team unless its template allows the change.
    bool mTeamChange = false;
};

class KitTemplate : public ItemTemplate {
public:
    // A kit does not turn.
    KitTemplate() { mYawSpeed = 0.0f; }
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_KitTemplate; }
    // The template for the kit's and the item's class ids.
    void* queryImplementation(uint32_t classId) override;
    IObject* createObject() const override;

    void setTimeToLiveAftherDeath(float seconds) { mTimeToLiveAftherDeath = seconds; }
    float getTimeToLiveAftherDeath() const { return mTimeToLiveAftherDeath; }
    void setKitType(qv::KitType type) { mKitType = type; }
    qv::KitType getKitType() const { return mKitType; }
    void setKitTeam(int team) { mKitTeam = team; }
    int getKitTeam() const { return mKitTeam; }
    void setHealthBarIcon(const std::string& icon) { mHealthBarIcon = icon; }
    const std::string& getHealthBarIcon() const { return mHealthBarIcon; }
    void setHealthBarFullIcon(const std::string& icon) { mHealthBarFullIcon = icon; }
    const std::string& getHealthBarFullIcon() const { return mHealthBarFullIcon; }
    void addWeaponIcon(const std::string& icon) { mWeaponIcons.push_back(icon); }
    const std::vector<std::string>& getWeaponIcons() const { return mWeaponIcons; }
    // The icons, names and active names by team number: the first text given for a team stays; a
    // team without one answers "".
    void setKitIcon(int team, const std::string& icon) { mKitIcons.emplace(team, icon); }
    void setKitName(int team, const std::string& name) { mKitNames.emplace(team, name); }
    void setKitActiveName(int team, const std::string& name) { mKitActiveNames.emplace(team, name); }
    std::string getKitIcon(int team) const { return nameAt(mKitIcons, team); }
    std::string getKitName(int team) const { return nameAt(mKitNames, team); }
    std::string getKitActiveName(int team) const { return nameAt(mKitActiveNames, team); }

    // The item indexes of the kit's items in child order, filled by the first kit with items.
    const std::vector<int>& getItemIndexList() const { return mItemIndexList; }
    void addItemIndex(int index) const { mItemIndexList.push_back(index); }

private:
    static std::string nameAt(const std::map<int, std::string>& names, int index);

    float mTimeToLiveAftherDeath = 30.0f;
    // Filled by the kits made from the template.
    mutable std::vector<int> mItemIndexList;
    qv::KitType mKitType = qv::KTUnknown;
    int mKitTeam = 0;
    std::string mHealthBarIcon;
    std::string mHealthBarFullIcon;
    std::vector<std::string> mWeaponIcons;
    std::map<int, std::string> mKitIcons;
    std::map<int, std::string> mKitNames;
    std::map<int, std::string> mKitActiveNames;
};

// A piece of a soldier's outfit that hangs on a bone and shows its team's geometry.
class KitPartTemplate;

class KitPart final : public Bundle {
public:
    // Team 0 until the soldier sets it.
    explicit KitPart(const KitPartTemplate* objectTemplate);
    // The team's geometry, else team 0's; without either the geometry stays. A geometry that
    // cannot be made is reported and the former one stays.
    void setTeam(int team);
    int getTeam() const { return mTeam; }

protected:
    ~KitPart() override = default;

private:
    int mTeam = 0;
};

class KitPartTemplate final : public BundleTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_KitPartTemplate; }
    void* queryImplementation(uint32_t classId) override;
    IObject* createObject() const override;

    // The bone the part hangs on, kept as the bone registry's index of its name (-1 until set).
    virtual void setBoneName(const std::string& name);
    virtual std::string getBoneName() const;
    virtual int getBoneNameIndex() const { return mBoneNameIndex; }
    virtual void setCopyLinksCount(int count) { mCopyLinksCount = count; }
    virtual int getCopyLinksCount() const { return mCopyLinksCount; }
    // The first geometry given for a team stays.
    void setTeamGeometry(int team, const std::string& name) { mTeamGeometries.emplace(team, name); }
    // The team's geometry name, or null when the team has none.
    const std::string* getTeamGeometry(int team) const;

private:
    int16_t mBoneNameIndex = -1;
    int mCopyLinksCount = 0;
    std::map<int, std::string> mTeamGeometries;
};

}  // namespace vosk::zarn::world
