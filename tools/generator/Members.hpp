// Members as a design holds them, and the wild mode's bends of each: a wild design now and then
// drops a member, changes the letter case of its name, writes it twice, adds a stray member
// after it, puts an odd value in its place, writes a number quoted or a text bare, or leaves a
// trailing comma before a closing bracket. A valid design gets none of it. Every bend is drawn
// from the design's random numbers, so a seed always gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Emitter.hpp"
#include "Rng.hpp"

namespace gen {

// How far a wild design may bend a number without ending the run.
enum class Num {
  Any,      // anything, huge and negative included
  Bounded,  // negative or junk, never above the valid range (map sizes, counts that repeat output)
  Exact,    // never bent (cell coordinates)
};

class Members {
 public:
  Members(Emitter& out, Rng& rng, bool wild) : out_(out), rng_(rng), wild_(wild) {}

  bool wild() const { return wild_; }
  Rng& rng() { return rng_; }

  // A member or a scope the wild design leaves out.
  bool drop() { return wild_ && rng_.perMille(40); }
  // Whole sections go missing far more rarely (and keep their names' letter case), or a small
  // design would often have nothing left.
  bool dropSection() { return wild_ && rng_.perMille(8); }
  // The member's name, now and then in the wrong letter case.
  std::string key(std::string_view name);

  void beginObject(std::string_view name) { out_.beginObject(name); }
  void beginArray(std::string_view name) { out_.beginArray(name); }
  void end(char closer) { out_.end(closer, wild_ && rng_.perMille(50)); }

  // A value as it stands: bare (a number, true) when preferBare and it can be, else quoted; the
  // wild design swaps the two now and then.
  void scalar(std::string_view name, std::string_view value, bool preferBare);
  // Writes the member through value(name), and in a wild design now and then drops it,
  // misspells its name, writes it twice or adds a stray member after it.
  template <typename Value>
  void member(std::string_view name, Value value);

  void text(std::string_view name, std::string_view value);
  // A phrase the converter looks up; wild: an unknown one, in capitals or with a blank after it.
  void phrase(std::string_view name, std::string_view value);
  void phrase(std::string_view name, const Names& choices) { phrase(name, rng_.pick(choices)); }
  void number(std::string_view name, int64_t value, Num policy = Num::Any);
  void number(std::string_view name, int lo, int hi, Num policy = Num::Any) {
    number(name, rng_.range(lo, hi), policy);
  }
  void flag(std::string_view name, bool value);
  void flag(std::string_view name) { flag(name, rng_.perMille(500)); }
  // A flag that the converter compares with the text "1".
  void bit(std::string_view name);
  // A flag that must stay off: a set "vrixBinary" ends every run.
  void offFlag(std::string_view name);

 private:
  // Texts that a wild design puts where an ordinary text belongs.
  static const Names kWildTexts;

  Emitter& out_;
  Rng& rng_;
  bool wild_;
};

template <typename Value>
void Members::member(std::string_view name, Value value) {
  if (drop()) return;
  std::string k = key(name);
  value(k);
  if (!wild_) return;
  if (rng_.perMille(20)) value(k);
  if (rng_.perMille(8)) {
    std::string stray = "x_" + std::string(name) + "_extra";
    scalar(stray, rng_.pick(kWildTexts), false);
  }
}

}  // namespace gen
