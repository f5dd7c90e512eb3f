// A clean engine for each scene test: no scenes, no queued work, no cached templates, no
// in-memory resources, and a component that writes its hooks into a shared journal.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {

// Every hook appends "label:hook" to the journal.
struct Journal : engine::Component {
    // One list is shared by all journals, so the order of hooks across several objects can be
    // compared in a single expectation.
    static inline std::vector<std::string> lines;
    std::string mLabel = "j";
    int mValue = 0;
    // Starts at -1 so that a start that never ran differs from one that copied a zero mValue.
    int mValueAtStart = -1;
    int mUpdates = 0;

    void note(const char* hook) { lines.push_back(mLabel + ":" + hook); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void start() override {
        mValueAtStart = mValue;
        note("start");
    }
    void update(float) override {
        ++mUpdates;
        note("update");
    }
    void lateUpdate(float) override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

class SceneTest : public testing::Test {
  protected:
    void SetUp() override {
        reset();
        engine::ComponentRegistry::add<Journal>("Journal")
            .field("label", &Journal::mLabel)
            .field("value", &Journal::mValue);
    }
    void TearDown() override { reset(); }
    static void reset() {
        // The journal is emptied last, after the shutdown, so a hook written while the engine goes
        // down cannot leak into the next test.
        engine::Engine::shutdown();
        engine::Resources::clearMemory();
        engine::Template::clearCache();
        Journal::lines.clear();
    }
    static void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            engine::Engine::step(dt);
    }
    // Returns the lines since the last call and empties the journal, so an expectation covers one
    // step of a test. The explicit clear is needed because a moved-from vector has no guaranteed
    // contents.
    static std::vector<std::string> take() {
        auto out = std::move(Journal::lines);
        Journal::lines.clear();
        return out;
    }
};

} // namespace enginetest
