// The AI's singleton interfaces share one registration rule: the newest object wins, a second is
// reported, and destroying either clears the instance. The server's debug renderer keeps nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "AI/Module/AIDebugRenderer.h"
#include "AI/IAICollisionHandler.h"
#include "AI/IAIMain.h"
#include "AI/IAIMeshLoader.h"
#include "AI/IAIPathfinding.h"
#include "AI/IAIPathfindingSetup.h"
#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "AI/IBotManagerModifier.h"
#include "AI/Module/BotManager.h"
#include "Engine/Io/AssertCapture.h"

using namespace vosk::qv::ai;
using korrin_test::AssertCapture;

namespace {

// The values these stubs return are never checked here: checkRule looks only at construction,
// destruction and the instance pointer.
struct Timer final : IAITimer {
    float getGameTime() const override { return 0; }
    float getTimeIncrease() const override { return 0; }
    double getUpdateTime() const override { return 0; }
};
struct Main final : IAIMain {
    void updateAIObject(IAIObject*) override {}
};
struct Collisions final : IAICollisionHandler {};
struct MeshLoader final : IAIMeshLoader {
    vosk::zarn::geom::ICollisionMesh* getAIMesh(vosk::zarn::geom::IGeometry*) override { return nullptr; }
    vosk::zarn::geom::ICollisionMesh* getAIMesh(const std::string&) override { return nullptr; }
    bool reset() override { return true; }
};
struct Pathfinding final : IAIPathfinding {
    bool reset() override { return true; }
    bool requireAStar(int&) override { return false; }
    void releaseAStar(int& handle) override { handle = -1; }
};
struct PathfindingSetup final : IAIPathfindingSetup {};
// The bot manager itself: with no settings it builds no pool.
using Bots = BotManager;

// Builds two objects of one interface and checks the reports and the instance.
template <class Object, class Interface>
void checkRule(const char* expression, const char* text, const char* path, std::string& reports) {
    // Must be declared before the first object, so that whatever the constructors report lands in
    // this capture. It is local, so each call starts with an empty list.
    AssertCapture capture;
    // Fails if an earlier call left its object registered. The two BotManager calls in a row
    // depend on this, since one object fills both interfaces.
    EXPECT_EQ(Interface::instance, nullptr);
    auto first = std::make_unique<Object>();
    // The cast matters for a class with several interfaces: the address of a base part can differ
    // from the address of the whole object.
    EXPECT_EQ(Interface::getInstance(), static_cast<Interface*>(first.get()));
    EXPECT_EQ(capture.expressions(), "");
    auto second = std::make_unique<Object>();
    EXPECT_EQ(Interface::instance, static_cast<Interface*>(second.get()));
    // Searches the list instead of expecting a single entry, because one construction can report
    // more than once, as a second BotManager does.
    bool found = false;
    for (const auto& r : capture.get())
        if (r.expression == expression && r.message == text && r.path == path) found = true;
    EXPECT_TRUE(found) << path << ": " << capture.expressions();
    reports += capture.expressions();
    // By now the instance points at second, so a destructor that cleared the pointer only when it
    // held its own object would fail the next check.
    first.reset();  // either object's destruction clears it
    EXPECT_EQ(Interface::instance, nullptr);
    // Runs with the instance already null, which the destructor has to accept and leave as it is.
    second.reset();
    EXPECT_EQ(Interface::instance, nullptr);
}

TEST(AISingletons, TheNewestObjectWinsAndEitherDestructionClears) {
    std::string reports;
    constexpr const char* again = "Singleton already created";
    checkRule<Timer, IAITimer>("!instance", again, "AI/IAITimer", reports);
    checkRule<Main, IAIMain>("!instance", again, "AI/IAIMain", reports);
    checkRule<Collisions, IAICollisionHandler>("!instance", again, "AI/IAICollisionHandler", reports);
    checkRule<AIDebugRenderer, IAIDebugRenderer>("!instance", again, "AI/IAIDebugRenderer", reports);
    // Expression, message and path are compared exactly, so a row has to follow its own
    // interface's wording; this one differs from the shared text.
    checkRule<MeshLoader, IAIMeshLoader>("instance == 0", "IAIMeshLoader is already instanced", "AI/IAIMeshLoader",
                                         reports);
    checkRule<Pathfinding, IAIPathfinding>("!instance", again, "AI/IAIPathfinding", reports);
    checkRule<PathfindingSetup, IAIPathfindingSetup>("!instance", again, "AI/IAIPathfindingSetup", reports);
    checkRule<Bots, IBotManager>("instance == 0", "IBotManager is a singleton interface", "AI/IBotManager", reports);
    checkRule<Bots, IBotManagerModifier>("instance == 0", "IBotManagerModifier is singleton", "AI/IBotManagerModifier",
                                         reports);
    // A second bot manager reports both of its interfaces.
    EXPECT_NE(reports.find(
                  "instance == 0|IBotManager is a singleton interface;instance == 0|IBotManagerModifier is singleton;"),
              std::string::npos);
}

// Counts the resets that setEnable makes.
struct CountingRenderer final : AIDebugRenderer {
    // Counts first, then hands on to the real reset and its result, so the renderer under test
    // behaves as it would without the counter.
    bool reset() override {
        ++resets;
        return AIDebugRenderer::reset();
    }
    int resets = 0;
};

TEST(AIDebugRenderer, KeepsNothingAndResetsOnlyWhenSwitchedOff) {
    CountingRenderer renderer;
    IAIDebugRenderer* drawing = IAIDebugRenderer::instance;
    // An ASSERT, because the calls below go through this pointer.
    ASSERT_EQ(drawing, &renderer);
    drawing->renderLine({0, 0, 0}, {1, 1, 1}, 0xff0000, 1);
    drawing->renderSphereOutline({0, 0, 0}, 2, 0x00ff00, 1);
    drawing->renderAreaLineStrip({vosk::zarn::Pos3(0, 0, 0), vosk::zarn::Pos3(1, 0, 1)}, 0x0000ff, 1, 2);
    drawing->renderText({0, 0, 0}, "bot", 0xffffff, 1);
    renderer.render(nullptr, nullptr);
    renderer.draw();
    renderer.update();
    EXPECT_EQ(renderer.getRecordCount(), 0u);
    struct Step {
        bool on;
        int resets;
    };
    // Each row holds the running total, not an increase: off after on gives 1, a repeated off
    // stays at 1, on adds nothing, and the next off gives 2. The leading 0 also shows that no
    // drawing, render or update call above has reset.
    const Step steps[] = {{true, 0}, {false, 1}, {false, 1}, {true, 1}, {false, 2}};
    for (const Step& s : steps) {
        renderer.setEnable(s.on);
        EXPECT_EQ(renderer.isEnabled(), s.on);
        EXPECT_EQ(renderer.resets, s.resets);
    }
    // Called through the interface, this still reaches the counting override, so the total rises
    // to 3; only the returned value is checked.
    EXPECT_TRUE(drawing->reset());
}

}  // namespace
