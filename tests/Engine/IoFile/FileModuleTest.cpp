/*
 * Checks the table of classes the file module offers and the counters the file layer keeps while
 * it works. The first test reads the table straight from a module, probes each factory, then
 * creates a stream by name through the global class manager. The second drives a file manager over
 * a Unix file system and counts its calls in the shared loadStat, which has to be reset just
 * before them.
 */
#include <gtest/gtest.h>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/LoadStat.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/MemStream.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "IoTestSupport.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using namespace korrin_test;

namespace {

TEST(FileModule, RegistersTheNineClassesInOrder) {
    auto* module = new FileModule();
    std::vector<ClassRegInfo> classes;
    module->getClassList(classes);
    std::vector<std::string> names;
    // Id and name are joined into one string, so a single comparison pins the ids, the names and
    // their order.
    for (const ClassRegInfo& c : classes) names.push_back(formatString("%08X %s", c.classId, c.className.c_str()));
    EXPECT_EQ(names, (std::vector<std::string>{
                         "9F94B3FC vosk.zarn.io.FileManager.Standard",
                         "336976FF vosk.zarn.io.FileChangeManager.Standard",
                         "C08658FC vosk.zarn.io.FileSystem.Unix",
                         "FFB1A6FA vosk.zarn.io.ArchiveHandler.ZIP",
                         "4FFFCDFE vosk.zarn.io.ArchiveHandler.Flat",
                         "80619AFD vosk.zarn.io.Stream.Memory",
                         "FFB8F1FA vosk.zarn.io.Stream.Buffered",
                         "AB8D45FC vosk.zarn.io.AsyncMultiStreamer.Standard",
                         "5DCAF0FE vosk.zarn.io.FileSystem.Remote",
                     }));
    std::vector<SingletonRegInfo> singletons;
    module->getSingletonList(singletons);
    EXPECT_TRUE(singletons.empty());
    EXPECT_TRUE(module->init() && module->close());
    // Every factory refuses an outer object and an interface its class lacks.
    for (const ClassRegInfo& c : classes) {
        EXPECT_EQ(c.create(IID_IBase, module), nullptr) << c.className;
        EXPECT_EQ(c.create(0x12345678, nullptr), nullptr) << c.className;
    }
    module->release();

    // This registers a separate module instance, once per process, so the release of the local one
    // above does not affect it.
    registerFileModule();
    IBase* buffered = classManager->createInstance("vosk.zarn.io.Stream.Buffered", IID_IBufferedStream, nullptr);
    ASSERT_NE(buffered, nullptr);
    EXPECT_EQ(static_cast<IBufferedStream*>(buffered)->getBufferSize(), 65536u);
    buffered->release();
    EXPECT_EQ(classManager->createInstance("vosk.zarn.io.Stream.Buffered", IID_IMemStream, nullptr), nullptr);
}

TEST(FileModule, FileLayerCountsLoadStatistics) {
    TempDir dir;
    registerFileModule();
    writeText(dir / "Stats/data.bin", std::string(300, 's'));
    auto* fm = new FileManager();
    auto* fs = new UnixFileSystem();
    fm->setBaseSystem(fs);
    // The counters are global, so without this reset work done by earlier tests would be added to
    // the totals below.
    loadStat->resetLoadStats();
    EXPECT_TRUE(fm->fileExists("stats/data.bin"));
    std::list<FileInfo> list;
    fm->findFiles("Stats", false, list);
    IStream* s = fm->open("stats/DATA.bin", Open, Read, 0);
    ASSERT_NE(s, nullptr);
    char buf[100];
    s->read(buf, 100);
    s->release();
    // The two queries match one for fileExists and one for findFiles; the open is counted apart,
    // in mFilesOpened.
    EXPECT_EQ(loadStat->mFileQueries, 2u);
    EXPECT_EQ(loadStat->mFilesOpened, 1u);
    EXPECT_EQ(loadStat->mBytesRead, 300u);  // the read-ahead took the whole file
    fm->release();
    fs->release();
}

}  // namespace
