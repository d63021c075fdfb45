/*
 * Draws ImGui data with OpenGL in developer builds. Create checks its conditions before starting
 * the ImGui backend, and the destructor shuts that backend down, so both need the GL context to be
 * current. Each frame, NewFrame comes before the ImGui frame is built and Render takes the
 * finished draw data.
 */
#include "engine/render/DebugPanelRenderer.h"
#if defined(TUNEWAY_DEVELOPER)

#include <epoxy/gl.h>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "engine/render/GlErrorName.h"
#include "engine/render/ImGuiContextScope.h"

namespace engine::render {

namespace {

std::string TakeErrors() {
    std::string errors;
    // glGetError hands back one recorded error per call, so it is read until none is left. Errors
    // recorded before Render began are collected too.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        if (!errors.empty()) errors += ", ";
        errors += GlErrorName(e);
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
    ImGuiContextScope scope(context);
    // A context holds one renderer backend at a time, so an occupied one is refused before Init.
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
    ImGuiContextScope scope(context_);
    ImGui_ImplOpenGL3_Shutdown();
}

void DebugPanelRenderer::NewFrame() {
    ImGuiContextScope scope(context_);
    ImGui_ImplOpenGL3_NewFrame();
}

std::string DebugPanelRenderer::Render(ImDrawData* data, unsigned framebuffer) {
    if (!data || !data->Valid) return "";
    ImGuiContextScope scope(context_);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    // Only the draw binding is changed and later put back; the read framebuffer is left alone.
    if (static_cast<GLuint>(previous) != framebuffer) glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    ImGui_ImplOpenGL3_RenderDrawData(data);
    if (static_cast<GLuint>(previous) != framebuffer) glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    return TakeErrors();
}

}  // namespace engine::render

#endif
