// Running the real program code headless, with a scripted user.
#pragma once

#include "platform/headless.h"

// The real entry point of the program.
int vertamo_main();

// Sets the thirteen wave globals and the world window back to 0, as at start.
void reset_program_state();

// Starts graphics headless with `user` as the script and the default palette loaded,
// as the program's start-up does before drawing.
void start_graphics(const headless::Script& user = headless::Script{});

// Runs the real main with `user` and returns its status.
int run_program(const headless::Script& user);
