#pragma once
#include <string>
#include <string_view>

namespace zorv {

class JReader;
struct RunContext;

void convertMonsters(RunContext& ctx, JReader& monsters);

}  // namespace zorv
