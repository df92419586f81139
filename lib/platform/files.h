// Files: replacing, removing and copying them, the suite's temporary files
// and folders, and the lock that lets in-place rewrites of one file take turns.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tabulix::platform {

// Replaces `to` by `from` in one step (a rename that overwrites). False on failure.
bool replace_file(const std::string& from, const std::string& to);
bool remove_file(const std::string& path);
// Writes the bytes of file `from` into the open file `to` (binary, at its
// start; by the kernel where it can copy files itself). `to` stays open. False
// on any failure of the reading or the writing.
bool copy_file_data(const std::string& from, std::FILE* to);
// Gives `to` the access permissions (and, where allowed, the owner) of `from`, so
// that a rewritten file put in the place of `from` keeps them. POSIX: the mode
// bits; Windows: nothing to copy (a new file takes its folder's permissions).
// False when `from` cannot be looked at or `to` not changed.
bool copy_permissions(const std::string& from, const std::string& to);

// Temporary files. Every file the suite writes first appears as a temporary
// file beside its final name: the final name, a dot, the process id, a dash, a
// counter, and ".tabulix-tmp" ("t.csv.4711-1.tabulix-tmp"). No program reads
// or writes a file of that pattern under its final name, so a file left by a
// killed run is never taken for an output, and a later run never meets it: it
// is never opened again, and a name that is taken is passed over.
//
// Creates such a file, new and exclusively (never through a link), for binary
// writing, and registers it: a run interrupted by SIGINT, SIGTERM or SIGHUP
// (Linux) or Ctrl-C / Ctrl-Break (Windows console) removes every registered
// file before it ends as interrupted. nullptr (temp_path empty) on failure.
std::FILE* create_temporary_file(const std::string& final_path, std::string& temp_path);
// Ends the registration once the temporary file was renamed or removed.
void forget_temporary_file(const std::string& temp_path);
// Registers any file (a lock file) or folder for removal by an interrupted run.
// The files are removed before the folders, so a registered folder goes once
// the registered files in it are gone.
void register_temporary_file(const std::string& path);

// A folder of the run's own beside `final_path`, named as a temporary file
// ("/tmp/report.4711-1.tabulix-tmp"): created new and exclusively (a name
// that is taken is passed over; an existing folder or link is never used),
// open to its owner alone (POSIX), and registered like a temporary file.
// Returns the folder with a trailing separator; empty on failure.
std::string create_temporary_folder(const std::string& final_path);
// Removes an empty folder. False on failure.
bool remove_folder(const std::string& path);

// The suite's exclusive lock on rewriting one file in place, so that two runs
// that rewrite it at once take turns: the second one waits and then reads what
// the first one wrote. The lock is the file final_path + ".tabulix-lock" held
// open (POSIX: flock; Windows: opened unshared, deleted on close); it is
// removed on release, and a lock left by a killed run holds nobody up.
class rewrite_lock {
public:
    rewrite_lock() = default;
    ~rewrite_lock() { release(); }
    rewrite_lock(const rewrite_lock&) = delete;
    rewrite_lock& operator=(const rewrite_lock&) = delete;
    // Waits for the lock; false when the lock file cannot be made (the folder
    // does not exist or may not be written), which a caller may pass over.
    bool acquire(const std::string& final_path);
    void release();

private:
    long long handle_ = -1;
    std::string path_;
};

// The names of the files of `folder` (empty: the current folder), folders
// left out, sorted by their bytes. Nothing when the folder cannot be listed.
std::optional<std::vector<std::string>> files_of_folder(const std::string& folder);

}  // namespace tabulix::platform
