// The event types as a table: one row per type, in the order the generator draws them from,
// each row the members of the type's "details" in the order written, the value each member
// draws and how far a wild design may bend it. A row starts with an Event field and runs to the
// next row; adding an event type is adding a row. Events.cpp writes a row's fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Members.hpp"
#include "Rng.hpp"

namespace gen {

enum class Op : uint8_t {
  Event,         // starts the row of the event type `name`
  Stops,         // starts the row of a type that stops every run: no details, drawn only when named
  Part,          // starts fields that rows share, `name`, written where a row says Use
  Use,           // the part `name` here
  Text,          // a text member
  Phrase,        // a phrase the converter looks up
  Number,
  Flag,
  Repeat,        // the fields up to the matching End, once for each count
  Object,        // a member object, holding the fields up to the matching End
  Array,         // a member array, the same
  Element,       // an object in an array, the same
  End,
  Either,        // at value.chance the next field, else the one after it
  IfLast,        // the next field only where the value drawn last was `name`
  Words,         // array elements: each of value.list, at value.chance
  Destination,   // a place to move the party to: the four members named in value.list
  ItemList,      // an array `name` of the design's items
  MonsterEntry,  // the members of one entry of a "Monster" event
};

// Where a member's value comes from.
enum class From : uint8_t {
  Fixed,         // value.text
  Sentence,      // two to nine words
  Pick,          // one of value.list, with value.text after it
  Item,          // one of the design's items
  Special,       // "special item 3", "special key 2" or "special quest 17"
  SpecialThing,  // an item or key, no quest
  SpecialQuest,  // "special quest 17"
  Counted,       // value.text and the repeat's count: "Ale 2"
  Range,         // a number from value.lo to value.hi
  EventRef,      // another event of the level, or now and then none (0)
  CellX,         // a column of the level
  CellY,         // a row of the level
  ItemId,        // an item's id
  Chance,        // a flag, set as the guard says
};

struct Value {
  From from = From::Fixed;
  std::string_view text;
  const Names* list = nullptr;
  int lo = 0, hi = 0;
  // Guards, drawn before the value. At `blank` per mille, `otherwise` in the value's place.
  int blank = 0;
  // With `first` or `chance` set: the value for the repeat's counts up to `first`, and past them
  // at `chance` per mille; else `otherwise`.
  int first = 0, chance = 0;
  std::string_view otherwise;
};

struct Field {
  Op op = Op::End;
  // The member's name: '#' stands for the repeat's count, "##" for it in two digits.
  std::string_view name;
  // Text, Phrase, Number and Flag: the member's value. Repeat: the counts value.lo to value.hi,
  // each one present as the guard says. Either: value.chance. Words: the list, each word
  // present at value.chance.
  Value value;
  Num bend = Num::Any;   // Number: how far a wild design may bend it
  bool drawn = false;    // Repeat: as many times as a draw from value.lo to value.hi says
  // Words: how often a wild design writes value.otherwise in place of a word (per mille).
  int wild = 0;
};

struct FieldTable {
  const Field* fields;
  size_t size;
};

// Every row, one after another.
FieldTable eventTable();
// The types of the Event rows, in the table's order: what a design draws from by default.
const Names& eventTypes();
// The types of the Stops rows.
const Names& stoppingTypes();

}  // namespace gen
