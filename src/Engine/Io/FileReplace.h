#pragma once
// Files the server rewrites as a whole (settings, admin settings, map list, ban list): the new
// text goes to a temporary file in the same folder, which is written, flushed to the disk and
// only then renamed over the old file, so a full disk, a crash or a signal never leaves a cut
// file behind.
#include <string>

namespace vosk::zarn::io {

enum class FileAccessMode {
    Keep,     // the old file's permissions; a new file is made as the file layer makes them (0600)
    Private,  // readable and writable by the owner only (0600): the file holds secrets
};

// Replaces the file's contents with the text. The name is found ignoring case like the file
// layer's, and missing folders are made. False, with a warning naming the file and the reason, when the text could not be
// written whole: the old file is then left as it was and no temporary file remains.
bool replaceFileContents(const std::string& path, const std::string& text,
                         FileAccessMode access = FileAccessMode::Keep);

// Where replaceFileContents sends the text instead, for a program that keeps its files in memory
// (the fuzz targets): the replacer answers for it. Null, the default, writes to the disk as above.
using FileReplacer = bool (*)(const std::string& path, const std::string& text, FileAccessMode access);
void setFileReplacer(FileReplacer replacer);

}  // namespace vosk::zarn::io
