// The running server's objects and players as its clients hear of them: a real object, template,
// player and network manager, and transport clients on the loopback address whose queued game
// events are read back through a receiving event manager.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CreationFixture.h"

namespace {

void expectRows(const IObject* object, const float (&rows)[3][3], const std::string& what) {
    const Mat4& m = const_cast<IObject*>(object)->getAbsoluteTransformation();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(m(r, c), rows[r][c], 1e-6) << what << " row " << r << " col " << c;
}

}  // namespace

// Placement: an unplaced object keeps its template's transformation and the event says so; roll
// 90 at the origin counts as placed; the rows of (30, 45, 60); an angle of 60000 degrees is
// clamped to 1000 radians before sine and cosine.
TEST_F(Creation, ObjectsArePlacedByTheirAnglesAndEveryDatabaseSentClientIsTold) {
    NetProbeTemplate* crate = makeTemplate("netcrate");
    server.getClient(0)->setDatabaseSent(true);
    struct Case {
        Vec3 position, rotation;
        bool placed;
        float rows[3][3];
    };
    const float c = std::cos(1000.0f), s = std::sin(1000.0f);
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {{0, 0, 0}, {0, 0, 90}, true, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}},
        {{5, 6, 7},
         {30, 45, 60},
         true,
         {{0.739199f, 0.612372f, 0.280330f}, {-0.573223f, 0.353553f, 0.739199f}, {0.353553f, -0.707107f, 0.612372f}}},
        {{1, 0, 0}, {60000, 0, 0}, true, {{c, 0, -s}, {0, 1, 0}, {s, 0, c}}},
        {{0, NAN, 0}, {0, 0, 0}, true, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    };
    uint16_t previous = 0;
    for (const Case& k : cases) {
        IObject* object =
            server.createObjectOnAllClients(crate, Pos3(k.position.x, k.position.y, k.position.z), k.rotation, true, 0);
        ASSERT_NE(object, nullptr);
        const std::string what = std::to_string(k.rotation.x) + "," + std::to_string(k.rotation.z);
        expectRows(object, k.rows, what);
        EXPECT_TRUE(object->getFlags() & 0x40000u);
        EXPECT_EQ(world::objectManager->getActiveObject(), object);
        EXPECT_TRUE(object->getNetworkable()->getCreatedOnAllClients());
        const uint16_t id = object->getNetworkable()->getNetworkId();
        EXPECT_NE(id, 0) << "a forced id of 0 assigns one";
        EXPECT_NE(id, previous);
        previous = id;
        const Events sent = queued(0);
        ASSERT_EQ(sent.size(), 1u) << what;
        const auto& e = as<CreateObjectEvent>(sent, 0);
        EXPECT_EQ(e.tId, crate->getId());
        EXPECT_EQ(e.objectId, id);
        EXPECT_EQ(e.hasTransform, k.placed) << what;
        if (k.placed && !std::isnan(k.position.y)) {
            EXPECT_EQ(e.rotation.x, k.rotation.x);
            EXPECT_EQ(e.position.x, k.position.x);
        }
        EXPECT_TRUE(queued(1).empty()) << "client 1 has no database yet";
    }
    // Without databaseSentOnly both hear of it; a forced id is used.
    IObject* forced = server.createObjectOnAllClients(crate, Pos3(1, 2, 3), Vec3(0, 0, 0), false, 0x10321);
    EXPECT_EQ(forced->getNetworkable()->getNetworkId(), 0x321);
    EXPECT_EQ(as<CreateObjectEvent>(queued(0), 0).objectId, 0x321);
    EXPECT_EQ(as<CreateObjectEvent>(queued(1), 0).objectId, 0x321);
}

TEST_F(Creation, ObjectsWithoutNetworkablePartsKitsAndNullTemplates) {
    server.getClient(0)->setDatabaseSent(true);
    EXPECT_EQ(server.createObjectOnAllClients(nullptr, Pos3(1, 1, 1), Vec3(0, 0, 0), false, 0), nullptr);
    NetProbeTemplate* plain = makeTemplate("plainprop");
    plain->plain = true;
    IObject* object = server.createObjectOnAllClients(plain, Pos3(1, 1, 1), Vec3(0, 0, 0), false, 0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(world::objectManager->getActiveObject(), object);
    EXPECT_NE(world.takeChannel().find("Spawned object without network component"), std::string::npos);
    EXPECT_TRUE(queued(0).empty());
    // A kit's weapons are registered after the kit and before any client hears of it; a firearm
    // bundle is no weapon of the kit's, though it replicates.
    makeTemplate("rifles")->classId = world::CID_FireArmsBundleTemplate;
    auto* kitTemplate = static_cast<world::KitTemplate*>(const_cast<world::IObjectTemplate*>(kitWithRifle()));
    kitTemplate->addTemplate("rifles");
    IObject* made = server.createObjectOnAllClients(kitTemplate, Pos3(0, 0, 0), Vec3(0, 0, 0), true, 0);
    IObject* rifle = made->getChild();
    ASSERT_NE(rifle, nullptr);
    ASSERT_NE(rifle->getNextSibling(), nullptr);
    const uint16_t kitId = made->getNetworkable()->getNetworkId();
    const uint16_t rifleId = rifle->getNetworkable()->getNetworkId();
    EXPECT_NE(rifleId, 0);
    EXPECT_GT(rifleId, kitId);
    EXPECT_EQ(network.getObject(rifleId), rifle);
    EXPECT_EQ(rifle->getNextSibling()->getNetworkable()->getNetworkId(), 0);
    EXPECT_EQ(types(queued(0)), std::vector<int>{GECreateObject});
    // Its destruction takes the weapons off the network manager at once.
    made->destroy();
    EXPECT_EQ(network.getObject(rifleId), nullptr);
}

// Names: a taken name (any case) gets "_<id>", then "_0", "_1", ...; 23 characters are kept; a
// name from a client loses its control characters and quotes, so a saved player script keeps one
// line per player.
TEST_F(Creation, PlayersGetFreeSafeNamesAndTheirCameraObjects) {
    server.getClient(0)->setDatabaseSent(true);
    struct Case {
        std::string asked;
        int id;
        std::string name;
    };
    const Case cases[] = {
        {"Soldier", 1, "Soldier"},
        {"soldier", 3, "soldier_3"},
        {"SOLDIER_3", 4, "SOLDIER_3_4"},
        {"Soldier_7", 5, "Soldier_7"},
        {"soldier", 7, "soldier_0"},
        {"Soldier_9", 6, "Soldier_9"},
        {"Soldier", 9, "Soldier_1"},
        {std::string(30, 'x'), 11, std::string(23, 'x')},
        {"Bad\nname \"x\"\x7f", 10, "Bad_name _x__"},
    };
    for (const Case& k : cases) {
        QVPlayer* p = server.createPlayer(k.asked, 1, k.id, Pos3(1, 2, 3), Vec3(0, 0, 0), false);
        ASSERT_NE(p, nullptr) << k.asked;
        EXPECT_EQ(p->getName(), k.name);
        EXPECT_EQ(p->getId(), k.id);
        IObject* cam = p->getDefaultCamera();
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(p->getDefaultVehicle(), cam);
        EXPECT_EQ(cam->getName(), k.name + "_Camera");
        EXPECT_EQ(p->getNetworkId(), 2 * k.id + 1);
        EXPECT_EQ(cam->getNetworkable()->getNetworkId(), 2 * k.id + 2);
        EXPECT_FALSE(p->getIsAlive());
        EXPECT_EQ(p->getSpawnTemplateName(), "USSoldier");
        const Events sent = queued(0);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(as<CreateObjectEvent>(sent, 0).objectId, 2 * k.id + 2);
        EXPECT_EQ(as<CreateObjectEvent>(sent, 0).tId, camera->getId());
    }
    EXPECT_EQ(server.createPlayer("Other", 1, 3, Pos3(), Vec3(), false), nullptr) << "id in use";
    EXPECT_EQ(server.getNrOfPlayers(), 9);
    auto* saveable =
        static_cast<io::IConsoleSaveable*>(players->getPlayerFromId(10)->queryInterface(io::IID_IConsoleSaveable));
    ASSERT_NE(saveable, nullptr);
    const std::string script = simple_world::scriptText(saveable);
    EXPECT_EQ(script, "QVPlayer.create QVPlayer Bad_name _x__\n");
}

// Local players and bots take 255, 254, ...; a failed creation uses no id; without the camera
// template nothing remains, so the same id is made once the template exists.
TEST_F(Creation, LocalIdsCountDownAndAFailedCreationLeavesNothing) {
    world::objectTemplateManager->deleteTemplate("MultiPlayerFreeCamera");
    world.takeChannel();
    EXPECT_EQ(server.createPlayer("one", 1, nullptr, Pos3(), false), -1);
    EXPECT_NE(world.takeChannel().find("MultiPlayerFreeCamera template not found"), std::string::npos);
    EXPECT_EQ(players->getPlayerFromId(255), nullptr);
    EXPECT_EQ(players->getPlayerFromName("one"), nullptr);
    EXPECT_EQ(server.getNrOfPlayers(), 0);
    camera = makeTemplate("MultiPlayerFreeCamera");
    EXPECT_EQ(server.createPlayer("one", 1, nullptr, Pos3(), false), 255);
    EXPECT_EQ(server.createPlayer("two", 2, nullptr, Pos3(), false), 254);
    EXPECT_EQ(server.createPlayer("three", 1, nullptr, Pos3(), false), 253);
    // A bot without the AI is removed again: the next creation gets the same id.
    EXPECT_EQ(server.createPlayer("bot", 1, nullptr, Pos3(), true), -1);
    EXPECT_EQ(players->getPlayerFromId(252), nullptr);
    EXPECT_EQ(server.getNrOfPlayers(), 3);
    EXPECT_EQ(server.getNrOfAllPlayers(), 3);
    EXPECT_EQ(server.createPlayer("four", 1, nullptr, Pos3(), false), 252);
    EXPECT_EQ(server.getLocalPlayerInputs().count(252), 1u);
    // A full server makes nobody.
    server.setMaxNrOfPlayers(4);
    EXPECT_EQ(server.createPlayer("five", 1, nullptr, Pos3(), false), -1);
}

// The camera of a human stands at its team's before-spawn position, a bot's at the given one;
// the time to spawn comes from the spawn settings, held to 0 ... 127.
TEST_F(Creation, CameraPositionAndTimeToSpawn) {
    world::FreeCamera::setBeforeSpawnPositionSource([](int team) { return Vec3(100.0f * team, 5, 7); });
    QVPlayer* human = server.createPlayer("human", 2, 4, Pos3(1, 1, 1), Vec3(0, 0, 0), false);
    QVPlayer* bot = server.createPlayer("bot", 2, 5, Pos3(1, 1, 1), Vec3(0, 0, 0), true);
    world::FreeCamera::setBeforeSpawnPositionSource(nullptr);
    ASSERT_TRUE(human && bot);
    EXPECT_EQ(human->getDefaultCamera()->getAbsolutePosition().x, 200.0f);
    EXPECT_EQ(bot->getDefaultCamera()->getAbsolutePosition().x, 1.0f);
    struct Case {
        bool waves;
        float timer, waveTime, nextWave, delay, expected;
    };
    const Case cases[] = {
        {true, 4, 10, 20, 3, 30},   {true, 12, 10, 20, 3, 12}, {true, 0, 100, 100, 3, 127},
        {false, 0, 10, 20, 45, 45}, {false, 0, 10, 20, -5, 0},
    };
    int id = 10;
    for (const Case& k : cases) {
        server.setSpawnWaves(k.waves);
        server.setSpawnWaveTime(k.waveTime);
        server.setTimeToNextWave(k.nextWave);
        server.setSpawnDelay(k.delay);
        server.setSpawnTimer(k.timer);
        QVPlayer* p = server.createPlayer("p", 1, id++, Pos3(), Vec3(), false);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getTimeToSpawn(), k.expected) << k.timer << " " << k.waveTime;
    }
}

// A player made between two waves waits for the coming one as the running wave cycle counts it
// down; made while it is due within a wave's length, for the one after it.
TEST_F(Creation, APlayerMadeBetweenWavesWaitsForTheCycleOfTheRules) {
    server.setSpawnWaves(true);
    server.setTimeToNextWave(20);
    server.setSpawnWaveTime(5);
    server.updateSpawnWaves(6);  // the first wave closes: the next opens in 20 s
    server.updateSpawnWaves(4);
    ASSERT_EQ(server.getWaveCountdown(), 16.0f);
    QVPlayer* early = server.createPlayer("early", 1, 10, Pos3(), Vec3(), false);
    server.updateSpawnWaves(12);
    QVPlayer* late = server.createPlayer("late", 1, 11, Pos3(), Vec3(), false);
    ASSERT_TRUE(early && late);
    EXPECT_EQ(early->getTimeToSpawn(), 16.0f);
    EXPECT_EQ(late->getTimeToSpawn(), 25.0f);
}

TEST_F(Creation, RenamingAnnouncesAndFindsAFreeName) {
    server.getClient(0)->setDatabaseSent(true);
    QVPlayer* bob = server.createPlayer("Bob", 1, 3, Pos3(), Vec3(), false);
    QVPlayer* al = server.createPlayer(std::string(23, 'a'), 1, 4, Pos3(), Vec3(), false);
    queued(0);
    EXPECT_TRUE(server.changePlayerName(3, "bob"));
    EXPECT_EQ(bob->getName(), "bob_0");
    EXPECT_EQ(server.getClient(0)->getStringManager()->getOutgoingCount(), 1);
    EXPECT_TRUE(server.changePlayerName(4, std::string(40, 'a')));
    EXPECT_EQ(al->getName(), std::string(23, 'a') + "_0");
    EXPECT_FALSE(server.changePlayerName(3, "bob_0")) << "its own exact name";
    EXPECT_FALSE(server.changePlayerName(9, "x")) << "no such player";
    EXPECT_TRUE(server.changePlayerName(3, "Quote\"\r"));
    EXPECT_EQ(bob->getName(), "Quote__");
    EXPECT_EQ(server.getClient(0)->getStringManager()->getOutgoingCount(), 3);
    EXPECT_FALSE(server.changePlayerName(std::string("x"))) << "no local human player";
}

TEST_F(Creation, TeamsAreForcedBalancedOrTakenAndALivingPlayerIsKilled) {
    server.getClient(0)->setDatabaseSent(true);
    QVPlayer* p = server.createPlayer("p", 1, 3, Pos3(), Vec3(), false);
    queued(0);
    server.setForcePlayerToTeam(true);
    server.setTeam(p, 2);
    EXPECT_EQ(p->getTeam(), 1);
    EXPECT_TRUE(queued(0).empty());
    server.setForcePlayerToTeam(false);
    server.setTeam(3, 2);  // dead: not killed
    EXPECT_EQ(p->getTeam(), 2);
    Events sent = queued(0);
    ASSERT_EQ(types(sent), std::vector<int>{GESetTeam});
    EXPECT_EQ(as<SetTeamEvent>(sent, 0).team, 2);
    p->setIsAlive(true);
    server.setTeam(p, 1);
    EXPECT_FALSE(p->getIsAlive()) << "a living player changing team dies";
    // Auto-balance ignores the request: the player manager's choice with two players on team 1.
    // (Asked before the move: after it the teams are even and the choice is a coin toss.)
    server.createPlayer("q", 1, 4, Pos3(), Vec3(), false);
    ASSERT_EQ(players->getTeamToAddPlayer(1.0f, 1.0f), 2);
    server.setAutoBalanceTeam(true);
    server.setTeam(p, 1);
    EXPECT_EQ(p->getTeam(), 2);
}

// A vehicle with a driver and a passenger: the seat above exits first, both occupants die and
// the clients are told of the deaths and the vehicle; without a networkable part nothing is sent.
TEST_F(Creation, DestroyingAVehicleKillsItsOccupants) {
    server.getClient(0)->setDatabaseSent(true);
    QVPlayer* driver = server.createPlayer("driver", 1, 3, Pos3(), Vec3(), false);
    QVPlayer* passenger = server.createPlayer("passenger", 1, 4, Pos3(), Vec3(), false);
    driver->setIsAlive(true);
    passenger->setIsAlive(true);
    NetProbeTemplate* jeep = makeTemplate("netjeep");
    jeep->seats = true;
    IObject* vehicle = server.createObjectOnAllClients(jeep, Pos3(1, 0, 0), Vec3(), true, 0);
    auto* seats = static_cast<SeatedObject*>(static_cast<world::SimpleObject*>(vehicle));
    Seat front, back;
    front.mOccupant = driver;
    back.mOccupant = passenger;
    seats->mPcos = {{0, &front}, {1, &back}};
    const uint16_t id = vehicle->getNetworkable()->getNetworkId();
    // The jeep rides in a seat of a carrier: that seat is left while the occupants still live.
    NetProbeTemplate* ship = makeTemplate("plaincarrier");
    ship->plain = true;
    ship->seats = true;
    IObject* carrierObject = server.createObjectOnAllClients(ship, Pos3(1, 0, 0), Vec3(), true, 0);
    auto* carrier = static_cast<SeatedObject*>(static_cast<world::SimpleObject*>(carrierObject));
    carrier->addChild(static_cast<world::SimpleObject*>(vehicle));
    carrier->mOccupingObject = vehicle;
    std::vector<bool> aliveAtExit;
    carrier->onExit = [&] { aliveAtExit = {driver->getIsAlive(), passenger->getIsAlive()}; };
    queued(0);
    EXPECT_TRUE(server.destroyObject(vehicle));
    EXPECT_EQ(aliveAtExit, (std::vector<bool>{true, true})) << "the seat above is left first";
    EXPECT_FALSE(driver->getIsAlive());
    EXPECT_FALSE(passenger->getIsAlive());
    const Events sent = queued(0);
    // Each death is announced as a score message before the vehicle goes.
    ASSERT_EQ(types(sent), (std::vector<int>{GEScoreMsg, GEScoreMsg, GEDestroyObject}));
    EXPECT_EQ(as<ScoreMsgEvent>(sent, 0).playerId, 3);
    EXPECT_EQ(as<ScoreMsgEvent>(sent, 1).playerId, 4);
    EXPECT_EQ(as<DestroyObjectEvent>(sent, 2).objectId, id);
    EXPECT_EQ(network.getObject(id), nullptr);
    EXPECT_FALSE(server.destroyObject(vehicle)) << "already destroyed";
    EXPECT_FALSE(server.destroyObject(static_cast<IObject*>(nullptr)));

    NetProbeTemplate* plain = makeTemplate("plainseat");
    plain->plain = true;
    plain->seats = true;
    IObject* hut = server.createObjectOnAllClients(plain, Pos3(1, 0, 0), Vec3(), true, 0);
    passenger->setIsAlive(true);
    Seat inside;
    inside.mOccupant = passenger;
    static_cast<SeatedObject*>(static_cast<world::SimpleObject*>(hut))->mPcos = {{0, &inside}};
    EXPECT_TRUE(server.destroyObject(hut));
    EXPECT_FALSE(passenger->getIsAlive());
    EXPECT_EQ(types(queued(0)), std::vector<int>{GEScoreMsg});  // the death alone
}

// A player seated in a networked vehicle: the vehicle's id goes to the one connection asked for or
// to every database-sent connection; a player in his own camera is nobody's news.
TEST_F(Creation, AVehicleStatusNamesTheVehicleById) {
    QVPlayer* driver = server.createPlayer("driver", 1, 3, Pos3(), Vec3(), false);
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(server.sendVehicleStatus(driver, 1)) << "in the default vehicle";
    NetProbeTemplate* jeep = makeTemplate("netjeep");
    jeep->seats = true;
    IObject* vehicle = server.createObjectOnAllClients(jeep, Pos3(1, 0, 0), Vec3(), true, 0);
    auto* seats = static_cast<SeatedObject*>(static_cast<world::SimpleObject*>(vehicle));
    korrin_test::CameraStandIn camera;
    seats->mCameras.push_back(&camera);
    ASSERT_TRUE(driver->setVehicle(vehicle, 0));
    ASSERT_EQ(driver->getVehicle(), vehicle);
    const uint16_t id = vehicle->getNetworkable()->getNetworkId();
    queued(0);
    queued(1);
    EXPECT_TRUE(server.sendVehicleStatus(driver, 1));
    EXPECT_TRUE(queued(0).empty());
    Events sent = queued(1);
    ASSERT_EQ(types(sent), std::vector<int>{GESetVehicle});
    EXPECT_EQ(as<SetVehicleEvent>(sent, 0).pId, 3);
    EXPECT_EQ(as<SetVehicleEvent>(sent, 0).mVehicleId, id);
    EXPECT_FALSE(server.sendVehicleStatus(driver, 7)) << "no such connection";
    // -1: every database-sent connection, the others not.
    server.getClient(0)->setDatabaseSent(true);
    server.getClient(1)->setDatabaseSent(false);
    EXPECT_TRUE(server.sendVehicleStatus(driver, -1));
    sent = queued(0);
    ASSERT_EQ(types(sent), std::vector<int>{GESetVehicle});
    EXPECT_EQ(as<SetVehicleEvent>(sent, 0).mVehicleId, id);
    EXPECT_TRUE(queued(1).empty());
    EXPECT_FALSE(server.sendVehicleStatus(nullptr, 1));
}

TEST(ObjectOrientation, AnglesOfTransformationRows) {
    struct Case {
        const char* name;
        float rows[3][3];
        Vec3 expected;
    };
    const float h = std::sqrt(0.75f);
    const Case cases[] = {
        {"identity", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}},
        {"forward +x", {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, {90, 0, 0}},
        {"forward -x", {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}, {-90, 0, 0}},
        {"pitched", {{1, 0, 0}, {0, h, -0.5f}, {0, 0.5f, h}}, {0, -30, 0}},
    };
    for (const Case& k : cases) {
        Mat4 m = Mat4::getIdentity();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) m(r, c) = k.rows[r][c];
        const Vec3 o = GameServer::orientationOf(m);
        EXPECT_NEAR(o.x, k.expected.x, 1e-3) << k.name;
        EXPECT_NEAR(o.y, k.expected.y, 1e-3) << k.name;
        EXPECT_NEAR(o.z, k.expected.z, 1e-3) << k.name;
    }
}

// The database of a new client: the map list, the objects in ascending id without those whose id
// the level forces, its own player (told to the other database-sent clients too), the others with
// score and team, the completion, and the game status to every connection.
TEST_F(Creation, ANewClientGetsTheWholeDatabaseInOrder) {
    NetProbeTemplate* crate = makeTemplate("netcrate");
    IObject* a = server.createObjectOnAllClients(crate, Pos3(1, 2, 3), Vec3(90, 0, 0), true, 40);
    server.createObjectOnAllClients(crate, Pos3(4, 5, 6), Vec3(0, 0, 0), true, 30);
    IObject* forced = server.createObjectOnAllClients(crate, Pos3(7, 7, 7), Vec3(0, 0, 0), true, 50);
    world::NetworkableInfo info;
    info.setForceNetworkableId(true);
    forced->getNetworkable()->setNetworkableInfo(&info);
    QVPlayer* own = server.createPlayer("own", 1, 1, Pos3(), Vec3(), false);
    own->setIsRemote(true);
    QVPlayer* loading = server.createPlayer("loading", 2, 0, Pos3(), Vec3(), false);
    loading->setIsRemote(true);
    server.createPlayer("local", 2, 255, Pos3(), Vec3(), false);
    queued(0);
    queued(1);
    server.getClient(0)->setDatabaseSent(false);
    ASSERT_TRUE(server.sendMapList(1));
    ASSERT_TRUE(server.sendDatabase(1));
    EXPECT_TRUE(server.getClient(1)->getDatabaseSent());
    const Events sent = queued(1);
    const std::vector<int> expected = {GEMap, GEMap,
                                       // the objects: 30, 40, then the cameras 2*id+2 of players 1, 0, 255
                                       GECreateObject, GECreateObject, GECreateObject, GECreateObject, GECreateObject,
                                       GECreatePlayer,                         // own, flag false
                                       GECreatePlayer, GEScoreMsg, GESetTeam,  // local
                                       GEDatabaseComplete, GEGameStatus};
    ASSERT_EQ(types(sent), expected);
    EXPECT_EQ(as<MapEvent>(sent, 1).getMapName(), "Bocage");
    EXPECT_EQ(as<CreateObjectEvent>(sent, 2).objectId, 2);
    EXPECT_EQ(as<CreateObjectEvent>(sent, 3).objectId, 4);
    EXPECT_EQ(as<CreateObjectEvent>(sent, 4).objectId, 30);
    EXPECT_EQ(as<CreateObjectEvent>(sent, 5).objectId, 40);
    EXPECT_NEAR(as<CreateObjectEvent>(sent, 5).rotation.x, 90.0f, 1e-3);
    EXPECT_EQ(as<CreateObjectEvent>(sent, 5).position.x, a->getAbsolutePosition().x);
    EXPECT_EQ(as<CreateObjectEvent>(sent, 6).objectId, 512);
    EXPECT_FALSE(as<CreatePlayerEvent>(sent, 7).remote);
    EXPECT_EQ(as<CreatePlayerEvent>(sent, 7).pId, 1);
    EXPECT_TRUE(as<CreatePlayerEvent>(sent, 8).remote);
    EXPECT_EQ(as<CreatePlayerEvent>(sent, 8).pId, 255);
    EXPECT_EQ(as<SetTeamEvent>(sent, 10).team, 2);
    // The other connection, not yet database-sent, gets only the status.
    EXPECT_EQ(types(queued(0)), std::vector<int>{GEGameStatus});
    EXPECT_NE(world.takeChannel().find("conn:1 is connected"), std::string::npos);
}
