// SPDX-License-Identifier: MIT
// Le opzioni della riga di comando: valori di partenza, disegni, lingua, immagini
// senza finestra. Senza opzioni il programma parte come sempre.
#pragma once

#include <string>

// Legge le opzioni prima che si apra la finestra. Con --help o --version scrive il
// testo ed esce con 0; con un'opzione sbagliata scrive una riga d'errore ed esce con 2.
void opzioni(int argc, char** argv);

// Legge le opzioni senza uscire: da' -1 se il programma deve partire, 0 se ha finito
// (il testo da scrivere e' in `messaggio`), 2 per un errore (descritto in `messaggio`).
int leggi_opzioni(int argc, char** argv, std::string& messaggio);

// Fa, una volta sola e con la schermata principale disegnata, i passi chiesti dalle
// opzioni: l'ingresso dei valori, i disegni, il cambio e l'immagine da scrivere.
void opzioni_avvio();
