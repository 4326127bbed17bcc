#pragma once
// What the question events share: an answer of a Question List or a button of a Question Button,
// and what follows the chain of an answer.
#include <cstdint>
#include <string>

namespace zorv {

enum PostChainAction : int32_t { DoNothing = 0, ReturnToQuestion = 1, BackupOneStep = 2 };

struct QuestionOption {
  std::string label;
  int32_t postChainAction = DoNothing;  // index into PostChainActionNames
  int32_t present = 0;
  uint32_t chain = 0;
};

}  // namespace zorv
