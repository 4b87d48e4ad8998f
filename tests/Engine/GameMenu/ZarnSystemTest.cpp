/*
 * Runs the menu system end to end, from game input, pictures, fonts and render states to menu
 * files, locale texts and the quad cache. Most tests build a ZarnSystem of 800 by 600, call init()
 * where objects or the name tree are needed, drive it by calls such as update() or onPrePaint(),
 * and compare exact results, often as text lines. Texture's loader, the repeat settings and
 * menu::quadDrawer are shared by the whole process, so a test that changes the loader, the repeat
 * settings or the drawer's batch puts them back. Menu files are written below a DiskFiles folder,
 * and log text is read through CapturedOutput, which has to exist before the calls it records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/GameMenu/FontRenderer.h"
#include "Engine/GameMenu/LocaleStream.h"
#include "Engine/GameMenu/MenuModule.h"
#include "Engine/GameMenu/MenuStreams.h"
#include "Engine/GameMenu/Texture.h"
#include "Engine/GameMenu/ZarnSystem.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/RendMisc/MiscModule.h"
#include "Engine/RendMisc/RenderView.h"
#include "Engine/Rend/States.h"
#include "menuframework/Data.h"
#include "menuframework/NameTree.h"
#include "menuframework/EventData.h"
#include "menuframework/List.h"
#include "menuframework/Node.h"
#include "menuframework/Pointer.h"
#include "menuframework/Stream.h"
#include "tests/Engine/GameMenu/MenuDiskFiles.h"
#include "tests/Engine/IoFile/IoTestSupport.h"

namespace {

using namespace vosk::zarn;
using menu::ZarnSystem;
using menutest::CapturedOutput;
using menutest::DiskFiles;
using menutest::registerMenuClasses;
using vosk::mosk::EventData;

// The start node: notes each press and release it is given.
class KeyNode : public vosk::mosk::Node {
public:
    // The range test relies on the press and release values standing next to each other in the
    // enum, from ButtonPress to ButtonReleaseOutside. Other events are ignored, and false is
    // returned for noted events too.
    bool onEvent(vosk::mosk::System&, vosk::mosk::Rectangle&, vosk::mosk::Mode&, EventData& event) override {
        if (event.eventType >= EventData::ButtonPress && event.eventType <= EventData::ButtonReleaseOutside) {
            log.push_back(event);
        }
        return false;
    }
    // "press <button> <count> <input>" or "release <button> <input>", and empties the log.
    std::vector<std::string> take() {
        // A release line has no count, so "press 6 2 1" is the second press of button 6 from input
        // 1, and "release 6 1" ends it. Emptying the log here ties each line to the step that
        // produced it.
        std::vector<std::string> out;
        for (const EventData& e : log) {
            out.push_back(e.eventType == EventData::ButtonPress
                              ? "press " + std::to_string(int(e.value0)) + " " + std::to_string(int(e.value1)) + " " +
                                    std::to_string(e.inputIndex)
                              : "release " + std::to_string(int(e.value0)) + " " + std::to_string(e.inputIndex));
        }
        log.clear();
        return out;
    }
    std::vector<EventData> log;
};

// A running menu system with KeyNode as its first node. Tests set an input with hold() and then
// advance time with steps(). Only setGameInput and clearGameInput change what is held; the presses
// come out of update().
struct KeyFixture {
    KeyFixture() {
        registerMenuClasses();
        system.init();
        // The plain pointer passes each press on with the input number the system gives it.
        vosk::mosk::Object* plain = system.pointer();
        // create() works on a variable of type Object*, so the pointer is taken out into plain,
        // replaced there and written back with a cast. The slot has to be filled before the first
        // update.
        vosk::mosk::Object::create(system, plain, vosk::mosk::Pointer::absoluteClass());
        system.pointer() = static_cast<vosk::mosk::Pointer*>(plain);
        system.firstNode() = &node;
        system.update(0);  // the system's mode takes the focus
    }
    ~KeyFixture() {
        // The node is a member of the fixture and not an object made by the system, so it is
        // detached before exit() runs. Being declared after system, it is also destroyed before
        // it.
        system.firstNode() = nullptr;
        system.exit();
        // Rate and start are static and outlive the system. Without this, the rate of 20 set by
        // the last block of the test would carry over into later fixtures.
        ZarnSystem::setRepeatRate(10);
        ZarnSystem::setRepeatStart(3);
    }
    // Builds a fresh record on each call, so actions not listed are at their default. An action
    // has both a value and a bit in mMappedSet; mapped = false leaves the bit clear while the
    // value is still set, to test the two apart.
    void hold(std::initializer_list<int> actions, int input = 0, float value = 1.0f, bool mapped = true) {
        io::GameInput record;
        for (int action : actions) {
            record.mValues[action] = value;
            if (mapped) record.mMappedSet |= uint64_t{1} << action;
        }
        system.setGameInput(&record, input);
    }
    // Steps of 0.05 s; the log of each step that gave something, with its step number.
    std::vector<std::string> steps(int count, float step = 0.05f) {
        // The step number is counted from this call, not from the start of the fixture. Steps
        // without events add nothing, so an empty result means silence through all of the steps.
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            system.update(step);
            for (const std::string& line : node.take()) out.push_back(std::to_string(i) + ": " + line);
        }
        return out;
    }
    ZarnSystem system{800, 600};
    KeyNode node;
};

// The expected times follow from start divided by rate for the first repeat and one divided by
// rate for the later ones. With 3 and 10 that is 0.3 s and then 0.1 s, or steps 6, 8 and 10 at
// 0.05 s each. Inputs are counted from 0 in hold() and from 1 in the events.
TEST(ZarnKeyRepeat, HeldActionsPressRepeatAndRelease) {
    using Lines = std::vector<std::string>;
    {
        KeyFixture f;
        f.hold({io::GIUp});
        // At once, after 0.3 s, after 0.4 s (steps 6 and 8), then every 0.1 s.
        EXPECT_EQ(f.steps(11), (Lines{"0: press 6 1 1", "6: press 6 2 1", "8: press 6 3 1", "10: press 6 4 1"}));
        f.hold({io::GIUp});
        // The last press came at step 10, so a counted 1.5 s would make a repeat due. A press made
        // during this update would still be in the node's log and would appear in the steps(1)
        // below.
        f.system.update(1.5f);  // a step above a second moves nothing
        EXPECT_EQ(f.steps(1), Lines{});
        f.system.clearGameInput(0);
        // Three steps are run to show that the release comes once, in the first step after
        // clearing, and is not sent again.
        EXPECT_EQ(f.steps(3), Lines{"0: release 6 1"});
    }
    {
        KeyFixture f;
        f.hold({io::GIOk, io::GIInGameMenu}, 2);
        // Thirty steps are 1.5 s, far beyond the 0.3 s after which a direction begins to repeat.
        EXPECT_EQ(f.steps(30), (Lines{"0: press 1 1 3", "0: press 17 1 3"}));  // never a repeat
        f.system.clearGameInput(2);
        EXPECT_EQ(f.steps(1), (Lines{"0: release 1 3", "0: release 17 3"}));
    }
    {
        KeyFixture f;
        f.hold({io::GICancel, io::GIBack}, 3);
        // Two actions lead to the same button 3, and they are not merged: each sends its own press
        // and, once cleared, its own release.
        EXPECT_EQ(f.steps(1), (Lines{"0: press 3 1 4", "0: press 3 1 4"}));
        f.system.clearGameInput(3);
        EXPECT_EQ(f.steps(1), (Lines{"0: release 3 4", "0: release 3 4"}));
    }
    {
        KeyFixture f;
        f.hold({io::GIDown}, 0, 0.5f);  // exactly 0.5
        // The value must be above 0.5 to count as held, so the limit itself gives no press.
        EXPECT_EQ(f.steps(3), Lines{});
        f.hold({io::GIDown}, 0, 1.0f, false);  // its bit clear
        EXPECT_EQ(f.steps(3), Lines{});
        // An input number out of range, whether too high or negative, must be ignored: no event
        // comes out and the valid inputs stay as they were.
        f.hold({io::GIDown}, 7);  // no such input
        f.system.clearGameInput(-1);
        EXPECT_EQ(f.steps(3), Lines{});
    }
    {
        KeyFixture f;
        // At rate 20 an interval is 0.05 s, and the start of 3 intervals gives 0.15 s. The second
        // press therefore falls on step 3 and the third on step 4. The rate is set after the
        // fixture is built and still applies.
        ZarnSystem::setRepeatRate(20);
        f.hold({io::GIRight}, 1);
        EXPECT_EQ(f.steps(5), (Lines{"0: press 7 1 2", "3: press 7 2 2", "4: press 7 3 2"}));  // after 0.15 s
    }
}

TEST(ZarnSystemLife, InitHoldsAViewAndTheDynamicPointerAndExitDropsTheTextures) {
    registerMenuClasses();
    // The baseline is taken after the classes are registered and before the system exists. The
    // count is compared again once the block below has ended, so a pointer, view or other counted
    // object left behind by the system shows up as a difference.
    const int live = vosk::mosk::RuntimeClass::totalClassInstanceCount();
    // Stands in for real image files: two paths succeed with a size of 32 by 16 and the rest fail.
    // The system is asked for "a.tga" but the loader sees "Menu/Texture/a.tga", so the folder is
    // added on the way.
    auto previous = menu::Texture::setLoader([](const std::string& file, int& width, int& height) {
        if (file != "Menu/Texture/a.tga" && file != "Menu/Texture/b.dds") return false;
        width = 32;
        height = 16;
        return true;
    });
    {
        // The inner scope makes the destructor run before the instances are counted again.
        ZarnSystem system(800, 600);
        ASSERT_TRUE(system.init());
        EXPECT_NE(dynamic_cast<rend::RenderView*>(system.getRenderView()), nullptr);
        EXPECT_EQ(system.pointer()->actualClass(), vosk::mosk::DynamicIndexPointer::absoluteClass());
        EXPECT_NE(system.findNamedObject("System"), nullptr);
        EXPECT_EQ(system.actualClass()->parentClass(), vosk::mosk::System::absoluteClass());

        const int a = system.pictureHandle("a.tga");
        // Handle 0 means no picture, so a real handle must differ from it. The queries below
        // accept 0 and answer with a null name or a zero width.
        ASSERT_NE(a, 0);
        EXPECT_EQ(system.pictureHandle("A.TGA"), a);  // any case
        const int b = system.pictureHandle("b.dds");
        EXPECT_NE(b, a);
        EXPECT_EQ(system.pictureHandle("missing.tga"), 0);
        EXPECT_EQ(system.pictureHandle("missing.tga"), 0);  // tried again, nothing kept
        EXPECT_STREQ(system.pictureName(a), "a.tga");
        EXPECT_EQ(system.pictureName(0), nullptr);
        EXPECT_EQ(system.pictureWidth(b), 32);
        EXPECT_EQ(system.pictureHeight(b), 16);
        EXPECT_EQ(system.pictureWidth(0), 0);
        ASSERT_NE(system.textures(), nullptr);
        EXPECT_EQ(system.textures()->name(), "b.dds");  // the newest first

        system.setSize(800, 600);
        // The filter is 2 when the size given equals the system's own 800 by 600, and 4 when it is
        // off by a single pixel. The drawer is shared, so the filter is brought back to 2
        // afterwards.
        EXPECT_EQ(menu::quadDrawer.filter(), 2);
        system.setSize(800, 601);
        EXPECT_EQ(menu::quadDrawer.filter(), 4);
        system.setSize(800, 600);
        EXPECT_EQ(system.width(), 800);  // the framework's own size stays

        EXPECT_TRUE(system.update(0.5f));
        // The render states of a menu frame, set through the stack, and taken back after it.
        const int depth = rend::States::m_stackDepth;
        // onPrePaint pushes one level and onPostPaint pops it, so they have to be called as a
        // pair. The checks in between must run before the pop, as they read the pushed states.
        system.onPrePaint();
        EXPECT_EQ(rend::States::m_stackDepth, depth + 1);
        const rend::States::Stack& applied = rend::States::m_curStack;
        EXPECT_EQ(applied.m_cullMode, 1u);
        EXPECT_TRUE(applied.m_alphaBlendEnable);
        EXPECT_EQ(applied.m_depthBufferMode, 0u);
        EXPECT_FALSE(applied.m_depthWriteEnable);
        EXPECT_EQ(applied.m_addressModes[0][2], 4u);
        const rend::States::Stack& top = *rend::States::m_topStack;  // where the matrices are kept
        // The menu's y axis is mirrored while x keeps its direction, and the last row moves the
        // plane by 0.02 along z.
        EXPECT_FLOAT_EQ(top.m_worldMatrix(1, 1), -1.0f);
        EXPECT_NEAR(top.m_worldMatrix(1, 2), 0.0f, 1e-6);
        EXPECT_FLOAT_EQ(top.m_worldMatrix(3, 2), 0.02f);
        EXPECT_FLOAT_EQ(top.m_worldMatrix(0, 0), 1.0f);
        rend::IRenderView* view = system.getRenderView();
        EXPECT_EQ(view->getProjectionType(), static_cast<rend::ProjectionType>(1));
        EXPECT_EQ(view->getOrthoWidth(), 800);
        EXPECT_EQ(view->getOrthoHeight(), 600);
        EXPECT_FLOAT_EQ(view->getNearPlane(), 0.01f);
        EXPECT_TRUE(top.m_projectionMatrix == view->getProjectionMatrix());
        EXPECT_TRUE(top.m_viewMatrix == view->getViewMatrix());
        // The list is copied and sorted since the order in which the states were touched does not
        // matter. Comparing the whole set also catches a state that is changed without being
        // expected here, not just a missing one.
        std::vector<uint32_t> set(
            rend::States::m_topStack->m_dirtyStateList,
            rend::States::m_topStack->m_dirtyStateList + rend::States::m_topStack->m_numDirtyStates);
        std::sort(set.begin(), set.end());
        EXPECT_EQ(set, (std::vector<uint32_t>{7, 11, 12, 19, 20, 21, 22, 97}));
        system.onPostPaint();
        EXPECT_EQ(rend::States::m_stackDepth, depth);
        // paint() has to leave the stack as balanced as the explicit pair above.
        system.paint();
        EXPECT_EQ(rend::States::m_stackDepth, depth);
        EXPECT_TRUE(system.getLocaleString(7u).empty());
        EXPECT_TRUE(system.getLocaleString("key").empty());
        ASSERT_TRUE(system.exit());
        // After exit the texture list is empty and a handle obtained earlier no longer resolves,
        // so handles must not be kept across it.
        EXPECT_EQ(system.textures(), nullptr);
        EXPECT_EQ(system.pictureName(a), nullptr);
    }
    // The loader is shared by all systems, so the previous one goes back before the last system is
    // created; its lookup depends on that.
    menu::Texture::setLoader(previous);
    EXPECT_EQ(vosk::mosk::RuntimeClass::totalClassInstanceCount(), live);
    ZarnSystem plain;  // the program's: no loader, so no picture
    EXPECT_EQ(plain.pictureHandle("a.tga"), 0);
}

// Metrics of a fixed font.
class FixedFont : public menu::FontRenderer {
public:
    bool charPaint(int character, vosk::mosk::PaintData&) override {
        painted.push_back(character);
        return true;
    }
    float fontHeight() override { return 12; }
    bool charMetrics(int, vosk::mosk::CharacterMetrics& metrics) override {
        metrics.width = 7;
        metrics.height = 12;
        return true;
    }
    float charKerning(int first, int second) override { return first == 'A' && second == 'V' ? -1.5f : 0.0f; }
    // The characters in the order they arrived, which shows which of two fonts was asked to paint.
    std::vector<int> painted;
};

TEST(ZarnSystemFonts, CharactersGoToTheRendererOfTheirHandle) {
    ZarnSystem system(800, 600);
    FixedFont font;
    vosk::mosk::PaintData quad;
    vosk::mosk::CharacterMetrics metrics;
    // A value that cannot be mistaken for a result, so that the 0 further down proves the failed
    // call cleared the metrics instead of leaving them alone.
    metrics.width = 99;
    const int handle = system.fontHandle("KORRIN.font");
    // Numbering begins at 1 because 0 is kept for the local fonts. Asking for a handle does not
    // attach a renderer; registerFontHandle does that separately.
    EXPECT_EQ(handle, 1);
    // No renderer: false, zeroed metrics, 0.
    EXPECT_FALSE(system.charPaint('A', handle, quad));
    EXPECT_FALSE(system.charMetrics('A', handle, metrics));
    EXPECT_EQ(metrics.width, 0);
    EXPECT_EQ(system.charKerning('A', 'V', handle), 0);
    EXPECT_EQ(system.fontHeight(0), 0);
    system.registerFontHandle(handle, &font);
    EXPECT_TRUE(system.charPaint('A', handle, quad));
    EXPECT_TRUE(system.charMetrics('A', handle, metrics));
    EXPECT_EQ(metrics.width, 7);
    EXPECT_EQ(system.charKerning('A', 'V', handle), -1.5f);
    EXPECT_EQ(system.fontHeight(handle), 12);
    EXPECT_EQ(system.fontHeight(0), 0);  // handle 0 is the first local font
    // "B" is entered first, yet the 'x' painted with handle 0 reaches the font stored as "A". The
    // first local font is thus the first by name, not by insertion.
    FixedFont other;
    system.getLocalFonts()["B"] = &other;
    system.getLocalFonts()["A"] = &font;
    EXPECT_TRUE(system.charPaint('x', 0, quad));
    EXPECT_EQ(font.painted, (std::vector<int>{'A', 'x'}));
    EXPECT_EQ(system.fontName(handle), nullptr);
}

TEST(ZarnStreams, MenuFilesConsoleLinesAndLocaleTexts) {
    DiskFiles files;
    korrin_test::writeText(files.dir / "menu/empty.mnu", "");
    korrin_test::writeText(files.dir / "menu/a/b.mnu", "xyz");
    ZarnSystem system(800, 600);

    vosk::mosk::IStream* empty = system.createIStream("empty.mnu");
    ASSERT_NE(empty, nullptr);
    // An empty file still gives a stream, with nothing available, whereas a file that is not found
    // gives a null pointer from createIStream.
    EXPECT_EQ(empty->available(), 0);
    system.deleteIStream(empty);
    EXPECT_EQ(system.createIStream("b.mnu"), nullptr);              // not in the menu folder
    vosk::mosk::IStream* nested = system.createIStream("a/b.mnu");  // "menu/" and the whole name
    ASSERT_NE(nested, nullptr);
    char bytes[4] = {};
    EXPECT_EQ(nested->readBuffer(bytes, 3), 3);
    EXPECT_EQ(nested->available(), 0);
    EXPECT_TRUE(nested->setPosition(0));
    EXPECT_EQ(nested->readBuffer(bytes, 1), 1);
    EXPECT_EQ(bytes[0], 'x');
    // One of the three bytes has been read since the rewind, so 2 remain, and skip returns the
    // number really passed over, not the 5 asked for.
    EXPECT_EQ(nested->skip(5), 2);
    system.deleteIStream(nested);
    // Built directly, the stream takes the full path including "menu/". A file that cannot be
    // opened leaves a usable object that reports 0 bytes available and reads 0.
    menu::IStream missing("menu/none.mnu");
    EXPECT_EQ(missing.available(), 0);
    EXPECT_EQ(missing.readBuffer(bytes, 1), 0);

    // A shorter menu saved over a longer one leaves exactly what was written.
    for (const char* text : {"abcdef", "xy"}) {
        vosk::mosk::OStream* out = system.createOStream("a/b.mnu");
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->writeBuffer(text, static_cast<int>(std::string(text).size())),
                  static_cast<int>(std::string(text).size()));
        // The stream is given back before the file is opened again or read, so that what was
        // written has reached the disk.
        system.deleteOStream(out);
    }
    EXPECT_EQ(korrin_test::readText(files.dir / "menu/a/b.mnu"), "xy");

    {
        CapturedOutput out;
        menu::InfoOStream info;
        // Each write reports its full length, but the final byte does not reach the log: "abc\n"
        // is shown as "abc", and "Mosk: X\r\n" keeps its "\r" and loses the "\n".
        EXPECT_EQ(info.writeBuffer("abc\n", 4), 4);
        EXPECT_EQ(info.writeBuffer("a", 1), 1);
        EXPECT_EQ(info.writeBuffer("", 1), 1);
        system.printf("Mosk: X\r\n");
        EXPECT_EQ(out.text(), std::string("\nSTREAM_INFO: abc\nSTREAM_INFO: \nSTREAM_INFO: Mosk: X\r"));
    }

    // Two named texts and one inside a named object's unnamed field.
    system.init();
    ASSERT_NE(system.registerData(new vosk::mosk::LocaleStringData(0, "Title"), "Texts"), nullptr);
    ASSERT_NE(system.registerData(new vosk::mosk::LocaleStringData(0, "Hint"), nullptr), nullptr);
    auto* holder = new vosk::mosk::ToggleData;
    holder->setName("Holder");
    // Plays the part of a file being loaded. The first object field that asks gets a new
    // LocaleStringData; later calls leave their field untouched and still return true, so that
    // streaming goes on.
    struct Fill : vosk::mosk::Stream {
        bool stream() override { return true; }
        bool streamObject(vosk::mosk::System&, vosk::mosk::Object*& object, const char*,
                          vosk::mosk::RuntimeClass*) override {
            if (next++ == 0) object = new vosk::mosk::LocaleStringData;
            return true;
        }
        int next = 0;
    } fill;
    ASSERT_TRUE(holder->onStream(system, fill));
    ASSERT_NE(system.registerData(holder, "Texts"), nullptr);
    {
        CapturedOutput out;
        vosk::mosk::LocaleStream counter;
        system.nameTree()->streamAll(system, counter);
        // Title, Hint and the text inside Holder make 3, so the walk goes into the fields of
        // registered objects and does not stop at the names.
        EXPECT_EQ(counter.count(), 3);
        system.invalidateLocale();
        EXPECT_EQ(out.text(), "\nSTREAM_INFO: 3 LocaleStringData invalidated..");
    }
    system.exit();
    // exit() removes the name tree the walk starts from, and the call then has to return false.
    EXPECT_FALSE(vosk::mosk::LocaleStream::streamSystem(system));  // no name tree
}

TEST(ZarnQuads, ConversionTablesAndTheCaptureCache) {
    struct Row {
        int value, blend, compare;
    };
    // Each row gives an input and its two expected results. Values outside the enum, such as 12
    // and -1, must fall back to 2 for blending and 256 for comparing, so the conversion may not
    // index a table unchecked.
    const Row rows[] = {{0, 2, 256},    {1, 1, 2},       {2, 2, 4},    {3, 4, 8},    {4, 8, 16},
                        {5, 64, 64},    {6, 128, 32},    {7, 16, 128}, {8, 32, 256}, {9, 256, 256},
                        {10, 512, 256}, {11, 1024, 256}, {12, 2, 256}, {-1, 2, 256}};
    for (const Row& r : rows) {
        EXPECT_EQ(menu::QuadDrawer::convert(static_cast<vosk::mosk::BlendFunc>(r.value)), r.blend) << r.value;
        EXPECT_EQ(menu::QuadDrawer::convert(static_cast<menu::QuadDrawer::AlphaFunc>(r.value)), r.compare) << r.value;
        EXPECT_EQ(menu::QuadDrawer::convertDepth(static_cast<menu::QuadDrawer::AlphaFunc>(r.value)), r.compare);
    }
    menu::QuadDrawer drawer;
    EXPECT_EQ(drawer.m_vertices.size(), 24576u);
    EXPECT_EQ(drawer.m_vertices[7].color[2], 255);
    EXPECT_EQ(std::vector<int>(drawer.m_state, drawer.m_state + 6), (std::vector<int>{1, 7, 8, -1, -1, 0}));
    drawer.enableBilinearFiltering(true);
    drawer.enableBilinearFiltering(false);
    EXPECT_EQ(drawer.filter(), 2);

    menu::QuadOutputCache cache(16, 64);
    // The messages are collected across all the cache calls and compared once at the end, so
    // adding or moving a call changes the expected text there.
    CapturedOutput out;
    korrin_test::AssertCapture asserts;
    EXPECT_EQ(cache.endCapture(), -1);
    cache.beginCapture();
    cache.beginCapture();
    // The second beginCapture is reported but does no harm. With no vertices batched, endCapture
    // returns -1 before it looks for a block, which is why no assertion is recorded.
    EXPECT_EQ(cache.endCapture(), -1);  // nothing batched
    EXPECT_TRUE(asserts.get().empty());
    // Quads batched with a texture, but no free block: the assertion, then -1.
    menu::Texture texture("t", "Menu/Texture/t");
    cache.beginCapture();
    // Four vertices are one quad. Setting count and texture by hand imitates a batch without
    // painting, and so takes endCapture as far as the search for a free block.
    menu::quadDrawer.m_vertexCount = 4;
    menu::quadDrawer.m_texture = &texture;
    EXPECT_EQ(cache.endCapture(), -1);
    ASSERT_EQ(asserts.get().size(), 1u);
    EXPECT_EQ(asserts.get()[0].path, "Engine/GameMenu/Texture");
    // The path and line are part of what the assertion reports, so they are fixed values to be
    // kept when the code around it moves.
    EXPECT_EQ(asserts.get()[0].line, 962);
    EXPECT_EQ(asserts.expressions(), "!m_availPos.empty()|No more available positions...  Used size: 0;");
    // Failing must still end the capture, otherwise later quads would go on being treated as
    // captured.
    EXPECT_FALSE(menu::quadDrawer.m_capturing);
    menu::quadDrawer.m_vertexCount = 0;
    // The texture is local to this test while the drawer lives on, so its pointer must not stay
    // behind.
    menu::quadDrawer.m_texture = nullptr;
    // No block was ever handed out, so number 3 does not exist. These calls must leave both lists
    // empty.
    cache.clearBlock(3);
    cache.releaseBlock(3, 1.0f);
    cache.clean();
    EXPECT_TRUE(cache.blocks().empty());
    EXPECT_TRUE(cache.freeBlocks().empty());
    EXPECT_EQ(out.text(),
              "\nSTREAM_ERROR: endCapture\nSTREAM_ERROR: beginCapture called twice"
              "\nSTREAM_ERROR: Don't call right now..\nSTREAM_ERROR: Don't call right now..");
}

}  // namespace

namespace {

// Every menu class is asked for by menuHack, so that no program linking the static libraries
// drops the unit that registers it.
TEST(ZarnMenuModule, EveryMenuClassIsKeptAndTheModuleAnswersItsInterfaces) {
    const std::vector<vosk::mosk::RuntimeClass*>& kept = menu::menuClasses();
    for (vosk::mosk::RuntimeClass* c = vosk::mosk::RuntimeClass::firstClass(nullptr); c != nullptr;
         c = vosk::mosk::RuntimeClass::nextClass(c, nullptr)) {
        const std::string name = c->fullName();
        // rfind with position 0 tests for a prefix. Classes from elsewhere, such as the test's own
        // menutest::DiskPage, are in the same list and are skipped.
        if (name.rfind("vosk::mosk::", 0) != 0 && name.rfind("vosk::zarn::menu::", 0) != 0) continue;
        EXPECT_NE(std::find(kept.begin(), kept.end(), c), kept.end()) << name;
    }
    auto* module = new menu::Module();
    for (uint32_t id : {1u, 40000u, 40003u}) EXPECT_NE(module->queryInterface(id), nullptr) << id;
    EXPECT_EQ(module->queryInterface(2), nullptr);
    // The module is given up through release(), not delete, as its lifetime is handled by the
    // interface.
    module->release();
}

}  // namespace

namespace menutest {

// A page that owns its menu file when named: a next node, a number, an unnamed and a named data
// object, a reference to another page, and a list.
class DiskPage : public vosk::mosk::Node {
    MOSK_RUNTIME_CLASS(DiskPage);

public:
    // The name is a copy owned by the page: stringReplace sets it and stringDelete frees it.
    ~DiskPage() override { stringDelete(m_name); }
    const char* name() const override { return m_name; }
    bool setName(const char* name) override { return stringReplace(m_name, name); }
    bool isStreamOwner() const override { return m_name != nullptr; }
    // One method serves both saving and loading, so the order of the fields is the order in the
    // file and has to stay the same for both. The chain stops at the first field that fails, and
    // the base class comes first.
    bool onStream(vosk::mosk::System& system, vosk::mosk::Stream& stream) override {
        return Node::onStream(system, stream) && stream.streamInt(number, "Number") &&
               stream.streamObject(system, inner, "Inner", nullptr) &&
               stream.streamObject(system, shared, "Shared", nullptr) &&
               stream.streamObject(system, link, "Link", nullptr) && stream.streamList(system, values, "Values");
    }

    int number = 0;
    vosk::mosk::Object* inner = nullptr;
    vosk::mosk::Object* shared = nullptr;
    vosk::mosk::Object* link = nullptr;
    vosk::mosk::ObjectList values{vosk::mosk::Data::absoluteClass()};

private:
    char* m_name = nullptr;
};

}  // namespace menutest

// Gives the page its run-time class with Node as parent, which the classCast calls below depend
// on. It stands at global scope because it names the class in full.
MOSK_RUNTIME_CLASS_DEFINE(menutest::DiskPage, vosk::mosk::Node, "menutest::DiskPage");

namespace {

// Returns -1000 when the object is not a Data. The tests expect values from 3 to 30, so a missing
// or wrong object fails the comparison instead of crashing it.
float dataValue(vosk::mosk::System& system, vosk::mosk::Object* object) {
    auto* data = vosk::mosk::classCast<vosk::mosk::Data>(object);
    return data != nullptr ? data->value(system) : -1000;
}

// Saved into files under "menu/" on disk and loaded by another system into the same fields.
TEST(ZarnStreams, MenuFilesSaveUnderTheMenuFolderAndLoadBack) {
    using namespace vosk::mosk;
    DiskFiles files;
    {
        // The saving system lives in its own scope and is gone before loading starts, so whatever
        // the second system finds must have come from the files.
        ZarnSystem system(800, 600);
        system.init();
        auto* other = new menutest::DiskPage;
        other->setName("other");
        other->number = 2;
        ASSERT_NE(system.registerObject(other, "Pages"), nullptr);
        Data* shared = system.registerData(new IntData(5, "shared"), "Values");
        ASSERT_NE(shared, nullptr);
        auto* main = new menutest::DiskPage;
        main->setName("main");
        main->number = 1;
        Object* counted = nullptr;
        ASSERT_TRUE(Object::create(system, counted, new IntData(3)));
        // The three references take different ways: inner has no name and is stored within the
        // page, shared is named and registered under "Values", and link leads to a page with a
        // file of its own.
        main->inner = counted;
        main->shared = shared;
        main->link = other;
        for (int i = 1; i <= 3; ++i) {
            // Cleared so that create() does not receive the object that main already holds from
            // the previous round.
            counted = nullptr;
            ASSERT_TRUE(Object::create(system, counted, new IntData(i * 10)));
            ASSERT_TRUE(main->values.appendObject(system, counted));
        }
        ASSERT_NE(system.registerObject(main, "Pages"), nullptr);
        ASSERT_TRUE(system.save());
        system.exit();
    }
    const std::string saved = korrin_test::readText(files.dir / "menu/Pages/main");
    ASSERT_GT(saved.size(), 13u);
    // The first byte, 0x0c, is 12, the length of "MoskFile 2.0" after it, which makes 13 bytes in
    // all. The size check above demands more than this header.
    EXPECT_EQ(saved.substr(0, 13), "\x0cMoskFile 2.0");
    ASSERT_FALSE(korrin_test::readText(files.dir / "menu/Pages/other").empty());

    CapturedOutput out;
    ZarnSystem system(800, 600);
    system.init();
    Object* loaded = nullptr;
    ASSERT_TRUE(system.load("Pages/main", loaded));
    auto* main = classCast<menutest::DiskPage>(loaded);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->number, 1);
    EXPECT_EQ(dataValue(system, main->inner), 3);
    EXPECT_EQ(dataValue(system, main->shared), 5);
    // The loaded field and the name tree must lead to the same object, not to two copies with the
    // value 5.
    EXPECT_EQ(system.findNamedObject("Values/shared"), main->shared);
    auto* other = classCast<menutest::DiskPage>(main->link);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->number, 2);
    ASSERT_EQ(main->values.objectCount(), 3);
    float expected = 10;
    // Handle 0 ends the walk. The expected value rises by 10 with each item, so 10, 20, 30 also
    // proves that the order survived.
    for (int h = main->values.firstHandle(); h != 0; h = main->values.nextHandle(h), expected += 10) {
        EXPECT_EQ(dataValue(system, main->values.objectFromHandle(h)), expected);
    }
    system.exit();
    // Loading main brings in other through the link without a second call to load(), and each page
    // is read once.
    EXPECT_EQ(out.text(), "\nSTREAM_INFO: Mosk: Loading: Pages/main\r\nSTREAM_INFO: Mosk: Loading: Pages/other\r");
}

}  // namespace
