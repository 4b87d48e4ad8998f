// Feeds arbitrary words to the renderer's text readers, and the same bytes to the null renderer as
// the "allocationdata.dat" beside the running script.
#include <cstdint>
#include <sstream>
#include <string>

#include "../IoFile/FileFuzzSupport.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Rend/RendText.h"
#include "Engine/RendNullD/NullDRenderer.h"

using namespace korrin_fuzz;
using namespace vosk::zarn;

namespace {

void readAllForms(std::istream& in) {
    // Ends at the first failed read; reaching the end of the words does not stop it by itself, so
    // an empty input still makes one pass.
    while (in) {
        // Given values up front, since a read that fails may leave them alone and the output below
        // runs all the same.
        rend::MultiSampleMode msm{};
        rend::DeviceBehaviourMode dbm{};
        rend::TextureFormat format{};
        rend::ITexture* texture = nullptr;
        in >> msm >> dbm >> format >> texture;
        // The qualified name picks the console namespace's own reader, which goes on from where
        // the four reads above stopped.
        console::operator>>(in, format);
        std::ostringstream out;
        out << msm << dbm << format << texture;
        console::operator<<(out, texture);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpFileModule();
    std::istringstream words(std::string(reinterpret_cast<const char*>(data), size));
    readAllForms(words);

    auto* fs = new MemoryFileSystem(data, size);
    auto* fm = new FileManager();
    fm->setBaseSystem(fs);
    IFileManager* saved = fileManager;
    fileManager = fm;
    auto* renderer = static_cast<rend::IRenderer*>(rend::NullDRenderer::create(rend::IID_IRenderer, nullptr));
    renderer->beginGlobalCluster("fuzz");
    (void)renderer->getGlobalStaticVertexBufferNumBytes();
    renderer->endGlobalCluster();
    renderer->release();
    // Put back before the release, so that the global does not point at a manager already given
    // up.
    fileManager = saved;
    fm->release();
    fs->release();
    Debug::flushPending();
    return 0;
}
