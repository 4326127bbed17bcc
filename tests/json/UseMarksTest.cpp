// What the lookups mark and which members are then reported as never used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/UseMarks.hpp"
#include "TestSupport.hpp"

namespace zorv::test {
namespace {

std::string listed(const std::vector<UseMarks::Unused>& unused) {
  std::string text;
  for (const UseMarks::Unused& u : unused) {
    text += std::to_string(u.line) + " " + u.name + (u.suggestion.empty() ? "" : " > " + u.suggestion) +
            (u.shadowed.empty() ? "" : " = " + u.shadowed + " " + std::to_string(u.shadowedLine)) + "\n";
  }
  return text;
}

TEST(UseMarks, EditDistanceCountsASwapOfNeighboursOnce) {
  struct Case {
    const char* a;
    const char* b;
    size_t distance;
  } cases[] = {
      {"name", "name", 0}, {"nmae", "name", 1}, {"ab", "ba", 1},        {"name", "names", 1},
      {"abc", "", 3},      {"", "abc", 3},      {"kitten", "sitting", 3}, {"ca", "abc", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(UseMarks::editDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
}

// Only objects that a lookup searched have unused members; the value of an unused member, an
// object found but never searched and a node read as a whole report nothing inside them. A
// suggestion is a name missed in the same object, near enough (one edit in four characters).
TEST(UseMarks, UnusedMembersOfSearchedObjectsWithNearMisses) {
  ParsedJson doc(
      "{\n"
      " \"config\": { \"nmae\": \"a\", \"size\": 2, \"colour\": \"red\",\n"
      "   \"extra\": { \"deep\": 1 } },\n"
      " \"found\": { \"inner\": 1 },\n"
      " \"whole\": [ { \"x\": 1 } ],\n"
      " \"list\": [ { \"id\": 1, \"idd\": 2 }, { \"id\": 2 } ],\n"
      " \"zzz\": \"z\"\n"
      "}");
  doc.parser().markUses();
  JReader root = doc.cursor();
  root.optional = true;
  ASSERT_TRUE(root.enterObject("config"));
  std::string name;
  EXPECT_FALSE(root.readString("name", name));  // missed: "nmae" is one swap away
  EXPECT_NE(root.find("size"), nullptr);
  EXPECT_EQ(root.find("color"), nullptr);  // "colour" is one edit away, in six characters
  root.leave();
  EXPECT_NE(root.find("found"), nullptr);
  ASSERT_TRUE(root.enterList("whole"));
  root.useWhole();
  root.forEachElement([](JReader& element) { EXPECT_EQ(element.find("y"), nullptr); });
  root.leave();
  root.forEachElement("list", [](JReader& element) { EXPECT_NE(element.find("id"), nullptr); });

  EXPECT_EQ(listed(root.useMarks()->unusedMembers(doc.parser().doc())),
            "2 nmae > name\n"
            "2 colour > color\n"
            "3 extra\n"
            "6 idd\n"
            "7 zzz\n");
}

// A used member whose name differs only in spaces or letter case is named (with its line) even
// where a missed lookup would also be suggested; members that were not used themselves, or that
// differ in more, are no twins.
TEST(UseMarks, UnusedMembersNameTheirUsedTwin) {
  ParsedJson doc(
      "{\n"
      " \"count \": 1,\n"
      " \"count\": 2,\n"
      " \"Cou nt\": 3,\n"
      " \"NAME\": 4, \"nam\": 5,\n"
      " \"Size\": 6, \"size\": 7, \"counts\": 8\n"
      "}");
  doc.parser().markUses();
  JReader root = doc.cursor();
  root.optional = true;
  EXPECT_NE(root.find("count"), nullptr);
  EXPECT_EQ(root.find("name"), nullptr);
  EXPECT_EQ(root.find("coun"), nullptr);  // near "count " too: the twin wins
  EXPECT_EQ(listed(root.useMarks()->unusedMembers(doc.parser().doc())),
            "2 count  > coun = count 3\n"
            "4 Cou nt = count 3\n"
            "5 NAME\n"
            "5 nam > name\n"
            "6 Size\n"
            "6 size\n"
            "7 counts > coun\n");
}

}  // namespace
}  // namespace zorv::test
