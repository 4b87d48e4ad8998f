// The soldier template's 32 commands on the console: the start values a fresh template answers,
// plain stores, the pose cameras with a pose outside the table refused, the part flags grown to
// the last child, the skeleton with its bone bindings (bone counts that would run past the
// skeleton refused) and collision bones, the default animation states, remote paths, the
// commands' silence on other kinds, and the script form read back. Also the game's named script
// constants on both consoles.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/BoneAnimation/SkeletonFiles.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/WorldModule.h"
#include "WorldObjTemplQV/ConstantHelper.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using korrin_test::runLine;

namespace {

// A world in a temporary game folder with the game object module and a chain skeleton of three
// bones named "bone 0" to "bone 2".
struct SoldierTemplates : ::testing::Test {
    // Prepares what the console commands need: the command list, the module that supplies the
    // object kinds, file access, skeleton memory and the child templates. Commands then run as
    // script lines, and the tests compare their answers, the channel text and the template's
    // getters.
    SoldierTemplates() {
        // A static local, so the command list is registered once per process although the fixture
        // is built anew for every test.
        static const bool registered = mainConsoleObjects.registerConsoleObjects(worldModuleCommandList());
        (void)registered;
        module = new ObjTemplQVModule();
        classManager->registerServer(module);
        EXPECT_TRUE(module->init());
        korrin_test::registerFileModule();
        vosk::anim::Skeleton::initMemory();
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before a test loads it. Binary mode keeps the bytes unchanged on Windows.
        std::ofstream("chain3.ske", std::ios::binary) << korrin_test::skeletonBytes("chain", "3");
        for (const char* part : {"a", "b", "c"}) world.createTemplate("SimpleObject", part);
    }
    // Objects go before the templates they were made from, and templates before the skeleton
    // memory that their skeletons need. The machine is closed here even though just one test
    // starts it.
    ~SoldierTemplates() override {
        world.manager->deleteAllRegisteredObjects();
        objectTemplateManager->deleteAll();
        vosk::anim::AnimationStateMachine::close();
        vosk::anim::Skeleton::closeMemory();
        module->release();
    }
    // Returns the messages written since the last call and empties the channel, so a second call
    // in a row yields an empty text.
    std::string channel() { return korrin_test::takeChannelText(world.channel); }
    // Creates the template through the console, which also makes it the one that later
    // ObjectTemplate lines act on. The manager hands out a const pointer, hence the const_cast; a
    // template of another kind gives null, which the callers assert against.
    QVSoldierTemplate* soldier(const std::string& name) {
        EXPECT_EQ(runLine("ObjectTemplate.create QVSoldier " + name), name);
        return const_cast<QVSoldierTemplate*>(
            dynamic_cast<const QVSoldierTemplate*>(objectTemplateManager->getTemplate(name)));
    }
    // Drops the answers of the lines. A refused line therefore shows up in the channel or in the
    // template's values, not here.
    void runLines(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) runLine(line);
    }

    // Declared first, so the temporary folder is made before the world and removed after it.
    korrin_test::TempDir dir;
    simple_world::SimpleWorld world;
    korrin_test::DiskFiles disk;
    ObjTemplQVModule* module = nullptr;
};

TEST_F(SoldierTemplates, AFreshTemplateAnswersItsStartValues) {
    QVSoldierTemplate* t = soldier("fresh");
    ASSERT_NE(t, nullptr);
    // A command without an argument answers the current value as text, so the expected values are
    // strings in the console's number format: 3 and not 3.0.
    const struct {
        const char* command;
        const char* answer;
    } gets[] = {
        {"healFactor", "0.1"},        {"selfHealFactor", "0.1"}, {"repairFactor", "0.1"},  {"repairDistance", "3"},
        {"disarmMinesDistance", "2"}, {"healDistance", "5"},     {"slowDownMod", "0.4"},   {"center1pHands", "0/0/0"},
        {"soldierStandingIcon", ""},  {"soldierCrouchIcon", ""}, {"soldierProneIcon", ""}, {"controlPointIcon", ""},
        {"minimapIcon", ""},          {"ticketIcon", ""},        {"teamFlagIcon", ""},     {"radioLanguage", ""},
    };
    for (const auto& g : gets) EXPECT_EQ(runLine(std::string("ObjectTemplate.") + g.command), g.answer) << g.command;
    // The number is given out at creation, so it is compared with the template's own and not with
    // a constant.
    EXPECT_EQ(runLine("ObjectTemplate.id"), std::to_string(t->getId()));
    EXPECT_EQ(t->getLodDistance(), 500.0f);
    EXPECT_EQ(t->get1pFov(), 0.45f);
    EXPECT_EQ(t->getCharacterHeight(), -0.9f);
    EXPECT_EQ(t->getParachuteDrag(), 1.0f);
    EXPECT_EQ(t->getParachuteSpeed(), 1.0f);
    float first = 1.0f, second = 1.0f;
    // The three getters share one signature and are called through pointers to members; each fills
    // two floats.
    for (auto get : {&QVSoldierTemplate::getTurnLeftRightAngle, &QVSoldierTemplate::getPointUpDownAngle,
                     &QVSoldierTemplate::getLiePointUpDownAngle}) {
        (t->*get)(&first, &second);
        EXPECT_EQ(first, 0.0f);
        EXPECT_EQ(second, 0.0f);
    }
    for (int pose = 0; pose < QVSoldierTemplate::kPoses; ++pose) EXPECT_EQ(t->getPoseCameraPosition(pose).y, 0.0f);
    EXPECT_EQ(t->getSkeleton(), nullptr);
    EXPECT_TRUE(t->getPartInfos().empty());
    EXPECT_EQ(t->getDefaultAnimationState(0), 0);
    EXPECT_EQ(t->getDefaultAnimationState(1), 0);
    // Reading start values must be silent, empty texts included.
    EXPECT_EQ(channel(), "");
}

TEST_F(SoldierTemplates, StoresKeepTheirValuesAsGiven) {
    QVSoldierTemplate* t = soldier("stores");
    ASSERT_NE(t, nullptr);
    // Remembered before the id command below changes the template's number, for the lookup through
    // the manager.
    const uint32_t number = t->getId();
    // The values differ from the start values and, within a pair, from each other, so a lost store
    // or two swapped arguments would show.
    runLines({"ObjectTemplate.setTurnLeftRightAngle 40 60", "ObjectTemplate.setPointUpDownAngle 80 -70",
              "ObjectTemplate.setLiePointUpDownAngle 30 -20", "ObjectTemplate.setCharacterHeight -1.25",
              "ObjectTemplate.setLodDistance 750", "ObjectTemplate.set1pFov 0.6", "ObjectTemplate.setParachuteDrag 3",
              "ObjectTemplate.setParachuteSpeed 4", "ObjectTemplate.setPoseCameraPos 1 0/1.1/0.2",
              "ObjectTemplate.id 7", "ObjectTemplate.soldierStandingIcon \"stand.tga extra\""});
    EXPECT_EQ(channel(), "");
    float first = 0.0f, second = 0.0f;
    t->getTurnLeftRightAngle(&first, &second);
    EXPECT_EQ(first, 40.0f);
    EXPECT_EQ(second, 60.0f);
    t->getPointUpDownAngle(&first, &second);
    EXPECT_EQ(second, -70.0f);
    t->getLiePointUpDownAngle(&first, &second);
    EXPECT_EQ(first, 30.0f);
    EXPECT_EQ(second, -20.0f);
    EXPECT_EQ(t->getCharacterHeight(), -1.25f);
    EXPECT_EQ(t->getLodDistance(), 750.0f);
    EXPECT_EQ(t->get1pFov(), 0.6f);
    EXPECT_EQ(t->getParachuteDrag(), 3.0f);
    EXPECT_EQ(t->getParachuteSpeed(), 4.0f);
    // Only the crouching camera changed.
    EXPECT_EQ(t->getPoseCameraPosition(0).y, 0.0f);
    // Only pose 1 was set; poses 0 and 2 on either side must still be at zero, which rules out an
    // index that is off by one.
    EXPECT_EQ(t->getPoseCameraPosition(1).y, 1.1f);
    EXPECT_EQ(t->getPoseCameraPosition(1).z, 0.2f);
    EXPECT_EQ(t->getPoseCameraPosition(2).y, 0.0f);
    // The number in the template only: the manager still finds the template by its first number.
    EXPECT_EQ(runLine("ObjectTemplate.id"), "7");
    // The manager's lookup does not follow the change: the old number still leads to this template
    // although it now answers 7.
    EXPECT_EQ(objectTemplateManager->getTemplate(number), t);
    // The quoted argument was "stand.tga extra", and what is kept ends at the blank.
    EXPECT_EQ(runLine("ObjectTemplate.soldierStandingIcon"), "stand.tga");

    // Every property answers what it was given.
    const struct {
        const char* command;
        const char* value;
    } properties[] = {
        {"healFactor", "0.25"},
        {"selfHealFactor", "0.5"},
        {"repairFactor", "2"},
        {"repairDistance", "4.5"},
        {"disarmMinesDistance", "1.5"},
        {"healDistance", "6"},
        {"slowDownMod", "0.75"},
        {"center1pHands", "1/2.5/-3"},
        {"soldierCrouchIcon", "crouch.tga"},
        {"soldierProneIcon", "prone.tga"},
        {"controlPointIcon", "cp.tga"},
        {"minimapIcon", "map.tga"},
        {"ticketIcon", "ticket.tga"},
        {"teamFlagIcon", "flag.tga"},
        {"radioLanguage", "North"},
    };
    // A set answers with an empty text and the get that follows with the value. The numbers are
    // chosen to print exactly as they were written.
    for (const auto& p : properties) {
        SCOPED_TRACE(p.command);
        EXPECT_EQ(runLine(std::string("ObjectTemplate.") + p.command + " " + p.value), "");
        EXPECT_EQ(runLine(std::string("ObjectTemplate.") + p.command), p.value);
    }
    EXPECT_EQ(t->getRadioLanguage(), "North");
    EXPECT_EQ(t->getCenter1pHands().z, -3.0f);

    // A pose outside the three-entry table is refused with a warning naming the command.
    for (const char* pose : {"3", "-1"}) {
        SCOPED_TRACE(pose);
        runLine(std::string("ObjectTemplate.setPoseCameraPos ") + pose + " 1/1/1");
        // 3 is the first index past the table and -1 the last before it, so both ends of the range
        // check are covered.
        EXPECT_EQ(channel(), std::string("\nSTREAM_WARNING: ObjectTemplate.setPoseCameraPos: pose ") + pose +
                                 " refused, the poses are 0 to 2");
    }
    // The refused position was 1/1/1, so an x of 1 in any pose would mean that it had been written
    // after all.
    for (int pose = 0; pose < QVSoldierTemplate::kPoses; ++pose) EXPECT_NE(t->getPoseCameraPosition(pose).x, 1.0f);
}

TEST_F(SoldierTemplates, PartFlagsGrowToTheLastChild) {
    QVSoldierTemplate* t = soldier("parts");
    ASSERT_NE(t, nullptr);
    // Both commands act on the child added last. With no child there is nothing to act on: each
    // warns and no entry is made.
    runLines({"ObjectTemplate.setLodValue 1", "ObjectTemplate.setIsFirstPersonPart 1"});
    EXPECT_EQ(channel(), "\nSTREAM_WARNING: no templates added yet\nSTREAM_WARNING: no templates added yet");
    EXPECT_TRUE(t->getPartInfos().empty());
    runLines({"ObjectTemplate.addTemplate a", "ObjectTemplate.addTemplate b", "ObjectTemplate.addTemplate c",
              "ObjectTemplate.setIsFirstPersonPart 1"});
    // Pairs of first-person flag and level-of-detail value. The single command after three
    // children makes entries for all three: the first two get the defaults 0 and 1.0, and the flag
    // lands on the third.
    const std::vector<std::pair<int, float>> afterThree = {{0, 1.0f}, {0, 1.0f}, {1, 1.0f}};
    ASSERT_EQ(t->getPartInfos().size(), afterThree.size());
    for (size_t i = 0; i < afterThree.size(); ++i) {
        EXPECT_EQ(t->getPartInfos()[i].firstPerson, afterThree[i].first) << i;
        EXPECT_EQ(t->getPartInfos()[i].lodValue, afterThree[i].second) << i;
    }
    // The first value changes the existing entry of the third child and leaves its first-person
    // flag at 1. Adding "a" a second time makes a fourth child with an entry of its own, which
    // starts with flag 0.
    runLines({"ObjectTemplate.setLodValue -0.5", "ObjectTemplate.addTemplate a", "ObjectTemplate.setLodValue 0.3"});
    ASSERT_EQ(t->getPartInfos().size(), 4u);
    EXPECT_EQ(t->getPartInfos()[2].lodValue, -0.5f);
    EXPECT_EQ(t->getPartInfos()[2].firstPerson, 1);
    EXPECT_EQ(t->getPartInfos()[3].lodValue, 0.3f);
    EXPECT_EQ(t->getPartInfos()[3].firstPerson, 0);
    EXPECT_EQ(channel(), "");
}

TEST_F(SoldierTemplates, TheSkeletonItsBoundPartsAndCollisionBones) {
    QVSoldierTemplate* t = soldier("rig");
    ASSERT_NE(t, nullptr);
    // Without a skeleton the bone names cannot be looked up, so both commands warn and store
    // nothing.
    runLines({"ObjectTemplate.addTemplate a", "ObjectTemplate.bindToSkeletonPart bone_1 0",
              "ObjectTemplate.setSkeletonCollisionBone bone_1 0.2 0.1 3"});
    EXPECT_EQ(channel(), "\nFORMAT_WARNING: Skeleton not loaded\nSTREAM_WARNING: Not skeleton found");
    EXPECT_TRUE(t->getSkeletonPartBindings().empty());

    runLine("ObjectTemplate.createSkeleton chain3.ske");
    ASSERT_NE(t->getSkeleton(), nullptr);
    EXPECT_EQ(channel(), "");
    // bone_1 names "bone 1" (index 1 of 3): a count may reach the last bone, no further.
    const struct {
        const char* line;
        const char* warning;  // empty: bound
    } binds[] = {
        {"ObjectTemplate.bindToSkeletonPart bone_1 0", ""},
        {"ObjectTemplate.bindToSkeletonPart BONE_1 2", ""},
        {"ObjectTemplate.bindToSkeletonPart bone_1 3",
         "\nSTREAM_WARNING: ObjectTemplate.bindToSkeletonPart: bone count 3 refused, \"bone_1\" is bone 1 of 3"},
        {"ObjectTemplate.bindToSkeletonPart bone_2 -1",
         "\nSTREAM_WARNING: ObjectTemplate.bindToSkeletonPart: bone count -1 refused, \"bone_2\" is bone 2 of 3"},
        {"ObjectTemplate.bindToSkeletonPart bone_7 0", "\nSTREAM_WARNING: Skeleton part \"bone_7\" not found"},
    };
    for (const auto& b : binds) {
        SCOPED_TRACE(b.line);
        runLine(b.line);
        EXPECT_EQ(channel(), b.warning);
    }
    // Both accepted bindings are kept, although they name the same child and bone. The template
    // does not merge them; a soldier made from it takes the first one for a part.
    ASSERT_EQ(t->getSkeletonPartBindings().size(), 2u);
    EXPECT_EQ(t->getSkeletonPartBindings()[0].childIndex, 0);
    EXPECT_EQ(t->getSkeletonPartBindings()[0].boneIndex, 1);
    EXPECT_EQ(t->getSkeletonPartBindings()[1].boneCount, 2);

    // Underscores stand for blanks; the same bone twice is listed twice; an unknown one is ignored.
    runLines({"ObjectTemplate.setSkeletonCollisionBone bone_1 0.2 0.1 3",
              "ObjectTemplate.setSkeletonCollisionBone bone_1 0.2 0.1 3",
              "ObjectTemplate.setSkeletonCollisionBone no_bone 0.2 0.1 3"});
    EXPECT_EQ(channel(), "");
    // The unknown bone adds no entry and gives no message, unlike in bindToSkeletonPart, which
    // warns.
    ASSERT_EQ(t->getSkeleton()->getCollisionBones().size(), 2u);
    EXPECT_EQ(t->getSkeleton()->getBone(1).collisionPartNumber, 3);

    // A failing load after a good one leaves none; the message alone ends with a line end.
    runLines({"ObjectTemplate.createSkeleton missing.ske", "ObjectTemplate.bindToSkeletonPart bone_1 0"});
    // The old skeleton is given up even when the new file cannot be read, so the binding that
    // follows finds none.
    EXPECT_EQ(t->getSkeleton(), nullptr);
    // Kept in a variable because reading the channel empties it and the text is needed twice, for
    // the search and for the failure message.
    const std::string failed = channel();
    EXPECT_NE(failed.find("\nSTREAM_WARNING: Skeleton missing.ske not found\n\nFORMAT_WARNING: Skeleton not loaded"),
              std::string::npos)
        << failed;
    // The bindings made earlier outlive the skeleton they were resolved against; the failed load
    // does not clear them.
    EXPECT_EQ(t->getSkeletonPartBindings().size(), 2u);

    // From a remote user the file must be inside the game folder: nothing is loaded or dropped.
    runLine("ObjectTemplate.createSkeleton chain3.ske");
    {
        // Lines run as remote requests while this object lives, so the inner block limits that to
        // the one command.
        io::RemoteRequestScope remote;
        runLine("ObjectTemplate.createSkeleton ../chain3.ske");
    }
    EXPECT_NE(channel().find("ObjectTemplate.createSkeleton: path \"../chain3.ske\" refused"), std::string::npos);
    // The path is refused before the old skeleton is touched, so the one loaded just above
    // remains. A local load that fails leaves none.
    EXPECT_NE(t->getSkeleton(), nullptr);
}

// A state name is turned into a number when the command runs, so the machine and its states must
// exist by then.
TEST_F(SoldierTemplates, DefaultAnimationStatesComeFromTheActiveMachine) {
    QVSoldierTemplate* t = soldier("states");
    ASSERT_NE(t, nullptr);
    // No machine: nothing, not even a message.
    runLine("ObjectTemplate.setAnimationState 0 Lb_Walk");
    EXPECT_EQ(channel(), "");
    auto* machine = vosk::anim::AnimationStateMachine::init();
    // Numbered in this order from 0: Lb_Stand 0, Lb_Walk 1, Ub_Aim 2.
    for (const char* state : {"Lb_Stand", "Lb_Walk", "Ub_Aim"}) machine->createState(state);
    // The first argument picks the body, and just 0 and 1 exist; 2 and -1 are passed over without
    // a message. State names are matched regardless of case, so lb_walk finds state 1.
    runLines({"ObjectTemplate.setAnimationState 0 lb_walk", "ObjectTemplate.setAnimationState 1 Ub_Aim",
              "ObjectTemplate.setAnimationState 2 Lb_Stand", "ObjectTemplate.setAnimationState -1 Lb_Stand"});
    EXPECT_EQ(channel(), "");
    EXPECT_EQ(t->getDefaultAnimationState(0), 1);
    EXPECT_EQ(t->getDefaultAnimationState(1), 2);
    runLine("ObjectTemplate.setAnimationState 0 Lb_Fly");
    const std::string text = channel();
    EXPECT_NE(text.find("\nSTREAM_ERROR: default init state not found: Lb_Fly"), std::string::npos) << text;
    // An unknown name reports an error and leaves the earlier state 1 in place.
    EXPECT_EQ(t->getDefaultAnimationState(0), 1);
}

TEST_F(SoldierTemplates, OnlyASoldierTemplateTakesTheCommands) {
    // Creating the firearm makes it the active template, so the soldier commands below meet a
    // template of the wrong kind and are answered as unknown.
    runLine("ObjectTemplate.create FireArms gun");
    for (const char* line : {"ObjectTemplate.healFactor", "ObjectTemplate.setPoseCameraPos 1 1/1/1",
                             "ObjectTemplate.setLodValue 1", "ObjectTemplate.radioLanguage North"})
        EXPECT_EQ(runLine(line), "Unknown object or method!") << line;
    // A firearm's own skeleton command is the animated bundle's (one argument).
    EXPECT_NE(runLine("ObjectTemplate.bindToSkeletonPart bone_1 0"), "");
    // Discards what these lines wrote to the channel; the test judges by the answers alone.
    channel();
}

// The soldier writes the bundle template's lines only; read back they make the same script.
TEST_F(SoldierTemplates, TheScriptFormIsTheBundlesAndReadsBack) {
    QVSoldierTemplate* t = soldier("NorthTest");
    ASSERT_NE(t, nullptr);
    // Mixes soldier settings with lines of the bundle, such as hasMobilePhysics, addTemplate and
    // setPosition, so that the saved text can be checked for leaving out the former and keeping
    // the latter.
    runLines({"ObjectTemplate.createSkeleton chain3.ske", "ObjectTemplate.hasMobilePhysics 1",
              "ObjectTemplate.setTurnLeftRightAngle 40 60", "ObjectTemplate.setPoseCameraPos 2 0/0.4/0",
              "ObjectTemplate.healFactor 0.3", "ObjectTemplate.radioLanguage North", "ObjectTemplate.addTemplate a",
              "ObjectTemplate.setPosition 0/1.6/0", "ObjectTemplate.setIsFirstPersonPart 1",
              "ObjectTemplate.bindToSkeletonPart bone_2 0", "ObjectTemplate.addTemplate b",
              "ObjectTemplate.setLodValue 0.5"});
    EXPECT_EQ(channel(), "");
    const std::string saved = simple_world::scriptText(t);
    // The search is for parts of command names, so any line that contains one would be found. The
    // saved text is added to the failure message.
    for (const char* own : {"createSkeleton", "setTurnLeftRightAngle", "PoseCamera", "healFactor", "radioLanguage",
                            "FirstPersonPart", "bindToSkeletonPart", "LodValue"})
        EXPECT_EQ(saved.find(own), std::string::npos) << own << saved;
    EXPECT_NE(saved.find("ObjectTemplate.create QVSoldier NorthTest\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("ObjectTemplate.addTemplate b\n"), std::string::npos) << saved;
    // Deleted first, so that the create line of the saved script makes a new template under the
    // same name.
    objectTemplateManager->deleteTemplate("NorthTest");
    // Feeds the text to the console line by line. It relies on the last line ending with a line
    // end too, since the next start is taken from the position found.
    for (size_t at = 0; at < saved.size();) {
        const size_t end = saved.find('\n', at);
        runLine(saved.substr(at, end - at));
        at = end + 1;
    }
    EXPECT_EQ(channel(), "");
    const IObjectTemplate* again = objectTemplateManager->getTemplate("NorthTest");
    ASSERT_NE(again, nullptr);
    // Saving the new template must give the same text again. The soldier's own settings are not in
    // the text, so this does not show that they came back. The casts are needed because the
    // manager returns a const interface pointer.
    EXPECT_EQ(simple_world::scriptText(const_cast<ObjectTemplate*>(static_cast<const ObjectTemplate*>(again))), saved);
}

// ---- The named constants ----------------------------------------------------------------------

std::string constantOn(io::Console* console, const std::string& name) {
    // exchangeConstant fills this in when the name is known. The text "(none)" keeps an unknown
    // name apart from a constant with an empty value. The console passed in must really be an
    // OldConsole, as the cast is not checked.
    std::string value;
    return static_cast<io::OldConsole*>(console)->exchangeConstant(name, value) ? value : "(none)";
}

TEST_F(SoldierTemplates, TheModulePublishesItsConstantsOnBothConsoles) {
    // A selection of the names with the text the console gives for them. Scripts depend on these
    // numbers, so a changed enumeration value in the code would show here.
    const std::pair<const char*, const char*> published[] = {
        {"c_True", "1"},
        {"c_False", "0"},
        {"c_QvSoldierLying", "2"},
        {"c_SstStand", "1"},
        {"c_SstToCrouch", "6"},
        {"c_SstHitDamage", "19"},
        {"c_SstKilled", "21"},
        {"c_SstParachuteLand", "18"},
        {"c_AsmHideWeapon", "2"},
        {"c_AsmIsLying", "64"},
        {"c_AsmPlayLooping", "1"},
        {"c_AsmWeaponState", "1"},
        {"c_SeatShowStandingSoldier", "16"},
        {"c_SeatIsOutside", "8"},
        {"c_CGLandscape", "1"},
        {"c_CGProjectiles", "8"},
    };
    for (const auto& [name, value] : published) {
        // The two consoles keep their constants separately, so publishing has to reach both.
        EXPECT_EQ(constantOn(io::mainConsole, name), value) << name;
        EXPECT_EQ(constantOn(io::remoteConsole, name), value) << name;
    }
    // A name published again keeps its first value; the test of the prefix ignores case; no sign.
    addConstantHelper("c_AsmPlayOnce", 7);
    // Differs from c_AsmIsLying in case alone. It counts as the same name, so the 64 checked below
    // stays and the 1 is dropped.
    addConstantHelper("c_asmislying", 1);
    // Lacks the c_ prefix, so neither console learns it. The capital C_ in the next line is
    // accepted.
    addConstantHelper("soldierConstant", 3);
    // The largest 32-bit unsigned value; treated as signed it would come out as -1.
    addConstantHelper("C_SoldierTestMax", 4294967295u);
    EXPECT_EQ(constantOn(io::mainConsole, "c_AsmPlayOnce"), "0");
    EXPECT_EQ(constantOn(io::remoteConsole, "c_AsmIsLying"), "64");
    EXPECT_EQ(constantOn(io::mainConsole, "soldierConstant"), "(none)");
    EXPECT_EQ(constantOn(io::remoteConsole, "soldierConstant"), "(none)");
    EXPECT_EQ(constantOn(io::mainConsole, "C_SoldierTestMax"), "4294967295");
    EXPECT_EQ(constantOn(io::remoteConsole, "C_SoldierTestMax"), "4294967295");
    // Scripts write the name where the number is meant.
    EXPECT_EQ(runLine("echo c_SstKilled"), "21");
}

}  // namespace
