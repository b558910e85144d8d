// The host bridge inside a real JVM (started with -Xcheck:jni), against a stand-in bridge class
// that records every call. Proves each host method's name, descriptor, arguments and result,
// the six natives, the neutral results, and that text outside ASCII survives both ways.
#include "GameEngine/CommonFunction.h"
#include "JniHostRuntime.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the C++ bridge object against a Java class in a JVM living in the test process and compares
// what each side saw. One JVM serves the whole process; the fixture installs a JniHostRuntime on
// it before a test and removes it afterwards. Calls reach the Java class, which logs them for
// takeCalls to read and empty, and answers come back from static fields set beforehand. The last
// test goes the other way, from Java into callbacks set on the bridge object. Both outlive a test,
// so log, flags and callbacks need resetting.
constexpr const char* BRIDGE = "com/hollowfen/gameengine/CommonFunction";

// The static initialiser runs once, so later tests get the same JVM, or the same null if creation
// failed. The thread that creates a JVM is attached to it, which is why SetUp can simply ask for
// its JNIEnv.
JavaVM* startJvm() {
    static JavaVM* vm = [] {
        // Static because the option below keeps a pointer into this string rather than a copy of
        // it.
        static std::string classPath = std::string("-Djava.class.path=") + HOST_BRIDGE_CLASSES;
        JavaVMOption options[3];
        options[0].optionString = const_cast<char*>(classPath.c_str());
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        // Without it the JVM keeps a statistics file under /tmp, whatever TMPDIR says, and this
        // process never ends the JVM that would remove it.
        options[2].optionString = const_cast<char*>("-XX:-UsePerfData");
        // Zeroed, so ignoreUnrecognized stays false and a JVM that doesn't know one of the options
        // refuses to start instead of running without it.
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}

// The tests run on the JVM's creating thread, never inside a Java native call, so no returning
// frame frees their local references; the helpers delete the ones they make.
class HostBridgeJni : public ::testing::Test {
protected:
    void SetUp() override {
        vm = startJvm();
        ASSERT_NE(vm, nullptr);
        // A JNIEnv belongs to one thread, so this pointer serves only the thread running the test.
        ASSERT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
        bridge = env->FindClass(BRIDGE);
        ASSERT_NE(bridge, nullptr);
        HostRuntime::install(std::make_unique<JniHostRuntime>(vm));
        // The Java statics keep their values between tests: undo what a test without a host object
        // left behind, then empty the log so that the first takeCalls of a test shows only its own
        // calls.
        setFlag("instanceMissing", false);
        takeCalls();
    }
    // GoogleTest calls this even when an ASSERT in SetUp failed, so env and bridge may still be
    // null here.
    void TearDown() override {
        HostRuntime::install(nullptr);
        if (env && bridge) env->DeleteLocalRef(bridge);
    }

    // The name must be a static boolean field of the bridge class; "Z" is JNI's descriptor for
    // boolean, as "J" below is for long.
    void setFlag(const char* name, bool value) {
        env->SetStaticBooleanField(bridge, env->GetStaticFieldID(bridge, name, "Z"), value ? JNI_TRUE : JNI_FALSE);
    }
    void setClock(jlong value) { env->SetStaticLongField(bridge, env->GetStaticFieldID(bridge, "clock", "J"), value); }
    // Sets the host's text answer from code points, so the host side never sees our UTF-8.
    void setTextCodePoints(const std::vector<jint>& codePoints) {
        jintArray array = env->NewIntArray(static_cast<jsize>(codePoints.size()));
        env->SetIntArrayRegion(array, 0, static_cast<jsize>(codePoints.size()), codePoints.data());
        jclass stringClass = env->FindClass("java/lang/String");
        // Picks the constructor String(int[] codePoints, int offset, int count), which builds the
        // surrogate pairs for code points above 0xFFFF inside the JVM. NewObject is variadic, so
        // the count must be passed as a jint to match its "I".
        jmethodID make = env->GetMethodID(stringClass, "<init>", "([III)V");
        auto text =
            static_cast<jstring>(env->NewObject(stringClass, make, array, 0, static_cast<jint>(codePoints.size())));
        env->SetStaticObjectField(bridge, env->GetStaticFieldID(bridge, "text", "Ljava/lang/String;"), text);
        env->DeleteLocalRef(text);
        env->DeleteLocalRef(stringClass);
        env->DeleteLocalRef(array);
    }
    // The host's log, with every character outside ASCII written as \u{hex} by the host itself.
    std::string takeCalls() {
        // Reading also empties the log: the tests compare the result of each take with the calls
        // made since the one before.
        jmethodID take = env->GetStaticMethodID(bridge, "takeCalls", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(bridge, take));
        // A pending exception has to be cleared before further JNI calls. The failure is recorded
        // without leaving the test, since ASSERT needs a function that returns void.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            ADD_FAILURE() << "the host's log could not be read";
            return {};
        }
        std::string out;
        // Length and region are counted in UTF-16 units, which avoids JNI's modified UTF-8 on the
        // way back.
        const jsize length = env->GetStringLength(text);
        std::vector<jchar> units(static_cast<size_t>(length));
        env->GetStringRegion(text, 0, length, units.data());
        env->DeleteLocalRef(text);
        for (jsize i = 0; i < length; ++i) {
            char32_t c = units[i];
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length) {
                // Joins a high surrogate with the unit after it: D83D DE00 gives 0x10000 + (0x3D
                // << 10) + 0x200 = 0x1F600. The extra step of i keeps the second unit from being
                // written again.
                c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
                ++i;
            }
            // ASCII passes unchanged, including the bars between arguments and the newlines
            // between calls.
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                // The longest code point, 10ffff, takes ten characters and the terminator.
                char buffer[16];
                snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(c));
                out += buffer;
            }
        }
        return out;
    }

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass bridge = nullptr;
};

// One bridge call and the exact log it must leave: the host method's name, then each argument
// after a bar.
struct Row {
    std::function<void(CommonFunction&)> call;
    std::string expected;
};

TEST_F(HostBridgeJni, EveryVoidHostMethodGetsItsNameAndArguments) {
    // The expected texts also fix how arguments are converted: whole floats read as "320.0", a
    // null text and an empty one both leave an empty field, and a call without arguments has no
    // bar.
    const std::vector<Row> rows = {
        {[](CommonFunction& c) { c.unregisterNotifications(); }, "unregisterNotifications"},
        {[](CommonFunction& c) { c.scheduleNotification("Come back", "tag1", 1440, 0, true, 60); },
         "scheduleNotification|Come back|tag1|1440|0|true|60"},
        {[](CommonFunction& c) { c.cancelNotification("tag1"); }, "cancelNotification|tag1"},
        {[](CommonFunction& c) { c.cancelAllNotifications(); }, "cancelAllNotifications"},
        {[](CommonFunction& c) { c.initGameShare(); }, "initGameShare"},
        {[](CommonFunction& c) { c.setGameShareInfo("T", "X", "https://a.invalid", "/tmp/s.png"); },
         "setGameShareInfo|T|X|https://a.invalid|/tmp/s.png"},
        {[](CommonFunction& c) { c.setGameShareInfo(nullptr, "X", "L", "I"); }, "setGameShareInfo||X|L|I"},
        {[](CommonFunction& c) { c.showGameShare(); }, "showGameShare"},
        {[](CommonFunction& c) { c.showGameShareMail(""); }, "showGameShareMail|"},
        {[](CommonFunction& c) { c.showGameShareTwitter(); }, "showGameShareTwitter"},
        {[](CommonFunction& c) { c.showGameShareFacebook(); }, "showGameShareFacebook"},
        {[](CommonFunction& c) { c.showGameShareLine(); }, "showGameShareLine"},
        {[](CommonFunction& c) { c.showGameShareInstagram(); }, "showGameShareInstagram"},
        {[](CommonFunction& c) { c.initAmazon("k", true); }, "initAmazon|k|true"},
        {[](CommonFunction& c) { c.showAmazon(); }, "showAmazon"},
        {[](CommonFunction& c) { c.hideAmazon(); }, "hideAmazon"},
        {[](CommonFunction& c) { c.showAmazonDialog(); }, "showAmazonDialog"},
        {[](CommonFunction& c) { c.showDialogAds("t", "m", "no", "yes", "https://l.invalid"); },
         "showDialogAds|t|m|no|yes|https://l.invalid"},
        {[](CommonFunction& c) { c.initAdstirBanner("media"); }, "initAdstirBanner|media"},
        {[](CommonFunction& c) { c.createAdstirBanner(1, 320, 50, 640, 100, 640, 1024, 1280, 2048, "bottom"); },
         "createAdstirBanner|1|320.0|50.0|640.0|100.0|640.0|1024.0|1280.0|2048.0|bottom"},
        {[](CommonFunction& c) { c.showAdstirBanner(1); }, "showAdstirBanner|1"},
        {[](CommonFunction& c) { c.hideAdstirBanner(1); }, "hideAdstirBanner|1"},
        {[](CommonFunction& c) {
             // A list arrives as one argument in brackets; the row after this one shows that an
             // empty list is still passed, as "[]".
             c.initAdstirInterstitial("m", {3, 4});
         },
         "initAdstirInterstitial|m|[3, 4]"},
        {[](CommonFunction& c) { c.initAdstirInterstitial("m", {}); }, "initAdstirInterstitial|m|[]"},
        {[](CommonFunction& c) { c.createAdstirInterstitial(3); }, "createAdstirInterstitial|3"},
        {[](CommonFunction& c) { c.showAdstirInterstitial(3); }, "showAdstirInterstitial|3"},
        {[](CommonFunction& c) { c.initAdGenerationBanner(); }, "initAdGenerationBanner"},
        {[](CommonFunction& c) { c.createAdGenerationBanner(0, "ad", 1, 2, 3, 4, 5, 6, 7, 8.5f, false, "bottom"); },
         "createAdGenerationBanner|0|ad|1.0|2.0|3.0|4.0|5.0|6.0|7.0|8.5|false|bottom"},
        {[](CommonFunction& c) { c.showAdGenerationBanner(0); }, "showAdGenerationBanner|0"},
        {[](CommonFunction& c) { c.hideAdGenerationBanner(0); }, "hideAdGenerationBanner|0"},
        {[](CommonFunction& c) { c.initAID("code"); }, "initAID|code"},
        {[](CommonFunction& c) { c.startAIDLoading(); }, "startAIDLoading"},
        {[](CommonFunction& c) { c.stopAIDLoading(); }, "stopAIDLoading"},
        {[](CommonFunction& c) { c.showAIDDialog(); }, "showAIDDialog"},
        {[](CommonFunction& c) { c.initNend(); }, "initNend"},
        {[](CommonFunction& c) { c.createNendInterstitial("a", "b"); }, "createNendInterstitial|a|b"},
        {[](CommonFunction& c) { c.showNendInterstitial(); }, "showNendInterstitial"},
        {[](CommonFunction& c) { c.createNendFullBoard("a", "b"); }, "createNendFullBoard|a|b"},
        {[](CommonFunction& c) { c.showNendFullBoard("a"); }, "showNendFullBoard|a"},
        {[](CommonFunction& c) { c.initImobile("p", "m"); }, "initImobile|p|m"},
        {[](CommonFunction& c) { c.createImobile("s"); }, "createImobile|s"},
        {[](CommonFunction& c) { c.showImobile("s"); }, "showImobile|s"},
        {[](CommonFunction& c) { c.initAdfurikunVideo("key"); }, "initAdfurikunVideo|key"},
        {[](CommonFunction& c) { c.showAdfurikunVideo(); }, "showAdfurikunVideo"},
        {[](CommonFunction& c) { c.adBrixIAPTracking("t1", "coin1", "Coins", 1.5f, "USD"); },
         "adBrixIAPTracking|t1|coin1|Coins|1.5|USD"},
        {[](CommonFunction& c) { c.initWebView(); }, "initWebView"},
        {[](CommonFunction& c) { c.hideWebView(); }, "hideWebView"},
        {[](CommonFunction& c) { c.openUrl("https://x.invalid", true); }, "openUrl|https://x.invalid|true"},
        {[](CommonFunction& c) { c.showSpinner(""); }, "showSpinner|"},
        {[](CommonFunction& c) { c.hideSpinner(); }, "hideSpinner"},
    };
    CommonFunction& bridgeSide = *CommonFunction::getInstance();
    // The log is taken after every row, so a call that reaches the host twice or not at all fails
    // in its own row, and the remaining rows still run.
    for (const Row& row : rows) {
        row.call(bridgeSide);
        EXPECT_EQ(takeCalls(), row.expected);
    }
}

TEST_F(HostBridgeJni, ResultsComeBackAndLocalOperationsCallNoHost) {
    CommonFunction& c = *CommonFunction::getInstance();
    // One text answers all the getters, so their results alone can't tell them apart; the log
    // below proves that each asked its own method.
    setTextCodePoints({'v', '1'});
    EXPECT_EQ(c.getPackageName(), "v1");
    EXPECT_EQ(c.getPackageVersion(), "v1");
    EXPECT_EQ(c.getOSVersion(), "v1");
    EXPECT_EQ(c.getModelName(), "v1");
    EXPECT_EQ(c.getScheduledNotifications(), "v1");
    EXPECT_EQ(takeCalls(), "getPackageName\ngetPackageVersion\ngetOSVersion\ngetModelName\ngetScheduledNotifications");

    // Both answers are tried, because a result that never changes would pass with one of them.
    for (const bool answer : {true, false}) {
        setFlag("flag", answer);
        EXPECT_EQ(c.isAppInstalled("scheme://"), answer);
        EXPECT_EQ(c.isTablet(), answer);
        EXPECT_EQ(c.registerNotifications(), answer);
        EXPECT_EQ(c.isNotificationScheduled("t"), answer);
        EXPECT_EQ(c.isAdfurikunVideoReady(), answer);
        EXPECT_EQ(c.isWebViewVisible(), answer);
        EXPECT_EQ(takeCalls(), "isAppInstalled|scheme://\nisTablet\nregisterNotifications\nisNotificationScheduled|t\n"
                               "isAdfurikunVideoReady\nisWebViewVisible");
    }

    setClock(1767225600);
    EXPECT_EQ(c.getCurrentTime(), 1767225600);
    setClock((1LL << 31) + 5); // past 2038: the low 32 bits read as signed
    EXPECT_EQ(c.getCurrentTime(), INT32_MIN + 5);
    // 2^32 + 7 has 7 in its low 32 bits; the upper half is dropped.
    setClock((1LL << 32) + 7);
    EXPECT_EQ(c.getCurrentTime(), 7);
    // Discards what the clock reads logged, so that the empty log below speaks only for the three
    // calls before it.
    takeCalls();

    EXPECT_EQ(c.getIDFA(), "");
    c.initSpinner();
    c.grantNotificationsPermission();
    EXPECT_EQ(takeCalls(), "");
    EXPECT_TRUE(c.getJavaInstance());
}

TEST_F(HostBridgeJni, TextOutsideAsciiSurvivesBothWays) {
    CommonFunction& c = *CommonFunction::getInstance();
    // Covers characters of two, three and four UTF-8 bytes. The last one, U+1D11E, and the emoji
    // need surrogate pairs in Java.
    c.showDialogAds("エイリアン", "合体！ 😀", "ü", "确定", "𝄞");
    EXPECT_EQ(takeCalls(), "showDialogAds|\\u{30a8}\\u{30a4}\\u{30ea}\\u{30a2}\\u{30f3}|\\u{5408}\\u{4f53}\\u{ff01} "
                           "\\u{1f600}|\\u{fc}|\\u{786e}\\u{5b9a}|\\u{1d11e}");
    // U+1F47D is four bytes in standard UTF-8 but six in JNI's modified form, so the comparison
    // below fails if the modified bytes come through unconverted.
    setTextCodePoints({0x1F47D, ' ', 0x5B87, 0x5B99, 0xE9});
    EXPECT_EQ(c.getModelName(), "👽 宇宙é");
}

TEST_F(HostBridgeJni, WithoutHostObjectEveryOperationIsNeutral) {
    // Stays set in the Java class after this test; the next SetUp clears it.
    setFlag("instanceMissing", true);
    CommonFunction& c = *CommonFunction::getInstance();
    EXPECT_FALSE(c.getJavaInstance());
    EXPECT_EQ(c.getPackageName(), "");
    EXPECT_EQ(c.getModelName(), "");
    EXPECT_EQ(c.getCurrentTime(), 0);
    EXPECT_FALSE(c.isAppInstalled("x"));
    EXPECT_FALSE(c.isAdfurikunVideoReady());
    // The neutral answer here is true, unlike the other yes-or-no calls.
    EXPECT_TRUE(c.registerNotifications());
    c.showGameShare();
    c.scheduleNotification("m", "t", 1, 0, false, 0);
    EXPECT_EQ(takeCalls(), "");
}

TEST_F(HostBridgeJni, AMissingMethodGivesNoValue) {
    // Called directly rather than through CommonFunction, which would turn a missing value into a
    // neutral one and hide the difference.
    JniHostRuntime runtime(vm);
    EXPECT_FALSE(runtime.call("noSuchMethod", "()Z", {}).has_value());
    EXPECT_FALSE(runtime.call("isTablet", "()I", {}).has_value()); // wrong descriptor: not found
    EXPECT_FALSE(runtime.call("isTablet", "(", {}).has_value());
    // A failed JNI lookup leaves an exception pending, so this success after three failures also
    // shows that none of them lingers.
    const auto found = runtime.call("isTablet", "()Z", {});
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(std::holds_alternative<bool>(*found));
    takeCalls();
}

TEST_F(HostBridgeJni, NativesReachTheirReceiversAndNullReceiversDropThem) {
    // The callbacks hold this local by reference while the bridge object lives on, so they must be
    // removed before the test ends.
    std::vector<std::string> seen;
    CommonFunction& c = *CommonFunction::getInstance();
    c.setCommonCallback([&](const std::string& k, const std::string& v) { seen.push_back(k + "=" + v); });
    auto note = [&](const char* what) { return [&seen, what] { seen.emplace_back(what); }; };
    // Set twice on purpose: each event appears once in the list below, so a second set replaces
    // the first instead of adding to it.
    c.setAdsVideoCallback(note("ready"), note("started"), note("reward"), note("closed"), note("failed"));
    c.setAdsVideoCallback(note("ready"), note("started"), note("reward"), note("closed"), note("failed"));

    jmethodID fire = env->GetStaticMethodID(bridge, "fireAll", "(Ljava/lang/String;Ljava/lang/String;)V");
    const std::u16string key = u"GameCenter_Rank";
    const std::u16string value = u"[{\"rank\":3}] 👾";
    // NewString takes a count of UTF-16 units and needs no terminator; the emoji in the value
    // counts as two.
    jstring k = env->NewString(reinterpret_cast<const jchar*>(key.data()), static_cast<jsize>(key.size()));
    jstring v = env->NewString(reinterpret_cast<const jchar*>(value.data()), static_cast<jsize>(value.size()));
    env->CallStaticVoidMethod(bridge, fire, k, v);
    // A native method without an implementation would show up here as a pending
    // UnsatisfiedLinkError.
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(seen, (std::vector<std::string>{"GameCenter_Rank=[{\"rank\":3}] 👾", "ready", "started", "reward",
                                              "closed", "failed"}));

    seen.clear();
    c.setCommonCallback(nullptr);
    c.setAdsVideoCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
    // Fires the same events with no receivers: they must vanish without a Java exception and
    // without reaching the old callbacks.
    env->CallStaticVoidMethod(bridge, fire, k, v);
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(seen.empty());
    env->DeleteLocalRef(k);
    env->DeleteLocalRef(v);
}

} // namespace
