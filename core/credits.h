// The four credit lines of the title screen, letters spaced as the title is.
#pragma once

namespace estatium::credits {

inline constexpr const char* kAuthor = "W R I T T E N   B Y   T H E   E S T A T I U M   T E A M";
inline constexpr const char* kMaker = "F O R   T H E   P C   I N   Y O U R   T E R M I N A L";
inline constexpr const char* kAddress = "Free software, made to be shared";
inline constexpr const char* kTelephone = "Have fun!";

}  // namespace estatium::credits
