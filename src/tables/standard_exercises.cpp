/*
 * Holds the standard exercises and sports that the program ships as fixed rows, with every name
 * and description in English, German, Italian and Norwegian, and maps the language code of a file
 * name to one of those four. A caller first turns the code into a ReferenceLanguage with
 * referenceLanguageOf, then reads standardExercises() or standardSports() and asks each Words for
 * its text with in(). Both tables are built once, on their first call, and handed out by const
 * reference, so every caller sees the same rows. The body-weight constants are whole percentages
 * rounded from segment shares, except the Wingate load, which is in grams per kilogram.
 */
#include "tables/standard_exercises.h"

namespace kinovar::tables {

namespace {

// Shares of the body weight that move with the load (docs/standard-exercises.md):
// squats, deadlifts and loaded jumps move all but the feet and shanks, 1 - 2 x (0.0145 + 0.0465);
// presses and pulls of the arms move both arms, 2 x (0.028 + 0.016 + 0.006); a standing calf raise
// moves all but the feet, 1 - 2 x 0.0145; a pull-up all but the hands and forearms,
// 1 - 2 x (0.006 + 0.016). Machines that carry the body (seated or lying) add none.
constexpr int kAllButFeetAndShanks = 88;
// Each share is rounded to a whole percent. For the value above, 1 - 2 x (0.0145 + 0.0465) = 1 -
// 0.122 = 0.878 gives 88. For both arms, 2 x (0.028 + 0.016 + 0.006) = 2 x 0.05 = 0.10 gives 10.
constexpr int kBothArms = 10;
// 1 - 2 x 0.0145 = 1 - 0.029 = 0.971, rounded to 97.
constexpr int kAllButFeet = 97;
// 1 - 2 x (0.006 + 0.016) = 1 - 0.044 = 0.956, rounded to 96.
constexpr int kAllButHandsAndForearms = 96;
// The Wingate anaerobic test: 75 g per kg of body weight on the ergometer's flywheel.
constexpr int kWingateLoad = 75;

}  // namespace

// Only the three codes tested below pick their own language; every other code falls to English,
// including ENU, a blank code and any code that is unknown here.
ReferenceLanguage referenceLanguageOf(const QString& code) {
  // Whitespace is trimmed and the letters are made upper case before comparing, so " deu", "Deu"
  // and "DEU" all give German.
  const QString trimmed = code.trimmed().toUpper();
  if (trimmed == QLatin1String("DEU")) return ReferenceLanguage::German;
  if (trimmed == QLatin1String("ITA")) return ReferenceLanguage::Italian;
  if (trimmed == QLatin1String("NOR")) return ReferenceLanguage::Norwegian;
  // The fallback for everything that is not DEU, ITA or NOR, so a file whose code has no words of
  // its own still gets English names.
  return ReferenceLanguage::English;
}

// Picks the UTF-8 literal for the language and builds a new QString from it on each call.
QString Words::in(ReferenceLanguage language) const {
  switch (language) {
    // The literals are decoded as UTF-8, which the non-ASCII letters such as ü, à and ø in the
    // other languages need.
    case ReferenceLanguage::German: return QString::fromUtf8(german);
    case ReferenceLanguage::Italian: return QString::fromUtf8(italian);
    case ReferenceLanguage::Norwegian: return QString::fromUtf8(norwegian);
    // English leaves the switch instead of returning here, so it and any value outside the four
    // named ones share the single English return below.
    case ReferenceLanguage::English: break;
  }
  return QString::fromUtf8(english);
}

// Ids 1 to 8 are those shipped before; the own exercise is number 1 in every file.
const std::vector<StandardExerciseRow>& standardExercises() {
  // A function-local static, so the vector is built on the first call and lives until the program
  // ends. Each row holds, in order: id, kind, characteristic, inertia, body-weight value, name,
  // details. The two flywheel rows (7 and 18) have kind 3, characteristic 1 and an inertia of 0.05
  // kg m^2. The body-weight value is set on the barbell and pull-up rows of kind 2 and holds the
  // 75 g/kg Wingate load on the kind 7 ergometer rows. Machine rows of kind 1 carry 0, as the
  // comment on the constants says. Row 1 has empty details in every language.
  static const std::vector<StandardExerciseRow> rows = {
      {1, 0, 0, 0.0f, 0, {"Own exercise", "Eigene Übung", "Esercizio proprio", "Egen øvelse"}, {"", "", "", ""}},
      {2, 1, 0, 0.0f, 0, {"Leg press", "Beinpresse", "Leg press", "Beinpress"},
       {"Seated leg press on a weight-stack machine, both legs.",
        "Beinpresse sitzend an einer Gewichtsblockmaschine, beidbeinig.",
        "Leg press da seduti su macchina a pacco pesi, a due gambe.",
        "Sittende beinpress i apparat med vektmagasin, begge bein."}},
      {3, 2, 0, 0.0f, kBothArms, {"Bench press", "Bankdrücken", "Panca piana", "Benkpress"},
       {"Barbell bench press, lying on a flat bench.", "Bankdrücken mit der Langhantel auf der Flachbank.",
        "Distensione su panca piana con bilanciere.", "Benkpress med vektstang, liggende på flat benk."}},
      {4, 2, 0, 0.0f, kAllButFeetAndShanks, {"Back squat", "Kniebeuge", "Squat", "Knebøy"},
       {"Barbell squat with the bar on the upper back.", "Kniebeuge mit der Langhantel auf dem oberen Rücken.",
        "Squat con il bilanciere sulla parte alta della schiena.", "Knebøy med vektstangen på øvre del av ryggen."}},
      {5, 1, 0, 0.0f, 0, {"Knee extension", "Beinstrecker", "Leg extension", "Kneekstensjon"},
       {"Seated knee extension on a weight-stack machine.", "Kniestreckung sitzend an einer Gewichtsblockmaschine.",
        "Estensione del ginocchio da seduti su macchina a pacco pesi.",
        "Sittende kneekstensjon i apparat med vektmagasin."}},
      {6, 5, 0, 0.0f, 0, {"Isometric leg press", "Isometrische Beinpresse", "Leg press isometrica",
                          "Isometrisk beinpress"},
       {"Leg press against a fixed load cell, knee angle set by the operator.",
        "Beinpresse gegen eine feste Kraftmessdose, Kniewinkel vom Testleiter eingestellt.",
        "Leg press contro una cella di carico fissa, angolo del ginocchio scelto dall'operatore.",
        "Beinpress mot en fast kraftcelle, knevinkel valgt av testlederen."}},
      {7, 3, 1, 0.05f, 0, {"Flywheel squat", "Schwungrad-Kniebeuge", "Squat con volano", "Knebøy på svinghjul"},
       {"Squat on a flywheel machine; set the inertia of the wheel used.",
        "Kniebeuge an einer Schwungradmaschine; Trägheitsmoment des verwendeten Rads eintragen.",
        "Squat su macchina a volano; impostare l'inerzia del volano usato.",
        "Knebøy i svinghjulsapparat; angi treghetsmomentet til hjulet som brukes."}},
      {8, 6, 0, 0.0f, 0, {"Standing on force platform", "Stand auf der Kraftmessplatte", "In piedi su pedana di forza",
                          "Stående på kraftplattform"},
       {"Quiet standing on the force platform.", "Ruhiger Stand auf der Kraftmessplatte.",
        "Stazione eretta ferma sulla pedana di forza.", "Rolig stående på kraftplattformen."}},
      {9, 2, 0, 0.0f, kAllButFeetAndShanks, {"Half squat", "Halbe Kniebeuge", "Mezzo squat", "Halv knebøy"},
       {"Barbell squat to a knee angle of 90 degrees.", "Kniebeuge mit der Langhantel bis zu 90 Grad Kniewinkel.",
        "Squat con bilanciere fino a un angolo del ginocchio di 90 gradi.",
        "Knebøy med vektstang ned til 90 graders knevinkel."}},
      {10, 2, 0, 0.0f, kAllButFeetAndShanks, {"Squat jump with barbell", "Squat Jump mit Langhantel",
                                               "Squat jump con bilanciere", "Knebøyhopp med vektstang"},
       {"Jump from a held half squat with the bar on the upper back, no countermovement.",
        "Sprung aus gehaltener halber Kniebeuge mit der Hantel auf dem oberen Rücken, ohne Ausholbewegung.",
        "Salto da mezzo squat mantenuto con il bilanciere sulle spalle, senza contromovimento.",
        "Hopp fra holdt halv knebøy med stangen på øvre rygg, uten svikt."}},
      {11, 2, 0, 0.0f, kAllButFeetAndShanks, {"Deadlift", "Kreuzheben", "Stacco da terra", "Markløft"},
       {"Barbell lifted from the floor to standing with straight arms.",
        "Langhantel mit gestreckten Armen vom Boden in den Stand gehoben.",
        "Bilanciere sollevato da terra fino alla posizione eretta a braccia tese.",
        "Vektstang løftet fra gulvet til stående med strake armer."}},
      {12, 2, 0, 0.0f, kBothArms, {"Bench pull", "Bankziehen", "Trazione su panca", "Liggende roing"},
       {"Barbell pulled to the underside of a high bench, lying face down.",
        "Langhantel in Bauchlage an die Unterseite einer hohen Bank gezogen.",
        "Bilanciere tirato verso la panca alta, in posizione prona.",
        "Vektstang trukket opp mot undersiden av en høy benk, liggende på magen."}},
      {13, 2, 0, 0.0f, kAllButFeet, {"Standing calf raise", "Wadenheben stehend", "Calf raise in piedi",
                                      "Tåhev stående"},
       {"Rise onto the toes with the bar on the upper back.", "Zehenstand mit der Hantel auf dem oberen Rücken.",
        "Sollevamento sulle punte con il bilanciere sulle spalle.", "Hev opp på tærne med stangen på øvre rygg."}},
      {14, 2, 0, 0.0f, kAllButHandsAndForearms, {"Pull-up with added load", "Klimmzug mit Zusatzlast",
                                                  "Trazioni alla sbarra con zavorra", "Pull-up med ekstra vekt"},
       {"Pull-up on a bar, the added load hanging from a belt.",
        "Klimmzug an der Stange, die Zusatzlast hängt an einem Gürtel.",
        "Trazioni alla sbarra con il carico aggiunto appeso a una cintura.",
        "Pull-up i stang med ekstra vekt hengende i et belte."}},
      {15, 1, 0, 0.0f, 0, {"Leg curl", "Beinbeuger", "Leg curl", "Lårcurl"},
       {"Knee flexion lying or seated on a weight-stack machine.",
        "Kniebeugung liegend oder sitzend an einer Gewichtsblockmaschine.",
        "Flessione del ginocchio da sdraiati o seduti su macchina a pacco pesi.",
        "Knebøyning liggende eller sittende i apparat med vektmagasin."}},
      {16, 1, 0, 0.0f, 0, {"Lat pulldown", "Latziehen", "Lat machine", "Nedtrekk"},
       {"Bar pulled down to the chest on a cable machine, seated.",
        "Stange sitzend am Kabelzug zur Brust gezogen.",
        "Barra tirata al petto da seduti alla macchina a cavi.",
        "Stang trukket ned til brystet i kabelapparat, sittende."}},
      {17, 1, 0, 0.0f, 0, {"Seated chest press", "Brustpresse sitzend", "Chest press da seduti",
                           "Brystpress sittende"},
       {"Handles pushed forward from the chest on a weight-stack machine.",
        "Griffe an einer Gewichtsblockmaschine von der Brust nach vorn gedrückt.",
        "Maniglie spinte in avanti dal petto su macchina a pacco pesi.",
        "Håndtak presset fram fra brystet i apparat med vektmagasin."}},
      {18, 3, 1, 0.05f, 0, {"Flywheel leg curl", "Schwungrad-Beinbeuger", "Leg curl con volano",
                            "Lårcurl på svinghjul"},
       {"Knee flexion on a flywheel machine; set the inertia of the wheel used.",
        "Kniebeugung an einer Schwungradmaschine; Trägheitsmoment des verwendeten Rads eintragen.",
        "Flessione del ginocchio su macchina a volano; impostare l'inerzia del volano usato.",
        "Knebøyning i svinghjulsapparat; angi treghetsmomentet til hjulet som brukes."}},
      {19, 4, 0, 0.0f, 0, {"Air resistance leg press", "Beinpresse mit Luftwiderstand",
                           "Leg press a resistenza d'aria", "Beinpress med luftmotstand"},
       {"Leg press on a pneumatic machine; the load is set as air pressure.",
        "Beinpresse an einer Pneumatikmaschine; die Last wird als Luftdruck eingestellt.",
        "Leg press su macchina pneumatica; il carico si imposta come pressione dell'aria.",
        "Beinpress i pneumatisk apparat; belastningen stilles som lufttrykk."}},
      {20, 4, 0, 0.0f, 0, {"Air resistance chest press", "Brustpresse mit Luftwiderstand",
                           "Chest press a resistenza d'aria", "Brystpress med luftmotstand"},
       {"Chest press on a pneumatic machine; the load is set as air pressure.",
        "Brustpresse an einer Pneumatikmaschine; die Last wird als Luftdruck eingestellt.",
        "Chest press su macchina pneumatica; il carico si imposta come pressione dell'aria.",
        "Brystpress i pneumatisk apparat; belastningen stilles som lufttrykk."}},
      {21, 5, 0, 0.0f, 0, {"Isometric mid-thigh pull", "Isometrischer Zug Oberschenkel",
                           "Tirata isometrica a metà coscia", "Isometrisk midtlårstrekk"},
       {"Pull on a fixed bar at mid-thigh height, standing on the force platform.",
        "Zug an einer fixierten Stange in Höhe der Oberschenkelmitte, auf der Kraftmessplatte stehend.",
        "Tirata su una barra fissa a metà coscia, in piedi sulla pedana di forza.",
        "Trekk i en fast stang i høyde med midten av låret, stående på kraftplattformen."}},
      {22, 5, 0, 0.0f, 0, {"Isometric knee extension", "Isometrische Kniestreckung",
                           "Estensione isometrica ginocchio", "Isometrisk kneekstensjon"},
       {"Knee extension against a fixed lever at 90 degrees of knee flexion.",
        "Kniestreckung gegen einen fixierten Hebel bei 90 Grad Kniebeugung.",
        "Estensione del ginocchio contro una leva fissa a 90 gradi di flessione.",
        "Kneekstensjon mot en fast arm ved 90 graders knebøyning."}},
      {23, 6, 0, 0.0f, 0, {"Countermovement jump", "Counter Movement Jump", "Counter movement jump",
                           "Svikthopp"},
       {"Vertical jump with a countermovement, hands on the hips, on the force platform.",
        "Vertikalsprung mit Ausholbewegung, Hände in den Hüften, auf der Kraftmessplatte.",
        "Salto verticale con contromovimento, mani sui fianchi, sulla pedana di forza.",
        "Vertikalt hopp med svikt, hendene på hoftene, på kraftplattformen."}},
      {24, 6, 0, 0.0f, 0, {"One-leg stance", "Einbeinstand", "Appoggio monopodalico", "Stående på ett bein"},
       {"Standing on one leg on the force platform, eyes open.",
        "Stand auf einem Bein auf der Kraftmessplatte, Augen offen.",
        "In piedi su una gamba sulla pedana di forza, occhi aperti.",
        "Stående på ett bein på kraftplattformen, åpne øyne."}},
      {25, 7, 0, 0.0f, kWingateLoad, {"Cycle ergometer (Wingate)", "Fahrradergometer (Wingate)",
                                      "Cicloergometro (Wingate)", "Sykkelergometer (Wingate)"},
       {"30 s all-out cycling against 75 g per kg of body weight.",
        "30 s maximales Radfahren gegen 75 g je kg Körpergewicht.",
        "30 s di pedalata massimale contro 75 g per kg di peso corporeo.",
        "30 s maksimal sykling mot 75 g per kg kroppsvekt."}},
      {26, 7, 0, 0.0f, kWingateLoad, {"Arm crank ergometer (Wingate)", "Armkurbelergometer (Wingate)",
                                      "Ergometro a manovella (Wingate)", "Armergometer (Wingate)"},
       {"30 s all-out arm cranking against the Wingate load.",
        "30 s maximales Kurbeln mit den Armen gegen die Wingate-Last.",
        "30 s di manovella massimale con le braccia contro il carico Wingate.",
        "30 s maksimal armsveiving mot Wingate-belastningen."}},
  };
  // The ids run from 1 to 26 in row order, so the row at index i holds id i + 1. Every call
  // returns the same vector.
  return rows;
}

// Ids 1 to 12 are those shipped before.
const std::vector<SportRow>& standardSports() {
  // Built once on the first call, like the exercises. The ids run from 1 to 36 in row order, and
  // "Other" keeps id 12 among the earlier ids, so it is not the last row.
  static const std::vector<SportRow> rows = {
      {1, {"Athletics", "Leichtathletik", "Atletica leggera", "Friidrett"}},
      {2, {"Basketball", "Basketball", "Pallacanestro", "Basketball"}},
      {3, {"Cycling", "Radsport", "Ciclismo", "Sykling"}},
      {4, {"Football", "Fußball", "Calcio", "Fotball"}},
      {5, {"Handball", "Handball", "Pallamano", "Håndball"}},
      {6, {"Ice hockey", "Eishockey", "Hockey su ghiaccio", "Ishockey"}},
      {7, {"Skiing", "Skisport", "Sci", "Ski"}},
      {8, {"Swimming", "Schwimmen", "Nuoto", "Svømming"}},
      {9, {"Tennis", "Tennis", "Tennis", "Tennis"}},
      {10, {"Volleyball", "Volleyball", "Pallavolo", "Volleyball"}},
      {11, {"Weightlifting", "Gewichtheben", "Sollevamento pesi", "Vektløfting"}},
      {12, {"Other", "Andere", "Altro", "Annet"}},
      {13, {"Alpine skiing", "Ski alpin", "Sci alpino", "Alpint"}},
      {14, {"Cross-country skiing", "Skilanglauf", "Sci di fondo", "Langrenn"}},
      {15, {"Biathlon", "Biathlon", "Biathlon", "Skiskyting"}},
      {16, {"Ski jumping", "Skispringen", "Salto con gli sci", "Hopp"}},
      {17, {"Speed skating", "Eisschnelllauf", "Pattinaggio di velocità", "Skøyter"}},
      {18, {"Rowing", "Rudern", "Canottaggio", "Roing"}},
      {19, {"Canoe and kayak", "Kanu", "Canoa e kayak", "Padling"}},
      {20, {"Sailing", "Segeln", "Vela", "Seiling"}},
      {21, {"Wrestling", "Ringen", "Lotta", "Bryting"}},
      {22, {"Judo", "Judo", "Judo", "Judo"}},
      {23, {"Boxing", "Boxen", "Pugilato", "Boksing"}},
      {24, {"Fencing", "Fechten", "Scherma", "Fekting"}},
      {25, {"Gymnastics", "Turnen", "Ginnastica", "Turn"}},
      {26, {"Badminton", "Badminton", "Badminton", "Badminton"}},
      {27, {"Table tennis", "Tischtennis", "Tennistavolo", "Bordtennis"}},
      {28, {"Rugby", "Rugby", "Rugby", "Rugby"}},
      {29, {"Floorball", "Unihockey", "Floorball", "Innebandy"}},
      {30, {"Bandy", "Bandy", "Bandy", "Bandy"}},
      {31, {"Orienteering", "Orientierungslauf", "Orienteering", "Orientering"}},
      {32, {"Triathlon", "Triathlon", "Triathlon", "Triatlon"}},
      {33, {"Powerlifting", "Kraftdreikampf", "Powerlifting", "Styrkeløft"}},
      {34, {"Climbing", "Klettern", "Arrampicata", "Klatring"}},
      {35, {"Golf", "Golf", "Golf", "Golf"}},
      {36, {"Dance", "Tanz", "Danza", "Dans"}},
  };
  // A const reference to the one static vector, so a caller reads the rows in place instead of
  // receiving a copy.
  return rows;
}

}  // namespace kinovar::tables
