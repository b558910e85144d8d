// The sandbox store: buying without money, for playing every path of the shop on the desktop.
//
// A purchase opens a "store" sheet that says it is a sandbox and shows the product as a store
// would: by its name and price in the player's language, the texts of the game's shop; the
// identifier stays the product's name in every result. "host.ok" buys, "host.cancel" cancels.
// The one lasting product, "Remove-Ads", is remembered in a file of its own in the data folder,
// apart from the game's saved values, so a restore finds it; buying it again fails, also straight
// after a restore. Restoring shows no sheet: it reports each remembered product restored, then
// always ends with restore-complete. Results reach the listener on the main thread in a later
// frame.
#pragma once

#include "Desktop/Host/Sheets.h"
#include "Desktop/Sandbox/SandboxSupport.h"
#include "Plugins/Store.h"

#include <functional>

#include <set>
#include <string>

namespace desktop::sandbox {

class SandboxStore final : public plugins::StoreService {
public:
    /// The identifier of the only product that is kept and can be restored.
    static constexpr const char* LASTING_PRODUCT = "Remove-Ads";
    /// The file in the data folder that remembers lasting purchases.
    static constexpr const char* FILE_NAME = "sandbox-store.json";

    void init() override;
    void setListener(plugins::StoreListener* listener) override { listener_ = listener; }
    void purchase(const std::string& productId) override;
    void restore() override;

    /// True when the lasting product has been bought on this machine.
    bool owns(const std::string& productId) const;

private:
    void load();
    void save() const;
    static plugins::Product product(const std::string& id);
    /// The sheet's line for a product: its name on the left, its price on the right.
    static host::SheetRow offer(const std::string& id);
    void tell(std::function<void(plugins::StoreListener&)> event);

    plugins::StoreListener* listener_ = nullptr;
    std::set<std::string> owned_;
    int transactions_ = 0;
    Lifetime lifetime_ = makeLifetime();
};

} // namespace desktop::sandbox
