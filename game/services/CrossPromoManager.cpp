// Cross-promotion calls into the publisher's SDK.
#include "game/services/CrossPromoManager.h"

#include "sdk/Services.h"
#include "sdk/publisher/CrossPromotion.h"

// Hands the cross-promotion calls straight to the SDK's service, fetched anew each time. No state
// is kept here, so nothing checks that RequestSquare came before ShowSquare.
void CrossPromoManager::ShowInterstitial() {
    sdk::Services::crossPromotion().showInterstitial();
}
void CrossPromoManager::RequestSquare() {
    sdk::Services::crossPromotion().requestSquare();
}
void CrossPromoManager::ShowSquare(const engine::Rect& rect) {
    sdk::Services::crossPromotion().showSquare(rect);
}
void CrossPromoManager::HideSquare() {
    sdk::Services::crossPromotion().hideSquare();
}
