// The preference keys the app stores, and no others.
//
// Numbered keys are a prefix followed by the number in decimal, no separator, no leading
// zeros: PackageKey(3) == "package3", OriginalImageKey(12) == "originalImage12".
#pragma once

#include <string>

namespace vel::prefkeys {

// int: the chosen age, rewritten to the level's representative age. Flushed at once.
inline constexpr const char* kAgeSelected = "ageSelected";
// int, always 1: a picture has been opened for colouring. Flushed at once.
inline constexpr const char* kInitializedApp = "initializedApp";
// int 1/0 per pack 0..6: the pack is listed (absent = listed).
inline constexpr const char* kPackagePrefix = "package";
// int: how many saved-picture numbers were issued.
inline constexpr const char* kSavedImages = "savedImages";
// string per picture number N (from 1): the line-art name, or kDeletedMarker.
inline constexpr const char* kOriginalImagePrefix = "originalImage";
inline constexpr const char* kDeletedMarker = "deleted";
// string per live picture number N: when its file was last written, as the decimal seconds
// since 1970 UTC of the file's own date. Absent for pictures saved before it was kept.
inline constexpr const char* kSavedDatePrefix = "savedDate";

inline std::string PackageKey(int pack) {
  return kPackagePrefix + std::to_string(pack);
}
inline std::string OriginalImageKey(int number) {
  return kOriginalImagePrefix + std::to_string(number);
}
inline std::string SavedDateKey(int number) {
  return kSavedDatePrefix + std::to_string(number);
}

}  // namespace vel::prefkeys
