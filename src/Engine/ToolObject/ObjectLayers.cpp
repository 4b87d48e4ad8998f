// The administrator's table of object layers: named slots with a hidden flag and one active
// layer. Bookkeeping only: no object is placed in or hidden by a layer here.
#include <sstream>

#include "Engine/ToolObject/ObjectTemplateAdm.h"

namespace vosk::zarn::tool {

namespace {
// The cast turns a negative slot into a very large unsigned number, so one comparison rejects both
// ends of the range: -1 fails just as LayerCount does.
bool validSlot(int slot) { return static_cast<unsigned>(slot) < static_cast<unsigned>(ObjectTemplateAdm::LayerCount); }
}  // namespace

// Compares names exactly, case included, and the lowest matching slot wins. A free slot is one
// whose name is empty.
int ObjectTemplateAdm::getLayerId(const std::string& name) const {
    for (int i = 0; i < LayerCount; ++i)
        if (mLayers[i].name == name) return i;
    return -1;
}

// A free slot still counts as a success and gives an empty string; out is left untouched only when
// the slot number is out of range.
bool ObjectTemplateAdm::getLayerName(int slot, std::string& out) const {
    if (!validSlot(slot)) return false;
    out = mLayers[slot].name;
    return true;
}

void ObjectTemplateAdm::setActiveLayer(const std::string& name) {
    const int slot = getLayerId(name);
    if (slot < 0) return;
    mActiveLayer = name;
    mActiveLayerId = slot;
}

// The name and the slot number of the active layer are set together, and a free slot is refused.
void ObjectTemplateAdm::setActiveLayerId(int slot) {
    if (!validSlot(slot) || mLayers[slot].name.empty()) return;
    mActiveLayer = mLayers[slot].name;
    mActiveLayerId = slot;
}

// The search wraps round: with slot 2 active it tries 3 up to the last slot, then 0 and 1. The
// active slot itself is not tried, so nothing changes when no other slot has a name.
void ObjectTemplateAdm::activateNextLayer() {
    for (int i = mActiveLayerId + 1; i < LayerCount; ++i)
        if (!mLayers[i].name.empty()) return setActiveLayerId(i);
    for (int i = 0; i < mActiveLayerId; ++i)
        if (!mLayers[i].name.empty()) return setActiveLayerId(i);
}

// The new layer takes the lowest free slot, starts visible and becomes active. If the name exists
// or the table is full, nothing changes, the active layer included.
void ObjectTemplateAdm::createNewLayer(const std::string& name) {
    if (getLayerId(name) >= 0) return;
    for (int i = 0; i < LayerCount; ++i) {
        if (mLayers[i].name.empty()) {
            mLayers[i] = Layer{name, false};
            setActiveLayerId(i);
            return;
        }
    }
}

void ObjectTemplateAdm::removeLayer(const std::string& name) {
    const int slot = getLayerId(name);
    // The test keeps slot 0 from being removed and also catches the -1 of an unknown name.
    // Clearing the name frees the slot; its hidden flag stays until createNewLayer overwrites the
    // whole entry.
    if (slot >= 1) mLayers[slot].name.clear();
}

void ObjectTemplateAdm::renameLayer(const std::string& newName, const std::string& oldName) {
    const int slot = getLayerId(oldName);
    if (slot >= 1) mLayers[slot].name = newName;
}

void ObjectTemplateAdm::hideLayer(const std::string& name) {
    const int slot = getLayerId(name);
    if (slot >= 0) mLayers[slot].hidden = true;
}

void ObjectTemplateAdm::showLayer(const std::string& name) {
    const int slot = getLayerId(name);
    if (slot >= 0) mLayers[slot].hidden = false;
}

bool ObjectTemplateAdm::isLayerHidden(int slot) const { return validSlot(slot) && mLayers[slot].hidden; }

void ObjectTemplateAdm::deleteAllLayers() {
    for (Layer& layer : mLayers) layer.name.clear();
}

// One line per named slot. A hidden, active layer "trees" in slot 2 gives "2 trees is hidden is
// active"; a visible one gives "2 trees is active".
std::string ObjectTemplateAdm::listLayers() const {
    std::ostringstream out;
    for (int i = 0; i < LayerCount; ++i) {
        const Layer& layer = mLayers[i];
        if (layer.name.empty()) continue;
        out << i << ' ' << layer.name << (layer.hidden ? " is hidden " : " ");
        if (i == mActiveLayerId) out << "is active";
        out << '\n';
    }
    return out.str();
}

}  // namespace vosk::zarn::tool
