// Control point, flag, flag base and area object templates on the real program's standard input:
// the start values and area value rules a script meets, and a template of each kind with its
// settings printed, read back on a fresh server and printed again to the same text.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ServerProcess.h"
#include "support/TextPattern.h"

using korrin::test::contains;

namespace game_mode_templates_program {

// Serves both ways: the first test expects it as the answer to one query, the second requires that
// it never appears in the output.
const char* const kUnknown = "Unknown object or method!";

// Sends the lines one at a time, each followed by a marker it waits for (standard input takes a
// limited amount at once).
void sendLines(korrin::test::BackgroundServer& server, const std::string& lines, const std::string& tag) {
    // A failed wait leaves only this function, as ASSERT_TRUE does, so the remaining lines are not
    // sent but the calling test goes on.
    std::istringstream in(lines);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        // The tag and the running number make each marker its own, such as {set1}, and the closing
        // brace keeps {set1} from matching inside {set10}.
        const std::string marker = "{" + tag + std::to_string(++n) + "}";
        server.send(line + "\necho " + marker + "\n");
        ASSERT_TRUE(server.waitForOutput(marker)) << server.out();
    }
}

// One server answers a numbered series of queries, and the answers are checked together after it
// has quit. The queries build on each other: a line without a template name acts on the template
// created last, so their order matters.
TEST(GameModeTemplatesProgram, StartValuesAndAreaValuesAsAScriptMeetsThem) {
    korrin::test::ServerProcess game;
    korrin::test::BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nFORMAT_WARNING: Server is up and running")) << server.out();
    // Created outside the numbered list, so that query 1 is already a question about the new
    // point.
    sendLines(server, "ObjectTemplate.create ControlPoint freshPoint\n", "point");
    // A line's place here is its query number and must match the place of its answer in the
    // expected list below; a line added in the middle shifts all later numbers.
    const std::initializer_list<const char*> lines = {
        "ObjectTemplate.radius", "ObjectTemplate.team", "ObjectTemplate.timeToGetControl",
        "ObjectTemplate.timeToLoseControl", "ObjectTemplate.loseControlWhenEnemyClose",
        "ObjectTemplate.minNrToTakeControl", "ObjectTemplate.spawnGroupId", "ObjectTemplate.objectSpawnerId",
        "ObjectTemplate.areaValueTeam1", "ObjectTemplate.areaValueTeam2", "ObjectTemplate.controlPointName",
        // Queries 12-16: both area values at once, then one.
        "ObjectTemplate.areaValue 7", "ObjectTemplate.areaValueTeam1", "ObjectTemplate.areaValueTeam2",
        "ObjectTemplate.areaValueTeam2 3", "ObjectTemplate.areaValueTeam1",
        // Query 17: a setter without its value.
        "ObjectTemplate.setAreaValue",
        // Queries 18-20: a new flag and its start values.
        "ObjectTemplate.create Flag freshFlag", "ObjectTemplate.timeToReSpawn", "ObjectTemplate.radius",
        // Queries 21-24: a new flag base and its start values.
        "ObjectTemplate.create FlagBase freshBase", "ObjectTemplate.flagTemplate", "ObjectTemplate.timeToReSpawn",
        "ObjectTemplate.team",
        // Queries 25-27: a new area object; a trigger radius of -5 reads back as 5.
        "ObjectTemplate.create AreaObject freshArea", "ObjectTemplate.triggerRadius -5",
        "ObjectTemplate.triggerRadius"};
    // Each answer between markers: "<n=" answer ">".
    int query = 0;
    // The marker stands after the closing ">", so once it is seen the whole answer has been
    // printed. Waiting here also keeps one query's answer from running into the next one's marks.
    for (const char* line : lines) {
        const std::string n = std::to_string(++query);
        server.send("echo <" + n + "=\n" + line + "\necho >{q" + n + "}\n");
        ASSERT_TRUE(server.waitForOutput("{q" + n + "}")) << server.out();
    }
    // The output is taken after the wait for the exit, so it covers the whole run.
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
    const std::string out = server.out();
    // An empty string means that nothing may be printed between the marks, as for a setter that
    // succeeds. A create answers with the new name. Query 15 sets team 2 alone, so query 16 still
    // reads 7 for team 1, and query 23 shows that a flag base does not know timeToReSpawn.
    const char* const expected[] = {"10",
                                    "0",
                                    "5",
                                    "5",
                                    "1",
                                    "1",
                                    "-1",
                                    "-1",
                                    "0",
                                    "0",
                                    "",
                                    "",
                                    "7",
                                    "7",
                                    "",
                                    "7",
                                    "Too few arguments, the min no of arguments is 1!",
                                    "freshFlag",
                                    "-1",
                                    "0",
                                    "freshBase",
                                    "",
                                    kUnknown,
                                    "0",
                                    "freshArea",
                                    "",
                                    "5"};
    // Counts from 1 again as the queries did. The number is part of the searched text: "<13=7>"
    // cannot be satisfied by the 7 that query 14 prints.
    int n = 0;
    for (const char* answer : expected) {
        const std::string item = "<" + std::to_string(++n) + "=" + answer + ">";
        EXPECT_TRUE(contains(out, item)) << item << "\n" << out;
    }
}

// The templates' script lines as a content script gives them.
const char* const kSettings =
    "ObjectTemplate.create AnimatedBundle ridgeCloth\n"
    "ObjectTemplate.create ControlPoint ridge\n"
    "ObjectTemplate.addTemplate ridgeCloth\n"
    "ObjectTemplate.radius 12.5\nObjectTemplate.team 2\nObjectTemplate.timeToGetControl 7\n"
    "ObjectTemplate.timeToLoseControl 0.25\nObjectTemplate.disableIfEnemyInsideRadius 1\n"
    "ObjectTemplate.disableWhenLosingControl 1\nObjectTemplate.loseControlWhenEnemyClose 0\n"
    "ObjectTemplate.loseControlWhenNotClose 1\nObjectTemplate.spawnGroupId 3\nObjectTemplate.objectSpawnerId 4\n"
    "ObjectTemplate.areaValueTeam1 100\nObjectTemplate.areaValueTeam2 60\nObjectTemplate.setAreaValue 80\n"
    "ObjectTemplate.areaValue 90\nObjectTemplate.areaValueTeam2 40\nObjectTemplate.unableToChangeTeam 1\n"
    "ObjectTemplate.onlyTakeableByTeam 2\nObjectTemplate.minNrToTakeControl 3\n"
    "ObjectTemplate.controlPointName Ridge\nObjectTemplate.setTeamGeometry 2 southCloth\n"
    "ObjectTemplate.setTeamGeometry 1 northCloth\nObjectTemplate.setCheckBoneDistance 0.5\n"
    "ObjectTemplate.setAnimationState wave\n"
    "ObjectTemplate.create Flag ridgeFlag\nObjectTemplate.radius 3\nObjectTemplate.timeToReSpawn 15\n"
    "ObjectTemplate.create FlagBase ridgeBase\nObjectTemplate.flagTemplate ridgeFlag\nObjectTemplate.team 1\n"
    "ObjectTemplate.radius 5\nObjectTemplate.setFlagLocation 0/1/0 0/45/0\n"
    "ObjectTemplate.create AreaObject ridgeArea\nObjectTemplate.triggerRadius 2\nObjectTemplate.addLinePoint 1/2\n"
    "ObjectTemplate.addLinePoint -3.5/4\nObjectTemplate.addLinePoint 0/-6.25\n";

// Asks for the four templates between two marks that the between function cuts at. The flag comes
// before the flag base that names it, so the printed text can be run from top to bottom.
// ridgeCloth is not among them.
std::string printAll() {
    std::string text;
    for (const char* name : {"ridge", "ridgeFlag", "ridgeBase", "ridgeArea"})
        text += std::string("ObjectTemplate.printScript ") + name + "\n";
    return "echo <<templates\n" + text + "echo templates>>\n";
}

// Returns the text after the first opening mark up to the next closing mark, without the marks:
// "a<<b>>c" gives "b". A missing mark gives "(none)", which stays distinct from an empty text
// between two marks that are there.
std::string between(const std::string& out, const std::string& open, const std::string& close) {
    const size_t from = out.find(open);
    if (from == std::string::npos) return "(none)";
    const size_t to = out.find(close, from + open.size());
    return to == std::string::npos ? "(none)" : out.substr(from + open.size(), to - from - open.size());
}

// Round trip: settings go in, the printed script comes out, and that script alone, apart from the
// cloth, must rebuild templates that print the same. A setting that is printed wrongly or cannot
// be read back shows up as a difference.
TEST(GameModeTemplatesProgram, PrintedTemplatesReadBackOnAFreshServerToTheSameText) {
    korrin::test::ServerProcess game;
    std::string printed;
    {
        // The block ends the first server object before the second starts in the same directory;
        // only the printed text is carried over.
        korrin::test::BackgroundServer server(game.dir());
        ASSERT_TRUE(server.waitForOutput("\nFORMAT_WARNING: Server is up and running")) << server.out();
        sendLines(server, kSettings, "set");
        server.send(printAll() + "quit\n");
        EXPECT_NE(server.waitForExit(), -1);
        printed = between(server.out(), "<<templates", "templates>>");
        // Covers the settings as well as the print commands, since the whole output is searched.
        EXPECT_FALSE(contains(server.out(), kUnknown)) << server.out();
    }
    // Stops here when a mark is missing, because the text is sent as script lines further down.
    ASSERT_NE(printed, "(none)");
    // The values show which setting wins. Team 1 goes 100, 80, 90 and team 2 goes 60, 80, 90, 40,
    // since setAreaValue and areaValue write both, leaving 90 and 40. The geometries were given
    // for team 2 first but are printed in team order, and the line points keep the order in which
    // they were added.
    for (const char* expected :
         {"ObjectTemplate.create ControlPoint ridge\n", "ObjectTemplate.areaValueTeam1 90\n",
          "ObjectTemplate.areaValueTeam2 40\n",
          "ObjectTemplate.setTeamGeometry 1 northCloth\n"
          "ObjectTemplate.setTeamGeometry 2 southCloth\n",
          "ObjectTemplate.create Flag ridgeFlag\n", "ObjectTemplate.create FlagBase ridgeBase\n",
          "ObjectTemplate.triggerRadius 2\nObjectTemplate.addLinePoint 1/2\nObjectTemplate.addLinePoint -3.5/4\n"
          "ObjectTemplate.addLinePoint 0/-6.25\n"})
        EXPECT_TRUE(contains(printed, expected)) << expected << "\n" << printed;
    // The controlPointName line does not trip this search, as it has no "set" before "Name".
    EXPECT_FALSE(contains(printed, "setName")) << printed;

    // A fresh server: the cloth the point names, then the printed lines.
    korrin::test::BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nFORMAT_WARNING: Server is up and running")) << server.out();
    // The cloth needs its own create line because the printed text covers only the four templates.
    // The tag differs from the first run's.
    sendLines(server, "ObjectTemplate.create AnimatedBundle ridgeCloth\n" + printed, "again");
    server.send(printAll() + "quit\n");
    EXPECT_NE(server.waitForExit(), -1);
    const std::string out = server.out();
    // An exact comparison, so the order of the lines and the way numbers are written must be
    // repeated too.
    EXPECT_EQ(between(out, "<<templates", "templates>>"), printed) << out;
    // Equal texts alone would not show a line that was turned down on the way in, so the replies
    // are searched as well; "arguments" matches the too-few-arguments answer seen in the first
    // test.
    for (const char* refused : {kUnknown, "arguments", "refused"})
        EXPECT_FALSE(contains(out, refused)) << refused << out;
}

}  // namespace game_mode_templates_program
