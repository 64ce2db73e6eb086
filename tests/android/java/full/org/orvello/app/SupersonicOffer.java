package org.orvello.app;

// The offer wall: the player earns 30 credits on every visit.
public class SupersonicOffer {
    public static final int CREDITS = 30;

    static native void offerCallback(int credits);

    public static void showOffer() {
        Recorder.record("SupersonicOffer.showOffer");
        Recorder.answer(() -> offerCallback(CREDITS));
    }
}
