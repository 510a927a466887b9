#include "platform/storage/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/sdl/sdl_platform.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

// A fresh folder under /tmp for one test, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/velurim-data-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    path_ = made ? made : "";
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Sets (or with nullptr unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Switches the process's time zone for one scope.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

class ScopedWriteFailure {
 public:
  ScopedWriteFailure(DataFolder& folder, size_t after) : folder_(folder) {
    folder_.SetWriteFailureAfterBytesForTesting(after);
  }
  ~ScopedWriteFailure() { folder_.SetWriteFailureAfterBytesForTesting(std::nullopt); }

 private:
  DataFolder& folder_;
};

std::vector<uint8_t> Bytes(std::string_view s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

void WriteRaw(const std::string& path, std::string_view content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST(DataFolderTest, WritesReadsAndDeletesWholeFiles) {
  TempDir tmp;
  DataFolder folder(tmp.path());
  EXPECT_FALSE(folder.Exists("12.png"));
  EXPECT_FALSE(folder.Read("12.png").has_value());
  EXPECT_FALSE(folder.LastModified("12.png").has_value());

  const std::vector<uint8_t> content = {0, 1, 2, 255, '\n', 0};
  ASSERT_TRUE(folder.WriteAtomic("12.png", content));
  EXPECT_TRUE(folder.Exists("12.png"));
  EXPECT_EQ(folder.Read("12.png"), content);
  EXPECT_EQ(folder.Size("12.png"), content.size());
  EXPECT_EQ(folder.PathOf("12.png"), tmp.path() + "/12.png");
  EXPECT_EQ(Listing(tmp.path()), std::set<std::string>{"12.png"});

  ASSERT_TRUE(folder.WriteAtomic("12.png", {}));  // an empty file replaces it
  EXPECT_EQ(folder.Read("12.png"), std::vector<uint8_t>{});

  EXPECT_TRUE(folder.Delete("12.png"));
  EXPECT_FALSE(folder.Exists("12.png"));
  EXPECT_TRUE(folder.Delete("12.png"));  // already gone: still a success
}

// A write that fails part-way, at each stage of the temporary, keeps the old file byte for byte
// and leaves nothing else behind; with no old file, nothing appears.
TEST(DataFolderTest, FailedWriteKeepsOldFileWholeAndLeavesNoTemporary) {
  for (size_t fail_after : {size_t{0}, size_t{1}, size_t{7}}) {
    SCOPED_TRACE("fail after " + std::to_string(fail_after) + " bytes");
    TempDir tmp;
    DataFolder folder(tmp.path());
    ASSERT_TRUE(folder.WriteAtomic("prefs.dat", Bytes("old content")));
    LogCapture log;
    {
      ScopedWriteFailure failure(folder, fail_after);
      EXPECT_FALSE(folder.WriteAtomic("prefs.dat", Bytes("the new and longer content")));
      EXPECT_FALSE(folder.WriteAtomic("other.dat", Bytes("never written")));
    }
    EXPECT_EQ(log.Count(LogLevel::kError), 2);
    EXPECT_EQ(folder.Read("prefs.dat"), Bytes("old content"));
    EXPECT_EQ(Listing(tmp.path()), std::set<std::string>{"prefs.dat"});

    EXPECT_TRUE(folder.WriteAtomic("prefs.dat", Bytes("new")));  // the hook is off again
    EXPECT_EQ(folder.Read("prefs.dat"), Bytes("new"));
  }
}

class ScopedPersistHook {
 public:
  ScopedPersistHook(DataFolder& folder, DataFolder::PersistHook hook) : folder_(folder) {
    folder_.SetPersistHook(std::move(hook));
  }
  ~ScopedPersistHook() { folder_.SetPersistHook(nullptr); }

 private:
  DataFolder& folder_;
};

// Where files become durable only through the persist hook (the browser's IndexedDB), a change
// the hook cannot persist (a quota) fails like a full disk: the folder goes back to what is
// durable (the old file, or no file), and a success is reported only after the hook's.
TEST(DataFolderTest, ChangeThePersistHookRefusesIsUndoneAndReportedAsFailed) {
  TempDir tmp;
  DataFolder folder(tmp.path());
  ASSERT_TRUE(folder.WriteAtomic("3.png", Bytes("durable picture")));
  bool accept = false;
  int calls = 0;
  ScopedPersistHook hook(folder, [&](std::span<const std::string> paths) {
    EXPECT_EQ(paths.size(), 1u);
    ++calls;
    return accept;
  });
  LogCapture log;
  EXPECT_FALSE(folder.WriteAtomic("3.png", Bytes("a newer and longer picture")));
  EXPECT_FALSE(folder.WriteAtomic("4.png", Bytes("a first picture")));
  EXPECT_FALSE(folder.Delete("3.png"));
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(log.Count(LogLevel::kError), 3);
  EXPECT_EQ(Listing(tmp.path()), std::set<std::string>{"3.png"});
  EXPECT_EQ(folder.Read("3.png"), Bytes("durable picture"));

  accept = true;
  EXPECT_TRUE(folder.WriteAtomic("3.png", Bytes("new")));
  EXPECT_EQ(folder.Read("3.png"), Bytes("new"));
  EXPECT_TRUE(folder.Delete("3.png"));
  EXPECT_EQ(calls, 5);
  EXPECT_TRUE(folder.Delete("3.png"));  // nothing to remove: nothing to persist
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(Listing(tmp.path()), std::set<std::string>{});
}

// The folder's flush after the rename is what makes the new name survive a power cut: when it
// fails the write fails, and the folder is put back as it was (the old file, or none).
TEST(DataFolderTest, AFailedFolderSyncFailsTheWriteAndPutsTheFolderBack) {
  TempDir tmp;
  DataFolder folder(tmp.path());
  ASSERT_TRUE(folder.WriteAtomic("1.png", Bytes("old")));
  folder.SetWriteStepHookForTesting([](std::string_view, DataFolder::WriteStep step) {
    return step != DataFolder::WriteStep::kSyncFolder;
  });
  LogCapture log;
  EXPECT_FALSE(folder.WriteAtomic("1.png", Bytes("new")));
  EXPECT_FALSE(folder.WriteAtomic("2.png", Bytes("first")));
  folder.SetWriteStepHookForTesting(nullptr);
  EXPECT_EQ(log.CountContaining("could not be made durable"), 2);
  EXPECT_EQ(folder.Read("1.png"), Bytes("old"));
  EXPECT_EQ(Listing(tmp.path()), std::set<std::string>{"1.png"}) << "no temporary, no new file";
}

// A file over the limit its caller gives is refused from its size, with one line; a limit is
// never a reason to refuse a file within it.
TEST(DataFolderTest, AFileOverItsKindsLimitIsRefusedUnread) {
  TempDir tmp;
  DataFolder folder(tmp.path());
  ASSERT_TRUE(folder.WriteAtomic("1.png", Bytes("0123456789")));
  LogCapture log;
  EXPECT_EQ(folder.Read("1.png", 10), Bytes("0123456789"));
  EXPECT_FALSE(folder.Read("1.png", 9));
  EXPECT_EQ(log.CountContaining("more than a file of its kind holds"), 1);
  std::string why;
  EXPECT_FALSE(folder.Read("1.png", 9, &why));
  EXPECT_NE(why.find("over 9 bytes"), std::string::npos) << why;
  EXPECT_EQ(log.Count(LogLevel::kError), 1) << "with `why`, nothing is logged";
}

// One writer per folder: another process holding the folder's lock (a first instance) makes
// this one a reader that writes and deletes nothing and leaves every temporary alone; every
// DataFolder of one process shares its lock.
TEST(DataFolderTest, AFolderAnotherProcessOwnsIsReadButNeverWritten) {
  TempDir tmp;
  WriteRaw(tmp.path() + "/1.png", "saved");
  WriteRaw(tmp.path() + "/2.png.77-1.tmp", "the other process's write");
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = ::open(tmp.path().c_str(), O_RDONLY | O_DIRECTORY);
    const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
    (void)!::write(ready[1], &ok, 1);
    char c;
    (void)!::read(done[0], &c, 1);
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 1);
  {
    LogCapture log;
    DataFolder second(tmp.path());
    EXPECT_FALSE(second.writer());
    EXPECT_TRUE(second.readOnly());
    EXPECT_EQ(log.CountContaining("in use by another Velurim"), 1);
    EXPECT_EQ(second.Read("1.png"), Bytes("saved"));
    EXPECT_FALSE(second.WriteAtomic("3.png", Bytes("x")));
    EXPECT_FALSE(second.Delete("1.png"));
    EXPECT_EQ(Listing(tmp.path()), (std::set<std::string>{"1.png", "2.png.77-1.tmp"}));
  }
  (void)!::write(done[1], "x", 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The other process gone, the folder is ours: two DataFolders of this process share the lock.
  DataFolder first(tmp.path());
  DataFolder again(tmp.path());
  EXPECT_TRUE(first.writer());
  EXPECT_TRUE(again.writer());
  EXPECT_EQ(Listing(tmp.path()), (std::set<std::string>{"1.png"}))
      << "the stale temporary is removed";
  EXPECT_TRUE(again.WriteAtomic("3.png", Bytes("x")));
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

TEST(DataFolderTest, StaleTemporariesAreInvisibleAndRemovedOnConstruction) {
  TempDir tmp;
  WriteRaw(tmp.path() + "/3.png", "saved");
  WriteRaw(tmp.path() + "/3.png.tmp", "half of a new");
  WriteRaw(tmp.path() + "/4.png.tmp", "half of a first");
  fs::create_directory(tmp.path() + "/dir.tmp");  // only this class makes ".tmp" names
  WriteRaw(tmp.path() + "/dir.tmp/inside", "x");
  // Links, dangling or not, go as links: what a live one points to stays.
  TempDir outside;
  WriteRaw(outside.path() + "/kept", "not ours");
  fs::create_symlink(outside.path() + "/kept", tmp.path() + "/6.png.tmp");
  fs::create_symlink(outside.path() + "/gone", tmp.path() + "/7.png.tmp");
  fs::create_directory_symlink(outside.path(), tmp.path() + "/folder.tmp");

  DataFolder folder(tmp.path());
  EXPECT_EQ(Listing(tmp.path()), (std::set<std::string>{"3.png"}));
  EXPECT_EQ(folder.Read("3.png"), Bytes("saved"));
  EXPECT_EQ(Listing(outside.path()), (std::set<std::string>{"kept"}));

  WriteRaw(tmp.path() + "/5.png.tmp", "a crash while running");
  EXPECT_FALSE(folder.Exists("5.png"));
  EXPECT_FALSE(folder.Read("5.png").has_value());
}

// A link planted in the folder, under a picture's name or under the name of the temporary that
// replaces it, never leads a read or a write outside the folder.
TEST(DataFolderTest, LinksInTheFolderAreNeverFollowed) {
  TempDir tmp;
  TempDir outside;
  const std::string secret = outside.path() + "/secret";
  WriteRaw(secret, "outside");
  auto secretText = [&] {
    std::ifstream in(secret, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  DataFolder folder(tmp.path());
  fs::create_symlink(secret, tmp.path() + "/1.png");
  fs::create_symlink(secret, tmp.path() + "/2.png.tmp");  // planted after the sweep

  LogCapture log;
  EXPECT_FALSE(folder.Read("1.png"));
  EXPECT_FALSE(folder.Exists("1.png"));
  EXPECT_FALSE(folder.Size("1.png"));
  EXPECT_FALSE(folder.LastModified("1.png"));
  EXPECT_TRUE(folder.Taken("1.png")) << "a name that must not be written over";
  EXPECT_EQ(log.CountContaining("is a link"), 1);

  // Writing replaces the links themselves with files of our own.
  EXPECT_TRUE(folder.WriteAtomic("2.png", Bytes("two")));
  EXPECT_TRUE(folder.WriteAtomic("1.png", Bytes("one")));
  EXPECT_EQ(secretText(), "outside");
  EXPECT_EQ(folder.Read("1.png"), Bytes("one"));
  EXPECT_EQ(folder.Read("2.png"), Bytes("two"));
  EXPECT_FALSE(fs::is_symlink(tmp.path() + "/1.png"));
  EXPECT_EQ(fs::status(tmp.path() + "/2.png").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The planted temporary is another name than this process's own: left alone, as the
  // temporary of another process would be, and removed by the folder's next opening.
  EXPECT_TRUE(fs::is_symlink(tmp.path() + "/2.png.tmp"));
  EXPECT_EQ(Listing(tmp.path()), (std::set<std::string>{"1.png", "2.png", "2.png.tmp"}));
}

TEST(DataFolderTest, ValidatesNames) {
  for (const char* good : {"12.png", "prefs.dat", "prefs.dat.bak", "screenshot.png", "a-b_C.9"}) {
    EXPECT_TRUE(DataFolder::IsValidName(good)) << good;
  }
  const std::vector<std::string> bad = {"",
                                        ".hidden",
                                        "..",
                                        "../prefs.dat",
                                        "a/b",
                                        "/etc/passwd",
                                        "a..b",
                                        "prefs.dat.tmp",
                                        "with space",
                                        "caf\xc3\xa9.png",
                                        std::string("nul\0byte", 8),
                                        "back\\slash",
                                        std::string(201, 'a')};
  for (const std::string& name : bad) EXPECT_FALSE(DataFolder::IsValidName(name)) << name;
  EXPECT_TRUE(DataFolder::IsValidName(std::string(200, 'a')));
}

#ifdef NDEBUG
// Release builds: every operation refuses an invalid name with one log line and touches nothing.
TEST(DataFolderTest, InvalidNamesFailEveryOperationInRelease) {
  TempDir tmp;
  fs::create_directory(tmp.path() + "/inner");
  DataFolder folder(tmp.path() + "/inner");
  WriteRaw(tmp.path() + "/outside.dat", "keep");
  LogCapture log;
  EXPECT_FALSE(folder.WriteAtomic("../outside.dat", Bytes("overwritten")));
  EXPECT_FALSE(folder.Read("../outside.dat").has_value());
  EXPECT_FALSE(folder.Exists("../outside.dat"));
  EXPECT_FALSE(folder.Delete("../outside.dat"));
  EXPECT_FALSE(folder.LastModified("../outside.dat").has_value());
  EXPECT_EQ(folder.PathOf("../outside.dat"), "");
  EXPECT_EQ(log.Count(LogLevel::kError), 6);
  std::ifstream in(tmp.path() + "/outside.dat");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}
#else
TEST(DataFolderDeathTest, InvalidNameAssertsInDebug) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir tmp;
  DataFolder folder(tmp.path());
  EXPECT_DEATH(folder.WriteAtomic("../outside.dat", Bytes("x")), "invalid data file name");
  EXPECT_DEATH(folder.Read(""), "invalid data file name");
}
#endif

// The stamps of a list, from one opening of the folder, are Stamp's, in the list's order: a
// link (even to a file), a folder and a missing name have none. The listing with types tells
// the same files apart without a look-up per name.
TEST(DataFolderTest, StampEachAndEntriesSeeOnlyRegularFilesAndFollowNoLink) {
  TempDir tmp;
  TempDir outside;
  WriteRaw(outside.path() + "/secret", "outside");
  DataFolder folder(tmp.path());
  ASSERT_TRUE(folder.WriteAtomic("1.png", Bytes("one")));
  ASSERT_TRUE(folder.WriteAtomic("5.png", Bytes("five")));
  fs::create_symlink(outside.path() + "/secret", tmp.path() + "/2.png");
  fs::create_directory(tmp.path() + "/3.png");
  const std::vector<std::string> names = {"5.png", "2.png", "3.png", "4.png", "1.png"};

  const std::vector<std::optional<FileStamp>> stamps = folder.StampEach(names);
  ASSERT_EQ(stamps.size(), names.size());
  ASSERT_TRUE(stamps[0] && stamps[4]);
  EXPECT_EQ(*stamps[0], *folder.Stamp("5.png"));
  EXPECT_EQ(*stamps[4], *folder.Stamp("1.png"));
  EXPECT_EQ(stamps[0]->size, 4u);
  EXPECT_EQ(ToLocalDateTime(static_cast<std::time_t>(stamps[4]->modifiedNs / 1'000'000'000)),
            *folder.LastModified("1.png"));
  EXPECT_FALSE(stamps[1] || stamps[2] || stamps[3]);
  EXPECT_TRUE(folder.StampEach({}).empty());

  std::map<std::string, bool> entries;
  for (const FolderEntry& entry : folder.Entries()) entries[entry.name] = entry.regularFile;
  EXPECT_EQ(entries, (std::map<std::string, bool>{
                         {"1.png", true}, {"2.png", false}, {"3.png", false}, {"5.png", true}}));

  // A folder that is gone: no dates, one per name; no entries.
  DataFolder gone(tmp.path() + "/nowhere");
  const std::vector<std::optional<FileStamp>> none = gone.StampEach(names);
  ASSERT_EQ(none.size(), names.size());
  for (const auto& stamp : none) EXPECT_FALSE(stamp);
  EXPECT_TRUE(gone.Entries().empty());
}

// A subfolder is made on its first write, private; it is read-only with its parent; anything
// but a real folder under its name is never used; files move into it whole.
TEST(DataFolderTest, ASubfolderIsMadeOnItsFirstWriteAndNeverReachedThroughALink) {
  TempDir tmp;
  DataFolder folder(tmp.path());
  std::unique_ptr<DataFolder> sub = folder.Subfolder("cache");
  ASSERT_TRUE(sub);
  EXPECT_FALSE(fs::exists(tmp.path() + "/cache"));
  EXPECT_FALSE(sub->Read("1.thumb"));
  EXPECT_TRUE(sub->Entries().empty());
  EXPECT_TRUE(sub->Delete("1.thumb"));
  EXPECT_FALSE(fs::exists(tmp.path() + "/cache")) << "only a write makes it";

  folder.SetReadOnly(true);
  EXPECT_TRUE(sub->readOnly());
  EXPECT_FALSE(sub->WriteAtomic("1.thumb", Bytes("x")));
  EXPECT_FALSE(fs::exists(tmp.path() + "/cache"));
  folder.SetReadOnly(false);

  ASSERT_TRUE(sub->WriteAtomic("1.thumb", Bytes("one")));
  EXPECT_EQ(fs::status(tmp.path() + "/cache").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(sub->Read("1.thumb"), Bytes("one"));
  EXPECT_FALSE(folder.Exists("1.thumb"));

  // Files of the parent move in whole, replacing what is there; links and folders stay.
  ASSERT_TRUE(folder.WriteAtomic("1.thumb", Bytes("newer")));
  ASSERT_TRUE(folder.WriteAtomic("2.thumb", Bytes("two")));
  fs::create_symlink(tmp.path() + "/2.thumb", tmp.path() + "/3.thumb");
  const std::vector<std::string> names = {"1.thumb", "2.thumb", "3.thumb", "4.thumb"};
  EXPECT_EQ(folder.MoveEachTo(names, *sub), 2);
  EXPECT_EQ(sub->Read("1.thumb"), Bytes("newer"));
  EXPECT_EQ(sub->Read("2.thumb"), Bytes("two"));
  EXPECT_FALSE(sub->Exists("3.thumb"));
  EXPECT_TRUE(fs::is_symlink(tmp.path() + "/3.thumb"));

  // A link (or a file) planted under the subfolder's name: nothing is read or written through it.
  TempDir outside;
  WriteRaw(outside.path() + "/1.thumb", "outside");
  fs::remove_all(tmp.path() + "/cache");
  fs::create_symlink(outside.path(), tmp.path() + "/cache");
  {
    LogCapture log;
    EXPECT_FALSE(sub->Read("1.thumb"));
    EXPECT_FALSE(sub->WriteAtomic("5.thumb", Bytes("x")));
    EXPECT_TRUE(sub->Entries().empty());
    EXPECT_GE(log.CountContaining("is not a folder"), 2);
  }
  EXPECT_FALSE(fs::exists(outside.path() + "/5.thumb"));
  EXPECT_TRUE(fs::exists(outside.path() + "/1.thumb"));
  // Opening the subfolder again cleans no temporary through the link.
  WriteRaw(outside.path() + "/6.thumb.tmp", "someone else's");
  { std::unique_ptr<DataFolder> again = folder.Subfolder("cache"); }
  EXPECT_TRUE(fs::exists(outside.path() + "/6.thumb.tmp"));
}

// Runs with a time zone far from UTC, so a UTC time would be hours off.
TEST(DataFolderTest, LastModifiedIsLocalTime) {
  ScopedTimeZone tz("VLT-05:30");
  TempDir tmp;
  DataFolder folder(tmp.path());
  ASSERT_TRUE(folder.WriteAtomic("1.png", Bytes("x")));
  const std::optional<LocalDateTime> modified = folder.LastModified("1.png");
  ASSERT_TRUE(modified.has_value());

  std::tm tm{};
  tm.tm_year = modified->year - 1900;
  tm.tm_mon = modified->month - 1;
  tm.tm_mday = modified->day;
  tm.tm_hour = modified->hour;
  tm.tm_min = modified->minute;
  tm.tm_sec = modified->second;
  tm.tm_isdst = -1;
  const std::time_t as_local = std::mktime(&tm);  // reads the fields as local time
  EXPECT_LE(std::abs(std::difftime(std::time(nullptr), as_local)), 60.0);
  EXPECT_GE(modified->month, 1);
  EXPECT_LE(modified->month, 12);
}

class ResolveTest : public ::testing::Test {
 protected:
  ResolveTest()
      : xdg_("XDG_DATA_HOME", (tmp_.path() + "/xdg").c_str()),
        state_("XDG_STATE_HOME", (tmp_.path() + "/state").c_str()),
        cache_("XDG_CACHE_HOME", (tmp_.path() + "/cache").c_str()),
        home_("HOME", (tmp_.path() + "/home").c_str()),
        env_("VELURIM_DATA_DIR", nullptr) {}
  std::string At(const std::string& rel) const { return tmp_.path() + "/" + rel; }

  TempDir tmp_;
  ScopedEnv xdg_;
  ScopedEnv state_;
  ScopedEnv cache_;
  ScopedEnv home_;
  ScopedEnv env_;
};

TEST_F(ResolveTest, PrefersOptionThenEnvironmentThenPreferencePath) {
  struct Case {
    std::optional<std::string> cli;
    std::optional<std::string> env;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {At("cli/a/b"), At("env"), At("cli/a/b")},   // parents are created too
      {At("cli") + "/", std::nullopt, At("cli")},  // no trailing separator
      {std::nullopt, At("env"), At("env")},
      {std::string(), At("env"), At("env")},  // an empty option counts as none
      {std::nullopt, "", At("xdg/Radur Iruzeze/Velurim")},
      {std::nullopt, std::nullopt, At("xdg/Radur Iruzeze/Velurim")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnv env("VELURIM_DATA_DIR", c.env ? c.env->c_str() : nullptr);
    LogCapture log;
    const DataFolder::Choice choice = DataFolder::Resolve(c.cli, Platform::PreferenceFolder);
    EXPECT_EQ(choice.dir, c.expected);
    EXPECT_TRUE(choice.lasting);
    EXPECT_TRUE(fs::is_directory(choice.dir));
    EXPECT_EQ(log.lines().size(), 0u);
  }
}

// The backend's preference path is asked only when neither the option nor the environment names
// a folder (SDL creates it when asked); a backend without one has its reason logged, and the
// fallback folder is used.
TEST_F(ResolveTest, AsksTheBackendForThePreferencePathOnlyWhenNeeded) {
  int asked = 0;
  const DataFolder::PreferencePathSource none = [&] {
    ++asked;
    return DataFolder::PreferencePath{"", "no home for preferences"};
  };
  {
    ScopedEnv env("VELURIM_DATA_DIR", At("env").c_str());
    EXPECT_EQ(DataFolder::Resolve(At("cli"), none).dir, At("cli"));
    EXPECT_EQ(DataFolder::Resolve(std::nullopt, none).dir, At("env"));
    EXPECT_EQ(asked, 0);
  }
  LogCapture log;
  const DataFolder::Choice choice = DataFolder::Resolve(std::nullopt, none);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(choice.lasting);
  EXPECT_EQ(choice.dir, At("state/velurim"));
  EXPECT_EQ(log.CountContaining("the preference path: no home for preferences"), 1);
}

// An unusable folder falls back to the user's own folder in the state folder, else in the cache
// folder, the same in every run (so what is saved there is found again), made 0700. A fallback
// that is a link, another user's, or under a file is passed over; one of the user's own with a
// wider mode is narrowed. With none, nothing lasts: the chosen folder is kept as it is.
TEST_F(ResolveTest, AnUnusableFolderFallsBackToTheUsersOwnLastingFolder) {
  WriteRaw(At("a-file"), "x");
  struct Case {
    const char* name;
    std::function<void()> prepare;  // the state and cache folders before the runs
    std::string expected;           // empty: nothing lasts
    std::vector<std::pair<const char*, const char*>> env;  // further variables for the case
  };
  const std::vector<Case> cases = {
      {"the state folder", [] {}, At("state/velurim"), {}},
      {"the state folder, made before with a wider mode",
       [&] {
         fs::create_directories(At("state/velurim"));
         fs::permissions(At("state/velurim"), fs::perms::all);
       },
       At("state/velurim"),
       {}},
      {"the state folder is a file: the cache folder",
       [&] { WriteRaw(At("state"), "x"); },
       At("cache/velurim"),
       {}},
      {"a link under the state folder's name: the cache folder",
       [&] {
         fs::create_directories(At("elsewhere"));
         fs::create_directories(At("state"));
         fs::create_directory_symlink(At("elsewhere"), At("state/velurim"));
       },
       At("cache/velurim"),
       {}},
      {"another user's state folder: the cache folder",
       [&] {
         fs::create_directories(At("state/velurim"));
         if (::geteuid() == 0) {
           ASSERT_EQ(::chown(At("state/velurim").c_str(), 65534, 65534), 0);
         } else {
           fs::remove(At("state/velurim"));
           WriteRaw(At("state/velurim"), "x");  // without root: a file stands for it
         }
       },
       At("cache/velurim"),
       {}},
      {"no XDG folders: under HOME",
       [] {},
       At("home/.local/state/velurim"),
       {{"XDG_STATE_HOME", nullptr}, {"XDG_CACHE_HOME", "relative/is/ignored"}}},
      {"neither folder can be had",
       [&] {
         WriteRaw(At("state"), "x");
         WriteRaw(At("cache"), "x");
       },
       "",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* sub : {"state", "cache", "home", "elsewhere"}) fs::remove_all(At(sub));
    std::vector<std::unique_ptr<ScopedEnv>> env;
    for (const auto& [name, value] : c.env) env.push_back(std::make_unique<ScopedEnv>(name, value));
    c.prepare();
    for (const std::string& bad : {At("a-file/sub"), At("a-file")}) {
      SCOPED_TRACE(bad);
      for (int run = 0; run < 2; ++run) {
        LogCapture log;
        const DataFolder::Choice choice = DataFolder::Resolve(bad, Platform::PreferenceFolder);
        EXPECT_EQ(log.Count(LogLevel::kError), 1);
        if (c.expected.empty()) {
          EXPECT_FALSE(choice.lasting);
          EXPECT_EQ(choice.dir, bad) << "the chosen folder, as it is";
          continue;
        }
        EXPECT_TRUE(choice.lasting);
        EXPECT_EQ(choice.dir, c.expected) << "run " << run << ": the same folder every run";
        ASSERT_TRUE(fs::is_directory(fs::symlink_status(choice.dir)));
        EXPECT_EQ(fs::status(choice.dir).permissions() & fs::perms::all, fs::perms::owner_all)
            << "the fallback is private (0700)";
      }
    }
  }
}

}  // namespace
}  // namespace vel
