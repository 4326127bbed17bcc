#include <gtest/gtest.h>

#include <string>

#include "events/EventsBFixture.hpp"
#include "events/Vault.hpp"

namespace zorv::test::eventsB {
namespace {

TEST(VaultTest, WritesForceBackupAndVaultZero) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Chest", "chest.png"}, {"Old", "old.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEvent("Vault", "\"force_backup_one_step\":\"yes\",\"text\":\"Your vault\",\"picture\":\"Chest\"",
                    ",\"text\":\"Header\",\"picture\":\"Old\""));
  EXPECT_EQ(run.output, levelFile(element("Vault", picture1("chest.png") + generalMember("text", "Your vault"),
                                          lines(5, {"\"forceBackup\":\"true\",", "\"vaultID\":\"0\""}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  // Without "details" keys the event object's text and picture stand, and each miss is reported.
  run = runLevelEvents(ctx, oneEvent("Vault", "", ",\"text\":\"Header\",\"picture\":\"Old\""));
  EXPECT_EQ(run.output, levelFile(element("Vault", picture1("old.png") + generalMember("text", "Header"),
                                          lines(5, {"\"forceBackup\":\"false\",", "\"vaultID\":\"0\""}))));
  EXPECT_EQ(run.errors, missing({"force_backup_one_step", "text", "picture"}));

  // An empty picture name removes the picture.
  run = runLevelEvents(ctx, oneEvent("Vault", "\"force_backup_one_step\":\"false\",\"text\":\"\",\"picture\":\"\"",
                                     ",\"picture\":\"Old\""));
  EXPECT_FALSE(contains(run.output, "picture1"));
}

TEST(VaultTest, WriterStandsAloneForAVaultBuiltElsewhere) {
  RunContext ctx;
  VaultRecord vault;
  vault.lineNumber = 7;
  vault.eventType = VaultEvent;
  vault.eventId = 45;
  vault.forceBackup = 1;
  const std::string out = writeJson([&](JWriter& writer) {
    writer.openObject();
    writer.beginObject("vault");
    vault.write(ctx, writer);
    writer.endObject();
    writer.endObject();
  });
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
}  // namespace zorv::test::eventsB
