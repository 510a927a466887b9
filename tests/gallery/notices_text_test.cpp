// The notices as the credits show them: licence prose reflowed, everything else untouched.
#include "gallery/notices_text.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

TEST(ReflowNotices, LicenceProseBecomesParagraphsAndListItemsKeepTheirLines) {
  const std::string in =
      "Files: *\n"
      "Copyright: 1997-2022 Sam Lantinga\n"
      " 2001 Someone Else\n"
      "License: Zlib\n"
      " This software is provided 'as-is', without any express or\n"
      " implied warranty.\n"
      " .\n"
      " 1. The origin of this software must not be\n"
      "    misrepresented.\n"
      " 2. This notice may not be removed.\n"
      "\n"
      "Comment: packaged by\n"
      " a maintainer.\n"
      "- libz.so.1: zlib1g 1.2.13\n";
  const std::string out =
      "Files: *\n"
      "Copyright: 1997-2022 Sam Lantinga\n"
      " 2001 Someone Else\n"  // a copyright holder per line, as listed
      "License: Zlib\n"
      " This software is provided 'as-is', without any express or implied warranty.\n"
      "\n"
      " 1. The origin of this software must not be misrepresented.\n"
      " 2. This notice may not be removed.\n"
      "\n"
      "Comment: packaged by\n"
      " a maintainer.\n"
      "- libz.so.1: zlib1g 1.2.13\n";
  EXPECT_EQ(ReflowNotices(in), out);
  // Text without licence fields (a free-form notice, the list of libraries) is left alone.
  for (const char* same : {"", "a\n", "Velurim: licenças\n\n- SDL2\n", "no newline"})
    EXPECT_EQ(ReflowNotices(same), same);
}

}  // namespace
}  // namespace vel
