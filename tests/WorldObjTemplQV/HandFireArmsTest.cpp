// Hand firearm and firearm bundle templates through their commands (which binding of a shared name
// answers, the start values, the deviation settings in argument order, the bundle's magazines kept
// as a float), their script forms read back, and the words of the game objects' enumerations. Hand
// firearms as items (pick-up and drop, taken in hand after the ready wait, refused empty, rounds
// regained while put away), their deviation by the holding soldier's input and pose, and their
// refill notice; bundles firing their firearms in turn or at once, reloading and counting rounds.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <sstream>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "support/ConsoleLine.h"
#include "GameModuleSetUp.h"
#include "RERiruVodOrez/GameEnumConsoleTypes.h"
#include "TemplateScriptText.h"
#include "Engine/Core/Clock.h"
#include "Engine/Io/System.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "PoolServer.h"
#include "WorldObjTemplQV/FireArmsBundle.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/HandFireArms.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/WorldObject/ObjectEnums.h"
#include "engine/world-networkable/ObjectWorld.h"

using namespace object_world;
using korrin_test::runLine;

namespace {

constexpr const char* kNoSuchCommand = "Unknown object or method!";

struct Weapons : ::testing::Test {
    Weapons() {
        EXPECT_TRUE(game.ok);
        channel();
    }
    ~Weapons() override { objectTemplateManager->deleteAll(); }
    std::string channel() { return korrin_test::takeChannelText(w.world.channel); }
    void create(const char* kind, const std::string& name) {
        EXPECT_EQ(runLine(std::string("ObjectTemplate.create ") + kind + " " + name), name);
    }
    template <class Kind>
    Kind* active(const std::string& name, uint32_t classId) {
        auto* t = const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate(name));
        return t != nullptr ? static_cast<Kind*>(t->queryImplementation(classId)) : nullptr;
    }
    // The value the reader gives the text, and what it printed.
    template <class E>
    std::pair<int, std::string> read(const std::string& text) {
        std::istringstream in(text);
        E value{};
        in >> value;
        return {static_cast<int>(value), channel()};
    }
    // What the writer writes for the value, and what it printed.
    template <class E>
    std::pair<std::string, std::string> write(int value) {
        std::ostringstream out;
        out << static_cast<E>(value);
        return {out.str(), channel()};
    }
    // Runs every line of a script, each must be known; returns the lines refused or unknown.
    std::string runScript(const std::string& script) {
        std::string refused;
        std::istringstream in(script);
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            if (runLine(line) == kNoSuchCommand) refused += line + '\n';
            if (const std::string printed = channel(); !printed.empty()) refused += printed + '\n';
        }
        return refused;
    }

    ObjectWorld w;
    korrin_test::GameModuleSetUp game;
};

const std::string kWarning = "\nSTREAM_WARNING: Error: ";

TEST_F(Weapons, EnumerationWordsAreExactAndTheirNoMatchValuesWarn) {
    struct Read {
        std::pair<int, std::string> got;
        int value;
        std::string warning;
    };
    const Read reads[] = {
        {read<VehicleType>("VTApc"), 3, ""},
        {read<VehicleType>("Apc"), 3, ""},
        {read<VehicleType>("vtapc"), 20, kWarning + "vtapc is an unknown VehicleType."},
        {read<VehicleType>("apc"), 20, kWarning + "apc is an unknown VehicleType."},
        {read<VehicleType>("ATGun"), 19, ""},
        {read<ToolTipType>("ATGun"), 18, ""},
        {read<VehicleType>("ArmoredCar"), 17, ""},
        {read<ToolTipType>("ArmoredCar"), 19, ""},
        {read<ToolTipType>("TTM3GMC"), 21, ""},
        {read<ToolTipType>("VTApc"), 22, kWarning + "VTApc is an unknown ToolTipType."},
        {read<AmmoType>("None"), 0, ""},
        {read<AmmoBar>("None"), 0, ""},
        {read<CrossHairType>("None"), 0, ""},
        {read<AmmoType>("Icon"), 2, ""},
        {read<CrossHairType>("Icon"), 1, ""},
        {read<AmmoType>("icon"), 7, kWarning + "icon is an unknown AmmoType."},
        {read<AmmoBar>("ABIconOnly"), 6, ""},
        {read<AmmoBar>("ATIconOnly"), 7, kWarning + "ATIconOnly is an unknown AmmoBar."},
        {read<CrossHairType>("CHTCrossHair"), 2, ""},
        {read<CrossHairType>("CHT"), 3, kWarning + "CHT is an unknown CrossHairType."},
        {read<VehicleCategory>("VCAir"), 2, ""},
        {read<VehicleCategory>("sea"), 3, kWarning + "sea is an unknown VehicleCategory."},
        {read<vosk::qv::KitType>("KTMedic"), 3, ""},
        {read<vosk::qv::KitType>("Medic"), 3, ""},
        {read<vosk::qv::KitType>("3"), 3, ""},
        {read<vosk::qv::KitType>("03"), 5, kWarning + "03 is an unknown kittype."},
        // An exhausted stream gives the empty word.
        {read<VehicleType>(""), 20, kWarning + " is an unknown VehicleType."},
        {read<ControlPointType>("CPAreaValue"), 16, ""},
        {read<ControlPointType>("CPObjectSpawner"), 4, ""},
        {read<ControlPointType>("AreaValue"), 2, ""},
        {read<ControlPointType>(""), 2, ""},
    };
    for (size_t i = 0; i < std::size(reads); ++i) {
        EXPECT_EQ(reads[i].got.first, reads[i].value) << "case " << i;
        EXPECT_EQ(reads[i].got.second, reads[i].warning) << "case " << i;
    }
    // A failed read leaves the stream as the word's extraction left it, and the next word reads.
    std::istringstream two("bomber VTBomber");
    VehicleType first{}, second{};
    two >> first >> second;
    EXPECT_EQ(first, VTUnknown);
    EXPECT_EQ(second, VTBomber);
    channel();

    struct Write {
        std::pair<std::string, std::string> got;
        std::string text;
        std::string warning;
    };
    const Write writes[] = {
        {write<VehicleType>(15), "VTDefGun", ""},
        {write<ToolTipType>(15), "TTDefGun", ""},
        {write<ToolTipType>(16), "TTQV110", ""},
        {write<VehicleType>(19), "VTATGun", ""},
        {write<VehicleType>(20), "", kWarning + "20 is an unknown VehicleType"},
        {write<VehicleType>(-1), "", kWarning + "-1 is an unknown VehicleType"},
        {write<AmmoType>(7), "", kWarning + "7 is an unknown AmmoType"},
        {write<AmmoBar>(3), "ABAmmoBarReloadBar", ""},
        {write<CrossHairType>(1), "CHTIcon", ""},
        {write<VehicleCategory>(3), "", kWarning + "3 is an unknown VehicleCategory"},
        {write<ToolTipType>(22), "", kWarning + "22 is an unknown ToolTipType"},
        {write<vosk::qv::KitType>(2), "KTAT", ""},
        {write<vosk::qv::KitType>(5), "", kWarning + "5 is an unknown CompareSide"},
        {write<ControlPointType>(16), "CPAreaValue", ""},
        {write<ControlPointType>(3), "", ""},
    };
    for (size_t i = 0; i < std::size(writes); ++i) {
        EXPECT_EQ(writes[i].got.first, writes[i].text) << "case " << i;
        EXPECT_EQ(writes[i].got.second, writes[i].warning) << "case " << i;
    }
    // The kit type's one console form, under its two type names.
    EXPECT_STREQ(ConsoleType<vosk::qv::KitType>::name, "KitType");
    EXPECT_STREQ(ConsoleType<vosk::qv::QualifiedKitType>::name, "qv::KitType");
    vosk::qv::QualifiedKitType kit;
    ConsoleType<vosk::qv::QualifiedKitType>::parse("Engineer", kit);
    EXPECT_EQ(kit.value, vosk::qv::KTEngineer);
    EXPECT_EQ(ConsoleType<vosk::qv::QualifiedKitType>::format(kit), "KTEngineer");
}

TEST_F(Weapons, TheFirearmTakesItsEnumerationWordsWithTheReadersWarning) {
    create("FireArms", "gun");
    runLine("ObjectTemplate.setCrossHairType Icon");
    EXPECT_EQ(channel(), "");
    runLine("ObjectTemplate.setHudAmmoType icon");
    EXPECT_EQ(channel(), kWarning + "icon is an unknown AmmoType.");
    auto* gun = active<FireArmsTemplate>("gun", CID_FireArmsTemplate);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->getCrossHairType(), CHTIcon);
    EXPECT_EQ(gun->getHudAmmoType(), ATUnknown);
    runLine("ObjectTemplate.setHudAmmoType ATIconAndHeatBar");
    EXPECT_EQ(gun->getHudAmmoType(), ATIconAndHeatBar);
}

TEST_F(Weapons, EachKindAnswersItsOwnBindingsOfTheSharedNames) {
    // A plain firearm: firearm commands answer, the hand firearm's and the bundle's own do not.
    create("FireArms", "gun");
    EXPECT_EQ(runLine("ObjectTemplate.delayToUse"), "0");
    EXPECT_EQ(runLine("ObjectTemplate.inputReload"), "24");
    EXPECT_EQ(runLine("ObjectTemplate.setTurnDev 1 1 1 1"), kNoSuchCommand);
    EXPECT_EQ(runLine("ObjectTemplate.itemIndex"), kNoSuchCommand);
    EXPECT_EQ(runLine("ObjectTemplate.fireAllAtOnce"), kNoSuchCommand);
    EXPECT_EQ(runLine("ObjectTemplate.type"), "0");

    // A hand firearm takes the firearm's commands and its own seven.
    create("HandFireArms", "rifle");
    const std::pair<const char*, const char*> fresh[] = {
        {"itemIndex", "-1"}, {"itemType", "-1"}, {"cantSelectWhenNoAmmo", "0"}, {"delayToUse", "0.5"},
        {"magSize", "30"},   {"numOfMag", "3"},  {"inputReload", "24"},         {"fireAllAtOnce", kNoSuchCommand},
    };
    for (const auto& [command, answer] : fresh)
        EXPECT_EQ(runLine(std::string("ObjectTemplate.") + command), answer) << command;
    runLine("ObjectTemplate.magSize 40");
    EXPECT_EQ(runLine("ObjectTemplate.magSize"), "40");
    runLine("ObjectTemplate.setTurnDev 2 0.5 0.3 1");
    runLine("ObjectTemplate.setSpeedDev 4 3 2 1");
    runLine("ObjectTemplate.setMiscDev 7 8 9");
    runLine("ObjectTemplate.setDevMod 1 0.5 0.25");
    runLine("ObjectTemplate.setMiscDev 1 1");     // two values: nothing
    runLine("ObjectTemplate.setDevMod 3 3 3 3");  // four values: nothing
    runLine("ObjectTemplate.itemType 3 4");       // a property given two: nothing
    auto* rifle = active<HandFireArmsTemplate>("rifle", CID_HandFireArmsTemplate);
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->getMagSize(), 40);
    EXPECT_FLOAT_EQ(rifle->getTurnDevMax(), 2.0f);
    EXPECT_FLOAT_EQ(rifle->getTurnDevVertical(), 0.5f);
    EXPECT_FLOAT_EQ(rifle->getTurnDevHorizontal(), 0.3f);
    EXPECT_FLOAT_EQ(rifle->getTurnDevRecovery(), 1.0f);
    EXPECT_FLOAT_EQ(rifle->getSpeedDevForward(), 3.0f);
    EXPECT_FLOAT_EQ(rifle->getSpeedDevSideways(), 2.0f);
    EXPECT_FLOAT_EQ(rifle->getMiscDevMax(), 7.0f);
    EXPECT_FLOAT_EQ(rifle->getMiscDevRecovery(), 9.0f);
    EXPECT_FLOAT_EQ(rifle->getDevMod(0), 1.0f);
    EXPECT_FLOAT_EQ(rifle->getDevMod(1), 0.5f);
    EXPECT_FLOAT_EQ(rifle->getDevMod(2), 0.25f);
    EXPECT_FLOAT_EQ(rifle->getDevMod(5), 0.25f);
    EXPECT_EQ(rifle->getItemType(), -1);
    auto* item = static_cast<IItemTemplate*>(rifle->queryInterface(IID_IItemTemplate));
    ASSERT_NE(item, nullptr);
    item->setItemIndex(3);
    EXPECT_EQ(runLine("ObjectTemplate.itemIndex"), "3");

    // A bundle is no firearm: its own six answer, with their start values, and no firearm command.
    create("FireArmsBundle", "twin");
    const std::pair<const char*, const char*> bundle[] = {
        {"numOfMag", "3"},
        {"inputFire", "8"},
        {"inputReload", "9"},
        {"reloadTime", "1"},
        {"roundOfFire", "10"},
        {"fireAllAtOnce", "0"},
        {"magSize", kNoSuchCommand},
        {"setTurnDev 1 1 1 1", kNoSuchCommand},
        {"itemIndex", kNoSuchCommand},
    };
    for (const auto& [command, answer] : bundle)
        EXPECT_EQ(runLine(std::string("ObjectTemplate.") + command), answer) << command;
    // The magazines are kept as a float and given back cut toward 0.
    runLine("ObjectTemplate.numOfMag 4");
    EXPECT_EQ(runLine("ObjectTemplate.numOfMag"), "4");
    runLine("ObjectTemplate.numOfMag 2147483647");
    EXPECT_EQ(runLine("ObjectTemplate.numOfMag"), "2147483647");
    runLine("ObjectTemplate.numOfMag 16777217");
    EXPECT_EQ(runLine("ObjectTemplate.numOfMag"), "16777216");
    // The firearm's own binding of the name is untouched.
    EXPECT_EQ(active<HandFireArmsTemplate>("rifle", CID_HandFireArmsTemplate)->getNumOfMag(), 3);
}

TEST_F(Weapons, SavedHandFirearmsAndBundlesReadBackToTheSameText) {
    create("HandFireArms", "fresh");
    const std::string freshScript = korrin_test::templateScriptOf("fresh");
    const std::string freshTail =
        "ObjectTemplate.velocity 200\nObjectTemplate.timeToNotAllowChange -1\n"
        "ObjectTemplate.setTurnDev 0 0 0 0\nObjectTemplate.setSpeedDev 0 0 0 0\n"
        "ObjectTemplate.setMiscDev 0 0 0\nObjectTemplate.setDevMod 1 1 1\n";
    ASSERT_GE(freshScript.size(), freshTail.size());
    EXPECT_EQ(freshScript.substr(freshScript.size() - freshTail.size()), freshTail);

    // A delay of 0 is written: it is not a hand firearm's start value.
    runLine("ObjectTemplate.delayToUse 0");
    EXPECT_NE(korrin_test::templateScriptOf("fresh").find("ObjectTemplate.delayToUse 0\n"), std::string::npos);

    create("HandFireArms", "rifle");
    for (const char* line : {"projectileTemplate RifleBullet", "magSize 40", "itemType 3", "itemIndex 2",
                             "cantSelectWhenNoAmmo 1", "delayToUse 0.1", "setTurnDev 2 0.5 0.3 1",
                             "setSpeedDev 4 3 2 1.5", "setMiscDev 7 8 9", "setDevMod 1 0.5 0.25"})
        runLine(std::string("ObjectTemplate.") + line);
    create("FireArmsBundle", "twin");
    for (const char* line :
         {"numOfMag 1234567", "inputFire 23", "inputReload 24", "reloadTime 2.5", "roundOfFire 4", "fireAllAtOnce 1"})
        runLine(std::string("ObjectTemplate.") + line);
    create("FireArmsBundle", "odd");
    runLine("ObjectTemplate.inputFire 31");  // no constant: written as its number
    runLine("ObjectTemplate.inputReload 40");
    channel();

    const std::string rifle = korrin_test::templateScriptOf("rifle");
    EXPECT_NE(rifle.find("ObjectTemplate.magSize 40\n"), std::string::npos) << rifle;
    const std::string rifleTail =
        "ObjectTemplate.itemType 3\nObjectTemplate.itemIndex 2\nObjectTemplate.setTurnDev 2 0.5 0.3 1\n"
        "ObjectTemplate.setSpeedDev 4 3 2 1.5\nObjectTemplate.setMiscDev 7 8 9\n"
        "ObjectTemplate.setDevMod 1 0.5 0.25\n";
    ASSERT_GE(rifle.size(), rifleTail.size());
    EXPECT_EQ(rifle.substr(rifle.size() - rifleTail.size()), rifleTail);
    const std::string twin = korrin_test::templateScriptOf("twin");
    EXPECT_NE(twin.find("ObjectTemplate.numOfMag 1234567\nObjectTemplate.inputFire c_PIAltFire\n"
                        "ObjectTemplate.inputReload c_PIReload\nObjectTemplate.reloadTime 2.5\n"
                        "ObjectTemplate.roundOfFire 4\nObjectTemplate.fireAllAtOnce 1\n"),
              std::string::npos)
        << twin;
    const std::string odd = korrin_test::templateScriptOf("odd");
    EXPECT_NE(odd.find("ObjectTemplate.inputFire 31\nObjectTemplate.inputReload 40\n"), std::string::npos) << odd;
    // A fresh bundle writes nothing of its own.
    create("FireArmsBundle", "plain");
    EXPECT_EQ(korrin_test::templateScriptOf("plain").find("ObjectTemplate.numOfMag"), std::string::npos);

    // All deleted, the texts read back to the same texts, with no line refused or unknown (the input
    // constants' names read back on the real program, whose start-up publishes them).
    const std::string saved[] = {rifle, odd, korrin_test::templateScriptOf("fresh")};
    objectTemplateManager->deleteAll();
    channel();
    for (const std::string& script : saved) EXPECT_EQ(runScript(script), "") << script;
    EXPECT_EQ(korrin_test::templateScriptOf("rifle"), rifle);
    EXPECT_EQ(korrin_test::templateScriptOf("odd"), odd);
    EXPECT_EQ(korrin_test::templateScriptOf("fresh"), saved[2]);
    EXPECT_FLOAT_EQ(active<HandFireArmsTemplate>("fresh", CID_HandFireArmsTemplate)->getDelayToUse(), 0.0f);
    EXPECT_EQ(active<HandFireArmsTemplate>("rifle", CID_HandFireArmsTemplate)->getCantSelectWhenNoAmmo(), false);
}

}  // namespace

// ---- Hand firearm and firearm bundle objects ---------------------------------------------------

namespace carried_weapons {

using vosk::anim::AnimationStateMachine;

// A soldier of the module's template kind whose lower body can stand, crouch and lie; hand
// firearms and bundles made from script lines; the object manager's messages and an exact time
// that the test moves; a game server that records its refill notices; and a player manager.
struct CarriedWeapons : ::testing::Test {
    CarriedWeapons() {
        EXPECT_TRUE(game.ok);
        vosk::zarn::io::System::setClock(clock);
        auto* machine = AnimationStateMachine::init();
        standing = machine->createState("Lb_Stand")->getStateNr();
        for (auto [state, flag, number] : {std::tuple{"Lb_Crouch", 0x20, &crouching}, {"Lb_Lie", 0x40, &lying}}) {
            auto* made = machine->createState(state);
            made->setFlag(flag);
            *number = made->getStateNr();
        }
        runLine("ObjectTemplate.create QVSoldier trooper");
        runLine("ObjectTemplate.setInventorySize 6");
        runLine("ObjectTemplate.create Projectile Slug");
        runLine("ObjectTemplate.timeToLive CRD_NONE/2/0/0");
        playerManager = players;
        shooter.setId(7);
        players->addPlayer(&shooter);
        w.world.channel.str("");
    }
    ~CarriedWeapons() override {
        players->removePlayer(&shooter);
        playerManager = nullptr;
        players->release();
        w.world.manager->deleteAllRegisteredObjects();
        objectTemplateManager->deleteAll();
        AnimationStateMachine::close();
        vosk::zarn::io::System::setClock(vosk::zarn::monotonicClock());
    }
    // A template of the kind made by its script lines (each without "ObjectTemplate.").
    void templ(const char* kind, const std::string& name, const std::vector<std::string>& settings = {}) {
        EXPECT_EQ(runLine(std::string("ObjectTemplate.create ") + kind + " " + name), name);
        for (const std::string& line : settings) runLine("ObjectTemplate." + line);
    }
    template <class T>
    T* make(const std::string& name) {
        auto* object = dynamic_cast<T*>(objectTemplateManager->getTemplate(name)->createObject());
        if (object != nullptr) object->init();
        return object;
    }
    HandFireArms* rifle(const std::vector<std::string>& settings) {
        static int n = 0;
        const std::string name = "rifle" + std::to_string(n++);
        templ("HandFireArms", name, settings);
        return make<HandFireArms>(name);
    }
    QVSoldier* soldier() {
        auto* s = make<QVSoldier>("trooper");
        if (s != nullptr) s->getLowerBody().reset(0);
        return s;
    }
    // Lets the exact time and the object manager's messages move on.
    void pass(double seconds) {
        clock.advanceSeconds(seconds);
        w.world.manager->checkMessages(float(seconds));
    }
    static vosk::zarn::io::PlayerInput input(std::initializer_list<std::pair<int, float>> values) {
        vosk::zarn::io::PlayerInput in;
        for (const auto& [control, value] : values) in.set(control, value);
        return in;
    }

    vosk::zarn::ManualClock clock;
    ObjectWorld w;
    korrin_test::GameModuleSetUp game;
    korrin_test::PoolServer server;
    PlayerManager* players = new PlayerManager();
    Player shooter;
    int standing = -1, crouching = -1, lying = -1;
};

TEST_F(CarriedWeapons, AHandFirearmIsAnItemOfItsTemplatesTypeAndSlot) {
    HandFireArms* gun = rifle({"itemType 3", "itemIndex 2"});
    ASSERT_NE(gun, nullptr);
    auto* item = static_cast<IItemObject*>(gun->queryInterface(IID_IItemObject));
    ASSERT_EQ(item, static_cast<IItemObject*>(gun));
    EXPECT_EQ(gun->queryInterface(IID_IObject), static_cast<IObject*>(gun));
    EXPECT_NE(gun->queryInterface(IID_IAnimatedBundle), nullptr);
    EXPECT_EQ(item->getItemType(), 3);
    EXPECT_EQ(item->getItemIndex(), 2);
    EXPECT_EQ(item->getOwnerId(), -1);
    EXPECT_TRUE(gun->getWaitForReady()) << "a new hand firearm waits for its ready message";
    EXPECT_FALSE(gun->isEnabled());

    // Picked up by a soldier: the owner, and the slot of its item index; dropped: neither, with
    // the reload ended and the running fire cycle's round taken.
    QVSoldier* holder = soldier();
    item->handlePickup(&shooter, holder);
    EXPECT_EQ(item->getOwnerId(), 7);
    EXPECT_EQ(holder->SoldierFace::getItem(2), static_cast<IObject*>(gun));
    gun->timeToReloadFinished() = 0.5f;
    gun->timeToFireFinished() = 0.05f;
    item->handleDrop(&shooter, holder);
    EXPECT_EQ(item->getOwnerId(), -1);
    EXPECT_EQ(holder->SoldierFace::getItem(2), nullptr);
    EXPECT_EQ(gun->getTimeToReloadFinished(), 0.0f);
    EXPECT_EQ(gun->getTimeToFireFinished(), 0.0f);
    EXPECT_EQ(gun->mags(), (std::vector<int>{29, 30, 30}));
    // Nothing to take it, or no player: no crash, no owner.
    item->handlePickup(nullptr, nullptr);
    EXPECT_EQ(item->getOwnerId(), -1);
}

TEST_F(CarriedWeapons, TakenInHandItWaitsATenthOfASecondAndPutAwayItRegainsRefillingRounds) {
    const std::string bullet = "projectileTemplate Slug";
    HandFireArms* gun = rifle({bullet, "fireDelay 0"});
    // In hand: shown and off the update list until its ready message; a second enable is refused
    // and posts no message of its own.
    gun->updateFlags(OFHasUpdate, 0);
    EXPECT_TRUE(gun->enable());
    EXPECT_FALSE(gun->getFlags() & (OFIsDisabled | OFHasUpdate));
    pass(0.05);
    EXPECT_FALSE(gun->enable());
    gun->handleMessage(kFireMessage, nullptr);
    EXPECT_EQ(gun->getTimeToFireFinished(), 0.0f) << "a fire message in the first 0.1 s is ignored";
    pass(0.05);
    EXPECT_FALSE(gun->getWaitForReady());
    gun->handleMessage(kFireMessage, nullptr);
    EXPECT_GT(gun->getTimeToFireFinished(), 0.0f);
    gun->setWaitForReady(true);
    pass(0.1);
    EXPECT_TRUE(gun->getWaitForReady()) << "the refused enable posted a second ready message";
    // Put away: hidden, off the update list, its cycles ended.
    gun->disable();
    EXPECT_TRUE(gun->getFlags() & OFIsDisabled);
    EXPECT_FALSE(gun->getFlags() & OFHasUpdate);
    EXPECT_EQ(gun->getTimeToFireFinished(), 0.0f);
    EXPECT_TRUE(gun->getWaitForReady());

    // Refused while empty when the template says so.
    const struct {
        bool refuses;
        int rounds;
        bool taken;
    } empties[] = {{true, 0, false}, {true, 1, true}, {false, 0, true}};
    for (const auto& c : empties) {
        HandFireArms* g = rifle({c.refuses ? "cantSelectWhenNoAmmo 1" : "cantSelectWhenNoAmmo 0", "numOfMag 1"});
        g->mags() = {c.rounds};
        EXPECT_EQ(g->enable(), c.taken) << c.refuses << " " << c.rounds;
        EXPECT_EQ(g->isEnabled(), c.taken);
    }

    // A refilling weapon of 0.5 rounds an update regains what 30 updates a second give it while
    // put away, up to its magazine's size.
    HandFireArms* pump = rifle({"magType 1", "reloadTime 0.5", "magSize 4", "numOfMag 1"});
    ASSERT_TRUE(pump->enable());
    pump->mags().front() = 1;
    pump->disable();
    pass(0.1);
    ASSERT_TRUE(pump->enable());
    EXPECT_EQ(pump->mags().front(), 2);
    pump->disable();
    pass(10.0);
    ASSERT_TRUE(pump->enable());
    EXPECT_EQ(pump->mags().front(), 4);
    // A time base started again meanwhile takes nothing.
    pump->mags().front() = 1;
    pump->disable();
    vosk::zarn::io::System::resetExactTime();
    ASSERT_TRUE(pump->enable());
    EXPECT_EQ(pump->mags().front(), 1);
}

TEST_F(CarriedWeapons, TheSoldiersMovesTurnsAndPoseBuildUpTheDeviation) {
    using vosk::zarn::io::PIAction;
    using vosk::zarn::io::PIMouseLookX;
    using vosk::zarn::io::PIMouseLookY;
    using vosk::zarn::io::PIThrottle;
    using vosk::zarn::io::PIYaw;
    const std::string turnDev = "setTurnDev 2 0.5 0.25 0.1";
    const std::string mods = "setDevMod 1 0.5 0.25";
    QVSoldier* holder = soldier();
    struct Case {
        const char* what;
        std::vector<std::string> settings;
        int built;  // steps of looking 0.4 standing first
        int pose;
        vosk::zarn::io::PlayerInput in;
        bool speed;  // the speed deviation is watched, else the turn deviation
        std::vector<float> steps;
        float mod;  // the modifier of the pose
    };
    const Case cases[] = {
        {"looking", {turnDev}, 0, 0, input({{PIMouseLookY, 0.4f}}), false, {0.1f, 0.2f, 0.3f}, 1.0f},
        {"looking down counts its size", {turnDev}, 0, 0, input({{PIMouseLookY, -0.4f}}), false, {0.1f, 0.2f}, 1.0f},
        {"at the maximum", {turnDev}, 19, 0, input({{PIMouseLookY, 0.4f}}), false, {2.0f, 2.0f}, 1.0f},
        {"no input", {turnDev}, 2, 0, input({}), false, {0.1f, 0.0f, 0.0f}, 1.0f},
        {"turning", {turnDev}, 0, 0, input({{PIMouseLookX, 0.8f}}), false, {0.1f, 0.2f}, 1.0f},
        // Crouching with 0.5: the addition 0.4 x 0.5 x 0.5 counts by 0.5 again, the recovery doubles.
        {"crouching", {turnDev, mods}, 0, 1, input({{PIMouseLookY, 0.4f}}), false, {0.0f, 0.0f}, 0.5f},
        // Lying with 0.25: the maximum is 0.5, and the recovery of 0.4 a step stops at it.
        {"above the maximum",
         {turnDev, mods},
         20,
         2,
         input({{PIMouseLookY, 0.4f}}),
         false,
         {1.6f, 1.2f, 0.8f, 0.5f, 0.5f},
         0.25f},
        {"throttle 0.01", {"setSpeedDev 5 1 3 0"}, 0, 0, input({{PIThrottle, 0.01f}}), true, {0.0f}, 1.0f},
        {"throttle 0.011", {"setSpeedDev 5 1 3 0"}, 0, 0, input({{PIThrottle, 0.011f}}), true, {1.0f, 2.0f}, 1.0f},
        {"throttle backwards", {"setSpeedDev 5 1 3 0"}, 0, 0, input({{PIThrottle, -0.5f}}), true, {1.0f}, 1.0f},
        {"sideways",
         {"setSpeedDev 5 1 3 0"},
         0,
         0,
         input({{PIYaw, 0.5f}, {PIThrottle, 1.0f}}),
         true,
         {4.0f, 5.0f},
         1.0f},
        // A modifier of 0 lying: nothing is added, a recovery of 0 keeps what was built up, one
        // above 0 takes it all; no value becomes one that is no number.
        {"modifier 0, recovery 0",
         {"setTurnDev 2 0.5 0.25 0", "setDevMod 1 1 0"},
         3,
         2,
         input({{PIMouseLookY, 0.4f}}),
         false,
         {0.6f, 0.6f},
         0.0f},
        {"modifier 0, recovery 0.1",
         {turnDev, "setDevMod 1 1 0"},
         3,
         2,
         input({{PIMouseLookY, 0.4f}}),
         false,
         {0.0f},
         0.0f},
    };
    const int poses[] = {standing, crouching, lying};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandFireArms* gun = rifle(c.settings);
        holder->addChild(gun);
        holder->networkForceAnimationState(0, standing);
        holder->handlePlayerInput(nullptr, input({{PIMouseLookY, 0.4f}}), 1.0f / 30.0f);
        for (int step = 0; step < c.built; ++step) gun->updateDeviation(false);
        holder->networkForceAnimationState(0, poses[c.pose]);
        holder->handlePlayerInput(nullptr, c.in, 1.0f / 30.0f);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            gun->updateDeviation(false);
            EXPECT_NEAR(c.speed ? gun->getSpeedDeviation() : gun->getTurnDeviation(), c.steps[i], 1e-5f)
                << "step " << i;
            EXPECT_TRUE(std::isfinite(gun->getDeviation()));
            EXPECT_TRUE(std::isfinite(gun->getFireDeviation()));
        }
        EXPECT_FLOAT_EQ(gun->getDevMod(), c.mod);
        holder->removeChild(gun);
    }

    // The deviation sums the minimum, the fire deviation (recovering by 1 / m) and the three.
    HandFireArms* gun =
        rifle({"projectileTemplate Slug", "setMinDev 0.5", "setFireDev 3 1 0.2", turnDev, "setMiscDev 4 1 0", mods});
    holder->addChild(gun);
    holder->networkForceAnimationState(0, crouching);
    holder->handlePlayerInput(nullptr, input({}), 1.0f / 30.0f);
    gun->Fire(nullptr);
    ASSERT_FLOAT_EQ(gun->getFireDeviation(), 1.0f);
    // The AI's deviation counts in this update and the next; the fire deviation recovers 0.2 x 2.
    gun->setAIDeviation(0.125f);
    EXPECT_NEAR(gun->getFireDeviation(), 0.6f, 1e-6f);
    holder->handlePlayerInput(nullptr, input({{PIMouseLookY, 0.4f}}), 1.0f / 30.0f);
    gun->updateDeviation(true);
    // Misc: 1 x 0.5 x 0.5; turn 0.05 - 0.2 gives 0; fire 0.6 - 0.4.
    EXPECT_NEAR(gun->getMiscDeviation(), 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(gun->getTurnDeviation(), 0.0f);
    EXPECT_NEAR(gun->getDeviation(), 0.5f + 0.2f + 0.25f + 0.125f, 1e-6f);
    gun->updateDeviation(false);
    EXPECT_NEAR(gun->getDeviation(), 0.5f + 0.0f + 0.25f, 1e-6f) << "the AI's deviation is used up";

    // The soldier's input step updates the weapon in hand; the action input off a ladder and on
    // the ground is a jump.
    HandFireArms* inHand = rifle({turnDev, "setMiscDev 4 1 0", "itemIndex 3"});
    ASSERT_TRUE(holder->addItem(inHand, -1));
    holder->enableItem(3);
    ASSERT_EQ(holder->getActiveItem(), 3);
    holder->networkForceAnimationState(0, standing);
    holder->setStateBit(QVSoldier::kOnGroundBit, true);
    holder->handlePlayerInput(nullptr, input({{PIMouseLookY, 0.4f}, {PIAction, 1.0f}}), 1.0f / 30.0f);
    EXPECT_NEAR(inHand->getTurnDeviation(), 0.1f, 1e-6f);
    EXPECT_NEAR(inHand->getMiscDeviation(), 1.0f, 1e-6f);
    holder->setPhysicsBackStep(true);
    holder->handlePlayerInput(nullptr, input({{PIMouseLookY, 0.4f}}), 1.0f / 30.0f);
    EXPECT_NEAR(inHand->getTurnDeviation(), 0.1f, 1e-6f) << "a physics back step updates no deviation";
    holder->setPhysicsBackStep(false);

    // Without a soldier at the root (lying on the ground, or the soldier seated in a vehicle) the
    // modifier is 1 and the deviation the plain firearm's.
    HandFireArms* lying = rifle({"setMinDev 0.5", turnDev, mods});
    auto* vehicle = w.world.createObject<Bundle>(w.world.createTemplate<BundleTemplate>("Bundle", "car"));
    ASSERT_NE(vehicle, nullptr);
    vehicle->init();
    QVSoldier* rider = soldier();
    rider->networkForceAnimationState(0, crouching);
    rider->handlePlayerInput(nullptr, input({{PIMouseLookY, 1.0f}}), 1.0f / 30.0f);
    vehicle->addChild(rider);
    HandFireArms* seated = rifle({"setMinDev 0.5", turnDev, mods});
    rider->addChild(seated);
    for (HandFireArms* g : {lying, seated}) {
        g->updateDeviation(false);
        EXPECT_FLOAT_EQ(g->getDevMod(), 1.0f);
        EXPECT_FLOAT_EQ(g->getTurnDeviation(), 0.0f);
        EXPECT_FLOAT_EQ(g->getDeviation(), 0.5f);
    }
}

TEST_F(CarriedWeapons, TheRefillNoticeGoesToTheOwner) {
    HandFireArms* gun = rifle({"numOfMag 2"});
    gun->setOwnerId(7);
    // Thirty rounds fired and the empty magazine thrown away: the total fell to 30.
    for (int round = 0; round < 30; ++round) gun->fireFinished();
    gun->ReloadFinished();
    ASSERT_EQ(gun->getLastTotalAmmo(), 30);
    const size_t before = server.specialEvents().size();
    EXPECT_EQ(gun->reloadAmmo(30), 0u);
    ASSERT_EQ(server.specialEvents().size(), before + 1);
    EXPECT_EQ(server.specialEvents().back(), std::make_pair(0, static_cast<IPlayer*>(&shooter)));
    // No owner, or an owner who is no player: no notice, the total updated all the same.
    const struct {
        int owner;
        int rounds;
    } others[] = {{-1, 40}, {8, 50}};
    for (const auto& c : others) {
        gun->setOwnerId(c.owner);
        gun->mags() = {30, c.rounds};
        gun->checkIfToTriggerRefillSound();
        EXPECT_EQ(server.specialEvents().size(), before + 1) << c.owner;
        EXPECT_EQ(gun->getLastTotalAmmo(), 30 + c.rounds) << c.owner;
    }
}

// Tells which firearm fired, in order.
struct ShotLog final : FireArmsCallback {
    ShotLog(std::vector<int>& log, int gun) : log(log), gun(gun) {}
    void fire() override { log.push_back(gun); }
    std::vector<int>& log;
    int gun;
};

TEST_F(CarriedWeapons, ABundleFiresItsFirearmsInTurnAtItsOwnRate) {
    templ("FireArms", "barrel", {"projectileTemplate Slug", "roundOfFire 10"});
    templ("HandFireArms", "pistol", {"projectileTemplate Slug"});
    const struct {
        const char* what;
        bool allAtOnce;
        std::vector<int> shots;  // the step of each shot, two steps a row when all fire at once
        std::vector<int> guns;
    } cases[] = {
        // A message every step at 10 a second: the first at once, the next accepted after 0.1 s.
        {"in turn", false, {0, 3, 6, 9}, {0, 1, 0, 1}},
        {"all at once", true, {0, 0, 3, 3, 6, 6, 9, 9}, {0, 1, 0, 1, 0, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string("twin") + (c.allAtOnce ? "All" : "");
        templ("FireArmsBundle", name,
              {"addTemplate barrel", "addTemplate pistol", "addTemplate barrel",
               std::string("fireAllAtOnce ") + (c.allAtOnce ? "1" : "0")});
        auto* twin = make<FireArmsBundle>(name);
        ASSERT_NE(twin, nullptr);
        EXPECT_TRUE(twin->getFlags() & OFHasUpdate) << "on the update list from construction";
        std::vector<IObject*> children;
        for (ICompositeObject* child = twin->getChild(); child != nullptr; child = child->getNextSibling())
            children.push_back(static_cast<IObject*>(child->queryInterface(IID_IObject)));
        ASSERT_EQ(children.size(), 3u);
        std::vector<int> log, steps;
        ShotLog first(log, 0), second(log, 1), hand(log, 9);
        dynamic_cast<FireArms*>(children[0])->addFireCallback(&first);
        dynamic_cast<FireArms*>(children[1])->addFireCallback(&hand);
        dynamic_cast<FireArms*>(children[2])->addFireCallback(&second);
        dynamic_cast<HandFireArms*>(children[1])->setWaitForReady(false);
        for (int step = 0; step < 10; ++step) {
            const size_t before = log.size();
            twin->handleMessage(kFireMessage, nullptr);
            for (size_t i = before; i < log.size(); ++i) steps.push_back(step);
            twin->handleUpdate(1.0f / 30.0f, 0);
            for (IObject* child : children) child->handleUpdate(1.0f / 30.0f, 0);
        }
        EXPECT_EQ(log, c.guns);
        EXPECT_EQ(steps, c.shots);
    }

    // A reload in a fire cycle is dropped; after it, a reload of the bundle's time in which fire is
    // dropped, and the next fire goes to the first firearm.
    templ("FireArms", "quick", {"projectileTemplate Slug", "reloadTime 0.25"});
    templ("FireArmsBundle", "pair", {"addTemplate quick", "addTemplate quick", "reloadTime 0.5"});
    auto* pair = make<FireArmsBundle>("pair");
    std::vector<int> log;
    ShotLog first(log, 0), second(log, 1);
    std::vector<FireArms*> guns;
    for (ICompositeObject* child = pair->getChild(); child != nullptr; child = child->getNextSibling())
        guns.push_back(dynamic_cast<FireArms*>(static_cast<IObject*>(child->queryInterface(IID_IObject))));
    ASSERT_EQ(guns.size(), 2u);
    guns[0]->addFireCallback(&first);
    guns[1]->addFireCallback(&second);
    auto step = [&](TemplateMessage m, float seconds) {
        pair->handleMessage(m, nullptr);
        pair->handleUpdate(seconds, 0);
        for (FireArms* gun : guns) gun->handleUpdate(seconds, 0);
    };
    step(kFireMessage, 0.05f);
    step(kReloadMessage, 0.05f);
    EXPECT_EQ(pair->getReloadTimer(), 0.0f) << "dropped in the fire cycle";
    EXPECT_EQ(pair->getNextFireArms(), 1);
    step(kReloadMessage, 0.0f);
    EXPECT_FLOAT_EQ(pair->getReloadTimer(), 0.5f);
    EXPECT_EQ(pair->getNextFireArms(), 0);
    EXPECT_TRUE(guns[0]->startedReloading()) << "the reload goes on to the children";
    step(kFireMessage, 0.25f);
    step(kAltFireMessage, 0.25f);
    EXPECT_EQ(log, std::vector<int>{0}) << "fire is dropped while the bundle reloads";
    // A repeated input step runs no timer.
    pair->handleUpdate(1.0f, 0x4);
    EXPECT_LE(pair->getReloadTimer(), 0.0f);
    step(kFireMessage, 0.0f);
    EXPECT_EQ(log, (std::vector<int>{0, 0}));
    // The bots' calls reach every firearm.
    pair->setAIDeviation(0.75f);
    pair->setFakeFire(true);
    for (FireArms* gun : guns) {
        EXPECT_FLOAT_EQ(gun->getDeviation(), 0.75f);
        EXPECT_TRUE(gun->getFakeFire());
    }
}

TEST_F(CarriedWeapons, ABundleCountsTheRoundsOfItsFirearmsOnly) {
    templ("FireArms", "double", {"projectileTemplate Slug", "numOfMag 2"});
    templ("FireArms", "small", {"magSize 10", "numOfMag 1"});
    templ("FireArms", "endless", {"numOfMag -1"});
    templ("HandFireArms", "carried", {"magSize 99"});
    const struct {
        std::vector<std::string> children;
        int total;
        std::vector<int> magazines;
        bool projectile;
    } cases[] = {
        {{"double", "carried", "small"}, 70, {30, 30, 10}, true},
        {{"small", "endless"}, -1, {10, 30}, false},
        {{"endless", "small"}, -1, {30, 10}, false},
        {{"carried"}, 0, {}, false},
        {{}, 0, {}, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "rack" + std::to_string(n++);
        std::vector<std::string> lines;
        for (const std::string& child : c.children) lines.push_back("addTemplate " + child);
        templ("FireArmsBundle", name, lines);
        auto* rack = make<FireArmsBundle>(name);
        ASSERT_NE(rack, nullptr);
        EXPECT_EQ(rack->getTotalAmmo(), c.total) << name;
        EXPECT_EQ(rack->getAmmo(), c.magazines) << name;
        EXPECT_EQ(rack->getAmmo(), c.magazines) << name << " asked again";
        EXPECT_EQ(rack->getProjectileTemplate() != nullptr, c.projectile) << name;
        EXPECT_EQ(rack->getFireArmsPosition(), rack->getAbsolutePosition());
    }
    // A rate of fire not above 0 gives no fire timer; without firearms a fire message starts it all
    // the same.
    const struct {
        const char* rate;
        float timer;
    } rates[] = {{"0", 0.0f}, {"-4", 0.0f}, {"4", 0.25f}};
    for (const auto& r : rates) {
        const std::string name = std::string("rate") + r.rate;
        templ("FireArmsBundle", name, {std::string("roundOfFire ") + r.rate});
        auto* empty = make<FireArmsBundle>(name);
        empty->handleMessage(kFireMessage, nullptr);
        EXPECT_FLOAT_EQ(empty->getFireTimer(), r.timer) << r.rate;
        EXPECT_TRUE(std::isfinite(empty->getFireTimer()));
    }
}

}  // namespace carried_weapons
