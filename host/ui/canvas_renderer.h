// Draws the user interface of an engine over its scene, as overlay quads: every enabled canvas in
// ascending sort order (ties in hierarchy order) and in each, parent before children, the enabled
// images and texts of active objects; then the immediate-mode labels of the frame, on top.
//
// Glyphs and sprites share one atlas texture, so a screen of text and images is one or a few draw
// calls. Text is laid out again only when its text, font size, wrap width or the canvas scale change,
// so a steady frame (a bar's fill moving, a label sliding) allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "host/render/overlay.h"
#include "host/ui/glyph_cache.h"
#include "host/ui/rect_transform.h"
#include "host/ui/sprite_cache.h"
#include "host/ui/text_layout.h"
#include "host/ui/ttf_faces.h"
#include "host/ui/ui_atlas.h"

namespace host {

class Canvas;
class Engine;
class GameObject;
class Image;
class TextGraphic;
struct LabelRequest;

class CanvasRenderer final : public OverlaySource {
  public:
    // Without faces, texts are drawn in DejaVu Sans as fontconfig finds it.
    // The atlas starts at `atlasStartSize` texels a side and may grow to `atlasSize`.
    explicit CanvasRenderer(Engine& engine, std::unique_ptr<TtfFaces> faces = nullptr,
                            int atlasSize = UiAtlas::MaxSize, int atlasStartSize = UiAtlas::StartSize);
    ~CanvasRenderer() override;
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    void CollectQuads(ScreenQuadList& out) override;

    const Texture& AtlasTexture() const { return atlas_.GetTexture(); }
    // How often the atlas filled up and was started over.
    std::uint64_t AtlasResets() const { return atlas_.Generation(); }
    // Text layouts made so far (each change of a text makes one).
    std::uint64_t LayoutsBuilt() const { return layoutsBuilt_; }

  private:
    struct TextEntry {
        TextLayout layout;
        std::string source;
        LayoutParams params;
        std::uint64_t atlasGeneration = 0;
        std::uint64_t lastFrame = 0;
        bool built = false;
    };
    struct CanvasItem {
        Canvas* canvas;
        int sortOrder;
        std::uint32_t pathBegin;  // sibling indices from the root, in paths_
        std::uint32_t pathEnd;
    };

    // What a component is to this pass, found once per dynamic type: a dynamic_cast compares type
    // names up the class chain, and the pass meets the same few types on every object of every frame.
    struct Roles {
        const std::type_info* type;
        bool canvas;
        bool rect;
        bool image;
        bool text;
    };
    Roles RolesOf(const Component& component);

    void Collect(ScreenQuadList& out);
    void SortCanvases();
    // `parent` is the space the object is placed in; each rectangle is placed once, on the way down.
    void DrawTree(const GameObject& object, const Canvas& canvas, const RectTransform::Space& parent,
                  ScreenQuadList& out);
    // `space` is the graphic's own rectangle, placed.
    void DrawImage(const Image& image, const RectTransform::Space& space, ScreenQuadList& out);
    void DrawText(const TextGraphic& text, const Canvas& canvas, const RectTransform::Space& space,
                  ScreenQuadList& out);
    void DrawLabel(const LabelRequest& label, TextEntry& entry, ScreenQuadList& out);
    bool NeedsLayout(const TextEntry& entry, std::string_view source, const LayoutParams& params) const;
    void BuildLayout(TextEntry& entry, std::span<const TextRun> runs, std::string_view source,
                     const LayoutParams& params);
    // Emits a laid-out text in a box (top-left `origin`, unscaled size `box`, pixels y down), each
    // layout pixel `scale` screen pixels, in `color` times the runs' colours (or their alpha alone,
    // for a shadow).
    void EmitText(const TextLayout& layout, TextAlignment alignment, Vec2 origin, Vec2 box, Vec2 scale,
                  Color color, bool runColors, ScreenQuadList& out);
    void ResetAtlas();
    void ForgetUnusedTexts();

    Engine& engine_;
    UiAtlas atlas_;
    GlyphCache glyphs_;
    SpriteCache sprites_;
    std::unordered_map<std::uint64_t, TextEntry> texts_;  // by the text component's handle
    std::vector<TextEntry> labels_;                       // by the label's place in the frame
    std::vector<TextRun> labelRun_;
    std::vector<Roles> roles_;
    std::vector<CanvasItem> canvases_;
    std::vector<std::uint32_t> paths_;
    std::uint64_t frame_ = 0;
    std::uint64_t layoutsBuilt_ = 0;
};

}  // namespace host
