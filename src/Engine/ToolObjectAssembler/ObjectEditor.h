#pragma once
// The object editor as the object administration sees it: the editor that marks and moves objects
// for its user and creates new ones from its creation template. The server runs no editor, so
// getObjectEditor() answers null there; the editor keeps the settings its script commands read.
#include <istream>
#include <ostream>
#include <string>

#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {
class IObjectTemplate;
}

namespace vosk::zarn::tool {

enum ObjectEditorState { OESelect = 0, OEMove = 1, OERotate = 2, OEScale = 3 };

inline std::ostream& operator<<(std::ostream& out, ObjectEditorState state) {
    switch (state) {
        case OESelect: return out << "SELECT";
        case OEMove: return out << "MOVE";
        case OERotate: return out << "ROTATE";
        case OEScale: return out << "SCALE";
    }
    return out;
}

// One word; any word but "MOVE", "ROTATE" or "SCALE" (case counts) reads as select.
inline std::istream& operator>>(std::istream& in, ObjectEditorState& state) {
    std::string word;
    in >> word;
    state = word == "MOVE" ? OEMove : word == "ROTATE" ? OERotate : word == "SCALE" ? OEScale : OESelect;
    return in;
}

class ObjectEditor {
public:
    virtual ~ObjectEditor() = default;
    // Ends the editing of every marked object and clears the marks.
    virtual void deactivateAllObjects() = 0;
    // Releases the current selection.
    virtual void deactivateTabObject() = 0;

    // The template new objects are created from when the user places one.
    const world::IObjectTemplate* mCreationTemplate = nullptr;

    ObjectEditorState getState() const { return mState; }
    void setState(ObjectEditorState state) { mState = state; }

private:
    ObjectEditorState mState = OESelect;
};

// The running editor; none on the server.
inline ObjectEditor* objectEditor = nullptr;
inline ObjectEditor* getObjectEditor() { return objectEditor; }

}  // namespace vosk::zarn::tool
