// SPDX-License-Identifier: MIT
// Pictures of the screen as PNG files: where saved pictures go, and writing a file
// without ever replacing another by accident.
#pragma once

#include <ctime>
#include <string>

namespace platform {

// The folder for saved pictures: XDG_PICTURES_DIR from user-dirs.dirs in
// $XDG_CONFIG_HOME (else ~/.config) when it names an existing folder, else ~/Pictures
// when it exists, else the current folder.
std::string pictures_folder();

// Writes the screen as it shows now, each colour index through the palette and each
// pixel as a `scale` x `scale` square, to the PNG file `path`. An existing file is
// replaced only with `replace`, and then only once the new one is complete. On failure
// nothing is left at `path` that was not there before, and `error` says why.
bool write_screen_picture(const std::string& path, int scale, bool replace, std::string& error);

// Saves the screen at scale 1 in `folder` as vertamo-YYYYMMDD-HHMMSS.png for the local
// time `when`, or with -2, -3, ... before ".png" when that name is taken. Returns the
// file's path, or an empty string with `error` saying why nothing was saved.
std::string save_screen_in(const std::string& folder, std::time_t when, std::string& error);

}  // namespace platform
