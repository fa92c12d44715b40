#include "host/ui/canvas_renderer.h"

#include <algorithm>
#include <cmath>

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/screen.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/immediate_label.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text_graphic.h"

namespace host {
namespace {

// Frames a text may go undrawn before its layout is looked at: kept while its component lives (a
// screen shown again draws its texts without a new layout), dropped once it is gone.
constexpr std::uint64_t KeepUnusedTextFrames = 600;

// A pixel rectangle with y down, from a UI rectangle (pixels, y up).
Rect YDown(const Rect& r) {
    // The upper edge becomes the smallest y: on a screen 1920 high, y = 100 with height 50 gives
    // 1920 - 150 = 1770.
    return {r.x, static_cast<float>(Screen::Height()) - (r.y + r.height), r.width, r.height};
}

// Where a placement puts its rectangle on screen (RectTransform::ScreenRect without placing it again).
Rect ScreenRectOf(const RectTransform::Space& s) {
    return Rect::FromCorners(s.origin + s.scale * s.local.Min(), s.origin + s.scale * s.local.Max());
}

// Compared with a tolerance because the scale comes out of a division and may miss 1 by rounding.
bool Unscaled(Vec2 scale) {
    return std::abs(scale.x - 1.0f) < 1e-4f && std::abs(scale.y - 1.0f) < 1e-4f;
}

// Adds a quad from min to max (y down) showing uv, cut on the right at clipX with its texture cut alike.
void AddClipped(ScreenQuadList& out, Vec2 min, Vec2 max, Vec4 uv, Color color, const Texture* texture,
                float clipX) {
    // Also guarantees that the width divided by below is above zero.
    if (max.x <= min.x || max.y <= min.y || min.x >= clipX) return;
    if (max.x > clipX) {
        // Must come before max.x changes, as it needs the full width. A quad from 0 to 100 with u
        // from 0 to 0.8, cut at 25, ends at u = 0.2.
        uv.z = uv.x + (uv.z - uv.x) * (clipX - min.x) / (max.x - min.x);
        max.x = clipX;
    }
    out.AddRect(min, max, color, texture, uv);
}

}  // namespace

CanvasRenderer::CanvasRenderer(Engine& engine, std::unique_ptr<TtfFaces> faces, int atlasSize,
                               int atlasStartSize)
    : engine_(engine),
      atlas_(atlasSize, atlasStartSize),
      glyphs_(atlas_, std::move(faces)),
      sprites_(atlas_) {}

CanvasRenderer::~CanvasRenderer() = default;

void CanvasRenderer::CollectQuads(ScreenQuadList& out) {
    ++frame_;
    // Quads the caller already had in the list lie below this mark and survive the Truncate.
    const std::size_t start = out.Size();
    const std::uint64_t misses = atlas_.Misses();
    Collect(out);
    if (atlas_.Misses() != misses) {
        // Start the atlas over with only what this frame shows, and draw the frame again from it.
        // What does not fit even then stays undrawn (and is not tried again) until the next start.
        out.Truncate(start);
        ResetAtlas();
        // Counted anew after the reset, so misses of the first pass do not raise the warning.
        const std::uint64_t again = atlas_.Misses();
        Collect(out);
        if (atlas_.Misses() != again)
            Log::Warning("ui", "the UI atlas cannot hold one frame's glyphs and sprites; some are not drawn");
    }
    if (frame_ % KeepUnusedTextFrames == 0) ForgetUnusedTexts();
}

void CanvasRenderer::ResetAtlas() {
    // The entries go first: growing replaces the texture they point at.
    glyphs_.ClearBitmaps();
    sprites_.ForgetAtlasEntries();
    if (atlas_.Grow()) {
        Log::Info("ui",
                  "the UI atlas was full and grows to " + std::to_string(atlas_.Size()) + " texels a side");
        return;
    }
    atlas_.Reset();
    Log::Info("ui", "the UI atlas was full and starts over");
}

void CanvasRenderer::ForgetUnusedTexts() {
    std::erase_if(texts_, [&](const auto& item) {
        // Undoes the key packing in DrawText: index in the low 32 bits, generation in the high
        // ones.
        const HandleTable::Id id{static_cast<std::uint32_t>(item.first),
                                 static_cast<std::uint32_t>(item.first >> 32)};
        // Runs on every 600th frame. A text last drawn in frame 500 is kept at 600 (100 frames
        // unused) and dropped at 1200 (700 frames) if its component is gone.
        return frame_ - item.second.lastFrame > KeepUnusedTextFrames && !HandleTable::Resolve(id);
    });
}

void CanvasRenderer::Collect(ScreenQuadList& out) {
    SortCanvases();
    // The canvas's own object takes the canvas's space, whatever it is placed in.
    for (const CanvasItem& item : canvases_)
        DrawTree(item.canvas->Object(), *item.canvas, RectTransform::ScreenSpace(), out);

    const auto labels = ImmediateLabel::ThisFrame();
    if (labels_.size() < labels.size()) labels_.resize(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) DrawLabel(labels[i], labels_[i], out);
}

void CanvasRenderer::SortCanvases() {
    canvases_.clear();
    paths_.clear();
    for (Canvas* canvas : Canvas::Enabled(engine_)) {
        // A canvas inside another canvas's tree draws in its own turn; its path orders the ties.
        const auto begin = static_cast<std::uint32_t>(paths_.size());
        for (const Transform* t = &canvas->GetTransform(); t; t = t->Parent())
            paths_.push_back(static_cast<std::uint32_t>(t->SiblingIndex()));
        // The walk went from the canvas up to the root, but comparing needs the root first: the
        // second child of the first root is collected as 1, 0 and becomes 0, 1.
        std::reverse(paths_.begin() + begin, paths_.end());
        // The path is kept as offsets, since growing paths_ for later canvases would invalidate
        // iterators.
        canvases_.push_back({canvas, canvas->SortOrder(), begin, static_cast<std::uint32_t>(paths_.size())});
    }
    std::sort(canvases_.begin(), canvases_.end(), [&](const CanvasItem& a, const CanvasItem& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        // A parent's path is a prefix of its child's and sorts first: {0}, then {0, 1}, then {1}.
        // An outer canvas is thus drawn before one nested in it with the same order.
        return std::lexicographical_compare(paths_.begin() + a.pathBegin, paths_.begin() + a.pathEnd,
                                            paths_.begin() + b.pathBegin, paths_.begin() + b.pathEnd);
    });
}

void CanvasRenderer::DrawTree(const GameObject& object, const Canvas& canvas,
                              const RectTransform::Space& parent, ScreenQuadList& out) {
    if (!object.ActiveInHierarchy()) return;
    // The first canvas and rectangle, enabled or not, place the object (as RectTransform::Placement
    // finds them); an enabled canvas further down draws in its own turn.
    const Canvas* ownCanvas = nullptr;
    const RectTransform* rect = nullptr;
    for (const auto& component : object.Components()) {
        const Roles roles = RolesOf(*component);
        if (roles.canvas) {
            if (&object != &canvas.Object() && component->Enabled()) return;
            if (!ownCanvas) ownCanvas = static_cast<const Canvas*>(component.get());
        } else if (roles.rect && !rect) {
            rect = static_cast<const RectTransform*>(component.get());
        }
    }
    // An object without a rectangle places its children as its parent would.
    const RectTransform::Space space = ownCanvas ? RectTransform::CanvasSpace(*ownCanvas)
                                       : rect    ? rect->PlacementIn(parent)
                                                 : parent;
    // Scaled to nothing (a label that grows in from zero): neither it nor anything under it shows.
    if (space.scale.x == 0.0f || space.scale.y == 0.0f) return;
    if (rect) {
        for (const auto& component : object.Components()) {
            if (!component->Enabled()) continue;
            const Roles roles = RolesOf(*component);
            if (roles.image) {
                DrawImage(static_cast<const Image&>(*component), space, out);
            } else if (roles.text) {
                DrawText(static_cast<const TextGraphic&>(*component), canvas, space, out);
            }
        }
    }
    for (const Transform* child : object.GetTransform().Children())
        DrawTree(child->Object(), canvas, space, out);
}

CanvasRenderer::Roles CanvasRenderer::RolesOf(const Component& component) {
    const std::type_info* type = &typeid(component);
    for (const Roles& roles : roles_) {
        if (roles.type == type) return roles;
    }
    // A type seen for the first time (a second type_info of the same type only adds a row).
    const Component* c = &component;
    roles_.push_back(
        {type, dynamic_cast<const Canvas*>(c) != nullptr, dynamic_cast<const RectTransform*>(c) != nullptr,
         dynamic_cast<const Image*>(c) != nullptr, dynamic_cast<const TextGraphic*>(c) != nullptr});
    return roles_.back();
}

void CanvasRenderer::DrawImage(const Image& image, const RectTransform::Space& space, ScreenQuadList& out) {
    const Color color = image.GetColor();
    if (color.a <= 0.0f || image.FillAmount() <= 0.0f) return;
    const Texture* texture = &atlas_.GetTexture();
    Vec4 uv = atlas_.WhiteUv();
    Vec2 spriteSize{0.0f};
    if (!image.Sprite().empty()) {
        const SpriteCache::Sprite* sprite = sprites_.Find(image.Sprite());
        if (!sprite) return;
        texture = sprite->texture;
        uv = sprite->uv;
        spriteSize = sprite->size;
    }

    if (!image.Sliced() || spriteSize.x <= 0.0f) {
        const Rect r = YDown(image.DrawRectIn(ScreenRectOf(space), spriteSize));
        uv.z = uv.x + (uv.z - uv.x) * image.FillAmount();
        AddClipped(out, r.Min(), r.Max(), uv, color, texture, r.x + r.width);
        return;
    }

    // Nine slices: the borders keep their size in canvas units (one sprite pixel each), shrunk alike
    // when the rectangle is too small for them.
    const Rect r = YDown(ScreenRectOf(space));
    const Vec2 pixelsPerSpritePixel = glm::abs(space.scale);
    const Vec4 b = image.Border();  // left, bottom, right, top
    float left = b.x * pixelsPerSpritePixel.x, right = b.z * pixelsPerSpritePixel.x;
    float top = b.w * pixelsPerSpritePixel.y, bottom = b.y * pixelsPerSpritePixel.y;
    if (left + right > r.width && left + right > 0.0f) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > r.height && top + bottom > 0.0f) {
        const float k = r.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + top, r.y + r.height - bottom, r.y + r.height};
    const float du = uv.z - uv.x, dv = uv.w - uv.y;
    const float us[4] = {uv.x, uv.x + du * b.x / spriteSize.x, uv.z - du * b.z / spriteSize.x, uv.z};
    const float vs[4] = {uv.y, uv.y + dv * b.w / spriteSize.y, uv.w - dv * b.y / spriteSize.y, uv.w};
    const float clipX = r.x + r.width * image.FillAmount();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            AddClipped(out, {xs[column], ys[row]}, {xs[column + 1], ys[row + 1]},
                       {us[column], vs[row], us[column + 1], vs[row + 1]}, color, texture, clipX);
        }
    }
}

bool CanvasRenderer::NeedsLayout(const TextEntry& entry, std::string_view source,
                                 const LayoutParams& params) const {
    // Parameters are compared one by one, so a new one that affects layout must be added here.
    // Colour and alignment are absent because EmitText applies them to a finished layout.
    return !entry.built || entry.atlasGeneration != atlas_.Generation() || entry.source != source ||
           entry.params.fontSize != params.fontSize || entry.params.pixelScale != params.pixelScale ||
           entry.params.wrapWidth != params.wrapWidth || entry.params.bold != params.bold;
}

void CanvasRenderer::BuildLayout(TextEntry& entry, std::span<const TextRun> runs, std::string_view source,
                                 const LayoutParams& params) {
    entry.layout.Build(runs, params, glyphs_);
    // A copy of the text, so that next frame's comparison does not depend on the caller's string
    // still existing.
    entry.source.assign(source);
    entry.params = params;
    entry.atlasGeneration = atlas_.Generation();
    entry.built = true;
    ++layoutsBuilt_;
}

void CanvasRenderer::DrawText(const TextGraphic& text, const Canvas& canvas,
                              const RectTransform::Space& space, ScreenQuadList& out) {
    const Color color = text.GetColor();
    if (color.a <= 0.0f || text.GetText().empty() || text.FontSize() < 1) return;
    const float canvasScale = canvas.ScaleFactor();
    LayoutParams params;
    params.fontSize = text.DrawnFontSize();
    params.pixelScale = canvasScale;
    params.wrapWidth = text.Wrap() ? std::max(space.local.width, 1e-3f) : 0.0f;
    params.bold = text.Bold();
    const HandleTable::Id id = text.HandleId();
    TextEntry& entry = texts_[(static_cast<std::uint64_t>(id.generation) << 32) | id.index];
    entry.lastFrame = frame_;
    if (NeedsLayout(entry, text.GetText(), params)) BuildLayout(entry, text.Runs(), text.GetText(), params);
    const TextLayout& layout = entry.layout;

    // The layout is in pixels of the canvas scale; the object's own scales stretch it further.
    const Vec2 scale = space.scale / canvasScale;
    const Rect r = YDown(ScreenRectOf(space));
    const Vec2 box = space.local.Size() * canvasScale;
    if (text.HasShadow()) {
        const Color shadow = text.ShadowColor();
        const Vec2 offset = text.ShadowOffset() * space.scale * Vec2(1.0f, -1.0f);
        const Color tint{shadow.r, shadow.g, shadow.b, shadow.a * color.a};
        EmitText(layout, text.Alignment(), r.Min() + offset, box, scale, tint, false, out);
    }
    EmitText(layout, text.Alignment(), r.Min(), box, scale, color, true, out);
}

void CanvasRenderer::DrawLabel(const LabelRequest& label, TextEntry& entry, ScreenQuadList& out) {
    if (label.text.empty() || label.style.color.a <= 0.0f) return;
    LayoutParams params;
    params.fontSize = label.style.fontSize;
    // Labels have no canvas: their rectangles are used directly, without scaling or flipping.
    params.pixelScale = 1.0f;
    params.wrapWidth = std::max(label.rect.width, 1e-3f);
    entry.lastFrame = frame_;
    if (NeedsLayout(entry, label.text, params)) {
        labelRun_.resize(1);
        labelRun_[0].text.assign(label.text);
        BuildLayout(entry, labelRun_, label.text, params);
    }
    EmitText(entry.layout, label.style.alignment, label.rect.Min(), label.rect.Size(), Vec2(1.0f),
             label.style.color, true, out);
}

void CanvasRenderer::EmitText(const TextLayout& layout, TextAlignment alignment, Vec2 origin, Vec2 box,
                              Vec2 scale, Color color, bool runColors, ScreenQuadList& out) {
    const Texture* texture = &atlas_.GetTexture();
    const bool snap = Unscaled(scale);
    const float top = layout.BlockTop(alignment, box.y);
    const auto& glyphs = layout.Glyphs();
    for (const LayoutLine& line : layout.Lines()) {
        Vec2 start = origin + scale * Vec2(TextLayout::LineLeft(alignment, box.x, line.width), top);
        // At one layout pixel per screen pixel, whole pixels keep the glyphs' hinted edges crisp.
        if (snap) start = glm::round(start);
        for (std::uint32_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
            const LayoutGlyph& g = glyphs[i];
            // A shadow takes only the alpha of a run's tint, so coloured runs do not colour it.
            const Color tint = runColors ? g.tint * color : Color(Vec3(color), color.a * g.tint.a);
            // Only the line's start was rounded, so the spacing between its glyphs stays as laid
            // out.
            out.AddRect(start + scale * g.min, start + scale * g.max, tint, texture, g.uv);
        }
    }
}

}  // namespace host
