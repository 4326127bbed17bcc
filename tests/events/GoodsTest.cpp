/*
 * Checks the money record and the item list that events carry, each on its own and without a whole
 * level around it. The write tests fill the records directly and compare exact text, and the read
 * tests parse small documents and compare fields. Money also has two ways to end the run, too many
 * gems or jewels on writing and too few coins on reading, and both surface as ConversionAbort.
 */
#include <gtest/gtest.h>

#include "events/EventTestSupport.hpp"
#include "events/Goods.hpp"

namespace zorv::test {
namespace {

// The record writes a "money" member, so an object has to be open before the call.
std::string moneyOf(const MoneyRecord& money) {
  return writeJson([&](JWriter& w) {
    w.openObject();
    money.write(w);
    w.endObject();
  });
}

TEST(MoneyWrite, OneLinePerGemWithRunningIdsPerArray) {
  MoneyRecord money;
  // The first number of each lot is how many lines it yields, and zero or less yields none: 2 + 0
  // + 0 + 1 makes three gems. The second number does not show in the output, where each line has
  // value 1.
  money.gems = {{2, 9}, {-1, 0}, {0, 0}, {1, 4}};
  money.jewels = {{1, 0}};
  EXPECT_EQ(moneyOf(money),
            "{\n"
            "   \"money\":{\n"
            "      \"gems\":[\n"
            "         {\"id\":\"0\",\"value\":\"1\"},\n"
            "         {\"id\":\"1\",\"value\":\"1\"},\n"
            "         {\"id\":\"2\",\"value\":\"1\"}\n"
            "      ],\n"
            "      \"jewels\":[\n"
            "         {\"id\":\"0\",\"value\":\"1\"}\n"
            "      ]\n"
            "   }\n"
            "}");
}

TEST(MoneyWrite, CoinsOnlyWhenAnyIsSet) {
  MoneyRecord money;
  // A single non-zero coin, even a negative one, brings out all ten places. Testing for values
  // above zero would drop this array.
  money.coins[9] = -3;
  EXPECT_EQ(moneyOf(money),
            "{\n"
            "   \"money\":{\n"
            "      \"coins\":[0,0,0,0,0,0,0,0,0,-3],\n"
            "      \"gems\":[],\n"
            "      \"jewels\":[]\n"
            "   }\n"
            "}");
}

TEST(MoneyWrite, TooManyGemsOrJewelsEndsTheRunBeforeMoney) {
  struct Case {
    // The gem limit applies to the sum over the lots: 60000 + 40001 = 100001 is refused, while
    // 100000 passes. The -5 and the large negative jewel count must not trip the check.
    std::vector<MoneyLot> gems, jewels;
    const char* message;  // nullptr: written
  } cases[] = {
      {{{60000, 0}, {40001, 0}}, {}, "Too many gems"},
      {{}, {{2147483647, 0}}, "Too many jewels"},
      {{{100000, 0}, {-5, 0}}, {{-2147483647, 0}}, nullptr},
  };
  for (const Case& c : cases) {
    MoneyRecord money;
    money.gems = c.gems;
    money.jewels = c.jewels;
    bool aborted = false;
    ConsoleCapture capture;
    std::string out = writeJson([&](JWriter& w) {
      w.openObject();
      // The exception is caught inside the callback so that writeJson can still return what was
      // written up to that point.
      try {
        money.write(w);
      } catch (const ConversionAbort&) {
        aborted = true;
      }
    });
    std::string err = capture.takeErrors();
    if (c.message) {
      EXPECT_TRUE(aborted) << c.message;
      EXPECT_EQ(err, std::string("Error: ") + c.message + "\n");
      // Just the outer brace is there, so the counts are checked before the "money" member is
      // begun.
      EXPECT_EQ(out, "{");
    } else {
      EXPECT_FALSE(aborted);
      EXPECT_EQ(err, "");
    }
  }
}

TEST(MoneyRead, CoinsAndLotsOfTheMoneyObject) {
  // The empty second gem still takes a place in the list and reads as 0 without a report.
  ParsedJson json(R"~({"money":{"coins":[1,2,3,4,5,6,7,8,9,10],"gems":[{"id":"4","value":"2"},{}],
"jewels":[{"value":"3"}]}})~");
  JReader cursor = json.cursor();
  MoneyRecord money;
  money.read(cursor);
  EXPECT_EQ(money.coins, (std::array<int32_t, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  ASSERT_EQ(money.gems.size(), 2u);
  EXPECT_EQ(money.gems[0].id, 4);
  EXPECT_EQ(money.gems[0].value, 2);
  EXPECT_EQ(money.gems[1].value, 0);
  ASSERT_EQ(money.jewels.size(), 1u);
  EXPECT_EQ(money.jewels[0].value, 3);
  EXPECT_EQ(json.errors(), "");
}

// The record holds ten coins, and a shorter array throws instead of being filled up with zeros.
TEST(MoneyRead, TooFewCoinsEndTheRun) {
  ParsedJson json(R"~({"money":{"coins":[1,2,3]}})~");
  JReader cursor = json.cursor();
  MoneyRecord money;
  ConsoleCapture capture;
  EXPECT_THROW(money.read(cursor), ConversionAbort);
  EXPECT_EQ(capture.takeConsole(),
            "Too few emements in array\n   Error occurred at line number 1\n\n");
}

TEST(ItemListRead, PositionsAsKeysAndUnknownNamesKeepTheirId) {
  RunContext ctx;
  // A name known to the design stands alone as the itemID. An unknown one gets its id attached, as
  // in "Odd Rock|12", and an entry with neither name nor id becomes "|".
  ctx.design.itemNames.push_back("Long Sword");
  ParsedJson json(R"~({"items":[{"name":"Long Sword","id":"3"},{"name":"Odd Rock","id":"12"},{}]})~");
  JReader cursor = json.cursor();
  ItemList list;
  // The entry placed beforehand shows that reading appends: 1 + 3 gives the size of 4, and the
  // loop below looks one place further on.
  list.entries.push_back(ItemEntry{});
  list.read(ctx, cursor, "items");
  list.read(ctx, cursor, "itemList");  // absent: quietly nothing
  ASSERT_EQ(list.entries.size(), 4u);
  const char* ids[] = {"Long Sword", "Odd Rock|12", "|"};
  for (int i = 0; i < 3; ++i) {
    const ItemEntry& e = list.entries[static_cast<size_t>(i + 1)];
    EXPECT_EQ(e.key, i + 1);
    EXPECT_EQ(e.itemID, ids[i]);
    EXPECT_EQ(e.quantity, 1);
    EXPECT_EQ(e.charges, 1);
    EXPECT_EQ(e.ready, 0);
    EXPECT_EQ(e.identified, 0);
    EXPECT_EQ(e.cursed, 0);
    EXPECT_EQ(e.paid, 0);
  }
  EXPECT_EQ(json.errors(), "");
}

TEST(ItemListWrite, OneObjectPerEntry) {
  ItemList list;
  ItemEntry e;
  e.key = 4;
  e.itemID = "Odd Rock|12";
  e.ready = 1;
  e.quantity = 2;
  e.identified = 1;
  e.charges = 3;
  // The flags are written as numbers, so 255 must come out as it is and not be reduced to 1.
  e.cursed = 255;
  e.paid = 1;
  list.entries.push_back(e);
  std::string out = writeJson([&](JWriter& w) {
    w.openObject();
    list.write(w, "inventory");
    // An empty list is still written, as an empty array under its name.
    ItemList().write(w, "itemList");
    w.endObject();
  });
  EXPECT_EQ(out,
            "{\n"
            "   \"inventory\":[\n"
            "      {\n"
            "         \"key\":\"4\",\n"
            "         \"itemID\":\"Odd Rock|12\",\n"
            "         \"ready\":\"1\",\n"
            "         \"quantity\":\"2\",\n"
            "         \"identified\":\"1\",\n"
            "         \"charges\":\"3\",\n"
            "         \"cursed\":\"255\",\n"
            "         \"paid\":\"1\"\n"
            "      }\n"
            "   ],\n"
            "   \"itemList\":[]\n"
            "}");
}

}  // namespace
}  // namespace zorv::test
