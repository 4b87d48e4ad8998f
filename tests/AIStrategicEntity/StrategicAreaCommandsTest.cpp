// The level's strategic areas: the registry of areas and categories, the "AIStrategicArea"
// commands that level scripts build them with, and the area script the AI saves, which rebuilds
// the same areas through the same commands.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "AI/IAIPathfinding.h"
#include "AI/Module/AIConsole.h"
#include "AI/Module/AIModule.h"
#include "AI/Module/AISettings.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "support/ConsoleLine.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/FileReplace.h"
#include "Engine/Io/PathCheck.h"
#include "support/TestGame.h"
#include "engine/console/ConsoleObject.h"

using namespace vosk;
using korrin_test::AssertCapture;
using korrin_test::runLine;
namespace ai = vosk::qv::ai;
using zarn::Pos2;

namespace {

// ---- The registry ---------------------------------------------------------------------------

TEST(StrategicObjectRegistry, IdsAreIndicesAndCategoryRowsFollowTheObjects) {
    // The whole captured text is compared below, so the capture has to be in place before the
    // first call that can report. The comparison also proves that creating an area with an unknown
    // category name, while no categories exist, reports nothing.
    AssertCapture capture;
    ai::AIStrategicObjectManager manager;
    // With no categories at all, the unmatched name gives category 0 rather than -1. Further down,
    // "Nowhere" is just as unknown but categories exist by then, and that area gets -1.
    EXPECT_TRUE(manager.create("b", Pos2(0, 0), Pos2(3, 4), 1.0f, "ignored"));  // no categories: 0
    EXPECT_EQ(manager.getStrategicArea(0)->getCategory(), 0);
    EXPECT_EQ(manager.getNumberOfCategories(), 0);
    // The area says it is in category 0, but there is no row 0 yet, so the lookup returns null and
    // leaves one report in the form expression|message;. The text is matched exactly, spelling
    // included.
    EXPECT_EQ(manager.getStrategicObjectOfCategory(0, 0), nullptr);
    EXPECT_EQ(capture.expressions(),
              "category >= 0 && category < m_objectsPerCategory.size()|Catgory 0 is not a valid category.;");

    manager.createNewCategory("Front");  // made after an area: a null row as long as the objects
    // An ASSERT, because the next line indexes the row and an empty one would be read out of
    // bounds. The slot is null although area "b" holds category 0: a new row is padded to the
    // object count and does not collect the areas that already carry its number.
    ASSERT_EQ(manager.getStrategicObjectsOfCategory(0).size(), 1u);
    EXPECT_EQ(manager.getStrategicObjectsOfCategory(0)[0], nullptr);
    manager.createNewCategory("Back");
    // The numbers run Front 0, Back 1, Front 2. Looking up number 2 gives "Front", while looking
    // up "Front" gives 0, so name and number are not inverse for a name used twice.
    manager.createNewCategory("Front");  // twice: two numbers, the name keeps the first
    EXPECT_EQ(manager.getNumberOfCategories(), 3);
    EXPECT_EQ(manager.getCategoryName(2), "Front");
    EXPECT_EQ(manager.getCategoryFromName("Front"), 0);

    // This area gets id 1 and the next one id 2, since "b" took id 0. Its category "Back" is
    // number 1, which is why row 1, slot 1 holds it below.
    EXPECT_TRUE(manager.create("a", Pos2(0, 0), Pos2(1, 1), 1.0f, "Back"));
    EXPECT_TRUE(manager.create("c", Pos2(0, 0), Pos2(1, 1), 1.0f, "Nowhere"));  // unknown: no category
    // Ids follow the order of creation (b, a, c), whereas list() answers in name order (a, b, c).
    // Code that walks one must not assume the order of the other.
    for (int id : {0, 1, 2}) EXPECT_EQ(manager.getStrategicObject(id)->getId(), id);
    EXPECT_EQ(manager.getStrategicArea(2)->getCategory(), -1);
    EXPECT_EQ(manager.getStrategicObjectOfCategory(1, 1), manager.getStrategicObject(1));
    // Each of the three rows is as long as the object list, including row 2, which holds no area.
    // An object id can therefore index a row directly, with null meaning "not in this category".
    for (int c : {0, 1, 2}) EXPECT_EQ(manager.getStrategicObjectsOfCategory(c).size(), 3u);
    EXPECT_EQ(manager.list(), "a\nb\nc\n");

    // A taken name: reported, nothing made, no area active, the old one untouched.
    capture.get();
    // Position and temperature differ from those of the existing "a", so an overwrite would show.
    // The area created before this call was active; after the refusal none is, so a script that
    // goes on editing has to call setActive first.
    EXPECT_FALSE(manager.create("a", Pos2(9, 9), Pos2(10, 10), 5.0f, ""));
    EXPECT_EQ(manager.getActiveArea(), nullptr);
    EXPECT_EQ(manager.getStrategicObjects().size(), 3u);
    // Id 1 is "a", made with 1.0; the refused call carried 5.0.
    EXPECT_EQ(manager.getStrategicArea(1)->getBasicTemperature(), 1.0f);
    EXPECT_NE(capture.expressions().find("Strategic area with name a already exists."), std::string::npos);

    // Out of range: "" and an empty row after their reports; removing keeps the id.
    EXPECT_EQ(manager.getCategoryName(7), "");
    EXPECT_TRUE(manager.getStrategicObjectsOfCategory(-1).empty());
    EXPECT_EQ(manager.removeStrategicObject(1), manager.getStrategicObject(1));
    // Removing clears the object's slot in its category row, so a search by category no longer
    // meets it.
    EXPECT_EQ(manager.getStrategicObjectOfCategory(1, 1), nullptr);
    // Ids 0 to 2 were handed out, so 3 is the first one past the end and removing it yields null.
    EXPECT_EQ(manager.removeStrategicObject(3), nullptr);

    // Categories go together with the areas, so a script run after a reset has to create its
    // categories again before it names them.
    EXPECT_TRUE(manager.reset());
    EXPECT_EQ(manager.list(), "");
    EXPECT_EQ(manager.getNumberOfCategories(), 0);
    EXPECT_EQ(manager.getStrategicObject(0), nullptr);
}

TEST(StrategicObjectRegistry, ClosestObjectsNeighboursAndFlags) {
    AssertCapture capture;
    ai::AIStrategicObjectManager manager;
    // The search radius is the distance between the two corners given to create. Here both are the
    // same point, so it is 0; "near" spans 10/0 to 20/0 and gets 10, and so does "far" from 90/0
    // to 100/0.
    manager.create("point", Pos2(0, 0), Pos2(0, 0), 1.0f, "");   // radius 0: no pull
    manager.create("near", Pos2(10, 0), Pos2(20, 0), 1.0f, "");  // radius 10
    manager.create("far", Pos2(90, 0), Pos2(100, 0), 1.0f, "");
    const zarn::Vec3 atOrigin(0, 0, 0);
    // "point" lies exactly at the origin, yet "near", whose position is 20 away, is returned: the
    // radius weighs in the choice, not distance alone.
    EXPECT_EQ(manager.getClosestObject(atOrigin, 1), manager.getStrategicObject(1));
    EXPECT_EQ(manager.getClosestObject(atOrigin, -1, -1, 1), manager.getStrategicObject(1));  // 0 never wins
    manager.getStrategicArea(1)->addToLandingZoneUsers(3);
    // The third argument is matched against the landing zone users: with 3 registered on "near", a
    // search for 3 passes over it and takes "far", although that lies at 100 instead of 20.
    EXPECT_EQ(manager.getClosestObject(atOrigin, -1, 3, 1), manager.getStrategicObject(2));

    // The neighbour calls below work on the active area, so they would prove nothing if this
    // failed; hence the ASSERT.
    ASSERT_TRUE(manager.setActive("near"));
    EXPECT_TRUE(manager.addNeighbour("far"));
    EXPECT_TRUE(manager.addNeighbour("point"));
    EXPECT_FALSE(manager.addNeighbour("nowhere"));
    EXPECT_EQ(manager.getNeighbours(), "far\npoint\n");
    // Adding a neighbour writes to both sides: "near" lists "far", and "far" records "near" among
    // the objects that neighbour it.
    EXPECT_EQ(manager.getStrategicArea(2)->getNeighbouringObjects().size(), 1u);
    manager.setActive("far");
    // Now "near" and "far" list each other, so the removal that follows has a forward list to
    // empty in an area that is active and in one that is not.
    manager.addNeighbour("near");
    manager.removeAllNeighbours();  // every area's, not only the active one's
    EXPECT_TRUE(manager.getStrategicArea(1)->getNeighbours().empty());
    EXPECT_TRUE(manager.getStrategicArea(2)->getNeighbours().empty());
    // The record of who points at an area is kept apart from its own list: after the removal "far"
    // has no neighbours, but its entry for "near" is still there.
    EXPECT_EQ(manager.getStrategicArea(2)->getNeighbouringObjects().size(), 1u);

    // "far" is still the active area here. The -1 for Unknown is an answer and not a stored value:
    // the next call returns exactly 4096, the single bit 1 << 12, which it could not if -1 had
    // gone into the flags.
    EXPECT_EQ(manager.addObjectTypeFlag(ai::AIStrategicObject::Unknown), -1);
    EXPECT_EQ(manager.addObjectTypeFlag(ai::AIStrategicObject::Bridge), 4096);
    // An unknown name does not leave the previous area active but clears the choice. From here on
    // the flag calls answer -1, the same value an unknown type gets.
    EXPECT_FALSE(manager.setActive("nowhere"));
    EXPECT_EQ(manager.getActive(), "");
    EXPECT_EQ(manager.addObjectTypeFlag(ai::AIStrategicObject::Flank), -1);
    EXPECT_EQ(manager.getObjectTypeFlags(), -1);

    // Called on the class, so the mapping depends on no manager and no active area. Both cuts are
    // eight characters long, newline included: "1 Flank" and "20 East" are seven each.
    const std::string mapping = ai::AIStrategicObjectManager::getObjectTypeFlagMapping();
    EXPECT_EQ(mapping.substr(0, 8), "1 Flank\n");
    EXPECT_EQ(mapping.substr(mapping.size() - 8), "20 East\n");
    size_t lines = 0;
    // The comparison adds 1 for a newline and 0 otherwise, which gives one line per type, numbered
    // 1 to 20.
    for (char c : mapping) lines += c == '\n';
    EXPECT_EQ(lines, 20u);

    // A map restart keeps the areas at their start statuses.
    manager.setActive("near");
    // The side is set before the restart, so that afterwards the status of side 1 can be seen to
    // be Owned. The restart also switches the debug display off but leaves "near" active.
    manager.getActiveArea()->setSide(1);
    EXPECT_TRUE(manager.enableDebug(true));
    EXPECT_TRUE(manager.resetAreas());
    EXPECT_FALSE(manager.isDebugEnabled());
    EXPECT_EQ(manager.getActive(), "near");
    EXPECT_EQ(manager.getActiveArea()->getStatus(1), ai::StatusMap::Owned);
}

// A path finder with two named search maps, the first and "Boat"; unless both are open only the
// first has passable cells.
class NamedMaps final : public ai::IAIPathfinding {
public:
    // Constructing the object makes it the path finder that the AI sees, through the static
    // instance pointer; nothing else has to be registered. The default leaves "Boat" known by name
    // but without a passable cell.
    explicit NamedMaps(std::string first = "Tank", bool bothOpen = false)
        : mFirst(std::move(first)), mBothOpen(bothOpen) {
        instance = this;
    }
    // The pointer is cleared without a check whether it still refers to this object. One such
    // object has to be gone before the next is made, otherwise the late destructor would
    // unregister the newer one.
    ~NamedMaps() override { instance = nullptr; }
    bool reset() override { return true; }
    bool requireAStar(int&) override { return false; }
    void releaseAStar(int& handle) override { handle = -1; }
    int getNSearchMaps() const override { return 2; }
    // Must stay the inverse of getVehicleName and agree with the count of two above. The -1 for an
    // unknown name shows up in the expected text "Jeep(-1)".
    int getVehicleIndex(const std::string& name) const override { return name == mFirst ? 0 : name == "Boat" ? 1 : -1; }
    std::string getVehicleName(int v) const override { return v == 0 ? mFirst : v == 1 ? "Boat" : ""; }
    // The coordinates are ignored: a whole map is either passable or not. With the default, map 0
    // accepts any position and map 1 none.
    bool isValidPosition(int v, int, int, unsigned) const override { return mBothOpen || v == 0; }

private:
    std::string mFirst;
    bool mBothOpen;
};

TEST(StrategicObjectRegistry, OrderPositionsNeedThePathFinder) {
    std::ostringstream out;
    AssertCapture capture;
    // The channels now write into a local stream, so they must be detached before this function
    // returns. The checks up to that point are EXPECTs, which do not leave the function early.
    zarn::setChannelStream(&out);
    ai::AIStrategicObjectManager manager;
    manager.create("Ridge", Pos2(0, 0), Pos2(5, 5), 1.0f, "");
    // With no path finder the position cannot be checked and is refused. The reason arrives in two
    // places, as an assert report and as a line on the channel.
    EXPECT_FALSE(manager.setOrderPosition("Tank", Pos2(1, 1)));
    EXPECT_EQ(manager.listOrderPositions(), "");
    EXPECT_NE(capture.expressions().find("No pathfinding is active, cannot check if position is valid."),
              std::string::npos);
    EXPECT_NE(out.str().find("No active strategic map or no pathfunding initiated"), std::string::npos);

    NamedMaps maps;
    // Created after the path finder, so this area has an order position for each of the two maps;
    // it is also the active one from here on.
    manager.create("Dune", Pos2(0, 0), Pos2(5, 5), 1.0f, "");
    out.str("");
    EXPECT_FALSE(manager.setOrderPosition("Jeep", Pos2(1, 1)));
    EXPECT_NE(out.str().find("Search map for Jeep(-1) not found"), std::string::npos);
    // "Boat" is known, so the log says its map was found, but that map has no passable cell and
    // the position is refused. The two messages together separate this case from the unknown
    // "Jeep".
    EXPECT_FALSE(manager.setOrderPosition("Boat", Pos2(150, 2)));
    EXPECT_NE(out.str().find("150/2 is not a valid position in area: Dune"), std::string::npos);
    EXPECT_NE(out.str().find("Search map for Boat(1) found"), std::string::npos);
    EXPECT_TRUE(manager.setOrderPosition("Tank", Pos2(7.5f, 2)));
    // The refused order left nothing behind: "Boat" still shows 5/5, the area's own position,
    // while "Tank" shows the 7.5/2 that was accepted.
    EXPECT_EQ(manager.listOrderPositions(), "0 Tank 7.5/2\n1 Boat 5/5\n");
    zarn::setChannelStream(nullptr);
}

// ---- The commands ---------------------------------------------------------------------------

struct StrategicAreaCommands : ::testing::Test {
    // The channel stream comes first, so that whatever the set-up writes lands in the fixture's
    // buffer. The last call takes that text out again, so the first run() of a test sees only what
    // its own line wrote.
    StrategicAreaCommands() {
        zarn::setChannelStream(&channels);
        module->init();
        qv::game = &game;
        runLine("AI.init 1");
        korrin_test::takeChannelText(channels);
    }
    // The replacer and the game pointer are global and would otherwise reach into the next test.
    // The channels are detached last: closing the module may still write, and the buffer lives
    // until this body has ended.
    ~StrategicAreaCommands() override {
        zarn::io::setFileReplacer(nullptr);
        qv::game = nullptr;
        module->close();
        module->release();
        qv::ai::Module::kill();
        zarn::setChannelStream(nullptr);
    }
    // The answer, then what the channels wrote for the line (in that order: the operands of a `+`
    // are evaluated in no fixed order).
    std::string run(const std::string& line) {
        const std::string answer = runLine(line);
        return answer + korrin_test::takeChannelText(channels);
    }

    // The game is a member of the fixture and not a counted heap object, so the reference calls
    // change nothing and a release can never free it.
    class Level final : public korrin_test::TestGame {
    public:
        int addRef() override { return 1; }
        int release() override { return 1; }
        IBase* queryInterface(uint32_t) const override { return nullptr; }
        // The save appends "AI/StrategicAreas.con" to this path; the result is the key that save()
        // looks up.
        std::string getGameLevelPath() const override { return "levels/Tiny/"; }
    };
    // Takes the place of the write to disk. The text is filed under its path, a second write to
    // the same path replaces the first, and the answer is that the write succeeded.
    static bool keep(const std::string& path, const std::string& text, zarn::io::FileAccessMode) {
        files()[path] = text;
        return true;
    }
    // keep is handed over as a plain function and cannot reach the fixture, so the files live in a
    // function static. That map outlasts a single test, and whoever reads it has to clear it
    // first.
    static std::map<std::string, std::string>& files() {
        static std::map<std::string, std::string> written;
        return written;
    }
    std::string save() {
        // Without the clearing, a save that wrote nothing would hand back the text of an earlier
        // one. As it is, the lookup then yields an empty string.
        files().clear();
        zarn::io::setFileReplacer(&keep);
        // run() appends the channel text to the answer, so a bare "1" also proves that the save
        // gave no warning. The replacer stays installed until the fixture is destroyed.
        EXPECT_EQ(run("AIStrategicArea.saveAll"), "1");
        return files()["levels/Tiny/AI/StrategicAreas.con"];
    }
    // Runs a saved script line by line.
    void rebuild(const std::string& script) {
        // Blank lines and lines beginning with "rem " are the script's layout and are skipped; any
        // other line goes to the console one by one, as a level script would. Answers such as 0
        // are let through, so the callers compare the rebuilt state as well.
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line.rfind("rem ", 0) != 0) {
                const std::string answer = run(line);
                EXPECT_EQ(answer.find("Unknown object"), std::string::npos) << line;
                EXPECT_EQ(answer.find("STREAM_WARNING"), std::string::npos) << line << answer;
            }
    }

    Level game;
    std::ostringstream channels;
    // Created before the constructor body runs init on it, and given up through release() in the
    // destructor, not by delete.
    qv::ai::Module* module = new qv::ai::Module();
};

// Every command in registration order, with its counts and type names.
TEST_F(StrategicAreaCommands, RegisteredInOrderWithTheirTypes) {
    // The type name is compared for the first argument alone, so for create or setStatus it says
    // nothing about the later ones. A minimum of 0 with a maximum of 1 marks a command that both
    // reads and sets, such as category.
    struct Row {
        const char* name;
        int minArgs, maxArgs;
        const char* argType;
        const char* result;
    };
    // The order matters as much as the entries: the loop below pairs them by position, so a new
    // command needs its row at the place where it is registered.
    const Row rows[] = {
        {"create", 4, 5, "_STL::string", "bool"},
        {"setActive", 1, 1, "_STL::string", "bool"},
        {"getActive", 0, 0, "", "_STL::string"},
        {"addNeighbour", 1, 1, "_STL::string", "bool"},
        {"getNeighbours", 0, 0, "", "_STL::string"},
        {"drawVeahicleSearchRadi", 0, 1, "bool", "bool"},
        {"removeAllNeighbours", 0, 0, "", "void"},
        {"setPosition", 1, 1, "zarn::Pos2", "bool"},
        {"getPosition", 0, 0, "", "zarn::Pos2"},
        {"setTopLeftCorner", 1, 1, "zarn::Pos2", "bool"},
        {"getTopLeftCorner", 0, 0, "", "zarn::Pos2"},
        {"list", 0, 0, "", "_STL::string"},
        {"addObjectTypeFlag", 1, 1, "AIStrategicObject::StrategicObjectType", "int"},
        {"setObjectTypeFlags", 1, 1, "int", "int"},
        {"getObjectTypeFlags", 0, 0, "", "int"},
        {"removeObjectTypeFlag", 1, 1, "AIStrategicObject::StrategicObjectType", "int"},
        {"setStatus", 2, 2, "int", "StatusMap::Status"},
        {"category", 0, 1, "int", "int"},
        {"vehicleSearchRadius", 0, 1, "float", "float"},
        {"setTakeable", 2, 2, "int", "void"},
        {"isTakeable", 1, 1, "int", "bool"},
        {"removeAllObjectTypeFlags", 0, 0, "", "void"},
        {"getObjectTypeFlagMapping", 0, 0, "", "_STL::string"},
        {"getBasicTemperature", 0, 0, "", "float"},
        {"setBasicTemperature", 1, 1, "float", "void"},
        {"saveAll", 0, 0, "", "bool"},
        {"setOrderPosition", 2, 2, "_STL::string", "bool"},
        {"listOrderPositions", 0, 0, "", "_STL::string"},
        {"setSide", 1, 1, "int", "void"},
        {"getSide", 0, 0, "", "int"},
        {"enableDebug", 1, 1, "bool", "bool"},
        {"addAllowedUnit", 1, 1, "_STL::string", "void"},
        {"addExpelledUnit", 1, 1, "_STL::string", "void"},
        {"addAllowedVehicleGroup", 1, 1, "_STL::string", "void"},
        {"addLandingZoneUnit", 1, 1, "_STL::string", "void"},
        {"attachLandingZone", 1, 1, "_STL::string", "void"},
        {"listLandingZones", 0, 0, "", "_STL::string"},
        {"getTemperature", 1, 1, "int", "float"},
        {"getStatus", 1, 1, "int", "StatusMap::Status"},
        {"getNumberOfPresentUnits", 1, 1, "int", "int"},
        {"getNumberOfAvailableAttackers", 1, 1, "int", "int"},
        {"getNumberOfAvailableDefenders", 1, 1, "int", "int"},
        {"getNumberOfAssignedUnits", 1, 1, "int", "int"},
        {"getCategoryName", 1, 1, "int", "_STL::string"},
        {"getCategoryFromName", 1, 1, "_STL::string", "int"},
        {"createNewCategory", 1, 1, "_STL::string", "void"},
        {"showNeighbours", 0, 1, "bool", "bool"},
    };
    const Row* row = std::begin(rows);
    for (zarn::ConsoleObject* c : ai::aiStrategicAreaCommands()) {
        // The registered name starts with "aI", the tests type "AI" and the saved script partly
        // writes "ai". All three reach the same commands, so the spelling in a saved line is a
        // matter of exact text and not of lookup.
        ASSERT_EQ(c->getObjectName(), std::string("aIStrategicArea"));
        // This has to stop the test, because the lines below read through row and one command too
        // many would take it past the array.
        ASSERT_NE(row, std::end(rows));
        SCOPED_TRACE(row->name);
        EXPECT_EQ(std::string(c->getFunctionName()), row->name);
        EXPECT_EQ(c->getAccess(), 2u);
        EXPECT_EQ(c->getMinNoArgs(), row->minArgs);
        EXPECT_EQ(c->getMaxNoArgs(), row->maxArgs);
        if (row->maxArgs > 0) {
            EXPECT_EQ(std::string(c->getArgType(0)), row->argType);
        }
        EXPECT_EQ(std::string(c->getReturnType()), row->result);
        ++row;
    }
    // The other half of the count: if a command were missing at the end, the loop would finish
    // early and row would stop short of the end.
    EXPECT_EQ(row, std::end(rows));
}

// A level script's lines and what they answer, in order.
TEST_F(StrategicAreaCommands, ScriptLinesEditTheActiveArea) {
    // The steps share one state and cannot be reordered. The second create fails and leaves no
    // area active, so the flags read -1 until setActive. The radius 22.3607 is the distance from
    // 100/100 to 110/120, the root of 100 + 400. A new area becomes active by itself, which is why
    // addNeighbour after Hill edits Hill. Without an active area some commands answer -1 and
    // others "Unknown object or method!".
    const struct {
        const char* line;
        const char* answer;
    } steps[] = {
        {"AIStrategicArea.getTopLeftCorner", "Unknown object or method!"},
        {"AIStrategicArea.getObjectTypeFlags", "-1"},
        {"AIStrategicArea.create Ridge 100/100 110/120 7", "1"},
        {"AIStrategicArea.create Ridge 100/100 110/120 7", "0"},
        {"AIStrategicArea.getObjectTypeFlags", "-1"},
        {"AIStrategicArea.setActive Ridge", "1"},
        {"AIStrategicArea.getActive", "Ridge"},
        {"AIStrategicArea.getTopLeftCorner", "100/100"},
        {"AIStrategicArea.getPosition", "110/120"},
        {"AIStrategicArea.vehicleSearchRadius", "22.3607"},
        {"AIStrategicArea.addObjectTypeFlag Bridge", "4096"},
        {"AIStrategicArea.removeObjectTypeFlag Flank", "4098"},
        {"AIStrategicArea.addObjectTypeFlag Nonsense",
         "-1\nSTREAM_WARNING: Error: Nonsense is an unknown StrategicObjectType."},
        {"AIStrategicArea.setStatus 2 Hostile", "Hostile"},
        {"AIStrategicArea.getStatus 2", "Hostile"},
        {"AIStrategicArea.getSide", "0"},
        {"AIStrategicArea.getStatus 3", "Unknown\nSTREAM_WARNING: Error: Side is invalid: 3"},
        {"AIStrategicArea.setStatus 0 Owned", "Unknown\nSTREAM_WARNING: Error: Side is invalid: 0"},
        {"AIStrategicArea.isTakeable -1", "0\nSTREAM_WARNING: Error: Side is invalid: -1"},
        {"AIStrategicArea.getNumberOfAssignedUnits 9", "0\nSTREAM_WARNING: Error: Side is invalid: 9"},
        {"AIStrategicArea.setTakeable 2 0", ""},
        {"AIStrategicArea.isTakeable 2", "0"},
        {"AIStrategicArea.setSide 1", ""},
        {"AIStrategicArea.getSide", "1"},
        {"AIStrategicArea.getStatus 2", "Hostile"},
        {"AIStrategicArea.category", "0"},
        {"AIStrategicArea.category 3", ""},
        {"AIStrategicArea.category", "3"},
        {"AIStrategicArea.showNeighbours", "0"},
        {"AIStrategicArea.setBasicTemperature 12.5", ""},
        {"AIStrategicArea.getBasicTemperature", "12.5"},
        {"AIStrategicArea.create Hill 0/0 10/10 3 Front", "1"},
        {"AIStrategicArea.addNeighbour Ridge", "1"},
        {"AIStrategicArea.addNeighbour Nowhere", "0"},
        {"AIStrategicArea.getNeighbours", "Ridge\n"},
        {"AIStrategicArea.list", "Hill\nRidge\n"},
        {"AIStrategicArea.createNewCategory Front", ""},
        {"AIStrategicArea.getCategoryFromName Front", "0"},
        {"AIStrategicArea.getCategoryName 0", "Front"},
        {"AIStrategicArea.enableDebug 1", "1"},
        {"AIStrategicArea.drawVeahicleSearchRadi 1", ""},
        {"AIStrategicArea.drawVeahicleSearchRadi", "1"},
        {"AIStrategicArea.setActive Nowhere", "0"},
        {"AIStrategicArea.getActive", "Unknown object or method!"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        // Equality over answer and channel text together: a step whose expected answer has no
        // STREAM_WARNING also states that the line stays silent.
        EXPECT_EQ(run(step.line), step.answer);
    }
}

// Names a script could not read back, and numbers that are none, change nothing.
TEST_F(StrategicAreaCommands, UnwritableNamesAndNonFiniteNumbersAreRefused) {
    // One cause per line: a quote inside a name, a coordinate that is not a number, an infinite
    // temperature, and a control character in a category name.
    for (const char* line : {"AIStrategicArea.create Ri\"dge 0/0 1/1 1", "AIStrategicArea.create Dune nan/0 1/1 1",
                             "AIStrategicArea.create Dune 0/0 1/1 inf", "AIStrategicArea.createNewCategory x\x01y"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(run(line).find("STREAM_WARNING"), std::string::npos);
    }
    EXPECT_EQ(run("AIStrategicArea.list"), "");
    // The category count is read from the manager directly, since the area list says nothing about
    // categories.
    EXPECT_EQ(ai::AIStrategicObjectManager::getInstance()->getNumberOfCategories(), 0);
    // A valid area to test the setters on. Its values are distinct and known, so any change would
    // show in the four reads at the end.
    run("AIStrategicArea.create Dune 0/0 3/4 1");
    for (const char* line : {"AIStrategicArea.setPosition nan/1", "AIStrategicArea.setTopLeftCorner 1/-inf",
                             "AIStrategicArea.setBasicTemperature NaN", "AIStrategicArea.vehicleSearchRadius inf"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(run(line).find("STREAM_WARNING"), std::string::npos);
    }
    EXPECT_EQ(run("AIStrategicArea.getPosition"), "3/4");
    EXPECT_EQ(run("AIStrategicArea.getTopLeftCorner"), "0/0");
    EXPECT_EQ(run("AIStrategicArea.getBasicTemperature"), "1");
    // The radius is still the one derived from the corners: 3 and 4 apart gives 5.
    EXPECT_EQ(run("AIStrategicArea.vehicleSearchRadius"), "5");
}

// The saved script, line for line, and read back through the same commands to the same text.
TEST_F(StrategicAreaCommands, SavedScriptRebuildsTheAreas) {
    run("AIStrategicArea.create Ridge 100/100 110/120 7");
    run("AIStrategicArea.setActive Ridge");
    run("AIStrategicArea.addObjectTypeFlag Bridge");
    run("AIStrategicArea.removeObjectTypeFlag Flank");
    const std::string script = save();
    // Sections with nothing in them are left out: no groups, categories or zones appear. The side
    // is written even though it is 0, while the radius is not, because it is still the one the
    // create line yields.
    EXPECT_EQ(script,
              "rem *** Create strategic areas ***\n"
              "aiStrategicArea.create Ridge 100/100 110/120 7\n"
              "\n"
              "aiStrategicArea.setActive Ridge\n"
              "aiStrategicArea.addObjectTypeFlag Flank\n"
              "aiStrategicArea.addObjectTypeFlag Bridge\n"
              "aiStrategicArea.setSide 0\n"
              "\n");

    // Everything a script sets, over two areas named out of order and a shared landing zone.
    const auto vehicleTypes = [this] {
        // The saved script refers to vehicle types but does not define them. That is why this is a
        // lambda: the same lines have to run again after the reset, before the script does.
        for (const char* line : {"aiSettings.setNVehiclesTypes 3", "aiSettings.setVehicle 0 Jeep",
                                 "aiSettings.setVehicle 1 Tank", "aiSettings.setVehicle 2 LandingCraft"})
            run(line);
    };
    vehicleTypes();
    // Types 0 and 2 go to Wheels and type 1 to Tracks. The area keeps groups and not types in its
    // allowed list, so the "Tank" allowed below is saved as the group Tracks.
    run("aiSettings.createVehicleGroup Wheels");
    run("aiSettings.createVehicleGroup Tracks");
    run("aiSettings.addVehicleToVehicleGroup 0 Wheels");
    run("aiSettings.addVehicleToVehicleGroup 1 Tracks");
    run("aiSettings.addVehicleToVehicleGroup 2 Wheels");
    // The lines for b and for a need no setActive, because create makes the new area active. The
    // saved script does it differently: it creates all areas first and fills them afterwards,
    // since a neighbour line can only name an area that exists. The zone's corners 100/50 and
    // 20/80 are given crosswise and come back ordered as 20/50 and 100/80.
    for (const char* line : {
             "AIStrategicArea.createNewCategory Front",
             "AIStrategicArea.createNewCategory Rear",
             "AILandingZone.createLandingZone Beach 100/50 20/80 LZXMax",
             "AIStrategicArea.create b 0.1/2 1234567/3.5 0.5 Rear",
             "AIStrategicArea.addAllowedUnit Tank",
             "AIStrategicArea.addExpelledUnit Jeep",
             "AIStrategicArea.addLandingZoneUnit LandingCraft",
             "AIStrategicArea.attachLandingZone Beach",
             "AIStrategicArea.setSide 2",
             "AIStrategicArea.setTakeable 2 0",
             "AIStrategicArea.vehicleSearchRadius 40",
             "AIStrategicArea.create a -5/-5 5/5 20 Front",
             "AIStrategicArea.attachLandingZone Beach",
             "AIStrategicArea.addNeighbour b",
             "AIStrategicArea.addNeighbour Ridge",
             "AIStrategicArea.addObjectTypeFlag ControlPoint",
         })
        run(line);
    const std::string full = save();
    // Each piece is looked for anywhere in the script, but several run across a section boundary,
    // such as the one from "0.5 Rear" to the zone, and so pin the order of the sections too. In
    // byte order capital letters precede small ones, hence Ridge, a, b. The x of 1234567 is
    // written with six significant digits as 1.23457e+06.
    for (const char* expected : {
             "rem *** Create vehicle groups ***\n\naiSettings.createVehicleGroup Wheels\naiSettings.createVehicleGroup "
             "Tracks\n\nrem * add vehicles to the groups *\n\naiSettings.addVehicleToVehicleGroup 0 Wheels\n",
             "aiSettings.addVehicleToVehicleGroup 2 Wheels\n\n\nrem *** Create categories ***\n\n"
             "aiStrategicArea.createNewCategory Front\naiStrategicArea.createNewCategory Rear\n\n",
             // Names in byte order; Ridge was made before the categories, in category 0.
             "aiStrategicArea.create Ridge 100/100 110/120 7 Front\n\naiStrategicArea.create a -5/-5 5/5 20 Front\n\n"
             "aiStrategicArea.create b 0.1/2 1.23457e+06/3.5 0.5 Rear\n\n",
             // The zone both areas hold is created once, where the first of them is written.
             "0.5 Rear\n\nAILandingZone.createLandingZone Beach 20/50 100/80 LZXMax\n\naiStrategicArea.setActive "
             "Ridge\n",
             "aiStrategicArea.setActive b\nAIStrategicArea.addAllowedVehicleGroup "
             "Tracks\nAIStrategicArea.addExpelledUnit "
             "Jeep\nAIStrategicArea.addLandingZoneUnit LandingCraft\nAIStrategicArea.attachLandingZone Beach\n"
             "aiStrategicArea.setSide 2\naiStrategicArea.vehicleSearchRadius 40\naiStrategicArea.setTakeable 2 0\n\n",
             "aiStrategicArea.setActive a\nAIStrategicArea.attachLandingZone Beach\nAIStrategicArea.addNeighbour b\n"
             "AIStrategicArea.addNeighbour Ridge\naiStrategicArea.addObjectTypeFlag "
             "ControlPoint\naiStrategicArea.setSide 0\n\n",
         }) {
        SCOPED_TRACE(expected);
        EXPECT_NE(full.find(expected), std::string::npos) << full;
    }
    // A radius as the create line gives it is not written: the block of Ridge ends with its side.
    EXPECT_NE(full.find("aiStrategicArea.setSide 0\n\naiStrategicArea.setActive b"), std::string::npos);

    // The vehicle types come from the settings' own script, the rest from the saved one.
    run("AI.reset");
    vehicleTypes();
    rebuild(full);
    // The text is compared and not the stored numbers. The rounded 1.23457e+06 is read back as
    // 1234570, which prints the same, so saving settles after one round.
    EXPECT_EQ(save(), full);
}

// Everything a read-back script must give again: per area in name order its geometry, category,
// masks, zones, neighbours both ways, flags, side, radius, takeable sides, statuses and order
// positions; the zones; the groups and the group of each type.
std::string strategicState() {
    std::ostringstream out;
    // The neighbour lists hold the base type, which the cast turns into an area without checking.
    // It holds because the objects in these tests are made by the area command.
    const auto name = [](const ai::AIStrategicObject* o) {
        return static_cast<const ai::AIStrategicArea*>(o)->getName();
    };
    // Areas are written by name and in name order, never by id. The script creates them in name
    // order, so their ids can change: c, made first with id 0, comes back as the third area.
    for (const auto& [areaName, area] : ai::AIStrategicObjectManager::getInstance()->getStrategicAreas()) {
        out << areaName << ' ' << area->getTopLeftCorner().x << '/' << area->getTopLeftCorner().y << ' '
            << area->getPosition(1).x << '/' << area->getPosition(1).y << ' ' << area->getBasicTemperature() << " cat "
            << area->getCategory() << " masks " << area->getAllowedVehicleGroups() << ' '
            << area->getExpelledVehicleTypes() << ' ';
        // The landing zone users become 32 digits, type 0 on the left, so a difference shows
        // directly which type is affected.
        for (int t = 0; t < 32; ++t) out << (area->isLandingZoneUser(t) ? '1' : '0');
        out << " zones";
        for (const ai::AILandingZone* zone : area->getLandingZones()) out << ' ' << zone->getName();
        out << " next";
        for (const ai::AIStrategicObject* n : area->getNeighbours()) out << ' ' << name(n);
        out << " from";
        // The reverse links are written as well, because a rebuild has to restore them through
        // addNeighbour and no script line names them.
        for (const ai::AIStrategicObject* n : area->getNeighbouringObjects()) out << ' ' << name(n);
        out << " flags " << area->getObjectTypeFlags() << " side " << area->getSide() << " radius "
            << area->getVehicleSearchRadius() << " takeable " << area->isTakeable(1) << area->isTakeable(2)
            << " status " << area->getStatus(1) << ' ' << area->getStatus(2) << " orders";
        // Two order positions per area, one for each map of NamedMaps. A caller therefore needs
        // that path finder in place before its areas are created.
        for (int j = 0; j < 2; ++j) out << ' ' << area->getOrderPos(j, 1).x << '/' << area->getOrderPos(j, 1).y;
        out << '\n';
    }
    // This lists every zone of the manager, whether or not an area holds it, so an unattached zone
    // makes this text differ from what the script can restore.
    out << ai::AILandingZoneManager::getInstance()->listZones();
    const ai::IAISettings& settings = *ai::IAISettings::instance;
    for (int g = 0; g < settings.getNumberOfVehicleGroups(); ++g)
        out << "group " << settings.getVehicleGroupName(g) << '\n';
    // The group is written by number, so a rebuild must create the groups in their old order to
    // give the same text.
    for (int t = 0; t < settings.getNVehiclesTypes(); ++t)
        out << "type " << t << ' ' << settings.getVehicleGroup(t) << '\n';
    return out.str();
}

// Every section at once, with search maps: saved, the AI reset, the settings' vehicle types given
// again and the script run, nothing in it refused, the same state and, saved again, the same bytes.
// The zone three areas hold is created once.
TEST_F(StrategicAreaCommands, AWholeDescriptionReadsBackToTheSameState) {
    // Held in an optional so that the test can destroy the path finder and build a new one halfway
    // through. The object registers itself, so its lifetime decides whether the AI has maps.
    std::optional<NamedMaps> maps;
    // Both maps are passable here, because the areas below set an order for Boat, the second map,
    // which would otherwise be refused. The names match two of the vehicle types.
    maps.emplace("Soldier", true);
    const auto vehicleTypes = [this] {
        for (const char* line : {"aiSettings.setNVehiclesTypes 3", "aiSettings.setVehicle 0 Soldier",
                                 "aiSettings.setVehicle 1 Jeep", "aiSettings.setVehicle 2 Boat"})
            run(line);
    };
    vehicleTypes();
    // Area c is created first but names neither of the others; the links need their targets, so a
    // is linked to b and c once they exist, and c to a after a switch back. Type 0 is put in no
    // group by hand.
    for (const char* line :
         {"aiSettings.createVehicleGroup Infantry", "aiSettings.createVehicleGroup Land",
          "aiSettings.createVehicleGroup Sea", "aiSettings.addVehicleToVehicleGroup 1 Land",
          "aiSettings.addVehicleToVehicleGroup 2 Sea", "AIStrategicArea.createNewCategory Base",
          "AIStrategicArea.createNewCategory Hill", "AILandingZone.createLandingZone Shore 0/0 -10/5 ZMax",
          "AILandingZone.createLandingZone Lonely 1/1 2/2 XMin",  // held by no area: not saved
          "AILandingZone.createLandingZone Dock 30/30 40/35 LZXMin",
          // c first, then a and b: the zones are written in name order of the areas.
          "AIStrategicArea.create c 50/50 60/60 3 Hill", "AIStrategicArea.attachLandingZone Dock",
          "AIStrategicArea.attachLandingZone Shore", "AIStrategicArea.setOrderPosition Boat 1.5/2.25",
          "AIStrategicArea.addLandingZoneUnit Boat", "AIStrategicArea.setTakeable 1 0",
          "AIStrategicArea.create b 0/0 3/4 10 Hill", "AIStrategicArea.attachLandingZone Shore",
          "AIStrategicArea.addAllowedUnit Soldier", "AIStrategicArea.addAllowedVehicleGroup Sea",
          "AIStrategicArea.setSide 2", "AIStrategicArea.create a 100/50 110/50 0.5 Base",
          "AIStrategicArea.attachLandingZone Shore", "AIStrategicArea.addNeighbour b", "AIStrategicArea.addNeighbour c",
          "AIStrategicArea.setActive c", "AIStrategicArea.addNeighbour a", "AIStrategicArea.setActive a",
          "AIStrategicArea.setObjectTypeFlags 0", "AIStrategicArea.addObjectTypeFlag Bridge",
          "AIStrategicArea.addObjectTypeFlag Base", "AIStrategicArea.addExpelledUnit Soldier",
          "AIStrategicArea.addExpelledUnit Boat", "AIStrategicArea.setOrderPosition Soldier 101/52",
          "AIStrategicArea.setSide 1", "AIStrategicArea.vehicleSearchRadius 20", "AIStrategicArea.setTakeable 2 0"})
        EXPECT_EQ(run(line).find("STREAM_WARNING"), std::string::npos) << line;
    // Script and state are both taken before the reset, as it wipes what they describe.
    const std::string script = save(), state = strategicState();
    // Type 0 turns up in Infantry, group 0, without having been added. ZMax comes back as LZZMax,
    // with ordered corners. Shore precedes Dock although c attached Dock first, because a is
    // written before c and holds Shore. In area a the order for Boat was never set and is written
    // as the area's own position, 110/50; its radius of 20 is written because the corners give 10.
    for (const char* expected :
         {"aiSettings.addVehicleToVehicleGroup 0 Infantry\naiSettings.addVehicleToVehicleGroup 1 Land\n"
          "aiSettings.addVehicleToVehicleGroup 2 Sea\n\n\n",
          "AILandingZone.createLandingZone Shore -10/0 0/5 LZZMax\n\nAILandingZone.createLandingZone Dock 30/30 "
          "40/35 LZXMin\n\naiStrategicArea.setActive a\n",
          "aiStrategicArea.setActive a\nAIStrategicArea.addExpelledUnit Soldier\nAIStrategicArea.addExpelledUnit Boat\n"
          "AIStrategicArea.attachLandingZone Shore\nAIStrategicArea.addNeighbour b\nAIStrategicArea.addNeighbour c\n"
          "aiStrategicArea.addObjectTypeFlag Base\naiStrategicArea.addObjectTypeFlag Bridge\n"
          "AIStrategicArea.setOrderPosition Soldier 101/52\nAIStrategicArea.setOrderPosition Boat 110/50\n"
          "aiStrategicArea.setSide 1\naiStrategicArea.vehicleSearchRadius 20\naiStrategicArea.setTakeable 2 0\n\n",
          "aiStrategicArea.setActive b\nAIStrategicArea.addAllowedVehicleGroup Infantry\n"
          "AIStrategicArea.addAllowedVehicleGroup Sea\nAIStrategicArea.attachLandingZone Shore\n",
          "AIStrategicArea.addLandingZoneUnit Boat\nAIStrategicArea.attachLandingZone Dock\n"
          "AIStrategicArea.attachLandingZone Shore\nAIStrategicArea.addNeighbour a\n",
          "AIStrategicArea.setOrderPosition Boat 1.5/2.25\naiStrategicArea.setSide 0\n"
          "aiStrategicArea.setTakeable 1 0\n\n"}) {
        SCOPED_TRACE(expected);
        EXPECT_NE(script.find(expected), std::string::npos) << script;
    }
    EXPECT_EQ(script.find("Lonely"), std::string::npos);
    // First and last occurrence coincide, so the line stands there once. That it is there at all
    // is proved by the pieces above; without them two failed searches would compare equal too.
    EXPECT_EQ(script.find("createLandingZone Shore"), script.rfind("createLandingZone Shore"));

    // The reset takes the AI main object and its path finder; the level's maps come back before
    // its areas script runs.
    run("AI.reset");
    maps.reset();
    // The path finder must stand before the script runs, since the areas take their order
    // positions when they are created and the setOrderPosition lines check against the maps.
    maps.emplace("Soldier", true);
    vehicleTypes();
    // Started after the reset and the type lines, so it gathers the reports of the rebuild alone.
    AssertCapture capture;
    rebuild(script);
    EXPECT_EQ(capture.expressions(), "");  // no zone made twice, no name unknown
    std::string expectedState = state;
    const std::string lonely = "Lonely 1/1 2/2 0\n";
    // The unattached zone is in the old state but not in the script, so its line is taken out of
    // the expectation. If that line were absent, erase would throw on the failed search, so the
    // test cannot pass over it unnoticed.
    expectedState.erase(expectedState.find(lonely), lonely.size());
    EXPECT_EQ(strategicState(), expectedState);
    // A second save from the rebuilt areas gives the same bytes, so repeated saving and loading
    // does not drift.
    EXPECT_EQ(save(), script);
}

// The names a saved script writes back are refused when it could not read them back, with a
// warning naming the command: nothing is made or named.
TEST_F(StrategicAreaCommands, NamesTheScriptCouldNotReadBackAreRefused) {
    // Makes index 0 valid, so that the setVehicle lines can fail for their name and not for their
    // number.
    run("aiSettings.setNVehiclesTypes 1");
    // The names contain a quote or one of the characters 1, 31 and 127. "Be" and "ach" are
    // separate literals because a hex escape takes in every hex digit that follows: joined, the a
    // and c would become part of the number.
    for (const char* line :
         {"aiSettings.setVehicle 0 Je\"ep", "aiSettings.setVehicle 0 Je\x01p", "aiSettings.createVehicleGroup La\"nd",
          "aiSettings.createVehicleGroup La\x7fnd", "AILandingZone.createLandingZone Be\"ach 0/0 1/1 LZXMin",
          "AILandingZone.createLandingZone Be\x1f"
          "ach 0/0 1/1 LZXMin"}) {
        SCOPED_TRACE(line);
        const std::string answer = run(line);
        const std::string command = std::string(line).substr(0, std::string(line).find(' '));
        // Cuts the command down to its part from the dot, so that for setVehicle the answer must
        // contain .setVehicle: and an opening quote. The object name is left out, so its spelling
        // does not matter.
        EXPECT_NE(answer.find(command.substr(command.find('.')) + ": \""), std::string::npos) << answer;
        EXPECT_NE(answer.find("cannot be kept in a script"), std::string::npos) << answer;
    }
    EXPECT_EQ(run("AILandingZone.listZones"), "");
    // The type exists but still has no name, which the settings report when asked; a refused name
    // has not been stored in part.
    EXPECT_EQ(run("aiSettings.getVehicle 0"), "\nSTREAM_WARNING: Vehicle hasn't been set");
    EXPECT_EQ(ai::IAISettings::instance->getNumberOfVehicleGroups(), 0);
}

// The area masks hold what the script can name: types and groups 0 to 31 of the settings. A type
// beyond, a type in no group, an unknown group name leave them as they were; an unknown group
// leaves a type in its own.
TEST_F(StrategicAreaCommands, TheMasksTakeOnlyWhatTheScriptCanName) {
    // With 40 types, number 35 is a valid type for the settings and yet beyond the 32 bits of an
    // area's list. "Far" is therefore refused by the area and not as an unknown name.
    for (const char* line : {"aiSettings.setNVehiclesTypes 40", "aiSettings.setVehicle 0 Soldier",
                             "aiSettings.setVehicle 35 Far", "AIStrategicArea.create Dune 0/0 3/4 1"})
        run(line);
    // The order counts: "Soldier" is refused while no group exists, and Infantry is made only
    // after that. A null warning means the line is run for its effect and its answer is not
    // checked.
    const struct {
        const char* line;
        const char* warning;
    } refused[] = {
        {"AIStrategicArea.addAllowedUnit Soldier",
         "Error: vehicle group of Soldier is not one of the 32"},  // no group yet
        {"AIStrategicArea.addExpelledUnit Far", "Error: vehicle type Far is not one of the 32 an area's lists hold"},
        {"AIStrategicArea.addLandingZoneUnit Far", "Error: vehicle type Far is not one of the 32"},
        {"aiSettings.createVehicleGroup Infantry", nullptr},
        {"AIStrategicArea.addAllowedVehicleGroup Nope", nullptr},  // reported by the settings
        {"aiSettings.addVehicleToVehicleGroup 0 Nope", nullptr},
    };
    for (const auto& r : refused) {
        const std::string answer = run(r.line);
        if (r.warning != nullptr) {
            EXPECT_NE(answer.find(r.warning), std::string::npos) << r.line << answer;
        }
    }
    const ai::AIStrategicArea* dune = ai::AIStrategicObjectManager::getInstance()->getActiveArea();
    // -1 has all bits set, the starting value in which no group is singled out; 0 is the empty
    // list of expelled types.
    EXPECT_EQ(dune->getAllowedVehicleGroups(), -1);
    EXPECT_EQ(dune->getExpelledVehicleTypes(), 0);
    // 35 - 32 is 3, the bit that would be set if the type number wrapped round at 32.
    EXPECT_FALSE(dune->isLandingZoneUser(35 - 32));
    EXPECT_EQ(ai::IAISettings::instance->getVehicleGroup(0), 0);
    EXPECT_EQ(run("AIStrategicArea.addAllowedUnit Soldier"), "");
    // The same command that was refused above works now that type 0 is in group 0. The first
    // allowed group replaces the starting -1 and is not added to it, so the mask is 1 << 0, which
    // is 1.
    EXPECT_EQ(dune->getAllowedVehicleGroups(), 1);
}

// The unit operations name their vehicle types; an unknown one is reported and changes nothing.
TEST_F(StrategicAreaCommands, UnknownVehicleTypesAreReported) {
    run("aiSettings.setNVehiclesTypes 1");
    run("aiSettings.setVehicle 0 Jeep");
    run("AIStrategicArea.create Dune 0/0 3/4 1");
    AssertCapture capture;
    // Uses runLine and not run, since the check is on the assert reports and the channel text is
    // not looked at. Each of the three commands leaves one report.
    for (const char* line : {"AIStrategicArea.addAllowedUnit Hover", "AIStrategicArea.addExpelledUnit Hover",
                             "AIStrategicArea.addLandingZoneUnit Hover"})
        runLine(line);
    EXPECT_EQ(capture.expressions(),
              "vId != -1|Hover is unknown.;vId != -1|Hover is unknown.;vId != -1|Hover is unknown.;");
    const ai::AIStrategicArea* dune = ai::AIStrategicObjectManager::getInstance()->getActiveArea();
    // The same values as for a fresh area, so an unknown type, looked up as -1, has not been
    // turned into a bit.
    EXPECT_EQ(dune->getAllowedVehicleGroups(), -1);
    EXPECT_EQ(dune->getExpelledVehicleTypes(), 0);
    EXPECT_FALSE(dune->isLandingZoneUser(0));
}

// From the remote console the script stays inside the game folder: a level path that leads out is
// refused with a warning, and nothing is written.
TEST_F(StrategicAreaCommands, RemoteSaveKeepsInsideTheGameFolder) {
    struct Outside final : korrin_test::TestGame {
        int addRef() override { return 1; }
        int release() override { return 1; }
        IBase* queryInterface(uint32_t) const override { return nullptr; }
        std::string getGameLevelPath() const override { return "../elsewhere/"; }
    } outside;
    qv::game = &outside;
    run("AIStrategicArea.create Dune 0/0 3/4 1");
    // The map of written files is shared by the tests, so it is emptied before the check that
    // nothing was written.
    files().clear();
    zarn::io::setFileReplacer(&keep);
    {
        // The request counts as remote only while this object lives. The braces end it before the
        // second save, which then runs as a local one with the same path.
        zarn::io::RemoteRequestScope remote;
        const std::string answer = run("AIStrategicArea.saveAll");
        // The answer is the 0 of the failed command, then a line break and the warning from the
        // channel.
        EXPECT_EQ(answer.substr(0, 2), "0\n");
        EXPECT_NE(answer.find("STREAM_WARNING"), std::string::npos);
    }
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(run("AIStrategicArea.saveAll"), "1");  // the server's own console may
    // The same command now reaches the replacer under the outside path, so it was the remote scope
    // and not the path alone that stopped the first attempt.
    EXPECT_EQ(files().count("../elsewhere/AI/StrategicAreas.con"), 1u);
    // The substitute game is a local and is gone before the fixture's destructor runs, so the
    // global pointer goes back to the member.
    qv::game = &game;
}

// On the disk the save makes the level's missing "AI" folder.
TEST_F(StrategicAreaCommands, SavingMakesTheMissingAIFolder) {
    const std::filesystem::path level = std::filesystem::path(::testing::TempDir()) / "SaveLevel255";
    // Clears what an aborted run may have left. An "AI" folder from before would let the test pass
    // without the save having made one.
    std::filesystem::remove_all(level);
    struct Fresh final : korrin_test::TestGame {
        std::string path;
        int addRef() override { return 1; }
        int release() override { return 1; }
        IBase* queryInterface(uint32_t) const override { return nullptr; }
        std::string getGameLevelPath() const override { return path; }
    } fresh;
    // The closing slash is needed because the script's path is put together by appending to this
    // one.
    fresh.path = level.string() + "/";
    // Creates the level folder and deliberately not the "AI" folder within it. No replacer is
    // installed in this test, so the save goes to the real disk.
    std::filesystem::create_directories(level);
    qv::game = &fresh;
    run("AIStrategicArea.create Dune 0/0 3/4 1");
    EXPECT_EQ(run("AIStrategicArea.saveAll"), "1");
    std::ifstream file(level / "AI" / "StrategicAreas.con");
    std::ostringstream text;
    text << file.rdbuf();
    // 34 is the length of the heading, so the check does not depend on the line ending or on what
    // follows.
    EXPECT_EQ(text.str().substr(0, 34), "rem *** Create strategic areas ***");
    qv::game = &game;
    std::filesystem::remove_all(level);
}

// "AI.kill" forgets every area.
TEST_F(StrategicAreaCommands, KillEmptiesTheAreas) {
    run("AIStrategicArea.create Dune 0/0 3/4 1");
    run("AI.kill");
    // The command still answers, with an empty list and no "Unknown object". The destructor then
    // closes and kills the module as for the other tests, so both have to cope with an AI that is
    // already gone.
    EXPECT_EQ(run("AIStrategicArea.list"), "");
}

}  // namespace
