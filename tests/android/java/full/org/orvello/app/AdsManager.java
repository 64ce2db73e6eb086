package org.orvello.app;

// Advertisements: a rewarded video is always ready; a shown advertisement closes at once, watched. A banner
// stays until hidden, so it reports nothing.
public class AdsManager {
    static native void adsCallback(int type, int done);

    public static boolean hasAdsAvail(int type) {
        Recorder.record("AdsManager.hasAdsAvail", type);
        return type == 128;
    }

    public static void showAds(int type) {
        Recorder.record("AdsManager.showAds", type);
        if (type != 8) Recorder.answer(() -> adsCallback(type, 1));
    }

    // A test's stand-in for an SDK that reports an advertisement of this type closed, watched.
    public static void reportClosed(String type) {
        int number = Integer.parseInt(type);
        Recorder.answer(() -> adsCallback(number, 1));
    }

    public static void hideAds(int type) {
        Recorder.record("AdsManager.hideAds", type);
    }
}
