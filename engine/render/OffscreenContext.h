// A GL ES 3 context with no window (EGL, surfaceless or a 1x1 pbuffer), for tests, benchmarks
// and headless screenshots. Draw into a RenderTexture (Renderer::setScreenTarget): a
// surfaceless context has no screen of its own. Desktop only.
#pragma once

#include <string>

namespace engine {

class OffscreenContext {
  public:
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Creates the context and makes it current; false with a reason when there is no GL here.
    bool create();
    bool valid() const { return mContext != nullptr; }
    const std::string& error() const { return mError; }
    void makeCurrent();
    void release();

  private:
    void* mDisplay = nullptr;
    void* mContext = nullptr;
    void* mSurface = nullptr;
    std::string mError;
};

} // namespace engine
