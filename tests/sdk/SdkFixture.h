// A clean world for each stand-in test: an in-memory data folder, a fixed local time, a fresh
// engine whose frames drive the services' clock, and no service installed.
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/io/Storage.h"
#include "sdk/Services.h"
#include "sdk/core/OverlayCanvas.h"
#include "sdk/core/ServiceClock.h"
#include "support/FakeFileSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class SdkTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::StaticState::resetAll();
        engine::Engine::initialize();
        sdk::ServiceClock::attach();
        engine::Storage::setFileSystem(&mDisk);
        engine::Storage::setDataDir("/data");
        mClock =
            std::make_unique<engine::ScopedClock>(engine::LocalDateTime{2024, 1, 15, 12, 0, 0});
    }
    void TearDown() override {
        mClock.reset();
        engine::StaticState::resetAll();
    }

    static void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            engine::Engine::step(dt);
    }
    void putFile(const std::string& name, const std::string& text) {
        mDisk.put("/data/" + name, text);
    }
    std::string file(const std::string& name) const {
        return mDisk.content("/data/" + name).value_or(std::string());
    }
    // An overlay child of the services' canvas by name, or nullptr.
    static engine::GameObject* overlay(const std::string& name) {
        engine::GameObject* root = sdk::OverlayCanvas::existingRoot();
        if (!root)
            return nullptr;
        for (const auto& child : root->children())
            if (child->name() == name && !child->destroyPending())
                return child.get();
        return nullptr;
    }

    FakeFileSystem mDisk;
    std::unique_ptr<engine::ScopedClock> mClock;
};
