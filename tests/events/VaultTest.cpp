/*
 * Fills a vault record by hand and writes it with the JSON writer, so no event is read or
 * converted on the way.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventTestSupport.hpp"
#include "events/Vault.hpp"

namespace zorv::test {
namespace {

// The converted vault events are checked in tests/golden/events_vault.

TEST(VaultTest, WriterStandsAloneForAVaultBuiltElsewhere) {
  RunContext ctx;
  VaultRecord vault;
  vault.lineNumber = 7;
  vault.eventType = VaultEvent;
  vault.eventId = 45;
  // The flag is held as a number here; 1 is written as "true".
  vault.forceBackup = 1;
  const std::string out = writeJson([&](JWriter& writer) {
    // The record writes just its "general" and "particular" members, so the caller has to open the
    // object around them and close it again.
    writer.openObject();
    writer.beginObject("vault");
    vault.write(ctx, writer);
    writer.endObject();
    writer.endObject();
  });
  // Members not set above show their defaults: vaultID 0, xy -1,-1 and any side.
  EXPECT_EQ(out,
            "{"
            "\n   \"vault\":{"
            "\n      \"general\":{\"json Line Number\":\"7\","
            "\n         \"eventType\":\"Vault\","
            "\n         \"eventID\":\"45\","
            "\n         \"xy\":[-1,-1],"
            "\n         \"control\":{"
            "\n            \"facing\":\"Any/All Side(s)\""
            "\n         }"
            "\n      },"
            "\n      \"particular\":{"
            "\n         \"forceBackup\":\"true\","
            "\n         \"vaultID\":\"0\""
            "\n      }"
            "\n   }"
            "\n}");
  EXPECT_TARGET_DIALECT(out);
}

}  // namespace
}  // namespace zorv::test
