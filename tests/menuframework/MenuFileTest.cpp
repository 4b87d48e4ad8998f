// Whole menu files: saves that load back into the same tree, files of the independent writer
// (tools/testtools/menu_file_writer.py), damaged files, and the load cache.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "menuframework/Action.h"
#include "menuframework/ClassStream.h"
#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/Function.h"
#include "menuframework/NameTree.h"
#include "menuframework/Node.h"
#include "menuframework/Pointer.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/TestPaths.h"
#include "tests/menuframework/MenuTestObjects.h"
#include "tests/menuframework/MenuTestSystem.h"

namespace {

using namespace vosk::mosk;
using menutest::FileNode;
using menutest::FileSystem;
using menutest::Holder;
using FileBytes = std::vector<unsigned char>;

// A failed ASSERT returns from the test at once, and the destructor still runs exit() then. The
// member is built before init() is called on it and outlives exit(), so whatever a test wants to
// keep, such as the files, has to be copied out while the fixture is in scope.
struct FileSystemFixture {
    FileSystemFixture() { system.init(); }
    ~FileSystemFixture() { system.exit(); }
    FileSystem system;
};

// The file that menu_file_writer.py (command "write", or "reread" with its schema) makes.
std::string scratchPath(const char* what) {
    // The process id keeps test programs that run side by side apart, and the counter keeps the
    // calls within one program apart. It counts on across suffixes, so a first call with ".json"
    // ends in "_0.json" and the next with ".mnu" in "_1.mnu". Nothing is created here, and callers
    // remove what they write.
    static int next = 0;
    return "/tmp/menu_file_test_" + std::to_string(::getpid()) + "_" + std::to_string(next++) + what;
}

FileBytes readFile(const std::string& path) {
    // Stream buffer iterators take the bytes as they are, where formatted reading would skip white
    // space. A file that can't be opened gives an empty vector, so a writer that made no output
    // shows up in the later comparisons and loads.
    std::ifstream in(path, std::ios::binary);
    return FileBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string writerCommand() {
    // The space at the end lets callers append the writer's command word and paths directly.
    return "/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/menu_file_writer.py ";
}

FileBytes writerFile(const std::string& description) {
    const std::string json = scratchPath(".json");
    const std::string out = scratchPath(".mnu");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command below reads it. A named stream would have to be closed first.
    std::ofstream(json) << description;
    // Starts as a failure, so a command that never reports its status can't pass the check for 0.
    // The writer is also expected to print nothing, which brings its error text into the test
    // output.
    int status = -1;
    EXPECT_EQ(korrin_test::commandOutput(writerCommand() + "write " + out + " < " + json, &status), "");
    EXPECT_EQ(status, 0) << description;
    FileBytes bytes = readFile(out);
    std::remove(json.c_str());
    std::remove(out.c_str());
    return bytes;
}

// The writer's reading of bytes, written again: equal bytes when both sides agree on the layout.
FileBytes writerRereads(const FileBytes& bytes) {
    const std::string schema = scratchPath(".json");
    const std::string in = scratchPath(".mnu");
    const std::string out = scratchPath(".mnu");
    // The field kinds of each class in the order they stand in a record, since the bytes carry no
    // types. For FileNode these are the next node, number, text, inner, shared, link and the two
    // lists; for Holder, the reference and then the value. A field added to either class needs its
    // kind here at the same place.
    std::ofstream(schema) << R"({"menutest::FileNode": ["object", "int", "string", "object", "object", "object",
                                 "list", "list"], "menutest::Holder": ["object", "int"]})";
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    int status = -1;
    EXPECT_EQ(korrin_test::commandOutput(writerCommand() + "reread " + schema + " " + in + " " + out, &status), "");
    EXPECT_EQ(status, 0);
    FileBytes again = readFile(out);
    for (const std::string& path : {schema, in, out}) std::remove(path.c_str());
    return again;
}

// The string table of a "MoskFile 2.0" file.
std::vector<std::string> tableOf(const FileBytes& file) {
    std::vector<std::string> entries;
    // The version string takes 13 bytes: a length byte and the 12 characters of "MoskFile 2.0".
    // Entries follow in the same form until a zero length ends the table. With 3, 'a', 'b', 'c', 0
    // from offset 13, the loop adds "abc", moves on by 1 + 3 to offset 17 and stops at the zero.
    size_t at = 13;
    while (at < file.size() && file[at] != 0) {
        entries.emplace_back(file.begin() + static_cast<long>(at) + 1,
                             file.begin() + static_cast<long>(at + 1 + file[at]));
        at += 1 + file[at];
    }
    return entries;
}

// A new holder, counted as the system's when it is not registered by name.
Holder* holder(System& system, int value, const char* name = nullptr) {
    // With a name, the holder is left for the caller to register; without one it goes through
    // Object::create here and can be put straight into a field or list. The local pointer just
    // gives create a place to write to.
    auto* h = new Holder;
    h->value = value;
    if (name != nullptr) {
        h->setName(name);
    } else {
        Object* counted = nullptr;
        Object::create(system, counted, h);
    }
    return h;
}

TEST(MenuFiles, ATreeSavesToItsFilesAndLoadsBackIntoTheSameFields) {
    // Declared outside the block so that the bytes outlive the first system. The second system
    // starts without any of these objects, so what it finds later must come from the files.
    decltype(FileSystem::files) files;
    {
        FileSystemFixture fixture;
        FileSystem& s = fixture.system;
        auto* other = new FileNode;
        other->setName("other");
        other->number = -4;
        ASSERT_NE(s.registerObject(other, "Pages"), nullptr);
        // This holder gets no file of its own. Its record is stored under its name within the file
        // of the page that uses it, which is why two files are expected below, not three.
        Holder* shared = holder(s, 5, "shared");
        ASSERT_NE(s.registerObject(shared, "Values"), nullptr);

        auto* main = new FileNode;
        main->setName("main");
        main->number = 7;
        main->text = Memory::stringDuplicate("hello");
        main->inner = holder(s, 3);
        main->shared = shared;
        main->link = other;
        // The values 10, 20 and 30 differ so that the loop after loading can check the order of
        // the elements as well as their number. The first list stays empty to cover that case too.
        for (int i = 1; i <= 3; ++i) ASSERT_TRUE(main->second.appendObject(s, holder(s, i * 10)));
        auto* next = new FileNode;
        Object* counted = nullptr;
        ASSERT_TRUE(Object::create(s, counted, next));
        next->number = 8;
        next->shared = shared;  // the same name again, and an empty text never stored
        main->nextNode() = next;
        ASSERT_NE(s.registerObject(main, "Pages"), nullptr);
        ASSERT_NE(s.registerObject(holder(s, 1, "loose"), nullptr), nullptr);  // no stream owner: no file

        ASSERT_TRUE(s.save());
        EXPECT_EQ(s.printed(), "");
        files = s.files;
    }
    ASSERT_EQ(files.size(), 2u);
    const FileBytes& main = files["Pages/main"];
    // Guards the 13 bytes read by the next check, which skips the length byte at index 0.
    ASSERT_GE(main.size(), 13u);
    EXPECT_EQ(std::string(main.begin() + 1, main.begin() + 13), "MoskFile 2.0");
    // Strings enter the table once, in order of first use. The next node is a record's first
    // field, so its "Values/shared" and that record's class come in before main's own inner
    // holder, which then reuses "menutest::Holder". "Pages/other" is last because the link comes
    // after them. The text "hello" is no entry; it stands in the body.
    EXPECT_EQ(tableOf(main),
              (std::vector<std::string>{"menutest::FileNode", "Values/shared", "menutest::Holder", "Pages/other"}));
    EXPECT_EQ(writerRereads(main), main);
    EXPECT_EQ(writerRereads(files["Pages/other"]), files["Pages/other"]);

    FileSystemFixture fixture;
    FileSystem& s = fixture.system;
    s.files = files;
    Object* loaded = nullptr;
    ASSERT_TRUE(s.load("Pages/main", loaded));
    // The second file is opened while the first is being read, when the link to it is reached.
    // There is no line for "Values/shared", as its record is inside the first file.
    EXPECT_EQ(s.printed(), "Mosk: Loading: Pages/main\r\nMosk: Loading: Pages/other\r\n");
    auto* root = classCast<FileNode>(loaded);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(s.findNamedObject("Pages/main"), root);
    EXPECT_EQ(root->number, 7);
    EXPECT_STREQ(root->text, "hello");
    auto* inner = classCast<Holder>(root->inner);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->value, 3);
    EXPECT_EQ(inner->name(), nullptr);
    auto* shared = classCast<Holder>(root->shared);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->value, 5);
    EXPECT_EQ(s.findNamedObject("Values/shared"), shared);
    auto* other = classCast<FileNode>(root->link);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->number, -4);
    EXPECT_EQ(s.findNamedObject("Pages/other"), other);
    EXPECT_EQ(root->first.objectCount(), 0);
    ASSERT_EQ(root->second.objectCount(), 3);
    int expected = 10;
    // Handle 0 ends the walk. The expected value moves on with the handle: 10, 20, 30.
    for (int h = root->second.firstHandle(); h != 0; h = root->second.nextHandle(h), expected += 10) {
        auto* element = classCast<Holder>(root->second.objectFromHandle(h));
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->value, expected);
    }
    auto* next = classCast<FileNode>(root->nextNode());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->number, 8);
    EXPECT_EQ(next->text, nullptr);
    EXPECT_EQ(next->shared, shared);  // found by name, not made twice
}

TEST(MenuFiles, SavesThatWriteNothingOrTooMuch) {
    FileSystemFixture fixture;
    FileSystem& s = fixture.system;
    Object* loose = s.registerObject(holder(s, 1, "loose"), nullptr);
    // An object without an owner or without a name has no file to go to. Saving it counts as a
    // success that writes nothing, as the empty file map below shows for both.
    EXPECT_TRUE(Object::saveNewStream(s, loose));
    auto* unnamed = new FileNode;
    Object* asObject = unnamed;
    EXPECT_TRUE(Object::saveNewStream(s, asObject));
    EXPECT_TRUE(s.files.empty());
    delete unnamed;

    // A body beyond the memory stream's 524,288 bytes.
    auto* big = new FileNode;
    big->setName("big");
    // The text alone is as long as the whole body may be, so the record's other fields push it
    // over the limit. It must be in the body for this to work, which holds for text fields but not
    // for class and object names, as those go into the table.
    const std::string text(ClassOStream::kBodyCapacity, 'x');
    big->text = Memory::stringDuplicate(text.c_str());
    Object* registered = s.registerObject(big, "Pages");
    ASSERT_NE(registered, nullptr);
    EXPECT_FALSE(Object::saveNewStream(s, registered));
    EXPECT_EQ(s.printed(), "Mosk: Error: Writing to stream \"Pages/big\"\r\n");

    // No file to write into.
    s.info.bytes.clear();
    // "Pages/big" is the one object left that has a file, so save() reports a single failure. Its
    // body is still too long, but creating the stream fails first and the message about writing
    // doesn't appear.
    s.writable = false;
    EXPECT_FALSE(s.save());
    EXPECT_EQ(s.printed(), "Mosk: Error: Creating ostream \"Pages/big\"\r\n");
}

// Actions and effects as menu files hold them: references to the game's function and data, a
// sound by name, nested records, and the fields in their labels' order.
TEST(MenuFiles, ActionAndEffectRecordsReadIntoTheirFields) {
    // Any name but "click" gives 0, so a 7 in the loaded action shows that the name from the file
    // reached this lookup. The fixture holds a plain FileSystem, hence the calls of init() and
    // exit() by hand in this test.
    struct SoundFiles : FileSystem {
        int soundHandle(const char* name) override { return std::string(name) == "click" ? 7 : 0; }
    };
    SoundFiles s;
    s.init();
    // The function and the data must be registered before the loads, because the records hold just
    // their names and no files exist for them. The checks then compare pointers: a reference has
    // to lead to these very objects, not to copies.
    auto* answer = new Function("Answer");
    ASSERT_NE(s.registerFunction(answer, "Game"), nullptr);
    auto* players = new FloatData(0, "players");
    ASSERT_NE(s.registerData(players, "Values"), nullptr);
    s.files["Menu/actions"] = writerFile(R"({"class": "vosk::mosk::ActionListAction", "fields": [{"list": [
        {"class": "vosk::mosk::CallFunctionVariableAction", "fields": [{"object": {"ref": "Game/Answer"}},
            {"object": {"ref": "Values/players"}}]},
        {"class": "vosk::mosk::SplitAction", "fields": [{"object": {"class": "vosk::mosk::RemoveEventAction"}},
            {"object": {"class": "vosk::mosk::VolumedSoundAction", "fields": [{"sound": "click"}, {"float": 1.5}]}}]},
        {"class": "vosk::mosk::LockPointerAction", "fields": [{"object": {"ref": "Values/players"}}]},
        {"class": "vosk::mosk::Action"}]}]})");
    s.files["Menu/effects"] = writerFile(R"({"class": "vosk::mosk::SplitEffect", "fields": [
        {"object": {"class": "vosk::mosk::MoveClipEffect", "fields": [{"float": 1}, {"float": 2}, {"float": 30},
            {"float": 40}, {"float": 10}, {"float": 0.5}]}},
        {"object": {"class": "vosk::mosk::RotateAroundCoordinateEffect", "fields": [{"object": null},
            {"object": {"ref": "Values/players"}}, {"object": null}, {"object": {"ref": "Values/players"}}]}}]})");
    Object* actions = nullptr;
    ASSERT_TRUE(s.load("Menu/actions", actions));
    auto* list = classCast<ActionListAction>(actions);
    ASSERT_NE(list, nullptr);
    std::vector<Object*> items;
    for (int h = list->list().firstHandle(); h != 0; h = list->list().nextHandle(h)) {
        items.push_back(list->list().objectFromHandle(h));
    }
    ASSERT_EQ(items.size(), 4u);
    auto* call = classCast<CallFunctionVariableAction>(items[0]);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->m_function, answer);
    EXPECT_EQ(call->m_result, players);
    auto* split = classCast<SplitAction>(items[1]);
    ASSERT_NE(split, nullptr);
    EXPECT_NE(classCast<RemoveEventAction>(split->m_action1), nullptr);
    auto* sound = classCast<VolumedSoundAction>(split->m_action2);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->m_sound, 7);
    // 1.5 and the 0.5 further down have exact binary forms, so comparing floats with equality is
    // sound here.
    EXPECT_EQ(sound->m_volume, 1.5f);
    auto* lock = classCast<LockPointerAction>(items[2]);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->m_inputIndexData, players);
    EXPECT_EQ(items[3]->actualClass(), Action::absoluteClass());

    Object* effects = nullptr;
    ASSERT_TRUE(s.load("Menu/effects", effects));
    auto* splitEffect = classCast<SplitEffect>(effects);
    ASSERT_NE(splitEffect, nullptr);
    auto* clip = classCast<MoveClipEffect>(splitEffect->m_effect1);
    ASSERT_NE(clip, nullptr);
    // The six floats of the record are 1, 2, 30, 40, 10 and 0.5. The fourth is the rectangle's
    // height, and the last two are the length and direction of the move, so a field skipped or
    // read twice would shift these values.
    EXPECT_EQ(clip->m_rectangle.size.y, 40);
    EXPECT_EQ(clip->m_moveLength, 10);
    EXPECT_EQ(clip->m_moveDirection, 0.5f);
    auto* turn = classCast<RotateAroundCoordinateEffect>(splitEffect->m_effect2);
    ASSERT_NE(turn, nullptr);
    // The four references alternate between null and players. Reading them one place off would
    // swap the two, and these checks would fail.
    EXPECT_EQ(turn->m_startAngle, nullptr);
    EXPECT_EQ(turn->m_angleMultiplier, players);
    EXPECT_EQ(turn->m_y, players);
    EXPECT_EQ(s.printed(), "Mosk: Loading: Menu/actions\r\nMosk: Loading: Menu/effects\r\n");
    // Unnamed roots are the caller's; the named objects they refer to are only let go.
    Object::clear(s, actions);
    Object::clear(s, effects);
    // The cleared actions and effects held several references to this object, and it must still be
    // registered after they are gone.
    EXPECT_EQ(s.findNamedObject("Values/players"), players);
    s.exit();
}

// A root holder whose reference is the given record, then the value 9.
std::string holderFile(const std::string& reference, const std::string& layout = "2.0") {
    // For holderFile("null") this gives the fields {"object": null} and {"int": 9}. The 9 comes
    // after the reference on purpose: it reads correctly only if the reader left the reference's
    // record at its proper end.
    return R"({"layout": ")" + layout + R"(", "class": "menutest::Holder", "fields": [{"object": )" + reference +
           R"(}, {"int": 9}]})";
}

TEST(MenuFiles, FilesOfTheIndependentWriter) {
    struct Case {
        const char* what;
        std::string description;
        bool loads;
        std::string printed;  // after the line of the root's class
        int referenceValue;   // -1: the reference stays null
    };
    // Both records end in 4 bytes that Holder doesn't read. The inner one is finished first, so
    // its warning comes first, with a capital "Reading"; the named outer one follows with a small
    // "reading". The reference leads to the outer holder, so the value expected is 1, not 2.
    const std::string nested =
        R"({"name": "Values/a", "class": "menutest::Holder", "fields": [{"object": {"class": "menutest::Holder",
            "fields": [{"object": null}, {"int": 2}, {"bytes": "01020304"}]}}, {"int": 1}, {"bytes": "05060708"}]})";
    // A record's size counts its own 8-byte header. A bare reference is just that header, so an
    // adjustment of -3 claims 5 bytes and is refused. Behind the reference only the root's 4-byte
    // value is left, so +5 ends one byte past the file. With -4 the record stops before its own
    // integer, and the class reads beyond it. An unknown class is no such failure: its record is
    // skipped by its size and loading goes on.
    const std::vector<Case> cases = {
        {"a named and an unnamed record read 4 bytes short", holderFile(nested), true,
         "Mosk: Warning: Reading differs from saved file \"menutest::Holder\"\r\n"
         "Mosk: Warning: reading differs from saved file \"menutest::Holder\"\r\n",
         1},
        {"the older layout",
         holderFile(R"({"class": "menutest::Holder", "fields": [{"object": null}, {"int": 4}]})", "old"), true, "", 4},
        {"an unknown class inside a record",
         holderFile(R"({"class": "menutest::Nobody", "fields": [{"int": 1}, {"string": "abc"}]})"), true,
         "Mosk: Error: Loading: Unknown class: menutest::Nobody\r\n", -1},
        {"a class that is no object class inside a record",
         holderFile(R"({"class": "vosk::mosk::ClassIStream", "fields": [{"int": 1}]})"), true,
         "Mosk: Error: Loading: Unknown class: vosk::mosk::ClassIStream\r\n", -1},
        {"a size within the header", holderFile(R"({"ref": "Values/a", "size_adjust": -3})"), false,
         "Mosk: Error: Reading from istream \"menutest::Holder(Menu/page)\"\r\n", -1},
        {"a size past the end of the file",
         holderFile(R"({"class": "menutest::Holder", "size_adjust": 5, "fields": [{"object": null}, {"int": 4}]})"),
         false, "Mosk: Error: Reading from istream \"menutest::Holder(Menu/page)\"\r\n", -1},
        {"a class that reads past its record",
         holderFile(R"({"class": "menutest::Holder", "size_adjust": -4, "fields": [{"object": null}, {"int": 4}]})"),
         false,
         "Mosk: Warning: Reading differs from saved file \"menutest::Holder\"\r\n"
         "Mosk: Error: Reading from istream \"menutest::Holder(Menu/page)\"\r\n",
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new system for each case, so that an object registered by name in one, such as
        // "Values/a", can't satisfy a reference in the next.
        FileSystemFixture fixture;
        FileSystem& s = fixture.system;
        s.files["Menu/page"] = writerFile(c.description);
        Object* loaded = nullptr;
        EXPECT_EQ(s.load("Menu/page", loaded), c.loads);
        // The older layout starts with the class name where the newer one has its version string.
        // The reader therefore first reports "menutest::Holder" as a wrong version, then tries
        // again, and both lines come before the loading line. Of the descriptions, just the one
        // with that layout contains "old" in quotes.
        const std::string old = c.description.find("\"old\"") != std::string::npos
                                    ? "Mosk: Error: Wrong file version(menutest::Holder)\r\n"
                                      "Mosk: Info: Trying old format \"Menu/page\"\r\n"
                                    : "";
        EXPECT_EQ(s.printed(), old + "Mosk: Loading: Menu/page\r\n" + c.printed);
        auto* root = classCast<Holder>(loaded);
        // The root is handed out even when load() returns false, since it exists before its fields
        // are read. Its fields may be incomplete then, so they are checked for successful loads
        // alone.
        ASSERT_NE(root, nullptr);
        if (!c.loads) continue;
        EXPECT_EQ(root->value, 9);
        auto* reference = classCast<Holder>(root->reference);
        if (c.referenceValue < 0) {
            EXPECT_EQ(reference, nullptr);
        } else {
            ASSERT_NE(reference, nullptr);
            EXPECT_EQ(reference->value, c.referenceValue);
        }
    }
}

TEST(MenuFiles, HeadersAndTablesThatDoNotHold) {
    struct Case {
        const char* what;
        FileBytes bytes;
        std::string printed;
    };
    // A class name that is entry 2 of a table of one.
    const FileBytes any = writerFile(holderFile("null"));
    // Again the length byte and the version string, taken from a real file so that the hand-made
    // files below pass the version check and fail later.
    const std::vector<unsigned char> head(any.begin(), any.begin() + 13);
    const FileBytes body = {2, 0};
    FileBytes badReference = head;
    // A table with the single entry "abc", closed by the zero. The two bytes of the body are a
    // little-endian index counted from 1, so 2 points past the end of this table.
    badReference.insert(badReference.end(), {3, 'a', 'b', 'c', 0});
    badReference.insert(badReference.end(), body.begin(), body.end());
    FileBytes wrongVersion = writerFile(R"({"version": "MoskFile 1.0", "class": "menutest::Holder"})");
    // Names of 64 and 128 bytes still fit the one-byte length of a table entry, so these files get
    // as far as their loading line. They are refused when the record that uses the name is read.
    FileBytes longClass = writerFile(holderFile(R"({"class": ")" + std::string(64, 'c') + R"("})"));
    FileBytes longName =
        writerFile(holderFile(R"({"name": ")" + std::string(128, 'n') + R"(", "class": "menutest::Holder"})"));
    // Node graphs whose next node leads back to the page being loaded.
    const std::string restOfNode =
        R"({"int": 1}, {"string": null}, {"object": null}, {"object": null}, {"object": null}, {"list": []}, {"list": []})";
    // The next node is the first field, so the page is asked for while it is still being loaded.
    // It is refused without a second loading line, which means the file isn't opened again.
    FileBytes ring = writerFile(R"({"class": "menutest::FileNode", "fields": [{"object": {"ref": "Menu/page"}}, )" +
                                restOfNode + "]}");
    // Here the reference back is one level deeper. The inner node fails first and, being unnamed,
    // is reported by its class alone; the failure then passes up to the page, which adds its own
    // line with the path.
    FileBytes longRing = writerFile(
        R"({"class": "menutest::FileNode", "fields": [{"object": {"class": "menutest::FileNode", "fields": [{"object":
            {"ref": "Menu/page"}}, )" +
        restOfNode + "]}}, " + restOfNode + "]}");
    const std::string refused =
        "Mosk: Loading: Menu/page\r\nMosk: Error: Reading from istream \"menutest::FileNode(Menu/page)\"\r\n";
    // The retry reads the file from its start in the older layout, where the first string is a
    // class name. That is why the version strings turn up as classes that can't be found. A file
    // cut off after its version string gets here without the wrong version message, as its version
    // is right.
    const std::string retry = "Mosk: Info: Trying old format \"Menu/page\"\r\n";
    const std::vector<Case> cases = {
        {"a table reference beyond the entries", badReference, "Mosk: Error: Reading from istream \"Menu/page\"\r\n"},
        {"another version", wrongVersion,
         "Mosk: Error: Wrong file version(MoskFile 1.0)\r\n" + retry +
             "Mosk: Error: Class 'MoskFile 1.0' not found\r\n"},
        {"a root class that is no object class", writerFile(R"({"class": "vosk::mosk::ClassIStream"})"),
         "Mosk: Error: Loading class 'Menu/page' need to be inherited from object\r\n"},
        {"a class name of 64 bytes", longClass,
         "Mosk: Loading: Menu/page\r\nMosk: Error: Reading from istream \"menutest::Holder(Menu/page)\"\r\n"},
        {"an object name of 128 bytes", longName,
         "Mosk: Loading: Menu/page\r\nMosk: Error: Reading from istream \"menutest::Holder(Menu/page)\"\r\n"},
        {"a node that is its own next node", ring, refused},
        {"a node whose next node's next node is the first", longRing,
         "Mosk: Loading: Menu/page\r\nMosk: Error: Reading from istream \"menutest::FileNode\"\r\n"
         "Mosk: Error: Reading from istream \"menutest::FileNode(Menu/page)\"\r\n"},
        {"a file that ends in its table", FileBytes(head.begin(), head.end()),
         retry + "Mosk: Error: Class 'MoskFile 2.0' not found\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileSystemFixture fixture;
        FileSystem& s = fixture.system;
        s.files["Menu/page"] = c.bytes;
        Object* loaded = nullptr;
        EXPECT_FALSE(s.load("Menu/page", loaded));
        EXPECT_EQ(s.printed(), c.printed);
    }
}

TEST(MenuFiles, AReferenceToALoadedObjectOpensNoFileAndTheCacheReplaysTheBytesRead) {
    // "Menu/page" refers to "Menu/b" twice; "Menu/b" holds an unnamed record with 4 bytes its class
    // skips.
    const FileBytes page = writerFile(R"({"class": "menutest::FileNode", "fields": [{"object": null}, {"int": 9},
        {"string": null}, {"object": {"ref": "Menu/b"}}, {"object": {"ref": "Menu/b"}}, {"object": null},
        {"list": []}, {"list": []}]})");
    const FileBytes b = writerFile(R"({"class": "menutest::Holder", "fields": [{"object": {"class": "menutest::Holder",
        "fields": [{"object": null}, {"int": 2}, {"bytes": "deadbeef"}]}}, {"int": 1}]})");
    // In reading order: the page up to its first reference's end, the second file without what
    // was skipped, and the rest of the page.
    FileBytes recorded(b.begin(), b.end());
    const FileBytes skipped = {0xde, 0xad, 0xbe, 0xef};
    const auto at = std::search(recorded.begin(), recorded.end(), skipped.begin(), skipped.end());
    ASSERT_NE(at, recorded.end());
    // Cut out before the insertions below, which would make this iterator invalid. The size in
    // front of the record still counts these 4 bytes, and the replay from the cache gives the
    // warning about differing sizes.
    recorded.erase(at, at + 4);
    // The first four bytes are the record's size of 8, the next two the index of the name.
    const FileBytes reference = {8, 0, 0, 0, 2, 0, 0, 0};  // "Menu/b" is the table's second entry
    // The search stops at the first of the two equal references. The second stays in the rest of
    // the page, behind the bytes of "Menu/b", and finds that object already loaded.
    const auto first = std::search(page.begin(), page.end(), reference.begin(), reference.end());
    ASSERT_NE(first, page.end());
    recorded.insert(recorded.begin(), page.begin(), first + 8);
    recorded.insert(recorded.end(), first + 8, page.end());

    decltype(FileSystem::files) files;
    // Shared by the load from the files and the one from the cache, which must give the same
    // objects. An ASSERT that fails in here leaves just the lambda, so the test itself goes on.
    auto check = [](FileSystem& s) {
        auto* root = classCast<FileNode>(s.findNamedObject("Menu/page"));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->number, 9);
        auto* second = classCast<Holder>(s.findNamedObject("Menu/b"));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(root->inner, second);
        EXPECT_EQ(root->shared, second);
        EXPECT_EQ(second->value, 1);
        auto* inner = classCast<Holder>(second->reference);
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->value, 2);
    };
    {
        FileSystemFixture fixture;
        FileSystem& s = fixture.system;
        s.files = {{"Menu/page", page}, {"Menu/b", b}};
        ASSERT_TRUE(s.load("Menu/page", "load.cache"));
        // The cache is tried first, although it doesn't exist yet. "Menu/b" is opened once for its
        // two references.
        EXPECT_EQ(s.opened, (std::vector<std::string>{"load.cache", "Menu/page", "Menu/b"}));
        EXPECT_EQ(s.files["load.cache"], recorded);
        check(s);
        files = s.files;
    }
    FileSystemFixture fixture;
    FileSystem& s = fixture.system;
    // With the cache as the sole file, the load can succeed only if both objects come out of it.
    s.files = {{"load.cache", files["load.cache"]}};
    ASSERT_TRUE(s.load("Menu/page", "load.cache")) << s.printed();
    EXPECT_EQ(s.opened, std::vector<std::string>{"load.cache"});
    EXPECT_EQ(s.printed(),
              "Mosk: Using cache file 'load.cache' for loading\r\nMosk: Loading: Menu/page\r\n"
              "Mosk: Loading: Menu/b\r\n"
              "Mosk: Warning: Reading differs from saved file \"menutest::Holder\"\r\n");
    check(s);
}

}  // namespace
