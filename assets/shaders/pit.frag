#version 300 es
// The pit under the hole: its wall catches the light at the rim and falls off into darkness with
// depth below the road (its mesh's own darker-downward colours are for plain unlit drawing).
precision highp float;
#include "include/fragment_inputs.glsl"
#include "include/fog.glsl"

uniform vec4 _Color;

void main() {
    fragColor = vec4(_Color.rgb * PitShade(), 1.0);
}
