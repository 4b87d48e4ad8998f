// The engine layer's nodes and its localized strings: the rectangles the cursor, scale and node
// list nodes hand on, the cull on two values, the focused item of a node list moved and stored,
// the picture name put together from data texts, and the locale text looked up once by number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/GameMenu/EngineNodes.h"
#include "Engine/GameMenu/ILocale.h"
#include "Engine/GameMenu/LocaleStream.h"
#include "Engine/GameMenu/ZarnSystem.h"
#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/EventData.h"
#include "tests/menuframework/MenuNodeProbes.h"
#include "tests/menuframework/MenuRecordingSystem.h"

namespace {

using namespace vosk::mosk;
using menutest::ProbeNode;

struct Walk {
    Walk() { system.init(); }
    ~Walk() { system.exit(); }
    void paint(Node& node) {
        EffectPipe root;
        node.iteratePaint(system, parent, rectangle, nullptr, root);
    }

    menutest::RecordingSystem system;
    Mode parent{2, 2, true};
    Rectangle rectangle{10, 20, 200, 100};
};

std::string rect(const Rectangle& r) {
    return std::to_string(r.position.x) + " " + std::to_string(r.position.y) + " " + std::to_string(r.size.x) + " " +
           std::to_string(r.size.y);
}

TEST(EngineMenuNodes, CursorScaleAndCullHandTheirChainTheRightRectangle) {
    Walk w;
    FloatData half(0.5f), quarter(0.25f), ten(10), four(4), one(1), two(2);
    struct Row {
        const char* what;
        Node* node;
        std::string expected;  // "" when the chain is not painted
    };
    CurserNode bare;
    CurserNode placed;
    placed.m_x = &half;
    placed.m_y = &quarter;
    placed.m_width = &ten;
    placed.m_height = &four;
    ScaleNode scale;
    scale.m_widthScale = &half;
    CullVariableNode equal, differ, onlyOne;
    equal.m_variable = &one;
    equal.m_data = &one;
    differ.m_variable = &one;
    differ.m_data = &two;
    onlyOne.m_variable = &two;
    const Row rows[] = {
        {"cursor without data", &bare, rect(Rectangle(9.5f, 19.5f, 1, 1))},
        {"cursor at the centre top", &placed, rect(Rectangle(10 + 100 - 5, 20 + 25 - 2, 10, 4))},
        {"scale 0.5", &scale, rect(Rectangle(10, 20, 100, 100))},
        {"equal values", &equal, rect(w.rectangle)},
        {"different values", &differ, ""},
        {"one value", &onlyOne, rect(w.rectangle)},
    };
    for (const Row& row : rows) {
        ProbeNode probe;
        row.node->nextNode() = &probe;
        w.paint(*row.node);
        row.node->iterateUpdate(w.system, w.parent, w.rectangle, 0.1f);
        row.node->nextNode() = nullptr;
        if (row.expected.empty()) {
            EXPECT_TRUE(probe.paints.empty()) << row.what;
            EXPECT_EQ(probe.updates, 1) << row.what;  // updates are not culled
            continue;
        }
        ASSERT_EQ(probe.paints.size(), 1u) << row.what;
        EXPECT_EQ(rect(probe.paints[0].rectangle), row.expected) << row.what;
        EXPECT_EQ(rect(probe.updateRectangle), row.expected) << row.what;
    }
}

// An item that notes the presses sent to it.
class PressedNode : public ProbeNode {
public:
    bool onButtonPress(System&, Rectangle&, Mode&, int button, int inputIndex, int repeat) override {
        presses.push_back({button, inputIndex, repeat});
        return true;
    }
    bool onGainFocus(System&, Rectangle&, Mode&) override {
        ++gained;
        return true;
    }
    std::vector<std::vector<int>> presses;
    int gained = 0;
};

TEST(EngineMenuNodes, NodeListStacksItsItemsAndMovesTheFocusWithoutWrapping) {
    Walk w;
    PressedNode items[3];
    NodeListNode list;
    for (PressedNode& item : items) ASSERT_TRUE(list.list().appendObject(w.system, &item));
    FloatData index(-1);
    list.m_index = &index;
    list.list().setFocusHandle(list.list().handleFromIndex(1));
    w.paint(list);
    list.iterateUpdate(w.system, w.parent, w.rectangle, 0.1f);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(items[i].paints.size(), 1u);
        EXPECT_EQ(rect(items[i].paints[0].rectangle), rect(Rectangle(10, 20 + 15.0f * i, 200, 15))) << i;
        EXPECT_FLOAT_EQ(items[i].paints[0].targetLevel, i == 1 ? 3 : 1) << i;
        EXPECT_EQ(items[i].updateMode.focusFlag(), i == 1) << i;
    }
    struct Step {
        int button;
        int focus;
        float stored;
    };
    const Step steps[] = {
        {Button::Downwards, 2, 2}, {Button::Downwards, 2, 2}, {Button::Upwards, 1, 1},
        {Button::Upwards, 0, 0},   {Button::Upwards, 0, 0},
    };
    Mode mode(2, 2, true);
    for (const Step& step : steps) {
        EXPECT_FALSE(list.onButtonPress(w.system, w.rectangle, mode, step.button, 1, 1));
        EXPECT_EQ(list.list().indexFromHandle(list.list().focusHandle()), step.focus) << step.button;
        EXPECT_FLOAT_EQ(index.value(w.system), step.stored) << step.button;
    }
    EXPECT_EQ(items[2].gained, 1);  // the second Downwards found no item after the third
    // Select goes to the focused item as a press of Select with repeat 1, and answers its result.
    EXPECT_TRUE(list.onButtonPress(w.system, w.rectangle, mode, Button::Select, 1, 1));
    ASSERT_EQ(items[0].presses.size(), 1u);
    EXPECT_EQ(items[0].presses[0], (std::vector<int>{Button::Select, 0, 1}));
    for (PressedNode& item : items) list.list().remove(w.system, list.list().handleFromObject(&item));
}

TEST(EngineMenuNodes, VariablePictureAsksForTheJoinedNameOnEveryUpdate) {
    Walk w;
    w.system.pictures = {"ab", "abc"};
    StringData a("a"), b("b"), c("c");
    VariablePictureNode picture;
    picture.m_firstPart = &a;
    picture.m_lastPart = &b;
    Mode mode;
    ASSERT_TRUE(picture.onUpdate(w.system, mode, w.rectangle, 0.1f));
    EXPECT_EQ(picture.m_picture, 1);
    picture.m_middlePart = &b;
    picture.m_lastPart = &c;
    picture.onUpdate(w.system, mode, w.rectangle, 0.1f);
    EXPECT_EQ(picture.m_picture, 2);
    w.paint(picture);
    ASSERT_EQ(w.system.painted.size(), 1u);
    EXPECT_EQ(w.system.painted[0].picture, 2);
    EXPECT_EQ(rect(Rectangle(w.system.painted[0].x(), w.system.painted[0].y(), w.system.painted[0].width(),
                             w.system.painted[0].height())),
              rect(w.rectangle));
    // A name nothing resolves: picture 0, still painted.
    b.set(w.system, "x");
    picture.onUpdate(w.system, mode, w.rectangle, 0.1f);
    EXPECT_EQ(picture.m_picture, 0);
}

// A locale whose string n is "n" followed by the unit 0x8000; it counts its look-ups.
class CountingLocale : public vosk::zarn::menu::ILocale {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    std::u16string getLocaleString(const std::string&) override { return u""; }
    std::u16string getLocaleString(unsigned id) override {
        asked.push_back(id);
        return std::u16string(1, static_cast<char16_t>(u'0' + id % 10)) + char16_t(0x8000);
    }
    std::vector<unsigned> asked;
};

TEST(EngineMenuNodes, LocaleStringIsLookedUpOnceByTheRoundedNumber) {
    vosk::zarn::menu::ZarnSystem system;
    LocaleStringData text(7, "Title");
    EXPECT_EQ(text.character(system, 0), 0);  // no locale: an empty text
    CountingLocale locale;
    system.setLocale(&locale);
    struct Row {
        float set;
        unsigned id;
    };
    const Row rows[] = {{2.5f, 3}, {-0.7f, 0}, {2.4f, 2}, {1e20f, 0}};
    for (const Row& row : rows) {
        ASSERT_TRUE(text.set(system, row.set));
        EXPECT_FLOAT_EQ(text.value(system), static_cast<float>(row.id)) << row.set;
        locale.asked.clear();
        EXPECT_EQ(text.character(system, 0), '0' + static_cast<int>(row.id)) << row.set;
        EXPECT_EQ(text.character(system, 1), -32768) << row.set;  // sign-extended
        EXPECT_EQ(text.character(system, 2), 0);
        EXPECT_EQ(text.character(system, -1), 0);
        EXPECT_EQ(locale.asked, std::vector<unsigned>{row.id}) << row.set;
    }
    ASSERT_TRUE(text.set(system, "4.6"));
    EXPECT_EQ(text.id(), 5);
    text.character(system, 0);
    locale.asked.clear();
    text.invalidate();
    EXPECT_EQ(text.character(system, 0), '5');
    EXPECT_EQ(locale.asked.size(), 1u);
    system.setLocale(nullptr);
}

}  // namespace
