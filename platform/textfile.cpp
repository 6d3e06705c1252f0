#include "platform/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>

namespace {

// The folder part of a path, "." for a bare name.
std::string Parent(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path a chain of symbolic links ends at, with what lies there
// (`exists` false for a name still to be made). Empty for a loop or a link
// that cannot be read.
std::string FollowLinks(std::string path, struct stat& st, bool& exists) {
    for (int hops = 0; hops < 40; ++hops) {
        if (::lstat(path.c_str(), &st) != 0) {
            exists = false;
            return errno == ENOENT ? path : std::string();
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            return path;
        }
        char link[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link);
        if (n <= 0 || size_t(n) == sizeof link) return {};
        std::string next(link, size_t(n));
        path = next[0] == '/' ? next : Parent(path) + "/" + next;
    }
    return {};
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// A new, empty file of a name no other program holds, beside `target`:
// its name plus a dot and a suffix. -1 when the folder takes no new file.
int MakeTemporary(const std::string& target, std::string& name) {
    static unsigned serial = 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    uint64_t seed = uint64_t(now.tv_nsec) ^ (uint64_t(now.tv_sec) << 30) ^ (uint64_t(::getpid()) << 40);
    for (int tries = 0; tries < 100; ++tries) {
        uint64_t x = seed + 0x9E3779B97F4A7C15ull * ++serial;
        x = (x ^ (x >> 31)) * 0xBF58476D1CE4E5B9ull;
        x ^= x >> 29;
        static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        name = target + ".";
        for (int i = 0; i < 8; ++i, x /= 62) name += kChars[x % 62];
        // Made with the umask's usual mode, like any new file; an existing
        // file's mode is put on it before it takes that file's place.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool TextOut::Open(const std::string& path) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    text_.clear();
    open_ = false;
    struct stat st{};
    bool exists = false;
    target_ = FollowLinks(path, st, exists);
    if (target_.empty()) return false;
    if (exists) {
        // Never replace a folder, a pipe or a device; and a file its owner
        // made read-only, or that this user may not write, stays as it is.
        if (!S_ISREG(st.st_mode)) return false;
        fd_ = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) return false;
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            return false;
        }
        mode_ = st.st_mode & 07777;
        uid_ = st.st_uid;
        gid_ = st.st_gid;
    }
    open_ = true;
    return true;
}

bool TextOut::WriteNumber(int64_t value) {
    if (!open_) return false;
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    text_.append(digits, end);
    text_ += "\r\n";
    return true;
}

bool TextOut::Commit() {
    if (!open_) return false;
    open_ = false;
    std::string temp;
    const int fd = MakeTemporary(target_, temp);
    // A folder that refuses new files still lets its writable file be
    // written; a full disk does not, and emptying the file could lose it.
    const bool refused = fd < 0 && (errno == EACCES || errno == EPERM);
    const bool ok = fd >= 0 ? Replace(fd, temp) : refused && Rewrite();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return ok;
}

// The whole file under its temporary name, then renamed over the target: a
// reader sees the old file or the new one, never a part. On failure the old
// file is still whole.
bool TextOut::Replace(int fd, const std::string& temp) {
    bool ok = WriteAll(fd, text_);
    if (ok && fd_ >= 0) {
        // As root the owner is put back; anyone else owns it already or
        // cannot give it away, and the file becomes theirs.
        if (uid_ != ::geteuid() || gid_ != ::getegid()) (void)::fchown(fd, uid_, gid_);
        ok = ::fchmod(fd, mode_) == 0;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), target_.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The new name must outlast a power cut as well.
    const int dir = ::open(Parent(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Emptied and written over, as a file is opened for writing; only for an
// existing file.
bool TextOut::Rewrite() {
    if (fd_ < 0) return false;
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return false;
    return WriteAll(fd_, text_) && ::fsync(fd_) == 0;
}

TextOut::~TextOut() {
    if (fd_ >= 0) ::close(fd_);
}

bool TextIn::Open(const std::string& path) {
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !(file_ = ::fdopen(fd, "rb"))) {
        ::close(fd);
        return false;
    }
    ended_ = false;
    return true;
}

bool TextIn::ReadNumber(int64_t lo, int64_t hi, int64_t& value) {
    if (!file_ || ended_) return false;
    // No number of ours, blanks around it included, comes near this; a longer
    // line is no record file's, and may be endless (a file of zeros).
    constexpr size_t kLongest = 64;
    std::string line;
    int c;
    bool any = false;
    while ((c = std::fgetc(file_)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (line.size() == kLongest) {
            ended_ = true;
            return false;
        }
        line.push_back(char(c));
    }
    if (!any) return false;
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
