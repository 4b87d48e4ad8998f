// The list box node over its data: the moves, scrolls and sounds, the row clicks and the double
// click, the create-new row, the back-reference when the node goes; its painting through a
// recording system (rows, bands, styles, the thumb, cut texts and their tooltip, the chat style's
// cache); and a menu file with a list box driven by game input through the engine's menu system.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/GameMenu/Texture.h"
#include "Engine/GameMenu/ZarnSystem.h"
#include "Engine/Io/GameInput.h"
#include "QvMenu/QvListBoxData.h"
#include "QvMenu/QvListBoxNode.h"
#include "menuframework/Action.h"
#include "menuframework/Effect.h"
#include "menuframework/EventData.h"
#include "menuframework/Mode.h"
#include "tests/Engine/GameMenu/MenuDiskFiles.h"
#include "tests/menuframework/MenuRecordingSystem.h"
#include "tests/support/StandInInputDevices.h"
#include "tests/menuframework/MenuWriterFile.h"

namespace {

using namespace vosk::mosk;

class CountingAction : public Action {
public:
    bool onEvent(System&, Rectangle&, Mode&, EventData& event) override {
        events.push_back(event);
        return true;
    }
    std::vector<EventData> events;
};

// A list of rows "row<n>" in column 0 shown by a node in a rectangle of 200 by 144 (ten rows
// visible at the row height 12).
struct ListBox {
    explicit ListBox(int rows) {
        system.init();
        for (int r = 0; r < rows; ++r) list.addCellData(0, "row" + std::to_string(r), 1, 1, 1, 1);
        node.setListBoxData(&list);
        node.m_stepSound = 5;
        node.m_selectSound = 6;
        node.m_failedSelectSound = 7;
        node.m_selectAction = &select;
        node.m_focusAction = &focused;
        focus.setCurrentLevel(2, true);
    }
    ~ListBox() { system.exit(); }
    void update(float seconds = 0.1f) { node.onUpdate(system, focus, rectangle, seconds); }
    void paint() {
        system.painted.clear();
        EffectPipe root;
        node.onPaint(system, focus, rectangle, nullptr, root);
    }
    // A press and a release of Select at the pointer, a tenth of a second apart.
    void click(float x, float y) {
        system.pointerPosition() = Coordinate2(x, y);
        node.onButtonPress(system, rectangle, focus, Button::Select, 1, 1);
        update();
        node.onButtonRelease(system, rectangle, focus, Button::Select, 1);
        update();
    }
    // The y of the middle of row r on screen, with nothing scrolled.
    float rowY(int r) const { return rectangle.position.y + 12 * (r + 1) + 6; }
    // The quads of one colour.
    int quadsOf(const Color& c) const {
        int n = 0;
        for (const auto& q : system.painted)
            n += q.character == 0 && q.color().red == c.red && q.color().green == c.green && q.color().blue == c.blue &&
                 q.color().alpha == c.alpha;
        return n;
    }

    menutest::RecordingSystem system;
    QvListBoxData list;
    QvNewListBoxNode node;
    CountingAction select, focused;
    Mode focus{2, 2, true};
    Rectangle rectangle{0, 10, 200, 144};
};

TEST(QvListBoxNode, MovesScrollsAndTheStepSound) {
    ListBox all(3);
    all.paint();
    EXPECT_EQ(all.node.getCount(), 3);
    EXPECT_EQ(all.node.getVisibleCount(), 3);
    all.node.scrollDown(all.system);
    EXPECT_EQ(all.node.getScrollIndex(), 0);  // all rows fit
    all.node.moveDown(all.system, all.rectangle);
    all.node.moveDown(all.system, all.rectangle);
    EXPECT_EQ(all.list.getFocusIndex(), 2);
    all.node.moveDown(all.system, all.rectangle);  // the last row: nothing, no sound
    EXPECT_EQ(all.list.getFocusIndex(), 2);
    EXPECT_EQ(all.system.sounds, (std::vector<int>{5, 5}));

    // Thirty rows: the view follows the focus down and up; commands from the data run at the update.
    ListBox many(30);
    many.paint();
    EXPECT_EQ(many.node.getVisibleCount(), 10);
    struct Step {
        int command;
        int focus, scroll;
    };
    const Step steps[] = {{2, 1, 0},  {2, 2, 0}, {6, 2, 10}, {6, 2, 20}, {6, 2, 20}, {4, 2, 20},
                          {5, 2, 10}, {3, 2, 9}, {1, 1, 8},  {1, 0, 7},  {1, 0, 7}};
    for (const Step& step : steps) {
        ASSERT_TRUE(many.node.setState(step.command));
        many.update();
        EXPECT_EQ(many.list.getFocusIndex(), step.focus) << step.command;
        EXPECT_EQ(many.node.getScrollIndex(), step.scroll) << step.command;
    }
    many.node.setScrollIndex(0);
    for (int i = 0; i < 8; ++i) many.node.moveDown(many.system, many.rectangle);
    EXPECT_EQ(many.node.getScrollIndex(), 0);
    many.node.moveDown(many.system, many.rectangle);  // focus 9 reaches s + 10 - 1
    EXPECT_EQ(many.node.getScrollIndex(), 1);
    // Every focus change ran the focus action once, one update later.
    many.update();
    EXPECT_EQ(many.focused.events.size(), 13u);
    EXPECT_EQ(many.focused.events[0].eventType, EventData::ButtonPress);
}

TEST(QvListBoxNode, ClicksSelectRowsAndADoubleClickRunsTheSelectActionOnce) {
    ListBox box(30);
    box.paint();
    box.update();
    box.click(50, box.rowY(3));
    EXPECT_EQ(box.list.getFocusIndex(), 3);
    EXPECT_EQ(box.system.sounds, (std::vector<int>{6}));
    EXPECT_TRUE(box.select.events.empty());
    box.click(50, box.rowY(3));
    EXPECT_EQ(box.select.events.size(), 1u);
    box.click(50, box.rowY(3));  // the double click state was reset
    EXPECT_EQ(box.select.events.size(), 1u);
    // Two clicks more than a second apart are no double click.
    box.click(50, box.rowY(5));
    for (int i = 0; i < 11; ++i) box.update();
    box.click(50, box.rowY(5));
    EXPECT_EQ(box.select.events.size(), 1u);
    // Enter swallows the next Select press.
    box.node.onButtonPress(box.system, box.rectangle, box.focus, Button::Enter, 1, 1);
    box.click(50, box.rowY(7));
    EXPECT_EQ(box.list.getFocusIndex(), 5);
    // A click below the last row takes the last row.
    box.node.setScrollIndex(25);
    box.click(50, box.rowY(9));
    EXPECT_EQ(box.list.getFocusIndex(), 29);
}

TEST(QvListBoxNode, RowZeroRunsTheCreateNewActionAndPlaysTheFailedSound) {
    ListBox box(4);
    CountingAction createNew;
    struct Bind : Stream {
        bool stream() override { return true; }
        bool streamAction(System&, Action*& action, const char* label, RuntimeClass*) override {
            if (std::string(label) == "Create new action") action = target;
            return true;
        }
        Action* target = nullptr;
    } bind;
    bind.target = &createNew;
    ASSERT_TRUE(box.list.onStream(box.system, bind));
    box.paint();
    box.list.setFocusIndex(2);
    box.click(50, box.rowY(0));
    EXPECT_EQ(box.list.getFocusIndex(), 0);
    EXPECT_EQ(createNew.events.size(), 1u);
    EXPECT_EQ(box.system.sounds, (std::vector<int>{7}));
    struct Unbind : Stream {
        bool stream() override { return true; }
        bool streamAction(System&, Action*& action, const char*, RuntimeClass*) override {
            action = nullptr;
            return true;
        }
    } unbind;
    box.list.onStream(box.system, unbind);
}

TEST(QvListBoxNode, TheDataForgetsADestroyedNode) {
    menutest::RecordingSystem system;
    QvListBoxData list;
    for (int r = 0; r < 5; ++r) list.addCellData(0, "r", 1, 1, 1, 1);
    auto* node = new QvNewListBoxNode;
    node->setListBoxData(&list);
    Mode mode;
    Rectangle rectangle(0, 0, 200, 144);
    EffectPipe root;
    node->onPaint(system, mode, rectangle, nullptr, root);
    EXPECT_EQ(list.getVisibleCount(), 5);
    delete node;
    EXPECT_EQ(list.getListBoxNode(), nullptr);
    EXPECT_EQ(list.getVisibleCount(), 0);
    EXPECT_FALSE(list.moveDown());
    list.setScrollIndex(3);
    list.update(system);
}

TEST(QvListBoxNode, PaintsTheThumbTheBandsAndTheScrollRequestClamped) {
    ListBox fits(3);
    fits.paint();
    // y + 25, height h - 25 - 1.5 rh - 5, at R - sb - off.
    EXPECT_FLOAT_EQ(fits.node.thumbTop(), 10 + 25);
    EXPECT_FLOAT_EQ(fits.node.thumbHeight(), 144 - 25 - 18 - 5);
    EXPECT_EQ(fits.quadsOf(Color(1, 1, 1, 1)), 1 + 3 * 0);  // the thumb (the rows paint characters)

    // A band on row 0 of three columns is painted once.
    ListBox banded(2);
    banded.list.addColumn(60);
    banded.list.addColumn(120);
    for (int c = 1; c < 3; ++c)
        for (int r = 0; r < 2; ++r) banded.list.addCellData(c, std::string("x"), 1, 1, 1, 1);
    banded.list.addBackgroundToRow(0, 0.1f, 0.2f, 0.3f, 0.4f, 1, 2, 3);
    banded.paint();
    EXPECT_EQ(banded.quadsOf(Color(0.1f, 0.2f, 0.3f, 0.4f)), 1);
    EXPECT_EQ(banded.system.text(), "row0row1xxxx");
    // The selection bar is painted once, on the focus row of column 0.
    EXPECT_EQ(banded.quadsOf(Color(0, 0.1875f, 0.539f, 0.8f)), 1);

    ListBox many(30);
    many.paint();
    for (auto [requested, expected] : {std::pair{1000, 20}, {-3, 0}, {7, 7}}) {
        many.list.setScrollIndex(requested);
        many.update();
        many.paint();
        EXPECT_EQ(many.node.getScrollIndex(), expected) << requested;
    }
}

TEST(QvListBoxNode, TextStylesCutTextsAndTheTooltipShowsTheWholeText) {
    struct Style {
        bool outline, newOutline, chat;
        int quadsPerCharacter;
    };
    for (const Style& style : {Style{false, false, false, 1}, Style{true, false, false, 8},
                               Style{false, true, false, 2}, Style{false, false, true, 9}}) {
        ListBox box(1);
        box.list.setOutline(style.outline);
        box.list.setNewOutline(style.newOutline);
        box.list.setChatOutline(style.chat);
        box.paint();
        int characters = 0;
        for (const auto& q : box.system.painted) characters += q.character != 0;
        EXPECT_EQ(characters, 4 * style.quadsPerCharacter) << style.quadsPerCharacter;
    }

    // Column 0 is 100 - 10 wide: with advance 10 the text is cut after the character passing 80.
    ListBox box(0);
    box.list.addColumn(100);
    box.list.addCellData(0, std::string("abcdefghijkl"), 1, 1, 1, 1);
    box.list.addCellData(1, std::string("z"), 1, 1, 1, 1);
    box.node.m_showTooltip = true;
    box.paint();
    EXPECT_EQ(box.system.text(), "abcdefghiz");
    for (const auto& q : box.system.painted) {
        if (q.character != 'a') continue;
        EXPECT_FLOAT_EQ(q.x(), 10);
        EXPECT_FLOAT_EQ(q.y(), 10 + 24 - 8);  // on the row's line, y + 2 rh
    }
    // The pointer rests on the cell for more than a second.
    box.system.pointerPosition() = Coordinate2(30, box.rowY(0));
    for (int i = 0; i < 12; ++i) box.update();
    EXPECT_TRUE(box.node.isTooltipActive());
    box.paint();
    EXPECT_EQ(box.system.text(), "abcdefghizabcdefghijkl");
    EXPECT_EQ(box.quadsOf(Color(0.8f, 0.8f, 0.8f, 1)), 1);
    // Moving off the list ends it.
    box.system.pointerPosition() = Coordinate2(195, box.rowY(0));
    box.update();
    EXPECT_FALSE(box.node.isTooltipActive());

    // A text longer than the buffer is cut at 255 characters.
    ListBox longText(0);
    longText.list.addCellData(0, std::string(400, 'w'), 1, 1, 1, 1);
    longText.node.m_width = 100000;
    longText.node.setWidth(100000);
    longText.rectangle.size.x = 100000;
    longText.paint();
    EXPECT_EQ(longText.system.text(), std::string(255, 'w'));
}

// A mouse whose button 1 is held or not.
using korrin_test::HeldMouse;

TEST(QvListBoxNode, TheThumbDragScrollsByWholeStepsUntilTheButtonIsUp) {
    ListBox box(30);
    box.paint();
    // Thumb from 35, 95 / 3 high; one row per (10 + 25 + 144) / 30 of pointer movement.
    ASSERT_FLOAT_EQ(box.node.thumbTop(), 35);
    auto press = [&](float y) {
        box.system.pointerPosition() = Coordinate2(194, y);
        box.node.onButtonPress(box.system, box.rectangle, box.focus, Button::Select, 1, 1);
    };
    press(40);
    ASSERT_TRUE(box.node.isDraggingThumb());
    struct Move {
        float y;
        int scroll;
    };
    for (const Move& move : {Move{45, 0}, Move{60, 3}, Move{62, 3}, Move{66, 4}, Move{48, 1}}) {
        box.system.pointerPosition().y = move.y;
        box.update(0.05f);
        EXPECT_EQ(box.node.getScrollIndex(), move.scroll) << move.y;
    }
    // No device (the server): only a release ends the drag.
    for (int i = 0; i < 10; ++i) box.update(0.05f);
    EXPECT_TRUE(box.node.isDraggingThumb());
    box.node.onButtonRelease(box.system, box.rectangle, box.focus, Button::Select, 1);
    EXPECT_FALSE(box.node.isDraggingThumb());
    // A mouse that reports button 1 up ends it at the next poll, after a quarter of a second.
    HeldMouse mouse;
    korrin_test::StandInInputDevices devices;
    devices.mouse = &mouse;
    vosk::zarn::io::IInputDeviceManager* saved = vosk::zarn::io::inputDeviceManager;
    vosk::zarn::io::inputDeviceManager = &devices;
    box.paint();
    press(box.node.thumbTop() + 1);
    ASSERT_TRUE(box.node.isDraggingThumb());
    for (int i = 0; i < 3; ++i) box.update(0.1f);
    EXPECT_TRUE(box.node.isDraggingThumb());  // held at the poll
    mouse.down = false;
    for (int i = 0; i < 2; ++i) box.update(0.1f);
    EXPECT_TRUE(box.node.isDraggingThumb());
    box.update(0.1f);
    EXPECT_FALSE(box.node.isDraggingThumb());
    vosk::zarn::io::inputDeviceManager = saved;
    box.node.onButtonRelease(box.system, box.rectangle, box.focus, Button::Select, 1);
    // Below the thumb a click pages down, above it up.
    box.paint();
    const int before = box.node.getScrollIndex();
    press(130);
    box.node.onButtonRelease(box.system, box.rectangle, box.focus, Button::Select, 1);
    EXPECT_EQ(box.node.getScrollIndex(), before + 10);
    box.paint();
    press(33);
    box.node.onButtonRelease(box.system, box.rectangle, box.focus, Button::Select, 1);
    EXPECT_EQ(box.node.getScrollIndex(), before);
}

// A menu file may give any rectangle and row height: rows, widths and the scroll index stay
// whole numbers within their ranges.
TEST(QvListBoxNode, HugeAndMissingGeometryKeepsRowsInRange) {
    for (float size : {1e18f, -1e18f, 0.0f}) {
        for (float rowHeight : {12.0f, 0.0f, -3.0f, 1e-30f}) {
            ListBox box(5);
            box.node.m_rowHeight = rowHeight;
            box.rectangle = Rectangle(-size, size, size, size);
            box.list.setFocusIndex(4);
            box.node.onPreShow(box.system, box.rectangle, box.focus);
            box.paint();
            box.list.setActiveCol(0);
            (void)box.list.getColWidth();
            box.click(0, 0);
            box.system.pointerPosition() = Coordinate2(1, 1);
            for (int i = 0; i < 12; ++i) box.update();
            box.paint();
            EXPECT_GE(box.node.getScrollIndex(), 0) << size << " " << rowHeight;
            EXPECT_LE(box.node.getScrollIndex(), 5) << size << " " << rowHeight;
            EXPECT_GE(box.list.getFocusIndex(), 0) << size << " " << rowHeight;
            EXPECT_LT(box.list.getFocusIndex(), 5) << size << " " << rowHeight;
        }
    }
}

// A cache that keeps every capture as a block of its own.
class RecordingCache : public vosk::zarn::menu::QuadOutputCache {
public:
    RecordingCache() : QuadOutputCache(8100, 20) {}
    void beginCapture() override { ++captures; }
    int endCapture() override { return next++; }
    void clearBlock(int block) override { cleared.push_back(block); }
    void clean() override {}
    void render() override { ++renders; }
    int captures = 0, next = 0, renders = 0;
    std::vector<int> cleared;
};

TEST(QvListBoxNode, ChatCellsAreDrawnFromTheCacheUntilTheyChange) {
    ListBox box(0);
    box.list.addColumn(100);
    box.list.addCellData(0, std::string("a"), 1, 1, 1, 1);
    box.list.addCellData(1, std::string("hi"), 1, 1, 1, 1);
    box.list.setChatOutline(true);
    auto owned = std::make_unique<RecordingCache>();
    RecordingCache* cache = owned.get();
    box.list.setTextCache(std::move(owned));
    struct Frame {
        std::string text;
        int captures;
    };
    // Each character of the chat style is nine quads: itself and eight black copies.
    const std::string hi = std::string(9, 'h') + std::string(9, 'i');
    box.paint();
    EXPECT_EQ(box.system.text(), std::string(9, 'a') + hi);
    EXPECT_EQ(cache->captures, 2);
    box.paint();
    EXPECT_EQ(box.system.text(), std::string(9, 'a'));
    EXPECT_EQ(cache->captures, 3);
    box.list.replaceCellData(1, 0, std::string("ho"), 1, 1, 1, 1);
    EXPECT_EQ(cache->cleared, std::vector<int>{1});
    box.paint();
    EXPECT_EQ(box.system.text(), std::string(9, 'a') + std::string(9, 'h') + std::string(9, 'o'));
    EXPECT_EQ(cache->renders, 3);
}

// ---- a menu file through the engine's menu system ----

std::string listBoxMenu() {
    std::string node = R"({"class": "vosk::mosk::QvNewListBoxNode", "fields": [{"object": null},
        {"object": {"ref": "Lists/Rows"}}, {"font": null}, {"object": null}, {"object": null},
        {"sound": null}, {"sound": null}, {"sound": null}, {"float": 12}, {"bool": true}, {"bool": true},
        {"float": 0}, {"float": 0}, {"float": 0}, {"float": 1}, {"float": 4},
        {"float": 1}, {"float": 1}, {"float": 1}, {"float": 1},
        {"float": 0}, {"float": 0.2}, {"float": 0.5}, {"float": 0.8}, {"bool": false}, {"float": 4}]})";
    // A transform of 200 by 144 with the screen's centre 100 from its left and 50 from its top.
    return R"({"class": "vosk::mosk::TransformNode", "fields": [{"object": null}, {"float": 300},
        {"float": 250}, {"float": 200}, {"float": 144}, {"object": )" +
           node + "}]}";
}

TEST(QvListBoxNode, AMenuFileListFollowsGameInput) {
    menutest::CapturedOutput out;
    menutest::DiskFiles files;
    const std::vector<unsigned char> bytes = menutest::writtenMenuFile(listBoxMenu());
    korrin_test::writeText(files.dir / "menu/Lists/Menu", std::string(bytes.begin(), bytes.end()));
    vosk::zarn::menu::ZarnSystem system(800, 600);
    ASSERT_TRUE(system.init());
    auto* rows = new QvListBoxData("Rows");
    for (int r = 0; r < 30; ++r) rows->addCellData(0, "row" + std::to_string(r), 1, 1, 1, 1);
    ASSERT_NE(system.registerData(rows, "Lists"), nullptr);
    ASSERT_TRUE(system.load("Lists/Menu", nullptr));
    ASSERT_NE(rows->getListBoxNode(), nullptr);
    auto frame = [&] {
        ASSERT_TRUE(system.update(1.0f / 30));
        system.paint();
    };
    frame();
    struct Step {
        int action;
        int focus, scroll;
    };
    // The pointer stays at the screen's centre: row 3 of the view.
    const Step steps[] = {{vosk::zarn::io::GIDown, 1, 0},
                          {vosk::zarn::io::GIPageDown, 1, 10},
                          {vosk::zarn::io::GIOk, 13, 10},
                          {vosk::zarn::io::GIPageDown, 13, 20},
                          {vosk::zarn::io::GIDown, 14, 20}};
    for (const Step& step : steps) {
        vosk::zarn::io::GameInput record;
        record.mValues[step.action] = 1.0f;
        record.mMappedSet |= uint64_t{1} << step.action;
        system.setGameInput(&record, 0);
        frame();
        system.clearGameInput(0);
        frame();
        frame();
        EXPECT_EQ(rows->getFocusIndex(), step.focus) << step.action;
        EXPECT_EQ(rows->scrollIndex(), step.scroll) << step.action;
    }
    EXPECT_EQ(rows->getVisibleCount(), 10);
    system.exit();
    EXPECT_EQ(out.text().find("Error"), std::string::npos) << out.text();
}

}  // namespace
