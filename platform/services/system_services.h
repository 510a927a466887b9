// What the app asks of the operating system: the web browser and the share sheet.
//
// Both hand a request over and return at once; neither reports what the user did. The
// platform makes the real backends (SDL on the desktop, the page in the browser; an Android
// intent later) and the App lends them to the engine's components (PlatformServices::urls,
// ::share); tests lend fakes. Without a backend, requests are logged and dropped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/local_time.h"

namespace vel {

// Opens addresses in the system's handler for them (the browser, the mail program, the file
// viewer). Implementations cannot tell whether it worked.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void Open(const std::string& url) = 0;
};

// Opens a web address in the system browser through `opener` (null: logged and dropped). Only
// "http://", "https://" and "mailto:" addresses are passed on; anything else is refused with
// false. Either way one log line names the address without its query and fragment
// (WithoutQuery).
bool OpenUrl(UrlOpener* opener, std::string_view url);

// An address for the log: everything before the first '?' or '#' ("https://a.b/c?x=1#y" ->
// "https://a.b/c"); a query can carry what the log must not keep.
std::string WithoutQuery(std::string_view url);

// The address of a local file: "file://" and the absolute path, each byte outside
// [A-Za-z0-9-._~/] percent-encoded ("/a b/ç.png" -> "file:///a%20b/%C3%A7.png").
std::string FileUrl(std::string_view absolute_path);

// The name a shared picture is handed over under where the family sees it (a browser's
// download, the file a share sheet passes on): what it is and the day it was shared, with the
// file's own extension, "velurim-desenho-2027-01-02.png" for ".../screenshoot.png" on
// 2 January 2027. The file in the data folder keeps its own name.
std::string SharedFileName(std::string_view file_path, const LocalDateTime& day);

// Whether the system promised to keep the app's data when space runs short: in the browser,
// whether it granted persistent storage (asked at every start and after each save until it
// does); nullopt where there is nothing to grant (the desktop's files stay) or no answer yet.
// Defined by the backend that knows (the browser's in platform/web/web_storage.cpp).
std::optional<bool> StorageKeptWhenSpaceRunsShort();

// The system share sheet with one file.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  // subject and text go with the file; title heads the chooser. file_path is a file the app
  // wrote in its own data folder.
  virtual void Share(const std::string& subject, const std::string& text, const std::string& title,
                     const std::string& file_path) = 0;
};

// The desktop has no share sheet: this one logs the request and opens the file with the
// system's default handler for it (an image viewer), through its UrlOpener (not owned; null
// only logs).
class DesktopShareSheet : public ShareSheet {
 public:
  explicit DesktopShareSheet(UrlOpener* opener = nullptr) : opener_(opener) {}
  void SetOpener(UrlOpener* opener) { opener_ = opener; }
  void Share(const std::string& subject, const std::string& text, const std::string& title,
             const std::string& file_path) override;

 private:
  UrlOpener* opener_;
};

}  // namespace vel
