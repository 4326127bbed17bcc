#pragma once
// The Vault event. A small town builds its vault itself (header fields set by the town) and
// calls only the vault's writer.
#include <cstdint>

#include "events/EventRecord.hpp"

namespace zorv {

class JReader;
class JWriter;
struct RunContext;

struct VaultRecord : EventRecord {
  uint8_t vaultId = 0;  // never set by the source
  int32_t forceBackup = 0;

  // readHeader from eventCursor (type 34), then the vault's keys from detailsCursor.
  void read(const RunContext& ctx, JReader& eventCursor, JReader& detailsCursor);
  // "general", then "particular".
  void write(const RunContext& ctx, JWriter& writer) const;
};

}  // namespace zorv
