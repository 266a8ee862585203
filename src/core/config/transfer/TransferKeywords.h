#pragma once
// Command keywords of the configuration transfer and the setup check. A reply is matched to its
// command by the keyword, so each keyword exists once.
#include "config/ConfigItem.h"

namespace zep::kw {

// Per component table (antennas, cables, standards, service tables, cell name tables).
inline constexpr const char* kTableSelection[5] = {"CT_ANT_SEL?", "CT_CBL_SEL?", "CT_STN_SEL?", "CT_SRV_SEL?",
                                                   "CT_CLN_SEL?"};
inline constexpr const char* kTableRead[5] = {"CT_ANT_DS?", "CT_CBL_DS?", "CT_STN_DS?", "CT_SRV_DS?", "CT_CLN_DS?"};
inline constexpr const char* kTableWrite[5] = {"CT_ANT_DS", "CT_CBL_DS", "CT_STN_DS", "CT_SRV_DS", "CT_CLN_DS"};

inline constexpr char kAntennaClearAll[] = "CT_ANT_CLR_ALL";
inline constexpr char kCableClearAll[] = "CT_CBL_CLR_ALL";
inline constexpr char kCellNameClearAll[] = "CT_CLN_CLR_ALL";
inline constexpr char kStandardClear[] = "CT_STN_CLR";
inline constexpr char kServiceTableClear[] = "CT_SRV_CLR";

inline constexpr char kSetupRead[] = "SU_LOAD?";
inline constexpr char kSetupSave[] = "SU_SAVE";
inline constexpr char kSetupClear[] = "SU_CLR";
inline constexpr char kSetupClearAll[] = "SU_CLR_ALL";
inline constexpr char kSetupCheck[] = "SU_CHECK?";
inline constexpr char kSetupChange[] = "SU_CHANGE";

// Leading texts of a slot reply that carries no item to copy.
inline constexpr char kNoData[] = "noData";
inline constexpr char kBuiltIn[] = "default";

}  // namespace zep::kw
