/*
 * Holds the key texts of the profile's stored values together with a typed default for each, and
 * hands those defaults to a user profile. Registration turns every default into text, because the
 * profile keeps its values as text. The defaults land in a table apart from the stored values, so
 * registering them neither marks the profile as changed nor puts them in the save file. They have
 * to be registered before the first read of a value that was never stored.
 */
#include "progress/WSave.h"

#include "core/WGame.h"
#include "progress/WUser.h"

namespace WSave {

const std::string Energy = "ENERGY";
const int EnergyDefault = 50;
const std::string StarsCount = "STARS_COUNT";
const int StarsCountDefault = 0;
const std::string CrownScore = "CROWN_SCORE";
const int CrownScoreDefault = 0;
const std::string CrownScoreLastSession = "CROWN_SCORE_LAST_SESSION";
const int CrownScoreLastSessionDefault = 0;
const std::string FirstSessionTime = "FIRST_SESSION_TIME";
const int FirstSessionTimeDefault = 0;
const std::string DailyBonusLastDate = "DAILY_BONUS_LAST_DATE";
const int DailyBonusLastDateDefault = 0;
const std::string DailyBonusIndex = "DAILY_BONUS_INDEX";
const int DailyBonusIndexDefault = 0;
const std::string FirstTimePlay = "FIRST_TIME_PLAY";
const bool FirstTimePlayDefault = true;
const std::string TutorialComplete = "TUTORIAL_COMPLETE";
const bool TutorialCompleteDefault = false;
// The misspelling is the key of existing save files.
const std::string TutorialScoreComplete = "TUTORISL_SCORE_COMPLETE";
const bool TutorialScoreCompleteDefault = false;
const std::string RateDialogLevel = "RATE_DIALOG_LEVEL";
const int RateDialogLevelDefault = 0;
const std::string TimeAttackScore = "TIME_ATTACK_SCORE";
const int TimeAttackScoreDefault = 0;
const std::string OptionsLang = "O_LANG";
const std::string OptionsLangDefault;
const std::string OptionsMusic = "O_MUSIC";
const bool OptionsMusicDefault = true;
const std::string OptionsSound = "O_SOUND";
const bool OptionsSoundDefault = true;
// The odd spelling is part of the save format here too: with another key text, a stored choice
// would no longer be found and the default would be read.
const std::string OptionsNotification = "O_NOTIFIACTION";
const bool OptionsNotificationDefault = true;
const std::string FBInvatedUsers = "FB_INVATED_USERS";
const std::string FBInvatedUsersDefault;

namespace {

std::string text(int value) { return std::to_string(value); }
std::string text(bool value) { return value ? "1" : "0"; }
// A string default must be a std::string, as here. A bare literal would pick the bool overload,
// since pointer to bool is a built-in conversion, and come out as "1".
const std::string& text(const std::string& value) { return value; }

}  // namespace

// Without a game or a user nothing is registered.
void setDefaults() {
    WGame* game = WGame::getGame();
    if (game != nullptr && game->getUser() != nullptr) setDefaults(*game->getUser());
}

// WUser::init() calls this overload with itself. A new key needs a line here, or reading it unset
// gives "", 0 or false.
void setDefaults(WUser& user) {
    user.setDefaultData(Energy, text(EnergyDefault));
    user.setDefaultData(StarsCount, text(StarsCountDefault));
    user.setDefaultData(CrownScore, text(CrownScoreDefault));
    user.setDefaultData(CrownScoreLastSession, text(CrownScoreLastSessionDefault));
    user.setDefaultData(FirstSessionTime, text(FirstSessionTimeDefault));
    user.setDefaultData(DailyBonusLastDate, text(DailyBonusLastDateDefault));
    user.setDefaultData(DailyBonusIndex, text(DailyBonusIndexDefault));
    user.setDefaultData(FirstTimePlay, text(FirstTimePlayDefault));
    user.setDefaultData(TutorialComplete, text(TutorialCompleteDefault));
    user.setDefaultData(TutorialScoreComplete, text(TutorialScoreCompleteDefault));
    user.setDefaultData(RateDialogLevel, text(RateDialogLevelDefault));
    user.setDefaultData(TimeAttackScore, text(TimeAttackScoreDefault));
    user.setDefaultData(OptionsLang, text(OptionsLangDefault));
    user.setDefaultData(OptionsMusic, text(OptionsMusicDefault));
    user.setDefaultData(OptionsSound, text(OptionsSoundDefault));
    user.setDefaultData(OptionsNotification, text(OptionsNotificationDefault));
    user.setDefaultData(FBInvatedUsers, text(FBInvatedUsersDefault));
}

}  // namespace WSave
