// The item, kit part and kit template commands, in their registration order: the four item
// settings on the active template while it is an item template or a kind built on it (kits and
// flags), the three kit-part settings, then the nine kit settings.
#include <sstream>
#include <string>

#include "RERiruVodOrez/GameEnumConsoleTypes.h"
#include "WorldObjTemplQV/GameObjectCommands.h"
#include "WorldObjTemplQV/Item.h"

namespace vosk::zarn::world {

// These lists stand above the commands on purpose: objects at namespace scope in one source file
// are built from top to bottom, and each command below is handed its list while it is being built.
GameBindingList itemTemplateCommands;
GameBindingList kitPartTemplateCommands;
GameBindingList kitTemplateCommands;

namespace {

using OnItem = TemplateCommandsOf<ItemTemplate, CID_ItemTemplate>;
using OnKitPart = TemplateCommandsOf<KitPartTemplate, CID_KitPartTemplate>;
using OnKit = TemplateCommandsOf<KitTemplate, CID_KitTemplate>;

// A method of two arguments on the active template of the kind.
template <class Kind, uint32_t ClassId, auto Set>
void setPairOnActiveTemplate(int index, std::string name) {
    // The setter is a template argument, so each use yields a plain function whose address a
    // console method can take. Without an active template of the kind the call does nothing and
    // reports nothing.
    if (Kind* t = activeTemplateOf<Kind, ClassId>()) (t->*Set)(index, name);
}

// With no active kit template the answer is KTUnknown, which is also what a kit template holds
// before its type is set, so a reader cannot tell the two cases apart.
qv::QualifiedKitType getKitType() {
    const KitTemplate* t = activeTemplateOf<KitTemplate, CID_KitTemplate>();
    return qv::QualifiedKitType{t != nullptr ? t->getKitType() : qv::KTUnknown};
}
void setKitType(qv::QualifiedKitType word) {
    if (KitTemplate* t = activeTemplateOf<KitTemplate, CID_KitTemplate>()) t->setKitType(word.value);
}

SetConsoleClassDefaults sItemTemplateDefaults("ObjectTemplate", c_fullAccess);

// ---- Items, kits and flags ----
ConsoleProperty<int> sItemType =
    OnItem::property<int, &ItemTemplate::getItemType, &ItemTemplate::setItemType>(itemTemplateCommands, "itemType");
// Degrees per update, not per second: at 2, a lying item needs 180 updates for a full turn. Item
// templates start at 1 and kit templates at 0, but a kit template is an item template too, so this
// can set a kit turning.
ConsoleProperty<float> sYawSpeed =
    OnItem::property<float, &ItemTemplate::getYawSpeed, &ItemTemplate::setYawSpeed>(itemTemplateCommands, "yawSpeed");
// Separate from kitTeam below: this one starts at -1 and that one at 0, and setting either leaves
// the other as it was.
ConsoleProperty<int> sItemTeam =
    OnItem::property<int, &ItemTemplate::getTeam, &ItemTemplate::setTeam>(itemTemplateCommands, "team");
ConsoleProperty<bool> sTeamChange = OnItem::property<bool, &ItemTemplate::getTeamChange, &ItemTemplate::setTeamChange>(
    itemTemplateCommands, "teamChange");

// ---- Kit parts ----
ConsoleProperty<std::string> sBoneName =
    OnKitPart::property<std::string, &KitPartTemplate::getBoneName, &KitPartTemplate::setBoneName>(
        kitPartTemplateCommands, "boneName");
ConsoleProperty<int> sCopyLinksCount =
    OnKitPart::property<int, &KitPartTemplate::getCopyLinksCount, &KitPartTemplate::setCopyLinksCount>(
        kitPartTemplateCommands, "copyLinksCount");
// Team 0's geometry is also the fallback for teams without their own. Repeating a team changes
// nothing: after 1 "a", then 1 "b", team 1 still has "a".
ConsoleMethod<void(int, std::string)> sSetTeamGeometry(
    kitPartTemplateCommands, "setTeamGeometry",
    &setPairOnActiveTemplate<KitPartTemplate, CID_KitPartTemplate, &KitPartTemplate::setTeamGeometry>,
    kOnTemplateOf<CID_KitPartTemplate>);

// ---- Kits ----
ConsoleProperty<float> sTimeToLive =
    OnKit::property<float, &KitTemplate::getTimeToLiveAftherDeath, &KitTemplate::setTimeToLiveAftherDeath>(
        kitTemplateCommands, "timeToLiveAftherDeath");
// Bound through the two free functions above because the console value is a QualifiedKitType,
// while the template stores the bare enum.
ConsoleProperty<qv::QualifiedKitType> sKitType(kitTemplateCommands, "type", &getKitType, &setKitType,
                                               kOnTemplateOf<CID_KitTemplate>);
ConsoleProperty<int> sKitTeam =
    OnKit::property<int, &KitTemplate::getKitTeam, &KitTemplate::setKitTeam>(kitTemplateCommands, "kitTeam");
ConsoleProperty<std::string> sHealthBarIcon =
    OnKit::property<std::string, &KitTemplate::getHealthBarIcon, &KitTemplate::setHealthBarIcon>(kitTemplateCommands,
                                                                                                 "healthBarIcon");
ConsoleProperty<std::string> sHealthBarFullIcon =
    OnKit::property<std::string, &KitTemplate::getHealthBarFullIcon, &KitTemplate::setHealthBarFullIcon>(
        kitTemplateCommands, "healthBarFullIcon");
// Each call appends, so icons keep script order and a repeated name is listed twice.
ConsoleMethod<void(std::string)> sAddWeaponIcon =
    OnKit::setter<std::string, &KitTemplate::addWeaponIcon>(kitTemplateCommands, "addWeaponIcon");
ConsoleMethod<void(int, std::string)> sSetKitIcon(
    kitTemplateCommands, "setKitIcon", &setPairOnActiveTemplate<KitTemplate, CID_KitTemplate, &KitTemplate::setKitIcon>,
    kOnTemplateOf<CID_KitTemplate>);
ConsoleMethod<void(int, std::string)> sSetKitName(
    kitTemplateCommands, "setKitName", &setPairOnActiveTemplate<KitTemplate, CID_KitTemplate, &KitTemplate::setKitName>,
    kOnTemplateOf<CID_KitTemplate>);
// As with the icon and name, a second text for the same team is dropped without notice.
ConsoleMethod<void(int, std::string)> sSetKitActiveName(
    kitTemplateCommands, "setKitActiveName",
    &setPairOnActiveTemplate<KitTemplate, CID_KitTemplate, &KitTemplate::setKitActiveName>,
    kOnTemplateOf<CID_KitTemplate>);

}  // namespace

}  // namespace vosk::zarn::world
