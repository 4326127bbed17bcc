// The converter as a child process against a hostile file system: folders it cannot write,
// inputs it cannot read, outputs that are folders, a file size limit that makes a write fail
// part-way. Every such run must end with the fatal message on standard error, exit status 1
// and no "All Done."; and no run ever writes outside the folder of its input. POSIX only: the
// faults are made with fork, setrlimit and file attributes.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.hpp"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

// A design that reaches every output: one monster, spell and item, a 100 x 100 level (about
// 2.5 MB of level file, though it lists no cell) and the global data. Missing keys are only
// reported.
constexpr const char* kDesign = R"({
   "ZORVExport": [ { "Build Date": "Dec 20 2026", "Build Time": "10:15:00" } ],
   "art": [ { "name": "Castle Walls" } ],
   "sounds": [ { "name": "Door Creak" } ],
   "monsters": [ { "class": "monster", "name": "Kobold", "id": 1 } ],
   "spells": [ { "id": 1, "name": "Sleep", "spell_book": "magic-user", "spell_level": 1 } ],
   "items": [ { "id": 1, "identified_name": "Dagger", "ready_slot": "weapon_hand", "weapon_type": "hand_thrown" } ],
   "levels": [
      {
         "id": 1,
         "config": {
            "name": "Keep", "map_width": 100, "map_height": 100, "is_overland": 0,
            "art_slots": { "dungeon_combat": "none", "wilderness_combat": "none", "treasure": "", "camp": "" },
            "rest_events": [], "entry_points": [ { "id": 0, "facing": "north", "x": 1, "y": 2 } ],
            "zones": [], "step_events": []
         },
         "map_grid": [],
         "events": []
      }
   ],
   "global": { "design_name": "Faults", "start_level": 1, "start_entrypoint": 0, "start_equipment_level": "poor" }
}
)";

constexpr const char* kArtMap = "\"Castle Walls - slot 1\" \"wall.png\" \"door.png\" \"overlay.png\"\n";

const std::vector<std::string> kOutputs = {"JReaderErrors.txt", "monsters.txt", "spells.txt",
                                           "items.txt",         "Level001.txt", "GlobalData.txt",
                                           "Classes.txt"};

bool runningAsRoot() { return geteuid() == 0; }

// What a folder tree holds: relative path -> kind, size and modification time.
using Listing = std::map<std::string, std::string>;

Listing listTree(const fs::path& root, const fs::path& skip) {
  Listing listing;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path& p = it->path();
    if (p == skip) {
      it.disable_recursion_pending();
      continue;
    }
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0) continue;
    listing[fs::relative(p, root).string()] =
        std::to_string(st.st_mode) + "/" + std::to_string(st.st_size) + "/" +
        std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
  }
  return listing;
}

class FaultTest : public testing::Test {
 protected:
  void SetUp() override { reset(); }

  // A fresh input folder with the design and its art map beside a folder that must stay as it is.
  void reset() {
    input = scratch.path() / "design";
    fs::remove_all(input);
    cwd = scratch.path() / "elsewhere";
    fs::create_directories(input);
    fs::create_directories(cwd);
    fs::create_directories(scratch.path() / "neighbour");
    writeFile((scratch.path() / "neighbour" / "keep.txt").string(), "untouched\n");
    writeFile((input / "design.json").string(), kDesign);
    writeFile((input / "ZORVArtMap.txt").string(), kArtMap);
  }

  // Taken right before a run: everything around the input folder, and the folder itself.
  void snapshot() {
    outside = listTree(scratch.path(), input);
    inside = listTree(input, fs::path());
  }

  ChildResult convert(const ChildOptions& options = {}) {
    snapshot();
    return runConverterChild({(input / "design.json").string()}, cwd, options);
  }

  void expectNothingOutside() {
    EXPECT_EQ(listTree(scratch.path(), input), outside) << "a run wrote outside its input folder";
  }

  // The fatal end: the message on standard error, status 1, no final prompt.
  void expectFatal(const ChildResult& r, const std::string& message) {
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("Error: " + message), std::string::npos) << "stderr: " << r.err;
    EXPECT_EQ(r.out.find("All Done."), std::string::npos);
    expectNothingOutside();
  }

  ScratchDir scratch;
  fs::path input;
  fs::path cwd;
  Listing outside;
  Listing inside;
};

TEST_F(FaultTest, CleanRunWritesOnlyItsOutputsIntoTheInputFolder) {
  ChildResult r = convert();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("All Done."), std::string::npos);
  EXPECT_TRUE(onlySummary(r.err)) << r.err;
  expectNothingOutside();
  EXPECT_TRUE(fs::is_empty(cwd)) << "the current folder of the run was written";
  EXPECT_EQ(readFile((input / "design.json").string()), kDesign);
  EXPECT_EQ(readFile((input / "ZORVArtMap.txt").string()), kArtMap);
  std::set<std::string> written;
  for (const auto& e : fs::directory_iterator(input)) written.insert(e.path().filename().string());
  for (const std::string& name : written) {
    bool known = name == "design.json" || name == "ZORVArtMap.txt" ||
                 std::find(kOutputs.begin(), kOutputs.end(), name) != kOutputs.end();
    EXPECT_TRUE(known) << "unexpected file " << name;
  }
  EXPECT_TRUE(written.count("JReaderErrors.txt"));
  EXPECT_TRUE(written.count("Level001.txt"));
}

#ifdef ZORV_GENERATOR
// A wild design (odd level ids, damaged texts and art map) stays inside its folder as well.
TEST_F(FaultTest, WildDesignWritesOnlyLevelFilesAndDatabasesIntoTheInputFolder) {
  std::string cmd = std::string("'") + ZORV_GENERATOR + "' --size small --mode wild --seed 11 --out '" +
                    input.string() + "' >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ChildResult r = convert();
  ASSERT_EQ(r.status, 0) << r.err;
  expectNothingOutside();
  EXPECT_TRUE(fs::is_empty(cwd));
  const std::regex levelFile("Level-?[0-9]{3,}\\.txt");
  for (const auto& e : fs::directory_iterator(input)) {
    const std::string name = e.path().filename().string();
    bool known = name == "design.json" || name == "ZORVArtMap.txt" || std::regex_match(name, levelFile) ||
                 std::find(kOutputs.begin(), kOutputs.end(), name) != kOutputs.end();
    EXPECT_TRUE(known) << "unexpected file " << name;
    EXPECT_TRUE(e.is_regular_file()) << name;
  }
}
#endif

// Root ignores permission bits, so a read-only folder is made with the immutable attribute
// there (which root cannot write through either); without that attribute the test is skipped
// and the folder-named outputs below stand in for it.
class ImmutableGuard {
 public:
  explicit ImmutableGuard(const fs::path& dir) : dir_(dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      int set = flags | FS_IMMUTABLE_FL;
      active_ = ioctl(fd, FS_IOC_SETFLAGS, &set) == 0;
    }
    close(fd);
  }
  ~ImmutableGuard() {
    if (!active_) return;
    int fd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) close(fd);
  }
  bool active() const { return active_; }

 private:
  fs::path dir_;
  bool active_ = false;
};

TEST_F(FaultTest, ReadOnlyInputFolderEndsTheRunBeforeAnyOutput) {
  std::unique_ptr<ImmutableGuard> immutable;
  if (runningAsRoot()) {
    immutable = std::make_unique<ImmutableGuard>(input);
    if (!immutable->active()) {
      GTEST_SKIP() << "running as root without the immutable attribute: permission bits do not "
                      "bind root (OutputFileIsAFolder covers outputs that cannot be created)";
    }
  } else {
    fs::permissions(input, fs::perms::owner_read | fs::perms::owner_exec);
  }
  ChildResult r = convert();
  if (immutable) {
    immutable.reset();
  } else {
    fs::permissions(input, fs::perms::owner_all);
  }
  expectFatal(r, "Cannot open output file 'JReaderErrors.txt'");
  EXPECT_EQ(listTree(input, fs::path()), inside) << "something was written into the folder";
}

// Outputs that cannot be created because a folder of that name is in the way; each one ends
// the run, whatever was written before it, and the folder is left alone.
TEST_F(FaultTest, OutputFileIsAFolder) {
  for (const std::string& name : kOutputs) {
    SCOPED_TRACE(name);
    reset();
    fs::create_directory(input / name);
    writeFile((input / name / "inside.txt").string(), "kept\n");
    ChildResult r = convert();
    expectFatal(r, "Cannot open output file '" + name + "'");
    EXPECT_TRUE(fs::is_directory(input / name));
    EXPECT_EQ(readFile((input / name / "inside.txt").string()), "kept\n");
  }
}

// An input or art map that opens but cannot be read (a folder of that name): the run must not
// go on as if it were empty.
TEST_F(FaultTest, InputOrArtMapThatCannotBeReadEndsTheRun) {
  struct Case {
    const char* what;
    const char* replaced;
    const char* message;
  };
  const Case cases[] = {
      {"input is a folder", "design.json", "Cannot open input file"},
      {"art map is a folder", "ZORVArtMap.txt",
       "Cannot open'ZORVArtMap.txt' in the same folder as the 'json' file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    fs::remove_all(input / c.replaced);
    fs::create_directory(input / c.replaced);
    ChildResult r = convert();
    expectFatal(r, c.message);
    for (const std::string& name : kOutputs) EXPECT_FALSE(fs::exists(input / name)) << name;
  }
}

TEST_F(FaultTest, InputOrArtMapWithoutReadPermissionEndsTheRun) {
  if (runningAsRoot()) GTEST_SKIP() << "root reads files whatever their permission bits";
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"design.json", "Cannot open input file"},
      {"ZORVArtMap.txt", "Cannot open'ZORVArtMap.txt' in the same folder as the 'json' file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    reset();
    fs::permissions(input / c.file, fs::perms::none);
    ChildResult r = convert();
    fs::permissions(input / c.file, fs::perms::owner_read | fs::perms::owner_write);
    expectFatal(r, c.message);
    for (const std::string& name : kOutputs) EXPECT_FALSE(fs::exists(input / name)) << name;
  }
}

// A file size limit makes a write fail part-way: in the first database for a tiny limit, in
// the level file (about 2.5 MB) for a larger one. The limit's signal is the converter's to
// ignore: the child starts with it at its default.
TEST_F(FaultTest, WriteThatFailsPartWayEndsTheRun) {
  for (rlim_t limit : {rlim_t{200}, rlim_t{100000}}) {
    SCOPED_TRACE(limit);
    reset();
    ChildOptions options;
    options.fileSizeLimit = limit;
    ChildResult r = convert(options);
    expectFatal(r, "Cannot write output file '");
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    for (const std::string& name : kOutputs) {
      if (fs::exists(input / name)) {
        EXPECT_LE(fs::file_size(input / name), limit) << name;
      }
    }
  }
}

// A design larger than the memory the run may have ends with a message, not a crash.
TEST_F(FaultTest, RunningOutOfMemoryEndsTheRun) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#else
  std::string design = "{\n \"filler\": [";
  for (int i = 0; i < 12000000; ++i) design += "[],";  // three bytes each, far more in the tree
  design += "]\n}\n";
  writeFile((input / "design.json").string(), design);
  snapshot();
  ChildOptions options;
  options.memoryLimit = rlim_t{256} << 20;
  ChildResult r = runConverterChild({(input / "design.json").string()}, cwd, options);
  expectFatal(r, "Out of memory");
#endif
}

// Outputs of a run of the fixture's design, as bytes.
using Outputs = std::map<std::string, std::string>;
Outputs outputsOf(const fs::path& folder) {
  Outputs files;
  for (const std::string& name : kOutputs) files[name] = readFile((folder / name).string());
  return files;
}

// Names the files that differ; their bytes (megabytes) would drown the report.
void expectSameOutputs(const Outputs& actual, const Outputs& expected) {
  for (const auto& [name, bytes] : expected) {
    auto it = actual.find(name);
    EXPECT_TRUE(it != actual.end() && it->second == bytes) << name << " differs from an ordinary run";
  }
}

// Launchers and services may start a program with a standard descriptor closed: the run must
// write exactly the files of an ordinary run, none of them taking console text, and the final
// prompt must not read the design.
TEST_F(FaultTest, ClosedStandardDescriptorsTakeNoFile) {
  ChildResult plain = convert();
  ASSERT_EQ(plain.status, 0) << plain.err;
  const Outputs expected = outputsOf(input);
  const std::vector<std::vector<int>> cases = {{0}, {1}, {2}, {0, 1, 2}};
  for (const std::vector<int>& closed : cases) {
    SCOPED_TRACE(testing::PrintToString(closed));
    reset();
    ChildOptions options;
    options.closed = closed;
    ChildResult r = convert(options);
    EXPECT_EQ(r.status, 0) << r.err;
    expectSameOutputs(outputsOf(input), expected);
    EXPECT_EQ(readFile((input / "design.json").string()), kDesign);
  }
}

// A fatal error with standard error closed: its message goes nowhere, never into an output.
TEST_F(FaultTest, FatalErrorWithStandardErrorClosedLeavesTheOutputsClean) {
  std::string design = kDesign;
  design.replace(design.find("\"map_width\": 100"), 17, "\"map_width\": 100000");
  writeFile((input / "design.json").string(), design);
  ChildOptions options;
  options.closed = {2};
  ChildResult r = convert(options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.find("All Done."), std::string::npos);
  for (const std::string& name : kOutputs) {
    if (!fs::exists(input / name)) continue;
    EXPECT_EQ(readFile((input / name).string()).find("Map too large"), std::string::npos) << name;
  }
}

// An output that is the design or the art map under another name (a symbolic or a hard link)
// is refused before anything is truncated; a link to a file elsewhere is written through.
TEST_F(FaultTest, OutputThatIsAnInputIsRefused) {
  struct Case {
    const char* output;
    const char* target;
    bool hardLink;
  };
  const Case cases[] = {
      {"JReaderErrors.txt", "design.json", false}, {"monsters.txt", "ZORVArtMap.txt", false},
      {"Level001.txt", "design.json", true},       {"Classes.txt", "ZORVArtMap.txt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    reset();
    if (c.hardLink) {
      fs::create_hard_link(input / c.target, input / c.output);
    } else {
      fs::create_symlink(c.target, input / c.output);
    }
    ChildResult r = convert();
    expectFatal(r, std::string("Cannot open output file '") + c.output + "'");
    EXPECT_EQ(readFile((input / "design.json").string()), kDesign);
    EXPECT_EQ(readFile((input / "ZORVArtMap.txt").string()), kArtMap);
  }

  reset();
  fs::create_symlink(fs::path("..") / "neighbour" / "keep.txt", input / "GlobalData.txt");
  snapshot();
  ChildResult r = runConverterChild({(input / "design.json").string()}, cwd);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(input / "GlobalData.txt"));
  EXPECT_EQ(readFile((scratch.path() / "neighbour" / "keep.txt").string()).rfind("{", 0), 0u);
}

// `ConvertZORV design.json | head -c 10`: nobody reads the console any more, and the run still
// completes every file and ends as it would have; so does a fatal error.
TEST_F(FaultTest, ClosedPipeOnStandardOutputStopsNothing) {
  ChildResult plain = convert();
  ASSERT_EQ(plain.status, 0) << plain.err;
  const Outputs expected = outputsOf(input);
  reset();
  ChildOptions options;
  options.stdoutReaderGone = true;
  ChildResult r = convert(options);
  EXPECT_EQ(r.status, 0) << r.err;
  expectSameOutputs(outputsOf(input), expected);

  reset();
  fs::create_directory(input / "Classes.txt");
  r = convert(options);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Error: Cannot open output file 'Classes.txt'"), std::string::npos) << r.err;
}

#ifdef ZORV_GENERATOR
// Memory that runs out while the levels are converted side by side, on a worker or on the main
// thread, wherever it happens: the run completes or ends with the message, never with a signal
// or std::terminate, and leaves no temporary file of a level.
TEST_F(FaultTest, RunningOutOfMemoryWhileConvertingLevelsEndsTheRun) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#else
  std::string cmd = std::string("'") + ZORV_GENERATOR + "' --size medium --mode wild --seed 2 --levels 6 --out '" +
                    input.string() + "' >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int levelFailures = 0;
  // Where a limit bites depends on the processors and the allocator, so many limits are tried.
  for (rlim_t megabytes = 24; megabytes <= 120; megabytes += 8) {
    SCOPED_TRACE(megabytes);
    for (const auto& e : fs::directory_iterator(input)) {
      const std::string name = e.path().filename().string();
      if (name != "design.json" && name != "ZORVArtMap.txt") fs::remove(e.path());
    }
    snapshot();
    ChildOptions options;
    options.memoryLimit = megabytes << 20;
    ChildResult r = runConverterChild({(input / "design.json").string()}, cwd, options);
    if (r.status != 0) {
      expectFatal(r, "Out of memory");
      if (r.out.find("Converting level") != std::string::npos) ++levelFailures;
    }
    for (const auto& e : fs::directory_iterator(input)) {
      const std::string name = e.path().filename().string();
      EXPECT_TRUE(name == "design.json" || e.path().extension() == ".txt") << "left behind: " << name;
    }
  }
  RecordProperty("failures while converting levels", levelFailures);
#endif
}
#endif

// A large design is lexed in pieces on threads: memory that runs out there, at whatever point
// a limit makes it run out, ends the run with the same message.
TEST_F(FaultTest, RunningOutOfMemoryWhileLexingInPiecesEndsTheRun) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit "
                  "(JReaderInput.OutOfMemoryInAPieceEndsTheParseCleanly injects the failure there)";
#else
  std::string design = "{\n \"ZORVExport\": [ { \"Build Date\": \"d\", \"Build Time\": \"t\" } ],\n \"filler\": [\n";
  for (int i = 0; design.size() < (size_t{40} << 20); ++i) {
    design += "  { \"id\": " + std::to_string(i) + ", \"name\": \"thing number " + std::to_string(i) +
              "\", \"flag\": true, \"list\": [1, 2, 3] },\n";
  }
  design += "  {}\n ]\n}\n";
  writeFile((input / "design.json").string(), design);
  for (const rlim_t megabytes : {150, 180, 210}) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    snapshot();
    ChildOptions options;
    options.memoryLimit = megabytes << 20;
    ChildResult r = runConverterChild({(input / "design.json").string()}, cwd, options);
    if (r.status == 0) {
      EXPECT_NE(r.out.find("All Done."), std::string::npos);  // the limit was enough here
    } else {
      expectFatal(r, "Out of memory");
    }
  }
#endif
}

}  // namespace
}  // namespace zorv::test

#endif  // _WIN32
