/*
 * Reads the tavern events and writes them for the target. A Tavern keeps its tales and drinks in
 * fixed slots, so their numbers survive gaps, while Tavern Tales collects the tales it finds into
 * a growing list. Both writers skip entries with an empty text or name but still number by
 * position. TavernRecord's write relies only on the record's fields, so it also serves a tavern
 * that was filled in without its read.
 */
#include "events/Tavern.hpp"

#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/NumberedName.hpp"

namespace zorv {

void TavernRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, TavernEvent);
  details.loadBoolInt("force_backup_one_step", forceExit);
  details.loadBoolInt("allow_fights", allowFights);
  details.loadBoolInt("allow_drinks", allowDrinks);
  details.readInt("chain_event_fight", fightChain);
  details.readInt("chain_event_drunk", drinkChain);
  details.readInt("chain_event_drunk_trigger_points", drinkPointTrigger);
  rereadPictureName(details, picture1);
  // Only the exact text "in order" selects index 0 of TaleOrderNames; any other text selects index
  // 1.
  taleOrder = details.getString("tale_order") == "in order" ? 0 : 1;
  details.readString("text", text);
  // Tales and drinks are all optional.
  for (int n = 1; n <= 20; ++n) {
    // Set only after the fields above have been read, so those are still looked up under the
    // setting the reader came with.
    details.optional = true;
    std::string tale;
    if (details.readString(NumberedName("tale_", n), tale)) {
      // The slot comes from the tale's number, not from how many were found: tale_3 goes to slot 2
      // even when tale_2 is missing.
      tales[static_cast<size_t>(n - 1)] = TavernTale{tale, 0};
    }
  }
  for (int n = 1; n <= 5; ++n) {
    TavernDrink& drink = drinks[static_cast<size_t>(n - 1)];
    // A drink without a name is passed over together with its points, so its slot keeps the
    // defaults and is not written.
    if (!details.readString(NumberedName("drink_", n, "_name"), drink.name)) continue;
    drink.points = 0;
    details.readInt(NumberedName("drink_", n, "_points"), drink.points);
  }
}

void TavernRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeBool("forceExit", forceExit != 0);
  // The reader sets neither inflation nor barkeep, nor eachTaleOnlyOnce below, so a Tavern read
  // from the design writes their start values: 0, 0 and false.
  writer.writeInt("inflation", inflation);
  writer.writeInt("barkeep", barkeep);
  writer.writeBool("allowFights", allowFights != 0);
  writer.writeBool("allowDrinks", allowDrinks != 0);
  writer.writeUnsigned("fightChain", fightChain);
  writer.writeUnsigned("drinkChain", drinkChain);
  writer.writeInt("drinkPointTrigger", drinkPointTrigger);
  writer.writeEnum("taleOrder", static_cast<uint32_t>(taleOrder), TaleOrderNames);
  writer.writeBool("eachTaleOnlyOnce", eachTaleOnlyOnce != 0);
  writer.beginArray("tales");
  for (size_t i = 0; i < tales.size(); ++i) {
    // Skipping does not renumber. With only tales 1 and 3 filled, the indexes written are 0 and 2.
    if (tales[i].text.empty()) continue;
    writer.oneLineElement([&] {
      writer.writeInt("index", static_cast<int32_t>(i));
      writer.writeInt("count", tales[i].count);
      writer.writeString("text", tales[i].text);
    });
  }
  writer.endArray();
  writer.beginArray("drinks");
  for (size_t i = 0; i < drinks.size(); ++i) {
    if (drinks[i].name.empty()) continue;
    writer.oneLineElement([&] {
      writer.writeInt("index", static_cast<int32_t>(i));
      writer.writeInt("points", drinks[i].points);
      writer.writeString("name", drinks[i].name);
    });
  }
  writer.endArray();
  writer.endObject();
}

// Unlike in the Tavern, a missing number closes up: tale_1 and tale_3 get indexes 0 and 1. A tale
// that is present but empty still takes an index.
void TavernTalesRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, TavernTalesEvent);
  for (int n = 1; n <= 20; ++n) {
    details.optional = true;
    std::string tale;
    if (details.readString(NumberedName("tale_", n), tale)) tales.push_back(TavernTale{tale, 0});
  }
}

void TavernTalesRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.beginArray("tales");
  // An empty tale keeps its place in the numbering but is not written.
  for (size_t i = 0; i < tales.size(); ++i) {
    if (tales[i].text.empty()) continue;
    writer.oneLineElement([&] {
      writer.writeInt("index", static_cast<int32_t>(i));
      writer.writeInt("count", tales[i].count);
      // The key is "tale" here but "text" in the Tavern's list, so the two loops are not
      // interchangeable.
      writer.writeString("tale", tales[i].text);
      writer.beginArray("flags");
      writer.endArray();
    });
  }
  writer.endArray();
  // An empty flags array for the event itself, besides the one in each tale.
  writer.beginArray("flags");
  writer.endArray();
  writer.endObject();
}

namespace {

constexpr EventTypeRow kRows[] = {
    {"Tavern", convertRecord<TavernRecord>},
    {"Tavern Tales", convertRecord<TavernTalesRecord>},
};

}  // namespace

EventTypeRows tavernRows() { return kRows; }

}  // namespace zorv
