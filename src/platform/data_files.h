// Where the game finds the files it loads: fonts and images.
//
// A file is looked for first in "data/" under the working directory, so a game started from its source folder
// uses the files beside it, and then in the installed data folder. That folder lies at a fixed place relative to
// the executable, fixed when the game is configured (an executable in <prefix>/games reads
// <prefix>/share/games/tidewater), so an install under any prefix finds its own data. The lookup is made per
// file: an unrelated "data/" folder in the player's home does not hide the installed game's files.
#pragma once

#include <string>
#include <vector>

// The places tried for a data file such as "cursor.bmp", in order: "data/cursor.bmp", then the file in the
// installed data folder (left out when that folder cannot be known).
std::vector<std::string> DataCandidates(const std::string& name);

// The first of DataCandidates that is a file; the one under the working directory when none is.
std::string DataPath(const std::string& name);

// True when DataPath would find the file in one of the places.
bool DataFileFound(const std::string& name);

// The installed data folder, found from the executable's own location; empty when that cannot be read.
std::string InstalledDataFolder();

// Tests point the installed data folder elsewhere; an empty text goes back to the one found from the executable.
void SetInstalledDataFolder(const std::string& folder);
