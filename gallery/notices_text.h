// The licence notices as the credits screen shows them: the text of the build's NOTICES with
// the prose of each licence reflowed into paragraphs, so that on a narrow screen its lines are
// not broken twice (once at the file's 80 columns and again at the screen's width).
//
// Reflowed are the continuation lines of a machine-readable copyright file's "License:",
// "Comment:" and "Disclaimer:" fields (the lines after the field that begin with a space):
// each run of them becomes one line, " ." a blank line between paragraphs, and an item of a
// list ("1.", "(a)", "-", "*") starts a line of its own. Every other line, and every word,
// stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace vel {

std::string ReflowNotices(std::string_view text);

}  // namespace vel
