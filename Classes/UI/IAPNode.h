// The purchase overlay: grants what a purchase or a restore brings (coins, the end of the ads)
// and then tells the scene that started it that it is done.
//
// The facade makes one for the whole run, and it registers itself as the facade's purchase
// listener. A scene attaches it with show() and a done callback before it starts a purchase or a
// restore; the done callback refreshes the scene's shop and bars and calls hide().
//
// A result is granted whenever it arrives, whether or not a scene waits for it, and everything
// it saves lands in one batch. The done callback runs only while the scene that set it still
// holds the overlay: a scene that has been replaced is never called.
#pragma once

#include "Engine/Scene/Node.h"
#include "Engine/Widgets/Button.h"
#include "Game.h"

#include <functional>
#include <memory>
#include <string>

class IAPNode : public eng::Node, public InAppPurchaseListener {
public:
    /// Receives null when the purchase or restore is done.
    using Callback = std::function<void(eng::Node* sender)>;

    /// The product that removes the ads and brings REMOVE_ADS_COINS.
    static constexpr const char* REMOVE_ADS_PRODUCT = "Remove-Ads";
    static constexpr int REMOVE_ADS_COINS = 150;
    /// The z at which a scene holds the overlay, above its panels.
    static constexpr int SCENE_Z = 6000;

    /// The overlay, registered as the facade's purchase listener.
    static std::shared_ptr<IAPNode> create();
    ~IAPNode() override;
    /// Builds the touch cover and registers with the facade; `create` calls it.
    void setup();

    /// Detaches from any earlier scene, then attaches to `scene` at SCENE_Z and keeps `done`.
    void show(eng::Node* scene, Callback done);
    /// Detaches from the scene (its actions go on) and forgets the done callback.
    void hide();
    /// Calls the done callback with null, if one is set and its scene still holds the overlay.
    void dialogBuyDoneBtnCallback(eng::Node* sender);

    /// A completed purchase: "Remove-Ads" saves the remove-ads flag, removes the ads and adds 150
    /// coins; a coin pack adds its coins; an unknown product adds nothing. Then done.
    void onInAppPurchaseSuccess(const std::string& productName) override;
    /// A restored product: "Remove-Ads" saves the flag and adds 150 coins the first time only, and
    /// removes the ads every time. Every product then shows the restored message, then done.
    void onInAppPurchaseRestored(const std::string& productName) override;
    /// Logs the end of a restore.
    void onInAppPurchaseRestoreCompleted();

    /// The host's spinner, with the touch cover under it so that nothing reacts meanwhile.
    void showSpinner();
    void hideSpinner();
    /// The touch cover's click: it only swallows touches.
    void dummyBtnCallback(eng::Node* sender);

    /// A scene that holds the overlay while it is cleaned up (replaced or popped) takes its done
    /// callback with it.
    void cleanup() override;

    bool hasDoneCallback() const { return static_cast<bool>(done); }
    eng::Button* getTouchCover() const { return touchCover.get(); }

private:
    /// Adds coins to the facade's game in progress.
    void addCoins(int coins);

    Callback done;
    /// The scene that set `done`; only looked at, never kept alive.
    std::weak_ptr<eng::Node> doneScene;
    Game* facade = nullptr; // not owned
    std::shared_ptr<eng::Button> touchCover;
};
