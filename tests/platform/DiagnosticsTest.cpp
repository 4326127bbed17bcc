// The run's record of problems: its file lines, its summary and the one fatal error it keeps.
#include <gtest/gtest.h>

#include <string>

#include "platform/Diagnostics.hpp"

namespace zorv::test {
namespace {

TEST(Diagnostics, FileLinesNameTheirFileLineAndSeverity) {
  Diagnostics d;
  d.add(Problem{ProblemKind::ArtMapFile, 4, "syntax error in string", true});
  d.add(Problem{ProblemKind::MissingData, 9, "Cannot find data named name"});
  d.add(Problem{ProblemKind::ArtMapping, 12, "Unable to map graphic for picture 'a\r\nb'"});
  d.add(Problem{ProblemKind::Fatal, 30, "Map too large"});
  d.add(Problem{ProblemKind::Fatal, 1, "JReader error"});  // what the first one caused
  EXPECT_EQ(d.fileText("C:\\designs\\d.json", "C:\\designs\\ZORVArtMap.txt"),
            "C:\\designs\\ZORVArtMap.txt:4: warning: syntax error in string\n"
            "C:\\designs\\d.json:9: warning: Cannot find data named name\n"
            "C:\\designs\\d.json:12: warning: Unable to map graphic for picture 'a  b'\n"
            "C:\\designs\\d.json:30: error: Map too large\n");
}

// Counts by kind in the kinds' order, singular or plural; the caller's reading line; the most
// frequent message only when it repeats more than ten times.
TEST(Diagnostics, SummaryCountsKindsAndNamesAMessageRepeatedMoreThanTenTimes) {
  const std::string reading = "ConvertZORV: the design was read to its end (5 lines)\n";
  EXPECT_EQ(Diagnostics().summary(reading), "ConvertZORV: no problems\n" + reading);

  Diagnostics d;
  for (int i = 0; i < 10; ++i) d.add(Problem{ProblemKind::MissingData, i, "Cannot find data named name"});
  d.add(Problem{ProblemKind::UnusedMember, 3, "member \"nmae\" is not used"});
  d.add(Problem{ProblemKind::ArtMapping, 7, "Cannot map backdrop name 'Lava'"});
  EXPECT_EQ(d.summary(reading),
            "ConvertZORV: 12 problems of 3 kinds (10 missing data, 1 art mapping, 1 unused member)\n" + reading);

  d.add(Problem{ProblemKind::MissingData, 11, "Cannot find data named name"});
  d.add(Problem{ProblemKind::ArtMapping, 7, "Cannot map backdrop name 'Lava'"});
  EXPECT_EQ(d.summary(reading),
            "ConvertZORV: 14 problems of 3 kinds (11 missing data, 2 art mappings, 1 unused member)\n" + reading +
                "ConvertZORV: most frequent (11 times): Cannot find data named name\n");
}

}  // namespace
}  // namespace zorv::test
