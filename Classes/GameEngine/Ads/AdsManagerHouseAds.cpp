// House ads and dialog ads from the maker's login reply, and the timers that show them.
#include "GameEngine/Ads/AdsManager.h"

#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/TextFormat.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/Director.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/Widgets/Menu.h"
#include "GameEngine/Ads/AdsAddress.h"
#include "GameEngine/CommonFunction.h"
#include "GameEngine/LocalizationManager.h"
#include "GameEngine/StoredTime.h"

namespace {

// Runs the two ads that come with the login reply: a picture laid over the scene and a dialog
// shown by the host. setHouseAds() loads the stored picture or downloads it, and both ways end in
// buildHouseAds(), which leaves a hidden layer for processHouseAds() to show when its period has
// passed. The settings store keeps the links, the download flag and the last showing times, so a
// picture already stored for the same links is not fetched again unless its file is gone or does
// not load. While the picture is up the other ads are covered, and both ways of closing it restore
// them.
constexpr const char* KEY_IMAGE_LINK = "HOUSE_ADS_IMAGE_LINK";
constexpr const char* KEY_LINK = "HOUSE_ADS_LINK";
constexpr const char* KEY_FREQ = "HOUSE_ADS_FREQ";
// False from the storing of new links until their picture is on disk, so a run that ends in
// between downloads again.
constexpr const char* KEY_DOWNLOAD_FLAG = "HOUSE_ADS_DOWNLOAD_FLAG";
constexpr const char* KEY_HOUSE_LAST_TIME = "HOUSE_ADS_LAST_TIME";
constexpr const char* KEY_DIALOG_LAST_TIME = "DIALOG_ADS_LAST_TIME";
constexpr const char* IMAGE_FILE = "houseads.png";

/// The house ad is shown this many points wide, whatever the image's size.
constexpr float HOUSE_AD_WIDTH = 518.0f;
/// The house-ad layer lies over the ad views.
constexpr int HOUSE_AD_Z_ORDER = 10001;

eng::SettingsStore& store() {
    return eng::SettingsStore::instance();
}

std::string imagePath() {
    return eng::FileUtils::instance().writablePathFor(IMAGE_FILE);
}

/// The clock in its stored form: whole seconds since the epoch in signed 32 bits, wrapped.
int32_t now() {
    return StoredTime::wrap(eng::Clock::current().epochSeconds());
}

/// True once `frequencyMinutes` have passed since the stored time `last`, or when nothing was
/// ever shown (a stored 0). A time past 2038 still compares correctly in the stored form; the
/// frequency is scaled in 64 bits, so a large one never wraps into "due".
bool due(int32_t last, int32_t frequencyMinutes) {
    if (last == 0) return true;
    const auto elapsed = StoredTime::elapsed(now(), last);
    // A frequency of 60 gives 3600 seconds: 3599 elapsed is not due, 3600 is. One of 40,000,000
    // minutes gives 2,400,000,000 seconds, more than 32 signed bits hold.
    return int64_t(elapsed) >= int64_t(frequencyMinutes) * 60;
}

} // namespace

void AdsManager::setHouseAds(const std::string& imageLink, const std::string& link, int frequency) {
    if (refusedForRemoveAds("setHouseAds")) return;
    // Taken over even when the picture is already stored, so a new frequency counts without a new
    // download.
    _houseAdsFrequency = frequency;
    _houseAdsLink = link;
    if (loadedHouseAds(imageLink, link)) {
        // A layer already built or a load still under way is left alone.
        if (!_houseAdsItem && !_houseAdsLoading) loadHouseAds();
        return;
    }
    downloadHouseAds(imageLink, link, frequency);
}

void AdsManager::downloadHouseAds(const std::string& imageLink, const std::string& link, int frequency) {
    // The mark is cleared only after a picture has been stored, so a failed download is not
    // repeated within the run.
    if (!_houseAdsDownloading) {
        eng::HttpRequest request;
        request.url = "https://" + imageLink;
        // "ad/pic" becomes "ad/pic-hd.png", while "ad/pic.png?v=2" stays as it is, because ".png"
        // may stand anywhere in the link.
        if (imageLink.find(".png") == std::string::npos) request.url += "-hd.png";
        request.tag = "HOUSEADS";
        eng::HttpClient& client = AdsAddress::httpClient();
        client.send(request, std::weak_ptr<const void>(_lifetime), [this, &client](const eng::HttpResponse& reply) {
            onHouseAdsHttpRequestCompleted(&client, &reply);
        });
        _houseAdsDownloading = true;
    }
    // The flag is lowered along with the new links. Left true, it would make loadedHouseAds() take
    // the old picture for the new one.
    const eng::SettingsStore::Group together(store());
    store().setString(KEY_IMAGE_LINK, imageLink);
    store().setString(KEY_LINK, link);
    store().setInt(KEY_FREQ, frequency);
    store().setBool(KEY_DOWNLOAD_FLAG, false);
    store().flush();
}

// Both links must match, so a new target link alone causes a download even if the image link is
// the same.
bool AdsManager::loadedHouseAds(const std::string& imageLink, const std::string& link) {
    return store().getBool(KEY_DOWNLOAD_FLAG, false) && store().getString(KEY_IMAGE_LINK, "") == imageLink &&
           store().getString(KEY_LINK, "") == link;
}

void AdsManager::onHouseAdsHttpRequestCompleted(eng::HttpClient*, const eng::HttpResponse* response) {
    if (!response) return;
    if (!response->succeeded) {
        // No other download starts in this run: the service is not asked again until the next.
        eng::logf("AdsManager: House ads image download response failed, error buffer: %s",
                  eng::logExcerpt(response->error).c_str());
        return;
    }
    const std::string path = imagePath();
    if (path.empty()) {
        eng::logLine("AdsManager: House ads image not stored, there is no data folder");
        return;
    }
    // Decoded before it is stored, a slice a frame: a small download may claim gigabytes, or
    // unpack to them, and a large picture would hold a frame.
    auto body = std::make_shared<std::string>(response->body);
    // The callback runs in a later frame, when the response may be gone, so it holds its own copy
    // of the body and writes those same bytes to the file.
    eng::TextureCache::instance().loadInSlices(
        path, std::vector<uint8_t>(body->begin(), body->end()), std::weak_ptr<const void>(_lifetime),
        [this, path, body](const std::shared_ptr<eng::Texture>& texture, const std::string& error) {
            if (!texture) {
                eng::logf("AdsManager: House ads image not stored, the reply is not a PNG image fit to show: %s",
                          error.c_str());
                return;
            }
            if (!eng::FileUtils::writeFileAtomically(path, *body)) {
                // The picture was decoded under this path; without its file it must not stay in
                // the cache as if it were stored.
                eng::TextureCache::instance().remove(path);
                eng::logf("AdsManager: House ads image not stored, cannot write %s", path.c_str());
                return;
            }
            // Raised only once the file is written, so the flag never vouches for a picture that
            // failed to reach the disk.
            store().setBool(KEY_DOWNLOAD_FLAG, true);
            store().flush();
            _houseAdsDownloading = false;
            buildHouseAds();
            eng::logLine("AdsManager: Save house ads image success.");
        });
}

void AdsManager::loadHouseAds() {
    const std::string path = imagePath();
    // The image link comes from the store, where loadedHouseAds() has just found it equal to the
    // reply's. downloadHouseAds() also lowers the flag, so the unusable file no longer counts as
    // stored.
    auto again = [this] { downloadHouseAds(store().getString(KEY_IMAGE_LINK, ""), _houseAdsLink, _houseAdsFrequency); };
    if (path.empty() || !eng::FileUtils::instance().isFileExist(path)) {
        eng::logf("AdsManager: House ads image not exist, %s", path.c_str());
        again();
        return;
    }
    // The stored file may have changed since it was downloaded: it is held to the bounds of any
    // picture from outside again, and decoded a slice a frame.
    const std::string bytes = eng::FileUtils::instance().getDataFromFile(path);
    // Set before the slices begin, so that another setHouseAds() in the meantime does not start a
    // second load.
    _houseAdsLoading = true;
    eng::TextureCache::instance().loadInSlices(
        path, std::vector<uint8_t>(bytes.begin(), bytes.end()), std::weak_ptr<const void>(_lifetime),
        [this, path, again](const std::shared_ptr<eng::Texture>& texture, const std::string& error) {
            _houseAdsLoading = false;
            if (texture) {
                buildHouseAds();
                return;
            }
            eng::logf("AdsManager: House ads image refused, %s: %s", path.c_str(), error.c_str());
            again();
        });
}

// Expects the picture to be loaded under imagePath() already, as both callers ensure. The menu is
// reused, so a rebuild empties it first.
void AdsManager::buildHouseAds() {
    const eng::Rect visible = eng::Director::instance().visibleRect();
    const eng::Vec2 centre{visible.origin.x + visible.size.width / 2, visible.origin.y + visible.size.height / 2};
    const std::string path = imagePath();
    if (!_houseAdsMenu) {
        _houseAdsMenu = eng::Menu::create();
        _houseAdsMenu->setPosition({0, 0});
    }
    _houseAdsMenu->setVisible(false);
    _houseAdsMenu->removeAllChildren();

    auto blocker =
        eng::MenuItemImage::create("Ads/none.png", "Ads/none.png", [this](eng::Node* sender) { noneClicked(sender); });
    blocker->setPosition(centre);
    // These are scale factors: a visible area of 640 by 960 gives 1280 and 1920, enough to cover
    // the screen from its centre if the image measures at least half a point each way.
    blocker->setScale(visible.size.width * 2, visible.size.height * 2);
    blocker->setEnabled(false);

    _houseAdsItem = eng::MenuItemImage::create(path, path, [this](eng::Node* sender) { houseAdsClicked(sender); });
    _houseAdsItem->setPosition(centre);

    auto close = eng::MenuItemImage::create("Ads/btn_close_off.png", "Ads/btn_close_on.png",
                                            [this](eng::Node* sender) { houseAdsCloseClicked(sender); });
    const eng::Size imageSize = _houseAdsItem->contentSize();
    // An image 1036 points wide gets 0.5. A width of zero keeps 1, which avoids dividing by zero.
    const float scale = imageSize.width > 0 ? HOUSE_AD_WIDTH / imageSize.width : 1.0f;
    _houseAdsItem->setScale(scale);
    // Centres the button on a corner of the scaled picture: 1036 by 800 at 0.5 puts it 259 and 200
    // points from the centre.
    close->setPosition({centre.x + imageSize.width * scale / 2, centre.y + imageSize.height * scale / 2});

    // The button overlaps the picture's corner, so it needs the highest order, and the blocker
    // lies under both.
    _houseAdsMenu->addChild(blocker, 0);
    _houseAdsMenu->addChild(_houseAdsItem, 1);
    _houseAdsMenu->addChild(close, 10);
    eng::logf("AdsManager: loading house ads %s", path.c_str());
}

void AdsManager::showHouseAds(bool show) {
    if (refusedForRemoveAds("showHouseAds")) return;
    // Stopping only keeps the timer from showing the next ad; a layer already on screen stays
    // until it is closed.
    _showHouseAds = show;
}

void AdsManager::processHouseAds(float, eng::Node* layer) {
    if (!_showHouseAds || !_houseAdsItem || !_houseAdsMenu || _houseAdsMenu->isVisible() || !layer) return;
    const int32_t time = now();
    if (!due(store().getInt(KEY_HOUSE_LAST_TIME, 0), _houseAdsFrequency)) return;
    // The menu may still hang on the layer of its last showing, and it must leave that parent
    // before it joins another.
    _houseAdsMenu->removeFromParent(false);
    layer->addChild(_houseAdsMenu, HOUSE_AD_Z_ORDER);
    _houseAdsMenu->setVisible(true);
    coverOtherAds();
    // The period runs from the showing, not the closing: at 60 minutes, an ad left open for 10 is
    // due again 50 minutes after it closes.
    store().setInt(KEY_HOUSE_LAST_TIME, time);
}

void AdsManager::houseAdsClicked(eng::Node*) {
    // The scheme is put in front here, so the link has to come without one.
    AdsAddress::openInBrowser("https://" + _houseAdsLink);
    // Only hidden, not detached: the built layer is kept for the next showing, and the timer runs
    // again once it is invisible.
    if (_houseAdsMenu) _houseAdsMenu->setVisible(false);
    restoreOtherAds();
}

void AdsManager::houseAdsCloseClicked(eng::Node*) {
    eng::logLine("AdsManager: House ads closed.");
    if (_houseAdsMenu) _houseAdsMenu->setVisible(false);
    restoreOtherAds();
}

void AdsManager::noneClicked(eng::Node*) {}

// Not refused after the purchase, but without effect then, since update() returns before the
// dialog timer.
void AdsManager::setEnableDialogAds(bool enable) {
    _enableDialogAds = enable;
}

void AdsManager::showDialogAds(bool show) {
    if (refusedForRemoveAds("showDialogAds")) return;
    _showDialogAds = show;
}

void AdsManager::setDialogAds(const std::string& text, const std::string& link, int frequency) {
    _dialogAdsText = text;
    _dialogAdsLink = link;
    _dialogAdsFrequency = frequency;
    eng::logf("AdsManager: setDialogAds %s, %s, %d", eng::logExcerpt(text).c_str(), eng::logExcerpt(link).c_str(),
              frequency);
}

void AdsManager::processDialogAds(float, eng::Node*) {
    // A frequency of 0 or less means no dialog, whereas the house-ad timer has no such test.
    if (!_enableDialogAds || !_showDialogAds || _dialogAdsFrequency <= 0) return;
    const int32_t time = now();
    if (!due(store().getInt(KEY_DIALOG_LAST_TIME, 0), _dialogAdsFrequency)) return;
    CommonFunction::getInstance()->showDialogAds(LocalizedString("NOTICE_TEXT"), _dialogAdsText,
                                                 LocalizedString("CANCEL_TEXT", "Cancel"),
                                                 LocalizedString("INSTALL_TEXT", "Install"), _dialogAdsLink);
    // Stored as soon as the host is asked, so the period restarts whichever button the player
    // chooses.
    store().setInt(KEY_DIALOG_LAST_TIME, time);
}
