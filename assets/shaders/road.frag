#version 300 es
// The road: lit like any surface, with the hole cut out of it. Fragments inside the circle of
// _HoleRadius around _HolePosition (on x/z) are dropped, so what lies below — the pit and the falling
// obstacles — shows through; a shaded band around the opening gives the edge some depth. The opening
// widens by _HoleGrowth (0 at the hole's own size) while the hole is enlarged.
precision highp float;
#include "include/fragment_inputs.glsl"
#include "include/lighting.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _HolePosition;
uniform float _HoleRadius;
uniform float _HoleGrowth;

void main() {
    float radius = _HoleRadius * (1.0 + _HoleGrowth);
    float distance = length(v_worldPosition.xz - _HolePosition.xz);
    if (distance < radius) discard;
    vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
    float edge = radius > 0.0 ? smoothstep(radius, radius + 0.3, distance) : 1.0;
    fragColor = vec4(base.rgb * Lighting(v_normal) * mix(0.55, 1.0, edge), base.a);
}
