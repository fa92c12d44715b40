// Shared vertex stage of the scene shaders: per-vertex position, normal, uv and colour; per-instance
// model matrix and tint.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 i_model;  // locations 4 to 7
layout(location = 8) in vec4 i_color;

uniform mat4 u_viewProjection;

out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;

void main() {
    vec4 world = i_model * vec4(a_position, 1.0);
    v_worldPosition = world.xyz;
    // Inverse transpose keeps normals right under non-uniform scale.
    v_normal = transpose(inverse(mat3(i_model))) * a_normal;
    v_uv = a_uv;
    v_color = a_color * i_color;
    gl_Position = u_viewProjection * world;
}
