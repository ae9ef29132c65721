// SPDX-License-Identifier: MIT
// The world-coordinate mapping and the angle helpers on a table of cases whose results
// depend on the arithmetic's precision: each mapped case lands one pixel elsewhere
// when computed in double or in quad precision. The same program runs natively and,
// built for the page, under node, so both builds must give the same pixels.
//
// It links the world toolkit alone, over stand-ins that record what it draws.
#include <cstdio>

#include "graphics/mondo.h"
#include "platform/pc/graphics.h"
#include "platform/pc/speaker.h"

namespace {

int last_x, last_y, pixels;

struct Mapped {
  double k0, k1, world;
  int span;  // 640: a column of f_window(k0, 0, k1, 480); 480: a row of f_window(0, k0, 640, k1)
  int expected;
};

const Mapped kMapped[] = {
    {-6.6950852557673031, 117.92653636585433, 4.0145853523408075, 640, 55},
    {-150.91081776417624, 155.27523690449709, 108.70944109030305, 480, 406}, // quad 407 double 407
    {-183.52140792787759, 12.312280115537135, -11.248960477186198, 640, 562}, // quad 563 double 563
    {39.203348390181645, 128.07482344256255, 46.563017417956935, 640, 52}, // quad 53 double 53
    {-164.76510557080115, 182.24502480806433, 164.89451828912104, 640, 607}, // quad 608 double 608
    {-171.37452725044943, -64.92477558755823, -101.29510740571273, 480, 315}, // quad 316 double 316
    {-76.17805866448775, 70.129695141600564, 27.380398326384128, 640, 453}, // quad 452 double 452
    {-192.13413209123379, 10.882311783338707, 9.6134590091226126, 480, 477}, // quad 476 double 476
    {-133.55256521602308, -49.709644639408424, -40.277316074539279, 480, 533}, // quad 534 double 534
    {-154.75599546014917, 66.447822905254839, -25.259593458735587, 480, 281}, // quad 280 double 280
    {-24.043376882211788, 20.673208233519603, 12.847805838266609, 640, 527}, // quad 528 double 528
    {-182.88313349058342, 48.390297465976488, -52.43046384164883, 640, 360}, // quad 361 double 361
    {-72.948748540035098, -16.365915528080393, -20.727508906085237, 480, 443}, // quad 442 double 442
    {-15.187277129499108, 73.592510285729759, -1.5928721815421891, 640, 98}, // quad 97 double 97
    {-151.73532285358897, -22.25263002807884, -117.13916586427297, 640, 170}, // quad 171 double 171
    {-19.017782029659827, 1.8120790354640519, -7.1707985488706214, 640, 363}, // quad 364 double 364
    {-68.706081593760899, 125.54447873748018, 3.7331898630977456, 480, 179}, // quad 178 double 178
};

struct Rotated {
  float x, y, x0, y0, angle, x1, y1;
};

const Rotated kRotated[] = {
    {0x1p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x1.68p+6f, -0x1.777a5cp-25f, 0x1p+0f},
    {0x1.d9999ap+1f, -0x1.19999ap+1f, 0x1.19999ap+0f, 0x1.99999ap-2f, 0x1.0a6666p+5f, 0x1.2cd5f4p+2f, -0x1.61ef7p-2f},
    {0x1.91p+6f, 0x1.ep+2f, -0x1.9p+1f, 0x1p+1f, -0x1.0f8p+8f, -0x1.7ab19p+2f, 0x1.a5ef28p+6f},
    {0x1.99999ap-4f, 0x1.99999ap-3f, 0x1.333334p-2f, 0x1.99999ap-2f, 0x1.0624dep-10f, 0x1.999d44p-4f, 0x1.9997c6p-3f},
};

struct Angle {
  float degrees, radians, degrees_of_same_number;
};

const Angle kAngles[] = {
    {0x1p+0f, 0x1.1df46ap-6f, 0x1.ca5dc2p+5f},
    {0x1.68p+5f, 0x1.921fb6p-1f, 0x1.4249ecp+11f},
    {0x1.edd2f2p+6f, 0x1.13cda8p+1f, 0x1.ba182p+12f},
    {-0x1.684p+9f, -0x1.926732p+3f, -0x1.428338p+15f},
};

}  // namespace

void putpixel(int x, int y, int) {
  last_x = x;
  last_y = y;
  ++pixels;
}
void line(int, int, int, int) {}
void sound(unsigned) {}
void nosound() {}
void delay(unsigned) {}

int main() {
  int failures = 0;
  for (const Mapped& c : kMapped) {
    pixels = 0;
    if (c.span == 640) {
      f_window(c.k0, 0, c.k1, 480);
      f_putpixel(c.world, 0, 1);
    } else {
      f_window(0, c.k0, 640, c.k1);
      f_putpixel(0, c.world, 1);
    }
    const int got = c.span == 640 ? last_x : last_y;
    if (pixels != 1 || got != c.expected) {
      std::printf("mapped %.17g in [%.17g, %.17g] onto %d: %d, expected %d\n", c.world, c.k0, c.k1,
                  c.span, got, c.expected);
      ++failures;
    }
  }
  for (const Rotated& c : kRotated) {
    float x1 = 0, y1 = 0;
    rotax(c.x, c.y, c.x0, c.y0, c.angle, x1, y1);
    if (x1 != c.x1 || y1 != c.y1) {
      std::printf("rotax(%a, %a, %a, %a, %a): (%a, %a), expected (%a, %a)\n", c.x, c.y, c.x0, c.y0,
                  c.angle, x1, y1, c.x1, c.y1);
      ++failures;
    }
  }
  for (const Angle& c : kAngles) {
    if (grad_rad(c.degrees) != c.radians || rad_grad(c.degrees) != c.degrees_of_same_number) {
      std::printf("angles of %a: %a and %a, expected %a and %a\n", c.degrees, grad_rad(c.degrees),
                  rad_grad(c.degrees), c.radians, c.degrees_of_same_number);
      ++failures;
    }
  }
  std::printf("%d of the world-coordinate cases differ\n", failures);
  return failures == 0 ? 0 : 1;
}
