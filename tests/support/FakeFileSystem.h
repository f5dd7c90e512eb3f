// An in-memory disk that can lose power. It keeps what a real disk would keep: file contents
// become durable only when synced, directory entries (creations, renames, removals) only when
// the folder is synced. `crashAfter(n)` lets n more mutating steps through and then cuts the
// power: the step that would be number n+1 and everything after it fails and reaches nothing.
// `reboot()` then leaves only what was durable, as the next start would find it.
#pragma once

#include "engine/io/FileSystem.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FakeFileSystem : public engine::FileSystem {
  public:
    // Puts a file straight onto the disk, durable (the state before a test starts).
    void put(const std::string& path, const std::string& data) {
        auto node = std::make_shared<Inode>();
        node->data = data;
        node->synced = data;
        mCurrent[path] = node;
        mDurable[path] = node;
    }
    // Puts an empty folder there: not a file, unreadable, nothing can be written or renamed
    // onto it, but it can itself be renamed to a free name.
    void putDir(const std::string& path) {
        auto node = std::make_shared<Inode>();
        node->directory = true;
        mCurrent[path] = node;
        mDurable[path] = node;
    }
    bool isDir(const std::string& path) const {
        auto it = mCurrent.find(path);
        return it != mCurrent.end() && it->second->directory;
    }
    // What a reader sees now (none when absent).
    std::optional<std::string> content(const std::string& path) const {
        auto it = mCurrent.find(path);
        if (it == mCurrent.end() || it->second->directory)
            return std::nullopt;
        return it->second->data;
    }
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& [path, node] : mCurrent)
            out.push_back(path);
        return out;
    }

    void crashAfter(int steps) { mStepsLeft = steps; }
    bool crashed() const { return mCrashed; }
    // Mutating steps taken so far (writes, syncs, renames, removals).
    int steps() const { return mSteps; }
    void failWrites(bool fail) { mFailWrites = fail; }

    // Power comes back: unsynced file data and unsynced directory changes are gone.
    void reboot() {
        mCurrent = mDurable;
        for (auto& [path, node] : mCurrent)
            node->data = node->synced.value_or(std::string());
        mCrashed = false;
        mStepsLeft = -1;
    }

    bool exists(const std::string& path) override {
        return !mCrashed && mCurrent.count(path) > 0 && !isDir(path);
    }
    bool occupied(const std::string& path) override {
        return !mCrashed && mCurrent.count(path) > 0;
    }
    std::optional<std::string> read(const std::string& path) override {
        if (mCrashed)
            return std::nullopt;
        return content(path);
    }
    bool writeFile(const std::string& path, const std::string& data) override {
        if (!step() || mFailWrites || isDir(path))
            return false;
        auto it = mCurrent.find(path);
        if (it != mCurrent.end()) {
            // Truncating an existing file: until it is synced again its durable content is
            // gone as well, the worst a real disk may leave.
            it->second->data = data;
            it->second->synced.reset();
        } else {
            auto node = std::make_shared<Inode>();
            node->data = data;
            mCurrent[path] = node;
        }
        return true;
    }
    bool syncFile(const std::string& path) override {
        if (!step())
            return false;
        auto it = mCurrent.find(path);
        if (it == mCurrent.end())
            return false;
        it->second->synced = it->second->data;
        return true;
    }
    bool rename(const std::string& from, const std::string& to) override {
        if (!step())
            return false;
        auto it = mCurrent.find(from);
        if (it == mCurrent.end())
            return false;
        // A folder cannot be replaced by a rename, nor can a folder replace a file.
        auto there = mCurrent.find(to);
        if (there != mCurrent.end() && (there->second->directory || it->second->directory))
            return false;
        auto node = it->second;
        mCurrent.erase(it);
        mCurrent[to] = node;
        return true;
    }
    bool syncDir(const std::string&) override {
        if (!step())
            return false;
        mDurable = mCurrent;
        return true;
    }
    bool remove(const std::string& path) override {
        if (!step() || isDir(path))
            return false;
        return mCurrent.erase(path) > 0;
    }
    bool makeDirs(const std::string&) override { return !mCrashed; }

  private:
    struct Inode {
        bool directory = false;
        std::string data;
        std::optional<std::string> synced;
    };

    bool step() {
        if (mCrashed)
            return false;
        if (mStepsLeft == 0) {
            mCrashed = true;
            return false;
        }
        if (mStepsLeft > 0)
            --mStepsLeft;
        ++mSteps;
        return true;
    }

    // One folder is enough for the game; names are full paths.
    std::map<std::string, std::shared_ptr<Inode>> mCurrent;
    std::map<std::string, std::shared_ptr<Inode>> mDurable;
    int mStepsLeft = -1;
    int mSteps = 0;
    bool mCrashed = false;
    bool mFailWrites = false;
};
