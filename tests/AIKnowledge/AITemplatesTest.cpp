// The AI's template registries and their script commands, the AI objects that AI templates make
// and the information table their records are reached through.
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "AI/Module/AIModule.h"
#include "AI/Module/AITemplateManagers.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "support/ConsoleLine.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleObject.h"
#include "RERiruVodOrez/GameEnums.h"

using namespace vosk;
using korrin_test::runLine;

namespace {

// Drives the AI's script commands line by line and checks what each answers, what the message
// channels print, which assertions are raised and what the registries then hold. The fixture
// starts the AI module before each test and takes it down after it, so templates, plug-ins and the
// active entry of each registry begin empty every time. Most tests send typed lines through run(),
// then read the same state through the registries' global pointers. Steps inside a test depend on
// each other, because a create also chooses which entry later property lines act on. The last
// tests leave the commands aside in part or altogether and check who owns plug-ins, information
// records and handles, and when each one ends.
struct AITemplates : ::testing::Test {
    AITemplates() {
        // The channels are pointed at this fixture's stream before init(), so anything printed
        // while the module starts lands here as well. The channels member is already built at this
        // point, since members are made before the constructor's body runs.
        zarn::setChannelStream(&channels);
        module->init();
    }
    ~AITemplates() override {
        // Torn down in the reverse sense of the constructor: the module is closed and released,
        // then the AI's shared state is killed. Some tests have already killed the AI by then,
        // through Module::kill() or the AI.kill command, so this sequence must also work a second
        // time.
        module->close();
        module->release();
        qv::ai::Module::kill();
        // Detached last. The stream is a member and dies right after this body, so a channel still
        // pointing at it would write into a destroyed object.
        zarn::setChannelStream(nullptr);
    }
    // The line's answer, then what the channels printed.
    std::string run(const std::string& line) {
        // The line is run in a statement of its own because the operands of + have no fixed order
        // of evaluation. In a single expression the channel text could be collected before the
        // line had printed any of it.
        std::string answer = runLine(line);
        return answer + korrin_test::takeChannelText(channels);
    }
    // Collects what the channels print. run() takes the text out after each line, so a warning
    // shows up in the step that caused it and not again in the next one.
    std::ostringstream channels;
    qv::ai::Module* module = new qv::ai::Module();
};

// One typed line and the whole of what run() must return for it. Channel text begins with a line
// break, so a line with no answer but a warning is written "\nSTREAM_WARNING: ...", and a silent
// line is written "".
struct Step {
    const char* line;
    const char* printed;
};

// Each report as "path:line expression|message;".
std::string placedReports(korrin_test::AssertCapture& asserts) {
    // Unlike expressions(), which joins only the expression and message, this also pins the path
    // and line that each report carries. Reports are joined in the order they were captured, so
    // the order of failures is compared too.
    std::string reports;
    for (const auto& report : asserts.get())
        reports +=
            report.path + ":" + std::to_string(report.line) + " " + report.expression + "|" + report.message + ";";
    return reports;
}

void runSteps(AITemplates& t, std::initializer_list<Step> steps) {
    // Steps run strictly in order, since most of them rely on the entry that an earlier one made
    // active. EXPECT lets the rest go on after a mismatch, and the trace names the typed line,
    // which the compared text alone would not show. One wrong step early on can therefore make
    // later ones fail as well.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        EXPECT_EQ(t.run(s.line), s.printed);
    }
}

TEST_F(AITemplates, AITemplateAndPlugInCommands) {
    korrin_test::AssertCapture asserts;
    // Set again once the capture exists, so that run() reads from this fixture's stream whatever
    // making the capture does to the channels. The other tests that pair a capture with typed
    // lines keep the same order.
    zarn::setChannelStream(&channels);
    // A successful create makes the new entry active; a create with a name already taken leaves
    // nothing active, after which property lines answer "Unknown object or method!". That same
    // answer comes when the active plug-in is of a kind without the property. Type bits add up:
    // ITAir gives 16, ITSoldier adds 4194304, which makes 4194320, while the unknown ITAri changes
    // nothing. An unknown input name, by contrast, does replace the stored input, so the next read
    // warns too.
    runSteps(*this,
             {
                 {"AITemplate.active", ""},
                 {"AITemplate.addPlugIn Body", "Error: No active template\nSTREAM_WARNING: No active template"},
                 {"AITemplate.secondary 1", "Unknown object or method!"},
                 {"AITemplate.create Soldier",
                  "AITemplate 'Soldier' successfully created\nSTREAM_DEBUG: AITemplate 'Soldier' successfully created"},
                 {"AITemplate.active", "Soldier"},
                 {"AITemplate.addType ITAir", ""},
                 {"AITemplate.types", "16"},
                 {"AITemplate.addType ITAri", "\nSTREAM_WARNING: Error: ITAri is not a known InformationType"},
                 {"AITemplate.types", "16"},
                 {"AITemplate.addType ITSoldier", ""},
                 {"AITemplate.types", "4194320"},
                 {"AITemplate.secondary 1", ""},
                 {"AITemplate.secondary", "1"},
                 {"AITemplate.create soldier",
                  "AITemplate 'soldier' successfully created\nSTREAM_DEBUG: AITemplate 'soldier' successfully created"},
                 {"AITemplate.create Soldier",
                  "Error: Template 'Soldier' already exists\nSTREAM_ERROR: Template 'Soldier' already exists"},
                 {"AITemplate.active", ""},
                 {"AITemplate.secondary 0", "Unknown object or method!"},
                 {"AITemplate.active Nobody", "\nSTREAM_WARNING: Error: Template 'Nobody' doesn't exists"},
                 {"AITemplate.active Soldier", ""},
                 {"AITemplate.addPlugIn Body",
                  "AITemplatePlugIn 'Body' doesn't exist\nSTREAM_WARNING: AITemplatePlugIn 'Body' doesn't exist"},
                 {"AITemplatePlugIn.create cover Hide",
                  "TemplatePlugIn type 'cover' doesn't exist\nSTREAM_WARNING: "
                  "TemplatePlugIn type 'cover' doesn't exist"},
                 {"AITemplatePlugIn.active", ""},
                 {"AITemplatePlugIn.create Mobile Legs",
                  "AITemplatePlugIn 'Legs' successfully created\nSTREAM_DEBUG: AITemplatePlugIn 'Legs' successfully "
                  "created"},
                 {"AITemplatePlugIn.active", "Legs"},
                 {"AITemplatePlugIn.maxSpeed 30", ""},
                 {"AITemplatePlugIn.maxSpeed", "30"},
                 {"AITemplatePlugIn.avoidCollisionLookAhead", "5"},
                 {"AITemplatePlugIn.avoidCollisionLookAhead 2.5", ""},
                 {"AITemplatePlugIn.avoidCollisionLookAhead", "2.5"},
                 {"AITemplatePlugIn.coverValue", "Unknown object or method!"},
                 {"AITemplatePlugIn.create Cover Legs",
                  "Error: TemplatePlugIn 'Legs' already exists\nSTREAM_ERROR: TemplatePlugIn 'Legs' already exists"},
                 {"AITemplatePlugIn.maxSpeed", "Unknown object or method!"},
                 {"AITemplatePlugIn.create ControlInfo Drive",
                  "AITemplatePlugIn 'Drive' successfully created\n"
                  "STREAM_DEBUG: AITemplatePlugIn 'Drive' successfully created"},
                 {"AITemplatePlugIn.maxClimbAngle", "Unknown object or method!"},
                 {"AITemplatePlugIn.driveRollControl PIRoll", "Unknown object or method!"},
                 {"AITemplatePlugIn.driveTurnControl", "PINone"},
                 {"AITemplatePlugIn.driveTurnControl PIYaw", ""},
                 {"AITemplatePlugIn.driveTurnControl", "PIYaw"},
                 {"AITemplatePlugIn.lookHorizontalControl PISayAll", ""},
                 {"AITemplatePlugIn.lookHorizontalControl", "PISayAll"},
                 {"AITemplatePlugIn.lookHorizontalControl MouseLookX",
                  "\nSTREAM_WARNING: Error: MouseLookX is not a known PlayerInputMap"},
                 {"AITemplatePlugIn.lookHorizontalControl", "\nSTREAM_WARNING: Error: Unknown PlayerInputMap"},
                 {"AITemplatePlugIn.create ControlInfo3d Fly",
                  "AITemplatePlugIn 'Fly' successfully created\n"
                  "STREAM_DEBUG: AITemplatePlugIn 'Fly' successfully created"},
                 {"AITemplatePlugIn.maxClimbAngle 12.5", ""},
                 {"AITemplatePlugIn.driveThrottleControl PIZoomMap", ""},
                 {"AITemplatePlugIn.driveThrottleControl", "PIZoomMap"},
                 {"AITemplatePlugIn.drivePitchControl PIPitch", ""},
                 {"AITemplatePlugIn.drivePitchControl", "PIPitch"},
                 {"AITemplatePlugIn.maxClimbAngle", "12.5"},
                 {"AITemplatePlugIn.create Physical Body",
                  "AITemplatePlugIn 'Body' successfully created\n"
                  "STREAM_DEBUG: AITemplatePlugIn 'Body' successfully created"},
                 {"AITemplatePlugIn.setStrType HeavyArmour", ""},
                 {"AITemplatePlugIn.getStrType", "2"},
                 {"AITemplatePlugIn.create Unit Crew",
                  "AITemplatePlugIn 'Crew' successfully created\n"
                  "STREAM_DEBUG: AITemplatePlugIn 'Crew' successfully created"},
                 {"AITemplatePlugIn.equipmentType", "777"},
                 {"AITemplatePlugIn.setBattleStrength 0 5", ""},
                 {"AITemplatePlugIn.selectKey", "PIMenuSelect1"},
                 {"AITemplatePlugIn.selectKey PIMenuSelect2", ""},
                 {"AITemplatePlugIn.selectKey", "PIMenuSelect2"},
                 {"AITemplatePlugIn.selectKey PIUse", ""},
                 {"AITemplatePlugIn.selectKey", "PIUse"},
                 {"AITemplatePlugIn.selectKey Seat", "\nSTREAM_WARNING: Error: Seat is not a known PlayerInputMap"},
                 {"AITemplatePlugIn.selectKey", "\nSTREAM_WARNING: Error: Unknown PlayerInputMap"},
                 {"AITemplatePlugIn.selectKey PIMenuSelect2", ""},
                 {"AITemplatePlugIn.setUseNoPathfindingToGetToObject 1", ""},
                 {"AITemplate.addPlugIn Legs", "Successfully added plugin Legs"},
                 {"AITemplate.addPlugIn Body", "Successfully added plugin Body"},
             });
    // Just two of the refused lines raise an assertion. The taken plug-in name 'Legs' prints an
    // error on the channel but asserts nothing, and neither do unknown plug-in kinds, unknown type
    // names or adding a plug-in with no active template.
    EXPECT_EQ(asserts.expressions(), "0|Template 'Soldier' already exists;0|AITemplatePlugIn 'Body' doesn't exist;");
    qv::ai::AITemplate* soldier = qv::ai::aiTemplateManager->getTemplate("Soldier");
    // An unknown name gives null, so the test stops here instead of reading through it.
    ASSERT_NE(soldier, nullptr);
    // Bits 1 and 2 are set after the two addPlugIn lines for Legs and Body. Drive, Fly and Crew
    // were created in the plug-in registry but attached to no template, so they leave no mark
    // here.
    EXPECT_EQ(soldier->getFlags(), 0b110u);
    // Names are told apart by case: "Soldier" and "soldier" are two templates, and "SOLDIER" is
    // none.
    EXPECT_EQ(qv::ai::aiTemplateManager->getTemplate("SOLDIER"), nullptr);
    EXPECT_NE(soldier, qv::ai::aiTemplateManager->getTemplate("soldier"));
    // The registry hands out the base type and the cast is unchecked. It holds because Crew was
    // created with the kind Unit; a different kind in the create line would make every read below
    // undefined.
    auto* crew = static_cast<qv::ai::AITemplateUnit*>(qv::ai::aiTemplatePlugInManager->getTemplatePlugIn("Crew"));
    // The tables take the settings' counts.
    EXPECT_EQ(crew->getBattleStrengths(), (std::vector<int>{5, 0, 0, 0, 0, 0}));
    // The input is stored as its number. PIMenuSelect2, the last name set above, is 15, so the
    // failed "Seat" in between has left no trace.
    EXPECT_EQ(crew->selectKey, 15);
    EXPECT_TRUE(crew->useNoPathfindingToGetToObject);
    // Two strategic strengths and, above, six battle strengths, although the script set just one
    // entry: the tables have their full length from creation, filled with 0.
    EXPECT_EQ(crew->getStrategicStrengths().size(), 2u);
}

// The masks of the inputs a control-info plug-in uses: one bit per input number modulo 32 ("PINone"
// bit 20, an unreadable input bit 31), one bit for two controls on one input, the aircraft's
// extra drive and aim inputs only on the three-dimensional kind; and the values of the cover,
// mobile, armament and aircraft kinds that only their own kind reaches.
TEST_F(AITemplates, ControlMasksAndEachKindsOwnValues) {
    korrin_test::AssertCapture asserts;
    zarn::setChannelStream(&channels);
    // The masks can be followed bit by bit. Both drive inputs start as PINone, which gives 1 << 20
    // = 1048576 once. PIThrottle and PIYaw together give 9, PIPitch is 2, and PIRoll adds 4 to
    // reach 13, with the second PIThrottle on pitch adding nothing. PIFire is bit 8 and the
    // unreadable Trigger bit 31, so the signed result is 256 - 2147483648 = -2147483392.
    runSteps(*this, {
                        {"AITemplatePlugIn.create ControlInfo Ctl",
                         "AITemplatePlugIn 'Ctl' successfully created\nSTREAM_DEBUG: "
                         "AITemplatePlugIn 'Ctl' successfully created"},
                        {"AITemplatePlugIn.driveControls", "1048576"},
                        {"AITemplatePlugIn.driveThrottleControl PIThrottle", ""},
                        {"AITemplatePlugIn.driveTurnControl PIYaw", ""},
                        {"AITemplatePlugIn.driveControls", "9"},
                        {"AITemplatePlugIn.getDriveControls", "9"},
                        {"AITemplatePlugIn.driveControls 1", "Property is only readable!"},
                        {"AITemplatePlugIn.lookVerticalControl PIPitch", ""},
                        {"AITemplatePlugIn.lookHorizontalControl PIPitch", ""},
                        {"AITemplatePlugIn.lookControls", "2"},
                        {"AITemplatePlugIn.aimVerticalControl PIFire", ""},
                        {"AITemplatePlugIn.aimHorizontalControl Trigger",
                         "\nSTREAM_WARNING: Error: Trigger is not a known PlayerInputMap"},
                        {"AITemplatePlugIn.aimControls", "-2147483392"},
                        {"AITemplatePlugIn.aimThrottleControl PIThrottle", "Unknown object or method!"},
                        {"AITemplatePlugIn.maxRollAngle", "Unknown object or method!"},
                        {"AITemplatePlugIn.transparency", "Unknown object or method!"},
                        {"AITemplatePlugIn.create ControlInfo3d Fly",
                         "AITemplatePlugIn 'Fly' successfully created\nSTREAM_DEBUG: "
                         "AITemplatePlugIn 'Fly' successfully created"},
                        {"AITemplatePlugIn.driveThrottleControl PIThrottle", ""},
                        {"AITemplatePlugIn.driveTurnControl PIYaw", ""},
                        {"AITemplatePlugIn.driveRollControl PIRoll", ""},
                        {"AITemplatePlugIn.drivePitchControl PIThrottle", ""},
                        {"AITemplatePlugIn.driveControls", "13"},
                        {"AITemplatePlugIn.aimVerticalControl PIPitch", ""},
                        {"AITemplatePlugIn.aimHorizontalControl PIYaw", ""},
                        {"AITemplatePlugIn.aimThrottleControl", "PINone"},
                        {"AITemplatePlugIn.aimThrottleControl PIThrottle", ""},
                        {"AITemplatePlugIn.aimRollControl PIRoll", ""},
                        {"AITemplatePlugIn.aimRollControl", "PIRoll"},
                        {"AITemplatePlugIn.aimControls", "15"},
                        {"AITemplatePlugIn.lookControls", "1048576"},
                        {"AITemplatePlugIn.maxRollAngle 40", ""},
                        {"AITemplatePlugIn.maxRollAngle", "40"},
                        {"AITemplatePlugIn.setCameraRelativeMaxRotationDeg 90/200/-400", ""},
                        {"AITemplatePlugIn.create Cover Wall",
                         "AITemplatePlugIn 'Wall' successfully created\nSTREAM_DEBUG: "
                         "AITemplatePlugIn 'Wall' successfully created"},
                        {"AITemplatePlugIn.transparency 0.25", ""},
                        {"AITemplatePlugIn.transparency", "0.25"},
                        {"AITemplatePlugIn.isTurnable 1", "Unknown object or method!"},
                        {"AITemplatePlugIn.driveControls", "Unknown object or method!"},
                        {"AITemplatePlugIn.create Mobile Legs",
                         "AITemplatePlugIn 'Legs' successfully created\nSTREAM_DEBUG: "
                         "AITemplatePlugIn 'Legs' successfully created"},
                        {"AITemplatePlugIn.isTurnable", "0"},
                        {"AITemplatePlugIn.isTurnable 1", ""},
                        {"AITemplatePlugIn.isTurnable", "1"},
                        {"AITemplatePlugIn.setIsAntiAircraft 1", "Unknown object or method!"},
                        {"AITemplatePlugIn.create Armament Flak",
                         "AITemplatePlugIn 'Flak' successfully created\nSTREAM_DEBUG: "
                         "AITemplatePlugIn 'Flak' successfully created"},
                        {"AITemplatePlugIn.setIsAntiAircraft 1", ""},
                        {"AITemplatePlugIn.maxSpeed", "Unknown object or method!"},
                    });
    qv::ai::AITemplatePlugInManager& plugIns = *qv::ai::aiTemplatePlugInManager;
    // Fly was created as ControlInfo3d, which is what makes this unchecked cast valid; the casts
    // for Wall and Flak below rest on their create lines in the same way.
    const auto* fly = static_cast<qv::ai::AITemplateControlInfo3d*>(plugIns.getTemplatePlugIn("Fly"));
    // The script gives degrees and the field holds radians: 90 becomes 1.5707964, compared with a
    // tolerance because it comes out of a conversion.
    EXPECT_FLOAT_EQ(fly->cameraRelativeMaxRotation.x, 1.5707964f);
    // 200 and -400 degrees lie beyond half a turn and are held at +180 and -180 degrees rather
    // than wrapped; wrapping 200 would have given -160. The limits are compared exactly.
    EXPECT_EQ(fly->cameraRelativeMaxRotation.y, 3.14159274f);
    EXPECT_EQ(fly->cameraRelativeMaxRotation.z, -3.14159274f);
    // The script set just the maximum, so this is the minimum's value from creation: half a turn
    // in the negative direction.
    EXPECT_EQ(fly->cameraRelativeMinRotation.x, -3.14159274f);
    EXPECT_EQ(static_cast<qv::ai::AITemplateCover*>(plugIns.getTemplatePlugIn("Wall"))->transparency, 0.25f);
    EXPECT_TRUE(static_cast<qv::ai::AITemplateArmament*>(plugIns.getTemplatePlugIn("Flak"))->isAntiAircraft);
    EXPECT_EQ(asserts.expressions(), "");
}

// The registration of the four registries' commands, in order: object (the dynamic name), name,
// kind, access, argument counts and types, result type.
TEST_F(AITemplates, CommandsAreRegisteredAsDeclared) {
    // Short names that keep the table below to one line per command: a method, a property that can
    // be read and written, and a property that can just be read.
    constexpr int M = zarn::CTMethod, P = zarn::CTProperty, R = zarn::CTReadOnlyProperty;
    const struct {
        const char* object;
        const char* name;
        // For a property the counts tell reading from writing: no argument reads and one argument
        // writes, hence 0 to 1. A read-only property has 0 and 0, which is why "driveControls 1"
        // is refused in the masks test. Methods here take a fixed number, so both counts are
        // equal.
        int kind, minArgs, maxArgs;
        // Argument types are joined by one space and compared as plain text. The spelling
        // therefore matters: "io::PlayerInputMap" on the plug-in commands and
        // "zarn::io::PlayerInputMap" on the weapon ones are different entries, and neither can be
        // swapped for the other.
        const char* argTypes;
        const char* result;
    } rows[] = {
        {"aITemplate", "create", M, 1, 1, "_STL::string", "_STL::string"},
        {"aITemplate", "active", P, 0, 1, "_STL::string", "_STL::string"},
        {"aITemplate", "types", P, 0, 1, "int", "int"},
        {"aITemplate", "degeneration", P, 0, 1, "float", "float"},
        {"aITemplate", "allowedTimeDiff", P, 0, 1, "float", "float"},
        {"aITemplate", "basicTemp", P, 0, 1, "float", "float"},
        {"aITemplate", "commonKnowledge", P, 0, 1, "bool", "bool"},
        {"aITemplate", "secondary", P, 0, 1, "bool", "bool"},
        {"aITemplate", "addType", M, 1, 1, "ai::InformationType", "void"},
        {"aITemplate", "addPlugIn", M, 1, 1, "_STL::string", "_STL::string"},
        {"aITemplatePlugIn", "create", M, 2, 2, "_STL::string _STL::string", "_STL::string"},
        {"aITemplatePlugIn", "active", P, 0, 1, "_STL::string", "_STL::string"},
        {"aITemplatePlugIn", "coverValue", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "transparency", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "vehicleNumber", P, 0, 1, "int", "int"},
        {"aITemplatePlugIn", "maxSpeed", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "lodHeight", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "turnRadius", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "coverSearchRadius", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "avoidCollisionLookAhead", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "isTurnable", P, 0, 1, "bool", "bool"},
        {"aITemplatePlugIn", "setSoundSphereRadius", M, 2, 2, "float float", "void"},
        {"aITemplatePlugIn", "setHearingProbability", M, 2, 2, "float float", "void"},
        {"aITemplatePlugIn", "getStrType", M, 0, 0, "", "int"},
        {"aITemplatePlugIn", "setStrType", M, 1, 1, "CombatStrengthType", "void"},
        {"aITemplatePlugIn", "setIsAntiAircraft", M, 1, 1, "bool", "void"},
        {"aITemplatePlugIn", "equipmentType", P, 0, 1, "int", "int"},
        {"aITemplatePlugIn", "setBattleStrength", M, 2, 2, "int int", "void"},
        {"aITemplatePlugIn", "setStrategicStrength", M, 2, 2, "int int", "void"},
        {"aITemplatePlugIn", "selectKey", P, 0, 1, "io::PlayerInputMap", "io::PlayerInputMap"},
        {"aITemplatePlugIn", "setUseNoPathfindingToGetToObject", M, 1, 1, "bool", "void"},
        {"aITemplatePlugIn", "setHasExposedSoldier", M, 1, 1, "bool", "void"},
        {"aITemplatePlugIn", "setAlwaysTargetSoldier", M, 1, 1, "bool", "void"},
        {"aITemplatePlugIn", "driveControls", R, 0, 0, "", "int"},
        {"aITemplatePlugIn", "aimControls", R, 0, 0, "", "int"},
        {"aITemplatePlugIn", "lookControls", R, 0, 0, "", "int"},
        {"aITemplatePlugIn", "throttleSensitivity", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "pitchSensitivity", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "rollSensitivity", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "yawSensitivity", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "throttleLookAhead", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "pitchLookAhead", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "rollLookAhead", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "yawLookAhead", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "throttleScale", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "pitchScale", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "rollScale", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "yawScale", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "lookVerticalSensitivity", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "lookHorizontalSensitivity", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "lookVerticalLookAhead", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "lookHorizontalLookAhead", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "lookVerticalScale", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "lookHorizontalScale", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "maxSpeedBumpinessFallOff", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "driveThrottleControl", P, 0, 1, "io::PlayerInputMap", "io::PlayerInputMap"},
        {"aITemplatePlugIn", "driveTurnControl", P, 0, 1, "io::PlayerInputMap", "io::PlayerInputMap"},
        {"aITemplatePlugIn", "aimVerticalControl", P, 0, 1, "io::PlayerInputMap", "io::PlayerInputMap"},
        {"aITemplatePlugIn", "aimHorizontalControl", P, 0, 1, "io::PlayerInputMap", "io::PlayerInputMap"},
        {"aITemplatePlugIn", "lookVerticalControl", P, 0, 1, "io::PlayerInputMap", "io::PlayerInputMap"},
        {"aITemplatePlugIn", "lookHorizontalControl", P, 0, 1, "io::PlayerInputMap", "io::PlayerInputMap"},
        {"aITemplatePlugIn", "setCameraRelativeMinRotationDeg", M, 1, 1, "zarn::Vec3", "void"},
        {"aITemplatePlugIn", "setCameraRelativeMaxRotationDeg", M, 1, 1, "zarn::Vec3", "void"},
        {"aITemplatePlugIn", "maxClimbAngle", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "maxRollAngle", P, 0, 1, "float", "float"},
        {"aITemplatePlugIn", "driveRollControl", P, 0, 1, "io::PlayerInputMap", "io::PlayerInputMap"},
        {"aITemplatePlugIn", "drivePitchControl", P, 0, 1, "io::PlayerInputMap", "io::PlayerInputMap"},
        {"aITemplatePlugIn", "aimThrottleControl", P, 0, 1, "io::PlayerInputMap", "io::PlayerInputMap"},
        {"aITemplatePlugIn", "aimRollControl", P, 0, 1, "io::PlayerInputMap", "io::PlayerInputMap"},
        {"weaponTemplate", "create", M, 1, 1, "_STL::string", "_STL::string"},
        {"weaponTemplate", "active", P, 0, 1, "_STL::string", "_STL::string"},
        {"weaponTemplate", "burst", P, 0, 1, "bool", "bool"},
        {"weaponTemplate", "deviation", P, 0, 1, "float", "float"},
        {"weaponTemplate", "deviationCorrectionTime", P, 0, 1, "float", "float"},
        {"weaponTemplate", "indirect", P, 0, 1, "bool", "bool"},
        {"weaponTemplate", "healing", P, 0, 1, "bool", "bool"},
        {"weaponTemplate", "useAimerOnly", P, 0, 1, "bool", "bool"},
        {"weaponTemplate", "drag", P, 0, 1, "float", "float"},
        {"weaponTemplate", "minRange", P, 0, 1, "float", "float"},
        {"weaponTemplate", "maxRange", P, 0, 1, "float", "float"},
        {"weaponTemplate", "weaponActivate", P, 0, 1, "zarn::io::PlayerInputMap", "zarn::io::PlayerInputMap"},
        {"weaponTemplate", "weaponFire", P, 0, 1, "zarn::io::PlayerInputMap", "zarn::io::PlayerInputMap"},
        {"weaponTemplate", "isThrown", P, 0, 1, "bool", "bool"},
        {"weaponTemplate", "soundSphereRadius", P, 0, 1, "float", "float"},
        {"weaponTemplate", "exitVelocity", P, 0, 1, "float", "float"},
        {"weaponTemplate", "getStrength", M, 1, 1, "CombatStrengthType", "int"},
        {"weaponTemplate", "setStrength", M, 2, 2, "CombatStrengthType int", "void"},
        {"kitTemplate", "create", M, 2, 2, "_STL::string KitType", "_STL::string"},
        {"kitTemplate", "active", P, 0, 1, "_STL::string", "_STL::string"},
        {"kitTemplate", "getStrategicStrength", M, 1, 1, "int", "int"},
        {"kitTemplate", "setStrategicStrength", M, 2, 2, "int int", "void"},
        {"kitTemplate", "getBattleStrength", M, 1, 1, "CombatStrengthType", "int"},
        {"kitTemplate", "setBattleStrength", M, 2, 2, "CombatStrengthType int", "void"},
        {"kitTemplate", "getType", M, 0, 0, "", "KitType"},
    };
    // Each object's commands in their order (the objects' places among the AI's others are free).
    for (const char* object : {"aITemplate", "aITemplatePlugIn", "weaponTemplate", "kitTemplate"}) {
        // Each of the four objects walks the table from the top, so rows of different objects
        // could be interleaved without harm. What counts is the order of the rows within one
        // object.
        auto row = std::begin(rows);
        // Moves row forward to the nearest row of the current object, or to the end. It stays put
        // when row already fits, so the loop below has to step past a checked row before calling
        // it again.
        auto next = [&] {
            while (row != std::end(rows) && std::string(row->object) != object) ++row;
        };
        next();
        // The list holds the commands of all the AI's objects; those with another object name are
        // skipped and do not move row.
        for (zarn::ConsoleObject* c : qv::ai::aiConsoleObjects()) {
            if (std::string(c->getObjectName()) != object) continue;
            // Stops when the console has more commands for this object than the table has rows. It
            // has to be a hard stop, as the next lines read through row, which would be the end of
            // the array.
            ASSERT_NE(row, std::end(rows)) << object << "." << c->getFunctionName();
            SCOPED_TRACE(std::string(object) + "." + row->name);
            EXPECT_EQ(std::string(c->getFunctionName()), row->name);
            EXPECT_EQ(c->getType(), row->kind);
            // The three values shared by every row, dynamic and access level 2 here, are checked
            // as constants instead of being repeated as columns.
            EXPECT_TRUE(c->isDynamic());
            EXPECT_EQ(c->getAccess(), 2u);
            EXPECT_EQ(c->getMinNoArgs(), row->minArgs);
            EXPECT_EQ(c->getMaxNoArgs(), row->maxArgs);
            std::string types;
            // Asks for as many argument types as the row declares. With two arguments the text
            // becomes "int int", the space being put before every type but the first; with none it
            // stays empty, matching the "" in the table.
            for (int i = 0; i < row->maxArgs; ++i) types += std::string(i ? " " : "") + c->getArgType(i);
            EXPECT_EQ(types, row->argTypes);
            EXPECT_EQ(std::string(c->getReturnType()), row->result);
            ++row;
            next();
        }
        // The other half of the comparison: rows still left over mean a declared command that the
        // console does not have. The message names the first missing one, and the condition inside
        // it keeps it from reading past the end when nothing is missing.
        EXPECT_TRUE(row == std::end(rows)) << object << " lacks " << (row != std::end(rows) ? row->name : "");
    }
}

TEST_F(AITemplates, WeaponAndKitCommands) {
    // Weapons and kits follow the same pattern of an active entry, with one difference worth
    // keeping: a kit create with an unknown kit type leaves AssaultKit active, while a create with
    // a taken name clears the active kit. Kit types can be typed as Assault, as KTMedic or as the
    // number 1. SecondAssault uses that number to become the second kit of the Assault type.
    runSteps(
        *this,
        {
            {"weaponTemplate.soundSphereRadius", "Unknown object or method!"},
            {"weaponTemplate.create Rifle",
             "WeaponTemplate 'Rifle' successfully created\nSTREAM_DEBUG: WeaponTemplate 'Rifle' successfully created"},
            {"weaponTemplate.soundSphereRadius 60", ""},
            {"weaponTemplate.soundSphereRadius", "60"},
            {"weaponTemplate.maxRange 150", ""},
            {"weaponTemplate.maxRange", "150"},
            {"weaponTemplate.weaponActivate", "PINone"},
            {"weaponTemplate.weaponActivate PIMenuSelect3", ""},
            {"weaponTemplate.weaponActivate", "PIMenuSelect3"},
            {"weaponTemplate.weaponFire PIFire", ""},
            {"weaponTemplate.weaponFire", "PIFire"},
            {"weaponTemplate.deviationCorrectionTime 4", ""},
            {"weaponTemplate.deviationCorrectionTime", "4"},
            {"weaponTemplate.burst 1", ""},
            {"weaponTemplate.burst", "1"},
            {"weaponTemplate.setStrength Air 3", ""},
            {"weaponTemplate.getStrength Air", "3"},
            {"weaponTemplate.create Rifle",
             "Error: Template 'Rifle' already exists\nSTREAM_WARNING: Template 'Rifle' already exists"},
            {"weaponTemplate.active", ""},
            {"weaponTemplate.setStrength CSTAir 3", "Unknown object or method!"},
            {"kitTemplate.create AssaultKit Assault", "KitTemplate 'AssaultKit' successfully created"},
            {"kitTemplate.setBattleStrength CSTInfantry 6", ""},
            {"kitTemplate.create AssaultKit KTNoKit",
             "Error: Template 'AssaultKit' is of type 'KTNoKit'"
             "\nSTREAM_WARNING: Error: KTNoKit is an unknown kittype."},
            {"kitTemplate.active", "AssaultKit"},
            {"kitTemplate.create AssaultKit Medic",
             "Error: Template 'AssaultKit' already exists\nSTREAM_WARNING: Template 'AssaultKit' already exists"},
            {"kitTemplate.active", ""},
            {"kitTemplate.setBattleStrength CSTInfantry 6", "Unknown object or method!"},
            {"kitTemplate.create SecondAssault 1", "KitTemplate 'SecondAssault' successfully created"},
            {"kitTemplate.create MedicKit KTMedic", "KitTemplate 'MedicKit' successfully created"},
            {"kitTemplate.active Nothing", "\nSTREAM_WARNING: Error: Template 'Nothing' doesn't exists"},
        });
    qv::ai::WeaponTemplate* rifle = qv::ai::weaponTemplateManager->getTemplate("Rifle");
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->getNStrengths(), 6);
    // The script said "Air" and the code asks for CSTAir; both lead to the same entry of the
    // table.
    EXPECT_EQ(rifle->getStrength(qv::ai::CSTAir), 3);
    // The script sets a time and the template offers a rate, its reciprocal: 1 / 4 = 0.25, which a
    // float holds exactly, so plain equality is enough.
    EXPECT_EQ(rifle->getDeviationCorrectionRate(), 0.25f);
    EXPECT_TRUE(rifle->burst);
    // Each registry has its own names; the kit AssaultKit is unknown to the weapon registry.
    EXPECT_EQ(qv::ai::weaponTemplateManager->getTemplate("AssaultKit"), nullptr);

    qv::ai::KitTemplateManager& kits = *qv::ai::kitTemplateManager;
    qv::ai::KitTemplate* first = kits.getTemplate("AssaultKit");
    qv::ai::KitTemplate* second = kits.getTemplate("SecondAssault");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Still 6 although two later create lines used the name AssaultKit: a refused create does not
    // touch the kit that owns the name.
    EXPECT_EQ(first->getBattleStrength(qv::ai::CSTInfantry), 6);
    // The look-up by type gives the kit made last for that type. SecondAssault has taken the
    // Assault place, while AssaultKit can still be found by its name.
    EXPECT_EQ(kits.getTemplate(qv::KTAssault), second);
    EXPECT_EQ(kits.getTemplate(qv::KTMedic)->getType(), qv::KTMedic);
    EXPECT_EQ(kits.getTemplate(qv::KTAT), nullptr);
    // A type with no kit and the unknown type both give null, so callers have to check the result
    // of the look-up by type.
    EXPECT_EQ(kits.getTemplate(qv::KTUnknown), nullptr);
    // The whole table is indexed by kit type, and types that no script has made a kit for hold
    // null in it.
    EXPECT_EQ(kits.getAllTemplates()[qv::KTScout], nullptr);
    // Empties the look-up by type for all six kit types, 0 to 5. The pointers first and second are
    // not read again after this line, as the registry no longer holds the kits they came from.
    kits.reset();
    for (int type = 0; type <= 5; ++type) EXPECT_EQ(kits.getTemplate(static_cast<qv::KitType>(type)), nullptr);
}

// The strength tables keep what their classes name: "All" (6) and an unknown class store nothing
// and say so, and a unit plug-in made without settings has no tables to store into.
TEST_F(AITemplates, StrengthTablesStoreOnlyWhatTheyHold) {
    korrin_test::AssertCapture asserts;
    zarn::setChannelStream(&channels);
    // The class tables have six entries, 0 to 5. "All" and CSTNumberOfTypes read as 6, one past
    // the end, and so does an unknown name: "Tank" therefore prints two warnings, one for the name
    // and one for index 6. Strategic tables have two entries, so 1 is stored and 2 refused.
    // Refused reads answer 0. The indices -1 and 2147483647 try both ends of the integer range,
    // where a check that first added one would overflow.
    runSteps(*this,
             {
                 {"weaponTemplate.create Gun",
                  "WeaponTemplate 'Gun' successfully created\nSTREAM_DEBUG: WeaponTemplate 'Gun' "
                  "successfully created"},
                 {"weaponTemplate.setStrength All 3",
                  "\nSTREAM_WARNING: Error: weaponTemplate.setStrength: index 6 is out of range"},
                 {"weaponTemplate.setStrength Tank 3",
                  "\nSTREAM_WARNING: Error: Tank is an unknown Combat Strength Type.\nSTREAM_WARNING: "
                  "Error: weaponTemplate.setStrength: index 6 is out of range"},
                 {"weaponTemplate.setStrength 5 4", ""},
                 {"weaponTemplate.getStrength CSTAir", "4"},
                 {"weaponTemplate.getStrength CSTNumberOfTypes",
                  "0\nSTREAM_WARNING: Error: weaponTemplate.getStrength: index 6 is out of range"},
                 {"kitTemplate.create Pack AT", "KitTemplate 'Pack' successfully created"},
                 {"kitTemplate.setBattleStrength CSTNumberOfTypes 2",
                  "\nSTREAM_WARNING: Error: kitTemplate.setBattleStrength: index 6 is out of range"},
                 {"kitTemplate.setBattleStrength Infantery 2", ""},
                 {"kitTemplate.getBattleStrength Infantery", "2"},
                 {"kitTemplate.getBattleStrength All",
                  "0\nSTREAM_WARNING: Error: kitTemplate.getBattleStrength: index 6 is out of range"},
                 {"kitTemplate.setStrategicStrength 1 9", ""},
                 {"kitTemplate.setStrategicStrength 2 9",
                  "\nSTREAM_WARNING: Error: kitTemplate.setStrategicStrength: index 2 is out of range"},
                 {"kitTemplate.getStrategicStrength 1", "9"},
                 {"kitTemplate.getStrategicStrength -1",
                  "0\nSTREAM_WARNING: Error: kitTemplate.getStrategicStrength: index -1 is out of range"},
                 {"AITemplatePlugIn.create Unit Crew",
                  "AITemplatePlugIn 'Crew' successfully created\nSTREAM_DEBUG: "
                  "AITemplatePlugIn 'Crew' successfully created"},
                 {"AITemplatePlugIn.setBattleStrength 6 1",
                  "\nSTREAM_WARNING: Error: AITemplatePlugIn.setBattleStrength: index 6 is out of range"},
                 {"AITemplatePlugIn.setBattleStrength -1 1",
                  "\nSTREAM_WARNING: Error: AITemplatePlugIn.setBattleStrength: index -1 is out of range"},
                 {"AITemplatePlugIn.setBattleStrength 2147483647 8",
                  "\nSTREAM_WARNING: Error: AITemplatePlugIn.setBattleStrength: index 2147483647 is out of range"},
                 {"AITemplatePlugIn.setStrategicStrength 1 3", ""},
                 {"AITemplatePlugIn.setStrategicStrength 2 3",
                  "\nSTREAM_WARNING: Error: AITemplatePlugIn.setStrategicStrength: index 2 is out of range"},
             });
    qv::ai::WeaponTemplate* gun = qv::ai::weaponTemplateManager->getTemplate("Gun");
    // The stored 4 stands at index 5, which is CSTAir, and the two refused strengths of 3 have
    // landed nowhere. The value is printed with the index on failure, as the loop alone would not
    // tell which entry differs.
    for (int type = 0; type < 6; ++type) EXPECT_EQ(gun->getStrength(type), type == 5 ? 4 : 0) << type;
    // Asking the template directly, without the console, is bounded too: one past the last class
    // gives 0.
    EXPECT_EQ(gun->getStrength(6), 0);
    qv::ai::KitTemplate* pack = qv::ai::kitTemplateManager->getTemplate("Pack");
    // "Infantery" in that spelling is an accepted class name and means index 0, so the 2 stands
    // there and the refused CSTNumberOfTypes line has changed nothing.
    for (int type = 0; type < 6; ++type) EXPECT_EQ(pack->getBattleStrength(type), type == 0 ? 2 : 0) << type;
    auto* crew = static_cast<qv::ai::AITemplateUnit*>(qv::ai::aiTemplatePlugInManager->getTemplatePlugIn("Crew"));
    EXPECT_EQ(crew->getBattleStrengths(), std::vector<int>(6, 0));
    // Index 1 took the 3, and the refused index 2 neither stored anything nor made the table
    // longer.
    EXPECT_EQ(crew->getStrategicStrengths(), (std::vector<int>{0, 3}));
    // An index out of range is a warning on the channel and no assertion. The check stands before
    // the part below, which raises two on purpose.
    EXPECT_EQ(asserts.expressions(), "");
    // The AI is taken down so that the plug-in made next finds no settings to take its table sizes
    // from. The pointers gun, pack and crew belong to the registries and are not used beyond this
    // point.
    qv::ai::Module::kill();
    qv::ai::AITemplateUnit orphan;
    // Index 0 would be valid in any table that has entries, so the refusal can come from the
    // missing table alone. Both calls report and return without storing, which the empty table
    // below confirms.
    orphan.setBattleStrength(0, 1);
    orphan.setStrategicStrength(0, 1);
    EXPECT_TRUE(orphan.getBattleStrengths().empty());
    EXPECT_EQ(
        placedReports(asserts),
        "Fendral/AIKnowledge/AITemplateUnit:87 maiBattleStrengths != 0|You must set number of battle strengths first;"
        "Fendral/AIKnowledge/AITemplateUnit:95 maiStrategicStrengths != 0|You must set number of strategic strengths "
        "first;");
}

// Values a modder's content gets wrong, refused where they are set with one warning each, the
// template keeping what it had: numbers that are not finite, and vehicle numbers and equipment
// types outside the settings' vehicle types.
TEST_F(AITemplates, ValuesThatAreNoNumberOrOutsideTheirTableAreRefused) {
    korrin_test::AssertCapture asserts;
    zarn::setChannelStream(&channels);
    // Builds the expected warning. The refused text is repeated just as it was typed, so "NaN"
    // keeps its capitals, and for a vector the whole argument "0/nan/0" is quoted, not the one bad
    // part. The command is passed in its registered spelling, with the lower-case first letter.
    const auto notFinite = [](const char* command, const char* text) {
        return std::string("\nSTREAM_WARNING: ") + command + ": \"" + text +
               "\" refused: not a finite number; nothing is set";
    };
    // The range warnings spell the object with a capital A, unlike the warnings for numbers that
    // are not finite, so the two cannot share one prefix.
    const std::string outside = "\nSTREAM_WARNING: AITemplatePlugIn.";
    // Holds strings rather than the literals of Step, since many of the expected texts are put
    // together at run time and have to outlive the table's initialisation. The first line sets 3
    // vehicle types, which later steps count on: 0 to 2 are accepted, 3 is the first refused and
    // -1 is refused as well. equipmentType starts at 777, outside that range, and keeps it until a
    // valid number is set.
    const struct {
        std::string line, printed;
    } steps[] = {
        {"aiSettings.setNVehiclesTypes 3", ""},
        {"aiSettings.setBotSkill 0.5", ""},
        {"aiSettings.setBotSkill nan", notFinite("aiSettings.setBotSkill", "nan")},
        {"aiSettings.getBotSkill", "0.5"},
        {"aiSettings.setViewDistance 300", ""},
        {"aiSettings.setViewDistance nan", notFinite("aiSettings.setViewDistance", "nan")},
        {"aiSettings.getViewDistance", "300"},
        {"AITemplatePlugIn.create Mobile Legs",
         "AITemplatePlugIn 'Legs' successfully created\nSTREAM_DEBUG: AITemplatePlugIn 'Legs' successfully created"},
        {"AITemplatePlugIn.maxSpeed 30", ""},
        {"AITemplatePlugIn.maxSpeed nan", notFinite("aITemplatePlugIn.maxSpeed", "nan")},
        {"AITemplatePlugIn.coverSearchRadius -inf", notFinite("aITemplatePlugIn.coverSearchRadius", "-inf")},
        {"AITemplatePlugIn.setSoundSphereRadius 5 nan", notFinite("aITemplatePlugIn.setSoundSphereRadius", "nan")},
        {"AITemplatePlugIn.vehicleNumber 2", ""},
        {"AITemplatePlugIn.vehicleNumber 99999", outside + "vehicleNumber: 99999 is outside the 3 vehicle types; "
                                                           "nothing is set"},
        {"AITemplatePlugIn.vehicleNumber -1", outside + "vehicleNumber: -1 is outside the 3 vehicle types; nothing "
                                                        "is set"},
        {"AITemplatePlugIn.vehicleNumber", "2"},
        {"AITemplatePlugIn.maxSpeed", "30"},
        {"AITemplatePlugIn.coverSearchRadius", "0"},
        {"AITemplatePlugIn.create ControlInfo Drive",
         "AITemplatePlugIn 'Drive' successfully created\nSTREAM_DEBUG: AITemplatePlugIn 'Drive' successfully created"},
        {"AITemplatePlugIn.throttleSensitivity NaN", notFinite("aITemplatePlugIn.throttleSensitivity", "NaN")},
        {"AITemplatePlugIn.setCameraRelativeMinRotationDeg 0/nan/0",
         notFinite("aITemplatePlugIn.setCameraRelativeMinRotationDeg", "0/nan/0")},
        {"AITemplatePlugIn.create Unit Crew",
         "AITemplatePlugIn 'Crew' successfully created\nSTREAM_DEBUG: AITemplatePlugIn 'Crew' successfully created"},
        {"AITemplatePlugIn.equipmentType -5", outside + "equipmentType: -5 is outside the 3 vehicle types; nothing "
                                                        "is set"},
        {"AITemplatePlugIn.equipmentType 3", outside + "equipmentType: 3 is outside the 3 vehicle types; nothing is "
                                                       "set"},
        {"AITemplatePlugIn.equipmentType", "777"},
        {"AITemplatePlugIn.equipmentType 1", ""},
        {"AITemplatePlugIn.equipmentType", "1"},
        {"weaponTemplate.create Gun",
         "WeaponTemplate 'Gun' successfully created\nSTREAM_DEBUG: WeaponTemplate 'Gun' successfully created"},
        {"weaponTemplate.maxRange 80", ""},
        {"weaponTemplate.maxRange inf", notFinite("weaponTemplate.maxRange", "inf")},
        {"weaponTemplate.maxRange", "80"},
    };
    // Each refused line is followed sooner or later by a read that has to show the earlier value,
    // such as maxSpeed still 30 after nan, so the order of the steps carries the test.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        EXPECT_EQ(run(step.line), step.printed);
    }
    const auto* legs =
        static_cast<qv::ai::AITemplateMobile*>(qv::ai::aiTemplatePlugInManager->getTemplatePlugIn("Legs"));
    // "setSoundSphereRadius 5 nan" is refused as a whole. The 5 was a good number, yet the minimum
    // keeps its 10 from creation, just as the maximum keeps its 100; storing one argument before
    // checking the other would break this.
    EXPECT_EQ(legs->soundSphereRadiusMin, 10.0f);
    EXPECT_EQ(legs->soundSphereRadiusMax, 100.0f);
    EXPECT_EQ(asserts.expressions(), "");
}

// Typed lines have no script file: such templates are not listed, and their file look-up is
// reported. A reset leaves every name free to be made again.
TEST_F(AITemplates, FilesAssertionsAndReset) {
    korrin_test::AssertCapture asserts;
    zarn::setChannelStream(&channels);
    // One entry in each registry, all typed and so without a script file behind them. The answers
    // are not compared here, as other tests cover them.
    run("AITemplate.create Typed");
    run("AITemplatePlugIn.create Cover Wall");
    run("weaponTemplate.create Gun");
    run("kitTemplate.create Pack Scout");
    // Starts with an entry of its own to show two things at once: the registries add to the list
    // without clearing it, and typed templates add nothing.
    std::list<std::string> files{"first"};
    qv::ai::aiTemplateManager->getAllUsedTemplateFiles(files);
    qv::ai::aiTemplatePlugInManager->getAllUsedTemplateFiles(files);
    qv::ai::weaponTemplateManager->getAllUsedTemplateFiles(files);
    qv::ai::kitTemplateManager->getAllUsedTemplateFiles(files);
    EXPECT_EQ(files, std::list<std::string>{"first"});
    std::list<qv::ai::AITemplate*> used;
    qv::ai::aiTemplateManager->getAllUsedTemplates(used);
    // A template counts as used here when it came from a file, so Typed is missing although the
    // registry holds it and finds it by name.
    EXPECT_TRUE(used.empty());
    // A template without a file gives an empty path and raises a report. The three calls that
    // follow are made just for their reports, which are compared further down.
    EXPECT_EQ(qv::ai::aiTemplateManager->getWorkingFileAndPath(qv::ai::aiTemplateManager->getTemplate("Typed")), "");
    qv::ai::aiTemplatePlugInManager->getWorkingFileAndPath(qv::ai::aiTemplatePlugInManager->getTemplatePlugIn("Wall"));
    qv::ai::weaponTemplateManager->getWorkingFileAndPath(qv::ai::weaponTemplateManager->getTemplate("Gun"));
    qv::ai::kitTemplateManager->getWorkingFileAndPath(qv::ai::kitTemplateManager->getTemplate("Pack"));
    // A second registry of each kind takes the first one's place, after the report.
    qv::ai::AITemplateManager secondTemplates;
    // These registries are locals, so they end with the test's body, before the fixture takes the
    // module down. The weapon registry alone needs an argument, the 6 being the number of
    // strengths its templates get, as with the Rifle's six.
    qv::ai::AITemplatePlugInManager secondPlugIns;
    qv::ai::WeaponTemplateManager secondWeapons(6);
    qv::ai::KitTemplateManager second;
    // The report does not stop the constructor: m_instance now names the new registry, while the
    // global pointers such as aiTemplateManager go on naming the module's own.
    EXPECT_EQ(qv::ai::AITemplateManager::m_instance, &secondTemplates);
    EXPECT_EQ(qv::ai::AITemplatePlugInManager::m_instance, &secondPlugIns);
    EXPECT_EQ(qv::ai::WeaponTemplateManager::m_instance, &secondWeapons);
    EXPECT_EQ(qv::ai::KitTemplateManager::m_instance, &second);
    // The four failed file look-ups come first and the four second registries after them, each
    // group in the order of the calls above. The places in the reports are part of what is
    // compared.
    EXPECT_EQ(placedReports(asserts),
              "AI/AITemplateManager:133 templIt != m_template2FileMap.end()|Template is not in manager!;"
              "AI/AITemplatePlugInManager:153 templIt != m_template2FileMap.end()|Template is not in manager!;"
              "AI/WeaponTemplateManager:114 templIt != m_template2FileMap.end()|WeaponTemplate is not in manager!;"
              "AI/KitTemplateManager:161 templIt != m_template2FileMap.end()|KitTemplate is not in manager!;"
              "AI/AITemplateManager:19 m_instance == 0|Singleton can't be initialied more than one time;"
              "AI/AITemplatePlugInManager:23 m_instance == 0|Singleton can't be initialied more than one time;"
              "AI/WeaponTemplateManager:18 m_instance == 0|Singleton can't be initialied more than one time;"
              "AI/KitTemplateManager:19 m_instance == 0|Singleton can't be initialied more than one time;");
    // Besides emptying the registries, the reset brings m_instance and the global pointers
    // together again, which the next four lines check. Without that, the two ways of reaching a
    // registry would lead to different objects.
    EXPECT_EQ(run("AI.reset"), "AI reseted.");
    EXPECT_EQ(qv::ai::AITemplateManager::m_instance, qv::ai::aiTemplateManager);
    EXPECT_EQ(qv::ai::AITemplatePlugInManager::m_instance, qv::ai::aiTemplatePlugInManager);
    EXPECT_EQ(qv::ai::WeaponTemplateManager::m_instance, qv::ai::weaponTemplateManager);
    EXPECT_EQ(qv::ai::KitTemplateManager::m_instance, qv::ai::kitTemplateManager);
    // The same four lines as at the start. Had a name survived the reset, its answer would contain
    // "Error: ... already exists", so looking for "Error" is enough and the success texts need not
    // be repeated.
    for (const char* line : {"AITemplate.create Typed", "AITemplatePlugIn.create Cover Wall",
                             "weaponTemplate.create Gun", "kitTemplate.create Pack Scout"})
        EXPECT_EQ(run(line).find("Error"), std::string::npos) << line;
}

// Templates made by scripts list their files: each file once (two templates of one file give it
// once), in byte order, spelled as the console gave it; the list is appended to.
TEST_F(AITemplates, UsedFilesAreListedOnceInByteOrder) {
    korrin_test::registerFileModule();
    // The file manager and the file system are made with new and given back with release() at the
    // end of the test, not with delete.
    auto* files = new zarn::io::FileManager();
    auto* unix = new zarn::io::UnixFileSystem();
    files->setBaseSystem(unix);
    // The global file manager is swapped for the length of this test and put back below. The block
    // in between uses just EXPECT, because a failing ASSERT would return at once and leave the
    // global pointing at this test's manager.
    zarn::io::IFileManager* previous = zarn::io::fileManager;
    zarn::io::fileManager = files;
    {
        // The inner block ends the temporary folder's life while this test's file manager is still
        // in place.
        korrin_test::TempDir dir;
        // Two files whose names differ in case alone, so the test needs a file system that tells
        // b.con from B.con; elsewhere the second write would replace the first. This one holds two
        // templates, to show that one file is listed once.
        korrin_test::writeText(dir / "b.con",
                               "AITemplate.create One\nAITemplate.create Two\n"
                               "AITemplatePlugIn.create Cover Wall\nweaponTemplate.create Gun\n");
        korrin_test::writeText(dir / "B.con", "AITemplate.create Three\nkitTemplate.create Pack Scout\n");
        // b.con runs first, so the order found in the list below cannot be the order of execution.
        for (const char* file : {"b.con", "B.con"}) {
            std::string result;
            // The operator / binds tighter than +, so the path is joined first and "run " is put
            // in front of it. Running the line through the console makes it a script run, which is
            // what gives the templates in it a file.
            zarn::io::mainConsole->executeLine("run " + dir / file + "\n", result, false, false, false, true, false);
        }
        std::list<std::string> listed{"kept"};
        qv::ai::aiTemplateManager->getAllUsedTemplateFiles(listed);
        // One and Two share b.con, which appears once. B.con stands before b.con because the byte
        // 'B' (66) is lower than 'b' (98). "kept" stays in front, as the sorting covers what is
        // added and not what the list already held.
        EXPECT_EQ(listed, (std::list<std::string>{"kept", dir / "B.con", dir / "b.con"}));
        std::list<qv::ai::AITemplate*> used;
        qv::ai::aiTemplateManager->getAllUsedTemplates(used);
        // Templates are listed one by one, not by file: One, Two and Three.
        EXPECT_EQ(used.size(), 3u);
        EXPECT_EQ(qv::ai::aiTemplateManager->getWorkingFileAndPath(qv::ai::aiTemplateManager->getTemplate("Two")),
                  dir / "b.con");
        std::list<std::string> others;
        qv::ai::aiTemplatePlugInManager->getAllUsedTemplateFiles(others);
        qv::ai::weaponTemplateManager->getAllUsedTemplateFiles(others);
        qv::ai::kitTemplateManager->getAllUsedTemplateFiles(others);
        // Each registry removes repeats within its own files and nothing more. The plug-in and the
        // weapon both came from b.con, so it appears twice, and B.con from the kits follows
        // because that registry was asked last.
        EXPECT_EQ(others, (std::list<std::string>{dir / "b.con", dir / "b.con", dir / "B.con"}));
        // A typed line adds no file.
        run("AITemplate.create Typed");
        std::list<std::string> again;
        qv::ai::aiTemplateManager->getAllUsedTemplateFiles(again);
        // Still the two script files: a typed template beside them neither adds an entry nor an
        // empty path.
        EXPECT_EQ(again.size(), 2u);
    }
    // The global is put back before the manager is released, so it does not name a released object
    // at any moment.
    zarn::io::fileManager = previous;
    files->release();
    unix->release();
}

// A plug-in shared by two templates, replaced in one and forgotten by the registry is let go once,
// when its last holder goes (AddressSanitizer reports a second release or a use after it).
TEST_F(AITemplates, SharedPlugInsGoOnce) {
    // After these lines A holds Legs, B has had Legs and then Wheels, and Unused belongs to no
    // template. Both Legs and Wheels are of the kind Mobile, and a template has one place per
    // kind, so adding Wheels to B pushes Legs out there.
    for (const char* line : {"AITemplatePlugIn.create Mobile Legs", "AITemplatePlugIn.create Mobile Wheels",
                             "AITemplatePlugIn.create Cover Unused", "AITemplate.create A", "AITemplate.addPlugIn Legs",
                             "AITemplate.create B", "AITemplate.addPlugIn Legs", "AITemplate.addPlugIn Wheels"})
        run(line);
    // Watched through weak pointers, so that the test is not a holder itself. The shared pointer
    // returned by the call is a temporary and is gone by the end of the statement.
    std::weak_ptr<qv::ai::AITemplatePlugIn> legs = qv::ai::aiTemplatePlugInManager->getSharedTemplatePlugIn("Legs");
    std::weak_ptr<qv::ai::AITemplatePlugIn> unused = qv::ai::aiTemplatePlugInManager->getSharedTemplatePlugIn("Unused");
    // The registry lets go of its plug-ins. Unused had no other holder and ends here, while Legs
    // lives on because template A still holds it.
    qv::ai::aiTemplatePlugInManager->reset();
    EXPECT_TRUE(unused.expired());
    ASSERT_FALSE(legs.expired());
    // lock() makes a shared pointer that lasts to the end of this statement, long enough for the
    // comparison, and leaves no holder behind.
    EXPECT_EQ(qv::ai::aiTemplateManager->getTemplate("A")->getPlugIn(qv::ai::AOKMobile), legs.lock().get());
    // B's Mobile place was given to Wheels, so it differs from Legs. B's earlier hold on Legs is
    // already gone, which leaves A as the last holder.
    EXPECT_NE(qv::ai::aiTemplateManager->getTemplate("B")->getPlugIn(qv::ai::AOKMobile), legs.lock().get());
    // Ending the AI ends template A and with it the last hold on Legs. The fixture's destructor
    // takes the module down once more after this.
    EXPECT_EQ(run("AI.kill"), "AI shut down.");
    EXPECT_TRUE(legs.expired());
}

// A record made without an object stands at the origin, whatever its memory held before.
TEST_F(AITemplates, ARecordWithoutAnObjectStandsAtTheOrigin) {
    // Raw bytes with the record's own alignment, so that the test decides what the memory holds
    // before the record is built in it.
    alignas(qv::ai::InformationReal) unsigned char memory[sizeof(qv::ai::InformationReal)];
    // With every byte 0xFF, each float reads as not a number, which is unequal to everything. A
    // coordinate that the constructor left alone would thus fail the comparison with 0, whereas
    // fresh memory might happen to be zero and hide it.
    std::memset(memory, 0xFF, sizeof memory);
    // The global placement form builds the record in the prepared bytes even if the class has an
    // operator new of its own. The null first argument is the missing object.
    auto* record = ::new (memory) qv::ai::InformationReal(nullptr, 0, 0.0f, 0.0, 0.0f);
    const vosk::zarn::Pos3& at = record->getPosition();
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_EQ(at.z, 0.0f);
    // Element 15 is the last of the sixteen in the transformation; a 1 there shows that the matrix
    // was filled in and not merely zeroed.
    EXPECT_EQ(record->getTransformation()[15], 1.0f);
    // The record was built in memory that nobody allocated, so its destructor is called by hand
    // and no delete follows.
    record->~InformationReal();
}

// The handle table: slots issued in order, freed ones after all others, each a generation on;
// stale, slot-less and no handles resolve to nothing; a full table issues 0.
TEST_F(AITemplates, InformationHandles) {
    korrin_test::AssertCapture asserts;
    // Held through a pointer so that the test can end the table before the records, which the last
    // check depends on.
    auto table = std::make_unique<qv::ai::InformationManager>();
    // The test owns the records and the table just refers to them. When the vector grows it moves
    // the owning pointers and not the records, so plain pointers such as first and again stay good
    // through more than 65000 additions.
    std::vector<std::unique_ptr<qv::ai::Information>> records;
    auto record = [&] {
        records.push_back(std::make_unique<qv::ai::InformationDummy>(vosk::zarn::Pos3(0.0f, 0.0f, 0.0f), 1, 0));
        return records.back().get();
    };
    // Slots run from 1 to 65535. Slot 0 is left out, because a handle or a free-list end of 0
    // stands for none.
    EXPECT_EQ(table->getFirstFree(), 1u);
    EXPECT_EQ(table->getLastFree(), 65535u);
    qv::ai::Information* first = record();
    // A handle keeps the slot in its low 16 bits and the slot's generation in the high 16. In
    // generation 0 the two look alike, so the first handles are simply 1, 2 and 3.
    EXPECT_EQ(table->registerInformation(first), 1u);
    EXPECT_EQ(table->registerInformation(record()), 2u);
    EXPECT_EQ(table->registerInformation(record()), 3u);
    EXPECT_EQ(table->getInformation(1), first);
    // Frees slot 1 and moves it to the next generation, so the second call, with the same number,
    // no longer fits and does nothing. If it freed the slot again, the free list would hold it
    // twice.
    table->unregisterInformation(1);
    table->unregisterInformation(1);  // stale: nothing
    EXPECT_EQ(table->getInformation(1), nullptr);
    // The freed slot went to the end of the free list, behind 65535, which puts off its reuse as
    // long as possible.
    EXPECT_EQ(table->getLastFree(), 1u);
    EXPECT_EQ(table->registerInformation(record()), 4u);  // slots 4 to 65535 come before slot 1
    // No handle at all, slot 0 with two different generations, the last slot with a generation it
    // has not reached, and slot 5, still free, with generation 1.
    for (uint32_t handle : {0u, 0x00010000u, 0xFFFF0000u, 0xFFFFFFFFu, 0x00000005u | (1u << 16)})
        EXPECT_EQ(table->getInformation(handle), nullptr) << handle;
    // Takes all slots but the freed slot 1, each still in generation 0, so handle and slot number
    // agree. ASSERT stops at the first mismatch instead of repeating it tens of thousands of
    // times.
    for (uint32_t slot = 5; slot <= 65535; ++slot) ASSERT_EQ(table->registerInformation(record()), slot);
    // Slot 1 comes back a generation on; the old handle still resolves to nothing.
    qv::ai::Information* again = record();
    // 65537 is (1 << 16) | 1: slot 1, generation 1. Handle 1 has the same slot but generation 0,
    // so it goes on resolving to nothing even though the slot is in use again.
    EXPECT_EQ(table->registerInformation(again), 65537u);
    EXPECT_EQ(table->getInformation(1), nullptr);
    EXPECT_EQ(table->getInformation(65537), again);
    // Full: 0 and nothing stored; one freed slot is the only free one and is issued next.
    EXPECT_EQ(table->getFirstFree(), 0u);
    EXPECT_EQ(table->getLastFree(), 0u);
    // The record is made and stays with the test, but the full table has no slot for it. Callers
    // have to take 0 as a refusal, and it resolves to nothing if used as a handle.
    EXPECT_EQ(table->registerInformation(record()), 0u);
    table->unregisterInformation(2);
    // With a single free slot, the first and the last of the free list are the same one.
    EXPECT_EQ(table->getFirstFree(), 2u);
    EXPECT_EQ(table->getLastFree(), 2u);
    EXPECT_EQ(table->registerInformation(record()), 2u | (1u << 16));
    // Re-pointing: a live handle to another record or to none (the slot stays taken); a stale one
    // is reported and changes nothing.
    qv::ai::Information* other = record();
    table->setInformation(3, other);
    EXPECT_EQ(table->getInformation(3), other);
    // Giving a live handle no record is not the same as unregistering it: it resolves to nothing,
    // yet the slot stays taken, as the first free slot remaining 0 shows.
    table->setInformation(3, nullptr);
    EXPECT_EQ(table->getInformation(3), nullptr);
    EXPECT_EQ(table->getFirstFree(), 0u);
    // Handle 2 is stale, since slot 2 was freed and issued again as generation 1 above.
    table->setInformation(2, other);
    // The last record made is other, so the one before it is the record registered in slot 2 a
    // moment ago. The stale handle has not replaced it.
    EXPECT_EQ(table->getInformation(2 | (1u << 16)), records[records.size() - 2].get());
    // Exactly one report, from the stale setInformation, with an empty message. Unregistering a
    // stale handle and filling the table completely raised none.
    EXPECT_EQ(asserts.expressions(), "false|;");
    EXPECT_EQ(asserts.get().at(0).path, "Fendral/AI/InformationManager");
    // The table destroys no record: each is still its owner's.
    table.reset();
    // Reads a record after the table has ended. The value 1 is the one each record was made with,
    // and a table that destroyed its records would make this a read of freed memory.
    EXPECT_EQ(first->getSide(), 1);
}

// An AI object owns its records: a second request gives the same handle, a new table a new
// record, and the object's end frees its slot only while the handle is still its own.
TEST_F(AITemplates, AIObjectsOwnTheirRecords) {
    run("AITemplate.create Crate");
    // The first argument is the object's side, as the record's getSide() further down shows. The
    // object belongs to the test from here on and is given back with release(); it outlives both
    // the reset and the registry that made it.
    qv::ai::IAIObject* crate = qv::ai::aiTemplateManager->getTemplate("Crate")->createObject(1, nullptr);
    ASSERT_NE(crate, nullptr);
    const uint32_t handle = crate->getInformation(1);
    EXPECT_EQ(handle, 1u);
    EXPECT_EQ(crate->getInformation(1), handle);
    // Each number asked for has its own record: 1 keeps its handle on a second request, and 2
    // takes the next slot.
    EXPECT_EQ(crate->getInformation(2), 2u);
    // The reset brings a new information table, whose slots start at 1 again. The crate lives on
    // with handles that the old table issued, which sets up the clash tested below.
    EXPECT_EQ(run("AI.reset"), "AI reseted.");
    run("AITemplate.create Other");
    // Asks for its record before the crate does, so that it receives handle 1, the very number
    // that the crate still remembers.
    qv::ai::IAIObject* other = qv::ai::aiTemplateManager->getTemplate("Other")->createObject(1, nullptr);
    EXPECT_EQ(other->getInformation(1), 1u);  // the new table's first slot, not the crate's
    // Handle 1 resolves in the new table, but to the other object's record. The crate must compare
    // the record and not just find one; it then registers a record of its own in the next slot, 2.
    EXPECT_EQ(crate->getInformation(1), 2u);  // the crate's old handle is another's now: a new record
    // The crate's end frees slot 2, which is its own. Its remembered handles from the old table
    // must not make it free slot 1, where the other object's record stands, and the next lines
    // check both.
    crate->release();
    EXPECT_EQ(qv::ai::informationManager->getInformation(2), nullptr);
    ASSERT_NE(qv::ai::informationManager->getInformation(1), nullptr);
    EXPECT_EQ(qv::ai::informationManager->getInformation(1)->getSide(), 1);
    EXPECT_EQ(run("AI.kill"), "AI shut down.");
    // Without a table the answer is 0xFFFFFFFF, not the 0 that a full table gives.
    EXPECT_EQ(other->getInformation(1), 0xFFFFFFFFu);  // no table: no handle
    // Released after the AI is gone, so an object's end must also work when there is no table to
    // take its records out of.
    other->release();
}

}  // namespace
