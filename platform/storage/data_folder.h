// The app's persistent data folder: whole-file reads and atomic writes of files named by the app.
//
// Files are addressed by name, never by path: "12.png", "prefs.dat", "screenshot.png". A valid
// name is 1 to 200 characters of [A-Za-z0-9._-], does not start with '.', holds no "..", and
// does not end in ".tmp" (that suffix is reserved for the temporaries of WriteAtomic). Names
// are built by the app itself, so an invalid one is a programmer error: it asserts in debug
// builds; in release builds the operation logs one line and fails.
//
// WriteAtomic never leaves half a file under the name: it writes a temporary beside it
// ("<name>.<pid>-<n>.tmp", a name no other process holds), flushes it to the disk, renames it
// over the old file and flushes the folder, so a crash or a power cut leaves either the old
// file or the new one. When the folder's flush fails the rename may not survive a power cut:
// the write fails and the folder is put back (the old file, or none). Folders made for saving
// (the data folder itself, a Subfolder) are flushed into their parents. Temporaries left behind
// by a crash are invisible through this class and are removed (whatever their type) when a
// DataFolder is constructed by the folder's writer.
//
// One writer per folder: a DataFolder takes an advisory lock (flock, LOCK_EX) on its folder,
// shared by every DataFolder of the same process over it. Where another process holds it (a
// second instance of the app), the folder is read as usual but never written: one log line,
// writer() is false, and every write and delete fails as on a read-only folder (below). The
// browser has its own lock across tabs (platform/web/velurim_storage.js).
//
// Reads take at most a limit fitting the file's kind (the callers' kRead*Limit): a file over
// it is refused with one log line, without being read.
//
// Links are never followed: the temporary is created new (O_CREAT | O_EXCL | O_NOFOLLOW, mode
// 0600), Read refuses a link, and Exists, Size and LastModified see only regular files, so a
// link planted in the folder cannot make the app read or write anything outside it. (The
// folder itself may be reached through links; that is the user's choice of path.)
//
// Where a folder's files become durable only through a further step (the browser keeps the
// folder in memory and each file in a record of IndexedDB), the platform installs a persist hook
// that takes that step for the paths changed. WriteAtomic and Delete call it after the change
// with the file's path and report success only when it returns true; when it returns false (a
// storage quota, say), they put the folder back as it is durably (the old file, or none) and fail
// as on a full disk. The file and folder flushes (fsync) are then left to the hook.
//
// All calls are synchronous and run on the main thread (a persist hook may wait for the
// browser without blocking it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/local_time.h"

namespace vel {

// What identifies one version of a file without reading it: its size and its last
// modification to the nanosecond (as far as the file system keeps it). Caches derived from a
// file record it and compare it again before they trust themselves.
struct FileStamp {
  uint64_t size = 0;
  int64_t modifiedNs = 0;  // since 1970 UTC
  bool operator==(const FileStamp&) const = default;
};

// One entry of the folder as Entries lists it.
struct FolderEntry {
  std::string name;
  bool regularFile = false;  // false for a folder, a link (whatever it points to), a device
};

class DataFolder {
 public:
  // Where the app keeps its data, as Resolve chose it.
  struct Choice {
    std::string dir;  // no trailing separator
    // False when no folder could be had where anything lasts: `dir` is the chosen one as it
    // is (maybe readable, never written; without one, a path that is never a folder); the app
    // keeps it read-only and says so.
    bool lasting = true;
  };
  // The platform's per-user preference path as its backend finds it (Platform::PreferenceFolder
  // in platform/sdl/): the folder, or an empty one and what went wrong. Asked only when neither
  // the option nor the environment names a folder (finding it may create it).
  struct PreferencePath {
    std::string dir;
    std::string error;
  };
  using PreferencePathSource = std::function<PreferencePath()>;
  // The folder the app keeps its data in: `cli_dir` (the --data-dir option) when given and
  // non-empty, else the environment variable VELURIM_DATA_DIR when set and non-empty, else the
  // per-user preference path of the platform (`preference`). The folder and its parents are
  // created. When the chosen folder cannot be had (it cannot be made, is not a folder, or is not
  // writable), one line is logged and the user's own fallback folder is used, the same in every
  // run: "velurim" in the platform's state folder ($XDG_STATE_HOME, else ~/.local/state), else in
  // its cache folder ($XDG_CACHE_HOME, else ~/.cache); made 0700, and used only when it is a real
  // folder (not a link) of this user that no one else may write to (a wider mode of the user's own
  // folder is narrowed to 0700). Where none of them can be had (the browser, whose only lasting
  // folder is the preference path), `lasting` is false.
  static Choice Resolve(const std::optional<std::string>& cli_dir,
                        const PreferencePathSource& preference);

  // Works over `dir`, which should exist. Takes the folder's writer lock; when it has it,
  // removes stale temporaries left there by a crash.
  explicit DataFolder(std::string dir);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // Read limits by kind of file: a picture (PNG, up to the decoder's 40 M pixels, compressed),
  // a thumbnail (a small PNG), a record of a few lines (the stored format), and any other.
  static constexpr uint64_t kReadPictureLimit = 64ull << 20;
  static constexpr uint64_t kReadThumbnailLimit = 4ull << 20;
  static constexpr uint64_t kReadRecordLimit = 4ull << 10;
  static constexpr uint64_t kReadDefaultLimit = 64ull << 20;

  // False when another process owns the folder (see above): nothing is written through it.
  bool writer() const { return parent_ ? parent_->writer() : writer_; }

  const std::string& dir() const { return dir_; }

  static bool IsValidName(std::string_view name);

  // The whole file; nullopt when it does not exist (silently), cannot be read or is over
  // `max_bytes` (one log line; an oversized file is not read). With `why`, the reason goes
  // there instead of the log (a caller that sums up many files in one line).
  std::optional<std::vector<uint8_t>> Read(std::string_view name,
                                           uint64_t max_bytes = kReadDefaultLimit,
                                           std::string* why = nullptr) const;
  // The file's size in bytes; nullopt when it does not exist or is not a regular file.
  std::optional<uint64_t> Size(std::string_view name) const;
  // Replaces the file with `bytes` atomically (see above). On failure the old file, if any, is
  // untouched, no temporary remains, one line is logged and the result is false.
  bool WriteAtomic(std::string_view name, std::span<const uint8_t> bytes);
  // True when the file no longer exists afterwards (also when it never did); false, with one
  // log line, when it could not be removed.
  bool Delete(std::string_view name);
  bool Exists(std::string_view name) const;
  // True when anything at all (a file, a link, a folder) has the name, or it cannot be told:
  // a name that must not be written over.
  bool Taken(std::string_view name) const;
  // The valid names of every entry of the folder, whatever its type, in no fixed order.
  std::vector<std::string> Names() const;
  // The same with each entry's type, from the listing itself where the file system gives it
  // (a look-up without following links where it does not).
  std::vector<FolderEntry> Entries() const;
  // The file's last modification, in local time; nullopt when it does not exist.
  std::optional<LocalDateTime> LastModified(std::string_view name) const;
  // The stamp (size and last modification) of each of `names`, in the same order, from one
  // opening of the folder (each name looked up in it with fstatat, links not followed): for a
  // long list, where a path per name costs more than the look-up. nullopt for a name that is
  // invalid (logged), missing, or not a regular file; all nullopt when the folder cannot be
  // opened.
  std::vector<std::optional<FileStamp>> StampEach(std::span<const std::string> names) const;
  // The file's size and modification time; nullopt when it does not exist or is not a regular
  // file.
  std::optional<FileStamp> Stamp(std::string_view name) const;
  // The file's path, for the few callers that must hand a path on (the share sheet). Empty for
  // an invalid name.
  std::string PathOf(std::string_view name) const;

  // Removes every "*.tmp" file in the folder, when this process is its writer (another
  // process's may be in use). Run by the constructor.
  void CleanStaleTemporaries();

  // A read-only folder (a newer build's, see StoredFormat) is read as usual, but WriteAtomic and
  // Delete change nothing: each logs one line and fails, as on a full disk. A subfolder is
  // read-only whenever its parent is.
  void SetReadOnly(bool read_only) { read_only_ = read_only; }
  bool readOnly() const { return read_only_ || !writer_ || (parent_ && parent_->readOnly()); }

  // When a folder sits under `name` (where the app keeps a file), renames it to the first free
  // "<name>.aside<N>" and logs it, so that the file can be written again; nothing of it is
  // removed. Nothing is done for a file, a link (a write replaces the link itself) or a
  // read-only folder. True when a folder was moved.
  bool MoveAsideIfFolder(std::string_view name);

  // The folder `name` inside this one, for files that must not lengthen this folder's listing
  // (a cache of a file per picture). It is made (0700) by its first WriteAtomic; until then it
  // reads as empty. Its files follow the rules above, and anything but a real folder under
  // its name (a link, a file) is never used: reads find nothing, writes fail, each logged.
  // This folder must outlive it.
  std::unique_ptr<DataFolder> Subfolder(std::string_view name) const;
  // Moves each of `names` (regular files of this folder) into `to` under the same name,
  // replacing what is there, then makes the moves durable at once (one persist for all): for
  // cache files that belong in a subfolder. How many were moved; the rest stay (logged).
  int MoveEachTo(std::span<const std::string> names, DataFolder& to);

  // Makes the changes to `paths` (whole paths: files written, or removed) durable; false when it
  // could not. Empty: changes are durable once written (a real disk). Set on a top folder (the
  // platform does, in the browser), it serves its subfolders too, as do the test hooks below.
  using PersistHook = std::function<bool(std::span<const std::string> paths)>;
  void SetPersistHook(PersistHook hook);

  // Tests only: while set, every WriteAtomic fails after writing this many bytes of its
  // temporary, as a full disk would. nullopt restores normal writes.
  void SetWriteFailureAfterBytesForTesting(std::optional<size_t> bytes);

  // The steps of WriteAtomic, in the order it takes them.
  enum class WriteStep {
    kCreateTemporary,  // nothing of the new file exists yet
    kWriteTemporary,   // the temporary exists, empty
    kSyncTemporary,    // the bytes are written, maybe not yet on the disk
    kRename,           // the temporary is whole on the disk; the old file is still in place
    kSyncFolder,       // the new file is in place under its name
  };
  // Tests only: while set, called with the file's name just before each step of every
  // WriteAtomic. Returning false fails that step as a full disk or an I/O error would (the
  // temporary is removed, the old file kept, false returned); at kSyncFolder, where the new
  // file is already in place, as a failed flush of the folder (the folder put back as it was,
  // false returned). Crash tests end the process from it to
  // leave the folder as a kill at that point would. nullptr restores normal writes.
  using WriteStepHook = std::function<bool(std::string_view name, WriteStep step)>;
  void SetWriteStepHookForTesting(WriteStepHook hook);

 private:
  // Validates `name` for operation `op`: asserts in debug, logs in release.
  static bool CheckName(std::string_view name, std::string_view op);
  std::string JoinPath(std::string_view name) const;

  // True (with one log line) when the folder is read-only and `op` on `name` must not run.
  bool RefusedReadOnly(std::string_view name, std::string_view op) const;

  DataFolder(std::string dir, const DataFolder* parent);
  // The flock of the folder (see above); false when another process holds it.
  bool TakeWriterLock();
  // WriteAtomic's steps after its temporary `temp` is open as `fd`.
  bool WriteAtomicThrough(std::string_view name, std::span<const uint8_t> bytes, int fd,
                          const std::string& temp);
  // For a subfolder: true when its folder is a real folder (not a link), making it first when
  // `make` and it is missing. Always true for a top folder.
  bool Usable(bool make) const;

  std::string dir_;
  bool read_only_ = false;
  bool writer_ = true;
  std::optional<std::pair<uint64_t, uint64_t>> lock_key_;  // the folder's identity, when locked
  const DataFolder* parent_ = nullptr;                     // set for a Subfolder
  uint64_t temp_count_ = 0;                                // the last temporary's number
  // The hooks above; a subfolder uses its top folder's (Top()).
  PersistHook persist_hook_;
  std::optional<size_t> write_failure_after_;
  WriteStepHook write_step_hook_;
  const DataFolder& Top() const;
};

}  // namespace vel
