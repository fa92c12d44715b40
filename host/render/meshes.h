// The built-in meshes, generated in code on first use and shared by name.
//
// Every shape fits the unit box around its origin unless noted:
//   "cube", "small_cube"            1×1×1 box
//   "cylinder"                      radius 0.5, height 1, axis y
//   "crystal"                       six-sided cut gem, 0.64 wide, height 1
//   "small_crystal"                 four-sided double pyramid (octahedron), 1×1×1
//   "prism", "big_prism"            triangular prism: triangle in x/y (apex up), depth 1 along z
//   "pin", "small_pin"              bowling-pin solid of revolution, height 1
//   "sphere"                        radius 0.5
//   "ball_piece_0" … "ball_piece_7" the sphere's eight octants as closed chunks, in the ball's own space
//   "road"                          slab: x −0.5…0.5, top face at y 0, bottom at y −1, z −0.5…0.5
//   "finish_line"                   checkered strip 1×1 on x/z, 0.01 above y 0 (no z-fight with the road)
//   "ring"                          hole rim: flat annulus, inner radius 0.5, outer 0.6, 0.02 high
//   "pit"                           open-top cylinder seen from inside: radius 0.5, y −1…0, dark at the
//   bottom "quad"                          unit square on x/y facing −z (toward a camera looking +z), uv
//   (0,0) bottom left
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/render/mesh.h"

namespace host {

class Meshes {
  public:
    static constexpr int BallPieceCount = 8;

    // Null for an unknown name.
    static const Mesh* Get(std::string_view name);
    static const Mesh& Quad();
    static std::string BallPieceName(int index);
    // Every name Get answers, sorted.
    static std::vector<std::string> Names();
};

}  // namespace host
