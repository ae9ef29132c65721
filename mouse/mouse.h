// SPDX-License-Identifier: MIT
// Funzioni del mouse sui servizi del driver (interruzione 33h).
#pragma once

void mousereset();   // azzeramento software del driver (21h)
int mouseinit();     // 1 se il driver segnala il mouse (00h)
void mostramouse();  // mostra il cursore (01h)
void nascondimouse();  // nasconde il cursore (02h)
void coordmouse(int& x, int& y);  // posizione del puntatore (03h)
void mouseimpostaposizione(int x, int y);  // sposta il puntatore (04h)
// Stato dei pulsanti e pressioni del pulsante dato dall'ultima domanda (05h).
void mouseottinfoppremuto(int& stato, int& conteggio, int pulsante);
// Stato dei pulsanti e rilasci del pulsante dato dall'ultima domanda (06h).
void mouseottinfoprilasciato(int& stato, int& conteggio, int pulsante);
// Campo del puntatore: prima in orizzontale (07h), poi in verticale (08h).
void mouseimpostafinestra(int minx, int miny, int maxx, int maxy);

int mousespremuto();     // 1 se e' giu' il solo pulsante sinistro
int mousedpremuto();     // 1 se e' giu' il solo pulsante destro
int mousesrilasciato();  // 1 se il sinistro e' stato rilasciato e nessuno e' giu'
int mousedrilasciato();  // 1 se il destro e' stato rilasciato e nessuno e' giu'
int mousepremuto();      // 1 se il sinistro e poi il destro risultano giu' da soli
// 1 se il puntatore e' nel rettangolo da (x, y) a (x1, y1), bordi compresi.
int getmouse(int x, int y, int x1, int y1);
int mousepulsanti();     // pulsanti giu' ora, un bit ciascuno (03h)
