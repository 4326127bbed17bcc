#pragma once
// A checker of the target engine's JSON dialect: strict JSON, except that array elements may
// be bare names ("picType":[CommonDib]) and texts are 8-bit code-page bytes (bytes above 127 are
// taken as they are). Independent of the converter's own, more lenient reader.
#include <string>
#include <string_view>

namespace zorv::test {

bool isTargetDialect(std::string_view text, std::string* why = nullptr);

}  // namespace zorv::test
