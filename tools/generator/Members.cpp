/*
 * Turns a name and a value into one JSON member, bent now and then in a wild design. text, phrase,
 * number, flag and bit hand member() a callback; member() decides on dropping, doubling and
 * strays, while the callback chooses the value and passes it to scalar(), which decides on quotes.
 * The callback runs again for a doubled member, so the two copies may differ.
 */
#include "Members.hpp"

#include "Words.hpp"

namespace gen {

namespace {

const Names kWildInts = {"-1", "-2147483648", "2147483647", "2147483648", "99999999999",
                         "-99999999999", "12abc", "abc", "", "+7", " 5", "1e3", "0x10", "007",
                         "-0", "4294967296"};
// No entry is a large positive number, which could enlarge a map or repeated output.
const Names kBoundedWildInts = {"-1", "-50", "0", "abc", "", "3xyz", " 2", "-2147483648"};
const Names kWildPhrases = {"", "frobnicate", "unknown phrase", "???", "none", "true", "0"};
const Names kWildFlags = {"yes", "1", "0", "", "TRUE", "False", "2"};
const Names kOffFlags = {"false", "0", "false", "false"};

// True for text that can stand without quotes. Blanks, commas or braces would run into the JSON
// around them, and an empty value would leave nothing after the name.
bool bareSafe(std::string_view v) {
  if (v.empty()) return false;
  for (char c : v) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '.' || c == '+' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

const Names Members::kWildTexts = {"", "say \"hello\" twice", "C:\\ZORV\\art\\", "\\", "\"",
                                   "Caf\xe9 \xfc\xe4\xf6 \xff\x80", "trailing blank ",
                                   " leading blank", "{not: an object}", "[1,2,3]", "a,b:c",
                                   "\xc3\xa9t\xc3\xa9"};

std::string Members::key(std::string_view name) {
  if (wild_ && rng_.perMille(12)) {
    std::string k = upper(name);
    // A name already in capitals would come out unchanged, so its first letter changes case
    // instead: flipping 0x20 turns 'A' (0x41) into 'a' (0x61).
    if (k == name && !k.empty()) k[0] = static_cast<char>(k[0] ^ 0x20);
    return k;
  }
  return std::string(name);
}

void Members::scalar(std::string_view name, std::string_view value, bool preferBare) {
  bool bare = preferBare && bareSafe(value);
  // Only a value that can stand bare is swapped: "12" may gain quotes and "none" lose them, but a
  // text with blanks keeps its quotes.
  if (wild_ && bareSafe(value) && rng_.perMille(120)) bare = !bare;
  if (bare) out_.bare(name, value);
  else out_.quoted(name, value);
}

void Members::text(std::string_view name, std::string_view value) {
  member(name, [&](const std::string& k) {
    if (wild_ && rng_.perMille(80)) scalar(k, rng_.pick(kWildTexts), false);
    else scalar(k, value, false);
  });
}

void Members::phrase(std::string_view name, std::string_view value) {
  member(name, [&](const std::string& k) {
    if (wild_ && rng_.perMille(100)) {
      switch (rng_.range(0, 2)) {
        case 0: scalar(k, rng_.pick(kWildPhrases), false); break;
        case 1: scalar(k, upper(value), false); break;
        default: scalar(k, std::string(value) + " ", false); break;
      }
    } else {
      scalar(k, value, false);
    }
  });
}

void Members::number(std::string_view name, int64_t value, Num policy) {
  member(name, [&](const std::string& k) {
    if (wild_ && policy != Num::Exact && rng_.perMille(80)) {
      scalar(k, rng_.pick(policy == Num::Any ? kWildInts : kBoundedWildInts), true);
    } else {
      scalar(k, std::to_string(value), true);
    }
  });
}

void Members::flag(std::string_view name, bool value) {
  member(name, [&](const std::string& k) {
    if (wild_ && rng_.perMille(60)) scalar(k, rng_.pick(kWildFlags), true);
    else scalar(k, value ? "true" : "false", true);
  });
}

void Members::bit(std::string_view name) {
  member(name, [&](const std::string& k) {
    if (wild_ && rng_.perMille(60)) scalar(k, rng_.perMille(500) ? "true" : "yes", true);
    else scalar(k, rng_.perMille(500) ? "1" : "0", true);
  });
}

// Skips member(), so the flag is never doubled; a wild design may still drop it, change the case
// of its name or write "0".
void Members::offFlag(std::string_view name) {
  if (drop()) return;
  // One draw a statement: the order of draws within an expression is the compiler's.
  const std::string_view value = wild_ ? rng_.pick(kOffFlags) : "false";
  scalar(key(name), value, true);
}

}  // namespace gen
