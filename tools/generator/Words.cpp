/*
 * Defines the lists that several sections draw from and two string helpers. The include is needed
 * for more than the types: a const at namespace scope is local to its file unless an earlier
 * extern declaration, here in Words.hpp, makes it shared. The entries are views of string
 * literals, which live for the whole run.
 */
#include "Words.hpp"

namespace gen {

const Names kWords = {"The", "old", "gate", "creaks", "open", "a", "dragon", "sleeps", "beneath",
                      "the", "hill", "gold", "glitters", "darkness", "falls", "torch", "flickers",
                      "stranger", "whispers", "road", "north", "ruins", "you", "see", "nothing"};
const Names kPictures = {"Wizard", "Guard", "Innkeeper", "Dragon", "Ghost", "Merchant",
                         "Priestess", "Skeleton King", "Treasure Chest", "Campfire"};
const Names kTownPictures = {"Bartender", "Temple Priest", "Arms Master", "Shopkeeper", "Camp 3",
                             "Sasha"};
const Names kSounds = {"Door Creak", "Thunder", "Footsteps", "Sword Clash", "Harp", "Wind Howl"};
const Names kWallSets = {"Castle Walls", "Cave Walls", "Brick Walls", "Wood Walls", "Stone Walls",
                         "Hedge Walls"};
const Names kBackdrops = {"Forest", "Mountains", "Town Sky", "Night Sky", "Desert", "Swamp"};
const Names kDefaultBackdrops = {"Western Cormyr", "Web Realm", "Southern Ksoh", "Moonsea Realms"};
const Names kBuiltInMonsters = {"kobold", "Goblin", "ORC", "hill giant", "black dragon",
                                "skeleton", "Zombie", "troll", "ogre mage", "drow priest", "none"};

// Changes only ASCII a to z, whatever the locale; bytes above 127 pass through as they are.
std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return r;
}

std::string numbered(std::string_view base, int n) {
  return std::string(base) + " " + std::to_string(n);
}

}  // namespace gen
