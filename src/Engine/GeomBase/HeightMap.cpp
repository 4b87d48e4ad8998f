/*
 * Loads, holds and saves a square grid of 16-bit heights whose side is a power of two. The byte
 * count of a raw file alone tells its side and sample width, and from these come the shift and
 * mask used to address samples. Loading first empties the map, then decodes 16-bit data directly
 * or joins 8-bit data with an optional second file, and installs the result through setSamples.
 * Queries read through a separate pointer, which refers to a single zero sample while the map is
 * empty.
 */
#include "Engine/GeomBase/HeightMap.h"
#include "Engine/Geom/TerrainBase.h"

#include <new>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"

namespace vosk::zarn::geom {

namespace {

// What an empty map answers everywhere.
const uint16_t kEmptyMapSample = 0;

// The whole file, or false when fewer bytes arrive than its size.
bool readWholeFile(io::File& file, unsigned char* buffer, int size) {
    // A short read counts as failure, so a partly filled buffer is never decoded.
    return file.read(buffer, static_cast<uint32_t>(size)) == static_cast<uint32_t>(size);
}

// Without a file manager this reports failure like a failed write, so save needs no check of its
// own.
bool writeHeightFile(const std::string& name, const void* data, uint32_t size) {
    formatDebug("Saving %s ", name.c_str());
    return io::fileManager != nullptr && io::fileManager->writeFile(name, data, size, true);
}

}  // namespace

HeightMap::HeightMap() { mQuery = &kEmptyMapSample; }

HeightMap::~HeightMap() { clear(); }

IBase* HeightMap::create(uint32_t iid, IBase* outer) { return createInstanceOf<HeightMap>(iid, outer); }

IBase* HeightMap::queryInterface(uint32_t iid) const {
    auto* self = const_cast<HeightMap*>(this);
    if (iid == IID_IBase || iid == IID_IHeightMap) return static_cast<IHeightMap*>(self);
    if (iid == IID_IHeightMapDeformable) return static_cast<IHeightMapDeformable*>(self);
    return nullptr;
}

// Besides freeing the samples this moves mQuery off the freed array. With mask 0 a masked
// coordinate becomes 0, the one valid index of the single empty sample.
void HeightMap::clear() {
    ++groundChanges;
    mSamples.reset();
    mSizeX = 0;
    mSizeZ = 0;
    mQuery = &kEmptyMapSample;
    mQueryMask = 0;
}

// The side must be a power of two, because side - 1 serves as a bit mask: 1024 gives 1023, ten set
// bits. The shift is not set here, so checkFileSize must have accepted the same side beforehand.
void HeightMap::setSamples(std::unique_ptr<uint16_t[]> samples, int side) {
    // clear counts a change as well, so one successful load raises this by two.
    ++groundChanges;
    mSamples = std::move(samples);
    mSizeX = side;
    mSizeZ = side;
    mQuery = mSamples.get();
    mQueryMask = side - 1;
}

bool HeightMap::fileShape(int byteCount, int* side, int* bits, int* shift) {
    // The sides tried run from 1 to 2048, since 4096 exceeds the limit. The two widths cannot be
    // confused: b * b is an even power of two and 2 * b * b an odd one. So 1048576 bytes read as
    // side 1024 with 8 bits, and 2097152 as side 1024 with 16 bits. An empty file matches nothing.
    for (int k = 0; (1 << k) <= 4095; ++k) {
        const int b = 1 << k;
        int width = 0;
        if (byteCount == b * b)
            width = 8;
        else if (byteCount == 2 * b * b)
            width = 16;
        if (width != 0) {
            *side = b;
            *bits = width;
            *shift = k;
            return true;
        }
    }
    return false;
}

// On a match the shift and mask members change at once, before any sample is read: 262144 bytes
// give side 512, shift 9 and mask 511. On a mismatch the members and the outputs keep their
// values.
bool HeightMap::checkFileSize(int byteCount, int* side, int* bits) {
    int shift = 0;
    if (!fileShape(byteCount, side, bits, &shift)) return false;
    m_shift = shift;
    mQueryShift = shift;
    m_mask = *side - 1;
    return true;
}

bool HeightMap::load(const std::string& name) {
    const std::string mainName = name + ".raw";
    const std::string detailName = name + "_d.raw";

    io::File file;
    if (!file.open(mainName, io::Open, io::Read, 0)) {
        formatError("HeightMap::load, %s does not exist\n", mainName.c_str());
        mSizeX = mSizeZ = 0;
        return false;
    }
    // From here on a failure leaves the map without samples, not with those of the previous file.
    clear();

    int side = 0;
    int bits = 0;
    const int size = file.getSize();
    if (!checkFileSize(size, &side, &bits)) {
        formatError("HeightMap::load, is not a valid heightmap %d %d\n", side, bits);
        return false;
    }

    // The size has matched a known shape, so it lies between 1 and 8388608 bytes. The non-throwing
    // allocation turns lack of memory into an ordinary false result.
    std::unique_ptr<unsigned char[]> main(new (std::nothrow) unsigned char[size]);
    if (!main || !readWholeFile(file, main.get(), size)) {
        formatDebug("HeightMap::load, failed to load file\n");
        return false;
    }
    file.close();

    const size_t count = static_cast<size_t>(side) * static_cast<size_t>(side);
    std::unique_ptr<uint16_t[]> samples;
    if (bits == 16) {
        samples.reset(new (std::nothrow) uint16_t[count]);
        if (samples) decode16Bit(main.get(), samples.get(), count);
    } else {
        std::unique_ptr<unsigned char[]> detail;
        io::File detailFile;
        int detailSide = 0;
        int detailBits = 0;
        int detailShift = 0;
        // The second file is used only if it has 8-bit samples and the same side; otherwise the
        // expansion runs with a null detail pointer and the load still goes on. fileShape is
        // called here instead of checkFileSize so that the shift and mask taken from the main file
        // stay untouched.
        if (detailFile.open(detailName, io::Open, io::Read, 0) &&
            fileShape(detailFile.getSize(), &detailSide, &detailBits, &detailShift) && detailSide == side &&
            detailBits == 8) {
            detail.reset(new (std::nothrow) unsigned char[count]);
            // A detail file that cannot be read whole counts as missing.
            if (detail && !readWholeFile(detailFile, detail.get(), static_cast<int>(count))) detail.reset();
        }
        samples.reset(expandDataTo16Bit(main.get(), detail.get(), side));
        if (samples) {
            (void)main.release();
            (void)detail.release();
        }
    }
    if (!samples) {
        formatDebug("HeightMap::load, failed to load file\n");
        return false;
    }
    setSamples(std::move(samples), side);
    formatDebug("heightmap size %d m_mask 0x%X, m_shift %d", mSizeX, static_cast<unsigned>(m_mask), m_shift);
    return true;
}

bool HeightMap::save(const std::string& name, bool eightBit, bool writeDetail) {
    const std::string mainName = name + ".raw";
    const size_t count = static_cast<size_t>(mSizeX) * static_cast<size_t>(mSizeZ);
    if (!eightBit) {
        std::vector<unsigned char> bytes(2 * count);
        for (size_t i = 0; i < count; ++i) {
            // The low byte goes first whatever the byte order of the machine: sample 0x1234 is
            // stored as 0x34, 0x12. At two bytes a sample, the file has the size that fileShape
            // recognises as 16-bit.
            bytes[2 * i] = static_cast<unsigned char>(mSamples[i] & 0xFF);
            bytes[2 * i + 1] = static_cast<unsigned char>(mSamples[i] >> 8);
        }
        if (writeHeightFile(mainName, bytes.data(), static_cast<uint32_t>(bytes.size()))) return true;
        formatDebug("Failed to write %s ", mainName.c_str());
        return false;
    }

    unsigned char* high = nullptr;
    unsigned char* low = nullptr;
    if (!splitDataTo8Bit(&high, &low)) {
        formatDebug("failed to split data into 8 bit");
        return false;
    }
    // The two arrays from the split belong to this function, and the owners free them on both
    // return paths below.
    std::unique_ptr<unsigned char[]> highOwner(high);
    std::unique_ptr<unsigned char[]> lowOwner(low);
    std::string lastName = mainName;
    bool ok = writeHeightFile(mainName, high, static_cast<uint32_t>(count));
    if (writeDetail) {
        lastName = name + "_d.raw";
        // The write stands before ok in the condition, so the second file is attempted even when
        // the first failed, and the result is true only if both succeeded.
        ok = writeHeightFile(lastName, low, static_cast<uint32_t>(count)) && ok;
    }
    if (ok) return true;
    formatDebug("Failed to write %s ", lastName.c_str());
    return false;
}

}  // namespace vosk::zarn::geom
