#include "platform/textfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

bool TextOut::Open(const std::string& path) {
    path_ = path;
    temp_ = path + ".tmp";
    failed_ = false;
    file_ = std::fopen(temp_.c_str(), "wb");
    return file_ != nullptr;
}

bool TextOut::WriteNumber(int64_t value) {
    if (!file_) return false;
    if (std::fprintf(file_, "%lld\r\n", static_cast<long long>(value)) < 0) failed_ = true;
    return !failed_;
}

bool TextOut::Commit() {
    if (!file_) return false;
    bool ok = !failed_ && std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    if (ok) ok = std::rename(temp_.c_str(), path_.c_str()) == 0;
    if (!ok) std::remove(temp_.c_str());
    return ok;
}

TextOut::~TextOut() {
    if (file_) {
        std::fclose(file_);
        std::remove(temp_.c_str());
    }
}

bool TextIn::Open(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "rb");
    return file_ != nullptr;
}

bool TextIn::ReadNumber(int64_t lo, int64_t hi, int64_t& value) {
    if (!file_) return false;
    std::string line;
    int c;
    bool any = false, tooLong = false;
    while ((c = std::fgetc(file_)) != EOF) {
        any = true;
        if (c == '\n') break;
        // No number of ours is that long; the rest of the line is consumed all the same.
        if (line.size() < 64) line.push_back(char(c));
        else tooLong = true;
    }
    if (!any || tooLong) return false;
    // Blanks around the number are allowed, as text files written by hand have them.
    size_t b = 0, e = line.size();
    while (b < e && std::isspace(static_cast<unsigned char>(line[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(line[e - 1]))) --e;
    std::string digits = line.substr(b, e - b);
    if (digits.empty() || digits.size() > 24) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(digits.c_str(), &end, 10);
    if (errno != 0 || end != digits.c_str() + digits.size()) return false;
    if (v < lo || v > hi) return false;
    value = v;
    return true;
}

void TextIn::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}
