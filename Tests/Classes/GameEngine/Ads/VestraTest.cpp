// The login client against a real HTTPS server on loopback.
#include "ServiceFixture.h"

#include "Engine/Util/Base64.h"

namespace {

using adstest::ServiceTest;

// No id field appears here because a fresh store holds no device_id. The spaces in the model name
// go out as they are.
constexpr const char* FIRST_BODY = "pn=com.hollowfen.qorvane&pv=1.4.2&ov=14&lang=en&model=Pixel 8 Pro&json=1";

TEST_F(ServiceTest, TheLoginPostsTheExactFormAndTheAssignedIdComesBackOnTheNextRun) {
    replyToLogin(R"({"USERID":42})");
    logIn();
    // An ASSERT rather than an EXPECT, since the next lines index logins[0] and would read past
    // the end of an empty vector.
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].body, FIRST_BODY);
    EXPECT_EQ(logins[0].authorization, "Basic " + eng::Base64::encode("admin:Kx7pQ2mZ"));
    EXPECT_EQ(logins[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_TRUE(logged(std::string("VESTRA: logIn post data ") + FIRST_BODY));
    EXPECT_TRUE(logged("VESTRA: onHttpRequestCompleted login success!"));
    EXPECT_TRUE(logged("VESTRA: onHttpRequestCompleted status code: 200, tag = VESTRA"));
    EXPECT_TRUE(VESTRA::getInstance()->isReplyProcessed());
    // The request does carry the password, Base64-encoded inside its Authorization value, so each
    // line logged so far is searched for the plain text of it.
    for (const std::string& line : log)
        EXPECT_EQ(line.find("Kx7pQ2mZ"), std::string::npos) << "the password is never logged";

    // The next start-up: the store from disk, a new client, the id sent back.
    eng::SettingsStore::setInstance(nullptr);
    // Reopening the same file and then dropping the client leaves the disk as the one place the
    // second login can take 42 from.
    eng::SettingsStore::setInstance(eng::SettingsStore::open((dir / "settings.sqlite").string()));
    VESTRA::destroyInstance();
    app.setLanguageCode(eng::Language::Japanese);
    replyToLogin(R"({"USERID":"43"})"); // not an integer: counts as absent
    logIn();
    ASSERT_EQ(logins.size(), 2u);
    // The stored id is appended as the last field, and lang follows the language code set just
    // before.
    EXPECT_EQ(logins[1].body, "pn=com.hollowfen.qorvane&pv=1.4.2&ov=14&lang=ja&model=Pixel 8 Pro&json=1&id=42");
    // The string "43" did not overwrite the stored 42. An absent USERID therefore keeps the old id
    // instead of clearing it.
    EXPECT_EQ(eng::SettingsStore::instance().getInt("device_id"), 42);
}

TEST_F(ServiceTest, DeviceValuesCannotChangeTheFormsFieldsAndOnlyAPositiveIdIsSent) {
    // Escaped here are the characters with a meaning in a form (& = % +) and control bytes: the
    // newline becomes %0A and 0x7f becomes %7F. Space, é, /, ? and # pass through unchanged, which
    // FIRST_BODY also relies on for its model name. The id 0 adds no field.
    EXPECT_EQ(VESTRA::formBody("a&b=c", "1%2+3", "x\ny\x7f", "en", "M é/?#", 0),
              "pn=a%26b%3Dc&pv=1%252%2B3&ov=x%0Ay%7F&lang=en&model=M é/?#&json=1");
    EXPECT_EQ(VESTRA::formBody("p", "v", "o", "ja", "m", -4), "pn=p&pv=v&ov=o&lang=ja&model=m&json=1");
    EXPECT_EQ(VESTRA::formBody("p", "v", "o", "en", "m", 7), "pn=p&pv=v&ov=o&lang=en&model=m&json=1&id=7");

    // Through the wire too: the host's model name cannot add a field of its own.
    host->answer("getModelName", std::string("X&id=999"));
    // Left unescaped, the host's answer would end the model field at X and add id=999. Escaped, it
    // stays one value, X%26id%3D999.
    logIn();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].body, "pn=com.hollowfen.qorvane&pv=1.4.2&ov=14&lang=en&model=X%26id%3D999&json=1");
}

TEST_F(ServiceTest, OneCandidateOfEachKindIsChosenInOrderAndOnlyWhenItsAppIsNotInstalled) {
    // This rules out the first house ad. The second has no URL_SCHEME, so the third is taken. Of
    // the dialog ads, the first fails because its TEXT is a number, the second is taken, and the
    // third is not reached although it is valid.
    installed = {"qorvane-two://"};
    replyToLogin(R"({
        "HOUSEAD": {"URL_SCHEME":"qorvane-two://","IMG_URL":"a.invalid/one.png","LINK_URL":"a","FREQUENCY":"5"},
        "HOUSEAD2": {"IMG_URL":"a.invalid/two.png","LINK_URL":"b","FREQUENCY":"5"},
        "HOUSEAD3": {"URL_SCHEME":"qorvane-three://","IMG_URL":")" +
                 hostAndPort +
                 R"(/img/three","LINK_URL":"store.example/three","FREQUENCY":" 30 min"},
        "DIALOGAD": {"URL_SCHEME":"qorvane-d1://","TEXT":5,"LINK_URL":"d1","FREQUENCY":"10"},
        "DIALOGAD2": {"URL_SCHEME":"qorvane-d2://","TEXT":"Meet the new aliens","LINK_URL":"store.example/d2",
                      "FREQUENCY":"soon"},
        "DIALOGAD3": {"URL_SCHEME":"qorvane-d3://","TEXT":"never","LINK_URL":"d3","FREQUENCY":"1"}
    })");
    logIn();
    AdsManager& ads = *AdsManager::getInstance();
    EXPECT_EQ(ads.getHouseAdsLink(), "store.example/three");
    // The number is read from the front of the text: " 30 min" gives 30 past the leading blank and
    // the trailing words, while "soon" in the chosen dialog ad gives 0 and does not disqualify it.
    EXPECT_EQ(ads.getHouseAdsFrequency(), 30);
    // The address /img/three is requested as /img/three-hd.png. One entry in the list also shows
    // that the passed-over candidates cost no download.
    EXPECT_EQ(images, std::vector<std::string>{"/img/three-hd.png"});
    EXPECT_TRUE(ads.getHasDialogAds()); // the first dialog ad was there, though unusable
    EXPECT_TRUE(logged("AdsManager: setDialogAds Meet the new aliens, store.example/d2, 0"));
    EXPECT_FALSE(logged("AdsManager: setDialogAds never, d3, 1"));
}

TEST_F(ServiceTest, AHugeReplyAndTheServicesEscapeSequencesReachTheLogOnlyAsABoundedEscapedExcerpt) {
    // The doubled backslashes keep the escapes as text in the JSON. Parsing turns them into the
    // real bytes 0x1b and 0x07, so the log has to escape the decoded text and not just the raw
    // reply.
    const std::string title = "\\u001b]0;owned\\u0007"; // as JSON writes a terminal's title sequence
    const std::string reply = R"({"DIALOGAD":{"URL_SCHEME":"qorvane-d://","TEXT":")" + title +
                              std::string(8 << 20, 'x') + R"(","LINK_URL":"store.example/d","FREQUENCY":"30"}})";
    // The text alone is 8 MiB, so the whole reply is slightly larger. The bound is raised to 16
    // MiB so that it is accepted and reaches the parser and the log.
    boundReplies(16 << 20);
    replyToLogin(reply);
    logIn();
    ASSERT_TRUE(VESTRA::getInstance()->isReplyProcessed());
    size_t bytes = 0;
    for (const std::string& line : log) {
        bytes += line.size();
        EXPECT_EQ(line.find_first_of("\x1b\x07"), std::string::npos) << line.substr(0, 80);
    }
    // The limit of 16384 bytes is for all lines together, so neither the raw reply nor the dialog
    // text may be logged at length.
    EXPECT_LT(bytes, 16u << 10) << "an 8 MB reply is not copied into the log";
    const auto dialog = std::find_if(
        log.begin(), log.end(), [](const std::string& line) { return line.rfind("AdsManager: setDialogAds", 0) == 0; });
    ASSERT_NE(dialog, log.end());
    // The control byte appears as the four visible characters \x1b, and the harmless text after it
    // is kept.
    EXPECT_EQ(dialog->rfind("AdsManager: setDialogAds \\x1b]0;owned\\x07xxx", 0), 0u) << dialog->substr(0, 80);
    // The cut text ends with a count of the bytes left out. The link and the frequency after it
    // are still logged in full.
    EXPECT_NE(dialog->find("more bytes), store.example/d, 30"), std::string::npos);
}

TEST_F(ServiceTest, FailedRepliesChangeNothingAndALaterLoginStillWorks) {
    // A reply with both an id and a dialog ad, so wrongly processing it in a failing case would
    // show in device_id or in getHasDialogAds.
    const std::string whole = R"({"USERID":1,"DIALOGAD":{"URL_SCHEME":"qorvane-d://","TEXT":"Try it",)"
                              R"("LINK_URL":"store.example/d","FREQUENCY":"30"}})";
    struct Case {
        int status;
        std::string body, line;
        bool cut = false;       // the body arrives whole but shorter than its Content-Length
        size_t bound = 8 << 20; // the client's bound on a reply
    };
    // Doubles as the marker that tells the cases apart below: a line starting with it means the
    // client rejected the transfer before parsing.
    const std::string failed = "VESTRA: onHttpRequestCompleted response failed, error buffer: ";
    // In the cut case the bytes still missing equal the size of the body, so the announced length
    // is twice what is sent.
    const std::vector<Case> cases = {
        {500, whole, failed + "HTTP status 500"},
        {200, "<html>rubbish", "VESTRA: onHttpRequestCompleted parse json object failed."},
        {200, R"(["USERID",1])", "VESTRA: onHttpRequestCompleted parse json is not an object."},
        {200, whole, failed + "transfer closed with " + std::to_string(whole.size()) + " bytes remaining to read",
         true},
        {200, whole, failed + "the reply is larger than 64 bytes", false, 64},
    };
    for (const Case& c : cases) {
        {
            // The log is shared under the fixture's mutex. Clearing it for each case stops a line
            // from an earlier case satisfying a later check.
            const std::lock_guard<std::mutex> lock(mutex);
            log.clear();
        }
        replyToLogin(c.body, c.status);
        cutReplies = c.cut;
        boundReplies(c.bound);
        logIn();
        EXPECT_TRUE(logged(c.line)) << c.line;
        // True for the two parse failures. Those replies did arrive, so the success line and the
        // body are logged even though nothing in them is used.
        const bool arrived = c.line.rfind(failed, 0) != 0;
        EXPECT_EQ(logged("VESTRA: onHttpRequestCompleted login success!"), arrived) << c.line;
        EXPECT_EQ(logged("VESTRA: onHttpRequestCompleted json string: " + c.body), arrived) << c.line;
        // Must stay false, because once a reply counts as processed later ones are ignored, and
        // the good login after the loop would have no effect.
        EXPECT_FALSE(VESTRA::getInstance()->isReplyProcessed());
        EXPECT_FALSE(eng::SettingsStore::instance().has("device_id"));
        EXPECT_FALSE(AdsManager::getInstance()->getHasDialogAds());
    }
    cutReplies = false;
    boundReplies(8 << 20);
    replyToLogin(R"({"USERID":8})");
    logIn();
    EXPECT_TRUE(VESTRA::getInstance()->isReplyProcessed());
    replyToLogin(R"({"USERID":9})");
    logIn(); // a reply after the processed one is only acknowledged
    EXPECT_EQ(eng::SettingsStore::instance().getInt("device_id"), 8);
}

TEST_F(ServiceTest, ASlowServerNeverHoldsUpAFrameAndItsLateReplyIsStillTaken) {
    holdReplies = true;
    replyToLogin(R"({"USERID":5})");
    VESTRA::getInstance()->logIn();
    VESTRA::getInstance()->logIn(); // one request at a time
    // Waits until the server really holds the request, so that the frames below run during an open
    // transfer and not before it starts.
    runFramesUntil([this] { return server.entered(); });
    ASSERT_TRUE(server.entered());
    // 120 frames of 1/60 make two seconds of game time. The reply is released later on this same
    // thread, so a frame that waited for it would hang the test here.
    for (int i = 0; i < 120; ++i)
        frame(1.0 / 60);
    EXPECT_TRUE(VESTRA::getInstance()->isRequestInFlight());
    server.release();
    runFramesUntil([] { return !VESTRA::getInstance()->isRequestInFlight(); });
    EXPECT_EQ(eng::SettingsStore::instance().getInt("device_id"), 5);
    // The second logIn was dropped, not queued: one request reached the server even after the
    // first had finished.
    EXPECT_EQ(logins.size(), 1u);
}

TEST_F(ServiceTest, AnUntrustedOrAbsentServerFailsTheLoginQuietly) {
    unsetenv("QORVANE_CA_FILE");
    // With the certificate file unset and default options, the client has no reason to accept the
    // test server's certificate. The handshake fails before any form is sent, which is why the
    // status is 0.
    eng::HttpClient::instance().setOptions({});
    replyToLogin(R"({"USERID":5})");
    logIn();
    EXPECT_TRUE(logins.empty()) << "no request reaches a server whose certificate is not trusted";
    EXPECT_TRUE(logged("VESTRA: onHttpRequestCompleted status code: 0, tag = VESTRA"));
    EXPECT_FALSE(VESTRA::getInstance()->isReplyProcessed());

    setenv("QORVANE_CA_FILE", testing_net::TestCertificate::get().cert.c_str(), 1);
    // The second half fails earlier still, as nobody listens on the port any more.
    server.stop();
    logIn();
    EXPECT_FALSE(VESTRA::getInstance()->isReplyProcessed());
    EXPECT_FALSE(eng::SettingsStore::instance().has("device_id"));
}

TEST_F(ServiceTest, TheDialogAdOfTheReplyComesOnItsScheduleOnlyWhileEnabledAndAllowed) {
    replyToLogin(R"({"DIALOGAD":{"URL_SCHEME":"qorvane-d://","TEXT":"A new star is born","LINK_URL":"store.example/d",
                     "FREQUENCY":"30"}})");
    logIn();
    AdsManager& ads = *AdsManager::getInstance();
    // Counts the host calls made so far, so each check below compares a running total.
    auto dialogs = [this] { return hostCalls("showDialogAds").size(); };
    ads.update(1.0f / 60, scene.get());
    ads.showDialogAds(true);
    ads.update(1.0f / 60, scene.get());
    EXPECT_EQ(dialogs(), 0u) << "not before the second return to the foreground";
    // Both switches have to be on: showDialogAds(true) alone left the count at 0 above.
    ads.setEnableDialogAds(true);
    ads.update(1.0f / 60, scene.get());
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_EQ(hostCalls("showDialogAds")[0],
              (std::vector<HostValue>{std::string("Notice"), std::string("A new star is born"), std::string("Cancel"),
                                      std::string("Install"), std::string("store.example/d")}));
    // The frequency of 30 means minutes, 1800 seconds from the last showing. At 1799 the ad is not
    // yet due, and the next second makes it due.
    frame(1799);
    ads.update(1.0f / 60, scene.get());
    EXPECT_EQ(dialogs(), 1u);
    frame(1);
    // An ad that falls due while showing is off is held back, not skipped: it comes with the first
    // update after showing is allowed again.
    ads.showDialogAds(false); // the title scene has gone
    ads.update(1.0f / 60, scene.get());
    EXPECT_EQ(dialogs(), 1u);
    ads.showDialogAds(true);
    ads.update(1.0f / 60, scene.get());
    EXPECT_EQ(dialogs(), 2u);
}

TEST_F(ServiceTest, TheInterstitialRatioDocumentIsFetchedAndRead) {
    AdsManager& ads = *AdsManager::getInstance();
    cutReplies = true; // a document cut short is not read
    ads.setInterstitialRatio(base + "/ratio.json");
    runFramesUntil([] { return eng::HttpClient::instance().pending() == 0; });
    frame(0);
    EXPECT_TRUE(logged("AdsManager: onInterstitialRatioHttpRequestCompleted response failed, error buffer: transfer "
                       "closed with 24 bytes remaining to read"));
    // The cut document leaves the ratio at 50. The complete one then changes it to 30, with 70 for
    // the other.
    EXPECT_EQ(ads.getNendRatio(), 50);
    cutReplies = false;
    ads.setInterstitialRatio(base + "/ratio.json");
    runFramesUntil([] { return eng::HttpClient::instance().pending() == 0; });
    frame(0);
    EXPECT_TRUE(
        logged("AdsManager: onInterstitialRatioHttpRequestCompleted Status Code: 200, tag = InterstitialRatio"));
    EXPECT_EQ(ads.getNendRatio(), 30);
    EXPECT_EQ(ads.getImobileRatio(), 70);
}

} // namespace
