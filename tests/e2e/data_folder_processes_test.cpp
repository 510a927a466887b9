// The data folder shared by two processes, and files too large for their kind, with the real
// velurim binary: a second instance on a folder another process owns writes nothing and leaves
// the owner's temporaries alone; a folder of huge files at every name the app reads starts in
// about the memory of an empty one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/velurim_binary.h"
#include "platform/storage/data_folder.h"
#include "tests/support/child_process.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

struct Finished {
  int code = -1;
  long peakKb = 0;  // the child's peak resident memory
  std::string log;
};

// Runs the binary headless on `data` for `frames` frames at the gallery, its output kept.
Finished RunVelurim(const fs::path& data, const fs::path& log, int frames,
                    const std::vector<std::string>& more = {}) {
  std::vector<std::string> args = {VELURIM_APP_BINARY, "--headless", "--scene",
                                   "ChooseImage",      "--frames",   std::to_string(frames),
                                   "--data-dir",       data.string()};
  args.insert(args.end(), more.begin(), more.end());
  const pid_t pid = StartLogged(args, log);
  EXPECT_GT(pid, 0) << "could not start " << args[0];
  int status = 0;
  struct rusage usage {};
  if (pid > 0) ::wait4(pid, &status, 0, &usage);
  Finished f;
  f.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  f.peakKb = usage.ru_maxrss;
  std::ifstream in(log);
  f.log.assign(std::istreambuf_iterator<char>(in), {});
  return f;
}

// Every entry under `dir`, with its size, for comparing a folder before and after.
std::map<std::string, uintmax_t> Tree(const fs::path& dir) {
  std::map<std::string, uintmax_t> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    out[fs::relative(e.path(), dir).string()] = e.is_regular_file() ? e.file_size() : 0;
  }
  return out;
}

class DataFolderProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "velurim-procs-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir = templ;
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// This test process owns the folder, as a first instance would, in the middle of a write (its
// temporary on the disk): the binary started on it is a second instance.
TEST_F(DataFolderProcessesTest, ASecondInstanceWritesNothingAndLeavesTheOwnersTemporaries) {
  const fs::path data = dir / "data";
  auto owner = std::make_unique<DataFolder>(data.string());
  ASSERT_TRUE(owner->writer());
  ASSERT_TRUE(owner->WriteAtomic("1.png", std::vector<uint8_t>{1, 2, 3}));
  std::ofstream(data / "2.png.4242-1.tmp") << "the owner's picture, being written";
  const auto before = Tree(data);

  const Finished second = RunVelurim(data, dir / "second.log", 30);
  EXPECT_EQ(second.code, 0) << second.log;
  EXPECT_NE(second.log.find("is in use by another Velurim"), std::string::npos) << second.log;
  EXPECT_NE(second.log.find("told on screen"), std::string::npos) << second.log;
  EXPECT_EQ(Tree(data), before) << "the second instance changed the folder";

  // Once the owner is gone the next start owns the folder: it writes, and removes what is left
  // of an interrupted write.
  owner.reset();
  const Finished next = RunVelurim(data, dir / "next.log", 30);
  EXPECT_EQ(next.code, 0) << next.log;
  EXPECT_EQ(next.log.find("in use by another Velurim"), std::string::npos) << next.log;
  EXPECT_FALSE(fs::exists(data / "2.png.4242-1.tmp"));
  EXPECT_TRUE(fs::exists(data / "data-format"));
  EXPECT_TRUE(fs::exists(data / "1.png"));
}

// A file of 1 GiB (sparse: it takes no disk) at every name the app reads at a start: each is
// refused by its size, never read, so the start takes about the memory of an empty folder's.
TEST_F(DataFolderProcessesTest, HugeFilesAtEveryNameAreRefusedWithoutBeingRead) {
  const fs::path empty = dir / "empty";
  fs::create_directories(empty);
  const Finished normal = RunVelurim(empty, dir / "normal.log", 20);
  ASSERT_EQ(normal.code, 0) << normal.log;

  const fs::path data = dir / "data";
  fs::create_directories(data / "thumbnails");
  for (const char* name : {"1.png", "2.png", "prefs.dat", "prefs.dat.bak", "data-format",
                           "thumbnails/1.thumb", "3.thumb"}) {
    const int fd = ::open((data / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0) << name;
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0) << name;
    ::close(fd);
  }
  const Finished huge = RunVelurim(data, dir / "huge.log", 20);
  EXPECT_EQ(huge.code, 0) << huge.log;
  EXPECT_LT(huge.peakKb, normal.peakKb + 8 * 1024)
      << "peak " << huge.peakKb << " KiB against " << normal.peakKb << " KiB on an empty folder";
  // The pictures are summed up in one line; the store and the format record each say why.
  EXPECT_NE(huge.log.find("2 file(s) with a picture's name are not listed"), std::string::npos)
      << huge.log;
  EXPECT_NE(huge.log.find("over the limit"), std::string::npos) << huge.log;
  EXPECT_EQ(fs::file_size(data / "1.png"), uintmax_t{1} << 30) << "left in place";
  std::cout << "peak memory: " << huge.peakKb << " KiB with 1 GiB files, " << normal.peakKb
            << " KiB on an empty folder\n";
}

}  // namespace
}  // namespace vel
