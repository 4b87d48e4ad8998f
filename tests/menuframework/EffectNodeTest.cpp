// The effect nodes: when each applies its effect and at which level, the stage they paint
// through, a transitional node inside a switching page, and the deprecated node's warning.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/EffectNode.h"
#include "menuframework/PathNode.h"
#include "tests/menuframework/MenuNodeProbes.h"
#include "tests/menuframework/MenuTestSystem.h"
#include "tests/menuframework/MenuWriterFile.h"

namespace {

using namespace vosk::mosk;
using menutest::LevelEffect;
using menutest::ProbeNode;

class StoppingEffect : public Effect {
public:
    // Returning false is the point of this effect: the node that holds it must pass the refusal
    // on, so its iterateUpdate gives false at the end of the first test, whereas a node without an
    // effect gives true.
    bool onUpdate(System&, float) override { return false; }
};

// Each row paints its node once through a stage and then reads two recorders: the probe chain
// behind the node, which must be painted whether or not the effect applies, and the effect, which
// notes the level it was given. The effect is then taken off and the same node is painted again.
TEST(MenuEffectNodes, EachNodeAppliesItsEffectAtTheLevelItsRuleGives) {
    // Marks "not applied" in the level column. The levels the rows expect run from 0 to 1, so -1
    // can't be mistaken for the row that does apply its effect, at level 0.
    constexpr float kNone = -1;
    using Make = std::function<std::unique_ptr<EffectNode>(Effect*)>;
    // The rows hold makers instead of finished nodes because a row runs twice, and each run needs
    // a new node around the effect that is local to that run.
    auto plain = [](Effect* e) { return std::make_unique<EffectNode>(e); };
    // Declared outside the maker because the variable node keeps a pointer to it, so it has to
    // outlive the nodes made below.
    FloatData third(0.3f);
    auto variable = [&](Effect* e) {
        auto node = std::make_unique<VariableEffectNode>(e);
        node->m_level = &third;
        return node;
    };
    auto variableNoData = [](Effect* e) { return std::make_unique<VariableEffectNode>(e); };
    auto show = [](Effect* e) { return std::make_unique<ShowEffectNode>(e); };
    auto transitional = [](Effect* e) { return std::make_unique<TransitionalEffectNode>(e); };
    auto showing = [](Effect* e) { return std::make_unique<TransitionalShowEffectNode>(e); };
    auto hiding = [](Effect* e) { return std::make_unique<TransitionalHideEffectNode>(e); };
    auto toFocus = [](Effect* e) { return std::make_unique<NormalToFocusEffectNode>(e); };
    auto toPressed = [](Effect* e) { return std::make_unique<FocusToPressedEffectNode>(e); };
    auto focus = [](Effect* e) { return std::make_unique<FocusEffectNode>(e); };
    auto notFocus = [](Effect* e) { return std::make_unique<NotFocusEffectNode>(e); };
    auto reversed = [](Effect* e) {
        auto node = std::make_unique<ExtendedNormalToFocusEffectNode>(e);
        // A minimum above the maximum turns the ramp round: at current level 1.25 the fraction is
        // 0.25, and 1 + (0 - 1) * 0.25 gives the 0.75 in the table.
        node->m_minValue = 1;
        node->m_maxValue = 0;
        return node;
    };
    auto halfToFull = [](Effect* e) {
        auto node = std::make_unique<ExtendedFocusToPressedEffectNode>(e);
        // At current level 2.5 the fraction is 0.5, so the level is 0.5 + (1 - 0.5) * 0.5 = 0.75.
        node->m_minValue = 0.5f;
        node->m_maxValue = 1;
        return node;
    };
    struct Row {
        const char* what;
        Make make;
        // The first two go onto the root pipe and the third into the mode. A negative direction
        // stands for a page going out, a positive one for a page coming in.
        float showLevel, direction, current;
        bool focus;
        float level;  // kNone: the chain is painted without the effect
    };
    // The ends of the ranges matter most. Normal to focus takes the current level minus 1: 1 gives
    // level 0 and still applies, 1.5 gives 0.5, and 2 is already outside. Focus to pressed
    // subtracts 2 and drops out at 3. The show and transitional rows use the show level itself and
    // drop the effect once it reaches 1.
    const Row rows[] = {
        {"plain", plain, 1, 0, 1, false, 1},
        {"variable", variable, 1, 0, 1, false, 0.3f},
        {"variable without data", variableNoData, 1, 0, 1, false, 1},
        {"show, page moving", show, 0.4f, -1, 1, false, 0.4f},
        {"show, page shown", show, 1, 1, 1, false, kNone},
        {"transitional, hiding", transitional, 0.4f, -1, 1, false, 0.4f},
        {"transitional, shown", transitional, 1, 1, 1, false, kNone},
        {"transitional show, showing", showing, 0.4f, 1, 1, false, 0.4f},
        {"transitional show, hiding", showing, 0.4f, -1, 1, false, kNone},
        {"transitional show, shown", showing, 1, 1, 1, false, kNone},
        {"transitional hide, hiding", hiding, 0.4f, -1, 1, false, 0.4f},
        {"transitional hide, showing", hiding, 0.4f, 1, 1, false, kNone},
        {"normal to focus at 1.5", toFocus, 1, 0, 1.5f, false, 0.5f},
        {"normal to focus at 1", toFocus, 1, 0, 1, false, 0},
        {"normal to focus at 2", toFocus, 1, 0, 2, false, kNone},
        {"focus to pressed at 2.5", toPressed, 1, 0, 2.5f, false, 0.5f},
        {"focus to pressed at 3", toPressed, 1, 0, 3, false, kNone},
        {"focus to pressed at 1.5", toPressed, 1, 0, 1.5f, false, kNone},
        {"focus, focused", focus, 1, 0, 1, true, 1},
        {"focus, not focused", focus, 1, 0, 1, false, kNone},
        {"not focus, focused", notFocus, 1, 0, 1, true, kNone},
        {"not focus, not focused", notFocus, 1, 0, 1, false, 1},
        {"extended, min 1 max 0 at 1.25", reversed, 1, 0, 1.25f, false, 0.75f},
        {"extended pressed, 0.5 to 1 at 2.5", halfToFull, 1, 0, 2.5f, false, 0.75f},
    };
    // The rows run once with an empty incoming stage and once with a stage that already carries an
    // effect; the levels must come out the same in both.
    for (bool effectOutside : {false, true}) {
        for (const Row& row : rows) {
            menutest::FileSystem system;
            // The effects and the chain are declared before the node that points to them, so the
            // node is destroyed first.
            LevelEffect effect;
            Effect outside;  // passes its quads on
            ProbeNode chain;
            std::unique_ptr<EffectNode> node = row.make(&effect);
            node->setNextNode(0, &chain);
            EffectPipe root;
            root.m_showLevel = row.showLevel;
            root.m_direction = row.direction;
            EffectPipe stage(&root, effectOutside ? &outside : nullptr, 1);
            Mode mode;
            mode.setCurrentLevel(row.current, row.focus);
            Rectangle r;
            node->iteratePaint(system, mode, r, nullptr, stage);
            // Fatal on failure, because the next check reads the first element.
            ASSERT_EQ(chain.paints.size(), 1u) << row.what;
            EXPECT_EQ(chain.paints[0].showLevel, row.showLevel) << row.what;
            if (row.level == kNone) {
                EXPECT_TRUE(effect.levels.empty()) << row.what;
            } else {
                ASSERT_EQ(effect.levels.size(), 1u) << row.what;
                EXPECT_FLOAT_EQ(effect.levels[0], row.level) << row.what;
            }
            // Only the plain and variable nodes take over an empty incoming stage, and give it
            // back without its effect.
            EXPECT_EQ(stage.m_effect, effectOutside ? &outside : nullptr) << row.what;
            node->m_effect = nullptr;
            node->setNextNode(0, nullptr);
            chain.paints.clear();
            // Without an effect nothing changes and the update goes on.
            node->iteratePaint(system, mode, r, nullptr, stage);
            // The list still holds what the first paint recorded, so an unchanged count shows that
            // the second paint didn't reach the effect.
            EXPECT_EQ(effect.levels.size(), row.level == kNone ? 0u : 1u) << row.what;
            EXPECT_TRUE(node->iterateUpdate(system, mode, r, 0.1f)) << row.what;
        }
    }
    StoppingEffect stopping;
    EffectNode stopped(&stopping);
    Mode mode;
    Rectangle r;
    menutest::FileSystem system;
    EXPECT_FALSE(stopped.iterateUpdate(system, mode, r, 0.1f));
    stopped.m_effect = nullptr;
}

// A transitional show node on two pages under a path node, halfway through the switch.
TEST(MenuEffectNodes, ATransitionalShowNodeAppliesOnlyInThePageComingIn) {
    menutest::FileSystem system;
    LevelEffect effect;
    NameNode out("Out"), in("In");
    // Both pages share one effect, so its list collects the levels from both, and a single entry
    // means that just one page applied it.
    TransitionalShowEffectNode outEffect(&effect), inEffect(&effect);
    ProbeNode outChain, inChain;
    out.setNextNode(0, &outEffect);
    outEffect.setNextNode(0, &outChain);
    in.setNextNode(0, &inEffect);
    inEffect.setNextNode(0, &inChain);
    PathNode path;
    path.setNextNode(0, &out);
    Mode parent(2, 2, true);
    Rectangle r(-400, -300, 800, 600);
    // The path has to be standing on the first page before setPath can start a switch away from
    // it.
    ASSERT_TRUE(path.iterateUpdate(system, parent, r, 0));
    ASSERT_TRUE(path.setPath(&in, 1, 1, 0, 0, true));
    ASSERT_TRUE(path.iterateUpdate(system, parent, r, 0.5f));
    EffectPipe root;
    path.iteratePaint(system, parent, r, nullptr, root);
    ASSERT_EQ(outChain.paints.size(), 1u);
    ASSERT_EQ(inChain.paints.size(), 1u);
    EXPECT_EQ(effect.levels, std::vector<float>{0.5f}) << "the page moving out paints without the effect";
    outEffect.m_effect = inEffect.m_effect = nullptr;
}

TEST(MenuEffectNodes, TheDeprecatedShowNodeWarnsWhenMadeAndWhenLoaded) {
    const std::string warning =
        "Mosk: Warning: ShowEffectNode is deprecated and will be removed, use TransitionalEffectNode instead!\r\n";
    // Searches the whole printed text each time, so the expected counts are running totals: 1
    // after creation, then 2 and 3 after the loads.
    auto count = [&](const std::string& text) {
        int n = 0;
        for (size_t at = text.find(warning); at != std::string::npos; at = text.find(warning, at + 1)) ++n;
        return n;
    };
    menutest::FileSystem system;
    system.init();
    Object* made = nullptr;
    ASSERT_TRUE(Object::create(system, made, ShowEffectNode::absoluteClass()));
    EXPECT_EQ(count(system.printed()), 1);
    Object::clear(system, made);
    system.files["Menus/show"] = menutest::writtenMenuFile(
        R"({"class": "vosk::mosk::ShowEffectNode", "fields": [{"object": null}, {"object": null}]})");
    for (int load = 1; load <= 2; ++load) {
        Object* loaded = nullptr;
        ASSERT_TRUE(system.load("Menus/show", loaded)) << system.printed();
        EXPECT_NE(classCast<ShowEffectNode>(loaded), nullptr);
        EXPECT_EQ(count(system.printed()), 1 + load);
        // The object leaves the system's named objects before it is destroyed, so the second pass
        // starts without it.
        system.removeNamedObject(loaded);
        RuntimeObject::destroyAs(loaded);
    }
    system.exit();
}

}  // namespace
