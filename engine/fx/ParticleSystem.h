// A particle effect on a scene object: runs a ParticleSimulation with the object's transform
// every frame and is its own renderer, handing the camera-facing quads of all its particles to
// the renderer as one mesh (so its sorting order is set like any renderer's). Effects are
// content: templates under "particles/" set the fields below.
#pragma once

#include "engine/fx/ParticleSimulation.h"
#include "engine/render/BaseRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ParticleSystem : public BaseRenderer {
  public:
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };
    // What happens to the object once the effect has stopped and its last particle died.
    enum class StopAction { None, Disable, Destroy };
    enum class Blend { Alpha, Additive };

    const char* typeName() const override { return "ParticleSystem"; }

    void onCreate() override;
    void onEnable() override;
    void update(float dt) override;

    ParticleSimulation::Settings& settings() { return mSimulation.settings(); }
    const ParticleSimulation::Settings& settings() const { return mSimulation.settings(); }
    ParticleSimulation& simulation() { return mSimulation; }
    const ParticleSimulation& simulation() const { return mSimulation; }

    void play();
    void stop(StopBehavior behavior = StopBehavior::StopEmitting);
    void clear() { mSimulation.clear(); }
    void emit(int count);
    bool isPlaying() const { return mSimulation.isPlaying(); }
    bool isEmitting() const { return mSimulation.isEmitting(); }
    bool isAlive() const { return mSimulation.isAlive(); }
    int particleCount() const { return mSimulation.particleCount(); }

    bool playOnAwake() const { return mPlayOnAwake; }
    void setPlayOnAwake(bool on) { mPlayOnAwake = on; }
    StopAction stopAction() const { return mStopAction; }
    void setStopAction(StopAction action) { mStopAction = action; }
    bool unscaledTime() const { return mUnscaledTime; }
    void setUnscaledTime(bool on) { mUnscaledTime = on; }

    // How it is drawn: a texture resource (none: a soft round dot) with the "particles/alpha"
    // or "particles/additive" material; the sorting order is the renderer's.
    const std::string& texturePath() const { return mTexturePath; }
    void setTexturePath(std::string path);
    Blend blend() const { return mBlend; }
    void setBlend(Blend blend);

    // The matrix that places the simulation's coordinates in the world: the object's own for a
    // local simulation, identity for a world one.
    Mat4 simulationToWorld() const;
    // Quads facing a camera whose right and up axes (world space) are given, in simulation
    // space; draw them with simulationToWorld(). Answers the number of quads.
    int buildGeometry(Vec3 cameraRight, Vec3 cameraUp,
                      std::vector<ParticleSimulation::Vertex>& vertices,
                      std::vector<uint32_t>& indices) const;

  protected:
    bool buildLocal(std::vector<RenderDevice::Vertex>& vertices,
                    std::vector<uint32_t>& indices) override;
    uint64_t localKey() const override;
    bool worldSpaceVertices() const override;

  private:
    void applyMaterial();

    ParticleSimulation mSimulation;
    bool mPlayOnAwake = true;
    StopAction mStopAction = StopAction::None;
    bool mUnscaledTime = false;
    std::string mTexturePath;
    Blend mBlend = Blend::Alpha;
    bool mWasAlive = false;
    uint64_t mVersion = 1; // bumped whenever the particles changed
    std::vector<ParticleSimulation::Vertex> mQuadScratch;

    friend void registerFxComponents();
};

} // namespace engine
