// libFuzzer target: any bytes as the best-record file. The reader must not
// crash, the record never comes out negative, and a positive record is
// always the masked slot less the masking slot.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/files.h"
#include "play/m.h"
#include "tests/app_path.h"

namespace {

namespace fs = std::filesystem;

fs::path& Folder() {
    static fs::path dir;
    return dir;
}

void RemoveFolder() {
    std::error_code ec;
    fs::remove_all(Folder(), ec);
}

// One window for the whole run, in a private program folder that borrows
// the built game's pictures and goes away at exit.
M& Window() {
    static std::unique_ptr<M> m = [] {
        fs::path& dir = Folder();
        dir = fs::temp_directory_path() / ("garonpa-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::create_directory_symlink(fs::path(GAME_DIR) / "pictures", dir / "pictures");
        std::atexit(RemoveFolder);
        SetAppPath(dir.string());
        auto w = std::make_unique<M>();
        w->Load();
        return w;
    }();
    return *m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    M& m = Window();
    {
        std::ofstream out(M::RecordPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    // As at start-up, which HISCORE relies on.
    m.HiScore = 0;
    m.RecNum = {};
    m.HISCORE();
    if (m.HiScore < 0) __builtin_trap();
    if (m.HiScore > 0 &&
        int64_t(m.HiScore) != int64_t(m.RecNum[M::MaskedSlot]) - m.RecNum[M::MaskingSlot])
        __builtin_trap();
    if (m.form.caption != "ガロンパ大作戦  -------最高記録 " + std::to_string(m.HiScore)) __builtin_trap();
    return 0;
}
