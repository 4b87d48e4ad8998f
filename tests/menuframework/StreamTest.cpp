/*
 * Checks the binary streams byte by byte: plain fields and object records are written into memory,
 * compared with literal bytes and read back, and broken or oversized input has to be refused. One
 * visit method drives writing as well as reading, because the stream passed in decides the
 * direction. Further tests stack proxy, caching and recording streams on a byte source and follow
 * which of them sees a read. The last ones walk object graphs with streams that clear or replace
 * references, where a name decides whether an object is kept. Class-wide instance counts, compared
 * before and after, show that loaded or cleared objects do not leak.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "menuframework/NameTree.h"
#include "menuframework/Node.h"
#include "menuframework/Stream.h"
#include "tests/menuframework/MenuTestObjects.h"
#include "tests/menuframework/MenuTestStreams.h"

namespace {

using namespace vosk::mosk;
using menutest::ByteIStream;
using menutest::ByteOStream;
using menutest::Holder;
using Bytes = std::vector<unsigned char>;

// Every kind of plain field, written and read back in one visit.
struct AllKinds {
    // The defaults differ from the values the round trip writes, so a field that the reader skips
    // shows up in the comparison.
    unsigned char ubyte = 0;
    signed char sbyte = 0;
    unsigned short ushort = 0;
    short sshort = 0;
    unsigned int ulong = 0;
    int slong = 0;
    float real = 0;
    bool flag = false;
    int integer = 0;
    // Both strings belong to the struct. A value set by hand has to come from Memory's duplicate
    // functions, because the destructor passes the pointers to the matching delete functions.
    char* text = nullptr;
    char16_t* wide = nullptr;
    char16_t character = 0;
    int picture = 0;
    int index = 0;

    ~AllKinds() {
        Memory::stringDelete(text);
        Memory::wstringDelete(wide);
    }
    // The order of the calls is the byte layout, so moving one changes the expected bytes. The &&
    // chain stops at the first failure and leaves the later fields at their defaults.
    bool visit(System& system, Stream& s) {
        return s.streamUbyte(ubyte, "Ubyte") && s.streamSbyte(sbyte, "Sbyte") && s.streamUshort(ushort, "Ushort") &&
               s.streamSshort(sshort, "Sshort") && s.streamUlong(ulong, "Ulong") && s.streamSlong(slong, "Slong") &&
               s.streamFloat(real, "Float") && s.streamBool(flag, "Bool") && s.streamInt(integer, "Int") &&
               s.streamString(text, "String") && s.streamWstring(wide, "Wstring") &&
               s.streamWchar(character, "Wchar") && s.streamPicture(system, picture, "Picture") &&
               s.streamIndex(index, nullptr, nullptr, "Index");
    }
};

TEST(MenuStreams, EveryKindHasItsByteEncodingAndReadsBack) {
    menutest::PictureSystem system;
    AllKinds out;
    out.ubyte = 0xfe;
    out.sbyte = -2;
    out.ushort = 0x1234;
    out.sshort = -2;
    out.ulong = 0x01020304;
    out.slong = -3;
    out.real = 1.0f;
    out.flag = true;
    out.integer = 7;
    out.text = Memory::stringDuplicate("ab");
    out.wide = Memory::wstringDuplicate(u"\u0102");
    out.character = 0x8001;
    // The picture handle is not written as a number: the stream asks the system for its name, so
    // the bytes hold a length of 1 and 'b', and reading turns the name back into handle 2.
    out.picture = 2;  // "b"
    out.index = 5;
    ByteOStream written;
    ASSERT_TRUE(out.visit(system, written));
    // Numbers are stored low byte first: 0x1234 gives 34 12, and 1.0f, which is 0x3f800000, gives
    // 00 00 80 3f. String and Wstring start with a four-byte count of units and store no
    // terminator, while the picture name has a one-byte length. The whole visit takes 45 bytes.
    const Bytes expected = {
        0xfe, 0xfe, 0x34, 0x12, 0xfe, 0xff, 0x04, 0x03, 0x02, 0x01, 0xfd, 0xff, 0xff, 0xff,
        0x00, 0x00, 0x80, 0x3f, 0x01, 0x07, 0,    0,    0,    0x02, 0,    0,    0,    'a',
        'b',  0x01, 0,    0,    0,    0x02, 0x01, 0x01, 0x80, 0xff, 0xff,  // the wchar 0x8001 as the Int -32767
        0x01, 'b',  0x05, 0,    0,    0};
    EXPECT_EQ(written.bytes, expected);

    ByteIStream source(written.bytes);
    AllKinds in;
    ASSERT_TRUE(in.visit(system, source));
    EXPECT_EQ(in.ubyte, out.ubyte);
    EXPECT_EQ(in.sbyte, out.sbyte);
    EXPECT_EQ(in.ushort, out.ushort);
    EXPECT_EQ(in.sshort, out.sshort);
    EXPECT_EQ(in.ulong, out.ulong);
    EXPECT_EQ(in.slong, out.slong);
    EXPECT_EQ(in.real, out.real);
    EXPECT_TRUE(in.flag);
    EXPECT_EQ(in.integer, 7);
    EXPECT_STREQ(in.text, "ab");
    ASSERT_NE(in.wide, nullptr);
    EXPECT_EQ(in.wide[0], 0x0102);
    // The terminator is not among the bytes, so the reader has to add it.
    EXPECT_EQ(in.wide[1], 0);
    EXPECT_EQ(in.character, 0x8001);
    EXPECT_EQ(in.picture, 2);
    EXPECT_EQ(in.index, 5);
    // Nothing may be left over: the reader takes exactly the 45 bytes that the writer made.
    EXPECT_EQ(source.available(), 0);

    // Any short read fails the visit.
    for (size_t cut = 0; cut < written.bytes.size(); ++cut) {
        // The cut runs from 0 to 44 bytes, so even the longest prefix lacks the last byte of
        // Index. The partly filled object is destroyed after each round, so a failed read must
        // leave its string pointers fit for deletion.
        ByteIStream shortSource(Bytes(written.bytes.begin(), written.bytes.begin() + static_cast<long>(cut)));
        AllKinds partial;
        EXPECT_FALSE(partial.visit(system, shortSource)) << cut;
    }
}

TEST(MenuStreams, EdgeRowsOfTheEncodings) {
    menutest::PictureSystem system;
    struct StringRow {
        Bytes bytes;
        bool reads;
        const char* text;  // null: the field stays null
    };
    // The last row is the length 0x7fffffff, the largest positive int, with no text behind it. It
    // has to fail like the negative length, although a test for the sign alone would let it
    // through.
    const StringRow strings[] = {
        {{0, 0, 0, 0}, true, nullptr},  // null and "" are both written as 0
        {{2, 0, 0, 0, 'h', 'i'}, true, "hi"},
        {{0xff, 0xff, 0xff, 0xff, 'x'}, false, nullptr},  // negative length
        {{5, 0, 0, 0, 'a', 'b'}, false, nullptr},         // more than the source has
        {{0xff, 0xff, 0xff, 0x7f}, false, nullptr},
    };
    for (const StringRow& row : strings) {
        ByteIStream source(row.bytes);
        // The field starts out non-null, so a null afterwards proves that the stream replaced the
        // old value, in the failing rows too.
        char* text = Memory::stringDuplicate("old");
        EXPECT_EQ(source.streamString(text, "String"), row.reads);
        if (row.text == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            EXPECT_STREQ(text, row.text);
        }
        Memory::stringDelete(text);
    }
    // The cast gives both list entries the type const char*; a bare nullptr beside "" would leave
    // the loop without a single element type.
    for (const char* written : {static_cast<const char*>(nullptr), ""}) {
        ByteOStream out;
        char* text = Memory::stringDuplicate(written);
        ASSERT_TRUE(out.streamString(text, "String"));
        Memory::stringDelete(text);
        EXPECT_EQ(out.bytes, (Bytes{0, 0, 0, 0}));
    }
    {
        ByteIStream source(Bytes{3, 0, 0, 0, 'a', 0});  // three units wanted, one there
        char16_t* wide = nullptr;
        EXPECT_FALSE(source.streamWstring(wide, "Wstring"));
        EXPECT_EQ(wide, nullptr);
    }
    {
        // A bool byte need not be 0 or 1: 7 reads as true.
        ByteIStream source(Bytes{7});
        bool flag = false;
        EXPECT_TRUE(source.streamBool(flag, "Bool"));
        EXPECT_TRUE(flag);
    }
    struct StaticRow {
        Bytes bytes;
        bool reads;
        const char* text;
    };
    // The length is one byte and the terminator needs room in the buffer, so 9 characters are the
    // most that fit into 10. A failed read still leaves an empty string, not the part that was
    // there.
    const StaticRow statics[] = {
        {{10, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}, false, ""},  // 10 bytes into a buffer of 10
        {{9, '0', '1', '2', '3', '4', '5', '6', '7', '8'}, true, "012345678"},
        {{0}, true, ""},
        {{3, 'a'}, false, ""},
    };
    for (const StaticRow& row : statics) {
        ByteIStream source(row.bytes);
        char buffer[10];
        // With 'z' in all ten places, an empty result can only come from a terminator that the
        // stream wrote itself.
        std::memset(buffer, 'z', sizeof buffer);
        EXPECT_EQ(source.streamStaticString(system, buffer, sizeof buffer, "Static"), row.reads);
        EXPECT_STREQ(buffer, row.text);
    }
    {
        // A handle with no name is written as an empty name and reads back as the handle of "".
        ByteOStream out;
        int unknown = 9;
        ASSERT_TRUE(out.streamPicture(system, unknown, "Picture"));
        EXPECT_EQ(out.bytes, (Bytes{0}));
        ByteIStream source(out.bytes);
        int handle = 5;
        ASSERT_TRUE(source.streamPicture(system, handle, "Picture"));
        EXPECT_EQ(handle, 0);
        ByteOStream tooLong;
        // A one-byte length ends at 255, so 256 characters are refused instead of being cut short.
        EXPECT_FALSE(tooLong.streamStaticString(system, std::string(256, 'x').c_str(), "Static"));
    }
}

// A proxy that counts the bytes it is asked for.
class CountingProxy : public ProxyIStream {
public:
    using ProxyIStream::ProxyIStream;
    // Counts the bytes requested, not those delivered, and then passes the request on to the
    // wrapped stream.
    int readBuffer(void* buffer, int size) override {
        reads += size;
        return ProxyIStream::readBuffer(buffer, size);
    }
    int reads = 0;
};

TEST(MenuStreams, InnerReadsGoThroughTheOutermostStream) {
    menutest::PictureSystem system;
    ByteIStream file(Bytes{1, 2, 0, 0, 0, 3, 4, 5, 0, 0, 0});
    {
        // Constructing a proxy makes it the first stream of the file, and a second proxy around it
        // takes that place over. Reads called on the file itself start at the outermost one.
        CountingProxy outer(&file, false);
        EXPECT_EQ(file.firstStream(), &outer);
        {
            CountingProxy outermost(&outer, false);
            EXPECT_EQ(file.firstStream(), &outermost);
            // An object handed the file still reads through every wrapper.
            unsigned char b = 0;
            ASSERT_TRUE(file.streamUbyte(b, "Ubyte"));
            EXPECT_EQ(b, 1);
            int value = 0;
            ASSERT_TRUE(file.streamInt(value, "Int"));
            EXPECT_EQ(value, 2);
            char buffer[8];
            ASSERT_TRUE(file.streamStaticString(system, buffer, sizeof buffer, "Static"));
            EXPECT_STREQ(buffer, "\x04\x05");  // n = 3: the bytes 4, 5 and 0
            // One byte for the Ubyte, four for the Int, one for the string length and three for
            // its characters make 9. The inner proxy counts the same 9 because the outermost
            // forwards its requests to it.
            EXPECT_EQ(outermost.reads, 9);
            EXPECT_EQ(outer.reads, 9);
        }
        // Destroying a proxy hands the first place back to the stream it wrapped, so proxies have
        // to go in the reverse order of their construction, as the nested blocks ensure.
        EXPECT_EQ(file.firstStream(), &outer);
        EXPECT_EQ(outer.firstStreamLink(), &outer);
    }
    EXPECT_EQ(file.firstStream(), &file);
}

TEST(MenuStreams, CacheReaderAndRecorder) {
    ByteIStream file(Bytes{1, 2, 3, 4, 5, 6});
    unsigned char b = 0;
    ASSERT_TRUE(file.streamUbyte(b, "Ubyte"));
    {
        CachedIStream cache(&file);
        // The skip moves only the cache's own position. The next read therefore still delivers the
        // source's second byte, 2, and not the 5 that lies three bytes further on.
        EXPECT_EQ(cache.skip(3), 3);  // not taken from the source
        EXPECT_EQ(file.position(), 1);
        ASSERT_TRUE(cache.streamUbyte(b, "Ubyte"));
        EXPECT_EQ(b, 2);
        EXPECT_EQ(cache.position(), 4);  // 2 + 3 skipped - 1 at the start
    }
    ByteOStream recorded;
    {
        // Bytes read through the recorder are copied to the output stream. The Ushort takes 9 and
        // 8, low byte first, which makes 0x0809; the 7 is not read and so not recorded.
        OutputIStream recorder(&recorded, new ByteIStream(Bytes{9, 8, 7}));
        unsigned short v = 0;
        ASSERT_TRUE(recorder.streamUshort(v, "Ushort"));
        EXPECT_EQ(v, 0x0809);
    }
    EXPECT_EQ(recorded.bytes, (Bytes{9, 8}));
}

TEST(MenuStreams, ObjectRecordsWriteThroughAProxyAndReadBack) {
    menutest::PictureSystem system;
    const int before = Holder::absoluteClass()->classInstanceCount();
    Holder* child = new Holder;
    child->value = 42;
    Holder parent;
    parent.reference = child;
    parent.value = -1;
    auto* target = new ByteOStream;
    {
        ProxyOStream proxy(target);
        Object* field = &parent;
        ASSERT_TRUE(proxy.streamObject(system, field, "Object", nullptr));
        Bytes bytes = target->bytes;
        // size, empty name, class name, then the body: the nested record of the child and the int.
        const char* cls = "menutest::Holder";
        const size_t clsLength = std::strlen(cls);
        // The head takes four bytes for the size, one for the empty name's length and one for the
        // class name's length, followed by the class name.
        ASSERT_GT(bytes.size(), 6 + clsLength);
        // The size counts the whole record including its own four bytes. Comparing only the low
        // byte works as long as the record stays below 256 bytes.
        EXPECT_EQ(bytes[0], bytes.size());
        EXPECT_EQ(bytes[4], 0);
        EXPECT_EQ(bytes[5], clsLength);

        ByteIStream source(bytes);
        Object* loaded = nullptr;
        ASSERT_TRUE(source.streamObject(system, loaded, "Object", nullptr));
        auto* copy = classCast<Holder>(loaded);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->value, -1);
        auto* copiedChild = classCast<Holder>(copy->reference);
        ASSERT_NE(copiedChild, nullptr);
        EXPECT_EQ(copiedChild->value, 42);
        EXPECT_EQ(copiedChild->reference, nullptr);
        // Only the two loaded objects are counted. The child made with new and the parent on the
        // stack are alive as well but do not raise the count.
        EXPECT_EQ(Holder::absoluteClass()->classInstanceCount(), before + 2);
        EXPECT_TRUE(Object::clear(system, loaded));
        EXPECT_EQ(Holder::absoluteClass()->classInstanceCount(), before);
    }
    delete child;
}

TEST(MenuStreams, RecordsNestedTooDeeplyAreRefused) {
    // Each node's next node is a record inside its own: a chain nested 2000 deep.
    menutest::PictureSystem system;
    const std::string cls = "vosk::mosk::Node";
    const int depth = 2000;
    // Four size bytes, two length bytes and the 16 characters of the class name make a head of 22
    // bytes.
    const size_t recordHead = 4 + 1 + 1 + cls.size();
    const size_t nullRecord = 6;
    Bytes bytes;
    for (int i = 0; i < depth; ++i) {
        // A record's size covers everything nested in it. The outermost record has 22 * 2000 + 6 =
        // 44006 bytes, the innermost 22 + 6 = 28.
        const auto size = static_cast<unsigned>(recordHead * static_cast<size_t>(depth - i) + nullRecord);
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<unsigned char>(size >> (8 * b)));
        bytes.push_back(0);
        bytes.push_back(static_cast<unsigned char>(cls.size()));
        bytes.insert(bytes.end(), cls.begin(), cls.end());
    }
    // The null record that ends the chain: its own size of 6, no name and no class.
    bytes.insert(bytes.end(), {6, 0, 0, 0, 0, 0});
    const int before = Node::absoluteClass()->classInstanceCount();
    ByteIStream source(bytes);
    Object* loaded = nullptr;
    EXPECT_FALSE(source.streamObject(system, loaded, "Object", nullptr));
    // A refused read may leave part of the chain in loaded. After clearing it the count must be
    // back at its start, so no node of the broken chain survives.
    Object::clear(system, loaded);
    EXPECT_EQ(Node::absoluteClass()->classInstanceCount(), before);

    // A chain within the limit loads whole.
    Bytes shallow(bytes.begin() + static_cast<long>(recordHead * (depth - 3)), bytes.end());
    // The last three records form a complete chain by themselves, with the sizes 72, 50 and 28.
    for (int i = 0; i < 3; ++i) {
        const auto size = static_cast<unsigned>(recordHead * static_cast<size_t>(3 - i) + nullRecord);
        for (int b = 0; b < 4; ++b)
            shallow[recordHead * static_cast<size_t>(i) + static_cast<size_t>(b)] =
                static_cast<unsigned char>(size >> (8 * b));
    }
    ByteIStream shallowSource(shallow);
    ASSERT_TRUE(shallowSource.streamObject(system, loaded, "Object", nullptr));
    int chain = 0;
    for (Node* n = classCast<Node>(loaded); n != nullptr; n = n->nextNode()) ++chain;
    EXPECT_EQ(chain, 3);
    Object::clear(system, loaded);
    EXPECT_EQ(Node::absoluteClass()->classInstanceCount(), before);
}

TEST(MenuStreams, ClearKeepsNamedReferencesAndDestroysOwnedObjects) {
    menutest::PictureSystem system;
    RuntimeClass* cls = Holder::absoluteClass();
    const int before = cls->classInstanceCount();
    Object* named = nullptr;
    ASSERT_TRUE(Object::create(system, named, cls));
    ASSERT_TRUE(system.setObjectName(named, "Shared/Named"));
    static_cast<Holder*>(named)->value = 5;
    Object* owner = nullptr;
    Object* owned = nullptr;
    ASSERT_TRUE(Object::create(system, owner, cls));
    ASSERT_TRUE(Object::create(system, owned, cls));
    // The chain runs from owner to owned to named, so clearing owner meets an unnamed object first
    // and a named one behind it.
    static_cast<Holder*>(owner)->reference = owned;
    static_cast<Holder*>(owned)->reference = named;
    EXPECT_EQ(cls->classInstanceCount(), before + 3);

    EXPECT_TRUE(Object::clear(system, owner));  // ClearStream(false) over the reference
    EXPECT_EQ(owner, nullptr);
    // Owner and the unnamed object it refers to are gone; the walk stops at the named one, which
    // leaves one of the three.
    EXPECT_EQ(cls->classInstanceCount(), before + 1);
    EXPECT_EQ(system.findNamedObject("Shared/Named"), named);
    EXPECT_EQ(static_cast<Holder*>(named)->value, 5);

    // Clearing named objects too empties their fields but keeps them.
    ClearStream clearNamed(true);
    Object* reference = named;
    EXPECT_TRUE(clearNamed.streamObject(system, reference, "Object", nullptr));
    EXPECT_EQ(reference, named);
    EXPECT_EQ(static_cast<Holder*>(named)->value, 5);  // plain fields pass untouched
    // The name tree still holds the named object, and deleting the tree's contents is what finally
    // destroys it.
    EXPECT_TRUE(system.nameTree()->deleteAll(system));
    EXPECT_EQ(cls->classInstanceCount(), before);
}

TEST(MenuStreams, RegisterReplacesReferencesInsideUnnamedSubObjectsOfNamedObjects) {
    menutest::PictureSystem system;
    RuntimeClass* cls = Holder::absoluteClass();
    Object* from = nullptr;
    Object* to = nullptr;
    Object* first = nullptr;
    Object* second = nullptr;
    Object* inner = nullptr;
    for (Object** o : {&from, &to, &first, &second, &inner}) ASSERT_TRUE(Object::create(system, *o, cls));
    ASSERT_TRUE(system.setObjectName(first, "First"));
    ASSERT_TRUE(system.setObjectName(second, "Second"));
    static_cast<Holder*>(first)->reference = inner;  // unnamed sub-object of a named object
    static_cast<Holder*>(inner)->reference = from;
    static_cast<Holder*>(second)->reference = first;  // a named object met inside another
    static_cast<Holder*>(from)->reference = from;     // from refers to itself

    // The check starts from the named objects and also enters unnamed ones below them, which is
    // how it reaches inner through first. A reference to any object other than from, such as
    // second's to first, stays as it is.
    RegisterStream replace(from, to);
    EXPECT_TRUE(replace.check(system));
    EXPECT_EQ(static_cast<Holder*>(inner)->reference, to);
    EXPECT_EQ(static_cast<Holder*>(from)->reference, to);
    EXPECT_EQ(static_cast<Holder*>(second)->reference, first);
    EXPECT_FALSE(RegisterStream(nullptr, to).check(system));

    // Both fields now point to the unnamed object to. Left in place, they would let the clearing
    // of inner or from destroy it, and the later clear of to would work on a dead object.
    static_cast<Holder*>(from)->reference = nullptr;
    static_cast<Holder*>(inner)->reference = nullptr;
    EXPECT_TRUE(system.nameTree()->deleteAll(system));  // first destroys inner with its fields
    for (Object** o : {&from, &to}) EXPECT_TRUE(Object::clear(system, *o));
    // This compares with 0 and not with a count taken at the start, so it relies on the other
    // tests leaving no counted Holder behind.
    EXPECT_EQ(cls->classInstanceCount(), 0);
}

}  // namespace
