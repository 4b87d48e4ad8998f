#pragma once
// What the test client's readers of replicated objects share: a copy of each object the server
// creates of a chosen template, made in the client's content world, whose real networkable
// component reads that object's records as a game client's copy reads them.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "Engine/IoNetwork/BitStream.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::zarn::io {
struct BaseLineData;
}

namespace korrin_test {

// A stream holding the `length` bits of `state` (from the first byte's lowest bit on), its positions
// against `reference` (null: none); false when there are no bits.
inline bool loadState(vosk::zarn::io::BitStream& stream, const unsigned char* state, uint32_t length,
                      const float* reference) {
    if (length == 0 || !stream.loadReceived(state, (length + 7) / 8)) return false;
    if (reference != nullptr) stream.setReference(reference[0], reference[1], reference[2]);
    return true;
}

// Reads with the component what the stream holds from its read position on, stamped `time`
// (milliseconds), a first record when `reset`, against the baseline (null: none); false when the
// component refused it (it then counts no bits read and is left as it was).
template <class Component>
bool readState(Component& component, vosk::zarn::io::BitStream& stream, uint32_t length, float time, bool reset,
               vosk::zarn::io::BaseLineData* baseline) {
    Component::getBitsReadThisFrame();  // counts only the read below
    component.setNetUpdate(stream, time, reset, baseline);
    return Component::getBitsReadThisFrame() != 0 && stream.getReadPos() <= length;
}

// An update record of `length` bits as a game client reads it: without a baseline, its positions
// against `reference` (null: none).
template <class Component>
bool readUpdateRecord(Component& component, const unsigned char* state, uint32_t length, const float* reference,
                      float time) {
    vosk::zarn::io::BitStream stream(std::max<uint32_t>(1, (length + 7) / 8));
    return loadState(stream, state, length, reference) && readState(component, stream, length, time, false, nullptr);
}

// The copies of the objects the server created of the chosen templates, by network id, each with
// what its reader keeps of it (`Record`). A copy is made when the server creates its object and
// destroyed once the id is taken by another object.
template <class Record>
class GhostCopies {
public:
    struct Copy {
        vosk::zarn::world::IObject* object = nullptr;  // null when the content world made none
        Record record{};
    };
    // Makes a copy of the named template (null when it cannot).
    using Make = std::function<vosk::zarn::world::IObject*(const std::string& templateName)>;

    // The chosen templates by the server's template id.
    GhostCopies(std::map<uint32_t, std::string> templates, Make make)
        : mTemplates(std::move(templates)), mMake(std::move(make)) {}
    ~GhostCopies() {
        for (auto& [id, copy] : mCopies)
            if (copy.object != nullptr) copy.object->destroy();
    }
    GhostCopies(const GhostCopies&) = delete;
    GhostCopies& operator=(const GhostCopies&) = delete;

    // The server created `count` objects of the template with the network ids from `firstId` on.
    void created(uint16_t firstId, uint32_t templateId, int count) {
        const auto chosen = mTemplates.find(templateId);
        for (int i = 0; i < count; ++i) {
            const auto id = static_cast<uint16_t>(firstId + i);
            if (auto found = mCopies.find(id); found != mCopies.end()) {
                if (found->second.object != nullptr) found->second.object->destroy();
                mCopies.erase(found);
            }
            if (chosen != mTemplates.end()) mCopies[id].object = mMake(chosen->second);
        }
    }
    // The copy of the object `id`, null when it is of no chosen template.
    Copy* find(uint16_t id) {
        const auto found = mCopies.find(id);
        return found == mCopies.end() ? nullptr : &found->second;
    }
    const std::map<uint16_t, Copy>& copies() const { return mCopies; }

private:
    std::map<uint32_t, std::string> mTemplates;
    Make mMake;
    std::map<uint16_t, Copy> mCopies;
};

}  // namespace korrin_test
