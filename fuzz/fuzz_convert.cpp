// The whole conversion of a fuzzed design, run in a scratch folder beside a fixed art map:
// every output file is written and removed again for each input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.hpp"
#include "driver/Driver.hpp"

namespace fs = std::filesystem;

namespace {

fs::path scratch;

const char kArtMap[] =
    "\"Castle Walls - slot 1\" \"wall_castle1.png\" \"door_castle1.png\" \"overlay_castle1.png\"\n"
    "\"Cave Walls - slot 2\" \"wall_cave2.png\" \"door_cave2.png\"\n"
    "\"Forest\" \"bg_forest.png\" \"bg_forest_alt.png\"\n"
    "\"Moonsea Realms\" \"bg_moonsea.png\"\n"
    "\"Wizard\" \"pic_wizard.png\"\n"
    "\"Bartender\"\n";

void writeBytes(const fs::path& path, const void* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zorv::fuzz::quietConsole();
  const char* base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string templ = std::string(base) + "/zorv-fuzz-XXXXXX";
  std::vector<char> name(templ.begin(), templ.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) std::abort();
  scratch = name.data();
  writeBytes(scratch / "ZORVArtMap.txt", kArtMap, sizeof kArtMap - 1);
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  writeBytes(scratch / "design.json", data, size);
  (void)zorv::runConverter({(scratch / "design.json").string()});
  // Only the art map stays for the next input.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(scratch, ec)) {
    if (entry.path().filename() != "ZORVArtMap.txt") fs::remove_all(entry.path(), ec);
  }
  return 0;
}
