// The page switcher: the phases of both transitions with their records, a switch cut off by the
// next, the show levels it paints with, its walks by search mode, the history of the stack path
// node, path nodes read from menu files, and the focus lock during a switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menuframework/Effect.h"
#include "menuframework/PathNode.h"
#include "tests/menuframework/MenuNodeProbes.h"
#include "tests/menuframework/MenuTestSystem.h"
#include "tests/menuframework/MenuWriterFile.h"

namespace {

using namespace vosk::mosk;
using menutest::Log;
using menutest::LogPage;
using menutest::ProbeNode;

// The records of one page, in order ("X PreShow" -> "PreShow"); the log is emptied.
Log recordsOf(Log& log, const std::string& page) {
    Log out;
    for (const std::string& line : log) {
        if (line.rfind(page + " ", 0) == 0) out.push_back(line.substr(page.size() + 1));
    }
    return out;
}

// Three pages with a probe each under one path node, inside a parent with the pointer: the path
// node shows X and has had its first update.
struct Switcher {
    Switcher() {
        for (int i = 0; i < 3; ++i) {
            pages[i].setNextNode(0, &probes[i]);
            probes[i].order = &paintOrder;
            probes[i].label = pages[i].name();
        }
        path.setNextNode(0, &pages[0]);
        update(0);
    }
    bool update(float seconds) { return path.iterateUpdate(system, parent, rectangle, seconds); }
    void paint() {
        for (ProbeNode& p : probes) p.paints.clear();
        paintOrder.clear();
        EffectPipe pipe;
        path.iteratePaint(system, parent, rectangle, nullptr, pipe);
    }
    // Every page's records since the last call, as "X: ...; Y: ...; Z: ...".
    std::string records() {
        Log all = log;
        log.clear();
        std::string out;
        for (const char* page : {"X", "Y", "Z"}) {
            if (!out.empty()) out += " ";
            out += std::string(page) + ":";
            for (const std::string& r : recordsOf(all, page)) out += " " + r;
            out += ";";
        }
        return out;
    }

    menutest::FileSystem system;
    Log log;
    Log paintOrder;
    LogPage pages[3] = {{log, "X"}, {log, "Y"}, {log, "Z"}};
    ProbeNode probes[3];
    PathNode path;
    Mode parent{2, 2, true};
    Rectangle rectangle{-400, -300, 800, 600};
};

TEST(MenuPathNodes, TheTransitionsSendTheirRecordsAtThePhaseBoundariesAndPaintWithTheirLevels) {
    Switcher s;
    // A path node made in code shows its first page with a PostShow on its first update; the
    // mode of the shown page takes the focus and the pointer.
    EXPECT_EQ(s.records(), "X: PostShow GainFocus PointerIn; Y:; Z:;");
    ASSERT_TRUE(s.path.setPath(&s.pages[1], 0.5f, 0.5f, 0.5f, 0.5f, true));
    EXPECT_EQ(s.path.path(), &s.pages[0]) << "the switch starts at the next update";
    struct Row {
        float in, out;
        std::string records;
        float yShown;  // show level Y is painted with; -1 not painted
        float xShown;  // show level X is painted with; -1 not painted
    };
    const Row rows[] = {
        // X loses the focus with the mode it takes along as it starts to move out.
        {-0.5f, -0.5f, "X: PreWaitHide LostFocus; Y: PreWaitShow; Z:;", -1, 1},
        {0.0f, 0.0f, "X: PreHide; Y: PreShow; Z:;", -1, 1},
        {0.5f, 0.5f, "X:; Y:; Z:;", 0.5f, 0.5f},
        {1.0f, 1.0f, "X: PostHide; Y: PostShow; Z:;", 1, -1},
        {1.0f, 1.0f, "X:; Y:; Z:;", 1, -1},
    };
    int update = 1;
    for (const Row& row : rows) {
        ASSERT_TRUE(s.update(0.25f));
        EXPECT_FLOAT_EQ(s.path.inValue(), row.in) << "update " << update;
        EXPECT_FLOAT_EQ(s.path.outValue(), row.out) << "update " << update;
        EXPECT_EQ(s.records(), row.records) << "update " << update;
        s.paint();
        const std::vector<menutest::PaintSeen>& y = s.probes[1].paints;
        const std::vector<menutest::PaintSeen>& x = s.probes[0].paints;
        ASSERT_EQ(y.size(), row.yShown < 0 ? 0u : 1u) << "update " << update;
        if (!y.empty()) {
            EXPECT_FLOAT_EQ(y[0].showLevel, row.yShown) << "update " << update;
            if (row.yShown < 1) {
                EXPECT_EQ(y[0].direction, 1) << "update " << update;
            }
        }
        ASSERT_EQ(x.size(), row.xShown < 0 ? 0u : 1u) << "update " << update;
        if (!x.empty()) {
            EXPECT_FLOAT_EQ(x[0].showLevel, row.xShown) << "update " << update;
            if (row.xShown < 1) {
                EXPECT_EQ(x[0].direction, -1) << "update " << update;
            }
        }
        ++update;
    }
    EXPECT_EQ(s.path.getNodeOut(), nullptr);
    EXPECT_EQ(s.path.path(), &s.pages[1]);
}

TEST(MenuPathNodes, RequestsForThePageAskedForChangeNothingAndTimesCountByTheirMagnitude) {
    Switcher s;
    ASSERT_TRUE(s.path.setPath(&s.pages[1], 0.5f, 0.5f, 0.5f, 0.5f, true));
    // The second request for Y neither restarts the switch nor takes its times.
    EXPECT_TRUE(s.path.setPath(&s.pages[1], 5, 5, 5, 5, false));
    ASSERT_TRUE(s.update(0.25f));
    EXPECT_FLOAT_EQ(s.path.inValue(), -0.5f);
    EXPECT_TRUE(s.path.setPath(&s.pages[1], 5, 5, 5, 5, false));
    ASSERT_TRUE(s.update(0.25f));
    EXPECT_FLOAT_EQ(s.path.inValue(), 0.0f);

    for (float time : {2.0f, -2.0f}) {
        Switcher t;
        ASSERT_TRUE(t.path.setPath(&t.pages[1], time, time, 0, 0, true));
        ASSERT_TRUE(t.update(0.25f));
        EXPECT_FLOAT_EQ(t.path.inValue(), 0.125f) << time;
        EXPECT_FLOAT_EQ(t.path.outValue(), 0.125f) << time;
    }
    // A page without a name is refused: the switcher only refers to its pages.
    NameNode unnamed;
    EXPECT_FALSE(s.path.setPath(&unnamed, 0, 0, 0, 0, true));
    EXPECT_EQ(s.path.getNodeIn(), &s.pages[1]);
}

TEST(MenuPathNodes, ASwitchCutOffByTheNextCompletesTheMissingRecordsOnce) {
    struct Row {
        float outWait;
        std::string afterSecond;
        std::string printed;
        std::string rest;  // once the switch is over
    };
    const Row rows[] = {
        // X is halfway out, Y halfway in, when Z is asked for.
        {0.0f, "X: PostHide; Y: PostShow PreWaitHide PreHide LostFocus; Z: PreWaitShow PreShow;", "",
         "X:; Y: PostHide; Z: PostShow;"},
        // X is still waiting to hide: its PreHide comes with the cleanup line.
        {1.0f, "X: PreHide PostHide; Y: PostShow PreWaitHide LostFocus; Z: PreWaitShow PreShow;",
         "onPreHide cleanup\r\n", "X:; Y: PreHide PostHide; Z: PostShow;"},
    };
    for (const Row& row : rows) {
        Switcher s;
        s.records();
        ASSERT_TRUE(s.path.setPath(&s.pages[1], 0.5f, 0.5f, 0, row.outWait, true));
        ASSERT_TRUE(s.update(0.25f));
        s.records();
        EXPECT_FLOAT_EQ(s.path.inValue(), 0.5f);
        ASSERT_TRUE(s.path.setPath(&s.pages[2], 0.5f, 0.5f, 0, row.outWait, true));
        ASSERT_TRUE(s.update(0.25f));
        EXPECT_EQ(s.records(), row.afterSecond) << row.outWait;
        EXPECT_EQ(s.system.printed(), row.printed) << row.outWait;
        EXPECT_EQ(s.path.getNodeOut(), &s.pages[1]);
        EXPECT_EQ(s.path.path(), &s.pages[2]);
        for (int i = 0; i < 8; ++i) ASSERT_TRUE(s.update(0.25f));
        EXPECT_EQ(s.records(), row.rest) << row.outWait;
        EXPECT_EQ(s.path.getNodeOut(), nullptr);
    }
}

TEST(MenuPathNodes, PaintOrderWalksAndFocusLockDuringASwitch) {
    for (bool outFirst : {true, false}) {
        Switcher s;
        ASSERT_TRUE(s.path.setPath(&s.pages[1], 1, 1, 0, 0, outFirst));
        ASSERT_TRUE(s.update(0.25f));
        s.paint();
        EXPECT_EQ(s.paintOrder, outFirst ? Log({"X", "Y"}) : Log({"Y", "X"}));
    }

    // Search mode 0: the page moving out, then the shown page; 1 the shown page; 2 the page
    // moving out, and nothing without one; other modes nothing.
    Switcher s;
    auto visit = [&](int mode) {
        menutest::VisitIterator walk(static_cast<Iterator::SearchMode>(mode));
        Node* start = &s.path;
        walk.iterate(s.system, start, s.rectangle, s.parent);
        std::string pages;
        for (Node* n : walk.visited) {
            if (n->name() != nullptr && n != &s.path) pages += n->name();
        }
        return pages;
    };
    EXPECT_EQ(visit(2), "");
    ASSERT_TRUE(s.path.setPath(&s.pages[1], 1, 1, 0, 0, true));
    ASSERT_TRUE(s.update(0.25f));
    EXPECT_EQ(visit(0), "XY");
    EXPECT_EQ(visit(1), "Y");
    EXPECT_EQ(visit(2), "X");
    EXPECT_EQ(visit(3), "");

    // While the focus is locked, a switch moves no focus: the page moving out keeps it until the
    // lock is given back.
    Switcher locked;
    locked.records();
    locked.system.increaseLockCount();
    ASSERT_TRUE(locked.path.setPath(&locked.pages[1], 1, 1, 0, 0, true));
    ASSERT_TRUE(locked.update(0.25f));
    EXPECT_EQ(locked.records(), "X: PreWaitHide PreHide; Y: PreWaitShow PreShow; Z:;");
    EXPECT_TRUE(locked.path.outMode().focusFlag());
    locked.system.decreaseLockCount();
    ASSERT_TRUE(locked.update(0.25f));
    EXPECT_EQ(locked.records(), "X: LostFocus; Y:; Z:;");
}

TEST(MenuPathNodes, TheStackKeepsPagesAndGoesBackToTheBottomEntry) {
    menutest::FileSystem system;
    Log log;
    LogPage a(log, "A"), b(log, "B"), c(log, "C");
    StackPathNode path;
    // Nothing asked for yet: nothing to push.
    ASSERT_TRUE(path.insertPath(system, &a, 0, 0, 0, 0, true));
    EXPECT_EQ(path.stackSize(), 0);
    ASSERT_TRUE(path.insertPath(system, &b, 0, 0, 0, 0, true));
    ASSERT_TRUE(path.insertPath(system, &c, 0, 0, 0, 0, true));
    ASSERT_EQ(path.stackSize(), 2);
    EXPECT_EQ(path.stackPage(0), &b);
    EXPECT_EQ(path.stackPage(1), &a);
    // Five asked for, two there: both go and the bottom one is shown.
    EXPECT_TRUE(path.removePath(0, 0, 0, 0, true, 5));
    EXPECT_EQ(path.stackSize(), 0);
    EXPECT_EQ(path.getNodeIn(), &a);
    EXPECT_FALSE(path.removePath(0, 0, 0, 0, true, 1));
    EXPECT_FALSE(path.removePath(0, 0, 0, 0, true, 0));
    EXPECT_EQ(path.getNodeIn(), &a);
    // A plain switch forgets the history.
    ASSERT_TRUE(path.insertPath(system, &b, 0, 0, 0, 0, true));
    ASSERT_EQ(path.stackSize(), 1);
    ASSERT_TRUE(path.setPath(&c, 0, 0, 0, 0, true));
    EXPECT_EQ(path.stackSize(), 0);
}

// A path node and its page from a menu file: the switch is over at once, and the page shown must
// be a named page node.
TEST(MenuPathNodes, PathNodesReadFromFilesShowANamedPageAtOnce) {
    struct Row {
        std::string pageRecord;
        bool loads;
    };
    const Row rows[] = {
        {R"({"name": "Pages/A", "class": "vosk::mosk::NameNode", "fields": [{"object": null}]})", true},
        {R"({"name": "Pages/N", "class": "vosk::mosk::Node", "fields": [{"object": null}]})", false},
        {R"({"class": "vosk::mosk::NameNode", "fields": [{"object": null}]})", false},
    };
    for (const Row& row : rows) {
        menutest::FileSystem system;
        system.init();
        system.files["Menus/path"] = menutest::writtenMenuFile(
            R"({"class": "vosk::mosk::PathNode", "fields": [{"object": )" + row.pageRecord + "}]}");
        EXPECT_EQ(system.load("Menus/path", nullptr), row.loads) << row.pageRecord << system.printed();
        if (row.loads) {
            auto* path = classCast<PathNode>(system.findNamedObject("Menus/path"));
            ASSERT_NE(path, nullptr);
            EXPECT_EQ(path->getNodeIn(), system.findNamedObject("Pages/A"));
            EXPECT_EQ(path->path(), path->getNodeIn());
            EXPECT_EQ(path->inValue(), 1);
            EXPECT_EQ(path->outValue(), 1);
        }
        system.exit();
    }
}

}  // namespace
