// One animation: keyframed tracks that drive a property of the animated object or of one of its
// children, plus named events at clip times. Clips are XML resources ("anim/camera_fly1"),
// parsed once and shared read-only by every animator that plays them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip {
  public:
    enum class Interpolation { Linear, Constant, Smooth };

    enum class Property {
        Position,         // local position
        Rotation,         // local euler angles, degrees
        Scale,            // local scale
        AnchoredPosition, // RectTransform
        SizeDelta,        // RectTransform
        Alpha,            // the target's opacity (see AlphaTarget)
        Active,           // the target object's active flag; steps, never blends
        Float,            // a named float field of a component ("Image.fillAmount")
    };

    static constexpr int MAX_COMPONENTS = 4;

    struct Keyframe {
        float time = 0;
        float value[MAX_COMPONENTS] = {0, 0, 0, 0};
        // How the segment that starts at this key is interpolated.
        Interpolation interpolation = Interpolation::Linear;
    };

    struct Track {
        std::string path; // child path below the animated object; "" is the object itself
        Property property = Property::Position;
        // Which components of a vector property the keys hold: "position.y" animates only y.
        int firstComponent = 0;
        int componentCount = 3;
        // For Float tracks: the component type and its field ("Image", "fillAmount").
        std::string componentType;
        std::string field;
        std::vector<Keyframe> keys;
    };

    struct Event {
        float time = 0;
        std::string name;
    };

    // The parsed clip for a resource path, cached; nullptr (logged) when it is missing or
    // cannot be read.
    static std::shared_ptr<const AnimationClip> load(const std::string& resourcePath);
    // Parses clip text; `where` names the source in log lines. Bad tracks or keys are logged and
    // skipped; nullptr only when the document itself is unreadable.
    static std::shared_ptr<AnimationClip> parse(std::string_view xml, const std::string& where);
    static void clearCache();

    const std::string& name() const { return mName; }
    float length() const { return mLength; }
    bool loop() const { return mLoop; }
    const std::vector<Track>& tracks() const { return mTracks; }
    // Sorted by time.
    const std::vector<Event>& events() const { return mEvents; }

    // The value of a track at clip time `time` (clamped to its keys), `componentCount` floats.
    static void sample(const Track& track, float time, float* out);

    // Property names as written in clip files; false when the name is unknown.
    static bool parseProperty(std::string_view text, Track& track);

  private:
    std::string mName;
    float mLength = 0;
    bool mLoop = false;
    std::vector<Track> mTracks;
    std::vector<Event> mEvents;
};

} // namespace engine
