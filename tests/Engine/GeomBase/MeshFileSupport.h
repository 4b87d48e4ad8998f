#pragma once
// Shared helpers of the mesh file tests: a small mesh with every kind of block, byte helpers and
// the independent writer and reader of tools/testtools/imesh.py.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/MeshFile.h"
#include "support/TestPaths.h"

namespace meshtest {

using namespace vosk::zarn::geom;

// A mesh with 4 vertices, 2 faces with attributes, texture coordinates, normals, all four extra
// blocks, 2 own materials (the second asks for second layers) and 3 strips, the middle one of
// that material and the last one empty.
inline IMESH_TAG* makeMesh() {
    auto* m = new IMESH_TAG;
    initIMESH(m);
    std::strcpy(m->name, "crate");
    m->numVertices = 4;
    m->numFaces = 2;
    m->numMaterials = 2;
    m->numTexCoords = 4;
    m->numNormals = 4;
    m->numStrips = 3;
    m->flags = kIMeshFaceAttributes | kIMeshStripLayers | kIMeshExtra1 | kIMeshExtra2 | kIMeshExtra3 | kIMeshExtra4;
    allocateMemoryIMESH(m, 1);
    const float pos[4][3] = {{0, 0, 0}, {1, 0, 0.5f}, {1, 1, -2}, {0, 1, 3.25f}};
    for (int i = 0; i < 4; ++i) {
        m->vertices[i] = {pos[i][0], pos[i][1], pos[i][2]};
        m->texCoords[i] = {float(i) * 0.25f, 1.0f - float(i) * 0.5f};
        m->normals[i] = {0, 0, i % 2 ? 1.0f : -1.0f};
    }
    m->faces[0] = {{0, 1, 2}};
    m->faces[1] = {{0, 2, 3}};
    m->faceAttributes[0] = {1, 77, {0, 1, 2}, {0, 1, 2}};
    m->faceAttributes[1] = {0, -5, {0, 2, 3}, {0, 2, 3}};
    for (uint32_t i = 0; i < 2; ++i)
        for (std::size_t b = 0; b < kIMaterialSize; ++b) m->materials[i].bytes[b] = uint8_t(b * 7 + i);
    setSecondLayerWord(m->materials[0], 0);
    setSecondLayerWord(m->materials[1], 1);
    const int32_t counts[3] = {4, 3, 0};
    const int32_t materials[3] = {0, 1, 0};
    for (int s = 0; s < 3; ++s) {
        m->strips[s].count = uint32_t(counts[s]);
        m->stripLayers[s].material = materials[s];
        if (counts[s] == 0) continue;
        m->strips[s].indexes = new int32_t[counts[s]];
        m->stripLayers[s].layer1 = new int32_t[counts[s]];
        if (materials[s] == 1) m->stripLayers[s].layer2 = new int32_t[counts[s]];
        for (int i = 0; i < counts[s]; ++i) {
            m->strips[s].indexes[i] = (i + s) % 4;
            m->stripLayers[s].layer1[i] = 100 + i;
            if (m->stripLayers[s].layer2) m->stripLayers[s].layer2[i] = 200 + i;
        }
    }
    const int32_t extraCounts[4] = {2, 3, 1, 4};
    IMESH_EXTRA_TAG* extras[4] = {m->extra1, m->extra2, m->extra3, m->extra4};
    for (int e = 0; e < 4; ++e) {
        extras[e]->count = extraCounts[e];
        extras[e]->size = e + 1;
    }
    allocateGenericMemoryIMESH(m);
    for (int e = 0; e < 4; ++e)
        for (int b = 0; b < extraCounts[e] * (e + 1); ++b) extras[e]->data[b] = uint8_t(0x10 * (e + 1) + b);
    return m;
}

// Collects the channel output written while it lives.
class ChannelCapture {
public:
    ChannelCapture() { vosk::zarn::setChannelStream(&mOut); }
    ~ChannelCapture() { vosk::zarn::setChannelStream(nullptr); }
    std::string text() const { return mOut.str(); }

private:
    std::ostringstream mOut;
};

inline std::string writeMesh(IMESH_TAG* m) {
    std::ostringstream out(std::ios::binary);
    EXPECT_EQ(writeIMESH(m, nullptr, &out), 1);
    return out.str();
}

inline uint32_t u32At(const std::string& s, std::size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(s[at + i]);
    return v;
}

inline void putU32(std::string& s, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = char(uint8_t(v >> (8 * i)));
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

inline std::string tempPath(const std::string& name) {
    return testing::TempDir() + "meshfile-" + std::to_string(::getpid()) + "-" + name;
}

// Runs a tool of tools/testtools with the arguments (and the standard input, if any); returns its
// standard output and fails the test when it does not succeed.
inline std::string runTestTool(const std::string& script, const std::string& args, const std::string& input = "") {
    std::string command = "/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/" + script + " " + args;
    std::string inputPath;
    if (!input.empty()) {
        inputPath = tempPath("tool-input.json");
        writeFile(inputPath, input);
        command += " < '" + inputPath + "'";
    }
    FILE* pipe = ::popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string output;
    if (pipe != nullptr) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        EXPECT_EQ(::pclose(pipe), 0) << command;
    }
    if (!inputPath.empty()) std::remove(inputPath.c_str());
    return output;
}

// The independent IMESH writer and reader.
inline std::string runTool(const std::string& args, const std::string& input = "") {
    return runTestTool("imesh.py", args, input);
}

}  // namespace meshtest
