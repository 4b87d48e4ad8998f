// The radio's catalogue on a real menu controller: the lip-sync tables, what radio and local
// messages show, sound and speak for stand-in players and control points, the sound requests
// behind recording handles, and the score display with its ticket warning.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "support/ObjectMemory.h"
#include "QVScoreSystem/ScoreManager.h"
#include "QvMenu/GeneralOptions.h"
#include "QvMenu/HudGame.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/LipSync.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/Radio.h"
#include "support/TestServerHost.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "WorldObjTemplQV/ControlPointTemplate.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "Engine/WorldObjTemplBase/Bundle.h"
#include "menuframework/Data.h"

namespace radio_catalogue {

using vosk::zarn::Pos3;
using vosk::zarn::world::IObject;
using vosk::zarn::world::IPlayer;

// What the channel output wrote while it lives.
class ChannelCapture {
public:
    ChannelCapture() { vosk::zarn::setChannelStream(&mText); }
    ~ChannelCapture() { vosk::zarn::setChannelStream(nullptr); }
    std::string take() {
        std::string text = mText.str();
        mText.str("");
        return text;
    }

private:
    std::ostringstream mText;
};

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// ---- Lip-sync tables ----

struct LipSyncRow {
    int number;
    const char* lines[5];  // US English, English, Russian, German, Japanese
};
const LipSyncRow kLipSync[] = {
    {29, {"i_eoimie", "ieoimie", "ieo_oime", "ieoi;mio-e", "ie;OOemi"}},
    {30, {"iei", "ie_ie_", "ieo;io", "iEI", "oeOOIEIEM-"}},
    {31, {"eoie", "oie", "ei", "Oie", "oe"}},
    {32, {"eie", "o", "ie", "ei", "ei"}},
    {36, {"eie", "ie", "oeI", "EI__ieiooe;_", "EI"}},
    {37, {"IEO", "IEO", "iEO", "IO--IO", "IMO"}},
    {38, {"O;ieo", "O;ieo", "EMIEO", "OMEIE", "EI"}},
    {39, {"IE-OEIOOOOO;-", "IEOEIOOOOO;-", "IEOEIO", "IEO;-OEIO", "IEO;OI"}},
    {40, {"MIMI", "MIMI", "MIMI", "Eim_;i_om_iioie_", "EMI"}},
    {41, {"IOMOE", "IMOE", "OEIEI", "IEMIO", "IEO"}},
    {42, {"IEIO", "IEO", "EIMEIOEO", "IOEI", "ieO"}},
    {43, {"IOE", "oe", "IEOE", "IEOE", "imO"}},
    {44, {"OE-I-OMIE", "oeiOMIE", "oeieMIo", "oeioMIE", "IMOEI"}},
    {45, {"oeomIE", "oemie", "imeieoe", "Omi_eimin", "IEO;OEI"}},
    {46, {"OEI", "OEI", "ioE", "IEOEE-", "IEO"}},
    {47, {"ieoi", "ie_eoei", "ieo;miE", "IE-EOEIEII-", "IE-I"}},
    {48, {"EOME", "EOME", "EIMO", "EOME", "IEOE"}},
    {49, {"EMO-EMO;EMO", "eo", "eiO", "ei_EO", "EOI"}},
    {51, {"ieoi", "im_eoieoe", "ieoi", "EOIOE", "IE-I"}},
    {52, {"IOMOE", "IEOEO;-IMOE", "IOMOE", "IOE", "IEO-"}},
    {53, {"IEIO", "IEO", "IEIO", "IOEI", "ieO-"}},
    {54, {"MIMI", "MIMI", "MIMI", "MIMI", "EMI-"}},
};

TEST(LipSync, EveryLanguageGivesTheLinesOfItsTable) {
    using namespace vosk::qv::menu;
    std::string (*const byFunction[5])(int) = {&getUsEnglishLipSync, &getEnglishLipSync, &getRussianLipSync,
                                               &getGermanLipSync, &getJapaneseLipSync};
    const char* const languages[5] = {"UsEnglish", "English", "Russian", "German", "Japanese"};
    ChannelCapture out;
    for (const LipSyncRow& row : kLipSync)
        for (int language = 0; language < 5; ++language) {
            SCOPED_TRACE(std::to_string(row.number) + " " + languages[language]);
            EXPECT_EQ(byFunction[language](row.number), row.lines[language]);
            EXPECT_EQ(getLipSync(languages[language], row.number), row.lines[language]);
        }
    EXPECT_EQ(out.take(), "");
    // Names are compared exactly: another case, or an unknown language, speaks US English.
    for (const char* other : {"english", "ENGLISH", "Englis", "French", ""})
        EXPECT_EQ(getLipSync(other, 30), "iei") << other;

    // Messages without a line: the empty line and one warning a call, in every language.
    for (int number : {28, 33, 34, 35, 50, 55, -1})
        for (int language = 0; language < 5; ++language) {
            EXPECT_EQ(byFunction[language](number), "") << number;
            EXPECT_EQ(out.take(), "\nSTREAM_WARNING: Unknown local message!") << number;
        }
}

// ---- The world of the radio and score tests ----

class CataloguePlayer final : public vosk::zarn::world::Player {
public:
    IObject* getVehicle() override { return vehicle; }
    IObject* vehicle = nullptr;
};

// Each player's team, life and soldier as the game knows them.
class CatalogueHost final : public vosk::zarn::world::GameObjectHost {
public:
    struct Record {
        int team = 1;
        bool alive = true;
        IObject* soldier = nullptr;
    };
    bool isServer() override { return false; }
    void giveDamage(IObject*, float, const Pos3&) override {}
    void destroyObject(IObject*) override {}
    void setCamera(IPlayer*, vosk::zarn::world::ICameraObject*) override {}
    int getTeam(IPlayer* p) override { return records[p].team; }
    bool getIsAlive(IPlayer* p) override { return records[p].alive; }
    bool getActiveCombatArea(float&, float&, float&, float&) override { return false; }
    int getMaterialToGiveDamage() override { return 0; }
    bool setPositionNetworkable(IObject*) override { return false; }
    IObject* getDefaultVehicle(IPlayer* p) override { return records[p].soldier; }
    std::map<IPlayer*, Record> records;
};

// The game as the HUD sees it; what the soldiers and players were told, one line each.
class RecordingGame final : public vosk::qv::menu::HudGame {
public:
    bool hasGame() override { return running; }
    int getGamePlayMode() override { return mode; }
    int getGameStatus() override { return status; }
    int getNumberOfTickets(unsigned team) override { return team == 1 ? axisTickets : alliedTickets; }
    std::string getTeamSkin(int team) override { return skins[team]; }
    void setCallForMedic(IPlayer* p, bool on) override { told.push_back("medic " + p->getName() + (on ? " 1" : " 0")); }
    void setCallForEngineer(IPlayer* p, bool on) override {
        told.push_back("engineer " + p->getName() + (on ? " 1" : " 0"));
    }
    void playVoice(IObject* soldier, int voice) override {
        told.push_back(nameOf(soldier) + " voice " + std::to_string(voice));
    }
    void speakLine(IObject* soldier, int handSign, const std::string& line) override {
        told.push_back(nameOf(soldier) + " speaks " + std::to_string(handSign) + " " + line);
    }
    std::string nameOf(IObject* soldier) { return soldierNames[soldier]; }

    bool running = true;
    int mode = 2;
    int status = 1;
    int axisTickets = 100;
    int alliedTickets = 100;
    std::map<int, std::string> skins;
    std::map<IObject*, std::string> soldierNames;
    std::vector<std::string> told;
};

// A sound handle that writes what it is asked, prefixed by its name; without channels it has
// none to give.
class RecordingHandle final : public vosk::qv::MenuSoundHandle, public vosk::qv::MenuSoundChannel {
public:
    RecordingHandle(std::vector<std::string>& log, const char* name) : mLog(log), mName(name) {}
    vosk::qv::MenuSoundChannel* channel(int index) override {
        mLog.push_back(mName + " channel " + std::to_string(index));
        return hasChannels ? this : nullptr;
    }
    void play(int number) override { mLog.push_back(mName + " play " + std::to_string(number)); }
    void start() override { mLog.push_back(mName + " start"); }
    void stop() override { mLog.push_back(mName + " stop"); }
    void setLevel(int channel, float level) override {
        std::ostringstream line;
        line << mName << " level " << channel << " " << level;
        mLog.push_back(line.str());
    }
    bool hasChannels = true;

private:
    std::vector<std::string>& mLog;
    std::string mName;
};

// The radio lines the controller is given, with their teams.
class LineMenu final : public vosk::qv::QvMenu {
public:
    void outputRadioMessage(const std::u16string& text, int team) override { lines.push_back({text, team}); }
    // Sets the HUD up as the first message line does.
    void setHudUp() { outputGameInfoMessage(u"x", 0); }
    std::vector<std::pair<std::u16string, int>> lines;
};

class MenuHost final : public korrin_test::ServerHost {
public:
    vosk::qv::QvMenu* getMenu() const override { return menu; }
    vosk::qv::QvMenu* menu = nullptr;
};

std::u16string coordinateOf(const Pos3& at) {
    return u"X" + vosk::qv::QvMenu::stringToWideString(std::to_string(int(at.x)));
}

class Catalogue : public ::testing::Test {
public:
    void SetUp() override {
        objects = new vosk::zarn::world::ObjectManager();
        vosk::zarn::world::objectManager = objects;
        menu = std::make_unique<LineMenu>();
        host.menu = menu.get();
        vosk::qv::gameServerHost = &host;
        radio = vosk::qv::menu::hudManager->getRadio();
        players = new vosk::zarn::world::PlayerManager();
        vosk::zarn::world::playerManager = players;
        vosk::zarn::world::GameObjectHost::install(&life);
        vosk::qv::menu::hudGame = &game;
        vosk::qv::menu::radioCoordinateText = &coordinateOf;
        for (int kind = 0; kind < vosk::qv::MSKCount; ++kind)
            menu->setSoundHandle(vosk::qv::MenuSoundKind(kind), &handles[kind]);
        local = player("Me", 1, {0, 0, 0});
        players->setLocalHumanPlayer(local);
        menu->setRadioFlashTime(2.5f);
    }
    void TearDown() override {
        vosk::qv::menu::GeneralOptions::current().setToolTip(false);
        vosk::qv::menu::radioCoordinateText = nullptr;
        vosk::qv::menu::hudGame = nullptr;
        vosk::zarn::world::GameObjectHost::install(nullptr);
        vosk::zarn::world::playerManager = nullptr;
        for (CataloguePlayer* p : made) {
            players->removePlayer(p);
            p->release();
        }
        players->release();
        menu.reset();
        vosk::qv::gameServerHost = nullptr;
        vosk::zarn::world::objectManager = nullptr;
        objects->getControlPointVector().clear();
        for (IObject* o : objects_) o->release();
        objects->release();
    }
    // A player of the team on foot at the place: his soldier is his vehicle.
    CataloguePlayer* player(const std::string& name, int team, Pos3 at) {
        auto* p = new CataloguePlayer();
        p->setName(name);
        players->addPlayer(p);
        made.push_back(p);
        IObject* soldier = object(at);
        game.soldierNames[soldier] = name;
        life.records[p] = {team, true, soldier};
        p->vehicle = soldier;
        return p;
    }
    // A vehicle at the place, or with the soldier template an object of the soldier class.
    IObject* object(Pos3 at, bool soldierClass = false) {
        IObject* o;
        if (soldierClass) {
            o = new vosk::zarn::world::Bundle(&soldierTemplates.emplace_back());
        } else {
            auto& vt = vehicleTemplates.emplace_back();
            o = new vosk::zarn::world::PlayerControlObject(&vt);
        }
        o->setAbsolutePosition(at);
        objects_.push_back(o);
        return o;
    }
    // Control points of the level, named by the radio.
    void level(std::vector<std::pair<int, bool>> teamsAndBases) {
        int n = 0;
        for (auto [team, base] : teamsAndBases) {
            auto& t = pointTemplates.emplace_back();
            t.setControlPointName("CP" + std::to_string(++n));
            t.setUnableToChangeTeam(base);
            auto* point = new vosk::zarn::world::ControlPoint(&t);
            point->setTeam(unsigned(team));
            point->setAbsolutePosition({100.0f * n, 0, 0});
            objects->addControlPoint(point);
            objects_.push_back(point);
        }
        radio->initControlPointCoordinates();
    }
    std::string log() {
        std::string all;
        for (const std::string& line : sounds) all += line + "\n";
        sounds.clear();
        return all;
    }
    std::string told() {
        std::string all;
        for (const std::string& line : game.told) all += line + "\n";
        game.told.clear();
        return all;
    }
    std::u16string lines() {
        std::u16string all;
        for (const auto& [text, team] : menu->lines) all += text + u" (" + char16_t(u'0' + team) + u")\n";
        menu->lines.clear();
        return all;
    }
    size_t flashes() const { return menu->getMapNode()->getFlashList().size(); }

    korrin_test::ObjectMemory memory;
    vosk::zarn::world::ObjectManager* objects = nullptr;
    MenuHost host;
    std::unique_ptr<LineMenu> menu;
    vosk::qv::menu::Radio* radio = nullptr;
    vosk::zarn::world::PlayerManager* players = nullptr;
    CatalogueHost life;
    RecordingGame game;
    std::vector<std::string> sounds;
    RecordingHandle handles[vosk::qv::MSKCount] = {
        {sounds, "menu"}, {sounds, "radio"}, {sounds, "game"}, {sounds, "flag"}, {sounds, "warning"}};
    CataloguePlayer* local = nullptr;
    std::vector<CataloguePlayer*> made;
    std::vector<IObject*> objects_;
    std::list<vosk::zarn::world::ControlPointTemplate> pointTemplates;
    std::list<vosk::zarn::world::PlayerControlObjectTemplate> vehicleTemplates;
    std::list<vosk::zarn::world::QVSoldierTemplate> soldierTemplates;
};

// ---- Radio messages ----

TEST_F(Catalogue, RadioMessagesShowTheirLineSoundAndFlash) {
    level({{1, false}, {2, false}});
    menu->setHudUp();
    log();
    CataloguePlayer* bob = player("Bob", 1, {40, 0, 0});

    // The armour report: the coordinate of the sender's vehicle, the translated key, "!".
    radio->outputRadioMessage(bob, 15);
    EXPECT_EQ(lines(), u"[X40] Bob: RADIO_ARMOR_SPOTTED! (1)\n");
    EXPECT_EQ(log(), "radio channel 0\nradio play 14\n");
    ASSERT_EQ(flashes(), 1u);
    EXPECT_EQ(menu->getMapNode()->getFlashList().back(), std::make_pair(bob->getId(), 2.5f));

    // The local player's own message is shown and sounded, never flashed.
    radio->outputRadioMessage(local, 59);
    EXPECT_EQ(lines(), u"[X0] Me: RADIO_ARTILLERY_SUPPORT! (1)\n");
    EXPECT_EQ(log(), "radio channel 0\nradio play 12\n");
    EXPECT_EQ(flashes(), 1u);

    // A control point: its place and name, two blanks after the colon; held by the sender's
    // team it is defended (22), else attacked (21).
    const struct {
        int id;
        int senderTeam;
        const char16_t* line;
        const char* sound;
    } points[] = {
        {22, 1, u"[X100] Bob:  [CP1] RADIO_DEFEND! (1)\n", "radio play 22\n"},
        {23, 1, u"[X200] Bob:  [CP2] RADIO_ATTACK! (1)\n", "radio play 21\n"},
        {22, 2, u"[X100] Bob:  [CP1] RADIO_ATTACK! (2)\n", "radio play 21\n"},
    };
    for (const auto& c : points) {
        life.records[bob].team = c.senderTeam;
        radio->outputRadioMessage(bob, c.id);
        EXPECT_EQ(lines(), c.line) << c.id;
        EXPECT_EQ(log(), std::string("radio channel 0\n") + c.sound) << c.id;
    }
    life.records[bob].team = 1;

    // Ignored texts still flash and sound; ignored sounds still show.
    menu->setIgnoreRadioText(true);
    radio->outputRadioMessage(bob, 1);
    EXPECT_EQ(lines(), u"");
    EXPECT_EQ(log(), "radio channel 0\nradio play 0\n");
    menu->setIgnoreRadioText(false);
    menu->setIgnoreRadioAudio(true);
    radio->outputRadioMessage(bob, 2);
    EXPECT_EQ(lines(), u"[X40] Bob: RADIO_NEGATIVE! (1)\n");
    EXPECT_EQ(log(), "");
    menu->setIgnoreRadioAudio(false);
    EXPECT_EQ(flashes(), 6u);

    // What the local player sends through a game shows to him at once; what leaves by no road
    // (a game that is neither client nor server) does not.
    vosk::qv::menu::radioRoads = {};
    radio->sendRadioMessage(16);
    radio->sendLocalMessage(31);
    EXPECT_EQ(lines(), u"");
    vosk::qv::menu::radioRoads.client = [](int, bool) { return true; };
    radio->sendRadioMessage(16);
    radio->sendLocalMessage(31);
    vosk::qv::menu::radioRoads = {};
    EXPECT_EQ(lines(), u"[X0] Me: RADIO_INFANTRY_SPOTTED! (1)\nMe: RADIO_LOCAL_ROGER (1)\n");
    EXPECT_EQ(flashes(), 6u);

    // Without a coordinate text of its own the line names the map grid's cell: on a world of 2048
    // Bob's (40, 0, 0) is column A, row 8.
    vosk::qv::menu::radioCoordinateText = nullptr;
    const float sizes[2] = {vosk::zarn::WorldPref::mWorldMapSizeX, vosk::zarn::WorldPref::mWorldMapSizeZ};
    vosk::zarn::WorldPref::mWorldMapSizeX = vosk::zarn::WorldPref::mWorldMapSizeZ = 2048.0f;
    radio->outputRadioMessage(bob, 15);
    EXPECT_EQ(lines(), u"[A8] Bob: RADIO_ARMOR_SPOTTED! (1)\n");
    vosk::zarn::WorldPref::mWorldMapSizeX = sizes[0];
    vosk::zarn::WorldPref::mWorldMapSizeZ = sizes[1];
}

TEST_F(Catalogue, RadioMessagesThatProduceNothing) {
    CataloguePlayer* bob = player("Bob", 1, {40, 0, 0});
    // Before the control points are named nothing is shown.
    radio->outputRadioMessage(bob, 15);
    EXPECT_EQ(lines(), u"");
    EXPECT_EQ(flashes(), 0u);
    level({{1, false}, {2, false}});
    menu->setHudUp();
    log();
    // Ids without a row or point; then the guards, each for both outputs (cumulative).
    const struct {
        const char* what;
        int id;
        bool guard;
        void (*arrange)(Catalogue&, CataloguePlayer*);
    } cases[] = {
        {"no row", 3, false, [](Catalogue&, CataloguePlayer*) {}},
        {"no row above the table", 60, false, [](Catalogue&, CataloguePlayer*) {}},
        {"a point the list does not hold", 24, false, [](Catalogue&, CataloguePlayer*) {}},
        {"no sender", 15, false, [](Catalogue&, CataloguePlayer*) {}},
        {"a dead sender", 15, true, [](Catalogue& t, CataloguePlayer* b) { t.life.records[b].alive = false; }},
        {"an ignored sender", 15, true,
         [](Catalogue& t, CataloguePlayer* b) {
             t.life.records[b].alive = true;
             t.menu->addToIgnoreList(b->getId());
         }},
        {"a dead local player", 15, true,
         [](Catalogue& t, CataloguePlayer* b) {
             t.menu->removeFromIgnoreList(b->getId());
             t.life.records[t.local].alive = false;
         }},
        {"no local player", 15, true, [](Catalogue& t, CataloguePlayer*) { t.players->setLocalHumanPlayer(nullptr); }},
    };
    for (const auto& c : cases) {
        c.arrange(*this, bob);
        radio->outputRadioMessage(c.id == 15 && !c.guard ? nullptr : bob, c.id);
        if (c.guard) radio->outputLocalMessage(bob, 31);
        EXPECT_EQ(lines(), u"") << c.what;
        EXPECT_EQ(log(), "") << c.what;
        EXPECT_EQ(told(), "") << c.what;
        EXPECT_EQ(flashes(), 0u) << c.what;
    }
}

// ---- Local messages ----

TEST_F(Catalogue, LocalMessagesSpeakSignAndShowToTheTeam) {
    level({{0, false}});
    menu->setHudUp();
    log();
    game.skins = {{1, "Russian"}, {2, "english"}};
    CataloguePlayer* bob = player("Bob", 1, {40, 0, 0});
    CataloguePlayer* hans = player("Hans", 2, {50, 0, 0});

    // A teammate on foot: the line, the voice and the hand sign with the lips of his language.
    radio->outputLocalMessage(bob, 31);
    EXPECT_EQ(lines(), u"Bob: RADIO_LOCAL_ROGER (1)\n");
    EXPECT_EQ(told(), "Bob voice 3\nBob speaks 5 ei\n");
    EXPECT_EQ(flashes(), 1u);
    // An enemy in earshot is heard and flashes, but shows no line; "english" is US English.
    radio->outputLocalMessage(hans, 30);
    EXPECT_EQ(lines(), u"");
    EXPECT_EQ(told(), "Hans voice 1\nHans speaks -1 iei\n");
    EXPECT_EQ(flashes(), 2u);
    // The local player's own message is not flashed.
    radio->outputLocalMessage(local, 49);
    EXPECT_EQ(lines(), u"Me: RADIO_LOCAL_GO (1)\n");
    EXPECT_EQ(told(), "Me voice 5\nMe speaks -1 eiO\n");
    EXPECT_EQ(flashes(), 2u);

    // Texts ignored: still the voice and the lips; sounds ignored: still the lips and the sign.
    menu->setIgnoreRadioText(true);
    radio->outputLocalMessage(bob, 44);
    EXPECT_EQ(lines(), u"");
    EXPECT_EQ(told(), "Bob voice 15\nBob speaks 4 oeieMIo\n");
    menu->setIgnoreRadioText(false);
    menu->setIgnoreRadioAudio(true);
    radio->outputLocalMessage(bob, 44);
    EXPECT_EQ(lines(), u"Bob: RADIO_LOCAL_HOLD_POSITION (1)\n");
    EXPECT_EQ(told(), "Bob speaks 4 oeieMIo\n");
    menu->setIgnoreRadioAudio(false);

    // In a tank the soldier is only heard.
    bob->vehicle = object({60, 0, 0});
    radio->outputLocalMessage(bob, 39);
    EXPECT_EQ(lines(), u"Bob: RADIO_LOCAL_FIRE_IN_HOLE (1)\n");
    EXPECT_EQ(told(), "Bob voice 9\n");
    EXPECT_EQ(log(), "");

    // No row: reported, nothing else.
    ChannelCapture out;
    for (int id : {33, 50, 55, 28}) {
        radio->outputLocalMessage(bob, id);
        EXPECT_EQ(out.take(), "\nSTREAM_WARNING: Unknown local message!") << id;
    }
    EXPECT_EQ(lines(), u"");
    EXPECT_EQ(told(), "");
    EXPECT_EQ(flashes(), 5u);
}

TEST_F(Catalogue, CallsForHelpMarkTheSenderForAMedicOrAnEngineer) {
    level({{0, false}});
    CataloguePlayer* bob = player("Bob", 1, {40, 0, 0});
    IObject* soldier = object({0, 0, 0}, true);
    vosk::qv::menu::SpawnInterface* spawn = vosk::qv::menu::hudManager->getSpawnInterface();
    const struct {
        int kit;
        bool asSoldier;
        CataloguePlayer* sender;
        int id;
        const char* marked;
    } cases[] = {
        {3, true, bob, 40, "medic Bob 1\n"},
        {4, true, bob, 54, "engineer Bob 1\n"},
        {4, true, bob, 40, ""},
        {3, true, bob, 54, ""},
        {1, true, bob, 40, ""},
        {3, false, bob, 40, ""},
        {3, true, nullptr, 40, ""},  // the local player's own call
    };
    for (const auto& c : cases) {
        spawn->setSelectedKit(c.kit);
        life.records[local].soldier = c.asSoldier ? soldier : nullptr;
        local->vehicle = life.records[local].soldier;
        CataloguePlayer* sender = c.sender != nullptr ? c.sender : local;
        radio->outputLocalMessage(sender, c.id);
        std::string marks;
        for (const std::string& line : game.told)
            if (line.rfind("medic", 0) == 0 || line.rfind("engineer", 0) == 0) marks += line + "\n";
        game.told.clear();
        EXPECT_EQ(marks, c.marked) << c.kit << " " << c.id << " " << c.asSoldier;
    }
}

// ---- Sound requests ----

TEST_F(Catalogue, SoundRequestsFollowTheirHandlesAndConditions) {
    using vosk::qv::QvMenu;
    struct Request {
        const char* name;
        bool (QvMenu::*play)();
        const char* sound;
        bool inMenusOnly;
    };
    const Request requests[] = {
        {"playMenuOk", &QvMenu::playMenuOk, "5", true},
        {"playMenuUnCheck", &QvMenu::playMenuUnCheck, "10", true},
        {"playLoadMenuOk", &QvMenu::playLoadMenuOk, "5", false},
        {"playLoadMenuHighLight", &QvMenu::playLoadMenuHighLight, "8", false},
        {"playHudToggleItem", &QvMenu::playHudToggleItem, "1", false},
        {"playHudSelectKit", &QvMenu::playHudSelectKit, "4", false},
    };
    const struct {
        bool blocked;
        int state;
    } conditions[] = {{false, 0}, {false, 3}, {true, 0}};
    for (const Request& r : requests)
        for (const auto& c : conditions) {
            menu->setMenuSoundBlocked(c.blocked);
            menu->setMenuState(c.state);
            EXPECT_TRUE((menu.get()->*r.play)());
            const bool plays = !c.blocked && (!r.inMenusOnly || c.state == 0);
            EXPECT_EQ(log(), plays ? std::string("menu channel 0\nmenu play ") + r.sound + "\n" : "")
                << r.name << " blocked " << c.blocked << " state " << c.state;
        }
    menu->setMenuSoundBlocked(false);
    menu->setMenuState(0);
    // The spawn menu's sounds are the HUD's and the menu's.
    vosk::qv::menu::SpawnInterface* spawn = vosk::qv::menu::hudManager->getSpawnInterface();
    EXPECT_TRUE(spawn->onKitMouseOver());
    EXPECT_TRUE(spawn->onKitSelect());
    EXPECT_TRUE(spawn->onSpawnButtonMouseOver());
    EXPECT_EQ(log(), "menu channel 0\nmenu play 3\nmenu channel 0\nmenu play 4\nmenu channel 0\nmenu play 8\n");

    // The start-game line is written once a channel was obtained, before the sound plays.
    ChannelCapture out;
    EXPECT_TRUE(menu->playMenuStartGame());
    EXPECT_EQ(out.take(), "\nSTREAM_DEBUG: playMenuStartGame");
    EXPECT_EQ(log(), "menu channel 0\nmenu play 11\n");
    handles[vosk::qv::MSKMenu].hasChannels = false;
    EXPECT_TRUE(menu->playMenuStartGame());
    EXPECT_TRUE(menu->playLoadMenuStartGame());
    EXPECT_EQ(out.take(), "");
    EXPECT_EQ(log(), "menu channel 0\nmenu channel 0\n");

    // The game-play and radio sounds wait for the HUD; the debug sounds do not.
    menu->playSoundOutsideWorld();
    menu->playSoundRadioCrackle();
    menu->playRadio(7);
    menu->playGamePlaySoundDebug(9);
    menu->playCTFSoundDebug(3);
    EXPECT_EQ(log(), "game channel 0\ngame play 9\nflag channel 0\nflag play 3\n");
    menu->setHudUp();
    menu->playSoundOutsideWorld();
    menu->playSoundRadioCrackle();
    menu->playRadio(7);
    EXPECT_EQ(log(), "game channel 0\ngame play 4\ngame channel 0\ngame play 5\nradio channel 0\nradio play 7\n");

    // With the empty handles of this program every request returns at once, silently.
    for (int kind = 0; kind < vosk::qv::MSKCount; ++kind) menu->setSoundHandle(vosk::qv::MenuSoundKind(kind), nullptr);
    for (const Request& r : requests) EXPECT_TRUE((menu.get()->*r.play)());
    EXPECT_TRUE(menu->playMenuStartGame());
    menu->playRadio(7);
    menu->playGamePlaySoundDebug(9);
    menu->checkTicketLow(10, 100);
    EXPECT_EQ(out.take(), "");
    EXPECT_EQ(log(), "");
}

// ---- The score display ----

class Scores : public Catalogue {
protected:
    void SetUp() override {
        Catalogue::SetUp();
        manager = static_cast<vosk::zarn::world::IScoreManager*>(
            vosk::zarn::world::ScoreManager::create(vosk::zarn::world::IID_IScoreManager, nullptr));
        ASSERT_NE(manager, nullptr);
        vosk::zarn::world::scoreManager = manager;
    }
    void TearDown() override {
        vosk::zarn::world::scoreManager = nullptr;
        if (manager != nullptr) manager->release();
        Catalogue::TearDown();
    }
    vosk::zarn::world::TeamScore& team(unsigned n) { return *manager->getTeamScore(n); }
    std::string text(const char* path) {
        auto* data = static_cast<vosk::mosk::Data*>(menu->getMenuSystem()->findNamedObject(path));
        if (data == nullptr) return "<none>";
        std::string out;
        for (int i = 0; data->character(*menu->getMenuSystem(), i) != 0; ++i)
            out += static_cast<char>(data->character(*menu->getMenuSystem(), i));
        return out;
    }
    float value(const char* path) {
        auto* data = static_cast<vosk::mosk::Data*>(menu->getMenuSystem()->findNamedObject(path));
        return data != nullptr ? data->value(*menu->getMenuSystem()) : -12345.0f;
    }
    std::string strip() {
        std::string s;
        for (int i = 1; i <= 7; ++i)
            s += std::to_string(int(value(("ControlPoint/ControlPoint" + std::to_string(i)).c_str())));
        return s;
    }
    vosk::zarn::world::IScoreManager* manager = nullptr;
};

TEST_F(Scores, TicketModesShowTicketsAndTheControlPointStrip) {
    // Team 2 holds one point, team 1 two (and a base that never counts), one is neutral.
    level({{2, false}, {0, false}, {1, false}, {1, false}, {1, true}});
    team(1).tickets = 40;
    team(2).tickets = -3;
    team(1).wins = 2;
    team(2).wins = 1;
    menu->outputScore();
    EXPECT_EQ(text("AlliedTicket"), "0");
    EXPECT_EQ(text("AxisTicket"), "40");
    EXPECT_EQ(strip(), "2011000");
    EXPECT_EQ(value("ControlPoint/ShowControlPoints"), 1.0f);
    EXPECT_EQ(value("Coordinates/ShowMapCoordinates"), 1.0f);
    EXPECT_EQ(value("Scoreboard/AxisRoundWon"), 2.0f);
    EXPECT_EQ(value("Scoreboard/AlliedRoundWon"), 1.0f);
    EXPECT_EQ(radio->getRadioGameMode(), 1);

    // Co-op, or a game alone, is the radio's co-op mode; the full-screen map hides the strip and
    // the coordinates.
    game.mode = 4;
    menu->getMapNode()->setFullscreen(true);
    menu->outputScore();
    EXPECT_EQ(radio->getRadioGameMode(), 3);
    EXPECT_EQ(value("ControlPoint/ShowControlPoints"), 0.0f);
    EXPECT_EQ(value("Coordinates/ShowMapCoordinates"), 0.0f);
    game.mode = 2;
    menu->setStartingGame(0);
    menu->outputScore();
    EXPECT_EQ(radio->getRadioGameMode(), 3);
}

TEST_F(Scores, BeforeThePointsAreNamedOnlyTeamTwoEntriesAreWritten) {
    // The level's points are not named yet (-1): one team-2 point changes entry 0 alone.
    auto& t = pointTemplates.emplace_back();
    auto* point = new vosk::zarn::world::ControlPoint(&t);
    point->setTeam(2);
    objects->addControlPoint(point);
    objects_.push_back(point);
    auto* other = new vosk::zarn::world::ControlPoint(&t);
    other->setTeam(1);
    objects->addControlPoint(other);
    objects_.push_back(other);
    for (int i = 1; i <= 7; ++i)
        static_cast<vosk::mosk::Data*>(
            menu->getMenuSystem()->findNamedObject(("ControlPoint/ControlPoint" + std::to_string(i)).c_str()))
            ->set(*menu->getMenuSystem(), 5.0f);
    menu->outputScore();
    EXPECT_EQ(strip(), "2555555");
}

TEST_F(Scores, OtherModesShowCapturesScoresOrAWarning) {
    team(1).captures = 3;
    team(2).captures = 4;
    team(1).score = -7;
    team(2).score = 12;
    team(2).wins = 5;
    game.mode = 1;
    menu->outputScore();
    EXPECT_EQ(text("AxisTicket"), "3");
    EXPECT_EQ(text("AlliedTicket"), "4");
    EXPECT_EQ(radio->getRadioGameMode(), 2);
    EXPECT_EQ(value("ControlPoint/ShowControlPoints"), 0.0f);
    game.mode = 3;
    menu->outputScore();
    EXPECT_EQ(text("AxisTicket"), "-7");
    EXPECT_EQ(text("AlliedTicket"), "12");
    EXPECT_EQ(radio->getRadioGameMode(), 1);

    // Another mode: the warning with its number; the rounds and the full-screen flags still set.
    game.mode = 7;
    team(2).wins = 6;
    menu->getMapNode()->setFullscreen(true);
    ChannelCapture out;
    menu->outputScore();
    EXPECT_EQ(out.take(), "\nSTREAM_WARNING: Unknwon GamePlayMode: 7");
    EXPECT_EQ(text("AxisTicket"), "-7");
    EXPECT_EQ(value("Scoreboard/AlliedRoundWon"), 6.0f);
    EXPECT_EQ(value("Coordinates/ShowMapCoordinates"), 0.0f);
}

TEST_F(Scores, TheTicketWarningRisesAsTheTicketsRunOut) {
    menu->setHudUp();
    vosk::qv::menu::GeneralOptions::current().setToolTip(true);
    vosk::qv::menu::ToolTipManager* tips = vosk::qv::menu::toolTipManager;
    log();
    const struct {
        float tickets;
        const char* sounds;
    } steps[] = {
        {50, "warning stop\n"},
        {0, "warning stop\n"},  // none left: no tool tip
        {10, "game channel 0\ngame play 3\nwarning stop\n"},
        {10, "warning stop\n"},  // announced once
        {4.5f, "warning start\nwarning level 0 0.4\nwarning level 1 0.4\n"},
        {0.5f, "warning start\nwarning level 0 1\nwarning level 1 1\n"},
        {50, "warning stop\n"},  // re-armed
        {10, "game channel 0\ngame play 3\nwarning stop\n"},
    };
    for (const auto& s : steps) {
        menu->checkTicketLow(s.tickets, 100);
        EXPECT_EQ(log(), s.sounds) << s.tickets;
        if (s.tickets == 0) {
            EXPECT_FALSE(tips->getShowToolTip());
        }
    }
    EXPECT_TRUE(tips->getShowToolTip());
    EXPECT_EQ(tips->getToolTipIndex(), 29);
    EXPECT_EQ(tips->getMaxToolTipTime(), 15.0f);
    EXPECT_EQ(tips->getToolTipKeyString(), u"TOOLTIP_TICKETLOW");
    EXPECT_EQ(tips->getToolTipHeading(), u"TOOLTIP_TICKETLOW_HEADING");

    // No starting tickets count as plenty; nothing outside a played round; the loading text only
    // stops the warning.
    menu->checkTicketLow(5, 0);
    EXPECT_EQ(log(), "warning stop\n");
    game.status = 3;
    menu->checkTicketLow(5, 100);
    EXPECT_EQ(log(), "");
    menu->setShowLoadingText(true);
    menu->checkTicketLow(5, 100);
    EXPECT_EQ(log(), "warning stop\n");
}

TEST_F(Scores, BlinkingTicketsAndTheirOneSound) {
    menu->setHudUp();
    log();
    // The local player is on team 1: the axis blink sounds once until blinking stops; both
    // operations share the flag.
    menu->setAxisTicketBlink(true);
    menu->setAxisTicketBlink(true);
    menu->setAlliedTicketBlink(true);
    EXPECT_EQ(log(), "game channel 0\ngame play 2\n");
    EXPECT_EQ(value("Ticket/ShowAxisTicketBlink"), 1.0f);
    EXPECT_EQ(value("Ticket/ShowAlliedTicketBlink"), 1.0f);
    menu->setAxisTicketBlink(false);
    menu->setAxisTicketBlink(true);
    EXPECT_EQ(log(), "game channel 0\ngame play 2\n");
    // On the other team the allied blink finds the flag set, until its own blink stops.
    life.records[local].team = 2;
    menu->setAlliedTicketBlink(true);
    EXPECT_EQ(log(), "");
    menu->setAlliedTicketBlink(false);
    menu->setAlliedTicketBlink(true);
    EXPECT_EQ(log(), "game channel 0\ngame play 2\n");
    life.records[local].team = 1;

    // None left switches both off.
    menu->checkTicketLow(0, 100);
    EXPECT_EQ(value("Ticket/ShowAxisTicketBlink"), 0.0f);
    EXPECT_EQ(value("Ticket/ShowAlliedTicketBlink"), 0.0f);
    log();

    // Not in capture the flag; while the loading text shows neither item can be set.
    game.mode = 1;
    menu->setAxisTicketBlink(true);
    EXPECT_EQ(value("Ticket/ShowAxisTicketBlink"), 0.0f);
    game.mode = 2;
    menu->setShowLoadingText(true);
    menu->setAxisTicketBlink(true);
    menu->setAlliedTicketBlink(true);
    EXPECT_EQ(value("Ticket/ShowAxisTicketBlink"), 0.0f);
    EXPECT_EQ(value("Ticket/ShowAlliedTicketBlink"), 0.0f);
    EXPECT_EQ(log(), "");
}

}  // namespace radio_catalogue
