#pragma once
#include <string>

namespace dw {

// The names of every saved key. Values are 32-bit integers; an absent key reads 0.
namespace SavedKeys {
inline constexpr const char* Selectlang = "Selectlang";
inline constexpr const char* HideStore = "HideStore";
inline constexpr const char* LvlCount = "LvlCount";
inline constexpr const char* TipsCount = "TipsCount";
inline constexpr const char* StarCount = "StarCount";
inline constexpr const char* SelectPage = "SelectPage";
inline constexpr const char* Help = "Help";
inline constexpr const char* RateUs = "RateUs";
inline constexpr const char* PlayGameLog = "PlayGameLog";
inline constexpr const char* IsVolume = "IsVolume";
inline constexpr const char* IsMusic = "IsMusic";
inline constexpr const char* IsVibrate = "IsVibrate";

// A level's best result: "LCoin" followed by the 0-based level index ("LCoin0").
inline std::string lcoin(int level) { return "LCoin" + std::to_string(level); }
}  // namespace SavedKeys

}  // namespace dw
