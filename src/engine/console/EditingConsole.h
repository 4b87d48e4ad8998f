#pragma once
// What every interactive console shares, whatever interpreter runs its lines: the output history
// with its wrapping, the command history, the one-line editor fed one key at a time (recall,
// paging, the extended-key prefix), script-key slots, the echo settings, the visible lines, and
// the cutting of text into lines with echo, recording and reporting of each line's result.
//
// A console derived from it runs one line in executeOneLine, completes names in autoCompletion
// and tells where a running script stands in scriptPosition.
#include <deque>
#include <list>
#include <string>
#include <vector>

#include "engine/console/Console.h"

namespace vosk::zarn::io {

class EditingConsole : public Console {
public:
    static constexpr int MaxInputLine = 255;  // longest line being typed

    void executeLine(const std::string& text, std::string& result, bool echoInput, bool showResult, bool addToHistory,
                     bool ignoreEchoFlags, bool fromScript) override;
    void executeLines(const std::list<std::string>& lines, std::list<std::string>& results, bool echoInput,
                      bool showResult, bool addToHistory) override;
    void output(const std::string& text) override;
    void updateAsciiKey(char key) override;
    void getLines(int count, std::vector<std::string>& lines) const override;
    bool bindKeyToConsoleScript(int key, const std::string& fileName) override;
    void update(char key, std::string& line, std::vector<std::string>& newLines) override;
    void setEchoErrors(bool on) override { mEchoErrors = on; }
    bool getEchoErrors() const override { return mEchoErrors; }
    void setEcho(bool on) override { mEcho = on; }
    bool getEcho() const override { return mEcho; }
    void setMaxLineSize(int size) override { mMaxLineSize = size; }
    int getMaxLineSize() const override { return mMaxLineSize; }
    void setMaxHistorySize(int size) override;
    int getMaxHistorySize() const override { return mMaxHistorySize; }
    void setMaxCommandHistorySize(int size) override;
    int getMaxCommandHistorySize() const override { return mMaxCommandHistorySize; }

    // The prompt becomes the text followed by one blank.
    void setPrompt(const std::string& prompt);
    // Tab: completes the first word of the input line.
    virtual void autoCompletion() = 0;

    // ---- Read access for the console commands and tests ----
    const std::deque<std::string>& getHistory() const { return mHistory; }
    const std::deque<std::string>& getCommandHistory() const { return mCommandHistory; }
    int getNewLineCount() const { return mNewLineCount; }
    const std::string& getInputLine() const { return mInputLine; }
    const std::string& getKeyMacroScript(int slot) const { return mKeyMacroScripts[slot]; }
    void clearHistory() {
        mHistory.clear();
        mNewLineCount = 0;
    }

protected:
    enum Key : unsigned char {
        KeyNone = 0,
        KeyPageBack = 2,
        KeyPageForward = 6,
        KeyBackspace = 8,
        KeyTab = 9,
        KeyEnter = 13,
        KeyHistoryForward = 14,
        KeyHistoryBack = 16,
        KeyClear = 127,
        KeyExtended = 224,
    };

    // `maxExecutedLine`: longest line executeLine runs. `enterIgnoresEchoFlags`: how a line typed
    // with Enter reports errors and echo text.
    EditingConsole(int maxExecutedLine, bool enterIgnoresEchoFlags)
        : mMaxExecutedLine(maxExecutedLine), mEnterIgnoresEchoFlags(enterIgnoresEchoFlags) {}

    // Runs one line of at most the executed-line limit; returns its status (LineStatus).
    virtual int executeOneLine(const std::string& line, std::string& result, bool fromScript) = 0;
    // The script file and line an error is reported with; `toStandardOutput`: the two error lines
    // also go to the warning channel.
    virtual void scriptPosition(std::string& file, int& line, bool& toStandardOutput) const = 0;
    // A line of a running script has been executed.
    virtual void advanceScriptLine() = 0;

    void setInputLine(const std::string& line);

    std::deque<std::string> mHistory;
    int mMaxHistorySize = 1024;
    int mNewLineCount = 0;
    std::deque<std::string> mCommandHistory;
    int mMaxCommandHistorySize = 10;
    std::string mInputLine;  // at most MaxInputLine characters
    int mMaxLineSize = 77;
    int mInputLength = 0;
    std::string mPrompt = "> ";
    int mLinesPerPage = 8;
    int mScrollPage = 0;
    int mHistoryIndex = 0;
    std::string mKeyMacroScripts[5];
    int mLastTabLength = 10000;
    int mTabCount = 0;
    bool mExtendedKeyPending = false;
    bool mEchoErrors = true;
    bool mEcho = true;

private:
    // Takes the line over: each stored line is made once.
    void storeHistoryLine(std::string&& line);

    const int mMaxExecutedLine;
    const bool mEnterIgnoresEchoFlags;
};

}  // namespace vosk::zarn::io
