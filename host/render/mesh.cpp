/*
 * Takes over the vertex and index arrays, checks them once in the constructor and derives the
 * bounds. Afterwards the mesh offers read-only views, so users can rely on the ranges being valid.
 */
#include "host/render/mesh.h"

#include <stdexcept>

namespace host {
namespace {
std::uint32_t NextSerial() {
    static std::uint32_t next = 0;
    return ++next;
}
}  // namespace

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
           std::vector<Submesh> submeshes)
    : name_(std::move(name)),
      vertices_(std::move(vertices)),
      indices_(std::move(indices)),
      submeshes_(std::move(submeshes)),
      serial_(NextSerial()) {
    if (indices_.size() % 3 != 0)
        throw std::invalid_argument("mesh " + name_ + ": index count not a multiple of 3");
    for (std::uint32_t i : indices_) {
        if (i >= vertices_.size()) throw std::invalid_argument("mesh " + name_ + ": index past the vertices");
    }
    if (submeshes_.empty()) submeshes_.push_back({0, static_cast<std::uint32_t>(indices_.size())});
    for (const Submesh& s : submeshes_) {
        // Widened before adding, since a 32-bit sum could wrap: 4294967295 + 2 would give 1 and
        // pass.
        if (static_cast<std::size_t>(s.firstIndex) + s.indexCount > indices_.size())
            throw std::invalid_argument("mesh " + name_ + ": submesh past the indices");
    }
    if (!vertices_.empty()) {
        // Starts at a real vertex, as starting at zero would stretch the box to the origin. An
        // empty mesh keeps zero bounds.
        bounds_.min = bounds_.max = vertices_.front().position;
        for (const Vertex& v : vertices_) {
            bounds_.min = glm::min(bounds_.min, v.position);
            bounds_.max = glm::max(bounds_.max, v.position);
        }
    }
}

}  // namespace host
