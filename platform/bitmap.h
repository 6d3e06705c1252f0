// Windows bitmap files, read into surfaces and written from them.
#pragma once
#include <optional>
#include <string>

#include "platform/blit.h"

// Reads an uncompressed BMP of 1, 4, 8, 24 or 32 bits a pixel; pure white
// comes out all ones. Empty on any error.
std::optional<Surface> LoadBmp(const std::string& path);

// Writes a 24-bit BMP, or an 8-bit one with its palette when the surface
// has 256 colours or fewer. Returns false on any error.
bool SaveBmp(const Surface& s, const std::string& path);

// The picture named after a pane, from the pictures folder beside the
// program. A missing or broken picture is a broken installation: Fatal.
Surface LoadPicture(const std::string& paneName);
