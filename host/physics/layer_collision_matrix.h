// Which of the 32 layers interact: one symmetric 32×32 table, used for solid contacts and trigger overlaps.
#pragma once

#include <array>
#include <cstdint>

namespace host {

class LayerCollisionMatrix {
  public:
    static constexpr int LayerCount = 32;

    // Every layer with every other one (the world's matrix until the project's settings are applied).
    static LayerCollisionMatrix AllCollide();
    // Nothing interacts; pairs are switched on one by one.
    static LayerCollisionMatrix NoneCollide();

    bool Collides(int a, int b) const;
    void Set(int a, int b, bool collide);  // symmetric; layers out of 0–31 are ignored
    // The layers that `layer` interacts with, one bit each.
    std::uint32_t Mask(int layer) const;

    friend bool operator==(const LayerCollisionMatrix&, const LayerCollisionMatrix&) = default;

  private:
    std::array<std::uint32_t, LayerCount> masks_{};
};

}  // namespace host
