#version 300 es
// No lighting: texture × colour × vertex colour × instance tint (the pit, flat decorations).
precision highp float;
#include "include/fragment_inputs.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;

void main() {
    fragColor = texture(_MainTex, v_uv) * _Color * v_color;
}
