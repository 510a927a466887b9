// The web sites the app's links lead to, chosen at build time: the CMake cache variable
// VELURIM_LINK_SITES holds two entries, "<contact site>;<app site>" (each "https://host",
// without a path), or nothing. The contact page lies on the first site; the privacy policy,
// the terms of use and the more-apps page on the second. Empty (the default): the build knows
// no real site, so the scenes show no link and the more-apps page offers no way out, instead
// of opening a placeholder.
//
// The scene builders read Current() when they build; tests may Set other sites before a scene
// is loaded.
#pragma once

#include <string>

namespace vel {

struct LinkSites {
  std::string contact;  // the contact page's site
  std::string app;      // privacy, terms and the more-apps page

  static constexpr const char* kMoreAppsPath = "/apps/";

  // The more-apps page's address; empty without an app site.
  std::string MoreAppsUrl() const { return app.empty() ? std::string() : app + kMoreAppsPath; }

  // The build's sites, or those last Set.
  static const LinkSites& Current();
  static void Set(LinkSites sites);
  // Back to the build's sites.
  static void Reset();
};

}  // namespace vel
