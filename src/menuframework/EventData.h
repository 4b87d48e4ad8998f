#pragma once
// The event record that reaches the node tree, its kinds and the button codes it carries.
namespace vosk::mosk {

struct EventData {
    enum Kind : int {
        NoEvent = 0,
        ButtonPress = 1,
        ButtonRelease = 2,
        ButtonReleaseOutside = 3,
        UnicodePress = 4,
        UnicodeRelease = 5,
        UnicodeReleaseOutside = 6,
        GainFocus = 7,
        LostFocus = 8,
        PointerIn = 9,
        PointerOut = 10,
        PointerMove = 11,
        PointerMoveOutside = 12,
        PreShow = 13,
        PostShow = 14,
        PreHide = 15,
        PostHide = 16,
        PreWaitShow = 17,
        PreWaitHide = 18,
        Quit = 19,
        Disable = 20,
        Enable = 21,
        Update = 22,
    };

    int eventType = 0;
    int inputIndex = 0;  // from 1; 0 for events of no input
    // By kind: button or character code and repeat count for presses, the code for releases, the
    // time step for updates.
    float value0 = 0, value1 = 0, value2 = 0;
};

// The button codes that travel in a press's first value.
struct Button {
    enum Code : int {
        NoButton = 0,
        Select = 1,
        Cancel = 2,
        Back = 3,
        Edit = 4,
        Leftwards = 5,
        Upwards = 6,
        Rightwards = 7,
        Downwards = 8,
        Home = 9,
        End = 10,
        PageUp = 11,
        PageDown = 12,
        Insert = 13,
        Delete = 14,
        Backspace = 15,
        Tab = 16,
        Start = 17,
        Enter = 18,
        ScrollUp = 19,
        ScrollDown = 20,
    };
    // "No button" ... "Scroll down"; null for any other code.
    static const char* buttonName(int code);
};

}  // namespace vosk::mosk
