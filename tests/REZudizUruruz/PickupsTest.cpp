// Pickups and the action keys on the served world: the kit search and the drop key's pace, flags
// and their notices, the number keys on foot and in a vehicle, the camera keys and the keys that
// never trigger.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "AI/BotServices.h"
#include "Engine/WorldObjTemplBase/CameraStandIn.h"
#include "QvMenu/QvMenu.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/Pickups.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "RuleWorld.h"

using namespace rule_world;
using vosk::zarn::io::PlayerInput;

namespace {

PlayerInput pressed(std::initializer_list<int> keys, float value = 1.0f) {
    PlayerInput input;
    for (int key : keys) input.set(key, value);
    return input;
}

class Menu final : public vosk::qv::QvMenu {
public:
    void captureTheFlag(vosk::qv::CTFMessage message, vosk::zarn::world::IPlayer* player) override {
        notices.emplace_back(message, static_cast<QVPlayer*>(player));
    }
    std::vector<std::pair<vosk::qv::CTFMessage, QVPlayer*>> notices;
};

// A camera that takes the view modes it is not told to refuse, and notes every offer.
class OfferCamera final : public korrin_test::CameraStandIn {
public:
    bool setViewMode(CameraViewMode m, IObject*, bool outside) override {
        offers.emplace_back(m, outside);
        if (m >= 0 && m < 32 && (refused >> m & 1u) != 0) return false;
        mode = m;
        return true;
    }
    uint32_t refused = 0;
    std::vector<std::pair<int, bool>> offers;
};

class Pickups : public RuleWorld {
protected:
    void later(double seconds) { WorldPref::mWorldTime += seconds; }
};

// The nearest kit within 10 units whose type the soldier carries, taken at most once in 2 s and
// only by a soldier that is not firing; the ready client hears of it.
TEST_F(Pickups, TheDropKeyTakesTheNearestMatchingKitOnceInTwoSeconds) {
    RuleTemplate* kits = makeTemplate("kit", CID_KitTemplate);
    RuleObject* six = place(kits, Pos3(6, 0, 0), true);
    RuleObject* four = place(kits, Pos3(0, 0, 4), true);
    RuleObject* twelve = place(kits, Pos3(-12, 0, 0), true);
    settleGrid();
    RulePlayer* p = add(1, 1);
    RuleSoldier* soldier = body(p, Pos3(0, 0, 0));
    EXPECT_EQ(vosk::qv::findKitObject(Pos3(0, 0, 0), 10.0f), four);
    EXPECT_EQ(vosk::qv::findKitObject(Pos3(-12, 0, 9), 10.0f), twelve);
    EXPECT_EQ(vosk::qv::findKitObject(Pos3(-30, 0, 0), 10.0f), nullptr);
    drain();
    server.checkPlayerTriggers(p, pressed({vosk::zarn::io::PIDrop}));
    EXPECT_EQ(four->pickedUpBy, static_cast<IPlayerObject*>(soldier));
    EXPECT_EQ(p->getKitTimeStamp(), float(WorldPref::mWorldTime));
    const RuleEvents told = queued(1);
    ASSERT_EQ(types(told), std::vector<int>{vosk::qv::GEHandlePickup});
    EXPECT_EQ(static_cast<const vosk::qv::HandlePickupEvent&>(*told[0]).netId, four->getNetworkable()->getNetworkId());
    four->setAbsolutePosition(Pos3(400, 0, 400));  // carried away

    struct Case {
        const char* name;
        double after;
        bool firing;
        int kitType;
        bool takesSix;
    };
    const Case cases[] = {
        {"1 s later", 1.0, false, 1, false},
        {"2 s after the first", 1.0, false, 1, false},
        {"firing", 0.5, true, 1, false},
        {"another type", 0.0, false, 2, false},
        {"2.5 s after the first", 0.0, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        later(c.after);
        soldier->firing = c.firing;
        six->itemType = c.kitType;
        server.checkPlayerTriggers(p, pressed({vosk::zarn::io::PIDrop}));
        EXPECT_EQ(six->pickedUpBy != nullptr, c.takesSix);
    }
}

// Flags are announced to the ready clients and to the menu by the player's side; every drop
// writes its debug line and leaves the item held by nobody; the item moves itself.
TEST_F(Pickups, FlagsAreAnnouncedByTheTakersSide) {
    Menu menu;
    host.menu = &menu;
    RuleObject* flag = place(makeTemplate("flag", CID_FlagTemplate), Pos3(0, 0, 0));
    RuleObject* kit = place(makeTemplate("kit", CID_KitTemplate), Pos3(3, 0, 0));
    RulePlayer* axis = add(1, 1);
    RulePlayer* allied = add(2, 2);
    RuleSoldier* carrier = body(allied, Pos3(0, 0, 0));
    drain();
    server.handlePickup(flag, allied, carrier, true);
    server.handleDrop(flag, axis, carrier, true);
    server.handlePickup(flag, axis, carrier, true);
    w.world.takeChannel();
    kit->ownerId = 2;  // a kit whose own drop keeps its holder
    server.handleDrop(kit, axis, carrier, false);
    EXPECT_NE(w.world.takeChannel().find("\nFORMAT_DEBUG: Flag is dropped"), std::string::npos);
    EXPECT_EQ(kit->ownerId, -1);
    const std::vector<std::pair<vosk::qv::CTFMessage, QVPlayer*>> notices = {
        {vosk::qv::CTFMAlliedStole, allied}, {vosk::qv::CTFMAlliedDropped, axis}, {vosk::qv::CTFMAxisStole, axis}};
    EXPECT_EQ(menu.notices, notices);
    EXPECT_EQ(flag->pickedUpBy, static_cast<IPlayerObject*>(carrier));
    const RuleEvents told = queued(1);
    ASSERT_EQ(types(told), std::vector<int>(3, vosk::qv::GEFlagHolder));
    const std::pair<bool, int> holders[] = {{true, 2}, {false, 1}, {true, 1}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& e = static_cast<const vosk::qv::FlagHolderEvent&>(*told[i]);
        EXPECT_EQ(std::make_pair(e.holdsFlag, int(e.playerId)), holders[i]) << i;
    }
    EXPECT_TRUE(queued(0).empty());
    host.menu = nullptr;
}

// On foot the number keys go to the soldier as messages 9 to 17. In a vehicle the first key
// pressed picks a position of the whole vehicle: the driver's key 2 moves him to the free
// position 1, key 1 (his own) does nothing, a position not reachable from his does nothing, and
// on an AI level a bot holding the position is asked to give it up.
TEST_F(Pickups, NumberKeysChooseWeaponSlotsOnFootAndPositionsInAVehicle) {
    RulePlayer* p = add(1, 1);
    RuleSoldier* soldier = body(p, Pos3(0, 0, 0));
    soldier->messages.clear();  // those of the entry
    server.checkPlayerTriggers(p, pressed({vosk::zarn::io::PIMenuSelect3, vosk::zarn::io::PIMenuSelect5}));
    EXPECT_EQ(soldier->messages, (std::vector<TemplateMessage>{11, 13}));

    RuleTemplate* positions = makeTemplate("tank", CID_PlayerControlObjectTemplate);
    RuleObject* driver = place(positions, Pos3(20, 0, 0));
    auto position = [&] {
        auto* made = dynamic_cast<RuleObject*>(positions->createObject());
        made->init();
        return made;
    };
    RuleObject* gunner = position();
    RuleObject* spotter = position();
    driver->addChild(gunner);
    driver->addChild(spotter);
    gunner->pcoId = 1;
    spotter->pcoId = 2;
    driver->mPcos = {{0, driver}, {1, gunner}, {2, spotter}};
    ASSERT_TRUE(server.enterVehicle(p, driver, false));
    server.checkPlayerTriggers(p, pressed({vosk::zarn::io::PIMenuSelect1}));
    EXPECT_EQ(p->getVehicle(), driver);
    server.checkPlayerTriggers(p, pressed({vosk::zarn::io::PIMenuSelect3, vosk::zarn::io::PIMenuSelect2}));
    EXPECT_EQ(p->getVehicle(), gunner);
    EXPECT_EQ(p->getTimeAtEnterExit(), 0.0f);
    gunner->mPcoPosIds = {0};
    server.checkPlayerTriggers(p, pressed({vosk::zarn::io::PIMenuSelect3}));
    EXPECT_EQ(p->getVehicle(), gunner);

    {
        struct Requests final : vosk::qv::ai::IBotManager {
            unsigned int getBotCount() const override { return 0; }
            void playerRequestPlayerControlObject(vosk::zarn::world::IPlayer* human,
                                                  vosk::zarn::world::IPlayer* bot) override {
                asked.emplace_back(vosk::qv::getQVPlayer(human), vosk::qv::getQVPlayer(bot));
            }
            std::vector<std::pair<QVPlayer*, QVPlayer*>> asked;
        } bots;
        vosk::qv::ai::IBotManager::instance = &bots;
        RulePlayer* bot = add(2, 1, true);
        driver->mOccupant = bot;
        server.checkPlayerTriggers(p, pressed({vosk::zarn::io::PIMenuSelect1}));
        EXPECT_TRUE(bots.asked.empty());  // not an AI level
        server.setIsAiLevel(true);
        server.checkPlayerTriggers(p, pressed({vosk::zarn::io::PIMenuSelect1}));
        EXPECT_EQ(p->getVehicle(), gunner);
        ASSERT_EQ(bots.asked.size(), 1u);
        EXPECT_EQ(bots.asked[0].second, static_cast<QVPlayer*>(bot));
        vosk::qv::ai::IBotManager::instance = nullptr;
    }
}

// The camera keys act only with external views on; the camera toggle always. The mode key offers
// the next modes (18 is followed by 0) until the camera takes one; mode keys 1 to 4 give 3, 12, 13
// and 14, mode 1 asking for the outside HUD offset from the nose.
TEST_F(Pickups, CameraKeys) {
    OfferCamera camera;
    RuleObject* jeep = vehicle(Pos3(0, 0, 0));
    settleGrid();
    jeep->mCameras = {&camera};
    RulePlayer* p = add(1, 1);
    ASSERT_TRUE(server.enterVehicle(p, jeep, false));
    ASSERT_EQ(p->getCamera(), &camera);
    struct Case {
        const char* name;
        bool external;
        int key, mode;
        uint32_t refused;
        std::vector<std::pair<int, bool>> offers;
    };
    using vosk::zarn::io::PICameraMode1;
    using vosk::zarn::io::PIToggleCameraMode;
    const Case cases[] = {
        {"views off", false, PIToggleCameraMode, 5, 0, {}},
        {"views off, mode 1", false, PICameraMode1, 5, 0, {}},
        {"next", true, PIToggleCameraMode, 5, 0, {{6, false}}},
        {"next taken", true, PIToggleCameraMode, 5, 1u << 6 | 1u << 7, {{6, false}, {7, false}, {8, false}}},
        {"after 18", true, PIToggleCameraMode, 18, 0, {{0, false}}},
        {"nose without offset", true, PIToggleCameraMode, 3, 0, {{4, false}}},
        {"none taken", true, PIToggleCameraMode, 3, ~0u, std::vector<std::pair<int, bool>>()},
        {"mode 1 from 5", true, PICameraMode1, 5, 0, {{3, false}}},
        {"mode 1 from the nose", true, PICameraMode1, 3, 0, {{3, true}}},
        {"mode 2", true, vosk::zarn::io::PICameraMode2, 5, 0, {{12, false}}},
        {"mode 4", true, vosk::zarn::io::PICameraMode4, 5, 0, {{14, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setExternalViews(c.external);
        camera.mode = c.mode;
        camera.refused = c.refused;
        camera.offers.clear();
        server.checkPlayerTriggers(p, pressed({c.key}));
        if (std::string(c.name) == "none taken") {
            EXPECT_EQ(camera.offers.size(), 19u);
            EXPECT_EQ(camera.mode, 3);
        } else {
            EXPECT_EQ(camera.offers, c.offers);
        }
    }
    server.setExternalViews(false);
    server.checkPlayerTriggers(p, pressed({vosk::zarn::io::PIToggleCamera}));
    EXPECT_EQ(jeep->cameraSwitches, 1);
}

// A key counts only when present and above 0.5: NaN, 0.5 and an absent key never trigger. Fire,
// alternative fire and reload reach the vehicle as messages 6, 7 and 8; the held states follow
// the keys. A dead player looking through his camera uses nothing unless the debug switch says so.
TEST_F(Pickups, KeysTriggerAboveOneHalfOnlyAndTheDeadUseNothing) {
    RulePlayer* p = add(1, 1);
    RuleSoldier* soldier = body(p, Pos3(0, 0, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float value : {nan, 0.5f}) {
        server.checkPlayerTriggers(p, pressed({vosk::zarn::io::PIFire, vosk::zarn::io::PIAltFire}, value));
        EXPECT_FALSE(p->getFiringState());
    }
    soldier->messages.clear();  // those of the entry
    PlayerInput absent;
    absent.mValues[vosk::zarn::io::PIFire] = 1.0f;
    server.checkPlayerTriggers(p, absent);
    EXPECT_TRUE(soldier->messages.empty());
    server.checkPlayerTriggers(p, pressed({vosk::zarn::io::PIFire, vosk::zarn::io::PIAltFire, vosk::zarn::io::PIReload,
                                           vosk::zarn::io::PIShowScoreBoard}));
    EXPECT_EQ(soldier->messages, (std::vector<TemplateMessage>{6, 7, 8}));
    EXPECT_TRUE(p->getFiringState());
    EXPECT_TRUE(p->getAltFiringState());
    EXPECT_TRUE(p->getScoreBoardActive());
    server.checkPlayerTriggers(p, PlayerInput());
    EXPECT_FALSE(p->getFiringState());
    EXPECT_FALSE(p->getScoreBoardActive());

    RuleObject* jeep = vehicle(Pos3(50, 0, 0));
    settleGrid();
    RuleObject* look = place(makeTemplate("deathCamera", CID_PlayerControlObjectTemplate), Pos3(51, 0, 0));
    RulePlayer* dead = add(2, 1);
    ASSERT_TRUE(server.enterVehicle(dead, look, false));
    dead->setDefaultCamera(look);
    server.checkPlayerTriggers(dead, pressed({vosk::zarn::io::PIUse}));
    EXPECT_EQ(dead->getVehicle(), look);
    server.setDebugFreeCameraEnter(true);
    server.checkPlayerTriggers(dead, pressed({vosk::zarn::io::PIUse}));
    EXPECT_NE(dead->getVehicle(), look);
    EXPECT_NE(dead->getVehicle(), jeep);
}

}  // namespace
