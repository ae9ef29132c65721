// SPDX-License-Identifier: MIT
// La passata per colonne: accende i punti che la passata passo per passo accenderebbe,
// senza fare tutti i passi.
//
// I passi di una colonna sono troppi per farli (somma / 5, fino a 10^13), ma i valori
// che il ciclo calcolerebbe si conoscono senza i passi prima: x e' una successione
// aritmetica per ogni ottava (platform/numbers/step_runs.h), e la fase dell'argomento
// q * 0.01 * x + g * 0.1 e' lineare nel passo, con uno scarto noto dovuto agli
// arrotondamenti. Una riga della colonna si accende se un passo vero, calcolato con le
// stesse espressioni e lo stesso seno del ciclo, cade nella riga: quel passo e' il
// testimone. Una riga resta spenta se nessun passo puo' cadervi: i passi la cui fase
// puo' dare un valore nella riga (i candidati) sono stati valutati tutti, e nessuno vi
// cade. I candidati vengono da una rotazione della fase (platform/numbers/rotation.h), da
// due insieme come punti di un reticolo (platform/numbers/lattice_box.h), dai valori
// della griglia di un argomento grande, o, vicino agli estremi della somma, dalle creste
// dell'onda piu' veloce.
//
// Quando la curva si muove meno di una riga per passo (e lo si prova dai limiti degli
// arrotondamenti) accende nella colonna tutte le righe fra il suo minimo e il suo
// massimo, e bastano i testimoni degli estremi. Altrimenti ogni riga ha il suo.
//
// Con colonne fino a 2^17 passi ogni riga e' decisa cosi'. Oltre, una ricerca si ferma
// dopo 2^18 candidati, e quando la passata ne ha esaminati candidati_per_passata (e
// un'onda, oltre a quelli, un ottavo di essi per se') le righe ancora aperte non si
// cercano piu': la riga si decide senza la prova (accesa se vi si aspetta almeno un
// passo), e si conta in righe_senza_prova.
#pragma once

// I candidati che una passata esamina al piu' nelle colonne lunghe (2^21).
extern long candidati_per_passata;
// Le righe decise senza la prova, perche' la ricerca di un passo che vi cadesse si e'
// fermata a un limite: da quando il programma e' partito.
extern int righe_senza_prova;
// Perche' una riga e' rimasta senza prova: la passata aveva gia' esaminato tutti i suoi
// candidati, o la ricerca ha esaminato tutti i suoi (fra i passi delle scelte, o vicino
// alle creste dell'onda piu' veloce).
enum MotivoSenzaProva { senza_prova_passata, senza_prova_fra_scelte, senza_prova_creste, motivi_senza_prova };
// Se c'e', sente ogni riga decisa senza prova: la colonna, la curva, l'intervallo dei
// valori cercati, i passi che vi si aspettano, se la riga si e' accesa e perche'.
extern void (*annota_senza_prova)(int colonna, int curva, double da, double a, double attesi, int accesa, int motivo);

// Una passata delle tre curve con i valori e i colori dati: 1 se Esc l'ha interrotta,
// 0 se e' finita, -1 (senza disegnare nulla) se x smette di avanzare prima di 595.
int passata_per_colonne(double b1, double q1, double g1, double b2, double q2, double g2,
                        int c1, int c2, int cs);
