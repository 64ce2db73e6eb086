package org.orvello.app;

// The game service and notifications of the app's activity.
public class AppActivity {
    public static void signIn() { Recorder.record("AppActivity.signIn"); }
    public static void signOut() { Recorder.record("AppActivity.signOut"); }
    public static void openStorePage() { Recorder.record("AppActivity.openStorePage"); }
    public static void showAchievements() { Recorder.record("AppActivity.showAchievements"); }
    public static void clearAllNotifications() { Recorder.record("AppActivity.clearAllNotifications"); }

    public static void notify(int delaySeconds, String message) {
        Recorder.record("AppActivity.notify", delaySeconds, message);
    }

    public static void unlockAchievement(String id) { Recorder.record("AppActivity.unlockAchievement", id); }
    public static void showLeaderboard(String id) { Recorder.record("AppActivity.showLeaderboard", id); }

    public static void setLeaderboardScore(String id, int score) {
        Recorder.record("AppActivity.setLeaderboardScore", id, score);
    }
}
