#version 300 es
// The road: lit like any surface, with the hole cut out of it. Fragments inside the circle of
// _HoleRadius around _HolePosition (on x/z) are dropped, so what lies below — the pit and the falling
// obstacles — shows through; a shaded band around the opening gives the edge some depth.
precision highp float;
#include "include/fragment_inputs.glsl"
#include "include/lighting.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _HolePosition;
uniform float _HoleRadius;

void main() {
    float distance = length(v_worldPosition.xz - _HolePosition.xz);
    if (distance < _HoleRadius) discard;
    vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
    float edge = _HoleRadius > 0.0 ? smoothstep(_HoleRadius, _HoleRadius + 0.3, distance) : 1.0;
    fragColor = vec4(base.rgb * Lighting(v_normal) * mix(0.55, 1.0, edge), base.a);
}
