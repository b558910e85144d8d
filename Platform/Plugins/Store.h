// The store: buying products and restoring earlier purchases. Results come back to the listener
// on the main thread, in a later frame than the call that caused them.
#pragma once

#include <string>
#include <vector>

namespace plugins {

/// A product as the store describes it. The game names products by their identifier.
struct Product {
    std::string id;
    std::string name;
    std::string transactionId;
    std::string price;        ///< localised price text
    float priceValue = 0;     ///< the price as a number in its currency
    std::string currencyCode; ///< ISO 4217
};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void onStoreInitialized(bool ok) = 0;
    virtual void onPurchaseSuccess(const Product& product) = 0;
    virtual void onPurchaseFailure(const Product& product, const std::string& message) = 0;
    virtual void onPurchaseCanceled(const Product& product) = 0;
    virtual void onPurchaseRestored(const Product& product) = 0;
    virtual void onProductRequestSuccess(const std::vector<Product>& products) = 0;
    virtual void onProductRequestFailure(const std::string& message) = 0;
    /// Always ends a restore, whether or not anything was restored.
    virtual void onRestoreComplete(bool ok, const std::string& message) = 0;
};

class StoreService {
public:
    virtual ~StoreService() = default;
    virtual void init() = 0;
    /// The listener is not owned and must outlive the service's use of it; null removes it.
    virtual void setListener(StoreListener* listener) = 0;
    virtual void purchase(const std::string& productId) = 0;
    virtual void restore() = 0;
};

} // namespace plugins
