/*
 * Drives a whole menu system through registration, loading, input, sizing and shutdown, with its
 * files and printed text held in memory by FileSystem. The tests hand objects to a system between
 * init() and exit(), look them up by path and compare the exact text printed. Instance counts read
 * before a system is made and after it has exited show whether it freed what it took over. Pages
 * and bound variables stay with the test, which releases them itself. ShowNode logs through static
 * members because the loader makes its instances, while InputNode is put in place by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "menuframework/BoundData.h"
#include "menuframework/Data.h"
#include "menuframework/Event.h"
#include "menuframework/Function.h"
#include "menuframework/MessageManager.h"
#include "menuframework/NameTree.h"
#include "menuframework/Node.h"
#include "menuframework/Pointer.h"
#include "menuframework/Style.h"
#include "tests/menuframework/MenuTestObjects.h"
#include "tests/menuframework/MenuTestSystem.h"

namespace {

using namespace vosk::mosk;
using menutest::FileSystem;
using menutest::Holder;

// A page of the game with hooks, one of them overridden.
class Page {
public:
    virtual ~Page() = default;
    virtual bool save() { return true; }
    bool reset() {
        ++resets;
        return true;
    }
    int resets = 0;
};
class RefusingPage : public Page {
public:
    bool save() override { return false; }
};

// Directories are marked with "dir " so that an object and a directory of the same name can be
// told apart. A link without text gives "?", because a std::string cannot be built from a null
// pointer.
std::vector<std::string> linkTexts(NameLink* first) {
    std::vector<std::string> out;
    for (NameLink* l = first; l != nullptr; l = l->next()) {
        out.push_back(std::string(l->isDirectory() ? "dir " : "") + (l->text() != nullptr ? l->text() : "?"));
    }
    return out;
}

// The caller owns the holder until a registration accepts it; from then on the system does.
Holder* namedHolder(const char* name) {
    auto* holder = new Holder;
    holder->setName(name);
    return holder;
}

// Ties init() and exit() to a scope, so that an ASSERT which returns early still shuts the system
// down. The destructor body runs while the system member is alive.
struct InitialisedSystem {
    InitialisedSystem() { system.init(); }
    ~InitialisedSystem() { system.exit(); }
    FileSystem system;
};

// Each case gets a freshly initialised system, so names registered by one case cannot meet those
// of another.
TEST(MenuSystem, RegistrationAndNames) {
    struct Case {
        const char* what;
        std::function<void(FileSystem&)> check;
    };
    RefusingPage refusing;
    const Case cases[] = {
        {"a null directory is the root, found by the bare name",
         [](FileSystem& s) {
             auto* data = new IntData(4, "Volume");
             ASSERT_EQ(s.registerData(data, nullptr), data);
             EXPECT_EQ(s.findNamedObject("Volume"), data);
             EXPECT_EQ(s.nameTree()->findLink("Volume")->object(), data);
         }},
        {"a path makes its directories",
         [](FileSystem& s) {
             bool invert = false;
             auto* data = new BoolRefData(&invert, "Invert");
             ASSERT_EQ(s.registerData(data, "Options/Controls/Air"), data);
             EXPECT_EQ(s.findNamedObject("Options/Controls/Air/Invert"), data);
             // The path was registered with slashes and is found with backslashes: both separate
             // components.
             EXPECT_EQ(s.findNamedObject("Options\\Controls\\Air\\Invert"), data);
             NameLink* options = s.nameTree()->findLink("Options");
             ASSERT_TRUE(options != nullptr && options->isDirectory());
             NameLink* controls = options->findLink("Controls");
             ASSERT_TRUE(controls != nullptr && controls->isDirectory());
             NameLink* air = controls->findLink("Air");
             ASSERT_TRUE(air != nullptr && air->isDirectory());
             EXPECT_EQ(linkTexts(air->childLink()), std::vector<std::string>{"Invert"});
         }},
        {"an object named like a directory lists after the directories",
         [](FileSystem& s) {
             ASSERT_NE(s.registerData(new StringData("x", "Inner"), "Options"), nullptr);
             // The line above made a directory of this name. The empty path puts the object beside
             // it in the root, so two links carry the same text.
             ASSERT_NE(s.registerData(new StringData("y", "Options"), ""), nullptr);
             EXPECT_EQ(linkTexts(s.nameTree()->firstLink()),
                       (std::vector<std::string>{"dir Options", "Options", "System"}));
             EXPECT_EQ(s.findNamedObject("Options/Inner"), s.nameTree()->findLink("Options")->childLink()->object());
         }},
        {"the refusals print their lines and leave the tree",
         [](FileSystem& s) {
             // On the stack, so a refusal must leave ownership with the caller; a system that kept
             // it would later free memory it does not own.
             StringData nameless(nullptr, nullptr);
             EXPECT_EQ(s.registerData(&nameless, "Options"), nullptr);
             EXPECT_EQ(s.registerObject(nullptr, "Options"), nullptr);
             EXPECT_EQ(s.reRegisterObject(&nameless, nullptr, true), nullptr);
             EXPECT_EQ(s.printed(),
                       "Mosk: Error: Cannot register objects without name\r\n"
                       "Mosk: Error: Cannot register null pointers\r\n"
                       "Mosk: Error: Cannot reregister objects without name\r\n");
             EXPECT_EQ(s.findNamedObject("Options"), nullptr);
             // The listing has no "Options" directory: a refused object leaves no trace of its
             // path.
             EXPECT_EQ(linkTexts(s.nameTree()->firstLink()), std::vector<std::string>{"System"});
         }},
        {"a name that is taken is refused and changes neither object",
         [](FileSystem& s) {
             Holder* first = namedHolder("First");
             Holder* second = namedHolder("Second");
             ASSERT_NE(s.registerObject(first, "Page"), nullptr);
             ASSERT_NE(s.registerObject(second, "Page"), nullptr);
             // The target name belongs to another object, so the whole change is refused: name,
             // directory and both links stay.
             EXPECT_FALSE(s.setObjectName(second, "Page/First"));
             EXPECT_STREQ(second->name(), "Second");
             EXPECT_EQ(s.findNamedObject("Page/First"), first);
             EXPECT_EQ(s.findNamedObject("Page/Second"), second);
             EXPECT_TRUE(s.setObjectName(first, "Page/First"));  // its own name
             // A name with a path also moves the object: "Other" is made on the way, the name
             // becomes "Moved" and the old path finds nothing.
             EXPECT_TRUE(s.setObjectName(second, "Other\\Moved"));
             EXPECT_STREQ(second->name(), "Moved");
             EXPECT_EQ(s.findNamedObject("Page/Second"), nullptr);
             EXPECT_EQ(s.findNamedObject("Other/Moved"), second);
         }},
        {"a re-registration replaces a reference inside another object's unnamed part",
         [](FileSystem& s) {
             Holder* old = namedHolder("Shared");
             ASSERT_NE(s.registerObject(old, "Dir"), nullptr);
             Holder* owner = namedHolder("Owner");
             Object* inner = nullptr;
             // Without a name and not registered, this part can be reached just through owner's
             // field. The replacement has to follow owner into it to find the pointer to old.
             ASSERT_TRUE(Object::create(s, inner, Holder::absoluteClass()));
             static_cast<Holder*>(inner)->reference = old;
             owner->reference = inner;
             ASSERT_NE(s.registerObject(owner, nullptr), nullptr);
             Holder* replacement = namedHolder("Shared");
             const int holders = Holder::absoluteClass()->classInstanceCount();
             // Null here means that the name was known and its object was replaced; a name not yet
             // registered gives back the object itself, as with Fresh below.
             EXPECT_EQ(s.reRegisterObject(replacement, "Dir", true), nullptr);  // the old one destroyed
             EXPECT_EQ(Holder::absoluteClass()->classInstanceCount(), holders);
             EXPECT_EQ(static_cast<Holder*>(inner)->reference, replacement);
             EXPECT_EQ(s.findNamedObject("Dir/Shared"), replacement);
             Holder* fresh = namedHolder("Fresh");
             EXPECT_EQ(s.reRegisterObject(fresh, "Dir", false), fresh);  // a new name is registered
             EXPECT_EQ(s.findNamedObject("Dir/Fresh"), fresh);
         }},
        {"functions are called by path",
         [&refusing](FileSystem& s) {
             // The function keeps a pointer to the page, not the page itself. The page can
             // therefore be deleted at the end of the case while the function is still registered.
             auto* page = new Page;  // freed below: the page belongs to the game
             ASSERT_NE(s.registerFunction(new MemberFunction<Page>("Save", &refusing, &Page::save), "Options"),
                       nullptr);
             ASSERT_NE(s.registerFunction(new MemberFunction<Page>("Reset", page, &Page::reset), "Options"), nullptr);
             ASSERT_NE(s.registerData(new IntData(1, "NotAFunction"), "Options"), nullptr);
             // The pointer names Page::save, but the call is virtual and runs RefusingPage's
             // version, whose false comes back through callFunction. A data object and an unknown
             // path answer false too.
             EXPECT_FALSE(s.callFunction("Options/Save"));  // the override answers
             EXPECT_TRUE(s.callFunction("Options/Reset"));
             EXPECT_EQ(page->resets, 1);
             EXPECT_FALSE(s.callFunction("Options/NotAFunction"));
             EXPECT_FALSE(s.callFunction("Options/Missing"));
             delete page;
         }},
        {"a missing menu file is reported, and the update still runs",
         [](FileSystem& s) {
             // The second argument is the cache file's name; null asks for none, so no line about
             // a cache is printed.
             EXPECT_FALSE(s.load("menu.mnu", static_cast<const char*>(nullptr)));
             EXPECT_EQ(s.printed(), "Mosk: Error: Unable to open istream \"menu.mnu\"\r\n");
             EXPECT_EQ(s.updates, std::vector<float>{0});
             EXPECT_EQ(s.firstNode(), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int live = RuntimeClass::totalClassInstanceCount();
        {
            InitialisedSystem fixture;
            // An ASSERT that fails inside a case returns from its lambda only, so the fixture
            // still exits and the remaining cases run.
            c.check(fixture.system);
        }
        EXPECT_EQ(RuntimeClass::totalClassInstanceCount(), live);
    }
}

TEST(MenuSystem, InitMakesItsPartsAndExitFreesEveryRegistration) {
    const int live = RuntimeClass::totalClassInstanceCount();
    const int data = Data::absoluteClass()->classInstanceCount();
    const int functions = Function::absoluteClass()->classInstanceCount();
    // InitialisedSystem is not used, because the system must still be alive when it is examined
    // after exit().
    FileSystem system;
    ASSERT_TRUE(system.init());
    ASSERT_NE(system.systemStyle(), nullptr);
    EXPECT_EQ(system.findNamedObject("System"), system.systemStyle());
    EXPECT_EQ(system.systemStyle()->fontHandle(), 0);
    ASSERT_NE(system.pointer(), nullptr);
    EXPECT_EQ(system.pointer()->actualClass(), Pointer::absoluteClass());
    ASSERT_NE(system.messageManager(), nullptr);

    // The server's scale: 300 objects of every kind the pages register, in 30 directories.
    Page page;
    // Fifty values of i fall to each of the six kinds. For the bound kinds i / 6 runs from 0 to
    // 49, so each object has its own variable: i = 1 is bound to texts[0].
    std::vector<int> ints(100);
    std::vector<char*> texts(50, nullptr);
    for (int i = 0; i < 300; ++i) {
        char name[32];
        char directory[64];
        std::snprintf(name, sizeof name, "Value%d", i);
        // The group number fixes the page number, which gives 30 different paths: i = 4 and i = 34
        // share Page4/Group4, while i = 14 gives Page4/Group14.
        std::snprintf(directory, sizeof directory, "Page%d/Group%d", i % 10, i % 30);
        Object* made = nullptr;
        switch (i % 6) {
            case 0:
                made = system.registerData(new IntRefData(&ints[static_cast<size_t>(i / 6) % ints.size()], name),
                                           directory);
                break;
            case 1:
                made = system.registerData(new StringRefData(&texts[static_cast<size_t>(i / 6) % texts.size()], name),
                                           directory);
                break;
            case 2: made = system.registerData(new FloatData(0.5f, name), directory); break;
            case 3: made = system.registerData(new WstringData(u"text", name), directory); break;
            case 4:
                made = system.registerFunction(new MemberFunction<Page>(name, &page, &Page::reset), directory);
                break;
            default: made = system.registerData(new StringData("row", name), directory); break;
        }
        ASSERT_NE(made, nullptr) << i;
        // Null for the functions, which are not Data.
        auto* bound = classCast<Data>(made);
        if (bound != nullptr) bound->character(system, 0);  // makes the cached texts
    }
    ASSERT_NE(system.findNamedObject("Page4/Group4/Value4"), nullptr);
    // Value1 is the StringRefData over texts[0], so this text lands in the test's own variable and
    // must still be readable after exit().
    static_cast<Data*>(system.findNamedObject("Page1/Group1/Value1"))->set(system, "kept by the game");
    EXPECT_GT(Data::absoluteClass()->classInstanceCount(), data);

    ASSERT_TRUE(system.exit());
    EXPECT_EQ(system.pointer(), nullptr);
    EXPECT_EQ(system.systemStyle(), nullptr);
    EXPECT_EQ(system.messageManager(), nullptr);
    EXPECT_EQ(system.findNamedObject("Page4/Group4/Value4"), nullptr);
    EXPECT_EQ(RuntimeClass::totalClassInstanceCount(), live);
    EXPECT_EQ(Data::absoluteClass()->classInstanceCount(), data);
    EXPECT_EQ(Function::absoluteClass()->classInstanceCount(), functions);
    // The game's variable keeps the framework's copy, which the game frees.
    EXPECT_STREQ(texts[0], "kept by the game");
    // The text came from the framework's string allocation, so it goes back through the matching
    // function and not through delete.
    for (char*& text : texts) Memory::stringDelete(text);
}

// A node that notes every record it is sent, in order, in the log of its class.
class ShowNode : public Node {
    MOSK_RUNTIME_CLASS(ShowNode);

public:
    bool onEvent(System&, Rectangle&, Mode&, EventData& event) override {
        log.push_back(event.eventType);
        return false;
    }
    bool onUpdate(System&, Mode&, Rectangle&, float seconds) override {
        updates.push_back(seconds);
        return true;
    }
    // Static because the loader creates the nodes and the test has no instance to ask beforehand.
    // Both nodes share one log, which shows their order; it must be cleared before each use.
    static inline std::vector<int> log;
    static inline std::vector<float> updates;
};
// The string is the name a menu file gives for the class; the C++ class itself sits in the unnamed
// namespace.
MOSK_RUNTIME_CLASS_DEFINE(ShowNode, Node, "menutest::ShowNode");

// A menu file in the layout without a header: the class name, then a ShowNode whose next node is
// another ShowNode, which has none.
std::vector<unsigned char> twoNodeFile() {
    const std::string cls = "menutest::ShowNode";
    std::vector<unsigned char> bytes;
    bytes.push_back(static_cast<unsigned char>(cls.size()));
    bytes.insert(bytes.end(), cls.begin(), cls.end());
    // The size counts its own four bytes: 4, then 1 for the empty object name, 1 for the class
    // name's length, 18 for the class name and 6 for the null node make 30, written low byte
    // first.
    const unsigned size = static_cast<unsigned>(4 + 1 + 1 + cls.size() + 6);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(size >> (8 * i)));
    bytes.push_back(0);  // no object name
    bytes.push_back(static_cast<unsigned char>(cls.size()));
    bytes.insert(bytes.end(), cls.begin(), cls.end());
    // A null object is still a record: four bytes of size, whose value 6 includes them, then an
    // empty object name and an empty class name.
    for (unsigned char b : {6, 0, 0, 0, 0, 0}) bytes.push_back(b);  // its next node: null
    return bytes;
}

// Loads one page three times: from the menu file while a cache is written, from the cache alone,
// and with neither file present.
TEST(MenuSystem, LoadMakesTheFirstNodeTheStartAndShowsItThroughACache) {
    const int nodes = ShowNode::absoluteClass()->classInstanceCount();
    {
        InitialisedSystem fixture;
        FileSystem& s = fixture.system;
        s.files["page.mnu"] = twoNodeFile();
        ShowNode::log.clear();
        ShowNode::updates.clear();

        ASSERT_TRUE(s.load("page.mnu", "load.cache"));
        // Expected from both loads, since the replay repeats the failed first attempt as well.
        const std::string oldLayout =
            "Mosk: Error: Wrong file version(menutest::ShowNode)\r\nMosk: Info: Trying old format \"page.mnu\"\r\n"
            "Mosk: Loading: page.mnu\r\n";
        EXPECT_EQ(s.printed(), "Mosk: Creating cache file 'load.cache'\r\n" + oldLayout);
        ASSERT_NE(classCast<ShowNode>(s.firstNode()), nullptr);
        ASSERT_NE(classCast<ShowNode>(s.firstNode()->nextNode()), nullptr);
        // Each record to both nodes, each node before the next.
        EXPECT_EQ(ShowNode::log, (std::vector<int>{EventData::PreWaitShow, EventData::PreWaitShow, EventData::PreShow,
                                                   EventData::PreShow, EventData::PostShow, EventData::PostShow}));
        EXPECT_EQ(ShowNode::updates, (std::vector<float>{0, 0}));
        // Every byte read, in order: the first string of the attempt as a new file, then the file.
        std::vector<unsigned char> recorded(s.files["page.mnu"].begin(), s.files["page.mnu"].begin() + 19);
        recorded.insert(recorded.end(), s.files["page.mnu"].begin(), s.files["page.mnu"].end());
        // The table receives these bytes when the cache's stream is deleted, so load() must have
        // released it by now.
        EXPECT_EQ(s.files["load.cache"], recorded);

        // Replayed from the cache: the menu file is not opened, and the start node stays.
        Node* start = s.firstNode();
        s.files.erase("page.mnu");
        // This empties the text but not the stream's position. writeBuffer appends when the
        // position lies past the end, so printed() then holds just the new text.
        s.info.bytes.clear();
        s.opened.clear();
        ShowNode::log.clear();
        ASSERT_TRUE(s.load("page.mnu", "load.cache"));
        EXPECT_EQ(s.printed(), "Mosk: Using cache file 'load.cache' for loading\r\n" + oldLayout);
        EXPECT_EQ(s.opened, std::vector<std::string>{"load.cache"});
        EXPECT_EQ(s.firstNode(), start);
        EXPECT_TRUE(ShowNode::log.empty());

        // No cache to read or make: the plain reading.
        s.files.erase("load.cache");
        // The cache can no longer be created, and the menu file was erased above, so the plain
        // reading fails as well.
        s.writable = false;
        s.info.bytes.clear();
        EXPECT_FALSE(s.load("page.mnu", "load.cache"));
        EXPECT_EQ(s.printed(),
                  "Mosk: Cannot create cache file 'load.cache', using standard reading\r\n"
                  "Mosk: Error: Unable to open istream \"page.mnu\"\r\n");
    }
    EXPECT_EQ(ShowNode::absoluteClass()->classInstanceCount(), nodes);
}

// A node that holds the focus and notes the presses and releases it gets.
class InputNode : public Node {
public:
    bool onEvent(System&, Rectangle&, Mode&, EventData& event) override {
        log.push_back(event);
        return event.eventType == EventData::ButtonPress;
    }
    std::vector<EventData> log;
};

TEST(MenuSystem, InputIsQueuedAndDeliveredAtTheUpdate) {
    InitialisedSystem fixture;
    FileSystem& s = fixture.system;
    // Declared after the fixture, so it is destroyed before exit() runs. The start node is
    // therefore set back to null at the end, or the system would be left pointing to a dead
    // object.
    InputNode node;
    s.firstNode() = &node;
    ASSERT_TRUE(s.update(0));  // the system's mode takes the focus
    node.log.clear();
    // The values run from 1 to 12, so value1 == 12 in log[11] shows that the press beyond the
    // queue's size arrived, and in its place.
    for (int i = 0; i < 12; ++i) s.buttonPress(Button::Upwards, 2, i + 1);  // more than the queue's 11
    s.unicodeRelease('a', 3);
    EXPECT_TRUE(node.log.empty());
    ASSERT_TRUE(s.update(0.5f));
    ASSERT_EQ(node.log.size(), 13u);
    EXPECT_EQ(node.log[11].value1, 12);
    EXPECT_EQ(node.log[12].eventType, EventData::UnicodeRelease);
    EXPECT_EQ(node.log[12].inputIndex, 3);
    // The position changes at once, while the old position keeps its former value until the next
    // update.
    s.pointerMove(10, -20);
    EXPECT_EQ(s.pointerPosition().x, 10);
    EXPECT_NE(s.pointerOldPosition().y, -20);
    ASSERT_TRUE(s.update(0));
    EXPECT_EQ(s.pointerOldPosition().y, -20);
    s.firstNode() = nullptr;  // not the system's to free
}

TEST(MenuSystem, SizePrintfAndTheRegisterVisit) {
    struct SizedSystem : FileSystem {
        void onSetSize(Coordinate2& oldSize, Coordinate2& newSize) override {
            sizes.push_back({oldSize.x, oldSize.y, newSize.x, newSize.y});
        }
        std::vector<std::vector<float>> sizes;
    } s;
    s.setSize(800, 600);
    s.setSize(640, 480);
    EXPECT_EQ(s.sizes, (std::vector<std::vector<float>>{{0, 0, 800, 600}, {800, 600, 640, 480}}));
    // The clip rectangle is centred on the origin, so its corner lies at minus half the size: 640
    // / 2 = 320 and 480 / 2 = 240.
    EXPECT_EQ(s.clipRect().position.x, -320);
    EXPECT_EQ(s.clipRect().position.y, -240);
    EXPECT_EQ(s.width(), 640);

    std::string longText(2000, 'x');
    s.printf("%s", longText.c_str());
    EXPECT_EQ(s.printed(), std::string(1023, 'x'));
    System silent;
    silent.printf("nothing %d", 1);  // no stream: nothing, and no fault

    // A re-registration reaches the system's own fields.
    s.init();
    Object* oldPointer = s.pointer();
    Object* newPointer = nullptr;
    ASSERT_TRUE(Object::create(s, newPointer, Pointer::absoluteClass()));
    // Puts newPointer wherever the system's fields hold oldPointer. The old object is not freed by
    // this, so the test destroys it; the new one is left to exit().
    RegisterStream replace(oldPointer, newPointer);
    EXPECT_TRUE(replace.check(s));
    EXPECT_EQ(s.pointer(), newPointer);
    RuntimeObject::destroyAs(oldPointer);
    s.exit();
}

}  // namespace
