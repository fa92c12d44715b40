// A button: the UI event system's press, release and click reach it through its object's image; a
// click runs the bound actions in order. The variants give the pressed state a look of its own.
#pragma once

#include <vector>

#include "framework/core/base.h"
#include "host/core/bound_operation.h"
#include "host/core/fields.h"
#include "host/ui/image.h"
#include "host/ui/pointer_receiver.h"

namespace Tessel::UI {

class BaseButton : public Core::Base,
                   public host::IPointerDownHandler,
                   public host::IPointerUpHandler,
                   public host::IPointerClickHandler {
  public:
    // Run on every click, in order; bound in the scene data by object and operation name.
    std::vector<host::BoundOperation> onClick;
    // The image of the button's own object, looked up at creation; it takes the touches.
    host::Image* image = nullptr;

    void OnPointerClick(const host::PointerEventData& eventData) override;
    // Here: stop this button's sequences where they are.
    void OnPointerDown(const host::PointerEventData& eventData) override;
    void OnPointerUp(const host::PointerEventData& eventData) override;

    // From transparent to opaque over `time` seconds (ease in-sine).
    virtual void AnimateFadeShow(float time);
    // From scale 0 to 1 over `time` seconds, overshooting on the way (ease out-back).
    virtual void AnimateScaleShow(float time);

    // Whether the image takes part in touch hit testing; a button whose image does not gets no touches.
    bool IsRaycaseTarget() const;
    void SetRaycastTarget(bool raycaseTarget);

    static void Describe(host::Fields<BaseButton>& f) { DescribeButton(f); }

  protected:
    void Awake() override;
    void OnEnable() override { receiver_.Join(*this); }
    void OnDisable() override;

    // Adds "onClick" to a derived button's description.
    template <typename T>
    static void DescribeButton(host::Fields<T>& f) {
        f.template Optional<std::vector<host::BoundOperation>>("onClick", &BaseButton::onClick);
    }

  private:
    host::PointerReceiver receiver_;
};

}  // namespace Tessel::UI
