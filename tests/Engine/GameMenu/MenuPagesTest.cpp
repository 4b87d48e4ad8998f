// A menu of three pages with tab stops, written by the independent menu file writer, loaded by
// the engine's menu system and driven by game input records over frames of 1/30 s: Tab and the
// direction keys move the focus, Select on a tab stop switches the page.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Engine/GameMenu/ZarnSystem.h"
#include "Engine/Io/GameInput.h"
#include "menuframework/LayoutNode.h"
#include "menuframework/PathNode.h"
#include "tests/Engine/GameMenu/MenuDiskFiles.h"
#include "tests/menuframework/MenuWriterFile.h"

namespace {

using namespace vosk::mosk;
namespace io = vosk::zarn::io;

std::string num(float v) { return std::to_string(v); }

// A transform node of 100 by 40 centred on (x, y) of the screen, with a tab stop and an action
// node as its child.
std::string stop(float x, float y, const std::string& action, const std::string& next) {
    const std::string tabstop = R"({"class": "vosk::mosk::TabstopNode", "fields": [{"object": )" + action + "}]}";
    return R"({"class": "vosk::mosk::TransformNode", "fields": [{"object": )" + next +
           "}, {\"float\": " + num(x - 50 + 400) + "}, {\"float\": " + num(y - 20 + 300) +
           R"(}, {"float": 100}, {"float": 40},
           {"object": )" +
           tabstop + "}]}";
}

// An action node that sends the menu's path node to page on a press of Select, in 0.1 s.
std::string goTo(const std::string& page) {
    return R"({"class": "vosk::mosk::CullEventActionNode", "fields": [{"object": null},
        {"object": {"class": "vosk::mosk::SetPathAction", "fields": [{"object": {"ref": "Main"}},
            {"object": {"ref": ")" +
           page + R"("}}, {"float": 0.1}, {"float": 0.1}, {"float": 0}, {"float": 0},
            {"bool": true}]}},
        {"object": {"class": "vosk::mosk::ButtonEvent", "fields": [{"ubyte": 0}, {"int": 1}, {"int": 1}]}}]})";
}

// A page file: the page, a tab stop manager, then the stops.
std::string page(const std::string& stops) {
    return R"({"class": "vosk::mosk::NameNode", "fields": [{"object":
        {"class": "vosk::mosk::TabstopManagerNode", "fields": [{"object": )" +
           stops + "}]}}]}";
}

void writeMenu(const std::string& path, const std::string& description) {
    const std::vector<unsigned char> bytes = menutest::writtenMenuFile(description);
    korrin_test::writeText(path, std::string(bytes.begin(), bytes.end()));
}

struct PagesMenu {
    PagesMenu() {
        writeMenu(files.dir / "menu/Main",
                  R"({"class": "vosk::mosk::PathNode", "fields": [{"object": {"ref": "Pages/A"}}]})");
        writeMenu(files.dir / "menu/Pages/A",
                  page(stop(0, -30, goTo("Pages/B"), stop(0, 50, goTo("Pages/C"), "null"))));
        writeMenu(files.dir / "menu/Pages/B", page(stop(0, -30, goTo("Pages/A"), "null")));
        writeMenu(files.dir / "menu/Pages/C", page(stop(0, -100, "null", stop(0, 100, goTo("Pages/A"), "null"))));
        system.init();
    }
    ~PagesMenu() { system.exit(); }

    // The action held for one frame and let go the next, then frames until a switch is over.
    void press(int action) {
        io::GameInput record;
        record.mValues[action] = 1.0f;
        record.mMappedSet |= uint64_t{1} << action;
        system.setGameInput(&record, 0);
        ASSERT_TRUE(system.update(1.0f / 30));
        system.clearGameInput(0);
        for (int frame = 0; frame < 6; ++frame) ASSERT_TRUE(system.update(1.0f / 30));
    }
    PathNode* path() { return classCast<PathNode>(system.findNamedObject("Main")); }
    std::string shown() {
        Node* page = path() != nullptr ? path()->path() : nullptr;
        return page != nullptr && page->name() != nullptr ? page->name() : "none";
    }
    // The stops of the shown page with the focus, as "10" for the first of two.
    std::string focus() {
        std::string out;
        Node* manager = path()->path()->nextNode();
        for (Node* n = manager->nextNode(); n != nullptr; n = n->nextNode()) out += n->mode()->focusFlag() ? "1" : "0";
        return out;
    }
    std::string pointer() { return num(system.pointerPosition().x) + " " + num(system.pointerPosition().y); }

    menutest::DiskFiles files;
    vosk::zarn::menu::ZarnSystem system{800, 600};
};

TEST(MenuPages, TabDownwardsAndSelectMoveTheFocusAndThePages) {
    menutest::CapturedOutput out;
    PagesMenu menu;
    ASSERT_TRUE(menu.system.load("Main", nullptr));
    ASSERT_TRUE(menu.system.update(1.0f / 30));
    EXPECT_EQ(menu.shown(), "A");
    EXPECT_EQ(menu.focus(), "00");
    struct Step {
        int action;
        std::string shown, focus, pointer;
    };
    const Step steps[] = {
        {io::GITab, "A", "10", num(0) + " " + num(-30)}, {io::GITab, "A", "01", num(0) + " " + num(50)},
        {io::GIOk, "C", "00", num(0) + " " + num(50)},   {io::GIDown, "C", "01", num(0) + " " + num(100)},
        {io::GIOk, "A", "00", num(0) + " " + num(100)},  {io::GITab, "A", "10", num(0) + " " + num(-30)},
        {io::GIOk, "B", "1", num(0) + " " + num(-30)},   {io::GIOk, "A", "10", num(0) + " " + num(-30)},
    };
    int n = 0;
    for (const Step& step : steps) {
        menu.press(step.action);
        EXPECT_EQ(menu.shown(), step.shown) << "step " << n;
        EXPECT_EQ(menu.focus(), step.focus) << "step " << n;
        EXPECT_EQ(menu.pointer(), step.pointer) << "step " << n;
        EXPECT_EQ(menu.path()->getNodeOut(), nullptr) << "step " << n;
        ++n;
    }
    // Held, the focus moves nowhere and the page stays.
    menu.system.increaseLockCount();
    for (int action : {io::GIDown, io::GITab}) {
        menu.press(action);
        EXPECT_EQ(menu.pointer(), num(0) + " " + num(-30)) << action;
        EXPECT_EQ(menu.focus(), "10") << action;
    }
    menu.system.decreaseLockCount();
    EXPECT_EQ(out.text().find("Error"), std::string::npos) << out.text();
}

}  // namespace
