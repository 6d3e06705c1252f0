// The program folder, the current directory and file lookup.
#pragma once
#include <string>

// The folder that holds the program, without a trailing separator. Found from
// the executable's own path, never from the current directory.
const std::string& AppPath();

// Makes folder the current directory, where bare file names then resolve.
// Returns false when it cannot.
bool ChDir(const std::string& folder);

// The existing file whose name matches the last part of path ignoring
// letter case ("GESI_B.wav" finds "gesi_b.wav"); an exact match wins, and
// among the others the first in byte order.
// Empty when there is none. Relative paths resolve in the current directory.
std::string FindNoCase(const std::string& path);
