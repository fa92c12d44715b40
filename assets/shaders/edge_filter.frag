#version 300 es
// Fast approximate antialiasing of the kept 3D picture: where the brightness around a pixel changes
// along a line (a polygon's edge), the pixel is blended with the picture a little way along that line;
// flat parts are copied as they are. Two filtered reads an edge pixel (the frame's cost at phone
// resolution on a software rasterizer). Reads at most 5 texels away from the pixel it writes (the
// backend widens a redrawn rectangle by that much).
precision highp float;

out vec4 fragColor;

uniform sampler2D u_scene;
uniform vec2 u_texel;  // 1 / the picture's size

const float kSpanMax = 8.0;         // texels; half of it is read on either side
const float kReduceMul = 1.0 / 8.0;
const float kReduceMin = 1.0 / 128.0;
const float kContrastMin = 1.0 / 12.0;   // below this brightness step nothing is filtered
const float kContrastShare = 1.0 / 6.0;  // nor below this share of the brightest neighbour

float Luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}

vec3 At(vec2 uv) {
    return textureLod(u_scene, uv, 0.0).rgb;
}

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(u_scene, 0) - 1;
    vec4 centre = texelFetch(u_scene, p, 0);
    float m = Luma(centre.rgb);
    float nw = Luma(texelFetch(u_scene, clamp(p + ivec2(-1, 1), ivec2(0), last), 0).rgb);
    float ne = Luma(texelFetch(u_scene, clamp(p + ivec2(1, 1), ivec2(0), last), 0).rgb);
    float sw = Luma(texelFetch(u_scene, clamp(p + ivec2(-1, -1), ivec2(0), last), 0).rgb);
    float se = Luma(texelFetch(u_scene, clamp(p + ivec2(1, -1), ivec2(0), last), 0).rgb);
    float lumaMin = min(m, min(min(nw, ne), min(sw, se)));
    float lumaMax = max(m, max(max(nw, ne), max(sw, se)));
    if (lumaMax - lumaMin < max(kContrastMin, lumaMax * kContrastShare)) {
        fragColor = centre;
        return;
    }
    // Across the brightness change: the edge runs along `dir`.
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.25 * kReduceMul, kReduceMin);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-kSpanMax), vec2(kSpanMax)) * u_texel;
    vec2 uv = gl_FragCoord.xy * u_texel;
    // Half the pixel, a quarter each from the picture half a span away on either side along the edge;
    // the pixel as it is where that would reach past the neighbourhood's range (a thin line).
    vec3 blend = 0.5 * centre.rgb + 0.25 * (At(uv - dir * 0.5) + At(uv + dir * 0.5));
    float lumaBlend = Luma(blend);
    fragColor = vec4(lumaBlend < lumaMin || lumaBlend > lumaMax ? centre.rgb : blend, centre.a);
}
