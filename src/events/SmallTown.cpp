// The Small Town event, and the services it builds.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "events/Shop.hpp"
#include "events/Tavern.hpp"
#include "events/Temple.hpp"
#include "events/TrainingHall.hpp"
#include "events/Vault.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/Phrases.hpp"
#include "run/RunContext.hpp"

namespace zorv {

namespace {

// The town's inn is a camp that the town builds itself.
struct InnRecord : EventRecord {
  // Nothing in the town sets this, so a town's inn is written with forceExit false.
  int32_t forceExit = 0;

  void write(const RunContext& ctx, JWriter& writer) const {
    writeHeader(ctx, writer);
    writer.beginObject("particular");
    writer.writeBool("forceExit", forceExit != 0);
    writer.endObject();
  }
};

// Ids are written unsigned, so the counter counts on as a 32-bit unsigned value past the top of
// the signed range instead of overflowing.
uint32_t takeNextEventId(RunContext& ctx) {
  // The id handed out is the counter's value before the step. With the counter at 2147483647 the
  // caller gets that number, the counter is stored as -2147483648, and the next call hands out
  // 2147483648.
  const uint32_t id = static_cast<uint32_t>(ctx.level.nextEventId);
  ctx.level.nextEventId = static_cast<int32_t>(id + 1u);
  return id;
}

// A service the town builds gets the town's line, the next free id and no map position.
void numberService(RunContext& ctx, int32_t townLine, int32_t type, EventRecord& service, uint32_t& chain) {
  service.lineNumber = townLine;
  service.eventType = type;
  // The same number goes to the town's chain field and to the service's eventId, so the link the
  // town writes matches the id the service is written under.
  chain = takeNextEventId(ctx);
  service.eventId = static_cast<int32_t>(chain);
}

// The town writes its services as elements of their own, each closed before the next begins.
void nextEventElement(JWriter& writer) {
  // Expects the writer to stand directly inside an open element object. It leaves a fresh one
  // open, so whatever is written next, another service or the town itself, lands in an element of
  // its own.
  writer.endObject();
  writer.beginElement();
  writer.openObject();
}

// The town and the services it offers. Call read, then numberServices, then write: read fills the
// service records, numberServices gives them their ids, and write depends on both. A chain field
// left at 0 means that the town lacks that service.
struct SmallTownRecord : EventRecord {
  uint32_t templeChain = 0;
  uint32_t trainChain = 0;
  uint32_t shopChain = 0;
  uint32_t innChain = 0;
  uint32_t tavernChain = 0;
  uint32_t vaultChain = 0;
  std::string tavernTale;
  // The six service flags gate numbering and writing alike, so a service gets an id exactly when
  // it is written.
  uint8_t hasTavern = 0;
  uint8_t hasTemple = 0;
  uint8_t hasVault = 0;
  uint8_t hasShop = 0;
  uint8_t hasInn = 0;
  uint8_t hasTrainingHall = 0;
  uint8_t canTrainCleric = 0;
  uint8_t canTrainFighter = 0;
  uint8_t canTrainMage = 0;
  uint8_t canTrainPaladin = 0;
  uint8_t canTrainRanger = 0;
  uint8_t canTrainThief = 0;
  // A service the town lacks keeps its default record here and is neither numbered nor written.
  // The tavern has no member, because write builds it on the spot.
  ShopRecord shop;
  TempleRecord temple;
  TrainingHallRecord trainingHall;
  InnRecord inn;
  VaultRecord vault;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  // Gives each service its event id, in writing order.
  void numberServices(RunContext& ctx);
  void write(const RunContext& ctx, JWriter& writer) const;
};

}  // namespace

void SmallTownRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, SmallTownEvent);
  details.loadBoolByte("has_inn", hasInn);
  details.loadBoolByte("has_shop", hasShop);
  details.loadBoolByte("has_tavern", hasTavern);
  details.loadBoolByte("has_temple", hasTemple);
  details.loadBoolByte("has_traininghall", hasTrainingHall);
  details.loadBoolByte("has_vault", hasVault);
  details.readString("text", text);
  details.readString("tavern_tale", tavernTale);
  rereadPictureName(details, picture1);
  // Both modifiers are looked up here whatever services the town has, so a missing one is
  // always reported.
  details.getString("traininghall_temple_cost_modifier");
  details.getString("shop_cost_modifier");
  // The class flags are read even without a training hall, but they have an effect only when the
  // hall's class list is built below.
  details.loadBoolByte("can_cleric_train", canTrainCleric);
  details.loadBoolByte("can_fighter_train", canTrainFighter);
  details.loadBoolByte("can_mage_train", canTrainMage);
  details.loadBoolByte("can_paladin_train", canTrainPaladin);
  details.loadBoolByte("can_ranger_train", canTrainRanger);
  details.loadBoolByte("can_thief_train", canTrainThief);

  if (hasInn) inn.picture1 = smallPicture("Camp 3");

  if (hasShop) {
    shop.picture1 = smallPicture("Shopkeeper");
    // The shop and the temple keep the modifier as an index into CostFactorNames, while the
    // training hall turns it into a finished cost.
    findName(CostFactorNames, details.getString("shop_cost_modifier"), shop.costFactor);
    // The list is looked up before optional is set, so this lookup still runs under the same
    // setting as the town's fields above.
    const bool listed = details.enterList("shop_items");
    // From here on nothing of the town is reported missing.
    details.optional = true;
    if (listed) {
      details.forEachElement([&](JReader& element) {
        ItemEntry item;
        item.key = element.getInt("id");
        item.itemID = element.getString("name");
        item.quantity = element.getInt("quantity");
        item.charges = 0;
        // Items keep the order of the design's list, and repeated items stay separate entries.
        shop.inventory.entries.push_back(item);
      });
      // Pairs with a successful enterList. Without it the temple and training hall lookups below
      // would not start from the town's own fields.
      details.leave();
    }
  }

  if (hasTemple) {
    findName(CostFactorNames, details.getString("traininghall_temple_cost_modifier"), temple.costFactor);
    temple.maxLevel = details.getInt("highest_spell_level_offered");
    temple.picture1 = smallPicture("Temple Priest");
    // Needs maxLevel from the lookup above. A level of 4 offers five spells: one of level 1, two
    // of level 3 and two of level 4.
    temple.fillSpellList(temple.maxLevel);
  }

  if (hasTrainingHall) {
    // The town's training hall names the mage class "magic-user" and trains every level.
    const std::array<std::pair<uint8_t, std::string_view>, 6> classes = {{
        {canTrainCleric, "cleric"},
        {canTrainFighter, "fighter"},
        {canTrainMage, "magic-user"},
        {canTrainPaladin, "paladin"},
        {canTrainRanger, "ranger"},
        {canTrainThief, "thief"},
    }};
    // Entries follow this table's order, not the design's. With no class allowed, the hall is
    // still built, with an empty class list.
    for (const auto& [canTrain, id] : classes) {
      if (!canTrain) continue;
      TrainingEntry entry;
      entry.id = std::string(id);
      entry.minLevel = 1;
      entry.maxLevel = 40;
      trainingHall.baseclasses.push_back(entry);
    }
    // The base of 1000 is scaled here, once. A modifier that is not in the table leaves the cost
    // at 1000.
    trainingHall.cost = applyCostFactor(1000, details.getString("traininghall_temple_cost_modifier"));
    trainingHall.picture1 = smallPicture("Arms Master");
  }

  if (hasVault) vault.picture1 = smallPicture("Sasha");
}

// Takes ids from the shared counter, so call it once per town. With the counter at 50, a town with
// a tavern, a shop and a vault gives them 50, 51 and 52 and leaves the counter at 53; absent
// services use up no id. Keep the order the same as in write.
void SmallTownRecord::numberServices(RunContext& ctx) {
  // Only the id is taken here. The line, type and id are put on the tavern record when write
  // builds it.
  if (hasTavern) tavernChain = takeNextEventId(ctx);
  if (hasTemple) numberService(ctx, lineNumber, TempleEvent, temple, templeChain);
  if (hasTrainingHall) numberService(ctx, lineNumber, TrainingHallEvent, trainingHall, trainChain);
  if (hasShop) numberService(ctx, lineNumber, ShopEvent, shop, shopChain);
  if (hasInn) numberService(ctx, lineNumber, CampEvent, inn, innChain);
  if (hasVault) numberService(ctx, lineNumber, VaultEvent, vault, vaultChain);
}

// Writes the services first and the town last. Each service is followed by a step to a new
// element, so the town's header goes into the element left open at the end, which the caller has
// to close.
void SmallTownRecord::write(const RunContext& ctx, JWriter& writer) const {
  if (hasTavern) {
    TavernRecord tavern;
    tavern.lineNumber = lineNumber;
    tavern.eventType = TavernEvent;
    tavern.eventId = static_cast<int32_t>(tavernChain);
    // The town's single tale goes into slot 0 and is written with index 0. An empty tale is
    // skipped by the tavern's write, which leaves an empty tales array.
    tavern.tales[0] = TavernTale{tavernTale, 999};
    tavern.picture1 = smallPicture("Bartender");
    tavern.write(ctx, writer);
    nextEventElement(writer);
  }
  if (hasTemple) {
    temple.write(ctx, writer);
    nextEventElement(writer);
  }
  if (hasTrainingHall) {
    trainingHall.write(ctx, writer);
    nextEventElement(writer);
  }
  if (hasShop) {
    shop.write(ctx, writer);
    nextEventElement(writer);
  }
  if (hasInn) {
    inn.write(ctx, writer);
    nextEventElement(writer);
  }
  if (hasVault) {
    vault.write(ctx, writer);
    nextEventElement(writer);
  }

  writeHeader(ctx, writer);
  writer.beginObject("particular");
  // Absent services are left out instead of being written as 0. The key order here is fixed and
  // differs from the order in which ids are taken: tavern 50 and shop 51 appear as shop, then
  // tavern.
  writer.oneLineObject("chains", [&] {
    if (templeChain != 0) writer.writeUnsigned("temple", templeChain);
    if (trainChain != 0) writer.writeUnsigned("train", trainChain);
    if (shopChain != 0) writer.writeUnsigned("shop", shopChain);
    if (innChain != 0) writer.writeUnsigned("inn", innChain);
    if (tavernChain != 0) writer.writeUnsigned("tavern", tavernChain);
    if (vaultChain != 0) writer.writeUnsigned("vault", vaultChain);
  });
  writer.endObject();
}

namespace {

// The ids have to be taken between reading and writing, so the town has a converter of its own.
// Numbering is the step that changes the run context; read and write take it as const.
void convertSmallTown(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  SmallTownRecord town;
  town.read(ctx, eventCursor, detailsCursor);
  town.numberServices(ctx);
  town.write(ctx, writer);
}

constexpr EventTypeRow kRows[] = {{"Small Town", convertSmallTown}};

}  // namespace

EventTypeRows smallTownRows() { return kRows; }

}  // namespace zorv
