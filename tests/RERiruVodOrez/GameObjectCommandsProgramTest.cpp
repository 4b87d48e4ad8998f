// The game object module in the real server on a copy of the sample game: templates of the nineteen
// game kinds made by kind name and printed back, a fresh soldier template and the sample's soldiers,
// the game's named constants, and the two class-wide commands, from standard input and over the
// remote console; a fresh projectile and kit, the kit words and the commands of a placed soldier
// typed on standard input; templates of six kinds read back on a fresh server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ServerProcess.h"

using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::freeTcpPort;
using korrin::test::rconClient;
using korrin::test::RunResult;
using korrin::test::ServerProcess;
using korrin::test::Typist;

namespace {

const char* const kKinds[] = {"Item",        "Kit",          "AnimatedBundle", "QVSoldier",
                              "FireArms",    "HandFireArms", "Projectile",     "FireArmsBundle",
                              "Flag",        "FlagBase",     "ObjectSpawner",  "PlayerControlObject",
                              "SeatObject",  "KitPart",      "SupplyDepot",    "ControlPoint",
                              "SonarObject", "Obstacle",     "AreaObject"};

// One server: standard input first, then the remote console.
TEST(GameObjectCommandsProgram, EveryGameKindAndTheClassWideCommands) {
    ServerProcess game;
    const int port = freeTcpPort();
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    // A line or a few at a time: standard input takes a limited amount at once.
    for (const char* kind : kKinds) {
        const std::string name = std::string("my") + kind;
        server.send(std::string("ObjectTemplate.create ") + kind + " " + name +
                    "\necho |\nObjectTemplate.printScript\n");
        EXPECT_TRUE(server.waitForOutput(name + "|ObjectTemplate.create " + kind + " " + name + "\n"))
            << kind << server.out();
    }
    // A fresh projectile template ends its script with its life time and its two materials; its
    // radius and damage type are whole numbers.
    server.send("echo [shot\nObjectTemplate.printScript myProjectile\necho shot]\n");
    ASSERT_TRUE(server.waitForOutput("shot]")) << server.out();
    EXPECT_TRUE(contains(server.out(),
                         "ObjectTemplate.timeToLive CRD_UNIFORM/3/0/0\nObjectTemplate.material -1\n"
                         "ObjectTemplate.material2 -1\nshot]"))
        << server.out();
    server.send(
        "ObjectTemplate.active myProjectile\necho (\nObjectTemplate.radius 7\nObjectTemplate.radius\necho |\n"
        "ObjectTemplate.damageType 1.9\nObjectTemplate.damageType\necho )\n");
    EXPECT_TRUE(server.waitForOutput("(7|1)")) << server.out();
    // The sample's bullet: replicated, two seconds of flight, its own material.
    server.send("ObjectTemplate.printScript RifleBullet\necho rifle]\n");
    ASSERT_TRUE(server.waitForOutput("rifle]")) << server.out();
    for (const char* line :
         {"ObjectTemplate.create Projectile RifleBullet\n", "ObjectTemplate.setNetworkableInfo ProjectileInfo\n",
          "ObjectTemplate.timeToLive CRD_NONE/2/0/0\nObjectTemplate.material 50\n"})
        EXPECT_TRUE(contains(server.out(), line)) << line << server.out();
    // A projectile template with settings off their defaults reads its printed script back: run
    // again under another name, it prints the same lines.
    for (const char* line :
         {"ObjectTemplate.create Projectile shell\nObjectTemplate.timeToLive CRD_NORMAL/2.5/0.25/1\n",
          "ObjectTemplate.gravityModifier 0.5\nObjectTemplate.endEffectTemplate Boom\n",
          "ObjectTemplate.dieAfterColl 0\nObjectTemplate.invisible 1\nObjectTemplate.radius 123456789\n",
          "ObjectTemplate.explodeNearEnemyDistance 0\nObjectTemplate.hasMobilePhysics 0\n",
          "echo [shell\nObjectTemplate.printScript shell\necho shell]\n"})
        server.send(line);
    ASSERT_TRUE(server.waitForOutput("shell]")) << server.out();
    {
        const std::string out = server.out();
        const size_t from = out.find("[shell") + 6;
        const std::string printed = out.substr(from, out.find("shell]", from) - from);
        ASSERT_TRUE(contains(printed, "ObjectTemplate.create Projectile shell\n")) << printed;
        EXPECT_TRUE(contains(printed, "ObjectTemplate.radius 123456792\n")) << printed;
        std::string again = printed;
        again.replace(again.find("Projectile shell"), 16, "Projectile shell2");
        // One line at a time: standard input takes a limited amount at once.
        std::istringstream lines(again);
        int sent = 0;
        for (std::string line; std::getline(lines, line);) {
            const std::string mark = "~" + std::to_string(++sent) + "~";
            server.send(line + "\necho " + mark + "\n");
            ASSERT_TRUE(server.waitForOutput(mark)) << line << server.out();
        }
        server.send("echo [again\nObjectTemplate.printScript shell2\necho again]\n");
        ASSERT_TRUE(server.waitForOutput("again]")) << server.out();
        const std::string after = server.out();
        const size_t at = after.find("[again") + 6;
        EXPECT_EQ(after.substr(at, after.find("again]", at) - at), again);
    }
    // A fresh soldier template has neither a skeleton nor a child template to set flags on.
    server.send(
        "ObjectTemplate.active myQVSoldier\nObjectTemplate.bindToSkeletonPart Bip01_Head 0\n"
        "ObjectTemplate.setIsFirstPersonPart 1\n");
    EXPECT_TRUE(server.waitForOutput("\nFORMAT_WARNING: Skeleton not loaded")) << server.out();
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: no templates added yet")) << server.out();
    // Its start values; a level of detail before any part and a pose outside the three refused.
    server.send(
        "echo <fresh\nObjectTemplate.healFactor\necho |\nObjectTemplate.selfHealFactor\necho |\n"
        "ObjectTemplate.repairFactor\necho |\nObjectTemplate.repairDistance\necho |\n"
        "ObjectTemplate.disarmMinesDistance\necho |\nObjectTemplate.healDistance\necho |\n");
    server.send(
        "ObjectTemplate.slowDownMod\necho |\nObjectTemplate.center1pHands\necho |\n"
        "ObjectTemplate.soldierStandingIcon\necho |\nObjectTemplate.radioLanguage\necho fresh>\n");
    EXPECT_TRUE(server.waitForOutput("<fresh0.1|0.1|0.1|3|2|5|0.4|0/0/0||fresh>")) << server.out();
    server.send("ObjectTemplate.setLodValue 1\nObjectTemplate.setPoseCameraPos 3 1/1/1\n");
    EXPECT_TRUE(
        server.waitForOutput("\nSTREAM_WARNING: no templates added yet\nSTREAM_WARNING: ObjectTemplate."
                             "setPoseCameraPos: pose 3 refused, the poses are 0 to 2"))
        << server.out();
    // The sample's soldiers take their icons and radio language from their script; the game's
    // constants name poses, sound triggers and animation flags.
    server.send(
        "ObjectTemplate.active SouthUniform\necho <south\nObjectTemplate.radioLanguage\necho |\n"
        "ObjectTemplate.soldierProneIcon\necho |\nObjectTemplate.healFactor\necho |\necho c_AsmIsLying\n"
        "echo |\necho c_SstKilled\necho south>\n");
    EXPECT_TRUE(server.waitForOutput("<southSouth|Hud/south_prone.tga|0.2|64|21south>")) << server.out();
    // The sample's soldier writes the bundle template's lines only: its skeleton, collision bones,
    // angles and part flags are none of them.
    server.send("ObjectTemplate.printScript NorthUniform\necho [soldier-end]\n");
    ASSERT_TRUE(server.waitForOutput("[soldier-end]")) << server.out();
    {
        const std::string out = server.out();
        const size_t from = out.find("ObjectTemplate.create QVSoldier NorthUniform\n");
        ASSERT_NE(from, std::string::npos) << out;
        const std::string script = out.substr(from, out.find("[soldier-end]") - from);
        EXPECT_TRUE(contains(script, "ObjectTemplate.addTemplate SoldierHitPart\n")) << script;
        EXPECT_TRUE(contains(script, "ObjectTemplate.setNetworkableInfo SoldierInfo\n")) << script;
        for (const char* own : {"createSkeleton", "setSkeletonCollisionBone", "setTurnLeftRightAngle",
                                "setIsFirstPersonPart", "PointUpDownAngle"})
            EXPECT_FALSE(contains(script, own)) << own << script;
    }
    // Sent as one block: lines that arrive in one read print their answers as one.
    server.send(
        "echo <\nAdmin.collisionLatency\necho |\nAdmin.collisionLatency 0\nAdmin.collisionLatency\necho |\n"
        "Object.renderLines\necho |\nObject.active hut1\nObject.renderLines\necho |\n"
        "ObjectTemplate.active myQVSoldier\nObject.renderLines\necho >\n");
    // The answers: 0.1, 0 after the set, and the switch off with no object, with the hut and with a
    // soldier template active (the two selections answer nothing).
    EXPECT_TRUE(server.waitForOutput("<0.1|0|0|0|0>")) << server.out();

    server.send("admin.enableRemoteConsole boss Pw7xQz " + std::to_string(port) + "\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: initServices")) << server.out();
    auto remote = [&](const std::string& line) {
        return rconClient(port, "boss", "Pw7xQz", "[\"ConsoleMessage\", \"" + line + "\"]");
    };
    // Every kind over one connection: each request's answer is one batch.
    std::string requests;
    for (const char* kind : kKinds)
        requests += std::string(" --request '[\"ConsoleMessage\", \"ObjectTemplate.create ") + kind + " r" + kind +
                    "\"]' --request '[\"ConsoleMessage\", \"ObjectTemplate.printScript\"]'";
    std::string reply = rconClient(port, "boss", "Pw7xQz", "", requests);
    for (const char* kind : kKinds) {
        const std::string name = std::string("r") + kind;
        EXPECT_TRUE(contains(reply, "[\"" + name + "\"], [\"ObjectTemplate.create " + kind + " " + name + "\\n"))
            << kind << reply;
    }
    reply = remote("Admin.collisionLatency 0.25");
    EXPECT_TRUE(contains(reply, "\"batches\": [[\"\"]]")) << reply;
    reply = remote("Admin.collisionLatency");
    EXPECT_TRUE(contains(reply, "\"batches\": [[\"0.25\"]]")) << reply;
    reply = remote("Object.renderLines");
    EXPECT_TRUE(contains(reply, "\"batches\": [[\"0\"]]")) << reply;
    reply = remote("echo c_AsmIsLying");
    EXPECT_TRUE(contains(reply, "\"batches\": [[\"64\"]]")) << reply;
    reply = remote("echo c_SstKilled");
    EXPECT_TRUE(contains(reply, "\"batches\": [[\"21\"]]")) << reply;
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
    const std::string out = server.out();
    EXPECT_FALSE(contains(out, "Unknown object or method!")) << out;
    EXPECT_FALSE(contains(out, "ERROR")) << out;
}

// Typed on standard input: a fresh projectile template's answers and its conversions, a fresh kit's,
// the kit words, a kit part that answers no item command, and the six commands of a placed sample
// soldier made by Object.create, which a placed crate answers none of.
TEST(GameObjectCommandsProgram, ProjectilesKitsAndAPlacedSoldierOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    // Each line with its answer and what it printed on the channels, which comes out before the
    // answer (null: not compared).
    struct Step {
        const char* line;
        const char* answer;
        const char* printed;
    };
    const Step steps[] = {
        {"ObjectTemplate.create Projectile fresh", "fresh", ""},
        {"ObjectTemplate.timeToLive", "CRD_UNIFORM/3/0/0", ""},
        {"ObjectTemplate.gravityModifier", "1", ""},
        {"ObjectTemplate.explodeNearEnemyDistance", "-1", ""},
        {"ObjectTemplate.radius", "10", ""},
        {"ObjectTemplate.material2", "-1", ""},
        {"ObjectTemplate.minDamage", "1", ""},
        {"ObjectTemplate.forceOnExplosion", "150", ""},
        {"ObjectTemplate.YModOnExplosion", "1", ""},
        {"ObjectTemplate.dieAfterColl", "1", ""},
        {"ObjectTemplate.detonateOnWaterCollision", "1", ""},
        {"ObjectTemplate.minDist", "2", ""},
        {"ObjectTemplate.maxDist", "10", ""},
        {"ObjectTemplate.minDistAlpha", "1", ""},
        {"ObjectTemplate.maxDistAlpha", "0.2", ""},
        {"ObjectTemplate.timeToRemoveTK", "-1", ""},
        {"ObjectTemplate.useMMOnEndEffect", "0", ""},
        {"ObjectTemplate.damageType 2.9", "", ""},
        {"ObjectTemplate.damageType", "2", ""},
        {"ObjectTemplate.damageType -2.9", "", ""},
        {"ObjectTemplate.damageType", "-2", ""},
        {"ObjectTemplate.timeToLive CRD_NORMAL/5/1/1", "", ""},
        {"ObjectTemplate.timeToLive", "CRD_NORMAL/5/1/1", ""},
        {"ObjectTemplate.timeToLive CRD_EXPONENTIAL", "", ""},
        {"ObjectTemplate.timeToLive", "CRD_EXPONENTIAL/0/0/0", ""},
        {"ObjectTemplate.create Kit freshKit", "freshKit", ""},
        {"ObjectTemplate.yawSpeed", "0", ""},
        {"ObjectTemplate.timeToLiveAftherDeath", "30", ""},
        {"ObjectTemplate.kitTeam", "0", ""},
        {"ObjectTemplate.itemType", "-1", ""},
        {"ObjectTemplate.team", "-1", ""},
        {"ObjectTemplate.type Medic", "", ""},
        {"ObjectTemplate.type", "KTMedic", ""},
        {"ObjectTemplate.type 1", "", ""},
        {"ObjectTemplate.type KTMedic", "", ""},
        {"ObjectTemplate.type", "KTMedic", ""},
        {"ObjectTemplate.type 1", "", ""},
        {"ObjectTemplate.type 3", "", ""},
        {"ObjectTemplate.type", "KTMedic", ""},
        {"ObjectTemplate.create KitPart freshPart", "freshPart", ""},
        {"ObjectTemplate.itemType", "Unknown object or method!", ""},
        {"ObjectTemplate.yawSpeed", "Unknown object or method!", ""},
        {"ObjectTemplate.team", "Unknown object or method!", ""},
        {"ObjectTemplate.teamChange", "Unknown object or method!", ""},
        {"ObjectTemplate.copyLinksCount", "0", ""},
        // The sample's bullet: its fall-off and fading.
        {"ObjectTemplate.active RifleBullet", "", ""},
        {"ObjectTemplate.minDamage", "0.5", ""},
        {"ObjectTemplate.distToMinDamage", "300", ""},
        {"ObjectTemplate.maxDist", "50", ""},
        // A placed soldier.
        {"Object.create NorthUniform", nullptr, nullptr},
        {"Object.addItem NoSuchTemplate 2", "", ""},
        {"Object.addItem AmmoCrate 2", "", "STREAM_ERROR: addItem(), not an item: AmmoCrate"},
        {"Object.setAnimationState 2 x", "", ""},
        {"Object.setAnimationState 0 NoSuchState", "", ""},
        {"Object.setFirstPerson 1", "", ""},
        {"Object.addKitByName NoSuchKit", "", ""},
        // The helmet hangs on the head bone of the placed soldier, which has no player.
        {"Object.addKitByName NorthMedicKit", "", "STREAM_DEBUG: kit parts are added to a soldier without a player"},
        {"Object.handleDamage 10", "", ""},
        {"Object.handleDamage -10", "", ""},
        // A placed crate answers none of them.
        {"Object.create AmmoCrate", nullptr, nullptr},
        {"Object.handleDamage 1", "Unknown object or method!", ""},
        {"Object.addItem RifleBullet 2", "Unknown object or method!", ""},
        {"Object.showAnimationStateInfo", "Unknown object or method!", ""},
    };
    int marker = 0;
    for (const Step& step : steps) {
        const std::string got = typed(step.line);
        ++marker;
        if (step.answer != nullptr) {
            EXPECT_EQ(got, step.answer) << step.line;
        }
        if (step.printed == nullptr) continue;
        const std::string out = server.out();
        const std::string before = ">>typed" + std::to_string(marker - 1) + ">>";
        const size_t from = marker == 1 ? 0 : out.find(before) + before.size();
        std::string printed = out.substr(from, out.find("<<typed" + std::to_string(marker) + "<<") - from);
        // The object grid's rebalancing report may come at any step: it is left out; so are the
        // network manager's lines on what a step registers (the rifle of a kit makes its pool of
        // bullets on the server).
        for (const char* report :
             {"STREAM_DEBUG: Before balanceTree weight:", "STREAM_DEBUG: After  balanceTree weight:",
              "STREAM_DEBUG: Adding descriptor for object of template", "STREAM_DEBUG: Minimum bit size is "})
            for (size_t at; (at = printed.find(report)) != std::string::npos;) {
                const size_t end = printed.find('\n', at);
                printed.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
            }
        while (!printed.empty() && printed.front() == '\n') printed.erase(0, 1);
        while (!printed.empty() && printed.back() == '\n') printed.pop_back();
        if (marker > 1) {
            EXPECT_EQ(printed, step.printed) << step.line;
        }
    }
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
    EXPECT_FALSE(contains(server.out(), "unknown kittype")) << server.out();
    EXPECT_FALSE(contains(server.out(), "wrong index")) << server.out();
}

// The text between the first "<<" and the next ">>" of the output.
std::string between(const std::string& out) {
    const size_t first = out.find("<<");
    const size_t last = first == std::string::npos ? first : out.find(">>", first + 2);
    return last == std::string::npos ? std::string() : out.substr(first + 2, last - first - 2);
}

// A soldier, an animated bundle, a projectile, an item, a kit part and a kit template set by every
// command of their kind, printed, read back on a fresh server and printed again: the same text, no
// line refused or unknown.
TEST(GameObjectCommandsProgram, TemplateScriptsOfSixKindsReadBackOnAFreshServer) {
    const struct {
        const char* name;
        const char* lines;
    } kinds[] = {
        {"Trooper",
         "ObjectTemplate.create QVSoldier Trooper\nObjectTemplate.createSkeleton Animations/Soldier.ske\n"
         "ObjectTemplate.hasMobilePhysics 1\nObjectTemplate.setPoseCameraPos c_QvSoldierCrouching 0/1.1/0\n"
         "ObjectTemplate.setSkeletonCollisionBone Bip01_Head 0.15 0.1 2\nObjectTemplate.setLodDistance 400\n"
         "ObjectTemplate.setAnimationState 0 Lb_Idle\nObjectTemplate.setAnimationState 1 Ub_Idle\n"
         "ObjectTemplate.setTurnLeftRightAngle 40 60\nObjectTemplate.setPointUpDownAngle 80 70\n"
         "ObjectTemplate.setLiePointUpDownAngle 30 -20\nObjectTemplate.setCharacterHeight -1\n"
         "ObjectTemplate.center1pHands 0/1.4/0.2\nObjectTemplate.set1pFov 0.5\nObjectTemplate.setParachuteDrag 2\n"
         "ObjectTemplate.setParachuteSpeed 3\nObjectTemplate.healFactor 0.2\nObjectTemplate.selfHealFactor 0.3\n"
         "ObjectTemplate.repairFactor 0.4\nObjectTemplate.repairDistance 4\nObjectTemplate.disarmMinesDistance 1\n"
         "ObjectTemplate.healDistance 6\nObjectTemplate.id 900\nObjectTemplate.soldierStandingIcon s.tga\n"
         "ObjectTemplate.soldierCrouchIcon c.tga\nObjectTemplate.soldierProneIcon p.tga\n"
         "ObjectTemplate.controlPointIcon cp.tga\nObjectTemplate.minimapIcon m.tga\nObjectTemplate.ticketIcon t.tga\n"
         "ObjectTemplate.teamFlagIcon f.tga\nObjectTemplate.radioLanguage North\nObjectTemplate.slowDownMod 0.5\n"
         "ObjectTemplate.addTemplate SoldierHitPart\nObjectTemplate.bindToSkeletonPart Bip01_Spine 0\n"
         "ObjectTemplate.setLodValue 1\nObjectTemplate.addTemplate SoldierCamera\nObjectTemplate.setPosition 0/1.6/0\n"
         "ObjectTemplate.setIsFirstPersonPart 1\n"},
        {"Rig",
         "ObjectTemplate.create AnimatedBundle Rig\nObjectTemplate.createSkeleton Animations/Soldier.ske\n"
         "ObjectTemplate.setAnimatedTextureSpeed 0.5/-2\nObjectTemplate.setCheckBoneDistance 0.75\n"
         "ObjectTemplate.useSkeletonPartAsMain x\nObjectTemplate.setAnimationState Lb_Idle\n"
         "ObjectTemplate.addTemplate SoldierHitPart\nObjectTemplate.setPosition 0/0.5/1\n"
         "ObjectTemplate.bindToSkeletonPart Bip01_Head\nObjectTemplate.useAsBone 0/0.25/0\n"
         "ObjectTemplate.setBoneOriginOffset 0/-1/0.125\nObjectTemplate.addSkeletonIK Bip01_R_Hand 0/0.1/0.2 90/0/45\n"
         "ObjectTemplate.addTemplate SoldierCamera\nObjectTemplate.useAsBone 0/1/0\n"
         "ObjectTemplate.buildSkeleton rig.ske\nObjectTemplate.buildSkin SoldierHitPart rig.skn\n"},
        {"Shell",
         "ObjectTemplate.create Projectile Shell\nObjectTemplate.setNetworkableInfo ProjectileInfo\n"
         "ObjectTemplate.timeToLive CRD_NORMAL/5/1/1\nObjectTemplate.damageType 1.9\n"
         "ObjectTemplate.explodeNearEnemyDistance 12.5\nObjectTemplate.gravityModifier 0.25\n"
         "ObjectTemplate.endEffectTemplate NotMadeYet\nObjectTemplate.startEffectTemplate NorThis\n"
         "ObjectTemplate.hasCollisionEffect 1\nObjectTemplate.hasOnTimeEffect 1\n"
         "ObjectTemplate.invisibleAtEndEffect 1\nObjectTemplate.dieAfterColl 0\nObjectTemplate.dieAtObjectHit 1\n"
         "ObjectTemplate.stopAtEndEffect 1\nObjectTemplate.invisible 1\nObjectTemplate.material 50\n"
         "ObjectTemplate.material2 51\nObjectTemplate.radius 3000000\nObjectTemplate.minDamage 0.25\n"
         "ObjectTemplate.distToStartLoseDamage 50\nObjectTemplate.distToMinDamage 150\nObjectTemplate.isSticky 1\n"
         "ObjectTemplate.damageOwner 1\nObjectTemplate.detonateOnWaterCollision 0\n"
         "ObjectTemplate.forceOnExplosion 300\nObjectTemplate.tracerScaler 0.5\nObjectTemplate.fadeOnDist 1\n"
         "ObjectTemplate.minDist 3\nObjectTemplate.maxDist 30\nObjectTemplate.minDistAlpha 0.9\n"
         "ObjectTemplate.maxDistAlpha 0.1\nObjectTemplate.YModOnExplosion 2\nObjectTemplate.useMMOnEndEffect 1\n"
         "ObjectTemplate.noFFSound 1\nObjectTemplate.timeToRemoveTK 2\nObjectTemplate.addTemplate SoldierHitPart\n"},
        {"Pistol",
         "ObjectTemplate.create Item Pistol\nObjectTemplate.itemType 2\nObjectTemplate.yawSpeed 45\n"
         "ObjectTemplate.team 1\nObjectTemplate.teamChange 1\nObjectTemplate.hasMobilePhysics 1\n"
         "ObjectTemplate.addTemplate SoldierHitPart\nObjectTemplate.setPosition 0/0.5/0\n"},
        {"Sleeve",
         "ObjectTemplate.create KitPart Sleeve\nObjectTemplate.boneName Bip01_L_UpperArm\n"
         "ObjectTemplate.copyLinksCount 2\nObjectTemplate.setTeamGeometry 1 northHelmet\n"
         "ObjectTemplate.setTeamGeometry 2 southHelmet\nObjectTemplate.addTemplate SoldierHitPart\n"},
        {"ScoutKit",
         "ObjectTemplate.create Kit ScoutKit\nObjectTemplate.setNetworkableInfo KitInfo\nObjectTemplate.type Scout\n"
         "ObjectTemplate.kitTeam 2\nObjectTemplate.timeToLiveAftherDeath 12\nObjectTemplate.itemType 4\n"
         "ObjectTemplate.healthBarIcon bar.tga\nObjectTemplate.healthBarFullIcon full.tga\n"
         "ObjectTemplate.addWeaponIcon rifle.tga\nObjectTemplate.addWeaponIcon rifle.tga\n"
         "ObjectTemplate.setKitIcon 2 scout.tga\nObjectTemplate.setKitName 2 Scout\n"
         "ObjectTemplate.setKitActiveName 2 Scout_chosen\nObjectTemplate.addTemplate Helmet\n"},
    };
    ServerProcess server;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        {
            // Through a script: standard input takes a limited amount at once.
            std::ofstream file(server.dir() / "setup.con");
            file << kind.lines;
        }
        RunResult first = server.run("", std::string("Console.run setup.con\necho <<\nObjectTemplate.printScript ") +
                                             kind.name + "\necho >>\nquit\n");
        const std::string script = between(first.out);
        ASSERT_TRUE(contains(script, std::string(" ") + kind.name + "\n")) << first.out;
        for (const char* refused : {"Unknown object or method!", "refused", "Skeleton part", ".ske not found",
                                    "Skeleton not loaded", "state not found"})
            EXPECT_FALSE(contains(first.out, refused)) << refused << first.out;
        if (std::string(kind.name) == "Rig") {
            // The builders wrote the skeleton; the hit part is no animated mesh to skin.
            EXPECT_TRUE(contains(first.out, "\nSTREAM_WARNING: buildSkeleton. nBones=2")) << first.out;
            EXPECT_TRUE(contains(first.out, "\nSTREAM_WARNING: buildSkin, template not found: SoldierHitPart"));
            EXPECT_TRUE(std::filesystem::exists(server.dir() / "rig.ske"));
        }
        {
            std::ofstream file(server.dir() / "readback.con");
            file << script;
        }
        RunResult again = server.run("", std::string("Console.run readback.con\necho <<\nObjectTemplate.printScript ") +
                                             kind.name + "\necho >>\nquit\n");
        EXPECT_FALSE(contains(again.out, "Unknown object or method!")) << again.out;
        EXPECT_FALSE(contains(again.out, "refused")) << again.out;
        EXPECT_EQ(between(again.out), script) << again.out;
    }
}

}  // namespace
