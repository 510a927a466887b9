// A saved-pictures store over a fresh temporary data folder, in a fresh app context (the
// settings at their cold-start defaults, the store and the preferences as its services) for each
// process.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/color.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/png_codec.h"
#include "platform/storage/prefs_store.h"
#include "session/app_context.h"
#include "session/pref_keys.h"
#include "store/saved_pictures.h"

namespace vel::testing {

class StudioStoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velurim-studio-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    dir = made;
    Reopen();
  }
  void TearDown() override {
    ctx.services.pictures = nullptr;
    ctx.services.prefs = nullptr;
    store.reset();
    prefs.reset();
    folder.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // A new process over the same folder: the preferences are saved and loaded again, the app
  // state starts from its defaults.
  void Restart() {
    ASSERT_TRUE(prefs->Save());
    Reopen();
  }

  // A new process over the same folder after a kill: nothing is saved on the way out, so only
  // what the operations themselves put on the disk is there.
  void RestartAfterKill() { Reopen(); }

  // A small colour layer PNG whose pixels carry `shade`.
  static std::vector<uint8_t> Png(uint8_t shade, int w = 4, int h = 3) {
    std::vector<Rgba32> px(static_cast<size_t>(w * h), Rgba32{shade, 0, 0, 255});
    return EncodePngRgba(px, w, h);
  }

  // The decoded pixels of PNG bytes (empty when absent or not a PNG): saved files carry a text
  // chunk beside the pixels, so files are compared by what they show.
  static std::vector<Rgba32> Pixels(const std::optional<std::vector<uint8_t>>& png) {
    if (!png) return {};
    std::string why;
    std::optional<DecodedImage> image = DecodePng(*png, &why);
    return image ? image->pixels : std::vector<Rgba32>{};
  }

  // Sets the file's last-modified time to noon on the given local date.
  void SetDate(int number, int year, int month, int day = 15) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    utimbuf times{t, t};
    const std::string path = dir + "/" + SavedPictures::FileName(number);
    ASSERT_EQ(utime(path.c_str(), &times), 0) << path;
    // The store keeps the date it wrote: it is moved with the file.
    prefs->SetString(prefkeys::SavedDateKey(number), std::to_string(t));
    ASSERT_TRUE(prefs->Save());
  }

  std::string dir;
  std::unique_ptr<DataFolder> folder;
  std::unique_ptr<PrefsStore> prefs;
  std::unique_ptr<SavedPictures> store;
  // The process's app context: made anew by every (re)start.
  AppContext ctx;

 private:
  void Reopen() {
    store.reset();
    prefs.reset();
    folder = std::make_unique<DataFolder>(dir);
    prefs = std::make_unique<PrefsStore>(*folder);
    store = std::make_unique<SavedPictures>(*prefs, *folder);
    // The test's own engine and what it lends its components outlive the processes.
    Engine* engine = ctx.services.engine;
    const PlatformServices platform = ctx.services.platform;
    ctx = AppContext{};
    ctx.services.engine = engine;
    ctx.services.platform = platform;
    ctx.services.prefs = prefs.get();
    ctx.services.pictures = store.get();
  }
};

}  // namespace vel::testing
