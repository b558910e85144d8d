/*
 * Sells products without payment and remembers the one lasting product in a JSON file. purchase()
 * opens a sheet whose buttons do the work later, so the outcome is decided at the press and not at
 * the call. The owned set is shared by load(), save(), restore() and the buy button; load()
 * replaces it from the file, so a change has to be saved before the next load() or it is lost.
 */
#include "Desktop/Sandbox/SandboxStore.h"

#include "Desktop/Host/Sheets.h"
#include "Engine/Base/Log.h"
#include "GameEngine/LocalizationManager.h"
#include "Rules/GameConstant.h"

#include <functional>
#include <iterator>

namespace desktop::sandbox {

// The listener in place when the result arrives hears it.
void SandboxStore::tell(std::function<void(plugins::StoreListener&)> event) {
    later(lifetime_, [this, event = std::move(event)] {
        if (listener_) event(*listener_);
    });
}

plugins::Product SandboxStore::product(const std::string& id) {
    plugins::Product p;
    p.id = id;
    p.name = id;
    p.price = "0";
    p.priceValue = 0;
    p.currencyCode = "XXX"; // ISO 4217 for "no currency": no money moves
    return p;
}

host::SheetRow SandboxStore::offer(const std::string& id) {
    LocalizationManager& texts = *LocalizationManager::getInstance();
    if (id == LASTING_PRODUCT) return {texts.getString("IAP_SP_NAME", id), texts.getString("IAP_SP_PRICE", ""), true};
    // The index of the matching identifier also picks the name and price texts, so the three lists
    // must keep the same order: a match at i = 2 reads entry 2 of both text arrays.
    for (int i = 0; i < int(std::size(IAP_COIN_NAME_ARRAY)); ++i)
        if (id == IAP_COIN_NAME_ARRAY[i])
            return {texts.getString("IAP_COIN_PACK_NAME_ARRAY", {i}, id),
                    texts.getString("IAP_COIN_PRICE_ARRAY", {i}, ""), true};
    return {id, "", true}; // a product the game does not sell: nothing better to call it
}

void SandboxStore::init() {
    load();
    tell([](plugins::StoreListener& l) { l.onStoreInitialized(true); });
}

bool SandboxStore::owns(const std::string& productId) const {
    return owned_.count(productId) > 0;
}

void SandboxStore::purchase(const std::string& productId) {
    load();
    using host::Sheet;
    Sheet sheet;
    sheet.kind = host::SheetKind::Store;
    sheet.title = LocalizedString("HOST_STORE_TITLE", "Store");
    sheet.mark = LocalizedString("HOST_SANDBOX", "Sandbox");
    sheet.rows = {offer(productId)};
    sheet.buttons = {{host::SHEET_CANCEL, LocalizedString("HOST_CANCEL", "Cancel"),
                      guarded(lifetime_,
                              [this, productId] {
                                  tell(
                                      [p = product(productId)](plugins::StoreListener& l) { l.onPurchaseCanceled(p); });
                              })},
                     {host::SHEET_OK, LocalizedString("HOST_BUY", "Buy"), guarded(lifetime_, [this, productId] {
                          plugins::Product p = product(productId);
                          // Ownership is checked at the press, so of two sheets opened for the
                          // lasting product the second to be confirmed fails. Other products skip
                          // the check and can be bought repeatedly.
                          if (productId == LASTING_PRODUCT && owns(productId)) {
                              eng::logf("SandboxStore: purchase failed, already owned [%s]", productId.c_str());
                              tell([p](plugins::StoreListener& l) { l.onPurchaseFailure(p, "already owned"); });
                              return;
                          }
                          // The counter starts at 0 and is not saved: the first purchase gets
                          // sandbox-1, and a new service object starts at sandbox-1 again.
                          p.transactionId = "sandbox-" + std::to_string(++transactions_);
                          if (productId == LASTING_PRODUCT) {
                              owned_.insert(productId);
                              save();
                          }
                          tell([p](plugins::StoreListener& l) { l.onPurchaseSuccess(p); });
                      })}};
    host::Sheets::instance().open(std::move(sheet));
}

void SandboxStore::restore() {
    load();
    for (const auto& id : owned_)
        tell([p = product(id)](plugins::StoreListener& l) { l.onPurchaseRestored(p); });
    tell([](plugins::StoreListener& l) { l.onRestoreComplete(true, ""); });
}

void SandboxStore::load() {
    // Cleared before the file is read, so the early return below means nothing is owned.
    owned_.clear();
    const rapidjson::Document doc = readJsonFile(FILE_NAME);
    if (!doc.IsObject() || !doc.HasMember("owned") || !doc["owned"].IsArray()) return;
    for (const auto& v : doc["owned"].GetArray())
        if (v.IsString() && std::string(v.GetString()) == LASTING_PRODUCT) owned_.insert(v.GetString());
}

void SandboxStore::save() const {
    rapidjson::Document doc(rapidjson::kObjectType);
    rapidjson::Value list(rapidjson::kArrayType);
    // Passing the allocator makes the value copy the characters, so the document does not point
    // into the set.
    for (const auto& id : owned_)
        list.PushBack(rapidjson::Value(id.c_str(), doc.GetAllocator()), doc.GetAllocator());
    doc.AddMember("owned", list, doc.GetAllocator());
    writeJsonFile(FILE_NAME, doc);
}

} // namespace desktop::sandbox
