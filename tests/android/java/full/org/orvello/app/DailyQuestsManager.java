package org.orvello.app;

// Daily quests; a test completes one with completeQuest, as the game service would.
public class DailyQuestsManager {
    static native void onCompleted(String json);

    public static void showQuests() {
        Recorder.record("DailyQuestsManager.showQuests");
    }

    public static void sendEvevnt(String eventId, int count) {
        Recorder.record("DailyQuestsManager.sendEvevnt", eventId, count);
    }

    public static void completeQuest(String json) {
        Recorder.answer(() -> onCompleted(json));
    }
}
