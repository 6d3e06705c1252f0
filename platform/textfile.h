// Sequential text files of one number a line, as the best-record file uses.
// Statements fail softly: each call reports whether it worked and a failed
// one changes nothing, so a caller can skip it and go on with the next.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// Writes to a file beside the target and renames it into place on Commit, so
// an interrupted or failed write leaves the previous file whole.
class TextOut {
public:
    bool Open(const std::string& path);
    bool WriteNumber(int64_t value);  // decimal, "-" when negative, then CRLF
    bool Commit();                    // flush, sync, rename; false leaves the old file
    ~TextOut();                       // without Commit the temporary is removed

private:
    std::FILE* file_ = nullptr;
    std::string path_, temp_;
    bool failed_ = false;
};

class TextIn {
public:
    bool Open(const std::string& path);
    // Reads the next line as a whole number that fits [lo, hi]. A line that is
    // no such number fails and is consumed, so reading goes on at the next line.
    bool ReadNumber(int64_t lo, int64_t hi, int64_t& value);
    void Close();
    ~TextIn() { Close(); }

private:
    std::FILE* file_ = nullptr;
};
