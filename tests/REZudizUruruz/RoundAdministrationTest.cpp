// The round administration of the game server in a served world: the player list, the team-kill
// verdicts, the object spawners, the notices to one player, the debug lines, the scout view, the
// kit change and the campaign save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/RendMisc/RenderView.h"
#include "QvMenu/GeneralOptions.h"
#include "QvMenu/HudManager.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/ObjectEvents.h"
#include "REZudizUruruz/RuleHelpers.h"
#include "RuleWorld.h"
#include "support/TestPaths.h"
#include "Engine/WorldObjTemplBase/IObjectSpawner.h"
#include "WorldObjTemplQV/SupplyDepot.h"
#include "Engine/WorldObjTemplBase/CameraStandIn.h"
#include "support/TextPattern.h"

namespace round_admin {

using namespace rule_world;
namespace fs = std::filesystem;
namespace rules = vosk::qv::rules;

namespace {

// A camera that keeps the external transformation it is given and may refuse a view mode.
class ScoutCamera final : public korrin_test::CameraStandIn {
public:
    bool setViewMode(vosk::zarn::world::CameraViewMode m, vosk::zarn::world::IObject* o, bool h) override {
        if (m == vosk::qv::kScoutCameraViewMode && refuseScoutView) return false;
        return CameraStandIn::setViewMode(m, o, h);
    }
    void setExternCameraTrans(Mat4 t) override { trans = t; }
    Mat4 trans = Mat4::getIdentity();
    bool refuseScoutView = false;
};

// The scope index the crosshair shows through the soldier's and through the vehicle's HUD.
std::pair<int, int> scopeThroughBothHuds(const vosk::qv::menu::HudManager& hud) {
    return {hud.getScopeIndex(true), hud.getScopeIndex(false)};
}

class Spawner final : public RuleObject, public IObjectSpawner {
public:
    using RuleObject::RuleObject;
    uint32_t getHoldObjectId() const override { return 0; }
    uint32_t getWorldObjectId() const override { return getId(); }
    uint32_t getOSId() const override { return 0; }
    float getUseButtonRadius() const override { return radius; }
    void setUsed(bool on) override { used = on; }
    void playEffectOnObjectSpawner() override { ++effects; }
    float radius = 0;
    bool used = false;
    int effects = 0;
};

class RoundAdministration : public RuleWorld {
protected:
    void TearDown() override {
        hud.reset();
        RuleWorld::TearDown();
    }
    // A player whose position opens the scout view (or not), with the camera and a render view.
    RulePlayer* viewer(int id, int artPos) {
        RulePlayer* p = add(id, 1);
        RuleTemplate* t = makeTemplate("post" + std::to_string(id), CID_PlayerControlObjectTemplate);
        auto* post = dynamic_cast<RuleObject*>(t->createObject());
        post->artPos = artPos;
        p->setVehicle(post, 0);
        p->setCamera(&camera);
        p->setRenderView(&view);
        return p;
    }
    ScoutCamera camera;
    vosk::zarn::rend::RenderView view;
    std::unique_ptr<vosk::qv::menu::HudManager> hud;
    vosk::qv::QvMenu menu;
};

int countOf(const RuleEvents& events, int type) {
    int n = 0;
    for (const auto& e : events) n += static_cast<int>(e->getType()) == type;
    return n;
}

}  // namespace

// A remote player's line carries its client's address, a bot's says what it is, and a local bot
// without a connection is local; no players give no text.
TEST_F(RoundAdministration, PlayerListLines) {
    EXPECT_EQ(server.listPlayers(), "");
    RulePlayer* remote = add(1, 1);
    remote->setIsRemote(true);
    add(3, 2, true);
    RulePlayer* remoteBot = add(5, 2, true);
    remoteBot->setIsRemote(true);
    add(7, 1);
    const std::string text = server.listPlayers();
    EXPECT_TRUE(korrin_test::matchesWhole(text,
                                          "Id:1 - B is remote ip: 127\\.0\\.0\\.1:[0-9]+\n"
                                          "Id:3 - D is local\\. is an AI bot\\.\n"
                                          "Id:5 - F is remote  is an AI bot\\.\n"
                                          "Id:7 - H is local\\.\n"))
        << text;
}

// The verdicts in both modes: what the killer's counts become, whether the victim's record is
// cleared and who is kicked.
TEST_F(RoundAdministration, TeamKillVerdicts) {
    struct Case {
        const char* name;
        bool punishMode;
        float limit;
        int record;  // the victim's record
        bool punish;
        int taken, pending;  // the killer's counts after the verdict
        int recordAfter;
        bool kicked;
    };
    const int counted = vosk::qv::TeamKillRules::kCountedMark;
    const Case cases[] = {
        {"forgiven while counted", false, 5, 1 + counted, false, 1, 0, -1, false},
        {"forgiven after the killer died", false, 5, 1, false, 1, 1, -1, false},
        {"forgiving in punish mode", true, 5, 1, false, 2, 1, 1, false},
        {"punishing in the normal mode", false, 5, 1, true, 2, 1, 1, false},
        {"no limit", true, 0, 1, true, 3, 2, -1, false},
        {"an unknown killer", false, 5, 9, false, 2, 1, -1, false},
        {"no recorded killer", true, 3, -1, true, 2, 1, -1, false},
        {"the third punished team kill of 3", true, 3, 1, true, 3, 2, -1, true},  // last: kicks
    };
    RulePlayer* victim = add(0, 1);
    RulePlayer* killer = add(1, 1);
    server.getClient(1)->setPlayer(killer);

    // Without an id the local human player judges; without one nothing happens.
    victim->setTKPlayerId(1);
    server.TKForgive();
    EXPECT_EQ(victim->getTKPlayerId(), 1);
    players->setLocalHumanPlayer(victim);
    server.TKForgive();
    EXPECT_EQ(victim->getTKPlayerId(), -1);
    server.setTKPunishMode(true);
    victim->setTKPlayerId(1);
    server.TKPunish();
    EXPECT_EQ(victim->getTKPlayerId(), -1);
    EXPECT_EQ(killer->getTKPunishTaken(), 1);

    for (const Case& c : cases) {
        server.setTKPunishMode(c.punishMode);
        server.getTeamKillRules()->setNrOfTKToKick(c.limit);
        victim->setTKPlayerId(c.record);
        killer->setTKPunishTaken(2);
        killer->setTKPending(1);
        if (c.punish)
            server.TKPunish(0);
        else
            server.TKForgive(0);
        EXPECT_EQ(killer->getTKPunishTaken(), c.taken) << c.name;
        EXPECT_EQ(killer->getTKPending(), c.pending) << c.name;
        EXPECT_EQ(victim->getTKPlayerId(), c.recordAfter) << c.name;
        EXPECT_EQ(server.getPendingKicks(), std::list<int>(c.kicked ? 1 : 0, 1)) << c.name;
    }
}

// The use key counts a spawner whose squared distance is below its radius itself; a trigger goes
// to the ready clients whatever the id, and plays the effect only with a local player and a known
// id below the count.
TEST_F(RoundAdministration, ObjectSpawners) {
    RuleTemplate* t = makeTemplate("spawner", CID_ObjectSpawnerTemplate);
    auto* near = new Spawner(t);
    auto* far = new Spawner(t);
    near->init();
    far->init();
    near->setAbsolutePosition(Pos3(2, 0, 0));  // squared distance 4
    far->setAbsolutePosition(Pos3(2, 0, 0));
    near->radius = 5;
    far->radius = 3;  // 2 metres away, within 3 metres, yet not used
    // The map keys are the spawner ids the clients trigger.
    auto& spawners = w.world.manager->getObjectSpawnerMap();
    spawners[0] = near;
    spawners[1] = far;
    server.useObjectSpawner(Pos3(0, 0, 0));
    EXPECT_TRUE(near->used);
    EXPECT_FALSE(far->used);

    drain();
    server.triggerObjectSpawner(1);  // no local player: no effect
    server.triggerObjectSpawner(7);  // beyond the count
    players->setLocalHumanPlayer(add(4, 1));
    server.triggerObjectSpawner(1);
    server.triggerObjectSpawner(2);
    EXPECT_EQ(far->effects, 1);
    EXPECT_EQ(near->effects, 0);
    const RuleEvents ready = queued(1);
    ASSERT_EQ(countOf(ready, vosk::qv::GETriggerObjectSpawner), 4);
    EXPECT_EQ(static_cast<vosk::qv::TriggerObjectSpawnerEvent&>(*ready[1]).spawnerId, 7u);
    EXPECT_EQ(countOf(queued(0), vosk::qv::GETriggerObjectSpawner), 0);
    spawners.clear();
    near->release();
    far->release();
}

// The local player hears the refill and sees its cross-hair; a ready client is told of a refill,
// a client that is not ready is not; hits raise a client's flag once for the next ghost section.
TEST_F(RoundAdministration, NoticesToOnePlayer) {
    RulePlayer* local = add(4, 1);
    RuleSoldier* soldier = body(local, Pos3(0, 0, 0));
    players->setLocalHumanPlayer(local);
    RulePlayer* waiting = add(0, 1);
    RulePlayer* ready = add(1, 1);
    drain();
    for (RulePlayer* p : {local, waiting, ready}) {
        server.triggerSpecialGameEvent(vosk::qv::SGEAmmoRefill, p);
        server.triggerSpecialGameEvent(vosk::qv::SGETeamKillPunished, p);  // no notice of its own
    }
    EXPECT_EQ(soldier->refillSounds, 1);
    EXPECT_TRUE(queued(0).empty());
    const RuleEvents events = queued(1);
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(static_cast<int>(events[0]->getType()), vosk::qv::GESpecialGame);
    EXPECT_EQ(static_cast<vosk::qv::SpecialGameEvent&>(*events[0]).type, vosk::qv::SGEAmmoRefill);

    for (int i = 0; i < 3; ++i) {
        server.triggerSpecialGameEvent(vosk::qv::SGEHitIndication, local);
        server.triggerSpecialGameEvent(vosk::qv::SGEHitIndication, waiting);
    }
    EXPECT_FLOAT_EQ(local->getCrossHairFadeValue(), 1.0f);
    vosk::qv::GhostManager* ghosts = server.getClient(0)->getGhostManager();
    EXPECT_TRUE(ghosts->getShowHitConfirmation());
    EXPECT_FALSE(ghosts->getShowHitConfirmation());
    EXPECT_FALSE(server.getClient(1)->getGhostManager()->getShowHitConfirmation());
    EXPECT_TRUE(queued(0).empty());
    EXPECT_TRUE(queued(1).empty());
}

// The debug lines go; each entry of the depot map is a depot that reports or gives its warning.
TEST_F(RoundAdministration, ClearDebugLines) {
    server.getStartLinePos().push_back(Pos3(1, 2, 3));
    server.getEndLinePos().push_back(Pos3(4, 5, 6));
    server.getLineColor().push_back(7);
    server.clearDebugLines();
    EXPECT_TRUE(server.getStartLinePos().empty());
    EXPECT_TRUE(server.getEndLinePos().empty());
    EXPECT_TRUE(server.getLineColor().empty());
    EXPECT_EQ(w.world.takeChannel(), "");

    // A real depot prints its dump at each walk; the other entries are warned of.
    auto* depotTemplate = new SupplyDepotTemplate();
    depotTemplate->setName("depot");
    auto* depot = dynamic_cast<SupplyDepot*>(depotTemplate->createObject());
    ASSERT_NE(depot, nullptr);
    auto* notDepot = new RuleObject(makeTemplate("crate", CID_SimpleObjectTemplate));
    auto* bare = new RuleObject(nullptr);
    auto& map = w.world.manager->getSupplyDepotMap();
    map[0] = nullptr;
    map[1] = bare;
    map[2] = notDepot;
    map[3] = depot;
    server.clearDebugLines();
    server.clearDebugLines();
    const std::string text = w.world.takeChannel();
    size_t dumps = 0;
    for (size_t at = text.find("SDP: m_timeStamp "); at != std::string::npos;
         at = text.find("SDP: m_timeStamp ", at + 1))
        ++dumps;
    EXPECT_EQ(dumps, 2u) << text;
    const size_t a = text.find("QMR: NULL ptr!!?!?!"), b = text.find("QMR: object without template!?!?!"),
                 c = text.find("QMR: object that are not a supplyDepot!!!");
    EXPECT_TRUE(a != std::string::npos && a < b && b < c && c != std::string::npos) << text;
    EXPECT_NE(text.find("NULL ptr!!?!?!", c), std::string::npos) << "the second walk warns again";
    map.clear();
    for (RuleObject* o : {notDepot, bare}) o->release();
    depot->release();
    depotTemplate->release();
}

// The local scout view: a camera position with the art view looks through the object with mode
// 17 and the scope; a second camera keeps the first saved view; an unknown id goes back.
TEST_F(RoundAdministration, LocalScoutView) {
    RulePlayer* local = viewer(4, 1);
    players->setLocalHumanPlayer(local);
    vosk::zarn::rend::renderView = nullptr;
    host.menu = &menu;
    menu.setSelecting(true);
    hud = std::make_unique<vosk::qv::menu::HudManager>();
    RuleTemplate* t = makeTemplate("scout", CID_SimpleObjectTemplate);
    RuleObject* first = place(t, Pos3(10, 20, 30), true);
    RuleObject* second = place(t, Pos3(-5, 0, 5), true);
    settleGrid();

    // A missing object while no scout view is active changes nothing.
    camera.mode = 3;
    view.setFieldOfView(1.2f);
    hud->setScopeIndex(2);
    server.toggleScoutCamera(uint32_t(9999));
    EXPECT_EQ(camera.mode, 3);
    EXPECT_EQ(scopeThroughBothHuds(*hud), std::make_pair(2, 2)) << "no scope switch";

    w.world.takeChannel();
    server.toggleScoutCamera(first->getId());
    EXPECT_EQ(camera.mode, vosk::qv::kScoutCameraViewMode);
    EXPECT_EQ(camera.trans, first->getAbsoluteTransformation());
    EXPECT_EQ(server.getActiveScoutCamera(), int32_t(first->getId()));
    EXPECT_EQ(server.getSavedViewMode(), 3);
    EXPECT_FLOAT_EQ(server.getSavedFieldOfView(), 1.2f);
    EXPECT_NE(w.world.takeChannel().find("enableScope - setFov(0.1)"), std::string::npos);
    EXPECT_EQ(scopeThroughBothHuds(*hud), std::make_pair(1, 1));

    hud->setScopeIndex(0);
    view.setFieldOfView(0.1f);
    server.toggleScoutCamera(second->getId());
    EXPECT_EQ(camera.trans, second->getAbsoluteTransformation());
    EXPECT_EQ(server.getActiveScoutCamera(), int32_t(second->getId()));
    EXPECT_EQ(server.getSavedViewMode(), 3) << "the first saved view stays";
    EXPECT_FLOAT_EQ(server.getSavedFieldOfView(), 1.2f);
    EXPECT_EQ(scopeThroughBothHuds(*hud), std::make_pair(1, 1)) << "the second camera turns the scope on again";

    server.toggleScoutCamera(uint32_t(-1));
    EXPECT_EQ(camera.mode, 3);
    EXPECT_FLOAT_EQ(view.getFieldOfView(), 1.2f);
    EXPECT_EQ(camera.trans, Mat4::getIdentity());
    EXPECT_EQ(scopeThroughBothHuds(*hud), std::make_pair(0, 0));
    EXPECT_FALSE(menu.getSelecting());
    EXPECT_EQ(server.getActiveScoutCamera(), -1);

    // A camera that refuses the mode keeps the view off; a position without the art view does nothing.
    camera.refuseScoutView = true;
    server.toggleScoutCamera(first->getId());
    EXPECT_EQ(server.getActiveScoutCamera(), -1);
    camera.refuseScoutView = false;
    dynamic_cast<RuleObject*>(local->getVehicle())->artPos = 0;
    camera.trans = Mat4::getIdentity();
    server.toggleScoutCamera(first->getId());
    EXPECT_EQ(camera.trans, Mat4::getIdentity());
    EXPECT_EQ(server.getActiveScoutCamera(), -1);
}

// A client's request moves its player's camera without changing its mode; an unknown networkable
// id takes the local player out of its scout view without touching the HUD or the menu.
TEST_F(RoundAdministration, ClientScoutView) {
    RulePlayer* remote = viewer(1, 1);
    server.getClient(1)->setPlayer(remote);
    RuleTemplate* t = makeTemplate("scoutcam", CID_SimpleObjectTemplate);
    IObject* scout = server.createObjectOnAllClients(t, Pos3(3, 4, 5), Vec3(0, 0, 0), true, 0);
    ASSERT_NE(scout, nullptr);
    const uint16_t networkId = rules::networkIdOf(scout);
    ASSERT_NE(networkId, 0);
    camera.mode = 2;
    view.setFieldOfView(0.9f);
    server.toggleScoutCamera(networkId, uint8_t(1));
    EXPECT_EQ(camera.trans, scout->getAbsoluteTransformation());
    EXPECT_EQ(camera.mode, 2);
    EXPECT_EQ(server.getSavedViewMode(), 2);
    EXPECT_FLOAT_EQ(server.getSavedFieldOfView(), 0.9f);
    EXPECT_EQ(server.getActiveScoutCamera(), -1);

    // The local player in the scout view leaves it on an unknown id.
    RulePlayer* local = add(4, 1);
    local->setVehicle(remote->getVehicle(), 0);
    local->setCamera(&camera);
    local->setRenderView(&view);
    players->setLocalHumanPlayer(local);
    hud = std::make_unique<vosk::qv::menu::HudManager>();
    host.menu = &menu;
    menu.setSelecting(true);
    server.toggleScoutCamera(scout->getId());
    ASSERT_EQ(server.getActiveScoutCamera(), int32_t(scout->getId()));
    ASSERT_EQ(scopeThroughBothHuds(*hud), std::make_pair(1, 1));
    view.setFieldOfView(0.1f);
    server.toggleScoutCamera(uint16_t(0xFFF0), uint8_t(1));
    EXPECT_EQ(server.getActiveScoutCamera(), -1);
    EXPECT_EQ(camera.mode, 2);
    EXPECT_FLOAT_EQ(view.getFieldOfView(), 0.9f);
    EXPECT_EQ(camera.trans, Mat4::getIdentity());
    EXPECT_EQ(scopeThroughBothHuds(*hud), std::make_pair(1, 1)) << "no HUD switch on an unknown id";
    EXPECT_TRUE(menu.getSelecting());
}

// On foot a soldier of team 2 asking for kit 3 gets the kit of key 515 made on the clients and
// picked up, loses its old kit and takes its best weapon; in a vehicle nothing happens; without a
// kit of the key, or its template, the old kit stays with the messages.
TEST_F(RoundAdministration, ChangeKit) {
    RulePlayer* p = add(1, 2);
    RuleSoldier* soldier = body(p, Pos3(0, 0, 0));
    RuleTemplate* kitTemplate = makeTemplate("medic", CID_KitTemplate);
    RuleObject* oldKit = place(makeTemplate("rifleman", CID_KitTemplate), Pos3(0, 0, 0), true);
    settleGrid();
    soldier->kitId = static_cast<int>(oldKit->getId());
    p->setKit(1);
    server.setKit(2, 3, "medic");
    server.setKit(2, 4, "nothing");
    ASSERT_EQ(kitTemplate->getName(), "medic");
    drain();
    w.world.takeChannel();

    struct Failure {
        uint8_t kit;
        const char* line;
    };
    for (const Failure& f : {Failure{5, "STREAM_WARNING: Unable to create the requested kit!"},
                             Failure{4, "STREAM_ERROR: Unable to create the requested kit! nothing"}}) {
        server.changeKit(p, f.kit);
        EXPECT_NE(w.world.takeChannel().find(f.line), std::string::npos) << int(f.kit);
        EXPECT_EQ(p->getKit(), 1);
        EXPECT_FALSE(oldKit->isObjectDestroyed());
    }
    RuleObject* jeep = vehicle(Pos3(50, 0, 0));
    p->setVehicle(jeep, 0);
    server.changeKit(p, 3);
    EXPECT_EQ(p->getKit(), 1) << "not on foot";
    EXPECT_TRUE(queued(1).empty());
    p->setVehicle(soldier, 0);

    server.changeKit(p, 3);
    EXPECT_EQ(p->getKit(), 3);
    EXPECT_TRUE(oldKit->isObjectDestroyed());
    EXPECT_EQ(soldier->bestWeaponSelections, 1);
    const RuleEvents events = queued(1);
    EXPECT_EQ(countOf(events, vosk::qv::GECreateObject), 1);
    RuleObject* newKit = nullptr;
    for (const auto& [id, object] : w.world.manager->getAllRegisteredObjects())
        if (object->getTemplate() == kitTemplate) newKit = dynamic_cast<RuleObject*>(object);
    ASSERT_NE(newKit, nullptr);
    EXPECT_EQ(newKit->pickedUpBy, static_cast<IPlayerObject*>(soldier));
}

namespace {

// A host with the menu, a level in a map list and a settings folder under a temporary working
// folder (the player's own statistics are written there too).
class CampaignHost final : public korrin_test::ServerHost {
public:
    vosk::qv::QvMenu* getMenu() const override { return menu; }
    std::string getCurrentLevel() const override { return current; }
    std::string nextLevelInMaplist(bool) const override { return next; }
    std::string getValidSaveSettingsDir(const std::string& name) const override { return "settings/" + name; }
    vosk::qv::QvMenu* menu = nullptr;
    std::string current = "Tiny", next = "Outpost";
};

class CampaignSave : public RoundAdministration {
protected:
    void SetUp() override {
        RoundAdministration::SetUp();
        std::string name = (fs::temp_directory_path() / "campaign-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        mDir = name;
        mOldDir = fs::current_path();
        fs::current_path(mDir);
        namespace io = vosk::zarn::io;
        mSavedFiles = io::fileManager;
        io::fileManager = static_cast<io::IFileManager*>(io::FileManager::create(io::IID_IFileManager, nullptr));
        auto* unix = static_cast<io::IFileSystem*>(io::UnixFileSystem::create(io::IID_IFileSystem, nullptr));
        io::fileManager->setBaseSystem(unix);
        unix->release();
        campaignHost.menu = &menu;
        vosk::qv::gameServerHost = &campaignHost;
        local = add(4, 1);
        players->setLocalHumanPlayer(local);
    }
    void TearDown() override {
        namespace io = vosk::zarn::io;
        io::fileManager->release();
        io::fileManager = mSavedFiles;
        fs::current_path(mOldDir);
        fs::remove_all(mDir);
        RoundAdministration::TearDown();
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    CampaignHost campaignHost;
    RulePlayer* local = nullptr;
    fs::path mDir, mOldDir;
    vosk::zarn::io::IFileManager* mSavedFiles = nullptr;
};

}  // namespace

// The file of campaign 3 equals the golden one: the next level, the campaign settings, the
// mission after 4, the totals and one line per known template of the three maps (an id no
// template has any more writes none). The player's own statistics are written beside it.
TEST_F(CampaignSave, WritesTheGoldenFile) {
    RuleTemplate* jeep = makeTemplate("Jeep", CID_PlayerControlObjectTemplate);
    RuleTemplate* rifle = makeTemplate("Rifle", CID_SimpleObjectTemplate);
    server.setCampaignNr(3);
    server.setMissionNr(4);
    server.setCampaignScores(120);
    menu.getSingleplayerMenu().setCampaignAiSkill(3);
    menu.getSingleplayerMenu().setCampaignBotRatio(4);
    vosk::qv::menu::GeneralOptions::current().setCampaignPercentageOfBots(75);
    local->setFirstPlace(2);
    local->setThirdPlace(1);
    local->setTotAttacks(6);
    local->setTotCaptures(3);
    local->setTotDeaths(5);
    local->setTotDefences(4);
    local->setTotKills(9);
    local->setTotScore(41);
    local->setTotTKs(1);
    local->setTotVehicleDestroyed(jeep->getId(), 2);
    local->setTotVehicleDestroyed(0x7FFFFFF0, 5);  // no such template
    local->setTotBulletsFired(rifle->getId(), 300);
    local->setTotBulletsFired(jeep->getId(), 7);
    local->setTotBulletsGivingDamage(rifle->getId(), 40);
    server.saveCampaign("Ann");
    vosk::qv::menu::GeneralOptions::current().setCampaignPercentageOfBots(100);
    const std::string golden = read(fs::path(korrin_test::sourceDir()) / "tests/REZudizUruruz/data/campaign.con");
    ASSERT_FALSE(golden.empty());
    // Template ids are given at run time: the golden file orders the lines as they come.
    ASSERT_LT(jeep->getId(), rifle->getId());
    EXPECT_EQ(read("settings/save/Ann/3/campaign.con"), golden);
    EXPECT_TRUE(fs::exists("save/Ann/3/Tiny.con")) << "the player's statistics of the level";
}

// The last level leaves the name empty; no template entries give 19 lines; the mission of none
// (-1) is followed by 0; a profile that is no plain name, no menu or no local player write nothing.
TEST_F(CampaignSave, EdgesAndRefusals) {
    campaignHost.next = "";
    server.saveCampaign("Bo");
    const std::string text = read("settings/save/Bo/0/campaign.con");
    EXPECT_EQ(text.rfind("game.setCurrentLevel \"\"\n", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 19) << text;
    EXPECT_NE(text.find("game.setMissionNr 0\n"), std::string::npos);

    w.world.takeChannel();
    for (const std::string& profile :
         std::vector<std::string>{"../x", "a/b", "a\\b", "..", "q\"uote", "tab\t", "", std::string(65, 'p')}) {
        server.saveCampaign(profile);
        EXPECT_NE(w.world.takeChannel().find("Campaign not saved"), std::string::npos) << profile;
    }
    EXPECT_FALSE(fs::exists("x"));
    EXPECT_FALSE(fs::exists("settings/save/x"));
    campaignHost.menu = nullptr;
    server.saveCampaign("Cy");
    campaignHost.menu = &menu;
    players->setLocalHumanPlayer(nullptr);
    server.saveCampaign("Cy");
    EXPECT_FALSE(fs::exists("settings/save/Cy"));
    EXPECT_FALSE(fs::exists("save/Cy"));
}

}  // namespace round_admin
