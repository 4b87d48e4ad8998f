// The command tables of the AI's template registries on the AI module's own commands: every value
// of each kind's commands set and read back, every command of another kind (or with nothing active)
// not found, the registries' report texts, the control masks, the values only the plug-in holds,
// and plug-ins shared by templates through the AI's kill and reset.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "AI/Module/AITemplateManagers.h"
#include "support/AICommandTable.h"
#include "AIKnowledge/Knowledge/AITemplates.h"

using korrin_test::AICommandCase;
using korrin_test::AICommandConsole;
namespace ai = vosk::qv::ai;

namespace {

constexpr const char* kTemplateRowNotFound = "Unknown object or method!";

// The plug-in kinds as the commands tell them apart: the kind number, and the 3-D control info.
enum PlugInKind { Cover = 0, Physical = 1, Mobile = 2, Unit = 3, Armament = 4, Control = 5, Control3d = 6 };

// One command of a table: its name, the arguments that set it (none: it only reads), the line that
// reads it back (none: the command alone), what it answers before it is set and after every row
// has been set (none: not looked at). A command that nothing reads back is read from the object.
struct ValueRow {
    int kind;
    const char* command;
    const char* set;
    const char* initial;
    const char* stored;
    const char* readLine = nullptr;
    std::string (*read)() = nullptr;
};

template <class T>
T& activePlugIn() {
    return *static_cast<T*>(ai::aiTemplatePlugInManager->getActiveTemplatePlugIn());
}
std::string joined(const std::vector<int>& values) {
    std::ostringstream text;
    for (size_t i = 0; i < values.size(); ++i) text << (i ? " " : "") << values[i];
    return text.str();
}
std::string pair(float first, float second) {
    std::ostringstream text;
    text << first << " " << second;
    return text.str();
}

const ValueRow kPlugInRows[] = {
    {Cover, "coverValue", "0.5", "1", "0.5"},
    {Cover, "transparency", "0.75", "0", "0.75"},
    {Mobile, "vehicleNumber", "1", "-1", "1"},
    {Mobile, "maxSpeed", "12.5", "0", "12.5"},
    {Mobile, "lodHeight", "1.25", "0.75", "1.25"},
    {Mobile, "turnRadius", "7", "0", "7"},
    {Mobile, "coverSearchRadius", "30", "0", "30"},
    {Mobile, "avoidCollisionLookAhead", "2.5", "5", "2.5"},
    {Mobile, "isTurnable", "1", "0", "1"},
    {Mobile, "setSoundSphereRadius", "50 5", "10 100", "50 5", nullptr,
     [] {
         return pair(activePlugIn<ai::AITemplateMobile>().getSoundSphereRadiusMin(),
                     activePlugIn<ai::AITemplateMobile>().getSoundSphereRadiusMax());
     }},
    {Mobile, "setHearingProbability", "0.5 0.25", "0.01 0.1", "0.5 0.25", nullptr,
     [] {
         return pair(activePlugIn<ai::AITemplateMobile>().getHearingProbabilityMin(),
                     activePlugIn<ai::AITemplateMobile>().getHearingProbabilityMax());
     }},
    {Physical, "getStrType", nullptr, "0", "5"},
    {Physical, "setStrType", "CSTAir", "0", "5", "getStrType"},
    {Armament, "setIsAntiAircraft", "1", "0", "1", nullptr,
     [] { return std::to_string(activePlugIn<ai::AITemplateArmament>().isAntiAircraft); }},
    {Unit, "equipmentType", "1", "777", "1"},
    {Unit, "setBattleStrength", "5 40", "0 0 0 0 0 0", "0 0 0 0 0 40", nullptr,
     [] { return joined(activePlugIn<ai::AITemplateUnit>().getBattleStrengths()); }},
    {Unit, "setStrategicStrength", "1 7", "0 0", "0 7", nullptr,
     [] { return joined(activePlugIn<ai::AITemplateUnit>().getStrategicStrengths()); }},
    {Unit, "selectKey", "PIFire", "PIMenuSelect1", "PIFire"},
    {Unit, "setUseNoPathfindingToGetToObject", "1", "0", "1", nullptr,
     [] { return std::to_string(activePlugIn<ai::AITemplateUnit>().useNoPathfindingToGetToObject); }},
    {Unit, "setHasExposedSoldier", "1", "0", "1", nullptr,
     [] { return std::to_string(activePlugIn<ai::AITemplateUnit>().hasExposedSoldier); }},
    {Unit, "setAlwaysTargetSoldier", "1", "0", "1", nullptr,
     [] { return std::to_string(activePlugIn<ai::AITemplateUnit>().alwaysTargetSoldier); }},
    // The masks follow the controls; their values after them are the control table's own cases.
    {Control, "driveControls", nullptr, "1048576", nullptr},
    {Control, "aimControls", nullptr, "1048576", nullptr},
    {Control, "lookControls", nullptr, "1048576", nullptr},
    {Control, "throttleSensitivity", "1", "0", "1"},
    {Control, "pitchSensitivity", "2", "0", "2"},
    {Control, "rollSensitivity", "3", "0", "3"},
    {Control, "yawSensitivity", "4", "0", "4"},
    {Control, "throttleLookAhead", "5", "0", "5"},
    {Control, "pitchLookAhead", "6", "0", "6"},
    {Control, "rollLookAhead", "7", "0", "7"},
    {Control, "yawLookAhead", "8", "0", "8"},
    {Control, "throttleScale", "9", "0", "9"},
    {Control, "pitchScale", "-2.5", "0", "-2.5"},
    {Control, "rollScale", "11", "0", "11"},
    {Control, "yawScale", "12", "0", "12"},
    {Control, "lookVerticalSensitivity", "13", "0", "13"},
    {Control, "lookHorizontalSensitivity", "14", "0", "14"},
    {Control, "lookVerticalLookAhead", "15", "0", "15"},
    {Control, "lookHorizontalLookAhead", "16", "0", "16"},
    {Control, "lookVerticalScale", "17", "0", "17"},
    {Control, "lookHorizontalScale", "18", "0", "18"},
    {Control, "maxSpeedBumpinessFallOff", "0.125", "0.002", "0.125"},
    {Control, "driveThrottleControl", "PIThrottle", "PINone", "PIThrottle"},
    {Control, "driveTurnControl", "PIYaw", "PINone", "PIYaw"},
    {Control, "aimVerticalControl", "PIPitch", "PINone", "PIPitch"},
    {Control, "aimHorizontalControl", "PIRoll", "PINone", "PIRoll"},
    {Control, "lookVerticalControl", "PIFire", "PINone", "PIFire"},
    {Control, "lookHorizontalControl", "PIUse", "PINone", "PIUse"},
    {Control, "setCameraRelativeMinRotationDeg", "-90/0/0", nullptr, nullptr},
    {Control, "setCameraRelativeMaxRotationDeg", "270/0/0", nullptr, nullptr},
    {Control3d, "maxClimbAngle", "30", "0", "30"},
    {Control3d, "maxRollAngle", "45", "0", "45"},
    {Control3d, "driveRollControl", "PIRoll", "PINone", "PIRoll"},
    {Control3d, "drivePitchControl", "PIPitch", "PINone", "PIPitch"},
    {Control3d, "aimThrottleControl", "PIThrottle", "PINone", "PIThrottle"},
    {Control3d, "aimRollControl", "PIMenuSelect2", "PINone", "PIMenuSelect2"},
};

const ValueRow kTemplateRows[] = {
    {0, "types", "3", "0", "3"},         {0, "degeneration", "2.5", "0", "2.5"}, {0, "allowedTimeDiff", "4", "0", "4"},
    {0, "basicTemp", "0.5", "0", "0.5"}, {0, "commonKnowledge", "1", "0", "1"},  {0, "secondary", "1", "0", "1"},
};

const ValueRow kWeaponRows[] = {
    {0, "burst", "1", "0", "1"},
    {0, "deviation", "2", "5", "2"},
    {0, "deviationCorrectionTime", "4", "10", "4"},
    {0, "indirect", "1", "0", "1"},
    {0, "healing", "1", "0", "1"},
    {0, "useAimerOnly", "1", "0", "1"},
    {0, "drag", "0.25", "0", "0.25"},
    {0, "minRange", "3", "0", "3"},
    {0, "maxRange", "150", "0", "150"},
    {0, "weaponActivate", "PIMenuSelect3", "PINone", "PIMenuSelect3"},
    {0, "weaponFire", "PIFire", "PINone", "PIFire"},
    {0, "isThrown", "1", "0", "1"},
    {0, "soundSphereRadius", "60", "0", "60"},
    {0, "exitVelocity", "300", "0", "300"},
    {0, "getStrength", nullptr, "0", "9", "getStrength CSTAir"},
    {0, "setStrength", "CSTAir 9", "0", "9", "getStrength CSTAir"},
};

const ValueRow kKitRows[] = {
    {0, "getStrategicStrength", nullptr, "0", "8", "getStrategicStrength 1"},
    {0, "setStrategicStrength", "1 8", "0", "8", "getStrategicStrength 1"},
    {0, "getBattleStrength", nullptr, "0", "6", "getBattleStrength CSTAir"},
    {0, "setBattleStrength", "CSTAir 6", "0", "6", "getBattleStrength CSTAir"},
    {0, "getType", nullptr, "KTMedic", "KTMedic"},
};

std::string line(const char* object, const ValueRow& row, bool setting) {
    if (setting) return std::string(object) + "." + row.command + " " + row.set;
    return std::string(object) + "." + (row.readLine != nullptr ? row.readLine : row.command);
}
std::string templateReadBack(AICommandConsole& console, const char* object, const ValueRow& row) {
    return row.read != nullptr ? row.read() : console.run(line(object, row, false));
}

bool ofKind(const ValueRow& row, int kind, bool is3d) { return row.kind == kind || (is3d && row.kind == Control3d); }

// The rows of `kind` read what their setters stored.
template <size_t N>
void expectStored(AICommandConsole& console, const char* object, const ValueRow (&rows)[N], int kind,
                  bool is3d = false) {
    for (const ValueRow& row : rows)
        if (ofKind(row, kind, is3d) && row.stored != nullptr) {
            EXPECT_EQ(templateReadBack(console, object, row), row.stored) << row.command;
        }
}

// The rows of `kind` on what is active: each reads its initial value, is set without a word, and
// after all are set reads what its setter stored (so two commands on one value show).
template <size_t N>
void setAndReadBack(AICommandConsole& console, const char* object, const ValueRow (&rows)[N], int kind,
                    bool is3d = false) {
    for (const ValueRow& row : rows) {
        if (!ofKind(row, kind, is3d)) continue;
        if (row.initial != nullptr) {
            EXPECT_EQ(templateReadBack(console, object, row), row.initial) << row.command;
        }
        if (row.set != nullptr) {
            EXPECT_EQ(console.run(line(object, row, true)), "") << row.command;
            EXPECT_EQ(console.channelText(), "") << row.command;
        }
    }
    expectStored(console, object, rows, kind, is3d);
}

// Every row but those of `kind` (all of them for -1) is not found, with or without its arguments.
template <size_t N>
void expectNotFound(AICommandConsole& console, const char* object, const ValueRow (&rows)[N], int kind = -1,
                    bool is3d = false) {
    for (const ValueRow& row : rows) {
        if (ofKind(row, kind, is3d)) continue;
        if (row.set != nullptr) {
            EXPECT_EQ(console.run(line(object, row, true)), kTemplateRowNotFound) << row.command;
        }
        EXPECT_EQ(console.run(std::string(object) + "." + row.command), kTemplateRowNotFound) << row.command;
    }
}

TEST(AITemplateCommandTable, EachPlugInKindReachesItsOwnValuesOnly) {
    AICommandConsole console;
    console.startAI();
    expectNotFound(console, "AITemplatePlugIn", kPlugInRows);  // nothing active yet
    const struct {
        const char* word;
        const char* name;
        int kind;
        bool is3d;
    } kinds[] = {
        {"Cover", "c", Cover, false},           {"Physical", "p", Physical, false},
        {"Mobile", "m", Mobile, false},         {"Unit", "u", Unit, false},
        {"Armament", "a", Armament, false},     {"ControlInfo", "ci", Control, false},
        {"ControlInfo3d", "c3", Control, true},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.word);
        const std::string text = std::string("AITemplatePlugIn '") + k.name + "' successfully created";
        EXPECT_EQ(console.run(std::string("AITemplatePlugIn.create ") + k.word + " " + k.name), text);
        EXPECT_EQ(console.channelText(), "\nSTREAM_DEBUG: " + text);
        EXPECT_EQ(console.run("AITemplatePlugIn.active"), k.name);
        setAndReadBack(console, "AITemplatePlugIn", kPlugInRows, k.kind, k.is3d);
        expectNotFound(console, "AITemplatePlugIn", kPlugInRows, k.kind, k.is3d);
    }
    // Selecting a plug-in again reaches the values it kept, and only its kind's commands.
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(console.run(std::string("AITemplatePlugIn.active ") + k.name), "");
        expectStored(console, "AITemplatePlugIn", kPlugInRows, k.kind, k.is3d);
        expectNotFound(console, "AITemplatePlugIn", kPlugInRows, k.kind, k.is3d);
    }
    // What no command reads back: the camera limits in radians, clamped.
    EXPECT_EQ(console.run("AITemplatePlugIn.active ci"), "");
    const auto& control = activePlugIn<ai::AITemplateControlInfo>();
    EXPECT_FLOAT_EQ(control.getCameraRelativeMinRotation().x, -1.5707964f);
    EXPECT_EQ(control.getCameraRelativeMinRotation().y, 0.0f);
    EXPECT_EQ(control.getCameraRelativeMinRotation().z, 0.0f);
    EXPECT_EQ(control.getCameraRelativeMaxRotation().x, 3.1415927f);
    EXPECT_EQ(control.getCameraRelativeMaxRotation().y, 0.0f);
    EXPECT_EQ(control.getCameraRelativeMaxRotation().z, 0.0f);
    EXPECT_EQ(console.run("AITemplatePlugIn.active u"), "");
    EXPECT_EQ(activePlugIn<ai::AITemplateUnit>().getBattleStrength(5), 40);
    // Nothing active after an unknown name: every command but the registry's is gone.
    EXPECT_EQ(console.run("AITemplatePlugIn.active nobody"), "");
    EXPECT_EQ(console.channelText(), "\nSTREAM_WARNING: Error: TemplatePlugIn 'nobody' doesn't exists");
    EXPECT_EQ(console.run("AITemplatePlugIn.active"), "");
    expectNotFound(console, "AITemplatePlugIn", kPlugInRows);
}

// The masks: a bit per control at its input number modulo 32 ("PINone" 52 is bit 20, an unknown
// word's -1 bit 31); the 3-D plug-in adds drive roll and pitch, aim throttle and roll; the look
// mask counts only its two controls.
TEST(AITemplateCommandTable, ControlMasksFollowTheControls) {
    AICommandConsole console;
    const AICommandCase cases[] = {
        {"AITemplatePlugIn.create ControlInfo flat", nullptr, nullptr},
        {"AITemplatePlugIn.driveControls", "1048576", ""},
        {"AITemplatePlugIn.driveThrottleControl PIThrottle", "", ""},
        {"AITemplatePlugIn.driveTurnControl PIYaw", "", ""},
        {"AITemplatePlugIn.driveControls", "9", ""},
        {"AITemplatePlugIn.driveTurnControl PIThrottle", "", ""},
        {"AITemplatePlugIn.driveControls", "8", ""},
        {"AITemplatePlugIn.driveTurnControl Sideways", "",
         "\nSTREAM_WARNING: Error: Sideways is not a known PlayerInputMap"},
        {"AITemplatePlugIn.driveTurnControl", "", "\nSTREAM_WARNING: Error: Unknown PlayerInputMap"},
        {"AITemplatePlugIn.driveControls", "-2147483640", ""},  // bits 31 and 3
        {"AITemplatePlugIn.driveRollControl PIRoll", kTemplateRowNotFound, ""},
        {"AITemplatePlugIn.maxClimbAngle", kTemplateRowNotFound, ""},
        {"AITemplatePlugIn.create ControlInfo3d air", nullptr, nullptr},
        {"AITemplatePlugIn.maxClimbAngle", "0", ""},
        {"AITemplatePlugIn.aimVerticalControl PIPitch", "", ""},
        {"AITemplatePlugIn.aimHorizontalControl PIYaw", "", ""},
        {"AITemplatePlugIn.aimControls", "1048579", ""},  // the 3-D pair still on "PINone"
        {"AITemplatePlugIn.aimThrottleControl PIThrottle", "", ""},
        {"AITemplatePlugIn.aimRollControl PIRoll", "", ""},
        {"AITemplatePlugIn.aimControls", "15", ""},
        {"AITemplatePlugIn.lookControls", "1048576", ""},
        {"AITemplatePlugIn.lookVerticalControl PIRoll", "", ""},
        {"AITemplatePlugIn.lookControls", "1048580", ""},
        {"AITemplatePlugIn.driveRollControl PIRoll", "", ""},
        {"AITemplatePlugIn.drivePitchControl PIPitch", "", ""},
        {"AITemplatePlugIn.driveControls", "1048582", ""},  // throttle and turn still on "PINone"
    };
    console.expectCases(cases);
}

// The registries' answers: success texts (a debug line for AI and weapon templates and plug-ins),
// duplicates and unknown kinds leaving nothing active, the kit reader's warning before its
// refusal, plug-ins added and replaced by kind.
TEST(AITemplateCommandTable, TheRegistriesReportWhatTheyDid) {
    AICommandConsole console;
    console.startAI();
    const std::string exists = "Error: Template 'Soldier' already exists";
    const AICommandCase cases[] = {
        {"AITemplate.active", "", ""},
        {"AITemplate.addPlugIn Legs", "Error: No active template", "\nSTREAM_WARNING: No active template"},
        {"AITemplate.create Soldier", "AITemplate 'Soldier' successfully created",
         "\nSTREAM_DEBUG: AITemplate 'Soldier' successfully created"},
        {"AITemplate.active", "Soldier", ""},
        {"AITemplate.addType ITAir", "", ""},
        {"AITemplate.addType ITNaval", "", ""},
        {"AITemplate.types", "80", ""},
        {"AITemplate.addType Boats", "", "\nSTREAM_WARNING: Error: Boats is not a known InformationType"},
        {"AITemplate.types", "80", ""},
        {"AITemplate.types 0", "", ""},
        {"AITemplate.types", "0", ""},
        {"AITemplate.addPlugIn Legs", "AITemplatePlugIn 'Legs' doesn't exist",
         "\nSTREAM_WARNING: AITemplatePlugIn 'Legs' doesn't exist"},
        {"AITemplatePlugIn.create Mobile Legs", "AITemplatePlugIn 'Legs' successfully created",
         "\nSTREAM_DEBUG: AITemplatePlugIn 'Legs' successfully created"},
        {"AITemplatePlugIn.create Mobile Wheels", nullptr, nullptr},
        {"AITemplate.addPlugIn Legs", "Successfully added plugin Legs", ""},
        {"AITemplate.addPlugIn Wheels", "Successfully added plugin Wheels", ""},
        {"AITemplatePlugIn.create Cover Legs", "Error: TemplatePlugIn 'Legs' already exists",
         "\nSTREAM_ERROR: TemplatePlugIn 'Legs' already exists"},
        {"AITemplatePlugIn.active", "", ""},
        {"AITemplatePlugIn.maxSpeed 3", kTemplateRowNotFound, ""},
        {"AITemplatePlugIn.create mobile m2", "TemplatePlugIn type 'mobile' doesn't exist",
         "\nSTREAM_WARNING: TemplatePlugIn type 'mobile' doesn't exist"},
        {"AITemplatePlugIn.active", "", ""},
        {"AITemplatePlugIn.create Mobile", "Too few arguments, the min no of arguments is 2!", ""},
        {"AITemplatePlugIn.create Mobile a b", "Too many arguments, the max no of arguments is 2!", ""},
        {"AITemplate.create Soldier", exists.c_str(), "\nSTREAM_ERROR: Template 'Soldier' already exists"},
        {"AITemplate.active", "", ""},
        {"AITemplate.secondary", kTemplateRowNotFound, ""},
        {"AITemplate.addPlugIn Legs", "Error: No active template", "\nSTREAM_WARNING: No active template"},
        {"AITemplate.active Nobody", "", "\nSTREAM_WARNING: Error: Template 'Nobody' doesn't exists"},
        {"AITemplate.active Soldier", "", ""},
        {"AITemplate.secondary", "0", ""},
        {"weaponTemplate.create Rifle", "WeaponTemplate 'Rifle' successfully created",
         "\nSTREAM_DEBUG: WeaponTemplate 'Rifle' successfully created"},
        {"weaponTemplate.deviationCorrectionTime 0", "", ""},
        {"weaponTemplate.deviationCorrectionTime", "0", ""},
        {"weaponTemplate.create Rifle", "Error: Template 'Rifle' already exists",
         "\nSTREAM_WARNING: Template 'Rifle' already exists"},
        {"weaponTemplate.active", "", ""},
        {"weaponTemplate.active Nobody", "", "\nSTREAM_WARNING: Error: Template 'Nobody' doesn't exists"},
        {"kitTemplate.create Pack Sniper", "Error: Template 'Pack' is of type 'KTNoKit'",
         "\nSTREAM_WARNING: Error: Sniper is an unknown kittype."},
        {"kitTemplate.active", "", ""},
        {"kitTemplate.create First Medic", "KitTemplate 'First' successfully created", ""},
        {"kitTemplate.getType", "KTMedic", ""},
        {"kitTemplate.create Second KTMedic", "KitTemplate 'Second' successfully created", ""},
        {"kitTemplate.create Third 3", "KitTemplate 'Third' successfully created", ""},
        {"kitTemplate.getType", "KTMedic", ""},
        {"kitTemplate.create Third Scout", "Error: Template 'Third' already exists",
         "\nSTREAM_WARNING: Template 'Third' already exists"},
        {"kitTemplate.active", "", ""},
        {"kitTemplate.active Nobody", "", "\nSTREAM_WARNING: Error: Template 'Nobody' doesn't exists"},
    };
    console.expectCases(cases);
    ai::AITemplate* soldier = ai::aiTemplateManager->getTemplate("Soldier");
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->getFlags(), 1u << Mobile);
    EXPECT_EQ(soldier->getPlugIn(Mobile), ai::aiTemplatePlugInManager->getTemplatePlugIn("Wheels"));
    EXPECT_EQ(ai::weaponTemplateManager->getTemplate("Rifle")->getDeviationCorrectionRate(), 0.0f);
    // Every kit stays under its name; the last of a type is the type's template.
    ai::KitTemplateManager& kits = *ai::kitTemplateManager;
    for (const char* name : {"First", "Second", "Third"}) EXPECT_NE(kits.getTemplate(name), nullptr) << name;
    EXPECT_EQ(kits.getTemplate(vosk::qv::KTMedic), kits.getTemplate("Third"));
    EXPECT_EQ(kits.getTemplate("Pack"), nullptr);
}

// The templates' values, set and read back while one is active and not found while none is: none
// made yet, and after a create that failed.
TEST(AITemplateCommandTable, TemplateWeaponAndKitValuesAreReachedWhileOneIsActive) {
    AICommandConsole console;
    console.startAI();
    expectNotFound(console, "AITemplate", kTemplateRows);
    expectNotFound(console, "weaponTemplate", kWeaponRows);
    expectNotFound(console, "kitTemplate", kKitRows);
    console.run("AITemplate.create Box");
    setAndReadBack(console, "AITemplate", kTemplateRows, 0);
    console.run("weaponTemplate.create Gun");
    setAndReadBack(console, "weaponTemplate", kWeaponRows, 0);
    EXPECT_EQ(ai::weaponTemplateManager->getActiveTemplate()->getDeviationCorrectionRate(), 0.25f);
    console.run("kitTemplate.create Bag KTMedic");
    setAndReadBack(console, "kitTemplate", kKitRows, 0);
    console.run("AITemplate.create Box");
    console.run("weaponTemplate.create Gun");
    console.run("kitTemplate.create Bag Medic");
    expectNotFound(console, "AITemplate", kTemplateRows);
    expectNotFound(console, "weaponTemplate", kWeaponRows);
    expectNotFound(console, "kitTemplate", kKitRows);
    // The values stay with the templates.
    console.run("AITemplate.active Box");
    console.run("weaponTemplate.active Gun");
    console.run("kitTemplate.active Bag");
    expectStored(console, "AITemplate", kTemplateRows, 0);
    expectStored(console, "weaponTemplate", kWeaponRows, 0);
    expectStored(console, "kitTemplate", kKitRows, 0);
}

// A plug-in shared by two templates, replaced in one of them, lives on through the AI's reset and
// kill without being freed twice; names are free again after the reset.
TEST(AITemplateCommandTable, SharedPlugInsLiveThroughKillAndReset) {
    AICommandConsole console;
    console.startAI();
    const AICommandCase shared[] = {
        {"AITemplatePlugIn.create Cover Wall", nullptr, nullptr},
        {"AITemplatePlugIn.create Cover Fence", nullptr, nullptr},
        {"AITemplate.create Hut", nullptr, nullptr},
        {"AITemplate.addPlugIn Wall", "Successfully added plugin Wall", ""},
        {"AITemplate.create Shed", nullptr, nullptr},
        {"AITemplate.addPlugIn Wall", "Successfully added plugin Wall", ""},
        {"AITemplate.addPlugIn Fence", "Successfully added plugin Fence", ""},
    };
    console.expectCases(shared);
    EXPECT_EQ(ai::aiTemplateManager->getTemplate("Hut")->getPlugIn(Cover),
              ai::aiTemplatePlugInManager->getTemplatePlugIn("Wall"));
    console.run("AI.reset");
    ASSERT_NE(ai::AITemplatePlugInManager::m_instance, nullptr);
    EXPECT_EQ(ai::aiTemplatePlugInManager->getTemplatePlugIn("Wall"), nullptr);
    console.expectCases(shared);
    console.run("AI.kill");
    EXPECT_EQ(console.run("AITemplatePlugIn.create Cover Wall"), kTemplateRowNotFound);
}

}  // namespace
