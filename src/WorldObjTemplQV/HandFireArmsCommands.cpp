// The hand firearm template's seven commands and the firearm bundle template's six, each run in its
// registration order. The hand firearm's act on the active template while it is a hand firearm
// template (the firearm commands reach it too); the bundle's while it is a firearm bundle template,
// which is no firearm, so that of the names the two kinds share only one binding is ever active.
// The deviation methods take exactly their arguments, in the order the template writes them back.
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/GameObjectCommands.h"

namespace vosk::zarn::world {

GameBindingList handFireArmsTemplateCommands;
GameBindingList fireArmsBundleTemplateCommands;

namespace {

using Hand = HandFireArmsTemplate;
constexpr uint32_t kHand = CID_HandFireArmsTemplate;
using OnHand = TemplateCommandsOf<Hand, kHand>;
using Pack = FireArmsBundleTemplate;
constexpr uint32_t kPack = CID_FireArmsBundleTemplate;
using OnPack = TemplateCommandsOf<Pack, kPack>;

Hand* activeHand() { return activeTemplateOf<Hand, kHand>(); }

SetConsoleClassDefaults sHandFireArmsTemplateDefaults("ObjectTemplate", c_fullAccess);

ConsoleProperty<int> sHand_itemIndex =
    OnHand::property<int, &Hand::getItemIndex, &Hand::setItemIndex>(handFireArmsTemplateCommands, "itemIndex");
ConsoleProperty<int> sHand_itemType =
    OnHand::property<int, &Hand::getItemType, &Hand::setItemType>(handFireArmsTemplateCommands, "itemType");
ConsoleProperty<bool> sHand_cantSelectWhenNoAmmo =
    OnHand::property<bool, &Hand::getCantSelectWhenNoAmmo, &Hand::setCantSelectWhenNoAmmo>(handFireArmsTemplateCommands,
                                                                                           "cantSelectWhenNoAmmo");
ConsoleMethod<void(float, float, float, float)> sHand_setTurnDev(
    handFireArmsTemplateCommands, "setTurnDev",
    [](float maximum, float vertical, float horizontal, float recovery) {
        if (Hand* t = activeHand()) t->setTurnDev(maximum, vertical, horizontal, recovery);
    },
    kOnTemplateOf<kHand>);
ConsoleMethod<void(float, float, float, float)> sHand_setSpeedDev(
    handFireArmsTemplateCommands, "setSpeedDev",
    [](float maximum, float forward, float sideways, float recovery) {
        if (Hand* t = activeHand()) t->setSpeedDev(maximum, forward, sideways, recovery);
    },
    kOnTemplateOf<kHand>);
ConsoleMethod<void(float, float, float)> sHand_setMiscDev(
    handFireArmsTemplateCommands, "setMiscDev",
    [](float maximum, float amount, float recovery) {
        if (Hand* t = activeHand()) t->setMiscDev(maximum, amount, recovery);
    },
    kOnTemplateOf<kHand>);
ConsoleMethod<void(float, float, float)> sHand_setDevMod(
    handFireArmsTemplateCommands, "setDevMod",
    [](float standing, float crouching, float lying) {
        if (Hand* t = activeHand()) t->setDevMod(standing, crouching, lying);
    },
    kOnTemplateOf<kHand>);

SetConsoleClassDefaults sFireArmsBundleTemplateDefaults("ObjectTemplate", c_fullAccess);

ConsoleProperty<int> sPack_numOfMag =
    OnPack::property<int, &Pack::getNumOfMag, &Pack::setNumOfMag>(fireArmsBundleTemplateCommands, "numOfMag");
ConsoleProperty<int> sPack_inputFire =
    OnPack::property<int, &Pack::getInputFire, &Pack::setInputFire>(fireArmsBundleTemplateCommands, "inputFire");
ConsoleProperty<int> sPack_inputReload =
    OnPack::property<int, &Pack::getInputReload, &Pack::setInputReload>(fireArmsBundleTemplateCommands, "inputReload");
ConsoleProperty<float> sPack_reloadTime =
    OnPack::property<float, &Pack::getReloadTime, &Pack::setReloadTime>(fireArmsBundleTemplateCommands, "reloadTime");
ConsoleProperty<float> sPack_roundOfFire = OnPack::property<float, &Pack::getRoundOfFire, &Pack::setRoundOfFire>(
    fireArmsBundleTemplateCommands, "roundOfFire");
ConsoleProperty<bool> sPack_fireAllAtOnce = OnPack::property<bool, &Pack::getFireAllAtOnce, &Pack::setFireAllAtOnce>(
    fireArmsBundleTemplateCommands, "fireAllAtOnce");

}  // namespace

}  // namespace vosk::zarn::world
