// The words with which scripts name the strategic AI's enumerations, the bots' levels of detail,
// the plan statement kinds, the player inputs and the radio messages: every value's name written
// and read back, the other texts each reader accepts, and what unknown texts and values give.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AI/BotLodLevel.h"
#include "AI/Module/AIConsoleTypes.h"
#include "AI/Module/CombatStrengthTypeText.h"
#include "AIBotActionPlan/BAPStatementType.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIStrategic/StrategyCondition.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "AIStrategicEntity/AIStrategicObject.h"
#include "AIStrategicMap/Map/TemperatureTree.h"
#include "AIStrategicMap/StatusMap.h"
#include "Engine/Core/Debug.h"

namespace {

namespace ai = vosk::qv::ai;
namespace zarn = vosk::zarn;
using SC = ai::StrategyCondition;

// One type's reader and writer, each giving its result and the channel output it caused.
struct TextForm {
    // Takes a text and gives the value it became, as an int, paired with what the channels printed
    // meanwhile. An empty second half means the reader accepted the text silently.
    std::function<std::pair<int, std::string>(const std::string&)> read;
    // Takes a value as a plain int, so the tests can also ask for numbers that no name stands for,
    // and gives the written text paired with the channel output.
    std::function<std::pair<std::string, std::string>(int)> write;
};

// Catches channel output for as long as it lives. Two of these must not overlap: the destructor
// sets the channel stream to null instead of putting back the earlier one, so an inner capture
// would end the outer one too.
class Channels {
public:
    Channels() { zarn::setChannelStream(&mOut); }
    // Runs before mOut is destroyed, so the channels drop their pointer while the stream still
    // exists.
    ~Channels() { zarn::setChannelStream(nullptr); }
    // Returns a copy, which outlives the capture. The forms rely on this, as they hand the text
    // out of the scope that holds the Channels object.
    std::string text() const { return mOut.str(); }

private:
    std::ostringstream mOut;
};

// Builds the form of a type that has stream operators. The lambdas capture nothing, and a call
// makes its own streams and its own Channels, so no stream state or warning carries over from one
// call to the next.
template <class E>
TextForm textForm() {
    return {[](const std::string& text) {
                Channels channels;
                std::istringstream in(text);
                // Starts at zero, so a reader that stored nothing would show up as value 0.
                // Fallbacks such as -1 or 48 can therefore only come from the reader itself.
                E value{};
                in >> value;
                // The pair is built before the locals are destroyed, so the channel text is taken
                // while the capture is still running.
                return std::make_pair(int(value), channels.text());
            },
            [](int value) {
                Channels channels;
                std::ostringstream out;
                // The cast hands the number on unchecked, which is how the writer gets to see
                // values such as 41 for Node or 21 for ObjectType.
                out << E(value);
                return std::make_pair(out.str(), channels.text());
            }};
}

// A type read and written as a command argument and result (the radio message is only read).
template <class T>
TextForm consoleForm() {
    // The text goes to parse whole, not through a stream, so even an empty text arrives as it is.
    // The table of other texts uses this for Radio.
    return {[](const std::string& text) {
                Channels channels;
                T value{};
                // Only the stored value and the channel output are compared; anything parse may
                // return is not looked at.
                zarn::ConsoleType<T>::parse(text, value);
                return std::make_pair(int(value), channels.text());
            },
            [](int value) {
                Channels channels;
                std::string text;
                // The test depends on T, so for a type without a format function the call is
                // dropped instead of failing to compile. Writing such a type gives an empty text
                // and no warning, which is why Radio has no row in the tables that write.
                if constexpr (requires { zarn::ConsoleType<T>::format(T{}); })
                    text = zarn::ConsoleType<T>::format(T(value));
                return std::make_pair(text, channels.text());
            }};
}

// Names the rows of the test tables. The enumerators double as indices into the array in form(),
// so both lists must keep the same order: Lod is 11 and picks the twelfth entry, the BotLodLevel
// form.
enum Form {
    Node,
    Strength,
    ConditionType,
    ConditionStrength,
    CompareType,
    ConditionSide,
    Compare,
    Conditional,
    ObjectType,
    Status,
    Direction,
    Lod,
    Statement,
    Information,
    Input,
    Radio
};
// Looks up the form of an enumerator without a bounds check. The array takes its size from its
// initialisers, so the compiler does not notice an enumerator added here without an entry; its
// lookup would run past the end.
const TextForm& form(Form f) {
    // Built once, at the first call, and kept until the program ends, so the returned references
    // stay valid.
    static const TextForm forms[] = {textForm<ai::TemperatureTreeNode>(),
                                     textForm<ai::CombatStrengthType>(),
                                     textForm<SC::ConditionType>(),
                                     textForm<SC::ConditionStrength>(),
                                     textForm<SC::CompareType>(),
                                     textForm<SC::ConditionSide>(),
                                     textForm<SC::Compare>(),
                                     textForm<SC::Conditional>(),
                                     textForm<ai::AIStrategicObject::StrategicObjectType>(),
                                     textForm<ai::StatusMap::Status>(),
                                     textForm<ai::LandingZoneDirection>(),
                                     textForm<ai::BotLodLevel>(),
                                     textForm<ai::BAPStatementType>(),
                                     textForm<ai::InformationType>(),
                                     consoleForm<zarn::io::PlayerInputMap>(),
                                     consoleForm<vosk::qv::menu::RadioMessage>()};
    return forms[f];
}

// What the channels put before a warning. It begins with its own line break, so several warnings
// in a row are expected as plain concatenations with nothing between them.
const std::string kWarning = "\nSTREAM_WARNING: ";

// A table laid out by hand, several entries a line.
// clang-format off
TEST(StrategicEnumTexts, EveryNameIsWrittenAndReadBack) {
    // One type's names in the order of their values. Position is what counts: a name put into the
    // middle of a row moves all later ones up by one.
    struct Names {
        Form form;
        int first;  // the value of the first name; the others follow, "" marking a value without one
        std::vector<const char*> names;
    };
    // Gaps are filled with "" to keep the count right. In the Input row PICrouch is 29, fourteen
    // empty entries cover 30 to 43, and PISayAll lands on 44. ObjectType starts at 1, so its two
    // gaps fall on 21 and 25.
    const Names all[] = {
        {Node, 0,
         {"TTNTop", "TTNDynamic", "TTNStatic", "TTNFriendly", "TTNHostile", "TTNTactical", "TTNStrategic",
          "TTNFriendGroundAndNaval", "TTNHostileGroundAndNaval", "TTNFriendArtillery", "TTNHostileArtillery",
          "TTNFriendGround", "TTNFriendNaval", "TTNFriendAir", "TTNHostileGround", "TTNHostileAir", "TTNHostileNaval",
          "TTNFriendGroundFixed", "TTNFriendGroundMobile", "TTNFriendNavalFixed", "TTNFriendNavalMobile",
          "TTNFriendAirFixed", "TTNFriendAirMobile", "TTNHostileGroundFixed", "TTNHostileGroundMobile",
          "TTNHostileNavalFixed", "TTNHostileNavalMobile", "TTNHostileAirFixed", "TTNHostileAirMobile",
          "TTNDefensivePos", "TTNTopography", "TTNEditors", "TTNFixedWeapons", "TTNAirfield", "TTNProduction",
          "TTNRadar", "TTNTransportation", "TTNControlPoint", "TTNSupplies", "TTNSuppliesRepair",
          "TTNSuppliesAmmunition"}},
        {Strength, 0,
         {"CSTInfantry", "CSTLightArmour", "CSTHeavyArmour", "CSTNavalArmour", "CSTSubmarine", "CSTAir",
          "CSTNumberOfTypes"}},
        {ConditionType, 0, {"Constant", "Homogeneous", "Heterogeneous"}},
        {ConditionStrength, 0,
         {"Required", "RequiredPositive", "RequiredNegative", "Advisory", "AdvisoryPositive", "AdvisoryNegative"}},
        {CompareType, 0, {"Crisp", "Fuzzy", "FuzzySqr"}},
        {ConditionSide, 0, {"Friendly", "Enemy", "Both"}},
        {Compare, 0,
         {"Equal", "EqualGreater", "EqualSmaller", "Quotient", "QuotientGreater", "QuotientSmaller", "Difference",
          "DifferenceGreater", "DifferenceSmaller"}},
        {Conditional, 0,
         {"Carrier", "BattleShip", "LCVP", "Naval", "Bomber", "Fighter", "AntiAir", "Air", "Infantery", "Artillery",
          "AntiTank", "HeavyAttack", "FastAttack", "Security", "AverageStrategicStrength", "AttackStrategicStrength",
          "DefenceStrategicStrength", "Ticket", "ControlPoint", "Time", "StartTime", "Attacks", "Defences",
          "NumberOfFriendlyAreas", "NumberOfNeutralAreas", "NumberOfHostileAreas", "Flank", "Base", "Close", "Centre",
          "Remote", "Route", "Bridge", "North", "West", "South", "East", "FrontFlank", "FrontBase", "FrontClose",
          "FrontCentre", "FrontRemote", "FrontNeutral", "Front", "Safe", "EnemyObject", "UnReachable",
          "UnitConstant"}},
        {ObjectType, 1,
         {"Flank", "Centre", "Base", "Close", "Remote", "AirSpawner", "LandSpawner", "NavalSpawner", "SoldierSpawner",
          "StrongPoint", "ChokePoint", "Bridge", "AirField", "SupplyPoint", "Route", "ControlPoint", "North", "West",
          "South", "East", "", "Front", "Safe", "Enemy", "", "Neutral"}},
        {Status, 0, {"Owned", "Hostile", "Neutral", "Unknown"}},
        {Direction, 0, {"LZXMin", "LZZMin", "LZXMax", "LZZMax", "LZUndefined"}},
        {Lod, 0, {"BLLFull", "BLLMedium", "BLLLight", "BLLNone"}},
        {Statement, 0,
         {"BAPSTParallel", "BAPSTSerial", "BAPSTPlanEnd", "BAPSTIf", "BAPSTWait", "BAPSTWhile", "BAPSTAimAt",
          "BAPSTMoveTo", "BAPSTMoveToDirection", "BAPSTMoveToObject", "BAPSTTrigger", "BAPSTTriggerContinously",
          "BAPSTIdle", "BAPSTResetControls", "BAPSTInfoWrapper", "BAPSTAimingWrapper", "BAPSTFinishedWrapper",
          "BAPSTWeaponWrapper", "BAPSTSense", "BAPSTLookAt", "BAPSTTurn", "BAPSTRoll3d", "BAPSTSoldierPose",
          "BAPSTUpdateVehicle", "BAPSTChangeWeapon", "BAPSTICChangeVehicle", "BAPSTICScout", "BAPSTICTurnLock",
          "BAPSTEvaluate", "BAPSTNotifyBot", "BAPSTPhysicsEnable"}},
        {Information, 0,
         {"ITProduction", "ITAmmunition", "ITRepair", "ITUnit", "ITAir", "ITGround", "ITNaval", "ITControlpoint",
          "ITRadar", "ITAirfield", "ITTransportation", "ITArtillery", "ITFixed", "ITCover", "ITMobile", "ITEditors",
          "ITTopography", "ITUnmanned", "ITLowPriority", "ITStructure", "ITBiological", "ITVegetation", "ITSoldier",
          "ITObstructedView", "ITNoTemperature", "ITNoRender", "ITNoChildRender", "ITScaleRender", "ITSampling"}},
        {Input, 0,
         {"PIYaw", "PIPitch", "PIRoll", "PIThrottle", "PIMouseLookX", "PIMouseLookY", "PICameraX", "PICameraY", "PIFire",
          "PIAction", "PIUse", "PIMouseLook", "PIWalk", "PIRun", "PIMenuSelect1", "PIMenuSelect2", "PIMenuSelect3",
          "PIMenuSelect4", "PIMenuSelect5", "PIMenuSelect6", "PIMenuSelect7", "PIMenuSelect8", "PIMenuSelect9",
          "PIAltFire", "PIReload", "PIDrop", "PIToggleCameraMode", "PIToggleCamera", "PILie", "PICrouch", "", "", "", "",
          "", "", "", "", "", "", "", "", "", "", "PISayAll", "PISayTeam", "PINextItem", "PIPrevItem",
          "PICommunication", "", "PIMap", "PIZoomMap", "PINone"}},
    };
    for (const Names& type : all) {
        int value = type.first;
        // Turns the C string into a std::string, so that the comparisons below are by content and
        // not by pointer.
        for (const std::string name : type.names) {
            // Counts on before the empty entries are skipped, since a gap uses up a value too.
            const int v = value++;
            if (name.empty()) continue;
            // The empty second half requires silence as well: a correct name written along with a
            // warning fails.
            EXPECT_EQ(form(type.form).write(v), std::make_pair(name, std::string())) << name;
            // The one name that is written but not read: the quantity of value 1.
            if (type.form == Conditional && name == "BattleShip") continue;
            // The way back must give the very number that was written, again without a warning.
            EXPECT_EQ(form(type.form).read(name), std::make_pair(v, std::string())) << name;
        }
    }
}
// clang-format on

TEST(StrategicEnumTexts, ReadersTakeTheirOtherTextsAndFallBackOnUnknownOnes) {
    // One text for a reader with the value and the warning it should give. An empty warning means
    // that the channels stay silent.
    struct Case {
        Form form;
        const char* text;
        int value;
        std::string warning;  // after the channel prefix
    };
    // The fallback differs by type: -1 for Node, Information and Input, 0 for Radio, one past the
    // last name for Compare (9) or Conditional (48), and 4 for ConditionType although its names
    // end at 2. Some fallbacks are also named values, so only the warning tells them apart:
    // "Unknown" and "Hostil" both give Status 3, but the second one warns.
    const Case cases[] = {
        {Node, "TTNFriendGround", 11, ""},
        {Node, " \t TTNTop", 0, ""},
        {Node, "TTNFriendground", -1, "Error: TTNFriendground is not a known TemperatureTreeNode"},
        {Node, "TTNTopX", -1, "Error: TTNTopX is not a known TemperatureTreeNode"},
        {Strength, "Infantery", 0, ""},
        {Strength, "Infantry", 0, ""},
        {Strength, "CSTInfantery", 0, ""},
        {Strength, "0", 0, ""},
        {Strength, "LightArmour", 1, ""},
        {Strength, "2", 2, ""},
        {Strength, "NavalArmour", 3, ""},
        {Strength, "Submarine", 4, ""},
        {Strength, "Air", 5, ""},
        {Strength, "All", 6, ""},
        {Strength, "6", 6, "Error: 6 is an unknown Combat Strength Type."},
        {Strength, "air", 6, "Error: air is an unknown Combat Strength Type."},
        {ConditionType, "Area", 4, "Error: Area is an unknown ConditionType."},
        {ConditionStrength, "Optional", 6, "Error: Optional is an unknown ConditionStrength."},
        {CompareType, "crisp", 3, "Error: crisp is an unknown CompareType."},
        {ConditionSide, "Enemy", 1, ""},
        {ConditionSide, "Neither", 3, "Error: Neither is an unknown ConditionSide."},
        {Compare, "=", 0, ""},
        {Compare, ">=", 1, ""},
        {Compare, "<=", 2, ""},
        {Compare, "/", 3, ""},
        {Compare, ">/", 4, ""},
        {Compare, "</", 5, ""},
        {Compare, "-", 6, ""},
        {Compare, ">-", 7, ""},
        {Compare, "<-", 8, ""},
        {Compare, "=>", 9, "Error: => is an unknown Compare."},
        {Conditional, "BattleShip", 48, "Error: BattleShip is an unknown Conditional."},
        {Conditional, "HeavyNaval", 1, ""},
        {Conditional, "Infantry", 8, ""},
        {ObjectType, "Neutral", 26, ""},
        {ObjectType, "Enemy", 24, ""},
        {ObjectType, "Unknown", 27, "Error: Unknown is an unknown StrategicObjectType."},
        {Status, "Neutral", 2, ""},
        {Status, "Unknown", 3, ""},
        {Status, "Hostil", 3, "Error: Hostil is an unknown Status"},
        {Status, "owned", 3, "Error: owned is an unknown Status"},
        {Direction, "XMin", 0, ""},
        {Direction, "0", 0, ""},
        {Direction, "ZMin", 1, ""},
        {Direction, "1", 1, ""},
        {Direction, "XMax", 2, ""},
        {Direction, "2", 2, ""},
        {Direction, "ZMax", 3, ""},
        {Direction, "3", 3, ""},
        {Direction, "Undefined", 4, ""},
        {Direction, "-1", 4, ""},
        {Direction, "4", 4, ""},
        {Direction, "xmin", 4, "Error: xmin is an unknown LandingZoneDirection"},
        {Lod, "Full", 0, ""},
        {Lod, "0", 0, ""},
        {Lod, "Medium", 1, ""},
        {Lod, "1", 1, ""},
        {Lod, "Light", 2, ""},
        {Lod, "2", 2, ""},
        {Lod, "None", 3, ""},
        {Lod, "3", 3, "Error: 3 is an unknown BotLodLevel."},  // no digit for none: read as the fallback
        {Lod, "full", 3, "Error: full is an unknown BotLodLevel."},
        {Statement, "Parallel", 0, ""},
        {Statement, "AImAt", 6, ""},
        {Statement, "AimAt", 31, "Error: AimAt is an unknown BAPStatementType."},
        {Statement, "ChangeVehicle", 25, ""},
        {Statement, "ICScout", 31, "Error: ICScout is an unknown BAPStatementType."},
        {Statement, "TurnLock", 27, ""},
        {Statement, "PhysicsEnable", 30, ""},
        {Statement, "6", 31, "Error: 6 is an unknown BAPStatementType."},
        {Information, "ITControlPoint", -1, "Error: ITControlPoint is not a known InformationType"},
        {Information, "Production", -1, "Error: Production is not a known InformationType"},
        {Information, "0", -1, "Error: 0 is not a known InformationType"},
        {Input, "PISayAll", 44, ""},
        {Input, "c_PIFire", -1, "Error: c_PIFire is not a known PlayerInputMap"},
        {Input, "PIScreenShot", -1, "Error: PIScreenShot is not a known PlayerInputMap"},  // 42 has no name here
        {Input, "pifire", -1, "Error: pifire is not a known PlayerInputMap"},
        {Radio, "RMShipSpotted", 18, ""},
        {Radio, "RMUnitSpotted", 17, ""},
        {Radio, "RMNumberOfRadioMessages", 60, ""},
        {Radio, "RMRoger2", 0, "Error: RMRoger2 is an unknown RadioMessage"},
        {Radio, "", 0, "Error:  is an unknown RadioMessage"},
    };
    for (const Case& c : cases) {
        // The prefix is added only when a warning is expected; otherwise the channel text must be
        // entirely empty.
        const std::string warning = c.warning.empty() ? "" : kWarning + c.warning;
        EXPECT_EQ(form(c.form).read(c.text), std::make_pair(c.value, warning)) << c.text;
    }
}

// The values lie just past the last name, below the first, or in the gaps of a row, such as 21 and
// 25 for ObjectType.
TEST(StrategicEnumTexts, WritersOfValuesWithoutANameWriteNothingButAWarning) {
    struct Case {
        Form form;
        int value;
        const char* text;
        std::string warning;
    };
    // Warnings are compared to the letter, and a type's writer need not word them like its reader:
    // ConditionType reads with "unknown ConditionType." but writes with "unknown Condition Type",
    // without the full stop.
    const Case cases[] = {
        {Node, 41, "", "Error: Unknown TemperatureTreeNode"},
        {Node, -1, "", "Error: Unknown TemperatureTreeNode"},
        {Strength, 7, "", "Error: 7 is an unknown Combat Strength Type"},
        {ConditionType, 3, "", "Error: 3 is an unknown Condition Type"},
        {ConditionStrength, 6, "", "Error: 6 is an unknown Condition Strength"},
        {CompareType, 3, "", "Error: 3 is an unknown CompareType"},
        {ConditionSide, 3, "", "Error: 3 is an unknown ConditionSide."},
        {Compare, -1, "", "Error: -1 is an unknown Compare"},
        {Conditional, 48, "", "Error: 48 is an unknown Conditional"},
        {ObjectType, 0, "", "Error: 0 is an unknown StrategicObjectType"},
        {ObjectType, 21, "", "Error: 21 is an unknown StrategicObjectType"},
        {ObjectType, 25, "", "Error: 25 is an unknown StrategicObjectType"},
        {ObjectType, 27, "", "Error: 27 is an unknown StrategicObjectType"},
        // The status is named after all.
        {Status, 7, "Unknown", "Error: 7 is an unknown Status"},
        {Direction, 5, "", "Error: 5 is an unknown LandingZoneDirection"},
        {Lod, 4, "", "Error: 4 is an unknown BotLodLevel."},
        {Lod, -1, "", "Error: -1 is an unknown BotLodLevel."},
        {Statement, 31, "", "Error: 31 is an unknown BAPStatementType."},
        {Information, 29, "", "Error: Unknown InformationType"},
        {Information, -1, "", "Error: Unknown InformationType"},
        {Input, 30, "", "Error: Unknown PlayerInputMap"},
        {Input, 49, "", "Error: Unknown PlayerInputMap"},
        {Input, 53, "", "Error: Unknown PlayerInputMap"},
        {Input, -1, "", "Error: Unknown PlayerInputMap"},
    };
    // The prefix is added unconditionally, as a warning is expected in all these rows.
    for (const Case& c : cases)
        EXPECT_EQ(form(c.form).write(c.value), std::make_pair(std::string(c.text), kWarning + c.warning)) << c.value;
}

// Reads several values from one stream, which the forms never do, to show that a rejected word is
// consumed and does not stop the reads after it.
TEST(StrategicEnumTexts, AnUnknownTextLeavesTheStreamReadable) {
    // One capture spans both streams, so their warnings gather in order. Calling form() readers or
    // writers in here would end it early, as their own Channels resets the stream.
    Channels channels;
    std::istringstream in("Bogus Owned Hostile");
    ai::StatusMap::Status first{}, second{}, third{};
    in >> first >> second >> third;
    EXPECT_EQ(first, ai::StatusMap::Unknown);
    EXPECT_EQ(second, ai::StatusMap::Owned);
    // The telling check of the three: Hostile is 1, while an untouched variable would be 0, the
    // same as Owned, and the fallback is 3.
    EXPECT_EQ(third, ai::StatusMap::Hostile);
    // Node names need their prefix, so "Top" is rejected, whereas the Strength reader does take
    // "LightArmour" for CSTLightArmour.
    std::istringstream nodes("Top TTNStatic");
    ai::TemperatureTreeNode a{}, b{};
    nodes >> a >> b;
    // The fallback of this reader is -1, a value the writer has no name for either.
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, ai::TTNStatic);
    // Exactly two warnings, in reading order; the three accepted words add nothing.
    EXPECT_EQ(channels.text(), kWarning + "Error: Bogus is an unknown Status" + kWarning +
                                   "Error: Top is not a known TemperatureTreeNode");
}

}  // namespace
