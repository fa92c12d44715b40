/*
 * Builds and tears down the pop-up list of a dropdown and keeps the chosen index, the caption and
 * the listeners in step. A click toggles between Show, which creates a blocker and a list of items
 * directly under the canvas object, and Hide, which destroys both. The handle to the list doubles
 * as the open state. Index changes made through the setters are clamped to the options before they
 * are stored, and then the caption is refreshed.
 */
#include "host/ui/dropdown.h"

#include <algorithm>

#include "host/core/engine.h"
#include "host/core/fields.h"
#include "host/core/log.h"
#include "host/ui/canvas.h"
#include "host/ui/dropdown_parts.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"

namespace host {
namespace {

constexpr float kItemTextMargin = 20.0f;
constexpr int kDefaultFontSize = 32;

// The child copies its parent's layer, so everything built for the list ends up on the layer of
// the canvas object.
GameObject& CreateChild(GameObject& parent, std::string name) {
    GameObject& child = parent.GetEngine().CreateObject(std::move(name), &parent.GetTransform());
    child.SetLayer(parent.Layer());
    return child;
}

RectTransform& AddRect(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

Image& AddImage(GameObject& o, const std::string& sprite, Vec4 border, Color color) {
    auto& image = o.AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetBorder(sprite.empty() ? Vec4(0.0f) : border);
    image.SetColor(color);
    return image;
}

}  // namespace

void DropdownStyle::Describe(Fields<DropdownStyle>& f) {
    f.Optional("sprite", &DropdownStyle::sprite)
        .Optional("border", &DropdownStyle::border)
        .Optional("listColor", &DropdownStyle::listColor)
        .Optional("chosenColor", &DropdownStyle::chosenColor)
        .Optional("textColor", &DropdownStyle::textColor)
        .Optional("boldChosen", &DropdownStyle::boldChosen)
        .Optional("padding", &DropdownStyle::padding)
        .Optional("shadowSprite", &DropdownStyle::shadowSprite)
        .Optional("shadowBorder", &DropdownStyle::shadowBorder)
        .Optional("shadowSpread", &DropdownStyle::shadowSpread)
        .Optional("shadowOffset", &DropdownStyle::shadowOffset);
}

// With three options, 7 becomes 2 and -1 becomes 0. The empty case returns early because
// std::clamp is undefined when its upper bound, here -1, lies below the lower one.
int Dropdown::Clamped(int value) const {
    if (options_.empty()) return 0;
    return std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    value_ = Clamped(value_);
    RefreshCaption();
}

// The comparison uses the clamped index, so an out-of-range request that lands on the current
// option notifies nobody. Value and caption are settled before the signal, so listeners read the
// new state.
void Dropdown::SetValue(int value) {
    const int clamped = Clamped(value);
    if (clamped == value_) return;
    SetValueWithoutNotify(clamped);
    onValueChanged_.Emit(value_);
}

void Dropdown::SetValueWithoutNotify(int value) {
    value_ = Clamped(value);
    RefreshCaption();
}

void Dropdown::SetCaptionText(TextGraphic* text) {
    captionText_ = text;
    RefreshCaption();
}

void Dropdown::OnEnable() {
    receiver_.Join(*this);
    RefreshCaption();
}

// The open list hangs under the canvas rather than under this object, so disabling the dropdown
// has to remove it explicitly.
void Dropdown::OnDisable() {
    receiver_.Leave();
    Hide();
}

// The bounds test covers an empty option list, where the value is 0 but there is nothing to show;
// the caption then keeps its text.
void Dropdown::RefreshCaption() {
    TextGraphic* caption = captionText_.Get();
    if (caption && value_ < static_cast<int>(options_.size()))
        caption->SetText(options_[static_cast<std::size_t>(value_)]);
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    if (IsExpanded() || options_.empty() || !IsActiveAndEnabled()) return;
    const RectTransform* own = Object().GetComponent<RectTransform>();
    Canvas* canvas = own ? own->GetCanvas() : nullptr;
    if (!canvas) {
        Log::Warning("ui",
                     "dropdown \"" + Object().Name() + "\" has no rectangle on a canvas; it cannot open");
        return;
    }
    // The list hangs from the dropdown's lower edge, or stands on its upper edge when there is no room.
    const float scale = canvas->ScaleFactor();
    // Dividing by the scale factor turns screen pixels into canvas units, the units in which the
    // list is placed.
    const Rect r = own->ScreenRect();
    const Vec2 low = r.Min() / scale;
    const Vec2 size = r.Size() / scale;
    const float itemHeight = own->Size().y;
    const float listHeight = itemHeight * static_cast<float>(options_.size());
    // With the lower edge at 100 and items 30 high, three options need 90 and open downward; four
    // need 120 and open upward.
    const bool downward = low.y - listHeight >= 0.0f;

    GameObject& root = canvas->Object();
    // Created before the list, the blocker is the earlier sibling, so the list is drawn over it
    // and is hit first.
    GameObject& blocker = CreateChild(root, "Dropdown Blocker");
    AddRect(blocker, Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    blocker.AddComponent<Image>().SetColor(Color(0.0f));
    blocker.AddComponent<DropdownBlocker>(*this);

    const float pad = style_.padding;
    const Vec2 listSize(size.x, listHeight + 2.0f * pad);
    // The pivot is the corner pinned to the dropdown: the list's top-left when it hangs down, its
    // bottom-left when it stands up.
    const Vec2 listPivot = downward ? Vec2(0.0f, 1.0f) : Vec2(0.0f);
    const Vec2 listAt = downward ? low : Vec2(low.x, low.y + size.y);
    if (!style_.shadowSprite.empty()) {
        // Under the list (the blocker's child draws before the list), reaching past it on every side.
        GameObject& shadow = CreateChild(blocker, "Shadow");
        const float spread = style_.shadowSpread;
        // The shadow shares the list's pivot, so its pinned corner moves outward by the spread and
        // its size grows by twice that. With a spread of 4, a 100 by 90 list gets a 108 by 98
        // shadow, before the offset.
        AddRect(shadow, Vec2(0.0f), Vec2(0.0f), listPivot,
                listAt + style_.shadowOffset + Vec2(-spread, downward ? spread : -spread),
                listSize + Vec2(2.0f * spread));
        AddImage(shadow, style_.shadowSprite, style_.shadowBorder, Color(1.0f)).SetRaycastTarget(false);
    }

    GameObject& list = CreateChild(root, "Dropdown List");
    AddRect(list, Vec2(0.0f), Vec2(0.0f), listPivot, listAt, listSize);
    AddImage(list, style_.sprite, style_.border, style_.listColor);

    const TextGraphic* caption = captionText_.Get();
    for (std::size_t i = 0; i < options_.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool chosen = index == value_;
        GameObject& item = CreateChild(list, "Item " + std::to_string(i));
        // Items are anchored to the list's top edge and stack downward whichever way the list
        // opens. With padding 2 and height 30, the item at index 2 starts 62 below that edge.
        AddRect(item, Vec2(0.0f, 1.0f), Vec2(1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f, -pad - itemHeight * index),
                Vec2(-2.0f * pad, itemHeight));
        // Every item takes presses; only the chosen one is highlighted.
        AddImage(item, style_.sprite, style_.border,
                 chosen ? style_.chosenColor
                        : Color(style_.listColor.r, style_.listColor.g, style_.listColor.b, 0.0f));
        item.AddComponent<DropdownItem>(*this, index);

        GameObject& label = CreateChild(item, "Label");
        AddRect(label, Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(-2.0f * kItemTextMargin, 0.0f));
        auto& text = label.AddComponent<Text>();
        text.SetText(options_[i]);
        text.SetFontSize(caption ? caption->FontSize() : kDefaultFontSize);
        text.SetColor(style_.textColor);
        text.SetBold(chosen && style_.boldChosen);
        text.SetBestFit(true);
        text.SetAlignment(TextAlignment::MiddleLeft);
    }
    // Storing the list's handle is what makes IsExpanded true.
    blocker_ = &blocker;
    list_ = &list;
}

// Harmless when nothing is open. Clearing the handles makes the dropdown count as closed at once,
// whether or not the objects are gone yet.
void Dropdown::Hide() {
    if (GameObject* list = list_.Get()) list->GetEngine().Destroy(*list);
    if (GameObject* blocker = blocker_.Get()) blocker->GetEngine().Destroy(*blocker);
    list_ = nullptr;
    blocker_ = nullptr;
}

void Dropdown::Describe(Fields<Dropdown>& f) {
    f.Optional("options", &Dropdown::options_)
        .Optional("value", &Dropdown::value_)
        .Optional("captionText", &Dropdown::captionText_)
        .Optional("style", &Dropdown::style_)
        .Check([](Dropdown& d, LoadContext& ctx) {
            // Loading writes the field directly, bypassing the setters, so a bad index is reported
            // here instead of being clamped. Without options only 0 passes.
            if (d.value_ != d.Clamped(d.value_)) {
                FieldScope scope(ctx, "value");
                ctx.Fail("expected an index into options");
            }
        });
}

}  // namespace host
