// SPDX-License-Identifier: MIT
#include "support/session.h"

#include <gtest/gtest.h>

#include "app/extra.h"
#include "app/finestra.h"
#include "app/misura.h"
#include "app/onde.h"
#include "app/proiettore.h"
#include "app/risultante.h"
#include "app/storia.h"
#include "graphics/grafica.h"
#include "graphics/mondo.h"

// Brings the program's global state back to its starting values and runs its code under a scripted
// user. The state outlives a single run, so both start_graphics and run_program reset it before
// they start the headless backend with the script. start_graphics stops once the palette is
// loaded, while run_program goes on through the program's entry point.
void reset_program_state() {
  a1 = p1 = f1 = a2 = p2 = f2 = 0;
  ka1 = kp1 = kf1 = ka2 = kp2 = kf2 = 0;
  canc_old = 0;
  lx = ly = xto = yto = ax = ay = 0;
  esplora_azzera();
  proiettore_azzera();
  finestra_azzera();
  somma_azzera();
  misura_azzera();
  storia_azzera();
}

void start_graphics(const headless::Script& user) {
  reset_program_state();
  headless::start(user);
  grafica();
  grafica_palette(0, 0);
}

int vertamo_main() {
  // argv takes pointers to non-const char, so the name is a writable array and not a literal.
  char name[] = "vertamo";
  char* argv[] = {name, nullptr};
  return vertamo_main(1, argv);
}

int run_program(const headless::Script& user) {
  reset_program_state();
  headless::start(user);
  return vertamo_main();
}

int run_program(const headless::Script& user, std::vector<std::string> options) {
  options.insert(options.begin(), "vertamo");
  std::vector<char*> argv;
  // These pointers lead into the strings of `options`, so that vector must not change after this
  // loop.
  for (std::string& option : options) argv.push_back(option.data());
  argv.push_back(nullptr);
  reset_program_state();
  headless::start(user);
  return vertamo_main(static_cast<int>(options.size()), argv.data());
}

headless::Script& click_close_box(headless::Script& user) { return user.wait(50).click(10, 10); }

const headless::Snapshot& snapshot_named(const char* name) {
  // Static because the function returns a reference; a missing name records a failure and the test
  // carries on with this screen.
  static const headless::Snapshot none{"", 0, std::vector<std::uint8_t>(640 * 480, 0), 0, false};
  const headless::Snapshot* s = headless::find_snapshot(name);
  EXPECT_NE(s, nullptr) << "no snapshot " << name;
  return s ? *s : none;
}

std::vector<double> waves() { return {a1, p1, f1, a2, p2, f2}; }

std::vector<double> previous_waves() { return {ka1, kp1, kf1, ka2, kp2, kf2}; }
