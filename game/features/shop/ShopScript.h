// The "shop" scene's controller: it counts the visit, hangs the selected picture of the
// current collection in its current frame on "gallery_picture_new_pref", sets it swinging and
// creates the shop's interface ("shopui" with ShopUI).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GalleryPictureScript;
class ShopUI;

class ShopScript : public engine::Component {
  public:
    static constexpr const char* PICTURE = "gallery_picture_new_pref";
    static constexpr const char* SWING_TRIGGER = "swing";

    const char* typeName() const override { return "ShopScript"; }
    void onCreate() override;
    void start() override;

    // Shows the current picture as it now stands (after a frame was applied).
    void redrawPicture();

    engine::Ref<ShopUI> UI;
    engine::Ref<GalleryPictureScript> GalleryPicture;
};
