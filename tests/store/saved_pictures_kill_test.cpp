// The saved-pictures store killed between the steps of its writes: a child process runs one
// save, overwrite or delete and ends at once (_exit, nothing flushed or saved on the way out)
// just before a chosen step of a chosen WriteAtomic; the parent then opens the folder afresh as
// the next start would. Every step of every write of each operation is tried.
//
// What must hold after any such kill: every picture saved before is listed and shows its
// pixels; the picture being saved is listed exactly when its file is there (a file the store
// lost is listed again); an overwritten picture shows the old pixels or the new, whole; no
// temporary is left; and the next save takes a number no picture has had.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

#include "session/pref_keys.h"
#include "store/saved_pictures.h"
#include "tests/support/studio_fixture.h"

namespace vel {
namespace {

class SavedPicturesKillTest : public testing::StudioStoreFixture {
 protected:
  // An empty folder and a new process, then pictures 1 and 2 saved and the process started
  // again: the state each kill point starts from.
  void StartAgainWithTwoPictures() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    RestartAfterKill();
    EXPECT_EQ(store->SaveNew(Png(1), "a"), 1);
    EXPECT_EQ(store->SaveNew(Png(2), "b"), 2);
    RestartAfterKill();
  }
};
using Step = DataFolder::WriteStep;

constexpr int kKilledExit = 99;
constexpr Step kSteps[] = {Step::kCreateTemporary, Step::kWriteTemporary, Step::kSyncTemporary,
                           Step::kRename, Step::kSyncFolder};

// How a child run ended.
struct ChildRun {
  bool killed = false;     // it reached the kill point
  bool succeeded = false;  // otherwise: what the operation returned
};

// Runs `operation` in a child over `folder` (the fixture's store's), ended just before `step` of
// its `call`-th WriteAtomic (1-based).
ChildRun RunKilledAt(DataFolder& folder, int call, Step step,
                     const std::function<bool()>& operation) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    int calls = 0;
    folder.SetWriteStepHookForTesting([&](std::string_view, Step at) {
      if (at == Step::kCreateTemporary) ++calls;
      if (calls == call && at == step) _exit(kKilledExit);
      return true;
    });
    _exit(operation() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "the child crashed (status " << status << ")";
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return {code == kKilledExit, code == 0};
}

std::set<int32_t> Listed(SavedPictures& store) {
  std::set<int32_t> out;
  for (const SavedPictureEntry& e : store.Enumerate()) out.insert(e.number);
  return out;
}

bool HasTemporaries(const std::string& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".tmp") return true;
  }
  return false;
}

// Calls `each(call, step)` for every step of every write, from the first write on, until a run
// is no longer killed (the operation has no more writes). The count of kill points tried.
template <class Each>
int ForEachKillPoint(Each each) {
  int tried = 0;
  for (int call = 1; call < 10; ++call) {
    for (Step step : kSteps) {
      if (!each(call, step)) return tried;
      ++tried;
    }
  }
  ADD_FAILURE() << "an operation took more than 9 writes";
  return tried;
}

TEST_F(SavedPicturesKillTest, ANewPictureIsListedWholeOrNotAtAllAndItsNumberIsNotIssuedTwice) {
  const std::vector<Rgba32> shade1 = Pixels(Png(1)), shade2 = Pixels(Png(2)),
                            shade3 = Pixels(Png(3));
  const int tried = ForEachKillPoint([&](int call, Step step) {
    SCOPED_TRACE("write " + std::to_string(call) + ", step " +
                 std::to_string(static_cast<int>(step)));
    StartAgainWithTwoPictures();
    store->Enumerate();  // as My Studio does on the way to the save

    const ChildRun run =
        RunKilledAt(*folder, call, step, [&] { return store->SaveNew(Png(3), "c") == 3; });
    if (!run.killed) {
      EXPECT_TRUE(run.succeeded);
    }
    RestartAfterKill();
    const std::set<int32_t> listed = Listed(*store);
    EXPECT_FALSE(HasTemporaries(dir));
    EXPECT_TRUE(listed.count(1) && listed.count(2));
    EXPECT_EQ(Pixels(folder->Read("1.png")), shade1);
    EXPECT_EQ(Pixels(folder->Read("2.png")), shade2);
    const bool third = listed.count(3) > 0;
    EXPECT_EQ(third, folder->Exists("3.png"));
    if (!run.killed) {
      EXPECT_TRUE(third) << "a save that returned is not listed";
    }
    if (third) {
      EXPECT_EQ(Pixels(folder->Read("3.png")), shade3);
      EXPECT_EQ(store->LineArtName(3), "c");
    }
    EXPECT_EQ(store->SaveNew(Png(4), "d"), third ? 4 : 3);
    EXPECT_EQ(Listed(*store).size(), third ? 4u : 3u);
    return run.killed;
  });
  // The picture's file, the store's backup and the store itself.
  EXPECT_EQ(tried, 15);
}

// The date follows the pixels into the store: a kill between them leaves the new pixels under
// the old date, never the old pixels under the new one.
TEST_F(SavedPicturesKillTest, AnOverwrittenPictureShowsTheOldPixelsOrTheNewNeverHalf) {
  const std::vector<Rgba32> before = Pixels(Png(1)), after = Pixels(Png(9));
  ASSERT_EQ(store->SaveNew(Png(1), "a"), 1);
  const int tried = ForEachKillPoint([&](int call, Step step) {
    SCOPED_TRACE("write " + std::to_string(call) + ", step " +
                 std::to_string(static_cast<int>(step)));
    EXPECT_TRUE(folder->WriteAtomic("1.png", Png(1)));
    SetDate(1, 2025, 1);
    RestartAfterKill();
    const ChildRun run =
        RunKilledAt(*folder, call, step, [&] { return store->SaveOver(1, Png(9)); });
    RestartAfterKill();
    EXPECT_FALSE(HasTemporaries(dir));
    const std::vector<SavedPictureEntry> listed = store->Enumerate();
    EXPECT_EQ(listed.size(), 1u);
    const bool oldDate = !listed.empty() && listed[0].modified.year == 2025;
    const std::vector<Rgba32> shown = Pixels(folder->Read("1.png"));
    if (run.killed && call == 1 && step <= Step::kRename) {
      EXPECT_EQ(shown, before);
      EXPECT_TRUE(oldDate);
    } else {
      EXPECT_EQ(shown, after);
    }
    if (!run.killed) {
      EXPECT_TRUE(run.succeeded);
      EXPECT_FALSE(oldDate) << "a finished overwrite keeps the old date";
    }
    return run.killed;
  });
  // The picture's file, the store's backup and the store itself.
  EXPECT_EQ(tried, 15);
}

TEST_F(SavedPicturesKillTest, ADeletedNumberStaysOutAndIsNeverIssuedAgain) {
  const int tried = ForEachKillPoint([&](int call, Step step) {
    SCOPED_TRACE("write " + std::to_string(call) + ", step " +
                 std::to_string(static_cast<int>(step)));
    StartAgainWithTwoPictures();
    const ChildRun run = RunKilledAt(*folder, call, step, [&] { return store->Delete(1); });
    if (!run.killed) {
      EXPECT_TRUE(run.succeeded);
    }
    RestartAfterKill();
    EXPECT_FALSE(HasTemporaries(dir));
    // The file goes before the store is written: a kill at any write leaves 1 out.
    EXPECT_EQ(Listed(*store), std::set<int32_t>{2});
    EXPECT_FALSE(store->Load(1));
    EXPECT_EQ(store->SaveNew(Png(3), "c"), 3);
    return run.killed;
  });
  // The store's backup and the store.
  EXPECT_EQ(tried, 10);
}

}  // namespace
}  // namespace vel
