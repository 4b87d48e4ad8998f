// The game's remaining menu nodes and data, each read from a file of the independent writer
// (tools/testtools/menu_file_writer.py), saved again to the same bytes, then driven through its
// updates, data and paints on a recording menu system: credits rolls and counters, ramps, frame
// animations and video stills, player tables, picture fills, sliders, styles, the text node and
// the outlined rectangle, data-driven transforms and timeouts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "QvMenu/QvAnimationNodes.h"
#include "QvMenu/QvDataDrivenNodes.h"
#include "QvMenu/QvGameStyles.h"
#include "QvMenu/QvPictureNodes.h"
#include "QvMenu/QvPlayerInfo.h"
#include "QvMenu/QvRampNodes.h"
#include "QvMenu/QvScrollNodes.h"
#include "QvMenu/QvSliderNodes.h"
#include "menuframework/ClassStream.h"
#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/EventData.h"
#include "menuframework/Mode.h"
#include "menuframework/VariableAction.h"
#include "tests/support/StandInInputDevices.h"
#include "tests/menuframework/MenuRecordingSystem.h"
#include "tests/menuframework/MenuWriterFile.h"

namespace {

using namespace vosk::mosk;

// Font 5 is "Font"; pictures are numbered from 1 in the order of the list.
// Each picture quad's clip rectangle is kept as it was when painted (null clip: none kept).
class NodeSystem : public menutest::RecordingSystem {
public:
    int fontHandle(const char* name) override { return std::string(name) == "Font" ? 5 : 0; }
    const char* fontName(int font) override { return font == 5 ? "Font" : nullptr; }
    bool picturePaint(int picture, PaintData& quad) override {
        clips.push_back(quad.clip != nullptr ? *quad.clip : Rectangle(-1, -1, -1, -1));
        return RecordingSystem::picturePaint(picture, quad);
    }
    std::vector<Rectangle> clips;
};

struct GameNodes {
    GameNodes() {
        system.pictures = {"back",       "fill",
                           "scroll",     "anim_0.tga",
                           "anim_1.tga", "anim_2.tga",
                           "old.tga",    "../../mods/M/intro.tga",
                           "idle",       "flag_ticket_rus.tga"};
        system.init();
    }
    ~GameNodes() {
        for (Object*& object : loaded) Object::clear(system, object);
        system.exit();
    }

    FloatData& number(const char* name, float value = 0) {
        auto* data = new FloatData(value, name);
        system.registerData(data, "Values");
        return *data;
    }
    StringData& text(const char* name, const char* value) {
        auto* data = new StringData(value, name);
        system.registerData(data, "Values");
        return *data;
    }
    // The object of the writer's file. Fields name registered data as ref("name"): the file
    // refers to them by name, while a save writes such named objects whole (they own no file of
    // their own), so the saved file must be the writer's with each data object in its place.
    template <class T>
    T* loadObject(const std::string& cls, const std::string& fields, bool expectLoaded = true) {
        const std::string name = "Nodes/n" + std::to_string(files++);
        auto file = [&](bool whole) {
            std::string json = R"({"class": "vosk::mosk::)" + cls + R"(", "fields": [)" + fields + "]}";
            for (size_t at; (at = json.find('@')) != std::string::npos;) {
                const size_t end = json.find('@', at + 1);
                const std::string data = json.substr(at + 1, end - at - 1);
                json.replace(at, end - at + 1,
                             whole ? wholeRecord(data) : R"({"object": {"ref": "Values/)" + data + R"("}})");
            }
            return menutest::writtenMenuFile(json);
        };
        system.files[name] = file(false);
        Object*& object = loaded.emplace_back(nullptr);
        const bool ok = system.load(name.c_str(), object);
        EXPECT_EQ(ok, expectLoaded) << cls << ": " << system.printed();
        if (!ok) return nullptr;
        EXPECT_EQ(saved(*object), file(true)) << cls << " saves other bytes than it read";
        T* found = classCast<T>(object);
        EXPECT_NE(found, nullptr) << cls;
        return found;
    }
    // A registered data object as a save writes it: its name, its class and its fields now.
    std::string wholeRecord(const std::string& data) {
        Object* object = system.findNamedObject(("Values/" + data).c_str());
        std::string fields;
        if (auto* number = classCast<FloatData>(object)) {
            char text[32];
            std::snprintf(text, sizeof text, "%.9g", static_cast<double>(number->value(system)));
            fields = std::string(R"({"float": )") + text + "}";
        } else if (auto* string = classCast<StringData>(object)) {
            std::string quoted;
            for (char c : menutest::dataText(system, *string)) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                quoted += c < 32 || c == '"' || c == '\\' ? std::string(escaped) : std::string(1, c);
            }
            fields = R"({"string": ")" + quoted + R"("})";
        }
        return R"({"object": {"name": "Values/)" + data + R"(", "class": ")" + object->actualClass()->fullName() +
               R"(", "fields": [)" + fields + "]}}";
    }
    // The menu file the object writes.
    std::vector<unsigned char> saved(Object& object) {
        std::vector<unsigned char> bytes;
        {
            ClassOStream writer(new menutest::FileOStream(bytes));
            EXPECT_TRUE(writer.streamStaticString(system, object.actualClass()->fullName(), "Class name") &&
                        object.onSave(system, writer) && writer.streamFinished(system));
        }
        return bytes;
    }
    // A node: the Node base ("Next node" none) before its fields.
    template <class T>
    T* load(const std::string& cls, const std::string& fields, bool expectLoaded = true) {
        return loadObject<T>(cls, R"({"object": null}, )" + fields, expectLoaded);
    }
    bool update(Node& node, float seconds) { return node.iterateUpdate(system, parent, rectangle, seconds); }
    void paint(Node& node) {
        system.painted.clear();
        system.clips.clear();
        EffectPipe root;
        node.iteratePaint(system, parent, rectangle, nullptr, root);
    }
    std::string valueText(Data& data) { return menutest::dataText(system, data); }

    NodeSystem system;
    Mode parent{2, 2, true};
    Rectangle rectangle{0, 0, 100, 100};
    int files = 0;
    std::deque<Object*> loaded;  // the loads' roots, the test's to free
};

std::string ref(const char* data) { return std::string("@") + data + "@"; }
constexpr const char* kNone = R"({"object": null})";

TEST(GameMenuNodes, CreditsRollTheirLinesUpwardsRestartAndCountInWholeSteps) {
    GameNodes g;
    g.text("credits", "ab\ncd\ne\rf");
    FloatData& toggle = g.number("toggle");
    auto* roll =
        g.load<QvVerticalScrollNode>("QvVerticalScrollNode", ref("credits") + R"(, {"font": "Font"}, {"float": 50}, )" +
                                                                 kNone + ", " + ref("toggle"));
    ASSERT_NE(roll, nullptr);
    // The first baseline one font height below the bottom edge: only the first line, centred.
    g.paint(*roll);
    EXPECT_EQ(g.system.text(), "ab");
    ASSERT_FALSE(g.system.painted.empty());
    EXPECT_FLOAT_EQ(g.system.painted[0].x(), 40);
    EXPECT_FLOAT_EQ(g.system.painted[0].y(), 102);
    struct Step {
        int updates;  // of 0.1 s at speed 50 since the last row
        const char* shown;
        float toggle;
    };
    // The first line while the offset is above -110; the third (13 takes no width and paints
    // nothing) until -130; then the roll restarts and the toggle flips.
    const Step steps[] = {{21, "abcdef", 0}, {1, "cdef", 0}, {3, "ef", 0}, {1, "", 1}, {1, "ab", 1}};
    for (const Step& step : steps) {
        for (int i = 0; i < step.updates; ++i) ASSERT_TRUE(g.update(*roll, 0.1f));
        g.paint(*roll);
        EXPECT_EQ(g.system.text(), step.shown) << roll->m_offset;
        EXPECT_EQ(toggle.value(g.system), step.toggle);
    }
    EXPECT_FLOAT_EQ(roll->m_offset, -5);
    // Showing the node starts the roll again.
    Rectangle r = g.rectangle;
    EXPECT_FALSE(roll->onPreShow(g.system, r, g.parent));
    EXPECT_EQ(roll->m_offset, 0);

    // The Ex node takes the style's font; a file of another version stops after its version field.
    for (int version : {1, 2}) {
        auto* ex = g.load<QvVerticalScrollExNode>("QvVerticalScrollExNode",
                                                  R"({"int": )" + std::to_string(version) + "}, " + ref("credits") +
                                                      ", " + kNone + R"(, {"float": 10}, )" + kNone + ", " + kNone,
                                                  version == 1);
        EXPECT_EQ(ex != nullptr, version == 1);
    }

    // A counter from 0 to 10 over a second in steps of 0.25 s, then 12 and the reset value.
    FloatData& value = g.number("value");
    FloatData& go = g.number("go");
    auto* counter = g.load<QvCreditsNode>(
        "QvCreditsNode", ref("value") + R"(, {"float": 10}, {"float": 3.7}, {"float": 1}, )" + ref("go"));
    ASSERT_NE(counter, nullptr);
    ASSERT_TRUE(g.update(*counter, 0.25f));
    EXPECT_EQ(value.value(g.system), 0);  // not going
    go.set(g.system, 1.0f);
    std::vector<float> written;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(g.update(*counter, 0.25f));
        written.push_back(value.value(g.system));
    }
    EXPECT_EQ(written, (std::vector<float>{2, 4, 6, 8, 10, 3}));
    counter->m_go = nullptr;
    EXPECT_FALSE(g.update(*counter, 0.25f));
    counter->m_go = &go;
}

TEST(GameMenuNodes, RampsMoveInTwoPhasesAndLandExactlyOnTheEndValue) {
    GameNodes g;
    FloatData& value = g.number("value");
    FloatData& end = g.number("end", 100);
    g.number("startTime", 1);
    g.number("share", 0.5f);
    FloatData& endTime = g.number("endTime", 1);
    FloatData& delay = g.number("delay");
    g.number("up", 1);
    FloatData& go = g.number("go");
    FloatData& fired = g.number("fired");
    const std::string data = ref("value") + ", " + ref("end") + ", " + ref("startTime") + ", " + ref("share") + ", " +
                             ref("endTime") + ", " + ref("delay") + ", " + ref("up") + ", ";
    auto* ramp = g.load<QvAddSubNextEffectNode>(
        "QvAddSubNextEffectNode", data + R"({"object": {"class": "vosk::mosk::ToggleVariableAction", "fields": [)" +
                                      ref("fired") + "]}}, " + ref("go"));
    ASSERT_NE(ramp, nullptr);
    ASSERT_NE(g.load<QvAddSubEffectNode>("QvAddSubEffectNode", data + ref("go")), nullptr);
    ASSERT_TRUE(ToggleVariableAction::absoluteClass() != nullptr);

    struct Case {
        float from, to, delay;
        float quarter, threeQuarters;  // after 0.5 s and 1.5 s of moving
    };
    const Case cases[] = {{0, 100, 0, 25, 75}, {100, 0, 0.01f, 75, 25}, {0, 100, 0.5f, 25, 75}};
    for (const Case& c : cases) {
        value.set(g.system, c.from);
        end.set(g.system, c.to);
        delay.set(g.system, c.delay);
        fired.set(g.system, 0.0f);
        go.set(g.system, 1.0f);
        // A delay above 0.01 s waits first; one of 0.01 or less starts at once. Steps of 0.25 s.
        const int waiting = c.delay > 0.01f ? static_cast<int>(std::lround(c.delay / 0.25f)) : 0;
        for (int i = 0; i < waiting; ++i) ASSERT_TRUE(g.update(*ramp, 0.25f));
        EXPECT_EQ(value.value(g.system), c.from);
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(g.update(*ramp, 0.25f));
        EXPECT_NEAR(value.value(g.system), c.quarter, 0.01) << c.to << " " << c.delay;
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(g.update(*ramp, 0.25f));
        EXPECT_NEAR(value.value(g.system), c.threeQuarters, 0.01);
        ASSERT_TRUE(g.update(*ramp, 0.25f));
        EXPECT_EQ(go.value(g.system), 1);
        ASSERT_TRUE(g.update(*ramp, 0.25f));  // 2 s of moving
        EXPECT_EQ(value.value(g.system), c.to);
        EXPECT_EQ(go.value(g.system), 0);
        EXPECT_EQ(fired.value(g.system), 1);  // the next action ran once
        ASSERT_TRUE(g.update(*ramp, 0.25f));  // idle again
    }
    // A second phase of 0 s ends with the first; a missing data object stops the chain.
    endTime.set(g.system, 0.0f);
    delay.set(g.system, 0.0f);
    value.set(g.system, 0.0f);
    end.set(g.system, 10.0f);
    go.set(g.system, 1.0f);
    for (int i = 0; i < 3; ++i) g.update(*ramp, 0.25f);
    EXPECT_NEAR(value.value(g.system), 3.75, 0.01);
    g.update(*ramp, 0.25f);
    EXPECT_EQ(value.value(g.system), 10);
    ramp->m_up = nullptr;
    EXPECT_FALSE(g.update(*ramp, 0.1f));
}

TEST(GameMenuNodes, AnimationsStepThroughFramesAndVideoStillsCrossFade) {
    GameNodes g;
    g.text("anim", "anim");
    auto* animation =
        g.load<QvAnimationNode>("QvAnimationNode", ref("anim") + R"(, {"int": 2}, {"bool": true}, {"bool": false})");
    ASSERT_NE(animation, nullptr);
    std::vector<int> frames;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(g.update(*animation, 0.1f));
        frames.push_back(animation->m_picture);
    }
    EXPECT_EQ(frames, (std::vector<int>{4, 5, 6}));
    EXPECT_FALSE(g.update(*animation, 0.1f));  // past the last frame: it stops
    EXPECT_FALSE(animation->m_start);
    EXPECT_TRUE(g.update(*animation, 0.1f));
    // Looping starts again at frame 0; a name that does not fit a picture name gives no picture.
    animation->m_start = animation->m_looping = true;
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(g.update(*animation, 0.1f));
    EXPECT_EQ(animation->m_picture, 4);
    const std::string longName(140, 'n');
    auto* name = classCast<StringData>(g.system.findNamedObject("Values/anim"));
    ASSERT_NE(name, nullptr);
    name->set(g.system, longName.c_str());
    ASSERT_TRUE(g.update(*animation, 0.1f));
    EXPECT_EQ(animation->m_picture, 0);

    // The video name gets "../../" and the mod path once, at the node's first field visit.
    QvBinkNode::setModPathSource([] { return std::string("mods/M/"); });
    g.text("video", "intro");
    g.text("background", "idle");
    FloatData& play = g.number("play");
    auto* video =
        g.load<QvBinkNode>("QvBinkNode", ref("video") + ", " + ref("background") + R"(, {"float": 2}, )" + ref("play"));
    QvBinkNode::setModPathSource(nullptr);
    ASSERT_NE(video, nullptr);
    auto* videoName = classCast<StringData>(g.system.findNamedObject("Values/video"));
    EXPECT_EQ(g.valueText(*videoName), "../../mods/M/intro");  // the save's visit added nothing
    // Not playing: the background.
    ASSERT_TRUE(g.update(*video, 0.5f));
    g.paint(*video);
    ASSERT_EQ(g.system.painted.size(), 1u);
    EXPECT_EQ(g.system.painted[0].picture, 9);
    // Playing: the still fades in over 2 s while the background fades out.
    play.set(g.system, 1.0f);
    ASSERT_TRUE(g.update(*video, 0.5f));
    g.paint(*video);
    ASSERT_EQ(g.system.painted.size(), 2u);
    EXPECT_EQ(g.system.painted[0].picture, 9);
    EXPECT_FLOAT_EQ(g.system.painted[0].color().alpha, 0.75f);
    EXPECT_EQ(g.system.painted[1].picture, 8);
    EXPECT_FLOAT_EQ(g.system.painted[1].color().alpha, 0.25f);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(g.update(*video, 0.5f));
    g.paint(*video);
    ASSERT_EQ(g.system.painted.size(), 1u);
    EXPECT_EQ(g.system.painted[0].picture, 8);
    EXPECT_FLOAT_EQ(g.system.painted[0].color().alpha, 1);
    // The same name again does not restart the fade; a name too long for a picture shows none.
    videoName->set(g.system, "../../mods/M/intro");
    ASSERT_TRUE(g.update(*video, 0.5f));
    EXPECT_FLOAT_EQ(video->m_fade, 1);
    videoName->set(g.system, longName.c_str());
    ASSERT_TRUE(g.update(*video, 0.5f));
    EXPECT_EQ(video->m_currentPicture, 0);
    EXPECT_EQ(video->m_previousPicture, 8);
}

TEST(GameMenuNodes, PlayerTablesAnswerEveryCellAsText) {
    GameNodes g;
    auto* rows = new QvPlayerInfoData("rows");
    ASSERT_NE(g.system.registerData(rows, "Values"), nullptr);
    const std::string empty = QvPlayerInfoData::kEmptyPicture;
    EXPECT_EQ(rows->getString(6, 0), empty);
    EXPECT_EQ(rows->getString(0, 0), "");
    EXPECT_EQ(rows->stringLength(g.system), 1);  // the rows read as a text end

    PlayerInfo* first = rows->addPlayer("Ann", 1, 3, 4, 5, 6, 7, true, false, 0, 0, 0, 2, 9);
    first->goldMedals = 2;
    first->silverMedals = 1;
    rows->addPlayer("Bob", 2, 0, 0, 0, 0, 0, false, true, 0, 0, 0, 1, 2);
    rows->addPlayer("Cid", 2, 0, 0, 0, 0, 25, false, false, 0, 0, 0, 4, 2);
    EXPECT_EQ(rows->getNumberOfPlayers(), 3);
    struct Cell {
        int column, row, team;  // team 0: rows over every record
        std::string text;
    };
    const Cell cells[] = {{0, 0, 0, "Ann"},
                          {1, 0, 0, "1"},
                          {2, 0, 0, "3"},
                          {5, 0, 0, "6"},
                          {6, 0, 0, "Debriefing/classes/class_bot_assault_16x16.tga"},
                          {7, 0, 0, "2"},
                          {9, 0, 0, "0"},
                          {10, 0, 0, "Debriefing/medals/axis_gold_8x8.tga"},
                          {11, 0, 0, "Debriefing/medals/axis_gold_8x8.tga"},
                          {12, 0, 0, "Debriefing/medals/axis_silver_8x8.tga"},
                          {13, 0, 0, empty},
                          {15, 0, 0, empty},
                          {16, 0, 0, "0"},
                          {17, 0, 0, "1.000000"},
                          {16, 1, 0, "1"},
                          {17, 1, 0, "0.500000"},
                          {18, 0, 0, "Debriefing/medals/axis_XL_silver_32x32.tga"},
                          {18, 2, 0, empty},
                          {19, 0, 0, empty},
                          {19, 1, 0, "flag_ticket_rus.tga"},
                          {20, 1, 0, "Debriefing/medals/allied_XL_gold_32x32.tga"},
                          {22, 0, 0, "Debriefing/medals/axis_XL_bronze_32x32.tga"},
                          {6, 2, 0, empty},
                          {23, 0, 0, ""},
                          {0, 1, 2, "Cid"},
                          {0, 0, 2, "Bob"},
                          {0, 2, 2, ""},
                          {6, 2, 2, empty},
                          {0, 3, 0, ""},
                          {0, -1, 0, ""}};
    for (const Cell& c : cells)
        EXPECT_EQ(c.team == 0 ? rows->getString(c.column, c.row) : rows->getString(c.column, c.row, c.team), c.text)
            << c.column << " " << c.row << " " << c.team;
    EXPECT_EQ(QvPlayerInfoData::getKitPicture(12), "ToolTip/1_16x16.tga");
    EXPECT_EQ(QvPlayerInfoData::getKitPicture(21), "ToolTip/10_16x16.tga");
    EXPECT_EQ(QvPlayerInfoData::getKitPicture(22), empty);

    // Removing the last record and appending keeps the order; an unknown name changes nothing.
    rows->removePlayer("Nobody");
    rows->removePlayer(rows->last());
    rows->addPlayer("Dan", 1, 0, 0, 0, 0, 0, false, false, 0, 0, 0, 0, 0);
    std::vector<std::string> names;
    for (PlayerInfo* r = rows->first(); r != nullptr; r = r->next) names.push_back(r->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob", "Dan"}));
    EXPECT_EQ(rows->last()->previous->name, "Bob");

    // Text objects bound to a cell, read by name from a file.
    auto* flag =
        g.loadObject<QvPlayerInfoStringData>("QvPlayerInfoStringData", R"({"int": 1}, {"int": 19}, )" + ref("rows"));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(g.valueText(*flag), "flag_ticket_rus.tga");
    auto* cell = g.loadObject<QvPlayerInfoStringTeamData>("QvPlayerInfoStringTeamData",
                                                          R"({"int": 0}, {"int": 0}, {"int": 2}, )" + ref("rows"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(g.valueText(*cell), "Bob");
    QvPlayerInfoStringData plain;
    EXPECT_EQ(plain.character(g.system, 0), 0);  // without player information: the empty text
    plain.set(g.system, 2.5f);
    EXPECT_EQ(g.valueText(plain), "2.5000000");
    EXPECT_FLOAT_EQ(plain.value(g.system), 2.5f);
    plain.m_playerInfo = rows;
    plain.m_column = 0;
    EXPECT_EQ(g.valueText(plain), "Ann");  // fetched at the first read, over the own copy
    rows->clear();
    EXPECT_EQ(rows->getNumberOfPlayers(), 0);
    EXPECT_EQ(rows->first(), nullptr);
    ASSERT_NE(g.load<QvPlayerInfoNode>("QvPlayerInfoNode", ref("rows")), nullptr);
}

TEST(GameMenuNodes, PictureFillsCutTheirFillToTheValueAndPicturesFollowTheirData) {
    GameNodes g;
    FloatData& value = g.number("value", 0);
    FloatData& maximum = g.number("maximum", 10);
    const std::string gauge = R"({"picture": "back"}, {"picture": "fill"}, )" + ref("value") + ", " + ref("maximum");
    auto* horizontal = g.load<QvPictureFillNode>("QvPictureFillNode", gauge + R"(, {"bool": true}, {"bool": true})");
    auto* vertical = g.load<QvPictureFillNode>("QvPictureFillNode", gauge + R"(, {"bool": false}, {"bool": true})");
    auto* sized = g.load<QvVariablePictureFillNode>("QvVariablePictureFillNode",
                                                    gauge + R"(, {"int": 40}, {"bool": false}, {"bool": false})");
    g.text("backName", "back");
    g.text("fillName", "fill");
    FloatData& size = g.number("size", 50);
    auto* named = g.load<QvVariablePictureFillNode2>(
        "QvVariablePictureFillNode2", ref("backName") + ", " + ref("fillName") + ", " + ref("value") + ", " +
                                          ref("maximum") + ", " + ref("size") + R"(, {"bool": true}, {"bool": true})");
    ASSERT_TRUE(horizontal != nullptr && vertical != nullptr && sized != nullptr && named != nullptr);
    EXPECT_EQ(named->m_picture, -1);  // looked up at the first paint

    // Two quads over the node: the background clipped to the paint's clip, then the fill picture
    // clipped to the fill rectangle alone.
    struct Case {
        Node* node;
        float value;
        Rectangle fill;
    };
    const Case cases[] = {{horizontal, 0, {0, 0, 0, 100}},    {horizontal, 10, {0, 0, 96, 100}},
                          {horizontal, 20, {0, 0, 192, 100}}, {vertical, 5, {0, 50, 100, 50}},
                          {sized, 5, {0, 60, 100, 20}},       {named, 5, {0, 0, 25, 100}}};
    for (const Case& c : cases) {
        value.set(g.system, c.value);
        g.paint(*c.node);
        ASSERT_EQ(g.system.painted.size(), 2u) << c.node->actualClass()->fullName();
        const menutest::PaintedQuad& back = g.system.painted[0];
        const menutest::PaintedQuad& fill = g.system.painted[1];
        EXPECT_EQ(back.picture, 1);
        EXPECT_FLOAT_EQ(g.system.clips[0].size.x, -1);  // the paint's clip: none here
        EXPECT_EQ(fill.picture, 2);
        EXPECT_FLOAT_EQ(fill.width(), 100);  // over the node only, whatever the fill
        const Rectangle& clip = g.system.clips[1];
        EXPECT_FLOAT_EQ(clip.position.y, c.fill.position.y) << c.value;
        EXPECT_FLOAT_EQ(clip.size.x, c.fill.size.x) << c.value;
        EXPECT_FLOAT_EQ(clip.size.y, c.fill.size.y) << c.value;
    }
    // A maximum of 0 or a size of 0 paints nothing, not even the background.
    maximum.set(g.system, 0.0f);
    g.paint(*horizontal);
    EXPECT_TRUE(g.system.painted.empty());
    maximum.set(g.system, 10.0f);
    size.set(g.system, 0.0f);
    g.paint(*named);
    EXPECT_TRUE(g.system.painted.empty());
    sized->m_size = 0;
    g.paint(*sized);
    EXPECT_TRUE(g.system.painted.empty());

    // The scroll picture: H = (maintain - value) * 2.8 + 32 into "Var size", raised to 0 only
    // from the bottom.
    FloatData& maintain = g.number("maintain", 10);
    FloatData& window = g.number("window");
    auto* scroll = g.load<QvScrollPictureNode>(
        "QvScrollPictureNode", R"({"picture": "scroll"}, )" + ref("value") + ", " + ref("maximum") +
                                   R"(, {"int": 4}, {"int": 90}, )" + ref("window") + ", " + ref("maintain") +
                                   R"(, {"bool": false})");
    ASSERT_NE(scroll, nullptr);
    struct ScrollCase {
        float value;
        bool fromBottom;
        float height, clipTop, clipHeight, pictureTop;
    };
    const ScrollCase scrolls[] = {{0, false, 60, 4, 56, 0}, {30, false, -24, 4, -28, -306}, {30, true, 0, 4, 86, -306}};
    for (const ScrollCase& c : scrolls) {
        value.set(g.system, c.value);
        scroll->m_fromBottom = c.fromBottom;
        g.paint(*scroll);
        ASSERT_EQ(g.system.painted.size(), 1u);
        EXPECT_FLOAT_EQ(window.value(g.system), c.height);
        EXPECT_FLOAT_EQ(g.system.clips[0].position.y, c.clipTop);
        EXPECT_FLOAT_EQ(g.system.clips[0].size.y, c.clipHeight);
        EXPECT_FLOAT_EQ(g.system.painted[0].y(), c.pictureTop);
    }
    // Without a maintain value the window is "Size" high and "Var size" is not written.
    maintain.set(g.system, 0.0f);
    window.set(g.system, 7.0f);
    scroll->m_fromBottom = false;
    g.paint(*scroll);
    EXPECT_FLOAT_EQ(g.system.clips[0].size.y, 86);
    EXPECT_FLOAT_EQ(window.value(g.system), 7);

    // The variable picture loads its picture only at an update with "redraw" above 0.
    StringData& pictureName = g.text("pictureName", "back");
    FloatData& redraw = g.number("redraw", 0);
    auto* picture = g.load<QvVariablePictureNode>("QvVariablePictureNode", ref("pictureName") + ", " + ref("redraw"));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(g.update(*picture, 0.1f));
    g.paint(*picture);
    ASSERT_EQ(g.system.painted.size(), 1u);
    EXPECT_EQ(g.system.painted[0].picture, 0);  // painted with handle 0 too
    redraw.set(g.system, 1.0f);
    ASSERT_TRUE(g.update(*picture, 0.1f));
    EXPECT_EQ(picture->m_picture, 1);
    EXPECT_EQ(redraw.value(g.system), 0);
    pictureName.set(g.system, "fill");
    ASSERT_TRUE(g.update(*picture, 0.1f));
    EXPECT_EQ(picture->m_picture, 1);
}

TEST(GameMenuNodes, GameSlidersClampTheirDataSnapToTheIntervalAndEndALostDrag) {
    GameNodes g;
    FloatData& value = g.number("value", 5);
    const std::string fields = R"({"object": {"class": "vosk::mosk::PictureNode", "fields": [{"object": null},
        {"picture": "back"}]}}, )" +
                               ref("value") + R"(, {"float": 0}, {"float": 10}, {"float": 1})";
    auto* slider = g.load<QvSliderNode>("QvSliderNode", fields);
    // The fixed slider: 0 to 8 on a track of 100, a cursor of 12.5 and 87.5 units of free track.
    auto* fixed = g.load<QvFixedSliderNode>(
        "QvFixedSliderNode", R"({"object": null}, )" + ref("value") + R"(, {"float": 0}, {"float": 8}, {"float": 1},
        {"float": 0.5})");
    ASSERT_TRUE(slider != nullptr && fixed != nullptr);
    g.rectangle = Rectangle(0, 0, 110, 20);
    ASSERT_TRUE(g.update(*slider, 0.1f));
    EXPECT_FLOAT_EQ(slider->m_cursorOffset, 49.5f);
    // A value above the maximum set elsewhere comes down at the next update, with no drag.
    value.set(g.system, 12.0f);
    ASSERT_TRUE(g.update(*slider, 0.1f));
    EXPECT_EQ(value.value(g.system), 10);

    // A press 30 right of the cursor pages it by whole cursor widths until the press lies on it;
    // the drag then stores values rounded up to the interval.
    g.rectangle = Rectangle(0, 0, 100, 20);
    Mode focus{2, 2, true};
    focus.setCurrentLevel(2, true);
    value.set(g.system, 2.0f);
    ASSERT_TRUE(g.update(*fixed, 0.1f));
    EXPECT_FLOAT_EQ(fixed->m_cursorOffset, 21.875f);
    g.system.pointerPosition() = Coordinate2(21.875f + 12.5f + 30, 10);
    ASSERT_TRUE(fixed->onButtonPress(g.system, g.rectangle, focus, Button::Select, 1, 1));
    EXPECT_FLOAT_EQ(fixed->m_cursorOffset, 21.875f + 37.5f);
    EXPECT_FLOAT_EQ(fixed->m_grabOffset, 5);
    EXPECT_EQ(g.system.focusLockCount(), 1);
    struct Drag {
        float offset, stored;  // the cursor offset the pointer asks for, the value stored
    };
    const Drag drags[] = {{13.125f, 1.5f}, {10.9375f, 1.0f}, {500, 8}, {-50, 0}};
    for (const Drag& d : drags) {
        g.system.pointerPosition() = Coordinate2(d.offset + fixed->m_grabOffset, 10);
        ASSERT_TRUE(fixed->onUpdate(g.system, focus, g.rectangle, 0.01f));
        EXPECT_FLOAT_EQ(value.value(g.system), d.stored) << d.offset;
    }
    ASSERT_TRUE(fixed->onButtonRelease(g.system, g.rectangle, focus, Button::Select, 1) == false);
    // A release while the lock is 0 changes nothing; on the server (no device) only a release
    // ends the drag; a device reporting button 1 up ends it at the next quarter-second poll.
    EXPECT_EQ(g.system.focusLockCount(), 0);
    EXPECT_FALSE(fixed->onButtonRelease(g.system, g.rectangle, focus, Button::Select, 1));
    EXPECT_EQ(g.system.focusLockCount(), 0);
    korrin_test::HeldMouse mouse;
    korrin_test::StandInInputDevices devices;
    devices.mouse = &mouse;
    vosk::zarn::io::IInputDeviceManager* saved = vosk::zarn::io::inputDeviceManager;
    vosk::zarn::io::inputDeviceManager = &devices;
    g.system.pointerPosition() = Coordinate2(fixed->m_cursorOffset + 1, 10);
    ASSERT_TRUE(fixed->onButtonPress(g.system, g.rectangle, focus, Button::Select, 1, 1));
    for (int i = 0; i < 3; ++i) fixed->onUpdate(g.system, focus, g.rectangle, 0.1f);
    EXPECT_EQ(g.system.focusLockCount(), 1);  // held at the poll
    mouse.down = false;
    for (int i = 0; i < 2; ++i) fixed->onUpdate(g.system, focus, g.rectangle, 0.1f);
    EXPECT_EQ(g.system.focusLockCount(), 1);
    fixed->onUpdate(g.system, focus, g.rectangle, 0.1f);
    EXPECT_EQ(g.system.focusLockCount(), 0);
    vosk::zarn::io::inputDeviceManager = saved;
    // Without a range there is no cursor and the data stays.
    fixed->m_maximum = fixed->m_minimum;
    value.set(g.system, 7.0f);
    ASSERT_TRUE(g.update(*fixed, 0.1f));
    EXPECT_EQ(value.value(g.system), 7);
}

TEST(GameMenuNodes, GameStylesAndTheTextNodeKeepTheirFieldsAndTheRectangleOutlinesItself) {
    GameNodes g;
    for (const char* style : {"QvStyle", "QvCenterStyle", "QvStyle2", "QvOutlineStyle", "QvLeftOutlineStyle"}) {
        auto* loaded = g.loadObject<Style>(style, R"({"font": "Font"})");
        ASSERT_NE(loaded, nullptr) << style;
        EXPECT_EQ(loaded->fontHandle(), 5);
        StringData line("drawn");
        Rectangle r = g.rectangle;
        EffectPipe pipe;
        g.system.painted.clear();
        loaded->onPaint(g.system, &line, 0, r, nullptr, pipe);
        EXPECT_TRUE(g.system.painted.empty()) << style;
    }
    g.text("title", "Title");
    auto* text = g.load<QvTextNode>("QvTextNode", ref("title") + R"(, {"object": {"class": "vosk::mosk::QvStyle",
        "fields": [{"font": "Font"}]}}, {"object": null})");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->string(), nullptr);
    EXPECT_FLOAT_EQ(text->m_colorEffect.color().red, 0);
    EXPECT_FLOAT_EQ(text->m_colorEffect.color().alpha, 1);
    text->m_cacheClean = false;
    text->iterateFlushCache();
    EXPECT_TRUE(text->m_cacheClean);
    g.paint(*text);
    EXPECT_TRUE(g.system.painted.empty());
    ASSERT_NE(g.load<QvTextNode>("QvTextNode", R"({"object": null}, {"object": null}, {"object": null})"), nullptr);

    // The shade at 0.4 of the show level, then four 2-unit bars at the show level, whatever
    // "Thickness" holds.
    for (float thickness : {1.0f, 5.0f}) {
        auto* box = g.load<QvRectangle>("QvRectangle", R"({"float": )" + std::to_string(thickness) + "}");
        ASSERT_NE(box, nullptr);
        g.rectangle = Rectangle(10, 20, 100, 50);
        for (float show : {1.0f, 0.5f}) {
            EffectPipe stage;
            stage.m_showLevel = show;
            g.system.painted.clear();
            g.system.clips.clear();
            box->iteratePaint(g.system, g.parent, g.rectangle, &g.rectangle, stage);
            struct Bar {
                float x, y, width, height, shade, alpha;
            };
            const Bar bars[] = {{10, 20, 100, 50, 0, 0.4f * show},
                                {10, 20, 100, 2, 1, show},
                                {108, 22, 2, 48, 1, show},
                                {10, 68, 98, 2, 1, show},
                                {10, 22, 2, 48, 1, show}};
            ASSERT_EQ(g.system.painted.size(), 5u);
            for (size_t i = 0; i < 5; ++i) {
                const menutest::PaintedQuad& q = g.system.painted[i];
                EXPECT_EQ(q.picture, 0);
                EXPECT_FLOAT_EQ(g.system.clips[i].size.x, -1);  // no clip
                EXPECT_FLOAT_EQ(q.x(), bars[i].x) << i;
                EXPECT_FLOAT_EQ(q.y(), bars[i].y) << i;
                EXPECT_FLOAT_EQ(q.width(), bars[i].width) << i;
                EXPECT_FLOAT_EQ(q.height(), bars[i].height) << i;
                EXPECT_FLOAT_EQ(q.color().red, bars[i].shade) << i;
                EXPECT_FLOAT_EQ(q.color().alpha, bars[i].alpha) << i;
                EXPECT_EQ(q.quad.vertices[2].position.z, 0);
            }
        }
    }
}

// Counts the cache flushes that reach it.
class FlushProbe : public Node {
public:
    void onFlushCache() override { ++flushes; }
    int flushes = 0;
};

TEST(GameMenuNodes, TransformsFollowTheirDataAndTimeoutsComeFromData) {
    GameNodes g;
    FloatData& x = g.number("x", 15);
    g.number("width", 30);
    auto* offset = g.load<QvTransformNode>("QvTransformNode", ref("x") + R"(, {"object": null}, {"float": 40},
        {"float": 50}, {"object": {"class": "vosk::mosk::PictureNode", "fields": [{"object": null}, {"picture": "back"}]}})");
    auto* sized = g.load<QvTransformNodeSize>("QvTransformNodeSize", R"({"float": 3}, {"float": 4}, )" + ref("width") +
                                                                         R"(, {"object": null}, {"object": null})");
    ASSERT_TRUE(offset != nullptr && sized != nullptr);
    x.set(g.system, 25.0f);  // changed after the load: taken at the next update
    ASSERT_TRUE(g.update(*offset, 0.1f));
    g.paint(*offset);
    ASSERT_EQ(g.system.painted.size(), 1u);
    EXPECT_FLOAT_EQ(g.system.painted[0].x(), 25);
    EXPECT_FLOAT_EQ(g.system.painted[0].y(), 0);  // no "Y" data
    EXPECT_FLOAT_EQ(g.system.painted[0].width(), 40);
    EXPECT_FLOAT_EQ(g.system.painted[0].height(), 50);
    EXPECT_FLOAT_EQ(sized->size().x, 30);
    EXPECT_FLOAT_EQ(sized->size().y, 20);  // no "Height" data
    EXPECT_FLOAT_EQ(sized->position().y, 4);
    // A flush reaches the transformed subtree and the nodes after it.
    FlushProbe inner, after;
    sized->transformedNode() = &inner;
    sized->nextNode() = &after;
    sized->iterateFlushCache();
    EXPECT_EQ(inner.flushes, 1);
    EXPECT_EQ(after.flushes, 1);
    sized->transformedNode() = nullptr;
    sized->nextNode() = nullptr;

    FloatData& timeout = g.number("timeout", 2);
    FloatData& current = g.number("current");
    FloatData& fired = g.number("fired");
    const std::string action =
        R"({"object": {"class": "vosk::mosk::ToggleVariableAction", "fields": [)" + ref("fired") + "]}}, ";
    auto* first = g.loadObject<QvVariableTimeoutActionNode>("QvVariableTimeoutActionNode",
                                                            R"({"object": null}, )" + action + ref("timeout"));
    auto* second = g.loadObject<QvVariableTimeoutActionNode2>(
        "QvVariableTimeoutActionNode2", R"({"object": null}, )" + action + ref("current") + ", " + ref("timeout"));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    struct Step {
        float timeout;
        std::vector<int> fires;  // the updates of 0.5 s (from 1) at which the action ran
    };
    const Step steps[] = {
        {2, {4, 8}}, {0, {1, 2, 3, 4, 5, 6, 7, 8}}, {-1, {1, 2, 3, 4, 5, 6, 7, 8}}, {std::nanf(""), {}}};
    for (ActionNode* node : {static_cast<ActionNode*>(first), static_cast<ActionNode*>(second)}) {
        for (const Step& step : steps) {
            timeout.set(g.system, step.timeout);
            first->m_elapsed = 0;
            current.set(g.system, 0.0f);
            std::vector<int> fires;
            for (int update = 1; update <= 8; ++update) {
                const float before = fired.value(g.system);
                ASSERT_TRUE(g.update(*node, 0.5f));
                if (fired.value(g.system) != before) fires.push_back(update);
            }
            EXPECT_EQ(fires, step.fires) << step.timeout;
        }
    }
    // The second keeps its elapsed time in "Current time": a menu that sets it to 0 restarts it.
    timeout.set(g.system, 2.0f);
    current.set(g.system, 0.0f);
    g.update(*second, 0.5f);
    g.update(*second, 0.5f);
    EXPECT_FLOAT_EQ(current.value(g.system), 1);
    // Events never run the action; without its data a timeout node stops the update walk.
    EventData press;
    press.eventType = EventData::ButtonPress;
    Rectangle r = g.rectangle;
    const float before = fired.value(g.system);
    EXPECT_FALSE(first->onEvent(g.system, r, g.parent, press));
    EXPECT_EQ(fired.value(g.system), before);
    second->m_currentTime = nullptr;
    EXPECT_FALSE(g.update(*second, 0.5f));
    second->m_currentTime = &current;
}

TEST(GameMenuNodes, EveryStoredNameFindsItsClass) {
    const char* const names[] = {"QvVerticalScrollNode",
                                 "QvVerticalScrollExNode",
                                 "QvCreditsNode",
                                 "QvAddSubEffectNode",
                                 "QvAddSubNextEffectNode",
                                 "QvAnimationNode",
                                 "QvBinkNode",
                                 "QvPlayerInfoData",
                                 "QvPlayerInfoNode",
                                 "QvPlayerInfoStringData",
                                 "QvPlayerInfoStringTeamData",
                                 "QvPictureFillNode",
                                 "QvVariablePictureFillNode",
                                 "QvVariablePictureFillNode2",
                                 "QvScrollPictureNode",
                                 "QvVariablePictureNode",
                                 "QvSliderNode",
                                 "QvFixedSliderNode",
                                 "QvStyle",
                                 "QvCenterStyle",
                                 "QvStyle2",
                                 "QvOutlineStyle",
                                 "QvLeftOutlineStyle",
                                 "QvTextNode",
                                 "QvRectangle",
                                 "QvTransformNode",
                                 "QvTransformNodeSize",
                                 "QvVariableTimeoutActionNode",
                                 "QvVariableTimeoutActionNode2"};
    for (const char* name : names) {
        const std::string full = std::string("vosk::mosk::") + name;
        RuntimeClass* found = RuntimeClass::findClass(full.c_str());
        ASSERT_NE(found, nullptr) << full;
        EXPECT_STREQ(found->fullName(), full.c_str());
    }
    EXPECT_EQ(RuntimeClass::findClass("vosk::mosk::QvFixedSliderNode")->parentClass(), SliderNode::absoluteClass());
    EXPECT_EQ(RuntimeClass::findClass("vosk::mosk::QvPlayerInfoStringTeamData")->parentClass(), Data::absoluteClass());
}

}  // namespace
