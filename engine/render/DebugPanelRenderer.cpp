#include "engine/render/DebugPanelRenderer.h"
#if defined(TUNEWAY_DEVELOPER)

#include <epoxy/gl.h>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

namespace engine::render {

namespace {

// Makes one ImGui context current for a scope and puts the previous one back.
class ContextScope {
public:
    explicit ContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(context); }
    ~ContextScope() { ImGui::SetCurrentContext(previous_); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ImGuiContext* previous_;
};

const char* ErrorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default: return "GL error";
    }
}

std::string TakeErrors() {
    std::string errors;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        if (!errors.empty()) errors += ", ";
        errors += ErrorName(e);
    }
    return errors;
}

}  // namespace

std::unique_ptr<DebugPanelRenderer> DebugPanelRenderer::Create(ImGuiContext* context, std::string& error) {
    if (!context) {
        error = "no ImGui context";
        return nullptr;
    }
    if (epoxy_gl_version() < 33) {
        error = "the developer panel needs OpenGL 3.3";
        return nullptr;
    }
    ContextScope scope(context);
    if (ImGui::GetIO().BackendRendererUserData) {
        error = "the ImGui context already has a renderer";
        return nullptr;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "the ImGui GL renderer did not start";
        return nullptr;
    }
    return std::unique_ptr<DebugPanelRenderer>(new DebugPanelRenderer(context));
}

DebugPanelRenderer::~DebugPanelRenderer() {
    ContextScope scope(context_);
    ImGui_ImplOpenGL3_Shutdown();
}

void DebugPanelRenderer::NewFrame() {
    ContextScope scope(context_);
    ImGui_ImplOpenGL3_NewFrame();
}

std::string DebugPanelRenderer::Render(ImDrawData* data, unsigned framebuffer) {
    if (!data || !data->Valid) return "";
    ContextScope scope(context_);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    if (static_cast<GLuint>(previous) != framebuffer) glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    ImGui_ImplOpenGL3_RenderDrawData(data);
    if (static_cast<GLuint>(previous) != framebuffer) glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    return TakeErrors();
}

}  // namespace engine::render

#endif
