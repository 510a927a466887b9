// Brazilian Portuguese ("pt-br") culture: month names and upper-casing.
#pragma once

#include <string>
#include <string_view>

namespace vel {

// "janeiro" .. "dezembro" for 1 .. 12 (lower case, as the culture writes them); "" and one log
// line for any other month.
std::string MonthNamePtBr(int month);

// Upper-cases UTF-8 text: ASCII letters and the Portuguese letters with diacritics
// (á à â ã ä ç é è ê ë í ì î ï ó ò ô õ ö ú ù û ü ñ -> Á À Â Ã Ä Ç É ...). Every other byte
// sequence, invalid UTF-8 included, is copied unchanged. "março" -> "MARÇO".
std::string ToUpperPtBr(std::string_view utf8);

}  // namespace vel
