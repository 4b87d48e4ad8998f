#pragma once
// One body for the three collision mesh fuzz targets: arbitrary bytes as a block; what loads must
// answer queries without reading or writing outside its arrays, and save, load and save again to
// the same bytes.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "../../../tests/Engine/GeomCollision/CollisionMeshSupport.h"
#include "Engine/Core/Debug.h"

namespace collisionfuzz {

using namespace vosk::zarn;

// `query` runs for every pair of a few points, `inspect` once on a mesh that loaded.
template <class Mesh, class Query, class Inspect = void (*)(Mesh*)>
int fuzzBlock(
    const uint8_t* data, size_t size, Query query, Inspect inspect = [](Mesh*) {}) {
    static std::ostringstream sink;
    setChannelStream(&sink);
    sink.str("");
    auto* mesh = static_cast<Mesh*>(static_cast<io::IStreamPersist*>(Mesh::create(io::IID_IStreamPersist, nullptr)));
    if (collisiontest::loadBlock(mesh, std::string(reinterpret_cast<const char*>(data), size))) {
        const Vec3 points[] = {Vec3(0, 0, 0), Vec3(1, 2, 3), Vec3(-5, 7, -1), Vec3(8, 9, 8), Vec3(100, -100, 50)};
        for (const Vec3& a : points)
            for (const Vec3& b : points) query(mesh, a, b - a);
        inspect(mesh);
        const std::string first = collisiontest::savedBlock(mesh);
        auto* again =
            static_cast<Mesh*>(static_cast<io::IStreamPersist*>(Mesh::create(io::IID_IStreamPersist, nullptr)));
        if (!collisiontest::loadBlock(again, first) || collisiontest::savedBlock(again) != first) std::abort();
        again->release();
    }
    mesh->release();
    Debug::flushPending();
    setChannelStream(nullptr);
    return 0;
}

}  // namespace collisionfuzz
