// The clickable pieces of an open dropdown list.
#pragma once

#include "host/core/component.h"
#include "host/core/handle.h"
#include "host/ui/pointer_receiver.h"

namespace host {

class Dropdown;

// One option of the list: a click chooses it.
class DropdownItem final : public Component, public IPointerClickHandler {
  public:
    DropdownItem(Dropdown& owner, int index);
    int Index() const { return index_; }
    void OnPointerClick(const PointerEventData& data) override;

  protected:
    void OnEnable() override { receiver_.Join(*this); }
    void OnDisable() override { receiver_.Leave(); }

  private:
    Handle<Dropdown> owner_;
    int index_;
    PointerReceiver receiver_;
};

// Covers the canvas under the list: a click outside the list closes it.
class DropdownBlocker final : public Component, public IPointerClickHandler {
  public:
    explicit DropdownBlocker(Dropdown& owner);
    void OnPointerClick(const PointerEventData& data) override;

  protected:
    void OnEnable() override { receiver_.Join(*this); }
    void OnDisable() override { receiver_.Leave(); }

  private:
    Handle<Dropdown> owner_;
    PointerReceiver receiver_;
};

}  // namespace host
