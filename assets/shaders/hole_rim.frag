#version 300 es
// The hole's rim: its skin texture, lit, shaded across its width like a rounded lip (bright where it
// turns over into the pit, darker toward the road), with _ColorSaturation (0…1) pushing the colours
// to full saturation and a glow while the hole is enlarged.
precision highp float;
#include "include/fragment_inputs.glsl"
#include "include/lighting.glsl"
#include "include/fog.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _ColorSaturation;

void main() {
    vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
    float grey = dot(base.rgb, vec3(0.299, 0.587, 0.114));
    vec3 saturated = clamp(mix(vec3(grey), base.rgb, 1.0 + 1.5 * _ColorSaturation), 0.0, 1.0);
    float lip = v_normal.y > 0.5 ? mix(1.25, 0.8, smoothstep(0.0, 1.0, v_uv.y)) : 0.7;
    vec3 color = saturated * Lighting(v_normal) * lip + saturated * 0.35 * _ColorSaturation;
    fragColor = vec4(Fog(color), base.a);
}
