/*
 * Builds the console commands through which scripts and the console set the menu's level texts,
 * options, server records, skirmish and campaign, and hands them to the console registry. The
 * command objects are constructed during static initialization and share one list, which init
 * registers and close takes out again. A call runs from the command's active test to a small
 * forwarding function, which looks its target up through the global managers and then calls the
 * operation on it. As targets are fetched per call, pages may come and go while commands stay
 * registered. The menu's runtime classes are gathered here too, once, at the first request.
 */
#include "QvMenu/MenuModule.h"

#include <string>
#include <type_traits>
#include <utility>

#include "Engine/Core/Debug.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/Math/MathUtils.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvAnimationNodes.h"
#include "QvMenu/QvButtonNode.h"
#include "QvMenu/QvColorData.h"
#include "QvMenu/QvDataDrivenNodes.h"
#include "QvMenu/QvEditData.h"
#include "QvMenu/QvEditNode.h"
#include "QvMenu/QvGameStyles.h"
#include "QvMenu/QvGaugeNode.h"
#include "QvMenu/QvListBoxData.h"
#include "QvMenu/QvListBoxNode.h"
#include "QvMenu/QvLocaleData.h"
#include "QvMenu/QvOccupiedVehicleData.h"
#include "QvMenu/QvPictureNodes.h"
#include "QvMenu/QvPlayerInfo.h"
#include "QvMenu/QvRampNodes.h"
#include "QvMenu/QvScrollNodes.h"
#include "QvMenu/QvSliderNodes.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "RERiruVodOrez/ISettingsFolders.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::qv::menu {

// Every command below takes this list as its first constructor argument during static
// initialization. A function-local static is built at the first call, so the list exists by then
// whatever the order of the translation units; a plain global would not promise that. The list
// holds bare pointers and owns nothing.
std::list<zarn::ConsoleObject*>& moduleConsoleObjects() {
    static std::list<zarn::ConsoleObject*> list;
    return list;
}

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

// The commands' targets, looked up at every call through the globals; null while missing.
CrossHair* crossHairPage() { return hudManager != nullptr ? hudManager->getCrossHair() : nullptr; }
// A function around the global rather than the pointer itself: it serves as a template argument
// and reads the current value at each call. A pointer copied when the commands are constructed
// would miss a manager created or replaced later.
LevelManager* levelCatalogue() { return levelManager; }
MenuManager* pageManager() { return menuManager; }
// This getter and its siblings test the manager before asking for the page, so a command arriving
// before the menu exists gets null instead of reading through a null manager.
GeneralOptions* generalOptionsPage() { return menuManager != nullptr ? menuManager->getGeneralOptions() : nullptr; }
InternetMenu* internetPage() { return menuManager != nullptr ? menuManager->getInternetMenu() : nullptr; }
SoundOptions* soundOptionsPage() { return menuManager != nullptr ? menuManager->getSoundOptions() : nullptr; }
VideoOptions* videoOptionsPage() { return menuManager != nullptr ? menuManager->getVideoOptions() : nullptr; }
Controls* controlsPage() { return menuManager != nullptr ? menuManager->getControls() : nullptr; }
SingleplayerMenu* singleplayerPage() { return menuManager != nullptr ? menuManager->getSingleplayerMenu() : nullptr; }
// Two steps can fail here, the manager and its single-player page. singleplayerPage answers null
// for the first, so one test covers both, and the skirmish commands are inactive in either case.
SkirmishMenu* skirmishPage() {
    SingleplayerMenu* page = singleplayerPage();
    return page != nullptr ? page->getSkirmishMenu() : nullptr;
}
CampaignMenu* campaignPage() {
    SingleplayerMenu* page = singleplayerPage();
    return page != nullptr ? page->getCampaignMenu() : nullptr;
}

// A command is active while its target exists.
template <auto Target>
bool targetExists() {
    // Target is a template parameter, so every getter yields its own plain function without state,
    // whose address fits the active option.
    return Target() != nullptr;
}

// The call of one target operation with the converted arguments (a static operation of the page
// class is called as such). A target gone meanwhile is not called.
template <class Signature>
struct Forward;
// The partial specialization takes the signature apart, so that call has exactly the parameter
// list of the ConsoleMethod with the same signature. Only void signatures match; a command
// returning a value would find the primary template undefined and fail to compile.
template <class... Args>
struct Forward<void(Args...)> {
    // Both the getter and the operation are template arguments, so nothing is captured and each
    // pair becomes an ordinary function. For setDisableSound,
    // Forward<void(bool)>::call<&soundOptionsPage, &SoundOptions::setDisableSound> is a plain
    // void(bool).
    template <auto Target, auto Operation>
    static void call(Args... args) {
        // The target is fetched once and kept, so the null test and the call are sure to use the
        // same pointer. The active test ran separately and its answer is not relied on here.
        auto* target = Target();
        if (target == nullptr) return;
        // The choice has to be made at compile time: the ->* form does not compile for a static
        // operation, and if constexpr drops the branch that does not fit. Args are this call's own
        // copies, so moving them on saves a second copy of the texts.
        if constexpr (std::is_member_function_pointer_v<decltype(Operation)>)
            (target->*Operation)(std::move(args)...);
        else
            Operation(std::move(args)...);
    }
};

// "setCrossHairColor": each component truncated toward zero first.
void setCrossHairColor(float red, float green, float blue) {
    // Written by hand because the components are converted on the way; the general macro would
    // hand the floats on unchanged, as it does for setRadioToolTipColor.
    GeneralOptions* page = generalOptionsPage();
    if (page == nullptr) return;
    page->setCrossHairColor(GeneralOptions::truncatedComponent(red), GeneralOptions::truncatedComponent(green),
                            GeneralOptions::truncatedComponent(blue));
}

// Objects in one translation unit are constructed from top to bottom, so these defaults are set up
// before every command below. A command moved above this line would be constructed ahead of them.
zarn::SetConsoleClassDefaults sMenuModuleDefaults("Game", zarn::c_fullAccess);

// One command bound to the operation of the same name of its target's class. The options after
// the active test follow it (a text kept in a script: scriptSafeText, quotedText).
#define KORRIN_GAME_COMMAND(Sig, target, Class, name, ...)                                      \
    ConsoleMethod<void Sig> s_##Class##_##name(moduleConsoleObjects(), #name,                   \
                                               &Forward<void Sig>::call<&target, &Class::name>, \
                                               {.active = &targetExists<&target> __VA_OPT__(, ) __VA_ARGS__})
// The signature travels in its own parentheses, so that the commas of (float, float, float) do not
// split the macro arguments; void Sig then reads void (float, float, float). This shorthand fixes
// the signature to one text and passes no options beyond the active test.
#define KORRIN_LEVEL_TEXT(name) KORRIN_GAME_COMMAND((std::string), levelCatalogue, LevelManager, name)
// A field of a saved server's record: its text whole, as the saved list writes it.
template <void (InternetMenu::*Set)(std::string)>
void setServerKey(zarn::ConsoleText value) {
    // The parameter is a ConsoleText, not the std::string of the other text commands, and only its
    // text member is moved on to the page. Without a page the value is dropped.
    if (InternetMenu* page = internetPage()) (page->*Set)(std::move(value.text));
}
// hostport, for example, becomes the object s_InternetMenu_hostport, the command "hostport" and
// the function setServerKey<&InternetMenu::hostport>. Numbers such as the port or the ping travel
// as text as well. __VA_OPT__ adds the comma only when options follow, so the macro also works
// without them.
#define KORRIN_SERVER_KEY(name, ...)                                       \
    ConsoleMethod<void(zarn::ConsoleText)> s_InternetMenu_##name(          \
        moduleConsoleObjects(), #name, &setServerKey<&InternetMenu::name>, \
        {.active = &targetExists<&internetPage> __VA_OPT__(, ) __VA_ARGS__})

// The crosshair's spread scales.
ConsoleProperty<float> sCrossHairRadius(
    moduleConsoleObjects(), "crossHairRadius",
    [] { return crossHairPage() != nullptr ? crossHairPage()->getCrossHairRadius() : 0.0f; },
    [](float scale) { Forward<void(float)>::call<&crossHairPage, &CrossHair::setCrossHairRadius>(scale); },
    {.active = &targetExists<&crossHairPage>});
// Reading without a crosshair page answers 0, and writing does nothing, since the setter goes
// through Forward and its null test. A 0 read here therefore does not prove that the page holds 0.
ConsoleProperty<float> sCrossHairSize(
    moduleConsoleObjects(), "crossHairSize",
    [] { return crossHairPage() != nullptr ? crossHairPage()->getCrossHairSize() : 0.0f; },
    [](float scale) { Forward<void(float)>::call<&crossHairPage, &CrossHair::setCrossHairSize>(scale); },
    {.active = &targetExists<&crossHairPage>});

// The texts of the level the catalogue is reading (or read last).
KORRIN_GAME_COMMAND((bool), levelCatalogue, LevelManager, setLocalized);
// The method's name is also the command's name in the console: this line makes
// s_LevelManager_setAlliedCampaign and the command "setAlliedCampaign". Renaming the method
// renames the command, and scripts using the old name would no longer find it.
KORRIN_LEVEL_TEXT(setAlliedCampaign);
KORRIN_LEVEL_TEXT(setAlliedHints);
KORRIN_LEVEL_TEXT(setAlliedObjectives);
KORRIN_LEVEL_TEXT(setAlliedSkirmish);
KORRIN_LEVEL_TEXT(setAxisCampaign);
KORRIN_LEVEL_TEXT(setAxisHints);
KORRIN_LEVEL_TEXT(setAxisObjectives);
KORRIN_LEVEL_TEXT(setAxisSkirmish);
KORRIN_LEVEL_TEXT(setAlliedDebriefingMajorVictory);
KORRIN_LEVEL_TEXT(setAlliedDebriefingMinorVictory);
KORRIN_LEVEL_TEXT(setAlliedDebriefingMajorDefeat);
KORRIN_LEVEL_TEXT(setAlliedDebriefingMinorDefeat);
KORRIN_LEVEL_TEXT(setAxisDebriefingMajorVictory);
KORRIN_LEVEL_TEXT(setAxisDebriefingMinorVictory);
KORRIN_LEVEL_TEXT(setAxisDebriefingMajorDefeat);
KORRIN_LEVEL_TEXT(setAxisDebriefingMinorDefeat);
KORRIN_LEVEL_TEXT(setMultiplayerBriefingObjectives);
KORRIN_LEVEL_TEXT(setMultiplayerBriefingMapType);
KORRIN_LEVEL_TEXT(setLoadPicture);
KORRIN_LEVEL_TEXT(setServerInfoIcon);
KORRIN_LEVEL_TEXT(setMapId);
KORRIN_LEVEL_TEXT(setBackgroundMusic);

// The general options.
KORRIN_GAME_COMMAND((bool), generalOptionsPage, GeneralOptions, setToolTip);
KORRIN_GAME_COMMAND((bool), generalOptionsPage, GeneralOptions, setRadioToolTip);
ConsoleMethod<void(float, float, float)> sSetCrossHairColor(moduleConsoleObjects(), "setCrossHairColor",
                                                            &setCrossHairColor,
                                                            {.active = &targetExists<&generalOptionsPage>});
KORRIN_GAME_COMMAND((bool), generalOptionsPage, GeneralOptions, setStaticMinimap);
KORRIN_GAME_COMMAND((int), generalOptionsPage, GeneralOptions, setMinimapTransparency);
KORRIN_GAME_COMMAND((float, float, float), generalOptionsPage, GeneralOptions, setRadioToolTipColor);
// Designated initializers must follow the order in which the members are declared, so
// scriptSafeText stays ahead of quotedText, and both come after the active test that the macro
// writes first.
KORRIN_GAME_COMMAND((std::string), generalOptionsPage, GeneralOptions, setPlayerName, .scriptSafeText = true,
                    .quotedText = true);
KORRIN_GAME_COMMAND((int), generalOptionsPage, GeneralOptions, setConnection);
KORRIN_GAME_COMMAND((int), generalOptionsPage, GeneralOptions, setSkirmishPercentageOfBots);
KORRIN_GAME_COMMAND((int), generalOptionsPage, GeneralOptions, setSkirmishPercentageOfCpu);
KORRIN_GAME_COMMAND((int), generalOptionsPage, GeneralOptions, setCampaignPercentageOfBots);
KORRIN_GAME_COMMAND((int), generalOptionsPage, GeneralOptions, setCampaignPercentageOfCpu);

// The default server address.
KORRIN_GAME_COMMAND((std::string, int), internetPage, InternetMenu, setDefaultIp, .scriptSafeText = true,
                    .quotedText = true);

// The sound options.
KORRIN_GAME_COMMAND((bool), soundOptionsPage, SoundOptions, setDisableSound);
KORRIN_GAME_COMMAND((int), soundOptionsPage, SoundOptions, setChannels);
KORRIN_GAME_COMMAND((bool), soundOptionsPage, SoundOptions, setLocalizedDialog);
KORRIN_GAME_COMMAND((int), soundOptionsPage, SoundOptions, setMasterVolume);
KORRIN_GAME_COMMAND((int), soundOptionsPage, SoundOptions, setMenuMusicVolume);
KORRIN_GAME_COMMAND((int), soundOptionsPage, SoundOptions, setMusicOnOff);
KORRIN_GAME_COMMAND((int), soundOptionsPage, SoundOptions, setSoundDetail);
KORRIN_GAME_COMMAND((int), soundOptionsPage, SoundOptions, setQuality);
KORRIN_GAME_COMMAND((bool), soundOptionsPage, SoundOptions, setHardware);

// The video options.
KORRIN_GAME_COMMAND((bool), videoOptionsPage, VideoOptions, setShadows);
KORRIN_GAME_COMMAND((bool), videoOptionsPage, VideoOptions, setEnvironmentMapping);
KORRIN_GAME_COMMAND((int), videoOptionsPage, VideoOptions, setDetailTexture);
KORRIN_GAME_COMMAND((int), videoOptionsPage, VideoOptions, setGraphicsQuality);
KORRIN_GAME_COMMAND((int), videoOptionsPage, VideoOptions, setMenuViewdistance);
KORRIN_GAME_COMMAND((bool), videoOptionsPage, VideoOptions, setLightmaps);
KORRIN_GAME_COMMAND((int), videoOptionsPage, VideoOptions, setEffectsQuality);
KORRIN_GAME_COMMAND((int), videoOptionsPage, VideoOptions, setPerformance);
KORRIN_GAME_COMMAND((bool), videoOptionsPage, VideoOptions, setRenderWhenSpawnMenu);
KORRIN_GAME_COMMAND((int, int, int, int), videoOptionsPage, VideoOptions, setGameDisplayMode);

// The control categories' settings.
KORRIN_GAME_COMMAND((float), controlsPage, Controls, setCommonMouseSensitivity);
KORRIN_GAME_COMMAND((float), controlsPage, Controls, setInfMouseSensitivity);
KORRIN_GAME_COMMAND((bool), controlsPage, Controls, setInfMouseInvert);
KORRIN_GAME_COMMAND((float), controlsPage, Controls, setLandSeaMouseSensitivity);
KORRIN_GAME_COMMAND((bool), controlsPage, Controls, setLandSeaMouseInvert);
KORRIN_GAME_COMMAND((float), controlsPage, Controls, setLandSeaKeyboardSensitivity);
KORRIN_GAME_COMMAND((float), controlsPage, Controls, setAirMouseSensitivity);
KORRIN_GAME_COMMAND((float), controlsPage, Controls, setAirKeyboardSensitivity);
KORRIN_GAME_COMMAND((bool), controlsPage, Controls, setAirMouseInvert);

// The profile: a remote user names no folder outside the game folder.
void setProfileCommand(std::string name) {
    // Without a page manager the command ends before any path is built or checked, so the check's
    // verdict matters only when a profile can really be set.
    MenuManager* pages = pageManager();
    if (pages == nullptr) return;
    const std::string settings = settingsFolders != nullptr ? settingsFolders->getSettingsPath() : std::string();
    // The check gets the whole path, settings folder, profiles folder and name joined, and not the
    // bare name. With no settingsFolders the path simply starts at the profiles folder. A refusal
    // returns before setProfile, leaving the page manager untouched.
    if (!zarn::io::checkRemotePath("game.setProfile", settings + Profile::kProfilesFolder + "/" + name)) return;
    // The name may be moved only here, as the path above still needed it.
    pages->setProfile(std::move(name));
}
// Bound by hand so that calls pass through the path check; KORRIN_GAME_COMMAND would lead straight
// to MenuManager::setProfile. The options match those of setPlayerName.
ConsoleMethod<void(std::string)> s_MenuManager_setProfile(moduleConsoleObjects(), "setProfile", &setProfileCommand,
                                                          {.active = &targetExists<&pageManager>,
                                                           .scriptSafeText = true,
                                                           .quotedText = true});

// A record of the saved server list.
KORRIN_GAME_COMMAND((), internetPage, InternetMenu, begin);
// The keys carry no record number. What ties a key to its server is its place between begin and
// end, so the order of the lines in a saved list matters.
KORRIN_SERVER_KEY(hostname, .scriptSafeText = true, .quotedText = true);
KORRIN_SERVER_KEY(hostip, .scriptSafeText = true, .quotedText = true);
KORRIN_SERVER_KEY(hostport, .scriptSafeText = true, .quotedText = true);
KORRIN_SERVER_KEY(queryport, .scriptSafeText = true, .quotedText = true);
KORRIN_SERVER_KEY(mapname, .scriptSafeText = true, .quotedText = true);
KORRIN_SERVER_KEY(numPlayers, .scriptSafeText = true, .quotedText = true);
KORRIN_SERVER_KEY(maxPlayers, .scriptSafeText = true, .quotedText = true);
KORRIN_SERVER_KEY(gameType, .scriptSafeText = true, .quotedText = true);
KORRIN_SERVER_KEY(ping, .scriptSafeText = true, .quotedText = true);
KORRIN_SERVER_KEY(password, .scriptSafeText = true, .quotedText = true);
KORRIN_SERVER_KEY(dedicated, .scriptSafeText = true, .quotedText = true);
KORRIN_SERVER_KEY(status, .scriptSafeText = true, .quotedText = true);
KORRIN_SERVER_KEY(version, .scriptSafeText = true, .quotedText = true);
KORRIN_SERVER_KEY(gameName, .scriptSafeText = true, .quotedText = true);
KORRIN_SERVER_KEY(mapId, .scriptSafeText = true, .quotedText = true);
KORRIN_GAME_COMMAND((), internetPage, InternetMenu, end);

// The skirmish settings.
KORRIN_GAME_COMMAND((int), skirmishPage, SkirmishMenu, setSkirmishAiSkill);
KORRIN_GAME_COMMAND((int), skirmishPage, SkirmishMenu, setSkirmishBotRatio);
KORRIN_GAME_COMMAND((int), skirmishPage, SkirmishMenu, setSkirmishNrOfLives);
KORRIN_GAME_COMMAND((std::string), skirmishPage, SkirmishMenu, setSavedSkirmishMap, .scriptSafeText = true);
KORRIN_GAME_COMMAND((int), skirmishPage, SkirmishMenu, setSkirmishTeam);
KORRIN_GAME_COMMAND((int), skirmishPage, SkirmishMenu, setSkirmishDifficulty);

// The campaign settings.
KORRIN_GAME_COMMAND((int), campaignPage, CampaignMenu, setCampaignAiSkill);
KORRIN_GAME_COMMAND((int), campaignPage, CampaignMenu, setCampaignBotRatio);
KORRIN_GAME_COMMAND((int), campaignPage, CampaignMenu, setCampaignNrOfLives);
// The one command of both files that write the campaign difficulty (the single-player settings and
// the campaign's progress): the start-up keeps the number, and while the campaign page exists the
// page keeps it as its level, the whole number a level command reads from the same text.
void setCampaignDifficultyCommand(float difficulty) {
    // The two receivers are independent. The host gets the number first and unrounded, before the
    // page is tested, so a missing campaign page does not keep the difficulty from it.
    if (gameServerHost != nullptr) gameServerHost->setCampaignDifficulty(difficulty);
    CampaignMenu* page = campaignPage();
    if (page == nullptr) return;
    const int level = zarn::wholeNumberOf(difficulty);
    // Casting the level back shows whether anything was lost. 2.0 gives level 2, which compares
    // equal, and nothing is logged; 1.5 cannot equal any whole level, so the warning names both
    // numbers. The page still takes the level, while the host already holds 1.5.
    if (static_cast<float>(level) != difficulty)
        zarn::streamWarning() << "Game.setCampaignDifficulty: " << difficulty
                              << " is no whole level; the campaign page takes " << level;
    page->setCampaignDifficulty(level);
}
// Either receiver is enough to keep the command active. Testing the campaign page alone, as the
// other campaign commands do, would turn it off whenever only the host exists.
bool campaignDifficultyHasTarget() { return gameServerHost != nullptr || campaignPage() != nullptr; }
// The signature takes a float, unlike the int of the neighbouring campaign commands, so that a
// fractional difficulty reaches the host whole.
ConsoleMethod<void(float)> sSetCampaignDifficulty(moduleConsoleObjects(), "setCampaignDifficulty",
                                                  &setCampaignDifficultyCommand,
                                                  {.active = &campaignDifficultyHasTarget});

// The video page's font ratio.
ConsoleProperty<float> sFontRatio(
    moduleConsoleObjects(), "fontRatio",
    [] { return videoOptionsPage() != nullptr ? videoOptionsPage()->getFontRatio() : 0.0f; },
    [](float ratio) { Forward<void(float)>::call<&videoOptionsPage, &VideoOptions::setFontRatio>(ratio); },
    {.active = &targetExists<&videoOptionsPage>});

#undef KORRIN_SERVER_KEY
#undef KORRIN_LEVEL_TEXT
#undef KORRIN_GAME_COMMAND

}  // namespace

// init calls this and drops the answer, so what counts there is the first call, which runs
// absoluteClass() for each class listed. A new node or data class has to be added to the list to
// be included.
const std::vector<mosk::RuntimeClass*>& gameMenuClasses() {
    using namespace mosk;
    // Filled once, at the first call; later calls, such as after a restart's init, get the same
    // vector without asking the classes again.
    static const std::vector<RuntimeClass*> records = {
        ListBoxData::absoluteClass(),
        QvListBoxData::absoluteClass(),
        QvListBoxNode::absoluteClass(),
        QvNewListBoxNode::absoluteClass(),
        QvLocaleData::absoluteClass(),
        QvLocaleStringData::absoluteClass(),
        QvLocaleNode::absoluteClass(),
        QvOccupiedVehicleData::absoluteClass(),
        QvEditData::absoluteClass(),
        QvEditNode::absoluteClass(),
        QvEditNodeInt::absoluteClass(),
        QvEditNodeNew::absoluteClass(),
        QvOccupiedVehicleNode::absoluteClass(),
        QvColorData::absoluteClass(),
        QvMultiplyColorEffect::absoluteClass(),
        QvMultiplyColorEffect2::absoluteClass(),
        QvButtonNode::absoluteClass(),
        QvSelectButtonNode::absoluteClass(),
        QvNavigationButtonNode::absoluteClass(),
        QvColorFillNode::absoluteClass(),
        QvGaugeNode::absoluteClass(),
        QvCrosshairNode::absoluteClass(),
        // Scrolling and counting, ramps, animations and stills, player tables, picture fills,
        // sliders, styles, the text node and rectangle, data-driven transforms and timeouts.
        QvVerticalScrollNode::absoluteClass(),
        QvVerticalScrollExNode::absoluteClass(),
        QvCreditsNode::absoluteClass(),
        QvAddSubEffectNode::absoluteClass(),
        QvAddSubNextEffectNode::absoluteClass(),
        QvAnimationNode::absoluteClass(),
        QvBinkNode::absoluteClass(),
        QvPlayerInfoData::absoluteClass(),
        QvPlayerInfoNode::absoluteClass(),
        QvPlayerInfoStringData::absoluteClass(),
        QvPlayerInfoStringTeamData::absoluteClass(),
        QvPictureFillNode::absoluteClass(),
        QvVariablePictureFillNode::absoluteClass(),
        QvVariablePictureFillNode2::absoluteClass(),
        QvScrollPictureNode::absoluteClass(),
        QvVariablePictureNode::absoluteClass(),
        QvSliderNode::absoluteClass(),
        QvFixedSliderNode::absoluteClass(),
        QvStyle::absoluteClass(),
        QvCenterStyle::absoluteClass(),
        QvStyle2::absoluteClass(),
        QvOutlineStyle::absoluteClass(),
        QvLeftOutlineStyle::absoluteClass(),
        QvTextNode::absoluteClass(),
        QvRectangle::absoluteClass(),
        QvTransformNode::absoluteClass(),
        QvTransformNodeSize::absoluteClass(),
        QvVariableTimeoutActionNode::absoluteClass(),
        QvVariableTimeoutActionNode2::absoluteClass(),
    };
    // The reference stays valid until the program's static objects are destroyed, so callers need
    // no copy of the list.
    return records;
}

// Hands the 95 commands to the registry; the answer does not change the module's.
bool MenuModule::init() {
    (void)gameMenuClasses();
    // By now static initialization has filled the list. Commands added to it afterwards are not
    // part of this call.
    zarn::mainConsoleObjects.registerConsoleObjects(moduleConsoleObjects());
    return true;
}

// The commands leave the registry again, so that a restart's init registers them once.
bool MenuModule::close() {
    // The same list as in init goes back, and it is not emptied: the command objects are statics
    // that outlive the module's close, so a later init finds them all again. The class records are
    // left as they are.
    zarn::mainConsoleObjects.unregisterConsoleObjects(moduleConsoleObjects());
    return true;
}

}  // namespace vosk::qv::menu
