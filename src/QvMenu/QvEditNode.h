#pragma once
// The menu's text-edit node, in the least form its typing needs: an active flag, the edited text,
// the cursor and the first shown character. A typed character is inserted at the cursor; the
// character 22 pastes the clipboard's text as if each of its characters were typed.
#include <string>

#include "menuframework/Node.h"

namespace vosk::mosk {

class QvEditNode : public Node {
public:
    void setActive(bool on) { mActive = on; }
    bool getActive() const { return mActive; }
    // The node edits a text only once one is given.
    void setEditText(const std::u16string& text) {
        mText = text;
        mHasEditText = true;
        mCursor = text.size();
    }
    const std::u16string& getEditText() const { return mText; }
    bool hasEditText() const { return mHasEditText; }
    size_t getCursor() const { return mCursor; }
    size_t getScroll() const { return mScroll; }

    // Nothing (false) while inactive or without a text, and for 13, 27 and codes below 0 or above 256.
    bool onUnicodePress(System& system, Rectangle& rectangle, Mode& mode, int character, int inputIndex,
                        int repeat) override;
    using Node::onUnicodePress;

private:
    void type(char16_t character);

    bool mActive = false;
    bool mHasEditText = false;
    std::u16string mText;
    size_t mCursor = 0;
    size_t mScroll = 0;
};

}  // namespace vosk::mosk
