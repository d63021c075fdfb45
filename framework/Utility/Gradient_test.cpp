/*
 * Tests how a two-colour gradient tints the mesh of a UI graphic, in global and in local mode. The
 * fixture puts a graphic and a gradient on one object, rebuilds the graphic so the effect runs
 * over a new mesh, and compares the resulting vertex colours. Further tests pass hand-built meshes
 * straight to ModifyMesh to reach cases a rebuild would not give, and the last one checks which
 * dirty flags the setters raise.
 */
#include "framework/Utility/Gradient.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Image.h"

namespace ZelkorGames {
namespace {

using engine::Color;
using engine::ui::Color32;
using engine::ui::UIVertex;
using engine::ui::VertexHelper;

// A tint multiplies the vertex colour, so on a white graphic the result is the tint itself.
constexpr Color kRed{1.f, 0.f, 0.f, 1.f};
constexpr Color kBlue{0.f, 0.f, 1.f, 1.f};
const Color32 kRed32{255, 0, 0, 255}, kBlue32{0, 0, 255, 255}, kWhite32{255, 255, 255, 255};

// Two quads stacked from y = 0 to 100; the upper one in a fixed green whatever the graphic's colour.
class StackedQuads : public engine::Cloneable<StackedQuads, engine::ui::Graphic> {
protected:
    // Vertices 0 to 3 follow the graphic's colour and 4 to 7 do not, so a test can tell by index
    // which of them were tinted.
    void OnPopulateMesh(VertexHelper& vh) override {
        vh.Clear();
        Color32 own = Color32::From(color()), green{0, 255, 0, 255};
        AddQuad(vh, 0.f, 50.f, own);
        AddQuad(vh, 50.f, 100.f, green);
    }

private:
    // Corners go bottom-left, top-left, top-right, bottom-right; local mode picks its colour by
    // index modulo 4 and depends on this order.
    static void AddQuad(VertexHelper& vh, float y0, float y1, Color32 c) {
        UIVertex q[4] = {{{0.f, y0, 0.f}, c, {}}, {{0.f, y1, 0.f}, c, {}}, {{100.f, y1, 0.f}, c, {}}, {{100.f, y0, 0.f}, c, {}}};
        vh.AddUIVertexQuad(q);
    }
};

// Holds one canvas with one sized item below it; tests add the graphic and the gradient
// themselves, or create further items under it.
class GradientTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* canvasGo = world.CreateGameObject("Canvas");
        canvasGo->AddComponent<engine::ui::Canvas>();
        go = world.CreateGameObject("Item", canvasGo->transform());
        auto* rt = engine::ui::EnsureRectTransform(*go);
        // The gradient needs extent: with a span of 0, global mode would give each tinted vertex
        // Vertex1.
        rt->SetSizeDelta({100.f, 100.f});
    }
    // The registry is reached statically, not through the world, so it is emptied before the next
    // test.
    void TearDown() override { engine::ui::CanvasUpdateRegistry::Clear(); }

    template <class G = engine::ui::Image>
    G* Make(GradientMode mode, GradientDir dir) {
        // The graphic goes on first so that the gradient's Awake can find it. The rebuild comes
        // last, when mode, direction and both colours are set.
        G* g = go->AddComponent<G>();
        gradient = go->AddComponent<Gradient>();
        gradient->SetGradientMode(mode);
        gradient->SetGradientDir(dir);
        gradient->SetVertex1(kRed);
        gradient->SetVertex2(kBlue);
        g->Rebuild();
        return g;
    }
    static std::vector<Color32> Colors(const engine::ui::Graphic& g) {
        std::vector<Color32> out;
        for (const auto& v : g.mesh()) out.push_back(v.color);
        return out;
    }

    engine::World world;
    engine::GameObject* go = nullptr;
    Gradient* gradient = nullptr;
};

TEST_F(GradientTest, DefaultsAndTargetGraphic) {
    auto* image = go->AddComponent<engine::ui::Image>();
    auto* g = go->AddComponent<Gradient>();
    EXPECT_EQ(g->GradientMode(), GradientMode::Global);
    EXPECT_EQ(g->GradientDir(), GradientDir::Vertical);
    EXPECT_FALSE(g->OverwriteAllColor());
    EXPECT_EQ(g->Vertex1(), Color::White());
    EXPECT_EQ(g->Vertex2(), Color::Black());
    // The getter returns the stored reference without looking anything up, so this shows that the
    // graphic was found when the component was added.
    EXPECT_EQ(g->targetGraphic(), image);
}

// Vertex order of a quad: bottom-left, top-left, top-right, bottom-right.
TEST_F(GradientTest, LocalModeTintsEveryQuadByCornerIndex) {
    const Color32 mid{128, 0, 128, 255};  // (0.5, 0, 0.5, 1): 127.5 rounds to the even 128
    struct Case {
        GradientDir dir;
        std::vector<Color32> expected;
    };
    // The colours go by corner index, not by position: Vertical puts Vertex1 on the two left
    // corners and Horizontal on the two bottom ones. The diagonals put the two colours on opposite
    // corners and their average on the other two.
    const Case cases[] = {
        {GradientDir::Vertical, {kRed32, kRed32, kBlue32, kBlue32}},
        {GradientDir::Horizontal, {kRed32, kBlue32, kBlue32, kRed32}},
        {GradientDir::DiagonalLeftToRight, {kRed32, mid, kBlue32, mid}},
        {GradientDir::DiagonalRightToLeft, {mid, kRed32, mid, kBlue32}},
    };
    auto* image = Make(GradientMode::Local, GradientDir::Vertical);
    for (const auto& c : cases) {
        gradient->SetGradientDir(c.dir);
        // The rebuild starts from a white mesh again; otherwise the tints would multiply, and red
        // times blue would end in black.
        image->Rebuild();
        EXPECT_EQ(Colors(*image), c.expected) << static_cast<int>(c.dir);
        EXPECT_EQ(gradient->GradientDir(), c.dir);  // local mode keeps diagonals
    }
}

TEST_F(GradientTest, GlobalModeRunsFromTheStreamsFirstVertexToItsLast) {
    // The stream starts at the lower quad's bottom-left (y 0) and ends at the upper quad's bottom-left (y 50):
    // Vertex1 at y 0, Vertex2 from y 50 up (clamped).
    auto* g = Make<StackedQuads>(GradientMode::Global, GradientDir::Vertical);
    // Without this the green quad would be skipped, as its colour is not the graphic's own.
    gradient->SetOverwriteAllColor(true);
    g->Rebuild();
    const Color32 black{0, 0, 0, 255};  // green times red or blue
    // The span is 0 - 50 = -50. At y 0, t = (0 - 50) / -50 = 1 gives Vertex1; at y 50, t = 0 gives
    // Vertex2; at y 100, t = -1 is clamped to 0.
    EXPECT_EQ(Colors(*g), (std::vector<Color32>{kRed32, kBlue32, kBlue32, kRed32, black, black, black, black}));

    // Along x the stream starts and ends at x 0: the mesh's extent is used, Vertex1 where x is largest.
    gradient->SetGradientDir(GradientDir::Horizontal);
    g->Rebuild();
    auto colors = Colors(*g);
    // Vertex 0 lies at x 0, so t = 0 gives Vertex2; vertex 2 lies at x 100, so t = 1 gives
    // Vertex1.
    EXPECT_EQ(colors[0], kBlue32);
    EXPECT_EQ(colors[2], kRed32);
}

TEST_F(GradientTest, GlobalModeOnASingleQuadPutsVertex1AtTheTop) {
    auto* image = Make(GradientMode::Global, GradientDir::Vertical);
    // The stream of one quad begins and ends at the same corner, so the extent decides: the bottom
    // corners, 0 and 3, get t = 0 and the top ones t = 1.
    EXPECT_EQ(Colors(*image), (std::vector<Color32>{kBlue32, kRed32, kRed32, kBlue32}));
    gradient->SetGradientDir(GradientDir::Horizontal);
    image->Rebuild();
    // Along x the left corners, 0 and 1, get Vertex2 and the right ones Vertex1.
    EXPECT_EQ(Colors(*image), (std::vector<Color32>{kBlue32, kBlue32, kRed32, kRed32}));
}

TEST_F(GradientTest, GlobalModeTurnsDiagonalsIntoVertical) {
    for (GradientDir dir : {GradientDir::DiagonalLeftToRight, GradientDir::DiagonalRightToLeft}) {
        engine::GameObject* item = world.CreateGameObject("Diag", go->transform());
        engine::ui::EnsureRectTransform(*item)->SetSizeDelta({10.f, 10.f});
        auto* image = item->AddComponent<engine::ui::Image>();
        auto* g = item->AddComponent<Gradient>();
        // The mode is left at its default, Global. The setter stores the diagonal as given; it is
        // ModifyMesh that replaces it, so the rebuild has to come before the direction is checked.
        g->SetGradientDir(dir);
        g->SetVertex1(kRed);
        g->SetVertex2(kBlue);
        image->Rebuild();
        EXPECT_EQ(g->GradientDir(), GradientDir::Vertical);
        EXPECT_EQ(Colors(*image), (std::vector<Color32>{kBlue32, kRed32, kRed32, kBlue32}));
    }
}

TEST_F(GradientTest, OnlyVerticesInTheGraphicsOwnColourAreTinted) {
    // The modes compare colours in separate ways, global through SameColor on the 8-bit form and
    // local within a tolerance of 0.003, so both are tried.
    for (GradientMode mode : {GradientMode::Global, GradientMode::Local}) {
        SCOPED_TRACE(static_cast<int>(mode));
        engine::GameObject* item = world.CreateGameObject("Stack", go->transform());
        engine::ui::EnsureRectTransform(*item);
        auto* g = item->AddComponent<StackedQuads>();
        auto* grad = item->AddComponent<Gradient>();
        grad->SetGradientMode(mode);
        // With both ends red the tint is the same at each position and corner, which leaves the
        // colour comparison as the only thing that decides the result.
        grad->SetVertex1(kRed);
        grad->SetVertex2(kRed);
        g->Rebuild();
        auto colors = Colors(*g);
        EXPECT_EQ(colors[0], kRed32);  // own colour (white) tinted
        EXPECT_EQ(colors[4], (Color32{0, 255, 0, 255}));  // the fixed green is not

        // A mesh built before the graphic's colour changed: its vertices no longer match and stay as they are.
        VertexHelper vh;
        UIVertex q[4] = {{{0, 0, 0}, kWhite32, {}}, {{0, 1, 0}, kWhite32, {}}, {{1, 1, 0}, kWhite32, {}}, {{1, 0, 0}, kWhite32, {}}};
        vh.AddUIVertexQuad(q);
        // The graphic's own colour is now grey while the hand-built vertices are still white.
        g->SetColor({0.5f, 0.5f, 0.5f, 1.f});
        grad->ModifyMesh(vh);
        EXPECT_EQ(vh.vertices()[1].color, kWhite32);
        // Overwriting skips the comparison. The call before changed nothing, so white is
        // multiplied by red just once.
        grad->SetOverwriteAllColor(true);
        grad->ModifyMesh(vh);
        EXPECT_EQ(vh.vertices()[1].color, kRed32);
    }
}

TEST_F(GradientTest, OwnColourIsComparedAtTheVerticesPrecision) {
    // A colour between two 8-bit steps: its vertices carry the nearest step and still count as its own.
    for (GradientMode mode : {GradientMode::Global, GradientMode::Local}) {
        SCOPED_TRACE(static_cast<int>(mode));
        engine::GameObject* item = world.CreateGameObject("Grey", go->transform());
        engine::ui::EnsureRectTransform(*item)->SetSizeDelta({10.f, 10.f});
        auto* image = item->AddComponent<engine::ui::Image>();
        // 0.5 is stored as 128, which reads back as about 0.502. Global mode converts the own
        // colour the same way before comparing; local mode accepts the difference of about 0.002.
        image->SetColor({0.5f, 0.5f, 0.5f, 1.f});
        auto* g = item->AddComponent<Gradient>();
        g->SetGradientMode(mode);
        g->SetVertex1(kRed);
        g->SetVertex2(kRed);
        image->Rebuild();
        // Red keeps the stored 128, and the zeros of the tint clear green and blue.
        EXPECT_EQ(Colors(*image)[1], (Color32{128, 0, 0, 255}));

        // One step away is another colour.
        VertexHelper vh;
        // Only alpha differs, by one step of 1/255, about 0.0039, which is already beyond the
        // 0.003 tolerance of local mode.
        const Color32 off{128, 128, 128, 254};
        UIVertex q[4] = {{{0, 0, 0}, off, {}}, {{0, 1, 0}, off, {}}, {{1, 1, 0}, off, {}}, {{1, 0, 0}, off, {}}};
        vh.AddUIVertexQuad(q);
        g->ModifyMesh(vh);
        EXPECT_EQ(vh.vertices()[1].color, off);
    }
}

TEST_F(GradientTest, DisabledOrEmptyLeavesTheMeshAlone) {
    auto* image = Make(GradientMode::Local, GradientDir::Vertical);
    // ModifyMesh returns at once while the component is disabled, so the rebuilt mesh keeps the
    // graphic's white.
    gradient->SetEnabled(false);
    image->Rebuild();
    EXPECT_EQ(Colors(*image), (std::vector<Color32>(4, kWhite32)));

    // Enabled again, so that the call gets past the first check and ends on the vertex count.
    gradient->SetEnabled(true);
    VertexHelper empty;
    gradient->ModifyMesh(empty);
    EXPECT_EQ(empty.currentVertCount(), 0);
}

TEST_F(GradientTest, SettersMarkWhatTheyChange) {
    auto* image = Make(GradientMode::Global, GradientDir::Vertical);
    struct Case {
        const char* what;
        std::function<void()> set;
        bool all;
    };
    // The flag in each case tells whether the whole graphic must be marked: mode, direction and
    // overwrite mark just the vertices, while the two colours and Refresh mark everything.
    const Case cases[] = {
        {"mode", [&] { gradient->SetGradientMode(GradientMode::Local); }, false},
        {"dir", [&] { gradient->SetGradientDir(GradientDir::Horizontal); }, false},
        {"overwrite", [&] { gradient->SetOverwriteAllColor(true); }, false},
        {"vertex1", [&] { gradient->SetVertex1(kBlue); }, true},
        {"vertex2", [&] { gradient->SetVertex2(kRed); }, true},
        {"refresh", [&] { gradient->Refresh(); }, true},
    };
    for (const auto& c : cases) {
        // The rebuild clears the flags left by the previous case, so each setter is judged alone.
        image->Rebuild();
        ASSERT_FALSE(image->verticesDirty());
        c.set();
        EXPECT_TRUE(image->verticesDirty()) << c.what;
        // Material and layout tell the two kinds of marking apart; comparing with the expected
        // value also catches a setter that marks too much.
        EXPECT_EQ(image->materialDirty(), c.all) << c.what;
        EXPECT_EQ(image->layoutDirty(), c.all) << c.what;
    }
}

}  // namespace
}  // namespace ZelkorGames
