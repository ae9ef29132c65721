#include "support/session.h"

#include "app/onde.h"
#include "graphics/grafica.h"
#include "graphics/mondo.h"

void reset_program_state() {
  a1 = p1 = f1 = a2 = p2 = f2 = 0;
  ka1 = kp1 = kf1 = ka2 = kp2 = kf2 = 0;
  canc_old = 0;
  lx = ly = xto = yto = ax = ay = 0;
}

void start_graphics(const headless::Script& user) {
  reset_program_state();
  headless::start(user);
  grafica();
  grafica_palette(0, 0);
}

int run_program(const headless::Script& user) {
  reset_program_state();
  headless::start(user);
  return vertamo_main();
}
