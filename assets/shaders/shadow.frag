#version 300 es
// A blob shadow: _Color, as opaque as the instance tint's alpha at the centre and soft to nothing at
// the edge; not over the hole, and gone into the haze like what casts it.
precision highp float;
#include "include/fragment_inputs.glsl"
#include "include/fog.glsl"

uniform vec4 _Color;
uniform vec4 _HolePosition;
uniform float _HoleRadius;

void main() {
    if (length(v_worldPosition.xz - _HolePosition.xz) < _HoleRadius) discard;
    float r = length(v_uv * 2.0 - 1.0);
    float alpha = v_color.a * (1.0 - smoothstep(0.15, 1.0, r));
    float haze = u_fogRange.y > u_fogRange.x
                     ? smoothstep(u_fogRange.x, u_fogRange.y, distance(v_worldPosition, u_cameraPosition))
                     : 0.0;
    fragColor = vec4(_Color.rgb, alpha * (1.0 - haze));
}
