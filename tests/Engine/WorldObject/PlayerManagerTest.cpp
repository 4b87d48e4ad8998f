// The player manager and the player module: creation by class id and name, lowest free ids,
// names that ignore case, the score board, team choice, (de)activation, renaming and the player
// script saved into a real file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "Engine/Core/ClassManager.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "Engine/WorldObject/PlayerModule.h"
#include "Engine/WorldObject/PlayerRecord.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace player_manager_test {

// Runs the real player manager against a class manager of its own that knows just the classes of
// the two servers registered in SetUp. Players made through record() and base() are noted in mMade
// and released after the test.
class Players : public ::testing::Test {
protected:
    void SetUp() override {
        // The global class manager is kept aside and put back in TearDown, so that other tests in
        // the program find theirs unchanged.
        mSavedClasses = classManager;
        classManager = new ClassManager();
        for (ModuleBase* server :
             {static_cast<ModuleBase*>(new PlayerModule()), static_cast<ModuleBase*>(new ModuleClasses())}) {
            classManager->registerServer(server);
            // The class manager holds its own reference from the registration; this gives up the
            // one from new.
            server->release();
        }
        // createInstance returns an IBase that stands for the interface asked for, so it is first
        // cast to IPlayerManager and only then to the concrete class.
        mManager = static_cast<world::PlayerManager*>(
            static_cast<IPlayerManager*>(classManager->createInstance(CID_PlayerManager, IID_IPlayerManager, nullptr)));
        playerManager = mManager;
        PlayerModule module;
        module.init();
        // Ties the record's class id to the name by which it is created, listed and written into
        // scripts.
        mManager->registerPlayerClass(kRecordClass, "QVPlayer");
    }
    // The players go first, then their manager, then the class manager that made them. The global
    // player manager is cleared before its object is released.
    void TearDown() override {
        for (IPlayer* p : mMade) p->release();
        playerManager = nullptr;
        mManager->release();
        classManager->release();
        classManager = mSavedClasses;
    }
    // An id of -1 asks for the lowest free one. A refused creation gives null, which tests check
    // for, and leaves nothing to release.
    Record* record(const std::string& name, int id = -1) {
        auto* p = dynamic_cast<Record*>(mManager->createPlayer(kRecordClass, name, id));
        if (p) mMade.push_back(p);
        return p;
    }
    IPlayer* base(const std::string& name, int id = -1) {
        IPlayer* p = mManager->createPlayer(CID_Player, name, id);
        if (p) mMade.push_back(p);
        return p;
    }
    std::vector<IPlayer*> list(const std::list<IPlayer*>& players) { return {players.begin(), players.end()}; }

    korrin_test::AssertCapture mCapture;
    ClassManager* mSavedClasses = nullptr;
    world::PlayerManager* mManager = nullptr;
    std::vector<IPlayer*> mMade;
};

}  // namespace player_manager_test

using namespace player_manager_test;

TEST_F(Players, CreationTakesTheLowestFreeIdAndRefusesTakenIdsAndNames) {
    // Ids 0, 1 and 3 are taken by hand, so the gap at 2 is what Bob must get.
    IPlayer* p0 = base("P0", 0);
    base("P1", 1);
    base("P3", 3);
    IPlayer* bob = base("Bob");
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->getId(), 2);
    EXPECT_EQ(bob->getClassID(), CID_Player);
    EXPECT_EQ(mManager->getActivePlayer(), bob);
    EXPECT_EQ(mManager->getPlayerFromName("BOB"), bob);

    // Names clash regardless of case. This refusal also clears the active player, whereas a clash
    // of ids leaves it alone.
    EXPECT_EQ(base("bob"), nullptr);
    EXPECT_EQ(mManager->getActivePlayer(), nullptr);
    // Sets a known active player again, as the refused name has just cleared it; otherwise the
    // next check could not tell "left alone" from "cleared".
    mManager->setActivePlayer(p0);
    EXPECT_EQ(base("Zed", 3), nullptr);
    EXPECT_EQ(mManager->getActivePlayer(), p0);  // an id clash leaves the active player
    EXPECT_NE(mCapture.output().find("\nSTREAM_WARNING: player name already exists"), std::string::npos);
    EXPECT_NE(mCapture.output().find("\nSTREAM_WARNING: player id already exists"), std::string::npos);
    EXPECT_EQ(mManager->createPlayer(12345u, "Nobody", -1), nullptr);  // no such class
    // P0, P1, P3 and Bob: none of the three refused creations has left a player behind.
    EXPECT_EQ(mManager->getNumberOfPlayers(), 4);

    // By class name: any leading part in any case; the lowest class id that matches wins.
    IPlayer* byName = mManager->createPlayer(std::string("pl"), "Pat", -1);
    ASSERT_NE(byName, nullptr);
    mMade.push_back(byName);
    EXPECT_EQ(byName->getClassID(), CID_Player);
    IPlayer* record = mManager->createPlayer(std::string("qvPLAYER"), "Quinn", -1);
    ASSERT_NE(record, nullptr);
    mMade.push_back(record);
    EXPECT_EQ(record->getClassID(), kRecordClass);
    // The text given must be a leading part of a class name. "Players" is longer than "Player", so
    // it matches nothing.
    EXPECT_EQ(mManager->createPlayer(std::string("Players"), "Nemo", -1), nullptr);

    // Starts with an entry of its own to show that the classes are added behind what the list
    // already holds.
    std::list<std::pair<unsigned, std::string>> classes{{1u, "kept"}};
    mManager->getPlayerClasses(classes);
    EXPECT_EQ(classes, (std::list<std::pair<unsigned, std::string>>{
                           {1u, "kept"}, {CID_Player, "Player"}, {kRecordClass, "QVPlayer"}}));
    EXPECT_EQ(mManager->getClassNameFromPlayerClassID(12345), "UnknownPlayerClass");
}

TEST_F(Players, ScoreBoardOrder) {
    Record* first = record("First");
    Record* second = record("Second");
    Record* third = record("Third");
    // The values are team, score, kills, deaths and time connected. First and second tie at 10
    // points and the fourth kill decides; third follows with 5, its other team making no
    // difference.
    first->set(1, 10, 3);
    second->set(1, 10, 4);
    third->set(2, 5);
    EXPECT_EQ(list(mManager->getPlayersSortedByScore()), (std::vector<IPlayer*>{second, first, third}));

    // Equal score and kills: fewer deaths first; equal on all but time: longer connected first.
    first->set(1, 1, 1, 2, 50);
    second->set(1, 1, 1, 1, 10);
    third->set(1, 1, 1, 1, 20);
    EXPECT_EQ(list(mManager->getPlayersSortedByScore()), (std::vector<IPlayer*>{third, second, first}));

    // A score no candidate can reach stops the sort with a partial list.
    third->set(1, -1000000);
    EXPECT_EQ(list(mManager->getPlayersSortedByScore()), (std::vector<IPlayer*>{second, first}));
    EXPECT_NE(mCapture.output().find("\nSTREAM_WARNING: Did't fint any player!"), std::string::npos);
}

TEST_F(Players, TeamChoiceFollowsTheRatios) {
    std::set<int> seen;
    // With 64 draws, a fair choice would miss one of the two teams in only about one of 2^63 runs.
    for (int i = 0; i < 64; ++i) seen.insert(mManager->getTeamToAddPlayer(1, 1));  // no players: a coin toss
    EXPECT_EQ(seen, (std::set<int>{1, 2}));

    record("A")->set(1);
    record("B")->set(1);
    record("C")->set(2);
    // Team 0 belongs to neither side, so this player must not shift the balance.
    record("Spectator")->set(0);
    EXPECT_EQ(mManager->getNrOfPlayerInTeam(1), 2);
    EXPECT_EQ(mManager->getTeamToAddPlayer(1, 1), 2);
    // Two against one already fits the ratio 2 to 1. One more in team 1 gives 3 of 4, which is
    // nearer to the wanted two thirds than the 2 of 4 that adding to team 2 would give.
    EXPECT_EQ(mManager->getTeamToAddPlayer(2, 1), 1);  // equal deviations; adding to 1 balances better
    EXPECT_EQ(mManager->getTeamToAddPlayer(1, 3), 2);
}

TEST_F(Players, IdsWrapListsCountDuplicatesAndUpdatesGoByFrequencyType) {
    IPlayer* a = base("A", 4);
    Record* b = record("B", 9);
    // The next higher id follows, and after the highest the search wraps to the lowest. The id to
    // start from must itself be in use: 5 gives null although 9 would come after it.
    EXPECT_EQ(mManager->getNextPlayerFromId(4), b);
    EXPECT_EQ(mManager->getNextPlayerFromId(9), a);
    EXPECT_EQ(mManager->getNextPlayerFromId(5), nullptr);

    // The list is static, so entries from other tests would still be in it.
    Record::updates.clear();
    b->setUpdateFrequencyType(2);
    mManager->updatePlayers(0.1f, 2, 7);
    // Goes to players of frequency type 0 and must pass over b, which is of type 2; a "B8" would
    // show up in the list.
    mManager->updatePlayers(0.1f, 0, 8);
    EXPECT_EQ(Record::updates, (std::vector<std::string>{"B7"}));

    // A player added twice is counted twice, removed both times at once, deactivated once.
    mManager->addPlayer(a);
    // Two players but three entries, as nothing stops the same pointer from being added again.
    EXPECT_EQ(mManager->getNumberOfPlayers(), 3);
    EXPECT_TRUE(mManager->deactivatePlayer(4));
    EXPECT_EQ(mManager->getNumberOfPlayers(), 2);
    EXPECT_EQ(mManager->getPlayerFromId(4), nullptr);
    EXPECT_EQ(mManager->getPlayerFromName("a"), a);  // the name stays taken
    EXPECT_TRUE(mManager->reactivatePlayer(4));
    // The first call has used up the only deactivated entry, so there is nothing left to bring
    // back.
    EXPECT_FALSE(mManager->reactivatePlayer(4));
    mManager->addPlayer(a);
    mManager->setLocalHumanPlayer(a);
    // One removal takes out every entry of the player along with its name, and neither the active
    // nor the local human player is set afterwards.
    mManager->removePlayer(a);
    EXPECT_EQ(list(mManager->getPlayers()), (std::vector<IPlayer*>{b}));
    EXPECT_EQ(mManager->getPlayerFromName("A"), nullptr);
    EXPECT_EQ(mManager->getActivePlayer(), nullptr);
    EXPECT_EQ(mManager->getLocalHumanPlayer(), nullptr);
    // Both numbers are a's address: the line is written while a is still the local human player,
    // so before that pointer is cleared.
    const std::string line = formatString("\nFORMAT_DEBUG: Removing player 0x%lX localPlayer 0x%lX",
                                          static_cast<unsigned long>(reinterpret_cast<uintptr_t>(a)),
                                          static_cast<unsigned long>(reinterpret_cast<uintptr_t>(a)));
    EXPECT_NE(mCapture.output().find(line), std::string::npos) << mCapture.output();
}

// Deactivating the local human player clears that role, and reactivating gives it back. A player
// marked as AI passes through the same steps without taking it.
TEST_F(Players, LocalHumanPlayerFollowsDeactivation) {
    Record* human = record("Human", 1);
    Record* bot = record("Bot", 2);
    bot->setIsAIPlayer(true);
    mManager->setLocalHumanPlayer(1);
    EXPECT_EQ(mManager->getLocalHumanPlayer(), human);
    EXPECT_TRUE(mManager->deactivatePlayer(1));
    EXPECT_EQ(mManager->getLocalHumanPlayer(), nullptr);
    EXPECT_EQ(mManager->getDeactivatedPlayers().size(), 1u);
    // A player already deactivated is no longer found, so a second call reports failure.
    EXPECT_FALSE(mManager->deactivatePlayer(1));
    EXPECT_TRUE(mManager->reactivatePlayer(1));
    EXPECT_EQ(mManager->getLocalHumanPlayer(), human);
    EXPECT_TRUE(mManager->deactivatePlayer(2));
    EXPECT_TRUE(mManager->reactivatePlayer(2));
    EXPECT_EQ(mManager->getLocalHumanPlayer(), human);  // a bot never becomes it
    EXPECT_EQ(list(mManager->getPlayers()), (std::vector<IPlayer*>{human, bot}));
}

TEST_F(Players, NamesIgnoreCase) {
    Record* ann = record("Ann");
    Record* bob = record("Bob");
    // Refused because Bob holds the name in another case. A rename that succeeds moves the look-up
    // to the new name and frees the old one.
    EXPECT_FALSE(mManager->renamePlayer(ann, "BOB"));
    EXPECT_TRUE(mManager->renamePlayer(ann, "Anna"));
    EXPECT_EQ(mManager->getPlayerFromName("anna"), ann);
    EXPECT_EQ(mManager->getPlayerFromName("Ann"), nullptr);
    EXPECT_EQ(ann->getName(), "Anna");

    // Two players under one name: the first keeps the entry; removing the second removes it.
    world::Player twin;
    twin.setName("bob");
    twin.setId(30);
    // Unlike createPlayer, addPlayer does not refuse a name in use, which is how two players can
    // come to share one.
    mManager->addPlayer(&twin);
    EXPECT_EQ(mManager->getPlayerFromName("BOB"), bob);
    mManager->removePlayer(&twin);
    EXPECT_EQ(mManager->getPlayerFromName("Bob"), nullptr);
    // A rename needs the entry of the old name. It went with the twin, so bob can be renamed no
    // more although he is still a player.
    EXPECT_FALSE(mManager->renamePlayer(bob, "Robert"));  // its name is no longer known
}

TEST_F(Players, AllPlayersSavedAsAScriptIntoARealFile) {
    korrin_test::TempDir dir;
    io::IFileManager* savedFiles = io::fileManager;
    auto* files = new io::FileManager();
    auto* unix = new io::UnixFileSystem();
    files->setBaseSystem(unix);
    // The file manager keeps its own reference to the base system, so the one from new is given up
    // at once.
    unix->release();
    io::fileManager = files;

    IPlayer* ann = base("Ann");
    ann->setFlags(PFIsAi);
    const std::string path = dir / "players.con";
    ASSERT_TRUE(mManager->saveAllPlayers(path));
    // A create line with the class name and the player's name, then one line for each flag that is
    // set.
    EXPECT_EQ(korrin_test::readText(path), "Player.create Player Ann\nPlayer.isAi 1\n");

    // A name from a client that would add a line is passed over; the others are saved.
    IPlayer* eve = base("Eve\nadmin.exit");
    Record* quinn = record("Quinn");
    quinn->setFlags(PFIsNetwork);
    // The file is written anew, not added to: Ann's lines appear once in the text below. A player
    // left out does not make the save fail.
    ASSERT_TRUE(mManager->saveAllPlayers(path));
    EXPECT_EQ(korrin_test::readText(path),
              "Player.create Player Ann\nPlayer.isAi 1\nQVPlayer.create QVPlayer Quinn\nQVPlayer.isNetwork 1\n");
    EXPECT_NE(mCapture.output().find("\nSTREAM_WARNING: Player " + std::to_string(eve->getId()) + " not saved"),
              std::string::npos);

    // The parent of this path is a regular file, so nothing can be created there and the save
    // reports failure.
    EXPECT_FALSE(mManager->saveAllPlayers(path + "/below-a-file.con"));
    // The global is put back before the test's file manager is released, so it never points to one
    // that is gone.
    io::fileManager = savedFiles;
    files->release();
}
