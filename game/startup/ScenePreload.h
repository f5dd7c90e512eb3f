// Makes a scene's heavy pieces ready before it opens, while the start-up flow waits anyway: the
// images its materials and sprites name are decoded, their textures uploaded, the programs of
// their shaders built and their draw states run once on the GPU, the interface faces read and
// the glyphs of its texts (and digits, which counters show) rasterized and their atlas pages
// uploaded, so the scene's first frame pays for none of it. The work is split into small items run
// a few milliseconds a frame, so a screen shown meanwhile (a cross-promotion) keeps its pace. What
// it loads is held until release(); the scene's own loads find it in the caches.
#pragma once

#include "engine/io/Xml.h"
#include "engine/render/Material.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class Texture;
} // namespace engine

class ScenePreload {
  public:
    // Reads the scene file "scenes/NAME" and the templates it instances, and queues a load of
    // every material, sprite and texture their components name. Missing or damaged files are
    // left to the scene's own build, which reports them where they are used.
    void begin(const std::string& scene);
    // Runs queued items until about `budgetMs` of wall time went by (at least one item);
    // true once nothing is left.
    bool step(double budgetMs);
    bool done() const { return mNext >= mWork.size(); }
    // Drops the queue and lets go of everything held.
    void release();

    size_t materialCount() const { return mMaterials.size(); }
    size_t textureCount() const { return mTextures.size(); }

  private:
    void walk(const std::string& resource, int depth);
    void queueField(const std::string& component, const std::string& field,
                    const std::string& value);
    void queueText(const engine::XmlNode& component);

    std::set<std::string> mSeen;
    std::set<int> mGlyphSizes; // atlas buckets the scene's texts draw from
    std::vector<std::function<void()>> mWork;
    size_t mNext = 0;
    std::vector<engine::Material> mMaterials;
    std::vector<std::shared_ptr<engine::Sprite>> mSprites;
    std::vector<std::shared_ptr<engine::Texture>> mTextures;
};
