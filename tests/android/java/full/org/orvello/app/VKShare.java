package org.orvello.app;

// VK: logs in on request, reports every share as done, and answers the friend list, invitations and the
// group join.
public class VKShare {
    private static volatile boolean loggedIn;

    static native void onShareCallback(int ok);
    static native void onEventCallback(String json);

    public static boolean isLoggedIn() {
        Recorder.record("VKShare.isLoggedIn");
        return loggedIn;
    }

    public static void login() {
        Recorder.record("VKShare.login");
        loggedIn = true;
    }

    public static void logout() {
        Recorder.record("VKShare.logout");
        loggedIn = false;
    }

    public static void shareMessage(String message) {
        Recorder.record("VKShare.shareMessage", message);
        Recorder.answer(() -> onShareCallback(1));
    }

    public static void sendEvent(String json) {
        Recorder.record("VKShare.sendEvent", json);
        final String reply;
        if (json.contains("\"get_friends\""))
            reply = "{\"name\":\"get_friends\",\"users\":[{\"id\":\"7\",\"name\":\"\u0410\u043d\u044f\",\"avatar\":\"\"}]}";
        else if (json.contains("\"join\""))
            reply = "{\"name\":\"join\",\"id\":\"1\"}";
        else if (json.contains("\"invite\""))
            reply = "{\"name\":\"invite\",\"id\":\"7\"}";
        else
            return;
        Recorder.answer(() -> onEventCallback(reply));
    }

    public static String getUserInfo() {
        Recorder.record("VKShare.getUserInfo");
        return loggedIn ? "{\"name\":\"\u0410\u043d\u044f\",\"avatar\":\"\"}" : "";
    }
}
