#version 300 es
// The kept picture of the 3D pass, pixel for pixel.
precision highp float;

out vec4 fragColor;

uniform sampler2D u_scene;

void main() {
    fragColor = texelFetch(u_scene, ivec2(gl_FragCoord.xy), 0);
}
