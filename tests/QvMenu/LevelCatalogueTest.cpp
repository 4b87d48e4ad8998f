// The level catalogue reads a temporary game folder through the real file manager, with one level
// only inside a mounted archive and the folder names localized by a lexicon; its level scripts run
// on the main console through the menu module's commands.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/FlatArchive.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/Tool/LexiconFiles.h"
#include "Engine/Tool/ToolModule.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/MenuModule.h"
#include "RERiruVodOrez/GameEnums.h"
#include "support/TestPaths.h"

using namespace vosk;
using vosk::qv::menu::Level;
using vosk::qv::menu::LevelManager;

namespace {

// A game folder (the working folder while it lives) served by a file manager of the Unix file
// system and the flat archives, with the menu's commands registered and the channels captured.
class GameFolder {
public:
    GameFolder() {
        if (zarn::classManager == nullptr) zarn::classManager = new zarn::ClassManager();
        static bool registered = [] {
            zarn::classManager->registerServer(new zarn::tool::ToolModule());
            return true;
        }();
        (void)registered;
        korrin_test::registerFileModule();
        mFiles->setBaseSystem(mUnix);
        mFiles->addArchiveHandler(mArchives);
        mPrevious = zarn::io::fileManager;
        zarn::io::fileManager = mFiles;
        mModule->init();
        zarn::setChannelStream(&mChannels);
    }
    ~GameFolder() {
        zarn::setChannelStream(nullptr);
        mModule->close();
        mModule->release();
        zarn::locale.removeAllLexicon();
        zarn::io::fileManager = mPrevious;
        mFiles->release();
        mArchives->release();
        mUnix->release();
    }
    void write(const std::string& path, const std::string& text = "") { korrin_test::writeText(mDir / path, text); }
    // Packs the files written below `staging` into the mod's archive of that name and mounts it.
    void mountArchive(const std::string& staging, const std::string& archive) {
        const std::string path = mDir / ("mods/KORRIN/Archives/" + archive);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        const std::string command = "/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/zpk.py pack " +
                                    path + " " + (mDir / staging);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        ASSERT_TRUE(mFiles->addArchive("mods/KORRIN/Archives/", archive));
    }
    void loadLexicon(const std::string& json) {
        korrintest::TempFolder lexicons;
        zarn::locale.setLocale(zarn::LOCALE_ENGLISH);
        zarn::locale.loadLexicon(korrintest::writeLexicon(lexicons, "Levels.lex", json), false);
    }
    std::string takeOutput() { return korrin_test::takeChannelText(mChannels); }

private:
    korrin_test::TempDir mDir;
    zarn::io::UnixFileSystem* mUnix = new zarn::io::UnixFileSystem();
    zarn::io::FlatArchiveHandler* mArchives = new zarn::io::FlatArchiveHandler();
    zarn::io::FileManager* mFiles = new zarn::io::FileManager();
    zarn::io::IFileManager* mPrevious = nullptr;
    qv::menu::MenuModule* mModule = new qv::menu::MenuModule();
    std::ostringstream mChannels;
};

std::vector<std::string> directories(const LevelManager& catalogue) {
    std::vector<std::string> names;
    for (const Level* level : catalogue.mLevels) names.push_back(level->mDirectory);
    return names;
}

std::vector<std::string> texts(const std::list<std::string>& list) { return {list.begin(), list.end()}; }

TEST(LevelCatalogue, AGameFolderWithAnArchivedLevelAndLocalizedNames) {
    GameFolder game;
    // Folders sort by their localized names as signed 16-bit units: "\uff21" before every letter.
    game.loadLexicon(R"({"rows": [["Key", "English"], ["b_level", "Alpha"], ["a_level", "Beta"],
        ["c_one", "Gamma"], ["c_two", "Gamma"], ["w_wide", "\uff21wide"]]})");
    game.write("Korrin/Levels/readme.txt", "a file, not a level");
    game.write("Korrin/Levels/w_wide/GameTypes/ctf.con");
    game.write("Korrin/Levels/b_level/GameTypes/CONQUEST.con");
    game.write("Korrin/Levels/b_level/GameTypes/ctf.con");
    game.write("Korrin/Levels/b_level/Menu/thumbnail.dds");
    game.write("Korrin/Levels/b_level/Menu/thumbnail.tga");
    game.write("Korrin/Levels/b_level/SinglePlayerAllied.con");
    game.write("Korrin/Levels/b_level/Menu/init.con",
               "game.setMapId map_b\ngame.setMultiplayerBriefingObjectives \"Hold the hill\"\ngame.setLocalized 1\n");
    game.write("Korrin/Levels/a_level/GameTypes/tdm");
    game.write("Korrin/Levels/a_level/GameTypes/abcd");
    game.write("Korrin/Levels/a_level/Menu/thumbnail.tga");
    game.write("Korrin/Levels/a_level/Menu/briefing.dds");
    game.write("Korrin/Levels/a_level/SinglePlayerAxis.con");
    game.write("Korrin/Levels/c_one/GameTypes/ctf.con");
    game.write("Korrin/Levels/c_one/GameTypes/ctf.txt");
    game.write("Korrin/Levels/c_two/Menu/init.con", "game.setMapId twin_two\n");
    game.write("Korrin/Levels/_x_/Menu/init.con", "game.setMapId map_x\n");
    game.write("Korrin/Levels/river_crossing/GameTypes/CTF.con");
    // A name of a byte above 127: widened as it stands, so after every ASCII letter; not upper-cased.
    game.write("Korrin/Levels/\xe9t\xe9/GameTypes/ab");
    game.write("pack/Korrin/Levels/d_arch/GameTypes/coop.con", "rem packed");
    game.write("pack/Korrin/Levels/d_arch/Menu/init.con", "game.setMapId map_d\n");
    game.mountArchive("pack", "Korrin/Levels/d_arch.zpk");
    game.takeOutput();  // the lexicon's lines

    LevelManager catalogue;
    ASSERT_EQ(qv::menu::levelManager, &catalogue);
    catalogue.initLevels("Korrin/Levels/");
    const std::string out = game.takeOutput();

    // Every folder of the listing (disk first, then the archive) is looked at, the file is not;
    // of the two folders named Gamma only the first listed is read.
    std::string parsed;
    for (const char* folder :
         {"_x_", "a_level", "b_level", "c_one", "c_two", "river_crossing", "w_wide", "\xe9t\xe9", "d_arch"})
        parsed += "\nSTREAM_DEBUG: Parsing directory, looking for levels: Korrin/Levels//" + std::string(folder);
    EXPECT_EQ(out.rfind(parsed, 0), 0u) << out;
    EXPECT_EQ(out.find("readme"), std::string::npos) << out;
    EXPECT_EQ(out.find("STREAM_WARNING"), std::string::npos) << out;
    EXPECT_EQ(out.find("STREAM_ERROR"), std::string::npos) << out;
    EXPECT_NE(out.find("\nSTREAM_DEBUG: found gametype:CONQUEST.con\nSTREAM_DEBUG: found gametype:ctf.con"
                       "\nSTREAM_DEBUG: Adding level: B LEVEL in directory: Korrin/Levels/b_level\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(directories(catalogue), (std::vector<std::string>{"w_wide", "b_level", "a_level", "c_one", "_x_",
                                                                "d_arch", "river_crossing", "\xe9t\xe9"}));
    EXPECT_EQ(catalogue.mCurrentLevel, catalogue.mLevels.back());

    // Front insertion, byte-for-byte: "CTF" and "ctf" are two names, the empty type one.
    EXPECT_EQ(texts(catalogue.mGameTypes),
              (std::vector<std::string>{"ab", "CTF", "coop", "tdm", "", "CONQUEST", "ctf"}));

    struct Fields {
        const char* name;  // getLevel's argument
        const char* directory;
        const char* display;
        const char* thumbnail;
        const char* briefing;
        bool allied, axis;
        std::vector<std::string> types;
        const char* mapId;
    };
    const Fields levels[] = {
        {"B_LEVEL",
         "b_level",
         "B LEVEL",
         "../../Korrin/Levels/b_level/Menu/thumbnail.dds",
         "",
         true,
         false,
         {"CONQUEST", "ctf"},
         "map_b"},
        {"b level", "b_level", "B LEVEL", nullptr, nullptr, true, false, {"CONQUEST", "ctf"}, "map_b"},
        {"A_Level",
         "a_level",
         "A LEVEL",
         "../../Korrin/Levels/a_level/Menu/thumbnail.tga",
         "../../Korrin/Levels/a_level/Menu/briefing.dds",
         false,
         true,
         {"", "tdm"},
         ""},
        {"C_ONE", "c_one", "C ONE", "", "", false, false, {"ctf", "ctf"}, ""},
        {" x ", "_x_", " X ", "", "", false, false, {}, "map_x"},
        {"D_Arch", "d_arch", "D ARCH", "", "", false, false, {"coop"}, "map_d"},
        {"river crossing", "river_crossing", "RIVER CROSSING", "", "", false, false, {"CTF"}, ""},
        {"\xe9T\xe9", "\xe9t\xe9", "\xe9T\xe9", "", "", false, false, {"ab"}, ""},
    };
    for (const Fields& f : levels) {
        const Level* level = catalogue.getLevel(f.name);
        ASSERT_NE(level, nullptr) << f.name;
        EXPECT_EQ(level->mDirectory, f.directory) << f.name;
        EXPECT_EQ(level->mName, f.display) << f.name;
        EXPECT_EQ(level->mLevelsPath, "Korrin/Levels/") << f.name;
        if (f.thumbnail == nullptr) continue;
        EXPECT_EQ(level->mThumbnail, f.thumbnail) << f.name;
        EXPECT_EQ(level->mBriefingPicture, f.briefing) << f.name;
        EXPECT_EQ(level->mSinglePlayerAllied, f.allied) << f.name;
        EXPECT_EQ(level->mSinglePlayerAxis, f.axis) << f.name;
        EXPECT_EQ(texts(level->mGameTypes), f.types) << f.name;
        EXPECT_EQ(level->mMapId, f.mapId) << f.name;
    }
    // Bytes above 127 compare as they stand.
    for (const char* unknown : {"c_two", "Gamma", "Alpha", "nowhere", "", "\xc9T\xc9"})
        EXPECT_EQ(catalogue.getLevel(unknown), nullptr) << unknown;
    // A string argument is its first word.
    const Level* b = catalogue.getLevel("b_level");
    EXPECT_EQ(b->mMultiplayerBriefing.mObjectives, "Hold");
    EXPECT_TRUE(b->mLocalized);

    using qv::GamePlayMode;
    struct Offer {
        int mode;
        const char* level;
        bool offered;
    };
    const Offer offers[] = {
        {qv::GPM_CQ, "b_level", true},
        {qv::GPM_CTF, "B LEVEL", true},
        {qv::GPM_TDM, "b_level", false},
        {qv::GPM_COOP, "b_level", false},
        {qv::GPM_TDM, "a_level", true},
        {7, "a_level", true},
        {7, "b_level", false},
        {qv::GPM_COOP, "D_ARCH", true},
        {qv::GPM_CTF, "RIVER_CROSSING", true},
        {qv::GPM_CQ, "nowhere", false},
    };
    for (const Offer& o : offers)
        EXPECT_EQ(catalogue.hasGamePlayMode(GamePlayMode(o.mode), o.level), o.offered) << o.mode << " " << o.level;

    // After the scan the texts go to the last level read, and the second text replaces the first.
    EXPECT_EQ(korrin_test::runLine("game.setLoadPicture first"), "");
    EXPECT_EQ(korrin_test::runLine("game.setLoadPicture second"), "");
    EXPECT_EQ(catalogue.getLevel("\xe9t\xe9")->mLoadPicture, "second");
    EXPECT_EQ(game.takeOutput(), "");
}

TEST(LevelCatalogue, ALevelsFolderWithoutLevels) {
    struct Case {
        const char* what;
        std::vector<const char*> files;
        const char* error;
    };
    for (const Case& c : {Case{"files only", {"Korrin/Levels/notes.txt", "Korrin/Levels/init.con"}, ""},
                          Case{"missing", {"Korrin/other.txt"}, "\nSTREAM_ERROR: No directories found!"}}) {
        GameFolder game;
        for (const char* file : c.files) game.write(file);
        {
            LevelManager catalogue;
            catalogue.initLevels("Korrin/Levels/");
            EXPECT_EQ(game.takeOutput(), c.error) << c.what;
            EXPECT_TRUE(catalogue.mLevels.empty()) << c.what;
            EXPECT_EQ(catalogue.mCurrentLevel, nullptr) << c.what;
            // A text without a level changes nothing and says so, naming the command.
            EXPECT_EQ(korrin_test::runLine("game.setMapId somewhere"), "") << c.what;
            EXPECT_EQ(game.takeOutput(), "\nSTREAM_WARNING: game.setMapId: no current level, ignored") << c.what;
        }
        // Gone with the catalogue.
        EXPECT_EQ(qv::menu::levelManager, nullptr) << c.what;
        EXPECT_EQ(korrin_test::runLine("game.setMapId somewhere"), "Unknown object or method!") << c.what;
        EXPECT_EQ(game.takeOutput(), "") << c.what;
    }
}

}  // namespace
