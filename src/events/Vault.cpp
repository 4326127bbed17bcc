/*
 * Reads a Vault event into a VaultRecord and writes it as header plus "particular"; kRows
 * registers that pair under the type name.
 */
#include "events/Vault.hpp"

#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

void VaultRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& detailsCursor) {
  readHeader(ctx, eventCursor, VaultEvent);
  detailsCursor.loadBoolInt("force_backup_one_step", forceBackup);
  detailsCursor.readString("text", text);
  // Runs after readHeader so that the picture named in the details wins over the header's.
  rereadPictureName(detailsCursor, picture1);
}

void VaultRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeBool("forceBackup", forceBackup != 0);
  // read does not set this, so a converted event writes the default 0.
  writer.writeByte("vaultID", vaultId);
  writer.endObject();
}

namespace {

constexpr EventTypeRow kRows[] = {{"Vault", convertRecord<VaultRecord>}};

}  // namespace

EventTypeRows vaultRows() { return kRows; }

}  // namespace zorv
