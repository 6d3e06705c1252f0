#include "platform/textfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace {

// The folder part of a path, "." for a bare name.
std::string Parent(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path a chain of symbolic links ends at, with what lies there
// (`exists` false for a name still to be made) and the owner of each link
// on the way. Empty for a loop or a link that cannot be read.
std::string FollowLinks(std::string path, struct stat& st, bool& exists, std::vector<uid_t>& owners) {
    for (int hops = 0; hops < 40; ++hops) {
        if (::lstat(path.c_str(), &st) != 0) {
            exists = false;
            return errno == ENOENT ? path : std::string();
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            return path;
        }
        owners.push_back(st.st_uid);
        char link[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link);
        if (n <= 0 || size_t(n) == sizeof link) return {};
        std::string next(link, size_t(n));
        path = next[0] == '/' ? next : Parent(path) + "/" + next;
    }
    return {};
}

// A link is followed only where this user would be trusted with what it
// leads to: the link is this user's, or its owner owns that file too. A
// name still to be made is only made through this user's own links, so
// nobody else's link can have a file made where they could not make it.
bool Trusted(const std::vector<uid_t>& owners, uid_t fileOwner) {
    const uid_t me = ::geteuid();
    return std::all_of(owners.begin(), owners.end(), [&](uid_t o) { return o == me || o == fileOwner; });
}

// The whole text from the start of the file, over whatever it holds.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Temporaries are the target's name, a dot, 8 letters or digits and
// ".tmp": a name no player gives a file of their own, so one left behind
// can be recognised and removed.
constexpr char kTempEnd[] = ".tmp";
constexpr size_t kTempLetters = 8;

bool IsTemporaryOf(const std::string& name, const std::string& base) {
    const size_t end = sizeof kTempEnd - 1;
    if (name.size() != base.size() + 1 + kTempLetters + end) return false;
    if (name.compare(0, base.size(), base) != 0 || name[base.size()] != '.') return false;
    if (name.compare(name.size() - end, end, kTempEnd) != 0) return false;
    const auto letters = name.begin() + std::ptrdiff_t(base.size() + 1);
    return std::all_of(letters, letters + kTempLetters, [](char c) { return std::isalnum((unsigned char)c); });
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A new, empty file of a name no other program holds, beside `target`,
// locked for as long as it is open so that no other game's save takes it
// for one left behind. Made with `mode` and never a looser one: an existing
// file's own mode, or the umask's usual one for a new file. -1 when the
// folder takes no new file.
int MakeTemporary(const std::string& target, mode_t mode, std::string& name) {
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
        for (size_t i = 0; i < kTempLetters; ++i, x /= 62) name += kChars[x % 62];
        name += kTempEnd;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // Another save may have found it unlocked and removed it in the
        // moment before the lock; then it is made again.
        struct stat held{}, named{};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 &&
            SameFile(held, named))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Removes the temporaries of `target` that saves killed before their end
// left in its folder; one that a running game holds locked stays.
void RemoveLeftTemporaries(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    DIR* entries = ::opendir(Parent(target).c_str());
    if (!entries) return;
    const int dir = ::dirfd(entries);
    while (const dirent* e = ::readdir(entries)) {
        if (!IsTemporaryOf(e->d_name, base)) continue;
        struct stat named{}, held{};
        if (::fstatat(dir, e->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) continue;
        const int fd = ::openat(dir, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        // Still the file that is locked now, not one made since under that name.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            ::fstatat(dir, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named))
            ::unlinkat(dir, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(entries);
}

}  // namespace

bool TextOut::Open(const std::string& path) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    text_.clear();
    open_ = false;
    struct stat st{};
    bool exists = false;
    std::vector<uid_t> links;
    target_ = FollowLinks(path, st, exists, links);
    if (target_.empty()) return false;
    if (!exists) {
        mode_ = 0666;  // as any new file, less the umask
        open_ = Trusted(links, ::geteuid());
        return open_;
    }
    // Never replace a folder, a pipe or a device.
    if (!S_ISREG(st.st_mode)) return false;
    fd_ = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd_ < 0) return false;
    // A file that this user may not write, or with no write bit for anyone
    // (read-only by its owner's choice, even to root), stays as it is.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || !(st.st_mode & 0222) || !Trusted(links, st.st_uid)) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    mode_ = st.st_mode & 07777;
    uid_ = st.st_uid;
    gid_ = st.st_gid;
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
    const int fd = MakeTemporary(target_, mode_ & 0777, temp);
    // A folder that refuses new files still lets its writable file be
    // written; any other failure (a full disk, no descriptor left) saves
    // nothing rather than write over the only copy.
    const bool refused = fd < 0 && (errno == EACCES || errno == EPERM);
    const bool ok = fd >= 0 ? Replace(fd, temp) : refused && Rewrite();
    if (fd >= 0) RemoveLeftTemporaries(target_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return ok;
}

// The whole file under its temporary name, then renamed over the target: a
// reader sees the old file or the new one, never a part. On failure the old
// file is still whole. The temporary stays open, and so locked, until it
// has its place or is gone.
bool TextOut::Replace(int fd, const std::string& temp) {
    bool ok = WriteAll(fd, text_);
    if (ok && fd_ >= 0) {
        // As root the owner is put back; anyone else owns it already or
        // cannot give it away, and the file becomes theirs.
        if (uid_ != ::geteuid() || gid_ != ::getegid()) (void)::fchown(fd, uid_, gid_);
        ok = ::fchmod(fd, mode_) == 0;
    }
    ok = ::fsync(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), target_.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    ::close(fd);
    if (!ok) return false;
    // The new name must outlast a power cut as well.
    const int dir = ::open(Parent(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Only for an existing file. The new text goes over the old from the start
// in one write and only then is the old tail cut off, so the file never
// holds less than a whole record: a reader stops after 62 lines and never
// sees a tail left for a moment. Locked, so two games doing this at once
// cannot cut each other's text.
bool TextOut::Rewrite() {
    if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) return false;
    return WriteAll(fd_, text_) && ::ftruncate(fd_, off_t(text_.size())) == 0 && ::fsync(fd_) == 0;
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
