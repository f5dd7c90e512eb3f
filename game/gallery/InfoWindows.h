// The gallery's small notices: the announcement of a new collection (shown by the level), the
// secret gallery's welcome and "still in the fog", and a picture's credits. Their buttons only
// close them; only the credits' "Got it" counts as a success.
#pragma once

#include "game/core/Config.h"
#include "game/ui/UIWindow.h"

class NewCollectionWindow : public UIWindow {
  public:
    static constexpr const char* PANEL = "ui/dialog_new_collection_pref";
    void show() override;
    void handleCloseClick() { hide(false); }
};

// The secret gallery's two notices differ only in their panel and texts.
class SecretGalleryNoticeWindow : public UIWindow {
  public:
    void handleCloseClick() { hide(false); }

  protected:
    void showNotice(const char* panel, const char* titleKey, const char* textKey);
};

class WelcomeSecretGalleryWindow : public SecretGalleryNoticeWindow {
  public:
    static constexpr const char* PANEL = "ui/dialog_welcome_secret_gallery_pref";
    void show() override {
        showNotice(PANEL, "secretgallery.welcome.title", "secretgallery.welcome.text");
    }
};

class SecretGalleryLockedWindow : public SecretGalleryNoticeWindow {
  public:
    static constexpr const char* PANEL = "ui/dialog_secret_gallery_locked_pref";
    void show() override {
        showNotice(PANEL, "secretgallery.locked.title", "secretgallery.locked.text");
    }
};

class GalleryPictureInfoWindow : public UIWindow {
  public:
    static constexpr const char* PANEL = "ui/dialog_gallery_picture_info_pref";
    explicit GalleryPictureInfoWindow(const Config::PictureDesc* pictureDesc)
        : mPictureDesc(pictureDesc) {}
    void show() override;
    void handleOkClick() { hide(true); }
    void handleCloseClick() { hide(false); }
    const Config::PictureDesc* PictureDesc() const { return mPictureDesc; }

  private:
    const Config::PictureDesc* mPictureDesc;
};
