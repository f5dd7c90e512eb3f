// OpenGL ES 3.0 calls behind the render device.
#include "engine/render/GLRenderDevice.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

#include <GLES3/gl3.h>

#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {

// Carries out the render device's work as GL calls: it creates and frees textures, targets,
// buffers and programs, and applies passes, state and uniforms before indexed draws. Handles for
// textures and programs are the GL names themselves, while targets and buffers get counted handles
// looked up in maps. The bound framebuffer, the bound vertex array and each program's uniform
// values are remembered to skip repeated calls, so code that changes them must keep those records
// in step. A context has to be current from construction to destruction, and finishFrame() closes
// each frame.
constexpr GLenum SCRATCH_UNIT = GL_TEXTURE0 + 15;
#ifndef __EMSCRIPTEN__
// A frame that takes longer is drawn by a stuck GPU: the game goes on rather than hang.
constexpr GLuint64 FRAME_WAIT_NS = 2'000'000'000ull;
#endif

// GL's length counts the closing zero byte, so the text is sized with it and the loop at the end
// strips it together with trailing newlines. An object without a log gives an empty string.
std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        if (program)
            glGetProgramInfoLog(object, length, nullptr, text.data());
        else
            glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// Returns 0 after logging the failure and deleting the shader, so the caller has nothing to
// release for a stage that failed.
GLuint compile(GLenum type, const char* source, const std::string& name) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::error(logLine("shader ", name, ": ", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                           " stage does not compile: ", infoLog(shader, false)));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GLRenderDevice::GLRenderDevice() {
    // Without a current context glGetString returns null. The constructor then leaves before
    // setting mValid, and the destructor makes no GL calls.
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        Log::error("renderer: no GL context is current");
        return;
    }
    const GLubyte* renderer = glGetString(GL_RENDERER);
    mDescription = logLine(reinterpret_cast<const char*>(version), " | ",
                           renderer ? reinterpret_cast<const char*>(renderer) : "?");
    // Front faces run clockwise as seen: the world is +z forward, and so is the view.
    glFrontFace(GL_CW);
    // With less-or-equal, geometry drawn again at the same depth still passes the test; plain less
    // would reject it.
    glDepthFunc(GL_LEQUAL);
    // GL expects rows padded to 4 bytes by default. A coverage level 3 pixels wide has rows of 6
    // bytes, which GL would read as 8, skewing the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
#if defined(__GLIBC__)
    // Images, their upload copies and the software rasterizer's texture storage are large
    // and short-lived. After the first such block is freed, glibc serves later ones from the
    // heap instead of their own mappings (its mmap threshold follows the largest block
    // freed), and the holes they leave keep the process resident at its peak: after a
    // gallery visit 60 MiB stayed free inside the heap. A fixed threshold keeps every block
    // from 256 KiB up in a mapping of its own, given back when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    mValid = true;
}

GLRenderDevice::~GLRenderDevice() {
    if (!mValid)
        return;
#ifndef __EMSCRIPTEN__
    if (mFrameFence)
        glDeleteSync(static_cast<GLsync>(mFrameFence));
#endif
    for (auto& [handle, p] : mPrograms)
        glDeleteProgram(p.id);
    for (auto& [handle, b] : mBuffers) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.ibo);
    }
    // The colour texture of a target is not freed here: createTarget() only attaches it, and it
    // has its own entry in mTextures.
    for (auto& [handle, t] : mTargets) {
        glDeleteFramebuffers(1, &t.fbo);
        if (t.depth)
            glDeleteRenderbuffers(1, &t.depth);
    }
    for (auto& [id, levels] : mTextures) {
        GLuint name = id;
        glDeleteTextures(1, &name);
    }
}

// Uploads bind on a unit of their own so that the textures applyTexture() put on the lower units
// stay bound. This leaves unit 15 active, which does no harm to applyTexture() because it selects
// its unit on each call.
void GLRenderDevice::bindScratchTexture(unsigned id) {
    glActiveTexture(SCRATCH_UNIT);
    glBindTexture(GL_TEXTURE_2D, id);
}

// Works on whichever texture is bound to the active unit, so bindScratchTexture() has to come
// first. With `replace` the level must already exist with room for this size and in the same
// format; without it the level's storage is made anew, and null pixels then reserve it with
// undefined contents.
void GLRenderDevice::uploadLevel(int level, int width, int height, Texture::Format format,
                                 const uint8_t* pixels, bool replace) {
    if (format == Texture::Format::Rgba) {
        if (replace)
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels);
        else
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels);
        return;
    }
    // Coverage draws as white with alpha without a shader of its own: luminance-alpha samples
    // as (l, l, l, a), and both GL ES 3 and WebGL2 take it. Two bytes a pixel on the GPU, a
    // quarter of RGBA's; GL wants the pairs, so they are made here for the upload only.
    std::vector<uint8_t> pairs;
    // Null must stay null here, so that a coverage texture can be allocated without data just like
    // an RGBA one.
    if (pixels) {
        const size_t count = static_cast<size_t>(width) * height;
        // Filling with 255 sets the luminance of every pair, and the loop then overwrites only the
        // alpha bytes: coverage 0, 128 becomes 255, 0, 255, 128.
        pairs.assign(count * 2, 255);
        for (size_t i = 0; i < count; ++i)
            pairs[i * 2 + 1] = pixels[i];
    }
    const uint8_t* data = pixels ? pairs.data() : nullptr;
    if (replace)
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, GL_LUMINANCE_ALPHA,
                        GL_UNSIGNED_BYTE, data);
    else
        glTexImage2D(GL_TEXTURE_2D, level, GL_LUMINANCE_ALPHA, width, height, 0, GL_LUMINANCE_ALPHA,
                     GL_UNSIGNED_BYTE, data);
}

uint32_t GLRenderDevice::createTexture(int width, int height, Texture::Format format,
                                       const uint8_t* pixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    bindScratchTexture(id);
    uploadLevel(0, width, height, format, pixels, false);
    // GL's default minifying filter reads mipmaps. With only level 0 present the texture would be
    // incomplete and sample as black, so a plain linear filter is set from the start.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    countLevel(id, 0, width, height, format);
    return id;
}

// Records the size of one level and keeps mTextureBytes equal to the sum of all recorded levels.
// The first call for a texture also creates its entry in mTextures, without which destroyTexture()
// would ignore the handle.
void GLRenderDevice::countLevel(uint32_t id, int level, int width, int height,
                                Texture::Format format) {
    std::vector<size_t>& levels = mTextures[id];
    // Levels may arrive in any order; those skipped so far count as 0 bytes.
    if (levels.size() <= static_cast<size_t>(level))
        levels.resize(static_cast<size_t>(level) + 1, 0);
    // As the GPU stores them: RGBA8, or luminance-alpha pairs for coverage.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) *
                         (format == Texture::Format::Coverage ? 2 : 4);
    // The level's former size is taken off first, so uploading it again does not count it twice. A
    // 256x256 level counts 262144 bytes as RGBA and 131072 as coverage.
    mTextureBytes = mTextureBytes - levels[static_cast<size_t>(level)] + bytes;
    levels[static_cast<size_t>(level)] = bytes;
}

// Overwrites level 0 in place. Its storage does not change, so the byte count is left alone, and
// higher mip levels keep their old contents.
void GLRenderDevice::updateTexture(uint32_t handle, int width, int height, Texture::Format format,
                                   const uint8_t* pixels) {
    bindScratchTexture(handle);
    uploadLevel(0, width, height, format, pixels, true);
}

// Makes the level's storage anew each time, which is why it is counted again, unlike in
// updateTexture().
void GLRenderDevice::uploadMipLevel(uint32_t handle, int level, int width, int height,
                                    Texture::Format format, const uint8_t* pixels) {
    bindScratchTexture(handle);
    uploadLevel(level, width, height, format, pixels, false);
    countLevel(handle, level, width, height, format);
}

// Sampling settings belong to the texture object, so they hold for every later draw with it until
// set again.
void GLRenderDevice::setTextureSampling(uint32_t handle, Texture::Wrap wrap, Texture::Filter filter,
                                        bool mipmapsUploaded) {
    bindScratchTexture(handle);
    GLint w = wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    switch (filter) {
    case Texture::Filter::Point:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        break;
    case Texture::Filter::Bilinear:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        break;
    case Texture::Filter::Trilinear:
        // Software GL makes mipmaps by drawing, which costs a shader build on the first frame
        // that shows the texture; levels made from the CPU copy at upload avoid it.
        if (!mipmapsUploaded) {
            // Levels are made from what level 0 holds now, so its pixels must be uploaded before
            // this call.
            glGenerateMipmap(GL_TEXTURE_2D);
            // The chain adds about a third of the first level.
            if (auto it = mTextures.find(handle); it != mTextures.end() && it->second.size() == 1) {
                // For a 256x256 RGBA texture this adds 262144 / 3 = 87381 bytes as one entry. The
                // check for a single level keeps a second call from adding it again.
                it->second.push_back(it->second[0] / 3);
                mTextureBytes += it->second[1];
            }
        }
        // This filter needs the full chain down to 1x1. A caller that passes mipmapsUploaded must
        // have uploaded all of those levels, or the texture is incomplete and samples as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        break;
    }
}

// Unknown handles, including one already destroyed, are ignored. The levels are subtracted while
// the entry still exists, since their sizes are stored nowhere else.
void GLRenderDevice::destroyTexture(uint32_t handle) {
    auto it = mTextures.find(handle);
    if (it == mTextures.end())
        return;
    for (size_t bytes : it->second)
        mTextureBytes -= bytes;
    mTextures.erase(it);
    GLuint id = handle;
    glDeleteTextures(1, &id);
}

// Attaches an existing texture as the colour image, with a depth buffer of the same size if asked
// for. The texture stays the caller's. Returns 0 on failure, the same value that readPixels() and
// applyPass() take to mean the screen, so the caller must check it. On success the new framebuffer
// is left bound.
uint32_t GLRenderDevice::createTarget(uint32_t colorTexture, int width, int height, bool depth) {
    Target t;
    t.width = width;
    t.height = height;
    glGenFramebuffers(1, &t.fbo);
    bindFramebuffer(t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::error(logLine("render texture ", width, "x", height, ": framebuffer incomplete (",
                           status, ")"));
        glDeleteFramebuffers(1, &t.fbo);
        if (t.depth)
            glDeleteRenderbuffers(1, &t.depth);
        // Deleting the bound framebuffer makes GL fall back to 0, and its name may be given out
        // again. This value matches no framebuffer in use, so the next bindFramebuffer() really
        // binds.
        mFramebuffer = 0xffffffffu;
        return 0;
    }
    uint32_t handle = ++mNextTarget;
    mTargets[handle] = t;
    return handle;
}

void GLRenderDevice::destroyTarget(uint32_t handle) {
    auto it = mTargets.find(handle);
    if (it == mTargets.end())
        return;
    // A freed name can be reused by the next framebuffer. If mFramebuffer still held it,
    // bindFramebuffer() would take the new one for already bound and skip the call.
    if (mFramebuffer == it->second.fbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        mFramebuffer = 0;
    }
    glDeleteFramebuffers(1, &it->second.fbo);
    if (it->second.depth)
        glDeleteRenderbuffers(1, &it->second.depth);
    mTargets.erase(it);
}

void GLRenderDevice::bindFramebuffer(unsigned fbo) {
    if (fbo != mFramebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        mFramebuffer = fbo;
    }
}

// Target 0 reads the screen, and an unknown target returns false. `out` must hold width * height *
// 4 bytes, so 100x50 pixels need 20000. Rows come bottom first, and the call waits until the GPU
// has drawn what was asked of it.
bool GLRenderDevice::readPixels(uint32_t target, int x, int y, int width, int height,
                                uint8_t* out) {
    unsigned fbo = 0;
    if (target) {
        auto it = mTargets.find(target);
        if (it == mTargets.end())
            return false;
        fbo = it->second.fbo;
    }
    bindFramebuffer(fbo);
    // Errors left by earlier calls are taken off first, so the check after the read speaks of this
    // read alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    return glGetError() == GL_NO_ERROR;
}

// Records the vertex layout and the index buffer in a vertex array once, so that drawIndexed() has
// only that one object to bind. The buffers hold no data until uploadBuffer().
uint32_t GLRenderDevice::createBuffer() {
    Buffer b;
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
    glBindVertexArray(b.vao);
    mBoundVao = b.vao;
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    // The index buffer binding is stored in the bound vertex array, so it must be made after
    // glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    const GLsizei stride = sizeof(Vertex);
    // Locations 0 to 3 are position, normal, texture coordinates and colour. Vertex shaders must
    // use the same numbers, since createProgram() does not assign any.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(3);
    // GL_TRUE scales the colour bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    uint32_t handle = ++mNextBuffer;
    mBuffers[handle] = b;
    return handle;
}

void GLRenderDevice::uploadBuffer(uint32_t handle, const Vertex* vertices, size_t vertexCount,
                                  const uint32_t* indices, size_t indexCount, bool stream) {
    auto it = mBuffers.find(handle);
    if (it == mBuffers.end())
        return;
    // The index upload below goes to the buffer of whichever vertex array is bound. With another
    // one bound, it would overwrite that buffer's indices.
    if (mBoundVao != it->second.vao) {
        glBindVertexArray(it->second.vao);
        mBoundVao = it->second.vao;
    }
    GLenum usage = stream ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Unlike the index buffer, the GL_ARRAY_BUFFER binding is not part of the vertex array, so it
    // is set on each upload.
    glBindBuffer(GL_ARRAY_BUFFER, it->second.vbo);
    // glBufferData replaces the whole storage, so a buffer may grow or shrink between uploads, and
    // draws already issued still use the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)), vertices,
                 usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)),
                 indices, usage);
    // Counted on upload, so drawing an unchanged buffer again adds nothing here.
    mStats.vertices += static_cast<long long>(vertexCount);
}

void GLRenderDevice::destroyBuffer(uint32_t handle) {
    auto it = mBuffers.find(handle);
    if (it == mBuffers.end())
        return;
    // As with framebuffers, a freed name may come back for a new vertex array, and a stale
    // mBoundVao would then suppress its binding.
    if (mBoundVao == it->second.vao) {
        glBindVertexArray(0);
        mBoundVao = 0;
    }
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    mBuffers.erase(it);
}

// Builds and links both stages, then looks up the uniforms by name. Returns 0 after a logged
// failure. Both stages are compiled even if the first fails, so one run reports the errors of
// both.
uint32_t GLRenderDevice::createProgram(const Shader& shader) {
    GLuint vs = compile(GL_VERTEX_SHADER, shader.vertexSource(), shader.name());
    GLuint fs = compile(GL_FRAGMENT_SHADER, shader.fragmentSource(), shader.name());
    if (!vs || !fs) {
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        return 0;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // An attached shader is only marked for deletion and goes away with its program, so these
    // calls are right whether or not linking worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::error(logLine("shader ", shader.name(), ": does not link: ", infoLog(id, true)));
        glDeleteProgram(id);
        return 0;
    }
    Program p;
    p.id = id;
    // A uniform the shader lacks, or that the linker dropped, gives location -1, which glUniform
    // calls ignore.
    p.viewProjection = glGetUniformLocation(id, "uViewProjection");
    p.model = glGetUniformLocation(id, "uModel");
    p.time = glGetUniformLocation(id, "_Time");
    // glUniform1i below writes to the program in use, so this one has to be current first.
    glUseProgram(id);
    int unit = 0;
    for (const Shader::Property& prop : shader.properties()) {
        Uniform u;
        u.location = glGetUniformLocation(id, prop.name.c_str());
        if (prop.type == Shader::PropertyType::Texture) {
            u.scaleOffset = glGetUniformLocation(id, (prop.name + "_ST").c_str());
            if (u.location >= 0)
                glUniform1i(u.location, unit);
            // Texture properties take units in the order they are declared: _MainTex, _Color,
            // _Mask gives units 0 and 1. The unit advances even for a sampler the shader does not
            // use, so the numbering depends on the property list alone, and applyTexture() must be
            // called with the same numbers.
            ++unit;
        }
        // One entry is added per property, found or not, because applyUniforms() pairs properties
        // and uniforms by index.
        p.uniforms.push_back(u);
    }
    // The base class binds this program next (it never equals the one current before).
    mPrograms[id] = std::move(p);
    // glUseProgram above replaced the current program, so the remembered one no longer matches.
    // Until applyProgram() runs, applyUniforms() does nothing.
    mCurrent = nullptr;
    return id;
}

// Selects the target and viewport, then clears if asked. Target 0 is the screen, and so is a
// handle that is not known.
void GLRenderDevice::applyPass(const Pass& pass, uint32_t target) {
    unsigned fbo = 0;
    if (target) {
        auto it = mTargets.find(target);
        fbo = it == mTargets.end() ? 0 : it->second.fbo;
    }
    bindFramebuffer(fbo);
    const IntRect& v = pass.viewport;
    glViewport(v.x, v.y, v.width, v.height);
    if (pass.clearColor || pass.clearDepth) {
        // Clear only this camera's part of the target.
        glEnable(GL_SCISSOR_TEST);
        // glClear ignores the viewport and obeys the scissor. Without it, the second of two
        // cameras sharing a screen would wipe what the first one drew.
        glScissor(v.x, v.y, v.width, v.height);
        GLbitfield bits = 0;
        if (pass.clearColor) {
            glClearColor(pass.background.r, pass.background.g, pass.background.b,
                         pass.background.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if (pass.clearDepth) {
            // glClear also obeys the depth mask. A material drawn earlier without depth writes
            // would otherwise leave the old depth in place.
            glDepthMask(GL_TRUE);
            glClearDepthf(1.0f);
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }
}

// Keeps the program's record for applyUniforms(), which needs its locations and remembered values.
// An unknown handle leaves none.
void GLRenderDevice::applyProgram(uint32_t program, const Shader&) {
    glUseProgram(program);
    auto it = mPrograms.find(program);
    mCurrent = it == mPrograms.end() ? nullptr : &it->second;
}

void GLRenderDevice::applyPipeline(const PipelineState& state) {
    switch (static_cast<Shader::Blend>(state.blend)) {
    case Shader::Blend::Opaque:
        glDisable(GL_BLEND);
        break;
    case Shader::Blend::Alpha:
        glEnable(GL_BLEND);
        // Alpha has its own factors so that a render texture collects proper coverage: alpha 0.5
        // drawn over 0 stores 0.5, while the colour factors would store 0.25.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case Shader::Blend::Premultiplied:
        glEnable(GL_BLEND);
        // Colour is already multiplied by alpha here, so it is added in full and one pair of
        // factors serves both colour and alpha.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case Shader::Blend::Additive:
        glEnable(GL_BLEND);
        // The factors 0 and 1 for alpha keep the target's own alpha while colour is added to it.
        // Multiply does the same below.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    case Shader::Blend::Multiply:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
        break;
    }
    if (state.depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // GL writes no depth while the depth test is disabled, so this mask matters only together with
    // depthTest.
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    // Which side counts as front follows from the clockwise rule set in the constructor.
    switch (static_cast<Shader::Cull>(state.cull)) {
    case Shader::Cull::Off:
        glDisable(GL_CULL_FACE);
        break;
    case Shader::Cull::Back:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    case Shader::Cull::Front:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
    }
}

// The rect is in pixels from the bottom-left of the target. Switching it off lets draws reach the
// whole viewport again.
void GLRenderDevice::applyScissor(bool enabled, const IntRect& rect) {
    if (enabled) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect.x, rect.y, rect.width, rect.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// `unit` must be the number createProgram() gave the sampler, or the shader reads another texture.
void GLRenderDevice::applyTexture(int unit, uint32_t handle) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, handle);
}

// Uploads only what differs from the values last sent. GL keeps uniform values per program, so the
// remembered ones stay right while other programs are in use. Textures are not bound here; for
// them only scale and offset are sent.
void GLRenderDevice::applyUniforms(uint32_t, const Shader& shader, const Material& material,
                                   const Mat4& viewProjection, const Mat4& model, float time) {
    Program* p = mCurrent;
    if (!p)
        return;
    // The first use sends both matrices, since nothing is remembered yet. Comparing bytes can at
    // worst send an equal matrix again, as with 0 and -0.
    if (!p->matricesKnown ||
        std::memcmp(p->cachedViewProjection.m, viewProjection.m, sizeof viewProjection.m) != 0) {
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, viewProjection.m);
        p->cachedViewProjection = viewProjection;
    }
    if (!p->matricesKnown || std::memcmp(p->cachedModel.m, model.m, sizeof model.m) != 0) {
        glUniformMatrix4fv(p->model, 1, GL_FALSE, model.m);
        p->cachedModel = model;
    }
    p->matricesKnown = true;
    if (p->time >= 0 && p->cachedTime != time) {
        glUniform1f(p->time, time);
        p->cachedTime = time;
    }
    const auto& props = shader.properties();
    for (size_t i = 0; i < props.size() && i < p->uniforms.size(); ++i) {
        Uniform& u = p->uniforms[i];
        const Shader::Property& prop = props[i];
        const Material::Value* v = material.find(prop.name);
        if (prop.type == Shader::PropertyType::Texture) {
            if (u.scaleOffset < 0)
                continue;
            // A material without a value for this texture gets scale 1 and offset 0, which leaves
            // the coordinates unchanged.
            Vec4 st = v ? v->scaleOffset : Vec4{1, 1, 0, 0};
            if (!u.known || !(st == u.valueSt)) {
                glUniform4f(u.scaleOffset, st.x, st.y, st.z, st.w);
                u.valueSt = st;
                u.known = true;
            }
            continue;
        }
        if (u.location < 0)
            continue;
        // When the material sets nothing, the shader's default is sent. Otherwise the value of the
        // material drawn before would remain in the program.
        Vec4 value = v ? v->value : prop.defaultValue;
        if (u.known && value == u.value)
            continue;
        // A float property uses only x of its four-part value.
        if (prop.type == Shader::PropertyType::Float)
            glUniform1f(u.location, value.x);
        else
            glUniform4f(u.location, value.x, value.y, value.z, value.w);
        u.value = value;
        u.known = true;
    }
}

void GLRenderDevice::drawIndexed(uint32_t buffer, uint32_t firstIndex, uint32_t indexCount) {
    auto it = mBuffers.find(buffer);
    if (it == mBuffers.end())
        return;
    if (mBoundVao != it->second.vao) {
        glBindVertexArray(it->second.vao);
        mBoundVao = it->second.vao;
    }
    // GL wants a byte offset into the index buffer, and indices are 4 bytes each: firstIndex 6
    // starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex) * 4));
}

void GLRenderDevice::finishFrame() {
#ifdef __EMSCRIPTEN__
    // The browser paces frames itself, and WebGL never lets a fence wait block.
    glFlush();
#else
    // An offscreen context is never swapped, and software GL queues every flushed frame with
    // its binned geometry until its threads have drawn it: a game that never waits let dozens
    // of frames pile up (a boss level held over 200 MiB of them). One frame may be drawn
    // while the next is built, which keeps the rasterizer busy without a queue.
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The flush comes after the fence so that the fence itself is submitted and can be signalled
    // while the next frame is built.
    glFlush();
    // The wait is for the frame before, not the one just issued: frame 3 waits for the fence of
    // frame 2. The first frame has nothing to wait for.
    if (mFrameFence) {
        GLsync previous = static_cast<GLsync>(mFrameFence);
        GLenum waited = glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, FRAME_WAIT_NS);
        // Logged once only, since a stuck GPU would otherwise repeat the warning every frame.
        if ((waited == GL_TIMEOUT_EXPIRED || waited == GL_WAIT_FAILED) && !mFenceLogged) {
            mFenceLogged = true;
            Log::warning(waited == GL_TIMEOUT_EXPIRED
                             ? "renderer: the frame before is not drawn after 2 s; not waiting on"
                             : "renderer: waiting for the frame before failed");
        }
        // The old fence is released whatever the wait returned, so at most one is kept between
        // frames, and the destructor deletes that one.
        glDeleteSync(previous);
    }
    mFrameFence = fence;
#endif
}

} // namespace engine
