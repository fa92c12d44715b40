/*
 * Keeps one 32-bit row per layer, where bit b of row a tells whether the two interact, and writes
 * both rows on each change so that they agree.
 */
#include "host/physics/layer_collision_matrix.h"

namespace host {
namespace {
bool InRange(int layer) {
    return layer >= 0 && layer < LayerCollisionMatrix::LayerCount;
}
std::uint32_t Bit(int layer) {
    return std::uint32_t{1} << layer;
}
}  // namespace

LayerCollisionMatrix LayerCollisionMatrix::AllCollide() {
    LayerCollisionMatrix m;
    m.masks_.fill(~std::uint32_t{0});
    return m;
}

LayerCollisionMatrix LayerCollisionMatrix::NoneCollide() {
    return LayerCollisionMatrix{};
}

bool LayerCollisionMatrix::Collides(int a, int b) const {
    return InRange(a) && InRange(b) && (masks_[a] & Bit(b)) != 0;
}

void LayerCollisionMatrix::Set(int a, int b, bool collide) {
    if (!InRange(a) || !InRange(b)) return;
    if (collide) {
        // For layers 3 and 5, row 3 gains bit 5 and row 5 gains bit 3.
        masks_[a] |= Bit(b);
        masks_[b] |= Bit(a);
    } else {
        masks_[a] &= ~Bit(b);
        masks_[b] &= ~Bit(a);
    }
}

std::uint32_t LayerCollisionMatrix::Mask(int layer) const {
    return InRange(layer) ? masks_[layer] : 0;
}

}  // namespace host
