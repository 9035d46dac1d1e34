/*
 * Turns a prize id, a pay table and a language code into the text a player reads: a prize's name,
 * its description, or a table's HTML help. Each text is an array of five strings in one fixed
 * language order, and the index from `languageIndex` picks the string. Names and descriptions are
 * looked up by id in two constant maps, while the help is joined from paragraphs chosen by the
 * table's wild ranks and kickers. Nothing changes once built, so the calls need no order among
 * themselves.
 */
#include "server/game/PrizeTexts.hpp"

#include <array>
#include <map>

#include "server/game/Card.hpp"
#include "server/game/PrizeId.hpp"

namespace server::game {

namespace {

/** One text in es, en, pt, fr, de. */
using Texts = std::array<const char*, 5>;

// Gives a language's position in the `Texts` arrays. The match is exact and case-sensitive: "pt"
// gives 2, while "PT" and "pt-BR" match nothing and fall through to 0. The result is thus a valid
// index from 0 to 4 for any input, and callers need no check.
std::size_t languageIndex(std::string_view lang) {
  // This order must stay that of the strings in each `Texts`, since only the position links a code
  // to its text: swapping two codes would still compile and show the wrong language.
  static constexpr std::array<std::string_view, 5> codes{"es", "en", "pt", "fr", "de"};
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == lang) return i;
  // The fallback is a position, so Spanish has to stay first in the arrays.
  return 0;
}

// Maps a prize id to its short name. The local static is built on the first call, once even if
// several threads arrive together, and is only read afterwards.
const std::map<int, Texts>& names() {
  // FOUR_TWOS_TO_FOURS and FOUR_LOW carry the same five names, so only their descriptions tell
  // them apart. Each entry needs all five strings: a shorter list compiles but leaves null
  // pointers at its end, and making a `std::string` from one is undefined.
  static const std::map<int, Texts> table{
      {PrizeId::JACKS_OR_BETTER,
       {"Jotas o mejor", "Jacks or Better", "Valetes ou melhor", "Valets ou mieux", "Buben oder besser"}},
      {PrizeId::TENS_OR_BETTER,
       {"Dieces o mejor", "Tens or Better", "Dez ou melhor", "Dix ou mieux", "Zehner oder besser"}},
      {PrizeId::TWO_PAIR, {"Doble pareja", "Two Pair", "Dois pares", "Deux paires", "Zwei Paare"}},
      {PrizeId::THREE_OF_A_KIND, {"Trío", "Three of a Kind", "Trinca", "Brelan", "Drilling"}},
      {PrizeId::STRAIGHT, {"Escalera", "Straight", "Sequência", "Quinte", "Straße"}},
      {PrizeId::FLUSH, {"Color", "Flush", "Flush", "Couleur", "Flush"}},
      {PrizeId::FULL_HOUSE, {"Full", "Full House", "Full house", "Full", "Full House"}},
      {PrizeId::FOUR_OF_A_KIND, {"Póker", "Four of a Kind", "Quadra", "Carré", "Vierling"}},
      {PrizeId::STRAIGHT_FLUSH,
       {"Escalera de color", "Straight Flush", "Straight flush", "Quinte flush", "Straight Flush"}},
      {PrizeId::ROYAL_FLUSH, {"Escalera real", "Royal Flush", "Royal flush", "Quinte flush royale", "Royal Flush"}},
      {PrizeId::FOUR_JACKS_TO_KINGS,
       {"Póker de jotas, reinas o reyes", "Four Jacks, Queens or Kings", "Quadra de valetes, damas ou reis",
        "Carré de valets, dames ou rois", "Vier Buben, Damen oder Könige"}},
      {PrizeId::FOUR_TWOS_TO_FOURS,
       {"Póker de doses, treses o cuatros", "Four 2s, 3s or 4s", "Quadra de 2, 3 ou 4", "Carré de 2, 3 ou 4",
        "Vier Zweien, Dreien oder Vieren"}},
      {PrizeId::FOUR_DEUCES, {"Cuatro doses", "Four Deuces", "Quatro duques", "Quatre deux", "Vier Zweien"}},
      {PrizeId::FOUR_LOW_WITH_KICKER,
       {"Póker de 2, 3 o 4 con A, 2, 3 o 4", "Four 2s, 3s or 4s with A, 2, 3 or 4",
        "Quadra de 2, 3 ou 4 com A, 2, 3 ou 4", "Carré de 2, 3 ou 4 avec A, 2, 3 ou 4",
        "Vier 2, 3 oder 4 mit A, 2, 3 oder 4"}},
      {PrizeId::FOUR_LOW,
       {"Póker de doses, treses o cuatros", "Four 2s, 3s or 4s", "Quadra de 2, 3 ou 4", "Carré de 2, 3 ou 4",
        "Vier Zweien, Dreien oder Vieren"}},
      {PrizeId::FOUR_ACES, {"Póker de ases", "Four Aces", "Quadra de ases", "Carré d'as", "Vier Asse"}},
      {PrizeId::FOUR_FIVES_TO_KINGS,
       {"Póker del cinco al rey", "Four 5s through Kings", "Quadra do cinco ao rei", "Carré du cinq au roi",
        "Vierling Fünf bis König"}},
      {PrizeId::FOUR_ACES_WITH_KICKER,
       {"Póker de ases con 2, 3 o 4", "Four Aces with 2, 3 or 4", "Quadra de ases com 2, 3 ou 4",
        "Carré d'as avec 2, 3 ou 4", "Vier Asse mit 2, 3 oder 4"}},
      {PrizeId::FIVE_OF_A_KIND, {"Repóker", "Five of a Kind", "Quina", "Cinq identiques", "Fünfling"}},
      {PrizeId::WILD_ROYAL_FLUSH,
       {"Escalera real con comodín", "Wild Royal Flush", "Royal flush com curinga", "Quinte flush royale avec joker",
        "Royal Flush mit Joker"}},
      {PrizeId::FOUR_FIVES_TO_TENS,
       {"Póker del cinco al diez", "Four 5s through 10s", "Quadra do cinco ao dez", "Carré du cinq au dix",
        "Vierling Fünf bis Zehn"}},
  };
  return table;
}

// Maps a prize id to its base description, built and shared like `names()`. Both maps hold the
// same ids; an id added to only one of them would get an empty text from the other.
const std::map<int, Texts>& descriptions() {
  // FOUR_ACES says nothing of the fifth card and ROYAL_FLUSH nothing of wild cards: these are the
  // two entries `desc` adapts to the table. Other prizes with such a condition state it in their
  // own sentence, as FOUR_LOW does with a fifth card from five to king.
  static const std::map<int, Texts> table{
      {PrizeId::JACKS_OR_BETTER,
       {"Una pareja de jotas, reinas, reyes o ases.", "A pair of jacks, queens, kings or aces.",
        "Um par de valetes, damas, reis ou ases.", "Une paire de valets, dames, rois ou as.",
        "Ein Paar Buben, Damen, Könige oder Asse."}},
      {PrizeId::TENS_OR_BETTER,
       {"Una pareja de dieces, jotas, reinas, reyes o ases.", "A pair of tens, jacks, queens, kings or aces.",
        "Um par de dez, valetes, damas, reis ou ases.", "Une paire de dix, valets, dames, rois ou as.",
        "Ein Paar Zehner, Buben, Damen, Könige oder Asse."}},
      {PrizeId::TWO_PAIR,
       {"Dos parejas de distinto valor.", "Two pairs of different ranks.", "Dois pares de valores diferentes.",
        "Deux paires de valeurs différentes.", "Zwei Paare verschiedener Werte."}},
      {PrizeId::THREE_OF_A_KIND,
       {"Tres cartas del mismo valor.", "Three cards of the same rank.", "Três cartas do mesmo valor.",
        "Trois cartes de même valeur.", "Drei Karten gleichen Werts."}},
      {PrizeId::STRAIGHT,
       {"Cinco cartas seguidas; el as vale alto o bajo.", "Five cards in sequence; the ace counts high or low.",
        "Cinco cartas em sequência; o ás vale alto ou baixo.", "Cinq cartes qui se suivent ; l'as compte haut ou bas.",
        "Fünf Karten in Folge; das Ass zählt hoch oder niedrig."}},
      {PrizeId::FLUSH,
       {"Cinco cartas del mismo palo.", "Five cards of the same suit.", "Cinco cartas do mesmo naipe.",
        "Cinq cartes de la même couleur.", "Fünf Karten derselben Farbe."}},
      {PrizeId::FULL_HOUSE,
       {"Un trío y una pareja.", "Three of a kind and a pair.", "Uma trinca e um par.", "Un brelan et une paire.",
        "Ein Drilling und ein Paar."}},
      {PrizeId::FOUR_OF_A_KIND,
       {"Cuatro cartas del mismo valor.", "Four cards of the same rank.", "Quatro cartas do mesmo valor.",
        "Quatre cartes de même valeur.", "Vier Karten gleichen Werts."}},
      {PrizeId::STRAIGHT_FLUSH,
       {"Una escalera de cinco cartas del mismo palo.", "A straight of five cards of the same suit.",
        "Uma sequência de cinco cartas do mesmo naipe.", "Une quinte de cinq cartes de la même couleur.",
        "Eine Straße aus fünf Karten derselben Farbe."}},
      {PrizeId::ROYAL_FLUSH,
       {"Diez, jota, reina, rey y as del mismo palo.", "Ten, jack, queen, king and ace of the same suit.",
        "Dez, valete, dama, rei e ás do mesmo naipe.", "Dix, valet, dame, roi et as de la même couleur.",
        "Zehn, Bube, Dame, König und Ass derselben Farbe."}},
      {PrizeId::FOUR_JACKS_TO_KINGS,
       {"Cuatro jotas, cuatro reinas o cuatro reyes.", "Four jacks, four queens or four kings.",
        "Quatro valetes, quatro damas ou quatro reis.", "Quatre valets, quatre dames ou quatre rois.",
        "Vier Buben, vier Damen oder vier Könige."}},
      {PrizeId::FOUR_TWOS_TO_FOURS,
       {"Cuatro doses, cuatro treses o cuatro cuatros.", "Four twos, four threes or four fours.",
        "Quatro 2, quatro 3 ou quatro 4.", "Quatre 2, quatre 3 ou quatre 4.",
        "Vier Zweien, vier Dreien oder vier Vieren."}},
      {PrizeId::FOUR_DEUCES,
       {"Los cuatro doses, los comodines del juego.", "The four twos, the wild cards of the game.",
        "Os quatro 2, os curingas do jogo.", "Les quatre 2, les jokers du jeu.",
        "Die vier Zweien, die Joker des Spiels."}},
      {PrizeId::FOUR_LOW_WITH_KICKER,
       {"Cuatro doses, treses o cuatros, y un as, dos, tres o cuatro como quinta carta.",
        "Four twos, threes or fours, and an ace, two, three or four as the fifth card.",
        "Quatro 2, 3 ou 4, e um ás, 2, 3 ou 4 como quinta carta.",
        "Quatre 2, 3 ou 4, et un as, 2, 3 ou 4 en cinquième carte.",
        "Vier Zweien, Dreien oder Vieren und ein Ass, eine 2, 3 oder 4 als fünfte Karte."}},
      {PrizeId::FOUR_LOW,
       {"Cuatro doses, treses o cuatros con una quinta carta del cinco al rey.",
        "Four twos, threes or fours with a fifth card from five to king.",
        "Quatro 2, 3 ou 4 com uma quinta carta do cinco ao rei.",
        "Quatre 2, 3 ou 4 avec une cinquième carte du cinq au roi.",
        "Vier Zweien, Dreien oder Vieren mit einer fünften Karte von Fünf bis König."}},
      {PrizeId::FOUR_ACES, {"Cuatro ases.", "Four aces.", "Quatro ases.", "Quatre as.", "Vier Asse."}},
      {PrizeId::FOUR_FIVES_TO_KINGS,
       {"Cuatro cartas del mismo valor, del cinco al rey.", "Four cards of the same rank from five to king.",
        "Quatro cartas do mesmo valor, do cinco ao rei.", "Quatre cartes de même valeur, du cinq au roi.",
        "Vier Karten gleichen Werts von Fünf bis König."}},
      {PrizeId::FOUR_ACES_WITH_KICKER,
       {"Cuatro ases y un dos, tres o cuatro como quinta carta.",
        "Four aces and a two, three or four as the fifth card.", "Quatro ases e um 2, 3 ou 4 como quinta carta.",
        "Quatre as et un 2, 3 ou 4 en cinquième carte.", "Vier Asse und eine 2, 3 oder 4 als fünfte Karte."}},
      {PrizeId::FIVE_OF_A_KIND,
       {"Cinco cartas del mismo valor, comodines incluidos.", "Five cards of the same rank, wild cards included.",
        "Cinco cartas do mesmo valor, curingas incluídos.", "Cinq cartes de même valeur, jokers compris.",
        "Fünf Karten gleichen Werts, Joker eingeschlossen."}},
      {PrizeId::WILD_ROYAL_FLUSH,
       {"Del diez al as del mismo palo, con comodines.", "Ten to ace of the same suit made with wild cards.",
        "Do dez ao ás do mesmo naipe, com curingas.", "Du dix à l'as de la même couleur, avec des jokers.",
        "Zehn bis Ass derselben Farbe mit Jokern."}},
      {PrizeId::FOUR_FIVES_TO_TENS,
       {"Cuatro cartas del mismo valor, del cinco al diez.", "Four cards of the same rank from five to ten.",
        "Quatro cartas do mesmo valor, do cinco ao dez.", "Quatre cartes de même valeur, du cinq au dix.",
        "Vier Karten gleichen Werts von Fünf bis Zehn."}},
  };
  return table;
}

// Appended directly to the royal flush description, hence the leading space in each string.
const Texts NATURAL_SUFFIX{" Sin ningún comodín.", " No wild card may take part.", " Sem nenhum curinga.",
                           " Sans aucun joker.", " Ohne Joker."};
// Replaces the whole FOUR_ACES description. The ranks 2, 3 and 4 are fixed in the sentence, not
// read from the table, so they have to agree with the kickers named for FOUR_ACES_WITH_KICKER.
const Texts ACES_WITHOUT_KICKER{"Cuatro ases con una quinta carta que no sea 2, 3 ni 4.",
                                "Four aces with a fifth card other than a 2, 3 or 4.",
                                "Quatro ases com uma quinta carta que não seja 2, 3 ou 4.",
                                "Quatre as avec une cinquième carte autre qu'un 2, 3 ou 4.",
                                "Vier Asse mit einer fünften Karte außer 2, 3 oder 4."};

// Neighbouring literals join into one string, so only a comma ends a language. Dropping one would
// merge two languages, shift the later ones and leave the last pointer null. Joining adds no
// space, so each piece brings its own.
const Texts HOW_TO_PLAY{
    "<p>Elige tu apuesta y pulsa Repartir. Guarda las cartas que quieras conservar y vuelve a pulsar Repartir: las "
    "demás "
    "se cambian. La mano final cobra lo que la tabla indica para tu apuesta; cada mano cobra solo su mejor premio.</p>",
    "<p>Choose your bet and press Deal. Hold the cards you want to keep and press Deal again: the others are replaced. "
    "The final hand pays what the table shows for your bet; a hand pays only its best prize.</p>",
    "<p>Escolha a sua aposta e prima Distribuir. Segure as cartas que quer manter e prima Distribuir de novo: as "
    "outras "
    "são trocadas. A mão final paga o que a tabela indica para a sua aposta; cada mão paga só o seu melhor prémio.</p>",
    "<p>Choisissez votre mise et appuyez sur Distribuer. Gardez les cartes que vous voulez conserver et appuyez de "
    "nouveau sur Distribuer : les autres sont remplacées. La main finale paie ce que la table indique pour votre mise "
    "; "
    "une main ne paie que son meilleur gain.</p>",
    "<p>Wählen Sie Ihren Einsatz und drücken Sie Geben. Halten Sie die Karten, die Sie behalten möchten, und drücken "
    "Sie erneut Geben: die anderen werden ersetzt. Die Endhand zahlt, was die Tabelle für Ihren Einsatz zeigt; eine "
    "Hand zahlt nur ihren besten Gewinn.</p>"};
// Each string holds one `%`, where `fill` puts the list of wild ranks. Only the first is replaced,
// so a percent sign meant as text must not stand before it.
const Texts WILD_CARDS{"<p>Comodines: %. Un comodín hace de la carta que forme la mejor mano.</p>",
                       "<p>Wild cards: %. A wild card stands for whatever card makes the best hand.</p>",
                       "<p>Curingas: %. Um curinga vale a carta que forme a melhor mão.</p>",
                       "<p>Jokers : %. Un joker remplace la carte qui forme la meilleure main.</p>",
                       "<p>Joker: %. Ein Joker steht für die Karte, die die beste Hand ergibt.</p>"};
const Texts KICKERS{"<p>En un póker, la quinta carta puede aumentar el premio.</p>",
                    "<p>With four of a kind, the fifth card (the kicker) can raise the prize.</p>",
                    "<p>Numa quadra, a quinta carta pode aumentar o prémio.</p>",
                    "<p>Avec un carré, la cinquième carte peut augmenter le gain.</p>",
                    "<p>Bei einem Vierling kann die fünfte Karte den Gewinn erhöhen.</p>"};
// Added to the help of each table without a condition, so the wording must fit them all.
const Texts DOUBLE_OR_NOTHING{
    "<p>Tras algunas manos ganadoras puedes jugar a Doble o nada: acierta si la carta siguiente es mayor o menor y "
    "dobla tu premio.</p>",
    "<p>After some winning hands you may play Double or Nothing: guess whether the next card is higher or lower to "
    "double your prize.</p>",
    "<p>Depois de algumas mãos vencedoras pode jogar Dobro ou nada: adivinhe se a carta seguinte é maior ou menor e "
    "dobre o seu prémio.</p>",
    "<p>Après certaines mains gagnantes, vous pouvez jouer à Quitte ou double : devinez si la carte suivante est plus "
    "haute ou plus basse pour doubler votre gain.</p>",
    "<p>Nach manchen Gewinnhänden können Sie Doppelt oder nichts spielen: raten Sie, ob die nächste Karte höher oder "
    "niedriger ist, und verdoppeln Sie Ihren Gewinn.</p>"};

// Gives the symbol for a rank index, not a face value: 0 is "A", 1 is "2", 9 is "10" and 12 is
// "K". The index is not checked, and the cast would make a negative rank huge, so callers must
// pass 0 to 12.
std::string rankSymbol(int rank) {
  static constexpr std::array<const char*, Card::RANKS> symbols{"A", "2", "3",  "4", "5", "6", "7",
                                                                "8", "9", "10", "J", "Q", "K"};
  return symbols[static_cast<std::size_t>(rank)];
}

// Lists the ranks in index order, so the ace comes first however the set was built: ranks 12 and 0
// give "A, K". An empty set gives an empty string.
std::string wildList(RankSet wilds) {
  std::string list;
  for (int r = 0; r < Card::RANKS; ++r) {
    if (!wilds.contains(r)) continue;
    // Putting the separator before each symbol but the first leaves no comma at the end.
    if (!list.empty()) list += ", ";
    list += rankSymbol(r);
  }
  return list;
}

// Works on a copy, so the shared pattern stays as it is: "Wild cards: %." with "A, 2" gives "Wild
// cards: A, 2." A pattern without `%` comes back unchanged.
std::string fill(const char* pattern, const std::string& value) {
  std::string text = pattern;
  if (auto at = text.find('%'); at != std::string::npos) text.replace(at, 1, value);
  return text;
}

}  // namespace

// An unknown id gives an empty string, not an error, so callers must be ready for a blank. No
// table is needed, because a name does not vary with the table as a description can.
std::string PrizeTexts::name(int prizeId, std::string_view lang) {
  auto it = names().find(prizeId);
  return it == names().end() ? std::string() : it->second[languageIndex(lang)];
}

// Takes a full replacement for aces on tables with kickers, otherwise the stored sentence, which
// may get a suffix. An unknown id gives an empty string.
std::string PrizeTexts::desc(int prizeId, const PayTable& table, std::string_view lang) {
  const std::size_t l = languageIndex(lang);
  // Has to come before the map lookup, which would find the plain "Four aces." and hide that
  // another fifth card is required here.
  if (prizeId == PrizeId::FOUR_ACES && table.hasKickers()) return ACES_WITHOUT_KICKER[l];
  auto it = descriptions().find(prizeId);
  if (it == descriptions().end()) return {};
  std::string text = it->second[l];
  // Only a table with wild ranks needs the extra sentence; elsewhere no wild card could take part.
  // `text` is a copy, so appending leaves the map untouched.
  if (prizeId == PrizeId::ROYAL_FLUSH && !table.wildRanks().empty()) text += NATURAL_SUFFIX[l];
  return text;
}

// Joins the paragraphs in a fixed order: game name, how to play, wild cards, kickers, double or
// nothing. A table with neither wild ranks nor kickers gets three of the five. Each piece opens
// and closes its own paragraph, so one can be left out without upsetting the rest.
std::string PrizeTexts::instructions(const PayTable& table, std::string_view lang) {
  const std::size_t l = languageIndex(lang);
  std::string html = "<p><b>" + table.game() + "</b></p>" + HOW_TO_PLAY[l];
  // Without the check, a table with no wild ranks would show an empty list, as in "Wild cards: ."
  if (!table.wildRanks().empty()) html += fill(WILD_CARDS[l], wildList(table.wildRanks()));
  if (table.hasKickers()) html += KICKERS[l];
  html += DOUBLE_OR_NOTHING[l];
  return html;
}

}  // namespace server::game
