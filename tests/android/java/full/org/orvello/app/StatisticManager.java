package org.orvello.app;

// Analytics.
public class StatisticManager {
    public static void sendEvent(String event, String json) {
        Recorder.record("StatisticManager.sendEvent", event, json);
    }
}
