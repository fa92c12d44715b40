#version 300 es
// Diffuse-lit surface: texture × colour × vertex colour × instance tint.
precision highp float;
#include "include/fragment_inputs.glsl"
#include "include/lighting.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;

void main() {
    vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
    fragColor = vec4(base.rgb * Lighting(v_normal), base.a);
}
