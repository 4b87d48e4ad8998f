// The in-game map's paint on a real menu controller and object manager: stand-in players of a
// recording game view, vehicles, flags and control points, pictures named by a system that numbers
// them, and a recording effect that captures every paint request. A counting allocator checks that
// a steady scene paints without allocating.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <list>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "support/ObjectMemory.h"
#include "QVMaterialSystem/Module/Armor.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/MapGame.h"
#include "QvMenu/MenuMapNode.h"
#include "QvMenu/QvMenu.h"
#include "StandInMapGame.h"
#include "StandInMenuGame.h"
#include "WorldObjTemplQV/Projectile.h"
#include "StandInTeamPlayer.h"
#include "StandInMenuHost.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "WorldObjTemplQV/ControlPointTemplate.h"
#include "WorldObjTemplQV/Flag.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "QvMenu/GeneralOptions.h"
#include "QvMenu/HudGame.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/Mode.h"
#include "menuframework/System.h"

namespace {
std::atomic<bool> gCountPaintAllocations{false};
std::atomic<long> gPaintAllocations{0};
}  // namespace

// Counts the allocations made while a test asks for it; every plain form is replaced so that each
// pair stays malloc and free.
namespace {
void* countedAllocation(std::size_t size) noexcept {
    if (gCountPaintAllocations) ++gPaintAllocations;
    return std::malloc(size != 0 ? size : 1);
}
}  // namespace
void* operator new(std::size_t size) {
    if (void* p = countedAllocation(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = countedAllocation(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace map_paint {

using vosk::qv::MenuMapNode;
using vosk::zarn::world::IObject;
using vosk::zarn::world::IPlayer;
using vosk::zarn::world::PlayerControlObject;

// Numbers every picture name from 1 in the order first asked; "" stays 0.
class PictureSystem final : public vosk::mosk::System {
public:
    int pictureHandle(const char* name) override {
        const std::string key = name;
        if (key.empty()) return 0;
        auto [it, added] = handles.emplace(key, int(handles.size()) + 1);
        return it->second;
    }
    std::string nameOf(int handle) const {
        for (const auto& [name, h] : handles)
            if (h == handle) return name;
        return "";
    }
    std::map<std::string, int> handles;
};

// One painted quad: picture, centre, width and colour.
struct Painted {
    int picture;
    float x, y, width;
    vosk::mosk::Color colour;
};

class RecordingEffect final : public vosk::mosk::Effect {
public:
    bool picturePaint(vosk::mosk::System&, int picture, vosk::mosk::PaintData& quad, vosk::mosk::EffectPipe&) override {
        vosk::mosk::Coordinate3 centre;
        quad.averageCoordinate(centre);
        const float width = std::hypot(quad.vertices[1].position.x - quad.vertices[0].position.x,
                                       quad.vertices[1].position.y - quad.vertices[0].position.y);
        painted.push_back({picture, centre.x, centre.y, width, quad.vertices[0].color});
        EXPECT_EQ(quad.sourceBlend, 7);
        EXPECT_EQ(quad.destinationBlend, 8);
        return true;
    }
    std::vector<Painted> painted;
};

// A seat whose rider and armour the test chooses.
class Seat final : public PlayerControlObject {
public:
    using PlayerControlObject::PlayerControlObject;
    IPlayer* getOccupingPlayer() const override { return rider; }
    bool isOccupied() const override { return rider != nullptr; }
    vosk::zarn::IBase* queryComponent(uint32_t component, uint32_t wanted) const override {
        if (component == vosk::zarn::world::IID_IArmor) return armour;
        return PlayerControlObject::queryComponent(component, wanted);
    }
    bool getArtPos() override { return artillery; }
    IPlayer* rider = nullptr;
    vosk::zarn::world::IArmor* armour = nullptr;
    bool artillery = false;
};

// The game-info lines the controller is given.
class InfoMenu final : public vosk::qv::QvMenu {
public:
    void outputGameInfoMessage(const std::u16string& text, int) override { lines.push_back(text); }
    std::vector<std::u16string> lines;
};

// A player of a team in the object the test puts him in.
class MapPlayer final : public korrin_test::TeamPlayer {
public:
    IObject* getVehicle() override { return vehicle; }
    IObject* vehicle = nullptr;
};

class MapPaint : public ::testing::Test {
public:
    void SetUp() override {
        vosk::zarn::world::Armor::initMemory();
        objects = new vosk::zarn::world::ObjectManager();
        vosk::zarn::world::objectManager = objects;
        menu = std::make_unique<InfoMenu>();
        host.menu = menu.get();
        vosk::qv::gameServerHost = &host;
        players = new vosk::zarn::world::PlayerManager();
        vosk::zarn::world::playerManager = players;
        vosk::qv::menu::mapGame = &records;
        savedWorldSize = vosk::zarn::WorldPref::mWorldMapSizeX;
        vosk::zarn::WorldPref::mWorldMapSizeX = 1000.0f;
        node = menu->getMapNode();
        node->loadPictures(pictures);
        node->setPicture(pictures, "map.tga");
        node->setAxisMap(pictures, "axis_flag.tga");
        node->setAlliedMap(pictures, "allied_flag.tga");
        node->setAxisControlPoint(pictures, "axis_cp.tga");
        node->setAlliedControlPoint(pictures, "allied_cp.tga");
        vehicleTemplate.setMinimapIcon("jeep.tga");
        vehicleTemplate.setMinimapIconSize(15);
        local = player(0, 1, {500, 0, 500});
        players->setLocalHumanPlayer(local);
        // The large map settled: scale 1, centre (0.5, 0.5), no rotation.
        node->setFullscreen(true);
        node->setFullscreenCrossFactor(1.0f);
        node->update(0.0f);
    }
    void TearDown() override {
        vosk::zarn::WorldPref::mWorldMapSizeX = savedWorldSize;
        vosk::qv::menu::mapGame = nullptr;
        vosk::zarn::world::playerManager = nullptr;
        for (korrin_test::TeamPlayer* p : made) {
            players->removePlayer(p);
            p->release();
        }
        players->release();
        menu.reset();
        vosk::qv::gameServerHost = nullptr;
        vosk::zarn::world::objectManager = nullptr;
        objects->getControlPointVector().clear();
        objects->getFlagVector().clear();
        objects->getPcoMap().clear();
        for (IObject* o : made_) o->release();
        objects->release();
        for (vosk::zarn::world::Armor* a : armours) a->release();
        vosk::zarn::world::Armor::closeMemory();
    }
    // An object with armour of the hit points (none below 0) at the world position.
    Seat* body(vosk::zarn::Pos3 at, float hitPoints = 100.0f) {
        auto* s = new Seat(&vehicleTemplate);
        s->setAbsolutePosition(at);
        if (hitPoints >= 0.0f) {
            auto* armour = armours.emplace_back(new vosk::zarn::world::Armor(damageLevels));
            armour->setMaxHitPoints(100.0f);
            armour->setHitPoints(hitPoints);
            s->armour = armour;
        }
        made_.push_back(s);
        return s;
    }
    MapPlayer* player(int id, int team, vosk::zarn::Pos3 at, float hitPoints = 100.0f) {
        auto* p = new MapPlayer();
        p->setId(id);
        p->setName("P" + std::to_string(id));
        p->team = team;
        players->addPlayer(p);
        made.push_back(p);
        Seat* soldier = body(at, hitPoints);
        records.soldiers[p] = soldier;
        p->vehicle = soldier;
        return p;
    }
    Seat* vehicle(vosk::zarn::Pos3 at, std::vector<IPlayer*> riders, float hitPoints = 100.0f) {
        Seat* root = body(at, hitPoints);
        for (size_t i = 0; i < riders.size(); ++i) {
            Seat* seat = i == 0 ? root : body(at);
            seat->rider = riders[i];
            if (riders[i] != nullptr) static_cast<MapPlayer*>(riders[i])->vehicle = root;
            root->getPcos()[int(i)] = seat;
        }
        objects->addPco(root);
        return root;
    }
    float value(const char* path) {
        auto* data = static_cast<vosk::mosk::Data*>(menu->getMenuSystem()->findNamedObject(path));
        return data != nullptr ? data->value(*menu->getMenuSystem()) : -12345.0f;
    }
    std::vector<Painted> paint() {
        effect.painted.clear();
        vosk::mosk::Rectangle rectangle(280, 30, 512, 512);
        vosk::mosk::Mode mode;
        vosk::mosk::EffectPipe pipe(nullptr, &effect, 1.0f);
        node->onPaint(pictures, mode, rectangle, nullptr, pipe);
        return effect.painted;
    }
    // The painted quads of the picture, in paint order.
    std::vector<Painted> of(const std::vector<Painted>& all, const std::string& name) {
        std::vector<Painted> out;
        for (const Painted& p : all)
            if (pictures.nameOf(p.picture) == name) out.push_back(p);
        return out;
    }

    korrin_test::ObjectMemory memory;
    vosk::zarn::world::ObjectManager* objects = nullptr;
    korrin_test::MenuHost host;
    std::unique_ptr<InfoMenu> menu;
    vosk::zarn::world::PlayerManager* players = nullptr;
    korrin_test::StandInMapGame records;
    PictureSystem pictures;
    RecordingEffect effect;
    vosk::zarn::world::DamageEffectsMap damageLevels;
    vosk::zarn::world::PlayerControlObjectTemplate vehicleTemplate;
    std::list<vosk::zarn::world::ControlPointTemplate> pointTemplates;
    float savedWorldSize = 0.0f;
    MenuMapNode* node = nullptr;
    MapPlayer* local = nullptr;
    std::vector<korrin_test::TeamPlayer*> made;
    std::vector<IObject*> made_;
    std::vector<vosk::zarn::world::Armor*> armours;
};

constexpr const char* kSoldier = "Minimap/minimap_icon_soldier_16x16.tga";

// Who gets a soldier icon, on the plain and on the debug map: the own team on foot in its colour
// (a buddy in the buddy colour), an enemy only on the debug map in grey; a dead player, one whose
// soldier reads 0 hit points and one in a vehicle never as a soldier.
TEST_F(MapPaint, PlayersAreShownByTheirTeamLifeAndArmour) {
    MapPlayer* mate = player(1, 1, {600, 0, 500});
    MapPlayer* buddy = player(2, 1, {700, 0, 500});
    MapPlayer* enemy = player(3, 2, {400, 0, 500});
    MapPlayer* dead = player(4, 1, {300, 0, 500});
    dead->alive = false;
    player(5, 1, {200, 0, 500}, 0.0f);
    node->addPlayerToBuddyList(buddy->getId());

    std::vector<Painted> soldiers = of(paint(), kSoldier);
    // The mate and the buddy in list 3 (x 592, 643), the own soldier in list 10 last (x 536).
    ASSERT_EQ(soldiers.size(), 3u);
    EXPECT_FLOAT_EQ(soldiers[0].x, 536.0f + 51.2f);
    EXPECT_EQ(soldiers[0].colour.red, node->getAxisColor().red);
    EXPECT_FLOAT_EQ(soldiers[0].colour.alpha, 0.9f);
    EXPECT_EQ(soldiers[1].colour.green, 1.0f);  // buddy green
    EXPECT_EQ(soldiers[1].colour.red, 0.0f);
    EXPECT_FLOAT_EQ(soldiers[2].x, 536.0f);
    EXPECT_FLOAT_EQ(soldiers[2].y, 286.0f + 0.0f * 512.0f);

    node->toggleDebugMap();
    soldiers = of(paint(), kSoldier);
    // The enemy joins in grey in list 0, drawn first; the dead and the 0-hit-point player do not.
    ASSERT_EQ(soldiers.size(), 4u);
    EXPECT_FLOAT_EQ(soldiers[0].x, 536.0f - 51.2f);
    EXPECT_FLOAT_EQ(soldiers[0].colour.red, 0.75f);
    (void)mate;
    (void)enemy;
}

// A capture-the-flag carrier of team 1 shows the Allied flag picture, in white; outside capture the
// flag the carrier is a soldier like any other.
TEST_F(MapPaint, AFlagCarrierShowsTheOtherTeamsFlagInCaptureTheFlag) {
    MapPlayer* carrier = player(1, 1, {600, 0, 500});
    records.carriers[carrier] = true;
    EXPECT_TRUE(of(paint(), "allied_flag.tga").empty());
    EXPECT_EQ(of(paint(), kSoldier).size(), 2u);
    records.ctf = true;
    const std::vector<Painted> all = paint();
    ASSERT_EQ(of(all, "allied_flag.tga").size(), 1u);
    EXPECT_EQ(of(all, "allied_flag.tga")[0].colour.red, 1.0f);
    EXPECT_EQ(of(all, kSoldier).size(), 1u);
}

// Vehicles: an empty one in vehicle grey, an enemy-manned one hidden, one with an own driver and
// an enemy in a later seat hidden, one without armour never drawn, not even on the debug map.
TEST_F(MapPaint, VehiclesFollowTheirRidersAndArmour) {
    MapPlayer* mate = player(1, 1, {600, 0, 500});
    MapPlayer* enemy = player(2, 2, {600, 0, 500});
    MapPlayer* enemy2 = player(3, 2, {600, 0, 500});
    vehicle({250, 0, 500}, {nullptr});
    vehicle({750, 0, 500}, {enemy});
    vehicle({500, 0, 250}, {mate, enemy2});
    vehicle({500, 0, 750}, {nullptr}, -1.0f);
    std::vector<Painted> jeeps = of(paint(), "jeep.tga");
    ASSERT_EQ(jeeps.size(), 1u);
    EXPECT_FLOAT_EQ(jeeps[0].x, 536.0f - 128.0f);
    EXPECT_FLOAT_EQ(jeeps[0].colour.red, 0.574219f);
    EXPECT_EQ(jeeps[0].width, 15.0f);  // the large map keeps the template size

    node->toggleDebugMap();
    EXPECT_EQ(of(paint(), "jeep.tga").size(), 3u);
}

// On the minimap the vehicle icon scales with the target zoom while the zoom is not 1.5.
TEST_F(MapPaint, TheVehicleIconSizeFollowsTheZoom) {
    Seat* jeep = vehicle({500, 0, 500}, {nullptr});
    node->setFullscreen(false);
    node->setFullscreenCrossFactor(0.0f);
    struct Case {
        float level;
        int frames;
        float size;
    };
    const Case cases[] = {{1.0f, 200, 15.0f}, {2.0f, 200, 37.0f}, {1.0f, 0, 22.0f}};
    for (const Case& c : cases) {
        node->setZoom(c.level);
        for (int i = 0; i < c.frames; ++i) node->update(0.1f);
        int picture = 0;
        float size = 0;
        node->getVehicleIcon(jeep, &picture, &size);
        EXPECT_EQ(size, c.size) << c.level;
        EXPECT_EQ(pictures.nameOf(picture), "jeep.tga");
    }
}

// Control points: a neutral point, team 1's base at size 32 with its base flag, team 2's point.
TEST_F(MapPaint, ControlPointsShowTheirTeamsPictureAndBasesAtSize32) {
    struct Row {
        int team;
        bool base;
    };
    for (const Row& row : {Row{0, false}, Row{1, true}, Row{2, false}}) {
        auto& t = pointTemplates.emplace_back();
        t.setTeam(row.team);
        t.setUnableToChangeTeam(row.base);
        auto* point = new vosk::zarn::world::ControlPoint(&t);
        point->setTeam(unsigned(row.team));
        point->setAbsolutePosition({100.0f * float(row.team + 1), 0, 500});
        objects->addControlPoint(point);
        made_.push_back(point);
    }
    const std::vector<Painted> all = paint();
    ASSERT_EQ(of(all, "conp_neutral.tga").size(), 1u);
    ASSERT_EQ(of(all, "Baseflag_axis_cp.tga").size(), 1u);
    EXPECT_EQ(of(all, "Baseflag_axis_cp.tga")[0].width, 32.0f);
    ASSERT_EQ(of(all, "allied_cp.tga").size(), 1u);
    EXPECT_EQ(of(all, "allied_cp.tga")[0].width, 16.0f);
}

// The minimap near a corner holds its centre at the zoom level's limits for every tile, and the
// own soldier stays inside the zoom window.
TEST_F(MapPaint, TheMinimapHoldsItsCentreNearACorner) {
    node->setFullscreen(false);
    node->setFullscreenCrossFactor(0.0f);
    node->setZoom(1.0f);
    for (int i = 0; i < 200; ++i) node->update(0.1f);
    local->getVehicle()->setAbsolutePosition({10, 0, 10});  // u 0.01, v -0.01
    node->setPos(0.01f, -0.01f);
    const std::vector<Painted> all = paint();
    const std::vector<Painted> tiles = of(all, "map.tga");
    ASSERT_EQ(tiles.size(), 9u);
    // The first tile (0, 0) seen from the held centre (0.14, -0.14), at scale 2.3^1.5.
    const float s = std::pow(2.3f, 1.5f) * 512.0f;
    EXPECT_NEAR(tiles[0].x, 536.0f + (0.5f - 0.14f) * s, 0.05f);
    EXPECT_NEAR(tiles[0].y, 286.0f + (0.5f + 0.14f) * s, 0.05f);
    const std::vector<Painted> own = of(all, kSoldier);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_NEAR(own[0].x, 536.0f - 0.13f * s, 0.05f);
    EXPECT_NEAR(own[0].y, 286.0f + 0.13f * s, 0.05f);
}

// An offset of 0.6 is drawn at -0.4, on the other side of the centre; picture 0 paints nothing.
TEST_F(MapPaint, OffsetsWrapToTheNearestCopyOfTheMap) {
    float matrix[3][2] = {{100, 0}, {400, 0}, {100, 300}};
    vosk::mosk::Rectangle clip;
    vosk::mosk::Color white(1, 1, 1, 1);
    vosk::mosk::EffectPipe pipe(nullptr, &effect, 1.0f);
    node->paintObject(matrix, {0.6f, -0.5f}, 0.0f, 16.0f, 7, pictures, clip, white, pipe);
    node->paintObject(matrix, {0.2f, 0.2f}, 0.0f, 16.0f, 0, pictures, clip, white, pipe);
    ASSERT_EQ(effect.painted.size(), 1u);
    EXPECT_NEAR(effect.painted[0].x, 400.0f - 40.0f, 1e-3f);
    EXPECT_NEAR(effect.painted[0].y, 300.0f - 50.0f, 1e-3f);
    EXPECT_EQ(effect.painted[0].width, 16.0f);
}

// The second paint of a scene that does not change allocates nothing.
TEST_F(MapPaint, ASteadySceneIsPaintedWithoutAllocating) {
    player(1, 1, {600, 0, 500});
    player(2, 2, {400, 0, 500});
    vehicle({250, 0, 500}, {nullptr});
    node->toggleDebugMap();
    paint();
    vosk::mosk::Rectangle rectangle(280, 30, 512, 512);
    vosk::mosk::Mode mode;
    vosk::mosk::EffectPipe pipe(nullptr, &effect, 1.0f);
    effect.painted.reserve(64);
    effect.painted.clear();
    gPaintAllocations = 0;
    gCountPaintAllocations = true;
    node->onPaint(pictures, mode, rectangle, nullptr, pipe);
    gCountPaintAllocations = false;
    EXPECT_EQ(gPaintAllocations.load(), 0);
    EXPECT_GT(effect.painted.size(), 9u);
}

// ---- Notices ----

// A conquest game for the ticket blinks.
class ConquestGame final : public vosk::qv::menu::HudGame {
public:
    bool hasGame() override { return true; }
    int getGamePlayMode() override { return 2; }
    int getGameStatus() override { return 1; }
    int getNumberOfTickets(unsigned) override { return 100; }
    std::string getTeamSkin(int) override { return ""; }
    void setCallForMedic(IPlayer*, bool) override {}
    void setCallForEngineer(IPlayer*, bool) override {}
    void playVoice(IObject*, int) override {}
    void speakLine(IObject*, int, const std::string&) override {}
};

class MapNotices : public MapPaint {
public:
    void SetUp() override {
        MapPaint::SetUp();
        vosk::qv::menu::hudGame = &conquest;
    }
    void TearDown() override {
        vosk::qv::menu::GeneralOptions::current().setToolTip(false);
        vosk::qv::menu::hudGame = nullptr;
        MapPaint::TearDown();
        soldierTemplate->release();
    }
    // A control point of the team and template settings at the world position.
    vosk::zarn::world::ControlPoint* point(int team, bool base, vosk::zarn::Pos3 at, uint32_t area1 = 0,
                                           uint32_t area2 = 0) {
        auto& t = pointTemplates.emplace_back();
        t.setTeam(team);
        t.setUnableToChangeTeam(base);
        t.setRadius(20.0f);
        t.setAreaValueTeam1(area1);
        t.setAreaValueTeam2(area2);
        auto* p = new vosk::zarn::world::ControlPoint(&t);
        p->reset();  // the template's team, in control
        p->setAbsolutePosition(at);
        objects->addControlPoint(p);
        made_.push_back(p);
        return p;
    }
    ConquestGame conquest;
    vosk::zarn::world::QVSoldierTemplate* soldierTemplate = new vosk::zarn::world::QVSoldierTemplate();
};

// Near a control point to take: a neutral one within its radius shows the flag icon and raises tip
// 25 for 15 s once; an enemy base does not; leaving hides it. With tool tips off the flag follows
// just the same and no tip is raised.
TEST_F(MapNotices, AControlPointToTakeShowsTheFlagIconAndItsToolTip) {
    vosk::qv::menu::ToolTipManager* tips = vosk::qv::menu::toolTipManager;
    ASSERT_NE(tips, nullptr);
    point(2, true, {505, 0, 500});
    vosk::zarn::world::ControlPoint* neutral = point(0, false, {900, 0, 900});
    paint();
    EXPECT_EQ(value("ShowFlagIcon"), 0.0f);

    for (bool toolTips : {true, false}) {
        vosk::qv::menu::GeneralOptions::current().setToolTip(toolTips);
        neutral->setAbsolutePosition({510, 0, 500});
        paint();
        EXPECT_EQ(value("ShowFlagIcon"), 1.0f) << toolTips;
        EXPECT_EQ(tips->getShowToolTip(), toolTips);
        if (toolTips) {
            EXPECT_EQ(tips->getToolTipIndex(), 25);
            EXPECT_EQ(tips->getMaxToolTipTime(), 15.0f);
        }
        neutral->setAbsolutePosition({900, 0, 900});
        paint();
        EXPECT_EQ(value("ShowFlagIcon"), 0.0f) << toolTips;
        EXPECT_FALSE(tips->getShowToolTip()) << toolTips;
    }
}

// Near an enemy flag and a control point together: leaving one keeps the flag icon, leaving both
// clears it. The flag shows its team's picture.
TEST_F(MapNotices, TheFlagIconStaysWhileTheFlagOrThePointIsNear) {
    auto* flagTemplate = new vosk::zarn::world::FlagTemplate();
    flagTemplate->setTeam(2);
    flagTemplate->setRadius(8.0f);
    auto* flag = new vosk::zarn::world::Flag(flagTemplate);
    objects->addFlag(flag);
    vosk::zarn::world::ControlPoint* neutral = point(0, false, {900, 0, 900});
    struct Step {
        vosk::zarn::Pos3 flagAt, pointAt;
        float icon;
    };
    const Step steps[] = {
        {{505, 0, 500}, {510, 0, 500}, 1.0f},
        {{900, 0, 100}, {510, 0, 500}, 1.0f},
        {{505, 0, 500}, {900, 0, 900}, 1.0f},
        {{509, 0, 500}, {900, 0, 900}, 0.0f},  // 9 units: beyond the flag template's radius
    };
    for (const Step& s : steps) {
        flag->setAbsolutePosition(s.flagAt);
        neutral->setAbsolutePosition(s.pointAt);
        const std::vector<Painted> all = paint();
        EXPECT_EQ(value("ShowFlagIcon"), s.icon) << s.flagAt.x << " " << s.pointAt.x;
        EXPECT_EQ(of(all, "allied_flag.tga").size(), 1u);
    }
    objects->getFlagVector().clear();
    flag->release();
    flagTemplate->release();
}

// A medic call shows to a local medic until it is 25 s old, then ends in the paint that finds it
// older; the call of a player of either team shows.
TEST_F(MapNotices, CallsForAMedicShowForTwentyFiveSeconds) {
    static_cast<Seat*>(records.soldiers[local])->mTemplate = soldierTemplate;
    vosk::qv::menu::hudManager->getSpawnInterface()->setGameKit(3);
    MapPlayer* mate = player(1, 1, {600, 0, 500});
    MapPlayer* enemy = player(2, 2, {400, 0, 500});
    const double savedTime = vosk::zarn::WorldPref::mWorldTime;
    vosk::zarn::WorldPref::mWorldTime = 100.0;
    records.calls[{mate, false}] = 75.0;
    records.calls[{enemy, false}] = 74.9;
    const std::vector<Painted> all = paint();
    ASSERT_EQ(of(all, "Minimap/map_medic.tga").size(), 1u);
    EXPECT_EQ(records.calls.count({enemy, false}), 0u);
    EXPECT_EQ(value("MedicNeeded"), 1.0f);

    records.calls[{enemy, false}] = 90.0;
    EXPECT_EQ(of(paint(), "Minimap/map_medic.tga").size(), 2u);
    // Another kit in effect sees no calls.
    vosk::qv::menu::hudManager->getSpawnInterface()->setGameKit(4);
    EXPECT_TRUE(of(paint(), "Minimap/map_medic.tga").empty());
    EXPECT_EQ(value("MedicNeeded"), 0.0f);
    vosk::zarn::WorldPref::mWorldTime = savedTime;
}

// Outside the world: at 0.4 s nothing shows and the sound is armed; from 1.2 s the text counts
// down from the allowed time, the sound plays once, and the own ring blinks.
TEST_F(MapNotices, TheOutsideWorldWarningCountsDown) {
    node->setPlayerBlink(1.0f, 2.0f);
    node->update(0.0f);
    ASSERT_TRUE(node->getBlinkOn());
    struct Case {
        float seconds;
        float shown;
        bool ringVisible;
    };
    const Case cases[] = {{0.4f, 0.0f, true}, {1.2f, 9.0f, false}, {2.7f, 8.0f, false}, {0.0f, 0.0f, true}};
    for (const Case& c : cases) {
        records.outside = c.seconds;
        const std::vector<Painted> rings = of(paint(), "Minimap/minimap_icon_ring_32x32.tga");
        EXPECT_EQ(value("Outside/OutsideTime"), c.shown) << c.seconds;
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_EQ(rings[0].colour.alpha > 0.0f, c.ringVisible) << c.seconds;
        EXPECT_EQ(rings[0].width, c.ringVisible ? 32.0f : 24.0f) << c.seconds;
    }
}

// Points of team 2 worth 100 together make the Axis tickets blink; 99 do not.
TEST_F(MapNotices, TheTicketsBlinkAtAHundredPointsOfTheOtherTeam) {
    point(2, false, {100, 0, 100}, 0, 60);
    vosk::zarn::world::ControlPoint* second = point(2, false, {200, 0, 100}, 0, 39);
    paint();
    EXPECT_EQ(value("Ticket/ShowAxisTicketBlink"), 0.0f);
    EXPECT_EQ(value("Ticket/ShowAlliedTicketBlink"), 0.0f);
    pointTemplates.back().setAreaValueTeam2(40);
    (void)second;
    paint();
    EXPECT_EQ(value("Ticket/ShowAxisTicketBlink"), 1.0f);
    EXPECT_EQ(value("Ticket/ShowAlliedTicketBlink"), 0.0f);
}

// Scout cameras seen from an artillery seat: the first camera is announced once when a teammate
// placed it, never when the other team did; the team's cameras get markers and the camera icon.
TEST_F(MapNotices, ATeammatesScoutCameraIsAnnouncedOnce) {
    vosk::zarn::world::Projectile::initMemory();
    korrin_test::MenuGame scoutGame;
    vosk::qv::game = &scoutGame;
    static_cast<Seat*>(local->getVehicle())->artillery = true;
    MapPlayer* mate = player(1, 1, {600, 0, 500});
    MapPlayer* enemy = player(2, 2, {400, 0, 500});
    std::vector<vosk::zarn::world::ProjectileTemplate*> cameraTemplates;
    std::vector<vosk::zarn::world::Projectile*> cameras;
    const auto place = [&](IPlayer* by, float time) {
        auto* t = cameraTemplates.emplace_back(new vosk::zarn::world::ProjectileTemplate());
        t->setTimeToLive({vosk::zarn::CRD_NONE, time, 0.0f, false});
        auto* camera = new vosk::zarn::world::Projectile(t);
        camera->setPlayerId(by->getId());
        camera->setTeam(static_cast<MapPlayer*>(by)->team);
        camera->setAbsolutePosition({500, 0, 600});
        cameras.push_back(camera);
        scoutGame.getScoutCameraList().push_front(camera);
    };
    place(enemy, 30.0f);
    paint();
    EXPECT_TRUE(menu->lines.empty());
    EXPECT_EQ(value("CameraPlaced"), 0.0f);

    place(mate, 42.7f);
    const std::vector<Painted> all = paint();
    ASSERT_EQ(menu->lines.size(), 1u);
    const std::u16string& line = menu->lines[0];
    EXPECT_EQ(line.substr(0, 3), u"P1 ");
    EXPECT_EQ(line.back(), u')');
    EXPECT_NE(line.find(u": 42)"), std::u16string::npos);
    EXPECT_EQ(of(all, "Minimap/artillery_minimap_camview_128x128.tga").size(), 1u);
    EXPECT_EQ(value("CameraPlaced"), 1.0f);
    paint();
    EXPECT_EQ(menu->lines.size(), 1u);

    vosk::qv::game = nullptr;
    scoutGame.getScoutCameraList().clear();
    for (auto* c : cameras) c->release();
    for (auto* t : cameraTemplates) t->release();
}

}  // namespace map_paint
