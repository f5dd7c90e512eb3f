// The photo picker on a scene of its own ("photo", `fresco --scene photo`), for trying photos
// without the developer panel: it opens the picker at once; closing it goes to the gallery.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "game/ui/WindowHost.h"

class PhotoSceneUI : public engine::Component, public WindowHostOwner {
  public:
    enum class State { None, Photo };
    const char* typeName() const override { return "PhotoSceneUI"; }
    void start() override;
    void onDestroy() override { mWindows.reset(); }
    const WindowHostBase& Windows() const override { return mWindows; }

  private:
    WindowHost<State> mWindows{[](State, bool) { engine::SceneManager::loadScene("gallery"); }};
};
