#pragma once

#include <string>

class WUser;

// Names of the profile's values and their defaults. The key texts are those of existing save files.
namespace WSave {

extern const std::string Energy;
extern const int EnergyDefault;
extern const std::string StarsCount;
extern const int StarsCountDefault;
extern const std::string CrownScore;
extern const int CrownScoreDefault;
extern const std::string CrownScoreLastSession;
extern const int CrownScoreLastSessionDefault;
extern const std::string FirstSessionTime;
extern const int FirstSessionTimeDefault;
extern const std::string DailyBonusLastDate;
extern const int DailyBonusLastDateDefault;
extern const std::string DailyBonusIndex;
extern const int DailyBonusIndexDefault;
extern const std::string FirstTimePlay;
extern const bool FirstTimePlayDefault;
extern const std::string TutorialComplete;
extern const bool TutorialCompleteDefault;
extern const std::string TutorialScoreComplete;
extern const bool TutorialScoreCompleteDefault;
extern const std::string RateDialogLevel;
extern const int RateDialogLevelDefault;
extern const std::string TimeAttackScore;
extern const int TimeAttackScoreDefault;
extern const std::string OptionsLang;
extern const std::string OptionsLangDefault;
extern const std::string OptionsMusic;
extern const bool OptionsMusicDefault;
extern const std::string OptionsSound;
extern const bool OptionsSoundDefault;
extern const std::string OptionsNotification;
extern const bool OptionsNotificationDefault;
extern const std::string FBInvatedUsers;
extern const std::string FBInvatedUsersDefault;

// Registers every default with the game's profile.
void setDefaults();
// The same for a given profile.
void setDefaults(WUser& user);

}  // namespace WSave
