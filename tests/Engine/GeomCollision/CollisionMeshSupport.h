#pragma once
// Shared by the collision mesh tests and fuzz targets: blocks in and out of memory streams, and
// the independent writer and reader of tools/testtools/collision_mesh.py.
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Io/IStreamPersist.h"
#include "Engine/Io/MemStream.h"
#include "Engine/Math/Vector.h"

namespace collisiontest {

using namespace vosk::zarn;

inline std::string savedBlock(io::IStreamPersist* mesh) {
    auto* stream = new io::MemStream();
    mesh->save(static_cast<io::IMemStream*>(stream));
    std::string bytes(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
    stream->release();
    return bytes;
}

// Loads the bytes; `consumed` receives how many the mesh read.
inline bool loadBlock(io::IStreamPersist* mesh, const std::string& bytes, size_t* consumed = nullptr) {
    auto* stream = new io::MemStream();
    if (!bytes.empty()) stream->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream->seek(io::Begin, 0);
    const bool ok = mesh->load(static_cast<io::IMemStream*>(stream));
    if (consumed != nullptr) *consumed = bytes.size() - stream->getAvailableBytes();
    stream->release();
    return ok;
}

// The "query" lines of the tool with the answer line that follows each.
struct ToolQuery {
    Vec3 start, move;
    std::string answer;  // "hit", "miss" or "hits"
    int count = 0;       // crossings ("hits" lines)
    int material = -1;
    Vec3 point{0, 0, 0};
};

inline std::vector<ToolQuery> parseQueries(const std::string& text) {
    std::vector<ToolQuery> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word == "query") {
            ToolQuery q;
            in >> q.start.x >> q.start.y >> q.start.z >> q.move.x >> q.move.y >> q.move.z >> q.answer;
            if (q.answer == "hit") {
                q.count = 1;
                in >> q.material >> q.point.x >> q.point.y >> q.point.z;
            } else if (q.answer == "hits") {
                in >> q.count;
                if (q.count > 0) in >> q.material >> q.point.x >> q.point.y >> q.point.z;
            }
            out.push_back(q);
        }
    }
    return out;
}

}  // namespace collisiontest
