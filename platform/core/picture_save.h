// SPDX-License-Identifier: MIT
// Pictures of the screen as PNG files: where saved pictures go, and writing a file
// without ever replacing another by accident.
#pragma once

#include <ctime>
#include <string>

namespace platform {

// The folder for saved pictures, the first existing one of: XDG_PICTURES_DIR from the
// environment, XDG_PICTURES_DIR from user-dirs.dirs in $XDG_CONFIG_HOME (else
// ~/.config), ~/Pictures, the home folder. Only absolute folders count; empty when
// there is none (never the current folder).
std::string pictures_folder();

// Why `replace` may not write `path`, or empty when it may: it replaces only a regular
// file, or the regular file at the end of a symbolic link, or makes a new one.
std::string replace_refusal(const std::string& path);

// Writes the screen as it shows now, each colour index through the palette and each
// pixel as a `scale` x `scale` square, to the PNG file `path`. An existing file is
// replaced only with `replace`, only when it is a regular file (through its symbolic
// links), and then only once the new one is complete and on disk; it keeps its mode,
// and a file of several names keeps them all, written in place once its room is
// taken. A new file gets the umask's mode. On failure nothing is left at `path` that
// was not there before, and `error` says why.
bool write_screen_picture(const std::string& path, int scale, bool replace, std::string& error);

// Saves the screen at scale 1 in `folder` as vertamo-YYYYMMDD-HHMMSS.png for the local
// time `when`, or with -2, -3, ... before ".png" when that name is taken. Returns the
// file's path, or an empty string with `error` saying why nothing was saved.
std::string save_screen_in(const std::string& folder, std::time_t when, std::string& error);

}  // namespace platform
