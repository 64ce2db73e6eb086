package org.orvello.app;

// A VK SDK that throws on questions and has no share or events.
public class VKShare {
    public static boolean isLoggedIn() {
        throw new IllegalStateException("not initialised");
    }

    public static void login() {
        Recorder.record("VKShare.login");
    }

    public static String getUserInfo() {
        throw new IllegalStateException("not initialised");
    }
}
