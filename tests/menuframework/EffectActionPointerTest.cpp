#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "menuframework/Action.h"
#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/EventData.h"
#include "menuframework/Function.h"
#include "menuframework/Mode.h"
#include "menuframework/Node.h"
#include "menuframework/Pointer.h"
#include "menuframework/Stream.h"
#include "menuframework/Types.h"
#include "tests/menuframework/MenuTestSystem.h"

namespace {

using namespace vosk::mosk;
using menutest::ByteIStream;
using menutest::ByteOStream;
using menutest::FileSystem;

// Keeps the quads and characters that reach it, with the clip rectangle each travelled with,
// and the sounds it is asked to play.
class PaintSystem : public FileSystem {
public:
    bool picturePaint(int picture, PaintData& quad) override {
        note(picture, quad);
        return true;
    }
    bool charPaint(int character, int /*font*/, PaintData& quad) override {
        note(character, quad);
        return true;
    }
    int soundHandle(const char* name) override { return std::string(name) == "click" ? 7 : 0; }
    const char* soundName(int sound) override { return sound == 7 ? "click" : nullptr; }
    bool soundPlay(int sound, float volume) override {
        sounds.push_back({static_cast<float>(sound), volume});
        return true;
    }
    void note(int what, PaintData& quad) {
        painted.push_back(quad);
        items.push_back(what);
        clips.push_back(quad.clip != nullptr ? *quad.clip : Rectangle(-1, -1, -1, -1));
    }
    std::vector<PaintData> painted;
    std::vector<int> items;
    std::vector<Rectangle> clips;
    std::vector<std::vector<float>> sounds;
};

// A 10 × 20 quad at (10, 20), its corners coloured apart, alpha 0.8.
PaintData sampleQuad() {
    PaintData quad;
    const float corners[4][2] = {{10, 20}, {20, 20}, {20, 40}, {10, 40}};
    for (int i = 0; i < 4; ++i) {
        quad.vertices[i].position = Coordinate3(corners[i][0], corners[i][1], 0.5f);
        quad.vertices[i].color = Color(0.5f, 0.25f * static_cast<float>(i), 1.0f, 0.8f);
    }
    return quad;
}

void expectCornersEqual(const PaintData& got, const PaintData& want, const std::string& what) {
    for (int i = 0; i < 4; ++i) {
        const Vertex& g = got.vertices[i];
        const Vertex& w = want.vertices[i];
        EXPECT_EQ(g.position.x, w.position.x) << what << " corner " << i;
        EXPECT_EQ(g.position.y, w.position.y) << what << " corner " << i;
        EXPECT_EQ(g.position.z, w.position.z) << what << " corner " << i;
        EXPECT_EQ(g.color.red, w.color.red) << what << " corner " << i;
        EXPECT_EQ(g.color.green, w.color.green) << what << " corner " << i;
        EXPECT_EQ(g.color.blue, w.color.blue) << what << " corner " << i;
        EXPECT_EQ(g.color.alpha, w.color.alpha) << what << " corner " << i;
    }
}

PaintData moved(float dx, float dy) {
    PaintData quad = sampleQuad();
    for (Vertex& v : quad.vertices) {
        v.position.x += dx;
        v.position.y += dy;
    }
    return quad;
}

PaintData coloured(Color (*colour)(const Color&)) {
    PaintData quad = sampleQuad();
    for (Vertex& v : quad.vertices) v.color = colour(v.color);
    return quad;
}

TEST(MenuEffects, QuadsPassThroughTheStagesToTheSystem) {
    FloatData length(100);
    FloatData noDirection(0);
    FloatData quarter(1.5707964f);
    ColorEffect red(1, 0, 0, 0.5f);
    MultiplyColorEffect halve(0.5f, 0.5f, 0.5f, 0.5f);
    AlphaFadeEffect fade;
    MoveEffect move;
    move.m_moveLength = &length;
    move.m_moveDirection = &noDirection;
    SinMoveEffect ease;
    ease.m_moveLength = &length;
    BlendFuncEffect blend;
    blend.m_sourceBlend = 2;
    blend.m_destinationBlend = 1;
    VertexColorEffect corners;
    corners.m_corners[2] = Color(0, 0, 0, 0);
    SplitEffect colourThenMultiply;  // effect 2 works first
    colourThenMultiply.m_effect1 = &halve;
    colourThenMultiply.m_effect2 = &red;
    SplitEffect multiplyThenColour;
    multiplyThenColour.m_effect1 = &red;
    multiplyThenColour.m_effect2 = &halve;
    SplitEffect onlyOne;
    onlyOne.m_effect2 = &fade;
    SplitEffect empty;

    struct Case {
        const char* what;
        Effect* effect;
        float level;
        PaintData want;
        int sourceBlend = 7;
    };
    const Case cases[] = {
        {"no effect", nullptr, 0.3f, sampleQuad()},
        {"alpha fade at 0.25", &fade, 0.25f,
         coloured([](const Color& c) { return Color(c.red, c.green, c.blue, 0.2f); })},
        {"alpha fade at 1", &fade, 1.0f, sampleQuad()},
        {"move at 0", &move, 0.0f, moved(-100, 0)},
        {"move at 0.5", &move, 0.5f, moved(-50, 0)},
        {"move at 1", &move, 1.0f, moved(0, 0)},
        {"eased move at 0.5", &ease, 0.5f, moved(-100.0f * (1.0f - std::sin(0.5f * 1.57075f)), 0)},
        {"colour", &red, 0.5f, coloured([](const Color&) { return Color(1, 0, 0, 0.5f); })},
        {"split: colour, then the product", &colourThenMultiply, 0.5f,
         coloured([](const Color&) { return Color(0.5f, 0, 0, 0.25f); })},
        {"split: the product, then the colour", &multiplyThenColour, 0.5f,
         coloured([](const Color&) { return Color(1, 0, 0, 0.5f); })},
        {"split with one effect", &onlyOne, 0.25f,
         coloured([](const Color& c) { return Color(c.red, c.green, c.blue, 0.2f); })},
        {"split with none", &empty, 0.25f, sampleQuad()},
        {"blend factors", &blend, 0.5f, sampleQuad(), 2},
    };
    for (const Case& c : cases) {
        PaintSystem s;
        // The effect's stage under a stage that only carries levels, under the root.
        EffectPipe root;
        EffectPipe carrier(&root, nullptr, 0.9f);
        EffectPipe stage(&carrier, c.effect, c.level);
        EffectPipe inner(&stage, nullptr, 0.1f);
        PaintData quad = sampleQuad();
        EXPECT_TRUE(inner.picturePaint(s, 2, quad)) << c.what;
        ASSERT_EQ(s.painted.size(), 1u) << c.what;
        expectCornersEqual(s.painted[0], c.want, c.what);
        expectCornersEqual(quad, c.want, std::string(c.what) + ", the caller's quad");
        EXPECT_EQ(s.painted[0].sourceBlend, c.sourceBlend) << c.what;
        EXPECT_EQ(s.items, std::vector<int>{2}) << c.what;
    }
    EXPECT_NEAR(100.0f * (1.0f - std::sin(0.5f * 1.57075f)), 29.3f, 0.05f);

    // Corners take their own colours; characters pass the same way without their position.
    PaintSystem s;
    EffectPipe root;
    EffectPipe stage(&root, &corners, 1);
    PaintData quad = sampleQuad();
    EXPECT_TRUE(EffectPipe::charPaint(s, &stage, 'x', 1, 5, quad));
    EXPECT_EQ(s.items, std::vector<int>{'x'});
    EXPECT_EQ(quad.vertices[0].color.green, 1.0f);
    EXPECT_EQ(quad.vertices[2].color.alpha, 0.0f);
    quad = sampleQuad();
    EXPECT_TRUE(EffectPipe::picturePaint(s, nullptr, 1, quad));  // no stage: straight to the system
    expectCornersEqual(s.painted.back(), sampleQuad(), "no stage");

    // A quarter turn about the centre at every level (start angle, no multiplier).
    RotateEffect turn(&quarter, nullptr);
    for (float level : {0.0f, 0.5f, 1.0f}) {
        PaintSystem r;
        EffectPipe rotateStage(&root, &turn, level);
        PaintData turned = sampleQuad();
        rotateStage.picturePaint(r, 1, turned);
        // About (15, 30): (10, 20) goes to (5, 35) under the system's turn.
        const float want[4][2] = {{5, 35}, {5, 25}, {25, 25}, {25, 35}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(turned.vertices[i].position.x, want[i][0], 1e-4) << level << " " << i;
            EXPECT_NEAR(turned.vertices[i].position.y, want[i][1], 1e-4) << level << " " << i;
        }
    }
}

TEST(MenuEffects, ClipRectanglesTravelWithTheQuadAndAreGivenBack) {
    ClipEffect clip;
    clip.m_rectangle = Rectangle(1, 2, 30, 40);
    MoveClipEffect moveClip;
    moveClip.m_rectangle = Rectangle(1, 2, 30, 40);
    moveClip.m_moveLength = 10;
    moveClip.m_moveDirection = 0;
    FloatData length(8);
    MoveEffect move;
    move.m_moveLength = &length;
    struct Case {
        const char* what;
        Effect* effect;
        bool withClip;
        Rectangle want;  // x -1 for no clip
    };
    const Case cases[] = {
        {"clip", &clip, true, Rectangle(1, 2, 30, 40)},
        {"clip on a quad without one", &clip, false, Rectangle(1, 2, 30, 40)},
        {"moving clip at 0.5", &moveClip, true, Rectangle(-4, 2, 30, 40)},
        {"move takes a moved copy", &move, true, Rectangle(96, 200, 50, 60)},
        {"move of a quad without a clip", &move, false, Rectangle(-1, -1, -1, -1)},
    };
    for (const Case& c : cases) {
        PaintSystem s;
        EffectPipe root;
        EffectPipe stage(&root, c.effect, 0.5f);
        Rectangle callers(100, 200, 50, 60);
        PaintData quad = sampleQuad();
        quad.clip = c.withClip ? &callers : nullptr;
        stage.picturePaint(s, 1, quad);
        ASSERT_EQ(s.clips.size(), 1u);
        EXPECT_EQ(s.clips[0].position.x, c.want.position.x) << c.what;
        EXPECT_EQ(s.clips[0].position.y, c.want.position.y) << c.what;
        EXPECT_EQ(s.clips[0].size.x, c.want.size.x) << c.what;
        EXPECT_EQ(quad.clip, c.withClip ? &callers : nullptr) << c.what;
        EXPECT_EQ(callers.position.x, 100) << c.what;
    }
}

TEST(MenuEffects, TheBlendStepperAndSplitUpdates) {
    std::vector<int> steps{0};
    while (steps.size() < 15 && (steps.size() == 1 || steps.back() != 0)) {
        steps.push_back(BlendFuncEffect::nextBlendFuncIndex(steps.back()));
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0}));

    struct CountingEffect : Effect {
        bool onUpdate(System&, float) override {
            ++updates;
            return answer;
        }
        int updates = 0;
        bool answer = true;
    };
    FileSystem s;
    CountingEffect first, second;
    SplitEffect split;
    split.m_effect1 = &first;
    split.m_effect2 = &second;
    EXPECT_TRUE(Effect::update(s, &split, 0.1f));
    first.answer = false;
    EXPECT_FALSE(Effect::update(s, &split, 0.1f));
    EXPECT_EQ(first.updates, 2);
    EXPECT_EQ(second.updates, 1);  // not asked after the first said false
    EXPECT_TRUE(Effect::update(s, nullptr, 0.1f));
}

// Notes the events it is given and answers as told.
class NotingListAction : public Action {
public:
    NotingListAction(std::vector<std::string>& log, const char* tag, bool answer = false)
        : m_log(log), m_tag(tag), m_answer(answer) {}
    bool onEvent(System&, Rectangle&, Mode&, EventData&) override {
        m_log.push_back(m_tag);
        return m_answer;
    }

private:
    std::vector<std::string>& m_log;
    const char* m_tag;
    bool m_answer;
};

struct ActionArguments {
    Rectangle rectangle{0, 0, 10, 10};
    Mode mode;
    EventData event;
};

TEST(MenuActions, ListsStopAtTheRemovalAndSplitsRunBothParts) {
    FileSystem s;
    ActionArguments a;
    std::vector<std::string> log;
    ActionListAction list;
    // The list owns what it holds: the ones made here are counted system objects.
    auto append = [&](Action* action) {
        Object* counted = nullptr;
        ASSERT_TRUE(Object::create(s, counted, action));
        ASSERT_TRUE(list.list().appendObject(s, action));
    };
    append(new NotingListAction(log, "first"));
    append(new RemoveEventAction);
    append(new NotingListAction(log, "third"));
    EXPECT_TRUE(list.onEvent(s, a.rectangle, a.mode, a.event));
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    list.list().clear(s);
    EXPECT_FALSE(list.onEvent(s, a.rectangle, a.mode, a.event));  // an empty list

    RemoveEventAction remove;
    NotingListAction second(log, "second");
    SplitAction split;
    split.m_action1 = &remove;
    split.m_action2 = &second;
    log.clear();
    EXPECT_TRUE(split.onEvent(s, a.rectangle, a.mode, a.event));
    EXPECT_EQ(log, std::vector<std::string>{"second"});
    split.m_action1 = nullptr;
    EXPECT_FALSE(split.onEvent(s, a.rectangle, a.mode, a.event));
    Action plain;
    EXPECT_FALSE(plain.onEvent(s, a.rectangle, a.mode, a.event));
}

struct Answerer {
    bool answer() {
        ++calls;
        return false;
    }
    int calls = 0;
};

TEST(MenuActions, FunctionCallsInputIndexesAndSoundsReadBackFromTheirRecords) {
    PaintSystem s;
    s.init();
    Answerer game;
    ASSERT_NE(s.registerFunction(new MemberFunction<Answerer>("Answer", &game, &Answerer::answer), "Game"), nullptr);
    auto* result = new FloatData(5, "result");
    ASSERT_NE(s.registerData(result, "Values"), nullptr);
    auto* index = new FloatData(-1, "index");
    ASSERT_NE(s.registerData(index, "Values"), nullptr);

    // Saved and read back: the references name the registered objects.
    auto* call = new CallFunctionVariableAction;
    call->m_function = static_cast<Function*>(s.findNamedObject("Game/Answer"));
    call->m_result = result;
    auto* last = new LastInputIndexAction;
    last->m_data = index;
    auto* sound = new VolumedSoundAction;
    sound->m_sound = 7;
    sound->m_volume = 1.5f;
    SplitAction* pair = new SplitAction;
    auto* inner = new SplitAction;
    inner->m_action1 = call;
    inner->m_action2 = last;
    pair->m_action1 = inner;
    pair->m_action2 = sound;
    Object* written = pair;
    ByteOStream out;
    ASSERT_TRUE(Object::save(s, written, out));
    Object* read = nullptr;
    ByteIStream in(out.bytes);
    ASSERT_TRUE(Object::load(s, read, in));
    auto* loaded = classCast<SplitAction>(read);
    ASSERT_NE(loaded, nullptr);
    auto* loadedInner = classCast<SplitAction>(loaded->m_action1);
    ASSERT_NE(loadedInner, nullptr);
    auto* loadedCall = classCast<CallFunctionVariableAction>(loadedInner->m_action1);
    ASSERT_NE(loadedCall, nullptr);
    EXPECT_EQ(loadedCall->m_result, result);
    EXPECT_EQ(classCast<VolumedSoundAction>(loaded->m_action2)->m_volume, 1.5f);

    ActionArguments a;
    a.event.eventType = EventData::ButtonPress;
    a.event.inputIndex = 3;
    EXPECT_FALSE(loaded->onEvent(s, a.rectangle, a.mode, a.event));
    EXPECT_EQ(game.calls, 1);
    EXPECT_EQ(result->value(s), 0.0f);
    EXPECT_EQ(index->value(s), 2.0f);
    EXPECT_EQ(s.sounds, (std::vector<std::vector<float>>{{7, 1.5f}}));  // not clamped

    // No function: nothing written; input 0: nothing written; no sound: nothing played.
    result->set(s, 5.0f);
    Object::clear(s, reinterpret_cast<Object*&>(loadedCall->m_function));
    a.event.inputIndex = 0;
    classCast<VolumedSoundAction>(loaded->m_action2)->m_sound = 0;
    EXPECT_FALSE(loaded->onEvent(s, a.rectangle, a.mode, a.event));
    EXPECT_EQ(game.calls, 1);
    EXPECT_EQ(result->value(s), 5.0f);
    EXPECT_EQ(index->value(s), 2.0f);
    EXPECT_EQ(s.sounds.size(), 1u);

    Object::clear(s, read);
    Object::clear(s, written);
    s.exit();
}

// Every message the pointer queues, delivered to the start node: "kind input value0 value1".
class QueueNode : public Node {
public:
    bool onEvent(System&, Rectangle&, Mode&, EventData& event) override {
        if (event.eventType >= EventData::ButtonPress && event.eventType <= EventData::UnicodeRelease) {
            log.push_back(std::to_string(event.eventType) + " " + std::to_string(event.inputIndex) + " " +
                          std::to_string(static_cast<int>(event.value0)) + " " +
                          std::to_string(static_cast<int>(event.value1)));
        }
        return false;
    }
    std::vector<std::string> log;
};

struct PointerFixture {
    PointerFixture() {
        system.init();
        Object* made = system.pointer();
        Object::create(system, made, DynamicIndexPointer::absoluteClass());
        system.pointer() = static_cast<Pointer*>(made);
        pointer = static_cast<DynamicIndexPointer*>(made);
        system.firstNode() = &node;
        system.update(0);
    }
    ~PointerFixture() {
        system.firstNode() = nullptr;
        system.exit();
    }
    std::vector<std::string> delivered() {
        system.update(0);
        std::vector<std::string> out;
        out.swap(node.log);
        return out;
    }
    std::vector<int> order() const { return {pointer->indexOrder(), pointer->indexOrder() + 4}; }
    FileSystem system;
    QueueNode node;
    DynamicIndexPointer* pointer = nullptr;
};

TEST(MenuPointer, PadsGetPlayerNumbersWhileLocked) {
    using Lines = std::vector<std::string>;
    using Order = std::vector<int>;
    const int kNone = DynamicIndexPointer::kNoPlayer;
    struct Step {
        const char* what;
        std::function<void(PointerFixture&)> run;
        Lines posted;
        Order order;
    };
    const Step steps[] = {
        {"locked: pad 3, then pad 1, then pad 3 again",
         [](PointerFixture& f) {
             f.pointer->lock(true);
             f.system.buttonPress(6, 3, 1);
             f.system.buttonPress(6, 1, 2);
             f.system.buttonPress(8, 3, 1);
         },
         {"1 1 6 1", "1 2 6 2", "1 1 8 1"},
         {2, kNone, 1, kNone}},
        {"locked: releases of a numbered pad and of a pad without a number",
         [](PointerFixture& f) {
             f.system.buttonRelease(6, 1);
             f.system.buttonRelease(6, 4);
         },
         {"2 2 6 0", "2 100 6 0"},
         {2, kNone, 1, kNone}},
        {"characters keep their input index",
         [](PointerFixture& f) { f.system.unicodePress('a', 4, 2); },
         {"4 4 97 2"},
         {2, kNone, 1, kNone}},
        {"a pad number of 9 is posted as it came and touches no slot",
         [](PointerFixture& f) {
             f.system.buttonPress(6, 9, 1);
             f.system.buttonRelease(6, 9);
             f.system.buttonPress(6, -3, 1);
         },
         {"1 9 6 1", "2 9 6 0", "1 -3 6 1"},
         {2, kNone, 1, kNone}},
        {"unlocked: the pressing pad is player 1",
         [](PointerFixture& f) {
             f.pointer->lock(false);
             f.system.buttonPress(6, 2, 1);
             f.system.buttonRelease(6, 3);
             f.system.unicodeRelease('b', 4);
         },
         {"1 1 6 1", "2 1 6 0", "5 4 98 0"},
         {kNone, 1, kNone, kNone}},
        {"locking again clears the numbers: the next pad is player 1",
         [](PointerFixture& f) {
             f.pointer->lock(true);
             f.system.buttonPress(6, 4, 1);
         },
         {"1 1 6 1"},
         {kNone, kNone, kNone, 1}},
    };
    PointerFixture f;
    for (const Step& step : steps) {
        step.run(f);
        EXPECT_EQ(f.delivered(), step.posted) << step.what;
        EXPECT_EQ(f.order(), step.order) << step.what;
    }
    EXPECT_EQ(f.pointer->lastPadIndex(), 3);
}

TEST(MenuPointer, PlayerDataRemovalAndTheLockActions) {
    const int kNone = DynamicIndexPointer::kNoPlayer;
    PointerFixture f;
    FileSystem& s = f.system;
    PlayerInputIndexData players;
    LockPointerAction lockAction;
    UnlockPointerAction unlockAction;
    ActionArguments a;
    EXPECT_FALSE(lockAction.onEvent(s, a.rectangle, a.mode, a.event));
    EXPECT_TRUE(f.pointer->isLocked());
    s.buttonPress(1, 3, 1);
    s.buttonPress(1, 1, 1);
    EXPECT_EQ(f.pointer->lastPadIndex(), 0);
    EXPECT_EQ(players.value(s, 0), 2.0f);  // player 1 is on slot 2
    EXPECT_EQ(players.value(s, 1), 0.0f);  // player 2 on slot 0
    EXPECT_EQ(players.value(s, 4), 0.0f);
    EXPECT_EQ(players.indexCount(s), 4);
    EXPECT_EQ(players.character(s, 0, 0), 0);

    // Slot 2 gives up its number 2; the number above it moves down.
    for (int slot : {3, 1, 2}) s.buttonPress(1, slot + 1, 1);  // 1 is slot 2's already
    f.pointer->lock(true);
    s.buttonPress(1, 1, 1);
    s.buttonPress(1, 3, 1);
    s.buttonPress(1, 4, 1);
    EXPECT_EQ(f.order(), (std::vector<int>{1, kNone, 2, 3}));
    EXPECT_EQ(f.pointer->assignedCount(), 3);
    EXPECT_TRUE(f.pointer->removeLockedPadIndex(2));
    EXPECT_EQ(f.order(), (std::vector<int>{1, kNone, kNone, 2}));
    EXPECT_EQ(f.pointer->assignedCount(), 2);
    for (int slot : {1, -1, 4, 1000}) EXPECT_TRUE(f.pointer->removeLockedPadIndex(slot));  // nothing changes
    EXPECT_EQ(f.order(), (std::vector<int>{1, kNone, kNone, 2}));
    EXPECT_EQ(f.pointer->assignedCount(), 2);
    EXPECT_EQ(f.pointer->padIndex(1), 3);

    EXPECT_FALSE(unlockAction.onEvent(s, a.rectangle, a.mode, a.event));
    EXPECT_FALSE(f.pointer->isLocked());

    // The register visit: the four entries in slot order, then the lock, each taking what the
    // pass gives.
    struct LabelStream : Stream {
        bool stream() override { return true; }
        bool streamInt(int& value, const char* label) override {
            seen.push_back(std::string(label) + " " + std::to_string(value));
            value = static_cast<int>(seen.size());
            return true;
        }
        bool streamBool(bool& value, const char* label) override {
            seen.push_back(std::string(label) + (value ? " true" : " false"));
            value = true;
            return true;
        }
        std::vector<std::string> seen;
    } labels;
    EXPECT_TRUE(f.pointer->onRegister(s, labels));
    // Unlocking cleared the numbers.
    EXPECT_EQ(labels.seen, (std::vector<std::string>{"Index order 100", "Index order 100", "Index order 100",
                                                     "Index order 100", "Is locked false"}));
    EXPECT_EQ(f.order(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(f.pointer->isLocked());

    // A plain pointer: the actions and the data leave it alone.
    Object* plain = nullptr;
    ASSERT_TRUE(Object::create(s, plain, Pointer::absoluteClass()));
    std::swap(reinterpret_cast<Object*&>(s.pointer()), plain);
    EXPECT_FALSE(lockAction.onEvent(s, a.rectangle, a.mode, a.event));
    EXPECT_EQ(players.value(s, 0), 0.0f);
    std::swap(reinterpret_cast<Object*&>(s.pointer()), plain);
    Object::clear(s, plain);
}

// Notes the updates and paints it is given, with the rectangle.
class CursorNode : public Node {
public:
    bool onUpdate(System&, Mode& mode, Rectangle& rectangle, float) override {
        seen.push_back({rectangle.position.x, rectangle.position.y, rectangle.size.x, mode.currentLevel()});
        return true;
    }
    void onPaint(System&, Mode&, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override {
        seen.push_back({rectangle.position.x, clip != nullptr ? 1.0f : 0.0f, pipe.m_modeLevel, pipe.m_effectLevel});
    }
    std::vector<std::vector<float>> seen;
};

TEST(MenuPointer, TheGraphicalNodeFollowsThePointer) {
    FileSystem s;
    Pointer pointer;
    EXPECT_TRUE(Pointer::paint(s, nullptr));
    EXPECT_TRUE(Pointer::update(s, nullptr, 1));
    EXPECT_TRUE(Pointer::move(s, nullptr, 1, 1));
    EXPECT_TRUE(Pointer::buttonPress(s, nullptr, 1, 1, 1));
    EXPECT_TRUE(Pointer::move(s, &pointer, 30, 40));
    EXPECT_EQ(s.pointerPosition().x, 30);
    EXPECT_NE(s.pointerOldPosition().x, 30);
    EXPECT_TRUE(Pointer::paint(s, &pointer));  // no node: nothing
    EXPECT_TRUE(Pointer::update(s, &pointer, 0.5f));
    EXPECT_EQ(s.pointerOldPosition().y, 40);

    auto* cursor = new CursorNode;
    Object* counted = nullptr;
    ASSERT_TRUE(Object::create(s, counted, cursor));
    pointer.setGraphicalNode(s, cursor);
    EXPECT_TRUE(Pointer::update(s, &pointer, 0.5f));
    EXPECT_TRUE(Pointer::paint(s, &pointer));
    EXPECT_EQ(cursor->seen, (std::vector<std::vector<float>>{{30, 40, 20, 1}, {30, 0, 1, 1}}));
    pointer.setGraphicalNode(s, nullptr);  // clears the cursor
}

}  // namespace
