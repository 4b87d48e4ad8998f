// The controller's join progress and custom game page on a real menu system with a start-up that
// records its restarts: the join by address, the password prompt, the end-of-game messages, the
// loading step with its Escape, and the switch to another installed custom game.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Io/InputDevice.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "StandInMenuGame.h"
#include "support/TestServerHost.h"
#include "support/TextCount.h"
#include "menuframework/Data.h"

namespace {

namespace io = vosk::zarn::io;
using vosk::qv::QvMenu;
using Calls = std::vector<std::string>;

// Turns restart, quit and disconnect requests into strings in calls, so a test can compare the
// whole sequence at once: restart("+goToInterface 8", "Elmor1") becomes "restart +goToInterface 8
// [Elmor1]", and an empty mod id shows as "[]". The other fields are answers a test sets before it
// drives the menu.
struct ProgressHost : korrin_test::ServerHost {
    Calls calls;
    bool noGame = false;
    std::string levelPath;
    std::vector<vosk::qv::CustomGame> games;
    // The upper-case id matters: the custom game page test installs "korrin" and relies on it
    // differing from this one only in case.
    vosk::qv::CustomGame current{"KORRIN", "KORRIN", "", "", "", "", {}};
    void restart(const std::string& options, const std::string& modId) override {
        calls.push_back("restart " + options + " [" + modId + "]");
    }
    void requestQuit() override { calls.push_back("quit"); }
    void disconnectGame() override { calls.push_back("disconnect"); }
    // Kept as a flag and left out of calls, so the exact comparisons of calls do not have to
    // account for it.
    void setNoGameRunning(bool on) override { noGame = on; }
    bool getNoGameRunning() const override { return noGame; }
    std::string getLevelPath() const override { return levelPath; }
    std::vector<vosk::qv::CustomGame> getCustomGames() const override { return games; }
    vosk::qv::CustomGame getCurrentCustomGame() const override { return current; }
};

// A keyboard whose Escape is held or not, and the device manager that hands it out.
class EscapeKeyboard final : public io::IInputDevice {
public:
    // The count is a constant because the keyboard is a local of its test; a release must never
    // delete it.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    io::InputDeviceTypes getDeviceType() const override { return io::IDTKeyboard; }
    // Escape is the one key that can be down; any other key reads as up, whatever the state of the
    // flag.
    bool isKeyDown(unsigned char key) const override { return key == io::IDKey_Escape && escape; }
    bool isKeyPressed(unsigned char) const override { return false; }
    bool isButtonDown(io::InputDeviceButtons) const override { return false; }
    bool isButtonPressed(io::InputDeviceButtons) const override { return false; }
    void setInvertAxis(io::InputDeviceAxes, bool) override {}
    void setAxisScale(io::InputDeviceAxes, float) override {}
    bool escape = false;
};

class KeyboardDevices final : public io::IInputDeviceManager {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    bool initDevices(unsigned int*) override { return true; }
    // Any request other than the keyboard gets null, and so does the keyboard request until a test
    // sets one. The tests that leave it null therefore run the menu without a keyboard.
    io::IInputDevice* getInputDevice(io::InputDeviceFlags flags) const override {
        return flags == io::IDFKeyboard ? keyboard : nullptr;
    }
    io::IInputDevice* const* getInputDevices() const override { return nullptr; }
    bool activateDevices(unsigned int) override { return true; }
    bool deActivateDevices(unsigned int) override { return true; }
    // Sums the step lengths rather than counting calls, so a test can tell that the menu passed
    // its own seconds on to the devices.
    void update(float seconds) override { updated += seconds; }
    io::IInputDevice* const* getActiveInputDevices() const override { return nullptr; }
    io::IInputDevice* keyboard = nullptr;
    float updated = 0.0f;
};

// Each test gets a fresh controller whose global collaborators (server host, input devices,
// channel stream) are replaced by members of the fixture and put back afterwards.
class JoinProgress : public ::testing::Test {
protected:
    // The host, the devices and the stream are installed before the controller is built, so
    // whatever its constructor asks for or logs already reaches the fixture's objects.
    void SetUp() override {
        previousHost = vosk::qv::gameServerHost;
        vosk::qv::gameServerHost = &host;
        previousDevices = io::inputDeviceManager;
        io::inputDeviceManager = &devices;
        vosk::zarn::setChannelStream(&out);
        menu = std::make_unique<QvMenu>();
    }
    // The controller goes first, while the host, devices and stream it may use are still
    // installed. The stream is detached before out is destroyed, and the earlier globals return
    // last, so nothing keeps a pointer into this fixture.
    void TearDown() override {
        menu.reset();
        vosk::qv::game = nullptr;
        vosk::zarn::setChannelStream(nullptr);
        io::inputDeviceManager = previousDevices;
        vosk::qv::gameServerHost = previousHost;
    }
    // Returns the channel text and empties the buffer, so the next check sees only lines written
    // after this call. Tests also call it and drop the result to discard earlier output.
    std::string taken() {
        std::string text = out.str();
        out.str("");
        return text;
    }
    // The cast is unchecked and the callers dereference the result, so the path must name an
    // existing Data object of the menu system.
    vosk::mosk::Data* item(const char* path) {
        return static_cast<vosk::mosk::Data*>(menu->getMenuSystem()->findNamedObject(path));
    }
    // The idle state every return to the menus leaves.
    void expectIdle(const char* what) {
        // -1 is the value for no start under way, for both the starting game and the load state; a
        // join sets the starting game to 2.
        EXPECT_EQ(menu->getStartingGame(), -1) << what;
        EXPECT_EQ(menu->getLoadState(), -1) << what;
        EXPECT_EQ(menu->getMenuMode(), 0) << what;
        EXPECT_FALSE(menu->getLoadingInProgress()) << what;
        EXPECT_TRUE(host.noGame) << what << ": the left-game flag";
        EXPECT_EQ(menu->getMainMenuDelay(), 2.0f) << what;
        EXPECT_EQ(menu->getInitEffect(), 2) << what;
    }

    ProgressHost host;
    KeyboardDevices devices;
    std::ostringstream out;
    // Declared after host, devices and out, so it would be destroyed before them even if TearDown
    // had not reset it.
    std::unique_ptr<QvMenu> menu;
    vosk::qv::IGameServerHost* previousHost = nullptr;
    io::IInputDeviceManager* previousDevices = nullptr;
};

TEST_F(JoinProgress, JoiningByAddressRestartsWithTheJoinOptions) {
    korrin_test::MenuGame running;
    running.setReconnectPassword("abcd");
    vosk::qv::game = &running;
    // A LAN join with a password: the options in their order; the debug line without the password.
    menu->setInternetJoin(false);
    menu->setNewPassword("pw");
    menu->joinServer("10.0.0.1:14567");
    // Comparing the whole vector also proves that there was exactly one restart and no disconnect
    // or quit beside it. The reconnect password comes from the running game.
    EXPECT_EQ(host.calls,
              (Calls{"restart +joinServer 10.0.0.1:14567 +isInternet 0 +password pw +reconnectPassword abcd []"}));
    const std::string lines = taken();
    EXPECT_NE(lines.find("\nSTREAM_DEBUG: joinServer: 10.0.0.1:14567 mInternetJoin: 0"), std::string::npos);
    EXPECT_EQ(lines.find("pw"), std::string::npos);
    EXPECT_EQ(menu->getStartingGame(), 2);
    // An internet join without a password or a game: no "+password", the reconnect password empty.
    vosk::qv::game = nullptr;
    host.calls.clear();
    menu->setInternetJoin(true);
    menu->setNewPassword("");
    menu->joinServer("10.0.0.1:14567");
    // Two blanks stand before the brackets: one follows the option name in front of its empty
    // value, the other is added by the host's record.
    EXPECT_EQ(host.calls, (Calls{"restart +joinServer 10.0.0.1:14567 +isInternet 1 +reconnectPassword  []"}));
    // An address that would set another option of the new process restarts nothing.
    host.calls.clear();
    // The accepted joins above left 2 here; without the reset the check for -1 below could not
    // show that a refused address leaves the state alone.
    menu->setStartingGame(-1);
    // In order: an extra option behind the port, no port, a tab inside the host name, and an empty
    // host name.
    for (const char* address : {"10.0.0.1:14567 +config x", "10.0.0.1", "h\tst:14567", ":14567"}) {
        menu->joinServer(address);
        EXPECT_TRUE(host.calls.empty()) << address;
        EXPECT_EQ(menu->getErrorText(), u"ERROR_DISCONNECT_FROM_SERVER") << address;
        EXPECT_EQ(menu->getStartingGame(), -1) << address;
    }
}

// A typed password that the new process would not read back as the one word after "+password"
// (a blank, a "+", a control character, a leading double quote) restarts nothing: one warning
// that does not show it.
TEST_F(JoinProgress, APasswordThatWouldNotComeBackAsOneWordRestartsNothing) {
    menu->setInternetJoin(false);
    for (const char* password :
         {"two words", "pw +config other.con", "a+b", "tab\there", "line\nfeed", " lead", "\"quoted\"", "del\x7f"}) {
        menu->setStartingGame(-1);
        menu->setNewPassword(password);
        // Drops what earlier passes logged, so the count of one warning below belongs to this
        // password alone.
        taken();
        menu->joinServer("10.0.0.1:14567");
        EXPECT_TRUE(host.calls.empty()) << password;
        EXPECT_EQ(menu->getStartingGame(), -1) << password;
        const std::string lines = taken();
        EXPECT_EQ(korrin_test::occurrences(lines, "\nSTREAM_WARNING: Join refused: the password"), 1) << lines;
        EXPECT_EQ(lines.find(password), std::string::npos) << lines;
    }
    // A one-word password of any other bytes travels.
    menu->setNewPassword("p\xC3\xA4ss\"w'rd");
    // The double quote is accepted here because it is not the first character; the bytes above 127
    // and the single quote pass through unchanged.
    menu->joinServer("10.0.0.1:14567");
    EXPECT_EQ(host.calls, (Calls{"restart +joinServer 10.0.0.1:14567 +isInternet 0 +password p\xC3\xA4ss\"w'rd "
                                 "+reconnectPassword  []"}));
}

// The controller itself counts the entries, so all three calls must go to the same one; a new
// controller would start the count again.
TEST_F(JoinProgress, TheThirdPasswordOfAJoinCancelsIt) {
    menu->setStartingGame(2);
    menu->setLoadState(1);
    for (int entry = 1; entry <= 2; ++entry) {
        menu->setShowPassword(1);
        // Puts the text where the player's typing would end up; joinPassword reads it from this
        // menu object, giving "secret1" and then "secret2".
        item("Password/NewPassword")->set(*menu->getMenuSystem(), ("secret" + std::to_string(entry)).c_str());
        EXPECT_TRUE(menu->joinPassword());
        EXPECT_EQ(menu->getJoinPassword(), "secret" + std::to_string(entry));
        EXPECT_EQ(menu->getShowPassword(), 0);
        EXPECT_TRUE(menu->getReconnectPending()) << entry;
        // Cleared by hand so that the next entry has to raise it itself, and so that the third one
        // can be seen not to.
        menu->setReconnectPending(false);
        EXPECT_EQ(menu->getStartingGame(), 2);
    }
    // Empties the log first, so the CancelLoading line found below can only come from the third
    // entry.
    taken();
    menu->joinPassword();
    EXPECT_FALSE(menu->getReconnectPending());
    EXPECT_NE(taken().find("\nSTREAM_DEBUG: CancelLoading"), std::string::npos);
    expectIdle("the third entry");

    // A failed join's notice only plays the cancel transition.
    menu->setShowFailedToJoin(1);
    menu->failedToJoin();
    EXPECT_EQ(menu->getShowFailedToJoin(), 0);
    EXPECT_EQ(menu->getTransitionEffect(), 4);
}

TEST_F(JoinProgress, EachReasonShowsItsMessageOnceARun) {
    // The expected texts are the message keys, as the fixture loads no lexicon. Reasons 7 and 8
    // share a text but open different error dialogs (2 and 1), reason 12 alone opens the info
    // dialog, and 0 and 14 get the same message as 1.
    const struct {
        int reason;
        int errorDialog, infoDialog;
        std::u16string text;
    } cases[] = {
        {1, 1, 0, u"ERROR_DISCONNECT_FROM_SERVER"},
        {4, 1, 0, u"ERROR_KICKED_FROM_SERVER"},
        {5, 1, 0, u"ERROR_BANNED_FROM_SERVER"},
        {7, 2, 0, u"ERROR_MESSAGE_CORRUPT_DATA"},
        {8, 1, 0, u"ERROR_MESSAGE_CORRUPT_DATA"},
        {10, 1, 0, u"ERROR_MESSAGE_DATA_DIFFERS"},
        {11, 1, 0, u"INFO_MESSAGE_MAP_NOT_FOUND"},
        {12, 0, 3, u"INFO_MESSAGE_MAP_NOT_FOUND_DOWNLOAD_QUESTION"},
        {13, 1, 0, u""},
        {0, 1, 0, u"ERROR_DISCONNECT_FROM_SERVER"},
        {14, 1, 0, u"ERROR_DISCONNECT_FROM_SERVER"},
    };
    for (const auto& c : cases) {
        // One run of the program: a controller of its own.
        menu = std::make_unique<QvMenu>();
        // The host outlives the controllers made in this loop, so the flag left by the previous
        // case must be cleared for the check below to mean anything.
        host.noGame = false;
        menu->setStartingGame(2);
        taken();
        menu->cancelMultiplayer(static_cast<vosk::qv::CancelMultiplayerType>(c.reason));
        EXPECT_NE(taken().find("\nSTREAM_DEBUG: disconnectFromServerMessage: " + std::to_string(c.reason)),
                  std::string::npos);
        EXPECT_EQ(menu->getShowErrorText(), c.errorDialog) << c.reason;
        EXPECT_EQ(menu->getShowInfoText(), c.infoDialog) << c.reason;
        EXPECT_EQ(c.infoDialog ? menu->getInfoText() : menu->getErrorText(), c.text) << c.reason;
        EXPECT_EQ(menu->getStartingGame(), -1);
        EXPECT_EQ(menu->getLoadState(), -1);
        EXPECT_TRUE(host.noGame);
        EXPECT_EQ(menu->getMainMenuDelay(), 2.0f);
        // A second one in the same run, whatever its reason, changes nothing.
        menu->setStartingGame(2);
        // Calls the message step directly with the state set back to 2. That it stays 2 shows the
        // repeated call returns before it resets anything, not merely that it keeps the old text.
        menu->disconnectFromServerMessage(vosk::qv::CMTKicked);
        EXPECT_EQ(menu->getStartingGame(), 2) << c.reason;
        EXPECT_EQ(c.infoDialog ? menu->getInfoText() : menu->getErrorText(), c.text) << c.reason;
    }
    // The custom message shows the key it was given.
    menu = std::make_unique<QvMenu>();
    menu->setDisconnectMessageKey("SERVER_RESTARTS");
    menu->disconnectFromServerMessage(vosk::qv::CMTCustomMessage);
    EXPECT_EQ(menu->getErrorText(), u"SERVER_RESTARTS");
    // A player who chose "Disconnect" gets no message.
    menu = std::make_unique<QvMenu>();
    menu->setStartingGame(2);
    // Must come before the cancel: it is what makes the later kick silent, and the message is not
    // even marked as shown.
    menu->disconnect();
    menu->cancelMultiplayer(vosk::qv::CMTKicked);
    EXPECT_EQ(menu->getShowErrorText(), 0);
    EXPECT_FALSE(menu->getDisconnectMessageShown());
}

TEST_F(JoinProgress, EscapeRestartsIntoThePageTheGameWasStartedFrom) {
    EscapeKeyboard keyboard;
    keyboard.escape = true;
    devices.keyboard = &keyboard;
    // The page depends on how the game was started: 0 and 1 lead to interfaces 0 and 1, while a
    // join (2) leads to 6 from the internet page and to 7 from the LAN page.
    for (const auto& [starting, internet, options] :
         {std::tuple{0, true, "+goToInterface 0"}, std::tuple{1, true, "+goToInterface 1"},
          std::tuple{2, true, "+goToInterface 6"}, std::tuple{2, false, "+goToInterface 7"}}) {
        host.calls.clear();
        menu->setStartingGame(starting);
        menu->setInternetJoin(internet);
        // The first argument is the load progress, the second the seconds passed on to the
        // devices.
        menu->updateLoadBar(0.5f, 0.25f);
        EXPECT_EQ(host.calls, (Calls{std::string("restart ") + options + " []"}));
        EXPECT_FALSE(menu->getLoadingInProgress());
    }
    // Four passes of 0.25 seconds; these values are exact in binary, so the sum can be compared
    // for equality.
    EXPECT_EQ(devices.updated, 1.0f) << "the devices advanced by each step";

    // Without Escape (or without a keyboard) the loading screen stays up and the confirmations idle.
    for (io::IInputDevice* device :
         {static_cast<io::IInputDevice*>(&keyboard), static_cast<io::IInputDevice*>(nullptr)}) {
        keyboard.escape = false;
        // The second pass stores null, which also means that devices no longer points to the local
        // keyboard when the test body ends.
        devices.keyboard = device;
        host.calls.clear();
        vosk::qv::menu::MenuManager& pages = *menu->getMenuManager();
        // Every confirmation is raised before the step, so the zeros checked afterwards must come
        // from updateLoadBar and not from a default.
        pages.getInternetMenu()->setShowJoinDisconnectConfirm(1);
        pages.getInternetMenu()->setShowJoinAddDisconnectConfirm(1);
        pages.getLanMenu()->setShowJoinDisconnectConfirm(1);
        menu->setShowHostDisconnectConfirm(true, 1);
        menu->setShowHostDisconnectConfirm(false, 1);
        menu->setIsMainMenu(true);
        menu->updateLoadBar(0.75f, 0.25f);
        EXPECT_TRUE(host.calls.empty());
        EXPECT_TRUE(menu->getLoadingInProgress());
        EXPECT_TRUE(menu->getShowBackground());
        EXPECT_FALSE(menu->getIsMainMenu());
        EXPECT_EQ(menu->getInitEffect(), 2);
        EXPECT_EQ(menu->getLoadPercent(), 0.75f);
        EXPECT_EQ(pages.getInternetMenu()->getShowJoinDisconnectConfirm(), 0);
        EXPECT_EQ(pages.getInternetMenu()->getShowJoinAddDisconnectConfirm(), 0);
        EXPECT_EQ(pages.getLanMenu()->getShowJoinDisconnectConfirm(), 0);
        EXPECT_EQ(menu->getShowHostDisconnectConfirm(true), 0);
        EXPECT_EQ(menu->getShowHostDisconnectConfirm(false), 0);
    }
}

TEST_F(JoinProgress, TheLoadingStepFindsTheRunningLevelOnlyWhileNoneIsCurrent) {
    // A living catalogue makes itself the global levelManager, which is how updateLoadBar reaches
    // it without being given it.
    vosk::qv::menu::LevelManager catalogue;
    auto* outpost = new vosk::qv::menu::Level("OUTPOST", "Outpost", "Korrin/Levels/", "o.tga");
    auto* berlin = new vosk::qv::menu::Level("BERLIN", "Berlin", "Korrin/Levels/", "b.tga");
    catalogue.mLevels = {outpost, berlin};
    host.levelPath = "korrin/levels/berlin/";
    // The host's path is in lower case while the level is "Korrin/Levels/" plus "BERLIN", so the
    // match has to ignore case.
    menu->updateLoadBar(0.1f, 0.0f);
    EXPECT_EQ(catalogue.mCurrentLevel, berlin);
    host.levelPath = "korrin/levels/outpost/";
    menu->updateLoadBar(0.2f, 0.0f);
    EXPECT_EQ(catalogue.mCurrentLevel, berlin) << "a current level is kept, running or not";
    // Clearing the current level reopens the search; a path that fits no level then leaves it null
    // instead of falling back to one of the list.
    catalogue.mCurrentLevel = nullptr;
    host.levelPath = "korrin/levels/nowhere/";
    menu->updateLoadBar(0.3f, 0.0f);
    EXPECT_EQ(catalogue.mCurrentLevel, nullptr);
}

// ---- The custom game page ----

TEST_F(JoinProgress, TheCustomGamePageListsTheInstalledGamesAndRestartsIntoOne) {
    // Without installed custom games the list stays empty and nothing is shown.
    menu->initCustomGame();
    EXPECT_EQ(menu->getCustomGameList()->getNumberOfRows(), 0);
    EXPECT_EQ(menu->getCustomGameUrl(), "");

    host.games = {vosk::qv::CustomGame{"Elmor1", "ELMOR_NAME", "", "1.1", "http://elmor", "ELMOR_INFO", {}},
                  vosk::qv::CustomGame{"korrin", "KORRIN_NAME", "", "1.3", "http://korrin", "THREE_WORD_INFO", {}}};
    menu->initCustomGame();
    // The reference stays in use after initCustomGame runs again below, so a refill has to work on
    // this same list object.
    const vosk::mosk::QvListBoxData& list = *menu->getCustomGameList();
    // Stops the test here if the rows are missing, since the checks below read row 1.
    ASSERT_EQ(list.getNumberOfRows(), 2);
    EXPECT_EQ(list.getNumberOfCols(), 5);
    float r = 0, g = 0, b = 0, a = 0;
    // "korrin" is the running "KORRIN" only case aside: grey, yet focused and shown.
    list.getColor(1, 1, &r, &g, &b, &a);
    EXPECT_EQ(r, 0.8f);
    EXPECT_EQ(list.getActiveRow(), 1);
    // The underscores of the info key come out as blanks: "THREE_WORD_INFO" is shown as "THREE
    // WORD INFO".
    EXPECT_EQ(menu->getCustomGameInfo(), u"THREE WORD INFO");
    EXPECT_EQ(menu->getCustomGameUrl(), "http://korrin");
    // Cells are addressed column first, then row: row 1 is "korrin", with its name in column 1,
    // its version in column 2 and its id in column 4.
    EXPECT_EQ(list.getWCellData(1, 1), u"KORRIN_NAME");
    EXPECT_EQ(list.getCellData(2, 1), "1.3");
    EXPECT_EQ(list.getCellData(3, 1), "");
    EXPECT_EQ(list.getWCellData(3, 1), u"");
    EXPECT_EQ(list.getCellData(4, 1), "korrin");
    // The exact running id gets the running colour.
    host.current.id = "korrin";
    // Row colours are chosen while the list is filled, so the changed running id shows only after
    // another fill.
    menu->initCustomGame();
    list.getColor(1, 1, &r, &g, &b, &a);
    EXPECT_EQ(r, 0.6796f);

    // Selecting shows the row's game; activating restarts into it with interface 8.
    menu->getCustomGameList()->setFocusIndex(0);
    // Moving the focus alone does not refresh the shown address and info; this call copies them
    // from the focused row.
    menu->selectCustomGame();
    EXPECT_EQ(menu->getCustomGameUrl(), "http://elmor");
    EXPECT_EQ(menu->getCustomGameInfo(), u"ELMOR INFO");
    menu->activateCustomGame();
    EXPECT_EQ(host.calls, (Calls{"restart +goToInterface 8 [Elmor1]"}));

    // A row that names no installed custom game restarts nothing.
    host.calls.clear();
    // Removes "korrin" from the host while its row stays in the list. Activation takes the id from
    // the focused row and looks it up among the host's current games, so it finds nothing.
    host.games.pop_back();
    menu->getCustomGameList()->setFocusIndex(1);
    menu->activateCustomGame();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_NE(taken().find("ActivateCustomGame: \"korrin\" is no installed custom game"), std::string::npos);

    // The web page: a STUB line only with a shown address, then the game quits.
    menu->getCustomGameList()->setFocusIndex(0);
    // The STUB line goes to standard error and not to the channel stream, so taken() would not see
    // it.
    testing::internal::CaptureStderr();
    menu->visitWebPage();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "STUB: launch a webbrowser here {QvMenu/CustomGame:136}.\n");
    EXPECT_EQ(host.calls, (Calls{"quit"}));
    host.games.front().url.clear();
    // The page keeps its own copy of the address, so the cleared one takes effect only after
    // selecting again.
    menu->selectCustomGame();
    testing::internal::CaptureStderr();
    menu->visitWebPage();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The second visit prints nothing but still quits, hence two entries.
    EXPECT_EQ(host.calls, (Calls{"quit", "quit"}));
}

}  // namespace
