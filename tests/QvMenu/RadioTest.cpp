// The radio page on a real menu system and menu controller: the control-point names of stand-in
// levels, the key texts, the spawn menu, the command interface from keys to message ids with the
// nearest point and the vehicle variants, the rate limit, and the roads a message takes.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Locale.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "support/ObjectMemory.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/Radio.h"
#include "StandInObjectHost.h"
#include "support/TestServerHost.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "WorldObjTemplQV/ControlPointTemplate.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "menuframework/Data.h"
#include "menuframework/Function.h"

namespace radio_page {

using vosk::qv::menu::Radio;
using vosk::zarn::Pos3;
using vosk::zarn::world::IObject;
using vosk::zarn::world::IPlayer;

// What left through the roads: "c" for the client road, "s<player>" for the server's, then the
// id and r (radio) or l (local).
std::vector<std::string> gSent;
bool gIsClient = false;
bool gIsServer = false;
bool recordClient(int id, bool radio) {
    if (!gIsClient) return false;
    gSent.push_back("c" + std::to_string(id) + (radio ? "r" : "l"));
    return true;
}
bool recordServer(int player, int id, bool radio) {
    if (!gIsServer) return false;
    gSent.push_back("s" + std::to_string(player) + ":" + std::to_string(id) + (radio ? "r" : "l"));
    return true;
}

class MenuHost final : public korrin_test::ServerHost {
public:
    vosk::qv::QvMenu* getMenu() const override { return menu; }
    vosk::qv::QvMenu* menu = nullptr;
};

// The player's vehicle as the test puts it; the soldier is his default vehicle.
class RadioPlayer final : public vosk::zarn::world::Player {
public:
    IObject* getVehicle() override { return vehicle; }
    IObject* vehicle = nullptr;
};

struct Point {
    const char* name;
    bool base;
    Pos3 at;
};

class RadioTest : public ::testing::Test {
protected:
    void SetUp() override {
        gSent.clear();
        gIsClient = gIsServer = false;
        vosk::qv::menu::radioRoads = {&recordClient, &recordServer};
        objects = new vosk::zarn::world::ObjectManager();
        vosk::zarn::world::objectManager = objects;
        menu = std::make_unique<vosk::qv::QvMenu>();
        host.menu = menu.get();
        vosk::qv::gameServerHost = &host;
        radio = vosk::qv::menu::hudManager->getRadio();
        players = new vosk::zarn::world::PlayerManager();
        vosk::zarn::world::playerManager = players;
        player = new RadioPlayer();
        players->addPlayer(player);
        players->setLocalHumanPlayer(player);
        vosk::zarn::world::GameObjectHost::install(&life);
    }
    void TearDown() override {
        vosk::zarn::world::GameObjectHost::install(nullptr);
        vosk::zarn::world::playerManager = nullptr;
        players->removePlayer(player);
        players->release();
        player->release();
        menu.reset();
        vosk::qv::gameServerHost = nullptr;
        vosk::zarn::world::objectManager = nullptr;
        objects->getControlPointVector().clear();
        for (IObject* o : made) o->release();
        objects->release();
        vosk::qv::menu::radioRoads = {};
    }
    // A level of control points in the object manager's list.
    void level(const std::vector<Point>& points) {
        for (const Point& p : points) {
            vosk::zarn::world::ControlPointTemplate& t = templates.emplace_back();
            t.setControlPointName(p.name);
            t.setUnableToChangeTeam(p.base);
            auto* point = new vosk::zarn::world::ControlPoint(&t);
            point->setAbsolutePosition(p.at);
            objects->addControlPoint(point);
            made.push_back(point);
        }
    }
    IObject* vehicle(vosk::zarn::world::VehicleCategory category, Pos3 at = {}) {
        vosk::zarn::world::PlayerControlObjectTemplate& t = vehicleTemplates.emplace_back();
        t.setVehicleCategory(category);
        auto* object = new vosk::zarn::world::PlayerControlObject(&t);
        object->setAbsolutePosition(at);
        made.push_back(object);
        return object;
    }
    // The player on foot at the place: his soldier is his vehicle.
    void onFoot(Pos3 at) {
        if (life.soldier == nullptr) life.soldier = vehicle(vosk::zarn::world::VCLand);
        life.soldier->setAbsolutePosition(at);
        player->vehicle = life.soldier;
    }
    float value(const char* path) {
        auto* data = static_cast<vosk::mosk::Data*>(sys().findNamedObject(path));
        return data != nullptr ? data->value(sys()) : -12345.0f;
    }
    std::u16string wide(const char* path) {
        auto* data = static_cast<vosk::mosk::Data*>(sys().findNamedObject(path));
        if (data == nullptr) return u"<none>";
        std::u16string out;
        for (int i = 0; data->character(sys(), i) != 0; ++i) out += static_cast<char16_t>(data->character(sys(), i));
        return out;
    }
    vosk::mosk::System& sys() { return *menu->getMenuSystem(); }
    std::vector<IObject*>& radioList() { return menu->getRadioControlPoints(); }

    korrin_test::ObjectMemory memory;
    vosk::zarn::world::ObjectManager* objects = nullptr;
    MenuHost host;
    std::unique_ptr<vosk::qv::QvMenu> menu;
    Radio* radio = nullptr;
    vosk::zarn::world::PlayerManager* players = nullptr;
    RadioPlayer* player = nullptr;
    korrin_test::SoldierHost life;
    std::list<vosk::zarn::world::ControlPointTemplate> templates;
    std::list<vosk::zarn::world::PlayerControlObjectTemplate> vehicleTemplates;
    std::vector<IObject*> made;
};

TEST_F(RadioTest, StartValuesAndControlPointNames) {
    EXPECT_EQ(value("Radio/RadioGameMode"), 1.0f);
    EXPECT_EQ(value("Radio/TextType"), 1.0f);
    EXPECT_EQ(value("Radio/ShowRadioIcons"), 1.0f);
    EXPECT_EQ(value("Radio/NumberOfControlPoints"), -1.0f);
    EXPECT_EQ(value("Radio/RadioCategory"), 0.0f);

    // Bases are skipped; the names come through the locale (an untranslated key is itself).
    level({{"CP_Base", true, {}}, {"CP_Bridge", false, {}}, {"CP_Base2", true, {}}, {"CP_Town", false, {}}});
    radio->initControlPointCoordinates();
    EXPECT_EQ(radio->getNrOfControlPoints(), 2);
    EXPECT_EQ(wide("Radio/ControlPoint/ControlPointCoordinate1"), u"CP_Bridge");
    EXPECT_EQ(wide("Radio/ControlPoint/ControlPointCoordinate2"), u"CP_Town");
    EXPECT_EQ(radioList(), (std::vector<IObject*>{made[1], made[3]}));

    // A second call changes nothing, even with more points in the level.
    level({{"CP_Late", false, {}}});
    radio->initControlPointCoordinates();
    EXPECT_EQ(radio->getNrOfControlPoints(), 2);
    EXPECT_EQ(radioList().size(), 2u);

    // The level goes: no names, an empty list; the next line output sets the HUD up for the new
    // level.
    menu->forgetRadioControlPoints();
    EXPECT_TRUE(radioList().empty());
    EXPECT_EQ(value("Radio/NumberOfControlPoints"), -1.0f);
    EXPECT_EQ(wide("Radio/ControlPoint/ControlPointCoordinate1"), u"");
    objects->getControlPointVector().clear();
    level({{"CP_Harbour", false, {}}});
    menu->outputRadioMessage(u"line", 0);
    EXPECT_EQ(radio->getNrOfControlPoints(), 1);
    EXPECT_EQ(wide("Radio/ControlPoint/ControlPointCoordinate1"), u"CP_Harbour");
    EXPECT_EQ(radioList(), (std::vector<IObject*>{made.back()}));
}

TEST_F(RadioTest, OnlyBasesOrMoreThanSevenPoints) {
    level({{"A", true, {}}, {"B", true, {}}});
    radio->initControlPointCoordinates();
    EXPECT_EQ(radio->getNrOfControlPoints(), 0);
    EXPECT_TRUE(radioList().empty());

    // Eight points that can be taken: seven names, the eighth out of the radio.
    menu->forgetRadioControlPoints();
    objects->getControlPointVector().clear();
    level({{"P1", false, {}},
           {"P2", false, {}},
           {"P3", false, {}},
           {"P4", false, {}},
           {"P5", false, {}},
           {"P6", false, {}},
           {"P7", false, {}},
           {"P8", false, {}}});
    radio->initControlPointCoordinates();
    EXPECT_EQ(radio->getNrOfControlPoints(), 7);
    EXPECT_EQ(radioList().size(), 7u);
    EXPECT_EQ(wide("Radio/ControlPoint/ControlPointCoordinate7"), u"P7");
    EXPECT_EQ(radio->getControlPointName(8), u"");
}

std::u16string keyText(int index) { return u"key" + std::u16string(1, char16_t(u'0' + index % 10)); }

TEST_F(RadioTest, KeyTextsAndSpawnMenu) {
    vosk::qv::menu::radioKeyBindingText = &keyText;
    radio->updateRadioKeys();
    EXPECT_EQ(wide("Radio/Key/RadioKey1"), u"key9");  // text 69
    EXPECT_EQ(wide("Radio/Key/RadioKey8"), u"key6");  // text 76
    EXPECT_FALSE(radio->getSetRadioKeys());
    // Copied only while the flag is set.
    vosk::qv::menu::radioKeyBindingText = nullptr;
    radio->updateRadioKeys();
    EXPECT_EQ(wide("Radio/Key/RadioKey1"), u"key9");
    radio->setSetRadioKeys(true);
    radio->updateRadioKeys();
    EXPECT_EQ(radio->getRadioKeyText(1), u"");

    // Opening the spawn menu rests the interface by close-after-message; closing restores the
    // icons flag whatever happened between.
    radio->handleRadioInput(8);  // category menu, close after message clear
    radio->activateSpawnMenu(true);
    EXPECT_EQ(radio->getCategory(), 8);
    radio->hide();
    radio->activateSpawnMenu(false);
    EXPECT_TRUE(radio->showRadioIcons());
    radio->handleRadioInput(8);  // closes, close after message set
    radio->handleRadioInput(2);
    radio->activateSpawnMenu(true);
    EXPECT_EQ(radio->getCategory(), 0);
    radio->activateSpawnMenu(false);
    radio->hide();
    radio->activateSpawnMenu(true);
    radio->show();
    radio->activateSpawnMenu(false);
    EXPECT_FALSE(radio->showRadioIcons());
}

// Keys through the interface, each opened directly on its category; the id that left through the
// client road (0 for none).
TEST_F(RadioTest, KeysGiveTheMessagesOfTheTable) {
    gIsClient = true;
    level({{"Base", true, {0, 0, 0}}, {"A", false, {100, 0, 0}}, {"B", false, {0, 0, 30}}, {"C", false, {0, 30, 0}}});
    radio->initControlPointCoordinates();
    const struct {
        int mode, category, key;
        bool alive;
        int sent;
    } cases[] = {
        {1, 1, 1, true, 1},   {1, 1, 3, true, 0},  {1, 2, 7, true, 14}, {1, 3, 1, true, 15}, {1, 4, 1, true, 22},
        {1, 4, 3, true, 24},  {1, 4, 4, true, 23}, {1, 4, 5, true, 0},  {1, 4, 7, true, 0},  {3, 4, 2, true, 23},
        {1, 4, 4, false, 50}, {2, 4, 1, true, 0},  {2, 4, 4, true, 55}, {2, 4, 7, true, 58}, {4, 4, 4, true, 0},
        {1, 5, 2, true, 0},   {1, 5, 3, true, 29}, {1, 5, 6, true, 32}, {1, 5, 7, true, 0},  {1, 6, 1, true, 36},
        {1, 7, 7, true, 49},  {1, 6, 8, true, 0},
    };
    onFoot({0, 0, 0});  // B and C both 30 away: B, the earlier, is named (23); A is further
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.category << " " << c.key);
        gSent.clear();
        radio->setRadioGameMode(c.mode);
        life.alive = c.alive;
        radio->handleRadioInput(c.category);
        EXPECT_EQ(radio->getCategory(), c.category);
        radio->handleRadioInput(c.key);
        const bool radioKind = c.sent < 29 || c.sent == 50 || c.sent >= 55;
        EXPECT_EQ(gSent, c.sent == 0
                             ? std::vector<std::string>{}
                             : std::vector<std::string>{"c" + std::to_string(c.sent) + (radioKind ? "r" : "l")});
        EXPECT_EQ(radio->getCategory(), 0) << "opened on a category, closed after the key";
        radio->updateRadioMessageTime(10.0f);  // the rate limit plays no part here
        radio->updateRadioMessageTime(10.0f);
    }

    // Without names, key 4 sends 50.
    menu->forgetRadioControlPoints();
    gSent.clear();
    radio->setRadioGameMode(1);
    life.alive = true;
    radio->handleRadioInput(4);
    radio->handleRadioInput(4);
    EXPECT_EQ(gSent, std::vector<std::string>{"c50r"});
}

TEST_F(RadioTest, InterfaceStatesAndLoadingText) {
    gIsClient = true;
    radio->handleRadioInput(8);
    EXPECT_EQ(radio->getCategory(), 8);
    radio->handleRadioInput(3);
    EXPECT_EQ(radio->getCategory(), 3);
    static_cast<vosk::mosk::Data*>(sys().findNamedObject("Radio/CurrentTimeOut"))->set(sys(), 2.5f);
    radio->handleRadioInput(1);
    EXPECT_EQ(radio->getCategory(), 8) << "opened with key 8: back to the category menu";
    EXPECT_EQ(value("Radio/CurrentTimeOut"), 0.0f);
    radio->handleRadioInput(3);
    radio->handleRadioInput(8);  // sends nothing, back to the category menu
    EXPECT_EQ(radio->getCategory(), 8);
    radio->handleRadioInput(8);
    EXPECT_EQ(radio->getCategory(), 0);
    EXPECT_EQ(gSent, std::vector<std::string>{"c15r"});

    // The menu files' time-out rests the interface.
    radio->handleRadioInput(6);
    EXPECT_TRUE(sys().callFunction("Radio/TimeOutCommandInterface"));
    EXPECT_EQ(radio->getCategory(), 0);

    // Keys while the loading text shows change nothing.
    menu->setShowLoadingText(true);
    radio->handleRadioInput(8);
    EXPECT_EQ(radio->getCategory(), 0);
}

TEST_F(RadioTest, VehicleVariantsOfLocalMessages) {
    gIsClient = true;
    onFoot({});
    IObject* aircraft = vehicle(vosk::zarn::world::VCAir);
    IObject* boat = vehicle(vosk::zarn::world::VCSea);
    IObject* tank = vehicle(vosk::zarn::world::VCLand);
    const struct {
        IObject* in;
        int category, key, sent;  // 6/5 is 40, 6/6 41, 6/7 42, 7/5 47, 7/1 43
    } cases[] = {
        {aircraft, 6, 6, 52}, {boat, 6, 6, 41},    {boat, 6, 7, 53},    {aircraft, 6, 7, 42},
        {tank, 6, 5, 54},     {tank, 7, 5, 51},    {boat, 7, 5, 51},    {tank, 6, 6, 41},
        {nullptr, 6, 5, 40},  {nullptr, 7, 5, 47}, {nullptr, 6, 6, 41}, {tank, 7, 1, 43},
    };
    for (const auto& c : cases) {
        player->vehicle = c.in != nullptr ? c.in : life.soldier;
        gSent.clear();
        radio->handleRadioInput(c.category);
        radio->handleRadioInput(c.key);
        EXPECT_EQ(gSent, std::vector<std::string>{"c" + std::to_string(c.sent) + "l"}) << c.category << "/" << c.key;
        radio->updateRadioMessageTime(10.0f);
    }
    // A dead player's ids stay.
    player->vehicle = tank;
    life.alive = false;
    radio->sendLocalMessage(40);
    radio->translateLocalMessage();
    EXPECT_EQ(radio->getCurrentMessage(), 40);
}

TEST_F(RadioTest, RateLimitAndRoads) {
    gIsClient = true;
    // Seven quick messages go; the eighth and every attempt within 4 s of the one before is
    // dropped, and the attempt itself moves the time on.
    for (int i = 0; i < 7; ++i) radio->sendRadioMessage(1);
    EXPECT_EQ(gSent.size(), 7u);
    radio->sendRadioMessage(2);
    for (int i = 0; i < 3; ++i) {
        radio->updateRadioMessageTime(3.5f);
        radio->sendRadioMessage(2);
    }
    EXPECT_EQ(gSent.size(), 7u);
    EXPECT_EQ(radio->getRecentMessageCount(), 7);
    // After 4 s each update lowers the count; at 6 sending works again.
    radio->updateRadioMessageTime(4.5f);
    EXPECT_EQ(radio->getRecentMessageCount(), 6);
    radio->updateRadioMessageTime(0.1f);
    EXPECT_EQ(radio->getRecentMessageCount(), 5);
    radio->sendRadioMessage(3);
    EXPECT_EQ(gSent.back(), "c3r");
    for (int i = 0; i < 20; ++i) radio->updateRadioMessageTime(5.0f);
    EXPECT_EQ(radio->getRecentMessageCount(), 0);

    // The menu files' two functions send the current message; a hosting game relays it as the
    // local player's; neither road, or a server without a local player, sends nothing.
    gSent.clear();
    gIsClient = false;
    gIsServer = true;
    static_cast<vosk::mosk::Data*>(sys().findNamedObject("Radio/RadioMessage"))->set(sys(), 33.0f);
    EXPECT_TRUE(sys().callFunction("Radio/SendLocalMessage"));
    EXPECT_TRUE(sys().callFunction("Radio/SendRadioMessage"));
    EXPECT_EQ(gSent, (std::vector<std::string>{"s" + std::to_string(player->getId()) + ":33l",
                                               "s" + std::to_string(player->getId()) + ":33r"}));
    players->setLocalHumanPlayer(static_cast<IPlayer*>(nullptr));
    EXPECT_TRUE(radio->sendRadioMessage(4));
    gIsServer = false;
    gIsClient = false;
    players->setLocalHumanPlayer(player);
    EXPECT_TRUE(radio->sendRadioMessage(5));
    EXPECT_EQ(gSent.size(), 2u);
    EXPECT_EQ(radio->getRecentMessageCount(), 4) << "the bookkeeping runs on every road";
}

// A local player placing a scout camera calls for artillery: the radio sends message 59; without
// a local player nothing is sent.
TEST_F(RadioTest, APlacedScoutCameraSendsItsRadioMessage) {
    gIsClient = true;
    menu->localPlayerPlacesScoutCamera();
    EXPECT_EQ(gSent, (std::vector<std::string>{"c59r"}));
    players->setLocalHumanPlayer(static_cast<IPlayer*>(nullptr));
    menu->localPlayerPlacesScoutCamera();
    EXPECT_EQ(gSent.size(), 1u);
    players->setLocalHumanPlayer(player);
}

}  // namespace radio_page
