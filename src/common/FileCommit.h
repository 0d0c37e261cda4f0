#pragma once
// Replacing one or several files so that each ends up wholly old or wholly
// new, and a change of several files lands whole or not at all.
//
// Every new content goes to a temporary file beside its target, is written
// and flushed to disk; only when all of them are ready are they renamed over
// their targets. Before the first rename each old file is kept under a second
// name (a hard link, or a copy where the file system has none), so a rename
// that fails puts back the files already replaced.
//
// Temporary names belong to one target: ".NAME.qx17.tmp-XXXXXX" in the
// target's folder (a long NAME is cut and tagged with a hash of the whole
// name, so the temporary name always fits the 255 bytes a file name may
// have). Clearing stale temporaries looks at those names only, never at any
// other file of the folder.

#include "common/Result.h"

#include <sys/types.h>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qx17 {

// The three calls through which a commit changes the disk; tests replace
// them to fail one chosen call. They return as the system calls do (-1 with
// errno set on failure).
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int rename(const char* from, const char* to);
};

FileOps& systemFileOps();

struct FileReplacement {
    std::filesystem::path file;
    std::string bytes;
};

// Replaces every file with its bytes, all or nothing (see above). A symbolic
// link is followed and stays a link; the new file keeps the old one's owner
// (where allowed) and permissions, but never writable by everyone; something
// other than a regular file is never replaced. On failure every file is as it
// was and the error names the file and the reason.
Result<void> replaceFiles(const std::vector<FileReplacement>& replacements, FileOps& ops = systemFileOps());

// The file a path finally names, following symbolic links (also to a file
// that does not exist yet), so a save replaces the real file and not the link.
Result<std::filesystem::path> followLinks(const std::filesystem::path& path);

// Removes the temporary files of `file` that saves killed before their
// rename left beside it (regular files of this user that no save in progress
// holds). No other file of the folder is looked at. Returns how many were
// removed. Every replaceFiles does it first for each of its files.
std::size_t removeStaleTemporaryFilesOf(const std::filesystem::path& file);

// The start every temporary name of `fileName` has; the six random letters or
// digits of mkstemp follow it.
std::string temporaryNameStem(std::string_view fileName);

}  // namespace qx17
