// Polled key state. The backend's message processing fills the array and
// GetAsyncKeyState only reads it; the headless backend writes it from scripts.
#pragma once
#include <cstdint>

// Virtual-key codes the game reads.
enum : int32_t {
    VK_ESCAPE = 27, VK_SPACE = 32, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39,
    VK_DOWN = 40, VK_S = 83, VK_X = 88, VK_Z = 90,
};

namespace keys {
// Held state by virtual-key code; written by the backend only.
void SetHeld(int32_t vk, bool held);
void ReleaseAll();
}  // namespace keys

// Below -256 (top bit set) while the key is held, 0 otherwise.
int16_t GetAsyncKeyState(int32_t vk);

// The game's test of a held key: GetAsyncKeyState below -256.
inline bool KeyHeld(int32_t vk) { return GetAsyncKeyState(vk) < -256; }
