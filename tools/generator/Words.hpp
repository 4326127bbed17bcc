// The names that more than one part of a design uses: the art and sounds that the art map maps,
// the words of texts and the built-in monsters. Lists that one part alone draws from sit beside
// the code that draws them.
#pragma once

#include <string>
#include <string_view>

#include "Rng.hpp"

namespace gen {

extern const Names kWords;             // the words of a sentence
extern const Names kPictures;          // event pictures, each with a row in the art map
extern const Names kTownPictures;      // the pictures a small town gives its services
extern const Names kSounds;
extern const Names kWallSets;          // each with five slots in the art map
extern const Names kBackdrops;
extern const Names kDefaultBackdrops;  // what an overland level shows where it names none
extern const Names kBuiltInMonsters;   // the converter's own monster names, in odd letter cases

std::string upper(std::string_view s);
// "Ale 2"
std::string numbered(std::string_view base, int n);

}  // namespace gen
