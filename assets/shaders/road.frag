#version 300 es
// The road: lit, with the hole cut out of it. Fragments inside the circle of _HoleRadius around
// _HolePosition (on x/z) are dropped, so what lies below (the pit and the falling obstacles) shows
// through; the road darkens toward the opening as if it curved down into it.
//
// The top is patterned in world space so that its motion under the ball shows speed: bands across the
// road, dashed lane marks and striped kerbs along both edges.
precision highp float;
#include "include/fragment_inputs.glsl"
#include "include/lighting.glsl"
#include "include/fog.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _BandColor;  // every other band across the road
uniform vec4 _LineColor;  // lane marks
uniform vec4 _KerbColor;  // kerb stripes, between stripes of _LineColor
uniform vec4 _HolePosition;
uniform float _HoleRadius;

const float kBand = 4.0;         // length of one band along the road
const float kLaneX = 1.65;       // lane marks either side of the middle
const float kLaneHalf = 0.07;    // half width of a lane mark
const float kDash = 2.0;         // a dash, then as long a gap
const float kKerbX = 4.55;       // the kerbs' inner edge
const float kKerbStripe = 1.0;   // length of one kerb stripe

// 1 within halfWidth of 0, with an edge one pixel wide.
float Stripe(float distance, float halfWidth) {
    float w = max(fwidth(distance), 1e-4);
    return 1.0 - smoothstep(halfWidth - w, halfWidth + w, distance);
}

void main() {
    float distance = length(v_worldPosition.xz - _HolePosition.xz);
    if (distance < _HoleRadius) discard;
    vec3 base = (texture(_MainTex, v_uv) * _Color * v_color).rgb;
    if (v_normal.y > 0.5) {
        vec2 p = v_worldPosition.xz;
        float band = step(0.5, fract(p.y / (2.0 * kBand)));
        base = mix(base, _BandColor.rgb * v_color.rgb, band);
        float dashes = step(0.5, fract(p.y / (2.0 * kDash)));
        base = mix(base, _LineColor.rgb, Stripe(abs(abs(p.x) - kLaneX), kLaneHalf) * dashes);
        float kerb = 1.0 - smoothstep(kKerbX - fwidth(p.x), kKerbX + fwidth(p.x), abs(p.x));
        float stripe = step(0.5, fract(p.y / (2.0 * kKerbStripe)));
        base = mix(mix(_KerbColor.rgb, _LineColor.rgb, stripe), base, kerb);
    }
    float edge = _HoleRadius > 0.0 ? smoothstep(_HoleRadius, _HoleRadius + 0.45, distance) : 1.0;
    fragColor = vec4(Fog(base * Lighting(v_normal) * mix(0.45, 1.0, edge * edge)), 1.0);
}
