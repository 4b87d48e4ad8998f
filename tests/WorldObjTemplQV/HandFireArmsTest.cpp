// Hand firearm and firearm bundle templates through their commands (which binding of a shared name
// answers, the start values, the deviation settings in argument order, the bundle's magazines kept
// as a float), their script forms read back, and the words of the game objects' enumerations.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ConsoleLine.h"
#include "GameModuleSetUp.h"
#include "RERiruVodOrez/GameEnumConsoleTypes.h"
#include "TemplateScriptText.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "WorldObjTemplQV/ObjectEnums.h"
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
        {"magSize", "30"},   {"numOfMag", "3"},  {"inputReload", "24"},          {"fireAllAtOnce", kNoSuchCommand},
    };
    for (const auto& [command, answer] : fresh) EXPECT_EQ(runLine(std::string("ObjectTemplate.") + command), answer) << command;
    runLine("ObjectTemplate.magSize 40");
    EXPECT_EQ(runLine("ObjectTemplate.magSize"), "40");
    runLine("ObjectTemplate.setTurnDev 2 0.5 0.3 1");
    runLine("ObjectTemplate.setSpeedDev 4 3 2 1");
    runLine("ObjectTemplate.setMiscDev 7 8 9");
    runLine("ObjectTemplate.setDevMod 1 0.5 0.25");
    runLine("ObjectTemplate.setMiscDev 1 1");        // two values: nothing
    runLine("ObjectTemplate.setDevMod 3 3 3 3");     // four values: nothing
    runLine("ObjectTemplate.itemType 3 4");          // a property given two: nothing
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
        {"numOfMag", "3"},    {"inputFire", "8"},    {"inputReload", "9"},     {"reloadTime", "1"},
        {"roundOfFire", "10"}, {"fireAllAtOnce", "0"}, {"magSize", kNoSuchCommand},  {"setTurnDev 1 1 1 1", kNoSuchCommand},
        {"itemIndex", kNoSuchCommand},
    };
    for (const auto& [command, answer] : bundle) EXPECT_EQ(runLine(std::string("ObjectTemplate.") + command), answer) << command;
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
    for (const char* line : {"numOfMag 1234567", "inputFire 23", "inputReload 24",
                             "reloadTime 2.5", "roundOfFire 4", "fireAllAtOnce 1"})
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
