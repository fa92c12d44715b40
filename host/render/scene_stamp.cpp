/*
 * Reduces the non-instance inputs of a scene draw to one 64-bit number, so that two frames can be
 * compared without keeping copies of their materials and lights. SceneLayoutStamp feeds the values
 * in a fixed order to a StampHasher, which folds them into its state eight bytes at a time. An
 * input left out here would let a change to it go unnoticed by SceneDamage.
 */
#include "host/render/scene_stamp.h"

#include <cstring>

#include "host/render/material.h"
#include "host/render/mesh.h"
#include "host/render/texture.h"

namespace host {
namespace {

// The texture's pointer reveals a swap to another texture, and its version an edit to the same
// one.
void AddMaterial(StampHasher& h, const Material& material) {
    h.AddValue(material.Serial());
    h.Add(material.Shader().data(), material.Shader().size());
    h.AddValue(material.RenderQueue());
    for (const Material::Property& p : material.Properties()) {
        h.AddValue(p.id);
        h.AddValue(p.kind);
        h.AddValue(p.value);
        const Texture* texture = p.texture.Get();
        h.AddValue(texture);
        if (texture) h.AddValue(texture->Version());
    }
}

// A field added to LightSettings must be added here as well.
void AddLight(StampHasher& h, const LightSettings& light) {
    h.AddValue(light.direction);
    h.AddValue(light.color);
    h.AddValue(light.ambient);
    h.AddValue(light.fogColor);
    h.AddValue(light.fogStart);
    h.AddValue(light.fogEnd);
}

}  // namespace

void StampHasher::Mix(std::uint64_t word) {
    // One round of a multiply-xorshift mixer per word: cheap, and every input bit reaches the state.
    state_ ^= word + 0x9e3779b97f4a7c15ull + (state_ << 6) + (state_ >> 2);
    // Multiplying carries low bits upwards, and the shift below brings the high ones back down.
    state_ *= 0xff51afd7ed558ccdull;
    state_ ^= state_ >> 33;
}

void StampHasher::Add(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; bytes >= 8; bytes -= 8, p += 8) {
        std::uint64_t word;
        // memcpy lets the data start at any alignment.
        std::memcpy(&word, p, 8);
        Mix(word);
    }
    if (bytes > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, bytes);
        // At most 7 bytes remain, so on a little-endian machine the top byte is free for the
        // length. It tells a lone byte 5 from the bytes 5, 0.
        Mix(word ^ (static_cast<std::uint64_t>(bytes) << 56));
    }
}

std::uint64_t SceneLayoutStamp(const RenderFrame& frame) {
    StampHasher h;
    h.AddValue(frame.width);
    h.AddValue(frame.height);
    h.AddValue(frame.clearColor);
    h.AddValue(frame.view);
    h.AddValue(frame.projection);
    h.AddValue(frame.cameraPosition);
    AddLight(h, frame.light);
    h.AddValue(frame.background);
    if (frame.background) AddMaterial(h, *frame.background);
    const Material* previous = nullptr;
    for (const DrawBatch& batch : frame.batches) {
        h.AddValue(batch.mesh ? batch.mesh->Serial() : 0u);
        h.AddValue(batch.submesh);
        h.AddValue(batch.firstInstance);
        h.AddValue(batch.instanceCount);
        // Batches come grouped by material: each material's properties are read once per run.
        if (batch.material != previous && batch.material) AddMaterial(h, *batch.material);
        previous = batch.material;
    }
    // Only the count goes in; the instances' contents are compared separately in
    // SceneDamage::Compare.
    h.AddValue(frame.instances.size());
    return h.Value();
}

}  // namespace host
