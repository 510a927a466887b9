// Age to tool level, and each level's representative age.
#pragma once

#include "session/app_types.h"

namespace vel {

// 2 or less -> simplest, 3 to 7 -> simple, 8 to 11 -> medium, 12 or more -> complex.
inline interfaceType LevelForAge(int age) {
  if (age <= 2) return interfaceType::simplest;
  if (age <= 7) return interfaceType::simple;
  if (age <= 11) return interfaceType::medium;
  return interfaceType::complex;
}

// The age stored for a level: simplest 2, simple 6, medium 10, complex 12.
inline int RepresentativeAge(interfaceType level) {
  switch (level) {
    case interfaceType::simplest:
      return 2;
    case interfaceType::simple:
      return 6;
    case interfaceType::medium:
      return 10;
    case interfaceType::complex:
      return 12;
  }
  return 12;
}

}  // namespace vel
