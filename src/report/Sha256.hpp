#pragma once
// SHA-256, for the page's security policy: the policy names its one script by its digest, so
// that no other script (nor an inline handler) would run even if markup got into the page.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorv {

std::array<uint8_t, 32> sha256(std::string_view bytes);
// The digest in base64, as a policy's 'sha256-...' source takes it.
std::string sha256Base64(std::string_view bytes);

}  // namespace zorv
