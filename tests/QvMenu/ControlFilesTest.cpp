// The controls page's key-binding files on a real menu controller, file manager and main console:
// the sample's four default files loaded and saved back byte for byte into the Custom profile;
// the line forms the writer chooses for a row's bindings and the wheel pairs; the reader's
// patterns, alternate endings and bounds; the category pages' save, load, reset and default
// sequences with their settings; and the mouse settings handed on from the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/ControlsInput.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "QvMenu/Controls.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/MenuModule.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/Radio.h"
#include "support/TestPaths.h"
#include "support/TestServerHost.h"

namespace control_files {

using namespace vosk;
namespace pg = vosk::qv::menu;

// Widens character by character without decoding, which is right for the plain ASCII key names
// used here and would garble UTF-8 text.
std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The order is also that of the run lines in Settings/Controls.con.
const char* const kFiles[] = {"Common.con", "Infantry.con", "Land.con", "Air.con"};

// Read from the source tree by its full path, so it does not depend on the temporary folder the
// tests work in.
std::string sampleFile(const std::string& name) {
    return korrin_test::readText(korrin_test::sourceDir() + "/sample/mods/KORRIN/Settings/Default/Controls/" + name);
}

// A menu controller (its page manager and controls page) over a temporary folder read through the
// real file manager, the menu module's commands on the main console, the channels captured.
class ControlFiles : public ::testing::Test {
protected:
    // The order matters: the file manager and the server host are in their globals before the
    // module and the menu start, and the previous values are kept for TearDown. The channel stream
    // comes last, so that start-up output stays out of the captured text.
    void SetUp() override {
        // Made only when no earlier test has left one. TearDown does not delete it, so later tests
        // share it.
        if (zarn::classManager == nullptr) zarn::classManager = new zarn::ClassManager();
        korrin_test::registerFileModule();
        mFiles->setBaseSystem(mUnix);
        mPreviousFiles = zarn::io::fileManager;
        zarn::io::fileManager = mFiles;
        mPreviousHost = qv::gameServerHost;
        qv::gameServerHost = &mHost;
        mModule->init();
        mMenu = std::make_unique<qv::QvMenu>();
        std::filesystem::create_directories("Settings/Profiles/Custom/Controls");
        zarn::setChannelStream(&mChannels);
    }
    // Undoes SetUp backwards: the menu goes before its module closes, and both go while the test's
    // host and file manager are still in the globals. The stream is detached first, because
    // mChannels dies with the fixture while the channel pointer is global.
    void TearDown() override {
        zarn::setChannelStream(nullptr);
        mMenu.reset();
        mModule->close();
        mModule->release();
        qv::gameServerHost = mPreviousHost;
        zarn::io::fileManager = mPreviousFiles;
        mFiles->release();
        mUnix->release();
    }
    // Looked up on each call through the global page manager, so it may be used only between SetUp
    // and the reset of mMenu in TearDown.
    pg::Controls& page() { return *pg::menuManager->getControls(); }
    // Slot and column are state of the page that setKey then works on, so both are set before it.
    // The alternate flag stays as the last bind left it, which matters to tests that read
    // getAlternate afterwards.
    void bind(int slot, const std::string& key, bool alternate = false) {
        page().setActiveKey(slot);
        page().setAlternate(alternate);
        page().setKey(wide(key), key, false);
    }
    // What the writer puts into a file for the rows first to end of the table.
    std::string written(const pg::ControlsInput* table, int first, int end) {
        {
            // The inner block ends the File's life before the text is read back, so that nothing
            // written is still waiting in an open file.
            zarn::io::File file;
            EXPECT_TRUE(file.open("lines.con", zarn::io::Create, zarn::io::Write, 0));
            // The end comes before the table and the start in this call, and it is exclusive: rows
            // 7 to 9 means rows 7 and 8. A pointer to a single row with 0 and 1 writes just that
            // row.
            page().saveControls(file, end, table, first);
        }
        return korrin_test::readText(mDir / "lines.con");
    }
    void putDefaults() {
        for (const char* name : kFiles)
            korrin_test::writeText(mDir / ("Settings/Profiles/Default/Controls/" + std::string(name)),
                                   sampleFile(name));
    }
    std::string profileFile(const std::string& profile, const std::string& name) {
        return korrin_test::readText(mDir / ("Settings/Profiles/" + profile + "/Controls/" + name));
    }
    // The debug lines printed since the last look.
    std::vector<std::string> debugLines() {
        // Debug text can still be pending, so it is pushed into the stream before the stream is
        // read.
        zarn::Debug::flushPending();
        std::istringstream text(mChannels.str());
        // Emptying the text makes each call return only what came after the one before. A call
        // whose result is ignored therefore serves to discard earlier output.
        mChannels.str("");
        std::vector<std::string> lines;
        // Keeps only lines that begin with the debug prefix and cuts its 14 characters off. Lines
        // of other channels are dropped without notice, so an error report would not show up in
        // the result.
        for (std::string line; std::getline(text, line);)
            if (line.rfind("STREAM_DEBUG: ", 0) == 0) lines.push_back(line.substr(14));
        return lines;
    }

    // Relative paths such as lines.con end up in this folder: written opens the file by its bare
    // name and reads it back under mDir. As the first member it is also destroyed last.
    korrin_test::TempDir mDir;
    // Held by a plain pointer and given up through release in TearDown, not by delete; the same
    // goes for mFiles and mModule.
    zarn::io::UnixFileSystem* mUnix = new zarn::io::UnixFileSystem();
    zarn::io::FileManager* mFiles = new zarn::io::FileManager();
    zarn::io::IFileManager* mPreviousFiles = nullptr;
    korrin_test::ServerHost mHost;
    qv::IGameServerHost* mPreviousHost = nullptr;
    pg::MenuModule* mModule = new pg::MenuModule();
    std::unique_ptr<qv::QvMenu> mMenu;
    std::ostringstream mChannels;
};

TEST_F(ControlFiles, TheSampleDefaultsLoadAndSaveBackByteForByteIntoCustom) {
    putDefaults();
    // The loads read from the current profile's folder, so the profile has to be chosen before
    // them.
    pg::menuManager->setProfile("Default");
    page().loadAllControls();
    EXPECT_FALSE(page().conflictExists());
    EXPECT_EQ(page().getPrimaryKey(0), "IDKey_Space");
    // A slot keeps mouse and controller keys with a device prefix, Mouse_ or Joystick_, because
    // both devices use the same names IDButton_n and IDAxis_n. In the file the device is a word of
    // its own: Mouse_IDButton_0 stands there as IDFMouse IDButton_0.
    EXPECT_EQ(page().getPrimaryKey(13), "Mouse_IDButton_0");
    EXPECT_EQ(page().getPrimaryKey(60), "IDKey_Home");
    // The files' variable lines reached the pages through the console.
    EXPECT_FLOAT_EQ(page().getCommonMouseSensitivity(), 0.2f);
    EXPECT_FLOAT_EQ(page().getAirKeyboardSensitivity(), 0.5f);

    // Saving while Default is current moves the menu to Custom and writes there, so the default
    // files are not the ones written.
    EXPECT_TRUE(page().saveAllControls());
    EXPECT_EQ(pg::menuManager->getProfile(), "Custom");
    for (const char* name : kFiles) EXPECT_EQ(profileFile("Custom", name), sampleFile(name)) << name;
    // The index only runs the four profile files, by paths relative to the Settings folder.
    EXPECT_EQ(korrin_test::readText(mDir / "Settings/Controls.con"),
              "rem ** Custom **\n"
              "run Profiles/Custom/Controls/Common.con\n"
              "run Profiles/Custom/Controls/Infantry.con\n"
              "run Profiles/Custom/Controls/Land.con\n"
              "run Profiles/Custom/Controls/Air.con\n");
    // The radio page rebuilds its key texts after every save.
    EXPECT_TRUE(pg::hudManager->getRadio()->getSetRadioKeys());
}

TEST_F(ControlFiles, DefaultsReplaceTheCurrentProfilesFourFiles) {
    putDefaults();
    for (const char* name : kFiles)
        korrin_test::writeText(mDir / ("Settings/Profiles/Custom/Controls/" + std::string(name)), "rem mine\n");
    // This binding and the sensitivity below differ from the default files, so the values checked
    // afterwards can only come from a fresh load.
    bind(0, "IDKey_Q");
    page().setInfMouseSensitivity(0.9f);
    EXPECT_TRUE(page().defaultAllControls());
    for (const char* name : kFiles) EXPECT_EQ(profileFile("Custom", name), sampleFile(name)) << name;
    EXPECT_EQ(page().getPrimaryKey(0), "IDKey_Space");
    EXPECT_FLOAT_EQ(page().getInfMouseSensitivity(), 0.5f);
    EXPECT_EQ(pg::menuManager->getProfile(), "Custom");
    // The last save wrote the whole profile index again.
    EXPECT_EQ(korrin_test::readText(mDir / "Settings/Controls.con").rfind("rem ** Custom **\n", 0), 0u);
    // The default operation copies out of the Default profile and leaves its file as it was.
    EXPECT_EQ(korrin_test::readText(mDir / "Settings/Profiles/Default/Controls/Air.con"), sampleFile("Air.con"));
}

TEST_F(ControlFiles, TheWriterChoosesTheLineFormOfARowsBindings) {
    // This row's binding sits in slot 0. Row numbers and slot numbers differ, because an axis row
    // takes two slots: throttle has 6 and 7, yaw 8 and 9.
    const pg::ControlsInput* use = &pg::commonPlayerInputs[2];
    const struct Case {
        const char* name;
        // Pairs of slot and key name, bound in the order given, the primaries before the
        // alternates.
        std::vector<std::pair<int, std::string>> primary, alternate;
        // Run after the keys are bound; empty where a case needs no further change.
        std::function<void(pg::Controls&)> flags;
        // Handed to the writer as if it were a table of one row.
        const pg::ControlsInput* row;
        // The whole text expected. It is empty where only one of an axis row's two slots is bound,
        // since such a row gets no line.
        const char* lines;
    } cases[] = {
        {"use: key, then mouse button as alternate",
         {{0, "IDKey_Space"}},
         {{0, "Mouse_IDButton_1"}},
         nullptr,
         use,
         "ControlMap.addKeyToTriggerMapping c_PIUse IDFKeyboard IDKey_Space c_CMPushAndHold\n"
         "ControlMap.addButtonToTriggerMapping c_PIUse IDFMouse IDButton_1 c_CMPushAndHold 1\n"},
        {"two keys",
         {{6, "IDKey_W"}, {7, "IDKey_S"}},
         {},
         nullptr,
         &pg::infantryInputs[0],
         "ControlMap.addKeysToAxisMapping c_PIThrottle IDFKeyboard IDKey_W IDKey_S\n"},
        {"key and mouse button",
         {{6, "IDKey_W"}, {7, "Mouse_IDButton_1"}},
         {},
         nullptr,
         &pg::infantryInputs[0],
         "ControlMap.addKeyAndButtonToAxisMapping c_PIThrottle IDFKeyboard IDKey_W IDFMouse IDButton_1\n"},
        {"mouse button and key",
         {{6, "Mouse_IDButton_1"}, {7, "IDKey_S"}},
         {},
         nullptr,
         &pg::infantryInputs[0],
         "ControlMap.addButtonAndKeyToAxisMapping c_PIThrottle IDFMouse IDButton_1 IDFKeyboard IDKey_S\n"},
        {"one key only", {{6, "IDKey_W"}}, {}, nullptr, &pg::infantryInputs[0], ""},
        {"one mouse button only", {{6, "Mouse_IDButton_1"}}, {}, nullptr, &pg::infantryInputs[0], ""},
        {"two mouse buttons",
         {{6, "Mouse_IDButton_0"}, {7, "Mouse_IDButton_1"}},
         {},
         nullptr,
         &pg::infantryInputs[0],
         "ControlMap.addButtonsToAxisMapping c_PIThrottle IDFMouse IDButton_0 IDButton_1\n"},
        {"mouse axis: digit 0 whatever the flag",
         {{6, "Mouse_IDAxis_0"}, {7, "Mouse_IDAxis_0"}},
         {},
         [](pg::Controls& c) { c.setPrimaryAxisInvert(6, true); },
         &pg::infantryInputs[0],
         "ControlMap.addAxisToAxisMapping c_PIThrottle IDFMouse IDAxis_0 0\n"},
        {"controller axis: the slot's flag",
         {{6, "Joystick_IDAxis_1"}, {7, "Joystick_IDAxis_1"}},
         {},
         [](pg::Controls& c) { c.setPrimaryAxisInvert(6, true); },
         &pg::infantryInputs[0],
         "ControlMap.addAxisToAxisMapping c_PIThrottle IDFGameController_0 IDAxis_1 1\n"},
        {"yaw on the wheel, down first",
         {{8, "MWheelDown"}, {9, "MWheelUp"}},
         {},
         nullptr,
         &pg::infantryInputs[1],
         "ControlMap.addAxisToAxisMapping c_PIYaw IDFMouse IDAxis_2 1\n"},
        {"yaw on the wheel, up first",
         {{8, "MWheelUp"}, {9, "MWheelDown"}},
         {},
         nullptr,
         &pg::infantryInputs[1],
         "ControlMap.addAxisToAxisMapping c_PIYaw IDFMouse IDAxis_2 0\n"},
    };
    for (const Case& c : cases) {
        page().clearAllControls();
        // The inversion flag is put back by hand so that a case that sets it cannot reach the next
        // one. Slot 6 is the only slot whose flag the cases change.
        page().setPrimaryAxisInvert(6, false);
        for (const auto& [slot, key] : c.primary) bind(slot, key);
        for (const auto& [slot, key] : c.alternate) bind(slot, key, true);
        if (c.flags) c.flags(page());
        // With slot 6's flag set in both cases, the mouse axis line still ends in 0 while the
        // controller line ends in 1. For the wheel the digit tells the order instead: 1 when the
        // first slot holds MWheelDown, 0 when it holds MWheelUp.
        EXPECT_EQ(written(c.row, 0, 1), c.lines) << c.name;
    }

    // Next and previous item on the wheel: one line at the previous-item row, next item first;
    // the alternate of the next-item row follows it, so that it reads back as the alternate.
    page().clearAllControls();
    // Slots 16 and 17 belong to rows 7 and 8, the next and the previous item.
    bind(16, "MWheelUp");
    bind(17, "MWheelDown");
    bind(16, "IDKey_F", true);
    // Both rows have to be in the range: the wheel line is written at row 8, and the alternate of
    // row 7 only after it.
    const std::string pair = written(pg::infantryInputs, 7, 9);
    EXPECT_EQ(pair,
              "ControlMap.addAxisToTriggerMapping c_PINextItem c_PIPrevItem IDFMouse IDAxis_2\n"
              "ControlMap.addKeyToTriggerMapping c_PINextItem IDFKeyboard IDKey_F c_CMNonRepetive 1\n");
    // Emptied first, so that everything checked below comes from the two lines just written.
    page().clearAllControls();
    for (const char* line : {"ControlMap.addAxisToTriggerMapping c_PINextItem c_PIPrevItem IDFMouse IDAxis_2",
                             "ControlMap.addKeyToTriggerMapping c_PINextItem IDFKeyboard IDKey_F c_CMNonRepetive 1"})
        page().loadControls(line, 18, pg::infantryInputs, false);
    EXPECT_EQ(page().getPrimaryKey(16), "MWheelUp");
    EXPECT_EQ(page().getAltKey(16), "IDKey_F");
    EXPECT_EQ(page().getPrimaryKey(17), "MWheelDown");
    // Writing the bindings once more must give the same text, so repeated saving does not change
    // the file.
    EXPECT_EQ(written(pg::infantryInputs, 7, 9), pair);

    // A controller axis read as an alternate while the line has no primary keeps its digit there.
    page().clearAllControls();
    // Of the two digits at the end, the first belongs to the axis and the second marks the
    // alternate. The line written back ends after the axis digit, and read again it would be a
    // primary binding.
    page().loadControls("ControlMap.addAxisToAxisMapping c_PIYaw IDFGameController_0 IDAxis_1 1 1", 18,
                        pg::infantryInputs, false);
    EXPECT_EQ(written(pg::infantryInputs, 1, 2),
              "ControlMap.addAxisToAxisMapping c_PIYaw IDFGameController_0 IDAxis_1 1\n");
}

TEST_F(ControlFiles, TheReaderBindsTheFirstMatchingPatternAndEveryLineSetsTheAlternate) {
    const struct Case {
        std::string line;
        const pg::ControlsInput* table;
        // How many rows of the table the reader may search; 22, 18 and 7 go with the three tables
        // used here.
        int rows;
        // True chooses the patterns for c_GI actions, false those for c_PI actions.
        bool game;
        // What loadControls answers. False covers lines of unknown form as well as actions that no
        // row of the table has.
        bool result;
        // The page's alternate flag after the line, which a line can change even when it binds
        // nothing.
        bool alternate;
        std::vector<std::pair<int, std::string>> keys;  // slot: primary key (alternate when the flag is set)
    } cases[] = {
        {"ControlMap.addKeyToTriggerMapping c_PIUse IDFKeyboard IDKey_Space c_CMPushAndHold",
         pg::commonPlayerInputs,
         22,
         false,
         true,
         false,
         {{0, "IDKey_Space"}}},
        {"ControlMap.addButtonToTriggerMapping c_PIUse IDFMouse IDButton_1 c_CMPushAndHold 1",
         pg::commonPlayerInputs,
         22,
         false,
         true,
         true,
         {{0, "Mouse_IDButton_1"}}},
        {"ControlMap.addButtonToTriggerMapping c_PIFire IDFGameController_0 IDButton_7 c_CMPushAndHold",
         pg::infantryInputs,
         18,
         false,
         true,
         false,
         {{13, "Joystick_IDButton_7"}}},
        // A carriage return after the alternate marker.
        {"ControlMap.addKeyToTriggerMapping c_PIReload IDFKeyboard IDKey_R c_CMNonRepetive 1\r",
         pg::infantryInputs,
         18,
         false,
         true,
         true,
         {{14, "IDKey_R"}}},
        {"ControlMap.addAxisToAxisMapping c_PIYaw IDFMouse IDAxis_2 1",
         pg::infantryInputs,
         18,
         false,
         true,
         false,
         {{8, "MWheelDown"}, {9, "MWheelUp"}}},
        {"ControlMap.addAxisToAxisMapping c_PIYaw IDFMouse IDAxis_0 1 1",
         pg::infantryInputs,
         18,
         false,
         true,
         true,
         {{8, "Mouse_IDAxis_0"}, {9, "Mouse_IDAxis_0"}}},
        {"ControlMap.addKeyAndButtonToAxisMapping c_PIThrottle IDFKeyboard IDKey_W IDFGameController_0 IDButton_3",
         pg::infantryInputs,
         18,
         false,
         true,
         false,
         {{6, "IDKey_W"}, {7, "Joystick_IDButton_3"}}},
        {"ControlMap.addButtonAndKeyToAxisMapping c_PIThrottle IDFMouse IDButton_1 IDFKeyboard IDKey_S",
         pg::infantryInputs,
         18,
         false,
         true,
         false,
         {{6, "Mouse_IDButton_1"}, {7, "IDKey_S"}}},
        {"ControlMap.addKeyToTriggerMapping c_GISayAll IDFKeyboard IDKey_T c_CMNonRepetive",
         pg::commonGameInputs,
         7,
         true,
         true,
         false,
         {{2, "IDKey_T"}}},
        // The game-input patterns take the keyboard only.
        {"ControlMap.addButtonToTriggerMapping c_GIOk IDFMouse IDButton_0 c_CMPushAndHold",
         pg::commonGameInputs,
         7,
         true,
         false,
         false,
         {}},
        // An action of no row: nothing changes, the alternate flag still does.
        {"ControlMap.addKeyToTriggerMapping c_PIRun IDFKeyboard IDKey_LeftCtrl c_CMPushAndHold 1",
         pg::infantryInputs,
         18,
         false,
         false,
         true,
         {}},
        // An axis line's alternate marker stands after its digit; a carriage return hides it.
        {"ControlMap.addAxisToAxisMapping c_PIMouseLookX IDFMouse IDAxis_0 0 1\r",
         pg::infantryInputs,
         18,
         false,
         false,
         false,
         {}},
        {"a 1", pg::infantryInputs, 18, false, false, false, {}},
        // A mouse button the writer could not give back by its bare name.
        {"ControlMap.addButtonToTriggerMapping c_PIFire IDFMouse IDButton_7 c_CMPushAndHold",
         pg::infantryInputs,
         18,
         false,
         false,
         false,
         {}},
        {"x c_PI 1", pg::infantryInputs, 18, false, false, false, {}},
        // A field longer than the reader takes.
        {"ControlMap.addKeyToTriggerMapping c_PIReload IDFKeyboard IDKey_" + std::string(300, 'R') + " c_CMNonRepetive",
         pg::infantryInputs,
         18,
         false,
         false,
         false,
         {}},
    };
    for (const Case& c : cases) {
        page().clearAllControls();
        // The flag starts as the opposite of what is expected, so a correct value afterwards must
        // have been set by the line and not left over.
        page().setAlternate(!c.alternate);
        // An alternate line should meet a row whose primary is already taken. For the reload line,
        // slot 14 first gets IDKey_Insert, and IDKey_R must then appear as its alternate. The bind
        // also leaves the flag at false, still the opposite of what is expected.
        if (c.alternate) bind(c.keys.empty() ? 0 : c.keys[0].first, "IDKey_Insert");
        // A line for an axis row fills two slots, so the second one gets a primary too, with a
        // different key.
        if (c.alternate && c.keys.size() > 1) bind(c.keys[1].first, "IDKey_End");
        EXPECT_EQ(page().loadControls(c.line.c_str(), c.rows, c.table, c.game), c.result) << c.line;
        EXPECT_EQ(page().getAlternate(), c.alternate) << c.line;
        for (const auto& [slot, key] : c.keys)
            EXPECT_EQ(c.alternate ? page().getAltKey(slot) : page().getPrimaryKey(slot), key) << c.line;
        // Only the alternates are checked for emptiness, because the bind above may have put a
        // primary key into slot 0.
        if (c.keys.empty()) {
            for (int s = 0; s < pg::kControlSlots; ++s) EXPECT_TRUE(page().getAltKey(s).empty()) << c.line << " " << s;
        }
    }

    // The wheel pair binds both rows and answers false.
    page().clearAllControls();
    // A false answer therefore does not mean that the line was ignored, and a caller must not
    // conclude from it that nothing changed.
    EXPECT_FALSE(page().loadControls("ControlMap.addAxisToTriggerMapping c_PINextItem c_PIPrevItem IDFMouse IDAxis_2",
                                     18, pg::infantryInputs, false));
    EXPECT_EQ(page().getPrimaryKey(16), "MWheelUp");
    EXPECT_EQ(page().getPrimaryKey(17), "MWheelDown");
}

TEST_F(ControlFiles, ReadLinesWriteBackAsTheyWere) {
    // All of these are forms of the yaw row. With the two digits for each of four controller axes
    // added below, eleven lines are tried.
    std::vector<std::string> lines = {
        "ControlMap.addAxisToAxisMapping c_PIYaw IDFMouse IDAxis_2 1\n",
        "ControlMap.addAxisToAxisMapping c_PIYaw IDFMouse IDAxis_2 0\n",
        "ControlMap.addButtonsToAxisMapping c_PIYaw IDFGameController_0 IDButton_2 IDButton_9\n",
    };
    for (const char* axis : {"IDAxis_0", "IDAxis_1", "IDAxis_2", "IDAxis_3"})
        for (const char* digit : {"0", "1"})
            lines.push_back(std::string("ControlMap.addAxisToAxisMapping c_PIYaw IDFGameController_0 ") + axis + " " +
                            digit + "\n");
    for (const std::string& line : lines) {
        page().clearAllControls();
        // The writer ends its lines with a newline and the reader is given them without it, so the
        // last character is cut off for reading and kept for the comparison.
        const std::string bare = line.substr(0, line.size() - 1);
        EXPECT_TRUE(page().loadControls(bare.c_str(), 18, pg::infantryInputs, false)) << line;
        // Only row 1, the yaw row, is written, so the text must be this one line and nothing else.
        EXPECT_EQ(written(pg::infantryInputs, 1, 2), line);
    }
}

TEST_F(ControlFiles, GetKeyFromLocaleKeyKeepsAllButOneCharacterKeys) {
    EXPECT_EQ(pg::Controls::getKeyFromLocaleKey(u"IDKey_A"), u"A");
    // Only a single character after the prefix is cut out; a longer name or an empty rest comes
    // back whole.
    EXPECT_EQ(pg::Controls::getKeyFromLocaleKey(u"IDKey_Escape"), u"IDKey_Escape");
    EXPECT_EQ(pg::Controls::getKeyFromLocaleKey(u"IDKey_"), u"IDKey_");
    // As long as IDKey_A but without the underscore, so length alone does not decide and the
    // prefix has to match.
    EXPECT_EQ(pg::Controls::getKeyFromLocaleKey(u"IDKeyXA"), u"IDKeyXA");
}

TEST_F(ControlFiles, CategoryPagesSaveLoadResetAndDefault) {
    putDefaults();
    pg::AirControls& air = *page().getAirControls();
    // The mouse pair: the first value is also the menu's copy, later ones the effective value only.
    page().setAirMouseSensitivity(0.7f);
    page().setAirMouseSensitivity(0.3f);
    EXPECT_FLOAT_EQ(air.getMenuMouseSensitivity(), 0.7f);
    EXPECT_FLOAT_EQ(page().getAirMouseSensitivity(), 0.3f);
    // Copies the effective value, 0.3, into the menu's copy, which the second set above had left
    // at 0.7.
    page().applyMouseSensitivty();
    EXPECT_FLOAT_EQ(air.getMenuMouseSensitivity(), 0.3f);

    // The Default bindings, with their values (the menu's copy stays as set).
    pg::menuManager->setProfile("Default");
    page().loadCommonControls();
    page().loadAirControls();
    // The value came from the file's variable line through the console and replaced the effective
    // 0.3.
    EXPECT_FLOAT_EQ(page().getAirMouseSensitivity(), 0.5f);
    EXPECT_FLOAT_EQ(air.getMenuMouseSensitivity(), 0.3f);

    // Saving takes the menu's copy as the effective value; an unset copy the effective one.
    air.setMenuMouseSensitivity(0.8f);
    // The effective mouse value is still 0.5 while the menu's copy is 0.8, so the file shows which
    // of them the save uses.
    page().setAirKeyboardSensitivity(0.25f);
    page().setAirMouseInvert(true);
    // Throws away the debug lines printed so far, so that the list below holds the save alone.
    debugLines();
    EXPECT_TRUE(page().saveAirControls());
    const std::string path = "Settings/Profiles/Custom/Controls/Air.con";
    // The save ends by loading the file it has just written. The sensitivity is therefore printed
    // twice: first when the menu's copy becomes the effective value, then when the file's own line
    // sets it through the console.
    EXPECT_EQ(debugLines(),
              (std::vector<std::string>{"saveAirControls", "profilepath: Settings/Profiles/Custom", "Opening: " + path,
                                        "setAirMouseSensitivity: 0.8", "loadAirControls", "Opening: " + path,
                                        "setAirMouseSensitivity: 0.8"}));
    EXPECT_EQ(pg::menuManager->getProfile(), "Custom");
    const std::string saved = profileFile("Custom", "Air.con");
    // The leading newline ties the match to the start of a line. The sensitivities are written
    // with six decimals, the inversion as 0 or 1.
    EXPECT_NE(saved.find("\ngame.setAirKeyboardSensitivity 0.250000\ngame.setAirMouseSensitivity 0.800000\n"
                         "game.setAirMouseInvert 1\n"),
              std::string::npos)
        << saved;
    // -1 stands for an unset copy. The save then writes the effective value, 0.5 here, and also
    // fills the copy with it.
    page().getInfantryControls()->setMenuMouseSensitivity(-1.0f);
    page().saveInfantryControls();
    EXPECT_NE(profileFile("Custom", "Infantry.con").find("\ngame.setInfMouseSensitivity 0.500000\n"),
              std::string::npos);
    EXPECT_FLOAT_EQ(page().getInfantryControls()->getMenuMouseSensitivity(), 0.5f);

    // A reset reloads the bindings and keeps a set menu copy.
    air.setMenuMouseSensitivity(0.45f);
    // Set but not saved, so the reset has to replace it with the 0.8 that the save above put into
    // the file.
    page().setAirMouseSensitivity(0.6f);
    // The bindings are emptied first, so that the key found in slot 43 can only come from the
    // file.
    page().clearControls(pg::CategoryAir);
    EXPECT_TRUE(page().resetAirControls());
    EXPECT_EQ(page().getPrimaryKey(43), "IDKey_W");
    EXPECT_FLOAT_EQ(page().getAirMouseSensitivity(), 0.8f);
    EXPECT_FLOAT_EQ(air.getMenuMouseSensitivity(), 0.45f);

    // The default operation: the Default file's bindings and values into the current profile.
    page().clearControls(pg::CategoryAir);
    // Unlike the reset, this also replaces the menu's copy: 0.45 survived the reset but becomes
    // the default file's 0.5 here.
    EXPECT_TRUE(page().defaultAirControls());
    EXPECT_EQ(profileFile("Custom", "Air.con"), sampleFile("Air.con"));
    EXPECT_FLOAT_EQ(air.getMenuMouseSensitivity(), 0.5f);
    EXPECT_EQ(pg::menuManager->getProfile(), "Custom");

    // The air load with its file missing empties the air lines and runs nothing.
    std::filesystem::remove(mDir / "Settings/Profiles/Custom/Controls/Air.con");
    // A value no file holds, so that any variable line run by the load would show.
    page().setAirKeyboardSensitivity(0.9f);
    debugLines();
    // The answer is true although the file is missing, so it does not tell a caller whether
    // anything was read.
    EXPECT_TRUE(page().loadAirControls());
    // No "Opening" line follows the load's own name, so no file was opened.
    EXPECT_EQ(debugLines(), std::vector<std::string>{"loadAirControls"});
    EXPECT_TRUE(page().getPrimaryKey(43).empty());
    EXPECT_FLOAT_EQ(page().getAirKeyboardSensitivity(), 0.9f);
    EXPECT_FALSE(std::filesystem::exists(mDir / "Settings/Profiles/Custom/Controls/Air.con"));
}

TEST_F(ControlFiles, NothingIsWrittenWithoutTheProfileIndexOrWhileBindingsConflict) {
    // A profile index that cannot be opened: no file at all.
    std::filesystem::create_directories(mDir / "Settings/Controls.con");
    // A folder stands where the index file belongs, so opening it fails. The save still answers
    // true, and only the missing files show that nothing was written.
    EXPECT_TRUE(page().saveCommonControls());
    for (const char* name : kFiles)
        EXPECT_FALSE(std::filesystem::exists(mDir / ("Settings/Profiles/Custom/Controls/" + std::string(name))))
            << name;
    // The folder has to go, or the check further down that no index exists would find it.
    std::filesystem::remove(mDir / "Settings/Controls.con");

    // Two common lines on one key: nothing saved, the radio page told all the same.
    pg::hudManager->getRadio()->setSetRadioKeys(false);
    page().setTab(pg::CategoryCommon);
    bind(0, "IDKey_T");
    // Slots 0 and 2 both belong to the common category and now share one key, which is the
    // conflict.
    bind(2, "IDKey_T");
    // Again true without a file being written: whether a conflict stopped the save has to be asked
    // through conflictExists.
    EXPECT_TRUE(page().saveAllControls());
    EXPECT_TRUE(page().conflictExists());
    EXPECT_FALSE(std::filesystem::exists(mDir / "Settings/Controls.con"));
    EXPECT_TRUE(pg::hudManager->getRadio()->getSetRadioKeys());
}

TEST_F(ControlFiles, TheMouseGetsWhatChanged) {
    EXPECT_FLOAT_EQ(pg::mouseScale(0.0f), 0.1f);
    EXPECT_FLOAT_EQ(pg::mouseScale(0.2f), 1.1f);
    EXPECT_FLOAT_EQ(pg::mouseScale(0.5f), 2.6f);
    EXPECT_FLOAT_EQ(pg::mouseScale(1.0f), 5.1f);
    // This system hands the settings to no device.
    EXPECT_EQ(pg::getInputDevice(zarn::io::IDFMouse), nullptr);
    // Without a device both calls answer false, so the settings can be checked below only through
    // the values the page remembers.
    EXPECT_FALSE(pg::inputDevice_setInvertAxis(zarn::io::IDFMouse, zarn::io::InputDeviceAxes(1), true));
    EXPECT_FALSE(pg::inputDevice_setAxisScale(zarn::io::IDFMouse, zarn::io::InputDeviceAxes(0), 1.1f));

    // The values before anything was handed on: inverted, with a sensitivity of -1, which no real
    // setting has.
    EXPECT_TRUE(page().getMouseInvert());
    EXPECT_EQ(page().getMouseSensitivity(), -1.0f);
    page().setMouse(false, 0.2f);
    EXPECT_FALSE(page().getMouseInvert());
    EXPECT_FLOAT_EQ(page().getMouseSensitivity(), 0.2f);
    // Puts the starting values back, -1 included, so that the next step has both of them to
    // change.
    page().forceSetMouse(true, -1.0f);
    EXPECT_TRUE(page().getMouseInvert());
    EXPECT_EQ(page().getMouseSensitivity(), -1.0f);
    page().setCommonMouseSensitivity(0.7f);
    // Takes the common sensitivity of 0.7 just set and turns the inversion off again.
    page().setMenuMouse();
    EXPECT_FALSE(page().getMouseInvert());
    EXPECT_FLOAT_EQ(page().getMouseSensitivity(), 0.7f);
    // Setting up the scale leaves the remembered sensitivity as it was.
    page().initMouseScale();
    EXPECT_FLOAT_EQ(page().getMouseSensitivity(), 0.7f);
}

}  // namespace control_files
