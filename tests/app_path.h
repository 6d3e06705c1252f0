// Points AppPath at another folder. Tests, the fuzz target and benchmarks
// run from the build folder, not from the program folder the game finds
// beside its executable; each sets the folder it plays from. The game itself
// never moves it.
#pragma once
#include <string>

void SetAppPath(const std::string& folder);
