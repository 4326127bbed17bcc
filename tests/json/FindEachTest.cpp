// One pass over an object's members finds what a lookup by each name finds, and marks the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/UseMarks.hpp"
#include "TestSupport.hpp"

namespace zorv::test {
namespace {

constexpr std::string_view kNames[] = {"a", "b", "c", "long name of eight+", "e"};
constexpr size_t kCount = sizeof kNames / sizeof kNames[0];

// The usual order, others, repeated names (the first one counts), members not asked for,
// names missing (from the object, or from every object of the document), an empty object and
// an array in place of an object.
constexpr const char* kObjects[] = {
    R"({"a": 1, "b": 2, "c": 3, "long name of eight+": 4, "e": 5})",
    R"({"e": 5, "c": 3, "a": 1, "long name of eight+": 4, "b": 2})",
    R"({"a": 1, "c": 3, "b": 2, "e": 5})",
    R"({"a": 1, "a": 9, "b": 2, "c": 3, "b": 8, "e": 5, "e": 7})",
    R"({"x": 0, "a": 1, "aa": 6, "b": 2, "long name of eight-": 7, "c": 3, "y": 0})",
    R"({"c": 3})",
    R"({})",
    R"([1, 2])",
};

std::string unusedOf(ParsedJson& doc) {
  std::string text;
  for (const UseMarks::Unused& u : doc.parser().useMarks()->unusedMembers(doc.parser().doc())) {
    text += u.name + "\n";
  }
  return text;
}

TEST(FindEach, FindsAndMarksWhatEachLookupFinds) {
  for (const char* object : kObjects) {
    const std::string json = std::string(R"({"o": )") + object + "}";
    ParsedJson byName(json), inOnePass(json);
    byName.parser().markUses();
    inOnePass.parser().markUses();
    JReader one = byName.cursor(), each = inOnePass.cursor();
    for (JReader* c : {&one, &each}) {
      c->optional = true;
      ASSERT_TRUE(object[0] == '[' ? c->enterList("o") : c->enterObject("o")) << object;
    }
    uint32_t ids[kCount];
    each.nameIds(kNames, kCount, ids);
    const JNode* found[kCount];
    each.findEach(ids, kCount, found);
    for (size_t i = 0; i < kCount; ++i) {
      const JNode* expected = one.find(kNames[i]);
      ASSERT_EQ(found[i] != nullptr, expected != nullptr) << object << " " << kNames[i];
      if (expected) {
        EXPECT_EQ(each.textOf(found[i]), one.textOf(expected)) << object << " " << kNames[i];
      }
      if (!found[i]) each.find(kNames[i]);  // the miss, as the callers mark it
    }
    EXPECT_EQ(unusedOf(inOnePass), unusedOf(byName)) << object;
  }
}

}  // namespace
}  // namespace zorv::test
