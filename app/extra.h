// SPDX-License-Identifier: MIT
// The extras beside the original flow, answered on keys the menu otherwise ignores.
#pragma once

#include "platform/core/events.h"

// Answers the command keys pressed since the last call (arrows, function keys).
void tasti_extra();
// Answers one command key.
void rispondi_al_tasto(const platform::Event& tasto);

// 1 once a new entry has given the waves their values.
extern int onde_date;
// A new entry has given the waves their values.
void onde_nuove();

// Exploring by keys at the menu: one of the six values, chosen with Left and Right and
// shown in the value panel, changed with Up and Down and redrawn at once.
// Moves the choice by `verso` (-1 Left, +1 Right); the first press only shows it.
void esplora_scegli(int verso);
// Changes the chosen value by `passi` of its step.
void esplora_cambia(int passi);
// Redraws once for all the changes since the last redraw.
void esplora_disegna();
// Ends the mode on Esc or on any mouse button; the value panel is emptied.
void esplora_controlla();
// Leaves the mode and forgets the choice, as at start.
void esplora_azzera();

// Gives the window the corner emblem as its icon; the screen stays as it was.
void icona_finestra();
