/*
 * Draws the events of one level and writes them as a JSON array. writeEvents chooses a type for
 * each event, and EventWriter::event writes its id, type and header, then the type's details; a
 * "Monster" is the special case whose details are an array. The draws come from the design's one
 * random stream, so adding, removing or moving one changes what follows it for the same seed. Wild
 * draws stand behind a check of wild(), which keeps them out of a valid design's stream.
 */
#include "Events.hpp"

#include <algorithm>

#include "Sections.hpp"
#include "Words.hpp"

namespace gen {

namespace {

// Three of the twenty entries are "always", so it comes up 3 times in 20. header() compares the
// drawn entry with these exact words to choose trigger_data, so an entry respelled here must be
// respelled there too.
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
const Names kClasses = {"fighter", "cleric", "ranger", "magic-user", "paladin", "thief"};
const Names kRaces = {"human", "elf", "dwarf", "gnome", "halfling", "half-elf"};
const Names kPictureTypes = {"CommonDib", "CombatDib", "WallDib", "SmallPicDib", "BigPicDib",
                             "IconDib", "SpriteDib", "TransBufferDib"};
const Names kCharacterTypes = {"CHARACTER", "NPC", "MONSTER", "MONSTER", "FAKE CHARACTER_TYPE",
                               "IN_PARTY"};
const Names kUnknownTypes = {"", "Dragon Attack", "Nothing", "Treasure", "Text"};
const Names kFacingsOrUnchanged = {"north", "east", "south", "west", "unchanged"};

}  // namespace

void writeEvents(Design& d, int width, int height, int levelIndex, const Names& types) {
  if (d.dropSection()) return;
  d.beginArray("events");
  EventWriter writer(d, width, height);
  // The first level cycles through every type first, so even one level holds them all.
  const int events = d.size().events;
  // With 30 types and 50 events, the first level gives events 1 to 30 the types in order and draws
  // the other 20 at random; with fewer events than types nothing cycles. The list must not be
  // empty once there are events, since pick() divides by its size.
  bool cycle = events >= static_cast<int>(types.size()) && d.size().name != "tiny";
  for (int i = 0; i < events; ++i) {
    std::string_view type = cycle && levelIndex == 0 && i < static_cast<int>(types.size())
                                ? types[static_cast<size_t>(i)]
                                : d.rng().pick(types);
    // Ids count from 1 because placeEvents puts the same ids in the cells, where 0 means no event.
    writer.event(i + 1, type);
  }
  d.end(']');
}

void EventWriter::event(int id, std::string_view type) {
  const bool wild = d_.wild();
  d_.beginObject({});
  int writtenId = id;
  if (wild && rng_.perMille(40)) writtenId = std::max(1, id - 1);  // duplicate id
  if (wild && rng_.perMille(10)) writtenId = 2147483647;
  if (!(wild && rng_.perMille(15))) d_.scalar("id", std::to_string(writtenId), true);
  // Decided before the type is written: a "Monster" keeps its array only while the type is
  // exactly "Monster", anything else would have its "details" entered as an object.
  bool monsterArray = type == "Monster";
  if (wild && monsterArray && rng_.perMille(60)) monsterArray = false;
  if (monsterArray) d_.scalar("type", type, false);
  else if (type == "Monster") d_.scalar("type", wild && rng_.perMille(500) ? "monster" : "Monster", false);
  else eventType(type);
  header();
  if (wild && rng_.perMille(40)) {
    d_.end('}');  // no "details"
    return;
  }
  if (monsterArray) {
    d_.beginArray(d_.key("details"));
    monsterEntry();
    d_.end(']');
  } else {
    d_.beginObject(d_.key("details"));
    // This is the type as drawn, whatever eventType wrote, so the details fit it even under an
    // unknown name.
    details(type);
    d_.end('}');
  }
  d_.end('}');
}

// Wild: now and then an unknown type, the type in capitals, or none at all.
void EventWriter::eventType(std::string_view type) {
  if (d_.wild() && rng_.perMille(60)) {
    std::string t = rng_.perMille(500) ? std::string(rng_.pick(kUnknownTypes)) : upper(type);
    if (t == "Null" || t == "Tour") t = "Unknown";
    // 30% of the 6% bent types, about 18 events in 1000 of a wild design, lose the member.
    if (rng_.perMille(300)) return;  // no "type" at all
    d_.scalar("type", t, false);
    return;
  }
  d_.scalar("type", type, false);
}

void EventWriter::header() {
  d_.flag("do_only_once", rng_.perMille(300));
  d_.phrase("chained_event_follow", kChainFollow);
  d_.number("chained_event_id", d_.eventRef());
  std::string_view trigger = rng_.pick(kTriggers);
  // The capital A matches none of the comparisons below, so this takes the last branch.
  if (d_.wild() && rng_.perMille(40)) trigger = "Always";
  d_.phrase("trigger", trigger);
  // The value follows the trigger as drawn, even where phrase() bent the written text. "special
  // quest" is 13 characters long, so the prefix test takes the complete, failed and in progress
  // forms alike; substr() returns a shorter trigger such as "always" whole.
  if (trigger == "random percentage") d_.number("trigger_data", 1, 100);
  else if (trigger == "facing direction") d_.phrase("trigger_data", kTriggerFacings);
  else if (trigger.substr(0, 13) == "special quest") d_.text("trigger_data", "special quest " + std::to_string(rng_.range(1, 44)));
  else if (trigger == "party has class") d_.phrase("trigger_data", kClasses);
  else if (trigger == "party has race") d_.phrase("trigger_data", kRaces);
  else if (trigger == "party has special item" || trigger == "party does not have special item") d_.text("trigger_data", d_.special());
  else if (rng_.perMille(100)) d_.text("trigger_data", d_.special());  // read only by a chain
  d_.number("spellClass", 0, 3);
  d_.number("spellLevel", 0, 9);
  d_.offFlag("vrixBinary");
  d_.text("vrixData", rng_.perMille(900) ? "" : "if (party.gold > 10) { chain(3); }");
  d_.text("picture", rng_.perMille(300) ? "" : std::string(d_.picture()));
  if (rng_.perMille(150)) picture2();
  d_.text("text", rng_.perMille(300) ? "" : d_.sentence());
  if (rng_.perMille(300)) d_.text("text2", d_.sentence());
  if (rng_.perMille(200)) d_.text("text3", d_.sentence());
  d_.member("timer", [&](const std::string& k) {
    // Drawn inside the callback: a dropped timer costs no draw and a doubled one may hold two
    // different values. The int64_t bounds choose the 64-bit range(), as ten billion does not fit
    // a 32-bit int.
    int64_t t = rng_.perMille(700) ? 0 : rng_.range(int64_t{1}, int64_t{10000000000});
    d_.scalar(k, std::to_string(t), true);
  });
}

void EventWriter::picture2() {
  if (d_.drop()) return;
  d_.beginObject(d_.key("picture2"));
  if (!d_.drop()) {
    d_.beginArray(d_.key("picType"));
    int n = rng_.range(1, 2);
    for (int i = 0; i < n; ++i) d_.scalar({}, d_.wild() && rng_.perMille(200) ? "NoSuchDib" : rng_.pick(kPictureTypes), false);
    d_.end(']');
  }
  d_.text("filename", d_.picture());
  d_.number("timeDelay", 0, 500);
  d_.number("numFrame", 1, 8);
  d_.number("width", 16, 256);
  d_.number("height", 16, 256);
  d_.number("flags", 0, 8);
  d_.number("maxLoops", 1, 3);
  d_.number("style", 0, 2);
  d_.flag("allowCentering");
  d_.flag("useAlpha");
  d_.number("alpha", 0, 70000);
  d_.end('}');
}

void EventWriter::monsterEntry() {
  d_.beginObject({});
  monsterEntryMembers();
  d_.end('}');
}

void EventWriter::monsterEntryMembers() {
  d_.number("number", 1, 12);
  d_.phrase("type", kCharacterTypes);
  d_.text("name", upper(rng_.pick(kBuiltInMonsters)));
  d_.flag("friendly", rng_.perMille(100));
  d_.number("moraleAdjustment", -10, 10);
  d_.number("diceSides", 0, 8);
  d_.number("diceNumber", 0, 3);
  d_.number("diceBonus", -2, 2);
  d_.flag("fixedNumberOfMonsters");
  money();
  itemList("possessions");
}

void EventWriter::money() {
  if (d_.drop()) return;
  d_.beginObject(d_.key("money"));
  // Ten coins always: fewer end the run by design.
  d_.beginArray("coins");
  // Only the first coin takes a draw, 0 to 500. The values go through scalar() and not number(),
  // so a wild design may quote them but never swaps in junk or leaves one out.
  for (int i = 0; i < 10; ++i) d_.scalar({}, std::to_string(i == 0 ? rng_.range(0, 500) : 0), true);
  d_.end(']');
  for (const char* list : {"gems", "jewels"}) {
    d_.beginArray(d_.key(list));
    int n = rng_.range(0, 2);
    for (int i = 0; i < n; ++i) {
      d_.beginObject({});
      d_.number("id", i);
      d_.number("value", 0, 3, Num::Bounded);  // each unit is one line of output
      d_.end('}');
    }
    d_.end(']');
  }
  d_.end('}');
}

// Now and then an item the design does not hold.
void EventWriter::itemList(std::string_view name) {
  if (d_.drop()) return;
  d_.beginArray(d_.key(name));
  int n = rng_.range(0, 4);
  for (int i = 0; i < n; ++i) {
    d_.beginObject({});
    d_.text("name", rng_.perMille(850) ? std::string(d_.item()) : std::string("Unknown Relic"));
    // Drawn independently of the name. size().items must be at least 1, or range() would divide by
    // zero.
    d_.number("id", 1, d_.size().items);
    d_.end('}');
  }
  d_.end(']');
}

// members: whether to run the event there, column, row and facing; the level and the entry
// point have the same names everywhere.
void EventWriter::destination(const Names& members) {
  // members must hold four names, as they are indexed without a check.
  d_.flag(members[0]);
  // Half of the destinations go for dest_entry, a quarter for dest_entry_point and a quarter for
  // neither.
  if (rng_.perMille(500)) d_.number("dest_entry", 0, 3);
  else if (rng_.perMille(500)) d_.number("dest_entry_point", 0, 3);
  d_.number("dest_level", 0, d_.size().levels);
  // A map of no cells (--width 0, --height 0) still gives a cell to go to.
  d_.number(members[1], 0, std::max(0, d_.size().width - 1));
  d_.number(members[2], 0, std::max(0, d_.size().height - 1));
  d_.phrase(members[3], kFacingsOrUnchanged);
}

}  // namespace gen
