/*
 * Runs recorded frames on OpenGL 3.3 and owns the GL textures, buffers and programs behind the
 * engine's handles. Execute takes the passes in order, binding the target, clearing and then
 * issuing each draw through the pipeline's own vertex array object. Handles resolve through pools,
 * and a stale one makes a call fail or skip its work. The state last sent to GL is remembered and
 * only changes are sent, so code that binds or deletes GL objects here must also correct that
 * memory. Errors gather as text until TakeErrors hands them over.
 */
#include "engine/render/GlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/render/GlErrorName.h"
#include "engine/render/HandlePool.h"

namespace engine::render {

namespace {

// The framebuffer and depth names stay 0 until BindTarget first needs them, so a texture that is
// only sampled never gets either.
struct GlTexture {
    TextureDesc desc;
    GLuint texture = 0;
    GLuint framebuffer = 0;
    GLuint depth = 0;
};

struct GlBuffer {
    BufferDesc desc;
    GLuint buffer = 0;
    // Bytes in the GL store, which after growth can exceed what was last written.
    std::size_t capacity = 0;
};

// The attribute pointers and the index binding live in the vertex array object, so each pipeline
// keeps its own and remembers the buffers it was last pointed at.
struct GlPipeline {
    PipelineDesc desc;
    GLuint program = 0;
    GLuint vao = 0;
    std::unordered_map<NameId, GLint> locations;
    std::unordered_map<NameId, GLint> samplerUnits;
    // What the VAO points at now.
    BufferHandle vertexBuffer, instanceBuffer, indexBuffer;
    // No draw is expected to start at this offset, so the first draw sets up the attributes even
    // if it names no buffers.
    std::uint32_t vertexOffset = ~0u, instanceOffset = ~0u;
};

GLenum ComponentType(VertexFormat f) { return f == VertexFormat::UByte4Norm ? GL_UNSIGNED_BYTE : GL_FLOAT; }
GLint ComponentCount(VertexFormat f) {
    switch (f) {
        case VertexFormat::Float1: return 1;
        case VertexFormat::Float2: return 2;
        case VertexFormat::Float3: return 3;
        default: return 4;
    }
}

// Returns 0 with the compiler's log in error on failure. On success the caller owns the shader and
// must delete it.
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log is cut to 1023 characters and stays terminated.
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Holds the pools and the remembered GL state. The Set functions and BindTarget compare with that
// memory first, so it has to match what GL really holds.
struct GlBackend::Impl {
    HandlePool<TextureHandle, GlTexture> textures;
    HandlePool<BufferHandle, GlBuffer> buffers;
    HandlePool<PipelineHandle, GlPipeline> pipelines;
    std::string errors;

    // The state last set, so that only changes reach GL.
    GLuint program = 0, vao = 0, framebuffer = ~0u;
    // -1 equals neither a bool nor a mode, so the first call of each setter reaches GL.
    int blend = -1, depthTest = -1, depthWrite = -1, cull = -1, scissor = -1;
    ScissorRect scissorRect{-1, -1, -1, -1};
    int viewportW = -1, viewportH = -1;
    int screenW = 0, screenH = 0;
    int screenMatches = -1;  // asked once: a context's default framebuffer keeps its format
    GLuint unitTextures[8] = {};

    // The limit is tested before appending, so the text can end somewhat above 4096 characters: at
    // 4000 a message of 500 is still taken whole.
    void Note(const std::string& what) {
        if (errors.size() < 4096) errors += what + "\n";
    }
    // GL can hold several error flags, so it is asked until none is left. The place given is where
    // the check ran; the error may stem from an earlier unchecked call.
    void CheckGl(const char* where) {
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) Note(std::string(GlErrorName(e)) + " in " + where);
    }

    void SetBlend(BlendMode mode) {
        if (blend == static_cast<int>(mode)) return;
        blend = static_cast<int>(mode);
        switch (mode) {
            case BlendMode::Opaque: glDisable(GL_BLEND); break;
            case BlendMode::Alpha:
                glEnable(GL_BLEND);
                // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5
                // + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Premultiplied:
                glEnable(GL_BLEND);
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                // Colour is added while the target's alpha stays as it was.
                glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
                break;
        }
    }
    // Test and write are remembered separately, because a depth clear needs writing switched on
    // whatever the test is.
    void SetDepth(bool test, bool write) {
        if (depthTest != static_cast<int>(test)) {
            depthTest = test;
            if (test) {
                glEnable(GL_DEPTH_TEST);
                // Equal depth passes, so geometry drawn again at the same depth still shows. It is
                // set only on enabling, as nothing else here changes the function.
                glDepthFunc(GL_LEQUAL);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
        }
        if (depthWrite != static_cast<int>(write)) {
            depthWrite = write;
            glDepthMask(write ? GL_TRUE : GL_FALSE);
        }
    }
    void SetCull(CullMode mode) {
        if (cull == static_cast<int>(mode)) return;
        cull = static_cast<int>(mode);
        if (mode == CullMode::None)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
    }
    // The rectangle is compared and sent only when scissoring is on. Callers that switch it off
    // pass the remembered rectangle merely to fill the argument.
    void SetScissor(bool on, const ScissorRect& r) {
        if (scissor != static_cast<int>(on)) {
            scissor = on;
            if (on)
                glEnable(GL_SCISSOR_TEST);
            else
                glDisable(GL_SCISSOR_TEST);
        }
        if (on && (r.x != scissorRect.x || r.y != scissorRect.y || r.width != scissorRect.width ||
                   r.height != scissorRect.height)) {
            scissorRect = r;
            glScissor(r.x, r.y, r.width, r.height);
        }
    }

    // Makes the framebuffer and the depth buffer on first need, then binds. An empty handle means
    // framebuffer 0, the screen; a stale handle returns false and leaves the binding alone.
    bool BindTarget(TextureHandle target, bool depth) {
        GLuint fbo = 0;
        if (target) {
            GlTexture* t = textures.Get(target);
            if (!t) return false;
            if (!t->framebuffer) {
                glGenFramebuffers(1, &t->framebuffer);
                glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->texture, 0);
                // The bind above went past the memory, so it is brought up to date here.
                framebuffer = t->framebuffer;
            }
            // Once attached, the depth buffer stays with its texture, so later passes find the
            // depth that earlier ones left.
            if (depth && !t->depth) {
                glGenRenderbuffers(1, &t->depth);
                glBindRenderbuffer(GL_RENDERBUFFER, t->depth);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t->desc.width, t->desc.height);
                // The framebuffer may date from an earlier pass and not be bound now, and the
                // attachment goes to whichever one is bound.
                glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth);
                framebuffer = t->framebuffer;
            }
            fbo = t->framebuffer;
        }
        if (framebuffer != fbo) {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            framebuffer = fbo;
        }
        return true;
    }

    // Misses are cached as well: a location of -1 is stored, so a name the program lacks is looked
    // up only once.
    GLint Location(GlPipeline& p, NameId name) {
        auto it = p.locations.find(name);
        if (it != p.locations.end()) return it->second;
        GLint loc = glGetUniformLocation(p.program, NameOf(name).c_str());
        p.locations.emplace(name, loc);
        return loc;
    }

    // The pipeline's vertex array object must already be bound, since the pointers and the index
    // binding are recorded into it. Nothing is sent when all buffers and offsets match the last
    // draw.
    void PointAttributes(GlPipeline& p, const DrawCommand& d) {
        if (p.vertexBuffer == d.vertexBuffer && p.vertexOffset == d.vertexOffset && p.instanceBuffer == d.instanceBuffer &&
            p.instanceOffset == d.instanceOffset && p.indexBuffer == d.indexBuffer)
            return;
        // Slot 0 advances per vertex and slot 1 per instance. The slot number serves directly as
        // the divisor, 0 or 1.
        for (int slot = 0; slot < 2; ++slot) {
            GlBuffer* b = buffers.Get(slot == 0 ? d.vertexBuffer : d.instanceBuffer);
            const std::uint32_t base = slot == 0 ? d.vertexOffset : d.instanceOffset;
            const GLsizei stride = static_cast<GLsizei>(slot == 0 ? p.desc.vertexStride : p.desc.instanceStride);
            if (b) glBindBuffer(GL_ARRAY_BUFFER, b->buffer);
            for (const VertexAttribute& a : p.desc.attributes) {
                if (a.buffer != slot) continue;
                // Without a buffer the attribute is switched off and the shader reads a constant
                // value, rather than a pointer left from an earlier draw.
                if (!b) {
                    glDisableVertexAttribArray(a.location);
                    continue;
                }
                glEnableVertexAttribArray(a.location);
                const bool norm = a.format == VertexFormat::UByte4Norm;
                // The pointer argument is a byte offset into the bound buffer: a draw at offset
                // 256 with an attribute at 12 gives 268.
                glVertexAttribPointer(a.location, ComponentCount(a.format), ComponentType(a.format), norm ? GL_TRUE : GL_FALSE,
                                      stride, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(base + a.offset)));
                glVertexAttribDivisor(a.location, static_cast<GLuint>(slot));
            }
        }
        GlBuffer* ib = buffers.Get(d.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib ? ib->buffer : 0);
        p.vertexBuffer = d.vertexBuffer;
        p.vertexOffset = d.vertexOffset;
        p.instanceBuffer = d.instanceBuffer;
        p.instanceOffset = d.instanceOffset;
        p.indexBuffer = d.indexBuffer;
    }

    // The order matters: the program must be current before uniforms are set, and the vertex array
    // object bound before attributes are pointed. A stale pipeline skips the draw without a
    // message.
    void Draw(const FrameCommands& frame, const DrawCommand& d) {
        GlPipeline* p = pipelines.Get(d.pipeline);
        if (!p) return;
        if (program != p->program) {
            glUseProgram(p->program);
            program = p->program;
        }
        if (vao != p->vao) {
            glBindVertexArray(p->vao);
            vao = p->vao;
        }
        SetBlend(p->desc.blend);
        SetDepth(p->desc.depthTest, p->desc.depthWrite);
        SetCull(p->desc.cull);
        SetScissor(d.scissor, d.scissorRect);
        PointAttributes(*p, d);
        for (std::uint32_t i = d.uniformFirst; i < d.uniformFirst + d.uniformCount; ++i) {
            const UniformValue& u = frame.uniforms[i];
            GLint loc = Location(*p, u.name);
            // The linker may drop a uniform the shader doesn't use, so a missing one is passed
            // over rather than reported.
            if (loc < 0) continue;
            switch (u.type) {
                case UniformType::Float: glUniform1f(loc, u.v[0]); break;
                case UniformType::Vec2: glUniform2fv(loc, 1, u.v); break;
                case UniformType::Vec3: glUniform3fv(loc, 1, u.v); break;
                case UniformType::Vec4: glUniform4fv(loc, 1, u.v); break;
                // Not transposed, so the sixteen values are taken column by column.
                case UniformType::Mat4: glUniformMatrix4fv(loc, 1, GL_FALSE, u.v); break;
            }
        }
        for (std::uint8_t t = 0; t < d.textureCount; ++t) {
            GlTexture* tex = textures.Get(d.textures[t].texture);
            // A stale texture binds 0, so the unit doesn't keep the picture of an earlier draw.
            GLuint id = tex ? tex->texture : 0;
            if (unitTextures[t] != id) {
                glActiveTexture(GL_TEXTURE0 + t);
                glBindTexture(GL_TEXTURE_2D, id);
                unitTextures[t] = id;
            }
            // Sampler units are stored in the program, so they are remembered per pipeline and
            // survive a switch to another one.
            auto unit = p->samplerUnits.find(d.textures[t].sampler);
            if (unit == p->samplerUnits.end() || unit->second != t) {
                GLint loc = Location(*p, d.textures[t].sampler);
                if (loc >= 0) glUniform1i(loc, t);
                // Recorded even when the sampler has no location, which spares the same attempt on
                // the next draw.
                p->samplerUnits[d.textures[t].sampler] = t;
            }
        }
        const GLenum mode = p->desc.primitive == Primitive::TriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
        if (p->desc.indexed && d.indexBuffer) {
            // Indices are 32 bits wide and GL wants a byte offset, so firstIndex 6 becomes 24.
            // baseVertex is then added to each index read.
            glDrawElementsInstancedBaseVertex(
                mode, static_cast<GLsizei>(d.count), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(d.firstIndex) * 4u),
                static_cast<GLsizei>(d.instanceCount), d.baseVertex);
        } else {
            glDrawArraysInstanced(mode, static_cast<GLint>(d.firstIndex), static_cast<GLsizei>(d.count),
                                  static_cast<GLsizei>(d.instanceCount));
        }
    }
};

GlBackend::GlBackend() : impl_(std::make_unique<Impl>()) {}

// Needs a current GL context. Returns null and fills error when the version is too low.
std::unique_ptr<GlBackend> GlBackend::Create(std::string& error) {
    // The version comes as major times ten plus minor, so 3.3 is 33; a context of 3.2 is refused
    // with "3.2" in the text.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    std::unique_ptr<GlBackend> backend(new GlBackend());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Clears errors raised before the backend existed, which the first check would otherwise blame
    // on its own call.
    while (glGetError() != GL_NO_ERROR) {
    }
    return backend;
}

// The context must still be current here. Whatever the callers didn't destroy is deleted through
// the pools.
GlBackend::~GlBackend() {
    impl_->textures.ForEach([](TextureHandle, GlTexture& t) {
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        glDeleteTextures(1, &t.texture);
    });
    impl_->buffers.ForEach([](BufferHandle, GlBuffer& b) { glDeleteBuffers(1, &b.buffer); });
    impl_->pipelines.ForEach([](PipelineHandle, GlPipeline& p) {
        glDeleteVertexArrays(1, &p.vao);
        glDeleteProgram(p.program);
    });
}

TextureHandle GlBackend::CreateTexture(const TextureDesc& desc, const void* rgba) {
    // An empty size gives an empty handle and makes no GL object.
    if (desc.width <= 0 || desc.height <= 0) return {};
    GlTexture t;
    t.desc = desc;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    const GLint filter = desc.filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = desc.wrap == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Set explicitly because GL's default minifying filter expects mipmaps, and with only level 0
    // present the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Null pixels allocate the store without defined contents, which suits a target that is
    // cleared or fully drawn first.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, desc.width, desc.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The texture was bound to whichever unit was active, so all units are forgotten. The next
    // draw binds its textures afresh.
    std::fill(std::begin(impl_->unitTextures), std::end(impl_->unitTextures), ~0u);
    impl_->CheckGl("CreateTexture");
    return impl_->textures.Add(t);
}

// Returns false without touching GL for a stale handle, null pixels or a rectangle not wholly
// inside: in an 8-wide texture, x 6 with width 3 reaches 9 and is refused.
bool GlBackend::UpdateTexture(TextureHandle texture, int x, int y, int width, int height, const void* rgba) {
    GlTexture* t = impl_->textures.Get(texture);
    if (!t || !rgba || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t->desc.width ||
        y + height > t->desc.height)
        return false;
    glBindTexture(GL_TEXTURE_2D, t->texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    std::fill(std::begin(impl_->unitTextures), std::end(impl_->unitTextures), ~0u);
    return true;
}

void GlBackend::DestroyTexture(TextureHandle texture) {
    GlTexture* t = impl_->textures.Get(texture);
    if (!t) return;
    if (t->framebuffer) {
        // GL may give the deleted name to a new framebuffer, which would then seem to be bound
        // already.
        if (impl_->framebuffer == t->framebuffer) impl_->framebuffer = ~0u;
        glDeleteFramebuffers(1, &t->framebuffer);
    }
    if (t->depth) glDeleteRenderbuffers(1, &t->depth);
    glDeleteTextures(1, &t->texture);
    // Texture names can be reused too, and a new texture with an old name must not be taken as
    // bound.
    std::fill(std::begin(impl_->unitTextures), std::end(impl_->unitTextures), ~0u);
    // Last, because t points into the pool and its GL names are needed until here.
    impl_->textures.Remove(texture);
}

const TextureDesc* GlBackend::Describe(TextureHandle texture) const {
    const GlTexture* t = impl_->textures.Get(texture);
    return t ? &t->desc : nullptr;
}

BufferHandle GlBackend::CreateBuffer(const BufferDesc& desc, const void* data) {
    GlBuffer b;
    b.desc = desc;
    glGenBuffers(1, &b.buffer);
    const GLenum target = desc.kind == BufferKind::Index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    // Index buffers are bound through a VAO; keep the current VAO's binding untouched.
    if (target == GL_ELEMENT_ARRAY_BUFFER) {
        glBindVertexArray(0);
        // The memory follows the unbinding, so the next draw binds its vertex array object again.
        impl_->vao = 0;
    }
    glBindBuffer(target, b.buffer);
    glBufferData(target, static_cast<GLsizeiptr>(desc.size), data,
                 desc.usage == BufferUsage::Static ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
    b.capacity = desc.size;
    impl_->CheckGl("CreateBuffer");
    return impl_->buffers.Add(b);
}

// A dynamic buffer grows when needed, while other kinds refuse data larger than their store. The
// GL name stays the same through growth, so pipelines already pointing at the buffer remain right.
bool GlBackend::UpdateBuffer(BufferHandle buffer, const void* data, std::size_t size) {
    GlBuffer* b = impl_->buffers.Get(buffer);
    if (!b || (size > b->capacity && b->desc.usage != BufferUsage::Dynamic)) return false;
    const GLenum target = b->desc.kind == BufferKind::Index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    if (target == GL_ELEMENT_ARRAY_BUFFER) {
        glBindVertexArray(0);
        impl_->vao = 0;
    }
    glBindBuffer(target, b->buffer);
    if (size > b->capacity) {
        // Half as much again is reserved, so 1000 bytes make a store of 1500 and slow growth
        // doesn't enlarge it each frame.
        b->capacity = size + size / 2;
        b->desc.size = b->capacity;
    }
    // A fresh store each time, so the driver never waits on the frame that still reads the old one.
    if (b->desc.usage == BufferUsage::Dynamic)
        glBufferData(target, static_cast<GLsizeiptr>(b->capacity), nullptr, GL_DYNAMIC_DRAW);
    // Only the first size bytes are written; in a dynamic buffer the rest of the new store is
    // undefined.
    if (size) glBufferSubData(target, 0, static_cast<GLsizeiptr>(size), data);
    return true;
}

void GlBackend::DestroyBuffer(BufferHandle buffer) {
    GlBuffer* b = impl_->buffers.Get(buffer);
    if (!b) return;
    glDeleteBuffers(1, &b->buffer);
    impl_->buffers.Remove(buffer);
    // VAOs may still point at it; make them re-point on their next draw.
    impl_->pipelines.ForEach([](PipelineHandle, GlPipeline& p) { p.vertexOffset = ~0u; });
}

bool GlBackend::IsAlive(BufferHandle buffer) const { return impl_->buffers.Contains(buffer); }

// On a compile or link failure it returns an empty handle, leaves the reason for TakeErrors and
// deletes what it had made so far.
PipelineHandle GlBackend::CreatePipeline(const PipelineDesc& desc) {
    std::string error;
    GLuint vs = Compile(GL_VERTEX_SHADER, desc.vertexSource, error);
    if (!vs) {
        impl_->Note("vertex shader of " + desc.label + ": " + error);
        return {};
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, desc.fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        impl_->Note("fragment shader of " + desc.label + ": " + error);
        return {};
    }
    GlPipeline p;
    p.desc = desc;
    p.program = glCreateProgram();
    glAttachShader(p.program, vs);
    glAttachShader(p.program, fs);
    glLinkProgram(p.program);
    // The shaders are only marked here: GL keeps them while they are attached and frees them with
    // the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p.program, sizeof log, nullptr, log);
        impl_->Note("linking " + desc.label + ": " + log);
        glDeleteProgram(p.program);
        return {};
    }
    glGenVertexArrays(1, &p.vao);
    impl_->CheckGl("CreatePipeline");
    return impl_->pipelines.Add(std::move(p));
}

void GlBackend::DestroyPipeline(PipelineHandle pipeline) {
    GlPipeline* p = impl_->pipelines.Get(pipeline);
    if (!p) return;
    // 0 is no pipeline's program, so the next draw calls glUseProgram even if a new program gets
    // the deleted name.
    if (impl_->program == p->program) impl_->program = 0;
    if (impl_->vao == p->vao) impl_->vao = 0;
    glDeleteVertexArrays(1, &p->vao);
    glDeleteProgram(p->program);
    impl_->pipelines.Remove(pipeline);
}

bool GlBackend::IsAlive(PipelineHandle pipeline) const { return impl_->pipelines.Contains(pipeline); }

// Passes and draws run in recorded order. Run ValidateFrame first to hear of stale handles in
// draws, because here these are passed over without a message.
void GlBackend::Execute(const FrameCommands& frame) {
    Impl& s = *impl_;
    // Kept for ReadPixels, which has no other source for the screen's size.
    s.screenW = frame.screenWidth;
    s.screenH = frame.screenHeight;
    for (const PassCommand& pass : frame.passes) {
        // A pass whose target was destroyed is noted and skipped with all its draws, and the frame
        // goes on.
        if (!s.BindTarget(pass.target, pass.depth)) {
            s.Note("pass \"" + NameOf(pass.name) + "\": its target is gone");
            continue;
        }
        if (s.viewportW != pass.width || s.viewportH != pass.height) {
            glViewport(0, 0, pass.width, pass.height);
            s.viewportW = pass.width;
            s.viewportH = pass.height;
        }
        GLbitfield clear = 0;
        if (pass.clearColor) {
            glClearColor(pass.clearColorValue.r, pass.clearColorValue.g, pass.clearColorValue.b, pass.clearColorValue.a);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        if (pass.clearDepth && pass.depth) {
            // glClear respects the depth mask, so after a pipeline that doesn't write depth the
            // clear would do nothing. The depth test is kept as it was.
            s.SetDepth(s.depthTest == 1, true);
            clear |= GL_DEPTH_BUFFER_BIT;
        }
        if (clear) {
            // The scissor also limits glClear, and a rectangle left by an earlier draw would leave
            // the rest of the target uncleared.
            s.SetScissor(false, s.scissorRect);
            glClear(clear);
        }
        for (std::uint32_t i = pass.drawFirst; i < pass.drawFirst + pass.drawCount && i < frame.draws.size(); ++i)
            s.Draw(frame, frame.draws[i]);
    }
    // Switched off at the end so that a scissored last draw doesn't clip GL work done after the
    // frame.
    s.SetScissor(false, s.scissorRect);
    s.CheckGl("Execute");
}

// Gives RGBA rows from the top down. An empty target reads the screen at the size of the last
// executed frame, so before any frame it returns false. The target stays bound afterwards.
bool GlBackend::ReadPixels(TextureHandle target, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    Impl& s = *impl_;
    if (target) {
        GlTexture* t = s.textures.Get(target);
        if (!t) return false;
        if (!s.BindTarget(target, false)) return false;
        width = t->desc.width;
        height = t->desc.height;
    } else {
        s.BindTarget({}, false);
        width = s.screenW;
        height = s.screenH;
    }
    if (width <= 0 || height <= 0) return false;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL delivers the bottom row first, so rows are swapped over: at height 640, output row 0
    // comes from raw row 639.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(height - 1 - y) * row], row);
    GLenum e = glGetError();
    if (e != GL_NO_ERROR) {
        s.Note(std::string(GlErrorName(e)) + " in ReadPixels");
        return false;
    }
    return true;
}

// True when the screen has 8 bits each of red, green and blue and 24 of depth, as the render
// targets made here do. Alpha isn't compared. The answer is kept after the first call.
bool GlBackend::ScreenMatchesRenderTargets() {
    Impl& s = *impl_;
    if (s.screenMatches >= 0) return s.screenMatches == 1;
    // Older errors are noted first, because the loops below discard errors or take them as a sign
    // that there is no screen.
    s.CheckGl("before asking for the screen's format");
    s.BindTarget({}, false);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        while (glGetError() != GL_NO_ERROR) {
        }
        s.screenMatches = 0;
        return false;
    }
    auto bits = [](GLenum attachment, GLenum size) {
        GLint b = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, size, &b);
        return b;
    };
    const bool colour = bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
                        bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
                        bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8;
    const bool depth = bits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) == 24;
    // A context without a default framebuffer (the surfaceless one) answers with an error: no screen.
    bool failed = false;
    while (glGetError() != GL_NO_ERROR) failed = true;
    s.screenMatches = !failed && colour && depth ? 1 : 0;
    return s.screenMatches == 1;
}

// Hands over the text and leaves the store empty, so each message is reported once and the length
// limit starts again.
std::string GlBackend::TakeErrors() {
    std::string e;
    e.swap(impl_->errors);
    return e;
}

// The backend still owns the returned GL name, which ends with DestroyTexture. A stale handle
// gives 0.
unsigned GlBackend::NativeTexture(TextureHandle texture) const {
    const GlTexture* t = impl_->textures.Get(texture);
    return t ? t->texture : 0;
}

// Leaves the texture's framebuffer bound, making it on first use. 0 means failure here, although
// it is also GL's name for the screen.
unsigned GlBackend::BindNativeFramebuffer(TextureHandle texture) {
    Impl& s = *impl_;
    const GlTexture* t = s.textures.Get(texture);
    if (!t || !s.BindTarget(texture, false)) return 0;
    return t->framebuffer;
}

// Copies colour only, between textures of equal size, and returns false otherwise. The destination
// is left bound.
bool GlBackend::CopyTexture(TextureHandle from, TextureHandle to) {
    Impl& s = *impl_;
    const GlTexture* a = s.textures.Get(from);
    const GlTexture* b = s.textures.Get(to);
    if (!a || !b || a->desc.width != b->desc.width || a->desc.height != b->desc.height) return false;
    // Binding each in turn makes sure both framebuffers exist. The destination comes second, so it
    // remains the one drawn into.
    if (!s.BindTarget(from, false) || !s.BindTarget(to, false)) return false;
    // A blit is clipped by the scissor as well, so it has to be off for a whole copy.
    s.SetScissor(false, s.scissorRect);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, a->framebuffer);
    glBlitFramebuffer(0, 0, a->desc.width, a->desc.height, 0, 0, b->desc.width, b->desc.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // Reading goes back to the destination too, so the single remembered framebuffer is true for
    // both bindings again.
    glBindFramebuffer(GL_FRAMEBUFFER, b->framebuffer);
    s.CheckGl("CopyTexture");
    return true;
}

// Blocks until GL has completed all earlier commands, whereas Flush only sends them on their way
// and returns.
void GlBackend::Finish() { glFinish(); }
void GlBackend::Flush() { glFlush(); }

std::string GlBackend::DeviceName() const {
    auto str = [](GLenum name) {
        // GL returns null when it can't answer, and a string can't be built from that, so "?"
        // stands in.
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + ", " + str(GL_VERSION);
}

}  // namespace engine::render
