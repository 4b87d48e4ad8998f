/*
 * Holds the player's general settings in fields that the menu's items are registered on, and
 * passes a changed value on to the running game, the tool tip manager or the map as its setter is
 * called. A setter stores the value first, so it is kept even while the object it would be passed
 * to does not exist. Saving sends the name and the other settings through their setters again, the
 * radio colour excepted, then writes the whole text at once and loads it back. Loading runs a
 * pointer script, so the pointer must name the wanted profile before a load.
 */
#include "QvMenu/GeneralOptions.h"

#include <algorithm>
#include <cstdint>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/WorldObject/IWorldGame.h"
#include "QvMenu/HudPage.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/OptionFiles.h"
#include "QvMenu/PageFunctions.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "menuframework/Data.h"
#include "menuframework/Function.h"

namespace vosk::qv::menu {

namespace {

// The networked-game interface of the game object (the game server's library answers it).
constexpr uint32_t kNetworkedGameInterface = 120003;

// The same name serves a profile's own file and the pointer script; loadGeneralOptions spells out
// the script's path itself, so the two must change together.
const char* const kGeneralOptionsFile = "GeneralOptions.con";

// A game server answers the networked interface as well, so the second query is what tells a
// client from a host. With no game, or one that is not networked, the answer is false.
bool isClientGame() {
    IGame* running = game.get();
    return running != nullptr && running->queryInterface(kNetworkedGameInterface) != nullptr &&
           running->queryInterface(IID_IGameServer) == nullptr;
}

}  // namespace

// The static page is made by the first call that finds no page manager and then lasts as long as
// the process. Nothing here copies its settings to the manager's page later, so a caller should
// ask again rather than keep the reference.
GeneralOptions& GeneralOptions::current() {
    if (menuManager != nullptr && menuManager->getGeneralOptions() != nullptr) return *menuManager->getGeneralOptions();
    static GeneralOptions processPage;
    return processPage;
}

// Converting a float outside the range of an int is undefined in C++, so the limits are tested
// first. 2147483520 is the largest float below 2^31; from there up the result is the largest int.
// Nan is caught because it does not equal itself. 254.9 gives 254 and -0.5 gives 0.
int GeneralOptions::truncatedComponent(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483520.0f) return 2147483647;
    if (value <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(value);
}

// The registrars receive the addresses of the fields, so the page must stay in place while the
// menu system uses them. The name has a separate text item instead, which is why a save fetches it
// with convertPlayerName but reads the other fields directly.
bool GeneralOptions::registerMenuData() {
    if (mSystem == nullptr) return true;
    HudDataRegistrar general(mSystem, "Options/General");
    general.add(&mConnection, "LineSpeed");
    general.add(&mToolTip, "ToolTip");
    general.add(&mRadioToolTip, "RadioToolTip");
    general.add(&mMinimapTransparency, "MinimapTransparency");
    general.add(&mStaticMinimap, "StaticMinimap");
    general.add(&mSkirmishBots, "SkirmishPercentageOfBots");
    general.add(&mSkirmishCpu, "SkirmishPercentageOfCpu");
    general.add(&mCampaignBots, "CampaignPercentageOfBots");
    general.add(&mCampaignCpu, "CampaignPercentageOfCpu");
    general.addText(mPlayerNameData, mPlayerName, "PlayerName");
    HudDataRegistrar radio(mSystem, "Radio/Color");
    radio.add(&mRadioColour[0], "RadioRed");
    radio.add(&mRadioColour[1], "RadioGreen");
    radio.add(&mRadioColour[2], "RadioBlue");
    HudDataRegistrar crossHair(mSystem, "CrossHair");
    crossHair.add(&mCrossHair[0], "CrossHairRed");
    crossHair.add(&mCrossHair[1], "CrossHairGreen");
    crossHair.add(&mCrossHair[2], "CrossHairBlue");
    return true;
}

bool GeneralOptions::registerMenuFunctions() {
    static const PageFunction<GeneralOptions> kFunctions[] = {
        {"Options/General", "LoadGeneralOptions", &GeneralOptions::loadGeneralOptions},
        {"Options/General", "SaveGeneralOptions", &GeneralOptions::saveGeneralOptions},
        {"Options/General", "DefaultGeneralOptions", &GeneralOptions::defaultGeneralOptions},
    };
    registerPageFunctions(mSystem, this, kFunctions);
    return true;
}

// ---- The player name ----

void GeneralOptions::setPlayerName(std::string name) {
    if (name.empty()) name = zarn::locale.getAnsiLocale("DEFAULT_PLAYER_NAME");
    zarn::streamDebug() << "setPlayerName " << name;
    // Both warnings must come before the removal, which leaves no line break to find.
    if (name.find('\n') != std::string::npos) zarn::streamWarning() << "Found newline in playername: " << name;
    if (name.find('\r') != std::string::npos) zarn::streamWarning() << "Found return in playername: " << name;
    // Removed before the check below, so a line break or backslash costs only itself, while a
    // double quote makes the whole name be refused.
    std::erase_if(name, [](char c) { return c == '\n' || c == '\r' || c == '\\'; });
    // The settings file writes the name between double quotes.
    if (!zarn::isScriptSafeValue(name, true)) {
        zarn::streamWarning() << "setPlayerName refused \"" << zarn::escapeForLog(name)
                              << "\": a double quote or a control character would not read back from "
                                 "the general options file";
        return;
    }
    setPageText(mSystem, mPlayerNameData, mPlayerName, name);
}

// Overwrites mPlayerName and returns a reference to it, so a caller that needs the old name must
// copy it first. Without the item or the menu system the field is returned unchanged.
std::string& GeneralOptions::convertPlayerName() {
    if (mPlayerNameData != nullptr && mSystem != nullptr) {
        char text[256] = "";
        mPlayerNameData->stringCopy(*mSystem, text, sizeof text);
        mPlayerName = text;
    }
    return mPlayerName;
}

void GeneralOptions::clearPlayerName() { setPageText(mSystem, mPlayerNameData, mPlayerName, std::string()); }

// ---- The other settings ----

void GeneralOptions::setConnection(int connection) {
    zarn::streamDebug() << "setConnection: " << connection;
    // Any value is stored, but only 1 to 4 are sent, raised by one: 1 goes out as 2 and 4 as 5,
    // while 0 is kept here and the host hears nothing.
    mConnection = connection;
    // CTModem56Kbps (2) to CTLanT1 (5).
    if (connection >= 1 && connection <= 4 && isClientGame() && gameServerHost != nullptr)
        gameServerHost->setConnectionType(connection + 1);
}

void GeneralOptions::setToolTip(bool on) {
    zarn::streamDebug() << "setToolTip: " << on;
    mToolTip = on;
    ToolTipManager* manager = toolTipManager;
    if (manager == nullptr) return;
    if (!on) {
        manager->setShowToolTip(false);
        manager->setToolTipTime(0.0f);
        manager->setFadeToolTipText(true);
        return;
    }
    manager->setShowToolTipText(false);
    // Stays empty while there is no controls page; the second text then starts with the colon.
    std::u16string key;
    if (menuManager != nullptr && menuManager->getControls() != nullptr)
        key = menuManager->getControls()->getToolTipKey();
    manager->enableToolTipText(zarn::locale.getWideLocale("TOOLTIP_ON"),
                               key + u": " + zarn::locale.getWideLocale("TOOLTIP_TURN_OFF"));
}

void GeneralOptions::setRadioToolTip(bool on) {
    zarn::streamDebug() << "setRadioToolTip: " << on;
    mRadioToolTip = on;
    // A save calls this setter with mRadioToolTip, so it also replaces a different value left by
    // setOldRadioToolTip.
    mOldRadioToolTip = on;
    if (toolTipManager != nullptr) toolTipManager->setShowRadioToolTip(on);
}

void GeneralOptions::setCrossHairColor(int red, int green, int blue) {
    zarn::streamDebug() << "setCrossHairColor: " << red << " " << green << " " << blue;
    const int rgb[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i) mCrossHair[i] = static_cast<float>(std::clamp(rgb[i], 0, 255));
}

void GeneralOptions::setRadioToolTipColor(float red, float green, float blue) {
    mRadioColour[0] = red;
    mRadioColour[1] = green;
    mRadioColour[2] = blue;
    // Uses the guarded save, because a save loads the options again and a setter run by that load
    // may lead back here.
    if (game.get() != nullptr) saveGeneralOptionsFromCode();
}

void GeneralOptions::setStaticMinimap(bool on) {
    zarn::streamDebug() << "setStaticMinimap: " << on;
    mStaticMinimap = on;
    if (qvMenu != nullptr) qvMenu->getMapNode()->setStaticMap(on);
}

void GeneralOptions::setMinimapTransparency(int percent) {
    zarn::streamDebug() << "setmMinimapTransparency: " << percent;
    mMinimapTransparency = percent;
    // 20 percent gives 0.8 and 0 gives 1. As nothing is clamped, 150 would give -0.5.
    if (qvMenu != nullptr) qvMenu->getMapNode()->setAlphaModifier(1.0f - static_cast<float>(percent) / 100.0f);
}

void GeneralOptions::storePercentage(const char* name, int& field, int percentage) {
    zarn::streamDebug() << name << ": " << percentage;
    field = percentage;
}

void GeneralOptions::setSkirmishPercentageOfBots(int percentage) {
    storePercentage("setSkirmishPercentageOfBots", mSkirmishBots, percentage);
}
void GeneralOptions::setSkirmishPercentageOfCpu(int percentage) {
    storePercentage("setSkirmishPercentageOfCpu", mSkirmishCpu, percentage);
}
void GeneralOptions::setCampaignPercentageOfBots(int percentage) {
    storePercentage("setCampaignPercentageOfBots", mCampaignBots, percentage);
}
void GeneralOptions::setCampaignPercentageOfCpu(int percentage) {
    storePercentage("setCampaignPercentageOfCpu", mCampaignCpu, percentage);
}

// Without a menu controller, or with a starting game other than 0, the campaign's share is taken.
// Dividing by 100.0 keeps the fraction that an integer division would drop: 20 gives 0.2.
float GeneralOptions::getPercentageOfBots() const {
    const bool skirmish = qvMenu != nullptr && qvMenu->getStartingGame() == 0;
    return static_cast<float>((skirmish ? mSkirmishBots : mCampaignBots) / 100.0);
}

float GeneralOptions::getPercentageOfCpu() const {
    const bool skirmish = qvMenu != nullptr && qvMenu->getStartingGame() == 0;
    return static_cast<float>((skirmish ? mSkirmishCpu : mCampaignCpu) / 100.0);
}

// ---- The settings files ----

bool GeneralOptions::loadGeneralOptions() {
    const std::string name = profileSettingsName(currentOptionsProfile(), kGeneralOptionsFile);
    std::string text;
    // Without a readable profile file the pointer script is not run either, and the fields keep
    // their values; the answer is still true.
    if (name.empty() || !readSettingsFile(name, text)) return true;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        // The prefix has 11 characters and the line must be longer, so an empty entry is passed
        // over instead of bringing in the default name. The first match ends the search. A save
        // writes the name as a game.setPlayerName line, which is not matched here.
        if (end - at > 11 && text.compare(at, 11, "PlayerName=") == 0) {
            setPlayerName(text.substr(at + 11, end - at - 11));
            break;
        }
        // The "\n" of a "\r\n" pair is seen as an empty line and matches nothing. After a last
        // line without a break, the index passes the end and the loop stops.
        at = end + 1;
    }
    // Runs the pointer script, not the file just read: the name above comes from the current
    // profile, the settings from the profile the pointer names.
    runSettingsFile("Settings/GeneralOptions.con");
    return true;
}

bool GeneralOptions::saveGeneralOptions() {
    zarn::streamDebug() << "saveGeneralOptions";
    // Must come before the profile is asked for, since it may change which one is current.
    leaveDefaultProfile();
    const std::string profile = currentOptionsProfile();
    const std::string name = profileSettingsName(profile, kGeneralOptionsFile);
    if (name.empty() || !writePointerScript(profile, kGeneralOptionsFile)) {
        showOptionsConfirmation(4);
        return true;
    }
    zarn::streamDebug() << "Opening: " << name;
    std::string text = "rem *** Generated ***\n\n";

    // convertPlayerName overwrites the field, so the old name is put back afterwards. The
    // comparison needs both names, and if setPlayerName refuses the new one, the old name is what
    // stays and is written.
    const std::string oldName = mPlayerName;
    std::string newName = convertPlayerName();
    mPlayerName = oldName;
    if (game.get() != nullptr && newName != oldName && qvMenu != nullptr && qvMenu->getStartingGame() != -1)
        game->changePlayerName(newName);
    setPlayerName(newName);
    text += "game.setPlayerName \"" + mPlayerName + "\"\n";

    // From here a setter runs before its line is added, so the line holds the value as the setter
    // left it.
    setConnection(mConnection);
    text += optionLine("game.setConnection", mConnection);
    setToolTip(mToolTip);
    text += optionLine("game.setToolTip", mToolTip);
    setRadioToolTip(mRadioToolTip);
    text += optionLine("game.setRadioToolTip", mRadioToolTip);
    // A component is cut to an int and then clamped: 254.9 is written as 254.000000 and 300 as
    // 255.000000.
    setCrossHairColor(truncatedComponent(mCrossHair[0]), truncatedComponent(mCrossHair[1]),
                      truncatedComponent(mCrossHair[2]));
    text += zarn::formatString("game.setCrossHairColor %f %f %f\n", double(mCrossHair[0]), double(mCrossHair[1]),
                               double(mCrossHair[2]));
    setStaticMinimap(mStaticMinimap);
    text += optionLine("game.setStaticMinimap", mStaticMinimap);
    setMinimapTransparency(mMinimapTransparency);
    text += optionLine("game.setMinimapTransparency", mMinimapTransparency);
    setSkirmishPercentageOfBots(mSkirmishBots);
    text += optionLine("game.setSkirmishPercentageOfBots", mSkirmishBots);
    setSkirmishPercentageOfCpu(mSkirmishCpu);
    text += optionLine("game.setSkirmishPercentageOfCpu", mSkirmishCpu);
    setCampaignPercentageOfBots(mCampaignBots);
    text += optionLine("game.setCampaignPercentageOfBots", mCampaignBots);
    setCampaignPercentageOfCpu(mCampaignCpu);
    text += optionLine("game.setCampaignPercentageOfCpu", mCampaignCpu);

    // The internet page's default address and port (none without a page manager).
    InternetMenu* internet = menuManager != nullptr ? menuManager->getInternetMenu() : nullptr;
    std::string address;
    int port = 14567;
    if (internet != nullptr) {
        internet->setDefaultIp(internet->getIp(), internet->getPort());
        address = internet->getIp();
        port = internet->getPort();
    }
    text += "game.setDefaultIp \"" + address + "\" " + std::to_string(port) + "\n";
    // Written without calling its setter, which would itself start a save while a game exists.
    text += zarn::formatString("game.setRadioToolTipColor %f %f %f\n", double(mRadioColour[0]), double(mRadioColour[1]),
                               double(mRadioColour[2]));
    if (qvMenu != nullptr) {
        const QvMenu& chat = *qvMenu;
        text += optionLine("chat.setChatMessageSize", chat.getChatMessageSize());
        text += optionLine("chat.setGameInfoMessageSize", chat.getGameInfoMessageSize());
        text += optionLine("chat.setKillMessageSize", chat.getKillMessageSize());
        text += optionLine("chat.setOldChatListStyle", chat.getOldChatListStyle());
        text += optionLine("chat.setOldChatListHistory", chat.getOldChatListHistory());
        text += optionLine("chat.setIgnoreRadioText", chat.getIgnoreRadioText());
        text += optionLine("chat.setIgnoreRadioAudio", chat.getIgnoreRadioAudio());
    }
    // On failure the options are not read back, so the fields keep the values just applied; the
    // pointer script has already been rewritten.
    if (!writeSettingsFile(name, text)) {
        showOptionsConfirmation(4);
        return true;
    }
    loadGeneralOptions();
    showOptionsConfirmation(3);
    return true;
}

bool GeneralOptions::saveGeneralOptionsFromCode() {
    GeneralOptions& page = current();
    // The flag is set only here, not by a save from the menu. It ends the circle in which a save
    // loads the options and a setter run by that load asks for another save.
    if (page.mSaving) return true;
    page.mSaving = true;
    bool saved = true;
    // Without a page manager there is no profile to save into.
    if (menuManager != nullptr) {
        saved = page.saveGeneralOptions();
        // Takes back the confirmation that saveGeneralOptions has just requested, whether for
        // success or failure.
        setOptionsConfirmation(0);
    }
    page.mSaving = false;
    return saved;
}

bool GeneralOptions::defaultGeneralOptions() {
    zarn::streamDebug() << "defaultGeneralOptions";
    // The pointer is aimed at "Default" for the load only. The save that follows aims it at the
    // current profile again and writes the loaded values there, so the two calls cannot change
    // places.
    if (!writePointerScript("Default", kGeneralOptionsFile)) return true;
    loadGeneralOptions();
    saveGeneralOptions();
    return true;
}

}  // namespace vosk::qv::menu
