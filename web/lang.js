// SPDX-License-Identifier: MIT
// The page's language and its own texts in it. The address's ?lang= chooses it (it, en,
// es, fr, de; auto for the browser's language when it is one of these); Italian is the
// default. The program gets the same choice as its --lang.
"use strict";
(() => {
  const LANGUAGES = ["it", "en", "es", "fr", "de"];
  const NAMES = { it: "Italiano", en: "English", es: "Espa\u00F1ol", fr: "Fran\u00E7ais", de: "Deutsch" };
  const TEXTS = {
    it: {
      heading: "VERTAMO: la somma di due onde armoniche",
      program: "Il programma",
      tools: "Strumenti",
      mainScreen: "Schermata principale di VERTAMO: pulsanti NUOVA ONDA, DISEGNA ONDA e CAMBIA VALORI",
      screen: "Schermo di VERTAMO",
      fullscreen: ["Schermo intero", "Intero"], whole: ["Scala intera", "1:1"], projector: ["Proiettore", "\u2600"],
      link: ["Copia collegamento", "Link"], save: ["Salva immagine", "Salva"],
      copied: "Collegamento copiato", copyThis: "Copia questo collegamento:", saved: "Immagine scaricata:",
      language: "Lingua", listen: "Ascolta le onde",
      play: ["Ascolta la 1\u00AA onda", "Ascolta la 2\u00AA onda", "Ascolta la somma"],
      number: "Numero", space: "spazio", backspace: "cancella", enter: "invio", escape: "Esc: ferma il disegno",
      minus: "meno", point: "punto decimale",
      nudge: "Cambia un valore", left: "Valore precedente", right: "Valore seguente", up: "Aumenta",
      down: "Diminuisci", ten: "Passi per dieci",
      ended: "Il programma \u00E8 terminato.", reload: "Ricarica la pagina per ricominciare.", error: "Errore:",
    },
    en: {
      heading: "VERTAMO: the sum of two harmonic waves",
      program: "The program",
      tools: "Tools",
      mainScreen: "VERTAMO main screen: buttons NEW WAVES, DRAW WAVES and CHANGE VALUES",
      screen: "VERTAMO screen",
      fullscreen: ["Fullscreen", "Full"], whole: ["Whole scales", "1:1"], projector: ["Projector", "\u2600"],
      link: ["Copy link", "Link"], save: ["Save picture", "Save"],
      copied: "Link copied", copyThis: "Copy this link:", saved: "Picture downloaded:",
      language: "Language", listen: "Hear the waves",
      play: ["Hear wave 1", "Hear wave 2", "Hear the sum"],
      number: "Number", space: "space", backspace: "backspace", enter: "enter", escape: "Esc: stop the plot",
      minus: "minus", point: "decimal point",
      nudge: "Change a value", left: "Previous value", right: "Next value", up: "Increase", down: "Decrease",
      ten: "Steps of ten",
      ended: "The program has ended.", reload: "Reload the page to start again.", error: "Error:",
    },
    es: {
      heading: "VERTAMO: la suma de dos ondas arm\u00F3nicas",
      program: "El programa",
      tools: "Herramientas",
      mainScreen: "Pantalla principal de VERTAMO: botones NUEVA ONDA, DIBUJA ONDA y CAMBIA VALORES",
      screen: "Pantalla de VERTAMO",
      fullscreen: ["Pantalla completa", "Completa"], whole: ["Escala entera", "1:1"],
      projector: ["Proyector", "\u2600"], link: ["Copiar enlace", "Enlace"], save: ["Guardar imagen", "Guardar"],
      copied: "Enlace copiado", copyThis: "Copia este enlace:", saved: "Imagen descargada:",
      language: "Idioma", listen: "Escuchar las ondas",
      play: ["Escuchar la 1\u00AA onda", "Escuchar la 2\u00AA onda", "Escuchar la suma"],
      number: "N\u00FAmero", space: "espacio", backspace: "borrar", enter: "intro", escape: "Esc: detener el dibujo",
      minus: "menos", point: "punto decimal",
      nudge: "Cambiar un valor", left: "Valor anterior", right: "Valor siguiente", up: "Aumentar",
      down: "Disminuir", ten: "Pasos de diez",
      ended: "El programa ha terminado.", reload: "Recarga la p\u00E1gina para empezar de nuevo.", error: "Error:",
    },
    fr: {
      heading: "VERTAMO : la somme de deux ondes harmoniques",
      program: "Le programme",
      tools: "Outils",
      mainScreen: "\u00C9cran principal de VERTAMO : boutons SAISIR ONDE, TRACER ONDE et MODIF. VALEURS",
      screen: "\u00C9cran de VERTAMO",
      fullscreen: ["Plein \u00E9cran", "Plein"], whole: ["\u00C9chelle enti\u00E8re", "1:1"],
      projector: ["Projecteur", "\u2600"], link: ["Copier le lien", "Lien"], save: ["Enregistrer l'image", "Image"],
      copied: "Lien copi\u00E9", copyThis: "Copiez ce lien :", saved: "Image t\u00E9l\u00E9charg\u00E9e :",
      language: "Langue", listen: "\u00C9couter les ondes",
      play: ["\u00C9couter l'onde 1", "\u00C9couter l'onde 2", "\u00C9couter la somme"],
      number: "Nombre", space: "espace", backspace: "effacer", enter: "entr\u00E9e", escape: "\u00C9chap : arr\u00EAter le trac\u00E9",
      minus: "moins", point: "point d\u00E9cimal",
      nudge: "Changer une valeur", left: "Valeur pr\u00E9c\u00E9dente", right: "Valeur suivante", up: "Augmenter",
      down: "Diminuer", ten: "Pas de dix",
      ended: "Le programme est termin\u00E9.", reload: "Rechargez la page pour recommencer.", error: "Erreur :",
    },
    de: {
      heading: "VERTAMO: die Summe zweier harmonischer Wellen",
      program: "Das Programm",
      tools: "Werkzeuge",
      mainScreen: "VERTAMO-Hauptbildschirm: Schaltfl\u00E4chen NEUE WELLE, ZEICHNEN und WERTE \u00C4NDERN",
      screen: "VERTAMO-Bildschirm",
      fullscreen: ["Vollbild", "Voll"], whole: ["Ganze Skalierung", "1:1"], projector: ["Beamer", "\u2600"],
      link: ["Link kopieren", "Link"], save: ["Bild speichern", "Bild"],
      copied: "Link kopiert", copyThis: "Diesen Link kopieren:", saved: "Bild heruntergeladen:",
      language: "Sprache", listen: "Die Wellen anh\u00F6ren",
      play: ["1. Welle anh\u00F6ren", "2. Welle anh\u00F6ren", "Summe anh\u00F6ren"],
      number: "Zahl", space: "Leerzeichen", backspace: "l\u00F6schen", enter: "Eingabe", escape: "Esc: Zeichnung anhalten",
      minus: "minus", point: "Dezimalpunkt",
      nudge: "Einen Wert \u00E4ndern", left: "Voriger Wert", right: "N\u00E4chster Wert", up: "Erh\u00F6hen",
      down: "Verringern", ten: "Zehnerschritte",
      ended: "Das Programm ist beendet.", reload: "Laden Sie die Seite neu, um neu zu beginnen.", error: "Fehler:",
    },
  };
  const asked = new URLSearchParams(location.search).get("lang");
  const browser = (navigator.language || "").slice(0, 2).toLowerCase();
  const lang = asked === "auto" ? (LANGUAGES.includes(browser) ? browser : "it")
                                : (LANGUAGES.includes(asked) ? asked : "it");
  document.documentElement.lang = lang;
  window.vertamoLanguage = { lang, languages: LANGUAGES, names: NAMES, texts: TEXTS[lang] };
})();
