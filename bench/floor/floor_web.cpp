// The web floor: the least a page on this stack does to show a painting. A WebGL2 context on
// the page's canvas, one painting from a preloaded data file decoded by stb_image, one textured
// quad drawn. The page records window.floorFirstFrameMs (from page load), so the browser test
// can set the game's first frame against it on the same network. Built by scripts/web-build
// into build-web/site/floor/.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#include <stb_image.h>

#include <cstdio>

namespace {

const char* VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main() {
    vUv = vec2(aPosition.x * 0.5 + 0.5, 0.5 - aPosition.y * 0.5);
    gl_Position = vec4(aPosition, 0.0, 1.0);
})";

const char* FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
out vec4 color;
void main() { color = texture(uTexture, vUv); })";

GLuint stage(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

} // namespace

int main() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        std::printf("floor: no WebGL2\n");
        return 1;
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_canvas_element_size("#canvas", 540, 960);

    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load("/painting.jpg", &w, &h, &channels, 4);
    if (!pixels) {
        std::printf("floor: cannot decode the painting\n");
        return 1;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    stbi_image_free(pixels);

    GLuint program = glCreateProgram();
    glAttachShader(program, stage(GL_VERTEX_SHADER, VERTEX));
    glAttachShader(program, stage(GL_FRAGMENT_SHADER, FRAGMENT));
    glLinkProgram(program);
    glUseProgram(program);
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glViewport(0, 0, 540, 960);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glFinish();
    EM_ASM(
        {
            window.floorFirstFrameMs = performance.now();
            console.log('floor: first frame drawn ' + Math.round(window.floorFirstFrameMs) +
                        ' ms after page load (painting ' + $0 + 'x' + $1 + ')');
        },
        w, h);
    return 0;
}
