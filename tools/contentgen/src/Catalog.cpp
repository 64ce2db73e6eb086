#include "contentgen/Catalog.h"

#include <array>

namespace contentgen {
namespace {

constexpr std::array<std::string_view, 11> kEpisodeIds = {"e_nature",  "e_animals", "e_food",     "e_human",
                                                          "e_science", "e_music",   "e_space",    "e_city",
                                                          "e_sport",   "e_it",      kTimeAttackId};

constexpr std::array<std::string_view, 9> kGameLanguages = {"en", "ru", "it", "fr", "de", "sv", "pt", "no", "es"};

// The board has no tile for Ё: Russian words are spelled with it in the sources and played with Е,
// as Russian print commonly does. Languages with accents will list their folds the same way, e.g.
// {"é", "e"} where the tiles drop the accent.
constexpr std::array<TileFold, 1> kRussianFolds = {{{"ё", "е"}}};
// ß has no capital tile: it is played as SS, as German writes it in capitals, one tile longer.
constexpr std::array<TileFold, 1> kGermanFolds = {{{"ß", "ss"}}};
// The board has no É: Swedish and Norwegian loans such as "idé" or "kafé" keep it in the sources
// and are played with E.
constexpr std::array<TileFold, 1> kSwedishFolds = {{{"é", "e"}}};
// Norwegian also writes ô and ò to tell words apart (fôr, fodder; fòr, went) and keeps è and ê in loans
// (karrière, crêpe): all are played with the plain letter.
constexpr std::array<TileFold, 5> kNorwegianFolds = {{{"é", "e"}, {"è", "e"}, {"ê", "e"}, {"ò", "o"}, {"ô", "o"}}};
// The tiles carry no accents in Italian and French: players type the base letter they see. French
// Œ and Æ become two tiles, as they are typed.
constexpr std::array<TileFold, 10> kItalianFolds = {{{"à", "a"},
                                                     {"è", "e"},
                                                     {"é", "e"},
                                                     {"ì", "i"},
                                                     {"í", "i"},
                                                     {"î", "i"},
                                                     {"ò", "o"},
                                                     {"ó", "o"},
                                                     {"ù", "u"},
                                                     {"ú", "u"}}};
constexpr std::array<TileFold, 18> kFrenchFolds = {{{"à", "a"},
                                                    {"â", "a"},
                                                    {"ä", "a"},
                                                    {"ç", "c"},
                                                    {"é", "e"},
                                                    {"è", "e"},
                                                    {"ê", "e"},
                                                    {"ë", "e"},
                                                    {"î", "i"},
                                                    {"ï", "i"},
                                                    {"ô", "o"},
                                                    {"ö", "o"},
                                                    {"ù", "u"},
                                                    {"û", "u"},
                                                    {"ü", "u"},
                                                    {"ÿ", "y"},
                                                    {"œ", "oe"},
                                                    {"æ", "ae"}}};
// English takes loans with their accents (café, naïve, façade, smörgåsbord) and plays them with the
// plain letters, as English print mostly does; Æ and Œ (encyclopædia, manœuvre) become two tiles.
constexpr std::array<TileFold, 25> kEnglishFolds = {
    {{"à", "a"}, {"á", "a"},  {"â", "a"}, {"ä", "a"}, {"å", "a"}, {"æ", "ae"}, {"ç", "c"}, {"è", "e"}, {"é", "e"},
     {"ê", "e"}, {"ë", "e"},  {"í", "i"}, {"î", "i"}, {"ï", "i"}, {"ñ", "n"},  {"ó", "o"}, {"ô", "o"}, {"ö", "o"},
     {"ø", "o"}, {"œ", "oe"}, {"ù", "u"}, {"ú", "u"}, {"û", "u"}, {"ü", "u"},  {"ÿ", "y"}}};
// Ñ (Spanish) and Ç (Portuguese) are letters of their own and keep their tiles; the other accents
// only mark stress or vowel quality and are dropped.
constexpr std::array<TileFold, 6> kSpanishFolds = {
    {{"á", "a"}, {"é", "e"}, {"í", "i"}, {"ó", "o"}, {"ú", "u"}, {"ü", "u"}}};
constexpr std::array<TileFold, 12> kPortugueseFolds = {{{"á", "a"},
                                                        {"à", "a"},
                                                        {"â", "a"},
                                                        {"ã", "a"},
                                                        {"é", "e"},
                                                        {"ê", "e"},
                                                        {"í", "i"},
                                                        {"ó", "o"},
                                                        {"ô", "o"},
                                                        {"õ", "o"},
                                                        {"ú", "u"},
                                                        {"ü", "u"}}};

constexpr std::array<LanguageRule, 9> kShipped = {{
    {"en", "en_US", "abcdefghijklmnopqrstuvwxyzàáâäåæçèéêëíîïñóôöøœùúûüÿ", kEnglishFolds},
    {"ru", "ru_RU", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя", kRussianFolds},
    {"de", "de_DE", "abcdefghijklmnopqrstuvwxyzäöüß", kGermanFolds},
    {"sv", "sv_SE", "abcdefghijklmnopqrstuvwxyzåäöé", kSwedishFolds},
    {"no", "nb_NO", "abcdefghijklmnopqrstuvwxyzæøåéèêòô", kNorwegianFolds},
    {"it", "it_IT", "abcdefghijklmnopqrstuvwxyzàèéìíîòóùú", kItalianFolds},
    {"fr", "fr_FR", "abcdefghijklmnopqrstuvwxyzàâäçéèêëîïôöùûüÿœæ", kFrenchFolds},
    {"es", "es_ES", "abcdefghijklmnopqrstuvwxyzñáéíóúü", kSpanishFolds},
    // Brazilian spelling: most Portuguese-speaking players are in Brazil.
    {"pt", "pt_BR", "abcdefghijklmnopqrstuvwxyzçáàâãéêíóôõúü", kPortugueseFolds},
}};

}  // namespace

std::span<const std::string_view> episodeIds() { return kEpisodeIds; }
std::span<const std::string_view> gameLanguages() { return kGameLanguages; }
std::span<const LanguageRule> shippedLanguages() { return kShipped; }

const LanguageRule* findShippedLanguage(std::string_view code) {
    for (const LanguageRule& rule : kShipped) {
        if (rule.code == code) return &rule;
    }
    return nullptr;
}

}  // namespace contentgen
