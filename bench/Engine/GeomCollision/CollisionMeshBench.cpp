// Segment queries on a simple collision mesh of 5,000 faces built face by face and on a grid mesh
// of about 100,000 faces written by the test tool, mixing short physics moves and long rays; beside
// each, in the same run, a brute-force loop testing every face with the segment-triangle test.
// Before timing, the answers are compared: the simple mesh must find the same nearest crossing;
// the grid the same hit or miss, every hit a true crossing, near-vertical moves (which the grid
// tests in their start cell only) counted apart.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../../tests/Engine/GeomBase/BspSupport.h"
#include "../../../tests/Engine/GeomCollision/CollisionMeshSupport.h"
#include "../../BaselineRatioReporter.h"
#include "../../BenchSmoke.h"
#include "Engine/GeomCollision/GridCollisionMesh.h"
#include "Engine/GeomCollision/SimpleCollisionMesh.h"

using namespace bsptest;

namespace {

// Times nearest-hit segment queries of two collision meshes against loops over all their faces.
// Each scene builds its mesh and a fixed list of segments once, on first use, and is then shared
// by the agreement check and the benchmarks. The mesh side goes through `ask`, which turns a start
// and an end into a start and a movement; the brute-force side reads the mesh's own stored faces,
// so both work on the same data. An `Answer` without a hit keeps a huge travel, so the first
// crossing found is nearer.
struct Answer {
    bool hit = false;
    Vec3 point{0, 0, 0};
    float travel = 1e9f;
    int material = -1;
};

// The mesh's own answer, unplaced.
Answer ask(const IVectorCollider* mesh, const Vec3& start, const Vec3& end) {
    Answer a;
    Vec3 normal;
    float normalMovement = 0, planeDistance = 0;
    a.hit = mesh->getDistanceToGeometry(false, Mat4::getIdentity(), start, end - start, normal, a.point, normalMovement,
                                        planeDistance, a.travel, &a.material);
    return a;
}

struct SimpleScene {
    // The pointer is first taken as the interface that was asked for and then cast down, so any
    // offset between interface and class is applied.
    SimpleCollisionMesh* mesh = static_cast<SimpleCollisionMesh*>(
        static_cast<IVectorCollider*>(SimpleCollisionMesh::create(IID_IVectorCollider, nullptr)));
    std::vector<std::pair<Vec3, Vec3>> segments = randomSegments(benchSize(100000, 2000), 200.0f, 77);
    SimpleScene() {
        const Soup soup = randomSoup(benchSize(5000, 500), 200.0f, 3.0f, 5000);
        // Vertices go in first and in soup order, because the faces refer to them by index.
        mesh->beginCreation();
        for (const CollisionVertex& v : soup.vertices) mesh->addVertex(v.getPosition());
        for (const BspNode::Face& f : soup.faces)
            mesh->addFace(f.vertex[0], f.vertex[1], f.vertex[2], f.material % 1000);
        mesh->endCreation();
    }
    Answer viaMesh(const Vec3& start, const Vec3& end) const { return ask(mesh, start, end); }
    // Corners, normals and materials come from the built mesh and not from the soup, so a material
    // folded by `% 1000` on the way in is folded on both sides of the comparison.
    Answer bruteForce(const Vec3& start, const Vec3& end) const {
        Answer best;
        const CollisionVertex* v = mesh->getVertices();
        const BspNode::Face* faces = mesh->getTree().getFaces();
        for (uint32_t i = 0; i < mesh->getTree().getFaceCount(); ++i) {
            const BspNode::Face& f = faces[i];
            Vec3 point;
            float depth = 0, along = 0;
            if (checkFaceAndEdgeCollision(v[f.vertex[0]].getPosition(), v[f.vertex[1]].getPosition(),
                                          v[f.vertex[2]].getPosition(), f.normal, start, end, point, depth, along,
                                          false) &&
                along < best.travel) {
                // The comparison above is strict, so of two faces crossed at the same distance the
                // one stored first keeps its place.
                best = Answer{true, point, along, f.material};
            }
        }
        return best;
    }
};

// The grid's side in quads (a smaller grid in the smoke stage).
const int kGridSide = benchSize(224, 48);

struct GridScene {
    GridCollisionMesh* mesh = static_cast<GridCollisionMesh*>(
        static_cast<IGridCollisionMesh*>(GridCollisionMesh::create(IID_IGridCollisionMesh, nullptr)));
    std::vector<std::pair<Vec3, Vec3>> segments;
    GridScene() {
        // The process id keeps runs that go on side by side from writing the same file.
        const std::string path = "/tmp/korrin-grid-bench-" + std::to_string(getpid()) + ".bin";
        const std::string command = "/usr/bin/python3 " KORRIN_SOURCE_DIR "/tools/testtools/collision_mesh.py grid " +
                                    std::to_string(kGridSide) + " 16 '" + path + "'";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "the test tool failed\n");
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::string bytes;
        if (f != nullptr) {
            char buffer[65536];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
            std::fclose(f);
        }
        // The whole file is in memory by now. The removal also runs after a failed tool call, so a
        // partly written file does not stay behind.
        std::remove(path.c_str());
        if (!collisiontest::loadBlock(mesh, bytes)) std::fprintf(stderr, "the grid did not load\n");
        std::mt19937 random(224);
        // Starts keep 2 units from the border and physics moves reach at most 2 units sideways, so
        // with a side of 224 they stay between 0 and 224. The long rays may run far past the
        // border.
        std::uniform_real_distribution<float> place(2.0f, float(kGridSide) - 2.0f), high(4.0f, 8.0f), move(-2.0f, 2.0f),
            fall(-3.0f, 0.5f), far(-150.0f, 150.0f);
        // Of every ten segments, five are long rays (odd i), four are physics moves, and the one
        // with i divisible by 10 is replaced by a near-vertical move. The full 20,000 hold 10,000,
        // 8,000 and 2,000 of them.
        for (int i = 0, n = benchSize(20000, 1000); i < n; ++i) {
            const Vec3 start(place(random), high(random), place(random));
            Vec3 step = i % 2 == 0 ? Vec3(move(random), fall(random), move(random))            // a physics move
                                   : Vec3(far(random), -12.0f, far(random));                   // a long ray
            if (i % 10 == 0) step = Vec3(0.01f * move(random), -12.0f, 0.01f * move(random));  // near vertical
            segments.emplace_back(start, start + step);
        }
    }
    Answer viaMesh(const Vec3& start, const Vec3& end) const { return ask(mesh, start, end); }
    // Every crossing point when `all` is given, else only whether there is one.
    bool bruteForce(const Vec3& start, const Vec3& end, std::vector<Vec3>* all = nullptr) const {
        const GridCollisionMesh::Data& d = mesh->data();
        bool any = false;
        // There is one normal per face and three vertex indices per face: face 2 uses entries 6, 7
        // and 8.
        for (size_t i = 0; i < d.m_faceNormals.size(); ++i) {
            Vec3 point;
            float depth = 0, along = 0;
            if (!checkFaceAndEdgeCollision(d.m_vertices[d.m_triangleVertices[3 * i]],
                                           d.m_vertices[d.m_triangleVertices[3 * i + 1]],
                                           d.m_vertices[d.m_triangleVertices[3 * i + 2]], d.m_faceNormals[i], start,
                                           end, point, depth, along, false))
                continue;
            any = true;
            // Without a list the first crossing settles the answer, so a hit costs only the faces
            // up to it, while a miss costs all of them.
            if (all == nullptr) return true;
            all->push_back(point);
        }
        return any;
    }
};

// Built on the first call and never destroyed, so every user sees the same mesh and segments.
SimpleScene& simpleScene() {
    static SimpleScene* s = new SimpleScene();
    return *s;
}
GridScene& gridScene() {
    static GridScene* s = new GridScene();
    return *s;
}

template <class Scene, class Query>
void runQueries(benchmark::State& state, Scene& s, Query query) {
    // One iteration is one query, so items per second are queries per second. Each call starts
    // again at the first segment; a run with fewer iterations than segments times only the first
    // ones. The list must not be empty.
    size_t i = 0;
    for (auto _ : state) {
        const auto& [start, end] = s.segments[i];
        benchmark::DoNotOptimize(query(s, start, end));
        if (++i == s.segments.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Baseline_SimpleBruteForce(benchmark::State& state) {
    // The scene is an argument of the call, so it is built before the timed loop starts.
    runQueries(state, simpleScene(),
               [](SimpleScene& s, const Vec3& a, const Vec3& b) { return s.bruteForce(a, b).hit; });
}
void BM_SimpleMesh(benchmark::State& state) {
    runQueries(state, simpleScene(), [](SimpleScene& s, const Vec3& a, const Vec3& b) { return s.viaMesh(a, b).hit; });
}
void BM_Baseline_GridBruteForce(benchmark::State& state) {
    runQueries(state, gridScene(), [](GridScene& s, const Vec3& a, const Vec3& b) { return s.bruteForce(a, b); });
}
void BM_GridMesh(benchmark::State& state) {
    runQueries(state, gridScene(), [](GridScene& s, const Vec3& a, const Vec3& b) { return s.viaMesh(a, b).hit; });
}

bool answersAgree() {
    SimpleScene& simple = simpleScene();
    int simpleDiffering = 0, simpleHits = 0;
    for (const auto& [start, end] : simple.segments) {
        const Answer a = simple.viaMesh(start, end), b = simple.bruteForce(start, end);
        // The comparison has no tolerance: distance, material and point must be equal to the last
        // bit. For two misses only the hit flags count.
        if (a.hit != b.hit || (a.hit && (a.travel != b.travel || a.material != b.material || !(a.point == b.point))))
            ++simpleDiffering;
        simpleHits += b.hit;
    }
    std::printf("simple mesh: %zu segments, %d hits, %d answers differ\n", simple.segments.size(), simpleHits,
                simpleDiffering);

    GridScene& grid = gridScene();
    int gridDiffering = 0, gridHits = 0, nearVertical = 0, nearVerticalDiffering = 0;
    // Collecting all crossings rules out the early exit, so each segment costs a full pass over
    // the faces. The cap keeps that to 4,000 passes, 400 of them for segments built as near
    // vertical.
    const size_t checked = std::min<size_t>(grid.segments.size(), 4000);
    for (size_t k = 0; k < checked; ++k) {
        const auto& [start, end] = grid.segments[k];
        const Vec3 move = end - start;
        // The limit is 0.05 squared. Moves built as near vertical go at most 0.02 along x and z,
        // giving at most 0.0008; a short physics move can fall under it by chance too.
        const bool vertical = move.x * move.x + move.z * move.z <= 0.0025f;
        std::vector<Vec3> crossings;
        const Answer a = grid.viaMesh(start, end);
        const bool b = grid.bruteForce(start, end, &crossings);
        // The hit flags must match, and a reported point must lie within 0.001 on each axis of
        // some crossing, not necessarily the nearest.
        bool sound = a.hit == b;
        if (a.hit) {
            bool onCrossing = false;
            for (const Vec3& c : crossings)
                onCrossing = onCrossing || (std::fabs(c.x - a.point.x) < 1e-3f && std::fabs(c.y - a.point.y) < 1e-3f &&
                                            std::fabs(c.z - a.point.z) < 1e-3f);
            sound = sound && onCrossing;
        }
        nearVertical += vertical;
        if (!sound) ++(vertical ? nearVerticalDiffering : gridDiffering);
        gridHits += b;
    }
    std::printf(
        "grid mesh of %zu triangles: %zu segments, %d hits, %d answers differ; near-vertical moves: %d, "
        "%d of them differ\n",
        grid.mesh->data().m_faceNormals.size(), checked, gridHits, gridDiffering, nearVertical, nearVerticalDiffering);
    // Near-vertical differences are printed but do not fail the check.
    return simpleDiffering == 0 && gridDiffering == 0;
}

}  // namespace

// Each baseline is registered just before its mesh query, and benchmarks run in registration order
// by default, so the two are timed close together.
BENCHMARK(BM_Baseline_SimpleBruteForce)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimpleMesh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_GridBruteForce)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridMesh)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, answersAgree); }
