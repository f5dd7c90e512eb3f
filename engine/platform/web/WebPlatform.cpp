// The browser frame loop and its event callbacks. Touch handlers claim their events, so the
// page neither scrolls nor zooms under a drag and no mouse events are made up from touches;
// the engine's input makes a real mouse one touch itself.
#include "engine/platform/web/WebPlatform.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/io/Packages.h"
#include "engine/io/Storage.h"
#include "engine/platform/FrameRenderer.h"
#include "engine/platform/Platform.h"
#include "engine/platform/web/OpenAlAudioBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

// The data folder lives in memory and is copied to and from IndexedDB. One copy runs at a
// time; a save that lands while one runs asks for another, so the last save always arrives.
// The EM_JS bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, fresco_storage_mount, (const char* folder), {
    var path = UTF8ToString(folder);
    var store = { ready: false, mounted: false, busy: false, again: false, flushes: 0 };
    Module['frescoStorage'] = store;
    // Tests look into the folder through the page's hook.
    var hook = window['fresco'] = window['fresco'] || {};
    hook['storage'] = store;
    hook['readSaved'] = function(name) {
        try { return FS.readFile(path + '/' + name, { encoding: 'utf8' }); } catch (e) { return null; }
    };
    store.flush = function() {
        if (!store.mounted) return;
        if (store.busy) { store.again = true; return; }
        store.busy = true;
        FS.syncfs(false, function(err) {
            store.busy = false;
            if (err) console.error('storage: cannot write IndexedDB: ' + err);
            else store.flushes++;
            if (store.again) { store.again = false; store.flush(); }
        });
    };
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
        store.mounted = true;
    } catch (e) {
        console.error('storage: no IndexedDB, progress lasts until the page closes: ' + e);
        store.ready = true;
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) console.error('storage: cannot read IndexedDB, starting fresh: ' + err);
        store.ready = true;
    });
});
// clang-format on

// clang-format off
EM_JS(int, fresco_storage_ready, (), {
    return Module['frescoStorage'] && Module['frescoStorage'].ready ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(void, fresco_storage_flush, (), {
    if (Module['frescoStorage']) Module['frescoStorage'].flush();
});
// clang-format on

// The canvas's place on the page, for mouse events taken on the whole document.
// clang-format off
EM_JS(void, fresco_canvas_origin, (const char* selector, double* left, double* top), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var r = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0 };
    HEAPF64[left >> 3] = r.left;
    HEAPF64[top >> 3] = r.top;
});
// clang-format on

// The phone's notch and rounded corners as CSS reports them (left, top, right, bottom, in CSS
// pixels); zero everywhere else.
// clang-format off
EM_JS(void, fresco_safe_insets, (double* out), {
    var probe = Module['frescoInsetProbe'];
    if (!probe) {
        probe = Module['frescoInsetProbe'] = document.createElement('div');
        probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
            'padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
            'env(safe-area-inset-bottom) env(safe-area-inset-left)';
        document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    var sides = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom];
    for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = parseFloat(sides[i]) || 0;
});
// clang-format on

// What the page can tell of the device: a coarse pointer is a finger.
// clang-format off
EM_JS(int, fresco_touch_points, (), { return navigator.maxTouchPoints || 0; });
EM_JS(int, fresco_pointer_coarse, (), {
    return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
});
// clang-format on

// Tests and the page's loading screen read the run's progress here.
// clang-format off
EM_JS(void, fresco_report_frame, (int frames, int drawn), {
    var hook = window['fresco'] = window['fresco'] || {};
    hook['frames'] = frames;
    if (drawn && hook['firstFrameMs'] === undefined) {
        hook['firstFrameMs'] = performance.now();
        console.log('first frame drawn ' + Math.round(hook['firstFrameMs']) + ' ms after page load');
        if (Module['onFirstFrame']) Module['onFirstFrame']();
    }
});
// clang-format on

// The game asks the page for a package (web/shell.html's loader); the page answers through
// fresco_package_arrived or fresco_package_failed below, once the files are written under
// /assets or the fetch gave up.
// clang-format off
EM_JS(void, fresco_fetch_package, (const char* name), {
    var text = UTF8ToString(name);
    if (Module['frescoFetchPackage']) Module['frescoFetchPackage'](text);
    else setTimeout(function() {
        Module['ccall']('fresco_package_failed', null, ['string', 'string'], [text, 'the page has no package loader']);
    }, 0);
});
// clang-format on

// Without WebGL2 the game cannot be seen: the loading screen stays and says so.
// clang-format off
EM_JS(void, fresco_show_problem, (const char* text), {
    Module['onFirstFrame'] = null;
    if (Module['setStatus']) Module['setStatus'](UTF8ToString(text));
});
// clang-format on

struct WebState {
    Platform::RunSettings settings;
    std::function<void()> startGame;
    bool started = false;
    OpenAlAudioBackend* audio = nullptr;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    double cssWidth = 1.0, cssHeight = 1.0;
    int pixelWidth = 1, pixelHeight = 1;
    double lastTime = 0.0;
    int frame = 0;
    bool drewAny = false;
};

WebState& state() {
    static WebState s;
    return s;
}

// CSS pixels of the canvas (top-left origin) to screen pixels (bottom-left origin).
Vec2 fromCss(double x, double y) {
    const WebState& s = state();
    const double sx = s.pixelWidth / s.cssWidth;
    const double sy = s.pixelHeight / s.cssHeight;
    return {static_cast<float>(x * sx), static_cast<float>(s.pixelHeight - y * sy)};
}

void refreshViewport() {
    WebState& s = state();
    double w = 0.0, h = 0.0;
    emscripten_get_element_css_size(WebPlatform::CANVAS, &w, &h);
    const double ratio =
        std::clamp(emscripten_get_device_pixel_ratio(), 1.0, WebPlatform::MAX_PIXEL_RATIO);
    s.cssWidth = std::max(1.0, w);
    s.cssHeight = std::max(1.0, h);
    const int pw = std::max(1, static_cast<int>(std::lround(s.cssWidth * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(s.cssHeight * ratio)));
    if (pw == s.pixelWidth && ph == s.pixelHeight)
        return;
    s.pixelWidth = pw;
    s.pixelHeight = ph;
    emscripten_set_canvas_element_size(WebPlatform::CANVAS, pw, ph);
    Screen::setSize(pw, ph);
    Screen::setDpi(static_cast<float>(96.0 * ratio));
    double insets[4] = {};
    fresco_safe_insets(insets);
    Screen::setInsets(static_cast<float>(insets[0] * ratio), static_cast<float>(insets[1] * ratio),
                      static_cast<float>(insets[2] * ratio), static_cast<float>(insets[3] * ratio));
    Engine::requestRedraw();
}

// A touch, click or key is the moment a page may start its sound. Some browsers only accept
// the end of a touch, so every gesture asks until the sound runs (a cheap check once it does).
void startAudioOnGesture() {
    if (WebState& s = state(); s.audio)
        s.audio->resume();
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART || type == EMSCRIPTEN_EVENT_TOUCHEND)
        startAudioOnGesture();
    TouchPhase phase = TouchPhase::Moved;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
        phase = TouchPhase::Began;
    else if (type == EMSCRIPTEN_EVENT_TOUCHEND)
        phase = TouchPhase::Ended;
    else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
        phase = TouchPhase::Canceled;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged)
            Input::reportFinger(
                t.identifier, phase,
                fromCss(static_cast<double>(t.targetX), static_cast<double>(t.targetY)));
    }
    return EM_TRUE;
}

Vec2 mouseOnCanvas(const EmscriptenMouseEvent* e) {
    double left = 0.0, top = 0.0;
    fresco_canvas_origin(WebPlatform::CANVAS, &left, &top);
    return fromCss(static_cast<double>(e->clientX) - left, static_cast<double>(e->clientY) - top);
}

int mouseButton(unsigned short domButton) {
    switch (domButton) {
    case 0:
        return static_cast<int>(MouseButton::Left);
    case 1:
        return static_cast<int>(MouseButton::Middle);
    case 2:
        return static_cast<int>(MouseButton::Right);
    default:
        return -1;
    }
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    Input::reportMouseMove(mouseOnCanvas(e));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
            startAudioOnGesture();
        const int button = mouseButton(e->button);
        if (button >= 0)
            Input::reportMouseButton(button, type == EMSCRIPTEN_EVENT_MOUSEDOWN);
    }
    // Moves and releases over the rest of the page belong to the page as well.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void*) {
    // Pixel deltas of about a hundred make one notch of a wheel; the game counts notches.
    const double scale = e->deltaMode == DOM_DELTA_PIXEL  ? 1.0 / 100.0
                         : e->deltaMode == DOM_DELTA_LINE ? 1.0 / 3.0
                                                          : 1.0;
    Input::reportMouseWheel(
        {static_cast<float>(-e->deltaX * scale), static_cast<float>(-e->deltaY * scale)});
    return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    startAudioOnGesture();
    const KeyCode key = WebPlatform::keyFromCode(e->code);
    if (key == KeyCode::None)
        return EM_FALSE;
    if (!e->repeat)
        Input::reportKey(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    // Function keys stay the browser's (reload, developer tools).
    return key >= KeyCode::F1 && key <= KeyCode::F12 ? EM_FALSE : EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    WebState& s = state();
    if (e->hidden) {
        if (s.audio)
            s.audio->setPaused(true);
        Input::releaseAll();
        Engine::onFocusLost.raise();
        // A hidden page may be closed without another word: keep what is saved.
        fresco_storage_flush();
    } else {
        if (s.audio)
            s.audio->setPaused(false);
        Engine::onFocusRegained.raise();
        Engine::requestRedraw();
        s.lastTime = emscripten_get_now();
    }
    return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void*) {
    Log::warning("renderer: the WebGL context was lost; drawing nothing until it returns");
    FrameRenderer::shutdownGL();
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    emscripten_webgl_make_context_current(state().gl);
    if (FrameRenderer::initGL())
        FrameRenderer::forceNextFrame();
    return EM_TRUE;
}

bool openGL() {
    WebState& s = state();
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_LOW_POWER;
    s.gl = emscripten_webgl_create_context(WebPlatform::CANVAS, &attrs);
    if (s.gl <= 0) {
        Log::error("renderer: this browser gives no WebGL2 context");
        return false;
    }
    emscripten_webgl_make_context_current(s.gl);
    emscripten_set_webglcontextlost_callback(
        WebPlatform::CANVAS, nullptr, EM_FALSE,
        [](int t, const void* e, void* u) { return onContextLost(t, e, u); });
    emscripten_set_webglcontextrestored_callback(
        WebPlatform::CANVAS, nullptr, EM_FALSE,
        [](int t, const void* e, void* u) { return onContextRestored(t, e, u); });
    return FrameRenderer::initGL();
}

void installCallbacks() {
    const char* canvas = WebPlatform::CANVAS;
    emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, onMouse);
    emscripten_set_wheel_callback(canvas, nullptr, EM_FALSE, onWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
}

void begin() {
    WebState& s = state();
    s.started = true;
    const bool touch = fresco_touch_points() > 0;
    const bool phone = touch && fresco_pointer_coarse() != 0;
    Device::setOperatingSystemFamily(Device::OsFamily::Web);
    Device::setType(phone ? Device::Type::Handheld : Device::Type::Desktop);
    Input::setTouchSupported(touch);
    Input::setMousePresent(!phone);
    Input::setMouseAsTouch(true);
    Storage::setAfterWrite([] { fresco_storage_flush(); });
    Packages::setFetcher([](const std::string& name) { fresco_fetch_package(name.c_str()); });

    if (s.startGame)
        s.startGame();
    s.startGame = nullptr;

    std::unique_ptr<OpenAlAudioBackend> audio = OpenAlAudioBackend::open();
    s.audio = audio.get();
    if (audio)
        AudioMixer::instance().setBackend(std::move(audio));

    refreshViewport();
    if (!openGL()) {
        Log::warning("the renderer could not use the WebGL context");
        fresco_show_problem("This browser cannot show the game: it needs WebGL 2.");
    }
    FrameRenderer::install();
    installCallbacks();
    Engine::requestRedraw();
    s.lastTime = emscripten_get_now();
}

void frame() {
    WebState& s = state();
    if (!s.started) {
        // The saved files must be back from IndexedDB before the game reads them.
        if (!fresco_storage_ready())
            return;
        begin();
    }
    refreshViewport();
    const double now = emscripten_get_now();
    const float elapsed = static_cast<float>((now - s.lastTime) / 1000.0);
    s.lastTime = now;
    const float dt =
        s.settings.dt > 0.0f ? s.settings.dt : std::clamp(elapsed, 0.0f, WebPlatform::MAX_DT);
    Engine::step(dt);
    AudioMixer::instance().update(dt);
    ++s.frame;
    const bool drew = FrameRenderer::drewLastFrame();
    fresco_report_frame(s.frame, drew && !s.drewAny ? 1 : 0);
    s.drewAny = s.drewAny || drew;

    if (Platform::quitRequested() || (s.settings.frames >= 0 && s.frame >= s.settings.frames)) {
        Log::info(logLine("web: stopped after ", s.frame, " frames"));
        emscripten_cancel_main_loop();
        FrameRenderer::uninstall();
        FrameRenderer::shutdownGL();
        AudioMixer::instance().setBackend(nullptr);
        fresco_storage_flush();
    }
}

} // namespace

KeyCode WebPlatform::keyFromCode(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (code[5] - '0'));
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        int n = 0;
        for (char c : code.substr(1)) {
            if (c < '0' || c > '9')
                return KeyCode::None;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
        return KeyCode::None;
    }
    struct Named {
        std::string_view code;
        KeyCode key;
    };
    static constexpr Named NAMED[] = {
        {"NumpadAdd", KeyCode::KeypadPlus}, {"NumpadSubtract", KeyCode::KeypadMinus},
        {"PageUp", KeyCode::PageUp},        {"PageDown", KeyCode::PageDown},
        {"Escape", KeyCode::Escape},        {"BrowserBack", KeyCode::Escape},
        {"Space", KeyCode::Space},          {"Enter", KeyCode::Return},
        {"NumpadEnter", KeyCode::Return},   {"Backspace", KeyCode::Backspace},
        {"ArrowUp", KeyCode::UpArrow},      {"ArrowDown", KeyCode::DownArrow},
        {"ArrowLeft", KeyCode::LeftArrow},  {"ArrowRight", KeyCode::RightArrow},
    };
    for (const Named& n : NAMED)
        if (n.code == code)
            return n.key;
    return KeyCode::None;
}

void WebPlatform::run(const Platform::RunSettings& settings, std::function<void()> startGame) {
    WebState& s = state();
    s.settings = settings;
    s.startGame = std::move(startGame);
    Platform::setUrlHandler(&Platform::launchBrowser);
    installWebCursor();
    fresco_storage_mount(Storage::dataDir().c_str());
    emscripten_set_main_loop(frame, 0, 1);
}

} // namespace engine

// The page's package loader reports here: the package's files are in (their resource paths, one
// a line), or its fetch failed.
extern "C" EMSCRIPTEN_KEEPALIVE void fresco_package_arrived(const char* name, const char* paths) {
    std::vector<std::string> list;
    for (const char* p = paths ? paths : ""; *p;) {
        const char* end = std::strchr(p, '\n');
        const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (length > 0)
            list.emplace_back(p, length);
        p += length + (end ? 1 : 0);
    }
    engine::Packages::arrived(name ? name : "", list);
}
extern "C" EMSCRIPTEN_KEEPALIVE void fresco_package_failed(const char* name, const char* reason) {
    engine::Packages::failed(name ? name : "", reason ? reason : "");
}

// The page's file picker hands the chosen file's bytes here (copied into the module's memory
// by web/shell.html, which frees them afterwards).
extern "C" EMSCRIPTEN_KEEPALIVE int fresco_open_file(const char* name, const uint8_t* data,
                                                     int size) {
    std::vector<uint8_t> bytes;
    if (data && size > 0 && static_cast<size_t>(size) <= engine::Platform::MAX_FILE_BYTES)
        bytes.assign(data, data + size);
    return engine::Platform::deliverFile(name ? name : "photo", std::move(bytes)) ? 1 : 0;
}
