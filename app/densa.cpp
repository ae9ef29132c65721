// SPDX-License-Identifier: MIT
#include "app/densa.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "app/bande.h"
#include "app/onde.h"
#include "platform/core/system.h"
#include "platform/numbers/lattice_box.h"
#include "platform/numbers/quick_sine.h"
#include "platform/numbers/rotation.h"
#include "platform/numbers/sine.h"
#include "platform/numbers/sine_arcs.h"
#include "platform/numbers/step_runs.h"
#include "platform/pixels/point_batch.h"

using platform::Arc;
using platform::LinearPhase;
using platform::Turns;

// Quanto il seno della libreria puo' scostarsi dal seno vero: meno di un'unita'
// dell'ultima cifra, cioe' 2^-53 per valori fino a 1; qui quattro volte tanto.
static const double tau = 0x1p-51;
static const Turns giro = ~Turns{0};

// I valori della passata: ampiezza, pulsazione * 0.01 e fase * 0.1 delle due onde.
static double ampiezza[2], pulsazione[2], fase[2];
static const double asse[2] = {yo1, yo2};
// Le bande: un valore si disegna se basso < valore < alto.
static const int basso[3] = {117, 217, 317}, alto[3] = {203, 303, 463};
static const platform::StepSequence* passi;
// I passi da 0 a finiti[curva] - 1 hanno argomenti e ampiezze finiti per la curva: dopo, i
// valori non sono numeri o sono infiniti, e non si disegnano.
static std::uint64_t finiti[3];
static int interrotta;
static unsigned valutati;
// La colonna corrente: i suoi passi per ogni curva (i limiti dei seni delle onde piu'
// avanti).
static std::uint64_t col_da, col_a[3];

// Il passo k della successione, come lo da' passi->at(k): con la corsa dell'ultimo passo
// chiesto, se lo contiene, senza cercarla fra le corse.
static const platform::StepRun* corsa_recente;
static double x_passo(std::uint64_t k) {
  if (!corsa_recente || k - corsa_recente->first >= corsa_recente->count) corsa_recente = &passi->run_of(k);
  return corsa_recente->start + static_cast<double>(k - corsa_recente->first) * corsa_recente->increment;
}

// Un passo come lo calcola il ciclo.
static double seno(int onda, double x) { return platform::sine(pulsazione[onda] * x + fase[onda]); }
static double valore(int onda, double s) { return s * ampiezza[onda] + asse[onda]; }
static double somma(double y1, double y2) { return y1 - yo1 + y2 - yo2 + ys; }
static double valore_passo(int curva, double x) {
  if (curva < 2) return valore(curva, seno(curva, x));
  return somma(valore(0, seno(0, x)), valore(1, seno(1, x)));
}

// Quanto il valore di una curva calcolato con quick_sine puo' scostarsi da quello del
// ciclo, due volte tanto: per un'onda |b| (E + 2^-52) e gli arrotondamenti del prodotto e
// della somma, sotto |b| E + 2^-49 (|b| + |asse|); per la somma i due e i suoi quattro
// arrotondamenti.
static double scarto_valore[3];

static void prepara_scarti() {
  const double e = platform::kQuickSineBound;
  for (int onda = 0; onda < 2; ++onda) {
    const double b = std::fabs(ampiezza[onda]);
    scarto_valore[onda] = 2 * (b * e + 0x1p-49 * (b + asse[onda])) + 0x1p-52;
  }
  scarto_valore[2] = scarto_valore[0] + scarto_valore[1] +
                     2 * 0x1p-49 * (std::fabs(ampiezza[0]) + std::fabs(ampiezza[1]) + yo2 + ys + 1);
}

// Il valore di una curva al passo x, o uno che cade strettamente fra gli stessi due
// interi: i test con le righe e con i bordi delle bande danno lo stesso. Con il seno
// veloce dove il suo scarto lo garantisce, altrimenti con quello del ciclo.
static double valore_certo(int curva, double x) {
  const auto veloce = [&](int onda) {
    return valore(onda, platform::quick_sine(pulsazione[onda] * x + fase[onda]));
  };
  const double v = curva < 2 ? veloce(curva) : somma(veloce(0), veloce(1));
  const double parte = v - std::floor(v);
  if (scarto_valore[curva] < parte && parte < 1 - scarto_valore[curva]) return v;
  return valore_passo(curva, x);
}

// Una ricerca che non trova un passo entro tanti candidati si ferma, senza la prova che
// nessun passo cada nella riga; si contano. Con colonne fino a 2^17 passi (somme fino a
// 655 360) nessuna ricerca si ferma; oltre, ognuna ha 2^18 candidati, e quando la
// passata ne ha gia' esaminati candidati_per_passata nessuno: una passata resta breve
// (ad ampiezza 10^8 e somme da 10^10 le passate li usano tutti). La riga allora si
// accende se vi si aspetta almeno un passo e sta fra i valori dei passi sparsi della
// colonna (senza_prova).
int righe_senza_prova;
void (*annota_senza_prova)(int colonna, int curva, double da, double a, double attesi, int accesa, int motivo);

// Il limite che ha fermato la ricerca in corso (MotivoSenzaProva).
static int motivo = senza_prova_fra_scelte;

static long prove_rimaste = LONG_MAX, lavoro_passata;
long candidati_per_passata = 1L << 21;
static int fuori_limite, colonna_corrente;
// Ogni onda ha, oltre a quelli della passata, candidati propri (un ottavo di quelli):
// le sue righe costano poco, e non restano senza prova solo perche' la somma ha gia'
// speso tutti i candidati della passata. curva_corrente e' la curva delle ricerche in
// corso.
static long lavoro_onda[2];
static int curva_corrente;

static int colonna_lunga() { return col_a[2] - col_da > (1u << 17); }
static int lavoro_finito() {
  return colonna_lunga() && lavoro_passata >= candidati_per_passata &&
         (curva_corrente == 2 || lavoro_onda[curva_corrente] >= candidati_per_passata / 8);
}

static void limita_prove() {
  prove_rimaste = colonna_lunga() ? 1L << 18 : LONG_MAX;
  fuori_limite = 0;
}

static double passi_attesi(int curva, double da, double a);

// I valori piu' bassi e piu' alti di ogni curva fra i passi sparsi della colonna (vuoti,
// se la colonna non ne ha avuti).
static double visti_da[3], visti_a[3];

// Una riga senza prova: accesa se vi si aspetta almeno un passo e sta fra i valori che
// i passi sparsi della colonna hanno avuto. Oltre quei valori la curva puo' non
// arrivare: con pulsazioni in un rapporto semplice i suoi estremi restano lontani da
// quelli delle fasi indipendenti dei passi attesi.
static int senza_prova(int curva, double da, double a, int perche) {
  ++righe_senza_prova;
  const double attesi = passi_attesi(curva, da, a);
  const int fra_i_visti = !(visti_da[curva] <= visti_a[curva]) || (visti_da[curva] <= da && a <= visti_a[curva]);
  const int accesa = attesi >= 1 && fra_i_visti;
  if (annota_senza_prova) annota_senza_prova(colonna_corrente, curva, da, a, attesi, accesa, perche);
  return accesa;
}

// La fine di una ricerca limitata di un passo con il valore della curva in [da, a].
static int esito_limitato(int esito, int curva, double da, double a) {
  prove_rimaste = LONG_MAX;
  if (!fuori_limite) return esito;
  fuori_limite = 0;
  return senza_prova(curva, da, a, motivo);
}

// In una ricerca breve (in_breve) anche ogni linea di una scatola che la ricerca visita
// conta come un candidato: le linee senza punti possono essere molte.
static int in_breve;
static int fermati();
static int ferma_linea() { return in_breve && fermati(); }

// Ogni tanto la finestra va servita anche dentro una colonna lunga.
static int fermati() {
  ++lavoro_passata;
  if (curva_corrente < 2) ++lavoro_onda[curva_corrente];
  if (--prove_rimaste < 0) fuori_limite = 1;
  if (++valutati % 16384 == 0 && platform::service_long_drawing()) interrotta = 1;
  return interrotta || fuori_limite;
}

static double sopra(double v) { return std::nextafter(v, INFINITY); }
static double sotto(double v) { return std::nextafter(v, -INFINITY); }
// 2^e, come std::ldexp(1.0, e).
static double due_alla(int e) {
  if (e < -1022 || e > 1023) return std::ldexp(1.0, e);
  const std::uint64_t bits = static_cast<std::uint64_t>(e + 1023) << 52;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
static double unita(double v) { return v > 0 && std::isfinite(v) ? due_alla(std::ilogb(v) - 52) : 0; }

// ---- Passi attesi ----

// La parte delle fasi con il valore b sin(fase) + asse in [da, a], per fasi uniformi,
// allargando l'intervallo di `largo`: gli arrotondamenti del seno e del valore portano
// nella riga anche i passi appena fuori, e alle creste, dove il seno arrotondato e' 1 per
// un tratto di fasi, sono i soli che vi arrivano.
static double parte_onda(double b, double asse_onda, double da, double a, double largo) {
  const double pi = 3.141592653589793;
  if (!std::isfinite(b)) return 0;
  if (b == 0) return asse_onda >= da && asse_onda <= a ? 1 : 0;
  const double s_da = std::max(-1.0, std::min(1.0, (da - largo - asse_onda) / std::fabs(b)));
  const double s_a = std::max(-1.0, std::min(1.0, (a + largo - asse_onda) / std::fabs(b)));
  return s_a > s_da ? (std::asin(s_a) - std::asin(s_da)) / pi : 0;
}

// Quanto gli arrotondamenti possono spostare il valore di un'onda: il seno di un'unita'
// dell'ultima cifra, il prodotto e la somma di mezza ciascuno, qui il doppio.
static double largo_onda(int onda) {
  return 0x1p-51 * (2 * std::fabs(ampiezza[onda]) + std::fabs(asse[onda]) + 1);
}

// La parte dei passi con il valore della curva in [da, a] se le fasi delle onde fossero
// uniformi e indipendenti: per la somma, la media della parte della seconda onda sui
// seni della prima presi ai quantili della loro distribuzione. Vale per la passata, e si
// ricorda in una tabella per curva e intervallo.
struct Attesa {
  int curva;
  double da, a, parte;
};
static const int attese_max = 1024;
static Attesa attese[attese_max];
static int passata_attese[attese_max], passata_corrente;

static double parte_curva(int curva, double da, double a) {
  std::uint64_t chiave_da, chiave_a;
  std::memcpy(&chiave_da, &da, sizeof chiave_da);
  std::memcpy(&chiave_a, &a, sizeof chiave_a);
  std::uint64_t chiave = chiave_da ^ (chiave_a >> 1) ^ static_cast<std::uint64_t>(curva) << 62;
  chiave = (chiave ^ (chiave >> 30)) * 0xBF58476D1CE4E5B9u;  // mescola tutti i bit
  chiave = (chiave ^ (chiave >> 27)) * 0x94D049BB133111EBu;
  // Si prova nei posti seguenti, fino al primo libero in questa passata.
  int posto = static_cast<int>((chiave ^ (chiave >> 31)) % attese_max);
  for (int prove = 0; prove < attese_max && passata_attese[posto] == passata_corrente; ++prove) {
    const Attesa& q = attese[posto];
    if (q.curva == curva && q.da == da && q.a == a) return q.parte;
    posto = (posto + 1) % attese_max;
  }
  double parte;
  if (curva < 2) {
    parte = parte_onda(ampiezza[curva], asse[curva], da, a, largo_onda(curva));
  } else {
    const double pi = 3.141592653589793;
    const int quantili = 256;
    const double largo = largo_onda(0) + largo_onda(1) + 0x1p-50 * (std::fabs(ampiezza[0]) + std::fabs(ampiezza[1]) + 1000);
    parte = 0;
    for (int k = 0; k < quantili; ++k) {
      const double y1 = ampiezza[0] * std::sin(pi * ((k + 0.5) / quantili - 0.5));
      parte += parte_onda(ampiezza[1], 0, da - ys - y1, a - ys - y1, largo);
    }
    parte /= quantili;
  }
  attese[posto] = Attesa{curva, da, a, parte};
  passata_attese[posto] = passata_corrente;
  return parte;
}

static double passi_attesi(int curva, double da, double a) {
  return static_cast<double>(col_a[curva] - col_da) * parte_curva(curva, da, a);
}

// ---- Candidati ----

// Una condizione sulla fase di una variabile (0, 1: le onde; 2: la somma delle fasi
// delle due onde; 3: la loro differenza): la fase in uno dei suoi archi.
struct Condizione {
  int variabile;
  int archi;
  Arc arco[2];
};
// I candidati di una scelta sono i passi che soddisfano tutte le sue condizioni. Con
// `di_una_fase`, il valore cercato dipende solo dalla fase della sua unica condizione:
// passi con lo stesso argomento danno lo stesso valore.
struct Scelta {
  int condizioni;
  Condizione c[2];
  int di_una_fase = 0;
};

static Turns misura(const Arc* archi, int n) {
  Turns m = 0;
  for (int i = 0; i < n; ++i) m += archi[i].width;
  return m;
}

static int negli_archi(Turns fase_passo, const Arc* archi, int n);

// Quanti passi su `quanti` cadono negli archi, a stima: la parte degli archi, se la fase
// fa almeno un giro; altrimenti la parte del tratto che la fase percorre dentro gli archi.
static double stima(std::uint64_t quanti, const LinearPhase& f, const Arc* archi, int n) {
  const double q = static_cast<double>(quanti);
  if (n == 1 && archi[0].width == giro) return q;
  const double passo = std::fabs(platform::signed_turns(f.step)), giro_fatto = passo * q;
  if (giro_fatto >= 1) return q * (static_cast<double>(misura(archi, n)) * 0x1p-128) + 1;
  // L'arco percorso, da `at` per giro_fatto nel verso del passo.
  const int avanti = platform::signed_turns(f.step) >= 0;
  double dentro = 0;
  for (int i = 0; i < n; ++i) {
    const double inizio = static_cast<double>(avanti ? archi[i].low - f.at : f.at - archi[i].low - archi[i].width) * 0x1p-128;
    const double largo = static_cast<double>(archi[i].width) * 0x1p-128;
    // L'arco visto dall'inizio del percorso, in [0, 1), e la sua parte dentro [0, giro_fatto].
    for (const double da : {inizio, inizio - 1}) dentro += std::max(0.0, std::min(giro_fatto, da + largo) - std::max(0.0, da));
  }
  if (passo == 0) return dentro > 0 || negli_archi(f.at, archi, n) ? q : 0;
  return std::min(q, dentro / passo + 2);
}

static int negli_archi(Turns fase_passo, const Arc* archi, int n) {
  for (int i = 0; i < n; ++i)
    if (fase_passo - archi[i].low <= archi[i].width) return 1;
  return 0;
}

// La fase lineare di una variabile su un tratto di passi x = x0 + i * dx.
static LinearPhase fase_variabile(int variabile, const LinearPhase* onde) {
  if (variabile < 2) return onde[variabile];
  const int segno = variabile == 2 ? 1 : -1;
  LinearPhase f;
  f.at = segno > 0 ? onde[0].at + onde[1].at : onde[0].at - onde[1].at;
  f.step = segno > 0 ? onde[0].step + onde[1].step : onde[0].step - onde[1].step;
  f.margin = onde[0].margin >= giro / 4 || onde[1].margin >= giro / 4 ? giro / 2 : onde[0].margin + onde[1].margin;
  return f;
}

// Un tratto di passi x = x0 + i * dx, i < quanti, dentro una corsa della successione, e
// le fasi lineari delle onde su di esso.
struct Tratto {
  double x0, dx;
  std::uint64_t quanti;
  LinearPhase onde[2];
};

// Il tratto che comincia al passo k e finisce al piu' al passo a - 1.
static Tratto calcola_tratto(std::uint64_t k, std::uint64_t a);

// Le ricerche di una colonna ripartono dagli stessi passi: gli ultimi tratti della
// passata si ricordano.
struct TrattoNoto {
  int passata;
  std::uint64_t k, a;
  Tratto t;
};
static TrattoNoto tratti_noti[4];
static int prossimo_tratto;

static Tratto tratto_da(std::uint64_t k, std::uint64_t a) {
  for (const TrattoNoto& n : tratti_noti)
    if (n.passata == passata_corrente && n.k == k && n.a == a) return n.t;
  TrattoNoto& n = tratti_noti[prossimo_tratto];
  prossimo_tratto = (prossimo_tratto + 1) % 4;
  n = TrattoNoto{passata_corrente, k, a, calcola_tratto(k, a)};
  return n.t;
}

static Tratto calcola_tratto(std::uint64_t k, std::uint64_t a) {
  const platform::StepRun& run = passi->run_of(k);
  Tratto t;
  t.quanti = std::min(a, run.first + run.count) - k;
  t.x0 = run.start + static_cast<double>(k - run.first) * run.increment;
  t.dx = run.increment;
  for (int onda = 0; onda < 2; ++onda)
    t.onde[onda] = platform::linear_phase(pulsazione[onda], fase[onda], t.x0, t.dx, t.quanti);
  return t;
}

// Una scelta su un tratto: gli archi di ogni condizione allargati dello scarto della
// sua fase, e la fonte dei candidati, la condizione con meno candidati (-1: nessuna
// restringe, i candidati sono tutti i passi).
struct SceltaSuTratto {
  int vuota, fonte, coppia, griglia;
  double candidati;
  LinearPhase fasi[2];
  Arc archi[2][2];
  int n_archi[2];
};

static SceltaSuTratto su_tratto(const Scelta& scelta, const Tratto& t) {
  SceltaSuTratto u;
  u.vuota = 0, u.fonte = -1, u.coppia = 0, u.griglia = 0;
  u.candidati = static_cast<double>(t.quanti);
  double stime[2] = {u.candidati, u.candidati};
  for (int c = 0; c < scelta.condizioni; ++c) {
    u.fasi[c] = fase_variabile(scelta.c[c].variabile, t.onde);
    u.n_archi[c] = scelta.c[c].archi;
    if (u.n_archi[c] == 0) u.vuota = 1;
    for (int i = 0; i < u.n_archi[c]; ++i) u.archi[c][i] = platform::widened(scelta.c[c].arco[i], u.fasi[c].margin);
    const double e = stima(t.quanti, u.fasi[c], u.archi[c], u.n_archi[c]);
    stime[c] = e;
    if (e < u.candidati) u.candidati = e, u.fonte = c;
  }
  if (u.vuota) {
    u.candidati = 0;
    return u;
  }
  // Due condizioni strette: meglio i punti della scatola che le due fasi formano, se
  // sono molti meno dei candidati dell'una o dell'altra.
  if (scelta.condizioni == 2 && u.fonte >= 0 && stime[0] < static_cast<double>(t.quanti) &&
      stime[1] < static_cast<double>(t.quanti)) {
    const double insieme = stime[0] * stime[1] / static_cast<double>(t.quanti) + 150.0 * u.n_archi[0] * u.n_archi[1];
    if (insieme < u.candidati / 2) u.coppia = 1, u.candidati = insieme;
  }
  // Argomenti grandi hanno poche cifre dopo la virgola: uno scarto grande rispetto agli
  // archi. Allora meglio i valori stessi che l'argomento puo' avere, sulla sua griglia:
  // quelli negli archi veri, e poi i passi che li danno.
  if (!u.coppia && u.fonte >= 0 && u.candidati > 64) {
    for (int c = 0; c < scelta.condizioni; ++c) {
      const int onda = scelta.c[c].variabile;
      if (onda > 1 || pulsazione[onda] == 0) continue;
      const double t_da = pulsazione[onda] * t.x0 + fase[onda];
      const double t_a = pulsazione[onda] * (t.x0 + static_cast<double>(t.quanti - 1) * t.dx) + fase[onda];
      if (!(std::fabs(t_da) >= 1 && std::fabs(t_a) >= 1 && (t_da > 0) == (t_a > 0) && std::isfinite(t_a))) continue;
      const double unita_griglia = unita(std::min(std::fabs(t_da), std::fabs(t_a)));
      const double valori = std::fabs(t_a - t_da) / unita_griglia + 1;
      const double misura_vera = static_cast<double>(misura(scelta.c[c].arco, scelta.c[c].archi)) * 0x1p-128;
      // Con molti valori per passo si guardano solo quelli presi (per_griglia).
      const double per_passo = std::fabs(pulsazione[onda]) * t.dx / unita_griglia;
      const double per_griglia = valori * misura_vera * (per_passo > 8 ? 4 / per_passo : 24) + 64;
      if (per_griglia < u.candidati / 2) u.griglia = 1, u.fonte = c, u.candidati = per_griglia;
    }
  }
  return u;
}

// Le scatole dei reticoli gia' preparate: una scatola dipende solo dai passi delle fasi,
// dalle larghezze degli archi e dal numero di passi (qui arrotondato alla potenza di due
// sopra), e serve a tutte le colonne di una corsa. Si cercano in due posti dati da
// quei valori; una nuova prende il posto di quella usata meno di recente dei due.
static const int scatole_max = 512;
static platform::LatticeBox scatole[scatole_max];
static unsigned char usata_dopo[scatole_max / 2];

static const platform::LatticeBox& scatola(Turns a, Turns b, Turns wu, Turns wv, std::uint64_t quanti) {
  std::uint64_t n = 1;
  while (n < quanti) n *= 2;
  std::uint64_t chiave = n;
  for (const Turns t : {a, b, wu, wv}) {
    chiave = (chiave ^ static_cast<std::uint64_t>(t) ^ static_cast<std::uint64_t>(t >> 64)) * 0x9E3779B97F4A7C15u;
    chiave ^= chiave >> 29;
  }
  const int coppia = static_cast<int>(chiave % (scatole_max / 2));
  for (int i = 0; i < 2; ++i) {
    const platform::LatticeBox& box = scatole[2 * coppia + i];
    if (box.same(a, b, wu, wv, n)) {
      usata_dopo[coppia] = static_cast<unsigned char>(i);
      return box;
    }
  }
  const int posto = 2 * coppia + 1 - usata_dopo[coppia];
  usata_dopo[coppia] = static_cast<unsigned char>(posto % 2);
  scatole[posto] = platform::LatticeBox(a, b, wu, wv, n);
  return scatole[posto];
}

// Quanti candidati hanno le scelte fra i passi da `da` ad `a` - 1, a stima.
static double stima_scelte(std::uint64_t da, std::uint64_t a, const Scelta* scelte, int n_scelte) {
  double totale = 0;
  for (std::uint64_t k = da; k < a;) {
    const Tratto t = tratto_da(k, a);
    k += t.quanti;
    for (int s = 0; s < n_scelte; ++s) totale += su_tratto(scelte[s], t).candidati;
  }
  return totale;
}

// I passi i del tratto con l'argomento dell'onda della condizione in uno dei suoi archi,
// dai valori della griglia dell'argomento: in ogni ottava di |argomento| i valori sono
// multipli della sua unita', e quelli negli archi vengono dalla rotazione di quell'unita'.
// Quando un passo avanza l'argomento di piu' valori, i valori che un passo prende sono
// a loro volta una rotazione: il valore m e' preso se l'argomento esatto di un passo,
// lineare nel passo, cade entro gli arrotondamenti da m; le due rotazioni insieme danno i
// punti di un reticolo. Per ogni valore, i passi con quell'argomento (l'argomento e'
// monotono nel passo; con `uno`, solo il primo, quando basta l'argomento a decidere).
// Chiama trovato(i), che da' 1 per fermarsi con successo, -1 per fermarsi e basta; da'
// lo stesso. Ogni valore guardato conta come un candidato.
template <typename Trovato>
static int per_griglia(const Tratto& t, const Condizione& condizione, int uno, Trovato trovato) {
  const int onda = condizione.variabile;
  const double c = pulsazione[onda], d = fase[onda];
  const auto argomento = [&](std::uint64_t i) { return c * (t.x0 + static_cast<double>(i) * t.dx) + d; };
  const int verso = c > 0 ? 1 : -1;  // il verso dell'argomento lungo i passi
  const Turns lasco = Turns{1} << 60;
  // |c dx| = p + e esattamente: quanto l'argomento esatto avanza a ogni passo.
  double p, e;
  platform::exact_product(std::fabs(c), t.dx, p, e);
  for (std::uint64_t i0 = 0; i0 < t.quanti;) {
    const double a0 = argomento(i0);
    const int ottava = std::ilogb(a0);
    const double unita_griglia = due_alla(ottava - 52);
    // Fino a dove resta nell'ottava: l'argomento e' monotono nel passo, e di solito il
    // tratto intero vi resta.
    std::uint64_t lo = i0 + 1, hi = t.quanti;
    if (std::ilogb(argomento(t.quanti - 1)) == ottava) lo = hi;
    while (lo < hi) {
      const std::uint64_t m = lo + (hi - lo) / 2;
      if (std::ilogb(argomento(m)) == ottava) lo = m + 1;
      else hi = m;
    }
    const std::uint64_t i1 = lo;
    const double ultimo = argomento(i1 - 1);
    const std::uint64_t valori = static_cast<std::uint64_t>(std::fabs(ultimo - a0) / unita_griglia) + 1;
    const Turns passo_valori = verso > 0 ? platform::turns_of(unita_griglia) : Turns{0} - platform::turns_of(unita_griglia);
    const Turns inizio = platform::turns_of(a0);
    // Il primo passo con l'argomento uguale al valore m, se c'e', e gli altri dopo.
    const auto passi_del_valore = [&](std::uint64_t m) {
      const double cercato = a0 + verso * static_cast<double>(m) * unita_griglia;
      const double stima_passo = static_cast<double>(m) * unita_griglia / p;
      std::uint64_t i = i0 + static_cast<std::uint64_t>(std::min(std::max(stima_passo, 0.0), static_cast<double>(i1 - i0 - 1)));
      int mosse = 0;
      while (i > i0 && verso * argomento(i - 1) >= verso * cercato && ++mosse < 8) --i;
      while (i < i1 && verso * argomento(i) < verso * cercato && ++mosse < 8) ++i;
      if (mosse >= 8) {  // la stima era lontana: si cerca per bisezione
        std::uint64_t da = i0, a = i1;
        while (da < a) {
          const std::uint64_t mezzo = da + (a - da) / 2;
          if (verso * argomento(mezzo) >= verso * cercato) a = mezzo;
          else da = mezzo + 1;
        }
        i = da;
      }
      for (; i < i1 && argomento(i) == cercato; ++i) {
        const int esito = trovato(i);
        if (esito != 0 || uno) return esito;
      }
      return 0;
    };
    // I valori presi dai passi. L'argomento calcolato scarta dall'esatto c x + d di una
    // quantita' in [giu, su]: fl(c x) scarta di al piu' mezza unita'; se c x e la somma
    // stanno nella stessa ottava, poi, fl(fl(c x) + d) aggiunge a fl(c x) d arrotondato
    // all'unita' (uno dei due vicini, se d ne e' a meta'), e altrimenti scarta di al piu'
    // mezza unita' della somma. Il valore m e' a0 + m u verso, e l'argomento esatto del
    // passo q = i - i0 e' a0 - e0 + q |c dx| verso: m e' preso solo se c'e' un intero q
    // con q |c dx| in [m u + A, m u + B]. Conviene quando i valori presi sono pochi.
    double giu, su;
    const double limite_basso = due_alla(ottava), limite_alto = 2 * limite_basso;
    const double vicino = std::fabs(d) + 2 * unita_griglia;
    if (std::fabs(a0) - vicino >= limite_basso && std::fabs(ultimo) - vicino >= limite_basso &&
        std::fabs(a0) + vicino < limite_alto && std::fabs(ultimo) + vicino < limite_alto) {
      const double r = d / unita_griglia, sotto_r = std::floor(r);
      const double n_da = r - sotto_r == 0.5 ? sotto_r : std::nearbyint(r), n_a = r - sotto_r == 0.5 ? sotto_r + 1 : n_da;
      giu = n_da * unita_griglia - d - unita_griglia / 2, su = n_a * unita_griglia - d + unita_griglia / 2;
    } else {
      su = (unita(limite_alto + std::fabs(d)) + unita_griglia) / 2;
      giu = -su;
    }
    giu -= unita_griglia * 0x1p-30, su += unita_griglia * 0x1p-30;
    const double largo_presi = (su - giu) / p;
    platform::WholeAndTurns rapporto{0, 0};
    Turns da_presi = 0;
    const int presi = largo_presi < 0.25 && valori > 64;
    if (presi) {
      double esatto, errore;
      platform::exact_product(c, t.x0 + static_cast<double>(i0) * t.dx, esatto, errore);
      const double e0 = ((a0 - esatto) - errore) - d;  // a0 - (c x + d), con errori sotto 2^-100 a0
      const double scarto_da = verso > 0 ? e0 - su : giu - e0;  // A
      // u / |c dx| in due parti.
      const double r_alto = unita_griglia / p;
      double prodotto, resto;
      platform::exact_product(r_alto, p, prodotto, resto);
      const double r_basso = ((unita_griglia - prodotto) - resto - r_alto * e) / p;
      rapporto = platform::split_turns(r_alto, r_basso);
      da_presi = platform::turns_from(-scarto_da / p);
    }
    const Turns largo = platform::turns_from(largo_presi) + (Turns{1} << 90);
    for (int n = 0; n < condizione.archi; ++n) {
      const Arc arco = platform::widened(condizione.arco[n], lasco);
      if (presi) {
        // Le fasi -s_m: da da_presi, indietro della parte frazionaria del rapporto.
        const Turns passo_presi = Turns{0} - rapporto.fraction;
        const platform::LatticeBox& box = scatola(passo_valori, passo_presi, arco.width, largo, valori);
        if (box.usable()) {
          int esito = 0;
          box.each(
              inizio - arco.low, da_presi + (Turns{1} << 89), valori,
              [&](std::uint64_t m) {
                if (fermati()) {
                  esito = -1;
                  return true;
                }
                esito = passi_del_valore(m);
                return esito != 0;
              },
              [&] {
                if (ferma_linea()) esito = -1;
                return esito != 0;
              });
          if (esito != 0) return esito;
          continue;
        }
      }
      platform::ArcHits colpi(passo_valori, inizio, arco.low, arco.width, valori);
      for (std::uint64_t m = colpi.next(); m < valori; m = colpi.next()) {
        if (fermati()) return -1;
        const int esito = passi_del_valore(m);
        if (esito != 0) return esito;
      }
    }
    i0 = i1;
  }
  return 0;
}

// Scorre i candidati delle scelte fra i passi da `da` ad `a` - 1 e chiama esamina(x)
// per ognuno, in ordine di passo dentro ogni tratto; si ferma quando esamina da' 1 (e
// allora da' 1) o quando la passata e' interrotta.
template <typename Esamina>
static int scorri(std::uint64_t da, std::uint64_t a, const Scelta* scelte, int n_scelte, Esamina esamina) {
  for (std::uint64_t k = da; k < a;) {
    const Tratto t = tratto_da(k, a);
    k += t.quanti;
    const std::uint64_t quanti = t.quanti;
    for (int s = 0; s < n_scelte; ++s) {
      const Scelta& scelta = scelte[s];
      const SceltaSuTratto u = su_tratto(scelta, t);
      if (u.vuota) continue;
      const auto controlla = [&](std::uint64_t i) {
        for (int c = 0; c < scelta.condizioni; ++c) {
          if (c == u.fonte || (u.n_archi[c] == 1 && u.archi[c][0].width == giro)) continue;
          if (!negli_archi(u.fasi[c].at + u.fasi[c].step * i, u.archi[c], u.n_archi[c])) return 0;
        }
        return 1;
      };
      if (u.fonte < 0) {
        for (std::uint64_t i = 0; i < quanti; ++i) {
          if (fermati()) return 0;
          if (!controlla(i)) continue;
          if (esamina(t.x0 + static_cast<double>(i) * t.dx)) return 1;
        }
        continue;
      }
      if (u.coppia) {
        // Le due condizioni insieme, come punti di un reticolo in una scatola.
        int fatto = 1;
        for (int p = 0; p < u.n_archi[0] && fatto; ++p)
          for (int q = 0; q < u.n_archi[1] && fatto; ++q) {
            const platform::LatticeBox& box =
                scatola(u.fasi[0].step, u.fasi[1].step, u.archi[0][p].width, u.archi[1][q].width, quanti);
            if (!box.usable()) {
              fatto = 0;
              break;
            }
            int trovato = 0;
            // La scatola va fino alla potenza di due sopra: solo i passi del tratto.
            box.each(
                u.fasi[0].at - u.archi[0][p].low, u.fasi[1].at - u.archi[1][q].low, quanti,
                [&](std::uint64_t i) {
                  if (fermati()) return true;
                  if (esamina(t.x0 + static_cast<double>(i) * t.dx)) trovato = 1;
                  return trovato != 0;
                },
                ferma_linea);
            if (trovato) return 1;
            if (interrotta || fuori_limite) return 0;
          }
        if (fatto) continue;
      }
      if (u.griglia) {
        const int esito = per_griglia(t, scelta.c[u.fonte], scelta.di_una_fase, [&](std::uint64_t i) {
          if (fermati()) return -1;
          if (!controlla(i)) return 0;
          return esamina(t.x0 + static_cast<double>(i) * t.dx) ? 1 : 0;
        });
        if (esito > 0) return 1;
        if (esito < 0) return 0;
        continue;
      }
      // I candidati dei due archi della fonte, fusi in ordine.
      const LinearPhase& f = u.fasi[u.fonte];
      const Arc* archi = u.archi[u.fonte];
      const int due_archi = u.n_archi[u.fonte] > 1;
      platform::ArcHits uno(f.step, f.at, archi[0].low, archi[0].width, quanti);
      platform::ArcHits due(f.step, f.at, due_archi ? archi[1].low : 0, due_archi ? archi[1].width : 0,
                            due_archi ? quanti : 0);
      std::uint64_t i1 = uno.next(), i2 = due_archi ? due.next() : quanti;
      while (i1 < quanti || i2 < quanti) {
        const std::uint64_t i = std::min(i1, i2);
        if (i1 == i) i1 = uno.next();
        if (i2 == i) i2 = due_archi ? due.next() : quanti;
        if (fermati()) return 0;
        if (!controlla(i)) continue;
        if (esamina(t.x0 + static_cast<double>(i) * t.dx)) return 1;
      }
    }
  }
  return 0;
}

// ---- Condizioni dai valori ----

// I seni s di [-1, 1] per cui f(s) e' in [da, a], per f crescente (cresce = 1) o
// decrescente, come intervallo [s_da, s_a]: vuoto se s_da > s_a.
// f e' affine a meno degli arrotondamenti: la ricerca parte dal seno che la retta per
// f(-1) e f(1) da', misurato dal mezzo perche' resti preciso vicino a 0.
template <typename F>
static void seni_dove(F f, int cresce, double da, double a, double& s_da, double& s_a) {
  const double f_giu = f(-1.0), f_su = f(1.0);
  const auto stima = [&](double v) { return (2 * v - (f_su + f_giu)) / (f_su - f_giu); };
  if (cresce) {
    s_da = platform::least_double_where(-1.0, 1.0, stima(da), [&](double s) { return f(s) >= da; });
    const double oltre = platform::least_double_where(-1.0, 1.0, stima(a), [&](double s) { return f(s) > a; });
    s_a = f(oltre) > a ? sotto(oltre) : 1;
    if (!(f(s_da) >= da)) s_da = 2;
  } else {
    s_da = platform::least_double_where(-1.0, 1.0, stima(a), [&](double s) { return f(s) <= a; });
    const double oltre = platform::least_double_where(-1.0, 1.0, stima(da), [&](double s) { return f(s) < da; });
    s_a = f(oltre) < da ? sotto(oltre) : 1;
    if (!(f(s_da) <= a)) s_da = 2;
  }
}

static void seni_per_valori(int onda, double da, double a, double& s_da, double& s_a) {
  seni_dove([&](double s) { return valore(onda, s); }, ampiezza[onda] >= 0, da, a, s_da, s_a);
}

static void condizione_seni(int variabile, double s_da, double s_a, Condizione& c) {
  c.variabile = variabile;
  c.archi = platform::sine_arcs(s_da - tau, s_a + tau, 0, c.arco);
}

// I limiti del seno di un'onda sui passi da x_da a x_a: fra i due estremi, o fino a 1 e
// -1 se l'arco dell'argomento passa per la cresta o per il ventre.
static void limiti_seno(int onda, double x_da, double x_a, double& s_min, double& s_max) {
  const double t1 = pulsazione[onda] * x_da + fase[onda], t2 = pulsazione[onda] * x_a + fase[onda];
  const double lo = std::min(t1, t2), hi = std::max(t1, t2);
  if (!(hi - lo < 6)) {
    s_min = -1, s_max = 1;
    return;
  }
  const Turns da = platform::turns_of(lo), ampio = platform::turns_of(hi) - da;
  const Turns quarto = Turns{1} << 126;
  const double sa = platform::sine(t1), sb = platform::sine(t2);
  s_max = quarto - da <= ampio ? 1 : std::min(1.0, std::max(sa, sb) + 2 * tau);
  s_min = 3 * quarto - da <= ampio ? -1 : std::max(-1.0, std::min(sa, sb) - 2 * tau);
}

static double seno_min[2], seno_max[2];

// Il seno di un'onda che da' alla somma il valore piu' alto o piu' basso, dentro i limiti
// della colonna.
static double seno_estremo(int onda, int piu_alto) {
  return (ampiezza[onda] >= 0) == (piu_alto != 0) ? seno_max[onda] : seno_min[onda];
}

static const int scelte_max = 40;

// L'arco delle fasi con |sin((fase - zero) / 2)| fra da e a, uno o due archi (da' quanti).
static int archi_seno_mezzo(double da, double a, Turns zero, Arc* archi) {
  const double giro_r = 6.283185307179586;
  const double fine = 2 * std::asin(std::min(1.0, a)) / giro_r + 0x1p-40;
  if (da <= 0) {
    archi[0] = Arc{zero - platform::turns_from(std::min(0.5, fine)), platform::turns_from(std::min(1.0, 2 * fine))};
    if (fine >= 0.5) archi[0] = Arc{0, giro};
    return 1;
  }
  const double inizio = std::max(0.0, 2 * std::asin(da) / giro_r - 0x1p-40);
  if (fine >= 0.5) {  // un solo arco, dall'altra parte
    archi[0] = Arc{zero + platform::turns_from(inizio), platform::turns_from(1 - 2 * inizio)};
    return 1;
  }
  archi[0] = Arc{zero + platform::turns_from(inizio), platform::turns_from(fine - inizio)};
  archi[1] = Arc{zero - platform::turns_from(fine), platform::turns_from(fine - inizio)};
  return 2;
}

static Scelta scelta_fasi(int variabile_u, int n_u, const Arc* u, int variabile_v, int n_v, const Arc* v) {
  Scelta scelta;
  scelta.condizioni = 2;
  scelta.c[0] = Condizione{variabile_u, n_u, {u[0], n_u > 1 ? u[1] : Arc{0, 0}}};
  scelta.c[1] = Condizione{variabile_v, n_v, {v[0], n_v > 1 ? v[1] : Arc{0, 0}}};
  return scelta;
}

// Le scelte di candidati per i valori di una curva in [da, a]: quante ne mette in
// `scelte`. Insieme coprono tutti i passi con valori in [da, a]; con `raccolta`, solo
// le prime, dove quei passi sono piu' fitti, per trovarne in fretta qualcuno (e allora
// `completa` dice se coprono comunque tutti i passi).
static int scelte_per_valori(int curva, double da, double a, Scelta* scelte, int raccolta, int* completa = nullptr) {
  if (completa) *completa = 1;
  if (curva < 2) {
    double s_da, s_a;
    seni_per_valori(curva, da, a, s_da, s_a);
    scelte[0].condizioni = 1;
    scelte[0].di_una_fase = 1;
    condizione_seni(curva, s_da, s_a, scelte[0].c[0]);
    return 1;
  }
  // La somma, con ampiezze quasi uguali od opposte: b1 sin t1 + b2 sin t2 =
  // 2B sin(u/2) cos(v/2) + 2D cos(u/2) sin(v/2), con u e v la somma e la differenza delle
  // fasi, B e D la semisomma e la semidifferenza delle ampiezze. Con D piccolo il valore
  // e' piccolo solo dove il prodotto dei due fattori del primo termine lo e'; le scelte
  // dividono quel prodotto secondo la grandezza dei fattori, a potenze di due.
  const double b1 = ampiezza[0], b2 = ampiezza[1];
  const double grande = (b1 + b2) / 2, piccola = (b1 - b2) / 2;
  const double errore = 8 * unita(std::fabs(b1) + std::fabs(b2) + 1000) + (std::fabs(b1) + std::fabs(b2)) * tau;
  const Turns meta = Turns{1} << 127;
  for (int verso = 0; verso < 2; ++verso) {
    const double g = verso == 0 ? grande : piccola, p = verso == 0 ? piccola : grande;
    if (!(std::fabs(p) <= 0.05 * std::fabs(g))) continue;
    const double w_da = da - ys - errore - 2 * std::fabs(p), w_a = a - ys + errore + 2 * std::fabs(p);
    const double h = std::max(std::fabs(w_da), std::fabs(w_a)) / (2 * std::fabs(g));
    if (!(h < 0.25)) continue;
    // I fattori si annullano in u = zero_u e v = zero_v.
    const Turns zero_u = verso == 0 ? 0 : meta, zero_v = verso == 0 ? meta : 0;
    int livelli = 1;
    while (livelli < 60 && std::ldexp(1.0, -livelli) > std::sqrt(h)) ++livelli;
    int n = 0;
    Arc u[2], v[2];
    for (int j = 1; j <= livelli && n + 3 <= scelte_max; ++j) {
      const double fattore_da = std::ldexp(1.0, -j), fattore_a = std::ldexp(1.0, 1 - j), altro = std::ldexp(h, j);
      // Il fattore in v fra 2^-j e 2^(1-j), quello in u fino a 2^j h; e viceversa.
      int nu = archi_seno_mezzo(0, altro, zero_u, u), nv = archi_seno_mezzo(fattore_da, fattore_a, zero_v, v);
      scelte[n++] = scelta_fasi(2, nu, u, 3, nv, v);
      nu = archi_seno_mezzo(fattore_da, fattore_a, zero_u, u), nv = archi_seno_mezzo(0, altro, zero_v, v);
      scelte[n++] = scelta_fasi(2, nu, u, 3, nv, v);
      if (raccolta && n >= 2) {
        if (completa) *completa = 0;
        return n;
      }
    }
    const double resto = std::ldexp(1.0, -livelli);
    const int nu = archi_seno_mezzo(0, resto, zero_u, u), nv = archi_seno_mezzo(0, resto, zero_v, v);
    scelte[n++] = scelta_fasi(2, nu, u, 3, nv, v);
    return n;
  }
  // Altrimenti: il seno della prima onda per fette, e per ogni fetta i seni della
  // seconda che danno ancora un valore nell'intervallo. Prima, i seni della prima onda
  // che lasciano alla seconda, nel suo caso piu' favorevole, un valore nell'intervallo.
  const auto somma_seni = [](double s1, double s2) { return somma(valore(0, s1), valore(1, s2)); };
  const int cresce1 = b1 >= 0, cresce2 = b2 >= 0;
  const double s2_alto = seno_estremo(1, 1), s2_basso = seno_estremo(1, 0);
  double d1, a1_, d2, a2_;
  seni_dove([&](double s) { return somma_seni(s, s2_alto); }, cresce1, da, INFINITY, d1, a1_);
  seni_dove([&](double s) { return somma_seni(s, s2_basso); }, cresce1, -INFINITY, a, d2, a2_);
  const double s1_da = std::max({d1, d2, seno_min[0]}), s1_a = std::min({a1_, a2_, seno_max[0]});
  if (!(s1_da <= s1_a)) return 0;
  const int fette = raccolta ? 1 : 8;
  const double angolo_da = std::asin(s1_da), angolo_a = std::asin(s1_a);
  int n = 0;
  double fetta_da = s1_da;
  for (int f = 1; f <= fette; ++f) {
    const double fetta_a = f == fette ? s1_a : std::max(fetta_da, std::sin(angolo_da + (angolo_a - angolo_da) * f / fette));
    // Il valore piu' alto e il piu' basso che la fetta puo' dare, secondo la seconda onda.
    const double per_alto = cresce1 ? fetta_a : fetta_da, per_basso = cresce1 ? fetta_da : fetta_a;
    double e1, f1, e2, f2;
    seni_dove([&](double s) { return somma_seni(per_alto, s); }, cresce2, da, INFINITY, e1, f1);
    seni_dove([&](double s) { return somma_seni(per_basso, s); }, cresce2, -INFINITY, a, e2, f2);
    const double s2_da = std::max({e1, e2, seno_min[1]}), s2_a = std::min({f1, f2, seno_max[1]});
    if (s2_da <= s2_a) {
      Scelta& scelta = scelte[n++];
      scelta.condizioni = 2;
      condizione_seni(0, fetta_da, fetta_a, scelta.c[0]);
      condizione_seni(1, s2_da, s2_a, scelta.c[1]);
    }
    fetta_da = fetta_a;
  }
  return n;
}

// ---- La somma vicino ai suoi estremi: le creste ----
//
// Quando la somma deve arrivare vicino al suo massimo (o minimo), un passo deve stare
// vicino a una cresta di un'onda, e l'altra onda, in quel momento, vicino alla sua. Le
// creste dell'onda piu' veloce (la "guida") cadono a intervalli uguali di x, e la fase
// dell'altra a ogni cresta avanza ogni volta della stessa frazione di giro: una
// rotazione. Vicino a una cresta, con la guida a delta dalla cresta e l'altra a psi +
// r delta dalla sua (r il rapporto delle pulsazioni), la somma ideale e'
// A cos(delta) + B cos(psi + r delta), che arriva alla soglia solo per certi psi: le
// creste con quei psi (trovate sulla rotazione) e i passi vicino a loro sono i soli
// candidati. Con pulsazioni in un rapporto semplice le psi sono poche, e spesso nessuna
// arriva alla soglia.

// Gli psi (in radianti, attorno alla cresta dell'altra onda) per cui la somma ideale
// arriva alla soglia, come intervalli; per una soglia e un verso, per tutta la passata.
struct Creste {
  int pronte, sopra, intervalli;
  double soglia, delta, r, scarto_g, scarto_a;
  double da[64], a[64];
};
static const int creste_max = 32;
static Creste creste[creste_max];
static int prossime_creste;

static int arriva_alla_soglia(const Creste& c, double amp_g, double amp_a, double psi0, double psi1);

// Gli psi in celle di 2 pi / 1024, tenute se la somma vi puo' arrivare alla soglia. Si
// prova prima ogni gruppo di 32 celle insieme: se la somma non arriva alla soglia in
// tutto il gruppo, non vi arriva in nessuna delle sue celle.
static void prepara_creste(Creste& c, double amp_g, double amp_a, double delta, double r) {
  const double pi = 3.141592653589793, due_pi = 2 * pi;
  const int celle = 1024, gruppo = 32;
  c.delta = delta, c.r = r;  // gli scarti, gia' messi
  c.intervalli = 0;
  int aperto = 0, gruppo_tiene = 0;
  for (int i = 0; i < celle; ++i) {
    if (i % gruppo == 0) {
      const double g0 = -pi + due_pi * i / celle, g1 = -pi + due_pi * (i + gruppo) / celle;
      gruppo_tiene = arriva_alla_soglia(c, amp_g, amp_a, g0 - 1e-12, g1 + 1e-12);
    }
    const double p0 = -pi + due_pi * i / celle, p1 = -pi + due_pi * (i + 1) / celle;
    const int tiene = gruppo_tiene && arriva_alla_soglia(c, amp_g, amp_a, p0 - 1e-12, p1 + 1e-12);
    if (tiene && aperto) {
      c.a[c.intervalli - 1] = p1 + 1e-9;
    } else if (tiene && c.intervalli < 64) {
      c.da[c.intervalli] = p0 - 1e-9, c.a[c.intervalli] = p1 + 1e-9;
      ++c.intervalli;
      aperto = 1;
    } else if (tiene) {  // troppi pezzi: l'ultimo arriva fino in fondo
      c.a[c.intervalli - 1] = pi;
      break;
    } else {
      aperto = 0;
    }
  }
  c.pronte = 1;
}

// Se per qualche psi in [psi0, psi1] la somma ideale A cos(delta) + B cos(psi + r delta),
// con |delta| fino a c.delta, puo' arrivare alla soglia: 0 se di sicuro no. Divide delta
// a meta' finche' ogni pezzo ha un limite sotto la soglia, o un punto ci arriva, o i
// pezzi sono minimi.
static int arriva_alla_soglia(const Creste& c, double amp_g, double amp_a, double psi0, double psi1) {
  const double pi = 3.141592653589793, due_pi = 2 * pi;
  const double soglia = c.soglia - 1e-12 * (amp_g + amp_a);
  const auto distanza = [&](double g0, double g1) {  // di [g0, g1] dai multipli di 2 pi
    if (g1 - g0 >= due_pi) return 0.0;
    const double n = std::floor(g1 / due_pi) * due_pi;
    return n >= g0 ? 0.0 : std::min(std::min(g0 - n, n + due_pi - g1), pi);
  };
  const double psi = (psi0 + psi1) / 2;
  double pezzi[64][2];
  int n = 1;
  pezzi[0][0] = -c.delta, pezzi[0][1] = c.delta;
  while (n > 0) {
    --n;
    const double d0 = pezzi[n][0], d1 = pezzi[n][1];
    // Le fasi vere stanno entro lo scarto dalle lineari.
    const double vicino = distanza(d0 - c.scarto_g, d1 + c.scarto_g);
    const double g0 = psi0 + std::min(c.r * d0, c.r * d1) - c.scarto_a, g1 = psi1 + std::max(c.r * d0, c.r * d1) + c.scarto_a;
    if (amp_g * std::cos(vicino) + amp_a * std::cos(distanza(g0, g1)) < soglia) continue;
    const double m = (d0 + d1) / 2;
    if (amp_g * std::cos(m) + amp_a * std::cos(psi + c.r * m) >= soglia || d1 - d0 < 1e-7 || n + 2 > 64) return 1;
    pezzi[n][0] = d0, pezzi[n][1] = m;
    pezzi[n + 1][0] = m, pezzi[n + 1][1] = d1;
    n += 2;
  }
  return 0;
}

// Lo stesso per un solo psi; con pulsazioni in un rapporto semplice gli psi delle creste
// si ripetono, e gli ultimi si ricordano.
static int arriva_alla_soglia(const Creste& c, double amp_g, double amp_a, double psi) {
  static double ricordati[16];
  static int risposte[16], prossimo;
  static const Creste* di;
  static double di_soglia;
  static double di_scarto;
  if (di != &c || di_soglia != c.soglia || di_scarto != c.scarto_g + c.scarto_a) {
    for (double& r : ricordati) r = NAN;
    di = &c, di_soglia = c.soglia, di_scarto = c.scarto_g + c.scarto_a;
  }
  for (int i = 0; i < 16; ++i)
    if (ricordati[i] == psi) return risposte[i];
  const int esito = arriva_alla_soglia(c, amp_g, amp_a, psi, psi);
  ricordati[prossimo] = psi, risposte[prossimo] = esito;
  prossimo = (prossimo + 1) % 16;
  return esito;
}

// Il primo passo della colonna con x >= x, fra da e a - 1.
static std::uint64_t primo_passo_da(double x, std::uint64_t da, std::uint64_t a) {
  std::uint64_t lo = da, hi = a;
  while (lo < hi) {
    const std::uint64_t m = lo + (hi - lo) / 2;
    if (x_passo(m) >= x) hi = m;
    else lo = m + 1;
  }
  return lo;
}

// Un passo della colonna con la somma in [da, a], sapendo che vi arriva solo con
// somma >= soglia (sopra = 1) o <= soglia (sopra = 0): 1 se c'e', 0 se non c'e', -1 se
// le creste non servono (troppo poche nella colonna, o soglia lontana dall'estremo).
static int esiste_vicino_creste(double soglia, int sopra, double da, double a) {
  const std::uint64_t k_da = col_da, k_a = col_a[2];
  if (k_da >= k_a) return 0;
  const double x_da = x_passo(k_da), x_a = x_passo(k_a - 1);
  const int guida = std::fabs(pulsazione[0]) >= std::fabs(pulsazione[1]) ? 0 : 1, altra = 1 - guida;
  const double c_g = pulsazione[guida], c_a = pulsazione[altra];
  const double due_pi = 6.283185307179586;
  if (!(std::fabs(c_g) * (x_a - x_da) >= 2 * due_pi) || c_a == 0) return -1;
  const double segno = sopra ? 1 : -1;
  const double b_g = segno * ampiezza[guida], b_a = segno * ampiezza[altra];
  if (b_g == 0 || b_a == 0) return -1;
  const double amp_g = std::fabs(b_g), amp_a = std::fabs(b_a);
  // Le fasi vere stanno entro uno scarto dalle lineari, al piu' quello delle x della
  // colonna; il valore calcolato, oltre la somma ideale alle fasi vere, porta gli
  // arrotondamenti della somma e l'errore dei seni.
  const auto scarto_fase = [&](int onda) {
    const double p = std::fabs(pulsazione[onda]) * std::max(std::fabs(x_da), std::fabs(x_a)) * (1 + 0x1p-50);
    return (unita(p) + unita(p + std::fabs(fase[onda]))) / 2 * (1 + 0x1p-40) + 1e-300;
  };
  const double scarto_g = scarto_fase(guida), scarto_a = scarto_fase(altra);
  const double margine = 8 * unita(amp_g + amp_a + 1000) + (amp_g + amp_a) * 2 * tau;
  const double t = segno * (soglia - ys) - margine;
  const double coseno = (t - amp_a) / amp_g;
  if (!(coseno > 0)) return -1;  // la soglia e' lontana dall'estremo
  // I passi con la guida, nelle fasi lineari, a piu' di delta da ogni cresta restano sotto.
  const double delta = (coseno >= 1 ? 0 : std::acos(coseno)) + scarto_g + 1e-9;
  const double r = c_a / c_g;
  Creste* c = nullptr;
  for (Creste& q : creste)
    if (q.pronte && q.sopra == sopra && q.soglia == t && q.r == r && q.delta == delta && q.scarto_g == scarto_g &&
        q.scarto_a == scarto_a)
      c = &q;
  if (!c) {
    c = &creste[prossime_creste];
    prossime_creste = (prossime_creste + 1) % creste_max;
    c->sopra = sopra, c->soglia = t;
    c->scarto_g = scarto_g, c->scarto_a = scarto_a;
    c->pronte = 0;
    prepara_creste(*c, amp_g, amp_a, delta, r);
  }
  if (c->intervalli == 0) return 0;
  // Le creste della guida nella colonna e appena fuori, e la fase dell'altra onda a ognuna.
  const Turns quarto = Turns{1} << 126;
  const Turns cresta_g = b_g > 0 ? quarto : 3 * quarto, cresta_a = b_a > 0 ? quarto : 3 * quarto;
  const Turns fase_g = platform::turns_of_product(c_g, x_da) + platform::turns_of(fase[guida]);
  const Turns fase_a = platform::turns_of_product(c_a, x_da) + platform::turns_of(fase[altra]);
  // La prima cresta, una prima di x_da: a (avanti - 1) giri di guida da x_da.
  const Turns avanti = c_g > 0 ? cresta_g - fase_g : fase_g - cresta_g;
  const double periodo = due_pi / std::fabs(c_g);
  // Il rapporto delle pulsazioni in due parti: c_a = rapporto |c_g| + resto, esattamente.
  const double rapporto = c_a / std::fabs(c_g);
  double prodotto, errore_prodotto;
  platform::exact_product(rapporto, std::fabs(c_g), prodotto, errore_prodotto);
  const double rapporto_basso = ((c_a - prodotto) - errore_prodotto) / std::fabs(c_g);
  if (!(std::fabs(rapporto) < 0x1p60)) return -1;
  const platform::WholeAndTurns giri = platform::split_turns(rapporto, rapporto_basso);
  // psi alla cresta (avanti - 1 + j) giri dopo x_da: fase_a + rapporto (avanti - 1 + j).
  const Turns per_avanti = Turns(giri.whole) * avanti + platform::turns_times(giri.fraction, avanti);
  const Turns primo_psi = fase_a + per_avanti - Turns(giri.whole) - giri.fraction;
  const double avanti_giri = static_cast<double>(avanti) * 0x1p-128;
  const double x_primo = x_da + (avanti_giri - 1) * periodo;
  const std::uint64_t quante = static_cast<std::uint64_t>((x_a - x_primo) / periodo) + 3;
  const double larghezza_x = (delta + 1e-9) / std::fabs(c_g) + 4 * unita(x_a + 1);
  const Turns lasco = Turns{1} << 78;
  // I passi vicino alla cresta j.
  const auto passi_vicino = [&](std::uint64_t j) {
    const double x_cresta = x_primo + static_cast<double>(j) * periodo;
    const std::uint64_t primo = primo_passo_da(x_cresta - larghezza_x, k_da, k_a);
    for (std::uint64_t k = primo; k < k_a; ++k) {
      const double x = x_passo(k);
      if (x > x_cresta + larghezza_x) break;
      if (fermati()) return 0;
      const double v = valore_certo(2, x);
      if (v >= da && v <= a) return 1;
    }
    return 0;
  };
  // Con il rapporto delle pulsazioni vicino a una frazione n/q di denominatore piccolo,
  // le creste j, j + q, j + 2q... hanno psi che si spostano appena lungo la colonna: ogni
  // classe si prova tutta insieme, e si guardano solo le classi che possono arrivare.
  for (std::uint64_t q = 1; q <= 64 && q < quante; ++q) {
    const Turns giro_q = giri.fraction * q;  // lo spostamento di psi da j a j + q
    const double spostamento = platform::signed_turns(giro_q) * static_cast<double>(quante / q + 1);
    if (!(std::fabs(spostamento) < 1e-7)) continue;
    for (std::uint64_t classe = 0; classe < q; ++classe) {
      const double psi = due_pi * platform::signed_turns(primo_psi + giri.fraction * classe - cresta_a);
      const double ampio = due_pi * std::fabs(spostamento) + 1e-12;
      if (!arriva_alla_soglia(*c, amp_g, amp_a, psi - ampio, psi + ampio)) continue;
      for (std::uint64_t j = classe; j < quante; j += q) {
        if (fermati()) return 0;
        if (passi_vicino(j)) return 1;
        if (interrotta || fuori_limite) return 0;
      }
    }
    return 0;
  }
  for (int i = 0; i < c->intervalli; ++i) {
    const double ampiezza_giri = (c->a[i] - c->da[i]) / due_pi;
    const Turns basso = ampiezza_giri >= 0.99 ? 0 : cresta_a + platform::turns_from(c->da[i] / due_pi) - lasco;
    const Turns largo = ampiezza_giri >= 0.99 ? giro : platform::turns_from(ampiezza_giri) + 2 * lasco;
    platform::ArcHits colpi(giri.fraction, primo_psi, basso, largo, quante);
    for (std::uint64_t j = colpi.next(); j < quante; j = colpi.next()) {
      if (fermati()) return 0;
      const double psi = due_pi * platform::signed_turns(primo_psi + giri.fraction * j - cresta_a);
      if (!arriva_alla_soglia(*c, amp_g, amp_a, psi)) continue;
      if (passi_vicino(j)) return 1;
      if (interrotta || fuori_limite) return 0;
    }
  }
  return 0;
}

// Un passo della colonna con il valore della curva in [da, a]: 1 se c'e'. Per la
// somma, prima fra i candidati dove i passi sono piu' fitti, per un po'; poi, se non
// basta, fra tutti.
static int esiste_fra_scelte(int curva, double da, double a);
static int esiste(int curva, double da, double a) {
  if (lavoro_finito()) return senza_prova(curva, da, a, senza_prova_passata);
  limita_prove();
  if (curva == 2 && (std::isinf(da) || std::isinf(a))) {
    motivo = senza_prova_creste;
    const int esito = std::isinf(a) ? esiste_vicino_creste(da, 1, da, a) : esiste_vicino_creste(a, 0, da, a);
    if (esito >= 0) return esito_limitato(esito, curva, da, a);
  }
  motivo = senza_prova_fra_scelte;
  return esito_limitato(esiste_fra_scelte(curva, da, a), curva, da, a);
}

static int esiste_fra_scelte(int curva, double da, double a) {
  Scelta scelte[scelte_max];
  int completa = 1;
  int n = scelte_per_valori(curva, da, a, scelte, 1, &completa);
  long limite = curva < 2 ? -1 : 4096;
  int trovato = 0;
  const auto cerca = [&](double x) {
    const double v = valore_certo(curva, x);
    if (v >= da && v <= a) trovato = 1;
    return trovato || --limite == 0 ? 1 : 0;
  };
  scorri(col_da, col_a[curva], scelte, n, cerca);
  if (trovato || interrotta || fuori_limite || (limite != 0 && completa)) return trovato;
  n = scelte_per_valori(curva, da, a, scelte, 0);
  limite = -1;  // senza limite
  scorri(col_da, col_a[curva], scelte, n, cerca);
  return trovato;
}

// ---- Righe di una colonna ----

static const int righe_max = 146;
static const int campioni_sparsi = 2048;

static int riga_di(double v) { return static_cast<int>(v); }

// Quanto una curva puo' cambiare al piu' fra due passi consecutivi della colonna.
static double salto_onda(int onda, double dx, double x_max) {
  const double c = std::fabs(pulsazione[onda]), b = std::fabs(ampiezza[onda]);
  const double prodotto = c * x_max * (1 + 0x1p-50);
  const double scarto = unita(prodotto) + unita(prodotto + std::fabs(fase[onda]));
  const double argomento = c * dx * (1 + 0x1p-50) + scarto;
  return b * (argomento + 2 * tau) * (1 + 0x1p-50) + unita(b) + unita(b + 300);
}

// Accende in `accese` (riga - basso) le righe della curva nella colonna.
static void righe_colonna(int curva, double dx, unsigned char* accese) {
  const std::uint64_t da = col_da, a = col_a[curva];
  visti_da[curva] = INFINITY, visti_a[curva] = -INFINITY;
  if (da >= a) return;
  const int lo = basso[curva], hi = alto[curva];
  const auto accendi = [&](double v) {
    if (v > lo && v < hi) accese[riga_di(v) - lo] = 1;
  };
  if (a - da <= 48) {
    for (std::uint64_t k = da; k < a; ++k) accendi(valore_certo(curva, x_passo(k)));
    return;
  }
  // I limiti della curva nella colonna.
  const double x_a = x_passo(a - 1);
  double v_min, v_max;
  if (curva < 2) {
    const double p = valore(curva, seno_min[curva]), q = valore(curva, seno_max[curva]);
    v_min = std::min(p, q), v_max = std::max(p, q);
  } else {
    v_min = somma(valore(0, seno_estremo(0, 0) * 1), valore(1, seno_estremo(1, 0)));
    v_max = somma(valore(0, seno_estremo(0, 1)), valore(1, seno_estremo(1, 1)));
  }
  if (!(v_max > lo && v_min < hi)) return;
  double salto = curva < 2 ? salto_onda(curva, dx, x_a)
                           : salto_onda(0, dx, x_a) + salto_onda(1, dx, x_a) +
                                 4 * unita(std::fabs(ampiezza[0]) + std::fabs(ampiezza[1]) + 1000);
  const int r_min = std::max(lo, v_min < hi ? riga_di(std::max(v_min, 0.0)) : hi);
  const int r_max = std::min(hi - 1, riga_di(std::min(v_max, 1000.0)));
  if (salto < 1) {
    // La curva riempie la colonna: le righe fra il minimo e il massimo.
    int ultimo = r_max;
    for (; ultimo >= lo; --ultimo)
      if (esiste(curva, ultimo == lo ? sopra(lo) : ultimo, INFINITY)) break;
    if (ultimo < lo || interrotta) return;
    int primo = r_min;
    for (; primo <= ultimo; ++primo)
      if (esiste(curva, -INFINITY, primo == hi - 1 ? sotto(hi) : sotto(primo + 1.0))) break;
    if (interrotta) return;
    for (int r = primo; r <= ultimo; ++r) accese[r - lo] = 1;
    return;
  }
  // La curva salta righe: ogni riga vuole il suo passo. Se i candidati della banda sono
  // pochi, tutti; altrimenti quelli dove i passi nella banda sono fitti, finche' accendono
  // tutte le righe possibili o per un po', e poi, riga per riga, le righe ancora spente.
  int possibili = r_max - r_min + 1;
  int accese_ora = 0;
  for (int r = r_min; r <= r_max; ++r) accese_ora += accese[r - lo];
  const double v_da = std::max(sopra(lo), v_min), v_a = std::min(sotto(hi), v_max);
  const auto riga_da = [&](int r) { return r == lo ? sopra(lo) : r; };
  const auto riga_a = [&](int r) { return r == hi - 1 ? sotto(hi) : sotto(r + 1.0); };
  long limite = 0, dall_ultima = 0, valutati_qui = 0;
  const auto raccogli = [&](double x) {
    const double v = valore_certo(curva, x);
    ++valutati_qui, ++dall_ultima;
    if (v > lo && v < hi && !accese[riga_di(v) - lo]) {
      accese[riga_di(v) - lo] = 1;
      dall_ultima = 0;
      if (++accese_ora == possibili) return 1;
    }
    // Si smette quando l'ultima riga nuova si fa aspettare molto piu' delle altre, o
    // quando la passata ha gia' lavorato troppo.
    if (limite > 0 && valutati_qui >= limite && dall_ultima > 4 * valutati_qui / (accese_ora + 1) + 256) return 1;
    if (limite > 0 && valutati_qui >= limite && lavoro_finito()) return 1;
    return 0;
  };
  // Ampiezze enormi: la somma arriva nella banda solo dove almeno un'onda ha un valore
  // sotto 2^61 (sopra, i valori sono multipli di 512 e la loro somma non cade nella banda):
  // bastano i passi dove un seno e' cosi' piccolo.
  if (curva == 2 && std::fabs(ampiezza[0]) >= 0x1p70 && std::fabs(ampiezza[1]) >= 0x1p70) {
    for (int onda = 0; onda < 2; ++onda) {
      Scelta piccoli;
      piccoli.condizioni = 1;
      const double s = 0x1p61 / std::fabs(ampiezza[onda]) * (1 + 0x1p-40);
      condizione_seni(onda, -s, s, piccoli.c[0]);
      // Tutti i candidati: la raccolta senza limite e senza fermarsi a righe contate.
      possibili = righe_max + 1;
      scorri(da, a, &piccoli, 1, raccogli);
    }
    return;
  }
  // Nelle colonne lunghe, prima, passi sparsi per tutta la colonna, a distanze della
  // sezione aurea, finche' accendono righe nuove: dove la curva passa spesso per la banda
  // di solito bastano, e restano solo le righe dove cade di rado.
  if (a - da > (1u << 17)) {
    visti_da[curva] = INFINITY, visti_a[curva] = -INFINITY;
    const double passi_qui = static_cast<double>(a - da);
    int nella_banda = 0, senza_nuove = 0;
    for (int j = 0; j < campioni_sparsi && accese_ora < possibili && senza_nuove < 4 * j / (accese_ora + 1) + 64; ++j) {
      const double f = j * 0.6180339887498949 - std::floor(j * 0.6180339887498949);
      const std::uint64_t k = da + std::min(a - da - 1, static_cast<std::uint64_t>(f * passi_qui));
      const double v = valore_certo(curva, x_passo(k));
      ++senza_nuove;
      visti_da[curva] = std::min(visti_da[curva], v), visti_a[curva] = std::max(visti_a[curva], v);
      if (v > lo && v < hi) {
        ++nella_banda;
        if (!accese[riga_di(v) - lo]) accese[riga_di(v) - lo] = 1, ++accese_ora, senza_nuove = 0;
      }
      if (j == 63 && nella_banda < 8) break;  // la curva passa di rado per la banda
    }
    if (accese_ora == possibili) return;
  }
  Scelta scelte[scelte_max];
  int n = scelte_per_valori(curva, v_da, v_a, scelte, 0);
  const double candidati = stima_scelte(da, a, scelte, n);
  if (candidati <= 4000 + 40.0 * possibili && candidati <= (a - da) / 2.0) {
    limite = -1;
    scorri(da, a, scelte, n, raccogli);
    return;
  }
  // Un'onda in una colonna lunga, dove un'unita' della griglia dell'argomento sposta il
  // valore di 512 righe e piu', cerca prima ogni riga per se', con pochi candidati: i
  // valori della griglia che cadono in una riga si trovano in un paio di candidati,
  // mentre la raccolta su tutta la banda li visita nell'ordine di una rotazione, che
  // torna a lungo sulle stesse righe. Dopo quattro ricerche senza esito, la raccolta.
  // Una ricerca che finisce i suoi candidati senza trovare prova la riga spenta.
  unsigned char spente[righe_max] = {};
  const double griglia = curva < 2 ? unita(std::fabs(pulsazione[curva]) * x_a + std::fabs(fase[curva])) : 0;
  if (curva < 2 && colonna_lunga() && !lavoro_finito() && griglia * std::fabs(ampiezza[curva]) >= 512) {
    for (int r = r_min, mancate = 0; r <= r_max && mancate < 4 && !interrotta; ++r) {
      if (accese[r - lo]) continue;
      prove_rimaste = 16, fuori_limite = 0, in_breve = 1;
      const int esito = esiste_fra_scelte(curva, riga_da(r), riga_a(r));
      const int finita = !fuori_limite && !interrotta;
      prove_rimaste = LONG_MAX, fuori_limite = 0, in_breve = 0;
      if (esito) {
        accese[r - lo] = 1, ++accese_ora;
      } else if (finita) {
        spente[r - lo] = 1, --possibili;
      } else {
        ++mancate;
      }
    }
    if (accese_ora == possibili) return;
  }
  n = scelte_per_valori(curva, v_da, v_a, scelte, 1);
  limite = 16L * possibili + 256;
  // In una colonna lunga anche la raccolta ha un limite di candidati.
  if (colonna_lunga()) prove_rimaste = lavoro_finito() ? 256 : 1L << 17;
  scorri(da, a, scelte, n, raccogli);
  prove_rimaste = LONG_MAX, fuori_limite = 0;

  for (int r = r_min; r <= r_max && !interrotta && accese_ora < possibili; ++r) {
    if (accese[r - lo] || spente[r - lo]) continue;
    const double r_da = riga_da(r), r_a = riga_a(r);
    int esito = -1;
    if (curva == 2 && !lavoro_finito()) {
      limita_prove();
      motivo = senza_prova_creste;
      esito = v_max - r <= r - v_min ? esiste_vicino_creste(r_da, 1, r_da, r_a) : esiste_vicino_creste(r_a, 0, r_da, r_a);
      if (esito >= 0) esito = esito_limitato(esito, curva, r_da, r_a);
      else prove_rimaste = LONG_MAX;
    }
    if (esito < 0) esito = esiste(curva, r_da, r_a);
    if (esito) accese[r - lo] = 1;
  }
}

// Disegna le righe accese di una colonna come tratti verticali.
static void disegna(int colonna, int lo, const unsigned char* accese, int n, int colore) {
  int r = 0;
  while (r < n) {
    if (!accese[r]) {
      ++r;
      continue;
    }
    int fine = r;
    while (fine + 1 < n && accese[fine + 1]) ++fine;
    platform::put_column(colonna, lo + r, lo + fine, colore);
    r = fine + 1;
  }
}

int passata_per_colonne(double b1, double q1, double g1, double b2, double q2, double g2,
                        int c1, int c2, int cs) {
  const double somma_pulsazioni = q1 + q2;
  const platform::StepSequence sequenza(5 / somma_pulsazioni, 595);
  if (!sequenza.passes_limit()) return -1;
  bande_sporche();
  passi = &sequenza;
  corsa_recente = nullptr;
  ampiezza[0] = b1, pulsazione[0] = q1 * 0.01, fase[0] = g1 * 0.1;
  ampiezza[1] = b2, pulsazione[1] = q2 * 0.01, fase[1] = g2 * 0.1;
  prepara_scarti();
  ++passata_corrente;
  interrotta = 0;
  lavoro_passata = lavoro_onda[0] = lavoro_onda[1] = 0;
  // Oltre un certo x l'argomento di un'onda puo' non essere piu' finito: da li' la sua
  // curva e la somma non si disegnano.
  for (int onda = 0; onda < 2; ++onda)
    finiti[onda] = std::isfinite(ampiezza[onda])
                       ? sequenza.first_where([&](double x) { return !std::isfinite(pulsazione[onda] * x + fase[onda]); })
                       : 0;
  finiti[2] = std::min(finiti[0], finiti[1]);
  const int colori[3] = {c1, c2, cs};
  std::uint64_t inizio = 0;
  for (int c = 0; c <= 595; ++c) {
    const int colonna = c + 23;
    const std::uint64_t fine =
        c == 595 ? sequenza.size() : sequenza.first_where([&](double x) { return x + 23 >= colonna + 1; });
    if (fine > inizio) {
      colonna_corrente = colonna;
      col_da = inizio;
      for (int curva = 0; curva < 3; ++curva) col_a[curva] = std::min(fine, finiti[curva]);
      const double x_da = sequenza.at(inizio), x_a = sequenza.at(fine - 1);
      for (int onda = 0; onda < 2; ++onda) limiti_seno(onda, x_da, x_a, seno_min[onda], seno_max[onda]);
      const double dx = sequenza.run_of(fine - 1).increment;
      for (int curva = 0; curva < 3 && !interrotta; ++curva) {
        unsigned char accese[righe_max] = {};
        curva_corrente = curva;
        righe_colonna(curva, std::max(dx, sequenza.run_of(inizio).increment), accese);
        if (!interrotta) disegna(colonna, basso[curva], accese, alto[curva] - basso[curva], colori[curva]);
      }
    }
    inizio = fine;
    if (interrotta || platform::service_long_drawing()) return 1;
  }
  return 0;
}
