// The Random event.
#include <array>
#include <string_view>

#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "json/JNode.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

struct PossibleChain {
  uint32_t chain = 0;
  uint8_t chance = 0;
};

struct RandomEventRecord : EventRecord {
  std::array<PossibleChain, 14> possibleChains;  // a slot with chain 0 or chance 0 is empty

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// The member `name` of an object node; none when it is absent or the node is no object.
const JNode* memberOf(const JReader& cursor, const JNode& object, std::string_view name) {
  const JDocument& doc = cursor.doc();
  if (!object.members()) return nullptr;
  for (NodeId m = doc.lists[object.members()].first; m; m = doc.nodes[m].next) {
    if (cursor.nameOf(doc.nodes[m]) == name) return &doc.nodes[m];
  }
  return nullptr;
}

// Slot n takes the n-th "possibleChain" of "details", so a design may list several.
void RandomEventRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, RandomEvent);
  details.optional = true;
  for (size_t n = 0; n < possibleChains.size(); ++n) {
    const JNode* entry = details.findNth("possibleChain", static_cast<int>(n));
    if (!entry) break;
    PossibleChain& slot = possibleChains[n];
    if (const JNode* chain = memberOf(details, *entry, "chain")) {
      slot.chain = static_cast<uint32_t>(static_cast<uint64_t>(JReader::leadingInt64(details.textOf(chain))));
    }
    if (const JNode* chance = memberOf(details, *entry, "chance")) {
      slot.chance = static_cast<uint8_t>(static_cast<uint64_t>(JReader::leadingInt64(details.textOf(chance))));
    }
  }
}

void RandomEventRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  for (const PossibleChain& slot : possibleChains) {
    if (slot.chance == 0 || slot.chain == 0) continue;
    writer.oneLineObject("possibleChain", [&] {
      writer.writeUnsigned("chain", slot.chain);
      writer.writeByte("chance", slot.chance);
    });
  }
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Random", convertRecord<RandomEventRecord>}};

}  // namespace

EventTypeRows randomRows() { return kRows; }

}  // namespace zorv
