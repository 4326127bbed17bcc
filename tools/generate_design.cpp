// Writes a synthetic design export ("design.json") and its art map ("ZORVArtMap.txt") from a
// seed, for tests, fuzz corpora and benchmarks. The JSON is laid out as the exporter lays it
// out: one member per line, three spaces per level, LF line ends. It is streamed straight to
// the file, so a design of hundreds of megabytes needs only a few kilobytes of memory.
//
//   generate_design --size tiny|small|medium|large|huge --mode valid|wild --seed N --out DIR
//                   [--types "Shop,Vault"] [--levels N] [--width N] [--height N] [--events N]
//                   [--indent spaces|tab|none]
//
// --indent tab and none give the dense layouts that other tools write (one tab per level, or
// no indentation at all); the lines, and so every line number, stay those of the default.
//
// valid: only the keys, phrases and values that the converter recognises; the run has no
//        fatal error and nothing to report.
// wild:  missing keys, unknown phrases, wrong letter case, empty texts, negative and huge
//        numbers, duplicate ids, names and members, bytes above 127, quotes and backslashes,
//        bare words, trailing commas, missing "details", a damaged art map. Still nothing
//        that ends the run on purpose (cells stay inside the grid, maps at most 100 wide, no
//        binary scripts, no "Null" or "Tour" events), so every output file is written.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Names = std::vector<std::string_view>;

// splitmix64: the same stream on every platform and standard library.
class Rng {
 public:
  // The seed becomes the state unchanged, so 0 is as good a seed as another, and the same seed and
  // options lead to the same sequence of draws.
  explicit Rng(uint64_t seed) : state_(seed) {}
  // Each call moves the state on by one step, then mixes a copy of it; unsigned overflow wraps by
  // definition and is part of the method. All choices share this one stream, so adding, removing
  // or reordering a single draw anywhere changes what the same seed produces from that point on.
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Both ends are included: range(2, 9) takes next() % 8, which is 0 to 7, and adds 2. The span hi
  // - lo + 1 is the divisor, so hi must not be below lo; callers with a possibly empty range have
  // to clamp it first.
  int64_t range(int64_t lo, int64_t hi) {
    return lo + static_cast<int64_t>(next() % static_cast<uint64_t>(hi - lo + 1));
  }
  int range(int lo, int hi) { return static_cast<int>(range(int64_t{lo}, int64_t{hi})); }
  // True for n of 1000 remainders: perMille(40) holds for 0 to 39, or 4 percent. It uses up one
  // draw even when the answer is false. Where it stands behind "wild_ &&", a valid design skips
  // both the bend and the draw.
  bool perMille(int n) { return static_cast<int>(next() % 1000) < n; }
  // Entries are equally likely, so a name listed several times gets more weight. The list must not
  // be empty, because its size is the divisor. The result is a view of the entry's text, not a
  // copy.
  std::string_view pick(const Names& names) {
    return names[static_cast<size_t>(next() % names.size())];
  }

 private:
  uint64_t state_;
};

// Buffered output of one file; any write error ends the generator.
class Sink {
 public:
  // Binary mode keeps LF line ends as they are on Windows too, where text mode would write CR LF.
  // On failure fail() ends the program, so the other methods can rely on an open file.
  Sink(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) fail("cannot create");
  }
  // This closes the file only when close() has not run, and it does not write what is still in the
  // buffer. A complete file therefore needs an explicit close() before the Sink goes out of scope.
  ~Sink() {
    if (file_) std::fclose(file_);
  }
  void put(char c) {
    buffer_.push_back(c);
    if (buffer_.size() >= kFlushAt) flush();
  }
  void write(std::string_view s) {
    buffer_.append(s);
    if (buffer_.size() >= kFlushAt) flush();
  }
  // Flushes, then checks fclose as well, since the C library may hold back bytes until then and a
  // full disk can show up only here. file_ is cleared first so that the destructor cannot close
  // the same handle a second time.
  void close() {
    flush();
    std::FILE* f = file_;
    file_ = nullptr;
    if (std::fclose(f) != 0) fail("cannot write");
  }

 private:
  // 1 << 20 is 1,048,576 bytes. The size is tested after the text is appended, so the buffer can
  // exceed this by the length of the last write.
  static constexpr size_t kFlushAt = 1 << 20;
  void flush() {
    // An empty buffer skips fwrite. A short count means that the system took only part of the
    // data, and the program ends there instead of going on with a damaged file.
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      fail("cannot write");
    }
    buffer_.clear();
  }
  // std::exit runs no destructors of local objects, and nothing deletes the file, so a partly
  // written one can remain on disk. Exit status 1 stands for file errors; wrong arguments give 2
  // in usage().
  [[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "generate_design: %s %s\n", what, path_.c_str());
    std::exit(1);
  }
  std::string path_;
  std::FILE* file_;
  std::string buffer_;
};

// The exporter's layout: each member or element on its own line, indented by depth.
class Emitter {
 public:
  // Keeps a reference to the sink and a view of the indent text, not copies: both must outlive the
  // emitter.
  Emitter(Sink& sink, std::string_view indent) : sink_(sink), indent_(indent) {}
  // start() comes before the push, so the name and the brace are laid out at the parent's depth;
  // from the push on, members are indented one level deeper.
  void beginObject(std::string_view name) {
    start(name);
    sink_.put('{');
    counts_.push_back(0);
  }
  void beginArray(std::string_view name) {
    start(name);
    sink_.put('[');
    counts_.push_back(0);
  }
  // The count is popped before newline(), which puts the closing bracket at the parent's
  // indentation. An empty container gets no line break and no trailing comma and comes out as {}
  // or []. The caller passes the matching bracket, which is not checked here. Closing the
  // outermost container writes the final line end.
  void end(char closer, bool trailingComma) {
    int n = counts_.back();
    counts_.pop_back();
    if (n > 0) {
      if (trailingComma) sink_.put(',');
      newline();
    }
    sink_.put(closer);
    if (counts_.empty()) sink_.put('\n');
  }
  void quoted(std::string_view name, std::string_view text) {
    start(name);
    sink_.put('"');
    escape(text);
    sink_.put('"');
  }
  // The word goes out without quotes or escapes, so it has to be free of characters with a meaning
  // in the layout; Generator::scalar() checks that with bareSafe().
  void bare(std::string_view name, std::string_view word) {
    start(name);
    sink_.write(word);
  }

 private:
  // An empty name starts an array element.
  void start(std::string_view name) {
    // The comma is written ahead of a member, once the parent already has one, so no caller needs
    // to know which member is the last. With two members the count goes 0, 1, 2 and one comma
    // appears, before the second. The outermost value has no parent and gets neither comma nor
    // line break.
    if (!counts_.empty()) {
      if (counts_.back()++ > 0) sink_.put(',');
      newline();
    }
    if (!name.empty()) {
      sink_.put('"');
      escape(name);
      sink_.write("\": ");
    }
  }
  // One line end, then the indent text once per open container: at depth 2 with the default indent
  // that is six spaces. With an empty indent only the line end remains, which is why line numbers
  // do not depend on the indent option.
  void newline() {
    sink_.put('\n');
    for (size_t i = 0; i < counts_.size(); ++i) sink_.write(indent_);
  }
  // The reader takes the character after a backslash as it is.
  void escape(std::string_view text) {
    // Just the quote and the backslash get a backslash in front; other bytes pass through raw. So
    // a wild text such as "Caf" followed by byte E9 reaches the file as that single byte, and the
    // file need not be valid UTF-8.
    for (char c : text) {
      if (c == '"' || c == '\\') sink_.put('\\');
      sink_.put(c);
    }
  }
  Sink& sink_;
  std::string_view indent_;
  // One entry per open container, holding how many members it has so far. The number of entries is
  // the nesting depth that newline() indents by.
  std::vector<int> counts_;
};

// How far a wild design may bend a number without ending the run.
enum class Num {
  Any,      // anything, huge and negative included
  Bounded,  // negative or junk, never above the valid range (map sizes, counts that repeat output)
  Exact,    // never bent (cell coordinates)
};

// These strings are compared exactly in talkDetails(), fightDetails() and placeDetails(). A name
// added here without a branch in one of them would get an empty "details" object. The order also
// counts: the first level of a large enough design walks the list from the front.
const Names kEventTypes = {
    "Text Statement", "Guided Tour", "Question List", "Utilities", "Chain", "Question Button",
    "Shop", "Camp", "Combat", "Pick One Combat", "Teleporter", "Transfer Module", "Stairs",
    "Monster", "Add NPC", "Remove NPC", "Question Yes No", "Encounter", "Enter Password",
    "Gain Experience", "Give Treasure", "Combat Treasure", "Damage", "Rest", "Quest Stage",
    "NPC Says", "TakePartyItems", "Who Pays", "Who Tries", "Pass Time", "Vault", "Tavern",
    "Tavern Tales", "Temple", "Random", "Small Town", "Training Hall", "Sounds", "HealParty",
    "Special Items", "Journal"};
// Types that stop every run; only generated when named in --types.
const Names kStoppingTypes = {"Null", "Tour"};

// Plain words without quotes or backslashes, joined by sentence(); some also serve as button
// labels and passwords.
const Names kWords = {"The", "old", "gate", "creaks", "open", "a", "dragon", "sleeps", "beneath",
                      "the", "hill", "gold", "glitters", "darkness", "falls", "torch", "flickers",
                      "stranger", "whispers", "road", "north", "ruins", "you", "see", "nothing"};
// writeArtMap() writes one row for each name here and in kTownPictures. A picture name used in an
// event should be in one of the two lists, or a valid design would refer to art that the map does
// not have.
const Names kPictures = {"Wizard", "Guard", "Innkeeper", "Dragon", "Ghost", "Merchant",
                         "Priestess", "Skeleton King", "Treasure Chest", "Campfire"};
// Pictures that a small town gives its services.
const Names kTownPictures = {"Bartender", "Temple Priest", "Arms Master", "Shopkeeper", "Camp 3",
                             "Sasha"};
const Names kSounds = {"Door Creak", "Thunder", "Footsteps", "Sword Clash", "Harp", "Wind Howl"};
const Names kWallSets = {"Castle Walls", "Cave Walls", "Brick Walls", "Wood Walls", "Stone Walls",
                         "Hedge Walls"};
const Names kBackdrops = {"Forest", "Mountains", "Town Sky", "Night Sky", "Desert", "Swamp"};
// level() repeats these four names as literals when it fills the empty backdrop slots of an
// overland level, so the two places have to change together.
const Names kDefaultBackdrops = {"Western Cormyr", "Web Realm", "Southern Ksoh", "Moonsea Realms"};
const Names kDungeonCombat = {"none", "Cave", "Crypt", "Castle"};
const Names kWildernessCombat = {"none", "Forest", "Swamp", "Plains"};
// "Open" stands four times among 19 entries, so about one side in five is open while every other
// kind has a chance of 1 in 19.
const Names kBlockages = {"Open", "Open", "Open", "Open", "Blocked", "Secret", "Locked",
                          "Locked Secret", "Wizard Locked", "Wizard Locked Secret", "Locked Key 1",
                          "Locked Key 2", "Locked Key 3", "Locked Key 4", "Locked Key 5",
                          "Locked Key 6", "Locked Key 7", "Locked Key 8", "Blocked Secret"};
const Names kFacings = {"north", "east", "south", "west"};
const Names kClasses = {"fighter", "cleric", "ranger", "magic-user", "paladin", "thief"};
const Names kRaces = {"human", "elf", "dwarf", "gnome", "halfling", "half-elf"};
const Names kNpcs = {"Alias", "Dragonbait", "Shal", "Vala", "Silk", "Grunschka"};
// The letter case is mixed. monsterEntryMembers() turns its pick into capitals, while the combat
// details write the name as it stands here.
const Names kBuiltInMonsters = {"kobold", "Goblin", "ORC", "hill giant", "black dragon",
                                "skeleton", "Zombie", "troll", "ogre mage", "drow priest", "none"};
const Names kMonsterAdjectives = {"Kobold", "Goblin", "Orc", "Troll", "Ogre", "Gnoll", "Ghoul",
                                  "Wight", "Hobgoblin", "Lizard Man"};
const Names kMonsterRoles = {"Scout", "Raider", "Chieftain", "Shaman", "Guard", "Archer", "Brute"};
const Names kItemNames = {"Long Sword", "Short Sword", "Dagger", "Mace", "Spear", "Shield",
                          "Helm", "Chain Mail", "Plate Mail", "Leather Armor", "Arrows",
                          "Long Bow", "Sling", "Club", "Flail", "Ring of Warmth",
                          "Potion of Healing", "Wand of Light"};
const Names kSpellNames = {"Cure Light Wounds", "Fireball", "Magic Missile", "Sleep", "Bless",
                           "Hold Person", "Lightning Bolt", "Stinking Cloud", "Web", "Haste",
                           "Slow", "Dispel Magic"};
// The leading blanks and mixed letter case are part of the values and are written as they stand in
// valid designs too; tidying them would change what the reader is given.
const Names kEquipmentLevels = {"poor", "Modest", "  Average", "Prosperous", "prosperous",
                                "prosperous +1", "prosperous +2", "prosperous +3", "prosperous +4"};

// "always" takes three of the 20 entries, or 15 percent. header() compares the chosen text with
// these spellings to decide which "trigger_data" to write, so a changed spelling has to be changed
// there as well.
const Names kTriggers = {"always", "always", "always", "day time", "night time",
                         "random percentage", "party is searching", "party is not searching",
                         "facing direction", "special quest complete", "special quest failed",
                         "special quest in progress", "party is detecting traps",
                         "party is not detecting traps", "party can see invisible",
                         "party cannot see invisible", "party has class", "party has race",
                         "party has special item", "party does not have special item"};
const Names kTriggerFacings = {"North, East, South, West", "North", "South", "East", "West",
                               "North, South", "North, East", "North, West", "East, South",
                               "South, West", "East, West", "North, East, South",
                               "North, South, West", "North, East, West", "East, South, West"};
const Names kChainFollow = {"always", "if happens", "if does not happen"};
const Names kPictureTypes = {"CommonDib", "CombatDib", "WallDib", "SmallPicDib", "BigPicDib",
                             "IconDib", "SpriteDib", "TransBufferDib"};
const Names kDistancePhrases = {"close", "nearby", "far away"};
const Names kDistanceNames = {"Up Close", "Nearby", "Far Away"};
const Names kAffectsPhrases = {"entire party", "active party member", "random party member",
                               "percent chance per party member"};
const Names kAffectsNames = {"None", "Entire Party", "Active Char", "One Char at Random",
                             "Chance on each Char"};
const Names kPostChainActions = {"Do Nothing", "Return To Question", "Backup One Step"};
// This list and the next hold the same four actions in different letter case: "Chain Event" here,
// "chain Event" there. Merging them would lose one of the spellings that the password event is
// written with.
const Names kSuccessActions = {"No Action", "Chain Event", "Teleport", "Backup one step"};
const Names kPasswordSuccessActions = {"No Action", "chain Event", "teleport", "backup one step"};
const Names kActionTexts = {"teleport", "no action", "chain event"};
const Names kCostFactors = {"Free", "Div 100", "Div 50", "Div 20", "Div 10", "Div 5", "Div 4",
                            "Div 3", "Div 2", "Div 1.5", "Normal", "Mult 1.5", "Mult 2",
                            "Mult 3", "Mult 4", "Mult 5", "Mult 10", "Mult 20", "Mult 50",
                            "Mult 100"};
const Names kEncounterResults = {"no effect", "decrease range", "combat - no surprise",
                                 "combat - party surprised if slow party",
                                 "combat - monsters surprised if fast party", "talk chain",
                                 "escape if fast party else combat"};
const Names kCheckOperations = {
    "always succeed", "always fail", "compare strength", "compare intelligence",
    "compare wisdom", "compare dexterity", "compare constitution", "compare charisma",
    "compare thief pick pocket", "compare thief open lock", "compare thief find remove trap",
    "compare thief move silently", "compare thief hide in shadow", "compare thief hear noise",
    "compare thief climb wall", "compare thief read language"};
const Names kAcceptTexts = {"impossible", "yes", "no", "yes or no", "impossible no question",
                            "automatic no question"};
const Names kPaysChecks = {"impossible", "sufficient gems", "sufficient jewelry",
                           "sufficient platinum"};
const Names kTourActions = {"none", "none", "Pause", "Forward", "Left", "Right"};
const Names kTakeWhat = {"Inventory", "Money", "Gems", "Jewelry"};
const Names kTakeFrom = {"All Characters", "Random Character", "Active Character"};
const Names kQuantityTypes = {"Specified", "Random", "Percent", "All"};
const Names kMoneyTypes = {"ItemType00", "ItemType01", "ItemType02", "ItemType03", "ItemType04"};
// "MONSTER" is listed twice, which gives it 2 chances in 6.
const Names kCharacterTypes = {"CHARACTER", "NPC", "MONSTER", "MONSTER", "FAKE CHARACTER_TYPE",
                               "IN_PARTY"};
const Names kHealAdjust = {"Add to Current", "Add Percent of Max", "Set to Percent of Max"};
const Names kSaveThrows = {"no save allowed", "save for no damage", "save for half damage",
                           "use THAC0"};
const Names kSaveVs = {"poison", "petrification", "wand", "spell", "breath"};
// special() compares its pick with these exact strings to find the highest number that goes with
// each.
const Names kSpecialPrefixes = {"special item", "special key", "special quest"};

// Texts that a wild design puts where an ordinary text belongs.
const Names kWildTexts = {"", "say \"hello\" twice", "C:\\ZORV\\art\\", "\\", "\"",
                          "Caf\xe9 \xfc\xe4\xf6 \xff\x80", "trailing blank ", " leading blank",
                          "{not: an object}", "[1,2,3]", "a,b:c", "\xc3\xa9t\xc3\xa9"};
// The pool covers both sides of the 32-bit limits: 2147483647 is the largest signed value,
// 2147483648 one more, 4294967296 is 2 to the power 32. The empty text and " 5" fail bareSafe()
// and so are written in quotes even though number() prefers bare words.
const Names kWildInts = {"-1", "-2147483648", "2147483647", "2147483648", "99999999999",
                         "-99999999999", "12abc", "abc", "", "+7", " 5", "1e3", "0x10", "007",
                         "-0", "4294967296"};
// No entry has leading digits above 3, so a bent size or repeat count cannot become a huge one.
// Keep it that way: with a large number here a wild design could ask for an outsized map or
// millions of output lines.
const Names kBoundedWildInts = {"-1", "-50", "0", "abc", "", "3xyz", " 2", "-2147483648"};
const Names kWildPhrases = {"", "frobnicate", "unknown phrase", "???", "none", "true", "0"};

// The event count is per level, while the monster, spell and item counts are for the whole design.
// main() copies a preset and overwrites the first four counts when the options ask for it.
struct SizePreset {
  std::string_view name;
  int levels, width, height, events, monsters, spells, items;
};
// Cost grows with levels times width times height: medium has 4 x 30 x 30 = 3,600 cells, huge has
// 40 x 100 x 100 = 400,000 cells and 40 x 1,000 = 40,000 events.
constexpr SizePreset kSizes[] = {
    {"tiny", 1, 5, 4, 8, 3, 3, 4},
    {"small", 2, 12, 10, 48, 12, 12, 15},
    {"medium", 4, 30, 30, 150, 40, 40, 50},
    {"large", 10, 64, 64, 500, 120, 120, 150},
    {"huge", 40, 100, 100, 1000, 400, 300, 400},
};

// Tells whether a value can stand without quotes. Blanks, commas, colons, brackets and quotes
// would run into the layout around the value, and an empty value would leave nothing after the
// colon. "-1" and "1e308" pass, " 5" and "" do not.
bool bareSafe(std::string_view v) {
  if (v.empty()) return false;
  for (char c : v) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '.' || c == '+' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Changes ASCII letters alone, whatever the locale; digits, blanks and bytes above 127 stay as
// they are.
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

// Keeps ASCII letters in lower case and digits and drops everything else: "Castle Walls" becomes
// "castlewalls". Two names that differ only in blanks or punctuation would end up with the same
// file name.
std::string fileBase(std::string_view name) {
  std::string r;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') r.push_back(static_cast<char>(c - 'A' + 'a'));
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) r.push_back(c);
  }
  return r;
}

// Rows for every name the design uses, so a valid design maps all its art.
void writeArtMap(Sink& map, bool wild) {
  // Writes the columns in quotes with one blank between them. Nothing is escaped, so a column must
  // not contain a quote; the damaged rows further down are therefore written by hand. The views
  // may point at temporary strings, since those live until the call has returned.
  auto row = [&](std::initializer_list<std::string_view> columns) {
    bool first = true;
    for (std::string_view c : columns) {
      if (!first) map.put(' ');
      first = false;
      map.put('"');
      map.write(c);
      map.put('"');
    }
    map.put('\n');
  };
  for (std::string_view set : kWallSets) {
    for (int slot = 1; slot <= 5; ++slot) {
      // The key has to be spelled exactly as wallName() builds it, for example "Castle Walls -
      // slot 3", and both use slots 1 to 5. Widening the range in one place alone would leave
      // walls without a row.
      std::string key = std::string(set) + " - slot " + std::to_string(slot);
      std::string base = fileBase(set) + std::to_string(slot);
      row({key, "wall_" + base + ".png", "door_" + base + ".png", "overlay_" + base + ".png"});
    }
  }
  for (std::string_view b : kBackdrops) row({b, "bg_" + fileBase(b) + ".png"});
  for (std::string_view b : kDefaultBackdrops) row({b, "bg_" + fileBase(b) + ".png"});
  for (std::string_view p : kPictures) row({p, "pic_" + fileBase(p) + ".png"});
  for (std::string_view p : kTownPictures) row({p, "pic_" + fileBase(p) + ".png"});
  // The valid map ends here. The rows below are fixed and take no random draws, so the seed has no
  // influence on the art map.
  if (!wild) return;
  // What a hand-kept art map collects over the years.
  map.write("\n   \n");
  map.write("\t\"Forest\" \"tabbed.png\"\n");
  map.write("\"Wizard\",\"comma.png\"\n");
  // The second column opens a quote that the line never closes, and in the next row too, so a
  // reader that looks for the closing quote has to stop at the line end.
  map.write("\"Guard\" \"unterminated.png\n");
  map.write("\"Ghost\" \"also unterminated\n");
  map.write("\"\"\n");
  map.write("\"Dragon\"\n");
  // A further row for a name that already has one above, with a different file, so the reader's
  // rule for repeated keys comes into play.
  map.write("\"Forest\" \"second_forest.png\"\n");
  // Raw bytes above 127 and a CR LF line end among LF ones. Mind the escapes when editing: a hex
  // digit right after \xe9 would be taken as part of the escape.
  map.write("\"Caf\xe9\" \"caf\xe9.png\"\r\n");
  map.write("\"a\"\"b\"\"c\"\n");
  map.write("\"long\" \"");
  // Builds a column of 1,200 letters, a to z over and over, to go past short line buffers.
  for (int i = 0; i < 1200; ++i) map.put(static_cast<char>('a' + i % 26));
  map.write("\"\n");
  map.write("stray text\n");
  map.write("\"Castle Walls - slot 9\" \"\" \"\" \"\" \"extra\"");  // no final line end
}

// One call of design() writes the whole document from top to bottom; nothing already written is
// revisited. The helpers text(), phrase(), number(), flag() and bit() all pass through member(),
// where the wild bends are applied. Code that calls scalar() or the emitter directly opts out of
// those bends, mostly to protect a member that the run depends on.
class Generator {
 public:
  Generator(Sink& json, std::string_view indent, uint64_t seed, bool wild, const SizePreset& size, Names types)
      : out_(json, indent), rng_(seed), wild_(wild), size_(size), types_(std::move(types)) {}

  void design() {
    // Has to come first: item() draws from the names prepared here and eventRef() from the event
    // count. The sections after it then draw from the same stream in the order in which they are
    // written.
    makeNames();
    out_.beginObject({});
    out_.beginArray("ZORVExport");
    out_.beginObject({});
    text("Build Date", "Dec 20 2026");
    text("Build Time", "10:15:00");
    end('}');
    end(']');
    nameList("art", artNames_);
    nameList("sounds", soundNames_);
    monsters();
    spells();
    items();
    levels();
    global();
    end('}');
  }

 private:
  // ---- members with the wild bends --------------------------------------------------------

  bool drop() { return wild_ && rng_.perMille(40); }
  // Whole sections go missing far more rarely (and keep their names' letter case), or a small
  // design would often have nothing left.
  bool dropSection() { return wild_ && rng_.perMille(8); }
  // Usually returns the name unchanged; in 12 of 1,000 wild cases it comes back in capitals. A
  // name without small letters would not change that way, so its first letter is flipped through
  // bit 0x20: "HP" becomes "hP".
  std::string key(std::string_view name) {
    if (wild_ && rng_.perMille(12)) {
      std::string k = upper(name);
      if (k == name && !k.empty()) k[0] = static_cast<char>(k[0] ^ 0x20);
      return k;
    }
    return std::string(name);
  }
  // Asks for a comma before the closing bracket in 5 percent of wild cases; the emitter leaves it
  // out when the container is empty.
  void end(char closer) { out_.end(closer, wild_ && rng_.perMille(50)); }

  // Decides between a bare word and a quoted text. preferBare is a wish that bareSafe() can
  // overrule. A wild design reverses the choice in 12 percent of the safe values, so numbers turn
  // up in quotes and texts without them. A value that is not safe stays quoted in either mode.
  void scalar(std::string_view name, std::string_view value, bool preferBare) {
    bool bare = preferBare && bareSafe(value);
    if (wild_ && bareSafe(value) && rng_.perMille(120)) bare = !bare;
    if (bare) out_.bare(name, value);
    else out_.quoted(name, value);
  }
  // Writes the member, and in a wild design now and then drops it, misspells its name,
  // writes it twice or adds a stray member after it.
  template <typename Value>
  void member(std::string_view name, Value value) {
    // value is a function that writes the member under the key it is given. A drop happens before
    // it is called, so draws made inside the function are skipped, while arguments that the caller
    // drew beforehand are already used up.
    if (drop()) return;
    std::string k = key(name);
    value(k);
    if (!wild_) return;
    // The second call runs the function afresh with the same key. It draws its own bends, so the
    // two copies can carry different values, and the reader has to settle which one counts.
    if (rng_.perMille(20)) value(k);
    if (rng_.perMille(8)) {
      std::string stray = "x_" + std::string(name) + "_extra";
      scalar(stray, rng_.pick(kWildTexts), false);
    }
  }

  // For free texts: 8 percent of the wild ones are replaced by an entry of kWildTexts, with its
  // quotes, backslashes and raw bytes.
  void text(std::string_view name, std::string_view value) {
    member(name, [&](const std::string& k) {
      if (wild_ && rng_.perMille(80)) scalar(k, rng_.pick(kWildTexts), false);
      else scalar(k, value, false);
    });
  }
  void phrase(std::string_view name, std::string_view value) {
    member(name, [&](const std::string& k) {
      // One wild phrase in ten is bent in one of three ways: an unknown word, the right phrase in
      // capitals, or the right phrase with a blank behind it. The last two show whether the
      // reader's comparison cares about letter case and trailing blanks.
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
  // The choice is drawn before member() decides on a drop. The lists are often temporary Names
  // objects; that works because the picked view points at a string literal and not into the list.
  void phrase(std::string_view name, const Names& choices) { phrase(name, rng_.pick(choices)); }
  // The policy chooses the pool of bent values: Any takes kWildInts, Bounded the small values of
  // kBoundedWildInts, and Exact is never replaced. Exact protects the value alone: member() can
  // still drop the whole entry, misspell its key or write it twice.
  void number(std::string_view name, int64_t value, Num policy = Num::Any) {
    member(name, [&](const std::string& k) {
      if (wild_ && policy != Num::Exact && rng_.perMille(80)) {
        scalar(k, rng_.pick(policy == Num::Any ? kWildInts : kBoundedWildInts), true);
      } else {
        scalar(k, std::to_string(value), true);
      }
    });
  }
  // Mind the overloads: number(name, 5, Num::Bounded) writes the value 5, number(name, 0, 5) draws
  // one from 0 to 5. The compiler tells them apart by the type of the third argument.
  void number(std::string_view name, int lo, int hi, Num policy = Num::Any) {
    number(name, rng_.range(lo, hi), policy);
  }
  // In 6 percent of wild cases an odd spelling replaces true or false. The empty one is written as
  // "", since bareSafe() rejects it.
  void flag(std::string_view name, bool value) {
    member(name, [&](const std::string& k) {
      if (wild_ && rng_.perMille(60)) {
        static const Names odd = {"yes", "1", "0", "", "TRUE", "False", "2"};
        scalar(k, rng_.pick(odd), true);
      } else {
        scalar(k, value ? "true" : "false", true);
      }
    });
  }
  void flag(std::string_view name) { flag(name, rng_.perMille(500)); }
  // Flags that the converter compares with the text "1".
  void bit(std::string_view name) {
    // Writes 1 or 0 where flag() writes true or false. The bent values here are "true" and "yes",
    // which a comparison with "1" does not match.
    member(name, [&](const std::string& k) {
      if (wild_ && rng_.perMille(60)) scalar(k, rng_.perMille(500) ? "true" : "yes", true);
      else scalar(k, rng_.perMille(500) ? "1" : "0", true);
    });
  }
  // A flag that must stay off: a set "vrixBinary" ends every run.
  void offFlag(std::string_view name) {
    // Bypasses member(), so neither a duplicate nor a random value can switch the flag on. Wild
    // designs may drop it, misspell its key, or write 0 instead of false.
    if (drop()) return;
    static const Names off = {"false", "0", "false", "false"};
    scalar(key(name), wild_ ? rng_.pick(off) : "false", true);
  }

  void beginObject(std::string_view name) { out_.beginObject(name); }
  void beginArray(std::string_view name) { out_.beginArray(name); }

  // Two to nine words with single blanks between them and no punctuation. The result has nothing
  // to escape.
  std::string sentence() {
    std::string s;
    int n = rng_.range(2, 9);
    for (int i = 0; i < n; ++i) {
      if (i) s.push_back(' ');
      s.append(rng_.pick(kWords));
    }
    return s;
  }
  std::string_view picture() { return rng_.pick(kPictures); }
  // The view points into itemNames_, which makeNames() fills once and nothing changes later, so it
  // stays valid while the document is written. "Dagger" stands in when the list is empty.
  std::string_view item() {
    if (itemNames_.empty()) return "Dagger";
    return itemNames_[static_cast<size_t>(rng_.range(0, static_cast<int>(itemNames_.size()) - 1))];
  }
  // In 15 percent of cases 0, the number that cells also carry when they have no event; otherwise
  // an id from 1 to the level's event count, the ids that events() hands out. An event may so
  // refer to itself or to a later one. The max keeps the range valid when a design has no events.
  int eventRef() { return rng_.perMille(150) ? 0 : rng_.range(1, std::max(1, eventsPerLevel_)); }
  std::string special(bool allowQuest = true) {
    std::string_view prefix = rng_.pick(kSpecialPrefixes);
    if (!allowQuest && prefix == "special quest") prefix = "special item";
    // The limits for keys and items follow global(), which names special_key_001 to 008 and
    // special_item_001 to 012. Raising a limit here without a longer loop there would refer to an
    // entry that has no name. With allowQuest false a quest pick turns into an item, so items come
    // up in two of three cases.
    int limit = prefix == "special key" ? 8 : prefix == "special item" ? 12 : 44;
    std::string t = std::string(prefix) + " " + std::to_string(rng_.range(1, limit));
    return t;
  }

  void nameList(std::string_view name, const std::vector<std::string>& names) {
    if (drop()) return;
    beginArray(key(name));
    for (const std::string& n : names) {
      beginObject({});
      text("name", n);
      end('}');
    }
    end(']');
  }

  void makeNames() {
    for (std::string_view s : kWallSets) artNames_.emplace_back(s);
    for (std::string_view s : kBackdrops) artNames_.emplace_back(s);
    for (std::string_view s : kPictures) artNames_.emplace_back(s);
    for (std::string_view s : kSounds) soundNames_.emplace_back(s);
    for (int i = 0; i < size_.items; ++i) {
      std::string n(kItemNames[static_cast<size_t>(i) % kItemNames.size()]);
      // The first 18 items take the plain names, later rounds add a number: item 18 is "Long Sword
      // +1" and item 37 is "Short Sword +2", from 37 % 18 = 1 and 37 / 18 = 2. That keeps the
      // names distinct at any size.
      if (i >= static_cast<int>(kItemNames.size())) n += " +" + std::to_string(i / static_cast<int>(kItemNames.size()));
      itemNames_.push_back(n);
    }
    eventsPerLevel_ = size_.events;
  }

  // ---- databases ------------------------------------------------------------------------

  void monsters() {
    if (dropSection()) return;
    beginArray("monsters");
    for (int i = 0; i < size_.monsters; ++i) {
      beginObject({});
      text("class", rng_.perMille(300) ? "undead" : "monster");
      // The running number at the end keeps the names distinct in a valid design, although
      // adjective and role repeat.
      std::string name = std::string(rng_.pick(kMonsterAdjectives)) + " " +
                         std::string(rng_.pick(kMonsterRoles)) + " " + std::to_string(i + 1);
      // Takes over the name of the monster before. lastMonster_ is then set to that name again, so
      // a run of such cases gives three or more equal names.
      if (wild_ && i > 0 && rng_.perMille(60)) name = lastMonster_;  // duplicate name
      lastMonster_ = name;
      text("name", name);
      // Ids run from 1 in list order; the wild case reuses id 1 and so collides with the first
      // monster.
      number("id", wild_ && rng_.perMille(40) ? 1 : i + 1);
      int attacks = rng_.range(0, 3);
      // Writes groups attack_1_ to attack_3_ without gaps, or none at all when the draw is 0, in
      // which case the monster has no attack members.
      for (int n = 1; n <= attacks; ++n) {
        auto k = [n](const char* suffix) { return "attack_" + std::to_string(n) + "_" + suffix; };
        number(k("damage_bonus"), -2, 5);
        number(k("damage_dice_sides"), 2, 12);
        number(k("nbr_attacks_per_2_rounds"), 1, 4);
        number(k("num_damage_dice"), 0, 4);
        number(k("unarmed_damage_bonus"), 0, 2);
        number(k("unarmed_damage_dice_sides"), 2, 6);
        number(k("unarmed_nbr_attacks_per_2_rounds"), 1, 2);
        number(k("unarmed_num_damage_dice"), 1, 2);
      }
      text("icon_index", "icon_" + std::to_string(rng_.range(1, 60)) + ".png");
      number("ability_intelligence_base", 1, 18);
      number("armor_class_base", -5, 10);
      number("movement_base", 3, 18);
      number("thaco_base", 1, 20);
      number("magic_resist_base_percent", 0, 90);
      phrase("size_icon", Names{"small", "tall", "wide", "big", "huge"});
      number("morale_base", 0, 100);
      number("experience_current", 5, 20000);
      int equipment = rng_.range(0, 3);
      for (int n = 0; n < equipment; ++n) {
        // The longest key, "equip_item_00_count", needs 20 bytes with its terminator. The buffer
        // can be filled again for the second key because text() has finished with the first by
        // then.
        char k[32];
        std::snprintf(k, sizeof k, "equip_item_%02d", n);
        text(k, item());
        std::snprintf(k, sizeof k, "equip_item_%02d_count", n);
        number(k, 1, 20);
      }
      phrase("undead_type", Names{"none", "skeleton", "zombie", "ghoul", "vampire"});
      end('}');
    }
    end(']');
  }

  void spells() {
    if (dropSection()) return;
    beginArray("spells");
    for (int i = 0; i < size_.spells; ++i) {
      beginObject({});
      number("id", wild_ && rng_.perMille(40) ? 1 : i + 1);
      std::string name(kSpellNames[static_cast<size_t>(i) % kSpellNames.size()]);
      // From the thirteenth spell on the index is added to the name: i = 12 gives "Cure Light
      // Wounds 12", so no two spells share a name.
      if (i >= static_cast<int>(kSpellNames.size())) name = numbered(name, i);
      text("name", name);
      phrase("spell_book", Names{"cleric", "magic-user", "druid", "device"});
      number("spell_level", 1, 9);
      phrase("save_result", Names{"no_save_possible", "save_negates", "save_for_half_dmg", "special_save"});
      number("target_area_square_size", 0, 5);
      number("target_min_count", 0, 6);
      bit("target_friendly");
      phrase("save_vs", Names{"save_vs_poison", "save_vs_spell", "none"});
      text("special_ability", rng_.perMille(700) ? "" : sentence());
      phrase("target_type", Names{"self", "select_by_target_count", "select_area_line_end",
                                  "select_area_cone", "select_area_square", "select_area_circle"});
      number("cast_time_in_segments", 1, 10);
      number("duration_base_rounds", 0, 10);
      number("duration_rounds_added_per_level", 0, 3);
      number("cast_priority", 0, 100);
      phrase("non_combat_targeting", Names{"none", "self", "party"});
      number("range_base_squares", 0, 12);
      number("range_squares_added_per_level", 0, 2);
      end('}');
    }
    end(']');
  }

  void items() {
    if (dropSection()) return;
    beginArray("items");
    for (int i = 0; i < size_.items; ++i) {
      beginObject({});
      number("id", wild_ && rng_.perMille(40) ? 1 : i + 1);
      std::string name = itemNames_[static_cast<size_t>(i)];
      // The duplicate affects this entry alone. itemNames_ is left as it is, so shops and
      // treasures can still name the item that now has no entry of its own.
      if (wild_ && i > 0 && rng_.perMille(80)) name = itemNames_[static_cast<size_t>(i - 1)];
      text("identified_name", name);
      number("price_platinum", 0, 5000);
      number("encumbrance_coins", 0, 500);
      flag("cursed", rng_.perMille(100));
      number("bundle_quantity", 0, 20);
      number("num_charges", 0, 50);
      phrase("ready_slot", Names{"weapon_hand", "none"});
      number("hands_needed", 0, 2);
      number("vs_small_numSides", 2, 12);
      number("vs_small_numDice", 1, 3);
      number("vs_small_bonus", -2, 3);
      number("vs_large_numSides", 2, 12);
      number("vs_large_numDice", 1, 3);
      number("vs_large_bonus", -2, 3);
      // Written through member() directly because number() handles whole numbers and this value
      // may have a fraction. The wild list touches the edges of a double: 1e308 is close to its
      // maximum, and 1e-320 is below the smallest normal value.
      member("rate", [&](const std::string& k) {
        static const Names rates = {"1", "2", "0.5", "1.5", "3"};
        static const Names wildRates = {"-0.5", "1e308", "abc", "", "1e-320"};
        scalar(k, wild_ && rng_.perMille(100) ? rng_.pick(wildRates) : rng_.pick(rates), true);
      });
      number("protection_base", 0, 10);
      number("protection_bonus", 0, 5);
      phrase("weapon_type", "hand_thrown");
      number("range", 0, 12);
      text("special_ability", rng_.perMille(800) ? "" : sentence());
      for (const char* k : {"useable_cleric", "useable_fighter", "useable_knight",
                            "useable_magic_user", "useable_paladin_ranger", "useable_thief"}) {
        bit(k);
      }
      end('}');
    }
    end(']');
  }

  // ---- levels ---------------------------------------------------------------------------

  struct Level {
    int id = 1;
    int width = 0, height = 0;
    bool overland = false;
    std::string walls[3];             // "none" or a wall set
    std::vector<std::string> backdropNames;  // backdrop names a cell may carry
    int zones = 1;
    std::vector<int> cellEvent;       // event id placed in each cell, x * height + y
  };

  void levels() {
    if (dropSection()) return;
    beginArray("levels");
    for (int n = 0; n < size_.levels; ++n) level(n);
    end(']');
  }

  void level(int index) {
    Level lv;
    lv.id = index + 1;
    if (wild_ && index > 0 && rng_.perMille(60)) lv.id = index;  // same file written twice
    lv.width = size_.width;
    lv.height = size_.height;
    lv.overland = rng_.perMille(300);
    for (std::string& w : lv.walls) w = rng_.perMille(200) ? "none" : std::string(rng_.pick(kWallSets));
    // The first wall is replaced by a real set, whatever the loop drew for it. This gives
    // wallName() at least one set to find.
    lv.walls[0] = rng_.pick(kWallSets);
    std::string backdrops[4];
    for (std::string& b : backdrops) b = rng_.perMille(250) ? "none" : std::string(rng_.pick(kBackdrops));
    for (int n = 0; n < 4; ++n) {
      std::string slot = backdrops[n];
      if (slot == "none" && lv.overland) {
        // An overland level gets a default backdrop by its id for a slot that is "none": level 2,
        // for example, takes "Moonsea Realms". The default goes only into the names that cells may
        // carry; artSlots() still writes "none" for that slot.
        slot = lv.id == 1 ? "Western Cormyr" : lv.id == 3 ? "Web Realm" : lv.id == 4 ? "Southern Ksoh" : "Moonsea Realms";
      }
      if (slot != "none" && !slot.empty()) lv.backdropNames.push_back(slot);
    }
    lv.zones = rng_.range(1, 8);
    // Has to run before mapGrid(), which looks up each cell's event in the table filled here.
    placeEvents(lv);

    beginObject({});
    number("id", lv.id, Num::Bounded);
    if (!dropSection()) {
      beginObject("config");
      text("name", "Level of " + sentence());
      number("map_width", lv.width, Num::Bounded);
      number("map_height", lv.height, Num::Bounded);
      number("is_overland", lv.overland ? 1 : 0);
      artSlots(lv, backdrops);
      restEvents(lv);
      entryPoints(lv);
      zones(lv);
      stepEvents(lv);
      end('}');
    }
    // Grid and events stand beside "config", not inside it, so they are written even when a wild
    // design leaves the config out.
    mapGrid(lv);
    events(lv, index);
    end('}');
  }

  void placeEvents(Level& lv) {
    int cells = lv.width * lv.height;
    lv.cellEvent.assign(static_cast<size_t>(cells), 0);
    // Without cells there is nowhere to put an event, and the range for the first cell would have
    // a span of 0 to divide by.
    if (cells == 0) return;
    for (int id = 1; id <= size_.events; ++id) {
      if (rng_.perMille(100)) continue;  // an event that stands on no cell
      int copies = wild_ && rng_.perMille(30) ? 2 : 1;
      for (int c = 0; c < copies; ++c) {
        int cell = rng_.range(0, cells - 1);
        // When the drawn cell is taken, the search moves forward and wraps at the end: on a map of
        // 20 cells, cell 19 is followed by cell 0. After as many steps as there are cells it gives
        // up, so a full map cannot loop forever.
        for (int tries = 0; tries < cells && lv.cellEvent[static_cast<size_t>(cell)] != 0; ++tries) {
          cell = (cell + 1) % cells;
        }
        // The cell can still be taken when the map is full; the event is then left off the map and
        // the earlier one keeps its place. The event itself is written all the same.
        if (lv.cellEvent[static_cast<size_t>(cell)] == 0) lv.cellEvent[static_cast<size_t>(cell)] = id;
      }
    }
  }

  void artSlots(const Level& lv, const std::string (&backdrops)[4]) {
    if (drop()) return;
    beginObject(key("art_slots"));
    phrase("dungeon_combat", kDungeonCombat);
    phrase("wilderness_combat", kWildernessCombat);
    text("treasure", rng_.perMille(200) ? "" : std::string(picture()));
    text("camp", rng_.perMille(200) ? "" : std::string("Campfire"));
    // The keys count from 1 while the arrays count from 0: walls[0] is written as "Wall_1", with a
    // capital W, unlike the backdrop keys.
    for (int n = 0; n < 3; ++n) phrase("Wall_" + std::to_string(n + 1), lv.walls[n]);
    for (int n = 0; n < 4; ++n) phrase("backdrop_" + std::to_string(n + 1), backdrops[n]);
    end('}');
  }

  void restEvents(const Level& lv) {
    if (drop()) return;
    beginArray(key("rest_events"));
    for (int z = 1; z <= lv.zones; ++z) {
      // Zones without a rest event are normal in valid designs too: 40 percent are skipped, so the
      // ids in this list can have gaps.
      if (rng_.perMille(400)) continue;
      beginObject({});
      number("encounter_percent_chance", 0, 100);
      number("event_id", eventRef());
      number("id", z);
      number("minute_interval", 0, 120);
      number("resting_allowed", 0, 1);
      end('}');
    }
    end(']');
  }

  void entryPoints(const Level& lv) {
    if (drop()) return;
    beginArray(key("entry_points"));
    // At least one entry point, numbered from 0, so the "start_entrypoint" 0 of the global section
    // has its counterpart in a valid level.
    int n = rng_.range(1, 4);
    for (int i = 0; i < n; ++i) {
      beginObject({});
      number("id", i);
      phrase("facing", kFacings);
      // The clamp keeps the range from 0 to 0 on a map without columns, where width - 1 would be
      // -1.
      number("x", 0, std::max(0, lv.width - 1));
      number("y", 0, std::max(0, lv.height - 1));
      end('}');
    }
    end(']');
  }

  void zones(const Level& lv) {
    if (drop()) return;
    beginArray(key("zones"));
    for (int z = 1; z <= lv.zones; ++z) {
      beginObject({});
      number("id", z);
      text("message", rng_.perMille(300) ? "" : sentence());
      text("name", rng_.perMille(300) ? "" : numbered("Zone of", z));
      end('}');
    }
    end(']');
  }

  void stepEvents(const Level& lv) {
    if (drop()) return;
    beginArray(key("step_events"));
    int n = rng_.range(0, 3);
    for (int i = 0; i < n; ++i) {
      beginObject({});
      number("id", i + 1);
      number("event_id", eventRef());
      number("num_steps", 1, 50);
      for (int z = 1; z <= 16; ++z) {
        // A level has at most 8 zones but the format has 16 keys. The zones that exist get their
        // flag, and each of the rest appears in one case out of ten, so the reader also meets
        // flags for zones that the level does not have.
        if (z <= lv.zones || rng_.perMille(100)) number("enabled_zone_" + std::to_string(z), 0, 1);
      }
      end('}');
    }
    end(']');
  }

  std::string wallName(const Level& lv) {
    if (rng_.perMille(400)) return "none";
    // Each try takes one of the level's three wall slots and gives up on "none". With a single set
    // among the three, a try succeeds one time in three, so the walls are sparser on levels with
    // few sets. The text returned must match a key of the art map.
    for (int tries = 0; tries < 3; ++tries) {
      const std::string& set = lv.walls[rng_.range(0, 2)];
      if (set != "none") return set + " - slot " + std::to_string(rng_.range(1, 5));
    }
    return "none";
  }

  void mapGrid(const Level& lv) {
    if (dropSection()) return;
    beginArray("map_grid");
    for (int y = 0; y < lv.height; ++y) {
      for (int x = 0; x < lv.width; ++x) {
        if (wild_ && rng_.perMille(20)) continue;  // a cell the export left out
        int copies = wild_ && rng_.perMille(10) ? 2 : 1;
        // A repeated cell is drawn anew: both entries name the same x and y, but their zone,
        // backdrop and walls may differ.
        for (int c = 0; c < copies; ++c) cell(lv, x, y);
      }
    }
    end(']');
  }

  void cell(const Level& lv, int x, int y) {
    beginObject({});
    // Coordinates use Num::Exact because a position outside the grid would end the converter's
    // run.
    number("x", x, Num::Exact);
    number("y", y, Num::Exact);
    // The table is indexed by column, x * height + y: with a height of 4, cell (2, 1) is entry 9.
    // The grid itself is written row by row, so entries next to each other in the file are not
    // neighbours in the table.
    number("event_id", lv.cellEvent[static_cast<size_t>(x * lv.height + y)]);
    number("zone", 0, lv.zones);
    if (lv.backdropNames.empty() || rng_.perMille(300)) {
      phrase("backdrop", "none");
    } else {
      phrase("backdrop", lv.backdropNames[static_cast<size_t>(rng_.range(0, static_cast<int>(lv.backdropNames.size()) - 1))]);
    }
    for (const char* side : {"north", "east", "south", "west"}) {
      std::string wall = std::string("wall_") + side;
      phrase(wall, wallName(lv));
      // The blockage is drawn independently of the wall, so a side without a wall can still be
      // locked or blocked.
      phrase(wall + "_blockage", kBlockages);
    }
    end('}');
  }

  // ---- events ---------------------------------------------------------------------------

  void events(const Level& lv, int levelIndex) {
    if (dropSection()) return;
    beginArray("events");
    // The first level cycles through every type first, so even one level holds them all.
    bool cycle = size_.events >= static_cast<int>(types_.size()) && size_.name != "tiny";
    // Ids are i + 1, the same 1 to N that placeEvents() and eventRef() use. With all 41 types and
    // the 48 events of "small", events 1 to 41 of the first level go through the list and the last
    // 7 are random.
    for (int i = 0; i < size_.events; ++i) {
      std::string_view type = cycle && levelIndex == 0 && i < static_cast<int>(types_.size())
                                  ? types_[static_cast<size_t>(i)]
                                  : rng_.pick(types_);
      event(lv, i + 1, type);
    }
    end(']');
  }

  void eventType(std::string_view type) {
    if (wild_ && rng_.perMille(60)) {
      static const Names unknown = {"", "Dragon Attack", "Nothing", "Treasure", "Text"};
      // Only the written type is bent. The caller still writes the details of the real type, so
      // the reader may find members that do not fit the name it sees.
      std::string t = rng_.perMille(500) ? std::string(rng_.pick(unknown)) : upper(type);
      if (t == "Null" || t == "Tour") t = "Unknown";
      if (rng_.perMille(300)) return;  // no "type" at all
      scalar("type", t, false);
      return;
    }
    scalar("type", type, false);
  }

  void event(const Level& lv, int id, std::string_view type) {
    beginObject({});
    int writtenId = id;
    // Repeats the id of the event before; event 1 stays 1. The id is written with scalar(), so the
    // only bends are those decided in these lines.
    if (wild_ && rng_.perMille(40)) writtenId = std::max(1, id - 1);  // duplicate id
    if (wild_ && rng_.perMille(10)) writtenId = 2147483647;
    if (!(wild_ && rng_.perMille(15))) scalar("id", std::to_string(writtenId), true);
    // Decided before the type is written: a "Monster" keeps its array only while the type is
    // exactly "Monster", anything else would have its "details" entered as an object.
    bool monsterArray = type == "Monster";
    // The bent form: the type stays "Monster" or is written in small letters, and the details
    // become an object, filled by the "Monster" branch of fightDetails().
    if (wild_ && monsterArray && rng_.perMille(60)) monsterArray = false;
    if (monsterArray) scalar("type", type, false);
    else if (type == "Monster") scalar("type", wild_ && rng_.perMille(500) ? "monster" : "Monster", false);
    else eventType(type);
    header();
    if (wild_ && rng_.perMille(40)) {
      end('}');  // no "details"
      return;
    }
    if (monsterArray) {
      beginArray(key("details"));
      monsterEntry();
      end(']');
    } else {
      beginObject(key("details"));
      details(lv, type);
      end('}');
    }
    end('}');
  }

  void header() {
    flag("do_only_once", rng_.perMille(300));
    phrase("chained_event_follow", kChainFollow);
    number("chained_event_id", eventRef());
    std::string_view trigger = rng_.pick(kTriggers);
    // Wrong letter case on purpose. This value matches none of the comparisons below, so it is
    // handled like a trigger that needs no data.
    if (wild_ && rng_.perMille(40)) trigger = "Always";
    phrase("trigger", trigger);
    // The data follows the trigger chosen above, even if phrase() has just written a bent spelling
    // of it. Triggers that need no data still get some in one case out of ten.
    if (trigger == "random percentage") number("trigger_data", 1, 100);
    else if (trigger == "facing direction") phrase("trigger_data", kTriggerFacings);
    else if (trigger.substr(0, 13) == "special quest") text("trigger_data", "special quest " + std::to_string(rng_.range(1, 44)));
    else if (trigger == "party has class") phrase("trigger_data", kClasses);
    else if (trigger == "party has race") phrase("trigger_data", kRaces);
    else if (trigger == "party has special item" || trigger == "party does not have special item") text("trigger_data", special());
    else if (rng_.perMille(100)) text("trigger_data", special());  // read only by a chain
    number("spellClass", 0, 3);
    number("spellLevel", 0, 9);
    offFlag("vrixBinary");
    text("vrixData", rng_.perMille(900) ? "" : "if (party.gold > 10) { chain(3); }");
    text("picture", rng_.perMille(300) ? "" : std::string(picture()));
    if (rng_.perMille(150)) picture2();
    text("text", rng_.perMille(300) ? "" : sentence());
    if (rng_.perMille(300)) text("text2", sentence());
    if (rng_.perMille(200)) text("text3", sentence());
    member("timer", [&](const std::string& k) {
      // The upper bound does not fit into 32 bits, so the int64_t values are needed to reach the
      // 64-bit range(); 70 percent of the timers are 0. As the draw is inside the function, a
      // duplicated timer gets a second value.
      int64_t t = rng_.perMille(700) ? 0 : rng_.range(int64_t{1}, int64_t{10000000000});
      scalar(k, std::to_string(t), true);
    });
  }

  void picture2() {
    if (drop()) return;
    beginObject(key("picture2"));
    if (!drop()) {
      beginArray(key("picType"));
      int n = rng_.range(1, 2);
      for (int i = 0; i < n; ++i) scalar({}, wild_ && rng_.perMille(200) ? "NoSuchDib" : rng_.pick(kPictureTypes), false);
      end(']');
    }
    text("filename", picture());
    number("timeDelay", 0, 500);
    number("numFrame", 1, 8);
    number("width", 16, 256);
    number("height", 16, 256);
    number("flags", 0, 8);
    number("maxLoops", 1, 3);
    number("style", 0, 2);
    flag("allowCentering");
    flag("useAlpha");
    // The range goes past 65,535, the largest unsigned 16-bit value, in valid designs as well.
    number("alpha", 0, 70000);
    end('}');
  }

  void destination(const char* execute, const char* x, const char* y, const char* facing) {
    flag(execute);
    // Half of the destinations carry "dest_entry", a quarter "dest_entry_point", and the last
    // quarter neither, so the reader meets both spellings and the missing member.
    if (rng_.perMille(500)) number("dest_entry", 0, 3);
    else if (rng_.perMille(500)) number("dest_entry_point", 0, 3);
    number("dest_level", 0, size_.levels);
    number(x, 0, size_.width - 1);
    number(y, 0, size_.height - 1);
    phrase(facing, Names{"north", "east", "south", "west", "unchanged"});
  }

  void itemArray(std::string_view name) {
    if (drop()) return;
    beginArray(key(name));
    int n = rng_.range(0, 4);
    for (int i = 0; i < n; ++i) {
      beginObject({});
      // Even a valid design names an item outside the database in 15 percent of cases. The id is
      // drawn separately from the name, so the two need not belong to the same item.
      text("name", rng_.perMille(850) ? std::string(item()) : std::string("Unknown Relic"));
      number("id", 1, size_.items);
      end('}');
    }
    end(']');
  }

  void money() {
    if (drop()) return;
    beginObject(key("money"));
    // Ten coins always: fewer end the run by design.
    beginArray("coins");
    // Written with scalar() so that no entry can be dropped, doubled or replaced by a wild number.
    // Only the first coin type gets an amount; the other nine are 0.
    for (int i = 0; i < 10; ++i) scalar({}, std::to_string(i == 0 ? rng_.range(0, 500) : 0), true);
    end(']');
    for (const char* list : {"gems", "jewels"}) {
      beginArray(key(list));
      int n = rng_.range(0, 2);
      for (int i = 0; i < n; ++i) {
        beginObject({});
        number("id", i);
        number("value", 0, 3, Num::Bounded);  // each unit is one line of output
        end('}');
      }
      end(']');
    }
    end('}');
  }

  void monsterEntry() {
    beginObject({});
    monsterEntryMembers();
    end('}');
  }

  // Kept apart from monsterEntry() because the same members are needed in two places: as an
  // element of the details array, and directly in the details when the array was bent into an
  // object.
  void monsterEntryMembers() {
    number("number", 1, 12);
    phrase("type", kCharacterTypes);
    text("name", upper(rng_.pick(kBuiltInMonsters)));
    flag("friendly", rng_.perMille(100));
    number("moraleAdjustment", -10, 10);
    number("diceSides", 0, 8);
    number("diceNumber", 0, 3);
    number("diceBonus", -2, 2);
    flag("fixedNumberOfMonsters");
    money();
    itemArray("possessions");
  }

  // The members of an event's details, by its type. In parts: one function that made a text for
  // nearly every member took a stack frame of over 20 KB under the sanitizers.
  void details(const Level& lv, std::string_view type) {
    // Each part tests the type and returns false if it is not its own, which hands it on to the
    // next. For a type that none of them knows, nothing is written and the details stay empty.
    if (!talkDetails(lv, type) && !fightDetails(type)) placeDetails(type);
    // "Null" and "Tour" read nothing: they stop the run first.
  }

  // Messages, questions, passwords and the party's people; false for any other type.
  bool talkDetails(const Level& lv, std::string_view type) {
    // The last valid column and row, or 0 for a map without cells, so that the ranges below stay
    // valid.
    const int w = lv.width > 0 ? lv.width - 1 : 0;
    const int h = lv.height > 0 ? lv.height - 1 : 0;
    if (type == "Text Statement") {
      for (int n = 1; n <= 5; ++n) {
        std::string m = "message_" + std::to_string(n);
        text(m + "_text", rng_.perMille(400) ? "" : sentence());
        flag(m + "_hit_return");
        flag(m + "_highlight", rng_.perMille(200));
      }
      flag("force_backup_one_step", rng_.perMille(100));
      phrase("picture_distance", Names{"close", "nearby", "FarAway", "far away"});
      text("picture", rng_.perMille(300) ? "" : std::string(picture()));
    } else if (type == "Guided Tour") {
      number("start_facing", 0, 3);
      flag("start_loc_use");
      flag("dest_event_execute");
      number("start_loc_x", 0, w);
      number("start_loc_y", 0, h);
      for (int i = 1; i <= 24; ++i) {
        char k[32];
        std::snprintf(k, sizeof k, "step_%02d_action", i);
        // Of the 24 steps only the first six can hold an action; the rest are written out as
        // "none". The four texts are written in the same loop, each with the step before which it
        // appears.
        phrase(k, i <= 6 ? rng_.pick(kTourActions) : std::string_view("none"));
        if (i <= 4) {
          text("text_" + std::to_string(i), sentence());
          number("text_" + std::to_string(i) + "_displayed_before_step", 1, 24);
        }
      }
    } else if (type == "Question List") {
      text("picture", rng_.perMille(300) ? "" : std::string(picture()));
      text("text", sentence());
      for (int n = 1; n <= 5; ++n) {
        std::string a = "answer_" + std::to_string(n);
        text(a, n <= 3 ? sentence() : "");
        number(a + "_chain_event", eventRef());
        flag(a + "_force_backup_one_step", rng_.perMille(200));
        flag(a + "_return_to_question", rng_.perMille(200));
      }
    } else if (type == "Question Button") {
      // One loop per kind of member, so the five values of a kind stand together in the file. The
      // question list above groups its members by answer instead.
      for (int n = 1; n <= 5; ++n) flag("button_" + std::to_string(n) + "_force_backup_one_step", rng_.perMille(200));
      for (int n = 1; n <= 5; ++n) number("button_" + std::to_string(n) + "_chain_event", eventRef());
      for (int n = 1; n <= 5; ++n) text("button_" + std::to_string(n) + "_label", rng_.pick(kWords));
      // The first two buttons are present in every valid event, so there is always something to
      // choose; the other three appear in 40 percent of cases.
      for (int n = 1; n <= 5; ++n) flag("button_" + std::to_string(n) + "_present", n <= 2 || rng_.perMille(400));
      for (int n = 1; n <= 5; ++n) flag("button_" + std::to_string(n) + "_return_to_questions", rng_.perMille(300));
      text("text", sentence());
      text("picture", rng_.perMille(300) ? "" : std::string(picture()));
    } else if (type == "Add NPC") {
      phrase("picture_distance", kDistanceNames);
      text("npc", rng_.pick(kNpcs));
      number("npc_added_with_pcnt_of_max_hitpoints", 10, 100);
      text("text", sentence());
      text("picture", std::string(picture()));
    } else if (type == "Remove NPC") {
      phrase("picture_distance", kDistanceNames);
      text("picture", std::string(picture()));
      text("if_npc_in_party", rng_.pick(kNpcs));
      text("text", sentence());
    } else if (type == "Question Yes No") {
      phrase("yes_action", kPostChainActions);
      number("yes_event", eventRef());
      phrase("no_action", kPostChainActions);
      number("no_event", eventRef());
      text("text", sentence());
      text("yes_text", sentence());
      text("no_text", sentence());
      text("picture", rng_.perMille(300) ? "" : std::string(picture()));
    } else if (type == "Enter Password") {
      text("password", rng_.pick(kWords));
      number("num_attempts_allowed", 1, 5);
      number("success_event", eventRef());
      number("fail_event", eventRef());
      phrase("success_action", kPasswordSuccessActions);
      phrase("fail_action", kSuccessActions);
      text("text", sentence());
      text("success_text", sentence());
      text("fail_text", sentence());
      text("picture", rng_.perMille(300) ? "" : std::string(picture()));
      destination("teleport_dest_event_execute", "teleport_x", "teleport_y", "teleport_dest_facing");
      destination("dest_event_execute", "dest_x", "dest_y", "dest_facing");
    } else if (type == "Quest Stage") {
      phrase("quest_accepted_on", kAcceptTexts);
      flag("quest_fails_on_reject");
      flag("quest_completes_on_accept");
      text("special_item_key_quest", "special quest " + std::to_string(rng_.range(1, 44)));
      number("accept_event", eventRef());
      number("reject_event", eventRef());
      number("stage", 0, 100);
      text("text", sentence());
      text("picture", rng_.perMille(300) ? "" : std::string(picture()));
    } else if (type == "NPC Says") {
      text("if_npc_in_party", rng_.pick(kNpcs));
      phrase("picture_distance", kDistanceNames);
      text("picture", std::string(picture()));
      text("sound", rng_.perMille(500) ? "" : std::string(rng_.pick(kSounds)));
      flag("text_1_press_return");
      flag("text_1_highlight", rng_.perMille(200));
      text("text_1", sentence());
      text("text_2", rng_.perMille(500) ? "" : sentence());
      text("text_3", rng_.perMille(700) ? "" : sentence());
    } else if (type == "Who Pays") {
      phrase("success_check", kPaysChecks);
      number("success_amount", 1, 500);
      number("success_event", eventRef());
      phrase("success_action", kActionTexts);
      destination("teleport_dest_event_execute", "teleport_x", "teleport_y", "teleport_dest_facing");
      number("fail_event", eventRef());
      phrase("fail_action", kActionTexts);
      flag("teleport_event_execute");
      text("text", sentence());
      text("fail_text", sentence());
      text("success_text", sentence());
      text("picture", rng_.perMille(300) ? "" : std::string(picture()));
    } else if (type == "Who Tries") {
      phrase("check_operation", kCheckOperations);
      number("check_value", 0, 30);
      number("num_attempts_allowed", 1, 5);
      number("success_event", eventRef());
      // Held in a variable because it decides what follows: a target is written only for
      // "teleport". The "Who Pays" event above writes its target whatever the action is.
      std::string_view action = rng_.pick(kActionTexts);
      phrase("success_action", action);
      if (action == "teleport") {
        destination("teleport_dest_event_execute", "teleport_x", "teleport_y", "teleport_dest_facing");
      }
      phrase("fail_action", kActionTexts);
      number("fail_event", eventRef());
      text("text", sentence());
      text("success_text", sentence());
      text("fail_text", sentence());
      text("picture", rng_.perMille(300) ? "" : std::string(picture()));
    } else if (type == "Sounds") {
      for (int n = 1; n <= 10; ++n) {
        char k[16];
        std::snprintf(k, sizeof k, "sound_%02d", n);
        // Three of the ten slots are filled. The ".wav" ending is added here; the names in the
        // design's sound list do not have it.
        text(k, n <= 3 ? std::string(rng_.pick(kSounds)) + ".wav" : "");
      }
    } else if (type == "Special Items") {
      // Passes false because this event gives or takes things, so a quest pick is turned into an
      // item.
      text("special_item_key_quest", special(false));
      text("text", sentence());
      text("picture", rng_.perMille(300) ? "" : std::string(picture()));
      phrase("action", Names{"take from party", "give to party"});
    } else if (type == "Journal") {
      number("journalEntry", 1, 200);
    } else {
      return false;
    }
    return true;
  }

  // Fights, treasure and what happens to the party; false for any other type.
  bool fightDetails(std::string_view type) {
    if (type == "Utilities") {
      phrase("single_item_operation", Names{"store in", "add to", "subtract from", "none"});
      flag("force_game_exit", rng_.perMille(50));
      phrase("multi_item_check", Names{"none", "all present", "one or more present"});
      number("single_item_operand", 0, 100);
      text("multi_item_target", special());
      text("single_item_target", special());
      for (int n = 1; n <= 6; ++n) text("multi_item_" + std::to_string(n), rng_.perMille(500) ? "" : special());
    } else if (type == "Combat" || type == "Pick One Combat") {
      text("deathSound", rng_.perMille(500) ? "" : std::string(rng_.pick(kSounds)));
      text("moveSound", rng_.perMille(500) ? "" : std::string(rng_.pick(kSounds)));
      text("turnUdeadSound", rng_.perMille(500) ? "" : std::string(rng_.pick(kSounds)));
      text("text", sentence());
      phrase("start_distance", kDistancePhrases);
      phrase("surprise", Names{"neither", "party", "monster"});
      flag("auto_approach");
      phrase("location", Names{"indoors", "outdoors"});
      flag("no_treasure_from_monsters", rng_.perMille(200));
      flag("party_never_dies", rng_.perMille(100));
      // Two keys with opposite meaning, of which one is written per event; the morale modifier
      // below likewise appears either plain or as a percentage. The reader has to cope with both
      // spellings.
      if (rng_.perMille(500)) flag("magic_allowed");
      else flag("magic_disabled");
      if (rng_.perMille(500)) number("monster_morale_modifier", -20, 20);
      else number("monster_morale_modifier_pcnt", -50, 50);
      phrase("turn_modifier", Names{"none", "hard", "difficult", "impossible"});
      // The two combat types share all members except this key: "monster_1_count" for one,
      // "monster_1_quantity" for the other.
      const char* count = type == "Combat" ? "_count" : "_quantity";
      for (int n = 1; n <= 6; ++n) {
        std::string m = "monster_" + std::to_string(n);
        text(m + "_type", n <= 2 ? std::string(rng_.pick(kBuiltInMonsters)) : "none");
        number(m + "_friendly", 0, 1);
        number(m + count, 1, 10);
      }
      text("picture", rng_.perMille(300) ? "" : "Dragon");
    } else if (type == "Monster") {
      monsterEntryMembers();  // only when the "details" array was bent into an object
    } else if (type == "Encounter") {
      phrase("picture_distance", kDistancePhrases);
      number("monster_speed", 1, 18);
      phrase("action_if_range_zero", kEncounterResults);
      number("combat_event", eventRef());
      number("talk_event", eventRef());
      number("escape_event", eventRef());
      text("picture", std::string(picture()));
      text("text", sentence());
      for (int n = 1; n <= 5; ++n) {
        std::string b = "button_" + std::to_string(n);
        phrase(b + "_action", kEncounterResults);
        flag(b + "_present", n <= 2 || rng_.perMille(300));
        flag(b + "_allow_close");
        flag(b + "_allow_only_close", rng_.perMille(200));
        text(b + "_label", rng_.pick(kWords));
      }
    } else if (type == "Gain Experience") {
      number("experience_given", 0, 10000);
      text("sound", rng_.perMille(500) ? "" : std::string(rng_.pick(kSounds)));
      phrase("experience_given_to", kAffectsPhrases);
      text("picture", std::string(picture()));
      text("text", sentence());
    } else if (type == "Give Treasure" || type == "Combat Treasure") {
      // The two treasure types differ in two members: the picture and "items_are_identified"
      // belong to "Give Treasure" alone.
      bool give = type == "Give Treasure";
      if (give) text("picture", rng_.perMille(300) ? "" : "Treasure Chest");
      number("gems", 0, 4, Num::Bounded);  // each gem is one line of output
      number("platinum", 0, 1000);
      number("jewelry", 0, 4, Num::Bounded);
      if (give) number("items_are_identified", 0, 1);
      for (int n = 1; n <= 8; ++n) {
        std::string k = "item_" + std::to_string(n);
        // The first two slots always name an item, the other six in a fifth of cases. Unused slots
        // are written as "none" and still carry a quantity.
        bool used = n <= 2 || rng_.perMille(200);
        text(k, used ? std::string(item()) : "none");
        number(k + "_quantity", 1, 5);
      }
    } else if (type == "Damage") {
      number("num_attacks", 1, 4);
      number("percent_chance_per_party_member", 0, 100);
      number("num_dice", 1, 6);
      number("num_dice_sides", 2, 12);
      number("dmg_bonus_per_attack", -3, 5);
      number("saving_throw_bonus", -2, 4);
      number("attack_THAC0", 1, 20);
      phrase("saving_throw", kSaveThrows);
      phrase("save_vs", kSaveVs);
      phrase("target", kAffectsPhrases);
      text("text", sentence());
      phrase("picture_distance", kDistanceNames);
      text("picture", rng_.perMille(300) ? "" : std::string(picture()));
    } else if (type == "TakePartyItems") {
      bool vault = rng_.perMille(300);
      flag("putItemsInVault", vault);
      number("whichVault", 0, 3);
      flag("mustHitReturn");
      if (!drop()) {
        beginArray(key("takeWhat"));
        for (std::string_view what : kTakeWhat) {
          // Each kind is included on its own with a chance of 40 percent, so the array may hold
          // all four or be empty.
          if (rng_.perMille(400)) scalar({}, wild_ && rng_.perMille(200) ? "Everything" : std::string(what), false);
        }
        end(']');
      }
      phrase("takeFrom", kTakeFrom);
      phrase("moneyType", kMoneyTypes);
      number("money", 0, 1000);
      phrase("moneyQuantity", kQuantityTypes);
      number("jewelry", 0, 10);
      phrase("jewelryQuantity", kQuantityTypes);
      number("gems", 0, 10);
      phrase("gemsQuantity", kQuantityTypes);
      number("items", 0, 5);
      phrase("itemsQuantity", kQuantityTypes);
      itemArray("itemList");
    } else if (type == "HealParty") {
      flag("healHP");
      flag("healDrain");
      flag("healCurse");
      if (!drop()) {
        beginObject(key("affects"));
        phrase("who", kAffectsNames);
        number("chance", 0, 100);
        end('}');
      }
      if (!drop()) {
        beginObject(key("adjustment"));
        number("HP", 0, 100);
        phrase("adjustHP", kHealAdjust);
        end('}');
      }
    } else {
      return false;
    }
    return true;
  }

  // Places, moves and chains; false for any other type.
  bool placeDetails(std::string_view type) {
    if (type == "Chain") {
      number("chained_event_id", eventRef());
    } else if (type == "Shop") {
      flag("force_backup_one_step", rng_.perMille(100));
      phrase("cost_modifier", kCostFactors);
      text("picture", "Merchant");
      itemArray("items");
    } else if (type == "Camp") {
      flag("force_backup_one_step", rng_.perMille(100));
      text("text", sentence());
      text("picture", rng_.perMille(300) ? "" : "Campfire");
    } else if (type == "Teleporter") {
      flag("ask_yes_no");
      // Here the answer is the word "yes" or "no". The transfer event writes true or false under
      // the same key, and the stairs use a slightly different key, "transfer_on_yes_or_no"; the
      // three are not interchangeable.
      phrase("transfer_on_yes_no", Names{"yes", "no"});
      text("text_1", sentence());
      text("text_2", sentence());
      destination("dest_event_execute", "dest_x", "dest_y", "dest_facing");
      text("picture", rng_.perMille(500) ? "" : std::string(picture()));
    } else if (type == "Transfer Module") {
      flag("ask_yes_no");
      flag("transfer_on_yes_no");
      text("text_1", sentence());
      flag("destroy_drow_equipment_after_transfer", rng_.perMille(100));
      text("text_2", sentence());
      phrase("transfer_when", Names{"party in cell", "party enters cell"});
      destination("dest_event_execute", "dest_x", "dest_y", "dest_facing");
      text("picture", rng_.perMille(500) ? "" : std::string(picture()));
    } else if (type == "Stairs") {
      flag("ask_yes_no");
      flag("transfer_on_yes_or_no");
      text("text_ask", sentence());
      destination("dest_event_execute", "dest_x", "dest_y", "dest_facing");
      text("picture", rng_.perMille(500) ? "" : std::string(picture()));
      text("text_enter", sentence());
    } else if (type == "Rest") {
      if (!drop()) {
        beginObject(key("restEvent"));
        number("allowResting", 0, 1);
        number("restEvent", eventRef());
        number("chance", 0, 100);
        number("everyMin", 0, 240);
        number("prevMinChecked", 0, 240);
        end('}');
      }
    } else if (type == "Pass Time") {
      number("days", 0, 7);
      number("hours", 0, 23);
      number("minutes", 0, 59);
      text("text", sentence());
    } else if (type == "Vault") {
      flag("force_backup_one_step", rng_.perMille(100));
      text("text", sentence());
      text("picture", rng_.perMille(300) ? "" : "Sasha");
    } else if (type == "Tavern") {
      flag("force_backup_one_step", rng_.perMille(100));
      flag("allow_fights");
      flag("allow_drinks");
      number("chain_event_fight", eventRef());
      number("chain_event_drunk", eventRef());
      number("chain_event_drunk_trigger_points", 0, 100);
      text("picture", "Bartender");
      phrase("tale_order", Names{"in order", "random"});
      text("text", sentence());
      for (int n = 1; n <= 20; ++n) {
        // The first three tales are there in a valid design, later ones in a tenth of cases. The
        // numbers can therefore have gaps, such as 1, 2, 3 and 9, and a reader must not stop at
        // the first one missing.
        if (n <= 3 || rng_.perMille(100)) text("tale_" + std::to_string(n), sentence());
      }
      for (int n = 1; n <= 5; ++n) {
        if (n <= 2 || rng_.perMille(200)) {
          text("drink_" + std::to_string(n) + "_name", numbered("Ale", n));
          number("drink_" + std::to_string(n) + "_points", 1, 10);
        }
      }
    } else if (type == "Tavern Tales") {
      for (int n = 1; n <= 20; ++n) {
        if (n <= 3 || rng_.perMille(150)) text("tale_" + std::to_string(n), rng_.perMille(100) ? "" : sentence());
      }
    } else if (type == "Temple") {
      flag("force_backup_one_step");
      flag("allow_donations");
      phrase("cost_modifier", kCostFactors);
      number("highest_spell_level_offered", 0, 9);
      number("chain_event_donation_trigger_platinum", 0, 1000);
      number("chain_event_donations", eventRef());
      text("text_1", sentence());
      text("text_2", sentence());
      text("picture", "Temple Priest");
    } else if (type == "Random") {
      int n = rng_.range(1, 3);
      for (int i = 0; i < n; ++i) {
        if (drop()) continue;
        // The same key is written up to three times in one object, in valid designs too. A reader
        // that keeps one value per name would see a single chain.
        beginObject(key("possibleChain"));
        number("chain", eventRef());
        number("chance", 1, 100);
        end('}');
      }
    } else if (type == "Small Town") {
      for (const char* k : {"has_inn", "has_shop", "has_tavern", "has_temple", "has_traininghall", "has_vault"}) {
        flag(k, rng_.perMille(600));
      }
      text("text", sentence());
      text("tavern_tale", rng_.perMille(200) ? "" : sentence());
      text("picture", rng_.perMille(300) ? "" : "Innkeeper");
      for (const char* k : {"can_cleric_train", "can_fighter_train", "can_mage_train",
                            "can_paladin_train", "can_ranger_train", "can_thief_train"}) {
        flag(k);
      }
      phrase("shop_cost_modifier", kCostFactors);
      if (!drop()) {
        beginArray(key("shop_items"));
        // Has its own loop instead of itemArray() because each entry also carries a quantity.
        int n = rng_.range(0, 4);
        for (int i = 0; i < n; ++i) {
          beginObject({});
          number("id", 1, size_.items);
          text("name", item());
          number("quantity", 1, 10);
          end('}');
        }
        end(']');
      }
      phrase("traininghall_temple_cost_modifier", kCostFactors);
      number("highest_spell_level_offered", 0, 9);
    } else if (type == "Training Hall") {
      flag("force_backup_one_step", rng_.perMille(100));
      number("cost", 0, 5000);
      text("text", sentence());
      text("picture", "Arms Master");
      for (const char* k : {"train_cleric", "train_fighter", "train_mage", "train_paladin", "train_ranger", "train_thief"}) {
        flag(k);
      }
    } else {
      return false;
    }
    return true;
  }

  // ---- global ---------------------------------------------------------------------------

  void global() {
    if (dropSection()) return;
    beginObject("global");
    text("design_name", "Synthetic " + std::string(size_.name) + " design");
    number("start_level", 1);
    number("start_entrypoint", 0);
    number("start_experience", 0, 5000);
    number("start_platinum", 0, 1000);
    number("start_gem", 0, 20);
    number("start_jewelry", 0, 20);
    // The counts 12 and 8 here are the limits that special() draws up to. The keys have three
    // digits: special_item_001 to special_item_012.
    for (int i = 1; i <= 12; ++i) {
      char k[32];
      std::snprintf(k, sizeof k, "special_item_%03d", i);
      text(k, numbered("Relic", i));
    }
    for (int i = 1; i <= 8; ++i) {
      char k[32];
      std::snprintf(k, sizeof k, "special_key_%03d", i);
      text(k, numbered("Key", i));
    }
    phrase("start_equipment_level", kEquipmentLevels);
    end('}');
  }

  Emitter out_;
  // The single source of chance for the whole document; the order in which methods call it is part
  // of what a seed means.
  Rng rng_;
  bool wild_;
  SizePreset size_;
  Names types_;
  std::vector<std::string> artNames_;
  std::vector<std::string> soundNames_;
  std::vector<std::string> itemNames_;
  std::string lastMonster_;
  // Set by makeNames() from the size; until then it is 0 and eventRef() can return no id above 1.
  int eventsPerLevel_ = 0;
};

constexpr const char* kUsage =
    "usage: generate_design --size tiny|small|medium|large|huge --mode valid|wild\n"
    "                       --seed N --out DIR [--types \"Shop,Vault\"]\n"
    "                       [--levels N] [--width N] [--height N] [--events N]\n"
    "                       [--indent spaces|tab|none]\n"
    "Writes DIR/design.json and DIR/ZORVArtMap.txt. --types limits the event types\n"
    "(\"Null\" and \"Tour\", which stop every run, only when named there). --indent sets\n"
    "the indentation per level: three spaces (the default), one tab, or none.\n";

// Ends the program with status 2, so a caller can tell wrong arguments from a failed write, which
// gives 1. Being marked noreturn, it lets the code after a failed check rely on the checked value.
[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr, "generate_design: %s\n%s", why, kUsage);
  std::exit(2);
}

// Rejects trailing characters, so "12x" is refused instead of read as 12. A number too large for
// long comes back from strtol as the largest long, which is above hi, so the range test catches
// it. The last argument is the whole message to show.
int parseCount(const char* text, int lo, int hi, const char* what) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!end || *end != '\0' || v < lo || v > hi) usage(what);
  return static_cast<int>(v);
}

Names parseTypes(const std::string& list) {
  Names types;
  size_t start = 0;
  // The <= lets the text after the last comma be handled too: there comma is set to the size, and
  // start moves past the end. Empty parts, as in "Shop,,Vault", are skipped, and blanks around a
  // name are cut off.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string_view t(list.data() + start, comma - start);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (!t.empty()) {
      // Returns the entry of the constant list, not the part of the argument that it equals. The
      // result must not point into the argument's string, since the views are kept for the whole
      // run.
      auto known = [&](const Names& names) {
        auto it = std::find(names.begin(), names.end(), t);
        return it == names.end() ? std::string_view() : *it;
      };
      std::string_view name = known(kEventTypes);
      if (name.empty()) name = known(kStoppingTypes);
      if (name.empty()) {
        std::fprintf(stderr, "generate_design: unknown event type '%.*s'\n", static_cast<int>(t.size()), t.data());
        std::exit(2);
      }
      // Repeated names are kept, so "Shop,Shop,Vault" makes shops twice as frequent.
      types.push_back(name);
    }
    start = comma + 1;
  }
  if (types.empty()) usage("--types names no event type");
  return types;
}

}  // namespace

int main(int argc, char** argv) {
  std::string size, mode, out, types;
  uint64_t seed = 1;
  bool seedGiven = false;
  // -1 means that the option was not given; 0 cannot serve for that, because it is a permitted
  // count.
  int levels = -1, width = -1, height = -1, events = -1;
  std::string_view indent = "   ";
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Everything except the help option comes as a pair, so a name in last place has no value. The
    // check also makes reading the next argument valid.
    if (i + 1 >= argc) usage("every option takes a value");
    const char* v = argv[++i];
    if (a == "--size") size = v;
    else if (a == "--mode") mode = v;
    else if (a == "--out") out = v;
    else if (a == "--types") types = v;
    else if (a == "--seed") {
      char* end = nullptr;
      seed = std::strtoull(v, &end, 10);
      if (!end || *end != '\0') usage("--seed takes a number");
      // A separate flag, since any number is a legal seed, including the default of 1, and the
      // seed has to be stated.
      seedGiven = true;
    } else if (a == "--levels") levels = parseCount(v, 0, 1000, "--levels takes 0 to 1000");
    else if (a == "--width") width = parseCount(v, 0, 100, "--width takes 0 to 100");
    else if (a == "--height") height = parseCount(v, 0, 100, "--height takes 0 to 100");
    else if (a == "--events") events = parseCount(v, 0, 100000, "--events takes 0 to 100000");
    else if (a == "--indent") {
      std::string_view form = v;
      if (form == "spaces") indent = "   ";
      else if (form == "tab") indent = "\t";
      else if (form == "none") indent = "";
      else usage("--indent takes spaces, tab or none");
    } else usage("unknown option");
  }
  // All arguments are checked before the folder or a file is created, so a wrong call leaves
  // nothing behind.
  if (size.empty() || mode.empty() || out.empty() || !seedGiven) usage("--size, --mode, --seed and --out are required");
  const SizePreset* preset = nullptr;
  for (const SizePreset& s : kSizes) {
    if (s.name == size) preset = &s;
  }
  if (!preset) usage("unknown size");
  if (mode != "valid" && mode != "wild") usage("unknown mode");
  // A copy, because the presets are constant and the given options replace single counts. The
  // preset's name stays, and events() and global() still read it.
  SizePreset chosen = *preset;
  if (levels >= 0) chosen.levels = levels;
  if (width >= 0) chosen.width = width;
  if (height >= 0) chosen.height = height;
  if (events >= 0) chosen.events = events;

  std::error_code ec;
  // A folder that exists already is no error. With the error code passed in, a failure is reported
  // below instead of being thrown.
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "generate_design: cannot create %s\n", out.c_str());
    return 1;
  }
  const std::string folder = out + "/";
  // Without the types option the two stopping types stay out of the design; they can only get in
  // through parseTypes().
  Names typeList = types.empty() ? kEventTypes : parseTypes(types);
  {
    Sink json(folder + "design.json");
    // The generator is a temporary that is gone at the end of this statement, so its reference to
    // the sink ends before the sink is closed. close() is then what writes the last buffered part
    // and checks it.
    Generator(json, indent, seed, mode == "wild", chosen, typeList).design();
    json.close();
  }
  {
    Sink map(folder + "ZORVArtMap.txt");
    writeArtMap(map, mode == "wild");
    map.close();
  }
  return 0;
}
