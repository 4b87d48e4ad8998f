/*
 * Reads and writes fixed-width little-endian values over standard streams, and lets a block of
 * memory be read as such a stream. A reader measures once, when built, how much its stream still
 * holds; its typed reads then go through one byte read that draws this amount down. The first
 * failure sticks, so a run of reads can be checked once at the end. The writer leaves error
 * tracking to its stream, and the memory buffer supports the seeking that the measuring needs.
 */
#pragma once
// Little-endian field readers and writers over standard streams for the mesh files, with the
// bytes a reader has left so that counts can be checked before anything is allocated.
#include <cstdint>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <streambuf>

namespace vosk::zarn::geom::meshio {

// What a reader allows when its stream cannot tell its size.
inline constexpr uint64_t kUnknownStreamLimit = uint64_t(1) << 30;

class Reader {
public:
    explicit Reader(std::istream* in) : mIn(in) {
        if (mIn == nullptr || !mIn->good()) {
            mOk = false;
            return;
        }
        const std::istream::pos_type here = mIn->tellg();
        // The position may be impossible to tell; the fixed limit then caps the reads, and a
        // stream that ends sooner is caught by the gcount check in bytes().
        if (here == std::istream::pos_type(-1)) {
            mIn->clear();
            mLeft = kUnknownStreamLimit;
            return;
        }
        mIn->seekg(0, std::ios::end);
        const std::istream::pos_type end = mIn->tellg();
        mIn->seekg(here);
        if (end == std::istream::pos_type(-1) || !mIn->good() || end < here) {
            mIn->clear();
            mIn->seekg(here);
            mLeft = kUnknownStreamLimit;
        } else {
            mLeft = uint64_t(end - here);
        }
    }

    bool ok() const { return mOk; }
    uint64_t left() const { return mOk ? mLeft : 0; }
    // True when n more bytes are there to read.
    bool has(uint64_t n) const { return mOk && n <= mLeft; }

    bool bytes(void* to, uint64_t n) {
        // Refused before the stream is touched, so an oversized n does not move the read position.
        if (!has(n)) return fail();
        if (n == 0) return true;
        mIn->read(static_cast<char*>(to), std::streamsize(n));
        if (uint64_t(mIn->gcount()) != n) return fail();
        mLeft -= n;
        return true;
    }
    bool u32(uint32_t& v) {
        uint8_t b[4];
        if (!bytes(b, 4)) return false;
        // Assembled by shifts, so the host's byte order plays no part: the bytes 01 02 00 00 give
        // 0x0201, or 513. On failure v keeps its old value.
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool u16(uint16_t& v) {
        uint8_t b[2];
        if (!bytes(b, 2)) return false;
        v = uint16_t(b[0] | b[1] << 8);
        return true;
    }
    bool i32(int32_t& v) {
        uint32_t u;
        if (!u32(u)) return false;
        v = int32_t(u);
        return true;
    }
    bool f32(float& v) {
        uint32_t u;
        if (!u32(u)) return false;
        std::memcpy(&v, &u, 4);
        return true;
    }

private:
    bool fail() {
        mOk = false;
        return false;
    }
    std::istream* mIn;
    uint64_t mLeft = 0;
    bool mOk = true;
};

class Writer {
public:
    explicit Writer(std::ostream* out) : mOut(out) {}
    // One check after the last write is enough, since a stream keeps its error state until it is
    // cleared.
    bool ok() const { return mOut != nullptr && !mOut->fail(); }
    void bytes(const void* from, uint64_t n) {
        if (n > 0 && mOut != nullptr) mOut->write(static_cast<const char*>(from), std::streamsize(n));
    }
    void u32(uint32_t v) {
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        bytes(b, 4);
    }
    void u16(uint16_t v) {
        const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        bytes(b, 2);
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void f32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        u32(u);
    }

private:
    std::ostream* mOut;
};

// A read-only stream buffer over caller memory that can tell its position and size.
class MemoryBuffer : public std::streambuf {
public:
    MemoryBuffer(const char* data, std::size_t size) {
        char* p = const_cast<char*>(data);
        setg(p, p, p + size);
    }

protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        off_type base = 0;
        if (dir == std::ios_base::cur)
            base = gptr() - eback();
        else if (dir == std::ios_base::end)
            base = egptr() - eback();
        const off_type to = base + off;
        // A position equal to the size is allowed, because Reader seeks to the end to measure;
        // past that the seek fails and the position stays where it was.
        if (to < 0 || to > egptr() - eback()) return pos_type(off_type(-1));
        setg(eback(), eback() + to, egptr());
        return pos_type(to);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode mode) override {
        return seekoff(off_type(pos), std::ios_base::beg, mode);
    }
};

}  // namespace vosk::zarn::geom::meshio
