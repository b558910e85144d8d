package com.hollowfen.gameengine;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/** A stand-in host bridge: records every call with its arguments and answers with set values. */
public class CommonFunction {
    public static boolean instanceMissing = false;
    public static String text = "";
    public static boolean flag = false;
    public static long clock = 0;
    public static final List<String> calls = new ArrayList<>();
    private static final CommonFunction INSTANCE = new CommonFunction();

    public static CommonFunction getInstance() { return instanceMissing ? null : INSTANCE; }

    public static String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    private static void log(String name, Object... args) {
        StringBuilder line = new StringBuilder(name);
        for (Object arg : args) {
            line.append('|');
            line.append(arg instanceof int[] ? Arrays.toString((int[]) arg) : String.valueOf(arg));
        }
        calls.add(line.toString());
    }

    private static String answer(String name) { log(name); return text; }
    private static boolean answerFlag(String name, Object... args) { log(name, args); return flag; }

    public static native void onCommonCallback(String key, String value);
    public static native void onAdsVideoReady();
    public static native void onAdsVideoStarted();
    public static native void onAdsVideoReward();
    public static native void onAdsVideoClosed();
    public static native void onAdsVideoFailed();

    /** Calls every native once, in the order of the bridge's table. */
    public static void fireAll(String key, String value) {
        onCommonCallback(key, value);
        onAdsVideoReady();
        onAdsVideoStarted();
        onAdsVideoReward();
        onAdsVideoClosed();
        onAdsVideoFailed();
    }

    public String getPackageName() { return answer("getPackageName"); }
    public String getPackageVersion() { return answer("getPackageVersion"); }
    public String getOSVersion() { return answer("getOSVersion"); }
    public String getModelName() { return answer("getModelName"); }
    public long getCurrentTime() { log("getCurrentTime"); return clock; }
    public boolean isAppInstalled(String scheme) { return answerFlag("isAppInstalled", scheme); }
    public boolean isTablet() { return answerFlag("isTablet"); }
    public boolean registerNotifications() { return answerFlag("registerNotifications"); }
    public void unregisterNotifications() { log("unregisterNotifications"); }
    public void scheduleNotification(String message, String tag, int delay, int second, boolean repeat, int interval) {
        log("scheduleNotification", message, tag, delay, second, repeat, interval);
    }
    public boolean isNotificationScheduled(String tag) { return answerFlag("isNotificationScheduled", tag); }
    public String getScheduledNotifications() { return answer("getScheduledNotifications"); }
    public void cancelNotification(String tag) { log("cancelNotification", tag); }
    public void cancelAllNotifications() { log("cancelAllNotifications"); }
    public void initGameShare() { log("initGameShare"); }
    public void setGameShareInfo(String title, String text, String link, String image) {
        log("setGameShareInfo", title, text, link, image);
    }
    public void showGameShare() { log("showGameShare"); }
    public void showGameShareMail(String address) { log("showGameShareMail", address); }
    public void showGameShareTwitter() { log("showGameShareTwitter"); }
    public void showGameShareFacebook() { log("showGameShareFacebook"); }
    public void showGameShareLine() { log("showGameShareLine"); }
    public void showGameShareInstagram() { log("showGameShareInstagram"); }
    public void initAmazon(String key, boolean flag) { log("initAmazon", key, flag); }
    public void showAmazon() { log("showAmazon"); }
    public void hideAmazon() { log("hideAmazon"); }
    public void showAmazonDialog() { log("showAmazonDialog"); }
    public void showDialogAds(String title, String message, String cancel, String confirm, String link) {
        log("showDialogAds", title, message, cancel, confirm, link);
    }
    public void initAdstirBanner(String media) { log("initAdstirBanner", media); }
    public void createAdstirBanner(int id, float x, float y, float w, float h, float sw, float sh, float fw, float fh,
                                   String align) {
        log("createAdstirBanner", id, x, y, w, h, sw, sh, fw, fh, align);
    }
    public void showAdstirBanner(int id) { log("showAdstirBanner", id); }
    public void hideAdstirBanner(int id) { log("hideAdstirBanner", id); }
    public void initAdstirInterstitial(String media, int[] spots) { log("initAdstirInterstitial", media, spots); }
    public void createAdstirInterstitial(int spot) { log("createAdstirInterstitial", spot); }
    public void showAdstirInterstitial(int spot) { log("showAdstirInterstitial", spot); }
    public void initAdGenerationBanner() { log("initAdGenerationBanner"); }
    public void createAdGenerationBanner(int id, String ad, float x, float y, float w, float h, float sw, float sh,
                                         float fw, float fh, boolean flag, String align) {
        log("createAdGenerationBanner", id, ad, x, y, w, h, sw, sh, fw, fh, flag, align);
    }
    public void showAdGenerationBanner(int id) { log("showAdGenerationBanner", id); }
    public void hideAdGenerationBanner(int id) { log("hideAdGenerationBanner", id); }
    public void initAID(String code) { log("initAID", code); }
    public void startAIDLoading() { log("startAIDLoading"); }
    public void stopAIDLoading() { log("stopAIDLoading"); }
    public void showAIDDialog() { log("showAIDDialog"); }
    public void initNend() { log("initNend"); }
    public void createNendInterstitial(String a, String b) { log("createNendInterstitial", a, b); }
    public void showNendInterstitial() { log("showNendInterstitial"); }
    public void createNendFullBoard(String a, String b) { log("createNendFullBoard", a, b); }
    public void showNendFullBoard(String a) { log("showNendFullBoard", a); }
    public void initImobile(String publisher, String media) { log("initImobile", publisher, media); }
    public void createImobile(String spot) { log("createImobile", spot); }
    public void showImobile(String spot) { log("showImobile", spot); }
    public void initAdfurikunVideo(String key) { log("initAdfurikunVideo", key); }
    public boolean isAdfurikunVideoReady() { return answerFlag("isAdfurikunVideoReady"); }
    public void showAdfurikunVideo() { log("showAdfurikunVideo"); }
    public void adBrixIAPTracking(String transaction, String product, String name, float price, String currency) {
        log("adBrixIAPTracking", transaction, product, name, price, currency);
    }
    public void initWebView() { log("initWebView"); }
    public void hideWebView() { log("hideWebView"); }
    public boolean isWebViewVisible() { return answerFlag("isWebViewVisible"); }
    public void openUrl(String url, boolean flag) { log("openUrl", url, flag); }
    public void showSpinner(String text) { log("showSpinner", text); }
    public void hideSpinner() { log("hideSpinner"); }
}
