// The menu controller's HUD set-up, notices and info menu on a real menu system: the map grid of
// the world and of a combat area, the icons, sonar and full-screen map, the team pictures of
// stand-in soldier templates with the item ids, the flag and control-point notices of stand-in
// players through a recording controller, and the info menu's texts of a stand-in level and game.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/IBase.h"
#include "Engine/GameMenu/Texture.h"
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "support/ObjectMemory.h"
#include "StandInTeamPlayer.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/Radio.h"
#include "StandInMenuGame.h"
#include "support/TestServerHost.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "WorldObjTemplQV/ControlPointTemplate.h"
#include "WorldObjTemplQV/Item.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "menuframework/Data.h"

namespace hud_set_up {

using vosk::qv::CTFMessage;
using vosk::qv::QvMenu;
using vosk::zarn::Pos3;
using vosk::zarn::WorldPref;
using vosk::zarn::world::IObject;

// A player of a team, living or dead, who counts the reads of his name.
class NoticePlayer final : public korrin_test::TeamPlayer {
public:
    const std::string& getName() const override {
        ++nameReads;
        return Player::getName();
    }
    mutable int nameReads = 0;
};

// The game's team skins, mode and combat area.
using NoticeGame = korrin_test::MenuGame;

// The start-up object: the controller, the served game's settings (none unless `serves`), the
// start-up's game-play mode and the pauses asked for.
class NoticeHost final : public korrin_test::ServerHost {
public:
    QvMenu* getMenu() const override { return menu; }
    bool getServedGameSettings(ServedGameSettings& out) const override {
        if (serves) out = settings;
        return serves;
    }
    int getSetupGamePlayMode() const override { return setupMode; }
    void toggleGamePause(bool pause) override { pauses.push_back(pause); }
    bool reconnect(const std::string&) override { return true; }
    QvMenu* menu = nullptr;
    bool serves = false;
    ServedGameSettings settings;
    int setupMode = 1;
    std::vector<bool> pauses;
};

// A controller that records its game-info lines beside placing them.
class NoticeMenu final : public QvMenu {
public:
    struct Line {
        std::u16string text;
        int type;
        bool operator==(const Line&) const = default;
    };
    void outputGameInfoMessage(const std::u16string& text, int type) override {
        lines.push_back({text, type});
        QvMenu::outputGameInfoMessage(text, type);
    }
    std::vector<Line> lines;
};

// A sound handle whose channel 0 notes the sounds it plays.
class NoticeSounds final : public vosk::qv::MenuSoundHandle, public vosk::qv::MenuSoundChannel {
public:
    MenuSoundChannel* channel(int index) override { return index == 0 ? this : nullptr; }
    void play(int number) override { played.push_back(number); }
    std::vector<int> played;
};

// Every picture exists, 64 x 64.
bool anyPicture(const std::string&, int& width, int& height) {
    width = height = 64;
    return true;
}

// The classes of the stand-in templates: soldiers and kits.
class TemplateKinds final : public vosk::zarn::ModuleBase {
public:
    void getClassList(std::vector<vosk::zarn::ClassRegInfo>& classes) override {
        classes.push_back(
            {vosk::zarn::world::CID_QVSoldierTemplate, "QVSoldier", &vosk::zarn::world::QVSoldierTemplate::create});
        classes.push_back({vosk::zarn::world::CID_KitTemplate, "Kit", &vosk::zarn::world::KitTemplate::create});
    }
};

class HudSetUp : public ::testing::Test {
protected:
    void SetUp() override {
        vosk::qv::gameServerHost = &host;
        menu = std::make_unique<NoticeMenu>();
        host.menu = menu.get();
        vosk::qv::game = &game;
        vosk::zarn::setChannelStream(&channel);
        mSavedSizes[0] = WorldPref::mWorldMapSizeX;
        mSavedSizes[1] = WorldPref::mWorldMapSizeZ;
    }
    void TearDown() override {
        WorldPref::mWorldMapSizeX = mSavedSizes[0];
        WorldPref::mWorldMapSizeZ = mSavedSizes[1];
        vosk::zarn::setChannelStream(nullptr);
        vosk::qv::game = nullptr;
        vosk::zarn::world::objectManager->getControlPointVector().clear();
        for (IObject* point : points) point->release();
        if (templates != nullptr) {
            vosk::zarn::world::objectTemplateManager = nullptr;
            templates->deleteAll();
            templates->release();
            vosk::zarn::classManager->unregisterServer(kinds);
            kinds->release();
        }
        if (players != nullptr) {
            vosk::zarn::world::playerManager = nullptr;
            for (NoticePlayer* p : people) players->removePlayer(p);
            players->release();
        }
        for (NoticePlayer* p : people) p->release();
        menu.reset();
        vosk::qv::gameServerHost = nullptr;
    }
    // The template manager with soldier templates North and South (pictures named after them) and
    // kit templates of the names.
    void makeTemplates(const std::vector<std::string>& kitNames) {
        kinds = new TemplateKinds();
        vosk::zarn::classManager->registerServer(kinds);
        templates = new vosk::zarn::world::ObjectTemplateManager();
        vosk::zarn::world::objectTemplateManager = templates;
        for (const char* name : {"North", "South"}) {
            auto* soldier =
                dynamic_cast<vosk::zarn::world::QVSoldierTemplate*>(const_cast<vosk::zarn::world::IObjectTemplate*>(
                    templates->createTemplate(vosk::zarn::world::CID_QVSoldierTemplate, name)));
            ASSERT_NE(soldier, nullptr);
            const std::string n = name;
            soldier->setMinimapIcon(n + "_map.tga");
            soldier->setControlPointIcon(n + "_cp.tga");
            soldier->setTicketIcon(n + "_ticket.tga");
            soldier->setTeamFlagIcon(n + "_flag.tga");
        }
        for (const std::string& name : kitNames)
            ASSERT_NE(templates->createTemplate(vosk::zarn::world::CID_KitTemplate, name), nullptr);
    }
    int templateId(const char* name) { return static_cast<int>(templates->getTemplate(name)->getId()); }
    NoticePlayer* player(const std::string& name, int team, bool alive = true) {
        auto* p = new NoticePlayer();
        p->setName(name);
        p->team = team;
        p->alive = alive;
        people.push_back(p);
        return p;
    }
    void localPlayer(NoticePlayer* p) {
        if (players == nullptr) {
            players = new vosk::zarn::world::PlayerManager();
            vosk::zarn::world::playerManager = players;
        }
        players->addPlayer(p);
        players->setLocalHumanPlayer(p);
    }
    // A control point of the name in the object manager's list; its id is -1 until it is initialised.
    void controlPoint(const std::string& name) {
        vosk::zarn::world::ControlPointTemplate& t = pointTemplates.emplace_back();
        t.setControlPointName(name);
        auto* point = new vosk::zarn::world::ControlPoint(&t);
        vosk::zarn::world::objectManager->addControlPoint(point);
        points.push_back(point);
    }
    vosk::mosk::System& sys() { return *menu->getMenuSystem(); }
    std::string text(const char* path) {
        auto* data = dynamic_cast<vosk::mosk::Data*>(sys().findNamedObject(path));
        if (data == nullptr) return "<none>";
        std::string out;
        for (int i = 0; data->character(sys(), i) != 0; ++i) out += static_cast<char>(data->character(sys(), i));
        return out;
    }
    float value(const char* path) {
        auto* data = dynamic_cast<vosk::mosk::Data*>(sys().findNamedObject(path));
        return data != nullptr ? data->value(sys()) : -12345.0f;
    }
    void setValue(const char* path, float v) {
        dynamic_cast<vosk::mosk::Data&>(*sys().findNamedObject(path)).set(sys(), v);
    }
    // The channel lines written since the last call.
    std::string takeChannel() {
        std::string written = channel.str();
        channel.str("");
        return written;
    }

    korrin_test::ObjectMemory memory;
    NoticeHost host;
    NoticeGame game;
    std::unique_ptr<NoticeMenu> menu;
    std::ostringstream channel;
    TemplateKinds* kinds = nullptr;
    vosk::zarn::world::ObjectTemplateManager* templates = nullptr;
    vosk::zarn::world::PlayerManager* players = nullptr;
    std::vector<NoticePlayer*> people;
    std::list<vosk::zarn::world::ControlPointTemplate> pointTemplates;
    std::vector<IObject*> points;
    float mSavedSizes[2] = {};
};

// ---- The map grid ----

// A world of 2048 without and with the combat area (512, 512, 1024, 1024): borders go to the lower
// letter and number, nothing beyond the high-x or below the low-z edge, the other edges clamp, and
// a value that is not a number (or an area without extent) finds no part.
TEST_F(HudSetUp, TheMapGridOfTheWorldAndOfTheCombatArea) {
    WorldPref::mWorldMapSizeX = WorldPref::mWorldMapSizeZ = 2048.0f;
    const float nan = std::nanf("");
    const struct {
        bool area;
        Pos3 at;
        const char* letter;
        const char* number;
    } cases[] = {
        {false, Pos3(0, 0, 2048), "A", "1"},    {false, Pos3(2048, 0, 0), "H", "8"},
        {false, Pos3(256, 0, 1792), "A", "1"},  {false, Pos3(257, 0, 1791), "B", "2"},
        {false, Pos3(3000, 0, 1000), "", "5"},  {false, Pos3(500, 0, -1), "B", ""},
        {false, Pos3(-50, 9, 5000), "A", "1"},  {false, Pos3(nan, 0, 1000), "", "5"},
        {false, Pos3(700, 0, nan), "C", ""},    {true, Pos3(512, 77, 512), "A", "8"},
        {true, Pos3(1536, -3, 1536), "H", "1"}, {true, Pos3(1024, 0, 1024), "D", "4"},
        {true, Pos3(1537, 0, 511), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + " " + std::to_string(c.at.z) + (c.area ? " area" : ""));
        if (c.area)
            game.setActiveCombatArea(512, 512, 1024, 1024);
        else
            game.setUseActiveCombatArea(false);
        const vosk::qv::MapCoordinate grid = menu->getCoordinate(c.at);
        EXPECT_EQ(grid.letter, c.letter);
        EXPECT_EQ(grid.number, c.number);
        EXPECT_EQ(grid.full, std::string(c.letter) + c.number);
    }
    // The area's origin and extents come from a script: an extent of 0 spreads it nowhere.
    game.setActiveCombatArea(512, 512, 0, 1024);
    EXPECT_EQ(menu->getCoordinate(Pos3(512, 0, 512)).full, "8");
}

// ---- Icons, sonar, the full-screen map and the old direction bar ----

TEST_F(HudSetUp, IconsSonarHitDirectionAndTheFullScreenMap) {
    // On sets 1 only from 0; a value a menu file moved on stays; off sets 0.
    const char* const icons[] = {"MedicNeeded", "EngineerNeeded", "CameraPlaced"};
    void (QvMenu::*const enable[])(bool) = {&QvMenu::enableMedicIcon, &QvMenu::enableEngineerIcon,
                                            &QvMenu::enableCameraIcon};
    const struct {
        float before;
        bool on;
        float after;
    } steps[] = {{0, true, 1}, {1, true, 1}, {2, true, 2}, {2, false, 0}, {0, false, 0}};
    for (int icon = 0; icon < 3; ++icon)
        for (const auto& s : steps) {
            setValue(icons[icon], s.before);
            (menu.get()->*enable[icon])(s.on);
            EXPECT_EQ(value(icons[icon]), s.after) << icons[icon] << " " << s.before << " " << s.on;
        }

    menu->setSonarRotationSpeed(3.1415927f);
    EXPECT_EQ(menu->getMapNode()->getSonarRotationSpeed(), 3.1415927f);
    EXPECT_EQ(menu->getMapNode()->getSonarRotationSpeedByPi(), 1.0f);

    menu->hitFromPos(7, 0.5f);
    EXPECT_EQ(value("HitFromDir/HitFromDir"), 7.0f);
    EXPECT_EQ(value("HitFromDir/HitFromDirAlpha"), 0.5f);

    // The toggle inverts the map, except that the submarine's depth display keeps it on; the set
    // toggles only toward another state.
    vosk::qv::menu::Submarine* sub = menu->getHudManager()->getVehicle()->getSubmarine();
    menu->toggleFullscreenMap();
    EXPECT_TRUE(menu->isFullscreenMap());
    menu->toggleFullscreenMap();
    EXPECT_FALSE(menu->isFullscreenMap());
    sub->setShowDepthHud(true);
    menu->toggleFullscreenMap();
    menu->toggleFullscreenMap();
    EXPECT_TRUE(menu->isFullscreenMap());
    menu->setFullscreenMap(false);
    EXPECT_TRUE(menu->isFullscreenMap());
    sub->setShowDepthHud(false);
    menu->setFullscreenMap(true);
    EXPECT_TRUE(menu->isFullscreenMap());
    menu->setFullscreenMap(false);
    EXPECT_FALSE(menu->isFullscreenMap());

    menu->getHudManager()->getVehicle()->getDirectionBar()->setDirectionBar(3, 4, 5);
    menu->setOldDirectionBar();
    EXPECT_EQ(value("DirectionBar/OldDirectionBarX"), 3.0f);
    EXPECT_EQ(value("DirectionBar/OldDirectionBarY"), 4.0f);
}

// ---- The HUD set-up and the team pictures ----

// Team 2's skin is asked first; each side's pictures come from its soldier template, the ticket
// picture also for the lines; the item ids are looked up once (a missing "MedPack" is -2, another
// missing one -1). A skin naming a kit or nothing changes nothing of its side; with the med pack's
// id set the set-up looks nothing up but still sets the pictures and names the radio's points.
TEST_F(HudSetUp, TheSetUpTakesTheTeamPicturesAndTheItemIdsOnce) {
    const vosk::zarn::menu::Texture::Loader before = vosk::zarn::menu::Texture::setLoader(&anyPicture);
    makeTemplates({"ExpPack", "Detonator", "KitSkin"});
    game.setTeamSkin(1, "North");
    game.setTeamSkin(2, "South");
    menu->initHud();
    EXPECT_EQ(takeChannel(),
              "\nSTREAM_DEBUG: getTeamSkin - returning: South\nSTREAM_DEBUG: getTeamSkin - returning: North");
    EXPECT_EQ(menu->getTeamSkinName(1), "North");
    EXPECT_EQ(menu->getTeamSkinName(2), "South");
    const struct {
        const char* path;
        const char* picture;
    } pictures[] = {{"AxisTicketFlag", "North_ticket.tga"},   {"AxisTicketFlagLoad", "North_ticket.tga"},
                    {"AxisCtfFlag", "North_flag.tga"},        {"ChangeTeam/AxisTeamFlag", "North_flag.tga"},
                    {"AlliedTicketFlag", "South_ticket.tga"}, {"AlliedTicketFlagLoad", "South_ticket.tga"},
                    {"AlliedCtfFlag", "South_flag.tga"},      {"ChangeTeam/AlliedTeamFlag", "South_flag.tga"}};
    for (const auto& p : pictures) EXPECT_EQ(text(p.path), p.picture) << p.path;
    using Side = vosk::qv::MenuMapNode::Side;
    vosk::qv::MenuMapNode& node = *menu->getMapNode();
    const auto pictureOf = [&](int handle) {
        const char* name = sys().pictureName(handle);
        return std::string(name != nullptr ? name : "<none>");
    };
    EXPECT_EQ(pictureOf(node.getMapPicture(Side::SAxis)), "North_map.tga");
    EXPECT_EQ(pictureOf(node.getControlPointPicture(Side::SAxis)), "North_cp.tga");
    EXPECT_EQ(pictureOf(node.getBaseFlagPicture(Side::SAxis)), "Baseflag_North_cp.tga");
    EXPECT_EQ(pictureOf(node.getMapPicture(Side::SAllied)), "South_map.tga");
    EXPECT_EQ(pictureOf(node.getBaseFlagPicture(Side::SAllied)), "baseflag_South_cp.tga");
    EXPECT_EQ(menu->getHudItemTemplateId(QvMenu::HIMedPack), -2);
    EXPECT_EQ(menu->getHudItemTemplateId(QvMenu::HIExpPack), templateId("ExpPack"));
    EXPECT_EQ(menu->getHudItemTemplateId(QvMenu::HILandmine), -1);
    EXPECT_EQ(menu->getHudItemTemplateId(QvMenu::HIRepairPack), -1);
    EXPECT_EQ(menu->getHudItemTemplateId(QvMenu::HIDetonator), templateId("Detonator"));

    // A kit is no soldier template, and "Nobody" no template: both sides keep their pictures.
    NoticeGame other;
    vosk::qv::game = &other;
    other.setTeamSkin(1, "KitSkin");
    other.setTeamSkin(2, "Nobody");
    menu->initNationalities();
    EXPECT_EQ(menu->getTeamSkinName(1), "KitSkin");
    EXPECT_EQ(text("AxisTicketFlag"), "North_ticket.tga");
    EXPECT_EQ(text("AlliedCtfFlag"), "South_flag.tga");
    EXPECT_EQ(pictureOf(node.getMapPicture(Side::SAxis)), "North_map.tga");

    // The next level, with the med pack's id known: "MedPack" made now is not looked up, but the
    // new skins and control point are taken.
    menu->forgetRadioControlPoints();
    menu->setHudItemTemplateId(QvMenu::HIMedPack, 5);
    ASSERT_NE(templates->createTemplate(vosk::zarn::world::CID_KitTemplate, "MedPack"), nullptr);
    NoticeGame next;
    vosk::qv::game = &next;
    next.setTeamSkin(1, "South");
    next.setTeamSkin(2, "North");
    controlPoint("Hill");
    menu->initHud();
    EXPECT_EQ(menu->getHudItemTemplateId(QvMenu::HIMedPack), 5);
    EXPECT_EQ(menu->getHudItemTemplateId(QvMenu::HIRepairPack), -1);
    EXPECT_EQ(text("AxisTicketFlag"), "South_ticket.tga");
    EXPECT_EQ(text("ChangeTeam/AlliedTeamFlag"), "North_flag.tga");
    EXPECT_EQ(menu->getHudManager()->getRadio()->getNrOfControlPoints(), 1);
    vosk::qv::game = &game;
    vosk::zarn::menu::Texture::setLoader(before);
}

// ---- Flag notices ----

// Each flag event by the value alone: the label names the acting side, drops only of a dead
// player, the debug line without a line end, type 0; a value outside the table only reads the
// name. The sound set plays only once the HUD is set up, which the first notice's own output does.
TEST_F(HudSetUp, FlagNoticesNameTheSideOfTheValueAndTellOnlyOfDeadDroppers) {
    NoticeSounds sounds;
    menu->setSoundHandle(vosk::qv::MSKFlag, &sounds);
    const struct {
        int value;
        const char* name;
        int team;
        bool alive;
        const char16_t* notice;  // null: none
        const char* line;
        std::vector<int> played;
    } cases[] = {
        // The first notice of the run: no sound, its output sets the HUD up.
        {vosk::qv::CTFMAxisStole, "Ann", 1, true, u" [TEAM_CHAT_AXIS]: Ann STOLE_THE_FLAG", "CTFMAxisStole", {}},
        {vosk::qv::CTFMAxisReturned,
         "Ann",
         1,
         true,
         u" [TEAM_CHAT_AXIS]: Ann RETURNED_THE_FLAG",
         "CTFMAxisReturned",
         {4}},
        {vosk::qv::CTFMAlliedCaptured,
         "Bo",
         1,
         true,
         u" [TEAM_CHAT_ALLIES]: Bo CAPTURED_THE_FLAG",
         "CTFMAlliedCaptured",
         {3}},
        {vosk::qv::CTFMAxisDropped, "Bo", 2, true, nullptr, "", {}},
        {vosk::qv::CTFMAxisDropped, "Bo", 2, false, u" [TEAM_CHAT_ALLIES]: Bo DROPPED_THE_FLAG", "CTFMAxisDropped", {}},
        {vosk::qv::CTFMAlliedDropped,
         "Ann",
         1,
         false,
         u" [TEAM_CHAT_AXIS]: Ann DROPPED_THE_FLAG",
         "CTFMAlliedDropped",
         {}},
        {vosk::qv::CTFMAlliedStole, "", 2, true, u" [TEAM_CHAT_ALLIES]:  STOLE_THE_FLAG", "CTFMAlliedStole", {1}},
        {8, "Cy", 2, false, nullptr, "", {}},
        {-1, "Cy", 2, false, nullptr, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " " + c.name);
        NoticePlayer* p = player(c.name, c.team, c.alive);
        menu->lines.clear();
        sounds.played.clear();
        takeChannel();
        menu->captureTheFlag(static_cast<CTFMessage>(c.value), p);
        EXPECT_GE(p->nameReads, 1);
        std::string expected;
        if (*c.line != '\0') expected = std::string("\nSTREAM_WARNING: ") + c.line;
        if (!c.played.empty())
            expected += "\nSTREAM_WARNING: Playing sound: " + std::to_string(c.played[0]) +
                        " for message: " + std::to_string(c.value);
        // The set-up of the first notice asks for the team skins, which this game has none of.
        std::string written = takeChannel();
        const std::string setUp = "\nSTREAM_WARNING: getTeamSkin - couldn't find team!";
        while (written.find(setUp) != std::string::npos) written.erase(written.find(setUp), setUp.size());
        EXPECT_EQ(written, expected);
        EXPECT_EQ(sounds.played, c.played);
        if (c.notice == nullptr) {
            EXPECT_TRUE(menu->lines.empty());
        } else {
            ASSERT_EQ(menu->lines.size(), 1u);
            EXPECT_EQ(menu->lines[0], (NoticeMenu::Line{c.notice, 0}));
        }
    }
}

// ---- Control-point notices ----

// The first point of the id is named; the new owner's side gives the notice and its type; with a
// local player the won or lost line and the game-play sound follow (the notice itself has set the
// HUD up). No point of the id: nothing.
TEST_F(HudSetUp, ControlPointNoticesNameTheFirstPointOfTheId) {
    NoticeSounds sounds;
    menu->setSoundHandle(vosk::qv::MSKGamePlay, &sounds);
    controlPoint("Hill");
    controlPoint("Farm");  // the same id, -1, as the first
    NoticePlayer* local = player("Ann", 1);
    const struct {
        bool withLocal;
        int localTeam;
        int previous, next;
        const char16_t* notice;
        const char* lines;
        std::vector<int> played;
    } cases[] = {
        {false, 0, 2, 1, u"[Hill] AXIS_CAPTURED ", "\nSTREAM_DEBUG: New Axis controlpoint", {}},
        {true,
         1,
         2,
         1,
         u"[Hill] AXIS_CAPTURED ",
         "\nSTREAM_DEBUG: New Axis controlpoint\nSTREAM_DEBUG: Controlpoint won!",
         {0}},
        {true,
         1,
         1,
         2,
         u"[Hill] ALLIES_CAPTURED ",
         "\nSTREAM_DEBUG: New Allies controlpoint\nSTREAM_DEBUG: Controlpoint lost!",
         {1}},
        {true,
         2,
         2,
         2,
         u"[Hill] ALLIES_CAPTURED ",
         "\nSTREAM_DEBUG: New Allies controlpoint\nSTREAM_DEBUG: Controlpoint won!",
         {0}},
        {true, 2, 0, 1, u"[Hill] AXIS_CAPTURED ", "\nSTREAM_DEBUG: New Axis controlpoint", {}},
        {true, 0, 1, 0, nullptr, "\nSTREAM_DEBUG: Controlpoint won!", {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.localTeam) + ": " + std::to_string(c.previous) + " -> " + std::to_string(c.next));
        if (c.withLocal && players == nullptr) localPlayer(local);
        local->team = c.localTeam;
        menu->lines.clear();
        sounds.played.clear();
        takeChannel();
        menu->controlPointChange(c.previous, c.next, -1);
        std::string written = takeChannel();
        const std::string setUp = "\nSTREAM_WARNING: getTeamSkin - couldn't find team!";
        while (written.find(setUp) != std::string::npos) written.erase(written.find(setUp), setUp.size());
        EXPECT_EQ(written, c.lines);
        EXPECT_EQ(sounds.played, c.played);
        if (c.notice == nullptr) {
            EXPECT_TRUE(menu->lines.empty());
        } else {
            ASSERT_EQ(menu->lines.size(), 1u);
            EXPECT_EQ(menu->lines[0], (NoticeMenu::Line{c.notice, c.next}));
        }
    }
    menu->controlPointChange(2, 1, 7);
    EXPECT_EQ(takeChannel(), "");
}

// ---- The info menu ----

// A hosted game fills the page from the served settings and the level by the game's mode: the
// level's own texts (no lexicon holds them) stand as they are; the third line follows the start-up's
// mode. A mode outside 1 to 4 keeps the objectives and the game type.
TEST_F(HudSetUp, TheInfoMenuOfAHostedLevelByTheGamesMode) {
    vosk::qv::menu::LevelManager catalogue;
    vosk::qv::menu::Level level("OUTPOST", "Outpost", "Korrin/Levels/", "");
    level.mMultiplayerBriefing.mObjectives = "Hold the hill";
    level.mMultiplayerBriefing.mMapType = "Night";
    catalogue.mCurrentLevel = &level;
    host.serves = true;
    host.settings = {0.5f, 1.5f, 5, false};
    menu->setStartingGame(3);
    const struct {
        vosk::qv::GamePlayMode mode;
        const char* objectives;
        const char* gameType;
        const char* third;
    } cases[] = {
        {vosk::qv::GPM_CQ, "Hold the hill", "CONQUEST - Night", "150%"},
        {vosk::qv::GPM_COOP, "Hold the hill", "COOP - Night", "150%"},
        {vosk::qv::GPM_CTF, "MULTIPLAYER_BRIEFING_CAPTURE_THE_FLAG", "CTF", "5"},
        {vosk::qv::GPM_TDM, "MULTIPLAYER_BRIEFING_TEAM_DEATH_MATCH", "TDM", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        game.setGamePlayMode(c.mode);
        host.setupMode = c.mode;
        menu->setLoadState(0);
        takeChannel();
        menu->activateInfoMenu();
        EXPECT_EQ(text("InfoMenu/InfoMenuHeading"), "OUTPOST");
        EXPECT_EQ(text("InfoMenu/InfoMenuObjectives"), c.objectives);
        EXPECT_EQ(text("InfoMenu/InfoMenuGameType"), c.gameType);
        EXPECT_EQ(text("InfoMenu/InfoMenuGeneralInfo1"), "50%");
        EXPECT_EQ(text("InfoMenu/InfoMenuGeneralInfo2"), "INFO_MENU_OFF");
        EXPECT_EQ(text("InfoMenu/InfoMenuGeneralInfo3"), c.third);
        EXPECT_EQ(value("Load/LoadState"), 5.0f);
        EXPECT_EQ(value("TransitionEffect"), 1.0f);
        const std::string written = takeChannel();
        EXPECT_EQ(written.find("\nSTREAM_DEBUG: activateInfoMenu: 3\nSTREAM_DEBUG: ff: 50 score: "), 0u) << written;
    }
    // A mode the table does not know: the page keeps its texts; the start-up's keeps line 3.
    game.setGamePlayMode(static_cast<vosk::qv::GamePlayMode>(7));
    host.setupMode = 7;
    menu->activateInfoMenu();
    EXPECT_EQ(text("InfoMenu/InfoMenuGameType"), "TDM");
    EXPECT_EQ(text("InfoMenu/InfoMenuGeneralInfo3"), "5");
}

// Nothing past the debug line while no game is started; only the waiting state while the loading
// text shows; a joined game (no served settings) keeps the lines; a skirmish's lives; the close.
TEST_F(HudSetUp, TheInfoMenuWaitsSkipsAndCloses) {
    menu->setLoadState(2);
    menu->activateInfoMenu();
    EXPECT_EQ(takeChannel(), "\nSTREAM_DEBUG: activateInfoMenu: -1");
    EXPECT_EQ(menu->getLoadState(), 2);

    menu->setStartingGame(3);
    menu->setShowLoadingText(true);
    menu->activateInfoMenu();
    EXPECT_EQ(menu->getMenuState(), 3);
    EXPECT_EQ(menu->getLoadState(), 6);
    EXPECT_EQ(text("InfoMenu/InfoMenuGeneralInfo1"), "");
    menu->setShowLoadingText(false);

    // Joined again after a reconnect: no server here, no current level; the request is still made.
    menu->setStartingGame(2);
    menu->setReconnectPending(true);
    menu->update();
    EXPECT_EQ(text("InfoMenu/InfoMenuGeneralInfo1"), "");
    EXPECT_EQ(menu->getLoadState(), 5);

    // A skirmish with friendly fire 0.25, the nose camera allowed and 3 lives.
    menu->setStartingGame(0);
    takeChannel();
    menu->setWelcomeInfo(25.0f, 3.0f, false);
    EXPECT_EQ(takeChannel(), "\nSTREAM_DEBUG: ff: 25 score: 3 nosecam: 0");
    EXPECT_EQ(text("InfoMenu/InfoMenuGeneralInfo1"), "25%");
    EXPECT_EQ(text("InfoMenu/InfoMenuGeneralInfo2"), "INFO_MENU_ON");
    EXPECT_EQ(text("InfoMenu/InfoMenuGeneralInfo3"), "3");
    // Served, the skirmish's lives come from its grade: grade 3 is 10 lives.
    host.serves = true;
    host.settings = {0.255f, 1.0f, 0, true};
    menu->getSingleplayerMenu().setSkirmishNrOfLives(3);
    menu->activateInfoMenu();
    EXPECT_EQ(text("InfoMenu/InfoMenuGeneralInfo1"), "25%");  // 25.5 cut to a whole number
    EXPECT_EQ(text("InfoMenu/InfoMenuGeneralInfo3"), "10");

    setValue("Load/LoadState", 4);
    EXPECT_TRUE(menu->isInfoMenuActive());
    setValue("Locale/Valid", 1);
    EXPECT_TRUE(menu->deActivateInfoMenu());
    EXPECT_FALSE(menu->isInfoMenuActive());
    EXPECT_EQ(menu->getLoadState(), 3);
    EXPECT_EQ(menu->getMenuState(), 1);
    EXPECT_EQ(host.pauses, std::vector<bool>{false});
    EXPECT_TRUE(menu->getHudManager()->getSpawnInterface()->getActive());
    EXPECT_EQ(value("Locale/Valid"), 0.0f);

    // The welcome lines: indexes 0 to 9 only.
    menu->setWelcomeMessage(0, "Welcome");
    menu->setWelcomeMessage(9, "Last");
    menu->setWelcomeMessage(10, "Beyond");
    menu->setWelcomeMessage(-1, "Before");
    EXPECT_EQ(text("InfoMenu/InfoMenuComments1"), "Welcome");
    EXPECT_EQ(text("InfoMenu/InfoMenuComments10"), "Last");
    EXPECT_EQ(text("InfoMenu/InfoMenuComments2"), "");
}

}  // namespace hud_set_up
