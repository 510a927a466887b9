// The web sites the app's links lead to, chosen at build time: the CMake cache variable
// VELURIM_LINK_SITES holds two entries, "<contact site>;<app site>" (each "https://host",
// without a path), or nothing. The contact page lies on the first site; the privacy policy,
// the terms of use and the more-apps page on the second. Empty (the default): the build knows
// no real site, so the scenes show no link and the more-apps page offers no way out, instead
// of opening a placeholder.
//
// The app context holds the sites (AppContext::links, the build's from the start); the scene
// builders read them there when they build, and a test puts other sites into its context.
#pragma once

#include <string>

namespace vel {

struct LinkSites {
  std::string contact;  // the contact page's site
  std::string app;      // privacy, terms and the more-apps page

  static constexpr const char* kMoreAppsPath = "/apps/";

  // The more-apps page's address; empty without an app site.
  std::string MoreAppsUrl() const { return app.empty() ? std::string() : app + kMoreAppsPath; }

  // The build's sites (VELURIM_LINK_SITES).
  static LinkSites FromBuild();
};

}  // namespace vel
