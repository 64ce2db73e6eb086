package org.orvello.app;

// An activity whose sign-in fails with an exception and which has only sign-in and sign-out.
public class AppActivity {
    public static void signIn() {
        throw new IllegalStateException("no game service on this device");
    }

    public static void signOut() {
        Recorder.record("AppActivity.signOut");
    }
}
