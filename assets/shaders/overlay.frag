#version 300 es
precision highp float;

in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;

uniform sampler2D u_texture;

void main() {
    fragColor = texture(u_texture, v_uv) * v_color;
}
