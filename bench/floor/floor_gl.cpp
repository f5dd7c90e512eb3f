// The desktop floor: the least a program on this stack does to show a painting. SDL2 opens a
// 540x960 window with a GL ES 3.0 context (hidden, on SDL's offscreen driver, unless --window),
// stb_image decodes one painting, one textured quad is drawn and the frame is written as a PNG.
// scripts/bench runs it beside the game, so the game's figures read as multiples of this one.
// Usage: floor_gl PAINTING.jpg OUT.png [--window]. Prints the time from start to the frame.
#include <GLES3/gl3.h>
#include <SDL.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Seconds since the kernel started this process, measured as the game measures its first frame.
double secondsSinceStart() {
    // The second field, the program's name in parentheses, may itself hold spaces or brackets, so
    // counting starts after the last `)`. Skipping that and one space lands on field 3, and the
    // loop reads on to field 22, the start time in clock ticks since boot. Without a `)`, as when
    // the file cannot be read, the answer is -1.
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            startTicks = std::strtoull(field.c_str(), nullptr, 10);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // Both times count from boot, suspend included, so they can be subtracted. At 100 ticks a
    // second, a start at tick 123456 is 1234.56 s; a clock reading 1234.80 s gives 0.24 s.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
           static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Maps clip space -1..1 to texture space 0..1 and turns y over: the top edge, y = 1, gets v = 0,
// where the image's first row is uploaded. `#version` must stay on the string's very first line.
const char* VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main() {
    vUv = vec2(aPosition.x * 0.5 + 0.5, 0.5 - aPosition.y * 0.5);
    gl_Position = vec4(aPosition, 0.0, 1.0);
})";

// GLSL ES gives fragment shaders no default float precision, so the `precision` line is required.
const char* FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
out vec4 color;
void main() { color = texture(uTexture, vUv); })";

// Answers 0 when the source does not compile.
GLuint stage(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: floor_gl PAINTING.jpg OUT.png [--window]\n");
        return 2;
    }
    const bool windowed = argc > 3 && std::strcmp(argv[3], "--window") == 0;
    // Must come before `SDL_Init`, which picks the video driver. The final 0 keeps a driver
    // already set in the environment.
    if (!windowed)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_gl: %s\n", SDL_GetError());
        return 1;
    }
    // These attributes shape the window and its context, so they are set before either is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const int width = 540, height = 960;
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | (windowed ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN));
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "floor_gl: %s\n", SDL_GetError());
        return 1;
    }

    int w = 0, h = 0, channels = 0;
    // The last argument forces four channels whatever the file holds, matching the RGBA upload
    // below; `channels` receives the file's own count.
    stbi_uc* pixels = stbi_load(argv[1], &w, &h, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "floor_gl: cannot decode %s\n", argv[1]);
        return 1;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The default minifying filter expects mipmaps. Only level 0 is uploaded, so without this line
    // the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // `glTexImage2D` has already copied the pixels.
    stbi_image_free(pixels);

    GLuint program = glCreateProgram();
    glAttachShader(program, stage(GL_VERTEX_SHADER, VERTEX));
    glAttachShader(program, stage(GL_FRAGMENT_SHADER, FRAGMENT));
    glLinkProgram(program);
    glUseProgram(program);
    // Strip order: bottom left, bottom right, top left, top right, so four corners make two
    // triangles covering the screen.
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    std::vector<unsigned char> frame(static_cast<size_t>(width) * height * 4);
    // Read before the swap, since the back buffer's content is undefined afterwards.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    if (windowed)
        SDL_GL_SwapWindow(window);
    // Waits until the GPU has completed everything, so the time printed next covers the drawing
    // and not just its submission. The PNG is encoded later and stays out of the figure.
    glFinish();
    std::printf("floor_gl: first frame drawn %ld ms after start (painting %dx%d)\n",
                std::lround(secondsSinceStart() * 1000.0), w, h);
    std::fflush(stdout);

    // OpenGL returns rows from the bottom up and PNG stores them from the top down, so the writer
    // flips them.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(argv[2], width, height, 4, frame.data(), width * 4);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return ok ? 0 : 1;
}
