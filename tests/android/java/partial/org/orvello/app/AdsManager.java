package org.orvello.app;

// An advertisement SDK of another version: no method the game calls has the signature it looks for.
public class AdsManager {
    public static boolean hasAdsAvail(long type) {
        Recorder.record("AdsManager.hasAdsAvail", type);
        return true;
    }

    public static void showAds(String type) {
        Recorder.record("AdsManager.showAds", type);
    }
}
