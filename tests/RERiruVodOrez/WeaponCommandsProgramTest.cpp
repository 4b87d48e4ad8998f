// The weapon template commands on the real server, on a copy of the sample game, from standard
// input: what fresh firearm, hand firearm and firearm bundle templates answer, which kind's binding
// of a shared name answers, the enumeration words' warning, and the three kinds' saved scripts read
// back by a second server to the same text.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ServerProcess.h"
#include "support/TextCount.h"

using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::ServerProcess;

namespace {

using korrin_test::textBetween;

// What the server prints for the lines, between two marks of their own.
std::string answer(BackgroundServer& server, const std::string& lines) {
    // The count lives across calls, servers and tests in the process. The output only grows, so a
    // mark used twice could be found in an older answer.
    static int marks = 0;
    // The first declarator is finished before the second starts, so both marks carry the same
    // number: the first call gives [a1| and |a1].
    const std::string open = "[a" + std::to_string(++marks) + "|", close = "|a" + std::to_string(marks) + "]";
    // A newline is added after the lines, so a caller leaves it off the last one.
    server.send("echo " + open + "\n" + lines + "\necho " + close + "\n");
    // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
    // After a timeout the failure is recorded and the function still returns.
    EXPECT_TRUE(server.waitForOutput(close)) << lines << server.out();
    return textBetween(server.out(), open, close);
}

// Four lines at a time, each batch answered before the next goes (standard input takes a limited
// amount at once).
void sendLines(BackgroundServer& server, const std::string& text) {
    // Reading by line drops the newlines, which are put back as the batch grows, so a last line
    // without one is sent like the others.
    std::istringstream in(text);
    std::string batch;
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        batch += line + "\n";
        if (++lines == 4) {
            // The answer is dropped; the call is made for its wait on the closing mark. A refused
            // line therefore goes unnoticed here, and callers have to search the server's whole
            // output afterwards.
            answer(server, batch);
            batch.clear();
            lines = 0;
        }
    }
    // Sends what is left of a text whose line count is not a multiple of four: six lines go as
    // four and then two. With nothing left over, no empty batch is sent.
    if (lines > 0) answer(server, batch);
}

// Serves both as the expected answer to a command of another kind and as text that must be absent
// from a whole run.
const char* const kUnknown = "Unknown object or method!";

// One server serves all three kinds in turn. Commands name no template and act on the active one,
// so each block depends on the create or active line before it.
TEST(WeaponCommandsProgram, FreshTemplatesAnswerTheirStartValuesAndEachKindItsOwnCommands) {
    ServerProcess game;
    // Declared after the game whose directory it runs in, so it is destroyed first.
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    answer(server, "ObjectTemplate.create FireArms gun");
    // Values are compared as printed text. The last row gives setTurnDev its four numbers and is
    // still unknown, because that command belongs to hand firearms; the saved-script test below
    // uses it on one.
    const std::pair<const char*, const char*> firearm[] = {
        {"magSize", "30"},           {"numOfMag", "3"}, {"reloadTime", "1"},      {"roundOfFire", "10"},
        {"velocity", "200"},         {"zoomFov", "-1"}, {"soldierZoomFov", "-1"}, {"weaponLink", "-1"},
        {"crossHairIcon", "hk.tga"}, {"type", "0"},     {"delayToUse", "0"},      {"setTurnDev 1 1 1 1", kUnknown},
    };
    for (const auto& [command, value] : firearm)
        EXPECT_EQ(answer(server, std::string("ObjectTemplate.") + command), value) << command;
    // The setting line prints nothing, so the answer to both lines is just the value read back.
    EXPECT_EQ(answer(server, "ObjectTemplate.coolDownPerSec 3\nObjectTemplate.coolDownPerSec"), "3");
    // A value set through magType is read through type, which answered 0 for the fresh template
    // above.
    EXPECT_EQ(answer(server, "ObjectTemplate.magType 2\nObjectTemplate.type"), "2");
    // The same name on a projectile template answers with a word instead of a number, so the
    // active template's kind decides which binding replies. This also leaves RifleBullet active,
    // which is why the next commands select gun again.
    EXPECT_EQ(answer(server, "ObjectTemplate.active RifleBullet\nObjectTemplate.type"), "Projectile");
    // The cross-hair word is known; the lower-case ammunition word is not and warns.
    const size_t before = server.out().size();
    // Neither setter answers anything, even for the unknown word, so the warning has to be looked
    // for in the output itself.
    EXPECT_EQ(answer(server,
                     "ObjectTemplate.active gun\nObjectTemplate.setCrossHairType Icon\n"
                     "ObjectTemplate.setHudAmmoType icon"),
              "");
    // Only the text added since the size was taken, so earlier output cannot decide the next two
    // checks.
    const std::string said = server.out().substr(before);
    EXPECT_TRUE(contains(said, "\nSTREAM_WARNING: Error: icon is an unknown AmmoType.")) << said;
    // Icon was accepted as a cross-hair word, so no message may name that enumeration.
    EXPECT_FALSE(contains(said, "CrossHairType")) << said;

    // Creating carbine makes it the active template in place of gun.
    answer(server, "ObjectTemplate.create HandFireArms carbine");
    // A hand firearm also takes the plain firearm's magSize.
    EXPECT_EQ(answer(server, "ObjectTemplate.magSize 40\nObjectTemplate.magSize"), "40");
    // The kinds start differently: delayToUse is 0.5 here and 0 for gun. fireAllAtOnce is unknown
    // here but known to the bundle below.
    const std::pair<const char*, const char*> hand[] = {
        {"delayToUse", "0.5"},         {"itemIndex", "-1"},         {"itemType", "-1"},
        {"cantSelectWhenNoAmmo", "0"}, {"fireAllAtOnce", kUnknown}, {"inputReload", "24"},
    };
    for (const auto& [command, value] : hand)
        EXPECT_EQ(answer(server, std::string("ObjectTemplate.") + command), value) << command;

    answer(server, "ObjectTemplate.create FireArmsBundle twin");
    // A bundle shares names such as numOfMag and reloadTime with a firearm but has no magSize or
    // itemIndex. Its inputReload starts at 9, where the hand firearm's is 24.
    const std::pair<const char*, const char*> bundle[] = {
        {"numOfMag", "3"},     {"inputFire", "8"},     {"inputReload", "9"},  {"reloadTime", "1"},
        {"roundOfFire", "10"}, {"fireAllAtOnce", "0"}, {"magSize", kUnknown}, {"itemIndex", kUnknown},
    };
    for (const auto& [command, value] : bundle)
        EXPECT_EQ(answer(server, std::string("ObjectTemplate.") + command), value) << command;
    server.send("quit\n");
    // Only a result of -1 fails; the exact exit status is left open.
    EXPECT_NE(server.waitForExit(), -1);
}

// Every firearm command, a hand firearm's own and a bundle's with inputs by constant name.
const char* const kSettings =
    "ObjectTemplate.create FireArms gun\n"
    "ObjectTemplate.setTracerTemplate RifleBullet CRD_UNIFORM/2/4/0\n"
    "ObjectTemplate.projectileTemplate RifleBullet\n"
    "ObjectTemplate.projectile2Template RifleBullet\n"
    "ObjectTemplate.visibleDummyProjectileTemplate RifleBullet\n"
    "ObjectTemplate.visibleBarrelTemplate JeepGun\n"
    "ObjectTemplate.projectilePosition 0/0.1/1\n"
    "ObjectTemplate.weaponLink 2\n"
    "ObjectTemplate.magSize 20\n"
    "ObjectTemplate.type 1\n"
    "ObjectTemplate.ammoType 4\n"
    "ObjectTemplate.numOfMag 6\n"
    "ObjectTemplate.reloadTime 2.5\n"
    "ObjectTemplate.roundOfFire 12\n"
    "ObjectTemplate.inputFire c_PIAltFire\n"
    "ObjectTemplate.inputReload c_PIAction\n"
    "ObjectTemplate.autoReload 1\n"
    "ObjectTemplate.selfDestroy 1\n"
    "ObjectTemplate.fireInCameraDof 1\n"
    "ObjectTemplate.rotationalSpeed 1/2/3\n"
    "ObjectTemplate.velocity 350\n"
    "ObjectTemplate.recoilSpeed 4\n"
    "ObjectTemplate.recoilSize 0.5\n"
    "ObjectTemplate.autoFire 1\n"
    "ObjectTemplate.zoomFov 30\n"
    "ObjectTemplate.soldierZoomFov 40\n"
    "ObjectTemplate.soldierZoomPosition 0/1/2\n"
    "ObjectTemplate.soldierCameraPosition 0/1.5/-2\n"
    "ObjectTemplate.useScope 1\n"
    "ObjectTemplate.unZoomBetweenFireTime 0.3\n"
    "ObjectTemplate.GUIIndex 5\n"
    "ObjectTemplate.crossHairIcon cross.tga\n"
    "ObjectTemplate.scopeIcon scope.tga\n"
    "ObjectTemplate.sightIcon sight.tga\n"
    "ObjectTemplate.sniperSight 1\n"
    "ObjectTemplate.setCrossHairType CHTCrossHair\n"
    "ObjectTemplate.setHudAmmoType ATIconAndHeatBar\n"
    "ObjectTemplate.ammoIcon ammo.tga\n"
    "ObjectTemplate.ammoBar bar.tga\n"
    "ObjectTemplate.ammoBarFill fill.tga\n"
    "ObjectTemplate.ammoBarSize 7\n"
    "ObjectTemplate.ammoBarPosX 1\n"
    "ObjectTemplate.ammoBarPosY 2\n"
    "ObjectTemplate.ammoBarTextPosX 3\n"
    "ObjectTemplate.ammoBarTextPosY 4\n"
    "ObjectTemplate.hasMag 0\n"
    "ObjectTemplate.hideDuringFireTime 0.2\n"
    "ObjectTemplate.fireDelay 0.1\n"
    "ObjectTemplate.heatAddWhenFire 0.05\n"
    "ObjectTemplate.coolDownPerSec 3\n"
    "ObjectTemplate.fireOnce 1\n"
    "ObjectTemplate.altFireOnce 1\n"
    "ObjectTemplate.delayToUse 0.25\n"
    "ObjectTemplate.addRootSpeed 0\n"
    "ObjectTemplate.fireingForce 15\n"
    "ObjectTemplate.asynchronyFire 1\n"
    "ObjectTemplate.setFireDev 3 0.5 0.1\n"
    "ObjectTemplate.setMinDev 0.2\n"
    "ObjectTemplate.setRecoilForceUp CRD_UNIFORM/1/2/1\n"
    "ObjectTemplate.setRecoilForceLeftRight CRD_NORMAL/0/0.5/0\n"
    "ObjectTemplate.setHasRecoilForce 1\n"
    "ObjectTemplate.setGoBackOnRecoil 0\n"
    "ObjectTemplate.changeWeaponWhenNoAmmo 1\n"
    "ObjectTemplate.velocityDependentOnHeat 1\n"
    "ObjectTemplate.timeDelayOnOverHeat 2\n"
    "ObjectTemplate.timeToNotAllowChange 0\n"
    "ObjectTemplate.addFireArmsPosition 0.5/0/1 0/2/0\n"
    "ObjectTemplate.addFireArmsPosition -0.5/0/1 0/-2/0\n"
    "ObjectTemplate.create HandFireArms carbine\n"
    "ObjectTemplate.projectileTemplate RifleBullet\n"
    "ObjectTemplate.itemIndex 3\n"
    "ObjectTemplate.itemType 2\n"
    "ObjectTemplate.cantSelectWhenNoAmmo 1\n"
    "ObjectTemplate.setTurnDev 2 0.5 0.3 1\n"
    "ObjectTemplate.setSpeedDev 4 3 2 1.5\n"
    "ObjectTemplate.setMiscDev 7 8 9\n"
    "ObjectTemplate.setDevMod 1 0.5 0.25\n"
    "ObjectTemplate.create FireArmsBundle twin\n"
    "ObjectTemplate.numOfMag 1234567\n"
    "ObjectTemplate.inputFire c_PIAltFire\n"
    "ObjectTemplate.inputReload c_PIReload\n"
    "ObjectTemplate.reloadTime 2.5\n"
    "ObjectTemplate.roundOfFire 4\n"
    "ObjectTemplate.fireAllAtOnce 1\n";

// Sets the three templates on one server, prints them, feeds the printed script to a second server
// and expects the same print again.
TEST(WeaponCommandsProgram, SavedWeaponTemplatesReadBackOnAFreshServer) {
    std::string printed;
    {
        // The inner scope ends the first server and its game copy before the second pair is made;
        // only the printed text outlives it.
        ServerProcess game;
        BackgroundServer server(game.dir());
        ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
        sendLines(server, kSettings);
        // All three scripts come back as one text, so a single comparison covers them later. The
        // bundle's numOfMag of 1234567 shows that a large count is printed with all its digits.
        printed = answer(server,
                         "ObjectTemplate.printScript gun\nObjectTemplate.printScript carbine\n"
                         "ObjectTemplate.printScript twin");
        server.send("quit\n");
        EXPECT_NE(server.waitForExit(), -1);
        // These searches cover the whole run because sendLines drops its answers. Without them, a
        // refused setting could be missing from both prints, and the two would still be equal.
        EXPECT_FALSE(contains(server.out(), kUnknown)) << server.out();
        EXPECT_FALSE(contains(server.out(), "refused")) << server.out();
        // Matches the wording of the warning for an unknown enumeration word, as seen in the first
        // test.
        EXPECT_FALSE(contains(server.out(), "is an unknown")) << server.out();
    }
    // printScript answers the name before each script.
    for (const char* line :
         {"ObjectTemplate.addFireArmsPosition 0.5/0/1 0/2/0\nObjectTemplate.addFireArmsPosition -0.5/0/1 0/-2/0\n"
          "ObjectTemplate.setTracerTemplate RifleBullet CRD_UNIFORM/2/4/0\nObjectTemplate.visibleBarrelTemplate "
          "JeepGun\n",
          "ObjectTemplate.inputFire c_PIAltFire\nObjectTemplate.inputReload c_PIAction\n",
          "ObjectTemplate.coolDownPerSec 3\n", "ObjectTemplate.setRecoilForceUp CRD_UNIFORM/1/2/1\n",
          "ObjectTemplate.itemType 2\nObjectTemplate.itemIndex 3\nObjectTemplate.setTurnDev 2 0.5 0.3 1\n"
          "ObjectTemplate.setSpeedDev 4 3 2 1.5\nObjectTemplate.setMiscDev 7 8 9\nObjectTemplate.setDevMod 1 0.5 "
          "0.25\n",
          "ObjectTemplate.create FireArmsBundle twin\nObjectTemplate.numOfMag 1234567\n"
          "ObjectTemplate.inputFire c_PIAltFire\nObjectTemplate.inputReload c_PIReload\nObjectTemplate.reloadTime 2.5\n"
          "ObjectTemplate.roundOfFire 4\nObjectTemplate.fireAllAtOnce 1\n"})
        EXPECT_TRUE(contains(printed, line)) << line << printed;

    // The scripts without the names printScript answered.
    std::string script;
    // The print cannot be sent back as it stands, since the names in it are not commands.
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);) {
        // Keeps each line from its command onwards, so a name printed directly before
        // ObjectTemplate.create is cut off. A line with no command in it is left out.
        const size_t at = line.find("ObjectTemplate.");
        if (at != std::string::npos) script += line.substr(at) + "\n";
    }
    // A new copy of the game, on which gun, carbine and twin exist only if the script creates
    // them.
    ServerProcess fresh;
    BackgroundServer second(fresh.dir());
    ASSERT_TRUE(second.waitForOutput("\nSTREAM_LOG: Level:")) << second.out() << second.err();
    sendLines(second, script);
    // The prints are compared whole, with the names still in them, so the templates must be asked
    // for in the same order as on the first server.
    EXPECT_EQ(answer(second,
                     "ObjectTemplate.printScript gun\nObjectTemplate.printScript carbine\n"
                     "ObjectTemplate.printScript twin"),
              printed);
    second.send("quit\n");
    EXPECT_NE(second.waitForExit(), -1);
    // Equal prints alone would not show a refused line that merely repeated a start value, so the
    // second run is searched for refusals too.
    EXPECT_FALSE(contains(second.out(), kUnknown)) << second.out();
    EXPECT_FALSE(contains(second.out(), "refused")) << second.out();
    EXPECT_FALSE(contains(second.out(), "is an unknown")) << second.out();
}

}  // namespace
