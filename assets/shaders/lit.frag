#version 300 es
// Diffuse-lit surface: texture × colour × vertex colour × instance tint, darkening inside the hole
// and hazy in the distance.
precision highp float;
#include "include/fragment_inputs.glsl"
#include "include/lighting.glsl"
#include "include/fog.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;

void main() {
    vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
    fragColor = vec4(Fog(base.rgb * Lighting(v_normal) * PitShade()), base.a);
}
