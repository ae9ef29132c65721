// SPDX-License-Identifier: MIT
// The speaker: a square-wave tone and a millisecond wait.
#pragma once

// Starts a tone of `frequency` hertz; it sounds until nosound.
void sound(unsigned frequency);

// Stops the tone.
void nosound();

// Waits `delay_ms` milliseconds. With graphics open the window stays responsive.
void delay(unsigned delay_ms);
