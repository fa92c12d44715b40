// Distance haze toward the colour of the sky at the horizon, so that the far road and what stands on
// it fade out instead of ending, or appearing, against the sky. Below the road (inside the hole) the
// light falls off into darkness.
uniform vec3 u_cameraPosition;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;  // start and end, in units from the camera

vec3 Fog(vec3 color) {
    if (u_fogRange.y <= u_fogRange.x) return color;
    float d = distance(v_worldPosition, u_cameraPosition);
    return mix(color, u_fogColor, smoothstep(u_fogRange.x, u_fogRange.y, d));
}

float PitShade() {
    return v_worldPosition.y < 0.0 ? exp(2.2 * v_worldPosition.y) : 1.0;
}
