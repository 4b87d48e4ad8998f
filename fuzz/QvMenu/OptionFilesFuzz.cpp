// The general, sound and video option pages' settings files: random values set through the
// pages' setters and menu items, the three pages saved, run back through the "game." commands on
// the main console into pages set to other values, and saved again. The second files equal the
// first, except that a player name reads back as its first word (the command takes one word; a
// name without one becomes the default name).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../DiskFileManager.h"
#include "../../tests/support/SettingsFolderRoot.h"
#include "Engine/Core/Debug.h"
#include "QvMenu/MenuModule.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/ISettingsFolders.h"
#include "engine/console/Console.h"
#include "menuframework/Data.h"

using namespace vosk;
namespace pg = vosk::qv::menu;

namespace {

// The pages with a settings folder of their own, a file manager for the console's scripts and the
// module's commands; made once.
struct OptionsWorld {
    korrin_test::SettingsFolderRoot folders;
    qv::QvMenu* menu = nullptr;
    pg::MenuModule* module = new pg::MenuModule();

    OptionsWorld() {
        // The console takes a leading "/" as the game folder's root: the settings folder is named
        // relative to the working folder.
        char pattern[] = "/tmp/korrin-option-files-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        folder = pattern;
        folders.root = std::filesystem::relative(folder).string();
        qv::settingsFolders = &folders;
        korrin_fuzz::useDiskFileManager();
        if (zarn::io::mainConsole == nullptr) std::abort();
        // As the start-up sets it: a pointer script's "run" line names a file beside it.
        zarn::io::mainConsole->setUseRelativePaths(true);
        module->init();
        menu = new qv::QvMenu;
        // The setters' debug lines and the chat lines' warnings (the chat commands belong to the
        // game layer) are not the target's concern.
        zarn::setChannelStream(&channels);
    }
    std::ostringstream channels;
    ~OptionsWorld() { std::filesystem::remove_all(folder); }
    std::string folder;
    std::string file(const char* name) const { return fileText(folders.root + "/Settings/Profiles/Custom/" + name); }
    static std::string fileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// A float as a menu file or a command could give it: finite, any size.
float finiteFloat(FuzzedDataProvider& in) {
    const float value = in.ConsumeFloatingPoint<float>();
    return value == value && value - value == 0.0f ? value : 0.0f;
}

// The values of one input on the three pages.
void setPages(FuzzedDataProvider& in, qv::QvMenu& menu) {
    pg::GeneralOptions& general = *pg::menuManager->getGeneralOptions();
    pg::SoundOptions& sound = *pg::menuManager->getSoundOptions();
    pg::VideoOptions& video = *pg::menuManager->getVideoOptions();
    mosk::System& system = *menu.getMenuSystem();
    general.setPlayerName(in.ConsumeRandomLengthString(24));
    // The page's item as a menu file edits it: the save takes its text as the new name.
    if (in.ConsumeBool())
        static_cast<mosk::Data*>(system.findNamedObject("Options/General/PlayerName"))
            ->set(system, in.ConsumeRandomLengthString(24).c_str());
    general.setConnection(in.ConsumeIntegral<int>());
    general.setToolTip(in.ConsumeBool());
    general.setRadioToolTip(in.ConsumeBool());
    general.setCrossHairColor(in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>());
    if (in.ConsumeBool())
        static_cast<mosk::Data*>(system.findNamedObject("CrossHair/CrossHairBlue"))->set(system, finiteFloat(in));
    general.setStaticMinimap(in.ConsumeBool());
    general.setMinimapTransparency(in.ConsumeIntegral<int>());
    general.setSkirmishPercentageOfBots(in.ConsumeIntegral<int>());
    general.setSkirmishPercentageOfCpu(in.ConsumeIntegral<int>());
    general.setCampaignPercentageOfBots(in.ConsumeIntegral<int>());
    general.setCampaignPercentageOfCpu(in.ConsumeIntegral<int>());
    general.setRadioToolTipColor(finiteFloat(in), finiteFloat(in), finiteFloat(in));
    pg::menuManager->getInternetMenu()->setDefaultIp(in.ConsumeRandomLengthString(16), in.ConsumeIntegral<int>());

    sound.setDisableSound(in.ConsumeBool());
    sound.setChannels(in.ConsumeIntegral<int>());
    sound.setMasterVolume(in.ConsumeIntegral<int>());
    sound.setMenuMusicVolume(in.ConsumeIntegral<int>());
    sound.setMusicOnOff(in.ConsumeIntegral<int>());
    sound.setLocalizedDialog(in.ConsumeBool());
    sound.setQuality(in.ConsumeIntegral<int>());
    sound.setSoundDetail(in.ConsumeIntegral<int>());
    sound.setHardware(in.ConsumeBool());

    video.setDetailTexture(in.ConsumeIntegral<int>());
    video.setShadows(in.ConsumeBool());
    video.setEnvironmentMapping(in.ConsumeBool());
    video.setGraphicsQuality(in.ConsumeIntegral<int>());
    video.setLightmaps(in.ConsumeBool());
    video.setRenderWhenSpawnMenu(in.ConsumeBool());
    video.setMenuViewdistance(in.ConsumeIntegral<int>());
    video.setEffectsQuality(in.ConsumeIntegral<int>());
    video.setPerformance(in.ConsumeIntegral<int>());
    // The selected display mode's row, of any text.
    mosk::QvListBoxData& modes = *video.getDisplayModeList();
    modes.clearAll();
    if (in.ConsumeBool()) modes.addCellData(0, in.ConsumeRandomLengthString(24), 1, 1, 1, 1);
}

// Values unlike any the first save wrote (the display-mode row stays: it is the menu's).
void scramblePages() {
    pg::GeneralOptions& general = *pg::menuManager->getGeneralOptions();
    general.setPlayerName("Scrambled");
    general.setConnection(-7);
    general.setCrossHairColor(3, 3, 3);
    general.setMinimapTransparency(-7);
    general.setSkirmishPercentageOfBots(-7);
    general.setCampaignPercentageOfCpu(-7);
    general.setRadioToolTipColor(-7, -7, -7);
    pg::menuManager->getInternetMenu()->setDefaultIp("scrambled", -7);
    pg::SoundOptions& sound = *pg::menuManager->getSoundOptions();
    sound.setChannels(-7);
    sound.setQuality(-7);
    sound.setMenuMusicVolume(-7);
    pg::VideoOptions& video = *pg::menuManager->getVideoOptions();
    video.setDetailTexture(-7);
    video.setMenuViewdistance(-7);
    video.setPerformance(-7);
    video.setGameDisplayMode(1, 1, 1, 1);
}

void saveAll() {
    pg::menuManager->getGeneralOptions()->saveGeneralOptions();
    pg::menuManager->getSoundOptions()->saveSoundOptions();
    pg::menuManager->getVideoOptions()->saveVideoOptions();
}

// The name line as the second save writes it: the first word of the name, the default without one.
std::string nameReadBack(const std::string& file) {
    const std::string head = "rem *** Generated ***\n\ngame.setPlayerName \"";
    if (file.compare(0, head.size(), head) != 0) std::abort();
    const std::size_t end = file.find("\"\n", head.size());
    if (end == std::string::npos) std::abort();
    const std::string name = file.substr(head.size(), end - head.size());
    std::size_t from = name.find_first_not_of(" \t");
    std::string word =
        from == std::string::npos ? std::string() : name.substr(from, name.find_first_of(" \t", from) - from);
    if (word.empty()) word = "DEFAULT_PLAYER_NAME";
    return head + word + file.substr(end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static OptionsWorld world;
    world.channels.str("");
    FuzzedDataProvider in(data, size);
    setPages(in, *world.menu);
    saveAll();
    const std::string general = world.file("GeneralOptions.con"), sound = world.file("Sound.con"),
                      video = world.file("Video.con");
    scramblePages();
    pg::menuManager->getGeneralOptions()->loadGeneralOptions();
    pg::menuManager->getSoundOptions()->resetSoundOptions();
    pg::menuManager->getVideoOptions()->resetVideoOptions();
    saveAll();
    if (world.file("GeneralOptions.con") != nameReadBack(general)) {
        fprintf(stderr, "FIRST\n%s\nSECOND\n%s\n", nameReadBack(general).c_str(),
                world.file("GeneralOptions.con").c_str());
        std::abort();
    }
    if (world.file("Sound.con") != sound) {
        fprintf(stderr, "FIRST\n%s\nSECOND\n%s\n", sound.c_str(), world.file("Sound.con").c_str());
        std::abort();
    }
    if (world.file("Video.con") != video) {
        fprintf(stderr, "FIRST\n%s\nSECOND\n%s\n", video.c_str(), world.file("Video.con").c_str());
        std::abort();
    }
    return 0;
}
