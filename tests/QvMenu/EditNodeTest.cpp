// The text-edit node's typing: characters go in at the cursor, the refused codes and an inactive
// or text-less node change nothing, and a paste of the empty clipboard leaves the field as it was.
#include <gtest/gtest.h>

#include <string>

#include "QvMenu/Clipboard.h"
#include "QvMenu/QvEditNode.h"
#include "menuframework/Mode.h"
#include "menuframework/System.h"

TEST(EditNode, TypingInsertsAtTheCursorAndAPasteOfTheEmptyClipboardChangesNothing) {
    EXPECT_EQ(vosk::qv::menu::Clipboard::getClipboard(), "");
    vosk::mosk::System system;
    vosk::mosk::Rectangle rectangle;
    vosk::mosk::Mode mode;
    vosk::mosk::QvEditNode node;
    const auto press = [&](int c) { return node.onUnicodePress(system, rectangle, mode, c, 0, 0); };

    node.setActive(true);
    EXPECT_FALSE(press('a'));  // no edit text yet
    node.setEditText(u"ab");
    node.setActive(false);
    EXPECT_FALSE(press('c'));
    node.setActive(true);
    struct Case {
        int character;
        bool used;
        std::u16string text;
    };
    const Case cases[] = {
        {'c', true, u"abc"}, {22, true, u"abc"}, {13, false, u"abc"}, {27, false, u"abc"},
        {257, false, u"abc"}, {-1, false, u"abc"}, {256, true, u"abc\u0100"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(press(c.character), c.used) << c.character;
        EXPECT_EQ(node.getEditText(), c.text) << c.character;
        EXPECT_EQ(node.getCursor(), c.text.size()) << c.character;
        EXPECT_EQ(node.getScroll(), 0u) << c.character;
    }
}
