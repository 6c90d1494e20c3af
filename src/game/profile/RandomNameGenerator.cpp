/*
 * Makes names for new profiles from two word lists and cleans the names that players enter.
 * GenerateRandomName draws an adjective and then a noun through Draw, which asks the given random
 * source or, without one, the engine's. ValidateNameString first removes illegal characters and
 * then walks the remaining UTF-8 text to find where to cut it. Generated names do not pass through
 * that cleaning, so the words themselves must respect its limits.
 */
#include "game/profile/RandomNameGenerator.hpp"

#include <algorithm>
#include "engine/core/Random.hpp"
#include "game/profile/Utf8.hpp"

namespace game {

// The count is part of the type and must change together with the list, here and in the header.
// Too many words fail to compile, but too few leave empty entries at the end that can still be
// drawn. Words are picked by index, so adding or moving one changes the names a seeded run
// produces.
const std::array<std::string_view, 203> RandomNameGenerator::adjectives{
    "abundant", "delightful", "nutritious", "square", "adorable", "dirty", "hollow", "obedient",
    "steep", "agreeable", "hot", "obnoxious", "sticky", "dry", "hot", "odd", "angry", "dusty",
    "huge", "strong", "beautiful", "eager", "icy", "substantial", "better", "early", "immense",
    "panicky", "sweet", "bewildered", "easy", "important", "petite", "swift", "big", "elegant",
    "inexpensive", "plain", "tall", "bitter", "embarrassed", "itchy", "powerful", "tart", "empty",
    "jealous", "prickly", "tasteless", "faint", "jolly", "proud", "teeny", "boiling", "faithful",
    "juicy", "puny", "brave", "famous", "kind", "tender", "breeze", "fancy", "large", "purring",
    "thankful", "broad", "fast", "late", "quaint", "thoughtless", "broken", "fat", "lazy", "quick",
    "tiny", "bumpy", "light", "quiet", "calm", "fierce", "little", "rainy", "ugly", "careful",
    "filthy", "lively", "rapid", "uneven", "chilly", "flaky", "long", "uninterested", "chubby",
    "flat", "loose", "relieved", "unsightly", "clean", "fluffy", "loud", "repulsive", "uptight",
    "clever", "freezing", "low", "rich", "vast", "clumsy", "fresh", "lumpy", "rotten", "victorious",
    "cold", "full", "magnificent", "round", "warm", "colossal", "gentle", "mammoth", "salty",
    "weak", "cool", "gifted", "many", "scary", "wet", "creepy", "gigantic", "massive", "scrawny",
    "west", "crooked", "glamorous", "melted", "screeching", "whispering", "cuddly", "messy",
    "shallow", "white", "curly", "greasy", "miniature", "short", "wide", "curved", "great",
    "modern", "shy", "wide-eyed", "damaged", "green", "mushy", "silly", "witty", "damp", "grumpy",
    "mysterious", "skinny", "wooden", "dead", "handsome", "narrow", "slow", "worried", "sour",
    "deafening", "happy", "nervous", "small", "wrong", "deep", "heavy", "nice", "soft", "defeated",
    "helpful", "noisy", "sparkling", "spicy", "young", "delicious", "helpless", "numerous",
    "sparse", "yummy", "red", "orange", "yellow", "green", "blue", "indigo", "violet", "purple",
    "pink", "silver", "gold", "beige", "brown", "gray", "black", "white",
};

// The same rules on count and order apply here. The two lists give 203 x 225 = 45,675 index pairs;
// "orange" is in both, so "orange orange" can come up.
const std::array<std::string_view, 225> RandomNameGenerator::nouns{
    "anchovy", "artichoke", "apple", "asparagus", "avocado", "almond", "apricot", "bacon", "berry",
    "bean", "broccoli", "butter", "bagel", "beet", "biscuit", "bamboo", "breakfast", "bun",
    "banana", "bread", "cake", "carrot", "cereal", "cheese", "cinnamon", "coconut", "corn", "crepe",
    "cashew", "chilli", "cucumber", "cupcake", "candy", "celery", "cheddar", "chip", "cookie",
    "cracker", "dessert", "egg", "eggplant", "fire", "flower", "flour", "food", "fruit", "grape",
    "gelatin", "honey", "hotdog", "hamburger", "hotsauce", "jelly", "juice", "kiwi", "ketchup",
    "macaroni", "macaroon", "milk", "muffin", "mustard", "mug", "mango", "mint", "noodle", "onion",
    "olive", "orange", "potato", "prune", "pizza", "popcorn", "pretzel", "pancake", "papaya", "pea",
    "pie", "ravioli", "rice", "radish", "raisin", "salami", "seed", "steak", "spinach", "syrup",
    "soup", "sausage", "sushi", "sundae", "smoke", "shrimp", "soda", "toast", "tofu", "taco",
    "vanilla", "vinegar", "vitamin", "waffle", "wasabi", "yam", "yogurt", "zucchini", "alligator",
    "animal", "anteater", "alpaca", "algae", "ant", "antelope", "badger", "bear", "beaver",
    "beagle", "bongo", "bull", "bat", "barnacle", "butterfly", "chicken", "cockatoo", "canary",
    "crab", "cat", "camel", "cow", "cod", "coyote", "coral", "conch", "crow", "dingo", "dolphin",
    "donkey", "dog", "dragonfly", "dromedary", "duck", "dodo", "eagle", "emu", "elephant", "eel",
    "elk", "fox", "falcon", "fly", "flea", "fish", "firefly", "giraffe", "goose", "gopher", "gull",
    "gecko", "hammer", "hippo", "hawk", "hare", "husky", "horse", "hyena", "iguana", "insect",
    "jaguar", "kangaroo", "komodo", "koala", "lemur", "lizard", "lion", "llama", "lobster",
    "mackerel", "marmot", "mandrill", "mantis", "moose", "moth", "mosquito", "newt", "narwhall",
    "orca", "ostrich", "owl", "opossum", "oyster", "ox", "otter", "penguin", "pangolin", "panda",
    "pelican", "porcupine", "puma", "pug", "poodle", "python", "pig", "platypus", "ray", "rat",
    "rhino", "rooster", "raccoon", "rabbit", "shark", "seal", "sheep", "salmon", "spider",
    "stingray", "tapir", "tiger", "toad", "trout", "turkey", "tuna", "t-rex", "turtle", "walrus",
    "wolf", "yak", "zebra",
};

int RandomNameGenerator::DefaultRandomRange(int minInclusive, int maxExclusive) {
  return engine::Random::Range(minInclusive, maxExclusive);
}

namespace {
// An injected source that strays out of range must not index past the list.
template <std::size_t N>
std::string_view Draw(const std::array<std::string_view, N>& words,
                      const RandomNameGenerator::RandomRange& random) {
  // The upper bound of a draw is exclusive, so the full count is passed: 203 words allow indexes 0
  // to 202.
  const int count = static_cast<int>(N);
  const int index = random ? random(0, count) : RandomNameGenerator::DefaultRandomRange(0, count);
  // With 203 words, 203 becomes 202 and -1 becomes 0. The clamp has to precede the cast, which
  // would turn a negative index into a huge one.
  return words[static_cast<std::size_t>(std::clamp(index, 0, count - 1))];
}
}  // namespace

std::string RandomNameGenerator::GenerateRandomName(const RandomRange& random) {
  // Two separate statements fix the order of the draws. As arguments of a single call they could
  // be evaluated in either order, and the same random sequence could give different names.
  const std::string_view adjective = Draw(adjectives, random);
  const std::string_view noun = Draw(nouns, random);
  std::string name;
  name.reserve(adjective.size() + 1 + noun.size());
  name.append(adjective).append(1, ' ').append(noun);
  return name;
}

std::string RandomNameGenerator::ValidateNameString(std::string_view nameToValidate) {
  // The illegal characters are ASCII, so removing their bytes never cuts a multi-byte sequence.
  std::string cleaned;
  cleaned.reserve(nameToValidate.size());
  for (char c : nameToValidate) {
    // The search covers the array by its size, so the NUL in it is matched like the other
    // characters and does not end the list.
    if (std::find(illegalCharacters.begin(), illegalCharacters.end(), c) == illegalCharacters.end()) {
      cleaned += c;
    }
  }
  // From here at counts bytes and units counts UTF-16 units. Because the illegal characters are
  // already gone, they use up none of the limit: 30 letters mixed with 5 quotes keep all 30
  // letters.
  std::size_t at = 0;
  int units = 0;
  while (at < cleaned.size()) {
    // The length is 0 for a malformed byte. Only characters that take four bytes in UTF-8 need a
    // surrogate pair in UTF-16, hence two units for them and one for the rest.
    const std::size_t length = Utf8SequenceLength(cleaned, at);
    // A malformed byte counts as one unit: the profile writer stores it as one replacement character.
    const int needed = length == 4 ? 2 : 1;
    // With 29 units used, a four-byte character would make 31, so the loop ends. Later characters
    // are not tried even if one would fit, which keeps the result an unbroken beginning of the
    // cleaned name.
    if (units + needed > maxNameSize) break;
    units += needed;
    at += length == 0 ? 1 : length;
  }
  // Cuts at a byte position that lies between characters: 30 two-byte letters keep 60 bytes. A
  // name within the limit ends with at equal to its size and stays whole.
  cleaned.resize(at);
  return cleaned;
}

}  // namespace game
