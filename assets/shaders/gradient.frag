#version 300 es
// Unlit vertical gradient from _BottomColor (uv v = 0) to _TopColor (v = 1): the sky behind the scene.
precision highp float;
#include "include/fragment_inputs.glsl"

uniform vec4 _TopColor;
uniform vec4 _BottomColor;

void main() {
    fragColor = mix(_BottomColor, _TopColor, clamp(v_uv.y, 0.0, 1.0));
}
