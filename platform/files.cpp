#include "platform/files.h"

#include <strings.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string ExecutableFolder() {
    std::error_code ec;
    // Linux links this path to the running executable; if it cannot be read, the current directory
    // stands in.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

std::string& Folder() {
    static std::string folder = ExecutableFolder();
    return folder;
}

}  // namespace

const std::string& AppPath() { return Folder(); }

// Declared for tests and benchmarks only (tests/app_path.h).
void SetAppPath(const std::string& folder) { Folder() = folder; }

bool ChDir(const std::string& folder) { return ::chdir(folder.c_str()) == 0; }

// Among names that differ only in letter case the exact one wins, then the
// first in byte order, so the choice never hangs on the folder's order. A
// name that is no regular file (a dangling link) is passed over.
std::string FindNoCase(const std::string& path) {
    std::error_code ec;
    fs::path p(path);
    if (fs::is_regular_file(p, ec)) return path;
    fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    std::string name = p.filename().string();
    if (name.empty()) return {};
    std::string best;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string candidate = it->path().filename().string();
        std::error_code kind;
        if (::strcasecmp(candidate.c_str(), name.c_str()) == 0 && (best.empty() || candidate < best) &&
            it->is_regular_file(kind))
            best = candidate;
    }
    if (best.empty()) return {};
    return (p.has_parent_path() ? (dir / best) : fs::path(best)).string();
}
