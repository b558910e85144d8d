// The dialog ad of the maker's service, served by a real HTTPS server on loopback: a megabyte of
// text opens at once in a dialog whose two buttons a finger reaches, on a phone and on a tall
// phone, and the title answers touches again after either button.
#include "Play/Player.h"

#include "Desktop/Host/Sheets.h"
#include "Engine/Text/TextRenderer.h"
#include "GameEngine/Ads/VESTRA.h"
#include "Platform/Engine/Net/LoopbackServer.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace GameConstant;

constexpr const char* SENTENCE = "Meet the new aliens of the deep sky! ";

class DialogAd : public play::Player, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ASSERT_FALSE(testing_net::TestCertificate::get().cert.empty()) << "openssl could not make a certificate";
        std::string text;
        while (text.size() < (1u << 20))
            text += SENTENCE;
        // Shown once a minute, so the second one comes within the test.
        reply = R"({"DIALOGAD":{"URL_SCHEME":"qorvane-aliens://","TEXT":")" + text +
                R"(","LINK_URL":"https://store.qorvane.invalid/aliens","FREQUENCY":"1"}})";
        server.routes().Post("/vestra/post/post_android.php", [this](const httplib::Request&, httplib::Response& res) {
            res.set_header("Connection", "close");
            res.set_content(reply, "application/json");
        });
        const std::string base = server.start();
        setenv("QORVANE_VESTRA_HOST", base.substr(std::string("https://").size()).c_str(), 1);
        setenv("QORVANE_CA_FILE", testing_net::TestCertificate::get().cert.c_str(), 1);
    }
    void TearDown() override {
        play::Player::TearDown();
        server.stop();
        unsetenv("QORVANE_VESTRA_HOST");
        unsetenv("QORVANE_CA_FILE");
    }

    /// Runs frames with the clock standing still until the login's reply has been read: it comes
    /// over the network in real time, and a moving clock would run out the transfer's time limit
    /// on a busy machine before the megabyte has arrived.
    bool loggedIn() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!VESTRA::getInstance()->isReplyProcessed() && std::chrono::steady_clock::now() < limit) {
            driver->application().frame(false);
            std::this_thread::yield();
        }
        return VESTRA::getInstance()->isReplyProcessed();
    }
    /// The dialog's words as shown: the drawn label that begins with the ad's text.
    std::u32string shownWords() {
        const auto state = ok("state");
        for (const auto& label : state["labels"].GetArray())
            if (std::string(label.GetString()).rfind("Meet the new aliens", 0) == 0)
                return eng::decodeUtf8(label.GetString());
        ADD_FAILURE() << "the ad's words are not drawn: " << text(state["labels"]);
        return {};
    }

    testing_net::LoopbackServer server;
    std::string reply;
};

TEST_P(DialogAd, AMegabyteOfTextOpensWithBothButtonsInReach) {
    launchPlayer({"--frame", GetParam()});
    ASSERT_TRUE(loggedIn());
    // Dialog ads begin with the second return to the foreground; each return brings an interstitial.
    for (int away = 0; away < 2; ++away) {
        ok("background");
        ok("wait 5");
        ok("foreground");
        ok("wait 1");
        if (sheet() == "interstitial") pressWhenShown("host.cancel");
    }
    ASSERT_TRUE(waitForSheet("dialog")) << sheet();
    ok("wait 0.5");
    shot(std::string("dialog-ad-") + GetParam());
    const std::u32string words = shownWords();
    EXPECT_LE(words.size(), desktop::host::Sheets::MAX_BODY_CHARACTERS + 1);
    EXPECT_EQ(words.empty() ? 0 : words.back(), U'…');

    ok("press host.cancel");
    EXPECT_EQ(sheet(), "");
    // A minute later the next one; its install button opens the link, which has no address here.
    ok("wait 60");
    ASSERT_TRUE(waitForSheet("dialog")) << sheet();
    ok("press host.ok");
    ASSERT_TRUE(waitForSheet("message")) << sheet();
    ok("press host.ok");
    EXPECT_EQ(sheet(), "");

    // The title answers as before.
    pressWhenShown("btn_help.png");
    EXPECT_TRUE(waitForPopup(POPUP_CONFIRM_TUTORIAL, 2)) << popup();
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogAd, ::testing::Values("640x1024", "1080x2160"));

} // namespace
