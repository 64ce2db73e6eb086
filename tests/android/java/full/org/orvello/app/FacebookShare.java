package org.orvello.app;

// Facebook: logs in on request, reports every share as done, and answers an invitation with two friends.
public class FacebookShare {
    // A player called "Ёжик 🦔": Cyrillic and a character outside the basic plane.
    public static final String NAME = "\u0401\u0436\u0438\u043a \ud83e\udd94";
    private static volatile boolean loggedIn;

    static native void onShareCallback(int ok);
    static native void onEventCallback(String json);

    public static boolean isLoggedIn() {
        Recorder.record("FacebookShare.isLoggedIn");
        return loggedIn;
    }

    public static void login() {
        Recorder.record("FacebookShare.login");
        loggedIn = true;
    }

    public static void logout() {
        Recorder.record("FacebookShare.logout");
        loggedIn = false;
    }

    public static void shareMessage(String message) {
        Recorder.record("FacebookShare.shareMessage", message);
        Recorder.answer(() -> onShareCallback(1));
    }

    public static void sendEvent(String json) {
        Recorder.record("FacebookShare.sendEvent", json);
        if (json.contains("\"invite\""))
            Recorder.answer(() -> onEventCallback("{\"name\":\"invite\",\"users\":[\"fb-1\",\"fb-2\"]}"));
    }

    public static String getUserInfo() {
        Recorder.record("FacebookShare.getUserInfo");
        return loggedIn ? "{\"name\":\"" + NAME + "\",\"avatar\":\"https://fb.example.org/a.png\"}" : "";
    }
}
