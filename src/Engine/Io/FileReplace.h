#pragma once
// Every file the server writes is replaced as a whole: the new contents go to a temporary file in
// the same folder, every byte of it checked, flushed to the disk and only then renamed over the old
// file, so a full disk, a file-size limit, a crash or a signal never leaves a cut file behind. On a
// failure the old file stays as it was, the temporary file is removed and one warning names the
// command that saved, the file and the reason.
//
// A temporary file is named after the file with the server's mark and six letters or digits
// ("used.con.korrin-tmp-Ab12Cd"). Before a new one is made, files of exactly that form beside the
// file (a kill between making and renaming leaves one, of whatever mode it had then) are removed;
// no other file is ever taken for one, whatever its name or mode.
#include <sys/types.h>

#include <memory>
#include <string>
#include <utility>

namespace vosk::zarn::io {

enum class FileAccessMode {
    Keep,     // the old file's permissions; a new file is made as the file layer makes them (0600)
    Private,  // readable and writable by the owner only (0600): the file holds secrets
};

// What a temporary file's name holds between the file's name and its six letters or digits.
inline constexpr char kTemporaryFileMark[] = ".korrin-tmp-";
// The mode a temporary file is made with (owner read only) until its own is set before the rename.
inline constexpr mode_t kTemporaryFileMode = 0400;

// The console command being run, for the warnings of the saves it makes; scopes nest, the inner
// one names the command.
class CommandScope {
public:
    // "object.method"; `method` may be null when `object` is the whole name.
    explicit CommandScope(const char* object, const char* method = nullptr);
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    const char* mOuterObject;
    const char* mOuterMethod;
};

// The command of the innermost scope ("TerrainEditor.saveHeightMap"), or empty outside any.
std::string currentCommand();

// One file being written anew. begin() makes the temporary file beside it; the contents go to
// descriptor() (or through write()); commit() puts the file in place. A replacement neither
// committed nor abandoned is abandoned when it ends.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The name is found ignoring case like the file layer's, and missing folders are made unless
    // `makeFolders` is false. False, with the warning, when no temporary file can be made.
    bool begin(const std::string& path, FileAccessMode access = FileAccessMode::Keep, bool makeFolders = true);
    bool isOpen() const { return mDescriptor >= 0; }
    int descriptor() const { return mDescriptor; }
    const std::string& temporaryName() const { return mTemporary; }

    // Writes every byte; false (the error kept for commit) when they did not all go through.
    bool write(const void* data, size_t size);
    // A failed write made through descriptor(): its errno, 0 for a write that took no byte.
    void noteWriteError(int error);
    int writeError() const { return mWriteError; }

    // Flushes the contents to the disk and renames the file over the old one. False, with the
    // warning, after any failed write or step: the old file is then untouched and the temporary
    // file gone.
    bool commit();
    // Removes the temporary file without a word.
    void abandon();

private:
    void fail(const char* step, int error);
    // The temporary file is no longer this process's open one.
    void forgetLive();

    std::string mAsked, mPath, mTemporary;
    int mDescriptor = -1;
    mode_t mMode = 0600;
    int mWriteError = 0;
    std::pair<dev_t, ino_t> mLive{};  // the temporary file's device and file number
};

// Replaces the file's contents with the text (as FileReplacement does). False, with the warning,
// when the text could not be written whole.
bool replaceFileContents(const std::string& path, const std::string& text, FileAccessMode access = FileAccessMode::Keep,
                         bool makeFolders = true);

// Where replaceFileContents sends the text instead, for a program that keeps its files in memory
// (the fuzz targets): the replacer answers for it. Null, the default, writes to the disk as above.
using FileReplacer = bool (*)(const std::string& path, const std::string& text, FileAccessMode access);
void setFileReplacer(FileReplacer replacer);

}  // namespace vosk::zarn::io
