// The text-edit node's typing and pasting.
#include "QvMenu/QvEditNode.h"

#include "QvMenu/Clipboard.h"

namespace vosk::mosk {

bool QvEditNode::onUnicodePress(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/, int character,
                                int /*inputIndex*/, int /*repeat*/) {
    if (!mActive || !mHasEditText || character < 0 || character == 13 || character == 27 || character > 256)
        return false;
    if (character == 22) {
        for (char c : qv::menu::Clipboard::getClipboard()) type(static_cast<char16_t>(static_cast<unsigned char>(c)));
        return true;
    }
    type(static_cast<char16_t>(character));
    return true;
}

void QvEditNode::type(char16_t character) {
    mText.insert(mCursor, 1, character);
    ++mCursor;
}

}  // namespace vosk::mosk
