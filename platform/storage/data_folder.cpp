#include "platform/storage/data_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/engine/log.h"

namespace vel {
namespace {

constexpr std::string_view kTempSuffix = ".tmp";
constexpr size_t kMaxNameLength = 200;  // leaves room for the suffix under NAME_MAX (255)
constexpr const char* kEnvDataDir = "VELURIM_DATA_DIR";

// False when the tests' hook fails this step.
bool StepAllowed(const DataFolder::WriteStepHook& hook, std::string_view name,
                 DataFolder::WriteStep step) {
  return !hook || hook(name, step);
}

// Writes `bytes` to `path` in place, for putting a file back after a failed persist. Like the
// temporaries, never through a link planted under the name.
bool WriteInPlace(const std::string& path, const std::vector<uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    return false;
  }
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string StripTrailingSeparators(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string ErrnoText(int err) {
  return std::string(std::strerror(err));
}

// Flushes the folder's entry list so that a rename or a new entry in it survives a power cut.
// False (logged) when the folder cannot be opened or its flush fails; a file system that cannot
// flush a folder at all (EINVAL, ENOTSUP) keeps its entries as it keeps them, and counts as done.
bool SyncFolder(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    Log::Error("data folder: cannot open " + dir + " to sync it: " + ErrnoText(errno));
    return false;
  }
  bool ok = true;
  if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
    Log::Error("data folder: cannot sync " + dir + ": " + ErrnoText(errno));
    ok = false;
  }
  ::close(fd);
  return ok;
}

std::string ParentOf(const std::string& dir) {
  const size_t slash = dir.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : dir.substr(0, slash);
}

// Makes `dir` and its parents; true when it exists as a folder afterwards. Each folder made
// here is made durable in its parent (the parent's entry list flushed), so that a power cut
// does not take a folder away with the files saved in it.
bool MakeFolder(const std::string& dir, std::string* error) {
  std::vector<std::string> made;  // innermost first
  std::error_code ec;
  for (std::string d = dir; !d.empty() && d != "/" && d != ".";) {
    struct stat st {};
    if (::lstat(d.c_str(), &st) == 0 || errno != ENOENT) break;
    made.push_back(d);
    const std::string up = ParentOf(d);
    if (up == d) break;
    d = up;
  }
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    *error = ec.message();
    return false;
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    *error = "not a folder";
    return false;
  }
  // A failed flush is logged; the folder is there and is used (its files are flushed on their
  // own), as refusing it would put this run's saves into a temporary folder.
  for (auto it = made.rbegin(); it != made.rend(); ++it) SyncFolder(ParentOf(*it));
  return true;
}

// True when the process may create and replace files in `dir`. access() answers for the
// effective user; a read-only file system answers EROFS even for root.
bool Writable(const std::string& dir, std::string* error) {
  if (::access(dir.c_str(), W_OK | X_OK) == 0) return true;
  *error = "not writable: " + ErrnoText(errno);
  return false;
}

#ifndef __EMSCRIPTEN__  // the browser has no fallback folder (LastingFallbackFolder)
// Makes `dir` and each missing parent with mode 0700 (the base folders of the XDG layout are
// made so too); true when it exists as a folder afterwards.
bool MakePrivateFolder(const std::string& dir, std::string* error) {
  std::error_code ec;
  const std::filesystem::path path(dir);
  std::filesystem::path at;
  for (const std::filesystem::path& part : path) {
    at /= part;
    if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) {
      *error = "cannot make " + at.string() + ": " + ErrnoText(errno);
      return false;
    }
  }
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) {
    *error = ErrnoText(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *error = S_ISLNK(st.st_mode) ? "a link, not a folder" : "not a folder";
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    *error = "not this user's own";
    return false;
  }
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) {
    *error = "others may write to it and its mode cannot be narrowed: " + ErrnoText(errno);
    return false;
  }
  return true;
}

// An absolute XDG base folder from `variable`, else `home_relative` under $HOME; empty when
// neither is known.
std::string XdgBase(const char* variable, const char* home_relative) {
  if (const char* v = std::getenv(variable); v && v[0] == '/') return v;
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return std::string(home) + "/" + home_relative;
  return {};
}

#endif

// The user's own fallback folder, the same in every run (see Resolve); empty when none can be
// had, with the reasons in `error`.
std::string LastingFallbackFolder(const std::string& chosen, std::string* error) {
#ifdef __EMSCRIPTEN__
  (void)chosen;
  *error = "the browser keeps nothing outside the preference path";
  return {};
#else
  std::string reasons;
  for (const auto& [variable, relative] :
       {std::pair{"XDG_STATE_HOME", ".local/state"}, std::pair{"XDG_CACHE_HOME", ".cache"}}) {
    const std::string base = XdgBase(variable, relative);
    if (base.empty()) {
      reasons += std::string(reasons.empty() ? "" : "; ") + "no " + variable + " and no HOME";
      continue;
    }
    const std::string dir = StripTrailingSeparators(base + "/velurim");
    if (dir == chosen) continue;  // the folder that just failed
    std::string why;
    if (MakePrivateFolder(dir, &why) && Writable(dir, &why)) return dir;
    reasons += std::string(reasons.empty() ? "" : "; ") + dir + ": " + why;
  }
  *error = reasons;
  return {};
#endif
}

// The names of this process's temporaries: "<name>.<pid>-<n>.tmp", n counting up in each
// DataFolder, so that no other process (another instance on the same folder, say) can hold the
// same name; a name another DataFolder of this process holds is passed over (O_EXCL).
std::string TemporaryName(const std::string& path, uint64_t n) {
  return path + "." + std::to_string(::getpid()) + "-" + std::to_string(n) +
         std::string(kTempSuffix);
}

// The writer's lock of each folder this process has opened, by the folder's identity: one
// flock (LOCK_EX) per folder, shared by every DataFolder of the process over it (an flock is
// held by an open file, so a second open in the same process would otherwise refuse itself).
struct HeldLock {
  int fd = -1;
  int users = 0;
};
std::mutex g_locks_mutex;
std::map<std::pair<uint64_t, uint64_t>, HeldLock>& HeldLocks() {
  static std::map<std::pair<uint64_t, uint64_t>, HeldLock> locks;
  return locks;
}

}  // namespace

DataFolder::Choice DataFolder::Resolve(const std::optional<std::string>& cli_dir,
                                       const PreferencePathSource& preference) {
  std::string chosen;
  std::string source;
  std::string error;
  if (cli_dir && !cli_dir->empty()) {
    chosen = *cli_dir;
    source = "--data-dir";
  } else if (const char* env = std::getenv(kEnvDataDir); env && *env) {
    chosen = env;
    source = kEnvDataDir;
  } else {
    PreferencePath pref = preference ? preference() : PreferencePath{};
    chosen = std::move(pref.dir);
    source = "the preference path";
    if (chosen.empty()) error = pref.error.empty() ? "no preference path" : pref.error;
  }

  if (!chosen.empty()) {
    chosen = StripTrailingSeparators(std::move(chosen));
    if (MakeFolder(chosen, &error) && Writable(chosen, &error)) return {chosen, true};
  }

  std::string fallback_error;
  const std::string fallback = LastingFallbackFolder(chosen, &fallback_error);
  const std::string what = chosen.empty() ? source : chosen + " (" + source + ")";
  if (fallback.empty()) {
    // Nowhere to keep anything: the chosen folder is read as it is and never written; saves
    // are refused and the child is told.
    Log::Error("data folder: cannot use " + what + ": " + error + ", and no fallback folder (" +
               fallback_error + "); nothing will be kept");
    // Without any path, one that can never be a folder: every read finds nothing.
    return {chosen.empty() ? std::string("/dev/null/velurim") : chosen, false};
  }
  Log::Error("data folder: cannot use " + what + ": " + error + "; using the fallback folder " +
             fallback);
  return {fallback, true};
}

DataFolder::DataFolder(std::string dir) : dir_(StripTrailingSeparators(std::move(dir))) {
  writer_ = TakeWriterLock();
  if (writer_) CleanStaleTemporaries();
}

DataFolder::DataFolder(std::string dir, const DataFolder* parent)
    : dir_(StripTrailingSeparators(std::move(dir))), parent_(parent) {}

DataFolder::~DataFolder() {
  if (!lock_key_) return;
  std::lock_guard<std::mutex> guard(g_locks_mutex);
  auto it = HeldLocks().find(*lock_key_);
  if (it == HeldLocks().end() || --it->second.users > 0) return;
  ::close(it->second.fd);  // releases the flock
  HeldLocks().erase(it);
}

bool DataFolder::TakeWriterLock() {
  const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;  // nothing to share: every operation reports the missing folder
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return true;
  }
  const std::pair<uint64_t, uint64_t> key{static_cast<uint64_t>(st.st_dev),
                                          static_cast<uint64_t>(st.st_ino)};
  std::lock_guard<std::mutex> guard(g_locks_mutex);
  auto it = HeldLocks().find(key);
  if (it != HeldLocks().end()) {
    ::close(fd);
    ++it->second.users;
    lock_key_ = key;
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      Log::Error("data folder: " + dir_ +
                 " is in use by another Velurim; this one shows it and writes nothing");
      return false;
    }
    // A file system without locks (some network ones): nothing can be told; written as before.
    Log::Warning("data folder: cannot lock " + dir_ + ": " + ErrnoText(err) +
                 "; another instance would not be noticed");
    return true;
  }
  HeldLocks()[key] = HeldLock{fd, 1};
  lock_key_ = key;
  return true;
}

bool DataFolder::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  if (name.front() == '.') return false;
  if (name.find("..") != std::string_view::npos) return false;
  if (EndsWith(name, kTempSuffix)) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

bool DataFolder::CheckName(std::string_view name, std::string_view op) {
  if (IsValidName(name)) return true;
  std::string shown;
  for (char c : name.substr(0, 64)) {
    if (c >= 0x20 && c < 0x7f) {
      shown += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
      shown += hex;
    }
  }
  Log::Error("data folder: " + std::string(op) + " refused the invalid file name \"" + shown +
             "\"");
  assert(false && "invalid data file name: names are [A-Za-z0-9._-], no leading '.', no '..'");
  return false;
}

std::string DataFolder::JoinPath(std::string_view name) const {
  std::string path = dir_;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string DataFolder::PathOf(std::string_view name) const {
  if (!CheckName(name, "PathOf")) return {};
  return JoinPath(name);
}

std::optional<std::vector<uint8_t>> DataFolder::Read(std::string_view name, uint64_t max_bytes,
                                                     std::string* why) const {
  auto report = [why](std::string text) {
    if (why) {
      *why = std::move(text);
    } else {
      Log::Error(std::move(text));
    }
  };
  if (!CheckName(name, "Read")) return std::nullopt;
  if (!Usable(false)) return std::nullopt;
  const std::string path = JoinPath(name);
  // O_NOFOLLOW: a link planted under a picture's name is refused, never read through.
  // O_NONBLOCK: a FIFO planted under the name cannot block the open (it is refused below).
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ELOOP) {
      report("data folder: " + path + " is a link; not followed");
    } else if (errno != ENOENT) {
      report("data folder: cannot open " + path + ": " + ErrnoText(errno));
    }
    return std::nullopt;
  }
  FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    report("data folder: cannot open " + path + ": " + ErrnoText(errno));
    ::close(fd);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    report("data folder: " + path + " is not a readable file");
    std::fclose(f);
    return std::nullopt;
  }
  auto refuse_oversized = [&](uint64_t size) {
    report("data folder: " + path + " is over " + std::to_string(max_bytes) + " bytes (" +
           std::to_string(size) + "), more than a file of its kind holds; not read");
    std::fclose(f);
    return std::nullopt;
  };
  if (static_cast<uint64_t>(st.st_size) > max_bytes) return refuse_oversized(st.st_size);
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  uint8_t chunk[64 * 1024];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + n);
    // Growing while it is read: never more than the limit is taken.
    if (bytes.size() > max_bytes) return refuse_oversized(bytes.size());
  }
  const bool failed = std::ferror(f) != 0;
  const int err = errno;
  std::fclose(f);
  if (failed) {
    report("data folder: cannot read " + path + ": " + ErrnoText(err));
    return std::nullopt;
  }
  return bytes;
}

std::optional<uint64_t> DataFolder::Size(std::string_view name) const {
  if (!CheckName(name, "Size")) return std::nullopt;
  struct stat st {};
  if (::lstat(JoinPath(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

bool DataFolder::Exists(std::string_view name) const {
  if (!CheckName(name, "Exists")) return false;
  struct stat st {};
  return ::lstat(JoinPath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DataFolder::Taken(std::string_view name) const {
  if (!CheckName(name, "Taken")) return true;
  struct stat st {};
  return ::lstat(JoinPath(name).c_str(), &st) == 0 || errno != ENOENT;
}

std::optional<LocalDateTime> DataFolder::LastModified(std::string_view name) const {
  if (!CheckName(name, "LastModified")) return std::nullopt;
  struct stat st {};
  if (::lstat(JoinPath(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return ToLocalDateTime(st.st_mtime);
}

std::vector<std::optional<FileStamp>> DataFolder::StampEach(
    std::span<const std::string> names) const {
  std::vector<std::optional<FileStamp>> out(names.size());
  if (names.empty()) return out;
  const int dir = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (!CheckName(names[i], "StampEach")) continue;
    struct stat st {};
    if (::fstatat(dir, names[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    out[i] =
        FileStamp{static_cast<uint64_t>(st.st_size),
                  static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
  }
  ::close(dir);
  return out;
}

std::optional<FileStamp> DataFolder::Stamp(std::string_view name) const {
  if (!CheckName(name, "Stamp")) return std::nullopt;
  struct stat st {};
  if (::stat(JoinPath(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{static_cast<uint64_t>(st.st_size),
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

bool DataFolder::RefusedReadOnly(std::string_view name, std::string_view op) const {
  if (!readOnly()) return false;
  Log::Error(
      "data folder: " + std::string(op) + " " + JoinPath(name) + " refused: " +
      (writer() ? "the folder is read-only in this run" : "another Velurim owns the folder"));
  return true;
}

bool DataFolder::WriteAtomic(std::string_view name, std::span<const uint8_t> bytes) {
  if (!CheckName(name, "WriteAtomic")) return false;
  if (RefusedReadOnly(name, "WriteAtomic")) return false;
  if (!Usable(true)) return false;
  const std::string path = JoinPath(name);
  const std::string temp = TemporaryName(path, ++temp_count_);

  // The temporary is always a new file of our own under a name no other process uses: O_EXCL
  // and O_NOFOLLOW refuse whatever sits under it (a planted link is never followed out of the
  // folder); a name found taken is passed over for the next one.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  if (!StepAllowed(Top().write_step_hook_, name, WriteStep::kCreateTemporary)) {
    Log::Error("data folder: cannot write " + path + " (create temporary): " + ErrnoText(ENOSPC) +
               "; the old file is kept");
    return false;
  }
  std::string temp_used = temp;
  int fd = ::open(temp_used.c_str(), kFlags, 0600);
  for (int tries = 0; fd < 0 && errno == EEXIST && tries < 8; ++tries) {
    temp_used = TemporaryName(path, ++temp_count_);
    fd = ::open(temp_used.c_str(), kFlags, 0600);
  }
  if (fd < 0) {
    const int err = errno;
    Log::Error("data folder: cannot write " + path + " (create temporary): " + ErrnoText(err) +
               "; the old file is kept");
    return false;
  }
  return WriteAtomicThrough(name, bytes, fd, temp_used);
}

bool DataFolder::WriteAtomicThrough(std::string_view name, std::span<const uint8_t> bytes, int fd,
                                    const std::string& temp) {
  const std::string path = JoinPath(name);
  auto fail = [&](std::string_view what, int err) {
    std::remove(temp.c_str());
    Log::Error("data folder: cannot write " + path + " (" + std::string(what) +
               "): " + ErrnoText(err) + "; the old file is kept");
    return false;
  };
  FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    const int err = errno;
    ::close(fd);
    return fail("create temporary", err);
  }
  const size_t to_write = std::min(bytes.size(), Top().write_failure_after_.value_or(bytes.size()));
  const char* step = nullptr;
  int err = 0;
  if (!StepAllowed(Top().write_step_hook_, name, WriteStep::kWriteTemporary)) {
    step = "write";
    err = ENOSPC;
  }
  if (!step && to_write > 0 && std::fwrite(bytes.data(), 1, to_write, f) != to_write) {
    step = "write";
    err = errno;
  }
  if (!step && std::fflush(f) != 0) {
    step = "flush";
    err = errno;
  }
  if (!step && to_write < bytes.size()) {  // the injected failure: as if the disk were full
    step = "write";
    err = ENOSPC;
  }
  if (!step && !StepAllowed(Top().write_step_hook_, name, WriteStep::kSyncTemporary)) {
    step = "sync";
    err = EIO;
  }
  // Where a persist hook makes the folder durable (the browser) the file systems' own flushes
  // are left to it: Emscripten's fsync of a file in IndexedDB's mount copies the whole folder
  // and suspends the program meanwhile, even where the caller must not wait (a hidden page).
  if (!step && !Top().persist_hook_ && ::fsync(fileno(f)) != 0) {
    step = "sync";
    err = errno;
  }
  if (std::fclose(f) != 0 && !step) {
    step = "close";
    err = errno;
  }
  if (step) return fail(step, err);
  const bool had_old = Exists(name);
  // What is durable now, to put back should the new file not become durable: in the browser
  // the old bytes (its in-memory folder has no hard links), on a disk a second name of the old
  // file (a hard link, no copy), removed once the new file is durable.
  std::optional<std::vector<uint8_t>> previous;
  std::string backup;
  if (had_old && Top().persist_hook_) {
    previous = Read(name);
    if (!previous) return fail("read the old file", EIO);
  } else if (had_old) {
    backup = TemporaryName(path, ++temp_count_);
    if (::link(path.c_str(), backup.c_str()) != 0) backup.clear();  // no hard links here
  }
  auto drop_backup = [&] {
    if (!backup.empty()) ::unlink(backup.c_str());
  };
  if (!StepAllowed(Top().write_step_hook_, name, WriteStep::kRename)) {
    drop_backup();
    return fail("rename", EIO);
  }
  // rename() replaces a link under the name by the new file; it never writes through it.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int rename_err = errno;
    drop_backup();
    return fail("rename", rename_err);
  }
  // The rename is durable only once the folder's entry list is: until then a power cut can
  // undo it, so a failed flush is a failed write, the folder put back as it was.
  if (!StepAllowed(Top().write_step_hook_, name, WriteStep::kSyncFolder) ||
      (!Top().persist_hook_ && !SyncFolder(dir_))) {
    bool restored = false;
    if (!had_old) {
      restored = ::unlink(path.c_str()) == 0;
    } else if (!backup.empty()) {
      restored = std::rename(backup.c_str(), path.c_str()) == 0;
      if (restored) backup.clear();
    } else if (previous) {
      restored = WriteInPlace(path, *previous);
    }
    drop_backup();
    SyncFolder(dir_);
    Log::Error("data folder: " + path + " could not be made durable (the folder's sync failed); " +
               (restored ? (had_old ? "the old file is back" : "the new file is removed")
                         : "the new file stays, reported as not saved"));
    return false;
  }
  drop_backup();
  if (Top().persist_hook_ && !Top().persist_hook_(std::span<const std::string>(&path, 1))) {
    const bool restored = previous ? WriteInPlace(path, *previous) : ::unlink(path.c_str()) == 0;
    Log::Error("data folder: " + path + " could not be made durable (storage full?); " +
               (restored ? "the old file is kept" : "cannot put the old file back"));
    return false;
  }
  return true;
}

bool DataFolder::Delete(std::string_view name) {
  if (!CheckName(name, "Delete")) return false;
  if (RefusedReadOnly(name, "Delete")) return false;
  // Nothing can be under a name in a subfolder that is not there (or is not a real one).
  if (!Usable(false)) return true;
  const std::string path = JoinPath(name);
  std::optional<std::vector<uint8_t>> previous;
  if (Top().persist_hook_ && Exists(name)) previous = Read(name);
  if (::unlink(path.c_str()) == 0) {
    if (!Top().persist_hook_ || Top().persist_hook_(std::span<const std::string>(&path, 1)))
      return true;
    const bool restored = previous && WriteInPlace(path, *previous);
    Log::Error("data folder: the removal of " + path + " could not be made durable; " +
               (restored ? "the file is kept" : "cannot put the file back"));
    return false;
  }
  if (errno == ENOENT) return true;
  Log::Error("data folder: cannot delete " + path + ": " + ErrnoText(errno));
  return false;
}

bool DataFolder::MoveAsideIfFolder(std::string_view name) {
  if (!CheckName(name, "MoveAsideIfFolder") || readOnly() || !Usable(false)) return false;
  const std::string path = JoinPath(name);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  for (int n = 1; n <= 100; ++n) {
    const std::string aside = path + ".aside" + std::to_string(n);
    struct stat taken {};
    if (::lstat(aside.c_str(), &taken) == 0 || errno != ENOENT) continue;
    if (std::rename(path.c_str(), aside.c_str()) != 0) break;
    SyncFolder(dir_);
    Log::Warning("data folder: a folder sat where " + path + " is kept; moved aside to " + aside);
    return true;
  }
  Log::Error("data folder: a folder sits where " + path +
             " is kept and cannot be moved aside: " + ErrnoText(errno));
  return false;
}

std::unique_ptr<DataFolder> DataFolder::Subfolder(std::string_view name) const {
  if (!CheckName(name, "Subfolder")) return nullptr;
  // Made without the constructor's clean-up, which would list whatever a link planted under
  // the name points to: only a real folder is cleaned.
  std::unique_ptr<DataFolder> sub(new DataFolder(JoinPath(name), this));
  if (writer() && sub->Usable(false)) sub->CleanStaleTemporaries();
  return sub;
}

bool DataFolder::Usable(bool make) const {
  if (!parent_) return true;
  struct stat st {};
  if (::lstat(dir_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    Log::Error("data folder: " + dir_ + " is not a folder (a link or a file); not used");
    return false;
  }
  if (errno != ENOENT || !make) return false;
  if (::mkdir(dir_.c_str(), 0700) == 0) {
    // The new folder is made durable in its parent before anything is saved in it.
    if (!SyncFolder(parent_->dir_)) {
      ::rmdir(dir_.c_str());
      return false;
    }
    return Usable(false);
  }
  if (errno == EEXIST) return Usable(false);
  Log::Error("data folder: cannot make " + dir_ + ": " + ErrnoText(errno));
  return false;
}

int DataFolder::MoveEachTo(std::span<const std::string> names, DataFolder& to) {
  if (names.empty()) return 0;
  if (RefusedReadOnly(names.front(), "MoveEachTo") ||
      to.RefusedReadOnly(names.front(), "MoveEachTo") || !Usable(false) || !to.Usable(true))
    return 0;
  int moved = 0;
  std::vector<std::string> changed;  // both names of each file moved
  for (const std::string& name : names) {
    if (!CheckName(name, "MoveEachTo")) continue;
    const std::string from = JoinPath(name);
    struct stat st {};
    // Only regular files: a link is never moved (nor followed).
    if (::lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::rename(from.c_str(), to.JoinPath(name).c_str()) == 0) {
      ++moved;
      changed.push_back(from);
      changed.push_back(to.JoinPath(name));
    } else {
      Log::Warning("data folder: cannot move " + from + " to " + to.dir_ + ": " + ErrnoText(errno));
    }
  }
  if (moved > 0) {
    SyncFolder(to.dir_);
    SyncFolder(dir_);
  }
  if (moved > 0 && Top().persist_hook_ && !Top().persist_hook_(changed))
    Log::Warning("data folder: moving " + std::to_string(moved) +
                 " file(s) could not be made durable; tried again next time");
  return moved;
}

void DataFolder::CleanStaleTemporaries() {
  if (!writer()) return;  // they may be the owner's, being written now
  std::error_code ec;
  std::filesystem::directory_iterator it(dir_, ec);
  if (ec) return;  // a missing folder has no temporaries; its operations report it
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::filesystem::directory_entry& entry = *it;
    const std::string file = entry.path().filename().string();
    if (!EndsWith(file, kTempSuffix)) continue;
    // Whatever its type (a file, a dangling or live link, a folder): only this class makes
    // names ending in ".tmp" here. remove_all removes a link itself, never what it points to.
    std::error_code rm_ec;
    if (std::filesystem::remove_all(entry.path(), rm_ec) > 0) {
      Log::Info("data folder: removed the stale temporary " + file);
    } else if (rm_ec) {
      Log::Warning("data folder: cannot remove the stale temporary " + file + ": " +
                   rm_ec.message());
    }
  }
}

std::vector<std::string> DataFolder::Names() const {
  std::vector<std::string> names;
  for (FolderEntry& entry : Entries()) names.push_back(std::move(entry.name));
  return names;
}

std::vector<FolderEntry> DataFolder::Entries() const {
  if (!Usable(false)) return {};
  // readdir directly: a folder of a thousand pictures is listed each time the gallery opens, and
  // std::filesystem builds a path object per entry. The entry's type comes with it on most file
  // systems; only where it does not is the name looked up.
  std::vector<FolderEntry> entries;
  DIR* dir = ::opendir(dir_.c_str());
  if (!dir) return entries;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view file(entry->d_name);
    if (!IsValidName(file)) continue;
    bool regular = entry->d_type == DT_REG;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat st {};
      regular = ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode);
    }
    entries.push_back({std::string(file), regular});
  }
  ::closedir(dir);
  return entries;
}

void DataFolder::SetPersistHook(PersistHook hook) {
  persist_hook_ = std::move(hook);
}

void DataFolder::SetWriteFailureAfterBytesForTesting(std::optional<size_t> bytes) {
  write_failure_after_ = bytes;
}

void DataFolder::SetWriteStepHookForTesting(WriteStepHook hook) {
  write_step_hook_ = std::move(hook);
}

const DataFolder& DataFolder::Top() const {
  return parent_ ? parent_->Top() : *this;
}

}  // namespace vel
