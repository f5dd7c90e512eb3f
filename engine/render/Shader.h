// The built-in GPU programs, by name ("unlit/texture", "unlit/depth", "sprite", "ui"...), with
// the properties each one reads and their defaults. Materials name a shader; a name we do not
// know falls back to "unlit/texture" (logged). All sources are GLSL ES 3.00, so the same text
// serves OpenGL ES 3.0 and WebGL2.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Shader {
  public:
    enum class PropertyType { Float, Vector, Color, Texture };
    struct Property {
        std::string name;
        PropertyType type = PropertyType::Float;
        Vec4 defaultValue;
    };
    // How a shader blends unless its material says otherwise.
    enum class Blend { Opaque, Alpha, Premultiplied, Additive, Multiply };
    enum class Cull { Off, Back, Front };

    // Render queues: up to TRANSPARENT_QUEUE - 1 draws opaque, front to back; from there on
    // transparent, back to front.
    static constexpr int OPAQUE_QUEUE = 2000;
    static constexpr int TRANSPARENT_QUEUE = 3000;

    static const Shader* find(std::string_view name);
    // "unlit/texture": what an unknown shader name draws with.
    static const Shader& fallback();
    static std::vector<std::string> names();

    const std::string& name() const { return mName; }
    const char* vertexSource() const { return mVertex; }
    const char* fragmentSource() const { return mFragment; }
    const std::vector<Property>& properties() const { return mProperties; }
    const Property* property(std::string_view name) const;
    Blend blend() const { return mBlend; }
    int queue() const { return mQueue; }
    bool depthWrite() const { return mDepthWrite; }
    bool depthTest() const { return mDepthTest; }
    // Reads "_Time", so a frame that shows it always differs from the last.
    bool animated() const { return mAnimated; }

    struct GpuCache {
        uint64_t generation = 0;
        uint32_t handle = 0;
    };
    GpuCache& gpu() const { return mGpu; }

    Shader(std::string name, const char* vertex, const char* fragment,
           std::vector<Property> properties, Blend blend, int queue, bool depthWrite,
           bool depthTest, bool animated);

  private:
    std::string mName;
    const char* mVertex;
    const char* mFragment;
    std::vector<Property> mProperties;
    Blend mBlend;
    int mQueue;
    bool mDepthWrite;
    bool mDepthTest;
    bool mAnimated;
    mutable GpuCache mGpu;
};

} // namespace engine
