#include "platform/services/system_services.h"

#include <cstdio>
#include <filesystem>

#include "platform/engine/log.h"

namespace vel {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool HasControlOrSpace(std::string_view s) {
  // The bytes are read as unsigned: as signed chars, UTF-8 bytes from 0x80 up would be negative
  // and count as control characters.
  for (unsigned char c : s)
    if (c <= 0x20 || c == 0x7f) return true;
  return false;
}

}  // namespace

bool OpenUrl(UrlOpener* opener, std::string_view url) {
  const bool allowed = (StartsWith(url, "https://") && url.size() > 8) ||
                       (StartsWith(url, "http://") && url.size() > 7) ||
                       (StartsWith(url, "mailto:") && url.size() > 7);
  if (!allowed || HasControlOrSpace(url)) {
    Log::Error("OpenUrl: refused '" + WithoutQuery(url) +
               "' (only http, https and mailto addresses without spaces)");
    return false;
  }
  Log::Info("OpenUrl: opening " + WithoutQuery(url));
  if (opener) {
    opener->Open(std::string(url));
  } else {
    Log::Warning("OpenUrl: no browser to open it in");
  }
  // True means the address was accepted; it is also returned when opener is null.
  return true;
}

std::string WithoutQuery(std::string_view url) {
  // With neither mark present, find_first_of gives npos and substr keeps the whole address.
  return std::string(url.substr(0, url.find_first_of("?#")));
}

std::string FileUrl(std::string_view path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      // Escapes byte by byte: a space (0x20) becomes %20, and a two-byte UTF-8 letter becomes two
      // escapes.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string SharedFileName(std::string_view file_path, const LocalDateTime& day) {
  // Without a slash, npos + 1 wraps to 0 and the whole path is the base name.
  const std::string_view base = file_path.substr(file_path.find_last_of('/') + 1);
  const size_t dot = base.find_last_of('.');
  const std::string_view extension = dot == std::string_view::npos ? "" : base.substr(dot);
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.year, day.month, day.day);
  return "velurim-desenho-" + std::string(date) + std::string(extension);
}

void DesktopShareSheet::Share(const std::string& subject, const std::string& text,
                              const std::string& title, const std::string& file_path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(file_path, ec);
  // The path must be an existing regular file; a directory is refused too.
  if (ec || !std::filesystem::is_regular_file(p, ec)) {
    Log::Error("share: no file at '" + file_path + "'");
    return;
  }
  const std::string url = FileUrl(p.generic_string());
  Log::Info("share '" + title + "': subject '" + subject + "', text '" + text + "'; opening " +
            url);
  if (opener_) opener_->Open(url);
}

#ifndef __EMSCRIPTEN__
// The desktop's files stay; the browser's answer is defined with its storage
// (platform/web/web_storage.cpp), so that this core file names no backend.
std::optional<bool> StorageKeptWhenSpaceRunsShort() {
  return std::nullopt;
}
#endif

}  // namespace vel
