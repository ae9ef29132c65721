// SPDX-License-Identifier: MIT
// Running the real program code headless, with a scripted user.
#pragma once

#include <string>
#include <vector>

#include "platform/backends/headless.h"

// The real entry point of the program, with its command line.
int vertamo_main(int argc, char** argv);
// The same with no options.
int vertamo_main();

// Sets the thirteen wave globals and the world window back to 0 and leaves the
// exploring mode, as at start.
void reset_program_state();

// Starts graphics headless with `user` as the script and the default palette loaded,
// as the program's start-up does before drawing.
void start_graphics(const headless::Script& user = headless::Script{});

// Runs the real main with `user` and returns its status.
int run_program(const headless::Script& user);
// The same with command-line options after the program's name.
int run_program(const headless::Script& user, std::vector<std::string> options);

// Ends a script as a user ends the program: a click on the close box.
headless::Script& click_close_box(headless::Script& user);

// The snapshot of that name; a test failure, and a black screen, when there is none.
const headless::Snapshot& snapshot_named(const char* name);

// The wave values a1, p1, f1, a2, p2, f2 now, and their previous copies.
std::vector<double> waves();
std::vector<double> previous_waves();
