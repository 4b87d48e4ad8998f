#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/GameMenu/MenuEffects.h"
#include "Engine/GameMenu/ZarnSystem.h"
#include "Engine/Io/GameInput.h"
#include "menuframework/Data.h"
#include "menuframework/EventData.h"
#include "menuframework/Node.h"
#include "menuframework/Pointer.h"

namespace {

using namespace vosk::mosk;
namespace zmenu = vosk::zarn::menu;

// Keeps the colours of the quads that reach it.
class ColourSystem : public System {
public:
    bool picturePaint(int /*picture*/, PaintData& quad) override {
        reached.push_back(quad.vertices[1].color);
        return false;
    }
    bool charPaint(int /*character*/, int /*font*/, PaintData& quad) override {
        reached.push_back(quad.vertices[3].color);
        return false;
    }
    std::vector<Color> reached;
};

TEST(ZarnMenuEffects, DisabledNodesDropTheirQuadsAndDataColourThem) {
    FloatData half(0.5f);
    VariableColorEffect fromData(&half, nullptr, &half, nullptr);
    HideDisableEffect hide;
    for (float modeLevel : {0.0f, 0.25f}) {
        ColourSystem s;
        EffectPipe root;
        EffectPipe disabled(&root, nullptr, 1);
        disabled.m_modeLevel = modeLevel;
        EffectPipe colour(&disabled, &fromData, 1);
        EffectPipe hiding(&colour, &hide, 1);
        PaintData quad;
        // A dropped quad reports true; one that goes on reports the system's answer.
        EXPECT_EQ(hiding.picturePaint(s, 1, quad), modeLevel == 0) << modeLevel;
        EXPECT_EQ(hiding.charPaint(s, 'a', 1, 0, quad), modeLevel == 0) << modeLevel;
        if (modeLevel == 0) {
            EXPECT_TRUE(s.reached.empty());
            continue;
        }
        ASSERT_EQ(s.reached.size(), 2u);
        for (const Color& c : s.reached) {
            EXPECT_EQ(c.red, 0.5f);
            EXPECT_EQ(c.green, 1.0f);  // no data: 1
            EXPECT_EQ(c.blue, 0.5f);
            EXPECT_EQ(c.alpha, 1.0f);
        }
    }
}

// The start node: each button press as "button input".
class PressNode : public Node {
public:
    bool onButtonPress(System&, Rectangle&, Mode&, int button, int inputIndex, int /*repeat*/) override {
        presses.push_back(std::to_string(button) + " " + std::to_string(inputIndex));
        return false;
    }
    std::vector<std::string> presses;
};

TEST(ZarnMenuInput, HeldActionsReachTheMenuUnderTheirPlayerNumbers) {
    zmenu::ZarnSystem system(800, 600);
    system.init();
    PressNode node;
    system.firstNode() = &node;
    system.update(0);
    auto* pointer = classCast<DynamicIndexPointer>(system.pointer());
    ASSERT_NE(pointer, nullptr);
    auto hold = [&](int input) {
        vosk::zarn::io::GameInput record;
        record.mValues[vosk::zarn::io::GIDown] = 1.0f;
        record.mMappedSet |= uint64_t{1} << vosk::zarn::io::GIDown;
        system.setGameInput(&record, input);
        system.update(0.01f);
    };
    pointer->lock(true);
    hold(2);  // the third pad: player 1
    hold(0);  // the first pad: player 2
    EXPECT_EQ(node.presses, (std::vector<std::string>{"8 1", "8 2"}));
    system.clearGameInput(0);
    system.update(0.01f);
    pointer->lock(false);
    node.presses.clear();
    hold(0);  // unlocked: whoever presses is player 1
    EXPECT_EQ(node.presses, std::vector<std::string>{"8 1"});
    system.firstNode() = nullptr;
    system.exit();
}

}  // namespace
