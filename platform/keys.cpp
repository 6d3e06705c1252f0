#include "platform/keys.h"

#include <array>
#include <cstddef>

namespace {
std::array<bool, 256> held{};
}

void keys::SetHeld(int32_t vk, bool down) {
    if (vk >= 0 && vk < 256) held[size_t(vk)] = down;
}

void keys::ReleaseAll() { held.fill(false); }

int16_t GetAsyncKeyState(int32_t vk) {
    if (vk < 0 || vk >= 256 || !held[size_t(vk)]) return 0;
    return int16_t(-32767);  // 0x8001: down now, and pressed since the last call
}
