// Sequential text files of one number a line, as the best-record file uses.
// Statements fail softly: each call reports whether it worked and a failed
// one changes nothing, so a caller can skip it and go on with the next.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>

// Gathers the numbers and replaces the file whole on Commit: an interrupted
// or failed write leaves the previous file as it was, and two programs
// saving at once leave one complete file or the other.
class TextOut {
public:
    // Follows symbolic links to the file they name, when each link is this
    // user's or belongs to that file's owner. False, and nothing is ever
    // written, when something other than a regular file is there, the
    // existing file may not be written by this user or has no write bit
    // for anyone, or a link is another user's.
    bool Open(const std::string& path);
    bool WriteNumber(int64_t value);  // decimal, "-" when negative, then CRLF
    // Writes a temporary file of its own beside the target, locked and with
    // the old file's mode, syncs it, gives it the old file's owner, renames
    // it into place and syncs the folder; then removes the temporaries that
    // killed saves left and no running game holds. Where the folder refuses
    // a new file, the existing file is rewritten in place. False when
    // nothing was saved.
    bool Commit();
    ~TextOut();

private:
    bool Replace(int fd, const std::string& temp);
    bool Rewrite();

    std::string target_, text_;
    bool open_ = false;
    int fd_ = -1;  // the existing file, open for writing; -1 for a new file
    mode_t mode_ = 0;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

class TextIn {
public:
    // Only a regular file opens; a pipe, a device or a folder reads as no
    // file, and opening never waits.
    bool Open(const std::string& path);
    // Reads the next line as a whole number that fits [lo, hi]. A line that is
    // no such number fails and is consumed, so reading goes on at the next
    // line; a line too long to be a number ends the reading.
    bool ReadNumber(int64_t lo, int64_t hi, int64_t& value);
    void Close();
    ~TextIn() { Close(); }

private:
    std::FILE* file_ = nullptr;
    bool ended_ = false;
};
