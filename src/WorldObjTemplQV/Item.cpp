#include "WorldObjTemplQV/Item.h"

#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "engine/world-networkable/INetworkable.h"

namespace vosk::zarn::world {

Item::Item(const ItemTemplate* objectTemplate) : Bundle(objectTemplate) {
    if (objectTemplate != nullptr) {
        mItemType = objectTemplate->getItemType();
        mTeam = objectTemplate->getTeam();
    }
}

IBase* Item::queryInterface(uint32_t iid) const {
    if (iid == IID_IItemObject) return static_cast<IItemObject*>(const_cast<Item*>(this));
    return Bundle::queryInterface(iid);
}

const ItemTemplate* Item::getItemTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const ItemTemplate*>(t->queryImplementation(CID_ItemTemplate)) : nullptr;
}

void Item::initNetworkableComp() {
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_ItemNetworkable)) formatDebug("%s", "Failed to create ItemNetworkable");
}

bool Item::enable() {
    if (mEnabled) return false;
    mEnabled = true;
    updateFlags(0, OFIsDisabled);
    setUpdateFrequencyType(0);
    return true;
}

void Item::disable() {
    if (!mEnabled) return;
    mEnabled = false;
    updateFlags(OFIsDisabled, 0);
}

int Item::getItemIndex() {
    const ItemTemplate* t = getItemTemplate();
    return t != nullptr ? t->getItemIndex() : -1;
}

void Item::setTeam(int team) {
    const ItemTemplate* t = getItemTemplate();
    if (t != nullptr && t->getTeamChange()) mTeam = team;
}

void Kit::initNetworkableComp() {
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_KitNetworkable)) formatDebug("%s", "Failed to create KitNetworkable");
}

bool Kit::enable() {
    if (isEnabled()) return false;
    return Item::enable();
}

IBase* ItemTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<ItemTemplate>(iid, outer); }

void* ItemTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_ItemTemplate ? this : BundleTemplate::queryImplementation(classId);
}

IObject* ItemTemplate::createObject() const { return new Item(this); }

IBase* KitTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<KitTemplate>(iid, outer); }

void* KitTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_KitTemplate ? this : ItemTemplate::queryImplementation(classId);
}

IObject* KitTemplate::createObject() const { return new Kit(this); }

}  // namespace vosk::zarn::world
