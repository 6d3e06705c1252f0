// Label text for the SDL2 backend: the Japanese fonts found through
// fontconfig, rendered with SDL2_ttf and kept per text so that a frame that
// shows the same labels again costs only the blend.
#pragma once
#include <cstdint>
#include <string>

#include "platform/toolkit.h"

namespace sdl {

// The file of the installed font of exactly this family, or empty.
std::string FontFile(const char* family);

// Opens the label fonts; Fatal when the Japanese font is not installed.
// Safe to call more than once.
void OpenFonts();
void CloseFonts();

// The LabelPainter of the real window: the label's solid back (unless
// transparent), then its text at the top of its box, aligned within the
// box's width, all cut at the box, at (clipRight, clipBottom) and at out.
void PaintLabel(Surface& out, const Label& label, int32_t ox, int32_t oy, int32_t clipRight,
                int32_t clipBottom);

}  // namespace sdl
