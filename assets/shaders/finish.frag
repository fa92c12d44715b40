#version 300 es
// The finish line: its checkered mesh, lit, cut by the hole like the road it lies on.
precision highp float;
#include "include/fragment_inputs.glsl"
#include "include/lighting.glsl"
#include "include/fog.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _HolePosition;
uniform float _HoleRadius;

void main() {
    if (length(v_worldPosition.xz - _HolePosition.xz) < _HoleRadius) discard;
    vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
    fragColor = vec4(Fog(base.rgb * Lighting(v_normal)), base.a);
}
