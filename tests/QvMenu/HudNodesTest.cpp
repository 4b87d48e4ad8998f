// The game's seat dots, colour data and colour effects, picture buttons, colour fills, gauges and
// crosshair on a recording menu system that keeps every quad with the clip rectangle it carried
// and notes every picture name it is asked for; the colour data and a gauge also as menu files
// load them.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "QvMenu/QvButtonNode.h"
#include "QvMenu/QvColorData.h"
#include "QvMenu/QvGaugeNode.h"
#include "QvMenu/QvOccupiedVehicleData.h"
#include "menuframework/Action.h"
#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/EventData.h"
#include "menuframework/Mode.h"
#include "tests/menuframework/MenuRecordingSystem.h"
#include "tests/menuframework/MenuWriterFile.h"

namespace {

using namespace vosk::mosk;

// Entry i of clips belongs to entry i of painted, the list the base class keeps. The cases index
// both with one number, so the two have to grow and be cleared together.
class QuadSystem : public menutest::RecordingSystem {
public:
    QuadSystem() { init(); }
    ~QuadSystem() override { exit(); }
    // The quad refers to its clip by pointer, so the rectangle is copied during the call. A quad
    // without a clip is noted as four times -1, which keeps the indexes in step.
    bool picturePaint(int picture, PaintData& quad) override {
        clips.push_back(quad.clip != nullptr ? *quad.clip : Rectangle(-1, -1, -1, -1));
        return RecordingSystem::picturePaint(picture, quad);
    }
    // Handles follow the number of requests, not the name: the first is 101, the second 102, even
    // for the same picture. A node or data object that asks again can thus be told from one that
    // kept its handle.
    int pictureHandle(const char* name) override {
        asked.emplace_back(name);
        return static_cast<int>(asked.size()) + 100;
    }
    // The asked names stay, so handles go on counting after a clear.
    void clearPainted() {
        painted.clear();
        clips.clear();
    }
    // Each painted quad as "x0 y0 x1 y1" of its first and third corners.
    std::vector<std::string> corners() const {
        // Corners are written as painted, without sorting. A bar drawn upwards therefore has a y1
        // smaller than its y0, as in "2 98 98 50".
        std::vector<std::string> out;
        for (const menutest::PaintedQuad& q : painted) {
            const auto& a = q.quad.vertices[0].position;
            const auto& c = q.quad.vertices[2].position;
            out.push_back(number(a.x) + " " + number(a.y) + " " + number(c.x) + " " + number(c.y));
        }
        return out;
    }
    // %g drops trailing zeros, so 50.0 is written "50" and the expected strings stay short.
    static std::string number(float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }

    std::vector<Rectangle> clips;
    std::vector<std::string> asked;
};

// Counts how often a button ran it and checks that it was run for a press.
class ButtonAction : public Action {
public:
    bool onEvent(System&, Rectangle&, Mode&, EventData& event) override {
        ++runs;
        EXPECT_EQ(event.eventType, EventData::ButtonPress);
        return true;
    }
    int runs = 0;
};

// Paints with an empty effect pipe, so the colours recorded are the node's own. Without a clip
// argument the node gets null.
void paintNode(QuadSystem& system, Node& node, Rectangle& rectangle, Rectangle* clip = nullptr) {
    EffectPipe root;
    Mode mode(1, 1, true);
    node.onPaint(system, mode, rectangle, clip, root);
}

TEST(QvOccupiedVehicle, SeatStatesAndTheirPictures) {
    QuadSystem system;
    QvOccupiedVehicleData seats("OccupiedData");
    EXPECT_EQ(seats.getPictureHandle(system, 0), 0);  // never set: the system is not asked
    EXPECT_TRUE(system.asked.empty());
    // The state is accepted although no picture belongs to it; that shows only when the picture is
    // asked for.
    EXPECT_TRUE(seats.setState(3, 7));
    EXPECT_EQ(seats.getPictureHandle(system, 3), 0);  // no picture for state 7
    EXPECT_TRUE(system.asked.empty());
    // The later state replaces the earlier one, so seat 1 ends with state 1 and its local dot.
    seats.setState(1, 4);
    seats.setState(1, 1);
    EXPECT_EQ(seats.getState(1), 1);
    EXPECT_EQ(seats.getPictureHandle(system, 1), 101);
    EXPECT_EQ(seats.getPictureHandle(system, 1), 102);  // asked anew every time
    // Seat numbers are not limited to positive ones. State 0 has a picture of its own,
    // "empty.tga", unlike a seat that was never set.
    seats.setState(-5, 0);
    seats.getPictureHandle(system, -5);
    EXPECT_EQ(system.asked,
              (std::vector<std::string>{"Icon_vehicledot_local.tga", "Icon_vehicledot_local.tga", "empty.tga"}));
    // The node paints its seat's picture white, and a seat without one as a transparent quad with
    // picture 0; without data it paints nothing.
    QvOccupiedVehicleNode node;
    Rectangle rectangle(10, 20, 8, 8);
    Rectangle clip(0, 0, 100, 100);
    // The node has no data yet, so this paint must leave no quad.
    paintNode(system, node, rectangle, &clip);
    EXPECT_TRUE(system.painted.empty());
    node.m_vehicleData = &seats;
    node.m_position = 1;
    paintNode(system, node, rectangle, &clip);
    // Seat 2 was never given a state, which makes it the seat without a picture.
    node.m_position = 2;
    paintNode(system, node, rectangle, &clip);
    ASSERT_EQ(system.painted.size(), 2u);
    // The three direct requests above took 101 to 103, so the node's own request for seat 1 gets
    // 104.
    EXPECT_EQ(system.painted[0].picture, 104);
    EXPECT_EQ(system.painted[0].color().alpha, 1);
    EXPECT_EQ(system.painted[1].picture, 0);
    for (const Vertex& corner : system.painted[1].quad.vertices) EXPECT_EQ(corner.color.alpha, 0);
    EXPECT_EQ(system.corners(), (std::vector<std::string>{"10 20 18 28", "10 20 18 28"}));
    EXPECT_EQ(system.clips[1].size.x, 100);

    // A menu file's seat node names its data; a data object of another class is released and
    // the load fails (found by fuzzing: it was kept by nobody).
    ASSERT_NE(system.registerData(new QvOccupiedVehicleData("Seats"), "Hud"), nullptr);
    // Ends where the data object belongs, so that the two files below differ in that last field
    // alone.
    const std::string seat = R"({"class": "vosk::mosk::QvOccupiedVehicleNode", "fields": [{"object": null},
        {"int": 3}, {"bool": true}, {"object": )";
    system.files["Hud/Seat"] = menutest::writtenMenuFile(seat + R"({"ref": "Hud/Seats"}}]})");
    system.files["Hud/Other"] =
        menutest::writtenMenuFile(seat + R"({"class": "vosk::mosk::FloatData", "fields": [{"float": 2}]}}]})");
    ASSERT_TRUE(system.load("Hud/Seat", static_cast<const char*>(nullptr))) << system.printed();
    auto* loaded = classCast<QvOccupiedVehicleNode>(system.firstNode());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_vehicleData, system.findNamedObject("Hud/Seats"));
    EXPECT_EQ(loaded->m_position, 3);
    EXPECT_TRUE(loaded->m_drawDebugPicture);
    // Counted after the good load, whose objects stay alive. The failed load has to bring the
    // count back to exactly this number.
    const int live = RuntimeClass::totalClassInstanceCount();
    Object* other = nullptr;
    EXPECT_FALSE(system.load("Hud/Other", other));
    Object::clear(system, other);  // what a failed load made is the caller's
    EXPECT_EQ(RuntimeClass::totalClassInstanceCount(), live);
}

TEST(QvColors, ColourDataAndMultiplyEffects) {
    QuadSystem system;
    // Sends one quad of red 1, green 0.5, blue 1 and the given alpha through the effect and
    // returns the colour that reached the system. The result is a copy, so the next clear does not
    // touch it; at(0) throws if nothing was painted.
    auto paintThrough = [&](Effect& effect, float alpha) {
        EffectPipe root;
        EffectPipe stage(&root, &effect, 1);
        PaintData quad;
        for (Vertex& corner : quad.vertices) corner.color = Color(1, 0.5f, 1, alpha);
        system.clearPainted();
        stage.picturePaint(system, 3, quad);
        return system.painted.at(0).color();
    };
    FloatData half(0.5f);
    QvMultiplyColorEffect plain;
    EXPECT_EQ(paintThrough(plain, 0.5f).alpha, 0.5f);  // no sources: every factor 1
    EXPECT_EQ(paintThrough(plain, 0.5f).green, 0.5f);
    // The source is the fourth one, alpha: 0.5 times 0.5 gives 0.25, and red keeps its factor of
    // 1.
    QvMultiplyColorEffect faded(nullptr, nullptr, nullptr, &half);
    EXPECT_EQ(paintThrough(faded, 0.5f).alpha, 0.25f);
    EXPECT_EQ(paintThrough(faded, 0.5f).red, 1);
    // Here the colour factors are plain numbers and only alpha comes from a data object. Red
    // becomes 1 * 0.5, alpha 1 * 0.5.
    QvMultiplyColorEffect2 tinted(0.5f, 1, 1, &half);
    EXPECT_EQ(paintThrough(tinted, 1).red, 0.5f);
    EXPECT_EQ(paintThrough(tinted, 1).alpha, 0.5f);
    tinted.m_alpha = nullptr;  // the source goes: the last alpha stays
    EXPECT_EQ(paintThrough(tinted, 1).alpha, 0.5f);
    // Never had a source, so its remembered alpha is still 1 and the quad's 0.5 passes unchanged.
    QvMultiplyColorEffect2 still;
    EXPECT_EQ(paintThrough(still, 0.5f).alpha, 0.5f);

    // A colour loaded with "Red" 0.
    system.files["Colours/Cross"] = menutest::writtenMenuFile(
        R"({"class": "vosk::mosk::QvColorData", "fields": [{"float": 0}, {"float": 1}, {"float": 1}, {"float": 1}]})");
    // Red 0 differs from the initial white, so reading 0 back proves that the file's value was
    // stored.
    Object* loaded = nullptr;
    ASSERT_TRUE(system.load("Colours/Cross", loaded)) << system.printed();
    auto* colour = classCast<QvColorData>(loaded);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getRed(), 0);
    const Color& c = colour->getColor();
    EXPECT_EQ((std::vector<float>{c.red, c.green, c.blue, c.alpha}), (std::vector<float>{0, 1, 1, 1}));
    EXPECT_EQ(QvColorData().getAlpha(), 1);  // opaque white to begin with
}

// Two select buttons and a pair of navigation buttons of one group, 40 by 40 each, reacting in
// their top-left 20 by 20.
struct Buttons {
    // The nodes receive addresses of members of this struct, so it must not be copied: the copy's
    // nodes would still point into the first one. The picture numbers tell the states apart: 1
    // normal, 2 under the pointer, 3 clicked.
    Buttons() {
        for (QvButtonNode* b : std::initializer_list<QvButtonNode*>{&first, &second, &normal, &hover}) {
            b->m_picture = 1;
            b->m_mouseOverPicture = 2;
            b->m_action = nullptr;
        }
        first.m_clickedPicture = second.m_clickedPicture = normal.m_clickedPicture = 3;
        // Each select button has its own index and both share one clicked value; the button whose
        // index equals that value is the clicked one.
        first.m_index = 1;
        second.m_index = 2;
        first.m_clickedIndex = second.m_clickedIndex = &clicked;
        first.m_action = &firstAction;
        second.m_action = &secondAction;
        // One index for both, because the pair acts as a single button: normal shows the resting
        // picture and hover the one under the pointer.
        normal.m_index = hover.m_index = 5;
        hover.m_mouseOverButton = true;
        for (QvNavigationButtonNode* b : {&normal, &hover}) {
            b->m_mouseOverIndex = &overIndex;
            b->m_mouseOverActive = &overActive;
        }
    }
    // Moves the pointer without telling the nodes. A case calls update() next if it wants to see
    // the change in what is painted.
    void at(float x, float y) { system.pointerPosition() = Coordinate2(x, y); }
    // The press is judged by where the pointer is now, so a case may click straight after at()
    // without an update.
    bool click(Node& node, Rectangle& r) { return node.onButtonPress(system, r, mode, Button::Select, 1, 1); }
    void update(Node& node, Rectangle& r) { node.onUpdate(system, mode, r, 0.1f); }
    // The picture the node paints, 0 for none.
    int painted(Node& node, Rectangle& r) {
        // Clears first, so the answer concerns this paint alone. 0 can mean "none" because the
        // pictures set above start at 1.
        system.clearPainted();
        paintNode(system, node, r);
        return system.painted.empty() ? 0 : system.painted[0].picture;
    }

    QuadSystem system;
    Mode mode{1, 1, true};
    FloatData clicked{0}, overIndex{0}, overActive{0};
    ButtonAction firstAction, secondAction;
    QvSelectButtonNode first, second;
    QvNavigationButtonNode normal, hover;
    Rectangle left{0, 0, 40, 40}, right{100, 0, 40, 40};
};

TEST(QvButtons, PictureButtonEdgeCases) {
    struct Case {
        const char* what;
        std::function<void(Buttons&)> check;
    };
    const Case cases[] = {
        {"a plain button without an action takes every press",
         [](Buttons& b) {
             QvButtonNode button;
             b.at(300, 300);
             // The pointer is far outside and there is no action, yet the press counts as handled.
             EXPECT_TRUE(b.click(button, b.left));
             EXPECT_TRUE(button.onButtonPress(b.system, b.left, b.mode, Button::Back, 1, 1));
             ButtonAction action;
             button.m_action = &action;
             // With an action set the press outside is still taken, but the count below stays at
             // 1, from the press at 5, 5.
             EXPECT_TRUE(b.click(button, b.left));  // outside: nothing runs
             b.at(5, 5);
             EXPECT_TRUE(b.click(button, b.left));
             EXPECT_EQ(action.runs, 1);
         }},
        {"the edge of the sensitive area is outside; the rectangle is painted whole, only its corner reacts",
         [](Buttons& b) {
             QvButtonNode button;
             button.m_picture = 1;
             button.m_mouseOverPicture = 2;
             struct At {
                 float x, y;
                 int picture;
             };
             // Both borders are tested: x = 20 and y = 20 are outside, and so is x = 0. The point
             // 30, 30 lies in the 40 by 40 rectangle but beyond the 20 by 20 that reacts.
             for (const At& at : {At{10, 10, 2}, At{20, 10, 1}, At{0, 10, 1}, At{10, 20, 1}, At{30, 30, 1}}) {
                 b.at(at.x, at.y);
                 b.update(button, b.left);
                 EXPECT_EQ(b.painted(button, b.left), at.picture) << at.x << " " << at.y;
             }
             EXPECT_EQ(b.system.corners(), std::vector<std::string>{"0 0 40 40"});
         }},
        {"two select buttons share the clicked index: clicking the second switches the first back",
         [](Buttons& b) {
             // Starts with the first button clicked and the pointer over the second, whose
             // rectangle begins at x = 100.
             b.clicked.set(b.system, 1.0f);
             b.at(105, 5);
             b.update(b.first, b.left);
             b.update(b.second, b.right);
             EXPECT_EQ(b.painted(b.first, b.left), 3);
             EXPECT_EQ(b.painted(b.second, b.right), 2);  // under the pointer
             EXPECT_TRUE(b.click(b.second, b.right));
             // Returns true but must not write index 1; the shared value stays at 2.
             EXPECT_TRUE(b.click(b.first, b.left));  // not under the pointer: nothing
             EXPECT_EQ(b.clicked.value(b.system), 2);
             b.update(b.first, b.left);
             b.update(b.second, b.right);
             EXPECT_EQ(b.painted(b.first, b.left), 1);
             // The pointer is still over this button, so the clicked picture takes precedence over
             // the one for the pointer.
             EXPECT_EQ(b.painted(b.second, b.right), 3);
             b.click(b.second, b.right);  // already clicked: nothing runs
             EXPECT_EQ(b.firstAction.runs, 0);
             EXPECT_EQ(b.secondAction.runs, 1);
         }},
        {"a navigation pair: a hover node over the normal one shows its picture instead while the pointer is on them",
         [](Buttons& b) {
             // Both nodes get the same rectangle and write to the same two data objects, so the
             // values are read only after both updates.
             b.at(5, 5);
             b.update(b.normal, b.left);
             b.update(b.hover, b.left);
             EXPECT_EQ(b.overIndex.value(b.system), 5);
             EXPECT_EQ(b.painted(b.normal, b.left), 0);
             EXPECT_EQ(b.painted(b.hover, b.left), 2);
             b.at(300, 300);
             // With the pointer gone both shared values return to 0, and the two nodes swap roles:
             // normal paints again and hover falls silent.
             b.update(b.normal, b.left);
             b.update(b.hover, b.left);
             EXPECT_EQ(b.overIndex.value(b.system), 0);
             EXPECT_EQ(b.overActive.value(b.system), 0);
             EXPECT_EQ(b.painted(b.normal, b.left), 1);
             EXPECT_EQ(b.painted(b.hover, b.left), 0);
         }},
        {"a navigation button answers Select wherever the pointer is, and nothing else",
         [](Buttons& b) {
             // Set for this case alone; in the pair above no index could be stored by a click.
             b.normal.m_clickedIndex = &b.clicked;
             b.at(300, 300);
             EXPECT_TRUE(b.click(b.normal, b.left));
             // Enter is refused, and the Select before it, though answered, was made off the
             // button. The clicked value is therefore still 0.
             EXPECT_FALSE(b.normal.onButtonPress(b.system, b.left, b.mode, Button::Enter, 1, 1));
             EXPECT_EQ(b.clicked.value(b.system), 0);
             b.at(5, 5);
             b.click(b.normal, b.left);
             EXPECT_EQ(b.clicked.value(b.system), 5);
             b.update(b.normal, b.left);
             // Without a click, normal paints nothing while the pointer is on it. Once clicked it
             // shows picture 3 even there.
             EXPECT_EQ(b.painted(b.normal, b.left), 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buttons buttons;
        c.check(buttons);
    }
}

// A value of 50 of a maximum of 100 in colour data objects a test can replace.
struct Gauges {
    // Black behind and red in front, so the red component alone tells a background or outline from
    // a bar or arm. The nodes hold the addresses of the members, and a case changes a value in
    // place with set().
    Gauges() {
        back.setColor(Color(0, 0, 0, 1));
        bar.setColor(Color(1, 0, 0, 1));
        fill.m_picture = 7;
        fill.m_color = &back;
        fill.m_fillColor = &bar;
        fill.m_value = &value;
        fill.m_maximum = &maximum;
        gauge.m_barColor = &bar;
        gauge.m_backgroundColor = &back;
        gauge.m_value = &value;
        gauge.m_maximum = &maximum;
        cross.m_thickness = &thickness;
        cross.m_outlineThickness = &outline;
        cross.m_radius = &radius;
        cross.m_deviation = &deviation;
        cross.m_color = &bar;
        cross.m_outline = &back;
    }
    QuadSystem system;
    QvColorData back, bar;
    FloatData value{50}, maximum{100}, thickness{2}, outline{1}, radius{0}, deviation{0};
    QvColorFillNode fill;
    QvGaugeNode gauge;
    QvCrosshairNode cross;
    Rectangle rectangle{0, 0, 100, 100};
};

TEST(QvGauges, ColourFillsGaugesAndTheCrosshair) {
    struct Case {
        const char* what;
        std::function<void(Gauges&)> check;
    };
    const Case cases[] = {
        {"a maximum of 0 or below paints nothing, not even the background",
         [](Gauges& g) {
             // Two nodes and two maxima give four paints, none of which may leave a quad.
             for (float maximum : {0.0f, -5.0f}) {
                 g.maximum.set(g.system, maximum);
                 paintNode(g.system, g.fill, g.rectangle);
                 paintNode(g.system, g.gauge, g.rectangle);
             }
             EXPECT_TRUE(g.system.painted.empty());
         }},
        {"a vertical fill of 100 with 50 of 100 fills the lower half with fill order, the upper without",
         [](Gauges& g) {
             // Each paint yields two quads, the background and then the filled part: 0 and 1
             // belong to the first paint, 2 and 3 to the one without fill order.
             g.fill.m_horizontal = false;
             Rectangle clip(0, 0, 800, 600);
             paintNode(g.system, g.fill, g.rectangle, &clip);
             g.fill.m_fillOrder = false;
             paintNode(g.system, g.fill, g.rectangle, &clip);
             ASSERT_EQ(g.system.painted.size(), 4u);
             // The filled part is cut by its clip rectangle while the quad keeps its size, so the
             // picture is never squeezed.
             EXPECT_EQ(g.system.corners(), std::vector<std::string>(4, "0 0 100 100"));  // the picture whole
             EXPECT_EQ(g.system.painted[0].color().green, 0);
             EXPECT_EQ(g.system.painted[1].color().red, 1);
             EXPECT_EQ(g.system.clips[0].size.x, 800);  // the background in the pass's clip
             // 50 of 100 on a height of 100 is 50 high. With fill order it starts at y = 50,
             // without it at 0.
             EXPECT_EQ(g.system.clips[1].position.y, 50);
             EXPECT_EQ(g.system.clips[1].size.y, 50);
             EXPECT_EQ(g.system.clips[3].position.y, 0);
             EXPECT_EQ(g.system.clips[3].size.y, 50);
             EXPECT_EQ(g.system.painted[1].picture, 7);
         }},
        {"a value above the maximum fills beyond the node",
         [](Gauges& g) {
             // Not clamped: half as much again as the maximum makes the filled part half as long
             // again as a full one.
             g.value.set(g.system, 150.0f);
             paintNode(g.system, g.fill, g.rectangle);
             paintNode(g.system, g.gauge, g.rectangle);
             // A horizontal fill is reckoned on the width less 4, so 150 * 96 / 100 = 144, whereas
             // the vertical one above used the whole height. The gauge's bar has the same length
             // and runs from 2 to 146.
             EXPECT_FLOAT_EQ(g.system.clips[1].size.x, 144);  // 150 of (100 - 4) / 100
             EXPECT_EQ(g.system.corners()[3], "2 2 146 98");
         }},
        {"a gauge paints its inset panel, then its bar: across, and 48 high upwards",
         [](Gauges& g) {
             // The panel leaves 2 free on each side, which makes 96 of the 100. Half of that is
             // 48: the bar runs from 2 to 50 across, or from 98 up to 50.
             paintNode(g.system, g.gauge, g.rectangle);
             g.gauge.m_horizontal = false;
             paintNode(g.system, g.gauge, g.rectangle);
             EXPECT_EQ(g.system.corners(),
                       (std::vector<std::string>{"2 2 98 98", "2 2 50 98", "2 2 98 98", "2 98 98 50"}));
             EXPECT_EQ(g.system.painted[1].picture, 0);
             EXPECT_EQ(g.system.painted[1].color().red, 1);
             EXPECT_EQ(g.system.painted[0].color().red, 0);
         }},
        {"a crosshair of deviation 0 and radius 0 meets at the centre and reaches the node's edges",
         [](Gauges& g) {
             // The four arms come first, then their outlines. With thickness 2 an arm covers 50 to
             // 52, and the outline of 1 lies beside it from 52 to 53. Each quad starts at the
             // outer end, so the right arm goes from 100 to 50.
             paintNode(g.system, g.cross, g.rectangle);
             EXPECT_EQ(g.system.corners(),
                       (std::vector<std::string>{"0 50 50 52", "100 50 50 52", "50 50 52 100", "50 50 52 0",
                                                 "0 52 50 53", "100 52 50 53", "52 50 53 100", "52 50 53 0"}));
             for (size_t i = 0; i < g.system.painted.size(); ++i) {
                 EXPECT_EQ(g.system.painted[i].color().red, i < 4 ? 1 : 0) << i;
                 EXPECT_EQ(g.system.painted[i].quad.vertices[0].position.z, 0) << i;
             }
             // With both values set the left arm starts at -5, beyond the node's edge, and ends at
             // 40, ten short of the centre.
             g.deviation.set(g.system, 5.0f);
             g.radius.set(g.system, 10.0f);
             g.system.clearPainted();
             paintNode(g.system, g.cross, g.rectangle);
             EXPECT_EQ(g.system.corners()[0], "-5 50 40 52");
             // The outline colour is required: without it the arms are not painted either.
             g.cross.m_outline = nullptr;
             g.system.clearPainted();
             paintNode(g.system, g.cross, g.rectangle);
             EXPECT_TRUE(g.system.painted.empty());
         }},
        {"a gauge loaded from a menu file keeps its Node fields at their defaults",
         [](Gauges& g) {
             // The pointer is kept so that the loaded gauge can be shown to refer to this very
             // object and not to a copy.
             auto* bar = new QvColorData("Bar");
             bar->setColor(Color(0, 1, 0, 1));
             ASSERT_NE(g.system.registerData(bar, "Hud"), nullptr);
             ASSERT_NE(g.system.registerData(new QvColorData("Back"), "Hud"), nullptr);
             ASSERT_NE(g.system.registerData(new FloatData(30, "Health"), "Hud"), nullptr);
             ASSERT_NE(g.system.registerData(new FloatData(60, "Full"), "Hud"), nullptr);
             // The five fields are the gauge's own, beginning with the bar colour, and the last
             // one turns it upright. None is given for the Node part, hence the null next node
             // expected below.
             g.system.files["Hud/Gauge"] = menutest::writtenMenuFile(
                 R"({"class": "vosk::mosk::QvGaugeNode", "fields": [{"object": {"ref": "Hud/Bar"}},
                     {"object": {"ref": "Hud/Back"}}, {"object": {"ref": "Hud/Health"}},
                     {"object": {"ref": "Hud/Full"}}, {"bool": false}]})");
             ASSERT_TRUE(g.system.load("Hud/Gauge", static_cast<const char*>(nullptr))) << g.system.printed();
             auto* loaded = classCast<QvGaugeNode>(g.system.firstNode());
             ASSERT_NE(loaded, nullptr);
             EXPECT_EQ(loaded->nextNode(), nullptr);
             EXPECT_FALSE(loaded->m_horizontal);
             EXPECT_EQ(loaded->m_barColor, bar);
             paintNode(g.system, *loaded, g.rectangle);
             // Half of the maximum again, so the bar is 48 high and rises from 98 to 50.
             EXPECT_EQ(g.system.corners()[1], "2 98 98 50");  // 30 of 60
             EXPECT_EQ(g.system.painted[1].color().green, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, since the cases change values and node settings and do not
        // restore them.
        Gauges gauges;
        c.check(gauges);
    }
}

}  // namespace
